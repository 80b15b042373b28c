// A private X server for the tests: Xvfb on a free display number that it
// chooses itself (-displayfd), with a screen of GEOMETRY ("800x600x24"
// unless given) and the further server arguments EXTRA, stopped when the
// object goes.  The server's standard error goes to the file LOG when one is
// named (with "-audit 4" it logs every client's connection with the client's
// process id).  When Xvfb cannot start, reason() says why and the tests skip.
#pragma once

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

class XServer {
public:
    explicit XServer(const std::string& geometry = "800x600x24", const std::vector<std::string>& extra = {},
                     const std::string& log = "") {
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
            if (!log.empty()) {
                if (const int f = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644); f >= 0) dup2(f, 2);
            }
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            std::vector<std::string> args = {"Xvfb", "-displayfd", fd,       "-screen", "0",
                                             geometry, "-nolisten",  "tcp", "-noreset"};
            args.insert(args.end(), extra.begin(), extra.end());
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execvp("Xvfb", argv.data());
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
