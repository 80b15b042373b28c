// The environmental conditions printout: the wind with its gust-spectrum
// model, the current on the vessel, the current on the mooring lines
// (constant or as a depth profile), the wave spectrum with its parameters
// and directional spreading, and the swell.  Directions are printed in
// degrees as directions of propagation.
//
//     environment::PRENV(20, 0);   // to the report file, no pauses
//     environment::PRENV(6, 1);    // to the screen, pausing after the
//                                  // current part and at the end
#pragma once

namespace environment {

/// Writes the ENVIRONMENTAL CONDITIONS block on UNIT from WINDAT, CURDAT and
/// the sea state.  When bit 0 of IPAUSE is set the reader is given time
/// (CONTIN with its prompt) after the current part and at the end.
void PRENV(int unit, int ipause);

}  // namespace environment
