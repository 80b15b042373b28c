// Tests of the current force and damping import from KVETO files: the
// half-circle completion against mirrored file rows, the six-value lines of a
// three-degree read, the damping blocks, the generation decision and the
// refusals with their messages.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "dialogue/vornpar.hpp"
#include "frame/dvkerr.hpp"
#include "hydro/rdraco.hpp"
#include "platform/fio.hpp"
#include "platform/ftext.hpp"
#include "tests/support/test_support.hpp"

namespace fs = std::filesystem;
namespace fio = plat::fio;

namespace {

constexpr int KV = 73;
constexpr double D2R = 3.14159265358979 / 180.0;

struct Cur {
    int ierr = 99, present = 9;
    plat::Array2<float> q, l, dl;
    plat::Array1<float> qd, ld, dq;
    std::array<float, 3> qr{7, 7, 7}, lr{7, 7, 7};
    std::string id;
    std::string err;
};

Cur run(const std::string& text, bool dof6) {
    const fs::path dir = testsupport::fresh_test_dir(TEST_SCRATCH_DIR);
    testsupport::write_file(dir / "cur.kvt", text);
    dialogue::VORNPAR(dialogue::vp::IWAIT) = 0;
    Cur c;
    EXPECT_EQ(fio::open({.unit = KV, .file = (dir / "cur.kvt").string(), .status = "OLD", .action = "READ"}), 0);
    EXPECT_EQ(fio::open({.unit = 6, .file = (dir / "err.txt").string(), .status = "REPLACE"}), 0);
    const std::array<int, 4> units{5, 6, KV, 6};
    hydro::RDRACO(KV, dof6, c.q, c.qd, c.l, c.ld, c.dq, c.qr, c.dl, c.lr, c.id, c.present, units, c.ierr);
    (void)fio::close(KV);
    (void)fio::close(6);
    c.err = testsupport::read_file(dir / "err.txt");
    frame::ERRCLR();
    return c;
}

// Coefficient lines: identifier base + k, direction, nv distinct values
// (whole numbers).
std::string rows(int base, const std::vector<double>& dirs, int nv) {
    std::string s;
    int k = 1;
    for (double d : dirs) {
        // Whole numbers keep the lines within the 80 columns read.
        s += std::to_string(base + k++) + " " + std::to_string(static_cast<int>(d));
        for (int c = 1; c <= nv; ++c) s += " " + std::to_string(static_cast<int>(100 * c + d));
        s += "\n";
    }
    return s;
}

}  // namespace

/// Quadratic 0..180 by 45 degrees, linear 0..360: the quadratic table is
/// mirrored with (+,-,-), the linear kept; damping and text read.
TEST(CurrentImport, HalfCircleMirroredFullCircleKept) {
    const std::string f = "23000 Current test vessel\n23100 5 3\n" + rows(23100, {0, 45, 90, 135, 180}, 3) +
                          rows(23200, {0, 180, 360}, 3) +
                          "23500 1.5 2.5 3.5\n23501 11\n23502 12\n23503 13\n"
                          "23600 0 0 0\n23601 1 2 3\n23602 4 5 6\n23603 7 8 9\n24100 2\n";
    Cur c = run(f, false);
    ASSERT_EQ(c.ierr, 0) << c.err;
    EXPECT_EQ(c.present, 1);
    EXPECT_EQ(plat::trim(c.id), " Current test vessel");
    ASSERT_EQ(c.qd.extent(1), 9);
    for (int i = 1; i <= 9; ++i) {
        const double t = 45.0 * (i - 1);
        EXPECT_NEAR(c.qd(i), t * D2R, 1e-5);
        const bool m = t > 180.0;
        const double src = m ? 360.0 - t : t;
        EXPECT_NEAR(c.q(i, 1), 100.0 + src, 1e-3) << i;
        EXPECT_NEAR(c.q(i, 2), (m ? -1 : 1) * (200.0 + src), 1e-3) << i;
        EXPECT_NEAR(c.q(i, 3), (m ? -1 : 1) * (300.0 + src), 1e-3) << i;
    }
    ASSERT_EQ(c.ld.extent(1), 3);
    EXPECT_NEAR(c.l(3, 2), 200.0 + 360.0, 1e-3);
    EXPECT_EQ(c.qr, (std::array<float, 3>{1.5f, 2.5f, 3.5f}));
    EXPECT_EQ(c.lr, (std::array<float, 3>{0, 0, 0}));
    EXPECT_FLOAT_EQ(c.dq(3), 13.0f);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) EXPECT_FLOAT_EQ(c.dl(i, j), 3.0f * (i - 1) + j);
}

/// Three degrees from six-value files: current lines, six damping lines and a
/// 6 x 6 linear block give surge, sway and yaw (first, second, sixth).
TEST(CurrentImport, ThreeDegreesFromSixValueData) {
    std::string f = "23000 six\n23100 2.5 2.4\n" + rows(23100, {0, 90, 180}, 6) + rows(23200, {0, 180}, 6) +
                    "23500 1 1 1\n";
    for (int k = 1; k <= 6; ++k) f += std::to_string(23500 + k) + " " + std::to_string(10 * k) + "\n";
    f += "23600 0 0 0\n";
    for (int i = 1; i <= 6; ++i) {
        f += std::to_string(23600 + i);
        for (int j = 1; j <= 6; ++j) f += " " + std::to_string(10 * i + j);
        f += "\n";
    }
    Cur c = run(f, false);
    ASSERT_EQ(c.ierr, 0) << c.err;
    ASSERT_EQ(c.qd.extent(1), 5);   // 2.5 rounds to 3 directions, mirrored
    EXPECT_NEAR(c.q(2, 3), 600.0 + 90.0, 1e-3);
    EXPECT_NEAR(c.q(4, 3), -(600.0 + 90.0), 1e-3);
    ASSERT_EQ(c.ld.extent(1), 3);   // 2.4 rounds to 2
    EXPECT_FLOAT_EQ(c.dq(1), 10.0f);
    EXPECT_FLOAT_EQ(c.dq(2), 20.0f);
    EXPECT_FLOAT_EQ(c.dq(3), 60.0f);
    const int src[3] = {1, 2, 6};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) EXPECT_FLOAT_EQ(c.dl(i, j), 10.0f * src[i - 1] + src[j - 1]) << i << j;
}

/// Six degrees: the centre-plane signs of the mirror.
TEST(CurrentImport, SixDegreesMirrorSigns) {
    Cur c = run("23000 t\n23100 3 0\n" + rows(23100, {0, 90, 180}, 6), true);
    ASSERT_EQ(c.ierr, 0) << c.err;
    EXPECT_FALSE(c.l.allocated());
    const float s[6] = {1, -1, 1, -1, 1, -1};
    for (int d = 1; d <= 6; ++d) EXPECT_NEAR(c.q(5, d), s[d - 1] * (100.0f * d), 1e-3) << d;
}

/// Refusals, with the generation decision from content.
TEST(CurrentImport, RefusalsCarryTheirMessages) {
    struct Case {
        std::string file;
        bool dof6;
        std::string text;
    };
    const std::vector<Case> cases{
        {"23000 t\n23100 2 0\n" + rows(23100, {0, 179}, 3), false,
         "Current coefficients must be given for direction 180 deg or 360 deg"},
        {"23000 t\n23100 4 0\n" + rows(23100, {0, 90, 90, 180}, 3), false,
         "Direction of current coefficients are not given in increasing order"},
        {"23000 t\n23100 2 0\n" + rows(23100, {0, 180}, 3), true, "Wrong data on Kveto file: 23101 0 100 200 300"},
        {"23000 t\n23100 2 0\n23102 0 1 2 3\n", false,
         "Wrong identifier encountered when reading quadratic current coefficients"},
        {"23000 t\n23100 2 0\n23101 0 1 2 3\n", false, "Unexpected end of KVETO-file"},
        // Counts far beyond the rows given (found by the fuzzer: it once asked
        // for 3 GB before the second row) end at the file's end.
        {"23000 t\n23100 5.8e13 0\n23101 0 1 2 3\n", false, "Unexpected end of KVETO-file"},
        {"23000 t\n23100 1 1e30\n23101 0 1 2 3\n23201 0 1 2 3\n", false, "Unexpected end of KVETO-file"},
        {"23000 t\n23100 2 0\n23101 0 1 2 3\n23102 x 1 2 3\n", false,
         "KVETO file near line        23101 : Wrong number of coefficients"},
        {"23000 t\n", false, "Unexpected end of KVETO-file"},
        {"23000 t\n23500 1 2 3\n", false, "Unexpected end of KVETO-file"},
        {"10000 a file of something else\n30000 1 2\n", false, "No current or damping coefficients found"},
        {"15000 x\n20000 t\n23100 1 1\n23501 1 2\n24100 1\n", false,
         "Uncoupled roll + pitch extension no longer supported"},
        {"20000 t\n23100 1 1\n23501 1 2\n24100 1\n", true, "Old Kveto file type does not contain 6 dof data"},
    };
    for (const Case& k : cases) {
        Cur c = run(k.file, k.dof6);
        EXPECT_EQ(c.ierr, -1) << k.file;
        EXPECT_EQ(c.present, 0);
        EXPECT_NE(c.err.find(k.text), std::string::npos) << k.file << "\n" << c.err;
    }
}

/// A file with current coefficients only and no marker is read (not taken for
/// the old layout); a second read without 23100 leaves the tables unallocated.
TEST(CurrentImport, CurrentOnlyFileAndFreshSecondRead) {
    Cur c = run("20000 t\n23100 2 0\n" + rows(23100, {0, 180}, 3), false);
    ASSERT_EQ(c.ierr, 0) << c.err;
    ASSERT_EQ(c.qd.extent(1), 3);
    const fs::path dir = testsupport::fresh_test_dir(TEST_SCRATCH_DIR);
    testsupport::write_file(dir / "d.kvt", "23500 1 2 3\n23501 4\n23502 5\n23503 6\n24100 1\n");
    ASSERT_EQ(fio::open({.unit = KV, .file = (dir / "d.kvt").string(), .status = "OLD", .action = "READ"}), 0);
    const std::array<int, 4> units{5, 6, KV, 6};
    hydro::RDRACO(KV, false, c.q, c.qd, c.l, c.ld, c.dq, c.qr, c.dl, c.lr, c.id, c.present, units, c.ierr);
    (void)fio::close(KV);
    EXPECT_EQ(c.ierr, 0);
    EXPECT_FALSE(c.q.allocated());
    EXPECT_FLOAT_EQ(c.dq(3), 6.0f);
    EXPECT_FLOAT_EQ(c.dl(1, 1), 0.0f);
}

namespace {
// An old-generation file: title, 20000 text, the two tables, the damping
// records with the given tails, then the wind block.
std::string old_file(const std::string& counts, const std::vector<double>& q, const std::vector<double>& l,
                     const std::string& d2, const std::string& d3) {
    return "Old KVETO file of a test vessel\n20000 Old vessel\n23100 " + counts + "\n" + rows(23100, q, 3) +
           rows(23200, l, 3) + "23501 1.5 2.5\n23502 " + d2 + "\n23503 " + d3 + "\n24100 1\n";
}
constexpr double DEG = 0.017453292;
}  // namespace

/// The old generation: table 1 (mirrored to the full circle) is the
/// quadratic current table, table 2 the linear one; the damping values with
/// yaw in radian measure.
TEST(CurrentImport, OldGenerationTablesAndDamping) {
    const Cur c = run(old_file("3 2", {0, 90, 180}, {0, 180}, "3 4 5", "6 7 8"), false);
    ASSERT_EQ(c.ierr, 0) << c.err;
    EXPECT_EQ(c.present, 1);
    EXPECT_EQ(plat::trim(c.id), " Old vessel");
    ASSERT_EQ(c.qd.extent(1), 5);
    for (int i = 1; i <= 5; ++i) {
        const double t = 90.0 * (i - 1);
        const double src = t > 180.0 ? 360.0 - t : t;
        const double s = t > 180.0 ? -1.0 : 1.0;
        EXPECT_NEAR(c.qd(i), t * D2R, 1e-5);
        EXPECT_NEAR(c.q(i, 1), 100.0 + src, 1e-3);
        EXPECT_NEAR(c.q(i, 2), s * (200.0 + src), 1e-3);
        EXPECT_NEAR(c.q(i, 3), s * (300.0 + src), 1e-3);
    }
    ASSERT_EQ(c.ld.extent(1), 3);
    EXPECT_NEAR(c.l(2, 3), 300.0 + 180.0, 1e-3);
    EXPECT_FLOAT_EQ(c.dq(1), 1.5f);
    EXPECT_FLOAT_EQ(c.dq(2), 3.0f);
    EXPECT_NEAR(c.dq(3), 6.0 / (DEG * DEG), 1e-2);
    EXPECT_FLOAT_EQ(c.dl(1, 1), 2.5f);
    EXPECT_FLOAT_EQ(c.dl(2, 2), 4.0f);
    EXPECT_NEAR(c.dl(2, 3), 5.0 / DEG, 1e-3);
    EXPECT_NEAR(c.dl(3, 3), 7.0 / DEG, 1e-3);
    EXPECT_FLOAT_EQ(c.dl(3, 2), 8.0f);
}

/// Damping records of two values end their line; a real third value of any
/// size is kept, whatever identifier it resembles; no linear table gives the
/// rows 0 and pi of zeros.
TEST(CurrentImport, OldGenerationDampingByStructure) {
    const Cur two = run(old_file("2 0", {0, 180}, {}, "3 4", "6 7"), false);
    ASSERT_EQ(two.ierr, 0) << two.err;
    EXPECT_FLOAT_EQ(two.dl(2, 3), 0.0f);
    EXPECT_FLOAT_EQ(two.dl(3, 2), 0.0f);
    EXPECT_NEAR(two.dl(3, 3), 7.0 / DEG, 1e-3);
    ASSERT_EQ(two.ld.extent(1), 3);
    for (int i = 1; i <= 3; ++i)
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(two.l(i, k), 0.0f);
    EXPECT_NEAR(two.ld(2), 3.1415927, 1e-6);

    const Cur big = run(old_file("2 0", {0, 180}, {}, "3 4 23503.2", "6 7 24100.7"), false);
    ASSERT_EQ(big.ierr, 0) << big.err;
    EXPECT_NEAR(big.dl(2, 3), 23503.2 / DEG, 1.0);
    EXPECT_FLOAT_EQ(big.dl(3, 2), 24100.7f);
}

/// Old-generation refusals in their own layout.
TEST(CurrentImport, OldGenerationRefusals) {
    const Cur many = run(old_file("41 0", {}, {}, "3 4", "6 7"), false);
    EXPECT_EQ(many.ierr, -1);
    EXPECT_NE(many.err.find("   NDIRCU =   41   MAX. NDIRCU =   40\n   ***  ERROR RETURN FROM RDRACO_OLD  ***"),
              std::string::npos)
        << many.err;
    // A count beyond any number (it overflowed into infinity) is refused the same way.
    const Cur inf = run(old_file("6E99 0", {}, {}, "3 4", "6 7"), false);
    EXPECT_EQ(inf.ierr, -1);
    EXPECT_NE(inf.err.find("   NDIRCU =*****   MAX. NDIRCU =   40\n"), std::string::npos) << inf.err;
    const Cur wrong = run("t\n20000 Old\n23100 2 0\n23102 0 1 2 3\n23501 1 2\n", false);
    EXPECT_EQ(wrong.ierr, -1);
    EXPECT_NE(wrong.err.find("   IDENTIFIER =  23102\n   WANTED IDENTIFIER =23101\n"), std::string::npos) << wrong.err;
    const Cur end = run("t\n20000 Old\n23100 2 0\n23101 0 1 2 3\n23102 180 1 2 3\n23501 1 2\n", false);
    EXPECT_EQ(end.ierr, -1);
    EXPECT_NE(end.err.find("   ERROR CAUSED BY END OF INPUT FILE\n   UNIT=  73 LAST IDENTIFIER :  23501\n"),
              std::string::npos)
        << end.err;
}
