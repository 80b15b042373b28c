// A writer of files in a child process, as another run of the program: it
// makes and holds its files (open, locked as it chooses), then waits.  It
// can be killed and left unreaped, a zombie, as a parent that is slow to
// reap its child leaves it: its files and locks are gone, but its process
// id still stands for a process.  Or it can let its files go and run on, as
// a process that was given the id of one that ended.
//
//     testsupport::ChildWriter killed([&](int pid) {
//         ...                                  // opens and locks its files
//         return true;                         // false: they could not be made
//     });
//     ASSERT_TRUE(killed.ready());
//     ASSERT_TRUE(killed.kill_unreaped());      // a zombie now
//     ...                                       // the next run opens the name
//
// The child is killed and reaped when the object goes.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

namespace testsupport {

class ChildWriter {
public:
    /// Forks the child, which runs MAKE with its own process id and then
    /// waits, holding whatever MAKE opened.
    explicit ChildWriter(const std::function<bool(int)>& make) {
        if (::pipe(said_) != 0 || ::pipe(told_) != 0) return;
        std::fflush(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(said_[0]);
            ::close(told_[1]);
            say(make(static_cast<int>(::getpid())) ? 'y' : 'n');
            char c = 0;
            while (::read(told_[0], &c, 1) == 1) {
                if (c != 'c') continue;
                // Every file it holds goes, and with it every lock.
                rlimit r{};
                const int most = ::getrlimit(RLIMIT_NOFILE, &r) == 0 && r.rlim_cur < 65536 ? static_cast<int>(r.rlim_cur)
                                                                                          : 65536;
                for (int fd = 3; fd < most; ++fd)
                    if (fd != said_[1] && fd != told_[0]) ::close(fd);
                say('c');
            }
            ::_exit(0);
        }
        ::close(said_[1]);
        ::close(told_[0]);
        said_[1] = told_[0] = -1;
        ready_ = pid_ > 0 && heard() == 'y';
    }
    ChildWriter(const ChildWriter&) = delete;
    ChildWriter& operator=(const ChildWriter&) = delete;
    ~ChildWriter() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        for (const int fd : {said_[0], told_[1]})
            if (fd >= 0) ::close(fd);
    }

    int pid() const { return static_cast<int>(pid_); }
    /// Whether the child made its files.
    bool ready() const { return ready_; }

    /// Kills the child (SIGKILL) and waits for its end without reaping it:
    /// whether the system shows it a zombie now.
    bool kill_unreaped() {
        if (pid_ <= 0) return false;
        ::kill(pid_, SIGKILL);
        siginfo_t info{};
        if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT) != 0) return false;
        std::ifstream f("/proc/" + std::to_string(pid_) + "/stat");
        std::string stat;
        std::getline(f, stat);
        const std::size_t close = stat.rfind(')');
        return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z';
    }

    /// Kills the child (SIGKILL) and reaps it: its id stands for no process
    /// now.  Whether it was there to be reaped.
    bool kill_and_reap() {
        if (pid_ <= 0) return false;
        ::kill(pid_, SIGKILL);
        const bool reaped = ::waitpid(pid_, nullptr, 0) == pid_;
        pid_ = 0;
        return reaped;
    }

    /// Has the child close every file it holds and run on: whether it did.
    bool let_go() {
        if (pid_ <= 0 || ::write(told_[1], "c", 1) != 1) return false;
        return heard() == 'c';
    }

private:
    void say(char c) { (void)::write(said_[1], &c, 1); }
    char heard() {
        char c = 0;
        return ::read(said_[0], &c, 1) == 1 ? c : 0;
    }

    int said_[2] = {-1, -1};  // the child says what it did
    int told_[2] = {-1, -1};  // the child is told what to do
    pid_t pid_ = 0;
    bool ready_ = false;
};

}  // namespace testsupport
