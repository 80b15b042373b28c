// SIMPLEDYN and LTFINT: the WF dynamic line tension by the simplified
// dynamic model, from a computed or a file transfer function.
#include "tension/simpledyn.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "frame/dialogue_port.hpp"
#include "frame/dvkerr.hpp"
#include "frame/prtcom.hpp"
#include "motion/stats.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "model/syssta.hpp"
#include "model/thrdat.hpp"
#include "tension/dynlin.hpp"
#include "tension/interp.hpp"

namespace tension {

namespace fio = plat::fio;


// Derives the wave-frequency tension statistics of a line from its motion spectrum. SIMPLEDYN
// obtains a motion-to-tension transfer function, from DYNLIN or from LTFINT, squares it onto the
// motion spectrum and takes moments and extremes of the result. LTFINT first reduces the stored
// tables to one curve over their own frequencies, then reads that curve at the requested ones. The
// tables work in kN and the callers in N, so LTFINT converts on the way in and out.
void LTFINT(int LINENO, int IUIN, int IUOUT, int IPRINT, int IUNIT, float TENS, float SIGMA, float DEPTH,
            std::span<const float> FREQ, int NFRE, std::span<float> TRF, int& IERR) {
    const auto& L = model::LTFDAT;
    const float t = TENS / 1000.0f;
    IERR = 0;
    const int nw = std::clamp(L.nfrlt, 0, model::MXFRLT);
    std::vector<float> r(static_cast<std::size_t>(nw), 0.0f);
    // One frequency's block has the full declared table size, not the filled part, so that
    // span_at(…, k) starts at the right place whatever the filled counts are.
    const std::size_t plane = static_cast<std::size_t>(model::MXTENLT * model::MXSDLT * model::MXDEPLT);
    bool failed = false;
    for (int k = 1; k <= nw; ++k) {
        int ierr = 0;
        POL3(IUIN, IUOUT, t, SIGMA, DEPTH, L.tenlt.all(), std::min(L.ntenlt, model::MXTENLT), model::MXTENLT,
             L.sdlt.all(), std::min(L.nsdlt, model::MXSDLT), model::MXSDLT, L.deplt.all(),
             std::min(L.ndeplt, model::MXDEPLT), L.raolt.span_at(plane, 1, 1, 1, k),
             r[static_cast<std::size_t>(k - 1)], ierr);
        // A failure is only remembered here, so the remaining tabulated frequencies are still
        // tried and the printout still appears.
        if (ierr != 0) failed = true;
    }
    if (IPRINT == 1) {
        fio::write(IUNIT, "(A)", "");
        fio::write(IUNIT, "(7X,A,I3)", "TRANSFER FUNCTION MOTION -----> TENSION FOR LINE", LINENO);
        fio::write(IUNIT, "(7X,A,F7.1,A,F6.2,A,F5.0,A)", "Tension =", t, " kN    St. dev. of motion =", SIGMA,
                   " m   Depth =", DEPTH, " m");
        fio::write(IUNIT, "(A)", "");
        fio::write(IUNIT, "(7X,A,10(2X,F5.3))", "W (rad/s)", std::span<const float>(L.frlt.all().first(static_cast<std::size_t>(nw))));
        fio::write(IUNIT, "(7X,A,10(2X,F5.0))", "RAO(kN/m)", std::span<const float>(r));
    }
    for (int i = 1; i <= NFRE; ++i) {
        float v = 0.0f;
        int ierr = 0;
        POL1(IUIN, IUOUT, FREQ[static_cast<std::size_t>(i - 1)], L.frlt.all(), nw, r, v, ierr);
        if (ierr != 0) {
            failed = true;
            break;
        }
        // Extrapolation can go below zero: 20 kN/m at 0.5 rad/s and 5 at 1.0 give -4 at 1.3, which
        // is stored as 0.
        TRF[static_cast<std::size_t>(i - 1)] = 1000.0f * std::max(v, 0.0f);
    }
    if (failed) {
        // A table that could not be read gives no transfer function at all.
        std::fill(TRF.begin(), TRF.begin() + std::max(NFRE, 0), 0.0f);
        IERR = -1;
    }
}

// The transfer function must come first, because DYNLIN may change TENS and also supplies the drag
// terms for the extreme. The Rayleigh extreme is then computed in every case and replaced only
// where the drag model applies.
void SIMPLEDYN(const LineMotion& M, std::span<const int> IOPT, int ITRFIL, int IPRINT, int IUNIT, float& TENS,
               float DUR, TensionStats& R, int& IERR, frame::DialoguePort& user) {
    IERR = 0;
    const int imsg = frame::UnitList{IOPT}.screen();
    // This return precedes the check of ITRFIL, so for a nearly still line an invalid value goes
    // unreported and TENS stays unchanged.
    if (M.sigma < 0.02f) {
        R.sigt = R.signt = R.text = 0.0f;
        R.tzt = M.tz;
        return;
    }
    const std::size_t nf = static_cast<std::size_t>(std::max(M.nfre, 0));
    std::vector<float> trf(nf, 0.0f);
    float gdampq = 0.0f, upstv = 0.0f;
    if (ITRFIL == 0) {
        int ierr = 0;
        DYNLIN(M, plat::fm::water_density_f, TENS, trf, gdampq, upstv, imsg, ierr);
        if (ierr != 0) {
            R.sigt = R.signt = R.text = R.tzt = 0.0f;
            IERR = -1;
            return;
        }
    } else if (ITRFIL == 1) {
        int ierr = 0;
        const frame::UnitList ul{IOPT};
        LTFINT(M.line.il, ul.input(), ul.message(), IPRINT, IUNIT, TENS, M.sigma, M.line.x3ganc - M.zup, M.freq,
               M.nfre, trf, ierr);
        if (ierr != 0) {
            R.sigt = R.signt = R.text = R.tzt = 0.0f;
            IERR = -1;
            return;
        }
    } else {
        frame::DVKERR("SIMPLEDYN", 2, fio::format("(A,I2)", "Parameter ITRFIL out of allowable range: ITRFIL=", ITRFIL),
                      1, imsg);
        IERR = -1;
        return;
    }
    std::vector<float> st(nf);
    // The response spectrum is the squared transfer function times the motion spectrum: 50000 N/m
    // and 0.2 give 5.0e8 here, printed below as 500 in kN units.
    for (std::size_t i = 0; i < nf; ++i) st[i] = trf[i] * trf[i] * M.smot[i];

    if (IPRINT == 1) {
        fio::write(IUNIT, "(/,/,10X,A,I3)", "Transfer function for line", M.line.il);
        fio::write(IUNIT, "(10X,A,F7.1,A,F6.2,A,F5.0,A)", "Tension =", TENS / 1000.0f, " kN    St. dev. of motion =",
                   M.sigma, " m   Depth =", M.line.x3ganc - M.zup, " m");
        fio::write(IUNIT, "(A)", "");
        fio::write(IUNIT, "(10X,A)", "Frequency   Motion spec.       Transf.     Tens. spec.");
        fio::write(IUNIT, "(10X,A)", " rad/s      m**2/(rad/s)        kN/m       kN**2/(rad/s)");
        fio::write(IUNIT, "(A)", "");
        for (std::size_t i = 0; i < nf; ++i)
            fio::write(IUNIT, "(5X,4E15.5)", M.freq[i], M.smot[i], trf[i] / 1000.0f, st[i] / 1.0e6f);
    }

    float m0 = 0, m1 = 0, m2 = 0, m4 = 0, e2 = 0, q = 0;
    motion::MOMENT(st, M.freq, M.nfre, m0, m1, m2, m4, e2, q);
    R.sigt = std::sqrt(m0);
    const auto& ss = model::SYSSTA;
    motion::RAYMAX(ss(model::SS_MAXKIND), ss.quantile, m0, m2, DUR, R.signt, R.text, R.tzt);
    // Keeps the division DUR / R.tzt below defined when no period was found.
    if (R.tzt == 0.0f) R.tzt = 1.0f;

    if (ss(model::SS_WF_RAYLEIGH) == 0 && ITRFIL == 0) {
        const float a = gdampq * upstv * upstv;
        // For a Gaussian motion a quadratic term of size a contributes 3a² to the variance, so d
        // is the variance left for the linear part. When nothing is left, dconst becomes a large
        // finite ratio and the quadratic term dominates.
        const float d = R.sigt * R.sigt - 3.0f * a * a;
        const float dconst = d > 0.0f ? a / std::sqrt(d) : 1.0e10f;
        const float rnmax = DUR / R.tzt;
        // The duration must hold more than one tension cycle: otherwise the
        // level of the largest of them is not defined and the Rayleigh
        // extreme stands.
        if (rnmax > 1.0f) {
            const float fq = 1.0f - 1.0f / rnmax;
            const float b = 3.0f * dconst * dconst + 1.0f;
            const float q0 = dconst > 0.0f ? 1.0f / (2.0f * dconst * std::sqrt(b)) : 1.0e10f;
            // Equals -2 ln(rnmax), hence negative: about -13.8 for 1000 cycles.
            const float l = 2.0f * std::log(1.0f - fq);
            const float qq1 = q0 / 2.0f - dconst * l / std::sqrt(b);
            // Below q0 the linear term governs, above it the quadratic one, and both expressions
            // equal q0 at the changeover. For 1000 cycles, dconst = 0 gives the Rayleigh factor
            // sqrt(13.8) = 3.72, while dconst = 0.5 gives q0 = 0.76 and a factor of about 5.60.
            const float qq = q0 > qq1 ? std::sqrt(-l / b) : qq1;
            // Must stay ahead of the assignment below, since ETEOLD prints the Rayleigh extreme
            // still held in R.text.
            if (user.level(frame::port_words::results_print_level) >= 5)
                fio::write(imsg, "*", " GDAMPQ = ", gdampq, " UPSTV = ", upstv, " DCONST = ", dconst, " RNMAX = ", rnmax,
                           " FQ     = ", fq, " Q0    = ", q0, " QQ     = ", qq, " ETENEW= ", qq * R.sigt / 1000.0f,
                           " ETEOLD = ", R.text / 1000.0f);
            // Only the extreme is replaced; the significant value and the period remain those from
            // RAYMAX.
            R.text = qq * R.sigt;
        }
    }
}

}  // namespace tension
