// One line of a text input file (KVETO files, WAMIT output) as the readers
// take it: the next record of the unit, cut to the reader's line length
// (longer lines keep their first WIDTH characters, as a fixed-length line
// buffer would); a count read from such a line, and a number of a table line
// as the readers' messages show it.
//
//     std::string line;
//     if (hydro::read_cut_line(lun, 132, line) == plat::fio::IOS_END) ...
//     const int nfre = hydro::count_of(x);
#pragma once

#include <cmath>
#include <cstddef>
#include <string>

#include "platform/fio.hpp"
#include "platform/ftext.hpp"

namespace hydro {

/// LINE receives the next record of LUN, at most WIDTH characters; LINE is
/// left as it was when the read fails.  Returns 0, fio::IOS_END at the end
/// of the file, or the read error.
[[nodiscard]] inline int read_cut_line(int lun, std::size_t width, std::string& line) {
    std::string rec;
    const int ios = plat::fio::read_record(lun, rec);
    if (ios != 0) return ios;
    if (rec.size() > width) rec.resize(width);
    line = std::move(rec);
    return 0;
}

/// A count read from the file, rounded half away from zero: a value that is
/// no whole number within reach (negative, not a number, beyond 10^9) gives 0
/// or 10^9, never a wrapped one.
[[nodiscard]] inline int count_of(float x) {
    return !(x >= 0.5f) ? 0 : x >= 1.0e9f ? 1000000000 : static_cast<int>(std::lround(x));
}

/// A number of a table line as the messages show it: G13.6 without its blanks.
[[nodiscard]] inline std::string num(float v) {
    return std::string(plat::trim_both(plat::fio::format("(G13.6)", v)));
}

}  // namespace hydro
