// The automatic thruster assistance group ("AUTOMATIC THRUSTER ASSISTANCE
// DATA" or "DYNAMIC POSITIONING DATA") of the system input file, into ATADAT.
#pragma once

#include <string>

namespace sysdef {

/// Searches the file open on LFU for the group and reads its description
/// TEXT (72 characters), the rows of the stiffness and damping matrices (kN
/// based, stored x 1000), the global reference position (heading in
/// degrees), the reference position on the vessel, the static force (kN,
/// kNm), and the optional control mask and heading priority (left out: all
/// motions controlled, heading priority 1, with a note; a record there that
/// cannot be read gets the decoder's message before the note).  A record is
/// left out when the file ends, or a record that begins a group or
/// separates groups stands, where it would stand.  IERR 0; -1 after a
/// failure, reported on IWUNIT (ATADAT is then partly changed).  The ATA
/// switch is not set here.
void RATA(int lfu, int iwunit, std::string& text, int& ierr);

}  // namespace sysdef
