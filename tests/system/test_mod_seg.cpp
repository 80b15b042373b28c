// The segment table: MODSEG questions, CRESEG blocks and DELSEG compaction.
#include <gtest/gtest.h>

#include <array>

#include "dialogue/exitcodes.hpp"
#include "system/modseg.hpp"
#include "system/selcha.hpp"
#include "test_mod_fixture.hpp"

namespace test_mod_seg {

namespace {

using testsupport::script;

using namespace modtest;
using ModSeg = ModRun;

std::span<int> col(int c) { return MOORSYS.chaint.span_at(MXCHA, 1, c); }
std::span<int> iseg1() { return col(4); }
std::span<int> nseg() { return col(3); }

/// Marks every entry of a block with its owner: nel = 100 ic + k, sleng = ic.
void mark_blocks() {
    auto& ms = MOORSYS;
    for (int ic = 1; ic <= MOORDIM.ncha(); ++ic)
        for (int k = 0; k < ms.nseg(ic); ++k) {
            ms.nel(ms.iseg1(ic) + k) = 100 * ic + k;
            ms.sleng(ms.iseg1(ic) + k) = static_cast<float>(ic);
        }
}

/// Every block lies inside 1..nsegus, blocks do not overlap, together they
/// fill the table, and each still holds its own entries.
void expect_packed(std::initializer_list<int> live) {
    auto& ms = MOORSYS;
    std::vector<int> owner(static_cast<std::size_t>(MOORDIM.nsegus() + 1), 0);
    for (const int ic : live)
        for (int k = 0; k < ms.nseg(ic); ++k) {
            const int s = ms.iseg1(ic) + k;
            ASSERT_GE(s, 1);
            ASSERT_LE(s, MOORDIM.nsegus()) << "characteristic " << ic;
            EXPECT_EQ(owner[static_cast<std::size_t>(s)], 0) << "entry " << s << " shared";
            owner[static_cast<std::size_t>(s)] = ic;
            EXPECT_EQ(ms.nel(s), 100 * ic + k) << "characteristic " << ic << " segment " << k;
        }
    for (int s = 1; s <= MOORDIM.nsegus(); ++s) EXPECT_NE(owner[static_cast<std::size_t>(s)], 0) << "entry " << s;
}

TEST_F(ModSeg, DelsegMovesTheBlocksAbove) {
    add_cat_char(1, 3);
    add_cat_char(2, 2);
    add_cat_char(3, 3);
    mark_blocks();
    int ist = 0;
    DELSEG(1, iseg1(), nseg(), 3, MOORDIM.nsegus(), 5, 29, MOORSYS.segint, MOORSYS.segrea, 6, ist);
    EXPECT_EQ(ist, 0);
    EXPECT_EQ(MOORDIM.nsegus(), 5);
    EXPECT_EQ(MOORSYS.iseg1(2), 1);
    EXPECT_EQ(MOORSYS.iseg1(3), 3);
    EXPECT_EQ(MOORSYS.iseg1(1), 1);  // left for the caller
    EXPECT_EQ(MOORSYS.nseg(1), 3);
    expect_packed({2, 3});
}

TEST_F(ModSeg, DelsegOfTheTopBlockMovesNothing) {
    add_cat_char(1, 2);
    add_cat_char(2, 4);
    mark_blocks();
    int ist = 0;
    DELSEG(2, iseg1(), nseg(), 2, MOORDIM.nsegus(), 5, 29, MOORSYS.segint, MOORSYS.segrea, 6, ist);
    EXPECT_EQ(MOORDIM.nsegus(), 2);
    expect_packed({1});
}

TEST_F(ModSeg, DelsegKeepsBlocksOutOfOrderConsistent) {
    // Blocks in the table in the order 3, 1, 2 (as copies leave them).
    auto& ms = MOORSYS;
    MOORDIM.ncha() = 3;
    ms.iseg1(3) = 1, ms.nseg(3) = 2;
    ms.iseg1(1) = 3, ms.nseg(1) = 1;
    ms.iseg1(2) = 4, ms.nseg(2) = 3;
    MOORDIM.nsegus() = 6;
    mark_blocks();
    int ist = 0;
    DELSEG(3, iseg1(), nseg(), 3, MOORDIM.nsegus(), 5, 29, ms.segint, ms.segrea, 6, ist);
    EXPECT_EQ(MOORDIM.nsegus(), 4);
    EXPECT_EQ(ms.iseg1(1), 1);
    EXPECT_EQ(ms.iseg1(2), 2);
    expect_packed({1, 2});
}

TEST_F(ModSeg, DelsegRefusesBadArguments) {
    add_cat_char(1, 2);
    struct Case {
        int icdel;
        int ncha;
        const char* line;
    };
    const Case cases[] = {{3, 1, "INPUT PARAMETERS OUT OF RANGE:  ICDEL =   3"},
                          {-1, 1, "INPUT PARAMETERS OUT OF RANGE:  ICDEL =  -1"}};
    for (const Case& c : cases) {
        int ist = 0;
        DELSEG(c.icdel, iseg1(), nseg(), c.ncha, MOORDIM.nsegus(), 5, 29, MOORSYS.segint, MOORSYS.segrea, 6, ist);
        EXPECT_EQ(ist, -1);
        EXPECT_EQ(MOORDIM.nsegus(), 2);
        const std::string l = listing();
        EXPECT_NE(l.find("            *** ERROR IN ROUTINE DELSEG ***"), std::string::npos) << l;
        EXPECT_NE(l.find(c.line), std::string::npos) << l;
    }
    // A block that reaches beyond the entries in use is refused too.
    MOORSYS.nseg(1) = 5;
    int ist = 0;
    DELSEG(1, iseg1(), nseg(), 1, MOORDIM.nsegus(), 5, 29, MOORSYS.segint, MOORSYS.segrea, 6, ist);
    EXPECT_EQ(ist, -1);
    EXPECT_EQ(MOORDIM.nsegus(), 2);
}

TEST_F(ModSeg, CresegGivesWhatFits) {
    MOORDIM.ncha() = 1;
    MOORDIM.nsegus() = 198;
    int nnew = 5, ist = 0;
    CRESEG(1, nnew, iseg1(), nseg(), 1, MOORDIM.nsegus(), 200, 6, ist);
    EXPECT_EQ(ist, 0);
    EXPECT_EQ(nnew, 2);
    EXPECT_EQ(MOORSYS.iseg1(1), 199);
    EXPECT_EQ(MOORSYS.nseg(1), 2);
    EXPECT_EQ(MOORDIM.nsegus(), 200);
    EXPECT_EQ(listing(), "     *** WARNING ***, NOT POSSIBLE TO ALOCATE SPACE FOR   5\n"
                         "     NEW SEGMENTS, ONLY   2 ARE ACCEPTED\n");
    // A full table gives no entry at all.
    nnew = 3;
    CRESEG(1, nnew, iseg1(), nseg(), 1, MOORDIM.nsegus(), 200, 6, ist);
    EXPECT_EQ(nnew, 0);
    EXPECT_EQ(MOORSYS.nseg(1), 0);
    EXPECT_EQ(MOORDIM.nsegus(), 200);
}

TEST_F(ModSeg, CresegRefusesBadArguments) {
    MOORDIM.ncha() = 2;
    int nnew = 1, ist = 0;
    CRESEG(3, nnew, iseg1(), nseg(), 2, MOORDIM.nsegus(), 200, 6, ist);
    EXPECT_EQ(ist, -1);
    EXPECT_NE(listing().find("INPUT PARAMETER OUT OF RANGE:  ICNEW =   3"), std::string::npos);
    MOORDIM.nsegus() = 201;
    ist = 0;
    CRESEG(1, nnew, iseg1(), nseg(), 2, MOORDIM.nsegus(), 200, 6, ist);
    EXPECT_EQ(ist, -1);
    EXPECT_NE(listing().find("INPUT PARAMETER OUT OF RANGE:  NNSEG = 201"), std::string::npos);
}

TEST_F(ModSeg, ModsegLengthOnly) {
    add_cat_char(1, 2);
    MOORSYS.sleng(2) = -5.0f;  // outside the range: 1000 is offered
    input("\n");
    const std::array<int, 3> ifl{0, 0, 0};
    const std::array<int, 9> rfl{1, 0, 0, 0, 0, 0, 0, 0, 0};
    int ist = 0;
    MODSEG(2, 1, ifl, rfl, iseg1(), 5, 29, MOORSYS.segint, MOORSYS.segrea, 20, 6, ist);
    EXPECT_EQ(ist, 0);
    EXPECT_FLOAT_EQ(MOORSYS.sleng(2), 1000.0f);
    EXPECT_FLOAT_EQ(MOORSYS.dia(2), 0.1f);
    EXPECT_EQ(listing(), " \n \n - SEGMENT DATA FOR LINE CHARACTERISTICS   1 AND FOR SEGMENT   2 -\n"
                         " -----------------------------------------------------------------\n"
                         " \n \n Length of segment (m)                (     1000.00      ) : \n");
}

TEST_F(ModSeg, ModsegUnitsAndRatioOfWeights) {
    add_cat_char(1, 1);
    input(script({
        "250",   // Modulus of elasticity (kN/m2)
        "1.5",   // Weight in water (kN/m)
        "0",     // Ratio of weight in water to weight in air
        "0.85",  // Ratio of weight in water to weight in air
        "1200",  // Breaking load (kN)
    }));
    const std::array<int, 3> ifl{0, 0, 0};
    const std::array<int, 9> rfl{0, 0, 1, 0, 1, 1, 0, 0, 1};
    int ist = 0;
    MODSEG(1, 1, ifl, rfl, iseg1(), 5, 29, MOORSYS.segint, MOORSYS.segrea, 20, 6, ist);
    EXPECT_EQ(ist, 0);
    EXPECT_FLOAT_EQ(MOORSYS.emod(1), 250000.0f);
    EXPECT_FLOAT_EQ(MOORSYS.uwiw(1), 1500.0f);
    EXPECT_FLOAT_EQ(MOORSYS.watfac(1), 0.85f);
    EXPECT_FLOAT_EQ(MOORSYS.brkstr(1), 1.2e6f);
    EXPECT_EQ(count_of(listing(), "Ratio must be non-zero"), 1);
}

// A ratio of weights of 0 can never be answered again in a batch run that
// stops on wrong answers: the run ends as every batch stop at a refused
// answer does (code 4, one line on standard error), at batch level 2 and
// above.
TEST_F(ModSeg, ZeroRatioEndsAHardBatchRunWithTheBatchCode) {
    for (int level : {2, 3}) {
        SCOPED_TRACE(level);
        add_cat_char(1, 1);
        input("0\n0.85\n");
        dialogue::VORNSET(dialogue::vp::IBATCH, level);
        const std::array<int, 3> ifl{0, 0, 0};
        const std::array<int, 9> rfl{0, 0, 0, 0, 0, 1, 0, 0, 0};
        int ist = 0;
        EXPECT_EXIT(MODSEG(1, 1, ifl, rfl, iseg1(), 5, 29, MOORSYS.segint, MOORSYS.segrea, 20, 6, ist),
                    ::testing::ExitedWithCode(dialogue::EXIT_BATCH_STOP),
                    "DORVAK: an answer was refused in a batch run \\(exit code 4\\)");
    }
}

TEST_F(ModSeg, ModsegStressStrainSegment) {
    add_cat_char(1, 1);
    MOORSYS.nea(1) = 3;
    input("2.5\n");
    const std::array<int, 3> ifl{0, 0, 0};
    const std::array<int, 9> rfl{0, 0, 1, 1, 1, 0, 0, 0, 0};
    int ist = 0;
    MODSEG(1, 1, ifl, rfl, iseg1(), 5, 29, MOORSYS.segint, MOORSYS.segrea, 20, 6, ist);
    const std::string l = listing();
    EXPECT_NE(l.find(" Stress - strain curve is used for this segment"), std::string::npos);
    EXPECT_EQ(l.find("Modulus of elasticity"), std::string::npos);
    EXPECT_FLOAT_EQ(MOORSYS.uwiw(1), 2500.0f);
}

TEST_F(ModSeg, ModsegOutsideTheTableIsRefused) {
    add_cat_char(1, 1);
    MOORSYS.iseg1(1) = 200;
    const std::array<int, 3> ifl{1, 0, 0};
    const std::array<int, 9> rfl{};
    int ist = 0;
    MODSEG(3, 1, ifl, rfl, iseg1(), 5, 29, MOORSYS.segint, MOORSYS.segrea, 20, 6, ist);
    EXPECT_EQ(ist, -1);
}

TEST_F(ModSeg, ModsegBatchFailureReturns) {
    add_cat_char(1, 1);
    batch();
    input("");
    const std::array<int, 3> ifl{1, 1, 0};
    const std::array<int, 9> rfl{};
    int ist = 0;
    MODSEG(1, 1, ifl, rfl, iseg1(), 5, 29, MOORSYS.segint, MOORSYS.segrea, 20, 6, ist);
    EXPECT_LT(ist, 0);
    EXPECT_EQ(MOORSYS.nel(1), 10);
}

}  // namespace

namespace {

using namespace modtest;
using ModRange = ModRun;

TEST_F(ModRange, NumbersBeyondTheTablesWithTheRangeCheckOff) {
    dialogue::VORNSET(dialogue::vp::IRCK, 0);
    add_cat_char(1, 1);
    MOORSYS.ibuoy(1) = 2;
    // Elements and buoy number beyond their limits are not taken.
    input("5000\n99\n");
    const std::array<int, 3> ifl{1, 1, 0};
    const std::array<int, 9> rfl{};
    int ist = 0;
    MODSEG(1, 1, ifl, rfl, MOORSYS.chaint.span_at(MXCHA, 1, 4), 5, 29, MOORSYS.segint, MOORSYS.segrea, 20, 6, ist);
    EXPECT_EQ(MOORSYS.nel(1), 10);
    EXPECT_EQ(MOORSYS.ibuoy(1), 2);
    // A single characteristic number beyond the existing ones chooses nothing.
    restart("9\n");
    dialogue::VORNSET(dialogue::vp::IRCK, 0);
    std::array<int, 100> isel{};
    int nsel = 0;
    REAMIC(100, 3, 1, 1, nsel, isel, "Copy FROM characteristic", 6, ist);
    EXPECT_EQ(nsel, 0);
    // A characteristic number beyond the limit is not given to a line.
    restart("3\ny\n500\n0\n");
    dialogue::VORNSET(dialogue::vp::IRCK, 0);
    add_line(1, 1);
    std::array<int, 100> a{}, b{};
    std::array<float, 100> w{};
    const std::array<int, 11> units{5, 6, 10, 20, 6, 15, 16, 17, 14, 72, 6};
    MODLIN(SYSSTA(SS_MOORING), 100, 100, MOORING_PTRS.nlin, MOORSYS.iline.all(), MOORSYS.linint, MOORSYS.linrea, a, b,
           w, 0.0f, units, ist);
    EXPECT_EQ(MOORSYS.lichar(1), 1);
}

}  // namespace

}  // namespace test_mod_seg
