// Non-Rayleigh LF extremes per motion component (EXTCTS) and the response
// bandwidth from an adaptive frequency sweep of the LF transfer function
// (RSPBND).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "frame/dialogue_port.hpp"
#include "frame/dvkerr.hpp"
#include "frame/prtcom.hpp"
#include "motion/covtrf.hpp"
#include "motion/lfstat.hpp"
#include "motion/stats.hpp"
#include "platform/fio.hpp"
#include "platform/lapack.hpp"
#include "model/syssta.hpp"
#include "platform/fmath.hpp"

namespace motion {

namespace fio = plat::fio;
using cfloat = std::complex<float>;

// Sweeps upward in frequency, solves the LF system at each step and integrates the magnitude a of
// each component's response spectrum and its square; BR is the squared first integral over the
// second. PEAK is only ever raised, so the caller must set it beforehand, and FP is written only
// when PEAK rises. A non-zero return is the solver's code and leaves BR unset.
int RSPBND(const plat::Array2<float>& m, const plat::Array2<float>& b, const plat::Array2<float>& k,
           const plat::Array3<float>& s, std::span<const float> omlf, const CVector& eigval, int nc,
           std::span<float> br, std::span<float> fp, std::span<float> peak) {
    const int n = static_cast<int>(m.extent(1));
    const int nf = static_cast<int>(omlf.size());
    // 1-3. Resonance bands of the lightly damped modes, sorted, overlaps split.
    struct Band {
        float w0, lo, hi;
    };
    std::vector<Band> bands;
    float wmin = 1.0e10f, wmax = 0.0f;
    const int ne = static_cast<int>(eigval.size());
    for (int p = 1; p <= ne; ++p) {
        const cfloat l = eigval(p);
        // A real eigenvalue has no resonance peak; it only widens the frequency range to be swept.
        if (l.imag() == 0.0f) {
            const float a = std::fabs(l.real());
            wmin = std::min(wmin, a);
            wmax = std::max(wmax, a);
        } else if (p % 2 == 1) {
            // One member of a conjugate pair is enough, which relies on pairs starting at odd
            // positions.
            const auto a = static_cast<float>(std::abs(std::complex<double>(l)));
            wmin = std::min(wmin, a);
            wmax = std::max(wmax, a);
            // The ratio of real part to modulus is the damping ratio. A zero modulus counts as
            // fully damped, which avoids the division and keeps the mode out of the bands.
            const float zeta = a > 0.0f ? std::fabs(l.real()) / a : 1.0f;
            // The limit of 0.1 also keeps the lower root real: at 0.1 its argument is still about
            // 0.65. A ratio of 0.05 gives a band from about 0.91 to 1.08 times the modal
            // frequency.
            if (zeta < 0.1f)
                bands.push_back({a, a * std::sqrt(1.0f - 3.4641016f * zeta), a * std::sqrt(1.0f + 3.4641016f * zeta)});
        }
    }
    const int nb = static_cast<int>(bands.size());
    // The sweep walks through the bands once with a rising index, so they must be in ascending
    // order of frequency.
    for (int i = 0; i + 1 < nb; ++i)
        for (int j = i + 1; j < nb; ++j)
            if (bands[static_cast<std::size_t>(i)].w0 > bands[static_cast<std::size_t>(j)].w0)
                std::swap(bands[static_cast<std::size_t>(i)], bands[static_cast<std::size_t>(j)]);
    for (int i = 0; i + 1 < nb; ++i) {
        auto& b1 = bands[static_cast<std::size_t>(i)];
        auto& b2 = bands[static_cast<std::size_t>(i + 1)];
        // Neighbours that overlap meet at the geometric mean of the two edges: an upper edge of
        // 1.0 and a lower edge of 0.81 both become 0.9. No frequency is then swept twice.
        if (b1.hi > b2.lo) b1.hi = b2.lo = std::sqrt(b1.hi * b2.lo);
    }
    // 4. Range.
    const float wstart = wmin / 10.0f;
    // The sweep does not run past the last tabulated force frequency; with an empty table only the
    // modal limit counts.
    const float wend = nf > 0 ? std::min(10.0f * wmax, omlf[static_cast<std::size_t>(nf - 1)]) : 10.0f * wmax;
    // Per-component sums.
    std::vector<double> i1(static_cast<std::size_t>(nc), 0.0), i2(static_cast<std::size_t>(nc), 0.0);
    std::vector<float> aprev(static_cast<std::size_t>(nc), 0.0f);
    std::vector<cfloat> z(static_cast<std::size_t>(n * n)), h(static_cast<std::size_t>(n * n)),
        sm(static_cast<std::size_t>(n * n)), t(static_cast<std::size_t>(n * n));
    std::vector<int> ipiv(static_cast<std::size_t>(n));
    const auto ix = [n](int i, int j) { return static_cast<std::size_t>((i - 1) + (j - 1) * n); };
    // The table search resumes where the last call stopped and never goes back, so evaluate
    // expects rising frequencies.
    int jsearch = 1;
    const auto evaluate = [&](float w, float step) {
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) {
                // Z is the dynamic stiffness K - w²M + iwB. H starts as the identity and the
                // solver overwrites it with the inverse of Z, the transfer function; both are
                // therefore rebuilt for each frequency.
                z[ix(i, j)] = cfloat(k(i, j) - w * w * m(i, j), w * b(i, j));
                h[ix(i, j)] = i == j ? cfloat(1.0f, 0.0f) : cfloat{};
            }
        const int info = plat::lapack::CGESV(n, n, z, n, ipiv, h, n);
        if (info != 0) return info;
        // Force matrix, linear between the tabulated frequencies.
        while (jsearch <= nf && omlf[static_cast<std::size_t>(jsearch - 1)] <= w) ++jsearch;
        const int j = std::min(jsearch, nf);
        for (int p = 1; p <= n; ++p)
            for (int q = 1; q <= n; ++q) {
                float v = 0.0f;
                if (nf >= 1) {
                    // Outside the table the nearest end row is held constant. The test on j also
                    // keeps the row j - 1 below from falling before the table.
                    if (j == 1 || jsearch > nf) {
                        v = s(j, p, q);
                    } else {
                        const float w0 = omlf[static_cast<std::size_t>(j - 2)], w1 = omlf[static_cast<std::size_t>(j - 1)];
                        // Between rows the weight belongs to the upper one: w = 0.25 between 0.2
                        // and 0.4 gives 0.25 of the upper row and 0.75 of the lower.
                        const float wt = (w - w0) / (w1 - w0);
                        v = wt * s(j, p, q) + (1.0f - wt) * s(j - 1, p, q);
                    }
                }
                sm[ix(p, q)] = cfloat(v, 0.0f);
            }
        for (int p = 1; p <= n; ++p)
            for (int q = 1; q <= n; ++q) {
                cfloat sum{};
                for (int l = 1; l <= n; ++l) sum += h[ix(p, l)] * sm[ix(l, q)];
                t[ix(p, q)] = sum;
            }
        for (int c = 1; c <= nc; ++c) {
            cfloat sxx{};
            // Only the diagonal of H S H* is needed, so the second product is formed for each
            // component alone instead of as a full matrix.
            for (int l = 1; l <= n; ++l) sxx += t[ix(c, l)] * std::conj(h[ix(c, l)]);
            const auto a = static_cast<float>(std::abs(std::complex<double>(sxx)));
            const auto u = static_cast<std::size_t>(c - 1);
            if (a > peak[u]) {
                peak[u] = a;
                fp[u] = w;
            }
            // Trapezoidal rule: the caller passes half the frequency interval as step. Because
            // aprev starts at zero, the first interval rises from zero response.
            i1[u] += static_cast<double>((a + aprev[u]) * step);
            i2[u] += static_cast<double>((a * a + aprev[u] * aprev[u]) * step);
            aprev[u] = a;
        }
        return 0;
    };
    // 5. The sweep.
    constexpr float R0 = 1.1220185f;
    // Starting one ratio below wstart makes the first evaluated frequency wstart itself. Twenty
    // steps of R0 multiply the frequency by ten.
    float wprev = wstart / R0, r = R0;
    int bi = 0;
    bool in_band = false, last = false;
    // Steps are multiplicative, so a zero starting frequency would stay zero, and then only this
    // count ends the sweep.
    for (int guard = 0; guard < 100000; ++guard) {
        float w = r * wprev;
        const auto clip = [&] {
            // The end frequency itself is still evaluated, and the flag stops the loop after it.
            if (w > wend) {
                w = wend;
                last = true;
            }
        };
        bool exit_test = false;
        if (in_band) {
            clip();
            exit_test = true;
        } else if (bi < nb && w > bands[static_cast<std::size_t>(bi)].lo) {
            const auto& bd = bands[static_cast<std::size_t>(bi)];
            in_band = true;
            // Inside a band the step is refined so that ten equal ratios lead from the lower to
            // the upper edge. The step that crossed the lower edge is pulled back onto it, so the
            // fine steps start exactly there.
            r = std::pow(bd.hi / bd.lo, 0.1f);
            w = bd.lo;
            clip();
            exit_test = true;
        } else {
            clip();
        }
        // The half-step margin lets the point meant for the upper edge be evaluated even if
        // rounding puts it slightly beyond. A point further out is dropped, and the coarse steps
        // resume from the edge itself. Reading the band here is valid because exit_test is set
        // only while a band is active.
        if (exit_test && w > bands[static_cast<std::size_t>(bi)].hi + 0.5f * (w - wprev)) {
            wprev = bands[static_cast<std::size_t>(bi)].hi;
            r = R0;
            ++bi;
            in_band = false;
            continue;
        }
        if (const int info = evaluate(w, 0.5f * (w - wprev)); info != 0) return info;
        if (last) break;
        wprev = w;
    }
    for (int c = 0; c < nc; ++c) {
        const auto u = static_cast<std::size_t>(c);
        // A flat response of 2 over a width of 0.3 gives 0.6² / 1.2 = 0.3, its own width. A
        // component without response gets 0 instead of a division by zero.
        br[u] = i2[u] == 0.0 ? 0.0f : static_cast<float>(i1[u] * i1[u] / i2[u]);
    }
    return 0;
}

// Splits the LF motion into a Gaussian wind part and a slow-drift part, finds an extreme for each
// and combines them. The wind variance comes from the modal covariances; the drift variance is
// what remains of SDTOT. STATE serves only for its length, which sets the number of degrees of
// freedom.
void EXTCTS(int msgunit, int nc, const LfSystem& m, std::span<const float> point, std::span<const float> angles,
            std::span<const float> sdtot, float duration, float beta, std::span<const float> state,
            std::span<float> xmax, std::span<float> bw, std::span<float> fp, int& istat,
            const frame::DialoguePort& user) {
    const int n = static_cast<int>(state.size());
    const int ifile = user.level(frame::port_words::file_print_level);
    // RSPBND only raises these peaks, so they must start at zero. The size is held at zero or more
    // because nc has not been checked yet.
    std::vector<float> peak(static_cast<std::size_t>(std::max(nc, 0)), 0.0f);
    istat = 0;
    const auto fail = [&](int number, const std::string& text) {
        istat = -1;
        frame::DVKERR("EXTCTS", number, text, 1, msgunit);
    };
    const auto with_n = [&](std::string_view head, int v) {
        std::string rec(79, ' ');
        (void)fio::write_str(rec, "(A,I3)", head, v);
        while (!rec.empty() && rec.back() == ' ') rec.pop_back();
        return rec;
    };
    // Every later loop indexes the spans and matrix diagonals up to nc, so this test must come
    // before them. It refuses 4 and 5, and accepts 6 only when n is 6.
    if ((nc != 1 && nc != 2 && nc != 3 && nc != 6) || nc > n || (n != 3 && n != 6) ||
        static_cast<int>(xmax.size()) < nc || static_cast<int>(bw.size()) < nc || static_cast<int>(fp.size()) < nc ||
        static_cast<int>(sdtot.size()) < nc)
        return fail(1, with_n("Impermissible number of motions:", nc));
    const int nm = 2 * n, nf = static_cast<int>(m.omlf.size());
    // Working copies, because MODTRF and SPCTRF change their arguments while the caller's system
    // must stay at the vessel origin.
    plat::Array2<float> mw = m.mass, bwm = m.damp, kw = m.stif;
    plat::Array3<float> sw = m.sfwave;
    // 3. Covariances of the wind response.
    CMatrix cm(nm, nm);
    MODCOV(m.eigval, m.modinp, m.sfwind, m.omlf, cm);
    CMatrix vc(nm, nm);
    for (int a = 1; a <= nm; ++a)
        for (int j = 1; j <= nm; ++j) {
            cfloat sum{};
            // The modal covariance becomes a physical one as V C V*, with V the eigenvectors. This
            // loop forms V C and the next one completes the product.
            for (int l = 1; l <= nm; ++l) sum += m.eigvec(a, l) * cm(l, j);
            vc(a, j) = sum;
        }
    plat::Array2<float> p(n, n), q(n, n);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            cfloat sp{}, sq{};
            for (int l = 1; l <= nm; ++l) {
                sp += vc(i, l) * std::conj(m.eigvec(j, l));
                sq += vc(n + i, l) * std::conj(m.eigvec(n + j, l));
            }
            // The first n rows of the eigenvectors give the covariance of the motions, the last n
            // that of their velocities. RAYMAX needs both variances.
            p(i, j) = sp.real();
            q(i, j) = sq.real();
        }
    // 4. To the point and direction.
    int st = 0;
    COVTRF(point, angles, p, st);
    if (st >= 0) COVTRF(point, angles, q, st);
    if (st < 0) return fail(2, with_n("From COVTRF: Number of degrees of freedom:", n));
    // 5. Gaussian (wind) extremes.
    const auto& ss = model::SYSSTA;
    const int kind = ss(model::SS_MAXKIND);
    std::vector<float> xg(static_cast<std::size_t>(n), 0.0f);
    for (int c = 1; c <= nc; ++c) {
        float sg = 0.0f, tz = 0.0f;
        RAYMAX(kind, ss.quantile, p(c, c), q(c, c), duration, sg, xg[static_cast<std::size_t>(c - 1)],
               tz);
    }
    // 6. The model and the slow-drift spectra moved to the point.
    const auto big = [](std::span<const float> v) {
        return std::any_of(v.begin(), v.end(), [](float x) { return std::fabs(x) > 1.0e-4f; });
    };
    // Offsets and angles up to 1.0e-4 in size leave the model and spectra as they are, whereas
    // COVTRF above acts on any non-zero value.
    if (big(point) || big(angles)) {
        st = 0;
        MODTRF(point, angles, mw, bwm, kw, st);
        if (st < 0) return fail(3, with_n("From MODTRF: Number of degrees of freedom:", n));
        SPCTRF(point, angles, sw, st);
        if (st < 0) return fail(5, with_n("From SPCTRF: Number of degrees of freedom:", n));
    }
    // 7. Force bandwidths.
    std::vector<float> bf(static_cast<std::size_t>(nc)), col(static_cast<std::size_t>(nf));
    for (int c = 1; c <= nc; ++c) {
        for (int i = 1; i <= nf; ++i) col[static_cast<std::size_t>(i - 1)] = sw(i, c, c);
        bf[static_cast<std::size_t>(c - 1)] = SPCBWD(nf, m.omlf, col);
    }
    // 8. The response sweep.
    std::vector<float> br(static_cast<std::size_t>(nc), 0.0f);
    if (RSPBND(mw, bwm, kw, sw, m.omlf, m.eigval, nc, br, fp, peak) != 0)
        return fail(4, "Singularity in LF-motion transfer function");
    // BW is filled only after the sweep has succeeded, so a singular system leaves the caller's
    // values in place.
    for (int c = 0; c < nc; ++c) bw[static_cast<std::size_t>(c)] = br[static_cast<std::size_t>(c)];
    // 9-10. Missing force bandwidths and the ratios.
    float mean = 0.0f;
    for (float v : bf) mean += v;
    mean /= static_cast<float>(nc);
    // A component without a force bandwidth takes the mean over all nc, zeros included: 0.2, 0,
    // 0.4 becomes 0.2, 0.2, 0.4. If all are zero they stay zero.
    for (float& v : bf)
        if (v == 0.0f) v = mean;
    std::vector<float> ratio(static_cast<std::size_t>(nc));
    // A zero force bandwidth gives ratio 0. A zero response bandwidth gives a huge ratio instead
    // of a division by zero, and the limit of 80 below then takes over.
    for (std::size_t c = 0; c < static_cast<std::size_t>(nc); ++c)
        ratio[c] = bf[c] == 0.0f ? 0.0f : (br[c] == 0.0f ? 1.0e10f : bf[c] / br[c]);
    // 11. Slow-drift extremes.
    const int report = frame::UNITNO.report_unit();
    std::vector<float> xd(static_cast<std::size_t>(n), 0.0f);
    for (int c = 1; c <= nc; ++c) {
        const auto u = static_cast<std::size_t>(c - 1);
        // A response bandwidth of 0.02 over a duration of 10800 gives about 68.8 maxima. The floor
        // of 2 covers narrow or absent responses.
        const float nmax = std::max(br[u] * 2.0f * duration / plat::fm::two_pi_f, 2.0f);
        const float rk = std::min(ratio[u], 80.0f);
        if (ifile >= 3) {
            fio::write(report, "(A)", "");
            fio::write(report, "(A)", "");
            fio::write(report, "(A)", " ********************************************");
            fio::write(report, "(A,I12)", "   Motion component     :", c);
            fio::write(report, "(A,F12.2)", "   Number of LF maxima  :", nmax);
            fio::write(report, "(A,F12.4)", "   Bandwidth of force   :", bf[u]);
            fio::write(report, "(A,F12.4)", "   Bandwidth of response:", br[u]);
            fio::write(report, "(A,F12.3)", "   Bandwidth ratio      :", rk);
            fio::write(report, "(A)", " ********************************************");
        }
        const float s2 = sdtot[u] * sdtot[u];
        // Variances of the two parts add up, so the wind share is taken off: a total deviation of
        // 2.5 and a wind variance of 2.25 leave 6.25 - 2.25 = 4, hence sigma 2. This holds only if
        // SDTOT refers to the same point and direction as p. The absolute value keeps the root
        // real.
        const float sigma = std::sqrt(std::fabs(s2 - p(c, c)));
        xd[u] = NRAYMX(kind, ss.quantile, sigma, nmax, rk);
        if (nc == 1) {
            // Turns the number of maxima back into a mean frequency, so that w²sigma² is the
            // velocity variance RAYMAX expects and both estimates share the same count.
            const float w = plat::fm::two_pi_f * nmax / duration;
            float sg = 0.0f, xr = 0.0f, tz = 0.0f;
            RAYMAX(kind, ss.quantile, sigma * sigma, w * w * sigma * sigma, duration, sg, xr, tz);
            const float a1 = angles.empty() ? 0.0f : angles[0];
            // The departure from the Rayleigh extreme is weighted by the cosine between beta and
            // the motion direction. With xr = 6 and xd = 8 the result is 8 when they agree, 6 at
            // right angles and 4 when opposed.
            xd[u] = xr + std::cos(beta - a1) * std::fabs(xd[u] - xr);
        }
    }
    // 12. Combined extremes.
    for (std::size_t c = 0; c < static_cast<std::size_t>(nc); ++c) xmax[c] = std::sqrt(xd[c] * xd[c] + xg[c] * xg[c]);
}

}  // namespace motion
