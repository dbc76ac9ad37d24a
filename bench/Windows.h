#pragma once

#include "bench/Operation.h"

namespace bench {

// The operations that drive the program's windows in this process: the real window classes
// on the program's data module, connected as the program connects and with a user logged
// in; their actions triggered, their combo boxes picked as a user picks, timed until what
// changed has painted.
QList<Operation> windowOperations();

} // namespace bench
