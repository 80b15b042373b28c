// Services on blank-padded texts: case conversion by code word (CASCNV), word
// matching with abbreviation (WRDMAT), and first/last character positions.
#include "frame/words.hpp"

#include <algorithm>
#include <cctype>

namespace frame {
namespace {

// Decides what counts as padding for the rest of the code here: a blank or a NUL, but not a tab.
// The scans for the first and last character and the initial-capitals rule of CASCNV all rest on
// it, so a change here shifts every position they give.
bool blankish(char c) { return c == ' ' || c == '\0'; }
char up(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
bool is_small(char c) { return c >= 'a' && c <= 'z'; }
bool is_capital(char c) { return c >= 'A' && c <= 'Z'; }

// First and last non-blank positions (0-based); first > last when none.
void extent(const std::string& t, std::size_t& f, std::size_t& l, bool& any) {
    // With no content f and l both stay 0, which is also the result for a single character at
    // position 0, so a caller must test any before using them.
    any = false;
    f = 0;
    l = 0;
    std::size_t n = t.size();
    while (n > 0 && blankish(t[n - 1])) --n;
    if (n == 0) return;
    std::size_t b = 0;
    while (b < n && blankish(t[b])) ++b;
    f = b;
    l = n - 1;
    any = true;
}

// Moves the content t[f..l] so that it starts at position START (0-based);
// every other position becomes blank.
void place(std::string& t, std::size_t f, std::size_t l, std::size_t start) {
    // The copy must come before the fill, which wipes the source. START may not exceed the length
    // of t, or the unsigned subtraction below wraps.
    const std::string content = t.substr(f, l - f + 1);
    std::fill(t.begin(), t.end(), ' ');
    std::copy_n(content.begin(), std::min(content.size(), t.size() - start), t.begin() + static_cast<std::ptrdiff_t>(start));
}

}  // namespace

// Every branch keeps the length of the text. A missing code character counts as blank, so "L"
// alone changes nothing, while "U" alone is enough.
void CASCNV(std::string& text, std::string_view code) {
    const char c1 = code.size() > 0 ? up(code[0]) : ' ';
    const char c2 = code.size() > 1 ? up(code[1]) : ' ';
    std::size_t f = 0, l = 0;
    bool any = false;
    extent(text, f, l, any);

    if (c1 == 'U') {
        for (char& c : text)
            if (is_small(c)) c = up(c);
    } else if (c1 == 'L' && c2 == 'O') {
        for (char& c : text)
            if (is_capital(c)) c = static_cast<char>(c - 'A' + 'a');
    } else if (c1 == 'L' && c2 == 'E') {
        if (any) place(text, f, l, 0);
    } else if (c1 == 'I') {
        // One small letter anywhere leaves the text as it is. Otherwise each capital not preceded
        // by padding is lowered: "NORTH SEA" becomes "North Sea", and "A-B" becomes "A-b".
        if (std::none_of(text.begin(), text.end(), is_small)) {
            for (std::size_t i = 1; i < text.size(); ++i)
                if (is_capital(text[i]) && !blankish(text[i - 1])) text[i] = static_cast<char>(text[i] - 'A' + 'a');
        }
    } else if (c1 == 'R') {
        if (any) {
            // Taken from position 0, not f, so leading blanks move along with the content.
            const std::string content = text.substr(0, l + 1);
            std::fill(text.begin(), text.end(), ' ');
            std::copy(content.begin(), content.end(), text.end() - static_cast<std::ptrdiff_t>(content.size()));
        }
    } else if (c1 == 'C') {
        if (any) {
            // p is the total padding: "AB" in five places gives p = 3 and start 1, or 2 with the
            // seventh-character L.
            const std::size_t p = text.size() - (l - f + 1);
            std::size_t start = p / 2;
            if (p % 2 == 1 && code.size() >= 7 && (code[6] == 'L' || code[6] == 'l')) ++start;
            place(text, f, l, start);
        }
    } else if (c1 == '+' && c2 == 'H') {
        if (any)
            for (std::size_t i = f; i <= l; ++i)
                if (text[i] == ' ') text[i] = '-';
    } else if (c1 == '-' && c2 == 'H') {
        if (any)
            for (std::size_t i = f; i <= l; ++i)
                if (text[i] == '-') text[i] = ' ';
    } else if (c1 == '-' && c2 == 'T') {
        if (any)
            for (std::size_t i = f; i <= l; ++i)
                if (text[i] == '\t') text[i] = ' ';
    } else if (c1 == 'X' && c2 == ':') {
        // The comparison is case-sensitive. "X:-/" turns "A-B/C" into "ABC" plus two blanks, as
        // the resize restores the length.
        const std::string_view remove = code.substr(2);
        std::string kept;
        for (char c : text)
            if (remove.find(c) == std::string_view::npos) kept += c;
        kept.resize(text.size(), ' ');
        text = kept;
    }
}

int WRDMAT(std::string_view word, std::span<const std::string> list, int n) {
    const int w = LENCHR(word);
    n = std::clamp(n, 0, static_cast<int>(list.size()));
    int nabbr = 0;
    int last = 0;
    // Takes 1-based positions and gives a blank past the end, so ic may stand one beyond the
    // candidate after a skip.
    auto at = [](std::string_view s, int i) { return i <= static_cast<int>(s.size()) ? up(s[static_cast<std::size_t>(i - 1)]) : ' '; };
    for (int k = 1; k <= n; ++k) {
        const std::string_view cand = list[static_cast<std::size_t>(k - 1)];
        const int c = LENCHR(cand);
        int iw = 1, ic = 1;
        bool match = false;
        while (true) {
            const char a = at(word, iw);
            const char b = at(cand, ic);
            if (a == b) {
                // Running out of either text is enough, so "ZV" matches "ZVF" and the reverse.
                if (iw >= w || ic >= c) {
                    match = true;
                    break;
                }
                ++iw;
                ++ic;
                continue;
            }
            // Reached only on a mismatch; a hyphen facing a hyphen is matched above. "A-C" against
            // "ALPHA-CURVE" skips from L to the hyphen at 6 and goes on with C at 7.
            if (a != '-') break;
            // the word's hyphen skips to the candidate's next hyphen
            int h = ic;
            bool found = false;
            while (h <= c) {
                const char ch = cand[static_cast<std::size_t>(h - 1)];
                if (ch == '-') {
                    found = true;
                    break;
                }
                // A blank ends the search, so a skip never crosses into the candidate's next word.
                if (ch == ' ') break;
                ++h;
            }
            if (!found) break;
            if (iw >= w) {  // the word ends in that hyphen
                match = true;
                break;
            }
            ++iw;
            ic = h + 1;
        }
        if (!match) continue;
        // Equal lengths end the search at once, ahead of abbreviations already counted: "ZV" in
        // {"ZVF", "ZV"} gives 2.
        if (c == w) return k;
        ++nabbr;
        last = k;
    }
    // Three abbreviated matches give -3; with none, -nabbr is 0.
    return nabbr == 1 ? last : -nabbr;
}

int LENCHR(std::string_view text) {
    std::size_t n = text.size();
    while (n > 0 && blankish(text[n - 1])) --n;
    return static_cast<int>(n);
}

int FSTCHR(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!blankish(text[i])) return static_cast<int>(i) + 1;
    // One past the end is the sign by which FSTNBL recognises a text without content; an empty
    // text gives 1.
    return static_cast<int>(text.size()) + 1;
}

int FSTNBL(std::string_view text) {
    const int p = FSTCHR(text);
    return p > static_cast<int>(text.size()) ? -1 : p;
}

}  // namespace frame
