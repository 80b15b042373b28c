// A private print service for the tests: cupsd with its own configuration
// and spool under DIR, listening on a free port of 127.0.0.1, with one raw
// queue "drakq", set as the default, whose printer is a socket of the test:
// every job arrives on a connection of its own and is kept as one document
// once the connection has ended.  CUPS_SERVER points the print library at
// it.  When cupsd cannot start, reason() says why and the tests skip.  The
// waits are for what the tests need (the server answering, the documents
// received), each with a limit far above what it takes on a loaded machine.
#pragma once

#include <netinet/in.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <poll.h>
#include <string>
#include <thread>
#include <vector>

class CupsServer {
public:
    explicit CupsServer(const std::filesystem::path& dir) : dir_(dir) {
        namespace fs = std::filesystem;
        fs::remove_all(dir_);
        for (const char* sub : {"spool", "spool/tmp", "cache", "state", "out", "ppd", "log"}) fs::create_directories(dir_ / sub);
        // The file backend runs as the service's user: the output folder is
        // open to it.
        chmod((dir_ / "out").c_str(), 01777);
        chmod(dir_.c_str(), 0755);
        port_ = free_port();
        start_sink();
        {
            std::ofstream c(dir_ / "cupsd.conf");
            c << "Listen 127.0.0.1:" << port_ << "\nLogLevel warn\nBrowsing Off\nWebInterface No\n"
              << "DefaultAuthType None\n<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
              << "<Location /admin>\nOrder allow,deny\nAllow all\n</Location>\n"
              << "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n";
            std::ofstream f(dir_ / "cups-files.conf");
            f << "ServerRoot " << dir_.string() << "\nRequestRoot " << (dir_ / "spool").string() << "\nTempDir "
              << (dir_ / "spool/tmp").string() << "\nCacheDir " << (dir_ / "cache").string() << "\nStateDir "
              << (dir_ / "state").string() << "\nErrorLog " << (dir_ / "log/error_log").string() << "\nAccessLog "
              << (dir_ / "log/access_log").string() << "\nPageLog " << (dir_ / "log/page_log").string()
              << "\nFileDevice Yes\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n";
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
            const std::string c = (dir_ / "cupsd.conf").string(), s = (dir_ / "cups-files.conf").string();
            execl("/usr/sbin/cupsd", "cupsd", "-f", "-c", c.c_str(), "-s", s.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        if (pid_ < 0) {
            reason_ = "fork failed";
            return;
        }
        server_ = "127.0.0.1:" + std::to_string(port_);
        // Ready when lpstat gets an answer, unless cupsd ended.
        bool up = false;
        for (int i = 0; i < 1200 && !up; ++i) {
            int st = 0;
            if (waitpid(pid_, &st, WNOHANG) != 0) break;
            up = output_of("lpstat -h " + server_ + " -r").find("is running") != std::string::npos;
            if (!up) usleep(100000);
        }
        if (!up) {
            reason_ = "cupsd did not start (is the cups package installed?)";
            stop();
            return;
        }
        if (!run("lpadmin -h " + server_ + " -p drakq -E -v socket://127.0.0.1:" + std::to_string(sink_port_)) ||
            !run("lpadmin -h " + server_ + " -d drakq")) {
            reason_ = "cupsd refused the test queue";
            stop();
            return;
        }
        setenv("CUPS_SERVER", server_.c_str(), 1);
        ok_ = true;
    }
    ~CupsServer() { stop(); }
    CupsServer(const CupsServer&) = delete;
    CupsServer& operator=(const CupsServer&) = delete;

    [[nodiscard]] bool ok() const { return ok_; }
    [[nodiscard]] const std::string& reason() const { return reason_; }
    [[nodiscard]] const std::string& server() const { return server_; }
    /// The documents the printer received so far, one per job.
    [[nodiscard]] std::vector<std::string> documents() {
        std::lock_guard<std::mutex> lock(mutex_);
        return docs_;
    }
    /// Waits until no job is left (at most 150 s); true when done.
    [[nodiscard]] bool wait_idle() const {
        for (int i = 0; i < 1500; ++i) {
            if (output_of("lpstat -h " + server_ + " -o drakq").empty()) return true;
            usleep(100000);
        }
        return false;
    }
    /// Waits until N documents have been received whole (at most 150 s);
    /// the documents received by then.  A job that cupsd no longer lists may
    /// still be on its way into the printer's socket.
    [[nodiscard]] std::vector<std::string> wait_documents(std::size_t n) {
        std::unique_lock<std::mutex> lock(mutex_);
        (void)received_.wait_for(lock, std::chrono::seconds(150), [&] { return docs_.size() >= n; });
        return docs_;
    }
    static bool run(const std::string& cmd) { return std::system(("timeout 60 " + cmd + " >/dev/null 2>&1").c_str()) == 0; }
    /// Standard output of CMD (at most 60 seconds).
    static std::string output_of(const std::string& cmd) {
        std::string out;
        if (FILE* f = popen(("timeout 60 " + cmd + " 2>/dev/null").c_str(), "r")) {
            char buf[256];
            while (fgets(buf, sizeof buf, f) != nullptr) out += buf;
            pclose(f);
        }
        return out;
    }

private:
    static int free_port() {
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        socklen_t len = sizeof a;
        bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
        const int port = ntohs(a.sin_port);
        close(s);
        return port;
    }
    void start_sink() {
        sink_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        bind(sink_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(sink_, 4);
        getsockname(sink_, reinterpret_cast<sockaddr*>(&a), &len);
        sink_port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] {
            while (!done_) {
                pollfd p{sink_, POLLIN, 0};
                if (poll(&p, 1, 200) <= 0) continue;
                const int c = accept(sink_, nullptr, nullptr);
                if (c < 0) continue;
                std::string doc;
                char buf[4096];
                // The whole document: until the backend ends the connection.
                for (;;) {
                    pollfd q{c, POLLIN, 0};
                    if (poll(&q, 1, 150000) <= 0) break;
                    const ssize_t n = read(c, buf, sizeof buf);
                    if (n <= 0) break;
                    doc.append(buf, static_cast<std::size_t>(n));
                }
                close(c);
                std::lock_guard<std::mutex> lock(mutex_);
                docs_.push_back(doc);
                received_.notify_all();
            }
        });
    }
    void stop() {
        if (thread_.joinable()) {
            done_ = true;
            thread_.join();
            close(sink_);
        }
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int st = 0;
            for (int i = 0; i < 50 && waitpid(pid_, &st, WNOHANG) == 0; ++i) usleep(100000);
            if (waitpid(pid_, &st, WNOHANG) == 0) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &st, 0);
            }
        }
        pid_ = -1;
    }
    std::filesystem::path dir_;
    pid_t pid_ = -1;
    int port_ = 0;
    std::string server_, reason_;
    bool ok_ = false;
    int sink_ = -1, sink_port_ = 0;
    std::thread thread_;
    volatile bool done_ = false;
    std::mutex mutex_;
    std::condition_variable received_;
    std::vector<std::string> docs_;
};
