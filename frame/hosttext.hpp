// The machine and the user a program runs for, as blank-padded texts and a
// number: computer name, processor, operating system, user name, account,
// environment values and a numeric host identifier.  Each fact is asked of
// the shell's host services once, at its first use, and kept for the run.
//
// Every text result is cut or padded to the caller's length (an empty
// std::string gets the fact's own length: 80 characters, 20 for the user).
//
//     std::string host(80, ' ');
//     frame::CMPNAM(host);
//     int id;  frame::HOSTNO(id);
#pragma once

#include <string>
#include <string_view>

namespace frame {

/// The computer name; a single blank when it cannot be had.
void CMPNAM(std::string& text);
/// The processor type number as decimal digits (for example 8664).
void CPUTYP(std::string& text);
/// The operating-system text, for example "Linux 6.1.0-18-amd64 [x86_64]".
void OSVERS(std::string& text);
/// The user's login name (at most 20 characters); a blank when unknown.
void USRNAM(std::string& text);
/// The account text; always blank.
void ACCNAM(std::string& text);
/// VALUE := the value of the environment variable NAME (trailing blanks of
/// NAME cut); blank when unset or when NAME has more than 79 characters.
void ENVVAL(std::string_view name, std::string& value);
/// ID := the host identifier: the absolute value of the network adapters'
/// identifier, or the current year and month YYYYMM when there is none.
void HOSTNO(int& id);

/// The host identifier for adapter identifier ADAPTER_ID and today's date
/// YYYYMMDD: |ADAPTER_ID|, or the number YYYYMM when that is 0.
int hostno_from(int adapter_id, std::string_view yyyymmdd);

}  // namespace frame
