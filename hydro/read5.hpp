// READ5: one list of reals stored in a KVETO file as numbered records of
// five values (base identifier B: records B+1, B+2, ...; the last record holds
// the remainder).
//
// Each record is one line of the file: its identifier and the values wanted
// must stand on that line (further values are ignored).  A line with too few
// values is refused rather than continued on the next line, so a short record
// never takes the following record's identifier for a value.
//
// VALUES: allocated to the length of the list (n); LIST_NAME names it in the
// end-of-file message; LUN the file positioned at the first record.
// Failures go through DVKERR ("READ5", number 1, severity 1) on MSGUNIT:
//   "Unexpected end of KVETO-file encountered& reading <name>"
//   "ERROR reading KVETO-file, IOSTAT: <status>"
//   "ERROR wrong identifier - Expected <B+k> got <id>"
//   "ERROR KVETO record <id> holds fewer values than expected"
// IERR 0 on success, -1 after a failure (earlier records stay in VALUES).
#pragma once

#include <string_view>
#include <vector>

#include "platform/farray.hpp"

namespace hydro {

void READ5(plat::Array1<float>& values, int base, std::string_view list_name, int lun, int msgunit, int& ierr);

/// The same list of N values into VALUES, which grows record by record as
/// the records are read: a length N that comes from the file itself costs
/// no memory beyond the records the file holds.  On a failure VALUES holds
/// the records read, the failing one included when its values were read.
void READ5(std::vector<float>& values, int n, int base, std::string_view list_name, int lun, int msgunit, int& ierr);

}  // namespace hydro
