// Tests of the mass import from KVETO files: the newer type's mass and added
// mass matrices in 6 and 3 degrees of freedom (file rows and columns 1, 2
// and 6), its stiffness group, the old type's 22100 record against its
// closed form, and the refusals with their messages and flags.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "frame/dvkerr.hpp"
#include "hydro/rmakvt.hpp"
#include "platform/fio.hpp"
#include "tests/support/test_support.hpp"

namespace test_kveto_mass {

namespace fs = std::filesystem;
namespace fio = plat::fio;

namespace {

constexpr int KV = 73, MSG = 74;

struct Result {
    int ierr = 99;
    plat::Array2<float> mass, smass, restor;
    std::array<float, 3> mref{9, 9, 9};
    std::array<float, 2> sref{9, 9};
    std::string mass_id = std::string(132, 'x'), stif_id = std::string(132, 'x');
    std::string msg, err;
};

Result run(const std::string& text, bool dof6) {
    const fs::path dir = testsupport::fresh_test_dir(TEST_SCRATCH_DIR);
    testsupport::write_file(dir / "ship.kvt", text);
    Result r;
    r.restor.allocate(3, 3);
    EXPECT_EQ(fio::open({.unit = KV, .file = (dir / "ship.kvt").string(), .status = "OLD", .action = "READ"}), 0);
    EXPECT_EQ(fio::open({.unit = MSG, .file = (dir / "msg.txt").string(), .status = "REPLACE"}), 0);
    EXPECT_EQ(fio::open({.unit = 6, .file = (dir / "err.txt").string(), .status = "REPLACE"}), 0);
    hydro::RMAKVT(KV, dof6, r.mass, r.smass, r.mref, r.restor, r.sref, r.mass_id, r.stif_id, MSG, r.ierr);
    (void)fio::close(KV);
    (void)fio::close(MSG);
    (void)fio::close(6);
    r.msg = testsupport::read_file(dir / "msg.txt");
    r.err = testsupport::read_file(dir / "err.txt");
    frame::ERRCLR();
    return r;
}

// Element (i, j) of the file's matrices: mass 100 i + j, added mass 10 i + j.
std::string matrix(int first, int n, int scale) {
    std::string s;
    for (int i = 1; i <= n; ++i) {
        s += std::to_string(first + i - 1);
        for (int j = 1; j <= n; ++j) s += " " + std::to_string(scale * i + j);
        s += "\n";
    }
    return s;
}

std::string newer(int n, const std::string& stiffness_row = "12101 1 2 3") {
    return "10000 file head\n11000 Mass of the test vessel\n" + matrix(11101, n, 100) + "11200 added\n" +
           matrix(11201, n, 10) + "12000 Hydrostatics of the test vessel\n12100 4.5 -2.5\n" + stiffness_row +
           "\n12102 4 5 6\n12103 7 8 9\n20000 Current coefficients\n";
}

}  // namespace

/// 6 degrees of freedom: all of both matrices, total = mass + added mass,
/// the stiffness group with its reference values and text.
TEST(KvetoMass, NewerTypeSixDegrees) {
    const Result r = run(newer(6), true);
    ASSERT_EQ(r.ierr, 0) << r.msg << r.err;
    ASSERT_EQ(r.mass.extent(1), 6);
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) {
            EXPECT_FLOAT_EQ(r.smass(i, j), 100.0f * i + j);
            EXPECT_FLOAT_EQ(r.mass(i, j), 110.0f * i + 2 * j);
        }
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) EXPECT_FLOAT_EQ(r.restor(i, j), 3.0f * (i - 1) + j);
    EXPECT_EQ(r.sref, (std::array<float, 2>{4.5f, -2.5f}));
    EXPECT_EQ(r.mref, (std::array<float, 3>{0, 0, 0}));
    EXPECT_EQ(plat::trim(r.mass_id), " Mass of the test vessel");
    EXPECT_EQ(plat::trim(r.stif_id), " Hydrostatics of the test vessel");
}

/// 3 degrees of freedom: a six-value file gives rows and columns 1, 2 and 6;
/// a three-value file is read as it stands; the stiffness is not read.
TEST(KvetoMass, NewerTypeThreeDegrees) {
    const Result r6 = run(newer(6), false);
    ASSERT_EQ(r6.ierr, 0) << r6.msg << r6.err;
    const int map[3] = {1, 2, 6};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) {
            EXPECT_FLOAT_EQ(r6.smass(i, j), 100.0f * map[i - 1] + map[j - 1]);
            EXPECT_FLOAT_EQ(r6.mass(i, j), 110.0f * map[i - 1] + 2 * map[j - 1]);
        }
    EXPECT_EQ(r6.sref, (std::array<float, 2>{9, 9}));
    EXPECT_EQ(r6.stif_id, std::string(132, 'x'));
    const Result r3 = run(newer(3), false);
    ASSERT_EQ(r3.ierr, 0);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) EXPECT_FLOAT_EQ(r3.smass(i, j), 100.0f * i + j);
}

/// The old type: diag(M, M, I66) and diag((1 + r1) M, (1 + r2) M, (1 + r6) I66).
TEST(KvetoMass, OldTypeRecord22100) {
    const Result r = run("20000 Old vessel\n22100 1.0E7 2.0E9 0.1 0.5 0.3\n", false);
    ASSERT_EQ(r.ierr, 0) << r.msg;
    const float s[3] = {1.0e7f, 1.0e7f, 2.0e9f}, t[3] = {1.1e7f, 1.5e7f, 2.6e9f};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) {
            EXPECT_FLOAT_EQ(r.smass(i, j), i == j ? s[i - 1] : 0.0f);
            EXPECT_FLOAT_EQ(r.mass(i, j), i == j ? t[i - 1] : 0.0f);
        }
    EXPECT_EQ(plat::trim(r.mass_id), " Old vessel");
}

/// Refusals: flag, and the message in its place.
TEST(KvetoMass, Refusals) {
    struct Case {
        std::string text;
        bool dof6;
        int ierr;
        const char* where;  // "msg" fixed-layout lines, "err" ERRTXT
        const char* what;
    };
    const std::vector<Case> cases{
        {"20000 Old vessel\n22100 1 2 3 4 5\n", true, -1, "err", "Old KVETO file type incompatible with 6-DOF LF"},
        {"20000 Old vessel\n12345 1 2 3 4 5\n", false, 1, "msg", "IDENTIFIER =  12345"},
        {"20000 Old vessel\n", false, 1, "msg", "ERROR CAUSED BY END OF INPUT KVETO FILE"},
        {"10000 nothing\n", false, 1, "msg", "LAST IDENTIFIER :     0"},
        {"15000 roll and pitch\n", false, -1, "err", "Uncoupled roll + pitch extension no longer supported"},
        {newer(6, "12101 1 2 3 4 5 6"), true, -1, "err", "Expected stiffness matrix on file to be 3 x 3"},
        {newer(3), true, -1, "err", "Expected mass matrix on file to be 6 x 6"},
        {"11000 m\n" + matrix(11101, 4, 100), false, -1, "err", "Expected mass matrix on file to be 3 x 3 or 6 x 6"},
        {"11000 m\n" + matrix(11101, 6, 100), false, -1, "err", "Unexpexted end of file reading KVETO file"},
        {"11000 m\n11101 1 2 3\n11102 4 5\n", false, -1, "err", "Unexpexted end of file reading KVETO file"},
        {"11000 m\n11101 1 2 3\n11102 4 x 6\n11103 1 2 3\n", false, 1, "msg", "ERROR READING KVETO INPUT FILE"},
    };
    for (const Case& c : cases) {
        const Result r = run(c.text, c.dof6);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(r.ierr, c.ierr);
        const std::string& out = std::string(c.where) == "msg" ? r.msg : r.err;
        EXPECT_NE(out.find(c.what), std::string::npos) << out;
        if (c.ierr == 1) {
            EXPECT_NE(r.msg.find("**r*  ERROR RETURN FROM RMAKVT  ***"), std::string::npos);
        }
    }
}

}  // namespace test_kveto_mass
