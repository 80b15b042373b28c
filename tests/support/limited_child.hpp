// A body of test code run in a child process whose files may not grow
// beyond a given size (the resource limit RLIMIT_FSIZE), as a disk that
// fills up or a quota would stop them.  The signal of the limit (SIGXFSZ)
// is ignored in the child, as the program ignores it, so that a write past
// the limit fails with EFBIG instead of ending the process; with
// keep_signal the signal keeps its default action (the process ends).
//
//     const int code = testsupport::in_limited_child(4096, [&] {
//         ...                        // writes; the checks give a code
//         return failed_checks;      // 0 when all held
//     });
//     EXPECT_EQ(code, 0);
//
// The child ends with _exit, so nothing of the test process's exit runs
// there: the body closes what it opened.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

namespace testsupport {

/// The exit code that in_limited_child gives for a child ended by SIGNAL.
constexpr int killed_by(int signal) { return 1000 + signal; }

/// Runs BODY (returning an int of 0 to 255) in a child process with the file
/// size limit LIMIT in bytes; returns the child's exit code, killed_by(sig)
/// when a signal ended it, or -1 when no child could be made.
template <class Body>
int in_limited_child(rlim_t limit, Body body, bool keep_signal = false) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (!keep_signal) (void)std::signal(SIGXFSZ, SIG_IGN);
        const rlimit r{limit, limit};
        if (::setrlimit(RLIMIT_FSIZE, &r) != 0) ::_exit(254);
        const int code = body();
        std::fflush(nullptr);
        ::_exit(code);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    if (WIFSIGNALED(status)) return killed_by(WTERMSIG(status));
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testsupport
