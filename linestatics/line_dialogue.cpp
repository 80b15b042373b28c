// The program's dialogue of the line statics, on the dialogue library.
#include "linestatics/line_dialogue.hpp"

#include <array>

#include "dialogue/ask.hpp"
#include "dialogue/questions.hpp"
#include "dialogue/vornpar.hpp"

namespace linestatics {

// Hands the force question, the pause, the text line and the batch test of the line statics
// straight to the dialogue library. The object keeps no state, and statuses come back as the
// library gives them.
int ProgramDialogue::ask_kn(std::string_view prompt, float lo, float hi, float& value_n,
                            const std::function<void()>& head) {
    return dialogue::ask_kn(prompt, lo, hi, value_n, head);
}

void ProgramDialogue::pause(int& istat) {
    int ifile = 0, iresu = 0;
    std::array<int, 2> iaux{};
    dialogue::CONTIN(ifile, iresu, iaux, 1, istat);
}

void ProgramDialogue::show(int nbef, int naft, std::string_view line) { dialogue::WRTEXT(nbef, naft, line); }

// The switch is read afresh at each call.
bool ProgramDialogue::batch() { return dialogue::VORNGET(dialogue::vp::IBATCH) != 0; }

}  // namespace linestatics
