// Buffered descriptor I/O of the runtime (see fio_file.hpp).
#include "fio_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace plat::fio::rt {

namespace {
// One block size serves three places: how much fill() asks for, the level at which write()
// flushes, and the step of the backward scan in backspace_line().
constexpr std::size_t kBuf = 65536;
// The most characters of an over-long line that one read passes over.
constexpr std::size_t kSkipLimit = std::size_t{16} << 20;
}

// The result of close() is lost here, so a caller who must know whether pending data reached the
// file calls close() or flush() first.
File::~File() { close(); }

File::File(File&& o) noexcept { *this = std::move(o); }

File& File::operator=(File&& o) noexcept {
    if (this != &o) {
        // The target's own pending bytes go out and its descriptor is released before the fields
        // are overwritten.
        close();
        fd_ = o.fd_;
        owned_ = o.owned_;
        seekable_ = o.seekable_;
        pos_ = o.pos_;
        rbuf_ = std::move(o.rbuf_);
        rlen_ = o.rlen_;
        roff_ = o.roff_;
        wbuf_ = std::move(o.wbuf_);
        woff_ = o.woff_;
        error_ = o.error_;
        // With fd_ at -1 the source's destructor returns at once from close(), so the descriptor
        // has a single owner.
        o.fd_ = -1;
        o.error_ = 0;
        o.owned_ = false;
        o.rlen_ = 0;
        // A moved-from string has an unspecified value, so it is emptied explicitly.
        o.wbuf_.clear();
    }
    return *this;
}

File File::adopt(int fd, bool owned, bool seekable) {
    File f;
    f.fd_ = fd;
    f.owned_ = owned;
    f.seekable_ = seekable;
    if (seekable) {
        // Later transfers on a seekable file use pread and pwrite, which leave the descriptor's
        // own offset alone; from here on pos_ alone holds the position.
        const off_t p = ::lseek(fd, 0, SEEK_CUR);
        f.pos_ = p < 0 ? 0 : static_cast<long long>(p);
    }
    return f;
}

// Pending bytes are dropped whether or not the write succeeds, so a failed flush is not retried by
// the next one; error_ keeps the first errno.
bool File::flush() {
    if (wbuf_.empty()) return true;
    if (fd_ < 0) {
        wbuf_.clear();
        return false;
    }
    const char* p = wbuf_.data();
    std::size_t left = wbuf_.size();
    long long off = woff_;
    bool ok = true;
    while (left > 0) {
        const ssize_t n = seekable_ ? ::pwrite(fd_, p, left, static_cast<off_t>(off)) : ::write(fd_, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (error_ == 0) error_ = errno;
            ok = false;
            break;
        }
        // A write may take only part of the data, so the loop goes on with the remainder at the
        // advanced offset.
        p += n;
        off += n;
        left -= static_cast<std::size_t>(n);
    }
    wbuf_.clear();
    return ok;
}

bool File::fill() {
    // Pending output goes out first, so that the block read back includes it.
    if (!flush()) return false;
    if (rbuf_.size() != kBuf) rbuf_.resize(kBuf);
    for (;;) {
        const ssize_t n = seekable_ ? ::pread(fd_, rbuf_.data(), kBuf, static_cast<off_t>(pos_))
                                    : ::read(fd_, rbuf_.data(), kBuf);
        if (n < 0) {
            if (errno == EINTR) continue;
            rlen_ = 0;
            return false;
        }
        // The block is tied to the logical position, which also works for a pipe, where pos_
        // simply counts bytes. At end of file rlen_ becomes 0 with a true result, and callers test
        // for that.
        roff_ = pos_;
        rlen_ = static_cast<std::size_t>(n);
        return true;
    }
}

int File::read_line(std::string& line, std::size_t max) {
    line.clear();
    if (fd_ < 0) return -1;
    bool any = false;
    // Characters beyond MAX are passed over without being kept, up to
    // kSkipLimit of them: an endless line (a device, a huge file without
    // line ends) is refused without taking memory or time without bound.
    std::size_t skipped = 0;
    for (;;) {
        if (pos_ < roff_ || pos_ >= roff_ + static_cast<long long>(rlen_)) {
            if (!fill()) return -1;
            // End of file after some characters still delivers them as a last line without '\n';
            // only a call that met nothing returns 0.
            if (rlen_ == 0) return !any ? 0 : (line.size() > max ? 2 : 1);
        }
        const char* b = rbuf_.data() + (pos_ - roff_);
        const char* e = rbuf_.data() + rlen_;
        const char* nl = static_cast<const char*>(std::memchr(b, '\n', static_cast<std::size_t>(e - b)));
        const char* stop = nl != nullptr ? nl : e;
        // One character beyond max is kept as the mark of an over-long line. With max 3,
        // "abcdef\n" leaves "abcd" in line, passes over two characters and returns 2.
        const std::size_t room = line.size() <= max ? max + 1 - line.size() : 0;
        const std::size_t keep = std::min(room, static_cast<std::size_t>(stop - b));
        line.append(b, keep);
        if (keep < static_cast<std::size_t>(stop - b)) skipped += static_cast<std::size_t>(stop - b) - keep;
        any = true;
        if (nl != nullptr) {
            pos_ += (nl - b) + 1;
            return line.size() > max ? 2 : 1;
        }
        pos_ += e - b;
        if (skipped >= kSkipLimit) return 2;
    }
}

long long File::read(void* buf, std::size_t n) {
    if (fd_ < 0) return -1;
    char* out = static_cast<char*>(buf);
    std::size_t got = 0;
    while (got < n) {
        if (pos_ < roff_ || pos_ >= roff_ + static_cast<long long>(rlen_)) {
            // An error returns -1 even when earlier blocks were already copied, and pos_ stays
            // past those bytes.
            if (!fill()) return -1;
            if (rlen_ == 0) break;
        }
        const std::size_t at = static_cast<std::size_t>(pos_ - roff_);
        const std::size_t c = std::min(n - got, rlen_ - at);
        std::memcpy(out + got, rbuf_.data() + at, c);
        got += c;
        pos_ += static_cast<long long>(c);
    }
    return static_cast<long long>(got);
}

bool File::write(std::string_view s) {
    if (fd_ < 0) return false;
    // The buffered block would otherwise give a later read the bytes from before this write.
    if (seekable_) drop_read_buffer();
    // wbuf_ holds one contiguous run: with woff_ 100 and 20 bytes pending, only a write at 120 may
    // be appended; anything else flushes first.
    if (!wbuf_.empty() && woff_ + static_cast<long long>(wbuf_.size()) != pos_ && !flush()) return false;
    if (wbuf_.empty()) woff_ = pos_;
    wbuf_.append(s);
    pos_ += static_cast<long long>(s.size());
    if (wbuf_.size() >= kBuf) return flush();
    return true;
}

bool File::seek(long long off) {
    if (!seekable_ || off < 0) return false;
    if (!flush()) return false;
    // The read buffer is kept, so a move inside the loaded block needs no new read.
    pos_ = off;
    return true;
}

bool File::seek_end() {
    const long long s = size();
    return s >= 0 && seek(s);
}

bool File::truncate() {
    if (!seekable_) return true;
    if (!flush()) return false;
    // The buffer may hold bytes beyond the new end.
    drop_read_buffer();
    return ::ftruncate(fd_, static_cast<off_t>(pos_)) == 0;
}

long long File::size() {
    // Flushing first makes the size count bytes still pending.
    if (fd_ < 0 || !flush()) return -1;
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return -1;
    return static_cast<long long>(st.st_size);
}

bool File::backspace_line() {
    if (!seekable_ || !flush()) return false;
    long long p = pos_;
    if (p == 0) return true;
    char c = 0;
    auto byte_at = [&](long long off, char& out) {
        if (off >= roff_ && off < roff_ + static_cast<long long>(rlen_)) {
            out = rbuf_[static_cast<std::size_t>(off - roff_)];
            return true;
        }
        return ::pread(fd_, &out, 1, static_cast<off_t>(off)) == 1;
    };
    // The '\n' just before the position ends the line being backed over, so it is stepped past.
    // For "ab\ncd\n" at 6, p becomes 5, the scan finds the '\n' at 2, and pos_ becomes 3.
    if (byte_at(p - 1, c) && c == '\n') --p;
    // Scan back in blocks for the '\n' that ends the record before.
    std::vector<char> blk(kBuf);
    while (p > 0) {
        const long long start = std::max(0LL, p - static_cast<long long>(kBuf));
        const std::size_t len = static_cast<std::size_t>(p - start);
        ssize_t n;
        do {
            n = ::pread(fd_, blk.data(), len, static_cast<off_t>(start));
        } while (n < 0 && errno == EINTR);
        // A short read fails the call with pos_ unchanged.
        if (n != static_cast<ssize_t>(len)) return false;
        for (std::size_t i = len; i-- > 0;) {
            if (blk[i] == '\n') {
                pos_ = start + static_cast<long long>(i) + 1;
                return true;
            }
        }
        p = start;
    }
    // No earlier '\n' exists, so the line is the first of the file.
    pos_ = 0;
    return true;
}

bool File::close() {
    if (fd_ < 0) return true;
    bool ok = flush();
    // A borrowed descriptor is flushed but left open.
    if (owned_ && ::close(fd_) != 0) {
        if (error_ == 0) error_ = errno;
        ok = false;
    }
    fd_ = -1;
    owned_ = false;
    // An empty range makes the buffer test fail for every position; error_ is left, so error()
    // still answers after closing.
    rlen_ = 0;
    pos_ = 0;
    return ok;
}

}  // namespace plat::fio::rt
