// The force question of the dialogue port (ask_kn): asked in kN with the
// present value in N as the default, again while no answer was taken, at
// most 20 times, once only in a batch run; the value in N changes only when
// an answer was taken (status 0).  A scripted port answers.
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "frame/dialogue_port.hpp"
#include "tests/support/scripted_port.hpp"

namespace {

using testsupport::ScriptedPort;

struct Case {
    const char* what;
    std::vector<std::optional<float>> answers;  // kN; std::nullopt refused
    bool batch;
    int answer_status;
    int status;     // ask_kn's result
    int asked;      // questions put (and heads written)
    float value_n;  // N afterwards, from 2.5e6 N
};

// N refusals, then THEN when given.
std::vector<std::optional<float>> refusals(int n, std::optional<float> then = std::nullopt) {
    std::vector<std::optional<float>> a(static_cast<std::size_t>(n), std::nullopt);
    if (then) a.push_back(then);
    return a;
}

TEST(DialoguePort, TheForceQuestionAsksInKilonewtonsUntilAnAnswerIsTaken) {
    const Case cases[] = {
        {"answered at once", {12.5f}, false, 0, 0, 1, 12500.0f},
        {"no new value", {}, false, 0, 10, 1, 2.5e6f},
        {"answered after refusals", refusals(2, 40.0f), false, 0, 0, 3, 40000.0f},
        {"refused 19 times, then answered", refusals(19, 7.0f), false, 0, 0, 20, 7000.0f},
        {"refused 20 times", refusals(21), false, 0, -1, 20, 2.5e6f},  // a 21st would be asked
        {"batch: refused once, not asked again", {std::nullopt, 40.0f}, true, 0, -1, 1, 2.5e6f},
        {"batch: answered", {40.0f}, true, 0, 0, 1, 40000.0f},
        {"a value with another status is not taken", {40.0f}, false, 10, 10, 1, 2.5e6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedPort port;
        port.answers.assign(c.answers.begin(), c.answers.end());
        port.batch_run = c.batch;
        port.answer_status = c.answer_status;
        float value_n = 2.5e6f;
        int heads = 0;
        const int st = port.ask_kn("Max. Tension (kN)", 1.0f, 100000.0f, value_n, [&] { ++heads; });
        EXPECT_EQ(st, c.status);
        EXPECT_EQ(value_n, c.value_n);
        EXPECT_EQ(heads, c.asked);
        ASSERT_EQ(static_cast<int>(port.questions.size()), c.asked);
        for (const auto& q : port.questions) {
            EXPECT_EQ(q.name, "Max. Tension (kN)");
            EXPECT_EQ(q.lo, 1.0f);
            EXPECT_EQ(q.hi, 100000.0f);
        }
        EXPECT_EQ(port.questions[0].value, 2500.0f);  // the default, in kN
        // The batch switch is looked at after each refusal only.
        int refusals = 0;
        for (int k = 0; k < c.asked && k < static_cast<int>(c.answers.size()); ++k)
            if (!c.answers[static_cast<std::size_t>(k)]) ++refusals;
        int batch_looks = 0;
        for (const auto& l : port.log) batch_looks += l == "batch" ? 1 : 0;
        EXPECT_EQ(batch_looks, refusals);
    }
}

// A refused answer keeps whatever the question left in the value: the next
// asking offers the same default.
TEST(DialoguePort, EveryAskingOffersThePresentDefault) {
    ScriptedPort port;
    port.answers = {std::nullopt, std::nullopt, std::nullopt};
    float value_n = 321.0f;
    (void)port.ask_kn("Min. Tension ( kN )", 0.0f, 10000.0f, value_n, [] {});
    ASSERT_EQ(port.questions.size(), 4u);  // three refusals, then no new value
    for (const auto& q : port.questions) EXPECT_EQ(q.value, 321.0f / 1000.0f);
    EXPECT_EQ(value_n, 321.0f);
}

}  // namespace
