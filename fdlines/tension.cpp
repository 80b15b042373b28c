// Tension statistics of the line model: the tension transfer function at
// each element's first end (CALFOR), its response spectrum in the wind sea,
// the spectral moments (SPMOM) and the standard deviation, significant value,
// extreme value and zero-crossing period at every node (PRINFD_DVK).
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "fdlines/sea.hpp"
#include "fdlines/util.hpp"
#include "frame/dvkerr.hpp"
#include "motion/stats.hpp"
#include "platform/fio.hpp"
#include "model/syssta.hpp"
#include "platform/fmath.hpp"

namespace fdlines {

namespace fio = plat::fio;

// Trapezoidal rule on the products w^k s, formed at both ends of a step and then averaged, so
// uneven steps are allowed. With w = 1, 2 and s = 2, 2 the step gives m0 = 2, m1 = 3, m2 = 5 and
// m4 = 17. Fewer than two points leave all moments zero. S and W must hold N values, as no size is
// checked here.
void SPMOM(std::span<const double> s, std::span<const double> w, int n, double& m0, double& m1, double& m2,
           double& m4) {
    m0 = m1 = m2 = m4 = 0.0;
    if (n < 2) return;
    for (int i = 0; i + 1 < n; ++i) {
        const double d = w[i + 1] - w[i];
        const double a = w[i], b = w[i + 1];
        m0 += 0.5 * (s[i] + s[i + 1]) * d;
        m1 += 0.5 * (a * s[i] + b * s[i + 1]) * d;
        m2 += 0.5 * (a * a * s[i] + b * b * s[i + 1]) * d;
        m4 += 0.5 * (a * a * a * a * s[i] + b * b * b * b * s[i + 1]) * d;
    }
}

// Fills w.resp for element E at end K: per frequency, the end's first stiffness row times the
// nodal displacements gives a complex force per direction, and the root of the summed squares goes
// into the first slot of the block.
void CALFOR(FdModel& m, SeaWork& w, int e, int k, int iw, int& ierr) {
    ierr = 0;
    const int na = m.MELND(m.MPELND(e)), nb = m.MELND(m.MPELND(e + 1) - 1);
    const int d1 = m.MPNDOF(nb) - m.MPNDOF(na);
    const int nedof = d1 + m.MPNDOF(nb + 1) - m.MPNDOF(nb);
    const int ne = m.IFDSOL.nnodis == 3 ? 6 : 12;
    const int ndirf = std::min(m.IFDSOL.ndir_zdisp, w.ndir), ndirs = std::min(m.IFDSOL.nresp_wind, w.ndir);
    const int nper = m.IFDSOL.nresp > 0 ? m.IFDSOL.nresp : 6;
    // Row (k - 1) d1 + 1 of the element's transformed stiffness, ne x ne per element.
    const double* F = m.ektr.data() + (static_cast<long>(ne) * ne * (e - 1) + static_cast<long>(ne) * ((k - 1) * d1));
    // w.resp is shared by all elements; clearing it removes the last element's values and leaves
    // zero in the slots that are not formed.
    std::fill(w.resp.begin(), w.resp.end(), 0.0);
    std::vector<double> re(nedof), im(nedof), tre(std::max(ndirf, 1)), tim(std::max(ndirf, 1));
    auto dotblk = [&](const double* b) {
        // The block length is capped by nedof, so 5 freedoms give 5 terms, and more than 12 are
        // cut at 12.
        const int n = nedof < 4 ? 3 : nedof < 7 ? 6 : nedof <= 9 ? 9 : 12;
        double s = 0.0;
        for (int i = 0; i < std::min(n, nedof); ++i) s += F[i] * b[i];
        return s;
    };
    for (int j = 1; j <= w.nfreq; ++j) {
        for (int d = 1; d <= ndirf; ++d) {
            int pos = 0;
            for (int node : {na, nb}) {
                const int cnt = node == na ? d1 : m.MPNDOF(nb + 1) - m.MPNDOF(nb);
                for (int i = 0; i < cnt; ++i) {
                    // Index of a complex number, freedom fastest, then direction, then frequency;
                    // the real part sits at 2z - 1 and the imaginary part at 2z. With ndof = 6,
                    // ndir = 2, freedom 1, d = 2 and j = 3, z = 1 + 6 (1 + 4) = 31, so elements 61
                    // and 62 are read.
                    const long z = (m.MPNDOF(node) + i) + static_cast<long>(w.ndof) * ((d - 1) + static_cast<long>(w.ndir) * (j - 1));
                    re[pos] = w.zdisp(2 * z - 1);
                    im[pos] = w.zdisp(2 * z);
                    ++pos;
                }
            }
            tre[d - 1] = dotblk(re.data());
            tim[d - 1] = dotblk(im.data());
        }
        double* blk = &w.resp(static_cast<long>(nper) * (j - 1) + 1);
        if (ndirs > 0) {
            // DIRSPC: the sum of the squared moduli over the directions (the
            // direction weights are in ZDISP already); only the tension is formed.
            double a = 0.0;
            for (int d = 1; d <= std::min(ndirs, ndirf); ++d) a += tre[d - 1] * tre[d - 1] + tim[d - 1] * tim[d - 1];
            blk[0] = a;
        }
        for (int r = 0; r < nper; ++r) {
            double v = blk[r];
            if (v < 0.0) {
                if (-v > static_cast<double>(1.0e-5f)) {
                    fio::write(iw, "(3X,A)", "** WARNING ** CALFOR: SQUARE ROOT OF A NEGATIVE");
                    fio::write(iw, "(3X,A,E12.5,A)", "NUMBER = ", v, ". USING THE ABSOLUTE VALUE");
                }
                v = -v;
            }
            blk[r] = std::sqrt(v);
        }
    }
}

// Works in two passes: first the node arrays nw1 to nw3 from w.sauto, then the tension results
// element by element through CALFOR, SPMOM and RAYMAX. OMEGA must ascend, and OMEGA and WSPEC need
// a value for each frequency.
void PRINFD_DVK(FdModel& m, SeaWork& w, std::span<float> sd, std::span<float> sig, std::span<float> xmax,
                std::span<float> tz, float duration, int iopt, std::span<const double> omega,
                std::span<const double> wspec, int iw, int& ierr) {
    ierr = 0;
    const int nfreq = m.IFDSOL.nfreq, nnod = w.nnod;
    std::vector<double> f1, f2, f3, st;
    try {
        f1.resize(nfreq);
        f2.resize(nfreq);
        f3.resize(nfreq);
        st.resize(nfreq);
    } catch (const std::bad_alloc&) {
        ierr = -1;
        frame::DVKERR("PRINFD_DVK", 1, "Memory allocation failed", 1, iw);
        return;
    }
    if (sd.size() < static_cast<std::size_t>(nnod) || sig.size() < static_cast<std::size_t>(nnod) ||
        xmax.size() < static_cast<std::size_t>(nnod) || tz.size() < static_cast<std::size_t>(nnod)) {
        ierr = -1;
        ERRLAB("PRINFD_DVK", 7100, iw, ierr);
        return;
    }
    plat::Array1<double>* nodearr[3] = {&w.nw1, &w.nw2, &w.nw3};
    std::vector<double>* fw[3] = {&f1, &f2, &f3};
    for (int i = 1; i <= nnod; ++i)
        for (int c = 1; c <= 3; ++c) {
            // Node runs fastest in sauto, then frequency, then component.
            for (int f = 1; f <= nfreq; ++f)
                (*fw[c - 1])[f - 1] = w.sauto(i + static_cast<long>(nnod) * ((f - 1) + static_cast<long>(nfreq) * (c - 1)));
            double v = 0.0;
            // IOPT governs only these integrals; from 2 on it needs an odd nfreq of at least 3, or
            // the routine ends here. The tension moments use the trapezoidal rule whatever IOPT
            // is.
            INTSP(*fw[c - 1], omega, v, iopt, nfreq, iw, ierr);
            if (ierr < 0) {
                ERRLAB("PRINFD_DVK", 7100, iw, ierr);
                return;
            }
            (*nodearr[c - 1])(i) = std::sqrt(std::max(v, 0.0));
        }
    // Must follow the same rule as in CALFOR, since it is the stride between the frequency blocks
    // of w.resp.
    const int nper = m.IFDSOL.nresp > 0 ? m.IFDSOL.nresp : 6;
    for (int e = 1; e <= w.nel; ++e) {
        CALFOR(m, w, e, 1, iw, ierr);
        if (ierr != 0) {
            ERRLAB("PRINFD_DVK", 7100, iw, ierr);
            return;
        }
        for (int j = 1; j <= nfreq; ++j) {
            const double t = w.resp(static_cast<long>(nper) * (j - 1) + 1);
            // The response spectrum is the squared modulus times the wave spectrum: t = 2 and
            // wspec = 3 give 12.
            st[j - 1] = t * t * wspec[j - 1];
        }
        double m0, m1, m2, m4;
        SPMOM(st, omega, nfreq, m0, m1, m2, m4);
        // Results are stored at the element's first node, the end that K = 1 selects.
        const int n = m.MELND(m.MPELND(e));
        sd[n - 1] = static_cast<float>(std::sqrt(m0));
        float s = 0.0f, x = 0.0f, t = 0.0f;
        motion::RAYMAX(model::SYSSTA(model::SS_MAXKIND), model::SYSSTA.quantile, static_cast<float>(m0),
                       static_cast<float>(m2), duration, s, x, t);
        sig[n - 1] = s;
        xmax[n - 1] = x;
        tz[n - 1] = t;
    }
    // The last node takes the values of the node numbered before it, so this must come after the
    // element loop.
    if (nnod >= 2) {
        sd[nnod - 1] = sd[nnod - 2];
        sig[nnod - 1] = sig[nnod - 2];
        xmax[nnod - 1] = xmax[nnod - 2];
        tz[nnod - 1] = tz[nnod - 2];
    }
}

}  // namespace fdlines
