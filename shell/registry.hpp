// The shell's registry of routines under names, and the program's version
// record read through it.
//
// At start the application registers its identification routine under a
// numbered name (VERSION_0 for the first) and its main routine under
// "AppMain".  Any component may then read the version record by name:
//
//     shell::REGVRS(&PROGID);                       // VERSION_0
//     int st; shell::register_routine(shell::MainRoutine(&AppMain), "AppMain", st);
//     std::string v(20, ' ');
//     shell::GETVRS("VERSION_0", "V", v);          // "6.3-06"
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>

namespace shell {

/// A main routine: no arguments, no result.
using MainRoutine = std::function<void()>;
/// A program-identification routine: fills the six fields of the version
/// record (program name, title, version, fourth and fifth identification
/// fields, build date), each a text of its own length.
using VersionRoutine = std::function<void(std::string& name, std::string& title, std::string& version,
                                          std::string& field4, std::string& field5, std::string& date)>;
/// A registered routine; std::monostate stands for none.
using Routine = std::variant<std::monostate, MainRoutine, VersionRoutine>;

/// Registers ROUTINE under NAME (trailing blanks cut).  A name already
/// registered gets the new routine in its existing entry.  STATUS 0
/// registered, 1 the name is empty, -99 no memory.
void register_routine(Routine routine, std::string_view name, int& status);

/// ROUTINE := the routine registered under NAME, or none.  The entries are
/// tried in registration order; an entry matches when its name equals NAME,
/// or when the first 95 characters of both, in capitals, are equal.
/// STATUS 0 found, 1 not found, -99 no memory.
void find_routine(std::string_view name, Routine& routine, int& status);

/// Registers ROUTINE under "VERSION_" followed by the count of earlier
/// successful REGVRS registrations (VERSION_0, VERSION_1, ...).
void REGVRS(VersionRoutine routine);

/// TEXT := the field of the version record of the routine registered under
/// NAME selected by the first letter of CODE: P program name (20), S title
/// (255), V version (20), I fourth field (20), R fifth field (100), D date
/// (20); cut or padded to TEXT's length.  Every field is blank when no
/// identification routine is registered under NAME; any other code letter
/// gives "Error in GETVRS".
void GETVRS(std::string_view name, std::string_view code, std::string& text);

/// Number of entries in the registry.
int registry_size();

}  // namespace shell
