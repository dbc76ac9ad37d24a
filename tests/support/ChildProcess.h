#pragma once

#include <QByteArray>
#include <functional>
#include <optional>

// What a forked copy of the test process may do.
struct ChildLimits
{
    // The size files may grow to, in bytes; negative: no limit. A write past it fails as
    // a write to a full disk does (EFBIG; SIGXFSZ is ignored, as the program ignores it),
    // which shows what a program does on a full disk without filling one.
    qint64 fileSize = -1;
    // Run as nobody when the tests run as root, whom permissions do not stop.
    bool asNobody = false;
};

// Runs `work` in a forked copy of the test process under `limits` and returns what it
// returned; nothing when the child did not end normally. The child ends with _exit(),
// so nothing of the test process is torn down twice.
std::optional<QByteArray> runInChild(const std::function<QByteArray()>& work, const ChildLimits& limits = {});
