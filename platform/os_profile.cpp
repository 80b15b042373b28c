// Profile (ini) files with the reading and writing rules of the Windows
// private-profile routines: "[Section]" headers, "key=value" lines, ';'
// comment lines, names compared without regard to ASCII case.
#include "os.hpp"

#include <array>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace plat::os {

namespace {

/// The text without leading and trailing blanks and tabs.
std::string_view trim_blanks(std::string_view s) {
    const std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    const std::size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

/// Equality of two names ignoring ASCII case.
bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

/// What one line of a profile file is.
struct ParsedLine {
    enum Kind { other, section, key } kind = other;
    std::string_view name;   ///< section or key name, trimmed
    std::string_view value;  ///< value of a key line, trimmed
};

ParsedLine parse_line(std::string_view line) {
    std::string_view t = trim_blanks(line);
    if (t.empty() || t.front() == ';') return {};
    if (t.front() == '[') {
        std::string_view inner = t.substr(1);
        inner = inner.substr(0, inner.find(']'));
        return {ParsedLine::section, trim_blanks(inner), {}};
    }
    const std::size_t eq = t.find('=');
    if (eq == std::string_view::npos) return {};
    return {ParsedLine::key, trim_blanks(t.substr(0, eq)), trim_blanks(t.substr(eq + 1))};
}

/// The lines of a profile file's text, without line ends (a trailing CR is dropped too).
struct ProfileText {
    std::vector<std::string> lines;
    bool crlf = false;  ///< the first line ended with CR LF
};

/// Reads the lines of a profile file one by one through a buffer, never
/// keeping more than one line of at most PROFILE_LONGEST_LINE characters: a
/// file with an endless line (a device, a huge file without line ends) is
/// refused with EFBIG as soon as the bound is passed.
class LineReader {
public:
    explicit LineReader(int fd) : fd_(fd) {}
    /// The next line: 1 read, 0 end of the file, else -errno.
    int next(std::string& line) {
        line.clear();
        bool any = false;
        for (;;) {
            if (at_ == len_) {
                auto r = read(fd_, std::span<std::byte>(buf_));
                if (!r) return -r.err;
                len_ = r.value;
                at_ = 0;
                if (len_ == 0) return any ? finish(line, false) : 0;
            }
            const char* b = reinterpret_cast<const char*>(buf_.data()) + at_;
            const std::size_t n = len_ - at_;
            const void* nl = std::memchr(b, '\n', n);
            const std::size_t take = nl != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nl) - b) : n;
            // One character more than the bound for the CR of a CR LF end.
            if (line.size() + take > PROFILE_LONGEST_LINE + 1) return -EFBIG;
            line.append(b, take);
            any = true;
            at_ += take;
            if (nl != nullptr) {
                ++at_;
                return finish(line, true);
            }
        }
    }
    bool crlf() const { return crlf_; }

private:
    int finish(std::string& line, bool ended) {
        if (first_ && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);  // UTF-8 byte-order mark
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
            if (first_ && ended) crlf_ = true;
        }
        first_ = false;
        if (line.size() > PROFILE_LONGEST_LINE) return -EFBIG;
        return 1;
    }

    int fd_;
    std::array<std::byte, 8192> buf_{};
    std::size_t len_ = 0, at_ = 0;
    bool first_ = true, crlf_ = false;
};

/// Opens a profile file for reading; err ENOENT when it does not exist.
Result<int> open_profile(const std::string& path) {
    errno = 0;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {-1, errno != 0 ? errno : EIO};
    return {fd, 0};
}

/// All lines of the file; err ENOENT when it does not exist, EFBIG for a line beyond the bound.
Result<ProfileText> read_lines(const std::string& path) {
    auto fd = open_profile(path);
    if (!fd) return {{}, fd.err};
    File f(fd.value);
    LineReader in(f.get());
    ProfileText p;
    std::string line;
    for (;;) {
        const int r = in.next(line);
        if (r < 0) return {{}, -r};
        if (r == 0) break;
        p.lines.push_back(line);
    }
    p.crlf = in.crlf();
    return {std::move(p), 0};
}

/// True for a line that is neither blank nor a comment.
bool is_content(std::string_view line) {
    std::string_view t = trim_blanks(line);
    return !t.empty() && t.front() != ';';
}

/// One pair of matching single or double quotes around a value is dropped from it.
std::string_view unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

}  // namespace

std::optional<std::string> profile_get(const std::string& path, std::string_view section, std::string_view key) {
    auto fd = open_profile(path);
    if (!fd) return std::nullopt;
    File f(fd.value);
    LineReader in(f.get());
    const std::string_view want_section = trim_blanks(section);
    const std::string_view want_key = trim_blanks(key);
    bool in_section = false;
    std::string line;
    while (in.next(line) > 0) {
        ParsedLine pl = parse_line(line);
        if (pl.kind == ParsedLine::section)
            in_section = same_name(pl.name, want_section);
        else if (pl.kind == ParsedLine::key && in_section && same_name(pl.name, want_key))
            return std::string(unquote(pl.value));
    }
    return std::nullopt;
}

std::string profile_string(const std::string& path, std::string_view section, std::string_view key,
                           std::string_view dflt) {
    auto v = profile_get(path, section, key);
    return v ? std::move(*v) : std::string(dflt);
}

int profile_set(const std::string& path, std::string_view section, std::string_view key, std::string_view value) {
    const std::string_view want_section = trim_blanks(section);
    const std::string_view want_key = trim_blanks(key);
    // Names and values that the line format cannot hold are refused.
    if (want_key.empty() || want_key.find('=') != std::string_view::npos || want_key.front() == ';' ||
        want_key.front() == '[' || want_section.find(']') != std::string_view::npos)
        return EINVAL;
    for (std::string_view s : {section, key, value})
        if (s.find_first_of("\r\n") != std::string_view::npos) return EINVAL;

    auto text = read_lines(path);
    if (!text && text.err != ENOENT) return text.err;  // never rewrite a file that could not be read
    ProfileText p = std::move(text.value);

    // The first matching key line, else the line after the last content line of the first block
    // of the section (blank and comment lines before the next header stay with that header).
    std::optional<std::size_t> key_line;
    std::optional<std::size_t> section_end;
    bool in_section = false;
    bool first_block_done = false;
    for (std::size_t i = 0; i < p.lines.size() && !key_line; ++i) {
        ParsedLine pl = parse_line(p.lines[i]);
        if (pl.kind == ParsedLine::section) {
            if (in_section) first_block_done = true;
            in_section = same_name(pl.name, want_section);
            if (in_section && !section_end) section_end = i + 1;
        } else if (in_section) {
            if (pl.kind == ParsedLine::key && same_name(pl.name, want_key)) key_line = i;
            else if (!first_block_done && is_content(p.lines[i])) section_end = i + 1;
        }
    }

    if (key_line) {
        const std::string kept_name(parse_line(p.lines[*key_line]).name);
        p.lines[*key_line] = kept_name + "=" + std::string(value);
    } else {
        std::string line = std::string(want_key) + "=" + std::string(value);
        if (section_end) {
            p.lines.insert(p.lines.begin() + static_cast<std::ptrdiff_t>(*section_end), std::move(line));
        } else {
            std::string header(1, '[');
            header.append(want_section).append(1, ']');
            p.lines.push_back(std::move(header));
            p.lines.push_back(std::move(line));
        }
    }

    std::string out;
    const char* eol = p.crlf ? "\r\n" : "\n";
    for (const std::string& l : p.lines) out.append(l).append(eol);

    errno = 0;
    File f(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!f.is_open()) return errno != 0 ? errno : EIO;
    auto w = write(f.get(), std::as_bytes(std::span(out.data(), out.size())));
    if (!w) return w.err;
    return close(f.release());
}

}  // namespace plat::os
