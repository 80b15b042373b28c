// A private X server for the tests: Xvfb on a free display number that it
// chooses itself (-displayfd), with a screen of GEOMETRY ("800x600x24"
// unless given), stopped when the object goes.  When Xvfb
// cannot start, reason() says why and the tests skip.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

class XServer {
public:
    explicit XServer(const std::string& geometry = "800x600x24") {
        int fds[2];
        if (pipe(fds) != 0) {
            reason_ = "no pipe";
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            // The server goes with the test process, however that ends, and
            // keeps none of its output channels.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (const int null = open("/dev/null", O_RDWR); null >= 0) {
                dup2(null, 0);
                dup2(null, 1);
                dup2(null, 2);
            }
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", geometry.c_str(), "-nolisten", "tcp",
                   "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (pid_ < 0) {
            reason_ = "fork failed";
            close(fds[0]);
            return;
        }
        // The display number arrives on the pipe once the server is ready;
        // a server that cannot start closes the pipe by ending.
        std::string number;
        for (;;) {
            char c = 0;
            const ssize_t n = read(fds[0], &c, 1);
            if (n < 0 && errno == EINTR) continue;
            if (n != 1 || c == '\n') break;
            number.push_back(c);
        }
        close(fds[0]);
        if (number.empty()) {
            reason_ = "Xvfb did not start (is the xvfb package installed?)";
            stop();
            return;
        }
        display_ = ":" + number;
    }
    ~XServer() { stop(); }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    [[nodiscard]] bool ok() const { return !display_.empty(); }
    [[nodiscard]] const std::string& display() const { return display_; }
    [[nodiscard]] const std::string& reason() const { return reason_; }

private:
    void stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            for (int i = 0; i < 50 && waitpid(pid_, &status, WNOHANG) == 0; ++i) usleep(100000);
            if (waitpid(pid_, &status, WNOHANG) == 0) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
            }
        }
        pid_ = -1;
    }
    pid_t pid_ = -1;
    std::string display_;
    std::string reason_;
};
