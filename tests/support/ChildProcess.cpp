#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t nobody = 65534;

bool writeAll(int fd, const QByteArray& data)
{
    for (qsizetype done = 0; done < data.size();) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

[[noreturn]] void runChild(int fd, const std::function<QByteArray()>& work, const ChildLimits& limits)
{
    if (limits.asNobody && ::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0))
        ::_exit(3);
    if (limits.fileSize >= 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit
        {
        };
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = rlim_t(limits.fileSize);
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(3);
    }
    QByteArray result;
    try {
        result = work();
    } catch (...) {
        ::_exit(2);
    }
    ::_exit(writeAll(fd, result) ? 0 : 4);
}

} // namespace

std::optional<QByteArray> runInChild(const std::function<QByteArray()>& work, const ChildLimits& limits)
{
    int pipe[2];
    if (::pipe(pipe) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        runChild(pipe[1], work, limits);
    }
    ::close(pipe[1]);
    QByteArray result;
    char buffer[4096];
    for (;;) {
        const ssize_t n = child > 0 ? ::read(pipe[0], buffer, sizeof buffer) : 0;
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        result.append(buffer, n);
    }
    ::close(pipe[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return result;
}
