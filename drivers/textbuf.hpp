// The output buffer shared by the text plot-file drivers (PostScript, SVG,
// HP-GL/2, HP-GL), and the order-block view every driver reads its orders
// through.
//
// Buffer.  BUF holds one character code per word (the low byte is written),
// 1-based.  Each driver keeps its own count and limit and writes the buffer
// out through frame::plotfile_write when the count reaches its limit, and on
// the flush request, which the kernel sends before another device becomes
// current; so two open devices never mix their characters in it.  Some
// writers append a whole number before they look at the limit: BUF has room
// for NBUFSZ characters, well above every limit.
//
//     buf_put(NBUF, 'A');                 // append, count in the driver's NBUF
//     if (NBUF >= NBUFMX) buf_out(IOUT, NBUF);
//
// Order block.  The kernel's ORDBLK holds the order number, the instance
// words 1-6 (request words), options 1-10 as instance words 7-16, the status,
// the word count and 120 data words: the packed order word is data word 1,
// the order's data words follow it, and request replies put integers from
// data word 1 and reals from data word 81 on.  The ord_* functions below
// read and write it under the names the drivers use: ord_pak() the order
// word, ord_int(k)/ord_real(k) the order's data word k (k = 1 is the word
// after the order word), ord_rda(k) real reply word k.  Indices outside the
// block read 0 and writes outside it are dropped, so counts taken from an
// order can never reach past the block.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace drivers {

inline constexpr int NBUFSZ = 340;

/// The shared text output buffer.
struct DrvbufArea {
    std::array<std::int32_t, NBUFSZ + 1> BUF{};   // BUF[1..NBUFSZ]
};
inline DrvbufArea DRVBUF;

/// Appends the character CH to BUF and counts it in NBUF (a character that
/// would not fit is dropped; the drivers' limits keep far below the room).
void buf_put(int& nbuf, int ch);
/// Writes the NBUF buffered characters to HANDLE and empties the buffer.
void buf_out(int handle, int& nbuf);

// Order block access (see the header comment).
[[nodiscard]] int ord_request();            // control request number 0-63
[[nodiscard]] int ord_w(int k);             // request word k (1-6)
void set_ord_w(int k, int v);
[[nodiscard]] float ord_w_real(int k);
void set_ord_w_real(int k, float v);
[[nodiscard]] int ord_opt(int k);           // NITOPT option k (1-10)
[[nodiscard]] int ord_cnt();                // words of the order, the order word included
[[nodiscard]] int ord_pak();                // the packed order word
[[nodiscard]] int ord_int(int k);           // data word k after the order word
[[nodiscard]] float ord_real(int k);
/// Integer reply word K counted from the order word on (K = 1 is the order word).
void set_reply_int(int k, int v);
[[nodiscard]] int reply_int(int k);
[[nodiscard]] float ord_rda(int k);         // real word k of escapes and replies (1-40)
void set_ord_rda(int k, float v);
/// The escape function of an escape request, which the kernel passes as
/// 256 x (function / 100) + function mod 100.
[[nodiscard]] int ord_escape_function();
/// Character I (1-based) of the class-7 text order: the first of each data
/// word in bits 8-15, the second in bits 0-7.
[[nodiscard]] int ord_char(int i);
/// The number of characters a class-7 order can hold: 2 x its data words.
[[nodiscard]] int ord_text_room();

/// V truncated toward zero, limited to +-2e9 (NaN gives 0): device
/// coordinates of any order convert without overflow.
[[nodiscard]] int to_int(float v);

/// Words of TEXT, one character per word, appended to BUF through buf_put.
void buf_text(int& nbuf, std::string_view text);

/// Class-4 orders 8 to 11 on the mapping words of a driver's state S (VPW,
/// VPX, VPH, VPY, WNW, WNX, WNH, WNY, TRNVAL): 8 and 9 give the viewport
/// (width, centre x, height, centre y) and mark the transformation out of
/// date; 10 and 11 give the window in the same order, ignored when its width
/// or height is 0.  True when a window was taken: the driver then sets up its
/// transformation again.
template <class State>
bool take_mapping_order(int sub, State& s)
{
    if (sub == 8 || sub == 9) {
        s.VPW = ord_real(1);
        s.VPX = ord_real(2);
        s.VPH = ord_real(3);
        s.VPY = ord_real(4);
        s.TRNVAL = false;
        return false;
    }
    if (sub != 10 && sub != 11) return false;
    if (!(std::fabs(ord_real(1)) > 0.0f) || !(std::fabs(ord_real(3)) > 0.0f)) return false;
    s.WNW = ord_real(1);
    s.WNX = ord_real(2);
    s.WNH = ord_real(3);
    s.WNY = ord_real(4);
    return true;
}

// The text writer of the drivers that keep a column count (PostScript and
// SVG), on the words of the driver's state S: NBUF, NBUFMX, IOUT and NCOLMN.

/// Appends C and counts the column; a full buffer is written out.
template <class State>
void col_char(State& s, int c)
{
    buf_put(s.NBUF, c);
    ++s.NCOLMN;
    if (s.NBUF >= s.NBUFMX) buf_out(s.IOUT, s.NBUF);
}

/// Ends the line when the column count is above N.
template <class State>
void col_break(State& s, int n)
{
    if (s.NCOLMN > n) {
        buf_put(s.NBUF, 10);
        s.NCOLMN = 0;
    }
}

/// Appends TEXT through col_char; a '^' ends the line unless it is empty.
template <class State>
void col_text(State& s, std::string_view text)
{
    for (char c : text) {
        if (c == '^') col_break(s, 0);
        else col_char(s, static_cast<unsigned char>(c));
    }
}

/// Writes out what the buffer holds.
template <class State>
void buf_flush(State& s)
{
    if (s.NBUF > 0) buf_out(s.IOUT, s.NBUF);
}

/// For the drivers that collect up to 100 points of a fill area in XPT and
/// YPT: the slot of the next point in NPT.  When all 100 are taken, the
/// area so far goes out through FLUSH as a part (PTHSTA 11) and the last
/// point starts the next part.
template <class State, class Flush>
void next_area_point(State& s, Flush flush)
{
    if (s.NPT < 100) {
        ++s.NPT;
        return;
    }
    const auto xr = s.XPT[100], yr = s.YPT[100];
    flush();
    s.PTHSTA = 11;
    s.XPT[1] = xr;
    s.YPT[1] = yr;
    s.NPT = 2;
}

// Number writers shared by the text drivers.  Each hands its characters one
// by one to PUT, the driver's own character writer, so that the driver's
// buffer limit and column count apply to them as to any other character.

/// The decimal digits of V, most significant first.
template <class Put>
void put_digits(unsigned long long v, Put put)
{
    char d[24];
    int k = 0;
    do {
        d[k++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v > 0 && k < 24);
    while (k > 0) put(d[--k]);
}

/// I in decimal, with a leading '-' when negative (the most negative value
/// included).
template <class Put>
void put_decimal(long long i, Put put)
{
    if (i < 0) put('-');
    put_digits(i < 0 ? 0ULL - static_cast<unsigned long long>(i) : static_cast<unsigned long long>(i), put);
}

/// X rounded to three decimals, without a leading zero before the point and
/// without trailing zeros after it ("-12.5", ".25", "3."); magnitudes are
/// kept below 1e15 and a value that is not finite is written as 0.
template <class Put>
void put_real3(float x, Put put)
{
    if (!std::isfinite(x)) x = 0.0f;
    if (x < 0.0f) {
        put('-');
        x = -x;
    }
    x += 0.0005f;
    if (x > 1.0e15f) x = 1.0e15f;
    const float ip = std::trunc(x);
    int f = static_cast<int>((x - ip) * 1000.0f);
    f = f < 0 ? 0 : (f > 999 ? 999 : f);
    if (ip >= 1.0f) put_decimal(static_cast<long long>(ip), put);
    put('.');
    put('0' + f / 100);
    if (f % 100 != 0) {
        put('0' + (f % 100) / 10);
        if (f % 10 != 0) put('0' + f % 10);
    }
}

/// X rounded to N decimals (N limited to 1..3), trailing zeros and then the
/// point dropped ("-12.5", "3", "0.25"); magnitudes are kept at most 1e15
/// and a value that is not finite is written as 0.
template <class Put>
void put_fixed(float x, int n, Put put)
{
    if (!std::isfinite(x)) x = 0.0f;
    n = n < 1 ? 1 : (n > 3 ? 3 : n);
    static constexpr float half[4] = {0.0f, 0.05f, 0.005f, 0.0005f};
    float v = std::fabs(x) + half[n];
    if (v > 1.0e15f) v = 1.0e15f;
    if (x < 0.0f) put('-');
    const float ip = std::trunc(v);
    put_digits(static_cast<unsigned long long>(ip), put);
    float f = v - ip;
    int digs[3];
    int last = 0;
    for (int k = 0; k < n; ++k) {
        const int d = static_cast<int>(10.0f * f);
        digs[k] = d < 0 ? 0 : (d > 9 ? 9 : d);
        f = 10.0f * f - static_cast<float>(d);
        if (digs[k] != 0) last = k + 1;
    }
    if (last > 0) {
        put('.');
        for (int k = 0; k < last; ++k) put('0' + digs[k]);
    }
}

}  // namespace drivers
