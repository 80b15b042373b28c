// Decoding of answer and data lines: blank compression (VORNBLK), upper case,
// splitting into items (VORNITM), numbers (VORNNUM) and identifiers (VORNIDM).
#include "dialogue/decode.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "dialogue/detail.hpp"
#include "dialogue/macro.hpp"
#include "dialogue/vornpar.hpp"

namespace dialogue {

namespace {

// Characters to consider of a text of SIZE characters when N are asked for.
int clamp_len(int& n, std::size_t size) {
    // Only an N beyond the text is written back. A negative N keeps its value in the caller's
    // variable and just the returned count becomes 0.
    if (n > static_cast<int>(size)) n = static_cast<int>(size);
    return std::max(n, 0);
}

// A plain decimal number: optional sign, digits with at most one point, at
// least one digit; embedded blanks are ignored as formatted input ignores
// them.  An all-blank text is zero.
bool plain_number(std::string_view s, double& value) {
    // The blanks go first, so "1 2" reads as 12 and "- 5" as -5.
    std::string t;
    for (char c : s)
        if (c != ' ') t.push_back(c);
    if (t.empty()) {
        value = 0.0;
        return true;
    }
    std::size_t i = 0;
    bool neg = false;
    // std::from_chars takes no leading plus, so the sign is cut off here and put back on the
    // finished value.
    if (t[0] == '+' || t[0] == '-') {
        neg = t[0] == '-';
        i = 1;
    }
    int digits = 0;
    int points = 0;
    for (std::size_t k = i; k < t.size(); ++k) {
        if (t[k] >= '0' && t[k] <= '9') ++digits;
        else if (t[k] == '.') ++points;
        else return false;
    }
    // A lone sign or point has no digit and ends here, so BODY below is never empty and front()
    // and back() are valid.
    if (digits == 0 || points > 1) return false;
    std::string body = t.substr(i);
    if (body.front() == '.') body.insert(body.begin(), '0');
    if (body.back() == '.') body.push_back('0');
    double v = 0.0;
    const auto r = std::from_chars(body.data(), body.data() + body.size(), v);
    if (r.ec == std::errc::result_out_of_range) v = HUGE_VAL;
    else if (r.ec != std::errc() || r.ptr != body.data() + body.size()) return false;
    value = neg ? -v : v;
    return true;
}

// Leading zeros of numbers: ".5" against "0.5" becomes "0.5", "-.5" against
// "-0.5" becomes "-0.5" (8 characters kept).
void supply_zero(std::string& a, const std::string& b) {
    // One character is gained and the last one dropped, so the word keeps the 8 characters that
    // the comparison loop of match_stored_pattern indexes.
    if (a.size() >= 1 && b.size() >= 1 && a[0] == '.' && b[0] == '0') {
        a = plat::pad("0" + a.substr(0, 7), 8);
    } else if (a.size() >= 2 && b.size() >= 2 && a[0] == '-' && a[1] == '.' && b[0] == '-' && b[1] == '0') {
        a = plat::pad("-0" + a.substr(1, 6), 8);
    }
}

}  // namespace

std::vector<std::string> blank_items(int n, int w) {
    // A negative N gives an empty array, and W below 1 still gives items of one character.
    return std::vector<std::string>(static_cast<std::size_t>(std::max(n, 0)), std::string(static_cast<std::size_t>(std::max(w, 1)), ' '));
}

void VORNBLK(std::string& text, int& n, int& l) {
    const int nn = clamp_len(n, text.size());
    int out = 0;
    int k = 0;
    while (k < nn && text[static_cast<std::size_t>(k)] == ' ') ++k;
    bool after_blank = false;
    for (; k < nn; ++k) {
        const char c = text[static_cast<std::size_t>(k)];
        if (c == ' ') {
            if (after_blank) continue;
            after_blank = true;
        } else {
            after_blank = false;
        }
        // OUT never runs ahead of K, so the copy in place cannot overwrite a character that is
        // still to be read.
        text[static_cast<std::size_t>(out++)] = c;
    }
    l = out;
    // Runs are already one blank long, so at most one trailing blank needs leaving out: "A  " has
    // OUT 2 and L 1.
    if (out > 0 && text[static_cast<std::size_t>(out - 1)] == ' ') --l;
    for (int j = out; j < nn; ++j) text[static_cast<std::size_t>(j)] = ' ';
}

void VORNUPC(std::string& text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

void VORNITM(std::string_view text, int& n, std::span<std::string> items, int& nitems, int maxit) {
    const int nn = clamp_len(n, text.size());
    const int cap = std::max(0, std::min(maxit, static_cast<int>(items.size())));
    nitems = 0;
    // The first item is blanked even when the text holds none; later items beyond NITEMS keep
    // their old contents.
    if (!items.empty()) std::fill(items[0].begin(), items[0].end(), ' ');
    // The last non-blank position: a comma there adds no item.
    int last = nn;
    while (last > 0 && text[static_cast<std::size_t>(last - 1)] == ' ') --last;

    bool inside = false;
    bool comma_seen = true;  // the start counts as if a comma had just been read
    std::size_t fill = 0;    // characters in the current item
    for (int k = 0; k < nn; ++k) {
        const char c = text[static_cast<std::size_t>(k)];
        if (inside) {
            if (c == ' ') {
                inside = false;
                comma_seen = false;
            } else if (c == ',') {
                inside = false;
                comma_seen = true;
            } else {
                // INSIDE is set only after NITEMS was raised, so this index is valid.
                std::string& it = items[static_cast<std::size_t>(nitems - 1)];
                // Characters past the item's length are read but dropped; the rest of a long word
                // does not start a new item.
                if (fill < it.size()) it[fill] = c;
                ++fill;
            }
            continue;
        }
        if (c == ' ') continue;
        if (c == ',') {
            // A blank has already closed the item, so this comma only belongs to it: "A , B" gives
            // two items, while the second comma of "A,,B" gives an empty one.
            if (!comma_seen) {
                comma_seen = true;
                continue;
            }
            if (k + 1 == last) continue;  // a comma that ends the text adds nothing
            if (nitems >= cap) break;
            std::string& it = items[static_cast<std::size_t>(nitems++)];
            std::fill(it.begin(), it.end(), ' ');
            continue;
        }
        // Every place is taken: stop here, so that NITEMS stays at the cap.
        if (nitems >= cap) break;
        std::string& it = items[static_cast<std::size_t>(nitems++)];
        std::fill(it.begin(), it.end(), ' ');
        if (!it.empty()) it[0] = c;
        fill = 1;
        inside = true;
    }
}

void VORNNUM(float& rval, int& ival, std::string& field, int nf, int& ierr) {
    // This refusal comes before the upper-casing, so FIELD is untouched with IERR 2, but is
    // already changed with IERR 1 or -1.
    if (nf > 50 || nf < 1) {
        ierr = 2;
        return;
    }
    VORNUPC(field);
    // The work copy: FIELD(1:NF), blank beyond the caller's text.
    std::string w = plat::pad(std::string_view(field).substr(0, std::min<std::size_t>(field.size(), static_cast<std::size_t>(nf))),
                              static_cast<std::size_t>(nf));
    bool any = false;
    std::size_t p = 0;  // position of the last E, 1-based; 0 when none
    for (std::size_t k = 0; k < w.size(); ++k) {
        if (w[k] != ' ') any = true;
        // The last E wins. An earlier one stays in the mantissa part, where plain_number refuses
        // it: "1E2E3" gives IERR 1.
        if (w[k] == 'E') p = k + 1;
    }
    // plain_number would read a blank text as zero, so the blank field must be caught here.
    if (!any) {
        ierr = -1;
        return;
    }
    ierr = 0;
    // End R of the number and a point between P (or 1) and R.
    const std::size_t low = p > 0 ? p : 1;
    std::size_t r = 0;
    bool point = false;
    for (std::size_t k = w.size(); k >= low; --k) {
        const char c = w[k - 1];
        if (r == 0) {
            if (c != ' ') r = k;
            if (c == '.') point = true;
        } else if (c == '.') {
            point = true;
        }
        if (k == 1) break;
    }
    // A number without a point gets one after its last character: "12 " becomes "12.", and "1E3"
    // grows to "1E3.". With an exponent only the part from the E on is searched for a point.
    if (!point && r > 0) {
        if (r + 1 > w.size()) w.push_back('.');
        else w[r] = '.';
    }
    double value = 0.0;
    if (p == 0) {
        if (!plain_number(w, value)) {
            ierr = 1;
            return;
        }
    } else {
        // The 1 stays when E is the very first character: "E3" gives 1000.
        double mant = 1.0;
        if (p > 1 && !plain_number(std::string_view(w).substr(0, p - 1), mant)) {
            ierr = 1;
            return;
        }
        double ex = 0.0;
        const std::string_view etext = std::string_view(w).substr(p);
        // A bare "1E" has become "1E." above, so its exponent text is a single point and is
        // refused.
        if (plat::is_blank(etext) || plat::trim_both(etext) == "." || !plain_number(etext, ex)) {
            ierr = 1;
            return;
        }
        // The exponent is limited before the cast so that it fits a long, and its fraction is cut:
        // "1E2.7" gives 100.
        long e = ex >= 1000.0 ? 1000 : ex <= -1000.0 ? -1000 : static_cast<long>(std::trunc(ex));
        // With the exponent held at 38, a mantissa of at most 1.7 keeps the product in range:
        // "5E40" gives 1.7E38.
        if (e >= 38) {
            e = 38;
            if (mant > 1.7) mant = 1.7;
            if (mant < -1.7) mant = -1.7;
        }
        value = mant * std::pow(10.0, static_cast<double>(e));
    }
    // Never more than the single-precision range allows.
    constexpr double kMax = 1.7e38;
    // Exponents below 38 can still overshoot through the mantissa, as "99E37" does, and so can
    // long digit strings. The cap keeps the cast to float in range.
    if (!std::isfinite(value) || value > kMax) value = value < 0 ? -kMax : kMax;
    if (value < -kMax) value = -kMax;
    rval = static_cast<float>(value);
    // IVAL is taken from the rounded RVAL: -2.7 gives -2, and 40000 gives 0 while RVAL keeps
    // 40000.
    ival = std::fabs(rval) <= 32767.0f ? static_cast<int>(std::trunc(rval)) : 0;
}

void VORNNUM(float& rval, int& ival, std::string_view field, int nf, int& ierr) {
    std::string copy(field);
    VORNNUM(rval, ival, copy, nf, ierr);
}

void VORNIDM(int mode, std::string_view text1, int& n1, std::string_view text2, int& n2, int& match) {
    match = 1;
    const int nwck = VORNPAR(vp::NWCK);
    // Without words to check the match stands at 1, and neither N1, N2 nor the stored pattern is
    // touched.
    if (nwck <= 0) return;
    const int l1 = clamp_len(n1, text1.size());
    const int l2 = clamp_len(n2, text2.size());
    match = 0;
    auto& mac = VORNMAC;
    if (mode == 1) {
        auto w = blank_items(5, 8);
        int nw = 0;
        int nn = l1;
        VORNITM(text1, nn, w, nw, 5);
        mac.npat = nw;
        // All five places are replaced, so no word of an earlier, longer identifier is left
        // behind.
        for (int k = 0; k < 5; ++k) mac.pattern[static_cast<std::size_t>(k)] = w[static_cast<std::size_t>(k)];
    }
    // The lowered count stays in the store, so raising NWCK later does not bring back the words
    // cut off here.
    if (mac.npat > nwck) mac.npat = nwck;
    // An identifier without words matches nothing: MATCH is still 0.
    if (mac.npat <= 0) return;
    auto t = blank_items(5, 8);
    int nt = 0;
    int nn = l2;
    VORNITM(text2, nn, t, nt, 5);
    match = detail::match_stored_pattern(t, nt, false);
}

namespace detail {

int match_stored_pattern(std::span<const std::string> t, int nt, bool keep_completed) {
    auto& mac = VORNMAC;
    // A text with fewer words than the pattern cannot match; the second test keeps the index into
    // T in range.
    if (nt < mac.npat || static_cast<std::size_t>(mac.npat) > t.size()) return 0;
    for (int i = 0; i < mac.npat; ++i) {
        auto& stored = mac.pattern[static_cast<std::size_t>(i)];
        std::string a = stored.str();
        std::string b = t[static_cast<std::size_t>(i)];
        if (plat::trim(a) == "*") continue;
        if (a.substr(0, 2) != b.substr(0, 2)) {
            supply_zero(a, b);
            // At most one of the two calls changes its word: once A reads "0.5", B already starts
            // with the zero that A was given.
            supply_zero(b, a);
            if (keep_completed) stored = a;
        }
        VORNUPC(a);
        VORNUPC(b);
        for (std::size_t k = 0; k < 8; ++k) {
            // A blank ends the pattern word, so "SYS" matches "SYSTEM" but "SYSTEM" does not match
            // "SYS". Both words must have 8 characters here.
            if (a[k] == ' ') break;
            if (a[k] != b[k]) return 0;
        }
    }
    return 1;
}

}  // namespace detail

}  // namespace dialogue
