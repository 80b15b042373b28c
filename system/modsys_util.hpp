// Small helpers shared by the SYSTEM.MODIFY dialogues: number editing
// through the record I/O runtime, menu titles and headings, and range
// defaults.  Their questions are the dialogue library's one-call forms
// (dialogue/ask.hpp).
#pragma once

#include <algorithm>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/ask.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "platform/ftext.hpp"

namespace sysdef {

/// The factor between kN and N, as the dialogues use it.
inline constexpr float KN = 1000.0f;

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

/// The present value, or SUBST when it lies outside LO..HI.
inline float within(float v, float lo, float hi, float subst) { return v >= lo && v <= hi ? v : subst; }
inline int within(int v, int lo, int hi, int subst) { return v >= lo && v <= hi ? v : subst; }

}  // namespace sysdef
