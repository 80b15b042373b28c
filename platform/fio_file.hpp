// A buffered file on a POSIX descriptor for the I/O runtime: reads and
// writes at a logical position, seeks, truncates, and finds the start of the
// previous text line.  Standard streams are borrowed (never closed) and
// treated as not seekable.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace plat::fio::rt {

class File {
public:
    File() = default;
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    File(File&& o) noexcept;
    File& operator=(File&& o) noexcept;

    /// Takes a descriptor; owned ones are closed with the file.
    static File adopt(int fd, bool owned, bool seekable);

    bool is_open() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    bool seekable() const { return seekable_; }

    /// One line without its '\n': 1 read, 0 end of file, -1 error, 2 a line
    /// longer than MAX characters.  At most MAX + 1 characters are kept; the
    /// rest of an over-long line is passed over up to its end, but never more
    /// than 16 MiB in one call (the remainder is then met by the next read).
    int read_line(std::string& line, std::size_t max);
    /// True when bytes read from the file wait in the buffer at the position:
    /// the next read takes them without asking the system.
    bool has_buffered_input() const { return pos_ >= roff_ && pos_ < roff_ + static_cast<long long>(rlen_); }
    /// Up to n bytes; the count read (short at the end of the file), -1 on error.
    long long read(void* buf, std::size_t n);
    bool write(std::string_view s);
    bool flush();

    long long tell() const { return pos_; }
    bool seek(long long off);
    bool seek_end();
    /// The file ends at the current position.
    bool truncate();
    /// The size of the file (-1 when unknown).
    long long size();
    /// Before the line that ends at the position (or at the start).
    bool backspace_line();
    /// Closes; false when pending data could not be written.
    bool close();
    /// The system's error number (errno) of the first write, flush or close
    /// of the file that failed since it was taken; 0 when none failed.
    int error() const { return error_; }

private:
    bool fill();
    void drop_read_buffer() { rlen_ = 0; roff_ = 0; }

    int fd_ = -1;
    bool owned_ = false;
    bool seekable_ = false;
    long long pos_ = 0;
    std::vector<char> rbuf_;
    std::size_t rlen_ = 0;     // valid bytes in rbuf_
    long long roff_ = 0;       // file offset of rbuf_[0]
    std::string wbuf_;
    long long woff_ = 0;       // file offset of wbuf_[0]
    int error_ = 0;            // errno of the first failed write or close
};

}  // namespace plat::fio::rt
