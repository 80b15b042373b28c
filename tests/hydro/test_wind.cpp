// Tests of the wind coefficient import from KVETO files: the half-circle
// completion and 180-degree turn against rows computed independently from
// the file, the full-circle form, the six-value lines of a three-column read,
// and the refusals with their messages.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "dialogue/vornpar.hpp"
#include "frame/dvkerr.hpp"
#include "hydro/rwinco.hpp"
#include "platform/fio.hpp"
#include "platform/ftext.hpp"
#include "tests/support/test_support.hpp"

namespace test_wind {

namespace fs = std::filesystem;
namespace fio = plat::fio;

namespace {

constexpr int KV = 71, MSG = 72;

struct Result {
    int ierr = 99;
    plat::Array2<float> c;
    plat::Array1<float> dir;
    std::string id;
    std::string msg;      // the fixed-layout messages
    std::string errtxt;   // the ERRTXT messages (message unit 6)
};

Result run(const std::string& text, bool dof6) {
    const fs::path dir = testsupport::fresh_test_dir(TEST_SCRATCH_DIR);
    testsupport::write_file(dir / "wind.kvt", text);
    dialogue::VORNPAR(dialogue::vp::IWAIT) = 0;
    Result r;
    EXPECT_EQ(fio::open({.unit = KV, .file = (dir / "wind.kvt").string(), .status = "OLD", .action = "READ"}), 0);
    EXPECT_EQ(fio::open({.unit = MSG, .file = (dir / "msg.txt").string(), .status = "REPLACE"}), 0);
    EXPECT_EQ(fio::open({.unit = 6, .file = (dir / "err.txt").string(), .status = "REPLACE"}), 0);
    r.id.assign(132, 'x');
    hydro::RWINCO(KV, dof6, r.c, r.dir, r.id, MSG, r.ierr);
    (void)fio::close(KV);
    (void)fio::close(MSG);
    (void)fio::close(6);
    r.msg = testsupport::read_file(dir / "msg.txt");
    r.errtxt = testsupport::read_file(dir / "err.txt");
    frame::ERRCLR();
    return r;
}

// A file: the 20000 text, a count line and rows "id dir values".
std::string kveto(const std::vector<std::vector<double>>& rows, const std::string& count = "") {
    std::string s = "10000 header\n20000 Wind coefficients, test vessel\n";
    s += "24100 " + (count.empty() ? std::to_string(rows.size()) : count) + "\n";
    int k = 1;
    for (const auto& r : rows) {
        s += std::to_string(24100 + k++);
        for (double v : r) s += " " + fio::format("(G0)", v);
        s += "\n";
    }
    s += "30000 end\n";
    return s;
}

// Row of the file at direction d (degrees): distinct values per column.
std::vector<double> row(double d, int nv) {
    std::vector<double> r{d};
    for (int c = 1; c <= nv; ++c) r.push_back(1000.0 * c + d);
    return r;
}

constexpr double D2R = 3.14159265358979 / 180.0;

}  // namespace

/// Half circle 0..180 in steps of 45 with three columns: nine stored rows
/// 0..360; each stored direction t holds the file row of t - 180 (mirrored
/// with the signs +,-,- where t - 180 falls beyond 180).
TEST(WindImport, HalfCircleIsMirroredAndTurned) {
    std::vector<std::vector<double>> rows;
    for (double d : {0.0, 45.0, 90.0, 135.0, 180.0}) rows.push_back(row(d, 3));
    Result r = run(kveto(rows), false);
    ASSERT_EQ(r.ierr, 0) << r.msg << r.errtxt;
    EXPECT_EQ(plat::trim(r.id), " Wind coefficients, test vessel");  // columns 6 on
    ASSERT_EQ(r.dir.extent(1), 9);
    ASSERT_EQ(r.c.extent(2), 3);
    EXPECT_EQ(r.dir(1), 0.0f);
    EXPECT_EQ(r.dir(9), 6.2831855f);
    for (int i = 1; i <= 9; ++i) {
        const double t = 45.0 * (i - 1);
        EXPECT_NEAR(r.dir(i), t * D2R, 1e-5) << i;
        double f = std::fmod(t + 180.0, 360.0);   // the file direction seen at t
        if (i == 9) f = 180.0;
        const bool mirrored = f > 180.0;
        const double src = mirrored ? 360.0 - f : f;
        const std::vector<double> want = row(src, 3);
        EXPECT_NEAR(r.c(i, 1), want[1], 1e-3) << i;
        EXPECT_NEAR(r.c(i, 2), (mirrored ? -1 : 1) * want[2], 1e-3) << i;
        EXPECT_NEAR(r.c(i, 3), (mirrored ? -1 : 1) * want[3], 1e-3) << i;
    }
}

/// Six columns over the half circle: the mirror signs +,-,+,-,+,-.
TEST(WindImport, SixColumnsMirrorWithCentrePlaneSigns) {
    std::vector<std::vector<double>> rows;
    for (double d : {0.0, 90.0, 180.0}) rows.push_back(row(d, 6));
    Result r = run(kveto(rows), true);
    ASSERT_EQ(r.ierr, 0) << r.msg << r.errtxt;
    ASSERT_EQ(r.dir.extent(1), 5);
    // Stored 90 degrees: file 270, the mirror of file 90.
    const double s[6] = {1, -1, 1, -1, 1, -1};
    for (int c = 1; c <= 6; ++c) EXPECT_NEAR(r.c(2, c), s[c - 1] * (1000.0 * c + 90.0), 1e-3) << c;
    // Stored 270 degrees: file 90 itself.
    for (int c = 1; c <= 6; ++c) EXPECT_NEAR(r.c(4, c), 1000.0 * c + 90.0, 1e-3) << c;
    // Both ends: file 180.
    for (int c = 1; c <= 6; ++c) {
        EXPECT_NEAR(r.c(1, c), 1000.0 * c + 180.0, 1e-3);
        EXPECT_NEAR(r.c(5, c), 1000.0 * c + 180.0, 1e-3);
    }
}

/// Full circle 0..360: the file's 360 row is replaced by its 180 row.
TEST(WindImport, FullCircleKeepsFileRowsTurned) {
    std::vector<std::vector<double>> rows;
    for (double d : {0.0, 90.0, 180.0, 270.0, 360.0}) rows.push_back(row(d, 3));
    Result r = run(kveto(rows), false);
    ASSERT_EQ(r.ierr, 0) << r.msg << r.errtxt;
    ASSERT_EQ(r.dir.extent(1), 5);
    const double src[5] = {180, 270, 0, 90, 180};
    for (int i = 1; i <= 5; ++i) {
        EXPECT_NEAR(r.dir(i), 90.0 * (i - 1) * D2R, 1e-5);
        EXPECT_NEAR(r.c(i, 2), 2000.0 + src[i - 1], 1e-3) << i;
    }
}

/// Three columns from six-value lines take surge, sway and yaw; a count of
/// 2.5 rounds to 3; a second 20000 line replaces the text.
TEST(WindImport, SixValueLinesRoundedCountAndLaterText) {
    std::vector<std::vector<double>> rows;
    for (double d : {0.0, 90.0, 180.0}) rows.push_back(row(d, 6));
    std::string f = kveto(rows, "2.5");
    f.insert(f.find("24100"), "20000 Second text\n");
    Result r = run(f, false);
    ASSERT_EQ(r.ierr, 0) << r.msg << r.errtxt;
    EXPECT_EQ(plat::trim(r.id), " Second text");
    ASSERT_EQ(r.c.extent(2), 3);
    EXPECT_NEAR(r.c(3, 1), 1000.0, 1e-3);   // stored 180: file 0
    EXPECT_NEAR(r.c(3, 2), 2000.0, 1e-3);
    EXPECT_NEAR(r.c(3, 3), 6000.0, 1e-3);
}

/// The refusals: ERRTXT text or the fixed-layout message, error flag -1.
TEST(WindImport, RefusalsCarryTheirMessages) {
    struct Case {
        std::string file;
        bool dof6;
        std::string errtxt;   // expected in the ERRTXT output ("" none)
        std::string msg;      // expected in the fixed messages ("" none)
    };
    const auto dirs = [](std::initializer_list<double> ds, int nv) {
        std::vector<std::vector<double>> rows;
        for (double d : ds) rows.push_back(row(d, nv));
        return kveto(rows);
    };
    std::string blank_first = dirs({0, 180}, 3);
    blank_first.replace(blank_first.find("24101"), 5, " 24101");
    std::string wrong_id = dirs({0, 60, 120, 180}, 3);
    wrong_id.replace(wrong_id.find("24103"), 5, "24104");
    const std::vector<Case> cases{
        {dirs({0, 90, 90, 180}, 3), false, "Directions of wind force coefficients are not given in increasing order",
         ""},
        {dirs({0.001, 90, 180}, 3), false, "Wind force coefficients not given for direction0 degrees", ""},
        {dirs({0, 60, 120, 170}, 3), false, "Wind force coefficients not given for direction180 or 360 degrees", ""},
        {dirs({0, 100, 260, 360}, 3), false, "Wind force coefficients not given for direction180 degrees", ""},
        {dirs({0}, 3), false, "Wind force coefficients not given for direction180 or 360 degrees", ""},
        {kveto({}, "0"), false, "Wind force coefficients not given for direction180 degrees", ""},
        {dirs({0, 180}, 3), true, "Error reading wind force coefficients", ""},
        {blank_first, false, "Error reading wind force coefficients", ""},
        {wrong_id, false, "", "   IDENTIFIER =  24104\n   WANTED IDENTIFIER =24103\n"},
        {"20000 text\n24100 3\n", false, "",
         "   ERROR CAUSED BY END OF INPUT FILE\n   UNIT=  71 LAST IDENTIFIER :  24100\n"
         "   ***  ERROR RETURN FROM RWINCO  ***\n"},
        {"10000 no wind here\n", false, "", "   ERROR CAUSED BY END OF INPUT FILE\n"},
        {"20000 t\n24100 2\n24101 0 1 2 3\n24102 180 x 2 3\n", false, "", "   UNIT=  71 IOSTAT="},
        // A count far beyond the file's rows (found by the fuzzer: it once
        // asked for 52 GB before a row was read) ends at the first line that is
        // no row.
        {kveto({row(0, 3), row(180, 3)}, "332350100001"), false, "", "   UNIT=  71 IOSTAT="},
        {kveto({row(0, 3), row(180, 3)}, "1e30"), false, "", "   UNIT=  71 IOSTAT="},
    };
    for (const Case& k : cases) {
        Result r = run(k.file, k.dof6);
        EXPECT_EQ(r.ierr, -1) << k.file;
        if (!k.errtxt.empty()) {
            EXPECT_NE(r.errtxt.find(k.errtxt), std::string::npos) << k.file << "\n" << r.errtxt;
        }
        if (!k.msg.empty()) {
            EXPECT_NE(r.msg.find(k.msg), std::string::npos) << k.file << "\n" << r.msg;
        }
    }
}

/// An all-blank line after the 20000 line counts as one and blanks the text.
TEST(WindImport, BlankLineAfterTextBlanksIt) {
    std::vector<std::vector<double>> rows;
    for (double d : {0.0, 180.0}) rows.push_back(row(d, 3));
    std::string f = kveto(rows);
    f.insert(f.find("24100"), "   \n");
    Result r = run(f, false);
    ASSERT_EQ(r.ierr, 0) << r.msg << r.errtxt;
    EXPECT_EQ(plat::trim(r.id), "");
}

}  // namespace test_wind
