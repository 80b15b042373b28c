// The dialogue of the line statics: the questions, pauses and texts that the
// initialisation of the mooring system (INIMOOR), the tabulation of a
// characteristic (LICHA1, LICHA2) and the look-up in a table (XLTEN) put to
// the user.  The caller hands one in; these routines never call the dialogue
// library themselves, so that they run (and are tested) with a scripted one.
//
//     linestatics::ProgramDialogue dialogue;   // the program's own questions
//     linestatics::INIMOOR(istat, pos, iask, dialogue);
#pragma once

#include <functional>
#include <string_view>

namespace linestatics {

class LineDialogue {
public:
    virtual ~LineDialogue() = default;
    /// A force asked in kN between LO and HI with the default VALUE_N / 1000;
    /// VALUE_N (N) takes the answer when the status is 0.  HEAD writes the
    /// lines that stand before the question, each time it is put.  Returns
    /// the status of the answer (negative: no answer).
    [[nodiscard]] virtual int ask_kn(std::string_view prompt, float lo, float hi, float& value_n,
                                     const std::function<void()>& head) = 0;
    /// The pause after a message.  ISTAT is changed only when the pause
    /// fails (a batch run's failure, negative).
    virtual void pause(int& istat) = 0;
    /// A line of text in the message area, with NBEF blank lines before it
    /// and NAFT after it.
    virtual void show(int nbef, int naft, std::string_view line) = 0;
    /// True in a batch run (a failure then ends the run's task).
    [[nodiscard]] virtual bool batch() = 0;
};

/// The program's dialogue: the dialogue library's questions (`ask_kn`), the
/// pause CONTIN, the screen text WRTEXT and the batch switch.
class ProgramDialogue final : public LineDialogue {
public:
    [[nodiscard]] int ask_kn(std::string_view prompt, float lo, float hi, float& value_n,
                             const std::function<void()>& head) override;
    void pause(int& istat) override;
    void show(int nbef, int naft, std::string_view line) override;
    [[nodiscard]] bool batch() override;
};

}  // namespace linestatics
