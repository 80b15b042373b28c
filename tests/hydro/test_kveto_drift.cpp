// Tests of the wave-drift coefficient import from KVETO files: the reader's
// half-circle mirroring of coefficients and damping against rows computed
// from the file, the import's turn into the program's direction convention,
// the six-value records of a three-degree read, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "dialogue/vornpar.hpp"
#include "frame/dvkerr.hpp"
#include "hydro/rwacof.hpp"
#include "hydro/rwckvt.hpp"
#include "platform/fio.hpp"
#include "platform/ftext.hpp"
#include "tests/support/test_support.hpp"

namespace test_kveto_drift {

namespace fs = std::filesystem;
namespace fio = plat::fio;

namespace {

// Unit numbers shared by all tests here; each test closes both before they are opened again.
constexpr int KV = 75, MSG = 76;
constexpr double D2R = 3.14159265358979 / 180.0;

// File coefficient of direction index k (1-based in the file), frequency i,
// component c; damping (r, c).
double coef(int k, int i, int c) { return 1000.0 * c + 10.0 * k + i; }
// As with coef, each index has its own decimal place: direction 2, frequency 1, row 3, column 1
// gives 310.21. Swapped rows and columns or a shifted record can then be told from the number.
double damp(int k, int i, int r, int c) { return 100.0 * r + 10.0 * c + 0.1 * k + 0.01 * i; }

// Writes the values as records of at most five, numbered upwards from first + 1. Seven values
// after 40200 become records 40201 and 40202; an empty list writes nothing, which the refusal of a
// file without directions relies on.
std::string list(int first, const std::vector<double>& v) {
    std::string s;
    for (std::size_t k = 0; k < v.size(); k += 5) {
        s += std::to_string(first + static_cast<int>(k / 5) + 1);
        for (std::size_t j = k; j < std::min(v.size(), k + 5); ++j) s += " " + fio::format("(G0)", v[j]);
        s += "\n";
    }
    return s;
}

// Builds a whole KVETO file: two records ahead of the drift block, the title 40000, the counts
// with the optional key in 40100, the frequencies 0.2, 0.4 and so on, the directions in degrees,
// then the tables. The key is written only together with damping records.
std::string file(const std::vector<double>& dirs, int nfre, int nv, bool damping, const std::string& key = "DAMPCOEFF") {
    std::vector<double> f;
    for (int i = 1; i <= nfre; ++i) f.push_back(0.2 * i);
    std::string s = "10000 head\n12000 other\n40000 Drift of the test vessel\n40100 " + std::to_string(nfre) + " " +
                    std::to_string(dirs.size()) + (damping ? " " + key : std::string()) + "\n" + list(40200, f) +
                    list(40300, dirs);
    // Raised before each use, so the first table record is 40401. Direction is the outer loop and
    // frequency the inner one, an order the reader must share, since the records do not name
    // either.
    int id = 40400;
    for (std::size_t k = 1; k <= dirs.size(); ++k)
        for (int i = 1; i <= nfre; ++i) {
            s += std::to_string(++id);
            for (int c = 1; c <= nv; ++c) s += " " + fio::format("(G0)", coef(static_cast<int>(k), i, c));
            s += "\n";
        }
    // Damping follows all coefficient records and goes on with the same numbering: five directions
    // and three frequencies give 40401 to 40415 for coefficients and 40416 to 40430 for damping.
    // Each record holds the 3 x 3 matrix row by row.
    if (damping)
        for (std::size_t k = 1; k <= dirs.size(); ++k)
            for (int i = 1; i <= nfre; ++i) {
                s += std::to_string(++id);
                for (int r = 1; r <= 3; ++r)
                    for (int c = 1; c <= 3; ++c) s += " " + fio::format("(G0)", damp(static_cast<int>(k), i, r, c));
                s += "\n";
            }
    return s;
}

// Everything one call of the reader hands back. The flags start at 99 and 9, values the tests
// never expect, so an output the reader leaves alone fails the check.
struct Read {
    int ierr = 99, iwdd = 9;
    plat::Array3<float> c;
    plat::Array1<float> dir, fre;
    plat::Array4<float> w;
    std::string id = std::string(132, ' ');
    // Text from the message unit and from unit 6. They are kept apart because a refusal must
    // appear in its proper place.
    std::string msg, err;
};

Read read(const std::string& text, bool dof6) {
    const fs::path d = testsupport::fresh_test_dir(TEST_SCRATCH_DIR);
    testsupport::write_file(d / "drift.kvt", text);
    dialogue::VORNPAR(dialogue::vp::IWAIT) = 0;
    Read r;
    // EXPECT and not ASSERT, because a fatal gtest assertion returns without a value and cannot
    // stand in a function that returns one.
    EXPECT_EQ(fio::open({.unit = KV, .file = (d / "drift.kvt").string(), .status = "OLD", .action = "READ"}), 0);
    EXPECT_EQ(fio::open({.unit = MSG, .file = (d / "msg.txt").string(), .status = "REPLACE"}), 0);
    // Unit 6 is pointed at a file so that the error text written there can be searched afterwards.
    EXPECT_EQ(fio::open({.unit = 6, .file = (d / "err.txt").string(), .status = "REPLACE"}), 0);
    hydro::RWCKVT(KV, dof6, r.c, r.dir, r.fre, r.w, r.iwdd, r.id, MSG, r.ierr);
    (void)fio::close(KV);
    (void)fio::close(MSG);
    (void)fio::close(6);
    // Both files are read only after their units are closed, so that all that was written is on
    // disk.
    r.msg = testsupport::read_file(d / "msg.txt");
    r.err = testsupport::read_file(d / "err.txt");
    // Refusals makes many failing reads in one process; resetting here keeps one case's error from
    // reaching the next.
    frame::ERRCLR();
    return r;
}

}  // namespace

/// 0..180 by 45 degrees, 3 degrees of freedom, damping: nine directions;
/// mirrored coefficients with (+,-,-), damping with s(r) s(c).
TEST(KvetoDrift, HalfCircleMirroredWithDamping) {
    // The key is given in lower case on purpose: iwdd = 1 below shows that it is recognised all
    // the same.
    const Read r = read(file({0, 45, 90, 135, 180}, 3, 3, true, "dampcoeff"), false);
    ASSERT_EQ(r.ierr, 0) << r.msg << r.err;
    EXPECT_EQ(r.iwdd, 1);
    EXPECT_EQ(plat::trim(r.id), " Drift of the test vessel");
    ASSERT_EQ(r.dir.extent(1), 9);
    const double s[3] = {1, -1, -1};
    for (int q = 1; q <= 9; ++q) {
        const double t = 45.0 * (q - 1);
        EXPECT_NEAR(r.dir(q), t * D2R, 1e-5);
        // Place 7 is 270 degrees and takes the file's third direction, 90. Place 9 is 360 and
        // takes the file's 0 with mirrored signs, so with these made-up values sway and yaw differ
        // in sign between the two ends of the circle.
        const int k = q <= 5 ? q : 10 - q;  // the file's direction
        const bool m = q > 5;
        for (int i = 1; i <= 3; ++i) {
            EXPECT_FLOAT_EQ(r.fre(i), 0.2f * i);
            for (int c = 1; c <= 3; ++c) {
                // The tolerance is absolute: values reach some thousands, where single precision
                // resolves about 2e-4.
                EXPECT_NEAR(r.c(i, q, c), (m ? s[c - 1] : 1.0) * coef(k, i, c), 1e-3) << q << i << c;
                for (int a = 1; a <= 3; ++a)
                    EXPECT_NEAR(r.w(i, q, c, a), (m ? s[c - 1] * s[a - 1] : 1.0) * damp(k, i, c, a), 1e-3);
            }
        }
    }
}

/// Six-value records in a three-degree read give values 1, 2 and 6; a full
/// circle is kept; another key than DAMPCOEFF reads no damping.
TEST(KvetoDrift, SixValuesFullCircleOtherKey) {
    const Read r = read(file({0, 90, 180, 270, 360}, 2, 6, false), false);
    ASSERT_EQ(r.ierr, 0) << r.msg << r.err;
    EXPECT_EQ(r.iwdd, 0);
    ASSERT_EQ(r.dir.extent(1), 5);
    // Without damping the array stays empty, so callers must look at iwdd before they index it.
    EXPECT_EQ(r.w.extent(1), 0);
    for (int k = 1; k <= 5; ++k)
        for (int i = 1; i <= 2; ++i) {
            EXPECT_FLOAT_EQ(r.c(i, k, 1), static_cast<float>(coef(k, i, 1)));
            EXPECT_FLOAT_EQ(r.c(i, k, 2), static_cast<float>(coef(k, i, 2)));
            // Yaw is the sixth value of the record: for the first direction and frequency 6011 is
            // expected, while taking the third would give 3011.
            EXPECT_FLOAT_EQ(r.c(i, k, 3), static_cast<float>(coef(k, i, 6)));
        }
    // The nine-value records are still in the file behind the unknown key; they must neither be
    // taken as damping nor make the read fail.
    const Read o = read(file({0, 90, 180, 270, 360}, 2, 3, true, "OTHERKEY"), false);
    ASSERT_EQ(o.ierr, 0);
    EXPECT_EQ(o.iwdd, 0);
}

/// The import: the full circle turned by half a circle and sorted, the value
/// at program direction theta being the file's at theta - 180 degrees.
TEST(KvetoDrift, ImportTurnsByHalfACircle) {
    const fs::path d = testsupport::fresh_test_dir(TEST_SCRATCH_DIR);
    testsupport::write_file(d / "drift.kvt", file({0, 45, 90, 135, 180}, 2, 6, true));
    dialogue::VORNPAR(dialogue::vp::IWAIT) = 0;
    ASSERT_EQ(fio::open({.unit = KV, .file = (d / "drift.kvt").string(), .status = "OLD", .action = "READ"}), 0);
    ASSERT_EQ(fio::open({.unit = MSG, .file = (d / "msg.txt").string(), .status = "REPLACE"}), 0);
    plat::Array3<float> cwad;
    plat::Array1<float> dir, fre;
    plat::Array4<float> wddc;
    int iwdd = 9, ierr = 9;
    std::string id(132, ' ');
    // The message unit stands in three places, so whatever the import writes to any of them ends
    // up in the one file shown on failure.
    const std::array<int, 11> units{5, MSG, KV, MSG, 0, 0, 0, 0, 0, 0, MSG};
    hydro::RWACOF("drift.kvt", 1, true, cwad, dir, fre, wddc, iwdd, id, units, ierr);
    (void)fio::close(KV);
    (void)fio::close(MSG);
    ASSERT_EQ(ierr, 0) << testsupport::read_file(d / "msg.txt");
    EXPECT_EQ(iwdd, 1);
    ASSERT_EQ(dir.extent(1), 9);
    // Signs of a mirrored direction: s6 for the six coefficients, s3 for the rows and columns of
    // the damping matrix, which knows only surge, sway and yaw.
    const double s6[6] = {1, -1, 1, -1, 1, -1}, s3[3] = {1, -1, -1};
    for (int q = 1; q <= 9; ++q) {
        const double t = 45.0 * (q - 1);
        EXPECT_NEAR(dir(q), t * D2R, 1e-5);
        // Program direction 45 is the file's 225, beyond the half circle, so it is the mirror of
        // 135 and k = 4. Program direction 180 wraps to 0 and not 360, so the file's first
        // direction is expected there with its signs unchanged.
        double fd = std::fmod(t + 180.0, 360.0);  // the file's direction
        if (q == 9) fd = 180.0;                     // both ends carry the file's 180
        const bool m = fd > 180.0;
        const int k = static_cast<int>(std::lround((m ? 360.0 - fd : fd) / 45.0)) + 1;
        for (int i = 1; i <= 2; ++i)
            for (int c = 1; c <= 6; ++c) {
                EXPECT_NEAR(cwad(i, q, c), (m ? s6[c - 1] : 1.0) * coef(k, i, c), 1e-3) << q << " " << c;
            }
        for (int i = 1; i <= 2; ++i)
            for (int a = 1; a <= 3; ++a) {
                // The file's third damping row lands at force component 6, while the columns
                // remain three. At 45 degrees, first frequency and column, the value is -310.41,
                // from yaw -1 times surge +1.
                EXPECT_NEAR(wddc(i, q, 6, a), (m ? s3[2] * s3[a - 1] : 1.0) * damp(k, i, 3, a), 1e-3);
                // Force components the file has no damping for must be set to zero, here heave.
                EXPECT_EQ(wddc(i, q, 3, a), 0.0f);
            }
    }
}

/// Refusals with their flags and messages.
/// Any kind but the results interface file (2) and WAMIT output (3) reads
/// the file as a KVETO file, as kind 1 does.
TEST(KvetoDrift, EveryKindButInterfaceAndWamitIsAKvetoFile) {
    const fs::path d = testsupport::fresh_test_dir(TEST_SCRATCH_DIR);
    testsupport::write_file(d / "drift.kvt", file({0, 45, 90, 135, 180}, 2, 6, true));
    dialogue::VORNPAR(dialogue::vp::IWAIT) = 0;
    struct Got {
        plat::Array3<float> cwad;
        int ierr = 9;
    };
    // Opens the file anew for each kind, so that every read starts at its first record, and
    // replaces the message file, which therefore holds the text of the latest kind only.
    const auto read_as = [&](int kind) {
        Got g;
        EXPECT_EQ(fio::open({.unit = KV, .file = (d / "drift.kvt").string(), .status = "OLD", .action = "READ"}), 0);
        EXPECT_EQ(fio::open({.unit = MSG, .file = (d / "msg.txt").string(), .status = "REPLACE"}), 0);
        plat::Array1<float> dir, fre;
        plat::Array4<float> wddc;
        int iwdd = 9;
        std::string id(132, ' ');
        const std::array<int, 11> units{5, MSG, KV, MSG, 0, 0, 0, 0, 0, 0, MSG};
        hydro::RWACOF("drift.kvt", kind, true, g.cwad, dir, fre, wddc, iwdd, id, units, g.ierr);
        (void)fio::close(KV);
        (void)fio::close(MSG);
        return g;
    };
    const Got k1 = read_as(1);
    ASSERT_EQ(k1.ierr, 0);
    for (const int kind : {0, 4, -1}) {
        SCOPED_TRACE(kind);
        const Got k = read_as(kind);
        ASSERT_EQ(k.ierr, 0) << testsupport::read_file(d / "msg.txt");
        // Equal sizes are required first, since the loops below index both arrays by the extents
        // of k1.
        ASSERT_EQ(k.cwad.size(), k1.cwad.size());
        // Compared exactly, without a tolerance: the same file read the same way must give
        // identical numbers.
        for (int q = 1; q <= k1.cwad.extent(2); ++q)
            for (int i = 1; i <= k1.cwad.extent(1); ++i)
                for (int c = 1; c <= 6; ++c) EXPECT_EQ(k.cwad(i, q, c), k1.cwad(i, q, c));
    }
}

TEST(KvetoDrift, Refusals) {
    // The field where picks the text to search: "msg" the message unit, anything else the unit 6
    // text.
    struct Case {
        std::string text;
        const char* where;
        const char* what;
    };
    // In the identifier case twelve frequencies need three records, and the second is numbered
    // 40203 where 40202 is due. The direction cases lack 0, end at neither 180 nor 360, or miss
    // 180 by 0.002 degree; a repeated 90 counts as not increasing.
    const std::vector<Case> cases{
        {"15000 x\n" + file({0, 180}, 2, 3, false), "err", "Uncoupled roll + pitch extension no  longer supported"},
        {"10000 nothing\n", "msg", "ERROR CAUSED BY END OF INPUT KVETO FILE"},
        {file({0, 180}, 1, 3, false), "err", " Wrong number of frequencies read from file: 1"},
        {"40000 t\n40100 12 2\n40201 1 2 3 4 5\n40203 6 7 8 9 10\n", "msg", "IDENTIFIER =  40203\n   EXPECTED IDENTIFIER =40202"},
        {file({0, 90, 270}, 2, 3, false), "err", "Directions 0, 180 or 360 of wave drift coefficients are missing"},
        {file({10, 180}, 2, 3, false), "err", "Directions 0, 180 or 360 of wave drift coefficients are missing"},
        {file({0, 180.002}, 2, 3, false), "err", "Directions 0, 180 or 360 of wave drift coefficients are missing"},
        {file({0, 90, 90, 180}, 2, 3, false), "err", "Directions of wavedrift coefficients are not in increasing order"},
        {"40000 t\n40100 2 2\n40201 0.2 0.1\n40301 0 180\n", "err",
         "Frequencies of wavedrift coefficients are not in increasing order"},
        {"40000 t\n40100 2 2\n40201 0.1 0.2\n40301 0 180\n40401 1 2 3\n", "msg", "ERROR CAUSED BY END OF INPUT KVETO FILE"},
        // Counts far beyond the file's lines (two billion frequencies once
        // asked for 8 GB before a line was read) end at the end of the file,
        // also for the direction list and the records.
        {"40000 t\n40100 2000000000 2\n40201 0.1 0.2 0.3 0.4 0.5\n", "msg", "ERROR CAUSED BY END OF INPUT KVETO FILE"},
        {"40000 t\n40100 1e30 2\n40201 0.1 0.2 0.3 0.4 0.5\n", "msg", "ERROR CAUSED BY END OF INPUT KVETO FILE"},
        {"40000 t\n40100 2 300000000\n40201 0.1 0.2\n40301 0 90 180 270 360\n", "msg",
         "ERROR CAUSED BY END OF INPUT KVETO FILE"},
        {"40000 t\n40100 5 5 DAMPCOEFF\n40201 .1 .2 .3 .4 .5\n40301 0 45 90 135 180\n40401 1 2 3\n", "msg",
         "ERROR CAUSED BY END OF INPUT KVETO FILE"},
        // No direction: nothing to index the table by.
        {file({}, 2, 3, false), "err", "Directions 0, 180 or 360 of wave drift coefficients are missing"},
    };
    for (const Case& c : cases) {
        const Read r = read(c.text, false);
        SCOPED_TRACE(c.what);
        // All these refusals share the flag -1, so only the message tells whether the read failed
        // for the intended reason.
        EXPECT_EQ(r.ierr, -1);
        const std::string& out = std::string(c.where) == "msg" ? r.msg : r.err;
        EXPECT_NE(out.find(c.what), std::string::npos) << out;
    }
    // A first direction 0.0005 degree off still counts as 0, whereas 180.002 above does not pass
    // for 180. Being run after all the refusals, this read also shows that they leave nothing
    // behind that spoils a good file.
    const Read ok = read(file({0.0005, 180}, 2, 3, false), false);
    EXPECT_EQ(ok.ierr, 0) << ok.err;
}

}  // namespace test_kveto_drift
