// Small helpers shared by the SYSTEM.MODIFY dialogues: the common
// out-arguments of the question routines, number editing through the record
// I/O runtime, and one-call forms of the questions.
//
// Every question returns the dialogue's status; a negative status means the
// dialogue failed in batch mode, and the dialogue gives up its action and
// hands the status to its caller.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/questions.hpp"
#include "dialogue/vornpar.hpp"
#include "platform/fio.hpp"
#include "platform/ftext.hpp"

namespace sysdef::dlg {

/// The common out-arguments of the question routines (VORNPAR words 3, 4
/// and 5-6 after the last question).
struct DlgWords {
    int ifile = 0;
    int iresu = 0;
    int iaux[2] = {0, 0};
};
inline DlgWords DLGW;

/// Degrees per radian and the factor between kN and N, as the dialogues use them.
inline constexpr float RADDEG = 57.295776f;
inline constexpr float KN = 1000.0f;
inline constexpr float PI = 3.14159265f;

/// NUM edited by FMT, e.g. fmt("(I3)", 7) = "  7".
template <class T>
std::string fmt(std::string_view f, const T& v) {
    return plat::fio::format(f, v);
}
/// The number in 3 columns.
inline std::string i3(int n) { return fmt("(I3)", n); }

/// The page title written before a menu, 59 characters: NAME, blanks, and
/// the program name in columns 54 to 59.  The menu's own heading is its name
/// alone.
inline std::string heading(std::string_view name) { return plat::pad(name, 53) + "DORVAK"; }

/// WRTEXT of a group of lines.
inline void wr(int nbef, int naft, std::initializer_list<std::string_view> lines) {
    std::vector<std::string> v;
    for (auto l : lines) v.emplace_back(l);
    dialogue::WRTEXT(nbef, naft, static_cast<int>(v.size()), v);
}
inline void wr(int nbef, int naft, const std::vector<std::string>& lines) {
    dialogue::WRTEXT(nbef, naft, static_cast<int>(lines.size()), lines);
}
/// Rows written in blocks of at most 10 lines, without blank lines.
inline void wr_rows(const std::vector<std::string>& rows) {
    for (std::size_t k = 0; k < rows.size(); k += 10) {
        const std::size_t n = std::min<std::size_t>(10, rows.size() - k);
        dialogue::WRTEXT(0, 0, static_cast<int>(n), std::span<const std::string>(rows).subspan(k, n));
    }
}

/// The pause; returns its status (0, or negative on a batch failure).
inline int pause(int iprompt = 1) {
    int ist = 0;
    dialogue::CONTIN(DLGW.ifile, DLGW.iresu, DLGW.iaux, iprompt, ist);
    return ist;
}

/// Yes/no question; IANS 1 yes, 0 no.  Returns the status.
inline int yesno(std::string_view prompt, int idef, int& ians) {
    int ist = 0;
    dialogue::YESNO(DLGW.ifile, DLGW.iresu, DLGW.iaux, prompt, idef, ians, ist);
    return ist;
}

/// One integer or real asked with its range; the present value is the
/// default.  Returns PARIN's status (10 no new value, 0 new value, negative
/// batch failure).
inline int ask(std::string_view name, float lo, float hi, int& value) {
    int ist = 0;
    dialogue::PARIN(DLGW.ifile, DLGW.iresu, DLGW.iaux, name, lo, hi, value, ist);
    return ist;
}
inline int ask(std::string_view name, float lo, float hi, float& value) {
    int ist = 0;
    dialogue::PARIN(DLGW.ifile, DLGW.iresu, DLGW.iaux, name, lo, hi, value, ist);
    return ist;
}
/// One text item (at most 16 characters) with VALUE as default.
inline int ask_text(std::string_view name, std::string& value) {
    int ist = 0;
    dialogue::PARIN(DLGW.ifile, DLGW.iresu, DLGW.iaux, name, value, ist);
    return ist;
}

/// The present value, or SUBST when it lies outside LO..HI.
inline float within(float v, float lo, float hi, float subst) { return v >= lo && v <= hi ? v : subst; }
inline int within(int v, int lo, int hi, int subst) { return v >= lo && v <= hi ? v : subst; }

/// A menu; ISEL in/out as MENU takes it.  Returns the status (0, or negative
/// when the choice failed in batch mode).
inline int menu(std::string_view title, const std::vector<std::string>& opts, int mode, int& isel) {
    int ist = 0;
    std::string t(title);
    dialogue::MENU(DLGW.ifile, DLGW.iresu, DLGW.iaux, t, static_cast<int>(opts.size()), opts, mode, isel, ist);
    return ist;
}

/// True while the dialogue runs in batch mode (a failed answer returns a
/// negative status instead of being asked again).
inline bool batch() { return dialogue::VORNGET(dialogue::vp::IBATCH) > 0; }
/// True while the display switch is on.
inline bool display_on() { return dialogue::VORNGET(dialogue::vp::IDISP) != 0; }

}  // namespace sysdef::dlg
