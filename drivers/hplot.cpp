// The HP-GL pen-plotter driver: entries, models and set-up, the plotter
// dialogue with time limits, and the drawing orders.
#include "drivers/hplot.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <string_view>

#include "drivers/hpgl.hpp"
#include "drivers/textbuf.hpp"
#include "frame/plotfile.hpp"
#include "platform/fio.hpp"
#include "platform/run.hpp"

namespace drivers {

namespace {

// Turns packed drawing orders into HP-GL text, with a two-way dialogue when a plotter can answer.
// The functions share S. HPLOPN picks the model and resets the state; later orders mostly record
// requests, and on_and_sync carries out pending page and pen changes just before something is
// drawn. Fields ending in OUT hold what the plotter was last told, so unchanged attributes are not
// sent again. HPLPLT sends the pen moves and depends on COORDM: 1 absolute next, 2 start a new
// relative list, 0 inside an open list.
HplstaArea& S = HPLSTA;

// Indexed by marker number 0 to 14; HPLMRK turns other numbers into 0 before it looks here.
constexpr int kAltMarker[15] = {'O', 'C', 'H', 'D', 'E', 'A', 'F', 'B', 'L', 'G', 'I', 'J', 'K', 'N', 'M'};
// Indexed by the last digit of the line type. HPLLTY forces digits outside 3 to 8 to 1, so for
// example type 5 gives pattern 5 and type 6 gives pattern 3.
constexpr int kPattern[10] = {1, 1, 1, 1, 2, 5, 3, 4, 6, 1};

// National substitution rows: the codes 39 64 91 92 93 94 96 123 124 125 126
// become one code, or two (second after the first).
constexpr int kSubPos[11] = {39, 64, 91, 92, 93, 94, 96, 123, 124, 125, 126};
// b is 0 when a single code is enough; HPLTXT then writes only a.
struct Sub {
    int a, b;
};
constexpr Sub kSub[8][11] = {
    {{39, 0}, {64, 0}, {92, 0}, {91, 0}, {65, 124}, {32, 0}, {96, 0}, {94, 0}, {93, 0}, {97, 126}, {32, 0}},
    {{39, 0}, {64, 0}, {65, 123}, {79, 123}, {65, 124}, {32, 0}, {96, 0}, {97, 125}, {111, 125}, {97, 126}, {32, 0}},
    {{126, 0}, {64, 0}, {65, 123}, {79, 123}, {85, 123}, {32, 94}, {32, 96}, {97, 125}, {111, 125}, {117, 125}, {32, 0}},
    {{126, 0}, {97, 96}, {32, 124}, {92, 0}, {32, 0}, {32, 94}, {32, 96}, {101, 39}, {117, 96}, {101, 96}, {32, 125}},
    {{126, 0}, {64, 0}, {32, 124}, {92, 0}, {101, 39}, {32, 94}, {117, 96}, {97, 96}, {111, 96}, {101, 96}, {105, 96}},
    {{32, 39}, {64, 0}, {92, 0}, {78, 124}, {35, 0}, {32, 94}, {96, 0}, {32, 0}, {110, 126}, {99, 0}, {32, 126}},
    {{32, 39}, {64, 0}, {65, 124}, {67, 0}, {79, 124}, {32, 94}, {96, 0}, {97, 126}, {99, 0}, {111, 126}, {32, 0}},
    {{126, 0}, {69, 0}, {65, 123}, {79, 123}, {65, 124}, {85, 123}, {101, 39}, {97, 125}, {111, 125}, {97, 124}, {117, 125}},
};
// Values are one-based rows of kSub, and 0 means that the language has no substitutions. Languages
// 3 and 10 share row 2.
constexpr int kSubRow[12] = {0, 0, 1, 2, 3, 4, 0, 5, 6, 7, 2, 8};   // by language 0-11

// ---------------------------------------------------------------- output

void HPLCHR(int c) { hpgl::put(S, c); }

void HPLCH2(std::string_view t) { hpgl::text(S, t); }

void ESC(std::string_view t)
{
    HPLCHR(27);
    HPLCH2(t);
}

void HPLFLS() { buf_flush(S); }

void HPLINT(long long i) { hpgl::integer(S, i); }

void HPLREA(float x) { hpgl::real(S, x); }

// Loops and waits test this again on each pass, because give_up can turn it false in the middle of
// a dialogue.
bool interactive() { return !S.FILMOD && !S.NOREPL; }

/// True when a plotter can answer on the line of HANDLE: its output and the
/// input its replies come from (standard input for handle 1) are both
/// terminal lines.  A regular file, a pipe or /dev/null carries no reply, so
/// the driver never waits for one there.
bool line_answers(int handle)
{
    const int out = handle;
    const int in = handle == 1 ? 0 : handle;
    return ::isatty(out) == 1 && ::isatty(in) == 1;
}

void wait_ms(int ms)
{
    if (interactive()) frame::wait_msec(ms);
}

// ---------------------------------------------------------------- dialogue

/// The plotter stopped answering: one message, then no more reads or waits.
void give_up()
{
    if (S.NOREPL) return;
    S.NOREPL = true;
    (void)plat::fio::write(0, "(A)", " HP-GL plotter does not answer: plotter dialogue abandoned");
}

/// Reads one reply line within the time limit MS: bytes up to a line feed
/// (not stored), at most RPLMAX of them kept, each byte waited for only
/// until the limit; false on a time-out.  The line is read byte by byte so
/// that a plotter that stops in the middle of a line cannot hold the run.
bool read_line(int ms)
{
    // Cleared before the first test, so a call that fails at once does not leave the previous
    // reply to be read again.
    S.RPLLEN = 0;
    if (!interactive()) return false;
    const int fd = S.IOUT == 1 ? 0 : S.IOUT;
    // One deadline covers the whole line; a plotter that sends single bytes slowly does not gain
    // fresh time with each one.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(ms, 0));
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
        pollfd p{fd, POLLIN, 0};
        // An error from poll is handled like a time-out and ends the dialogue for good.
        if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) {
            give_up();
            return false;
        }
        unsigned char c = 0;
        const ssize_t n = ::read(fd, &c, 1);
        if (n <= 0) {
            // The end of the line's input: what was read is the reply.
            return S.RPLLEN > 0;
        }
        if (c == '\n') return true;
        // Bytes beyond RPLMAX are still read but dropped, otherwise the tail of a long line would
        // be taken for the next reply. Storage starts at index 1, which is why HPLSTS passes
        // data() + 1.
        if (S.RPLLEN < S.RPLMAX) {
            ++S.RPLLEN;
            S.RPLBUF[static_cast<std::size_t>(S.RPLLEN)] = static_cast<signed char>(c);
        }
    }
}

// Splits a reply into integers. Any character other than a digit or a minus sign closes a field,
// so "120,-45" gives k = 2 with 120 and -45, and a trailing separator adds an empty field of 0. k
// counts all fields but only the first four are stored; the caller must preset f, since fields not
// reached stay untouched. An empty reply or a leading code 6 gives -1.
int parse(const int* ch, int n, int f[4], int& k)
{
    k = 0;
    if (n <= 0 || (ch[0] & 127) == 6) return -1;
    long long cur = 0;
    bool neg = false;
    k = 1;
    auto close = [&]() {
        // The range is symmetric, so the result fits an int with either sign.
        if (k <= 4) f[k - 1] = static_cast<int>(std::clamp(neg ? -cur : cur, -2147483647LL, 2147483647LL));
        cur = 0;
        neg = false;
    };
    for (int i = 0; i < n; ++i) {
        const int c = ch[i] & 127;
        if (c == '-') {
            neg = true;
        } else if (c >= '0' && c <= '9') {
            // Digits are ignored once cur reaches 100000000000, which keeps the multiplication far
            // from overflowing; close then clamps the value to the int range.
            if (cur < 100000000000LL) cur = cur * 10 + (c - '0');
        } else {
            close();
            ++k;
        }
    }
    close();
    return 0;
}

/// Reads a reply and takes what it holds; the status it gives.
int HPLSTS()
{
    // A time-out reads as status 0, that is, no bit set, so callers that wait for a bit do not
    // mistake it for success.
    if (!read_line(S.RPLTMO)) return 0;
    int f[4] = {};
    int k = 0;
    if (parse(S.RPLBUF.data() + 1, S.RPLLEN, f, k) < 0) return 0;
    // The number of fields tells the replies apart: one is a status and is returned, three are a
    // digitised point with its pen state, four are the hard-clip limits. The last two go into S
    // and return 0, so HPLDIG and HPLLIM ignore the result and use the fields.
    if (k == 1) return f[0];
    if (k == 2) return 0;
    if (k == 3) {
        S.DIGX = f[0];
        S.DIGY = f[1];
        S.DIGPEN = f[2];
        S.PENDWN = f[2] != 0 ? 1 : 0;
        return 0;
    }
    if (k == 4) {
        S.LIMX1 = f[0];
        S.LIMY1 = f[1];
        S.LIMX2 = f[2];
        S.LIMY2 = f[3];
        return 0;
    }
    return f[0];
}

// PLTONL makes repeated calls free, so each order may ask for the plotter without knowing its
// state. With handle 1 the plotter shares standard output with ordinary text, which is why callers
// switch it off again after their work. Model 7440 gets no on or off sequence, only the flush.
void HPLPON(int on)
{
    if (on != 0 && !S.PLTONL) {
        if (S.MODEL != 7440) {
            wait_ms(500);
            ESC(".(");
        }
        HPLFLS();
        S.PLTONL = true;
    } else if (on == 0 && S.PLTONL) {
        if (S.MODEL != 7440) ESC(".)");
        S.PLTONL = false;
        HPLFLS();
    }
}

using Clock = std::chrono::steady_clock;

/// Polls the status with ESC ".O" until DONE(status) holds or the operator
/// time limit has passed.
template <class Done>
void poll_status(Done done, bool wait_first)
{
    // This is the operator's limit, not the reply limit: a plotter may answer promptly for a long
    // time while the paper is not ready. A missing reply ends the loop sooner, since HPLSTS then
    // makes interactive() false.
    const auto end = Clock::now() + std::chrono::milliseconds(S.OPRTMO);
    while (interactive()) {
        if (wait_first) wait_ms(500);
        ESC(".O");
        HPLFLS();
        const int s = HPLSTS();
        if (done(s)) return;
        if (Clock::now() >= end) {
            give_up();
            return;
        }
        if (!wait_first) wait_ms(500);
    }
}

// Maps world to plotter coordinates so that the point WNX, WNY lands on VPX, VPY. With UNITX 7649,
// XORG 0, VPW 1, VPX 0.5 and a window of WNW 2, WNX 1, TRSX is 3824.5 and TROX is 0, so x = 2 maps
// to 7649. WNW and WNH are divisors and must not be zero. Call it again whenever the units, the
// origin, the window or the viewport change.
void HPLTRN()
{
    S.TRSX = S.VPW / S.WNW * S.UNITX;
    S.TRSY = S.VPH / S.WNH * S.UNITY;
    S.TROX = S.XORG + S.VPX * S.UNITX - S.WNX * S.TRSX;
    S.TROY = S.YORG + S.VPY * S.UNITY - S.WNY * S.TRSY;
    S.TRNVAL = true;
}

// Finds the plotting limits, then derives from them the units, origin, capability values and dash
// length. It must run again after a page change, because the new sheet may have another size.
void HPLLIM()
{
    if (interactive()) {
        if (S.MODEL >= 7550) {
            ESC(".L");
            HPLFLS();
            (void)HPLSTS();
            // The limits are asked for only when the status shows bit 8 set and bits 16 and 32
            // clear.
            poll_status([](int s) { return (s & 48) == 0 && (s & 8) != 0; }, false);
        }
        HPLCH2("OH;");
        HPLFLS();
        (void)HPLSTS();
    }
    // Without replies (file mode, or a plotter that stopped answering) the
    // limits come from the model and the paper.
    if (!interactive()) {
        int x2 = 0, y2 = 0;
        const int p = S.PAPER;
        if (S.MODEL == 7475) {
            if (p == 3) x2 = 16158, y2 = 11040;
            else x2 = 11040, y2 = 7721;
        } else if (S.MODEL == 7550) {
            if (p == 3) x2 = 15970, y2 = 10870;
            else x2 = 10870, y2 = 7600;
        } else {
            switch (p) {
            case 0: x2 = 22790, y2 = 16340; break;
            case 1: x2 = 15720, y2 = 11360; break;
            case 2:
                if (S.MODEL == 7580) x2 = 10880, y2 = 7860;
                else x2 = 7475, y2 = 11385;
                break;
            case 3: x2 = 7380, y2 = 5430; break;
            case 4: x2 = 3300, y2 = 5430; break;
            // Other codes pack the two sizes as hundreds and remainder in steps of 200 units: 8460
            // gives 84 * 200 = 16800 by 60 * 200 = 12000.
            default: x2 = (p / 100) * 200, y2 = (p % 100) * 200; break;
            }
        }
        S.LIMX2 = x2;
        S.LIMY2 = y2;
        // From model 7580 on the origin lies in the middle of the sheet, so the limits run from
        // -x2 to x2 and the usable width is twice x2. XORG and YORG below shift the lower left
        // corner accordingly.
        S.LIMX1 = S.MODEL >= 7580 ? -x2 : 0;
        S.LIMY1 = S.MODEL >= 7580 ? -y2 : 0;
    }
    // Subtracted as long long because parsed limits can lie at both ends of the int range.
    const float W = static_cast<float>(std::abs(static_cast<long long>(S.LIMX1) - S.LIMX2));
    const float H = static_cast<float>(std::abs(static_cast<long long>(S.LIMY1) - S.LIMY2));
    // The shorter side becomes the unit for both axes, which keeps them equally scaled; the floor
    // of 1 protects the divisions below. A 7475 with paper 3 and no replies has W = 16158 and H =
    // 11040, so the unit is 11040 and CAPR[1] is about 1.464.
    const float Sz = std::max(1.0f, std::min(W, H));
    S.UNITX = S.UNITY = S.UNITS = Sz;
    if (S.MODEL >= 7580) {
        S.XORG = static_cast<float>(std::min(S.LIMX1, S.LIMX2));
        S.YORG = static_cast<float>(std::min(S.LIMY1, S.LIMY2));
    }
    const float m = S.MODEL == 7475 ? 2.4875622e-5f : 2.5e-5f;
    S.CAPR = {0.0f, W / Sz, H / Sz, 10000.0f, Sz * m, 1.0f / Sz, 0.6f};
    S.COORDM = 1;
    if (!S.AUTOLT) {
        S.DSHLEN = 2.0f;
    } else if (S.MODEL > 7550) {
        const float wc = W * m * 100.0f, hc = H * m * 100.0f;
        const float d = std::sqrt((wc - 3.0f) * (wc - 3.0f) + (hc - 3.0f) * (hc - 3.0f));
        // Pattern lengths are percentages of the diagonal between the scaling points: 50 / d
        // percent of d centimetres is half a centimetre, whatever the sheet.
        S.DSHLEN = d > 0.0f ? 50.0f / d : 2.0f;
    } else {
        S.DSHLEN = S.LIMY2 <= 10000 ? 1.623f : 1.099f;
    }
    // For these models HPLLIM also runs on page changes in mid-job, so the mapping has to follow
    // at once. The smaller ones get theirs at the first picture, through TRNVAL.
    if (S.MODEL >= 7550) HPLTRN();
}

void HPLPLT(int x, int y, int pen);

// Lets the operator enter a point: DP arms the plotter, OS is polled until bit 4 appears, and OD
// fetches the point, which HPLSTS stores in DIGX, DIGY and DIGPEN. HPLSYN also uses it just to
// wait for the operator, for a new sheet or a pen. Without replies only the DP is written.
void HPLDIG()
{
    if (S.PENDWN == 1) {
        HPLCH2("PU");
        S.PENDWN = 0;
    }
    HPLCH2("DP;");
    HPLFLS();
    const auto end = Clock::now() + std::chrono::milliseconds(S.OPRTMO);
    while (interactive()) {
        wait_ms(500);
        HPLCH2("OS;");
        HPLFLS();
        const int s = HPLSTS();
        if ((s & 4) != 0) break;
        if (Clock::now() >= end) {
            give_up();
            return;
        }
    }
    // Also reached when a reply timed out inside the loop; no point is waiting then.
    if (!interactive()) return;
    HPLCH2("OD;");
    HPLFLS();
    (void)HPLSTS();
}

// Carries out the postponed page and pen changes. The page comes first: on the small models it
// clears PENOUT, so that a pen change requested along with it is sent even for the same pen
// number.
void HPLSYN()
{
    if (!S.SYNREQ) return;
    S.SYNREQ = false;
    if (S.MODEL >= 7550 && S.PENDWN == 1) {
        HPLCH2("PU");
        S.PENDWN = 0;
        // PU ends the open relative list, so the next pair needs a new PR. The same step recurs
        // wherever another instruction interrupts the list.
        if (S.COORDM == 0) S.COORDM = 2;
    }
    // With nobody to answer, a small model cannot wait for a sheet to be laid in, so the request
    // is dropped.
    if (S.MODEL < 7476 && !interactive()) S.PAGREQ = 0;
    if (S.PAGREQ > 0) {
        S.PAGREQ = 0;
        if (S.MODEL > 7475) {
            if (S.MODEL == 7550) HPLCH2("PG1;");
            else if (!S.ROLLFD) HPLCH2("NR;");
            else HPLCH2(S.MODEL == 9001 ? "AH;" : "PG;");
            HPLFLS();
            if (S.ROLLFD && interactive()) poll_status([](int s) { return (s & 4) != 0; }, true);
            // The pen position after a page change is unknown, so the next move must be absolute.
            S.COORDM = 1;
            HPLLIM();
        } else {
            // These models have no page instruction here: the pen goes to the origin and HPLDIG
            // holds the job until the operator confirms.
            S.PENOUT = -1;
            HPLPLT(0, 0, 0);
            S.COORDM = 1;
            HPLDIG();
        }
    }
    if (S.PENCHG) {
        S.PENCHG = false;
        // PENNA forces a new selection even if the number is the same, because the holder was
        // emptied for a pen brought by hand.
        if (S.PENREQ != S.PENOUT || S.PENNA) {
            S.PENOUT = S.PENREQ;
            if (S.MODEL == 7475 || S.MODEL == 7440) HPLPLT(0, 0, 0);
            else if (S.MODEL == 7470) HPLPLT(0, 3820, 0);
            HPLCH2("SP");
            if (S.MODEL == 7470 && interactive() && S.PENREQ > 2) {
                // A pen the 7470 has no stall for: the pen is put away and
                // the operator is asked to bring it.
                HPLDIG();
                S.PENNA = true;
                S.PENOUT = -1;
            } else {
                S.PENNA = false;
                HPLCHR('0' + std::clamp(S.PENREQ, 0, 9));
            }
            if (S.COORDM == 0) S.COORDM = 2;
            // The pen has travelled to the stall, so the next line must first return to its start
            // point.
            if (S.MODEL < 7476) S.POSPND = 2;
        }
    }
}

// ---------------------------------------------------------------- drawing

void HPLPLT(int x, int y, int pen)
{
    if (S.PENDWN == 0 && pen == 1) HPLCH2("PD");
    else if (S.PENDWN == 1 && pen == 0) HPLCH2("PU");
    S.PENDWN = pen;
    if (S.COORDM == 1) {
        hpgl::pair(S, "PA", x, y);
        S.COORDM = 2;
    } else if (S.COORDM == 2) {
        HPLCH2("PR");
        // Widened first: two positions near +2e9 and -2e9 differ by more than an int can hold.
        HPLINT(static_cast<long long>(x) - S.IXDEV);
        HPLCHR(',');
        HPLINT(static_cast<long long>(y) - S.IYDEV);
        S.COORDM = 0;
    } else {
        HPLCHR(',');
        HPLINT(static_cast<long long>(x) - S.IXDEV);
        HPLCHR(',');
        HPLINT(static_cast<long long>(y) - S.IYDEV);
    }
    S.IXDEV = x;
    S.IYDEV = y;
}

// Sends the line type if it changed. The last digit is the pattern and the tens are an explicit
// length, so 45 writes "LT5,4"; from model 7550 on, 100 more selects the adaptive form, and 145
// writes "LT-5,4". Type 2 counts as solid, because point_order makes its dots with the pen.
void HPLLTY()
{
    const int L = S.LTYREQ == 2 ? 1 : S.LTYREQ;
    if (L == S.LTYOUT) return;
    S.LTYOUT = L;
    int k = L % 10;
    if (k < 3 || k > 8) k = 1;
    int t = L / 10;
    bool adaptive = false;
    if (t >= 10 && S.MODEL >= 7550) {
        t -= 10;
        adaptive = true;
    }
    if (S.COORDM == 0) S.COORDM = 2;
    HPLCH2("LT");
    // A bare LT selects the solid line, so nothing follows for pattern 1.
    if (k != 1) {
        S.DSHOUT = S.DSHREQ;
        const int pat = kPattern[k];
        float len;
        if (t != 0) {
            len = static_cast<float>(t);
        } else {
            // Without an explicit length the base length is scaled by DSHREQ: 1.623 * 1.0 is
            // halved to about 0.81 for digit 3 and doubled to 3.246 for patterns 4 to 6 under
            // AUTOLT.
            len = S.DSHLEN * S.DSHREQ;
            if (k == 3) len *= 0.5f;
            if ((pat == 4 || pat == 5 || pat == 6) && S.AUTOLT) len *= 2.0f;
        }
        if (adaptive) HPLCHR('-');
        HPLINT(pat);
        HPLCHR(',');
        HPLREA(len);
    }
}

void on_and_sync()
{
    HPLPON(1);
    if (S.SYNREQ) HPLSYN();
}

// Takes one point. Bits 2 and 3 of s choose its use: 0 the current position, 1 the end point, 2
// the centre point, the last two being kept for a later arc or text. So s = 6 stores an end point,
// s = 2 draws a line and s = 0 only moves.
void point_order(int s)
{
    on_and_sync();
    const float x = ord_real(1) * S.TRSX + S.TROX, y = ord_real(2) * S.TRSY + S.TROY;
    // Converting a float outside the int range is undefined, so it is clamped first.
    S.IXNEW = static_cast<int>(std::clamp(x, -2.0e9f, 2.0e9f));
    S.IYNEW = static_cast<int>(std::clamp(y, -2.0e9f, 2.0e9f));
    const int fam = (s / 4) % 4;
    if (fam == 1) {
        S.XENDP = x;
        S.YENDP = y;
        return;
    }
    if (fam == 2) {
        S.XCENP = x;
        S.YCENP = y;
        return;
    }
    if (s & 2) {
        // Pen-up moves are only noted in POSPND and sent when a line follows, so a run of moves
        // costs no output. Dots skip this step, as they do not need the start point.
        if (S.LTYREQ != 2 && S.POSPND >= 1) HPLPLT(S.IXPOS, S.IYPOS, 0);
        HPLLTY();
        if (S.LTYREQ == 2) HPLPLT(S.IXNEW, S.IYNEW, 0);
        HPLPLT(S.IXNEW, S.IYNEW, 1);
        S.POSPND = 0;
    } else {
        S.POSPND = 2;
    }
    S.XPOS = x;
    S.YPOS = y;
    S.IXPOS = S.IXNEW;
    S.IYPOS = S.IYNEW;
}

// Larger models write the marker as a character of the alternate set; the smaller ones have it
// drawn in strokes through HPLPLT.
void HPLMRK(int n)
{
    on_and_sync();
    if (S.MODEL > 7475) {
        if (S.POSPND > 0) HPLPLT(S.IXPOS, S.IYPOS, 0);
        if (n >= 15 || n < 0) n = 0;
        if (!S.ALTSET) {
            HPLCH2("SA");
            S.ALTSET = true;
        }
        // MRKDEV is a width in centimetres on these models; the height is 4/3 of it, so 0.3 gives
        // 0.4.
        hpgl::label_size(S, S.MRKDEV, S.MRKDEV * 5.0f / 3.75f, 0.01f);
        if (S.DIYOUT != 0.0f) {
            hpgl::pair_real(S, "DI", 20.0f, 0.0f);
            S.DIXOUT = 20.0f;
            S.DIYOUT = 0.0f;
        }
        hpgl::label_slant(S, 0.0f);
        HPLCH2("LB");
        HPLCHR(kAltMarker[n]);
        // Code 7 ends the label; it has to match the DT terminator set in HPLOPN.
        HPLCHR(7);
        S.COORDM = 1;
        S.POSPND = 2;
        return;
    }
    // Marker strokes must be solid whatever the current type; the request is put back afterwards
    // and HPLLTY sends it again with the next line.
    const int saved = S.LTYREQ;
    S.LTYREQ = 1;
    HPLLTY();
    // For MRKDEV 80, half is 40 and step 20, and the marker starts 40 units below and to the left
    // of the position.
    const int half = to_int(S.MRKDEV) / 2, step = half / 2;
    const int ox = S.IXPOS - half, oy = S.IYPOS - half;
    if (n >= 9 || n < 0) n = 0;
    hpgl::marker(n, ox, oy, step, HPLPLT);
    S.LTYREQ = saved;
    S.POSPND = 2;
}

// Writes n characters along the base line from the position to the end point, with the centre
// point giving the up direction. Size, direction, spacing and slant are all derived from these two
// vectors, so both points must be set before the text order.
void HPLTXT(int n)
{
    const int room = ord_text_room();
    if (n > room) n = room;
    on_and_sync();
    const int lang = std::clamp(S.CHLANG, 0, 11);
    const int set = lang >= 1 ? S.CSTAB[static_cast<std::size_t>(lang)] : 0;
    if (set != S.CSOUT) {
        HPLCH2("CS");
        HPLINT(set);
        S.CSOUT = set;
    }
    // After a text POSPND is 1, not 2, so a text that follows directly carries on where the
    // plotter ended the last label.
    if (S.POSPND >= 2) HPLPLT(S.IXPOS, S.IYPOS, 0);
    if (S.PENDWN == 1) {
        HPLCH2("PU");
        S.PENDWN = 0;
    }
    const float ax = S.XENDP - S.XPOS, ay = S.YENDP - S.YPOS;
    const float bx = S.XCENP - S.XPOS, by = S.YCENP - S.YPOS;
    const float L = std::sqrt(ax * ax + ay * ay);
    // A text without characters or without a base line writes no label.
    if (n >= 1 && L >= 1.0f && std::isfinite(L)) {
        if (S.MODEL >= 7550 && S.ALTSET) {
            HPLCH2("SS");
            S.ALTSET = false;
        }
        // |cr| / L is the height of the up vector across the base line, and 400 units make a
        // centimetre. With a = (4000, 0), b = (0, 800), n = 10 and factors 0.67 and 0.5, h is 1 cm
        // and w is 0.67 cm.
        const float cr = ax * by - ay * bx;
        const float h = std::fabs(cr) / L * S.CHHFAC / 400.0f;
        const float w = S.CHWFAC * L / static_cast<float>(n) / 400.0f;
        hpgl::label_size(S, w, h, 0.01f);
        hpgl::label_direction(S, ax, ay);
        if (S.MODEL >= 7550 && S.CHWFAC != 0.0f && S.CHHFAC != 0.0f) {
            // A plotter cell is 1.5 character widths wide, so 1.5 * w * (1 + e1) comes to L / n
            // and the label fills its base line. The factor 0.67 gives e1 of about -0.005, and 0.5
            // gives e2 = 0.
            const float e1 = 2.0f / (3.0f * S.CHWFAC) - 1.0f, e2 = 1.0f / (2.0f * S.CHHFAC) - 1.0f;
            if (e1 != S.ESSOUT || e2 != S.ESLOUT) {
                HPLCH2("ES");
                HPLREA(e1);
                HPLCHR(',');
                HPLREA(e2);
                S.ESSOUT = e1;
                S.ESLOUT = e2;
            }
        }
        // The slant is the tangent of the lean: 0 when the up vector is perpendicular to the base
        // line, and also when cr is 0 and cannot divide.
        hpgl::label_slant(S, cr != 0.0f ? (ax * bx + ay * by) / cr : 0.0f);
        // Sends what is buffered first if the label might not fit behind it; a character can take
        // two codes after substitution.
        if (S.NBUF > 0 && S.NBUF + 2 * n + 6 >= S.NBUFMX) buf_out(S.IOUT, S.NBUF);
        HPLCH2("LB");
        // Sets 2 to 4 occur only in the low table of HPLOPN, so just the models given that table
        // need substitutions.
        const bool subst = set >= 2 && set <= 4;
        for (int i = 1; i <= n; ++i) {
            int c = ord_char(i) % 128;
            // Control characters would end the label or act as commands.
            if (c < 32) c = ' ';
            if (subst) {
                if (c == 35 && (lang == 8 || lang == 9)) {
                    HPLCHR(' ');
                    continue;
                }
                if (c == 95) {
                    HPLCHR(' ');
                    HPLCHR('_');
                    continue;
                }
                const int row = kSubRow[lang];
                bool done = false;
                for (int j = 0; j < 11 && row > 0; ++j)
                    if (kSubPos[j] == c) {
                        HPLCHR(kSub[row - 1][j].a);
                        if (kSub[row - 1][j].b != 0) HPLCHR(kSub[row - 1][j].b);
                        done = true;
                    }
                if (done) continue;
            }
            HPLCHR(c);
        }
        HPLCHR(7);
    }
    hpgl::move_to_end(S);
    S.POSPND = 1;
    S.COORDM = 1;
}

// Draws from the position about the centre point to the end point. Models that cannot draw arcs
// only take over the end position, so that later lines still start in the right place.
void HPLARC(int q)
{
    on_and_sync();
    if (S.MODEL == 7470 || S.MODEL == 0 || (S.MODEL == 7440 && !S.EXTFNC)) {
        hpgl::move_to_end(S);
        S.POSPND = 2;
        return;
    }
    if (S.POSPND > 0) HPLPLT(S.IXPOS, S.IYPOS, 0);
    HPLLTY();
    if (S.PENDWN != 1) {
        HPLCH2("PD");
        S.PENDWN = 1;
    }
    float ax = S.XENDP - S.XPOS, ay = S.YENDP - S.YPOS;
    // A start and end within one unit count as the same point, so rounding does not leave a tiny
    // chord; below, a centre on the start point means no arc at all.
    if (std::fabs(ax) < 1.0f && std::fabs(ay) < 1.0f) ax = ay = 0.0f;
    float bx = S.XCENP - S.XPOS, by = S.YCENP - S.YPOS;
    if (std::fabs(bx) < 1.0f) bx = 0.0f;
    if (std::fabs(by) < 1.0f) by = 0.0f;
    if (bx != 0.0f || by != 0.0f) {

        // A centre beyond 32767 is not sent to the small models; a straight line to the end point
        // replaces such a very flat arc.
        if (S.MODEL < 7476 && (std::fabs(S.XCENP) > 32767.0f || std::fabs(S.YCENP) > 32767.0f)) {
            if (S.COORDM == 0) S.COORDM = 1;
            HPLPLT(to_int(S.XENDP), to_int(S.YENDP), 1);
        } else {
            hpgl::arc_command(S, hpgl::arc_sweep(ax, ay, bx, by, q), bx, by);
        }
    }
    hpgl::move_to_end(S);
    S.IXDEV = S.IXPOS;
    S.IYDEV = S.IYPOS;
    S.POSPND = 0;
    S.COORDM = 1;
}

// ---------------------------------------------------------------- requests

void HPLOPN()
{
    // The second byte of word 3 is the device code and the low byte the language: 0x0401 selects
    // model 7475 with language 1.
    const int code = (ord_w(3) >> 8) & 255;
    switch (code) {
    case 4: S.MODEL = 7475, S.NPENS = 6; break;
    case 9: S.MODEL = 7470, S.NPENS = 2; break;
    case 18: S.MODEL = 7580, S.NPENS = 8; break;
    case 80: S.MODEL = 7550, S.NPENS = 8; break;
    case 83: S.MODEL = 7440, S.NPENS = 8; break;
    default: S.MODEL = 0, S.NPENS = 0; break;
    }
    const int opt1 = ord_opt(1), variant = ord_w(1) & 255;
    // The handle is option 1; the device variant stands in only when no
    // handle was given.
    S.IOUT = opt1 >= 1 ? opt1 : (variant >= 1 ? variant : 1);
    // Without a plotter that can answer the driver writes as to a file.
    S.FILMOD = ord_opt(3) != 0 || !line_answers(S.IOUT);
    S.AUTOLT = ord_opt(6) == 0;
    S.EXTFNC = false;
    S.ROLLFD = false;
    S.PAPER = 0;
    S.NOREPL = false;
    // A file cannot be asked about paper or extensions, so options 4 and 5 supply them. For code
    // 18, option 5 picks the model; 7586 means roll feed and -7586 the same model with single
    // sheets.
    if (S.FILMOD) {
        if (S.MODEL == 7440) S.EXTFNC = ord_opt(4) == 1;
        if (S.MODEL == 7475 || S.MODEL == 7550) S.PAPER = std::clamp(ord_opt(4), 3, 4);
        if (code == 18) {
            int p = ord_opt(4);
            if (p < 0) p = 1;
            const int v = ord_opt(5);
            if (v == -7586) {
                S.MODEL = 7586;
            } else if (v == 9001 || v == 7586) {
                S.MODEL = v;
                S.ROLLFD = true;
            } else if (v == 7585) {
                S.MODEL = 7585;
            } else {
                S.MODEL = 7580;
            }
            S.PAPER = (p == 0 && S.MODEL != 7585) ? 1 : p;
        }
    }
    S.CHLANG = ord_w(3) & 255;
    set_ord_w(4, 0);
    set_ord_w(5, 1);
    set_ord_w(6, 1);
    S.NBUF = 0;
    S.NBUFMX = 228;
    S.PLTONL = false;
    // Provisional values until HPLLIM runs; the models that never run it keep them.
    S.UNITX = S.UNITY = S.UNITS = 7649.0f;
    S.XORG = S.YORG = 0.0f;
    S.DSHLEN = S.AUTOLT ? 1.623f : 2.0f;
    S.CAPR = {0.0f, 1.424f, 1.0f, 10000.0f, 0.19125f, 0.0001307f, 0.6f};
    S.COORDM = 1;
    S.SYNREQ = S.MODEL < 7476;
    S.PAGREQ = S.MODEL < 7476 ? 1 : 0;
    S.PENCHG = false;
    S.PICNO = 0;
    S.ALTSET = false;
    S.PENDWN = 0;
    // Values no request can have, here and for LTYOUT and CSOUT below, so the first pen, line type
    // and character set are always written.
    S.PENOUT = -1;
    S.POSPND = 0;
    S.VPW = S.VPH = S.WNW = S.WNH = 1.0f;
    S.VPX = S.VPY = S.WNX = S.WNY = 0.5f;
    S.TRNVAL = false;
    S.LTYOUT = -1;
    S.DSHREQ = 1.0f;
    S.CHWFAC = 0.67f;
    S.SIWOUT = S.SIHOUT = 0.0f;
    S.DIXOUT = S.DIYOUT = -1.0f;
    S.ESSOUT = S.ESLOUT = 0.0f;
    S.SLOUT = 0.0f;
    S.CSOUT = -1;
    // The set-up sequence.
    HPLPON(1);
    ESC(".I30;;17:");
    HPLFLS();
    wait_ms(500);
    ESC(".N;19:");
    ESC(".M;0;10:");
    HPLFLS();
    wait_ms(500);
    if (S.MODEL == 7550 && interactive()) {
        ESC(".T;;;;1000:");
        ESC(".L");
        HPLFLS();
        (void)HPLSTS();
    }
    HPLCH2("DF");
    if (S.MODEL >= 7550) HPLCH2("AP7CA5");
    // DT makes the next character, code 7, the label terminator on which HPLMRK and HPLTXT rely.
    HPLCH2("DT");
    HPLCHR(7);
    HPLCH2("VS;");
    if (S.MODEL == 7440) {
        if (interactive()) {
            HPLCH2("OO;");
            HPLFLS();
            // The fifth option of the reply: with one-digit fields and commas between them it is
            // the ninth byte.
            if (read_line(S.RPLTMO) && S.RPLLEN >= 9 && (S.RPLBUF[9] & 127) == '1') S.EXTFNC = true;
        }
    } else if (S.MODEL == 7475) {
        HPLLIM();
    } else if (S.MODEL == 7550) {
        HPLCH2("CV0;");
        HPLLIM();
    } else if (S.MODEL >= 7580) {
        if (!interactive()) {
            HPLLIM();
        } else {
            ESC(".O");
            HPLFLS();
            const int s = HPLSTS();
            // An odd status means roll feed, and the limits can be read at once. Otherwise a page
            // change is requested, which reads them when drawing starts.
            if (s % 2 == 1) {
                S.ROLLFD = true;
                HPLLIM();
            } else {
                S.ROLLFD = false;
                S.PAGREQ = 1;
                S.SYNREQ = true;
            }
        }
    }
    if (S.IOUT == 1) HPLPON(0);
    else HPLFLS();
    static constexpr int low[12] = {0, 0, 3, 3, 2, 2, 0, 2, 4, 4, 3, 2};
    static constexpr int high[12] = {0, 0, 32, 30, 33, 34, 35, 36, 37, 38, 39, 31};
    const bool lowsets = S.MODEL < 7475 && !(S.MODEL == 7440 && S.EXTFNC);
    for (int i = 1; i <= 11; ++i) S.CSTAB[static_cast<std::size_t>(i)] = lowsets ? low[i] : high[i];
}

// Puts the pen away and releases the sheet. Nothing is written while the operator's pen is still
// in use.
void HPLEND()
{
    if (S.PENNA) return;
    HPLPON(1);
    HPLCH2("SP");
    if (S.MODEL < 7500) {
        if (S.COORDM == 0) S.COORDM = 2;
        HPLPLT(0, 0, 0);
    } else if (S.MODEL == 7550) {
        HPLCH2("PG");
    } else if (!S.ROLLFD) {
        HPLCH2("NR");
    } else {
        HPLCH2(S.MODEL == 9001 ? "AH" : "PG");
    }
    HPLCHR(';');
    HPLPON(0);
    HPLFLS();
}

void HPLCTL()
{
    switch (ord_request()) {
    case 0: HPLOPN(); break;
    case 1: {
        // The capabilities depend on the sheet, so a pending page change is done before answering.
        // The pen request is set aside so that an inquiry does not fetch a pen.
        if (S.MODEL >= 7550 && S.PAGREQ > 0) {
            HPLPON(1);
            const bool chg = S.PENCHG;
            S.PENCHG = false;
            S.SYNREQ = true;
            HPLSYN();
            S.PENCHG = chg;
            if (S.IOUT == 1 && S.PICNO == 0) HPLPON(0);
        }
        int iw[25] = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 33, 1, 1, 1, 0, 8, 0, 0, 0, 0, 0, 0};
        // These models skip arcs in HPLARC, so they must not report them.
        if (S.MODEL == 7470 || (S.MODEL == 7440 && !S.EXTFNC)) iw[15] = 0;
        iw[18] = S.NPENS;
        const int ni = std::min(ord_w(1), 24), nr = std::min(ord_w(3), 6);
        for (int i = 1; i <= ni; ++i) set_reply_int(i, iw[i]);
        const std::array<float, 7> fixed{0.0f, 1.424f, 1.0f, 10000.0f, 0.19125f, 0.0001307f, 0.6f};
        for (int i = 1; i <= nr; ++i) set_ord_rda(i, S.MODEL > 7470 ? S.CAPR[static_cast<std::size_t>(i)] : fixed[static_cast<std::size_t>(i)]);
        break;
    }
    case 6: {
        // Looks for class 513 among the offered ones and answers with its one-based place, or 0
        // when there is none or no plotter can answer. The point itself is collected later through
        // request 8.
        const int n = std::min(ord_w(2), 20);
        int pos = 0;
        for (int i = 1; i <= n && pos == 0; ++i)
            if (reply_int(i) == 513) pos = i;
        if (S.FILMOD || n < 1 || pos == 0) {
            set_ord_w(3, 0);
            break;
        }
        HPLPON(1);
        if (S.SYNREQ) HPLSYN();
        HPLDIG();
        S.POSPND = 2;
        S.COORDM = 1;
        if (S.IOUT == 1 && S.PICNO == 0) HPLPON(0);
        set_ord_w(3, pos);
        break;
    }
    case 7:
        if (S.IOUT == 1) HPLPON(0);
        HPLFLS();
        break;
    case 8: {
        const int f = ord_escape_function();
        if (f == 513) {
            set_reply_int(1, S.DIGPEN);
            // The inverse of the device part of HPLTRN: plotter units back to fractions of the
            // shorter side.
            set_ord_rda(1, (static_cast<float>(S.DIGX) - S.XORG) / S.UNITX);
            set_ord_rda(2, (static_cast<float>(S.DIGY) - S.YORG) / S.UNITY);
        } else if (f == 2325 && ord_w(2) >= 1) {
            (void)read_line(S.RPLTMO);
            const int n = std::min({ord_w(2), S.RPLLEN, 80});
            for (int i = 1; i <= n; ++i) set_reply_int(i, S.RPLBUF[static_cast<std::size_t>(i)]);
        }
        break;
    }
    case 9: {
        const int f = ord_escape_function();
        if (f == 2316) {
            HPLPON(1);
            HPLCH2("VS");
            if (ord_w(4) >= 1) HPLINT(static_cast<long long>(std::clamp(ord_rda(1), -1.0e9f, 1.0e9f)));
            if (S.MODEL >= 7550) {
                HPLCH2("AS");
                if (ord_w(4) >= 2) HPLINT(static_cast<long long>(std::clamp(ord_rda(2), -1.0e9f, 1.0e9f)));
            }
            HPLCHR(';');
        } else if (f == 2324 && ord_w(2) >= 1) {
            // Raw output for callers that need a plotter command of their
            // own; the program passes no outside input to it.
            HPLPON(1);
            const int n = std::min(ord_w(2), 80);
            for (int i = 1; i <= n; ++i) HPLCHR(reply_int(i) & 255);
            HPLFLS();
            wait_ms(1000);
        }
        if (S.IOUT == 1) HPLPON(0);
        // The instructions above may have ended a relative list or moved the pen, so the next
        // drawing starts afresh with an absolute move.
        S.COORDM = 1;
        S.POSPND = 2;
        break;
    }
    default: break;
    }
}

// Unpacks the order word: class in bits 0 to 3, sub-code in bits 4 to 7, parameter above. 0x0318
// is class 8, sub-code 1, value 3, and requests line type 3.
void HPLORD()
{
    const int pak = ord_pak();
    const int cls = pak & 15, sub = (pak >> 4) & 15;
    const int p8 = static_cast<int>(static_cast<unsigned>(pak) >> 8);
    switch (cls) {
    case 4:
        if (sub == 6) {
            // The page change must come first, since it may renew the CAPR[4] used below.
            on_and_sync();
            const float s = ord_real(1);
            if (S.MODEL > 7475) {
                // Centimetres here, plotter units in the other branch, matching the two ways
                // HPLMRK draws. A size of 0.02 with CAPR[4] = 0.19125 gives 0.3825 cm; sizes too
                // small or not finite get a default.
                const float m = 100.0f * s * S.CAPR[4];
                S.MRKDEV = (m < 0.1f || !std::isfinite(m)) ? 0.3f : m;
            } else {
                const float m = s * S.UNITS;
                S.MRKDEV = (m < 5.0f || !std::isfinite(m)) ? 80.0f : m;
            }
        } else if (sub == 7) {
            if (S.MODEL >= 7550) S.CHWFAC = ord_real(1);
            S.CHHFAC = ord_real(2);
        } else if (take_mapping_order(sub, S)) {
            HPLTRN();
        }
        break;
    case 5:
        if (sub <= 11) point_order(sub);
        break;
    case 7:
        if (sub == 1) HPLTXT(pak / 256);
        break;
    case 8:
        switch (sub) {
        case 0: HPLMRK(p8); break;
        case 1: S.LTYREQ = p8; break;
        case 4:
            if (p8 < 255) {
                S.PAGREQ = p8 / 10 + 1;
                S.SYNREQ = true;
            }
            break;
        case 8:
        case 9: HPLARC(p8); break;
        case 12: S.CHLANG = p8; break;
        default: break;
        }
        break;
    case 10: {
        const int p = static_cast<int>(static_cast<unsigned>(pak) >> 4);
        // A number from 1 up begins a picture and resets the attributes; 0 ends it. The pen
        // request is only recorded, so an empty picture fetches no pen.
        if (p >= 1) {
            if (!S.TRNVAL) HPLTRN();
            S.COORDM = 1;
            S.LTYREQ = 1;
            S.DSHREQ = 1.0f;
            S.PENREQ = 1;
            S.SYNREQ = true;
            S.PENCHG = true;
            S.PICNO = p;
        } else {
            HPLPON(1);
            HPLCH2("PU;");
            S.PENDWN = 0;
            if (S.IOUT == 1) HPLPON(0);
            else HPLFLS();
            S.PICNO = 0;
        }
        break;
    }
    case 11:
        if (sub == 0) {
            const int v = ord_int(1);
            // An attached 7470 may ask for pens beyond its two stalls, because HPLSYN can have the
            // operator bring them. Elsewhere a number above NPENS becomes pen 1.
            const bool keep = S.MODEL == 7470 && !S.FILMOD;
            S.PENREQ = (v > S.NPENS && !keep) || v < 0 ? 1 : v;
            S.SYNREQ = true;
            S.PENCHG = true;
        }
        break;
    case 12:
        if (sub == 3) {
            // The scale comes in tenths, so 15 means 1.5, and 0 stands for 1.0. Resetting LTYOUT
            // makes HPLLTY write the pattern again although the type is unchanged.
            S.DSHREQ = p8 == 0 ? 1.0f : static_cast<float>(p8) / 10.0f;
            if (S.DSHREQ != S.DSHOUT && S.LTYOUT >= 3) S.LTYOUT = -1;
        }
        break;
    default: break;
    }
}

void entry(int function)
{
    switch (function) {
    case 2: HPLORD(); break;
    case 3: HPLEND(); break;
    case 4: HPLCTL(); break;
    default: break;
    }
}

}  // namespace

// Applies the field rules of HPLSTS without touching the driver's state: the status for one field
// or for five and more, otherwise 0.
int hpl_parse_reply(const int* chars, int n)
{
    int f[4] = {};
    int k = 0;
    if (parse(chars, n, f, k) < 0) return 0;
    if (k == 1 || k >= 5) return f[0];
    return 0;
}

// All five entries share one state and one body; the model comes from the device code at open, not
// from the entry called.
void HP7475(int function) { entry(function); }
void HP7470(int function) { entry(function); }
void HP7580(int function) { entry(function); }
void HP7550(int function) { entry(function); }
void HP7440(int function) { entry(function); }

// The driver's state, with the plot file it writes, outlives a run reset.
const bool HPLSTA_kept = plat::keep_for_process(HPLSTA);

}  // namespace drivers
