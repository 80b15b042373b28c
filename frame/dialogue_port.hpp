// What a numerical kernel may ask of the user, handed in by its caller: the
// continue pause after a warning, a number question with its range (and the
// force asked in kN, ask_kn), a line in the message area, the batch switch
// and the print levels of the dialogue.  The kernel itself stands below the
// dialogue library and never calls it; the routine that calls the kernel
// hands in the dialogue (dialogue::UserPort, dialogue/ask.hpp), a test hands
// in a script (testsupport::ScriptedPort).  The questions, their order and
// their texts stay the kernel's own.
//
//     // the kernel
//     void KERNEL(..., frame::DialoguePort& user, int& ISTAT) {
//         user.show(1, 0, "Wait..........< INITIALIZING > ");
//         if (user.ask_kn("Max. Tension (kN)", 0.0f, 100000.0f, tmax, head) < 0) ...
//         frame::ERRLST("KERNEL", lines, 3);
//         if (const int st = user.pause(); st < 0) ISTAT = st;   // the warning's pause
//         if (user.level(frame::port_words::results_print_level) >= 5) ...
//     }
//     // its caller, which may include the dialogue
//     dialogue::UserPort user;
//     KERNEL(..., user, istat);
#pragma once

#include <functional>
#include <string_view>

namespace frame {

/// The words of the dialogue's parameter block that a kernel reads through
/// DialoguePort::level (the dialogue checks that they are its own numbers).
namespace port_words {
inline constexpr int file_print_level = 3;     ///< the file-output switch, 0-5
inline constexpr int results_print_level = 4;  ///< the result-output switch, 0-5
}  // namespace port_words

class DialoguePort {
public:
    virtual ~DialoguePort() = default;

    /// The continue pause; returns its status (0, or negative when the
    /// answer failed in a batch run).
    [[nodiscard]] virtual int pause() = 0;

    /// One number asked by NAME in the range LO..HI; the present VALUE is
    /// the default.  Returns the status: 10 no new value, 0 a new value,
    /// negative when the answer failed in a batch run.
    [[nodiscard]] virtual int ask(std::string_view name, float lo, float hi, float& value) = 0;

    /// A line of text in the message area, with NBEF blank lines before it
    /// and NAFT after it.
    virtual void show(int nbef, int naft, std::string_view line) = 0;

    /// True in a batch run: a failed answer returns a negative status
    /// instead of being asked again.
    [[nodiscard]] virtual bool batch() const = 0;

    /// Word WORD of the dialogue's parameter block: the print levels
    /// (port_words) and the switches.
    [[nodiscard]] virtual int level(int word) const = 0;

    /// One force asked in kN and kept in N (VALUE_N; its present value is
    /// the default), again while no answer was taken, at most 20 times; in a
    /// batch run a failed question is not asked again (its next line was
    /// meant for the next question).  HEAD() writes the lines shown before
    /// each asking.  Returns the last status of ask(); VALUE_N changes only
    /// on status 0.
    [[nodiscard]] int ask_kn(std::string_view prompt, float lo, float hi, float& value_n,
                             const std::function<void()>& head);

protected:
    DialoguePort() = default;
    DialoguePort(const DialoguePort&) = default;
    DialoguePort& operator=(const DialoguePort&) = default;
};

}  // namespace frame
