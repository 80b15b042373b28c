// Presentation layer: numeric axis labels in a format chosen to fit all of
// them (NICFMT, LABFMT, AXLAB, AXALAB) and axis titles (AXTIT).
#include <array>
#include <cmath>
#include <string>

#include "graphics/kernel/errors.hpp"
#include "graphics/kernel/kstate.hpp"
#include "graphics/kernel/output.hpp"
#include "graphics/kernel/pictures.hpp"
#include "platform/ftext.hpp"
#include "graphics/presentation/plosta.hpp"

namespace graphics {
namespace {

constexpr float k_slant = 0.5340708f;

// Copies ten character settings into the shared RA, which ra counts from 1. Callers take it before
// changing the justification, because ra(9) and ra(10) are what they hand back to CJUST at the
// end.
void snapshot() {
    std::int32_t id[1];
    DATCHR(id, 0, std::span<float>(PLOSTA.RA.data(), 10), 10);
}

float ra(int k) { return PLOSTA.RA(k); }

// Decimal digits of a non-negative whole number.
std::string digits_of(long long n) {
    std::string s;
    // The loop runs at least once, so 0 gives the text 0 and not an empty string.
    do {
        s.insert(s.begin(), static_cast<char>('0' + n % 10));
        n /= 10;
    } while (n > 0);
    return s;
}

// V in fixed point with ND decimals (rounded by half a unit of the last one).
std::string fixed(double v, int nd) {
    // Works on a whole number of last-place units: 3.14159 with two decimals becomes 314 and then
    // 3.14. Short numbers are padded to nd + 1 digits, so 0.05 goes from 5 through 005 to 0.05.
    const double mag = std::fabs(v);
    const long long units = static_cast<long long>(std::floor(mag * std::pow(10.0, nd) + 0.5));
    std::string d = digits_of(units);
    while (static_cast<int>(d.size()) < nd + 1) d.insert(d.begin(), '0');
    std::string s = d.substr(0, d.size() - static_cast<std::size_t>(nd)) + "." + d.substr(d.size() - static_cast<std::size_t>(nd));
    if (v < 0.0) s.insert(s.begin(), '-');
    return s;
}

// V in exponent form with ND decimals: d.ddE+xx.
std::string exponent(double v, int nd) {
    const double mag = std::fabs(v);
    int e = 0;
    double m = 0.0;
    // Zero has no logarithm and keeps exponent 0.
    if (mag > 0.0) {
        e = static_cast<int>(std::floor(std::log10(mag)));
        m = mag / std::pow(10.0, e);
        const double scale = std::pow(10.0, nd);
        m = std::floor(m * scale + 0.5) / scale;
        // Rounding can lift the mantissa to 10: 9.996 with two decimals gives 10.00, which is
        // turned into 1.00E+01.
        if (m >= 10.0) {
            m /= 10.0;
            e += 1;
        }
    }
    std::string s = fixed(m, nd);
    s += e < 0 ? "E-" : "E+";
    const std::string ed = digits_of(std::abs(e));
    s += (ed.size() < 2 ? "0" : "") + ed;
    if (v < 0.0) s.insert(s.begin(), '-');
    return s;
}

// Signed distances of the label frame.
void axis_frame_begin() {
    // After this call LINE3 takes distances along and across the axis, by the matrix of
    // set_axis_frame. The caller must close the frame with ENDTRN.
    BGNTRN();
    MODTRN(0);
    COMP(std::span<const float>(PLOSTA.AXM.data(), 16));
}

}  // namespace

// Writes the number right-justified into 30 characters and returns in l the position, counted from
// 1, where the label starts, and in w the width that DATCXC measures for it.
void LABFMT(float v, int ifmt, int nw, int nd, int& l, std::string& buf, float& w) {
    std::string text;
    if (ifmt == 1) {
        // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
        const long long n = static_cast<long long>(std::trunc(v >= 0.0f ? v + 0.5f : v - 0.5f));
        text = (n < 0 ? "-" : "") + digits_of(n < 0 ? -n : n);
    } else if (ifmt == 2) {
        text = fixed(v, nd);
    } else {
        text = exponent(v, nd);
    }
    if (text.size() > 30) text = text.substr(text.size() - 30);
    buf.assign(30, ' ');
    buf.replace(30 - text.size(), text.size(), text);
    l = 31 - static_cast<int>(text.size());
    if (ifmt == 2) {
        // A narrow nw asks for the form without the leading zero. With nd = 1, 0.5 at nw = 2
        // becomes .5 by starting one place later, and -0.5 at nw = 3 becomes -.5 by writing the
        // sign over the zero.
        const int k = nw - nd;
        if (k == 1 && v > 0.0f && v < 1.0f) {
            l += 1;
        } else if (k == 2 && v > -1.0f && v < 0.0f) {
            buf[static_cast<std::size_t>(l)] = '-';
            l += 1;
        }
    }
    l = std::max(l, 1);
    int nlines = 0;
    DATCXC(std::string_view(buf).substr(static_cast<std::size_t>(l - 1)), w, nlines);
}

// Finds the most significant digits, decimals and integer places that step and both ends need,
// then picks whole numbers, fixed point or exponent form. For 0 to 1 by 0.25 it gets two decimals
// and one integer place, hence ifmt 2, nw 4, nd 2.
void NICFMT(float a, float b, float step, int& ifmt, int& nw, int& nd) {
    PLPUSH(644);
    PlostaArea& p = PLOSTA;
    int maxsig = 0, maxdec = 0, maxint = 0;
    // The step comes first because it sets E0; an end value of a lower decade than the step is
    // then left out.
    const float values[3] = {step, b, a};
    for (int iv = 0; iv < 3; ++iv) {
        const float v = values[iv];
        if (std::fabs(v) < 1.0e-30f) continue;
        // The small addition keeps an exact power of ten from falling into the decade below
        // through rounding.
        const float lg = std::log10(std::fabs(v)) + 0.0001f;
        int e = static_cast<int>(lg);
        // The cast cuts toward zero, so values below 1 need one less: 0.05 has a logarithm near
        // -1.3 and gets e = -2.
        if (std::fabs(v) < 1.0f && lg != std::trunc(lg)) e -= 1;
        if (iv == 0) p.E0 = static_cast<float>(e);
        if (static_cast<float>(e) < p.E0) continue;
        float m = std::fabs(v) * std::pow(10.0f, static_cast<float>(-e));
        float r = m - std::trunc(m);
        int k = 1;
        float tol = 0.0001f;
        if (r >= tol) {
            for (;;) {
                if (r > 1.0f - tol) break;
                k += 1;
                // The tolerance grows with m, since each shift by a digit also enlarges the
                // rounding error. Counting stops at six digits.
                tol *= 10.0f;
                m *= 10.0f;
                if (k == 6) break;
                r = m - std::trunc(m);
                if (r < tol) break;
            }
        }
        // For 0.25, k = 2 and e = -1 give two decimals; for 250, k = 2 and e = 2 give -1, which
        // maxdec, starting at 0, ignores.
        const int dec = k - (e + 1);
        const int in = std::max(e + 1, 1) + (v < 0.0f ? 1 : 0);
        maxsig = std::max(maxsig, k);
        maxdec = std::max(maxdec, dec);
        maxint = std::max(maxint, in);
    }
    int nint = maxint;
    if (a < 0.0f) nint = std::max(nint, 1);
    bool expo = false;
    if (nint > maxsig + 5) {
        expo = true;
    } else if (maxdec == 0) {
        ifmt = 1;
        nw = nint;
        nd = 0;
    } else if (maxdec + nint + 1 > maxsig + 5) {
        expo = true;
    } else {
        ifmt = 2;
        nw = maxdec + nint + 1;
        nd = maxdec;
    }
    if (expo) {
        ifmt = 3;
        nw = maxsig + 5;
        // Exponent form shows at least one decimal, so one significant digit needs seven places,
        // as in 1.0E+08.
        if (nw == 6) nw = 7;
        if (a < 0.0f) nw += 1;
        nd = maxsig - 1;
        if (nd == 0) nd = 1;
    }
    PLPOP();
}

// Writes the labels of the axis chosen by SELAX or AXIS, starting at POSN, and moves POSN beyond
// them so that a title does not overlap.
void AXLAB(int ifmt, int nw, int nd) {
    PLPUSH(611);
    PLARGN(1);
    ifmt = ARGCHK(ifmt, 1, 3);
    if (ifmt >= 2) {
        PLARGN(3);
        nd = ARGCHK(nd, 0, 29);
    }
    PlostaArea& p = PLOSTA;
    if (p.CURAX == 0) RAIERR(633, 0);
    snapshot();
    std::string buf;
    int l = 0;
    float w1 = 0, w2 = 0;
    bool slanted = false;
    // For text parallel to the axis, the first and last labels are measured. If the wider one plus
    // ra(1) does not fit between two ticks, the labels are slanted.
    if (std::fabs(ra(5)) < 0.05f) {
        LABFMT(p.CFIRST, ifmt, nw, nd, l, buf, w1);
        LABFMT(p.CFIRST + static_cast<float>(p.CNTICK - 1) * p.CSTEP, ifmt, nw, nd, l, buf, w2);
        slanted = std::max(w1, w2) + ra(1) >= std::fabs(p.CPSTEP);
    }
    axis_frame_begin();
    const float a0 = ra(8);
    if (slanted) {
        // The factor is 1 for axis 1 and -1 for axis 2. The second snapshot is needed because the
        // placement below depends on the turned direction.
        CROTA(a0 + static_cast<float>(3 - 2 * p.CURAX) * k_slant);
        snapshot();
    }
    const float hs = ra(2) * p.TICKDIR;
    p.POSN += 0.25f * hs;
    const float g = ra(4);
    const bool along = std::fabs(ra(5)) < 0.05f;
    const bool across = !along && std::fabs(ra(6)) < 0.05f;
    float hj = 0.5f;
    // Text at right angles starts or ends at the axis, whichever makes it run outward.
    if (across) hj = p.TICKDIR * ra(5) > 0.0f ? 0.0f : 1.0f;
    CJUST(hj, 0.5f * g);
    float x = 0.0f;
    float v = p.CFIRST, s = p.CFOFF;
    for (int i = 1; i <= p.CNTICK; ++i) {
        float w = 0.0f;
        LABFMT(v, ifmt, nw, nd, l, buf, w);
        float t = p.POSN;
        if (along) {
            t = p.POSN + 0.5f * g * hs;
        } else {
            // The reach of a label across the axis; x keeps the largest one, signed like TICKDIR,
            // for the final step of POSN.
            const float ext = across ? w : w * std::fabs(ra(5)) + g * ra(2) * std::fabs(ra(6));
            if (!across) t = p.POSN + 0.5f * p.TICKDIR * ext;
            x = p.TICKDIR > 0.0f ? std::max(x, ext) : std::min(x, -ext);
        }
        LINE3(s, t, 0.0f, 0);
        CHARC(std::string_view(buf).substr(static_cast<std::size_t>(l - 1)));
        v += p.CSTEP;
        s += p.CPSTEP;
    }
    p.POSN += along ? 0.5f * hs + g * hs : 0.5f * hs + x;
    ENDTRN();
    if (slanted) CROTA(a0);
    CJUST(ra(9), ra(10));
    PLPOP();
}

void AXALAB() {
    PLPUSH(672);
    PlostaArea& p = PLOSTA;
    if (p.CURAX == 0) RAIERR(633, 0);
    int ifmt = 1, nw = 1, nd = 0;
    // The upper value lies one step beyond the last tick, since tick CNTICK has the value CFIRST +
    // (CNTICK - 1) * CSTEP.
    NICFMT(p.CFIRST, p.CFIRST + static_cast<float>(p.CNTICK) * p.CSTEP, p.CSTEP, ifmt, nw, nd);
    AXLAB(ifmt, nw, nd);
    PLPOP();
}

// Puts the title at the upper end of the axis, beyond what POSN already covers. It handles text
// along or square to the axis; a slanted direction raises error 651 and draws nothing.
void AXTIT(std::string_view text) {
    PLPUSH(614);
    PlostaArea& p = PLOSTA;
    if (p.CURAX == 0) RAIERR(633, 0);
    snapshot();
    if (std::fabs(ra(6)) > 0.05f && std::fabs(ra(6)) < 0.95f) {
        RAIERR(651, 0);
        PLPOP();
        return;
    }
    // A blank title keeps one character, while an empty one stays empty through the min below.
    const std::size_t n = std::max<std::size_t>(plat::len_trim(text), 1);
    const std::string_view title = text.substr(0, std::min(n, text.size()));
    float tw = 0.0f;
    int nl = 1;
    DATCXC(title, tw, nl);
    const float hs = ra(2) * p.TICKDIR;
    const float t0 = p.POSN + 0.25f * hs;
    const float g = ra(4);
    float hj = 0.0f, vj = 0.0f, t = t0;
    if (std::fabs(ra(5)) < 0.5f) {
        hj = p.LEN * ra(6) < 0.0f ? 0.0f : 1.0f;
        vj = (g - static_cast<float>(nl - 1)) * 0.5f;
        t = t0 + 0.5f * (g + static_cast<float>(nl - 1)) * hs;
        // POSN advances by the height of the nl title lines here, but by the title width when the
        // text stands square to the axis.
        p.POSN = t0 + (g + static_cast<float>(nl - 1)) * hs;
    } else {
        hj = p.TICKDIR * ra(5) > 0.0f ? 0.0f : 1.0f;
        vj = ra(5) * p.LEN < 0.0f ? g : -static_cast<float>(nl - 1);
        t = t0;
        p.POSN = t0 + tw * p.TICKDIR;
    }
    CJUST(hj, vj);
    axis_frame_begin();
    LINE3(p.LEN, t, 0.0f, 0);
    CHARC(title);
    ENDTRN();
    p.POSN += 0.5f * hs;
    CJUST(ra(9), ra(10));
    PLPOP();
}

}  // namespace graphics
