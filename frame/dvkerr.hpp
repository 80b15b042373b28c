// The frame's error reporter: every error report of the program leaves
// through it, and the application's error word is read through it.
//
// A report takes one of four shapes, each the program's established text:
//
//   - the framed report DVKERR: a banner of stars with the routine's name
//     and the message lines under it; ERRLST/ERRTXT write it on the message
//     unit and, at severity 1, set the error word;
//   - an error banner: the heading line of a routine's own report
//     ("*** ERROR IN ROUTINE REAMIL ***") in one of the forms of Banner,
//     placed with its empty records and indent; the routine writes the lines
//     of its message after it;
//   - the label report ERRLAB of the element method ("*** ERROR RETURN FROM
//     ROUTINE - name - ***" with the label and the flag);
//   - the messages of the message module (frame/msg.hpp), whose records
//     leave through report_record as well.
//
// Every record of them is written by report_record.
//
//     frame::ERRCLR();
//     some_routine(...);               // reports with ERRTXT("NAME", "...", 1)
//     if (frame::ERRGET()) return;     // give up
//
//     frame::error_banner(iunit, frame::Banner::routine, "REAMIL", {.before = 2, .indent = 12});
//     fio::write(iunit, "(9X,A)", "INPUT PARAMETERS OUT OF RANGE:");
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace frame {

// ------------------------------------------------------------ the error word

/// The application's error word: ERRCLR clears it, ERRSET sets it, ERRGET
/// reads it.  ERRLST/ERRTXT at severity 1 set it.
void ERRCLR();
void ERRSET();
bool ERRGET();

/// Keeps its caller's error word across a step that clears and tests the
/// word for itself: clears it when made, and sets it again when it goes if
/// it was set before (a step's own error adds to the caller's, never clears
/// it).
class KeptErrorWord {
public:
    KeptErrorWord();
    ~KeptErrorWord();
    KeptErrorWord(const KeptErrorWord&) = delete;
    KeptErrorWord& operator=(const KeptErrorWord&) = delete;

private:
    bool was_;
};

// ------------------------------------------------------------ records

/// Writes one record of a report on UNIT: the one writer of every report.
void report_record(int unit, std::string_view record);

// ------------------------------------------------------------ framed reports

/// Writes the banner of SEVERITY (1 error, 2 error returned from a lower
/// level, 3 warning) with NAME (at most 40 significant characters) and the
/// optional error NUMBER, then the non-blank message LINES (severities 1 and
/// 3 only; a line longer than 79 characters is broken over lines at a
/// blank, or after the "/" of a path, by broken_lines, never cut), then a
/// blank record, on UNIT.  Any
/// other severity writes "DVKERR: WRONG ERROR SEVERITY CODE:".  Leaves the
/// error word alone.
void DVKERR(std::string_view name, std::optional<int> number, std::span<const std::string> lines, int severity,
            int unit);
/// Single-line and no-line forms.
void DVKERR(std::string_view name, std::optional<int> number, std::string_view line, int severity, int unit);
void DVKERR(std::string_view name, std::optional<int> number, int severity, int unit);

/// Sets the error word at severity 1, then DVKERR without a number on the
/// message unit.
void ERRLST(std::string_view name, std::span<const std::string> lines, int severity);
/// ERRLST with a message of one line.
void ERRTXT(std::string_view name, std::string_view text, int severity);

// ------------------------------------------------------------ error banners

/// The heading forms of the routines' own reports.  Each is the text the
/// routines have always written around the routine's NAME (the forms from
/// `plain` on name no routine); a report's TAIL follows on the same record.
enum class Banner {
    routine,              ///< "*** ERROR IN ROUTINE NAME ***"
    routine_wide,         ///< "***** ERROR IN ROUTINE NAME *****"
    routine_open,         ///< "ERROR IN ROUTINE NAME"
    routine_lower,        ///< "*** ERROR in routine NAME ***"
    routine_lower_open,   ///< "*** ERROR in routine NAME"
    routine_mixed,        ///< "** Error in routine NAME **"
    routine_mixed3,       ///< "*** Error in routine NAME ***"
    routine_mixed5,       ///< "***** Error in routine NAME *****"
    /// "Errror in routine NAME": the look-up's report of a table it cannot
    /// use.  The spelling is the text this report has always carried; it
    /// stays as it is.
    routine_misspelt,
    in,                   ///< "*** ERROR IN NAME ***"
    in_open,              ///< "** ERROR IN NAME"
    in_subroutine,        ///< "*** ERROR IN SUBROUTINE NAME"
    named,                ///< "*** ERROR NAME" (the tail says what failed, often ", FLAG=" and the flag)
    from,                 ///< "*** ERROR FROM NAME ***"
    from_open,            ///< "*** ERROR FROM NAME"
    return_from,          ///< "*** ERROR RETURN FROM NAME ***"
    return_from_wide,     ///< "***  ERROR RETURN FROM NAME  ***"
    /// "**r*  ERROR RETURN FROM NAME  ***": the mass imports' heading.  The
    /// "r" among the stars is the text these reports have always carried; it
    /// stays as it is.
    return_from_marked,
    return_from_open,     ///< "** ERROR RETURN FROM NAME"
    return_from_library,  ///< "*** ERROR RETURN FROM  NAME" (two blanks)
    return_from_unclosed, ///< "*** ERROR RETURN FROM NAME" (the tail follows, often ", ERROR FLAG =")
    return_lower,         ///< "*** ERROR return from NAME"
    return_lower_closed,  ///< "*** ERROR return from NAME ***"
    return_mixed_routine, ///< "***  Error return from routine NAME  ***"
    return_from_routine,  ///< "*** ERROR RETURN FROM ROUTINE - NAME - ***"
    /// "*** ERROR RETURN FROM ROUTINE - NAME ***": the element assembly's
    /// heading, without the closing dash of return_from_routine.
    return_from_routine_open,
    /// "ERROR in NAME: " (the tail says what failed): the element method's
    /// driver, when a step of the line model returns with an error.
    in_lower_colon,
    /// "**NAME ERROR": the heading of a library's own error block, which
    /// puts its name between the stars and the word ("**DRAK ERROR").
    library,
    plain,                ///< "*** ERROR ***" (the name is not written)
    plain_open,           ///< "*** ERROR" (the name is not written; the tail says what failed)
    plain_uneven,         ///< "*** ERROR **" (the name is not written)
    plain_double,         ///< "** ERROR **" (the name is not written)
    plain_spaced,         ///< "****  ERROR  ***" (the name is not written)
    plain_mixed,          ///< "*** Error" (the name is not written; the tail says what failed)
    plain_mixed_wide,     ///< "***  Error" (the name is not written; the tail says what failed)
    input,                ///< "*** ERROR INPUT ***" (the name is not written)
    /// "** ERROR INPUT ***" (the name is not written): the model's check of a
    /// table's size, with the stars as it has always had them.
    input_uneven,
    input_open,           ///< "**ERROR INPUT" (the name is not written)
};

/// Where a banner stands on its unit: BEFORE empty records, INDENT blanks
/// before its text, AFTER empty records.
struct BannerPlace {
    int before = 0;
    int indent = 0;
    int after = 0;
};

/// The text of BANNER for the routine NAME, followed by TAIL.
std::string banner_text(Banner banner, std::string_view name, std::string_view tail = {});

/// Writes BANNER for the routine NAME (with TAIL) on UNIT at PLACE.
void error_banner(int unit, Banner banner, std::string_view name, BannerPlace place = {}, std::string_view tail = {});

// ------------------------------------------------------------ label reports

/// The element method's label report of routine NAME at LABEL on UNIT,
/// between empty records: the warning block (IERR > 0), the "ERROR RETURN"
/// block (IERR < 0) or the new-error block (IERR = 0, which then becomes -1).
void ERRLAB(std::string_view name, int label, int unit, int& ierr);

}  // namespace frame
