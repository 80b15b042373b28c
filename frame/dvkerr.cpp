// The frame's error reporter: the error word, the framed report DVKERR with
// ERRLST/ERRTXT, the error banners and the label report ERRLAB, all written
// record by record through report_record.
#include "frame/dvkerr.hpp"

#include <algorithm>
#include <array>

#include "frame/files.hpp"
#include "frame/prtcom.hpp"
#include "platform/fio.hpp"
#include "platform/ftext.hpp"
#include "platform/run.hpp"

namespace frame {
namespace {
namespace fio = plat::fio;

// Of the reporters here only ERRLST sets this word, and ERRTXT through it. A routine that reports
// with error_banner or ERRLAB has to call ERRSET itself if ERRGET is to show its error.
bool g_errflg = false;  // ERRFLG: reached only through the routines below
// The constant is there so that the call runs during static initialization. It has to stay below
// g_errflg, which it hands over.
const bool g_errflg_kept = plat::keep_for_run(g_errflg);

// The text around the name of each banner, in the order of Banner.
struct BannerWords {
    std::string_view before, after;
};
// Indexed by the value of Banner, so a row has to move together with its enumerator. From
// Banner::plain on, `after` is empty and banner_text does not read it.
constexpr std::array<BannerWords, 38> kBanners{{
    {"*** ERROR IN ROUTINE ", " ***"},
    {"***** ERROR IN ROUTINE ", " *****"},
    {"ERROR IN ROUTINE ", ""},
    {"*** ERROR in routine ", " ***"},
    {"*** ERROR in routine ", ""},
    {"** Error in routine ", " **"},
    {"*** Error in routine ", " ***"},
    {"***** Error in routine ", " *****"},
    {"Errror in routine ", ""},
    {"*** ERROR IN ", " ***"},
    {"** ERROR IN ", ""},
    {"*** ERROR IN SUBROUTINE ", ""},
    {"*** ERROR ", ""},
    {"*** ERROR FROM ", " ***"},
    {"*** ERROR FROM ", ""},
    {"*** ERROR RETURN FROM ", " ***"},
    {"***  ERROR RETURN FROM ", "  ***"},
    {"**r*  ERROR RETURN FROM ", "  ***"},
    {"** ERROR RETURN FROM ", ""},
    {"*** ERROR RETURN FROM  ", ""},
    {"*** ERROR RETURN FROM ", ""},
    {"*** ERROR return from ", ""},
    {"*** ERROR return from ", " ***"},
    {"***  Error return from routine ", "  ***"},
    {"*** ERROR RETURN FROM ROUTINE - ", " - ***"},
    {"*** ERROR RETURN FROM ROUTINE - ", " ***"},
    {"ERROR in ", ": "},
    {"**", " ERROR"},
    {"*** ERROR ***", ""},
    {"*** ERROR", ""},
    {"*** ERROR **", ""},
    {"** ERROR **", ""},
    {"****  ERROR  ***", ""},
    {"*** Error", ""},
    {"***  Error", ""},
    {"*** ERROR INPUT ***", ""},
    {"** ERROR INPUT ***", ""},
    {"**ERROR INPUT", ""},
}};
// This compares the counts only, and only while input_open stays the last enumerator. Two
// exchanged rows still compile, and each banner then carries the other's words.
static_assert(static_cast<std::size_t>(Banner::input_open) + 1 == kBanners.size());

// The blank record that DVKERR and ERRLAB put around their reports.
void blank(int unit) { report_record(unit, ""); }

}  // namespace

void ERRCLR() { g_errflg = false; }
void ERRSET() { g_errflg = true; }
bool ERRGET() { return g_errflg; }

// The initializer saves the word before the body clears it; the other order would lose the
// caller's error.
KeptErrorWord::KeptErrorWord() : was_(g_errflg) { g_errflg = false; }
KeptErrorWord::~KeptErrorWord() {
    // Writing was_ back unconditionally would wipe an error that the step set while the caller's
    // word was clear.
    if (was_) g_errflg = true;
}

void report_record(int unit, std::string_view record) { fio::write(unit, "(A)", record); }

void DVKERR(std::string_view name, std::optional<int> number, std::span<const std::string> lines, int severity,
            int unit) {
    std::string nm(plat::trim(name));
    // The cut comes after the trim, so trailing blanks do not use up the 40.
    if (nm.size() > 40) nm.resize(40);
    switch (severity) {
        case 1:
            blank(unit);
            report_record(unit, number ? fio::format("(A,I3,3A)", " *********** ERROR", *number, " in ", nm,
                                                     " ************")
                                       : fio::format("(3A)", " *********** ERROR in ", nm, " ************"));
            break;
        // NUMBER and LINES are not written at this severity; the fixed second record stands in
        // their place.
        case 2:
            blank(unit);
            report_record(unit, fio::format("(3A)", " ********** ERROR in ", nm, " *************"));
            report_record(unit, " Returned from lower level");
            break;
        case 3:
            blank(unit);
            report_record(unit, number ? fio::format("(A,I3,3A)", " ********** WARNING", *number, " from ", nm,
                                                     " ************")
                                       : fio::format("(3A)", " *********** WARNING from ", nm, " ************"));
            break;
        default:
            report_record(unit, fio::format("(A,I5,A)", "DVKERR: WRONG ERROR SEVERITY CODE:", severity, " !"));
            break;
    }
    if (severity == 1 || severity == 3) {
        // A line longer than the listing's 79 columns is broken over lines,
        // never cut (broken_lines).
        for (const auto& l : lines) {
            if (plat::is_blank(l)) continue;
            // The width counts the text without the blank put before each piece, so a record
            // reaches 80 characters. A line of 100 letters without a blank or "/" gives pieces of
            // 79 and 21.
            for (const std::string& piece : broken_lines({std::string(plat::trim(l))}, 79))
                report_record(unit, " " + piece);
        }
    }
    // Closes every form of the report, the wrong-severity one included.
    report_record(unit, " ");
}

void DVKERR(std::string_view name, std::optional<int> number, std::string_view line, int severity, int unit) {
    // The span needs a std::string to point at, and this copy lives until the call returns. A
    // blank line gives the banner alone.
    const std::string l(line);
    DVKERR(name, number, std::span<const std::string>(&l, 1), severity, unit);
}

void DVKERR(std::string_view name, std::optional<int> number, int severity, int unit) {
    DVKERR(name, number, std::span<const std::string>(), severity, unit);
}

void ERRLST(std::string_view name, std::span<const std::string> lines, int severity) {
    // Set before the report is written; severities 2 and 3 leave the word as it was, set or not.
    if (severity == 1) g_errflg = true;
    DVKERR(name, std::nullopt, lines, severity, UNITNO.error_unit());
}

void ERRTXT(std::string_view name, std::string_view text, int severity) {
    const std::string l(text);
    ERRLST(name, std::span<const std::string>(&l, 1), severity);
}

std::string banner_text(Banner banner, std::string_view name, std::string_view tail) {
    const BannerWords& w = kBanners[static_cast<std::size_t>(banner)];
    std::string t(w.before);
    // The order of the enumerators decides here: a new form that names its routine has to stand
    // before `plain`. With the name REAMIL, `routine` gives "*** ERROR IN ROUTINE REAMIL ***",
    // while `plain` gives "*** ERROR ***".
    if (banner < Banner::plain) t.append(name).append(w.after);
    t.append(tail);
    return t;
}

void error_banner(int unit, Banner banner, std::string_view name, BannerPlace place, std::string_view tail) {
    for (int k = 0; k < place.before; ++k) report_record(unit, "");
    // A negative indent counts as 0; cast to size_t unclamped, it would ask for a huge string.
    report_record(unit, std::string(static_cast<std::size_t>(std::max(place.indent, 0)), ' ') +
                            banner_text(banner, name, tail));
    for (int k = 0; k < place.after; ++k) report_record(unit, "");
}

void ERRLAB(std::string_view name, int label, int unit, int& ierr) {
    // The line of the label and the flag (a flag of 0 is shown with a '?').
    const auto at_label = [&](int flag, std::string_view end) {
        // Label 120 with flag -1 gives "*** AT OR NEAR LABEL  120, IERR =   -1   ***".
        report_record(unit, fio::format("(3X,A,I4,A,I5,A)", "*** AT OR NEAR LABEL ", label, ", IERR =", flag, end));
    };
    blank(unit);
    const BannerPlace at3{.indent = 3};
    if (ierr > 0) {
        report_record(unit, fio::format("(3X,A,A,A)", "*** WARNING FROM ROUTINE - ", name, " -      ***"));
        at_label(ierr, "   ***");
    } else if (ierr < 0) {
        error_banner(unit, Banner::return_from_routine, name, at3);
        at_label(ierr, "   ***");
    } else {
        error_banner(unit, Banner::return_from_routine, name, at3);
        at_label(0, "?  ***");
        report_record(unit, "   *** NB - IERR DECREMENTED TO -1          ***");
        // Changed only after the records are out, so they show the flag as 0. If the caller passes
        // the same flag to ERRLAB again, it takes the negative branch, and the note about the
        // decrement appears once.
        ierr = -1;
    }
    blank(unit);
}

}  // namespace frame
