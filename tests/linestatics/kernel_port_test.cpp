// The initialisation of the mooring system and the tabulation of a
// characteristic put their questions, pauses and texts to the dialogue port
// their caller hands in: here a scripted one, which answers from a list and
// records what it was asked, with the dialogue library's own batch switch set
// against it.  The questions keep their texts, ranges, defaults and order,
// and the answers govern the tables.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "dialogue/vornpar.hpp"
#include "fixture.hpp"
#include "linestatics/characteristic/inimoor.hpp"
#include "linestatics/characteristic/xlzlten.hpp"
#include "platform/fio.hpp"
#include "tests/support/scripted_port.hpp"

using namespace linestatics;
using model::MOORSYS;
using lstest::captured;
using lstest::Seg;
using testsupport::ScriptedPort;

namespace {

// Chain lines of 800 m (1100 N/m in water) in 300 m of water, fairlead 10 m
// deep, each line with its own characteristic of method LINPTY.
void chain_lines(int nlines, int linpty, int nvl) {
    lstest::clear_model();
    Seg s;
    s.length = 800;
    s.nel = 20;
    for (int k = 1; k <= nlines; ++k) {
        lstest::define_characteristic(k, k, {s}, 1, 0.0f, 0.0f, linpty, 20, nvl, 10.0f, 300.0f, 3.0e6f);
        lstest::define_line(k, k, 1.5f * static_cast<float>(k - 1), 1, 8.0e5f);
    }
}

TEST(LineStaticsPort, TheCatenaryTabulationAsksItsRangeOnceAndTakesTheAnswers) {
    chain_lines(1, 2, 2);
    dialogue::VORNSET(dialogue::vp::IBATCH, 1);  // the library's switch is not the one asked
    ScriptedPort d;
    d.answers = {400.0f, 2500.0f};  // kN
    const std::array<float, 6> pos{};
    int istat = 0;
    testing::internal::CaptureStdout();
    INIMOOR(istat, pos, 1, d);
    const std::string out = captured();
    dialogue::VORNSET(dialogue::vp::IBATCH, 0);
    ASSERT_EQ(istat, 0) << out;
    const std::vector<std::string> order{"show Wait..........< INITIALIZING > ", "batch",
                                         "ask Min. Tension ( kN )", "ask Max. Tension ( kN )"};
    EXPECT_EQ(d.log, order);
    ASSERT_EQ(d.shown.size(), 1u);
    EXPECT_EQ(d.shown[0].nbef, 1);
    EXPECT_EQ(d.shown[0].naft, 0);
    ASSERT_EQ(d.questions.size(), 2u);
    // The minimum proposed is the weight of the chain hanging from the
    // fairlead down to the bottom, 290 m; the maximum, the characteristic's
    // (both offered in kN).
    EXPECT_EQ(d.questions[0].lo, 0.0f);
    EXPECT_EQ(d.questions[0].hi, 10000.0f);
    EXPECT_NEAR(d.questions[0].value, 1100.0f * 290.0f / 1000.0f, 1.0e-3f);
    EXPECT_EQ(d.questions[1].lo, 400.0f);
    EXPECT_EQ(d.questions[1].hi, 100000.0f);
    EXPECT_EQ(d.questions[1].value, 3.0e6f / 1000.0f);
    EXPECT_NE(out.find("     Characteristic of line  1"), std::string::npos) << out;
    // Both levels run from the minimum to the maximum answered.
    for (int lev = 1; lev <= 2; ++lev) {
        EXPECT_EQ(MOORSYS.tenslc(1, lev, 1), 4.0e5f) << lev;
        EXPECT_EQ(MOORSYS.tenslc(20, lev, 1), 2.5e6f) << lev;
    }
}

TEST(LineStaticsPort, TheFiniteElementTabulationAsksTheHorizontalTensionRange) {
    chain_lines(1, 3, 1);
    ScriptedPort d;
    d.answers = {50.0f, 2000.0f};  // kN
    const std::array<float, 6> pos{};
    int istat = 0;
    testing::internal::CaptureStdout();
    INIMOOR(istat, pos, 1, d);
    const std::string out = captured();
    ASSERT_EQ(istat, 0) << out;
    const std::vector<std::string> order{"show Wait..........< INITIALIZING > ", "batch",
                                         "ask Min. Horizontal Tension (kN)", "ask Max. Tension (kN)",
                                         "show    DORVAK finite elements computation - WAIT ... "};
    EXPECT_EQ(d.log, order);
    ASSERT_EQ(d.shown.size(), 2u);
    EXPECT_EQ(d.shown[1].nbef, 0);
    EXPECT_EQ(d.shown[1].naft, 0);
    ASSERT_EQ(d.questions.size(), 2u);
    EXPECT_EQ(d.questions[0].lo, 1.0f);
    EXPECT_EQ(d.questions[0].hi, 10000.0f);
    EXPECT_EQ(d.questions[1].lo, 50.0f);
    EXPECT_EQ(d.questions[1].value, 3.0e6f / 1000.0f);
    EXPECT_NE(out.find("     Line  1 characteristic number :  1"), std::string::npos) << out;
    // The table starts at the horizontal tension answered (the force the
    // solution gives back for it) and ends at the tension answered, in its
    // last row (rows put in where the look-up missed come beside the 20 of
    // its grid).
    EXPECT_NEAR(MOORSYS.txlc(1, 1, 1), 5.0e4f, 0.01f * 5.0e4f);
    const int last = MOORSYS.npoint(1);
    EXPECT_GE(last, 20);
    EXPECT_NEAR(MOORSYS.tenslc(last, 1, 1), 2.0e6f, 1.0e-4f * 2.0e6f);
}

// A refused question fails the characteristic: the port's batch switch
// decides whether the question is asked again (interactively, up to 20
// times) and whether the initialisation then ends or pauses and goes on with
// the next line.
TEST(LineStaticsPort, ARefusedRangeFailsTheLineAsThePortsBatchSwitchSays) {
    const std::string wait = "show Wait..........< INITIALIZING > ", min = "ask Min. Tension ( kN )";
    // Interactively each failed characteristic is asked 20 times, then
    // paused after; four characteristics fail.
    std::vector<std::string> interactive{wait, "batch"};
    for (int failed = 0; failed < 4; ++failed) {
        for (int k = 0; k < 20; ++k) interactive.insert(interactive.end(), {min, "batch"});
        interactive.push_back("pause");
    }
    struct Case {
        bool batch;
        int library_batch;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {true, 0, {wait, "batch", min, "batch"}},
        {false, 1, interactive},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.batch);
        chain_lines(2, 2, 1);
        dialogue::VORNSET(dialogue::vp::IBATCH, int{c.library_batch});
        ScriptedPort d;
        d.batch_run = c.batch;
        d.answers.assign(80, std::nullopt);
        const std::array<float, 6> pos{};
        int istat = 0;
        testing::internal::CaptureStdout();
        INIMOOR(istat, pos, 1, d);
        const std::string out = captured();
        dialogue::VORNSET(dialogue::vp::IBATCH, 0);
        EXPECT_EQ(istat, -1);
        EXPECT_EQ(d.log, c.order);
        EXPECT_NE(out.find("Calculation of line characteristic failed"), std::string::npos) << out;
        EXPECT_EQ(MOORSYS.lcflag(1), 0);
    }
}

// The look-up in a table of too few points pauses through the dialogue
// port handed in.
TEST(LineStaticsPort, TheLookUpPausesOnATableOfTooFewPoints) {
    const std::vector<float> x{10, 20}, y{1, 2};
    ScriptedPort d;
    float r1 = 0, r2 = 0, r3 = 0, r4 = 0;
    int ipos = 0, ist = 0;
    testing::internal::CaptureStdout();
    XLTEN(0, 1, 15.0f, 0, y, y, y, y, x, 2, r1, r2, r3, r4, ipos, 6, d, ist);
    EXPECT_NE(captured().find("Errror in routine XLTEN"), std::string::npos);
    EXPECT_EQ(ist, -1);
    EXPECT_EQ(d.log, std::vector<std::string>{"pause"});
}

}  // namespace
