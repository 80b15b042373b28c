// A dialogue port (frame::DialoguePort) that a test hands to a numerical
// kernel in place of the dialogue: it records what the kernel asks for and
// answers from a script, so the kernel runs without the dialogue library.
//
//     testsupport::ScriptedPort user;
//     user.answers = {12.5f};                 // the next question gets 12.5
//     user.words[3] = 5;                      // the file print level
//     KERNEL(..., user);
//     EXPECT_EQ(user.log, (std::vector<std::string>{"pause", "ask Max. Tension (kN)"}));
#pragma once

#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "frame/dialogue_port.hpp"

namespace testsupport {

class ScriptedPort final : public frame::DialoguePort {
public:
    std::vector<std::string> log;  ///< "pause" and "ask NAME", in the order asked
    std::deque<float> answers;     ///< the next answers; with none left a question keeps its value (status 10)
    std::map<int, int> words;      ///< the parameter words; any other word is 0
    int pause_status = 0;          ///< the status every pause returns

    [[nodiscard]] int pause() override {
        log.emplace_back("pause");
        return pause_status;
    }
    [[nodiscard]] int ask(std::string_view name, float lo, float hi, float& value) override {
        (void)lo;
        (void)hi;
        log.push_back("ask " + std::string(name));
        if (answers.empty()) return 10;
        value = answers.front();
        answers.pop_front();
        return 0;
    }
    [[nodiscard]] int level(int word) const override {
        const auto it = words.find(word);
        return it == words.end() ? 0 : it->second;
    }
};

}  // namespace testsupport
