// Number editing of the I/O runtime: access to item values, the output
// conversions of the I, B, O, Z, F, E, D, ES, EN, G, L and A edit
// descriptors and of list-directed output, and the input conversions.
//
// Decimal digits come from the C library's "%e"/"%f" conversions, which
// round the exact binary value to nearest (ties to even), the rounding the
// reference compiler's runtime shows.  Input values are converted from a
// canonical "digits e exponent" text by strtod/strtof (correctly rounded,
// and independent of the locale since that text holds no decimal point).
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "fio_rt.hpp"

namespace plat::fio::rt {

namespace {
using K = Item::Kind;

char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
std::string stars(int w) { return std::string(static_cast<std::size_t>(std::max(w, 1)), '*'); }
std::string pad_left(std::string s, int w) {
    if (w > 0 && static_cast<int>(s.size()) < w) s.insert(0, static_cast<std::size_t>(w) - s.size(), ' ');
    return s;
}
template <class T> T load(const void* p, int part) {
    T v;
    std::memcpy(&v, static_cast<const char*>(p) + sizeof(T) * static_cast<std::size_t>(part), sizeof v);
    return v;
}
template <class T> void store(const void* p, int part, T v) {
    std::memcpy(const_cast<char*>(static_cast<const char*>(p)) + sizeof(T) * static_cast<std::size_t>(part), &v,
                sizeof v);
}
}  // namespace

// ---------------------------------------------------------------- items
bool is_int(K k) { return k == K::I1 || k == K::I2 || k == K::I4 || k == K::I8; }
bool is_real(K k) { return k == K::R4 || k == K::R8; }
bool is_complex(K k) { return k == K::C4 || k == K::C8; }
bool is_single(K k) { return k == K::R4 || k == K::C4; }

std::size_t item_bytes(K k) {
    switch (k) {
    case K::I1: return 1;
    case K::I2: return 2;
    case K::I4: case K::R4: return 4;
    case K::I8: case K::R8: case K::C4: return 8;
    case K::C8: return 16;
    case K::L: return 4;   // a default logical is stored in 4 bytes in unformatted records
    case K::CHAR: return 1;
    }
    return 1;
}

int int_bits(K k) {
    switch (k) {
    case K::I1: return 8;
    case K::I2: return 16;
    case K::I4: return 32;
    default: return 64;
    }
}

long long get_int(const Item& it) {
    switch (it.kind) {
    case K::I1: return load<std::int8_t>(it.p, 0);
    case K::I2: return load<std::int16_t>(it.p, 0);
    case K::I4: return load<std::int32_t>(it.p, 0);
    case K::I8: return load<std::int64_t>(it.p, 0);
    default: return 0;
    }
}

bool set_int(const Item& it, long long v) {
    switch (it.kind) {
    case K::I1:
        if (v < INT8_MIN || v > INT8_MAX) return false;
        store(it.p, 0, static_cast<std::int8_t>(v));
        return true;
    case K::I2:
        if (v < INT16_MIN || v > INT16_MAX) return false;
        store(it.p, 0, static_cast<std::int16_t>(v));
        return true;
    case K::I4:
        if (v < INT32_MIN || v > INT32_MAX) return false;
        store(it.p, 0, static_cast<std::int32_t>(v));
        return true;
    case K::I8: store(it.p, 0, static_cast<std::int64_t>(v)); return true;
    default: return false;
    }
}

double get_real(const Item& it, int part) {
    if (it.kind == K::R4 || it.kind == K::C4) return load<float>(it.p, part);
    return load<double>(it.p, part);
}
void set_real(const Item& it, int part, double v) {
    if (it.kind == K::R4 || it.kind == K::C4) store(it.p, part, static_cast<float>(v));
    else store(it.p, part, v);
}
void set_real_f(const Item& it, int part, float v) {
    if (it.kind == K::R4 || it.kind == K::C4) store(it.p, part, v);
    else store(it.p, part, static_cast<double>(v));
}
bool get_logical(const Item& it) { return load<bool>(it.p, 0); }
void set_logical(const Item& it, bool v) { store(it.p, 0, v); }

std::string_view get_text(const Item& it) { return {static_cast<const char*>(it.p), it.len}; }

void set_text(const Item& it, std::string_view v) {
    if (it.growable && it.str != nullptr) {
        it.str->assign(v);
        return;
    }
    char* dst = const_cast<char*>(static_cast<const char*>(it.p));
    const std::size_t n = std::min(it.len, v.size());
    if (n > 0) std::memcpy(dst, v.data(), n);
    if (it.len > n) std::memset(dst + n, ' ', it.len - n);
}

std::string raw_bytes(const Item& it, int part) {
    std::size_t n = item_bytes(it.kind);
    if (is_complex(it.kind)) n /= 2;
    if (it.kind == K::L) n = sizeof(bool);
    return std::string(static_cast<const char*>(it.p) + n * static_cast<std::size_t>(part), n);
}

void set_raw_bytes(const Item& it, int part, std::string_view v) {
    std::size_t n = item_bytes(it.kind);
    if (is_complex(it.kind)) n /= 2;
    if (it.kind == K::L) n = sizeof(bool);
    char* dst = const_cast<char*>(static_cast<const char*>(it.p)) + n * static_cast<std::size_t>(part);
    const std::size_t c = std::min(n, v.size());
    std::memcpy(dst, v.data(), c);
    if (n > c) std::memset(dst + c, ' ', n - c);
}

std::uint64_t get_bits(const Item& it, int part, int& nbits) {
    switch (it.kind) {
    case K::R4: case K::C4: nbits = 32; return load<std::uint32_t>(it.p, part);
    case K::R8: case K::C8: nbits = 64; return load<std::uint64_t>(it.p, part);
    default: break;
    }
    nbits = int_bits(it.kind);
    const auto v = static_cast<std::uint64_t>(get_int(it));
    return nbits == 64 ? v : v & ((std::uint64_t{1} << nbits) - 1);
}

bool set_bits(const Item& it, int part, std::uint64_t v) {
    switch (it.kind) {
    case K::R4: case K::C4:
        if (v > UINT32_MAX) return false;
        store(it.p, part, static_cast<std::uint32_t>(v));
        return true;
    case K::R8: case K::C8: store(it.p, part, v); return true;
    default: break;
    }
    const int nb = int_bits(it.kind);
    if (nb < 64 && v >> nb != 0) return false;
    switch (it.kind) {
    case K::I1: store(it.p, 0, static_cast<std::uint8_t>(v)); return true;
    case K::I2: store(it.p, 0, static_cast<std::uint16_t>(v)); return true;
    case K::I4: store(it.p, 0, static_cast<std::uint32_t>(v)); return true;
    case K::I8: store(it.p, 0, v); return true;
    default: return false;
    }
}

// ---------------------------------------------------------------- decimal digits
Decimal round_sig(double a, int nsig) {
    Decimal r;
    if (!(a > 0) || !std::isfinite(a)) return r;
    // A double has at most 767 significant decimal digits: more are zeros.
    nsig = std::clamp(nsig, 1, 800);
    std::vector<char> buf(static_cast<std::size_t>(nsig) + 32);
    std::snprintf(buf.data(), buf.size(), "%.*e", nsig - 1, a);
    r.digits.reserve(static_cast<std::size_t>(nsig));
    r.digits.push_back(buf[0]);
    std::size_t i = 1;
    if (buf[i] == '.') {
        ++i;
        while (is_digit(buf[i])) r.digits.push_back(buf[i++]);
    }
    r.exp = std::atoi(&buf[i + 1]) + 1;  // buf[i] is 'e'
    return r;
}

namespace {
/// The exponent E of a > 0 with 10^(E-1) <= a < 10^E.  Seventeen significant
/// digits never round a double up to the next power of ten.
int exponent10(double a) { return round_sig(a, 17).exp; }
}  // namespace

Decimal round_at(double a, int pos) {
    Decimal r;
    if (!(a > 0) || !std::isfinite(a)) return r;
    if (pos <= 0 && pos > -800) {
        // Rounding to -pos decimals: "%.*f" rounds the exact value there.
        const int prec = -pos;
        std::vector<char> buf(static_cast<std::size_t>(prec) + 330);
        std::snprintf(buf.data(), buf.size(), "%.*f", prec, a);
        std::string all;
        int intlen = 0;
        bool point = false;
        for (const char* q = buf.data(); *q != '\0'; ++q) {
            if (*q == '.') point = true;
            else {
                all.push_back(*q);
                if (!point) ++intlen;
            }
        }
        std::size_t lead = 0;
        while (lead < all.size() && all[lead] == '0') ++lead;
        if (lead == all.size()) return r;
        r.digits = all.substr(lead);
        r.exp = intlen - static_cast<int>(lead);
        return r;
    }
    const int e = exponent10(a);
    const long nsig = static_cast<long>(e) - pos;
    if (nsig >= 1) return round_sig(a, static_cast<int>(std::min(nsig, 800L)));
    if (nsig < 0) return r;
    // a lies in [10^(e-1), 10^e) and rounds to 0 or to 10^e: decide on the
    // exact digits (a tie goes to the even 0).
    const Decimal full = round_sig(a, 800);
    const char first = full.digits[0];
    const bool rest_zero = full.digits.find_first_not_of('0', 1) == std::string::npos;
    if (first > '5' || (first == '5' && !rest_zero)) {
        r.digits = "1";
        r.exp = e + 1;
    }
    return r;
}

// ---------------------------------------------------------------- output editing
namespace {

std::string infnan(double v, int w, bool plus) {
    if (std::isnan(v)) {
        if (w == 0) return "NaN";
        if (w < 3) return stars(w);
        return pad_left("NaN", w);
    }
    const bool neg = std::signbit(v);
    const std::string sign = neg ? "-" : (plus ? "+" : "");
    if (w == 0) return sign + "Inf";
    if (w < 3) return stars(w);
    if (w == 3) return neg ? stars(w) : std::string("Inf");
    if (w >= 8 + static_cast<int>(sign.size())) return pad_left(sign + "Infinity", w);
    return pad_left(sign + "Inf", w);
}

/// Sign, integer digits (empty: the value is below one), "." and fraction, in
/// a field of w (0: minimal).  The zero before the point is left out when the
/// field is too narrow for it (never when there are no fraction digits).
std::string assemble_fixed(bool neg, const std::string& ip, const std::string& fp, int w, bool plus) {
    const std::string sign = neg ? "-" : (plus ? "+" : "");
    const bool optional_zero = ip.empty() && !fp.empty();
    std::string body = (ip.empty() ? std::string("0") : ip) + "." + fp;
    if (w == 0) {
        if (optional_zero) body.erase(0, 1);
        return sign + body;
    }
    std::size_t len = sign.size() + body.size();
    if (len > static_cast<std::size_t>(w) && optional_zero) {
        body.erase(0, 1);
        --len;
    }
    if (len > static_cast<std::size_t>(w)) return stars(w);
    return pad_left(sign + body, w);
}

/// The exponent part: "E+dd", "+ddd" or with e digits "E+ee..."; empty when
/// the exponent does not fit.
std::string exponent_text(int x, int e, char letter) {
    const char sign = x < 0 ? '-' : '+';
    const int ax = std::abs(x);
    std::string digits = std::to_string(ax);
    if (e > 0) {
        if (static_cast<int>(digits.size()) > e) return {};
        return std::string(1, letter) + sign + std::string(static_cast<std::size_t>(e) - digits.size(), '0') + digits;
    }
    if (ax <= 99) return std::string(1, letter) + sign + (ax < 10 ? "0" : "") + digits;
    if (ax <= 999) return std::string(1, sign) + digits;
    return {};
}

/// n digits of a decimal (zeros beyond its digits).
std::string take_digits(const Decimal& D, int from, int n) {
    std::string s;
    s.reserve(static_cast<std::size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) {
        const int idx = from + i;
        s.push_back(idx >= 0 && idx < static_cast<int>(D.digits.size()) ? D.digits[static_cast<std::size_t>(idx)] : '0');
    }
    return s;
}

int floor_mod3(int x) { return ((x % 3) + 3) % 3; }

/// 10^n in float or double, built by repeated multiplication as the
/// reference runtime builds it (not always the nearest value).
template <class T> T pow10_of(int n) {
    T r = 1;
    for (int i = 0; i < (n >= 0 ? n : -n); ++i) r *= 10;
    return n >= 0 ? r : T(1) / r;
}

/// True when a scaled by 10^-e (in the item's precision) is below one: the
/// reference runtime's test whether rounding to one digit carried a value
/// below 10^e up to it.
template <class T> bool below_t(T a, int e) { return a * pow10_of<T>(-e) < T(1); }

bool below_pow10(double a, int e, bool single) {
    if (single) return below_t<float>(static_cast<float>(a), e);
    return below_t<double>(a, e);
}

}  // namespace

int edit_f(double v, const RealSpec& s, std::string& out) {
    if (s.d < 0) return err::FORMAT_SYNTAX;
    if (!std::isfinite(v)) {
        out = infnan(v, s.w, s.plus);
        return 0;
    }
    const bool neg = std::signbit(v);
    const Decimal D = round_at(std::fabs(v), -(s.d + s.k));
    std::string ip, fp;
    if (!D.zero()) {
        const int ex = D.exp + s.k;
        if (ex > 0) ip = take_digits(D, 0, ex);
        fp = take_digits(D, ex, s.d);
    } else {
        fp.assign(static_cast<std::size_t>(s.d), '0');
    }
    out = assemble_fixed(neg, ip, fp, s.w, s.plus);
    return 0;
}

namespace {
/// Drops the optional zero before the point (after any sign) when the text is
/// longer than width.
void drop_zero_beyond(std::string& t, std::size_t width) {
    if (t.size() <= width) return;
    const std::size_t z = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    if (t.size() > z + 1 && t[z] == '0' && t[z + 1] == '.') t.erase(z, 1);
}

/// E editing of the G0 form: the E0.d form, with the zero before the point
/// left out when the text is longer than the list-directed field.
int e_minimal(double v, int d, int k, bool plus, std::size_t width, std::string& out) {
    RealSpec es{0, d, -1, k, plus, false};
    if (const int r = edit_e(v, RealStyle::E, es, out); r != 0) return r;
    drop_zero_beyond(out, width);
    return 0;
}
}  // namespace

int edit_e(double v, RealStyle st, const RealSpec& s, std::string& out) {
    const int d = s.d, k = s.k, w = s.w;
    if (d < 0 || s.e == 0) return err::FORMAT_SYNTAX;
    if ((st == RealStyle::E || st == RealStyle::D) && (k <= 0 ? k <= -d : k >= d + 2)) return err::FORMAT_SYNTAX;
    if (!std::isfinite(v)) {
        out = infnan(v, w, s.plus);
        return 0;
    }
    const bool neg = std::signbit(v);
    const double a = std::fabs(v);
    std::string mant;
    bool optional_zero = false;
    int x = 0;
    switch (st) {
    case RealStyle::E:
    case RealStyle::D: {
        const int nsig = k <= 0 ? d + k : d + 1;
        const Decimal D = round_sig(a, nsig);
        x = D.zero() ? 0 : D.exp - k;
        const std::string dig = take_digits(D, 0, nsig);
        if (k <= 0) {
            mant = "0." + std::string(static_cast<std::size_t>(-k), '0') + dig;
            optional_zero = true;
        } else {
            mant = dig.substr(0, static_cast<std::size_t>(k)) + "." + dig.substr(static_cast<std::size_t>(k));
        }
        break;
    }
    case RealStyle::ES: {
        const Decimal D = round_sig(a, d + 1);
        x = D.zero() ? 0 : D.exp - 1;
        const std::string dig = take_digits(D, 0, d + 1);
        mant = dig.substr(0, 1) + "." + dig.substr(1);
        break;
    }
    case RealStyle::EN: {
        if (a == 0) {
            mant = "0." + std::string(static_cast<std::size_t>(d), '0');
            break;
        }
        // The digit count comes from the exponent of the value rounded to one
        // digit, taken one lower when that rounding reached a power of ten the
        // value lies below (tested in the item's precision).  When the digits
        // then show another exponent, the fraction is cut or filled with zeros.
        const Decimal one = round_sig(a, 1);
        int e0 = one.exp - 1;
        if (one.digits[0] == '1' && below_pow10(a, e0, s.single)) --e0;
        const Decimal D = round_sig(a, d + floor_mod3(e0) + 1);
        const int e1 = D.exp - 1;
        const int before = floor_mod3(e1) + 1;
        const std::string dig = take_digits(D, 0, before + d);
        mant = dig.substr(0, static_cast<std::size_t>(before)) + "." + dig.substr(static_cast<std::size_t>(before));
        x = e1 - (before - 1);
        break;
    }
    }
    const char letter = st == RealStyle::D ? 'D' : 'E';
    if (w == 0) {
        // The E0.d form: no blanks, the exponent with the digits it needs (at
        // least e) and none at all when it is zero, as the reference runtime
        // writes it.
        std::string ex;
        if (x != 0) {
            std::string digits = std::to_string(std::abs(x));
            if (s.e > static_cast<int>(digits.size())) digits.insert(0, static_cast<std::size_t>(s.e) - digits.size(), '0');
            ex = std::string(1, letter) + (x < 0 ? "-" : "+") + digits;
        }
        out = (neg ? "-" : (s.plus ? "+" : "")) + mant + ex;
        return 0;
    }
    const std::string ex = exponent_text(x, s.e, letter);
    if (ex.empty()) {
        out = stars(w);
        return 0;
    }
    const std::string sign = neg ? "-" : (s.plus ? "+" : "");
    std::size_t len = sign.size() + mant.size() + ex.size();
    if (len > static_cast<std::size_t>(w) && optional_zero) {
        mant.erase(0, 1);
        --len;
    }
    if (len > static_cast<std::size_t>(w)) {
        out = stars(w);
        return 0;
    }
    out = pad_left(sign + mant + ex, w);
    return 0;
}

namespace {

/// The decision of G editing, made as the reference runtime makes it: with
/// the bounds 10^s*(1 - 0.5/10^d) computed in the item's precision.  Returns
/// the number of fraction digits of F editing, or -1 for E editing.
template <class T> int g_fraction_digits(T m, int d) {
    if (d == 0) return -1;
    if (m == 0) return d - 1;
    const T r = 0.5;
    const T exp_d = pow10_of<T>(d);
    const T r_sc = T(1) - r / exp_d;
    const T low = static_cast<T>(0.1 * static_cast<double>(r_sc));
    const T gap = exp_d - m;
    if (m < low || r >= gap) return -1;
    // Binary search for the exponent s with 10^(s-1)*r_sc <= m < 10^s*r_sc,
    // probing mid-1 as s; an exact hit counts as reaching the bound.
    int lo = 0, hi = d + 1, lb = 0, ub = d + 1, mid = 0;
    while (lo <= hi) {
        mid = (lo + hi) / 2;
        const T bound = pow10_of<T>(mid - 1) * r_sc;
        if (m < bound) {
            ub = mid;
            if (ub == lb + 1) break;
            hi = mid - 1;
        } else if (m > bound) {
            lb = mid;
            if (ub == lb + 1) {
                ++mid;
                break;
            }
            lo = mid + 1;
        } else {
            ++mid;
            break;
        }
    }
    return d + 1 - mid;
}

/// G editing of a real with d significant digits.  w == 0 is the G0 form:
/// no padding blanks, a short exponent, and the zero before the point kept
/// unless the text grows beyond the list-directed field width; without an
/// explicit d (d_given false) a positive scale factor leaves one digit out.
int g_real(double v, int w, int d, bool d_given, int e, int k, bool plus, bool single, std::string& out) {
    if (!std::isfinite(v)) {
        out = infnan(v, w, plus);
        return 0;
    }
    const double a = std::fabs(v);
    const int fd = single ? g_fraction_digits<float>(static_cast<float>(a), d) : g_fraction_digits<double>(a, d);
    const std::size_t width = single ? 16 : 25;
    if (fd < 0) {
        if (w == 0) return e_minimal(v, (!d_given && k > 0) ? d - 1 : d, k, plus, width, out);
        RealSpec es{w, d, e, k, plus, single};
        return edit_e(v, RealStyle::E, es, out);
    }
    if (w == 0) {
        RealSpec fs{0, fd, -1, 0, plus, single};
        edit_f(v, fs, out);
        const std::size_t p = out.find('.');
        if (p != std::string::npos && (p == 0 || out[p - 1] == '-' || out[p - 1] == '+')) out.insert(p, "0");
        drop_zero_beyond(out, width);
        return 0;
    }
    int n = e > 0 ? e + 2 : 4;
    if (n >= w) n = w - 1;
    RealSpec fs{w - n, fd, -1, 0, plus, single};
    std::string f;
    edit_f(v, fs, f);
    if (f.find('*') != std::string::npos) out = stars(w);
    else out = f + std::string(static_cast<std::size_t>(n), ' ');
    return 0;
}

}  // namespace

int edit_g(double v, const RealSpec& s, std::string& out) {
    const int d = s.d >= 0 ? s.d : (s.single ? 9 : 17);
    return g_real(v, s.w, d, s.d >= 0, s.e, s.k, s.plus, s.single, out);
}

std::string edit_i(long long v, int w, int m, bool plus) {
    if (m == 0 && v == 0) return std::string(static_cast<std::size_t>(std::max(w, 1)), ' ');
    const unsigned long long mag = v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    std::string digits = std::to_string(mag);
    if (m > static_cast<int>(digits.size())) digits.insert(0, static_cast<std::size_t>(m) - digits.size(), '0');
    const std::string s = (v < 0 ? "-" : (plus ? "+" : "")) + digits;
    if (w == 0) return s;
    if (static_cast<int>(s.size()) > w) return stars(w);
    return pad_left(s, w);
}

std::string edit_boz(std::uint64_t bits, int nbits, int radix_bits, int w, int m) {
    if (nbits < 64) bits &= (std::uint64_t{1} << nbits) - 1;
    if (m == 0 && bits == 0) return std::string(static_cast<std::size_t>(std::max(w, 1)), ' ');
    static const char hex[] = "0123456789ABCDEF";
    std::string digits;
    const std::uint64_t mask = (std::uint64_t{1} << radix_bits) - 1;
    do {
        digits.push_back(hex[bits & mask]);
        bits >>= radix_bits;
    } while (bits != 0);
    std::reverse(digits.begin(), digits.end());
    if (m > static_cast<int>(digits.size())) digits.insert(0, static_cast<std::size_t>(m) - digits.size(), '0');
    if (w == 0) return digits;
    if (static_cast<int>(digits.size()) > w) return stars(w);
    return pad_left(digits, w);
}

std::string edit_l(bool v, int w) {
    std::string s(static_cast<std::size_t>(std::max(w, 1)), ' ');
    s.back() = v ? 'T' : 'F';
    return s;
}

std::string edit_a(std::string_view v, int w) {
    if (w < 0) return std::string(v);
    if (static_cast<std::size_t>(w) > v.size())
        return std::string(static_cast<std::size_t>(w) - v.size(), ' ') + std::string(v);
    return std::string(v.substr(0, static_cast<std::size_t>(w)));
}

std::string list_real(double v, bool single, bool complex_part) {
    // G editing of 9 (REAL(4)) or 17 (REAL(8)) significant digits, with the
    // E form written as 1PE (one digit before the point).
    const int w = single ? 16 : 25;
    const int d = single ? 9 : 17;
    const int e = single ? 2 : 3;
    std::string out;
    if (!std::isfinite(v)) return infnan(v, w, false);
    const double a = std::fabs(v);
    const int fd = single ? g_fraction_digits<float>(static_cast<float>(a), d) : g_fraction_digits<double>(a, d);
    if (fd < 0) edit_e(v, RealStyle::ES, RealSpec{w, complex_part ? d : d - 1, e, 0, false, single}, out);
    else g_real(v, w, d, true, e, 0, false, single, out);
    return out;
}

std::string list_int(long long v, Item::Kind k) {
    int w = 11;
    switch (k) {
    case K::I1: w = 4; break;
    case K::I2: w = 6; break;
    case K::I8: w = 20; break;
    default: break;
    }
    return pad_left(std::to_string(v), w);
}

// ---------------------------------------------------------------- input conversions
// In formatted fields only the blank is a blank: a tab is no part of a
// number or logical value (as in gfortran).
namespace {

/// True when the only non-blank character of a field is a sign.
bool lone_sign(std::string_view f) {
    const std::size_t i = f.find_first_not_of(' ');
    return i != std::string_view::npos && (f[i] == '+' || f[i] == '-') &&
           f.find_first_not_of(' ', i + 1) == std::string_view::npos;
}

/// The characters of a numeric field after blank editing: leading blanks go,
/// other blanks go (BN) or become zeros (BZ).
std::string blank_edit(std::string_view f, bool bz) {
    std::string s;
    std::size_t i = 0;
    while (i < f.size() && f[i] == ' ') ++i;
    for (; i < f.size(); ++i) {
        const char c = f[i];
        if (c == ' ') {
            if (!bz) continue;
            // Under BZ a blank is a zero, except between an exponent letter
            // and the exponent's sign ("E -8").
            std::size_t j = i + 1;
            while (j < f.size() && f[j] == ' ') ++j;
            const char prev = s.empty() ? ' ' : upper(s.back());
            if (j < f.size() && (f[j] == '+' || f[j] == '-') && (prev == 'E' || prev == 'D' || prev == 'Q')) continue;
            s.push_back('0');
        } else {
            s.push_back(c);
        }
    }
    return s;
}

/// A decimal number split up: sign, mantissa digits, count of digits after
/// the point, and the exponent.
struct NumberText {
    bool neg = false;
    std::string digits;
    bool point = false;
    long frac = 0;
    bool has_exp = false;
    long exp = 0;
};

/// Parses [sign] digits [. digits] [exponent]; exponent = (E|D|Q)[sign]digits
/// or sign digits.  With need_digit false a mantissa without digits is taken
/// (formatted input reads it as zero).  A long exponent saturates.
bool parse_number(std::string_view s, NumberText& n, bool need_digit) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) n.neg = s[i++] == '-';
    while (i < s.size() && is_digit(s[i])) n.digits.push_back(s[i++]);
    if (i < s.size() && s[i] == '.') {
        n.point = true;
        ++i;
        while (i < s.size() && is_digit(s[i])) {
            n.digits.push_back(s[i++]);
            ++n.frac;
        }
    }
    if (need_digit && n.digits.empty()) return false;
    if (i < s.size()) {
        const char c = upper(s[i]);
        bool eneg = false;
        if (c == 'E' || c == 'D' || c == 'Q') {
            ++i;
            if (i < s.size() && (s[i] == '+' || s[i] == '-')) eneg = s[i++] == '-';
        } else if (c == '+' || c == '-') {
            eneg = c == '-';
            ++i;
        } else {
            return false;
        }
        if (i >= s.size()) return false;
        long e = 0;
        while (i < s.size() && is_digit(s[i])) {
            e = std::min(e * 10 + (s[i++] - '0'), 100000000L);
        }
        if (i != s.size()) return false;
        n.has_exp = true;
        n.exp = eneg ? -e : e;
    }
    return true;
}

/// Stores the value digits x 10^(exp10) in the item's precision, correctly rounded.
void store_number(const NumberText& n, long exp10, const Item& it, int part) {
    std::size_t lead = 0;
    while (lead < n.digits.size() && n.digits[lead] == '0') ++lead;
    if (lead == n.digits.size()) {
        set_real(it, part, n.neg ? -0.0 : 0.0);
        return;
    }
    std::string t = n.neg ? "-" : "";
    t.append(n.digits, lead, std::string::npos);
    t.push_back('e');
    t += std::to_string(std::clamp(exp10, -100000000L, 100000000L));
    if (is_single(it.kind)) set_real_f(it, part, std::strtof(t.c_str(), nullptr));
    else set_real(it, part, std::strtod(t.c_str(), nullptr));
}

bool parse_unsigned_digits(std::string_view s, bool neg, long long& v) {
    if (s.empty()) return false;
    unsigned long long acc = 0;
    const unsigned long long limit = neg ? 9223372036854775808ULL : 9223372036854775807ULL;
    for (char c : s) {
        if (!is_digit(c)) return false;
        const unsigned d = static_cast<unsigned>(c - '0');
        if (acc > (limit - d) / 10) return false;
        acc = acc * 10 + d;
    }
    v = neg ? static_cast<long long>(0ULL - acc) : static_cast<long long>(acc);
    return true;
}

}  // namespace

int read_int_field(std::string_view f, bool bz, const Item& it) {
    // A sign alone reads as zero when blanks follow it, and is no number
    // when it ends the field.
    if (lone_sign(f)) {
        if (f.find_last_not_of(' ') + 1 == f.size()) return err::INPUT_CONVERSION;
        return set_int(it, 0) ? 0 : err::INPUT_CONVERSION;
    }
    const std::string s = blank_edit(f, bz);
    long long v = 0;
    if (!s.empty()) {
        std::string_view t = s;
        bool neg = false;
        if (t[0] == '+' || t[0] == '-') {
            neg = t[0] == '-';
            t.remove_prefix(1);
        }
        if (!parse_unsigned_digits(t, neg, v)) return err::INPUT_CONVERSION;
    }
    return set_int(it, v) ? 0 : err::INPUT_CONVERSION;
}

int read_real_field(std::string_view f, int d, int k, bool bz, const Item& it, int part) {
    // Only Fortran numbers are read: "Inf", "NaN" and the like are no number.
    // A sign with nothing after it reads as +0; otherwise a mantissa without
    // digits ("-.", "E5") is a zero of the field's sign.
    if (lone_sign(f)) {
        set_real(it, part, 0.0);
        return 0;
    }
    std::string s = blank_edit(f, bz);
    if (const std::size_t last = f.find_last_not_of(' '); last != std::string_view::npos && last + 1 < f.size()) {
        // Blanks end the field.  After an exponent letter they are no
        // exponent (under BZ too: blanks right after the letter are passed
        // over); after an exponent sign they are an exponent of zero.
        const char c = upper(f[last]);
        if (c == 'E' || c == 'D' || c == 'Q') return err::INPUT_CONVERSION;
        if ((c == '+' || c == '-') && !bz) s.push_back('0');
    }
    NumberText n;
    if (!parse_number(s, n, false)) return err::INPUT_CONVERSION;
    long e10 = n.has_exp ? n.exp : -k;
    if (!n.point) e10 -= d;
    // The exponent after the implied point and scale factor has at most four
    // digits; beyond that the field is no number.
    if (e10 <= -10000 || e10 >= 10000) return err::INPUT_CONVERSION;
    store_number(n, e10 - n.frac, it, part);
    return 0;
}

int read_boz_field(std::string_view f, int radix_bits, const Item& it, int part) {
    const std::string s = blank_edit(f, false);
    std::uint64_t v = 0;
    const unsigned radix = 1u << radix_bits;
    int used = 0;
    for (char c : s) {
        unsigned dv;
        if (is_digit(c)) dv = static_cast<unsigned>(c - '0');
        else if (upper(c) >= 'A' && upper(c) <= 'F') dv = static_cast<unsigned>(upper(c) - 'A' + 10);
        else return err::INPUT_CONVERSION;
        if (dv >= radix) return err::INPUT_CONVERSION;
        if (v != 0 || dv != 0) used += radix_bits;
        if (used > 64 + radix_bits || (v >> (64 - radix_bits)) != 0) return err::INPUT_CONVERSION;
        v = (v << radix_bits) | dv;
    }
    return set_bits(it, part, v) ? 0 : err::INPUT_CONVERSION;
}

int read_logical_field(std::string_view f, const Item& it) {
    std::size_t i = 0;
    while (i < f.size() && f[i] == ' ') ++i;
    if (i < f.size() && f[i] == '.') ++i;
    if (i >= f.size()) return err::INPUT_CONVERSION;
    const char c = upper(f[i]);
    if (c == 'T') set_logical(it, true);
    else if (c == 'F') set_logical(it, false);
    else return err::INPUT_CONVERSION;
    return 0;
}

bool parse_list_int(std::string_view tok, long long& v) {
    bool neg = false;
    if (!tok.empty() && (tok[0] == '+' || tok[0] == '-')) {
        neg = tok[0] == '-';
        tok.remove_prefix(1);
    }
    return parse_unsigned_digits(tok, neg, v);
}

bool parse_list_real(std::string_view tok, const Item& it, int part) {
    NumberText n;
    if (!parse_number(tok, n, true)) return false;
    store_number(n, (n.has_exp ? n.exp : 0) - n.frac, it, part);
    return true;
}

bool parse_list_logical(std::string_view tok, bool& v) {
    std::size_t i = 0;
    if (i < tok.size() && tok[i] == '.') ++i;
    if (i >= tok.size()) return false;
    const char c = upper(tok[i]);
    if (c == 'T') v = true;
    else if (c == 'F') v = false;
    else return false;
    return true;
}

}  // namespace plat::fio::rt
