// A dialogue port (frame::DialoguePort) that a test hands to a numerical
// kernel in place of the dialogue: it records what the kernel asks for and
// answers from a script, so the kernel runs without the dialogue library.
//
//     testsupport::ScriptedPort user;
//     user.answers = {12.5f};                 // the next question gets 12.5
//     user.answers.push_back(std::nullopt);   // the one after it is refused
//     user.words[frame::port_words::results_print_level] = 5;
//     user.batch_run = true;                  // batch(): a refusal is not asked again
//     KERNEL(..., user);
//     EXPECT_EQ(user.log, (std::vector<std::string>{"pause", "ask Max. Tension (kN)"}));
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/dialogue_port.hpp"

namespace testsupport {

class ScriptedPort final : public frame::DialoguePort {
public:
    /// A question as it was put: its name, range and the default offered.
    struct Question {
        std::string name;
        float lo = 0.0f, hi = 0.0f, value = 0.0f;
    };
    /// A line shown in the message area with its blank lines.
    struct Shown {
        int nbef = 0, naft = 0;
        std::string line;
    };

    /// "pause", "ask NAME", "show TEXT", "batch" and "level WORD", in the
    /// order the kernel asked for them.
    mutable std::vector<std::string> log;
    /// The next answers; std::nullopt refuses the question (status
    /// refused_status, the value kept).  With none left a question keeps its
    /// value (status 10).
    std::deque<std::optional<float>> answers;
    std::vector<Question> questions;  ///< every question put, in order
    std::vector<Shown> shown;         ///< every line shown, in order
    std::map<int, int> words;         ///< the parameter words; any other word is 0
    int pause_status = 0;             ///< the status every pause returns
    int answer_status = 0;            ///< the status of an answer taken (0: a new value)
    int refused_status = -1;          ///< the status of a refused answer (a batch run's failure)
    bool batch_run = false;           ///< what batch() says

    [[nodiscard]] int pause() override {
        log.emplace_back("pause");
        return pause_status;
    }
    [[nodiscard]] int ask(std::string_view name, float lo, float hi, float& value) override {
        log.push_back("ask " + std::string(name));
        questions.push_back({std::string(name), lo, hi, value});
        if (answers.empty()) return 10;
        const std::optional<float> a = answers.front();
        answers.pop_front();
        if (!a) return refused_status;
        value = *a;
        return answer_status;
    }
    void show(int nbef, int naft, std::string_view line) override {
        log.push_back("show " + std::string(line));
        shown.push_back({nbef, naft, std::string(line)});
    }
    [[nodiscard]] bool batch() const override {
        log.emplace_back("batch");
        return batch_run;
    }
    [[nodiscard]] int level(int word) const override {
        log.push_back("level " + std::to_string(word));
        const auto it = words.find(word);
        return it == words.end() ? 0 : it->second;
    }
};

}  // namespace testsupport
