// The SET STATISTICAL PARAMETERS menu: duration of the short-term statistics,
// Rayleigh or non-Rayleigh peaks of the LF motions and of the WF tensions,
// and the kind of maxima with its quantile.
#pragma once

#include <span>

namespace sysdef {

/// ISWI: the 14 integer switches of SYSSTA (word 12 LF-motion Rayleigh
/// switch, 13 WF-tension Rayleigh switch, 14 kind of maxima: 0 expected,
/// 1 most probable, 2 at the quantile); QUANT the quantile (0.1 to 0.999);
/// DURAT the short-term duration in seconds (asked in minutes).  Returns when
/// Return is chosen (ISTAT 0) or with the negative status of a question
/// that failed in batch mode.
void MODSTA(std::span<int, 14> iswi, float& quant, float& durat, int& istat);

}  // namespace sysdef
