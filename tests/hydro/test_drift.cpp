// Tests of the wave-drift import: the completion rules on small tables and
// the real tanker drift file through the whole import.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "dialogue/vornpar.hpp"
#include "frame/numutil.hpp"
#include "hydro/rwacof.hpp"
#include "platform/fio.hpp"
#include "tests/support/test_support.hpp"

namespace test_drift {

namespace fs = std::filesystem;
namespace fio = plat::fio;

namespace {

constexpr double DEG = M_PI / 180.0;

// Hand-made input for drift_complete, indexed from 1 as (direction, frequency, component) with a
// further column index in v, and th in radians. Each array gets one direction row more than n;
// make leaves that row unfilled.
struct Table {
    plat::Array3<float> w;
    plat::Array4<float> v;
    plat::Array1<float> th;
    int n, ndof;
};

Table make(const std::vector<double>& degs, int ndof) {
    Table t;
    t.n = static_cast<int>(degs.size());
    t.ndof = ndof;
    t.w.allocate(t.n + 1, 1, ndof);
    t.v.allocate(t.n + 1, 1, ndof, 3);
    t.th.allocate(t.n + 1);
    for (int i = 1; i <= t.n; ++i) {
        t.th(i) = static_cast<float>(degs[i - 1] * DEG);
        for (int d = 1; d <= ndof; ++d) {
            // The digits name the place a value came from: direction 2, component 3 gives 23, and
            // v(2, 1, 2, 3) is 223. A wrong direction, component or sign in the output therefore
            // shows in the failing number itself.
            t.w(i, 1, d) = 10.0f * i + d;
            for (int j = 1; j <= 3; ++j) t.v(i, 1, d, j) = 100.0f * i + 10.0f * d + j;
        }
    }
    return t;
}

TEST(DriftComplete, QuarterSectorThreeComponents) {
    // Set ahead of drift_complete in both tests, so that the result does not hang on a tolerance
    // left by whichever test ran before.
    frame::SETTOL(1.0e-4f);
    Table t = make({0, 45, 90}, 3);
    plat::Array3<float> c;
    plat::Array1<float> dir;
    plat::Array4<float> q;
    // The output puts frequency first, c(frequency, direction, component), while the input has
    // direction first.
    ASSERT_EQ(hydro::drift_complete(t.w, t.v, t.th, t.n, 1, 3, 1, c, dir, q), 0);
    ASSERT_EQ(dir.extent(1), 9);
    for (int k = 1; k <= 9; ++k) EXPECT_NEAR(dir(k), 45 * (k - 1) * DEG, 1e-5);
    const float s = 21, v = 22, r = 23;  // the given values at 45 degrees
    // Rows are 45, 135, 225 and 315 degrees, which the output holds at places 2, 4, 6 and 8. Surge
    // changes sign across the transverse plane, sway across the centre plane, and yaw across
    // either, so it is back to + at 225.
    const std::array<std::array<float, 3>, 4> want{{{s, v, r}, {-s, v, -r}, {-s, -v, r}, {s, -v, -r}}};
    const int at[] = {2, 4, 6, 8};
    for (int q4 = 0; q4 < 4; ++q4)
        for (int d = 1; d <= 3; ++d) EXPECT_EQ(c(1, at[q4], d), want[q4][d - 1]) << q4 << " " << d;
    // Damping entry (sway force, yaw velocity) of 45 degrees mirrored to 315:
    // component sway -1 times column yaw -1.
    EXPECT_EQ(q(1, 8, 2, 3), t.v(2, 1, 2, 3));
    // Surge row +1 times sway column -1: the given 212 must come out as -212. Together with the
    // entry above it shows that both indices bring in a sign.
    EXPECT_EQ(q(1, 8, 1, 2), -t.v(2, 1, 1, 2));
}

TEST(DriftComplete, FullCircleTurnedAndClosed) {
    frame::SETTOL(1.0e-4f);
    {
        Table t = make({0, 90, 180, 270, 360}, 6);
        plat::Array3<float> c;
        plat::Array1<float> dir;
        plat::Array4<float> q;
        ASSERT_EQ(hydro::drift_complete(t.w, t.v, t.th, t.n, 1, 6, 0, c, dir, q), 0);
        ASSERT_EQ(dir.extent(1), 5);
        // Applied to every output direction, the two ends included. At 90 degrees (k = 2) the
        // source is row 4, the input's 270, so sway is -(40 + 2) = -42.
        const std::array<float, 6> sb{1, -1, -1, 1, -1, -1};
        const int from[] = {5, 4, 3, 2, 1};  // output alpha holds input 2pi - alpha
        for (int k = 1; k <= 5; ++k) {
            EXPECT_NEAR(dir(k), 90 * (k - 1) * DEG, 1e-5);
            for (int d = 1; d <= 6; ++d) EXPECT_EQ(c(1, k, d), sb[d - 1] * (10.0f * from[k - 1] + d));
        }
    }
    {
        // The inputs 0, 100, 200 and the added 360 turn into 360, 260, 160 and 0, sorted upwards.
        // Place 2 is thus 160 degrees and holds the third input row, surge 31.
        Table t = make({0, 100, 200}, 3);  // closed with 360 = the values of 0
        plat::Array3<float> c;
        plat::Array1<float> dir;
        plat::Array4<float> q;
        ASSERT_EQ(hydro::drift_complete(t.w, t.v, t.th, t.n, 1, 3, 0, c, dir, q), 0);
        ASSERT_EQ(dir.extent(1), 4);
        EXPECT_NEAR(dir(2), 160 * DEG, 1e-5);
        EXPECT_EQ(c(1, 2, 1), 10.0f * 3 + 1);
    }
    // Refused tables return 2 and leave the coefficient array unallocated. The last one misses 90
    // by 0.01 degree, which is 1.75e-4 rad and so just more than the 1e-4 given to SETTOL.
    for (const auto& bad : std::vector<std::vector<double>>{{0, 170}, {270}, {0, 89.99}}) {
        Table t = make(bad, 3);
        plat::Array3<float> c;
        plat::Array1<float> dir;
        plat::Array4<float> q;
        EXPECT_EQ(hydro::drift_complete(t.w, t.v, t.th, t.n, 1, 3, 0, c, dir, q), 2);
        EXPECT_FALSE(c.allocated());
    }
}

/// The tanker's drift file through the import: sector values with heave,
/// roll and pitch negated, mirrored to 360 - beta with the centre-plane
/// signs, all compared with the file after the scaling rho g L^k.
TEST(DriftImport, TankerDriftEqualsTheFile) {
    const fs::path tanker = fs::path(TEST_DATA_DIR) / "wamit" / "tanker";
    ASSERT_TRUE(fs::exists(tanker / "tanker.9")) << tanker;
    const fs::path dir = testsupport::fresh_test_dir(TEST_SCRATCH_DIR);
    for (const char* f : {"tanker.out", "tanker.9"}) fs::copy_file(tanker / f, dir / f);
    dialogue::VORNPAR(dialogue::vp::IWAIT) = 0;
    const int TAB = 51, REP = 52, MSG = 53;
    ASSERT_EQ(fio::open({.unit = TAB, .file = (dir / "tanker.9").string(), .status = "OLD", .action = "READ"}), 0);
    ASSERT_EQ(fio::open({.unit = REP, .file = (dir / "rep.txt").string(), .status = "REPLACE"}), 0);
    ASSERT_EQ(fio::open({.unit = MSG, .file = (dir / "msg.txt").string(), .status = "REPLACE"}), 0);
    // RWACOF finds its files by place in this array: index 2 is the input table, 3 the report and
    // 10 the messages.
    const std::array<int, 11> units{5, 6, TAB, REP, 0, 0, 0, 0, 0, 0, MSG};
    plat::Array3<float> c;
    plat::Array1<float> cdir, cfre;
    plat::Array4<float> q;
    // Starts at a value that is no valid answer here, so the later check for 0 proves that the
    // import set it.
    int iwdd = 7, ierr = 0;
    std::string id(132, ' ');
    hydro::RWACOF((dir / "tanker.9").string(), 3, true, c, cdir, cfre, q, iwdd, id, units, ierr);
    (void)fio::close(TAB);
    (void)fio::close(REP);
    (void)fio::close(MSG);
    ASSERT_EQ(ierr, 0) << testsupport::read_file(dir / "msg.txt");
    EXPECT_EQ(iwdd, 0);
    ASSERT_EQ(cdir.extent(1), 37);
    ASSERT_EQ(cfre.extent(1), 58);
    const float rg = 1025.0f * 9.80665f;
    const std::array<float, 6> sa{1, 1, -1, -1, -1, 1}, sd{1, -1, 1, -1, 1, -1};
    std::ifstream in(dir / "tanker.9");
    double per, b1, b2, mod, ph, re, im;
    int mode, n = 0;
    while (in >> per >> b1 >> b2 >> mode >> mod >> ph >> re >> im) {
        if (mode < 0) continue;
        const int jb = static_cast<int>(std::lround(b1 / 10)) + 1;
        int f = 0;
        // The file gives periods, the import frequencies, so each row looks up its place by 2 pi /
        // T. This keeps the test independent of the order of rows; f stays 0 when nothing matches.
        for (int i = 1; i <= 58; ++i)
            if (std::abs(cfre(i) - 2 * M_PI / per) < 1e-4 * cfre(i)) f = i;
        ASSERT_GT(f, 0);
        // The modulus carries no sign; a phase outside -90..90, such as 180, makes the value
        // negative. Only rho g is applied, which amounts to a length of 1 in the scaling.
        const double val = mod * rg * ((ph >= -90 && ph <= 90) ? 1 : -1);
        EXPECT_NEAR(c(f, jb, mode), sa[mode - 1] * val, 1e-5 * std::abs(val) + 1e-30);
        // Place 19 is 180 degrees and its own mirror image (38 - 19 = 19), so it is left out. A
        // heading of 30 degrees sits at place 4 and its mirror 330 at place 34.
        if (jb < 19) {
            EXPECT_NEAR(cdir(38 - jb), (360 - b1) * DEG, 1e-5);
            EXPECT_NEAR(c(f, 38 - jb, mode), sd[mode - 1] * sa[mode - 1] * val, 1e-5 * std::abs(val) + 1e-30);
        }
        ++n;
    }
    // 58 frequencies times 19 headings times 6 modes. The loop ends silently at a row it cannot
    // parse, so the count is what proves that the whole file was compared.
    EXPECT_EQ(n, 6612);
    // The tanker's table has heave, roll and pitch: no warning in the report.
    EXPECT_EQ(testsupport::read_file(dir / "rep.txt").find("not available"), std::string::npos);
}

}  // namespace

}  // namespace test_drift
