// The fast paths of the line solution against the plain ones, bit for bit:
// the complex division without the runtime's call against the runtime's
// division over values from far below to far above the range it takes over;
// the batch of frequencies solved side by side (in lanes of two and, where
// the processor has them, four) against DYNMAT, COMSOL, DINORE and PRISPC of
// each frequency on an assembled line with random damping and loads; and the
// lanes that the batch leaves to the plain path (a zero pivot, a value out
// of its range, a NaN in a solution or in a spectrum).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "fdlines/batch.hpp"
#include "fdlines/cdiv.hpp"
#include "fdlines/matlib.hpp"
#include "fdlines/sea.hpp"
#include "line_fixture.hpp"

namespace {

using cplx = std::complex<double>;

bool same_bits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }
bool same_bits(cplx a, cplx b) {
    // Two NaN parts are the same result, whatever their payloads.
    auto eq = [](double x, double y) { return same_bits(x, y) || (std::isnan(x) && std::isnan(y)); };
    return eq(a.real(), b.real()) && eq(a.imag(), b.imag());
}

TEST(ComplexDivision, DivisorGivesTheRuntimesBitsFromTinyToHugeValues) {
    std::mt19937_64 r(7);
    auto val = [&]() {
        const int k = static_cast<int>(r() % 40);
        if (k == 0) return 0.0;
        if (k == 1) return -0.0;
        if (k == 2) return std::numeric_limits<double>::infinity();
        if (k == 3) return std::numeric_limits<double>::quiet_NaN();
        if (k == 4) return std::numeric_limits<double>::denorm_min() * static_cast<double>(1 + r() % 1000);
        const double m = std::ldexp(1.0 + static_cast<double>(r() % 1000000) / 1.0e6, static_cast<int>(r() % 480) - 240);
        return (r() & 1) != 0 ? -m : m;
    };
    long fast = 0;
    for (int i = 0; i < 1000000; ++i) {
        cplx d(val(), val());
        if (r() % 5 == 0) d = cplx(d.real(), (r() & 1) != 0 ? d.real() : -d.real());  // equal parts
        cplx a(val(), val());
        if (r() % 5 == 0) {
            // A numerator whose formula cancels: a + b c/d close to zero.
            const double ratio = std::fabs(d.real()) < std::fabs(d.imag()) ? d.real() / d.imag() : d.imag() / d.real();
            a = cplx(a.real(), -a.real() * ratio);
        }
        volatile double vr = d.real();  // the runtime's division, not a folded one
        const cplx ref = a / cplx(vr, d.imag());
        const cplx got = fdlines::Divisor(d).divide(a);
        fast += std::fabs(d.real()) > 1e-50 && std::fabs(d.real()) < 1e50;
        ASSERT_TRUE(same_bits(ref, got)) << std::hexfloat << a << " / " << d << ": " << ref << " against " << got;
    }
    EXPECT_GT(fast, 100000);
}

/// A line solved up to its sea state: set-up, kinematics and fairlead
/// motion, random damping, loads and spectrum.
struct Solved {
    fdlines::FdModel m;
    fdlines::SeaWork w;
    std::vector<double> om, sea;
    std::vector<cplx> loads;
};

void set_up(Solved& s, unsigned seed) {
    fdtest::Line l = fdtest::taut_wire(9);
    l.segs.push_back(fdtest::Seg{400.0f, 0.08f, 6.0e8f / (0.7853982f * 0.08f * 0.08f), 1200.0f, 0.87f, 2.4f, 1.1f, 5});
    l.freq.clear();
    for (int i = 0; i < 11; ++i) l.freq.push_back(0.25f + 0.07f * i);
    ASSERT_EQ(fdtest::build(l, s.m), 0);
    fdlines::VesselTrf t;
    t.nvdir = 2;
    t.nvfre = 2;
    t.trf.allocate(2, 2, 2, 6);
    t.fre.allocate(2);
    t.dir.allocate(2);
    t.fre(1) = 0.0f, t.fre(2) = 5.0f, t.dir(1) = 0.0f, t.dir(2) = 6.2831855f;
    for (int d = 1; d <= 2; ++d)
        for (int f = 1; f <= 2; ++f) t.trf(1, d, f, 3) = 1.0f, t.trf(2, d, f, 1) = 0.4f, t.trf(1, d, f, 5) = 0.01f;
    fdlines::SeaWork& w = s.w;
    ASSERT_TRUE(w.allocate(s.m, t.nvdir, t.nvfre));
    s.om.assign(l.freq.begin(), l.freq.end());
    int ierr = 0;
    fdlines::GENKIN(0, s.m, w, s.om, 6, ierr);
    fdlines::TRANOM(0, t.nvdir, t.nvfre, w.nfreq, t.dir, t.fre, s.om, t.trf, w.vtf.all(), 6, ierr);
    w.dirang(1) = 0.7;
    w.dirwgt(1) = 1.0;
    fdlines::TRADIR(0, s.m, w, t, s.om, 6, ierr);
    ASSERT_EQ(ierr, 0);
    fdlines::node_phases(s.m, w);
    std::mt19937_64 r(seed);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (int i = 1; i <= w.nsky; ++i) w.ch(i) = 2.0e4 * u(r) * (i == s.m.MSKY(1) ? 1.0 : u(r));
    s.loads.resize(static_cast<std::size_t>(w.neq) * w.ndir * w.nfreq);
    for (cplx& c : s.loads) c = cplx(1.0e5 * (u(r) - 0.5), 1.0e5 * (u(r) - 0.5));
    s.sea.assign(2 * s.om.size(), 0.0);
    for (std::size_t i = 0; i < s.om.size(); ++i) s.sea[i] = 3.0 * u(r);
}

/// The plain path for frequency F: DYNMAT, the right-hand sides 0 - loads,
/// COMSOL, DINORE and PRISPC.
int plain(Solved& s, int f) {
    fdlines::SeaWork& w = s.w;
    fdlines::DYNMAT(s.m, w, s.om[static_cast<std::size_t>(f - 1)]);
    const std::size_t nrow = static_cast<std::size_t>(w.neq) * w.ndir;
    for (std::size_t i = 0; i < nrow; ++i) {
        const cplx v = cplx(0.0, 0.0) - s.loads[(f - 1) * nrow + i];
        w.x(2 * i + 1) = v.real();
        w.x(2 * i + 2) = v.imag();
    }
    int ierr = 0;
    fdlines::COMSOL(w.a.all(), w.x.all(), s.m.MSKY.all(), 1.0e-6, 2 * w.neq, w.ndir, -1, 3, ierr);
    if (ierr != 0) return ierr;
    fdlines::DINORE(0, w, s.m, f, 6);
    fdlines::PRISPC(0, s.m, w, f, s.om, s.sea, 6, ierr);
    return ierr;
}

bool same_array(const plat::Array1<double>& a, const plat::Array1<double>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

/// The batches of all frequencies against the plain path; the statuses
/// of the lanes.
std::vector<int> compare(Solved& s, bool two_lanes) {
    Solved p = s;  // the plain path's copy
    fdlines::SeaWork& w = s.w;
    const std::size_t nrow = static_cast<std::size_t>(w.neq) * w.ndir;
    std::vector<cplx> x(fdlines::kBatch * nrow);
    std::vector<double> work;
    std::vector<int> all;
    for (int f = 1; f <= w.nfreq; f += fdlines::kBatch) {
        const int nl = std::min(fdlines::kBatch, w.nfreq - f + 1);
        int status[fdlines::kBatch] = {};
        fdlines::solve_batch(s.m, w, s.om, s.sea, f, nl, s.loads.data(), x.data(), status, work, two_lanes);
        for (int l = 0; l < nl; ++l) {
            SCOPED_TRACE(f + l);
            all.push_back(status[l]);
            const int ierr = plain(p, f + l);
            if (status[l] == fdlines::kLaneSolve) {
                // The frequency is solved on its own, as FD1SEA does.
                (void)plain(s, f + l);
                continue;
            }
            EXPECT_EQ(ierr, 0);
            if (status[l] == fdlines::kLaneSpectra) {
                // The solution, for the rest that the batch leaves.
                int differ = 0;
                for (std::size_t i = 0; i < nrow; ++i)
                    differ += !same_bits(x[l * nrow + i], cplx(p.w.x(2 * i + 1), p.w.x(2 * i + 2)));
                EXPECT_EQ(differ, 0);
                // What the batch leaves, the plain path forms.
                for (std::size_t i = 0; i < nrow; ++i) {
                    w.x(2 * i + 1) = x[l * nrow + i].real();
                    w.x(2 * i + 2) = x[l * nrow + i].imag();
                }
                int e = 0;
                fdlines::DINORE(0, w, s.m, f + l, 6);
                fdlines::PRISPC(0, s.m, w, f + l, s.om, s.sea, 6, e);
            }
        }
    }
    EXPECT_TRUE(same_array(w.zdisp, p.w.zdisp));
    EXPECT_TRUE(same_array(w.sauto, p.w.sauto));
    EXPECT_TRUE(same_array(w.scr, p.w.scr));
    return all;
}

class Batch : public ::testing::TestWithParam<bool> {};

TEST_P(Batch, SolutionsAndSpectraHaveThePlainPathsBits) {
    if (!GetParam() && !fdlines::batch_avx2_available()) GTEST_SKIP() << "no AVX2 on this processor";
    for (unsigned seed : {1u, 2u, 3u}) {
        Solved s;
        set_up(s, seed);
        const std::vector<int> st = compare(s, GetParam());
        EXPECT_EQ(st.size(), 11u);
        for (int v : st) EXPECT_EQ(v, fdlines::kLaneDone);
    }
    // A lumped mass.
    Solved s;
    set_up(s, 4);
    s.m.IFDSOL.mass_switch = 0;
    for (int v : compare(s, GetParam())) EXPECT_EQ(v, fdlines::kLaneDone);
}

TEST_P(Batch, LanesThatTheVectorsCannotVouchForAreLeftToThePlainPath) {
    if (!GetParam() && !fdlines::batch_avx2_available()) GTEST_SKIP() << "no AVX2 on this processor";
    {
        // A zero first pivot: COMSOL refuses every frequency.
        Solved s;
        set_up(s, 5);
        s.m.sysk(s.m.MSKY(1)) = 0.0;
        s.m.sysm(s.m.MSKY(1)) = 0.0;
        s.w.ch(s.m.MSKY(1)) = 0.0;
        for (int v : compare(s, GetParam())) EXPECT_EQ(v, fdlines::kLaneSolve);
    }
    {
        // A damping far beyond the range of the plain division.
        Solved s;
        set_up(s, 6);
        s.w.ch(s.m.MSKY(3)) = 1.0e250;
        for (int v : compare(s, GetParam())) EXPECT_EQ(v, fdlines::kLaneSolve);
    }
    {
        // A NaN in the loads of frequency 2 and in the wave phase of
        // frequency 3: only their lanes are left.
        Solved s;
        set_up(s, 7);
        s.loads[static_cast<std::size_t>(s.w.neq) * s.w.ndir + 4] = cplx(std::numeric_limits<double>::quiet_NaN(), 0.0);
        s.w.nodeph(2L * s.w.nnod * 2 + 5) = std::numeric_limits<double>::quiet_NaN();
        const std::vector<int> st = compare(s, GetParam());
        for (std::size_t f = 0; f < st.size(); ++f)
            EXPECT_EQ(st[f], f == 1 ? fdlines::kLaneSolve : f == 2 ? fdlines::kLaneSpectra : fdlines::kLaneDone) << f;
    }
}

INSTANTIATE_TEST_SUITE_P(Lanes, Batch, ::testing::Values(true, false),
                         [](const auto& i) { return std::string(i.param ? "Two" : "Four"); });

}  // namespace

namespace {

/// RESVA2's velocity integrals of a point written plainly, one spectrum at
/// a time, as the trapezoidal rule INTSP takes them.
void plain_integrals(const fdlines::PointIntegral& p, double* out) {
    for (int k = 0; k < 12; ++k) {
        std::vector<double> wk(static_cast<std::size_t>(p.nf));
        for (int f = 0; f < p.nf; ++f) {
            const double a = p.omega[f] * p.omega[f];
            const double* at = p.att + f * p.att_stride;
            const double g = (k == 2 || k == 7 || k == 8) ? at[1] * a : k >= 9 ? a : at[0] * a;
            wk[static_cast<std::size_t>(f)] = ((1.0 - p.xi) * p.sa[12 * f + k] + p.xi * p.sb[12 * f + k]) * g;
        }
        double s = 0.0;
        for (int i = 1; i < p.nf; ++i) s += 0.5 * (wk[i - 1] + wk[i]) * (p.omega[i] - p.omega[i - 1]);
        out[k] = s;
    }
}

TEST(PointIntegrals, LanesOfTwoAndFourGiveTheBitsOfTheTrapezoidalRule) {
    std::mt19937_64 r(11);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int c = 0; c < 50; ++c) {
        const int nf = 1 + static_cast<int>(r() % 40), stride = 6;
        std::vector<double> sa(12 * nf), sb(12 * nf), att(stride * nf), om(nf), dom(nf, 0.0);
        for (double& v : sa) v = u(r) * std::pow(10.0, 20 * u(r));
        for (double& v : sb) v = u(r) * std::pow(10.0, 20 * u(r));
        for (double& v : att) v = std::fabs(u(r));
        om[0] = 0.1 + std::fabs(u(r));
        for (int f = 1; f < nf; ++f) om[f] = om[f - 1] + 0.01 + 0.1 * std::fabs(u(r));
        if (c % 7 == 3) sa[static_cast<std::size_t>(r() % sa.size())] = std::numeric_limits<double>::infinity();
        if (c % 7 == 5) sb[static_cast<std::size_t>(r() % sb.size())] = -0.0;
        for (int f = 1; f < nf; ++f) dom[f] = om[f] - om[f - 1];
        for (double xi : {0.0, 0.5, 1.0, 0.25}) {
            const fdlines::PointIntegral p{sa.data(), sb.data(), att.data(), stride, om.data(), dom.data(), nf, xi};
            double ref[12], two[12], four[12];
            plain_integrals(p, ref);
            fdlines::point_integrals_pairs(p, two);
            for (int k = 0; k < 12; ++k) EXPECT_TRUE(same_bits(two[k], ref[k]) || (std::isnan(two[k]) && std::isnan(ref[k]))) << c << " " << k;
            if (!fdlines::batch_avx2_available()) continue;
            fdlines::point_integrals_avx2(p, four);
            for (int k = 0; k < 12; ++k) EXPECT_TRUE(same_bits(four[k], ref[k]) || (std::isnan(four[k]) && std::isnan(ref[k]))) << c << " " << k;
        }
    }
}

}  // namespace
