// The short texts that the plot-file drivers write into their file headers.
#pragma once

#include <string>

namespace graphics {

/// Text of KIND into the first characters of TEXT (at least 24 long; the rest
/// is left as it was), its length in LENGTH (always 1 or more):
/// 1 "ZORVA(DRAK-F)"; 3 the date "Www Mmm dd yyyy"; 4 the time "hh:mm:ss";
/// 5 the clock text "Www Mmm dd hh:mm:ss yyyy"; any other kind "?".
void PLTINF(int kind, std::string& text, int& length);

}  // namespace graphics
