// Wave-frequency motion statistics: the moves of the transfer functions to a
// point and a direction, the interpolation over directions and frequencies,
// and the significant motions of a real tanker in a JONSWAP sea against an
// integral computed here from the WAMIT file itself.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "hydro/rwfmtra.hpp"
#include "motion/stats.hpp"
#include "motion/wfstat.hpp"
#include "platform/fio.hpp"
#include "model/run.hpp"
#include "model/syssta.hpp"
#include "tests/support/test_support.hpp"

namespace test_wfstat {

namespace {

namespace fs = std::filesystem;
using cf = std::complex<float>;
constexpr double PI = 3.14159265358979;
const std::array<int, 11> kUnits{6, 6, 5, 6, 6, 6, 6, 6, 6, 6, 6};

// JONSWAP spectrum of significant height hs and peak period tp, scaled so
// that its zeroth moment over (0, infinity) is hs^2 / 16.
struct Jonswap {
    double hs, tp, gamma = 3.3, scale = 1.0;
    double shape(double w) const {
        const double wp = 2.0 * PI / tp;
        if (w <= 0.0) return 0.0;
        const double sg = w <= wp ? 0.07 : 0.09;
        return std::pow(w, -5) * std::exp(-1.25 * std::pow(wp / w, 4)) *
               std::pow(gamma, std::exp(-(w - wp) * (w - wp) / (2.0 * sg * sg * wp * wp)));
    }
    Jonswap(double h, double t) : hs(h), tp(t) {
        double m0 = 0.0;
        const double dw = 1e-4;
        for (double w = dw; w < 20.0; w += dw) m0 += shape(w) * dw;
        scale = hs * hs / 16.0 / m0;
    }
    double operator()(double w) const { return scale * shape(w); }
};

// A synthetic transfer table: NTF frequencies, the given directions, every
// motion k with its own modulus pattern.
struct Synthetic {
    motion::TransferTable h;
    std::vector<float> fre, dir;
    Synthetic(std::vector<float> f, std::vector<float> d) : fre(std::move(f)), dir(std::move(d)) {
        h.allocate(static_cast<long>(fre.size()), static_cast<long>(dir.size()), 6L);
        for (int id = 1; id <= static_cast<int>(dir.size()); ++id)
            for (int i = 1; i <= static_cast<int>(fre.size()); ++i)
                for (int k = 1; k <= 6; ++k)
                    h(i, id, k) = cf(0.1f * k + 0.01f * i + 0.3f * id, 0.05f * k - 0.02f * id);
    }
};

struct Out {
    std::vector<float> sd, sig, xmax, tz, eps;
    plat::Array2<float> rs;
    int istat = 99;
    Out(int nwf, int nr) : sd(nr), sig(nr), xmax(nr), tz(nr), eps(nr), rs(nwf, nr) {}
};

Out run(int nr, int ip, float heading, motion::TransferTable& h, const std::vector<float>& fre,
        const std::vector<float>& dir, const plat::Array2<float>& s, const std::vector<float>& wf,
        const std::vector<float>& wd, std::array<float, 3> p = {0, 0, 0}, float a3 = 0, float a2 = 0) {
    Out o(static_cast<int>(wf.size()), nr);
    motion::WFSTAT(kUnits, {.nr = nr, .ip = ip, .p = p, .a3 = a3, .a2 = a2}, {h, fre, dir, heading},
                   {s, wf, wd, 10800.0f}, {o.sd, o.sig, o.xmax, o.tz, o.eps}, o.rs, o.istat);
    return o;
}

class Wfstat : public ::testing::Test {
protected:
    void SetUp() override { model::reset(); }
};

TEST_F(Wfstat, PointAndDirectionMovesAgainstTheCrossProduct) {
    Synthetic t({0.5f, 1.0f}, {0.0f});
    const motion::TransferTable h0 = t.h;
    const std::array<float, 3> p{2.0f, -3.0f, 5.0f};
    motion::TFPOINT(p, t.h);
    for (int i = 1; i <= 2; ++i) {
        const std::complex<double> r[3] = {h0(i, 1, 4), h0(i, 1, 5), h0(i, 1, 6)};
        const std::complex<double> cross[3] = {r[1] * double(p[2]) - r[2] * double(p[1]),
                                               r[2] * double(p[0]) - r[0] * double(p[2]),
                                               r[0] * double(p[1]) - r[1] * double(p[0])};
        for (int k = 1; k <= 3; ++k)
            EXPECT_NEAR(std::abs(std::complex<double>(t.h(i, 1, k)) - (std::complex<double>(h0(i, 1, k)) + cross[k - 1])),
                        0.0, 1e-5);
        for (int k = 4; k <= 6; ++k) EXPECT_EQ(t.h(i, 1, k), h0(i, 1, k));
    }
    // Along x2 (A3 = 90 deg) the direction gives sway; pointing up (A2 = 90
    // deg) minus heave.
    motion::TransferTable a = h0, b = h0;
    motion::TFDIREC(static_cast<float>(PI / 2), 0.0f, a);
    motion::TFDIREC(0.0f, static_cast<float>(PI / 2), b);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_NEAR(std::abs(a(i, 1, 1) - h0(i, 1, 2)), 0.0, 1e-6);
        EXPECT_NEAR(std::abs(b(i, 1, 1) + h0(i, 1, 3)), 0.0, 1e-6);
    }
}

TEST_F(Wfstat, DirectionsAndRestoredTable) {
    Synthetic t({0.4f, 0.8f, 1.2f}, {0.0f, 1.0f, 2.0f});
    const motion::TransferTable h0 = t.h;
    const std::vector<float> wf{0.2f, 0.5f, 0.9f, 1.5f};
    plat::Array2<float> s(4, 1);
    for (int i = 1; i <= 4; ++i) s(i, 1) = 1.0f;
    // A relative direction beyond the last uses the last direction alone; a
    // wave frequency above the table the modulus at the highest frequency.
    Out o = run(6, 0, 0.0f, t.h, t.fre, t.dir, s, wf, {3.0f});
    ASSERT_EQ(o.istat, 0);
    for (int k = 1; k <= 6; ++k) {
        const double top = std::abs(std::complex<double>(h0(3, 3, k)));
        EXPECT_NEAR(o.rs(4, k), top * top, 1e-5);
        const double low = std::abs(std::complex<double>(h0(1, 3, k)));
        EXPECT_NEAR(o.rs(1, k), low * low, 1e-5);
    }
    // Half-way between two directions, the mean of the two moduli, with the
    // heading taken off the wave direction.
    o = run(6, 0, 0.5f, t.h, t.fre, t.dir, s, wf, {2.0f});
    for (int k = 1; k <= 6; ++k) {
        const auto md = [&](int f) {
            return 0.5 * (std::abs(std::complex<double>(h0(f, 2, k))) + std::abs(std::complex<double>(h0(f, 3, k))));
        };
        const double at09 = 0.75 * md(2) + 0.25 * md(3);  // 0.9 lies a quarter way from 0.8 to 1.2
        EXPECT_NEAR(o.rs(3, k), at09 * at09, 1e-4) << k;
    }
    // A point and a direction: the table comes back as it was, also after a
    // failure (wave frequencies out of order).
    o = run(1, 2, 0.3f, t.h, t.fre, t.dir, s, wf, {1.0f}, {1.0f, 2.0f, 3.0f}, 0.4f, 0.2f);
    EXPECT_EQ(o.istat, 0);
    EXPECT_TRUE(std::equal(t.h.begin(), t.h.end(), h0.begin()));
    const auto dir = testsupport::fresh_test_dir(TEST_SCRATCH_DIR);
    ASSERT_EQ(plat::fio::open({.unit = 43, .file = (dir / "m.txt").string(), .status = "REPLACE"}), 0);
    std::array<int, 11> units = kUnits;
    units[1] = 43;
    Out bad(4, 3);
    const std::vector<float> wbad{0.2f, 0.9f, 0.5f, 1.5f};
    const std::array<float, 3> pt{1.0f, 0.0f, 0.0f};
    const std::vector<float> wdir{1.0f};
    motion::WFSTAT(units, {.nr = 3, .ip = 0, .p = pt}, {t.h, t.fre, t.dir, 0.0f}, {s, wbad, wdir, 10800.0f},
                   {bad.sd, bad.sig, bad.xmax, bad.tz, bad.eps}, bad.rs, bad.istat);
    (void)plat::fio::close(43);
    EXPECT_EQ(bad.istat, -1);
    EXPECT_TRUE(std::equal(t.h.begin(), t.h.end(), h0.begin()));
    EXPECT_NE(testsupport::read_file(dir / "m.txt").find("Occured when interpolating on transfer function, IDOF: 1"),
              std::string::npos);
}

TEST_F(Wfstat, OneDirectionServesEveryWaveDirectionAndNoWavesGiveZeros) {
    Synthetic t({0.4f, 0.8f}, {1.0f});
    const std::vector<float> wf{0.5f, 0.6f, 0.7f};
    plat::Array2<float> s(3, 2);
    s.fill(0.5f);
    Out o = run(6, 0, 0.0f, t.h, t.fre, t.dir, s, wf, {0.0f, 4.0f});
    ASSERT_EQ(o.istat, 0);
    for (int k = 1; k <= 6; ++k) {
        const double a = std::abs(std::complex<double>(t.h(1, 1, k))), b = std::abs(std::complex<double>(t.h(2, 1, k)));
        const double hm = a + (b - a) * 0.25;
        EXPECT_NEAR(o.rs(1, k), hm * hm, 1e-5);  // two directions of 0.5 each
    }
    plat::Array2<float> s0(plat::Bounds{1, 0}, plat::Bounds{1, 1});
    Out z = run(6, 0, 0.0f, t.h, t.fre, t.dir, s0, {}, {0.0f});
    EXPECT_EQ(z.istat, 0);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(z.sd[k] + z.sig[k] + z.xmax[k] + z.tz[k], 0.0f);
}

// Significant heave, roll and pitch of the tanker from its WAMIT transfer
// functions in a JONSWAP sea, against the integral of |RAO|^2 S computed here
// from the file's own lines.
TEST_F(Wfstat, TankerInJonswapSeaAgainstIndependentIntegral) {
    const fs::path src = fs::path(TEST_DATA_DIR) / "wamit" / "tanker";
    ASSERT_TRUE(fs::exists(src / "tanker.4")) << src;
    const auto dir = testsupport::fresh_test_dir(TEST_SCRATCH_DIR);
    for (const char* f : {"tanker.out", "tanker.4"}) fs::copy_file(src / f, dir / f);
    constexpr int TAB = 41, MSG = 42;
    ASSERT_EQ(plat::fio::open({.unit = MSG, .file = (dir / "msg.txt").string(), .status = "REPLACE"}), 0);
    ASSERT_EQ(plat::fio::open({.unit = TAB, .file = (dir / "tanker.4").string(), .status = "OLD", .action = "READ"}), 0);
    motion::TransferTable h;
    plat::Array1<float> fre, tdir;
    std::string id(132, ' ');
    int isym = 0, status = 99;
    float depth = 0.0f;
    hydro::RWFMTRA((dir / "tanker.4").string(), 3, h, fre, tdir, id, isym, depth, TAB, MSG, status);
    (void)plat::fio::close(TAB);
    (void)plat::fio::close(MSG);
    ASSERT_EQ(status, 0) << testsupport::read_file(dir / "msg.txt");

    // The file's own lines: modulus per (WAMIT heading, mode) over frequency.
    std::map<std::pair<int, int>, std::map<double, double>> rao;
    std::ifstream in(src / "tanker.4");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        double per, beta, mod;
        int mode;
        if (ls >> per >> beta >> mode >> mod) rao[{static_cast<int>(std::lround(beta)), mode}][2.0 * PI / per] = mod;
    }

    const Jonswap js(4.0, 10.0);
    std::vector<float> wf;
    for (int i = 0; i <= 460; ++i) wf.push_back(0.2f + 0.005f * static_cast<float>(i));
    plat::Array2<float> s(static_cast<long>(wf.size()), 1L);
    for (int i = 1; i <= static_cast<int>(wf.size()); ++i) s(i, 1) = static_cast<float>(js(wf[i - 1]));

    for (const int beta : {180, 150, 120}) {
        // WAMIT's heading beta is the program's relative direction 2 pi - beta.
        const float wdir = static_cast<float>((360 - beta) * PI / 180.0);
        Out o = run(6, 0, 0.0f, h, std::vector<float>(fre.begin(), fre.end()),
                    std::vector<float>(tdir.begin(), tdir.end()), s, wf, {wdir});
        ASSERT_EQ(o.istat, 0);
        for (const int mode : {3, 4, 5}) {
            const auto& tab = rao.at({beta, mode});
            // Linear interpolation of the modulus, end values held; Simpson's
            // rule over the wave frequencies.
            auto hm = [&](double w) {
                if (w <= tab.begin()->first) return tab.begin()->second;
                if (w >= tab.rbegin()->first) return tab.rbegin()->second;
                auto hi = tab.upper_bound(w);
                auto lo = std::prev(hi);
                return lo->second + (hi->second - lo->second) * (w - lo->first) / (hi->first - lo->first);
            };
            const int n = static_cast<int>(wf.size()) - 1;  // even
            const double dw = (wf.back() - wf.front()) / n;
            double m0 = 0.0;
            for (int i = 0; i <= n; ++i) {
                const double w = wf.front() + i * dw;
                const double f = hm(w) * hm(w) * js(w);
                m0 += f * (i == 0 || i == n ? 1.0 : (i % 2 ? 4.0 : 2.0));
            }
            m0 *= dw / 3.0;
            const double sig = 2.0 * std::sqrt(m0);
            // Head seas give no roll; every other case has a clear motion.
            if (beta != 180 || mode != 4) {
                ASSERT_GT(sig, 1e-3) << beta << " " << mode;
            }
            EXPECT_NEAR(o.sig[mode - 1], sig, 0.005 * sig + 1e-6) << "heading " << beta << " mode " << mode;
            EXPECT_NEAR(o.sd[mode - 1], std::sqrt(m0), 0.005 * std::sqrt(m0) + 1e-6);
        }
    }
}

}  // namespace

}  // namespace test_wfstat
