// One line of a text input file (KVETO files, WAMIT output) as the readers
// take it: the next record of the unit, cut to the reader's line length
// (longer lines keep their first WIDTH characters, as a fixed-length line
// buffer would).
//
//     std::string line;
//     if (hydro::read_cut_line(lun, 132, line) == plat::fio::IOS_END) ...
#pragma once

#include <cstddef>
#include <string>

#include "platform/fio.hpp"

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

}  // namespace hydro
