// What the harnesses of the interface-file readers share: the fuzzer's bytes
// as the formatted results interface file ship.ZVF, opened as SYSTEM READ
// opens it (hydro::wzvfin: copied into a scratch direct-access file that
// becomes the toolkit's current result file), with the direct-access library,
// the toolkit and the message module started afresh for every input so that
// no input leaves state behind for the next.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz {

/// Writes DATA as ship.ZVF in the present (scratch) folder and opens it with
/// hydro::wzvfin.  Returns wzvfin's IERR (0 opened, -1 refused).
int open_zvf(const std::uint8_t* data, std::size_t size);

/// Closes the result files, the direct-access files and every unit.
void close_zvf();

}  // namespace fuzz
