// Fixed-length texts with the semantics of the program's character variables.
//
// A Text<N> always holds exactly N characters.  Assigning a shorter value pads
// it with blanks, a longer one is cut.  Comparison ignores trailing blanks, so
// Text<8>("ABC") == "ABC" and == "ABC     " alike.  Positions are 1-based, as
// the routines of this program count them.
//
//     plat::Text<20> name = "DORVAK";      // "DORVAK" + 14 blanks
//     name.len_trim();                       // 6
//     name.trimmed();                        // "DORVAK"
//     name.sub(1, 3);                        // "DOR"
//     name.set_sub(1, 3, "MOR");             // "MORVAK..."
//     if (name == "MORVAK") ...              // true
//
// Runtime-length texts (a std::string used as a character variable whose
// length is its size()) get the same operations as free functions below.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

/// Length up to the last non-blank character (0 for an all-blank text).
constexpr std::size_t len_trim(std::string_view s) noexcept {
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return n;
}

/// The text without its trailing blanks.
constexpr std::string_view trim(std::string_view s) noexcept { return s.substr(0, len_trim(s)); }

/// The text without leading and trailing blanks.
constexpr std::string_view trim_both(std::string_view s) noexcept {
    std::size_t b = 0;
    while (b < s.size() && s[b] == ' ') ++b;
    return trim(s.substr(b));
}

/// A text of exactly n characters: s padded with blanks or cut.
inline std::string pad(std::string_view s, std::size_t n) {
    std::string r(n, ' ');
    std::copy_n(s.begin(), std::min(n, s.size()), r.begin());
    return r;
}

/// Assignment to a character variable: dst keeps its length, src is padded or cut.
inline void assign(std::string& dst, std::string_view src) {
    const std::size_t n = std::min(dst.size(), src.size());
    std::copy_n(src.begin(), n, dst.begin());
    std::fill(dst.begin() + static_cast<std::ptrdiff_t>(n), dst.end(), ' ');
}

/// Comparison of two texts as the program compares character variables: the
/// shorter is taken as padded with blanks, so trailing blanks never matter.
constexpr bool text_eq(std::string_view a, std::string_view b) noexcept { return trim(a) == trim(b); }

/// True when every character is a blank (also for the empty text).
constexpr bool is_blank(std::string_view s) noexcept { return len_trim(s) == 0; }

/// Substring s(i:j), 1-based and inclusive, clipped to the text.
constexpr std::string_view sub(std::string_view s, std::size_t i, std::size_t j) noexcept {
    if (i < 1) i = 1;
    if (j > s.size()) j = s.size();
    if (j < i) return {};
    return s.substr(i - 1, j - i + 1);
}

/// Assignment to the substring s(i:j): src is padded or cut to j-i+1 characters.
inline void set_sub(std::string& s, std::size_t i, std::size_t j, std::string_view src) {
    if (i < 1) i = 1;
    if (j > s.size()) j = s.size();
    for (std::size_t k = i; k <= j; ++k) {
        const std::size_t m = k - i;
        s[k - 1] = m < src.size() ? src[m] : ' ';
    }
}

/// Position (1-based) of the first occurrence of what in s, 0 when absent.
constexpr std::size_t index(std::string_view s, std::string_view what) noexcept {
    const auto p = s.find(what);
    return p == std::string_view::npos ? 0 : p + 1;
}

/// The text as it is shown where it is written for people to read (the
/// listing, the report, a text file the program writes): each control byte
/// in its caret form ("^@" for a NUL, "^I" for a tab, "^[" for an escape,
/// "^?" for DEL), so that no escape sequence acts on a terminal or printer
/// that shows it.  Other bytes stay as they are.
inline std::string caret_form(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (const char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 32 || b == 127) {
            out += '^';
            out += static_cast<char>(b ^ 0x40);  // 0 -> '@', 9 -> 'I', 27 -> '[', 127 -> '?'
        } else {
            out += c;
        }
    }
    return out;
}

/// A fixed-length text of N characters.
template <std::size_t N>
class Text {
public:
    static_assert(N > 0, "a text holds at least one character");

    Text() noexcept { c_.fill(' '); }
    Text(std::string_view s) noexcept { assign(s); }     // NOLINT: implicit, as a text assignment
    Text(const char* s) noexcept : Text(std::string_view(s)) {}  // NOLINT
    Text(const std::string& s) noexcept : Text(std::string_view(s)) {}  // NOLINT

    Text& operator=(std::string_view s) noexcept { assign(s); return *this; }
    Text& operator=(const char* s) noexcept { assign(std::string_view(s)); return *this; }
    Text& operator=(const std::string& s) noexcept { assign(std::string_view(s)); return *this; }
    template <std::size_t M>
    Text& operator=(const Text<M>& o) noexcept { assign(o.view()); return *this; }

    static constexpr std::size_t size() noexcept { return N; }
    char* data() noexcept { return c_.data(); }
    const char* data() const noexcept { return c_.data(); }

    /// All N characters.
    std::string_view view() const noexcept { return {c_.data(), N}; }
    operator std::string_view() const noexcept { return view(); }  // NOLINT: used as a text
    std::string str() const { return std::string(view()); }
    /// Up to the last non-blank character.
    std::string_view trimmed() const noexcept { return plat::trim(view()); }
    std::size_t len_trim() const noexcept { return plat::len_trim(view()); }
    bool blank() const noexcept { return len_trim() == 0; }

    /// Character i (1-based).
    char& operator()(std::size_t i) noexcept { return c_[i - 1]; }
    char operator()(std::size_t i) const noexcept { return c_[i - 1]; }

    /// TEXT(i:j), 1-based inclusive.
    std::string_view sub(std::size_t i, std::size_t j) const noexcept { return plat::sub(view(), i, j); }
    void set_sub(std::size_t i, std::size_t j, std::string_view s) noexcept {
        if (i < 1) i = 1;
        if (j > N) j = N;
        for (std::size_t k = i; k <= j; ++k) {
            const std::size_t m = k - i;
            c_[k - 1] = m < s.size() ? s[m] : ' ';
        }
    }
    void fill(char ch) noexcept { c_.fill(ch); }

    friend bool operator==(const Text& a, std::string_view b) noexcept { return text_eq(a.view(), b); }
    friend bool operator==(const Text& a, const char* b) noexcept { return text_eq(a.view(), b); }
    template <std::size_t M>
    friend bool operator==(const Text& a, const Text<M>& b) noexcept { return text_eq(a.view(), b.view()); }

private:
    void assign(std::string_view s) noexcept {
        const std::size_t n = std::min(N, s.size());
        std::copy_n(s.begin(), n, c_.begin());
        std::fill(c_.begin() + static_cast<std::ptrdiff_t>(n), c_.end(), ' ');
    }
    std::array<char, N> c_;
};

}  // namespace plat
