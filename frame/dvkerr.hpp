// The application's error writer and its program-wide error flag.
//
// DVKERR frames a report in a banner of stars with the routine's name and
// writes the message lines under it.  ERRLST/ERRTXT report on the message unit
// and, at severity 1, set the sticky error flag that callers test:
//
//     frame::ERRCLR();
//     some_routine(...);               // reports with ERRTXT("NAME", "...", 1)
//     if (frame::ERRGET()) return;     // give up
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace frame {

/// Writes the banner of SEVERITY (1 error, 2 error returned from a lower
/// level, 3 warning) with NAME (at most 40 significant characters) and the
/// optional error NUMBER, then the non-blank message LINES (severities 1 and
/// 3 only, each cut to 79 characters), then a blank record, on UNIT.  Any
/// other severity writes "DVKERR: WRONG ERROR SEVERITY CODE:".  Leaves the
/// error flag alone.
void DVKERR(std::string_view name, std::optional<int> number, std::span<const std::string> lines, int severity,
            int unit);
/// Single-line and no-line forms.
void DVKERR(std::string_view name, std::optional<int> number, std::string_view line, int severity, int unit);
void DVKERR(std::string_view name, std::optional<int> number, int severity, int unit);

/// Sets the flag at severity 1, then DVKERR without a number on the message unit.
void ERRLST(std::string_view name, std::span<const std::string> lines, int severity);
/// ERRLST with a message of one line.
void ERRTXT(std::string_view name, std::string_view text, int severity);
void ERRCLR();
void ERRSET();
bool ERRGET();

}  // namespace frame
