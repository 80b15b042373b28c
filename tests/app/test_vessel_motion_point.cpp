// A whole run of VESSEL MOTION at a point of the tanker off its origin,
// against an independent computation made here from the WAMIT files: the
// complex RAOs of the file turned into the vessel's axes, carried to the
// point as a rigid body (x + theta x r), the JONSWAP spectrum and the
// spectral moments.  Moduli at the origin cannot tell a wrong sign of roll or
// sway; at a point 100 m forward, 20 m to starboard and 15 m up they can.
#include <array>
#include <cmath>
#include <complex>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "run_fixture.hpp"

namespace test_vessel_motion_point {

namespace {

using apptest::Outcome;
using apptest::WholeRun;
namespace fs = std::filesystem;
using cd = std::complex<double>;
using Motions = std::array<cd, 6>;  // surge, sway, heave, roll, pitch, yaw per metre of wave amplitude

constexpr double PI = 3.14159265358979;
const fs::path TANKER = fs::path(TEST_DATA_DIR) / "wamit" / "tanker";

// The tanker's RAOs as WAMIT gives them: axes x forward, y to port, z up;
// a heading beta is the direction the waves travel, from x towards y.
// Per heading (whole degrees) and circular frequency: the six motions,
// rotations made per metre of wave amplitude with the file's length scale.
struct Wamit {
    std::map<int, std::map<double, Motions>> rao;

    Wamit() {
        double ulen = 0.0;
        std::ifstream out(TANKER / "tanker.out");
        for (std::string line; std::getline(out, line);) {
            const auto p = line.find("Length scale:");
            if (p != std::string::npos) {
                ulen = std::stod(line.substr(p + 13));
                break;
            }
        }
        EXPECT_GT(ulen, 0.0);
        std::ifstream in(TANKER / "tanker.4");
        for (std::string line; std::getline(in, line);) {
            std::istringstream ls(line);
            double per = 0, beta = 0, mod = 0, pha = 0, re = 0, im = 0;
            int mode = 0;
            if (!(ls >> per >> beta >> mode >> mod >> pha >> re >> im)) continue;
            cd v(re, im);
            if (mode >= 4) v /= ulen;
            rao[static_cast<int>(std::lround(beta))][2.0 * PI / per][static_cast<std::size_t>(mode - 1)] = v;
        }
    }

    // The motions in the vessel's axes of the run (x1 forward, x2 to
    // starboard, x3 down) for waves travelling towards THETA degrees,
    // measured from x1 towards x2, at every tabulated frequency.
    // ROLL_SIGN and SWAY_SIGN let a caller see what a wrong sign would give.
    std::map<double, Motions> vessel_axes(int theta, double roll_sign = 1.0, double sway_sign = 1.0) const {
        // In WAMIT's axes the waves travel towards -theta.  The file covers
        // 0 to 180 degrees; the hull is symmetric about its centre plane, so
        // a heading beyond is the mirror image of 360 - beta: lateral motions
        // (sway, roll, yaw) change sign.
        const int beta = ((360 - theta) % 360 + 360) % 360;
        const bool mirror = beta > 180;
        const auto& tab = rao.at(mirror ? 360 - beta : beta);
        std::map<double, Motions> res;
        for (const auto& [w, m] : tab) {
            Motions v = m;
            if (mirror)
                for (int k : {1, 3, 5}) v[static_cast<std::size_t>(k)] = -v[static_cast<std::size_t>(k)];
            // From WAMIT's axes to the vessel's: a half turn about x; the
            // y and z parts of the displacement and of the rotation change sign.
            for (int k : {1, 2, 4, 5}) v[static_cast<std::size_t>(k)] = -v[static_cast<std::size_t>(k)];
            v[3] *= roll_sign;
            v[1] *= sway_sign;
            res[w] = v;
        }
        return res;
    }
};

// The displacement of the point R of the rigid body: x + theta x r.
std::array<cd, 3> at_point(const Motions& m, const std::array<double, 3>& r) {
    return {m[0] + m[4] * r[2] - m[5] * r[1], m[1] + m[5] * r[0] - m[3] * r[2], m[2] + m[3] * r[1] - m[4] * r[0]};
}

// The JONSWAP sea of the run (significant height HS, peak period TP, gamma
// 3.3, sigma 0.07 and 0.09, beta 1.25) as the system defines it: the Phillips
// constant from Hs, Tp and gamma, on 200 frequencies of equal steps up to
// four times the peak frequency.
struct Sea {
    std::vector<double> w, s;
    Sea(double hs, double tp) {
        const double g = 9.81, gamma = 3.3, wp = 2.0 * PI / tp;
        const double alfa = std::pow(hs * wp * wp / (4.0 * g), 2) / (0.065 * std::pow(gamma, 0.803) + 0.135);
        const int n = 200;
        const double dw = std::min(4.0 * wp, 4.0 * PI) / n;
        for (int i = 1; i <= n; ++i) {
            const double om = i * dw, sg = om <= wp ? 0.07 : 0.09;
            const double v = alfa * g * g / std::pow(om, 5) *
                             std::exp(-1.25 * std::pow(wp / om, 4) +
                                      std::log(gamma) * std::exp(-(om - wp) * (om - wp) / (2.0 * sg * sg * wp * wp)));
            w.push_back(om);
            s.push_back(v < 1e-10 ? 0.0 : v);
        }
    }
};

struct Stats {
    double sig = 0, sd = 0, tz = 0, xmax = 0;
};

// The statistics of one translation of the point: its modulus at the table's
// frequencies read linearly at the sea's (end values held), the response
// spectrum, its moments by the trapezoidal rule, and the expected largest of
// the Rayleigh maxima in three hours.
Stats statistics(const std::map<double, Motions>& raos, const std::array<double, 3>& r, int k, const Sea& sea) {
    std::map<double, double> mod;
    for (const auto& [w, m] : raos) mod[w] = std::abs(at_point(m, r)[static_cast<std::size_t>(k)]);
    auto h = [&](double w) {
        if (w <= mod.begin()->first) return mod.begin()->second;
        if (w >= mod.rbegin()->first) return mod.rbegin()->second;
        const auto hi = mod.upper_bound(w), lo = std::prev(hi);
        return lo->second + (hi->second - lo->second) * (w - lo->first) / (hi->first - lo->first);
    };
    double m0 = 0, m2 = 0;
    for (std::size_t i = 0; i + 1 < sea.w.size(); ++i) {
        const double w1 = sea.w[i], w2 = sea.w[i + 1];
        const double r1 = h(w1) * h(w1) * sea.s[i], r2 = h(w2) * h(w2) * sea.s[i + 1];
        m0 += 0.5 * (r1 + r2) * (w2 - w1);
        m2 += 0.5 * (w1 * w1 * r1 + w2 * w2 * r2) * (w2 - w1);
    }
    Stats st;
    st.sd = std::sqrt(m0);
    st.sig = 2.0 * st.sd;
    st.tz = 2.0 * PI * std::sqrt(m0 / m2);
    const double q = std::sqrt(std::log(10800.0 / st.tz));
    st.xmax = std::sqrt(2.0 * m0) * (q + 0.2886 / q);
    return st;
}

// The maximum, significant amplitude, zero-crossing period and standard
// deviation of each translation in the report's WF MOTION block after the
// point's header that follows FROM.
std::map<int, Stats> printed(const std::string& rep, std::size_t& from) {
    std::map<int, Stats> out;
    const auto block = rep.find("\n         * WF MOTION *\n", rep.find("# TRANSFORMED MOTION #", from));
    if (block == std::string::npos) return out;
    for (int dof = 1; dof <= 3; ++dof) {
        const auto p = rep.find("         " + std::to_string(dof) + ". degree of freedom:", block);
        if (p == std::string::npos) return out;
        auto value = [&](const char* label) {
            const auto q = rep.find(label, p);
            return q == std::string::npos ? -1.0 : std::stod(rep.substr(q + 46, 7));
        };
        Stats s;
        s.xmax = value("Estimated maximum amplitude (  180 min. ) .. :");
        s.sig = value("Significant amplitude ...................... :");
        s.tz = value("Zero crossing period  ...................... :");
        s.sd = value("Standard deviation ......................... :");
        out[dof] = s;
        from = p;
    }
    return out;
}

// A JONSWAP sea of 4 m and 10 s travelling towards DIR degrees, long-crested.
std::string sea_towards(int dir) {
    return "DEFINE ENVIRONMENT\n3\nJO\n4\n10\n1.25\n3.3\n0.07\n0.09\n" + std::to_string(dir) + "\n0\n0\nN\n";
}

// The WF motions of the point (100, 20, -15), positions, to the report.
const std::string kPointMotions =
    "VESSEL RESPONSE COMPUTATION\nVESSEL MOTION\nWF MOTION\nPOINT (3 coordinates)\n100\n20\n-15\n0\n\nY\n0\n"
    "  SYSTEM\n";

TEST_F(WholeRun, TankerMotionsAtAPointOffTheOriginAreTheRigidBodyTransferOfItsRaos) {
    ASSERT_TRUE(fs::exists(TANKER / "tanker.4")) << TANKER;
    for (const char* f : {"tanker.out", "tanker.4"}) fs::copy_file(TANKER / f, dir_ / f);
    // Waves towards 150 deg (read from the file's 150 deg mirrored) and
    // towards 210 deg (the file's 150 deg itself).
    const std::array<int, 2> dirs{150, 210};
    input("N\n6\nREPORT.DAT\nN\nTanker at a point\nwhole run\nREAD SYSTEM\nMOTION TRANSFER FUNCTIONS\ntanker.4\n\n\n\n" +
          sea_towards(dirs[0]) + kPointMotions + sea_towards(dirs[1]) + kPointMotions + "Terminate\n");
    const Outcome r = run("-L", 120);
    ASSERT_EQ(r.code, 0) << r.err << r.listing;

    const Wamit wamit;
    const Sea sea(4.0, 10.0);
    const std::array<double, 3> point{100.0, 20.0, -15.0};
    std::size_t from = 0;
    for (const int dir : dirs) {
        const auto got = printed(r.report, from);
        ASSERT_EQ(got.size(), 3u) << dir << r.report;
        const auto raos = wamit.vessel_axes(dir);
        for (int dof = 1; dof <= 3; ++dof) {
            const Stats want = statistics(raos, point, dof - 1, sea);
            const Stats& g = got.at(dof);
            ASSERT_GT(want.sig, 0.1) << dir << " " << dof;  // a clear motion in this oblique sea
            // Two decimals printed: equal to the last digit.
            EXPECT_NEAR(g.sig, want.sig, 0.006) << "direction " << dir << " translation " << dof;
            EXPECT_NEAR(g.sd, want.sd, 0.006) << "direction " << dir << " translation " << dof;
            EXPECT_NEAR(g.tz, want.tz, 0.006) << "direction " << dir << " translation " << dof;
            EXPECT_NEAR(g.xmax, want.xmax, 0.006) << "direction " << dir << " translation " << dof;
        }
        // What the comparison tells apart: a wrong sign of roll moves the
        // significant heave of the point by a fifth (1.23 and 1.48 m trade
        // places, as the two directions do), and its sway; one of sway moves
        // its sway: each many times the last printed digit.
        const auto wrong_roll = wamit.vessel_axes(dir, -1.0, 1.0), wrong_sway = wamit.vessel_axes(dir, 1.0, -1.0);
        EXPECT_GT(std::fabs(statistics(wrong_roll, point, 2, sea).sig - got.at(3).sig), 0.2) << dir;
        EXPECT_GT(std::fabs(statistics(wrong_roll, point, 1, sea).sig - got.at(2).sig), 0.03) << dir;
        EXPECT_GT(std::fabs(statistics(wrong_sway, point, 1, sea).sig - got.at(2).sig), 0.03) << dir;
    }
}

}  // namespace

}  // namespace test_vessel_motion_point
