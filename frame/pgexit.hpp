// The frame's smallest pieces: the process exit through which every orderly
// end goes, the two standard units, the program name, and the two hooks of
// the message module's abort path.
#pragma once

#include <string>
#include <string_view>

namespace frame {

/// The frame's two standard units: input unit (5) and print unit (6).
struct AuxuntArea {
    int inunit = 5;
    int prunit = 6;
};
inline AuxuntArea AUXUNT;

/// Ends the process with CODE after the record I/O runtime has completed and
/// closed every unit.  Never returns.
[[noreturn]] void PGEXIT(int code);

/// IOP 1 stores INUNIT and PRUNIT as the frame's units, IOP 2 returns them,
/// any other IOP does nothing.
void IOUNIT(int iop, int& inunit, int& prunit);

/// OP beginning with "P"/"p" stores NAME (20 characters) unless it is blank;
/// any other OP returns the stored name (20 characters, blank until a PUT).
void PGNAME(std::string_view op, std::string& name);

/// The program name, 20 characters.
std::string program_name();

/// Writes " ***** WINDUP DUMMY ROUTINE CALLED" on the print unit.
void WINDUP();

/// Writes the walkback note on the print unit.
void WALK();

}  // namespace frame
