// A display in front of a private X server, for the tests of what a client
// does when the server refuses it: it listens as display ":N" (a free
// number, with the lock file an X server takes, so that no server starts on
// it meanwhile) and answers its first REFUSE connections as a server that
// cannot take a client answers, with the X protocol's refusal and REASON
// (-1: every connection).  Every later connection is carried through, byte
// for byte, to the server BEHIND (":M").  The socket, the lock file and the
// thread that serves them go with the object.
//
//     XRefuser front(server.display(), 1, "Maximum number of clients reached");
//     setenv("DISPLAY", front.display().c_str(), 1);   // the first open fails
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

class XRefuser {
public:
    XRefuser(const std::string& behind, int refuse, std::string reason)
        : behind_(socket_path(behind.substr(behind.find(':') + 1))), refuse_(refuse), reason_(std::move(reason)) {
        (void)mkdir("/tmp/.X11-unix", 01777);
        for (int n = 600; n < 700 && listen_ < 0; ++n) {
            const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            const int l = open(lock.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0444);
            if (l < 0) continue;
            char pid[16];
            const int len = std::snprintf(pid, sizeof pid, "%10d\n", static_cast<int>(getpid()));
            (void)!write(l, pid, static_cast<std::size_t>(len));
            close(l);
            const std::string path = socket_path(std::to_string(n));
            const int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un a{};
            a.sun_family = AF_UNIX;
            path.copy(a.sun_path, sizeof a.sun_path - 1);
            if (s >= 0 && bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && listen(s, 16) == 0) {
                listen_ = s;
                lock_ = lock;
                path_ = path;
                display_ = ":" + std::to_string(n);
            } else {
                if (s >= 0) close(s);
                unlink(lock.c_str());
            }
        }
        if (listen_ < 0 || pipe2(wake_, O_CLOEXEC) != 0) return;
        thread_ = std::thread([this] { serve(); });
    }
    ~XRefuser() {
        if (thread_.joinable()) {
            (void)!write(wake_[1], "x", 1);
            thread_.join();
        }
        for (const int fd : {wake_[0], wake_[1], listen_})
            if (fd >= 0) close(fd);
        if (!path_.empty()) unlink(path_.c_str());
        if (!lock_.empty()) unlink(lock_.c_str());
    }
    XRefuser(const XRefuser&) = delete;
    XRefuser& operator=(const XRefuser&) = delete;

    [[nodiscard]] bool ok() const { return thread_.joinable(); }
    [[nodiscard]] const std::string& display() const { return display_; }
    /// The connections refused so far.
    [[nodiscard]] int refused() const { return refused_.load(); }

private:
    static std::string socket_path(const std::string& number) { return "/tmp/.X11-unix/X" + number; }

    // Reads N bytes of FD; false at its end.
    static bool read_all(int fd, char* p, std::size_t n) {
        while (n > 0) {
            const ssize_t k = read(fd, p, n);
            if (k < 0 && errno == EINTR) continue;
            if (k <= 0) return false;
            p += k;
            n -= static_cast<std::size_t>(k);
        }
        return true;
    }

    // Reads the client's setup request and answers it with a refusal.
    void refuse(int fd) const {
        char head[12];
        if (!read_all(fd, head, sizeof head)) return;
        const bool lsb = head[0] == 'l';
        auto card16 = [lsb](const char* p) {
            const auto a = static_cast<unsigned char>(p[0]), b = static_cast<unsigned char>(p[1]);
            return lsb ? a | (b << 8) : (a << 8) | b;
        };
        const auto pad = [](std::size_t n) { return (n + 3) / 4 * 4; };
        std::vector<char> auth(pad(static_cast<std::size_t>(card16(head + 6))) +
                               pad(static_cast<std::size_t>(card16(head + 8))));
        if (!auth.empty() && !read_all(fd, auth.data(), auth.size())) return;
        // Failed (0), the reason's length, protocol 11.0, the length of the
        // rest in words, the reason padded to whole words.
        const std::size_t n = std::min<std::size_t>(reason_.size(), 255), padded = pad(n);
        std::string reply(8, '\0');
        reply[1] = static_cast<char>(n);
        auto put16 = [&reply, lsb](std::size_t at, unsigned v) {
            reply[at + (lsb ? 0 : 1)] = static_cast<char>(v & 255);
            reply[at + (lsb ? 1 : 0)] = static_cast<char>(v >> 8);
        };
        put16(2, 11);
        put16(4, 0);
        put16(6, static_cast<unsigned>(padded / 4));
        reply += reason_.substr(0, n) + std::string(padded - n, '\0');
        (void)!write(fd, reply.data(), reply.size());
    }

    // A connection to the server behind, -1 when it cannot be made.
    int connect_behind() const {
        const int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        behind_.copy(a.sun_path, sizeof a.sun_path - 1);
        if (s >= 0 && connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return s;
        if (s >= 0) close(s);
        return -1;
    }

    void serve() {
        std::vector<std::pair<int, int>> pairs;   // client, server
        for (;;) {
            std::vector<pollfd> p = {{wake_[0], POLLIN, 0}, {listen_, POLLIN, 0}};
            for (const auto& [c, s] : pairs) {
                p.push_back({c, POLLIN, 0});
                p.push_back({s, POLLIN, 0});
            }
            if (poll(p.data(), p.size(), -1) < 0) {
                if (errno == EINTR) continue;
                break;
            }
            if (p[0].revents != 0) break;
            // Carried through both ways; either end closing ends the pair.
            std::vector<std::pair<int, int>> open;
            for (std::size_t k = 0; k < pairs.size(); ++k) {
                const auto [c, s] = pairs[k];
                bool alive = true;
                for (const auto& [from, to, at] : {std::tuple{c, s, 2 + 2 * k}, std::tuple{s, c, 3 + 2 * k}}) {
                    if (!alive || p[at].revents == 0) continue;
                    char buf[65536];
                    const ssize_t n = read(from, buf, sizeof buf);
                    alive = n > 0 && send_all(to, buf, static_cast<std::size_t>(n));
                }
                if (alive) {
                    open.emplace_back(c, s);
                } else {
                    close(c);
                    close(s);
                }
            }
            pairs = std::move(open);
            if (p[1].revents != 0) {
                const int c = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
                if (c >= 0 && (refuse_ < 0 || refused_.load() < refuse_)) {
                    refused_.fetch_add(1);   // counted before the client hears of it
                    refuse(c);
                    close(c);
                } else if (c >= 0) {
                    const int s = connect_behind();
                    if (s >= 0) {
                        pairs.emplace_back(c, s);
                    } else {
                        close(c);
                    }
                }
            }
        }
        for (const auto& [c, s] : pairs) {
            close(c);
            close(s);
        }
    }

    static bool send_all(int fd, const char* p, std::size_t n) {
        while (n > 0) {
            const ssize_t k = send(fd, p, n, MSG_NOSIGNAL);
            if (k < 0 && errno == EINTR) continue;
            if (k <= 0) return false;
            p += k;
            n -= static_cast<std::size_t>(k);
        }
        return true;
    }

    std::string behind_;
    int refuse_ = 0;
    std::string reason_;
    int listen_ = -1;
    int wake_[2] = {-1, -1};
    std::string lock_, path_, display_;
    std::atomic<int> refused_{0};
    std::thread thread_;
};
