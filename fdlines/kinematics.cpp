// Geometry- and frequency-dependent preparation of a sea state: integration
// points, analysis frequencies, wave numbers and depth attenuations (GENKIN),
// the vessel transfer functions at the analysis frequencies (TRANOM) and wave
// directions (TRADIR), the prescribed fairlead motions (CREPMA) and the wave
// kinematics factors (WAVKIN); the work arrays of a sea state.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "fdlines/sea.hpp"
#include "fdlines/util.hpp"
#include "fdlines/v1.hpp"
#include "platform/fio.hpp"
#include "platform/interp.hpp"
#include "platform/fmath.hpp"

namespace fdlines {

namespace fio = plat::fio;

namespace {

// A count of zero still gives one element, so an empty dimension, such as no prescribed degrees of
// freedom, needs no special case in the callers.
void alloc(plat::Array1<double>& a, long n) { a.allocate(std::max(n, 1L)); }

}  // namespace

// Takes its sizes from the control data, so FEMCTL and BUILDFEM must have filled IFDDIM, IFDSOL
// and MSAMP first. False means memory ran out part-way: the counts are already set but some arrays
// are not sized, so the object must not be used. The arrays kin and phase are sized later, by
// WAVKIN.
bool SeaWork::allocate(const FdModel& m, int nvdir_, int nvfre_) {
    memo.active = false;
    memo.kept = false;
    try {
        nnod = m.MSAMP.nnod;
        ndof = m.MSAMP.ndof;
        npres = m.MSAMP.npres;
        neq = m.MSAMP.neq;
        nsky = m.MSAMP.nsky;
        nel = m.IFDCTL.nel;
        nves = m.IFDCTL.nves;
        nfreq = m.IFDDIM.nfreq;
        nipe = m.IFDDIM.nipe;
        ndir = m.IFDDIM.ndir_wind + m.IFDDIM.ndir_swell;
        ncomp = m.IFDDIM.ncomp;
        nip = m.IFDSOL.nip;
        nedof = m.IFDSOL.nedof;
        nvdir = nvdir_;
        nvfre = nvfre_;
        lwork = 2 * std::max(nvdir + ndir, nvfre + nfreq);
        // The long copies make the products below long arithmetic; points times frequencies times
        // a factor could otherwise outgrow an int.
        const long nf = nfreq, ni = nip, nd = ndir;
        ielp.allocate(std::max(nip, 1));
        alloc(xp, ni);
        alloc(yp, ni);
        alloc(zp, ni);
        alloc(wavnum, nf);
        alloc(dirang, nd);
        alloc(dirwgt, nd);
        alloc(att, 2 * ni * nf);
        alloc(up, 2 * nd * npres * nf);
        alloc(upwork, 2L * npres);
        alloc(ch, nsky);
        alloc(a, 2L * nsky);
        alloc(fe, 2L * nedof * nd);
        alloc(x, 2L * neq * nd);
        alloc(zdisp, 2L * ndof * nd * nf);
        alloc(pvar, 6 * ni);
        alloc(varr, 6 * ni);
        alloc(covru, 9 * ni);
        alloc(rel, 6 * ni);
        alloc(old, 3 * ni);
        alloc(sauto, 3L * nnod * nf);
        alloc(scr, 12L * nnod * nf);
        alloc(nodeph, 2L * nnod * nd * nf);
        alloc(dirq, nd);
        alloc(dircs, nd);
        alloc(dirsn, nd);
        alloc(resp, static_cast<long>(ncomp) * nf);
        alloc(ucur, 3 * ni);
        alloc(cmean, 3 * ni);
        alloc(elen, nel);
        alloc(emwork, 144);
        alloc(nw1, nnod);
        alloc(nw2, nnod);
        alloc(nw3, nnod);
        // Holds 12 values (six complex components) per direction, frequency and vessel, with lwork
        // further values behind them.
        alloc(fairtf, 12 * nd * nf * std::max(nves, 1) + lwork);
        alloc(vtf, 12L * nvdir * nf);
        alloc(simp, 2L * nipe + 12);
        alloc(fwork, 2 * nf);
        alloc(pwork, 12 * nf * nipe);
        alloc(nodesd, 3L * nnod);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Solves the dispersion relation k tanh(k h) = w^2 / g for the wave number k. A zero frequency
// gives 0, and so does a failed iteration after its report; DEPATT turns that 0 into no water
// motion.
double DPWAVN(double w, double g, double h, int iw) {
    if (w == 0.0) return 0.0;
    const double k0 = w * w / g;
    // The deep-water wave length is below 0.3 of the depth here, so k0 h exceeds 20.9 and tanh(k0
    // h) equals 1 in double precision. For w = 1.5 and h = 100, k0 is about 0.229, the length 27.4
    // m and the ratio 0.274, so k0 is returned.
    if ((2.0 * plat::fm::pi_f_wide / k0) / h < 0.3) return k0;
    // Newton's iteration starts from the larger of the deep-water and the
    // shallow-water values, both lower bounds of the root, so that long
    // waves in finite depth converge within the ten steps as well.
    double k = std::max(k0, w / std::sqrt(g * h));
    int it = 0;
    for (it = 1; it <= 10; ++it) {
        const double t = k * h >= 160.0 ? 1.0 : std::tanh(k * h);
        // Newton step on f(k) = k - k0 / tanh(k h), whose derivative is 1 + h k0 (1 - t^2) / t^2.
        // For w = 0.5, g = 9.81 and h = 20, k0 is 0.0255, the start value is 0.0357 and the first
        // step gives about 0.0389.
        const double kn = k - (k - k0 / t) / ((1.0 - t * t) * h * k0 / (t * t) + 1.0);
        if (std::abs((kn - k) / k) < 1.0e-4) return kn;
        k = kn;
    }
    // The loop ends with the counter at 11, hence it - 1 in the report. The local ierr goes to
    // ERRLAB but not to the caller, who sees just the 0.
    int ierr = 1;
    ERRLAB("DPWAVN", 1, iw, ierr);
    fio::write(iw, "(7X,A6,A,1PE19.10)", "W", " : ", w);
    fio::write(iw, "(7X,A6,A,1PE19.10)", "H", " : ", h);
    fio::write(iw, "(7X,A6,A,I8)", "IIT", " : ", it - 1);
    fio::write(iw, "(7X,A6,A,1PE19.10)", "WN2", " : ", k);
    return 0.0;
}

// Gives the linear-wave depth factors cosh k(z + h) / sinh kh (horizontal) and sinh k(z + h) /
// sinh kh (vertical). At the mean water level the vertical factor is 1, at the bottom it is 0. The
// formulas grow above z = 0, so GENKIN calls this for points at or below that level.
void DEPATT(double k, double h, double z, double& fh, double& fv) {
    const double kh = k * h;
    // The negated comparisons also catch a NaN, which a plain test for k <= 0 would let through.
    if (!(k > 0.0) || !(h > 0.0)) {
        // No wave number (a failed dispersion solution): no water motion.
        fh = fv = 0.0;
        return;
    }
    // From kh = 50 on, both factors are replaced by their deep-water limit exp(kz), which avoids
    // the ratio of huge exponentials. Where kz is -50 or less the result would be below 2e-22 and
    // is set to zero.
    if (kh < 50.0) {
        const double s = k * (z + h);
        const double den = std::exp(kh) - std::exp(-kh);
        fh = (std::exp(s) + std::exp(-s)) / den;
        fv = (std::exp(s) - std::exp(-s)) / den;
    } else if (k * z + 50.0 > 0.0) {
        fh = fv = std::exp(k * z);
    } else {
        fh = fv = 0.0;
    }
}

// Interpolates the n-point table (x, y) at the m abscissas xi. With icheck 0 the order of both
// lists is tested and icheck becomes 1, so a second call with the same abscissas can skip the
// test. A failure sets ierr to -1 and leaves yi untouched; success does not reset ierr, so the
// caller must clear it beforehand.
void DLINT(std::span<const double> y, std::span<double> yi, std::span<const float> x, std::span<const double> xi,
           int n, int m, int& icheck, int iw, int& ierr) {
    // A single table point is taken as a constant and an empty table as zero. The order test is
    // skipped and icheck stays as it was.
    if (n <= 1) {
        for (int j = 0; j < m; ++j) yi[j] = n == 1 ? y[0] : 0.0;
        return;
    }
    if (icheck == 0) {
        int label = 0;
        // Equal neighbours are refused as well as falling ones, because a table interval of zero
        // length cannot be interpolated over. Label 1011 stands for the table, 1012 for the
        // requested points.
        for (int i = 1; i < n && label == 0; ++i)
            if (!(x[i] - x[i - 1] > 0.0f)) label = 1011;
        if (label == 0 && m != 1)
            for (int j = 1; j < m && label == 0; ++j)
                if (!(xi[j] - xi[j - 1] > 0.0)) label = 1012;
        if (label != 0) {
            ierr = -1;
            int e = 0;
            ERRLAB("DLINT", label, iw, e);
            fio::write(iw, "(7X,A)", "ARGUMENTS NOT IN INCREASING ORDER");
            return;
        }
        icheck = 1;
    }
    int k = 2;
    for (int j = 0; j < m; ++j) {
        int kk;
        // Here kk is the 1-based number of the interval's upper end. Points below the table use
        // its first interval, points at or beyond its last value use the last one.
        if (xi[j] < x[0]) kk = 2;
        else if (xi[j] >= x[n - 1]) kk = n;
        else {
            // The position k carries over from the previous point, so increasing points walk
            // through the table once. The search restarts at 2 if k has run past the end or the
            // point lies below the lower end of interval k.
            if (k > n || xi[j] < x[k - 2]) k = 2;
            k = plat::interp::scan_above(x, n, xi[j], k, plat::interp::OnNaN::end);
            kk = std::min(k, n);
        }
        const double x0 = x[kk - 2], x1 = x[kk - 1];
        yi[j] = plat::interp::value(plat::interp::Form::fraction, xi[j], x0, x1, y[kk - 2], y[kk - 1]);
    }
}

// Lays out the integration points and overwrites omega with the equidistant grid before computing
// wave numbers and attenuations on it. TRANOM and TRADIR must therefore run afterwards, with the
// new omega. The current is turned into element axes with tmat, so the element matrices must exist
// by then.
void GENKIN(int iprint, FdModel& m, SeaWork& w, std::span<double> omega, int iw, int& ierr) {
    ierr = 0;
    const int nipe = w.nipe, nfreq = w.nfreq, nel = w.nel, nip = w.nip;
    const int curopt = m.IFDCTL.current;
    // With the current switched off nothing below writes to ucur, and the drag then sees zero
    // velocities instead of old ones.
    w.ucur.fill(0.0);
    // Simpson weights, then the relative positions of the points.
    for (int q = 1; q <= nipe; ++q) {
        // For three points the weights are 1, 4, 1 at the relative positions 0, 0.5, 1; for five
        // they are 1, 4, 2, 4, 1. The pattern is Simpson's rule for an odd count of at least
        // three. The weights are not normalised: the factor length / (3 (nipe - 1)) is left out.
        w.simp(q) = (q == 1 || q == nipe) ? 1.0 : (q % 2 == 0 ? 4.0 : 2.0);
        w.simp(nipe + q) = nipe >= 2 ? static_cast<double>(q - 1) / (nipe - 1) : 0.0;
    }
    for (int e = 1; e <= nel; ++e) {
        const int a = m.MELND(m.MPELND(e)), b = m.MELND(m.MPELND(e) + 1);
        // Points are numbered element by element, so a node shared by two elements carries two
        // points. With nipe = 3, element 2 owns points 4 to 6. The doubling is needed because the
        // current is stored in the axes of the owning element.
        const int p1 = (e - 1) * nipe + 1, pn = e * nipe;
        w.ielp(p1) = e;
        w.ielp(pn) = e;
        double d2 = 0.0;
        for (int k = 1; k <= 3; ++k) {
            const double d = m.xnod(k, b) - m.xnod(k, a);
            d2 += d * d;
        }
        w.elen(e) = std::sqrt(d2);
        if (curopt > 0) {
            double v[6];
            for (int k = 0; k < 3; ++k) {
                v[k] = m.unod(1 + k, a);
                v[3 + k] = m.unod(1 + k, b);
            }
            // Turns both end velocities, held as two triplets, from global to element axes.
            // Component k (from 0) of point p goes to ucur(3p - 2 + k), so point 4 fills entries
            // 10 to 12.
            TRVEC6(v, &m.tmat(1, e));
            for (int k = 0; k < 3; ++k) {
                w.ucur(3 * p1 - 2 + k) = v[k];
                w.ucur(3 * pn - 2 + k) = v[3 + k];
            }
        }
        w.xp(p1) = m.xnod(1, a);
        w.yp(p1) = m.xnod(2, a);
        w.zp(p1) = m.xnod(3, a);
        w.xp(pn) = m.xnod(1, b);
        w.yp(pn) = m.xnod(2, b);
        w.zp(pn) = m.xnod(3, b);
        // Interior points come after the two ends because they interpolate between them. The
        // current can be interpolated in element axes since the element is straight and has one
        // transformation matrix.
        for (int q = 2; q <= nipe - 1; ++q) {
            const int p = p1 + q - 1;
            const double xi = w.simp(nipe + q);
            w.ielp(p) = e;
            w.xp(p) = w.xp(p1) + xi * (w.xp(pn) - w.xp(p1));
            w.yp(p) = w.yp(p1) + xi * (w.yp(pn) - w.yp(p1));
            w.zp(p) = w.zp(p1) + xi * (w.zp(pn) - w.zp(p1));
            if (curopt > 0)
                for (int k = 0; k < 3; ++k)
                    w.ucur(3 * p - 2 + k) = w.ucur(3 * p1 - 2 + k) + xi * (w.ucur(3 * pn - 2 + k) - w.ucur(3 * p1 - 2 + k));
        }
    }
    const float fmin = m.RFDSOL.wmin, fmax = m.RFDSOL.wmax;
    const float step = nfreq >= 2 ? (fmax - fmin) / static_cast<float>(nfreq - 1) : fmax;
    // A zero lowest frequency would give a zero wave number, so the grid starts at 0.001 instead.
    // The step is still computed from the original limits, which shifts the whole grid: 0 to 2
    // with five frequencies becomes 0.001, 0.501, 1.001, 1.501, 2.001.
    if (nfreq >= 1) omega[0] = fmin == 0.0f ? static_cast<double>(0.001f) : fmin;
    for (int i = 2; i <= nfreq; ++i) omega[i - 1] = omega[i - 2] + step;
    const double g = m.RFDSOL.g, h = m.RFDSOL.watdep;
    for (int i = 1; i <= nfreq; ++i) {
        w.wavnum(i) = DPWAVN(omega[i - 1], g, h, iw);
        for (int p = 1; p <= nip; ++p) {
            double fh = 0.0, fv = 0.0;
            // Points above the mean water level keep zero factors, so no wave motion reaches them.
            if (w.zp(p) <= 0.0) DEPATT(w.wavnum(i), h, w.zp(p), fh, fv);
            // Offset of a pair (horizontal, vertical), with the point running fastest and then the
            // frequency. For nip = 30, point 2 and frequency 3, the offset is 2 (1 + 60) = 122,
            // and the pair sits at 123 and 124.
            const long o = 2L * ((p - 1) + static_cast<long>(nip) * (i - 1));
            w.att(o + 1) = fh;
            w.att(o + 2) = fv;
        }
    }
    if (iprint < 3) return;
    fio::write(iw, "(A)", " *** GENKIN: INTEGRATION POINTS, FREQUENCIES AND WAVE NUMBERS");
    fio::write(iw, "(A,I6)", " *** NIP = ", nip);
    fio::write(iw, "(A)", " *** COORDINATES AT NIP POINTS -");
    fio::write(iw, "(A)", "  POINT    ELEMENT            ---   COORDINATES   ---");
    fio::write(iw, "(A)", "    NO    NO   LENGTH        X           Y           Z");
    for (int p = 1; p <= nip; ++p)
        fio::write(iw, "(2I6,4F11.3)", p, w.ielp(p), w.elen(w.ielp(p)), w.xp(p), w.yp(p), w.zp(p));
    fio::write(iw, "(A)", " *** FREQUENCIES AND WAVE NUMBERS -");
    fio::write(iw, "(A)", " FREQUENCY  FREQUENCY  WAVE NUMBER   DEPTH ATTENUATIONS");
    fio::write(iw, "(A)", "    NO        OMEGA      WAVNUM       IIP=1     IIP=NIP");
    for (int i = 1; i <= nfreq; ++i) {
        const long a1 = 2L * static_cast<long>(nip) * (i - 1), an = 2L * ((nip - 1) + static_cast<long>(nip) * (i - 1));
        fio::write(iw, "(I6,4X,F10.3,F12.5,A,2E10.3)", i, omega[i - 1], w.wavnum(i), " HORIZ", w.att(a1 + 1), w.att(an + 1));
        fio::write(iw, "(32X,A,2E10.3)", " VERTC", w.att(a1 + 2), w.att(an + 2));
    }
    if (curopt > 0) {
        fio::write(iw, "(A)", " *** TRANSFORMED CURRENT VELOCITIES ");
        fio::write(iw, "(A)", " ELEMENT POINT    TRANSFORMED VELOCITIES");
        fio::write(iw, "(A)", "    NO    NO    UVELX      UVELY      UVELZ");
        for (int e = 1; e <= nel; ++e)
            for (int q = 1; q <= nipe; ++q) {
                const int p = (e - 1) * nipe + q;
                const double u1 = w.ucur(3 * p - 2), u2 = w.ucur(3 * p - 1), u3 = w.ucur(3 * p);
                if (q == 1) fio::write(iw, "(2I6,3F11.3)", e, q, u1, u2, u3);
                else if (q < nipe) fio::write(iw, "(6X,I6,6X,3F11.3)", q, u1, u2, u3);
                else fio::write(iw, "(6X,I6,3F11.3)", q, u1, u2, u3);
            }
    }
}

// Interpolates the real and imaginary parts separately from the vessel's frequencies to the
// analysis grid, for each vessel direction and component. The result is ordered direction,
// frequency, component, the order in which TRADIR reads w.vtf. On failure ierr becomes -1; it is
// not cleared on success.
void TRANOM(int iprint, int nvdir, int nvfre, int nfreq, const plat::Array1<float>& vdir,
            const plat::Array1<float>& vfre, std::span<const double> omega, const plat::Array4<float>& trf,
            std::span<double> vtf, int iw, int& ierr) {
    std::vector<double> yre(std::max(nvfre, 1)), yim(std::max(nvfre, 1)), ore(std::max(nfreq, 1)),
        oim(std::max(nfreq, 1));
    const std::span<const float> xf(vfre.data(), static_cast<std::size_t>(std::max(nvfre, 0)));
    V1<double> out(vtf);
    for (int m = 1; m <= 6; ++m) {
        if (iprint == 3) {
            fio::write(iw, "(A)", " *** TRANSFER FUNCTIONS BEFORE AND AFTER TRANOM");
            fio::write(iw, "(A,I5)", " *** DOF ", m);
        }
        for (int d = 1; d <= nvdir; ++d) {
            for (int f = 1; f <= nvfre; ++f) {
                yim[f - 1] = trf(2, d, f, m);
                yre[f - 1] = trf(1, d, f, m);
            }
            // Reset for each direction; the call for the imaginary part tests the abscissas and
            // the call for the real part then skips the test.
            int icheck = 0;
            int e = 0;
            DLINT(yim, oim, xf, omega, nvfre, nfreq, icheck, iw, e);
            if (e != 0) {
                ierr = -1;
                ERRLAB("TRANOM", 1000 + m, iw, ierr);
                return;
            }
            DLINT(yre, ore, xf, omega, nvfre, nfreq, icheck, iw, e);
            if (e != 0) {
                ierr = -1;
                ERRLAB("TRANOM", 2000 + m, iw, ierr);
                return;
            }
            // The real and imaginary parts change places: the vessel's
            // transfer functions refer to a cosine wave and the time factor
            // exp(+i w t); the line model's to a sine wave and exp(-i w t), and
            // i conj(z) carries one into the other.
            for (int j = 1; j <= nfreq; ++j) {
                const long o = 2L * ((d - 1) + static_cast<long>(nvdir) * ((j - 1) + static_cast<long>(nfreq) * (m - 1)));
                // For z = a + ib, i conj(z) = b + ia: a value of 0.8 + 0.1i is stored as 0.1 +
                // 0.8i.
                out(o + 1) = oim[j - 1];
                out(o + 2) = ore[j - 1];
            }
            if (iprint == 3) {
                fio::write(iw, "(A,I5,A,F15.5,A)", "     DIRECTION ", d, " - ", vdir(d), " (RAD)");
                fio::write(iw, "(A)", "        FREQUENCY NO         REAL         IMAG.");
                for (int f = 1; f <= nvfre; ++f) fio::write(iw, "(A,I10,2F15.5)", "     BEFORE ", f, yre[f - 1], yim[f - 1]);
                for (int j = 1; j <= nfreq; ++j) fio::write(iw, "(A,I10,2F15.5)", "     AFTER  ", j, oim[j - 1], ore[j - 1]);
            }
        }
    }
}

// Interpolates the result of TRANOM from the vessel's directions to the wave directions, then lets
// CREPMA turn it into fairlead motions. The wave directions in w.dirang are changed in place by
// whole turns, which leaves the sines and cosines in WAVKIN unaffected apart from rounding.
void TRADIR(int iprint, FdModel& m, SeaWork& w, const VesselTrf& trf, std::span<const double> omega, int iw,
            int& ierr) {
    const int nvd = w.nvdir, ndir = w.ndir, nfreq = w.nfreq;
    int label = 0;
    for (int v = 1; v <= std::max(w.nves, 0); ++v) {
        for (int d = 1; d <= ndir; ++d) {
            if (nvd < 1) break;
            // Moves a direction outside the table by one turn. With a table from 0.5 to 6.5, a
            // heading of 0.2 becomes 6.483 and falls inside. Several directions must still be
            // increasing after the shift, or DLINT refuses them.
            if (w.dirang(d) < trf.dir(1)) w.dirang(d) += static_cast<double>(plat::fm::two_pi_f);
            else if (w.dirang(d) > trf.dir(nvd)) w.dirang(d) -= static_cast<double>(plat::fm::two_pi_f);
        }
        std::vector<double> yre(std::max(nvd, 1)), yim(std::max(nvd, 1)), ore(std::max(ndir, 1)), oim(std::max(ndir, 1));
        const std::span<const float> xd(trf.dir.data(), static_cast<std::size_t>(std::max(nvd, 0)));
        const std::span<const double> di(w.dirang.data(), static_cast<std::size_t>(ndir));
        for (int mm = 1; mm <= 6; ++mm)
            for (int j = 1; j <= nfreq; ++j) {
                for (int d = 1; d <= nvd; ++d) {
                    const long o = 2L * ((d - 1) + static_cast<long>(nvd) * ((j - 1) + static_cast<long>(nfreq) * (mm - 1)));
                    yre[d - 1] = w.vtf(o + 1);
                    yim[d - 1] = w.vtf(o + 2);
                }
                int icheck = 0, e = 0;
                label = 1000 + mm;
                DLINT(yre, ore, xd, di, nvd, ndir, icheck, iw, e);
                if (e == 0) {
                    label = 2000 + mm;
                    DLINT(yim, oim, xd, di, nvd, ndir, icheck, iw, e);
                }
                if (e != 0) {
                    ierr = -1;
                    ERRLAB("TRADIR", label, iw, ierr);
                    return;
                }
                for (int d = 1; d <= ndir; ++d) {
                    // The source vtf has no vessel index, so the vessels receive equal motions,
                    // each in its own block of fairtf.
                    const long o = 2L * ((d - 1) + static_cast<long>(ndir) * ((j - 1) + static_cast<long>(nfreq) * ((mm - 1) + 6L * (v - 1))));
                    w.fairtf(o + 1) = ore[d - 1];
                    w.fairtf(o + 2) = oim[d - 1];
                }
            }
    }
    int e = 0;
    CREPMA(iprint, m, w, iw, e);
    if (e != 0) {
        ierr = -1;
        // After a full pass the label still holds 2006 from the last interpolation, so a failure
        // in CREPMA is reported under that number; the explicit 2006 covers the case where the
        // loops did not run.
        ERRLAB("TRADIR", label == 0 ? 2006 : label, iw, ierr);
        return;
    }
    if (iprint != 3) return;
    for (int d = 1; d <= ndir; ++d) {
        fio::write(iw, "(7X,A,F12.5)", "RPXYZ AT DIRECTION ", w.dirang(d));
        for (int j = 1; j <= nfreq; ++j) {
            fio::write(iw, "(7X,A,F12.5)", "RPXYZ AT FREQUENCY ", omega[j - 1]);
            for (int p = 1; p <= w.npres; ++p) {
                const long o = 2L * ((d - 1) + static_cast<long>(ndir) * ((p - 1) + static_cast<long>(w.npres) * (j - 1)));
                fio::write(iw, "(7X,I10,2F14.5)", p, w.up(o + 1), w.up(o + 2));
            }
        }
    }
}

// Carries the vessel's six motions over to the connected nodes as a rigid body and stores them by
// prescribed degree of freedom. It needs fairtf from TRADIR and the equation numbers from
// BUILDFEM.
void CREPMA(int iprint, FdModel& m, SeaWork& w, int iw, int& ierr) {
    // Prescribed degrees of freedom at nodes without a vessel, such as a fixed anchor, are not
    // visited below and keep this zero motion.
    w.up.fill(0.0);
    const int ndir = w.ndir, nfreq = w.nfreq, npres = w.npres;
    for (int n = 1; n <= w.nnod; ++n) {
        const int v = m.IVCON(n);
        if (v == 0) continue;
        const int nd = m.MPNDOF(n + 1) - m.MPNDOF(n);
        // Guards the indexing that follows: u holds six components, and FAIRPT and fairtf are
        // addressed by the vessel number. Both kinds of failure end in the same message.
        if (nd > 6 || v < 1 || v > std::max(w.nves, 0) || m.FAIRPT.size() < static_cast<std::size_t>(v)) {
            fio::write(iw, "()");
            fio::write(iw, "(A,I6)", " *** Too many dofs at intermediate node", n);
            ierr = -1;
            ERRLAB("CREPMA", 1000, iw, ierr);
            return;
        }
        double r[3];
        for (int k = 0; k < 3; ++k) r[k] = m.xnod(1 + k, n) - m.FAIRPT[static_cast<std::size_t>(v - 1)].origin[static_cast<std::size_t>(k)];
        for (int d = 1; d <= ndir; ++d)
            for (int j = 1; j <= nfreq; ++j) {
                double xi[6][2];
                for (int k = 0; k < 6; ++k) {
                    const long o = 2L * ((d - 1) + static_cast<long>(ndir) * ((j - 1) + static_cast<long>(nfreq) * (k + 6L * (v - 1))));
                    xi[k][0] = w.fairtf(o + 1);
                    xi[k][1] = w.fairtf(o + 2);
                }
                double u[6][2];
                for (int c = 0; c < 2; ++c) {
                    // Adds the small-angle rotation, theta x r, to the translation. With r = (50,
                    // 0, 10), a pitch of 0.1 adds 1.0 to the first component and takes 5.0 from
                    // the third. The arm r is real, so real and imaginary parts can be treated
                    // alike.
                    u[0][c] = xi[0][c] + xi[4][c] * r[2] - xi[5][c] * r[1];
                    u[1][c] = xi[1][c] + xi[5][c] * r[0] - xi[3][c] * r[2];
                    u[2][c] = xi[2][c] + xi[3][c] * r[1] - xi[4][c] * r[0];
                    for (int k = 3; k < 6; ++k) u[k][c] = xi[k][c];
                }
                for (int k = 1; k <= nd; ++k) {
                    // A negative entry -ce marks the degree of freedom as number ce among the
                    // prescribed ones. Other entries receive no motion here, and numbers beyond
                    // npres have no place in up.
                    const int q = m.MDOFEQ(m.MPNDOF(n) + k - 1);
                    if (q >= 0) continue;
                    const int ce = -q;
                    if (ce > npres) continue;
                    const long o = 2L * ((d - 1) + static_cast<long>(ndir) * ((ce - 1) + static_cast<long>(npres) * (j - 1)));
                    w.up(o + 1) = u[k - 1][0];
                    w.up(o + 2) = u[k - 1][1];
                    if (iprint >= 4)
                        fio::write(iw, "(A,5I6,2F15.5)", "*** INOD,IPDOF,IDIR,IW,IX,REAL,IMAG:", n, ce, d, j, k, u[k - 1][0],
                                   u[k - 1][1]);
                }
            }
    }
    if (iprint == 4) {
        int vmax = 0;
        for (int n = 1; n <= w.nnod; ++n) vmax = std::max(vmax, m.IVCON(n));
        fio::write(iw, "(7X,A,I5,A)", "NODE/VESSEL CONNECTION DATA FOR ", vmax, " VESSELS");
        fio::write(iw, "(7X,A)", "NODES WITH VESSEL CONNECTION");
        fio::write(iw, "(7X,A)", "        NODE      VESSEL");
        for (int n = 1; n <= w.nnod; ++n)
            if (m.IVCON(n) != 0) fio::write(iw, "(7X,2I11)", n, m.IVCON(n));
    }
}

// Prepares the phase and direction factors of the wave motion at the integration points. It needs
// the points and wave numbers of GENKIN, the directions as TRADIR leaves them, and tmat. Depth
// attenuation and frequency are not included, so whoever uses kin has to apply them.
void WAVKIN(const FdModel& m, SeaWork& w) {
    const int nip = w.nip, ndir = w.ndir, nfreq = w.nfreq;
    alloc(w.kin, 12L * nip * ndir * nfreq);
    alloc(w.phase, 2L * nip * ndir * nfreq);
    for (int i = 1; i <= nfreq; ++i)
        for (int d = 1; d <= ndir; ++d) {
            const double ct = std::cos(w.dirang(d)), st = std::sin(w.dirang(d));
            for (int p = 1; p <= nip; ++p) {
                // The phase is the wave number times the distance along the wave's direction of
                // travel. A wave number of 0 gives A = 0 and B = 1, not zero factors; the zero
                // attenuation from DEPATT is what removes such a wave.
                const double phi = w.wavnum(i) * (w.xp(p) * ct + w.yp(p) * st);
                const double A = std::sin(phi), B = std::cos(phi);
                const long base = static_cast<long>(p - 1) + static_cast<long>(nip) * ((d - 1) + static_cast<long>(ndir) * (i - 1));
                w.phase(2 * base + 1) = A;
                w.phase(2 * base + 2) = B;
                // Four global vectors of three components. The third equals the second and the
                // fourth is the first with its sign reversed: read as real and imaginary parts,
                // the second pair is the first times -i, a time derivative under exp(-i w t)
                // without the factor w. For phi = 0 and a heading along x they are (0, 0, 1), (1,
                // 0, 0), (1, 0, 0) and (0, 0, -1).
                double g[12] = {-ct * A, -st * A, B, ct * B, st * B, A, ct * B, st * B, A, ct * A, st * A, -B};
                const double* t = &m.tmat(1, w.ielp(p));
                // TRVEC6 turns two vectors at a time, so the twelve values take two calls with the
                // matrix of the point's own element.
                TRVEC6(g, t);
                TRVEC6(g + 6, t);
                for (int k = 0; k < 12; ++k) w.kin(12 * base + 1 + k) = g[k];
            }
        }
}

}  // namespace fdlines
