// Profile (ini) files with the reading and writing rules of the Windows
// private-profile routines: "[Section]" headers, "key=value" lines, ';'
// comment lines, names compared without regard to ASCII case.
#include "os.hpp"

#include <cerrno>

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

ProfileText split_lines(std::string_view text) {
    ProfileText p;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // UTF-8 byte-order mark
    std::size_t start = 0;
    bool first = true;
    while (start < text.size()) {
        std::size_t nl = text.find('\n', start);
        std::size_t end = nl == std::string_view::npos ? text.size() : nl;
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
            if (first && nl != std::string_view::npos) p.crlf = true;
        }
        first = false;
        p.lines.emplace_back(line);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return p;
}

/// The whole file as bytes; err ENOENT when it does not exist.
Result<std::string> read_whole(const std::string& path) {
    errno = 0;
    File f(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!f.is_open()) return {{}, errno != 0 ? errno : EIO};
    std::string text;
    std::array<std::byte, 8192> chunk{};
    for (;;) {
        auto r = read(f.get(), chunk);
        if (!r) return {{}, r.err};
        text.append(reinterpret_cast<const char*>(chunk.data()), r.value);
        if (r.value < chunk.size()) break;
    }
    return {std::move(text), 0};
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
    auto text = read_whole(path);
    if (!text) return std::nullopt;
    const std::string_view want_section = trim_blanks(section);
    const std::string_view want_key = trim_blanks(key);
    ProfileText p = split_lines(text.value);
    bool in_section = false;
    for (const std::string& line : p.lines) {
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

    auto text = read_whole(path);
    if (!text && text.err != ENOENT) return text.err;  // never rewrite a file that could not be read
    ProfileText p = split_lines(text.value);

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
