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
//     dialogue::ask_kn("Max. Tension (kN)", 0.0f, 100000.0f, tmax, [] {});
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

/// One force asked in kN and kept in N (VALUE_N; its present value is the
/// default), again while no answer was taken, at most 20 times; in a batch
/// run a failed question is not asked again (its next line was meant for the
/// next question).  HEAD() writes the lines shown before each asking.  Returns PARIN's last status; VALUE_N changes only on status 0.
template <class Head>
[[nodiscard]] int ask_kn(std::string_view prompt, float lo, float hi, float& value_n, Head head) {
    float v = value_n / 1000.0f;
    int istat = -1;
    for (int k = 0; k < 20; ++k) {
        head();
        PARIN(ASKW.ifile, ASKW.iresu, ASKW.iaux, prompt, lo, hi, v, istat);
        if (istat >= 0 || VORNGET(vp::IBATCH) > 0) break;
    }
    if (istat == 0) value_n = v * 1000.0f;
    return istat;
}

/// A menu; ISEL in/out as MENU takes it.  Returns the status (0, or negative
/// when the choice failed in batch mode).
[[nodiscard]] inline int menu(std::string_view title, const std::vector<std::string>& opts, int mode, int& isel) {
    int ist = 0;
    std::string t(title);
    MENU(ASKW.ifile, ASKW.iresu, ASKW.iaux, t, static_cast<int>(opts.size()), opts, mode, isel, ist);
    return ist;
}

/// The dialogue as a numerical kernel takes it (frame::DialoguePort): the
/// pause, the number question and the parameter words of the forms above.
class UserPort final : public frame::DialoguePort {
public:
    [[nodiscard]] int pause() override { return dialogue::pause(); }
    [[nodiscard]] int ask(std::string_view name, float lo, float hi, float& value) override {
        return dialogue::ask(name, lo, hi, value);
    }
    [[nodiscard]] int level(int word) const override { return VORNGET(word); }
};

/// True while the dialogue runs in batch mode (a failed answer returns a
/// negative status instead of being asked again).
inline bool batch() { return VORNGET(vp::IBATCH) > 0; }
/// True while the display switch is on.
inline bool display_on() { return VORNGET(vp::IDISP) != 0; }

}  // namespace dialogue
