#pragma once

#include "bench/Operation.h"

namespace bench {

// Starts the program with a Velsora.ini for the launch's database, on the offscreen platform,
// and returns the nanoseconds until its login window first paints. The probe loaded into the
// program ends it there. Throws fb::Error when the program shows a message box instead or
// does not get there within a minute.
qint64 startUpToLogin(const Launch& launch);

// The name the probe library is built under, beside the benchmark.
inline constexpr char probeLibrary[] = "velsora-bench-probe.so";

} // namespace bench
