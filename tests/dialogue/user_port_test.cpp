// The dialogue as a numerical kernel's port (dialogue::UserPort): its pause
// either refreshes the question routines' common out-words (ASKW) from the
// parameter block, as every question does, or keeps them as the last
// question set them; its force question is the port's loop on PARIN; its
// batch switch and levels are the parameter block's words.
#include <gtest/gtest.h>

#include <string>

#include "dialogue/ask.hpp"
#include "dialogue_fixture.hpp"

namespace {

using namespace dialogue;
using UserPortRun = dlgtest::DialogueRun;

// A switch changed by a command at the pause: the refreshing pause hands it
// to ASKW at once, the keeping one leaves ASKW for the next question.
TEST_F(UserPortRun, ThePauseRefreshesOrKeepsTheCommonWords) {
    struct Case {
        UserPort::PauseWords words;
        int iresu_after;
    };
    const Case cases[] = {{UserPort::PauseWords::refresh, 5}, {UserPort::PauseWords::keep, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iresu_after);
        restart("@ RESULT 5\n\n");
        ASKW = AskWords{.ifile = 7, .iresu = 7, .iaux = {7, 7}};
        UserPort user(c.words);
        EXPECT_EQ(user.pause(), 0);
        EXPECT_EQ(VORNGET(vp::IRESU), 5);
        EXPECT_EQ(ASKW.iresu, c.iresu_after);
        EXPECT_EQ(ASKW.ifile, c.iresu_after == 5 ? VORNGET(vp::IFILE) : 7);
        EXPECT_NE(listing().find("Press <return> to continue"), std::string::npos);
    }
    ASKW = AskWords{};
}

// The port's force question asks in kN and keeps the answer in N; an empty
// answer leaves the value.
TEST_F(UserPortRun, TheForceQuestionAsksInKilonewtons) {
    input("12.5\n\n");
    float a = 2.5e6f, b = 2.5e6f;
    int heads = 0;
    UserPort user;
    EXPECT_EQ(user.ask_kn("Max. Tension (kN)", 0.0f, 100000.0f, a, [&] { ++heads; }), 0);
    const std::string first = listing();
    EXPECT_EQ(user.ask_kn("Max. Tension (kN)", 0.0f, 100000.0f, b, [&] { ++heads; }), 10);
    const std::string second = listing();
    EXPECT_EQ(a, 12500.0f);
    EXPECT_EQ(b, 2.5e6f);  // no new value
    EXPECT_EQ(heads, 2);
    EXPECT_NE(first.find("Max. Tension (kN)"), std::string::npos) << first;
    EXPECT_NE(second.find("Max. Tension (kN)"), std::string::npos) << second;
}

TEST_F(UserPortRun, TheBatchSwitchAndTheLevelsAreTheParameterWords) {
    input("");
    const UserPort user;
    EXPECT_FALSE(user.batch());
    VORNSET(vp::IBATCH, 1);
    EXPECT_TRUE(user.batch());
    VORNSET(vp::IBATCH, 0);
    VORNSET(vp::IRESU, 4);
    EXPECT_EQ(user.level(frame::port_words::results_print_level), 4);
    VORNSET(vp::IRESU, 1);
}

}  // namespace
