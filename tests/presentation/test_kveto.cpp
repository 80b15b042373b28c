// The KVETO file writers: the direction lists (INDEXX against std::sort, the
// prepared lists of held full and partial circles), the wind, current and
// damping blocks read back by the KVETO readers of the import (RWINCO,
// RDRACO) into the same tables in both file kinds, whole files against
// gfortran writing the same records, and the refusals: identifiers that
// would collide, a file that cannot be opened, a name not given.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cmath>
#include <complex>
#include <random>
#include <string>
#include <vector>

#include "frame/geom.hpp"
#include "frame/pgexit.hpp"
#include "frame/numutil.hpp"
#include "hydro/rdraco.hpp"
#include "hydro/rwinco.hpp"
#include "presentation/kveto.hpp"
#include "presentation_fixture.hpp"
#include "model/vessel_dat.hpp"
#include "tests/support/gfortran_oracle.hpp"
#include "tests/support/limited_child.hpp"

namespace test_kveto {

namespace {

using namespace ptest;
using presentation::INDEXX;
using presentation::prepare_directions;
// Degrees to radians. The lists in these tests are spelled in degrees, while the direction tables
// of the vessel data hold radians.
constexpr float DEG = 0.017453292f;

// Builds a one-based direction table in radians: the values keep the order given, the first
// landing at index 1.
plat::Array1<float> degrees_list(std::initializer_list<float> d) {
    plat::Array1<float> a(static_cast<long>(d.size()));
    int i = 1;
    for (float v : d) a(i++) = v * DEG;
    return a;
}

// INDEXX leaves the values where they are and fills ix with one-based positions in rising order of
// value. The result is checked in two steps: ix must be a permutation of 1..n, and reading the
// values through it must give the sorted sequence.
TEST(Indexx, SortsLikeStdSortIncludingTies) {
    std::mt19937 rng(7);
    for (int n : {1, 2, 3, 5, 8, 17, 64}) {
        for (int rep = 0; rep < 20; ++rep) {
            std::vector<float> a(static_cast<std::size_t>(n));
            // Only ten different values can occur, -4.5 to 4.5 in steps of 1, so the lists of 17
            // and 64 are bound to hold ties.
            for (auto& x : a) x = static_cast<float>(rng() % 10) - 4.5f;  // many ties
            // The start value -7 is no valid position, so an entry that INDEXX leaves unset fails
            // the permutation check.
            std::vector<int> ix(static_cast<std::size_t>(n), -7);
            INDEXX(n, a, ix);
            std::vector<int> perm = ix;
            std::sort(perm.begin(), perm.end());
            for (int k = 0; k < n; ++k) ASSERT_EQ(perm[static_cast<std::size_t>(k)], k + 1);
            // Values are compared, not positions, so the order among equal values is left open.
            // The permutation check is still needed, since a position used twice for a tied value
            // would pass here.
            std::vector<float> s = a;
            std::sort(s.begin(), s.end());
            for (int k = 0; k < n; ++k)
                ASSERT_EQ(a[static_cast<std::size_t>(ix[static_cast<std::size_t>(k)] - 1)], s[static_cast<std::size_t>(k)]);
        }
    }
    // With n = 0 nothing may be written to the index list, even where it has room.
    std::vector<int> untouched{9, 9};
    INDEXX(0, std::vector<float>{}, untouched);
    EXPECT_EQ(untouched, (std::vector<int>{9, 9}));
}

// One case: the directions held, in degrees, the list expected in the file, and for each written
// direction the one-based position of the held direction it comes from.
struct DirCase {
    std::vector<float> held_deg;
    std::vector<float> written;
    std::vector<int> from;
};

TEST(PrepareDirections, FullAndPartialCircles) {
    // A written direction is the held one plus 180, brought back by 360 where the sum reaches a
    // full turn. Held 270 gives 450, written as 90 from position 4; held 30 gives 210. The result
    // is then sorted, so the positions no longer run in order: for 0, 90, 180 the sums 180, 270, 0
    // are written as 0, 180, 270 from positions 3, 1, 2.
    const std::vector<DirCase> cases = {
        // A full circle: the repeated last direction is left out and the list closed at +360.
        {{0, 90, 180, 270, 360}, {0, 90, 180, 270, 360}, {3, 4, 1, 2, 3}},
        // A half circle keeps every direction held and is not closed.
        {{0, 90, 180}, {0, 180, 270}, {3, 1, 2}},
        // Near 180 turns to 0; a negative direction stays negative and sorts first.
        {{179.95f, -190, 30}, {-10, 0, 210}, {2, 1, 3}},
        {{45}, {225}, {1}},
    };
    for (const auto& c : cases) {
        plat::Array1<float> d(static_cast<long>(c.held_deg.size()));
        for (std::size_t i = 0; i < c.held_deg.size(); ++i) d(static_cast<int>(i) + 1) = c.held_deg[i] * DEG;
        const auto p = prepare_directions(d, static_cast<int>(c.held_deg.size()));
        // The sizes must agree before the loop below indexes the prepared list by the expected
        // one.
        ASSERT_EQ(p.deg.size(), c.written.size());
        for (std::size_t i = 0; i < c.written.size(); ++i) {
            EXPECT_NEAR(p.deg[i], c.written[i], 1e-3f) << i;
            EXPECT_EQ(p.held[i], c.from[i]) << i;
        }
    }
}

// Runs one of the two writers on the tables now in VESSEL_DAT, with the answers to its file name
// question as input, and hands back the text of k.kvt. A test therefore fills the tables first and
// reads status_ after the call.
class Kveto : public PresentationRun {
protected:
    std::string write6(const std::string& answers = "k.kvt\n") {
        input(answers);
        // The 200.0 comes back in record 30300 and in the WAVN call of expected_program, so the
        // three must be changed together.
        status_ = presentation::WRKVT6(200.0f);
        return read_file(dir_ / "k.kvt");
    }
    std::string write3(const std::string& answers = "k.kvt\n") {
        input(answers);
        status_ = presentation::WRKVT3(200.0f);
        return read_file(dir_ / "k.kvt");
    }
    // 99 is neither of the results the tests expect, 0 or -1, so a check made without a writer run
    // fails.
    int status_ = 99;
};

/// Wind coefficients over a closed circle in steps of 30 degrees; the first
/// and last rows (0 and 360 degrees) hold the same values.
void fill_wind(int ncol) {
    // The factor c in each column keeps the columns apart, so swapped columns show up when the
    // file is read back. Row 13 takes (13 - 1) % 12 = 0, the phase of row 1.
    auto& v = model::VESSEL_DAT;
    const int n = 13;
    v.cwin_dir.allocate(n);
    v.cwin.allocate(n, ncol);
    for (int i = 1; i <= n; ++i) {
        v.cwin_dir(i) = static_cast<float>(i - 1) * 30.0f * DEG;
        for (int c = 1; c <= ncol; ++c) v.cwin(i, c) = std::sin(0.7f * static_cast<float>((i - 1) % 12) + c) * 1000.0f * c;
    }
    v.cwin_present = 1;
    v.wind_id = "Wind coefficients of the test vessel";
}

TEST_F(Kveto, WindComesBackThroughTheWindReader) {
    for (bool dof6 : {true, false}) {
        // The second pass needs three columns, so the six-column tables of the first must not stay
        // behind.
        model::reset();
        const int ncol = dof6 ? 6 : 3;
        fill_wind(ncol);
        // The comparison further down is made with the tables as they stood before the writer ran.
        const model::VesselDatArea held = model::VESSEL_DAT;
        const std::string file = dof6 ? write6() : write3();
        ASSERT_EQ(status_, 0) << listing();
        // No current block: a 20000 record of the wind identification stands before 24100.
        EXPECT_EQ(file.find("20000  Wind coefficients of the test vessel"), dof6 ? 5 * 139u - 5 * 139u + file.find("\n20000") + 1 : 0u) << file;
        EXPECT_LT(file.find("20000  Wind"), file.find("24100"));
        // The reader works on an open unit, not on a name. The relative name reaches the file that
        // write6 and write3 read under dir_.
        ASSERT_EQ(plat::fio::open({.unit = 10, .file = "k.kvt", .status = "OLD"}), 0);
        plat::Array2<float> cwin;
        plat::Array1<float> dir;
        std::string id(132, ' ');
        // Starts at a value other than 0, so the reader has to report success itself.
        int ierr = 9;
        hydro::RWINCO(10, dof6, cwin, dir, id, 6, ierr);
        (void)plat::fio::close(10);
        ASSERT_EQ(ierr, 0) << listing() << file;
        EXPECT_EQ(plat::trim_both(id), "Wind coefficients of the test vessel");
        ASSERT_EQ(dir.extent(1), 13);
        for (int i = 1; i <= 13; ++i) {
            // The tolerance of 2e-5 radians is about 0.001 degrees, which leaves room for the
            // conversion to printed degrees and back.
            EXPECT_NEAR(dir(i), held.cwin_dir(i), 2e-5f) << i;
            for (int c = 1; c <= ncol; ++c)
                EXPECT_NEAR(cwin(i, c), held.cwin(i, c), 2e-4f * std::fabs(held.cwin(i, c)) + 1e-3f) << i << ' ' << c;
        }
    }
}

TEST_F(Kveto, CurrentAndDampingComeBackThroughTheCurrentReader) {
    for (bool dof6 : {true, false}) {
        model::reset();
        auto& v = model::VESSEL_DAT;
        const int n = dof6 ? 6 : 3;
        v.ccur_present = 1;
        v.ccurd_id = "Current and damping";
        v.ccurq_dir = degrees_list({0, 45, 90, 135, 180, 225, 270, 315, 360});
        v.ccurq.allocate(9, n);
        // Row 9 (360 degrees) repeats row 1 with 100 + c. The other rows hold 100 i + c, so row 4,
        // column 2 is 402 and any value found in the wrong place can be traced.
        for (int i = 1; i <= 9; ++i)
            for (int c = 1; c <= n; ++c) v.ccurq(i, c) = (i == 9 ? 1.0f : static_cast<float>(i)) * 100.0f + c;
        v.cdmpq.allocate(n);
        for (int c = 1; c <= n; ++c) v.cdmpq(c) = 1.5e5f * c;
        v.cdmpq_r = {1.0f, 2.0f, 3.0f};
        v.cdmpl.allocate(n, n);
        // Each element spells its own row and column: (2,3) is 23 and (3,2) is 32, so a transposed
        // matrix fails the comparison.
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) v.cdmpl(i, j) = 10.0f * i + j;
        const model::VesselDatArea held = v;
        const std::string file = dof6 ? write6() : write3();
        ASSERT_EQ(status_, 0) << listing();
        // Nine directions are announced, the closing one at 360 included.
        EXPECT_NE(file.find("\n23100         9         0\n"), std::string::npos) << file;
        ASSERT_EQ(plat::fio::open({.unit = 10, .file = "k.kvt", .status = "OLD"}), 0);
        plat::Array2<float> q, l, dl;
        plat::Array1<float> qd, ld, dq;
        std::array<float, 3> rq{}, rl{};
        std::string id(132, ' ');
        // Both start at values other than those expected, so the reader must set them.
        int present = 0, ierr = 9;
        hydro::RDRACO(10, dof6, q, qd, l, ld, dq, rq, dl, rl, id, present, kUnits, ierr);
        (void)plat::fio::close(10);
        ASSERT_EQ(ierr, 0) << listing() << file;
        EXPECT_EQ(present, 1);
        EXPECT_EQ(plat::trim_both(id), "Current and damping");
        ASSERT_EQ(qd.extent(1), 9);
        for (int i = 1; i <= 9; ++i) {
            EXPECT_NEAR(qd(i), held.ccurq_dir(i), 2e-5f);
            for (int c = 1; c <= n; ++c) EXPECT_NEAR(q(i, c), held.ccurq(i, c), 0.01f);
        }
        for (int c = 1; c <= n; ++c) EXPECT_NEAR(dq(c), held.cdmpq(c), 1.0f);
        EXPECT_NEAR(rq[0], 1.0f, 1e-6f);
        EXPECT_NEAR(rq[1], 2.0f, 1e-6f);
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) EXPECT_NEAR(dl(i, j), held.cdmpl(i, j), 1e-3f);
    }
}

/// A small set of every block: mass, transfer functions over a closed
/// circle of two directions, drift coefficients with damping.
void fill_all(int n) {
    // The caller must have reset the area. n is the number of degrees of freedom of the writer to
    // be run, 6 or 3; the stiffness and the motion transfer functions keep their size in both
    // cases.
    auto& v = model::VESSEL_DAT;
    v.mass_present = 1;
    v.mass_id = "Mass of the test vessel";
    v.mass.allocate(n, n);
    v.mass2.allocate(n, n);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            // mass exceeds mass2 by 1.25e5 (i + j) in every element, so the difference written
            // under 11200 has no zeros: element (1,2) gives 3.75e5.
            v.mass2(i, j) = i == j ? 1.0e7f * i : 0.0f;
            v.mass(i, j) = v.mass2(i, j) + 1.25e5f * (i + j);
        }
    v.stif_r = {12.5f, -3.0f};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) v.stif(i, j) = i == j ? 2.0e6f * i : 0.5f;
    v.wfm_present = 2;
    v.wfm_id = "Motion transfer functions";
    v.wfm_fre = plat::Array1<float>(2);
    v.wfm_fre(1) = 0.4f;
    v.wfm_fre(2) = 0.9f;
    v.wfm_dir = degrees_list({0, 180, 360});
    v.wfm.allocate(2, 3, 6);
    // Directions 1 and 3 (0 and 360 degrees) are equal and direction 2 has an imaginary part of
    // opposite sign, so a writer that forgot the turn by 180 degrees would give other amplitudes
    // and phases.
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 3; ++j)
            for (int l = 1; l <= 6; ++l)
                v.wfm(i, j, l) = {0.1f * l + 0.01f * i, (j == 2 ? -0.3f : 0.2f) * static_cast<float>(i)};
    v.cwad_present = 1;
    v.drift_id = "Drift";
    v.cwad_fre = plat::Array1<float>(2);
    v.cwad_fre(1) = 0.5f;
    v.cwad_fre(2) = 1.0f;
    v.cwad_dir = degrees_list({0, 180, 360});
    v.cwad.allocate(2, 3, n);
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 3; ++j)
            for (int c = 1; c <= n; ++c) v.cwad(i, j, c) = 1000.0f * i + 100.0f * (j == 3 ? 1 : j) + c;
    v.wdd_present = 1;
    v.wdd_charlen = 250.0f;
    v.wddc.allocate(2, 3, n, 3);
    // Unlike the tables above, directions 1 and 3 differ here. The expected file takes rows 2, 1,
    // 2, so it is matched only if row 3 is not used for the closing direction.
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 3; ++j)
            for (int c = 1; c <= n; ++c)
                for (int k = 1; k <= 3; ++k) v.wddc(i, j, c, k) = 10.0f * i + j + 0.1f * c + 0.01f * k;
}

/// The gfortran statements that write what the writer should write.
std::string expected_program(bool dof6) {
    // Reads the tables from VESSEL_DAT at the time of the call, so fill_all has to come first.
    auto& v = model::VESSEL_DAT;
    const int n = dof6 ? 6 : 3;
    using testsupport::real_lit;
    // The six degree file uses G13.5 for all its tables; the three degree file has a separate
    // format for each kind of number. Up to nine values fit on a record before Fortran would start
    // a new one.
    const std::string M = dof6 ? "'(I5,9G13.5)'" : "'(I5,9E12.4)'";
    const std::string FL = dof6 ? "'(I5,9G13.5)'" : "'(I5,9E12.4)'";
    const std::string DL = dof6 ? "'(I5,9G13.5)'" : "'(I5,5F12.2)'";
    const std::string TF = dof6 ? "'(I5,9G13.5)'" : "'(I5,E12.4,F12.2)'";
    std::string s;
    auto w = [&](const std::string& f, const std::string& items) { s += "  write(6," + f + ") " + items + "\n"; };
    auto text = [&](int id, const std::string& t) {
        // The A edit writes the whole string, trailing blanks included. With six degrees of
        // freedom a heading record is thus 5 + 2 + 132 = 139 characters; with three it ends with
        // the text.
        w("'(I5,2X,A)'", std::to_string(id) + ", '" + (dof6 ? plat::pad(t, 132) : t) + "'");
    };
    text(11000, "Mass of the test vessel");
    // Two matrices, one record per row, the identifier being base + i. Record 11203 holds row 3 of
    // mass - mass2 and starts with 1.25e5 * 4 = 5e5.
    for (int base : {11100, 11200})
        for (int i = 1; i <= n; ++i) {
            std::string it = std::to_string(base + i);
            for (int j = 1; j <= n; ++j)
                it += ", " + real_lit(base == 11100 ? v.mass2(i, j) : v.mass(i, j) - v.mass2(i, j));
            w(M, it);
        }
    // Only the six degree file has a stiffness block.
    if (dof6) {
        text(12000, "Hydrostatic stiffness");
        w("'(I5,4F15.4)'", "12100, 12.5, -3.0");
        for (int i = 1; i <= 3; ++i) {
            std::string it = std::to_string(12100 + i);
            for (int j = 1; j <= 3; ++j) it += ", " + real_lit(v.stif(i, j));
            w(M, it);
        }
    }
    text(30000, "Motion transfer functions");
    w("'(I5,2(5X,I5))'", "30100, 2");
    w(FL, "30101, 0.4, 0.9");
    w("'(I5,2(5X,I5))'", "30200, 3, 0");
    // Held 0, 180, 360: written 0 (held 180), 180 (held 0) and the closing 360 (held 180).
    w(DL, "30201, 0.0, 180.0, 360.0");
    w(FL, "30300, 200.0");
    // One-based held rows for the three written directions, used by the transfer functions, the
    // drift coefficients and the damping alike.
    const int held[3] = {2, 1, 2};
    // Frequency runs fastest, then the component, then the direction. The identifier is built from
    // all three: direction 3, component 6, frequency 2 gives 33602.
    for (int j = 1; j <= 3; ++j)
        for (int l = 1; l <= 6; ++l)
            for (int i = 1; i <= 2; ++i) {
                const auto z = v.wfm(i, held[j - 1], l);
                // Computed in float like the tables, since the printed digits must agree exactly.
                // The first record has z = (0.11, -0.3) and an amplitude of 0.3195.
                float a = std::sqrt(z.real() * z.real() + z.imag() * z.imag());
                // Components 4 to 6 are written per unit of wave number, which depends on the
                // frequency.
                if (l >= 4) a /= frame::WAVN(v.wfm_fre(i), 9.81f, 200.0f);
                const float ph = frame::ARCTAN(z.imag(), z.real()) * 57.295776f;
                w(TF, std::to_string(30000 + 1000 * j + 100 * l + i) + ", " + real_lit(a) + ", " + real_lit(ph));
            }
    text(40000, "Drift");
    // Only the six degree record carries the length, the 250.0 set in wdd_charlen.
    if (dof6) w("'(I5,2(5X,I5),A9,1X,F6.1)'", "40100, 2, 3, 'DAMPCOEFF', 250.0");
    else w("'(I5,2(5X,I5),A12)'", "40100, 2, 3, 'DAMPCOEFF'");
    w(FL, "40201, 0.5, 1.0");
    w(DL, "40301, 0.0, 180.0, 360.0");
    for (int j = 1; j <= 3; ++j)
        for (int i = 1; i <= 2; ++i) {
            std::string it = std::to_string(41000 + 100 * j + i);
            for (int c = 1; c <= n; ++c) it += ", " + real_lit(v.cwad(i, held[j - 1], c));
            w(M, it);
        }
    // Damping is written for three components only, the last being 6 or 3 by file kind. Three
    // values each make the nine numbers of a record.
    const int dofs[3] = {1, 2, n};
    for (int j = 1; j <= 3; ++j)
        for (int i = 1; i <= 2; ++i) {
            std::string it = std::to_string(42000 + 100 * j + i);
            for (int d : dofs)
                for (int k = 1; k <= 3; ++k) it += ", " + real_lit(v.wddc(i, held[j - 1], d, k));
            w(M, it);
        }
    return s;
}

TEST_F(Kveto, WholeFilesAgreeWithGfortran) {
    for (bool dof6 : {true, false}) {
        model::reset();
        fill_all(dof6 ? 6 : 3);
        // An empty output is taken as no compiler, and the test is skipped instead of failed.
        const std::string expected = testsupport::gfortran_output(dir_, expected_program(dof6));
        if (expected.empty()) GTEST_SKIP() << "gfortran is not installed";
        const std::string file = dof6 ? write6() : write3();
        EXPECT_EQ(status_, 0);
        // The texts must agree in every character, so column widths, trailing blanks and record
        // order count as well as the numbers.
        EXPECT_EQ(file, expected) << (dof6 ? "6" : "3") << " degrees of freedom";
    }
}

TEST_F(Kveto, WithoutDataOnlyTheStiffnessBlock) {
    const std::string f6 = write6();
    // The five records are the heading 12000, the record 12100 and the rows 12101 to 12103. The
    // three degree file has no such block and stays empty.
    EXPECT_EQ(testsupport::lines_of(f6).size(), 5u) << f6;
    EXPECT_EQ(f6.rfind("12000  Hydrostatic stiffness", 0), 0u);
    EXPECT_EQ(write3(), "");
}

TEST_F(Kveto, TablesBeyondTheIdentifiersAreRefused) {
    fill_all(6);
    auto& v = model::VESSEL_DAT;
    // Ten directions, not a full circle: ten prepared directions.
    v.wfm_dir = degrees_list({0, 20, 40, 60, 80, 100, 120, 140, 160, 180});
    // A tenth direction would get identifiers from 30000 + 10000 + 101 = 40101 on, which run into
    // the numbers of the drift block.
    v.wfm.allocate(2, 10, 6);
    v.wfm.fill({0.5f, 0.5f});
    const std::string file = write6();
    EXPECT_EQ(status_, -1);
    // The refused block is left out from its heading on, while the drift block after it is still
    // written; the run as a whole returns -1.
    EXPECT_EQ(file.find("\n30000"), std::string::npos);
    EXPECT_NE(file.find("\n40000"), std::string::npos);
    EXPECT_TRUE(has(listing(), "Motion transfer functions not written to the KVETO file:"));
}

TEST_F(Kveto, FailedOpenAndFailedAnswerAreReported) {
    fill_all(6);
    (void)write6("nodir/k.kvt\n");
    EXPECT_EQ(status_, -1);
    EXPECT_TRUE(has(listing(), "The file nodir/k.kvt cannot be opened:"));
    (void)write6("");
    EXPECT_EQ(status_, -1);
    EXPECT_TRUE(has(listing(), "No file name given: no KVETO file written"));
    // A failed answer must not leave a file behind under either of these names.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "k.kvt"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "kvtfil.kvt"));
}

TEST_F(Kveto, AnExistingFileIsKept) {
    // The earlier content has to survive under the name with .bak added.
    write_file(dir_ / "k.kvt", "old\n");
    (void)write3();
    EXPECT_EQ(read_file(dir_ / "k.kvt.bak"), "old\n");
}

// The batch end is handed over as a plain function pointer, which cannot capture anything, so the
// count lives at namespace scope.
int g_batch_ends = 0;
void counted_batch_end() { ++g_batch_ends; }

// A KVETO file that the system does not take whole (a file-size limit in a
// child process) is said by its name and the system's reason, then the
// batch end is called, and the writer fails.
TEST_F(Kveto, AFileCutByASizeLimitIsNamedAndEndsABatchRun) {
    fill_all(6);
    input("k.kvt\n");
    g_batch_ends = 0;
    frame::set_batch_failure_end(&counted_batch_end);
    // The count made in the child does not reach this process, so the findings travel in the exit
    // code: 1 for a wrong status, 2 for a wrong number of batch ends, 3 for both. The limit of
    // 1000 bytes is sure to cut the file, as the mass block alone takes 140 + 12 * 84 = 1148
    // bytes.
    const int code = testsupport::in_limited_child(1000, [&] {
        const int st = presentation::WRKVT6(200.0f);
        (void)plat::fio::close(6);
        return (st == -1 ? 0 : 1) | (g_batch_ends == 1 ? 0 : 2);
    });
    // Taken out again so that later tests do not run into the counting function.
    frame::set_batch_failure_end(nullptr);
    EXPECT_EQ(code, 0);
    const std::string said = read_file(dir_ / "DORVAK.LIS");
    EXPECT_TRUE(has(said, " Writing the file k.kvt failed:\n " + std::string(std::strerror(EFBIG)) + "\n")) << said;
    // The part written up to the limit stays on disk.
    EXPECT_EQ(std::filesystem::file_size(dir_ / "k.kvt"), 1000u);
}

}  // namespace

}  // namespace test_kveto
