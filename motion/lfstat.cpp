// LF motion statistics at a point (LFSTAT) with the LF model store and the
// printouts of the model: force spectra, coefficient matrices, eigen system.
#include "motion/lfstat.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "dialogue/ask.hpp"
#include "environment/fmenv.hpp"
#include "environment/wavspc.hpp"
#include "frame/dvkerr.hpp"
#include "frame/geom.hpp"
#include "frame/prtcom.hpp"
#include "motion/covtrf.hpp"
#include "motion/lflinrz.hpp"
#include "motion/stats.hpp"
#include "platform/fio.hpp"
#include "model/run.hpp"
#include "model/syssta.hpp"
#include "model/vessel_dat.hpp"
#include "platform/fmath.hpp"

namespace motion {

namespace fio = plat::fio;

namespace {

// Gives the spread and the extremes of the LF motion at a point of the vessel from a linear model
// that is kept between calls. When a new model is asked for, LFSTAT empties LFMODEL, has FOSPLF
// fill the force spectra and LFLINRZ the coefficients and covariances, and lets the print helpers
// read them from there. In either case COVTRF then takes copies of the stored covariances to the
// point, and RAYMAX and, if the settings ask for it, EXTCTS derive the statistics. A stable model
// must therefore have been built for the same number of degrees of freedom before a call may reuse
// it.
const bool g_lfmodel_kept = model::keep_for_run(LFMODEL);

void blank(int u, int n = 1) {
    for (int i = 0; i < n; ++i) fio::write(u, "(A)", "");
}

// The LF force spectra, upper triangle (report file at IFILE 4 or more).
void print_spectra(int u, int n) {
    const auto& lf = LFMODEL;
    const int nf = static_cast<int>(lf.omlf.size());
    blank(u, 2);
    fio::write(u, "(A)", " POWER SPECTRA OF LF FORCE");
    // With three degrees of freedom the third index is the rotation, which the headings number 6:
    // Spec16 is element (1, 3).
    if (n == 3) {
        blank(u);
        fio::write(u, "(A,A)", " No. Omega   Spec11     Spec12     Spec16     ", "Spec22     Spec26     Spec66");
        for (int k = 1; k <= nf; ++k)
            fio::write(u, "(I4,F6.3,6E11.3)", k, lf.omlf(k), lf.sftot(k, 1, 1), lf.sftot(k, 1, 2), lf.sftot(k, 1, 3),
                       lf.sftot(k, 2, 2), lf.sftot(k, 2, 3), lf.sftot(k, 3, 3));
    } else if (n == 6) {
        static constexpr const char* heads[6] = {
            " No.    Omega       Spec11     Spec12     Spec13     Spec14     Spec15     Spec16",
            " No.    Omega     Spec22    Spec23    Spec24    Spec25    Spec26",
            " No.    Omega     Spec33    Spec34    Spec35    Spec36",
            " No.    Omega     Spec44    Spec45    Spec46",
            " No.    Omega     Spec55    Spec56",
            " No.    Omega     Spec66"};
        // Block j starts at the diagonal, so the blocks shrink from six columns to one.
        for (int j = 1; j <= 6; ++j) {
            blank(u);
            fio::write(u, "(A)", heads[j - 1]);
            for (int k = 1; k <= nf; ++k) {
                std::vector<float> vals;
                for (int l = j; l <= 6; ++l) vals.push_back(lf.sftot(k, j, l));
                fio::write(u, "(I4,F6.3,6E11.3)", k, lf.omlf(k), vals);
            }
        }
    }
}

// Writes one record per matrix row; the format has room for six values, the largest model size.
void print_matrix(int u, const plat::Array2<float>& a) {
    const int n = static_cast<int>(a.extent(1));
    for (int i = 1; i <= n; ++i) {
        std::vector<float> row;
        for (int j = 1; j <= static_cast<int>(a.extent(2)); ++j) row.push_back(a(i, j));
        fio::write(u, "(1X,6E13.5)", row);
    }
}

// The mass is an argument because it belongs to the vessel data, while damping and stiffness come
// from LFMODEL and must have been computed before.
void print_coefficients(int u, const plat::Array2<float>& mass) {
    blank(u, 3);
    fio::write(u, "(A)", "====== COEFFICIENT MATRICES OF LINEARIZED LF MODEL ======");
    blank(u);
    fio::write(u, "(A)", "             (Units: kg, N, s, m, rad)");
    blank(u, 2);
    fio::write(u, "(15X,A)", "  **** Mass matrix ***");
    blank(u);
    print_matrix(u, mass);
    blank(u);
    fio::write(u, "(15X,A)", " **** Damping matrix ***");
    blank(u);
    print_matrix(u, LFMODEL.damplin);
    blank(u);
    fio::write(u, "(15X,A)", "**** Stiffness matrix ***");
    blank(u);
    print_matrix(u, LFMODEL.stiflin);
}

void print_unstable(int u) {
    blank(u);
    fio::write(u, "(A)", " *** SYSTEM IS UNSTABLE ***");
}

void print_eigensystem(int u) {
    const auto& lf = LFMODEL;
    const int nm = static_cast<int>(lf.eigval.size());
    blank(u, 2);
    fio::write(u, "(12X,A)", "*** Eigenvalues ***");
    blank(u);
    for (int k = 1; k <= nm; ++k)
        fio::write(u, "(1X,I2,A,E12.5,A,E12.5,A)", k, ": (", lf.eigval(k).real(), ",", lf.eigval(k).imag(), ")");
    blank(u);
    blank(u, 2);
    fio::write(u, "(10X,A)", "*** Eigenvectors ***");
    blank(u, 2);
    // Three complex columns fit on a line, so 6 eigenvalues take two groups and 12 take four. The
    // division relies on their number being a multiple of 3.
    for (int g = 1; g <= nm / 3; ++g) {
        fio::write(u, "(2X,A,I2,A,I2)", "Columns ", 3 * g - 2, " - ", 3 * g);
        blank(u);
        for (int r = 1; r <= nm; ++r) {
            const auto e = [&](int c) { return lf.eigvec(r, c); };
            fio::write(u, "(I2,A,3(2X,A,F8.5,A,F8.5,A))", r, ":", "(", e(3 * g - 2).real(), ",  ", e(3 * g - 2).imag(),
                       ")", "(", e(3 * g - 1).real(), ",  ", e(3 * g - 1).imag(), ")", "(", e(3 * g).real(), ",  ",
                       e(3 * g).imag(), ")");
        }
        blank(u);
    }
}

// Sets the failure status along with the message, so LFSTAT can report and leave in one statement.
void report(int number, std::string_view text, int unit, int& istat) {
    frame::DVKERR("LFSTAT    ", number, text, 1, unit);
    istat = -1;
}

}  // namespace

// NC is the number of components wanted, from 0 to the length of STATE; 0 with NEWMODEL set only
// builds the model. NEWMODEL is cleared once a stable model is stored, and the caller should pass
// it back as it was left.
void LFSTAT(std::span<const int> units, int nc, bool& newmodel, bool print, float duration,
            std::span<const float> state, std::span<const float> point, std::span<const float> angles,
            std::span<float> sd, std::span<float> sig, std::span<float> xmax, std::span<float> tz,
            std::span<float> bw, std::span<float> fp, bool& stable, int& istat) {
    const int n = static_cast<int>(state.size());
    // The heading is the last entry of STATE; the test avoids reading the end of an empty one.
    const float heading = n > 0 ? state.back() : 0.0f;
    // Clearing comes before the checks, so a call that fails early leaves zeros and no results of
    // an earlier call. BW and FP are not cleared.
    for (auto out : {sd, sig, xmax, tz}) std::fill(out.begin(), out.end(), 0.0f);
    istat = 0;
    const int ifile = dialogue::VORNGET(3), iresu = dialogue::VORNGET(4);
    const frame::UnitList ul{units};
    const int prt = ul.screen(), rep = ul.report(), msg = ul.message();
    auto& vd = model::VESSEL_DAT;
    auto& lf = LFMODEL;
    if (vd.mass_present == 0 || !vd.mass.allocated() || vd.mass.extent(1) != n || vd.mass.extent(2) != n)
        return report(4, "There is no vessel mass", msg, istat);
    dialogue::UserPort user;
    const environment::WaveTable wt = environment::WAVSPC(user);
    const int nw = wt.has_waves() ? wt.nf() : 0;
    if (nw <= 0) return report(4, "Waves have not been specified", msg, istat);
    const bool wide = nc > 1;
    // For more than one component the Rayleigh loop below fills all n entries and not just NC:
    // with NC = 2 and n = 3 each list needs 3.
    const std::size_t need = wide ? static_cast<std::size_t>(n) : 1u;
    if (nc < 0 || nc > n || sd.size() < need || sig.size() < need || xmax.size() < need || tz.size() < need)
        return report(3, "Number of DOFS must be 3 or 6", msg, istat);

    if (newmodel) {
        // 4. A fresh store.
        const int nf = nw / 2;
        // The old model is lost from here on. If a later step fails, NEWMODEL is still true, so
        // the next call builds again and does not use a half-filled store.
        lf = LfmodelArea{};
        lf.omlf.allocate(nf);
        for (auto* a : {&lf.sfwave, &lf.sfwind, &lf.sftot}) a->allocate(nf, n, n);
        for (auto* a : {&lf.covpos, &lf.covvel, &lf.damplin, &lf.stiflin}) a->allocate(n, n);
        // The equations of motion are solved as a first-order system of displacements and
        // velocities, which doubles the number of eigenvalues.
        lf.eigval.allocate(2 * n);
        lf.eigvec.allocate(2 * n, 2 * n);
        lf.modinp.allocate(2 * n, n);
        // 5-6. Force spectra.
        FOSPLF(heading, lf.omlf.all(), lf.sftot, lf.sfwave, lf.sfwind, prt, istat, user);
        if (istat < 0) return;
        if (ifile >= 4) print_spectra(rep, n);
        // 7-8. Linearisation.
        dialogue::wr(1, 0, {" WAIT ........ (linearizing LF model) ....."});
        LFLINRZ(state, lf.sftot, lf.omlf.all(), vd.mass, lf.damplin, lf.stiflin, lf.eigval, lf.eigvec, lf.modinp,
                lf.covpos, lf.covvel, stable, prt, istat);
        // Only a negative status stops; at the iteration limit LFLINRZ returns +1 with usable
        // results, and the work goes on.
        if (istat < 0) return;
        // 9. Printouts of the new model.
        if (print && iresu > 0) print_coefficients(prt, vd.mass);
        if (!stable) print_unstable(prt);
        int ians = 0;
        if (print) {
            istat = dialogue::yesno("Write to file ?", 0, ians);
            if (ians == 1 && ifile > 0) print_coefficients(rep, vd.mass);
        }
        // The warning goes to the report as well as to the screen, whether or not printing was
        // asked for.
        if (!stable) print_unstable(rep);
        if (print) {
            istat = dialogue::yesno("Show eigensystem ?", 0, ians);
            // The question about the file comes only after the eigen system has been shown on the
            // screen.
            if (ians == 1 && iresu > 0) {
                print_eigensystem(prt);
                istat = dialogue::yesno("Write to file ?", 0, ians);
                if (ians == 1 && ifile > 0) print_eigensystem(rep);
            }
        }
        // 10.
        if (!stable) return;
        newmodel = false;
        if (nc <= 0) return;
    } else {
        // Only a stable model clears NEWMODEL, so a stored one that is being reused was stable.
        stable = true;
    }
    // 11. The covariances at the point.
    plat::Array2<float> p = lf.covpos, v = lf.covvel;
    int st = 0;
    // P and V are copies, which keeps the stored covariances at their own reference for the next
    // point.
    COVTRF(point, angles, p, st);
    if (st >= 0) COVTRF(point, angles, v, st);
    if (st < 0) return report(3, "Number of DOFS must be 3 or 6", msg, istat);
    istat = 0;
    // 12-13. Standard deviations and Rayleigh statistics.
    for (int k = 1; k <= nc; ++k) sd[static_cast<std::size_t>(k - 1)] = std::sqrt(std::fabs(p(k, k)));
    const auto& ss = model::SYSSTA;
    const int kmax = wide ? n : 1;
    for (int k = 1; k <= kmax; ++k) {
        const auto u = static_cast<std::size_t>(k - 1);
        // The diagonal elements are the displacement and velocity variances of one component at
        // the point.
        RAYMAX(ss(model::SS_MAXKIND), ss.quantile, p(k, k), v(k, k), duration, sig[u], xmax[u],
               tz[u]);
    }
    // 14-15. Non-Rayleigh extremes.
    if (ss(model::SS_LF_RAYLEIGH) == 1) return;
    std::vector<float> tot(static_cast<std::size_t>(n)), drf(tot), wnd(tot), cur(tot), fix(tot);
    environment::FMENV(tot, drf, wnd, cur, fix, state, msg, istat, user);
    if (istat < 0) return;
    // The direction is taken from the first two components of DRF alone, so FMENV must have
    // succeeded before this line.
    const float beta = frame::DIRANG(drf[1], drf[0]);
    const LfSystem lfsys{vd.mass, lf.damplin, lf.stiflin, lf.eigval, lf.eigvec, lf.modinp, lf.sfwave, lf.sfwind,
                         lf.omlf.all()};
    // SD and XMAX already hold the values found above when they are handed over, so this call has
    // to stay last.
    EXTCTS(prt, nc, lfsys, point, angles, sd, duration, beta, state, xmax, bw, fp, istat, user);
}

}  // namespace motion
