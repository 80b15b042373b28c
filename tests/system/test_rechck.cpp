// The mooring reference check.
#include <string>

#include "model/moorsys.hpp"
#include "system/rechck.hpp"
#include "test_read_support.hpp"

namespace {

using namespace sysdef;
using namespace model;
using systest::has;

// check() fills the mooring tables and counts, runs RECHCK on them and hands back its status; the
// tests then compare the messages through listing().
class Rechck : public systest::ReaderRun {
protected:
    // Lines 1, 2 and 7 using characteristics C1, C2, C7; segments 1..3 with buoys B1..B3.
    int check(int c1, int c2, int c7, int b1, int b2, int b3, int ncha, int nbuoy) {
        auto& m = MOORSYS;
        m.iline(1) = 1;
        m.iline(2) = 2;
        m.iline(3) = 7;
        // lichar is indexed by line number, not by position in iline: the third line in use is
        // number 7, so its characteristic goes to lichar(7).
        m.lichar(1) = c1;
        m.lichar(2) = c2;
        m.lichar(7) = c7;
        m.ibuoy(1) = b1;
        m.ibuoy(2) = b2;
        m.ibuoy(3) = b3;
        MOORDIM.nlin() = 3;
        MOORDIM.ncha() = ncha;
        MOORDIM.nsegus() = 3;
        MOORDIM.nbuoy() = nbuoy;
        // No test expects 99, so a status that RECHCK leaves unset fails the comparison.
        int ist = 99;
        RECHCK(6, ist);
        return ist;
    }
};

TEST_F(Rechck, GoodReferencesPass) {
    // The highest references equal the counts, characteristic 2 of 2 and buoy 1 of 1, so the upper
    // limit itself must pass.
    EXPECT_EQ(check(1, 2, 2, 0, 1, 0, 2, 1), 0);
    EXPECT_EQ(listing(), "");
}

TEST_F(Rechck, ZeroAndNegativeNumbersPass) {
    EXPECT_EQ(check(1, 0, -3, 0, -1, 0, 1, 0), 0);
}

TEST_F(Rechck, CharacteristicNotRead) {
    EXPECT_EQ(check(1, 3, 1, 0, 0, 0, 2, 0), -1);
    EXPECT_EQ(listing(), "\n ** Line  2 is using line characteristics  3\n     Data for this characteristics has not been read\n");
}

TEST_F(Rechck, EveryMissingReferenceIsReportedOnce) {
    EXPECT_EQ(check(4, 1, 5, 0, 2, 3, 2, 1), -1);
    const auto l = listing();
    EXPECT_TRUE(has(l, " ** Line  1 is using line characteristics  4")) << l;
    EXPECT_TRUE(has(l, " ** Line  7 is using line characteristics  5")) << l;
    EXPECT_TRUE(has(l, "\n ** Line segment  2 is using buoy number   2\n     Data for this buoy has not been read\n")) << l;
    EXPECT_TRUE(has(l, " ** Line segment  3 is using buoy number   3")) << l;
    EXPECT_FALSE(has(l, "segment  1")) << l;
}

TEST_F(Rechck, TheCheckPausesAfterALineButNotAfterASegment) {
    dialogue::VORNSET(dialogue::vp::IWAIT, 1);
    input("\n");
    EXPECT_EQ(check(1, 3, 1, 0, 2, 0, 2, 1), -1);
    const auto l = listing();
    // The two messages hold no colon, so a second one would mean a pause after the segment too.
    EXPECT_EQ(std::count(l.begin(), l.end(), ':'), 1) << "one pause prompt: " << l;
}

TEST_F(Rechck, LineNumbersOutsideTheArraysAreSkipped) {
    auto& m = MOORSYS;
    m.iline(1) = 0;
    m.iline(2) = 500;
    int ist = 99;
    RECHCK(6, std::span<const int>(m.iline.data(), 2), 2, MXLIN, 0, 0, 0,
           std::span<const int>(m.linint.data(), m.linint.size()), NSEGTI,
           std::span<const int>(m.segint.data(), m.segint.size()), ist);
    EXPECT_EQ(ist, 0);
}

}  // namespace
