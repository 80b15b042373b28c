// What a numerical kernel may ask of the user, handed in by its caller: the
// continue pause after a warning, a number question with its range and the
// print levels of the dialogue.  The kernel itself stands below the dialogue
// library and never calls it; the routine that calls the kernel hands in the
// dialogue (dialogue::UserPort, dialogue/ask.hpp), a test hands in a script.
// The questions, their order and their texts stay the kernel's own.
//
//     void KERNEL(..., frame::DialoguePort& user) {
//         frame::ERRLST("KERNEL", lines, 3);
//         (void)user.pause();                      // the warning's pause
//         if (user.level(3) >= 5) ...              // the file print level
//     }
//     dialogue::UserPort user;
//     KERNEL(..., user);
#pragma once

#include <string_view>

namespace frame {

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

    /// Word WORD of the dialogue's parameter block: the print levels (3 the
    /// file, 4 the screen) and the switches.
    [[nodiscard]] virtual int level(int word) const = 0;

protected:
    DialoguePort() = default;
    DialoguePort(const DialoguePort&) = default;
    DialoguePort& operator=(const DialoguePort&) = default;
};

}  // namespace frame
