// The one-call forms of the questions that the application asks: each holds
// the common out-arguments of the question routines (ASKW, VORNPAR words 3,
// 4 and 5-6 after the last question) and returns the dialogue's status, so a
// dialogue of the application reads as its questions.
//
// Every question returns the status of the routine it calls; a negative
// status means the answer failed in batch mode, and the caller gives up its
// action and hands the status on.
//
//     int ians = 1;
//     if (int ist = dialogue::yesno("Results to file ?", 0, ians); ist < 0) return ist;
//     float depth = 300.0f;                        // the present value is the default
//     dialogue::ask("Water depth (m)", 1.0f, 5000.0f, depth);
//     float tmax = 2.0e6f;                         // N; asked in kN
//     dialogue::UserPort{}.ask_kn("Max. Tension (kN)", 0.0f, 100000.0f, tmax, [] {});
#pragma once

#include <algorithm>
#include <array>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/questions.hpp"
#include "dialogue/vornpar.hpp"
#include "frame/dialogue_port.hpp"

namespace dialogue {

/// The common out-arguments of the question routines after the last
/// question (reset_dialogue clears them).
struct AskWords {
    int ifile = 0;
    int iresu = 0;
    int iaux[2] = {0, 0};
};
inline AskWords ASKW;

/// WRTEXT of a group of lines.
inline void wr(int nbef, int naft, std::initializer_list<std::string_view> lines) {
    std::vector<std::string> v;
    for (auto l : lines) v.emplace_back(l);
    WRTEXT(nbef, naft, static_cast<int>(v.size()), v);
}
inline void wr(int nbef, int naft, const std::vector<std::string>& lines) {
    WRTEXT(nbef, naft, static_cast<int>(lines.size()), lines);
}
/// Rows written in blocks of at most 10 lines, without blank lines.
inline void wr_rows(const std::vector<std::string>& rows) {
    for (std::size_t k = 0; k < rows.size(); k += 10) {
        const std::size_t n = std::min<std::size_t>(10, rows.size() - k);
        WRTEXT(0, 0, static_cast<int>(n), std::span<const std::string>(rows).subspan(k, n));
    }
}

/// The pause; returns its status (0, or negative on a batch failure).
[[nodiscard]] inline int pause(int iprompt = 1) {
    int ist = 0;
    CONTIN(ASKW.ifile, ASKW.iresu, ASKW.iaux, iprompt, ist);
    return ist;
}

/// Yes/no question; IANS 1 yes, 0 no.  Returns the status.
[[nodiscard]] inline int yesno(std::string_view prompt, int idef, int& ians) {
    int ist = 0;
    YESNO(ASKW.ifile, ASKW.iresu, ASKW.iaux, prompt, idef, ians, ist);
    return ist;
}

/// One integer or real asked with its range; the present value is the
/// default.  Returns PARIN's status (10 no new value, 0 new value, negative
/// batch failure).
[[nodiscard]] inline int ask(std::string_view name, float lo, float hi, int& value) {
    int ist = 0;
    PARIN(ASKW.ifile, ASKW.iresu, ASKW.iaux, name, lo, hi, value, ist);
    return ist;
}
[[nodiscard]] inline int ask(std::string_view name, float lo, float hi, float& value) {
    int ist = 0;
    PARIN(ASKW.ifile, ASKW.iresu, ASKW.iaux, name, lo, hi, value, ist);
    return ist;
}
/// One text item (at most 16 characters) with VALUE as default.
[[nodiscard]] inline int ask_text(std::string_view name, std::string& value) {
    int ist = 0;
    PARIN(ASKW.ifile, ASKW.iresu, ASKW.iaux, name, value, ist);
    return ist;
}

/// A menu; ISEL in/out as MENU takes it.  Returns the status (0, or negative
/// when the choice failed in batch mode).
[[nodiscard]] inline int menu(std::string_view title, const std::vector<std::string>& opts, int mode, int& isel) {
    int ist = 0;
    std::string t(title);
    MENU(ASKW.ifile, ASKW.iresu, ASKW.iaux, t, static_cast<int>(opts.size()), opts, mode, isel, ist);
    return ist;
}

/// True while the dialogue runs in batch mode (a failed answer returns a
/// negative status instead of being asked again).
inline bool batch() { return VORNGET(vp::IBATCH) > 0; }

static_assert(frame::port_words::file_print_level == vp::IFILE);
static_assert(frame::port_words::results_print_level == vp::IRESU);

/// The dialogue as a numerical kernel takes it (frame::DialoguePort): the
/// pause, the number question, the message line WRTEXT, the batch switch and
/// the parameter words of the forms above.
class UserPort final : public frame::DialoguePort {
public:
    /// What the pause does with the common out-words ASKW: REFRESH sets them
    /// from the parameter block, as every question does; KEEP leaves them as
    /// the last question set them (the pause answers into words of its own),
    /// as the pauses of the line statics always have -- a switch changed at
    /// such a pause reaches ASKW only with the next question.
    enum class PauseWords { refresh, keep };

    UserPort() = default;
    explicit UserPort(PauseWords words) : words_(words) {}

    [[nodiscard]] int pause() override {
        if (words_ == PauseWords::refresh) return dialogue::pause();
        AskWords own;
        int ist = 0;
        CONTIN(own.ifile, own.iresu, own.iaux, 1, ist);
        return ist;
    }
    [[nodiscard]] int ask(std::string_view name, float lo, float hi, float& value) override {
        return dialogue::ask(name, lo, hi, value);
    }
    void show(int nbef, int naft, std::string_view line) override { WRTEXT(nbef, naft, line); }
    [[nodiscard]] bool batch() const override { return dialogue::batch(); }
    [[nodiscard]] int level(int word) const override { return VORNGET(word); }

private:
    PauseWords words_ = PauseWords::refresh;
};

/// True while the display switch is on.
inline bool display_on() { return VORNGET(vp::IDISP) != 0; }

}  // namespace dialogue
