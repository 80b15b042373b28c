// Host, user and system information services of the shell: the answers the
// frame caches and turns into its texts (computer and user names, processor
// and operating-system texts, environment values, the host identifier from a
// network adapter, the family's home directory from the settings files, the
// process id, file rename and the final exit).
//
// Each operation answers at once and keeps nothing.  Texts are delivered with
// a length argument: on entry LEN is the room the caller has, on return the
// number of characters delivered (never more than the room), and TEXT holds
// exactly those characters.
//
//     std::string name; int len = 80;
//     shell::computer_name(name, len);        // "host7", len 5
//     std::string home(80, ' ');
//     shell::home_directory(home);           // blank when no settings file names one
//
// Settings files ("tambriel.ini", "zorva.ini") given by a bare name are looked
// up in the working directory first, then in the user's home directory
// ($HOME).  A "\" in a file name is taken as "/" when the file is used.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace shell {

/// The computer's network name; a single blank when it cannot be had.
void computer_name(std::string& text, int& len);
/// The login name of the user running the process; a single blank when unknown.
void user_name(std::string& text, int& len);
/// The account: nothing is delivered (LEN := 0).
void account_name(std::string& text, int& len);
/// The processor type number in decimal digits (for example 8664 or 586).
void processor_type(std::string& text, int& len);
/// The operating-system text "<system> <release> [<machine>]".
void os_version_text(std::string& text, int& len);
/// The value of the environment variable NAME.  A name of more than 79
/// characters, an unset variable and an empty value all give VALUELEN 0.
void env_value(std::string_view name, std::string& value, int& valuelen);

/// A network adapter's 6-byte hardware address.
using AdapterAddress = std::array<std::uint8_t, 6>;
/// The identifier of one adapter's address: bytes 4, 3, 6, 5 from the most
/// significant down, with the top bit cleared.
int adapter_identifier(const AdapterAddress& a);
/// The host identifier of a list of adapters in enumeration order, each with
/// its address or none when its status query failed: the identifier of the
/// last adapter when it answered and is above 0, else minus the identifier of
/// the first adapter that gave one above 0, else 0.
int hostid_from_adapters(std::span<const std::optional<AdapterAddress>> adapters);
/// ID := the host identifier of this machine's network adapters (0 when none).
void adapter_hostid(int& id);

/// The value of KEY in SECTION of the settings file FILE, or none when the
/// key is absent or its value is literally "notfound".  An empty value is a
/// value.  A bare FILE is looked up in the working directory, then in $HOME.
std::optional<std::string> profile_value(std::string_view section, std::string_view key, std::string_view file);
/// VALUE := the family's home directory: TAMBRIEL_HOME of section "General"
/// of "tambriel.ini", or when that file has no such key ZORVA_HOME of section
/// "Zorva" of "zorva.ini"; blank when neither gives one.  Cut or padded to
/// VALUE's length.
void home_directory(std::string& value);

/// PID := the id of this process, never negative.
void process_id(int& pid);

/// Renames OLD to NEW, replacing an existing NEW.  STATUS 0 done, 1 OLD does
/// not exist, -1 the rename failed, -2 either name has 256 or more characters.
void file_rename(std::string_view oldname, std::string_view newname, int& status);

/// Ends the process with CODE after the exit handlers have run and the open
/// streams have been flushed and closed.
[[noreturn]] void process_exit(int code);

/// The name under which a file name of the program is opened: every "\" is
/// taken as "/".
std::string os_path(std::string_view name);

}  // namespace shell
