// The characteristic store, its interpolation, the initial line state and the
// mooring-system initialisation.
#include <gtest/gtest.h>

#include <cmath>

#include "dialogue/vornpar.hpp"
#include "fixture.hpp"
#include "linestatics/characteristic/inimoor.hpp"
#include "linestatics/characteristic/licha.hpp"
#include "linestatics/characteristic/line_characteristic.hpp"
#include "linestatics/characteristic/xlzlten.hpp"
#include "linestatics/fairgl.hpp"
#include "dialogue/ask.hpp"
#include "linestatics/lookup.hpp"
#include "platform/fio.hpp"
#include "model/run.hpp"
#include "tests/support/scripted_port.hpp"

using namespace linestatics;
using model::MOORSYS;
using lstest::captured;
using lstest::Seg;

namespace {

// A table of one level: distance x, tension t = 1000 + x^2 (quadratic, so
// the three-point interpolation is exact), force components t/2, 0, t/3.
void fill_table(int il, int np, int nv = 1) {
    for (int j = 1; j <= nv; ++j)
        for (int i = 1; i <= np; ++i) {
            const float x = 10.0f * static_cast<float>(i) + static_cast<float>(j - 1);
            const float t = 1000.0f + x * x + 100.0f * static_cast<float>(j - 1);
            MOORSYS.xllc(i, j, il) = x;
            MOORSYS.tenslc(i, j, il) = t;
            MOORSYS.txlc(i, j, il) = t / 2;
            MOORSYS.tylc(i, j, il) = 0.0f;
            MOORSYS.tzlc(i, j, il) = t / 3;
            MOORSYS.susplc(i, j, il) = x / 2;
            MOORSYS.tenalc(i, j, il) = t / 4;
        }
}

void table_line(int np, int nv, std::array<float, 2> levels = {100.0f, 98.0f}) {
    lstest::clear_model();
    lstest::define_characteristic(1, 1, {Seg{}}, 0, 0, 0, 1, np, nv);
    lstest::define_line(1, 1);
    MOORSYS.zllc(1, 1) = levels[0];
    MOORSYS.zllc(2, 1) = levels[1];
    fill_table(1, np, nv);
}

// ------------------------------------------------------------ the store

TEST(CharacteristicStore, WrongNumberOfPointsIsReportedAndNothingStored) {
    table_line(40, 1);
    plat::Array2<float> xl(39, 1);
    xl.fill(5.0f);
    testing::internal::CaptureStdout();
    const int st = set_characteristic(1, nullptr, xl, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    const std::string out = captured();
    EXPECT_EQ(st, -1);
    EXPECT_NE(out.find("Wrong number of XL-points ( 39) in line characteristic"), std::string::npos) << out;
    EXPECT_EQ(MOORSYS.xllc(1, 1, 1), 10.0f);
    EXPECT_TRUE(frame::ERRGET());  // a failed store is an error the caller must see
}

TEST(CharacteristicStore, OneLevelOfATwoLevelTableKeepsLevelTwo) {
    table_line(4, 2);
    plat::Array2<float> xl(4, 1), te(4, 1);
    plat::Array1<float> zl(1);
    zl(1) = 55.0f;
    for (int i = 1; i <= 4; ++i) {
        xl(i, 1) = static_cast<float>(i);
        te(i, 1) = 7.0f + static_cast<float>(i);
    }
    ASSERT_EQ(set_characteristic(1, &zl, xl, &te, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(MOORSYS.zllc(1, 1), 55.0f);
    EXPECT_EQ(MOORSYS.zllc(2, 1), 98.0f);
    EXPECT_EQ(MOORSYS.xllc(3, 1, 1), 3.0f);
    EXPECT_EQ(MOORSYS.tenslc(3, 1, 1), 10.0f);
    EXPECT_EQ(MOORSYS.xllc(3, 2, 1), 31.0f);
    EXPECT_EQ(MOORSYS.txlc(3, 1, 1), 0.5f * (1000.0f + 900.0f));  // absent column untouched
    plat::Array2<float> back(4, 2);
    get_characteristic(1, nullptr, &back, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(back(2, 1), 2.0f);
    EXPECT_EQ(back(2, 2), 21.0f);
}

TEST(CharacteristicStore, CopyBetweenCharacteristicsCopiesLevelsToo) {
    table_line(5, 2);
    lstest::define_characteristic(2, 5, {Seg{}}, 0, 0, 0, 1, 5, 2);
    lstest::define_line(2, 2);
    ASSERT_EQ(copy_characteristic(2, 1), 0);
    EXPECT_EQ(MOORSYS.zllc(2, 2), 98.0f);
    EXPECT_EQ(MOORSYS.tenalc(4, 2, 2), MOORSYS.tenalc(4, 2, 1));
    MOORSYS.npocha(2) = 6;
    testing::internal::CaptureStdout();
    EXPECT_EQ(copy_characteristic(2, 1), -1);
    EXPECT_NE(captured().find("Lines  1 and  2 have different numbers of points"), std::string::npos);
}

TEST(CharacteristicStore, LookUpsByDistanceAndByTension) {
    table_line(10, 1);
    float t = 0, ta = 0, s = 0;
    std::array<float, 3> f{};
    GET_LINESTATIC_FROM_DISTANCE(1, 45.0f, 100.0f, &t, &f, &ta, &s);
    EXPECT_NEAR(t, 1000.0f + 45.0f * 45.0f, 0.1f);
    EXPECT_NEAR(f[0], t / 2, 0.1f);
    EXPECT_NEAR(f[2], t / 3, 0.1f);
    EXPECT_NEAR(ta, t / 4, 0.1f);
    EXPECT_NEAR(s, 22.5f, 1e-3f);
    float x = 0;
    GET_LINESTATICS_FROM_TENSION(1, t, 100.0f, &x, nullptr, nullptr, nullptr);
    EXPECT_NEAR(x, 45.0f, 0.1f);  // x(T) is not quadratic: the interpolation is close, not exact
    // Below the table: the first point; above: linear extrapolation.
    GET_LINESTATICS_FROM_TENSION(1, 10.0f, 100.0f, &x, nullptr, nullptr, nullptr);
    EXPECT_EQ(x, 10.0f);
    GET_LINESTATICS_FROM_TENSION(1, 11000.0f + 2000.0f, 100.0f, &x, nullptr, nullptr, nullptr);
    EXPECT_GT(x, 100.0f);
    EXPECT_FALSE(frame::ERRGET());
}

TEST(CharacteristicStore, FailingLookUpSetsTheFlagAndKeepsTheOutputs) {
    table_line(2, 1);
    float t = -5.0f;
    testing::internal::CaptureStdout();
    GET_LINESTATIC_FROM_DISTANCE(1, 15.0f, 100.0f, &t, nullptr, nullptr, nullptr);
    const std::string out = captured();
    EXPECT_TRUE(frame::ERRGET());
    EXPECT_EQ(t, -5.0f);
    EXPECT_NE(out.find("Too few points in line characteristic"), std::string::npos) << out;
}

// ------------------------------------------------------------ interpolation

struct Xl {
    float xl, zl;
    float tens;
    int ipos;
};

// The stored table of line 1, NP points on NV levels.
CharTable line1_table(int np, int nv) {
    return CharTable{column(MOORSYS.tenslc, 1), column(MOORSYS.txlc, 1),   column(MOORSYS.tylc, 1),
                     column(MOORSYS.tzlc, 1),   column(MOORSYS.susplc, 1), column(MOORSYS.tenalc, 1),
                     column(MOORSYS.xllc, 1),   np,                        levels(MOORSYS.zllc, 1),
                     nv};
}

TEST(Xlzlten, EdgesOfTheTable) {
    table_line(10, 1);
    const Xl cases[] = {{10.0f, 100.0f, 1100.0f, 0},  {100.0f, 100.0f, 11000.0f, 0}, {5.0f, 100.0f, 1100.0f, -1},
                        {55.0f, 100.0f, 1000.0f + 3025.0f, 0}, {110.0f, 100.0f, 11000.0f + 10.0f * 1900.0f / 10.0f * 10.0f / 10.0f, -1}};
    for (const auto& c : cases) {
        CharValues r;
        int ipos = 9, ist = 9;
        XLZLTEN(0, c.xl, c.zl, line1_table(10, 1), r, ipos, ist, 6);
        EXPECT_EQ(ist, 0);
        EXPECT_NEAR(r.tens, c.tens, 1e-2f) << c.xl;
        EXPECT_EQ(ipos, c.ipos) << c.xl;
        EXPECT_EQ(r.susp, 0.0f);  // mode 0 interpolates the tension only
    }
}

TEST(Xlzlten, DippingQuadraticFallsBackToTheLine) {
    table_line(3, 1);
    // Points (10, 0), (20, -1), (30, 0): the quadratic falls at the first point.
    MOORSYS.tenslc(1, 1, 1) = 0.0f;
    MOORSYS.tenslc(2, 1, 1) = -1.0f;
    MOORSYS.tenslc(3, 1, 1) = 0.0f;
    CharValues r;
    int ipos, ist;
    XLZLTEN(0, 15.0f, 100.0f, line1_table(3, 1), r, ipos, ist, 6);
    EXPECT_NEAR(r.tens, -0.5f, 1e-6f);
}

TEST(Xlzlten, TwoLevels) {
    table_line(10, 2, {100.0f, 98.0f});
    auto at = [](float zl) {
        CharValues r;
        int ipos, ist;
        XLZLTEN(0, 50.0f, zl, line1_table(10, 2), r, ipos, ist, 6);
        return r.tens;
    };
    const float t1 = 1000.0f + 2500.0f;
    const float t2 = t1 + 100.0f;  // level 2: the same quadratic, 100 N higher
    // Within 0.001 of level 1 only level 1 counts (with its weight).
    EXPECT_NEAR(at(100.0005f), t1 * (98.0f - 100.0005f) / (98.0f - 100.0f), 0.5f);
    EXPECT_NEAR(at(99.0f), 0.5f * (t1 + t2), 0.5f);
    // Outside the levels: linear extrapolation in the level coordinate.
    EXPECT_NEAR(at(102.0f), 2.0f * t1 - t2, 1.0f);
}

TEST(Xlzlten, EqualLevelsAndEqualAbscissaeAreRefused) {
    table_line(10, 2, {100.0f, 100.0f});
    CharValues r{7.0f};
    int ipos, ist = 0;
    testing::internal::CaptureStdout();
    XLZLTEN(0, 50.0f, 99.0f, line1_table(10, 2), r, ipos, ist, 6);
    EXPECT_EQ(ist, -1);
    EXPECT_TRUE(std::isfinite(r.tens));
    table_line(10, 1);
    MOORSYS.xllc(5, 1, 1) = MOORSYS.xllc(4, 1, 1);
    XLZLTEN(0, 40.0f, 100.0f, line1_table(10, 1), r, ipos, ist, 6);
    const std::string out = captured();
    EXPECT_EQ(ist, -1);
    EXPECT_NE(out.find("Equal level coordinates"), std::string::npos);
    EXPECT_NE(out.find("not ascending"), std::string::npos);
}

TEST(Xlten, BelowInsideBeyondAndTooFewPoints) {
    const std::vector<float> x{10, 20, 30, 40}, y1{100, 120, 150, 190}, y2{80, 90, 110, 140}, y3{1, 2, 3, 4},
        y4{5, 6, 7, 8};
    float r1 = 0, r2 = 0, r3 = 0, r4 = 0;
    int ipos = 9, ist = 9;
    testsupport::ScriptedPort user;
    XLTEN(0, 1, 0.0f, 0, y1, y2, y3, y4, x, 4, r1, r2, r3, r4, ipos, 6, user, ist);
    EXPECT_EQ(ipos, -1);
    EXPECT_EQ(ist, 0);
    EXPECT_EQ(r1, 80.0f);  // the extrapolation 80, above the floor Y1(1) - Y2(1) = 20
    EXPECT_EQ(r2, 70.0f);
    XLTEN(0, 1, 25.0f, 1, y1, y2, y3, y4, x, 4, r1, r2, r3, r4, ipos, 6, user, ist);
    EXPECT_EQ(ipos, 0);
    EXPECT_NEAR(r2, 98.75f, 1e-3f);  // quadratic through points 2, 3, 4
    testing::internal::CaptureStdout();
    XLTEN(0, 1, 50.0f, 0, y1, y2, y3, y4, x, 4, r1, r2, r3, r4, ipos, 6, user, ist);
    EXPECT_EQ(captured(), "");  // no warning when IWRITE is not 1
    EXPECT_EQ(ipos, 1);
    EXPECT_NEAR(r1, 230.0f, 1e-3f);
    r1 = 3;
    ipos = 7;
    testing::internal::CaptureStdout();
    XLTEN(0, 1, 15.0f, 0, y1, y2, y3, y4, x, 2, r1, r2, r3, r4, ipos, 6, user, ist);
    EXPECT_NE(captured().find("Errror in routine XLTEN"), std::string::npos);
    EXPECT_EQ(ist, -1);
    EXPECT_EQ(r1, 0.0f);
    EXPECT_EQ(ipos, 7);
    EXPECT_EQ(user.log, std::vector<std::string>{"pause"});  // only the table of too few points pauses
}

// Beyond the table XLTEN reports the position in the words of the look-up
// its caller makes: by distance (metres, the distance look-up's own text,
// unchanged), by horizontal tension (in kN, as a tension), or not at all.
// The results are the same extrapolation whichever words are written.
TEST(Xlten, BeyondTheTableInTheWordsOfTheLookUp) {
    const std::vector<float> x{10, 20, 30, 40}, y1{100, 120, 150, 190}, y2{80, 90, 110, 140}, y3{1, 2, 3, 4},
        y4{5, 6, 7, 8};
    const std::vector<float> h{1.0e5f, 2.0e5f, 3.0e5f, 4.0e5f};  // horizontal tensions, N
    testsupport::ScriptedPort user;
    struct Case {
        int iwrite;
        std::vector<float> xtab;
        float x;
        std::string words;
    } cases[] = {
        {XLTEN_QUIET, x, 50.0f, ""},
        {XLTEN_BY_DISTANCE, x, 50.0f,
         "\n\n ***** Module XLTEN \n"
         "     ATTEMPT TO PLACE UPPER TERMINAL POINT OF LINE  7    0.50000E+02 M\n"
         "     AWAY FROM ANCHOR.\n"
         "     MAX DISTANCE IS    0.40000E+02 M \n"},
        {XLTEN_BY_TENSION, h, 5.0e5f,
         "\n\n ***** Module XLTEN \n"
         "     HORIZONTAL TENSION OF LINE  7    0.50000E+03 KN\n"
         "     BEYOND THE LINE'S CHARACTERISTIC TABLE; VALUES EXTRAPOLATED.\n"
         "     MAX HORIZONTAL TENSION IS    0.40000E+03 KN \n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iwrite);
        float r1 = 0, r2 = 0, r3 = 0, r4 = 0;
        int ipos = 9, ist = 9;
        testing::internal::CaptureStdout();
        XLTEN(c.iwrite, 7, c.x, 0, y1, y2, y3, y4, c.xtab, 4, r1, r2, r3, r4, ipos, 6, user, ist);
        EXPECT_EQ(captured(), c.words);
        EXPECT_EQ(ipos, 1);
        EXPECT_EQ(ist, 0);
        // One step of the last interval beyond its end.
        EXPECT_NEAR(r1, 190.0f + 1.0f * 40.0f, 1e-3f);
        EXPECT_NEAR(r2, 140.0f + 1.0f * 30.0f, 1e-3f);
    }
    EXPECT_TRUE(user.log.empty());
}

// ------------------------------------------------------------ geometry and look-ups

TEST(Fairgl, ThreeAndSixComponents) {
    lstest::clear_model();
    const std::array<float, 3> fl{10.0f, 0.0f, 5.0f}, anc{110.0f, 0.0f, 207.0f};
    float xh, dir, zl;
    int st;
    const std::array<float, 3> p3{0.0f, 0.0f, 0.0f};
    FAIRGL(fl, p3, 2.0f, anc, xh, dir, zl, st);  // the reference point 2 m deep
    EXPECT_EQ(st, 0);
    EXPECT_NEAR(xh, 100.0f, 1e-4f);
    EXPECT_NEAR(dir, 0.0f, 1e-6f);
    EXPECT_NEAR(zl, 200.0f, 1e-4f);
    const std::array<float, 6> p6{0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.5707964f};
    FAIRGL(fl, p6, 50.0f, anc, xh, dir, zl, st);  // six components carry their own depth
    EXPECT_NEAR(xh, std::hypot(110.0f, 10.0f), 1e-3f);
    EXPECT_NEAR(zl, 201.0f, 1e-4f);
    const std::array<float, 4> p4{};
    FAIRGL(fl, p4, 2.0f, anc, xh, dir, zl, st);
    EXPECT_EQ(st, -1);
}

TEST(LineLookups, LinokLingeoAndCurrentComponents) {
    lstest::clear_model();
    const std::vector<int> list{1, 3, 7};
    int pos = 9;
    LINOK(7, 3, list, 1, 6, pos);
    EXPECT_EQ(pos, 3);
    testing::internal::CaptureStdout();
    LINOK(4, 3, list, 1, 6, pos);
    EXPECT_NE(captured().find("* Line  4 does not exist"), std::string::npos);
    EXPECT_EQ(pos, 0);
    lstest::define_characteristic(1, 1, {Seg{}}, 0, 0, 0, 1);
    lstest::define_characteristic(2, 2, {Seg{}}, 0, 0, 0, 3);
    lstest::define_line(1, 1);
    lstest::define_line(2, 2);
    EXPECT_FALSE(LINGEO(line_definition(1)));
    EXPECT_TRUE(LINGEO(line_definition(2)));
    EXPECT_FALSE(LINGEO(line_definition(0)));  // no line
    const std::vector<float> sp{1.0f, 1.0f}, dir{0.3f, 0.3f + 1.5707964f};
    std::vector<float> c1(2, 9.0f), c2(2, 9.0f);
    int ierr = 0;
    CURLI1(2, sp, dir, c1, 0.1f, 0.2f, 6, ierr);
    CURLI2(2, sp, dir, c2, 0.1f, 0.2f, 6, ierr);
    EXPECT_NEAR(c1[0], 1.0f, 1e-6f);
    EXPECT_NEAR(c2[0], 0.0f, 1e-6f);
    EXPECT_NEAR(c1[1], 0.0f, 1e-6f);
    EXPECT_NEAR(c2[1], 1.0f, 1e-6f);
    EXPECT_EQ(ierr, 0);
}

/// A segment's per-unit-length values against the same quantities worked out
/// in double precision: the weight in air from the weight in water and the
/// ratio of the two (the weight in water itself when the ratio is 0), the
/// buoyancy as their difference, and half the sea water density (1025 kg/m3)
/// times diameter times drag coefficient.
TEST(LineLookups, SegmentSectionFromTheStore) {
    lstest::clear_model();
    lstest::define_characteristic(1, 1, {Seg{}, Seg{}});
    lstest::define_line(1, 1);
    struct Case {
        float uwiw, watfac, dia, cdn, cdl;
    };
    for (const Case c : {Case{1100.0f, 0.87f, 0.076f, 2.4f, 1.15f}, Case{35.0f, 0.0f, 0.12f, 1.2f, 0.0f},
                         Case{250.0f, 0.25f, 0.3f, 1.0f, 0.3f}}) {
        MOORSYS.uwiw(2) = c.uwiw;
        MOORSYS.watfac(2) = c.watfac;
        MOORSYS.dia(2) = c.dia;
        MOORSYS.cdn(2) = c.cdn;
        MOORSYS.cdl(2) = c.cdl;
        const SegmentSection s = segment_section(line_definition(1).segment(2));
        const double wair = c.watfac != 0.0f ? double(c.uwiw) / c.watfac : double(c.uwiw);
        EXPECT_NEAR(s.wair, wair, 1e-6 * wair) << c.uwiw;
        EXPECT_NEAR(s.buoyancy, wair - c.uwiw, 1e-6 * wair) << c.uwiw;
        const double cdn = 0.5 * 1025.0 * c.dia * c.cdn, cdl = 0.5 * 1025.0 * c.dia * c.cdl;
        EXPECT_NEAR(s.cdn, cdn, 1e-6 * cdn) << c.uwiw;
        EXPECT_NEAR(s.cdl, cdl, 1e-6 * cdl) << c.uwiw;
    }
    model::reset();
}

TEST(CurrentData, StartValues) {
    model::reset();
    EXPECT_EQ(model::WINDAT.WINSPD, 0.0f);
    EXPECT_EQ(model::WINDAT.WINHGT, 10.0f);
    EXPECT_EQ(model::WINDAT.WINSPC, 'H');
    EXPECT_EQ(model::WINDAT.WINSCL, 1200.0f);
    EXPECT_EQ(model::WINDAT.WINCDR, 0.0025f);
    EXPECT_EQ(model::WINDAT.WINFRQ, 0.025f);
    EXPECT_EQ(model::CURDAT.NLCUR, 0);
    EXPECT_EQ(model::CURDAT.ICURCH, 0);
    EXPECT_EQ(model::CURDAT.ZLEV.extent(1), 30);
}

// ------------------------------------------------------------ initial state and initialisation

// A chain line of 800 m in 300 m water, three lines sharing it.
void spread(int nlines, int linpty = 2, int nvl = 1, int npocha = 20) {
    lstest::clear_model();
    Seg s;
    s.length = 800;
    s.nel = 20;
    s.cdn = 2.4f;
    lstest::define_characteristic(1, 1, {s}, 1, 0.5f, 0.0f, linpty, npocha, nvl, 10.0f, 300.0f, 3.0e6f);
    for (int k = 1; k <= nlines; ++k) {
        lstest::define_line(k, 1, 2.0944f * static_cast<float>(k - 1), 1, 8.0e5f);
        MOORSYS.tpx1(k) = 20.0f;
    }
}

TEST(Inimoor, SharedCharacteristicIsComputedOnceAndCopied) {
    spread(3);
    const std::array<float, 6> pos{0, 0, 0, 0, 0, 0.3f};
    int istat = 99;
    testing::internal::CaptureStdout();
    dialogue::UserPort user(dialogue::UserPort::PauseWords::keep);
    INIMOOR(istat, pos, 0, user);
    const std::string out = captured();
    ASSERT_EQ(istat, 0) << out;
    int announced = 0;
    for (std::size_t p = out.find(" Computing characteristic of line "); p != std::string::npos;
         p = out.find(" Computing characteristic of line ", p + 1))
        ++announced;
    EXPECT_EQ(announced, 3);
    for (int il = 1; il <= 3; ++il) {
        EXPECT_EQ(MOORSYS.lcflag(il), 1);
        EXPECT_EQ(MOORSYS.iniflg(il), 0);
        EXPECT_NEAR(MOORSYS.tens(il), 8.0e5f, 1.0f);
        for (int i = 1; i <= 20; ++i) EXPECT_EQ(MOORSYS.tenslc(i, 1, il), MOORSYS.tenslc(i, 1, 1));
        // The tension increases with the distance over the whole table.
        for (int i = 2; i <= 20; ++i) {
            EXPECT_GT(MOORSYS.tenslc(i, 1, il), MOORSYS.tenslc(i - 1, 1, il));
            EXPECT_GT(MOORSYS.xllc(i, 1, il), MOORSYS.xllc(i - 1, 1, il));
        }
        // The anchor lies at the initial distance along heading + alfa.
        const float th = 0.3f + MOORSYS.alfa(il);
        EXPECT_NEAR(MOORSYS.x1ganc(il), 20.0f * std::cos(0.3f) + MOORSYS.xhor(il) * std::cos(th), 0.05f);
        EXPECT_NEAR(MOORSYS.tver(il) * MOORSYS.tver(il) + MOORSYS.thor(il) * MOORSYS.thor(il), 8.0e5f * 8.0e5f,
                    2e-3f * 6.4e11f);
    }
    EXPECT_EQ(MOORSYS.icompu(1), 0);
    EXPECT_NEAR(MOORSYS.zllc(1, 1), 290.0f, 1e-4f);
    // Nothing more to do: no message, the status untouched.
    istat = 42;
    testing::internal::CaptureStdout();
    INIMOOR(istat, pos, 0, user);
    EXPECT_EQ(captured(), "");
    EXPECT_EQ(istat, 42);
}

TEST(Inimoor, TwoLevelsAndTheLookUpAtTheInitialState) {
    spread(1, 2, 2);
    const std::array<float, 6> pos{0, 0, 0, 0, 0, 0};
    int istat = 0;
    dialogue::UserPort user(dialogue::UserPort::PauseWords::keep);
    INIMOOR(istat, pos, 0, user);
    ASSERT_EQ(istat, 0);
    EXPECT_NEAR(MOORSYS.zllc(2, 1), 288.0f, 1e-4f);
    float t = 0;
    GET_LINESTATIC_FROM_DISTANCE(1, MOORSYS.xhor(1), 290.0f, &t, nullptr, nullptr, nullptr);
    EXPECT_NEAR(t, 8.0e5f, 8.0e2f);
    for (int i = 2; i <= 20; ++i) EXPECT_GT(MOORSYS.tenslc(i, 2, 1), MOORSYS.tenslc(i - 1, 2, 1));
}

TEST(Inimoor, GivenTableIsCopiedToALineListedBeforeItsHolder) {
    lstest::clear_model();
    lstest::define_characteristic(1, 1, {Seg{}}, 0, 0, 0, 1, 10, 1, 0.0f, 100.0f);
    lstest::define_line(2, 1, 0.0f, 2);
    lstest::define_line(1, 1, 1.0f, 2);
    fill_table(1, 10);
    MOORSYS.zllc(1, 1) = 100.0f;
    MOORSYS.lcflag(1) = 1;
    MOORSYS.icompu(1) = 0;
    MOORSYS.xhor(1) = MOORSYS.xhor(2) = 45.0f;
    const std::array<float, 6> pos{0, 0, 0, 0, 0, 0};
    int istat = 0;
    dialogue::UserPort user(dialogue::UserPort::PauseWords::keep);
    INIMOOR(istat, pos, 0, user);
    ASSERT_EQ(istat, 0);
    EXPECT_EQ(MOORSYS.lcflag(2), 1);
    EXPECT_EQ(MOORSYS.xllc(7, 1, 2), 70.0f);
    EXPECT_NEAR(MOORSYS.tens(2), 1000.0f + 45.0f * 45.0f, 0.5f);
    EXPECT_EQ(MOORSYS.iniflg(2), 0);
}

// A line given by its tension that stood in place is put in place again
// when a new current makes its table again.  From the tension and direction
// it stood at, its anchor moves only by what the new table changes, less
// than the step between the table's rows there, and nothing is said.  From a
// direction left 0.05 rad behind (a vessel turned without its lines
// following it) the anchor swings some 40 m, more than a step, and warning 8
// names the line and how far its anchor moved.
TEST(Inimoor, AnAnchorMovedByMoreThanATableStepIsNamed) {
    spread(1);
    MOORSYS.icurli(1) = 1;
    const std::array<float, 6> pos{0, 0, 0, 0, 0, 0.3f};
    int istat = 0;
    dialogue::UserPort user(dialogue::UserPort::PauseWords::keep);
    testing::internal::CaptureStdout();
    INIMOOR(istat, pos, 0, user);
    (void)captured();
    ASSERT_EQ(istat, 0);
    // The step between the rows of the table about the distance D.
    const auto step_at = [](float d) {
        int i = 1;
        while (i < MOORSYS.npoint(1) - 1 && MOORSYS.xllc(i + 1, 1, 1) <= d) ++i;
        return MOORSYS.xllc(i + 1, 1, 1) - MOORSYS.xllc(i, 1, 1);
    };
    struct Case {
        float turn, speed;
        bool named;
    };
    for (const Case c : {Case{0.0f, 0.1f, false}, Case{0.05f, 0.2f, true}}) {
        SCOPED_TRACE(c.turn);
        const float x1 = MOORSYS.x1ganc(1), x2 = MOORSYS.x2ganc(1), t = MOORSYS.tens(1);
        MOORSYS.alfa(1) += c.turn;
        model::CURDAT.NLCUR = 1;
        model::CURDAT.ZLEV(1) = 0.0f;
        model::CURDAT.CURVEL(1) = c.speed;
        model::CURDAT.CURDIR(1) = 1.0f;
        model::CURDAT.ICURCH = 1;
        testing::internal::CaptureStdout();
        INIMOOR(istat, pos, 0, user);
        const std::string out = captured();
        ASSERT_EQ(istat, 0) << out;
        EXPECT_EQ(MOORSYS.tens(1), t);
        const float moved = std::hypot(MOORSYS.x1ganc(1) - x1, MOORSYS.x2ganc(1) - x2);
        const float step = step_at(MOORSYS.xhor(1));
        EXPECT_GT(step, 1.0f);
        EXPECT_EQ(moved > step, c.named) << moved << " " << step;
        EXPECT_EQ(out.find("WARNING  8 from INIMOOR") != std::string::npos, c.named) << out;
        if (!c.named) {
            EXPECT_GT(moved, 0.0f);  // the new table moved it a little
            continue;
        }
        EXPECT_NEAR(moved, MOORSYS.xhor(1) * 0.05f, 0.02f * MOORSYS.xhor(1) * 0.05f);
        EXPECT_NE(out.find(plat::fio::format("(A,I3,A,F8.2,A)", " Line", 1, ": its anchor moved", moved,
                                             " m when the line was put in place again\n")),
                  std::string::npos)
            << out;
        EXPECT_NE(out.find(plat::fio::format("(A,F8.1,A)", " (its table made again) from its tension,",
                                             t / 1000.0f, " kN, along its direction:\n")),
                  std::string::npos)
            << out;
        EXPECT_NE(out.find(plat::fio::format("(A,F8.2,A)", " more than the", step,
                                             " m between its table's rows there.  A line given\n")),
                  std::string::npos)
            << out;
    }
}

TEST(Inimoor, IllegalNumberOfLevels) {
    spread(1);
    MOORSYS.nvl(1) = 3;
    const std::array<float, 6> pos{};
    int istat = 0;
    testing::internal::CaptureStdout();
    dialogue::UserPort user(dialogue::UserPort::PauseWords::keep);
    INIMOOR(istat, pos, 0, user);
    EXPECT_NE(captured().find("Illegal number of vertical points in characteristic"), std::string::npos);
    EXPECT_EQ(istat, -1);
}

TEST(Inimoor, FailingCharacteristicEndsABatchRunAndIsReportedInteractively) {
    for (int batch : {1, 0}) {
        spread(2);
        MOORSYS.tmax(1) = 1000.0f;  // below the hanging weight: no range
        dialogue::VORNSET(dialogue::vp::IBATCH, batch);
        const std::array<float, 6> pos{};
        int istat = 0;
        testing::internal::CaptureStdout();
        dialogue::UserPort user(dialogue::UserPort::PauseWords::keep);
        INIMOOR(istat, pos, 0, user);
        const std::string out = captured();
        EXPECT_EQ(istat, -1);
        EXPECT_NE(out.find("Calculation of line characteristic failed"), std::string::npos);
        EXPECT_EQ(MOORSYS.lcflag(1), 0);
        EXPECT_EQ(MOORSYS.iniflg(1), 1);
        // Batch: ends at the first line; interactively both lines are tried in both passes.
        int n = 0;
        for (std::size_t p = out.find("was not computed"); p != std::string::npos; p = out.find("was not computed", p + 1)) ++n;
        EXPECT_EQ(n, batch ? 1 : 4);
    }
    dialogue::VORNSET(dialogue::vp::IBATCH, 0);
}

TEST(Linini, InitialisationCodes) {
    table_line(10, 1);
    MOORSYS.x3ganc(1) = 100.0f;
    const std::array<float, 6> pos{5.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    const std::array<float, 3> fl{0.0f, 0.0f, 0.0f};
    float alfa = 0.5f, tens = 1000.0f + 2500.0f, h, ty, tz, xhor = 0, susp, ta;
    std::array<float, 3> anc{0.0f, 0.0f, 100.0f};
    int ist = 0;
    LININI(1, 1, alfa, tens, h, ty, tz, xhor, susp, ta, fl, anc, 2.0f, pos, 6, ist);
    EXPECT_EQ(ist, 0);
    EXPECT_NEAR(xhor, 52.0f, 0.01f);
    EXPECT_NEAR(anc[0], 5.0f + 52.0f * std::cos(0.5f), 0.01f);
    // Code 3 with that anchor: the same tension and angle.
    float alfa3 = 0.0f, tens3 = 0.0f, xhor3 = 0.0f;
    LININI(1, 3, alfa3, tens3, h, ty, tz, xhor3, susp, ta, fl, anc, 2.0f, pos, 6, ist);
    EXPECT_EQ(ist, 0);
    EXPECT_NEAR(tens3, tens, 1.0f);
    EXPECT_NEAR(alfa3, 0.5f, 1e-4f);
    // Code 2 beyond the table: the two-line warning with the range.
    float xhor2 = 150.0f;
    testing::internal::CaptureStdout();
    LININI(1, 2, alfa, tens, h, ty, tz, xhor2, susp, ta, fl, anc, 0.0f, pos, 6, ist);
    const std::string out = captured();
    EXPECT_EQ(ist, 0);
    EXPECT_NE(out.find("Horizontal distance (   150 m ) to anchor outside tabulated range"), std::string::npos) << out;
    EXPECT_NE(out.find("[    10,   100]"), std::string::npos) << out;
    testing::internal::CaptureStdout();
    LININI(1, 4, alfa, tens, h, ty, tz, xhor2, susp, ta, fl, anc, 0.0f, pos, 6, ist);
    EXPECT_NE(captured().find("Wrong value of INILIN:"), std::string::npos);
    EXPECT_EQ(ist, -1);
}

TEST(Liconf, WrongMethodCode) {
    table_line(10, 1);
    plat::Array2<float> xn(3, 11);
    plat::Array1<float> tn(11), an(11), fo(11);
    float x = 0, t = 0, th = 0, ty = 0, tv = 0, s = 0, b = 0, tl = 0, a = 0;
    int ib = 0, ierr = 0;
    testing::internal::CaptureStdout();
    const LineDefinition line = line_definition(1);
    LICONF({.line = line, .ibcond = 2, .depth2 = 0, .ielmod = 0, .xnode = xn, .tnode = tn, .anode = an, .fourth = fo,
            .xhor = x, .ttop = t, .thtop = th, .ty = ty, .tvtop = tv, .suslen = s, .botlen = b, .tlow = tl, .iopt = 0,
            .atop = a, .ibtel = ib, .iunit = 6, .ierr = ierr});
    EXPECT_NE(captured().find("       ***** Wrong value: LINPTY=  1 *****"), std::string::npos);
    EXPECT_EQ(ierr, -1);
}

}  // namespace

namespace {

// The estimate of a computed characteristic's slack end is the weight of
// the line hanging from the fairlead at zero horizontal force: here 500 m
// of a 700 m line over 300 m of depth, the top 200 m segment hanging whole,
// so the buoy below it lifts the estimate by its net upward force (a clump
// weight adds to it).  The table starts from it and goes on down the line's
// configurations to their least fairlead tension (the line hangs free, and
// its tension is least at some span), a thousandth above it: the least
// tension of the closed-form catenaries of its two segments and the buoy.
TEST(Licha1, MinimumTensionEstimateTakesTheBuoyAsALift) {
    for (const float f : {0.0f, 1.0e4f, -1.0e4f, 4.0e4f, -3.0e4f}) {
        SCOPED_TRACE(f);
        lstest::clear_model();
        Seg a;
        a.length = 500;
        a.nel = 10;
        Seg t = a;
        t.length = 200;
        t.ibuoy = 1;
        lstest::define_characteristic(1, 1, {a, t}, 0, 0.0f, 0.0f, 2, 10);
        lstest::define_buoy(1, {0.0f, 500.0f}, {f, 0.5f * f});
        lstest::define_line(1, 1);
        const float lift = std::max(f, 0.5f * f);  // the largest lift of the table
        EXPECT_EQ(hanging_weight(line_definition(1), 0.0f), 1100.0f * 500.0f - lift);
        std::array<float, 10> xl{}, te{}, tx{}, ty{}, tz{}, su{}, ta{}, aux{};
        const std::array<int, 11> units{5, 6, 10, 20, 6, 15, 16, 17, 14, 72, 6};
        int st = 0;
        testsupport::ScriptedPort user;
        LICHA1(line_definition(1), 0.0f, 0.0f, xl, te, tx, ty, tz, su, ta, aux, 0, units, user, st);
        ASSERT_GE(st, 0);
        // The line from its fairlead forces H, V: the top segment, the
        // buoy's lift at its depth (linear in its table), the lower segment;
        // the fairlead's height above the anchor.
        const double w = 1100.0, ea1 = lstest::seg_ea(1), ea2 = lstest::seg_ea(2);
        const auto height = [&](double H, double V) {
            const lstest::CatResult top = lstest::catenary_xz(H, V, 200.0, w, ea2, 0.0, false);
            const double buoy = f + (0.5 * f - f) * top.Z / 500.0;
            return top.Z + lstest::catenary_xz(H, V - w * 200.0 + buoy, 500.0, w, ea1, 0.0, false).Z;
        };
        // The fairlead tension of the configuration with the horizontal
        // force H over 300 m (the height grows with V).
        const auto tension = [&](double H) {
            double lo = -2.0e6, hi = 2.0e6;
            for (int k = 0; k < 200; ++k) (height(H, 0.5 * (lo + hi)) < 300.0 ? lo : hi) = 0.5 * (lo + hi);
            return std::hypot(H, 0.5 * (lo + hi));
        };
        // The least tension: a scan of H, then a ternary search around the
        // least one found.
        const double least = lstest::least_of(tension, 1.0, 1.0e6, 1.05);
        EXPECT_GE(te[0], 0.9999 * least);
        EXPECT_LE(te[0], 1.002 * least);
        for (std::size_t i = 1; i < xl.size(); ++i) {
            EXPECT_LT(xl[i - 1], xl[i]) << "row " << i + 1;
            EXPECT_LT(te[i - 1], te[i]) << "row " << i + 1;
        }
    }
}

}  // namespace
