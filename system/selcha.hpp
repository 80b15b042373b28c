// Choosing the line characteristics (REAMIC) or buoys (REAMIB) a
// modification dialogue works on: exactly one number, several existing
// numbers, or existing numbers followed by a count of new ones, numbered on
// after the existing ones (characteristics and buoys are always numbered 1
// to their count).
//
//     std::array<int, 100> isel{};
//     int nsel = 0, ist = 0;
//     sysdef::REAMIC(100, ncha, 100, 0, nsel, isel, "Copy TO OLD characteristic", 6, ist);
//     for (int k = 0; k < nsel; ++k) use(isel[k]);
#pragma once

#include <span>
#include <string_view>

namespace sysdef {

/// MXNUM the largest number allowed; NOLD the existing numbers (1..NOLD);
/// MXR the most numbers to choose (1..MXNUM, and at most ISEL's size);
/// ICCHCK 1 only existing numbers, 0 new ones too.  NSEL and ISEL return the
/// numbers chosen in the order chosen (NSEL 0 for none).  Error lines go to
/// UNIT.  ISTAT 0; -1 on invalid arguments; negative after a batch failure
/// of a question (the numbers chosen so far are returned).
void REAMIC(int mxnum, int nold, int mxr, int icchck, int& nsel, std::span<int> isel, std::string_view prompt, int unit,
            int& istat);
/// The same for buoys (the prompt is always "Buoy number").
void REAMIB(int mxnum, int nold, int mxr, int icchck, int& nsel, std::span<int> isel, int unit, int& istat);

}  // namespace sysdef
