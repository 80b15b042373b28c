// The initialisation of the mooring system and the tabulation of a
// characteristic put their questions, pauses and texts to the dialogue their
// caller hands in: here a scripted one, which answers from a list and records
// what it was asked, with the dialogue library's own batch switch set against
// it.  The questions keep their texts, ranges, defaults and order, and the
// answers govern the tables.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/vornpar.hpp"
#include "fixture.hpp"
#include "linestatics/characteristic/inimoor.hpp"
#include "linestatics/characteristic/xlzlten.hpp"
#include "linestatics/line_dialogue.hpp"
#include "platform/fio.hpp"

using namespace linestatics;
using model::MOORSYS;
using lstest::Seg;

namespace {

// What the scripted dialogue was asked, in order.
struct Asked {
    std::string what;  // "ask", "pause", "show" or "batch"
    std::string text;  // the prompt or the line shown
    float lo = 0.0f, hi = 0.0f, value = 0.0f;
};

class ScriptedDialogue final : public LineDialogue {
public:
    std::vector<float> answers_kn;  // the answers in turn; a negative one is refused
    bool batch_run = false;
    std::vector<Asked> asked;

    int ask_kn(std::string_view prompt, float lo, float hi, float& value_n,
               const std::function<void()>& head) override {
        head();
        asked.push_back({"ask", std::string(prompt), lo, hi, value_n});
        if (next_ >= answers_kn.size() || answers_kn[next_] < 0.0f) {
            ++next_;
            return -1;
        }
        value_n = answers_kn[next_++] * 1000.0f;
        return 0;
    }
    void pause(int& /*istat*/) override { asked.push_back({"pause", "", 0.0f, 0.0f, 0.0f}); }
    void show(int nbef, int naft, std::string_view line) override {
        asked.push_back({"show", std::to_string(nbef) + std::to_string(naft) + std::string(line), 0.0f, 0.0f, 0.0f});
    }
    bool batch() override {
        asked.push_back({"batch", "", 0.0f, 0.0f, 0.0f});
        return batch_run;
    }
    std::vector<std::string> order() const {
        std::vector<std::string> o;
        for (const Asked& a : asked) o.push_back(a.what + (a.text.empty() ? "" : " " + a.text));
        return o;
    }

private:
    std::size_t next_ = 0;
};

std::string captured() {
    EXPECT_EQ(plat::fio::flush(6), 0);
    return testing::internal::GetCapturedStdout();
}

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

TEST(ScriptedDialogue, TheCatenaryTabulationAsksItsRangeOnceAndTakesTheAnswers) {
    chain_lines(1, 2, 2);
    dialogue::VORNSET(dialogue::vp::IBATCH, 1);  // the library's switch is not the one asked
    ScriptedDialogue d;
    d.answers_kn = {400.0f, 2500.0f};
    const std::array<float, 6> pos{};
    int istat = 0;
    testing::internal::CaptureStdout();
    INIMOOR(istat, pos, 1, d);
    const std::string out = captured();
    dialogue::VORNSET(dialogue::vp::IBATCH, 0);
    ASSERT_EQ(istat, 0) << out;
    const std::vector<std::string> order{"show 10Wait..........< INITIALIZING > ", "batch",
                                         "ask Min. Tension ( kN )", "ask Max. Tension ( kN )"};
    EXPECT_EQ(d.order(), order);
    ASSERT_EQ(d.asked.size(), order.size());
    // The minimum proposed is the weight of the chain hanging from the
    // fairlead down to the bottom, 290 m; the maximum, the characteristic's.
    EXPECT_EQ(d.asked[2].lo, 0.0f);
    EXPECT_EQ(d.asked[2].hi, 10000.0f);
    EXPECT_NEAR(d.asked[2].value, 1100.0f * 290.0f, 1.0f);
    EXPECT_EQ(d.asked[3].lo, 400.0f);
    EXPECT_EQ(d.asked[3].hi, 100000.0f);
    EXPECT_EQ(d.asked[3].value, 3.0e6f);
    EXPECT_NE(out.find("     Characteristic of line  1"), std::string::npos) << out;
    // Both levels run from the minimum to the maximum answered.
    for (int lev = 1; lev <= 2; ++lev) {
        EXPECT_EQ(MOORSYS.tenslc(1, lev, 1), 4.0e5f) << lev;
        EXPECT_EQ(MOORSYS.tenslc(20, lev, 1), 2.5e6f) << lev;
    }
}

TEST(ScriptedDialogue, TheFiniteElementTabulationAsksTheHorizontalTensionRange) {
    chain_lines(1, 3, 1);
    ScriptedDialogue d;
    d.answers_kn = {50.0f, 2000.0f};
    const std::array<float, 6> pos{};
    int istat = 0;
    testing::internal::CaptureStdout();
    INIMOOR(istat, pos, 1, d);
    const std::string out = captured();
    ASSERT_EQ(istat, 0) << out;
    const std::vector<std::string> order{"show 10Wait..........< INITIALIZING > ", "batch",
                                         "ask Min. Horizontal Tension (kN)", "ask Max. Tension (kN)",
                                         "show 00   DORVAK finite elements computation - WAIT ... "};
    EXPECT_EQ(d.order(), order);
    ASSERT_EQ(d.asked.size(), order.size());
    EXPECT_EQ(d.asked[2].lo, 1.0f);
    EXPECT_EQ(d.asked[2].hi, 10000.0f);
    EXPECT_EQ(d.asked[3].lo, 50.0f);
    EXPECT_EQ(d.asked[3].value, 3.0e6f);
    EXPECT_NE(out.find("     Line  1 characteristic number :  1"), std::string::npos) << out;
    // The table starts at the horizontal tension answered (the force the
    // solution gives back for it) and ends at the tension answered.
    EXPECT_NEAR(MOORSYS.txlc(1, 1, 1), 5.0e4f, 0.01f * 5.0e4f);
    EXPECT_NEAR(MOORSYS.tenslc(20, 1, 1), 2.0e6f, 1.0e-4f * 2.0e6f);
}

// A refused question fails the characteristic: the interface's batch switch
// decides whether the initialisation ends there or pauses and goes on with
// the next line.
TEST(ScriptedDialogue, ARefusedRangeFailsTheLineAsTheInterfacesBatchSwitchSays) {
    struct Case {
        bool batch;
        int library_batch;
        std::vector<std::string> order;
    };
    const std::string wait = "show 10Wait..........< INITIALIZING > ", min = "ask Min. Tension ( kN )";
    const Case cases[] = {
        {true, 0, {wait, "batch", min}},
        {false, 1, {wait, "batch", min, "pause", min, "pause", min, "pause", min, "pause"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.batch);
        chain_lines(2, 2, 1);
        dialogue::VORNSET(dialogue::vp::IBATCH, int{c.library_batch});
        ScriptedDialogue d;
        d.batch_run = c.batch;
        d.answers_kn = {-1.0f, -1.0f, -1.0f, -1.0f};
        const std::array<float, 6> pos{};
        int istat = 0;
        testing::internal::CaptureStdout();
        INIMOOR(istat, pos, 1, d);
        const std::string out = captured();
        dialogue::VORNSET(dialogue::vp::IBATCH, 0);
        EXPECT_EQ(istat, -1);
        EXPECT_EQ(d.order(), c.order);
        EXPECT_NE(out.find("Calculation of line characteristic failed"), std::string::npos) << out;
        EXPECT_EQ(MOORSYS.lcflag(1), 0);
    }
}

// The look-up in a table of too few points pauses through the dialogue
// handed in.
TEST(ScriptedDialogue, TheLookUpPausesOnATableOfTooFewPoints) {
    const std::vector<float> x{10, 20}, y{1, 2};
    ScriptedDialogue d;
    float r1 = 0, r2 = 0, r3 = 0, r4 = 0;
    int ipos = 0, ist = 0;
    testing::internal::CaptureStdout();
    XLTEN(0, 1, 15.0f, 0, y, y, y, y, x, 2, r1, r2, r3, r4, ipos, 6, d, ist);
    EXPECT_NE(captured().find("Errror in routine XLTEN"), std::string::npos);
    EXPECT_EQ(ist, -1);
    EXPECT_EQ(d.order(), std::vector<std::string>{"pause"});
}

}  // namespace
