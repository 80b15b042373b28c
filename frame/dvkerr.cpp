// The application's error writer DVKERR, framing a report in stars, and the
// program-wide error flag with its set, get, clear and list routines.
#include "frame/dvkerr.hpp"

#include "frame/prtcom.hpp"
#include "platform/fio.hpp"
#include "platform/ftext.hpp"
#include "platform/run.hpp"

namespace frame {
namespace {
bool g_errflg = false;  // ERRFLG: reached only through the routines below
const bool g_errflg_kept = plat::keep_for_run(g_errflg);
}  // namespace

void DVKERR(std::string_view name, std::optional<int> number, std::span<const std::string> lines, int severity,
            int unit) {
    namespace fio = plat::fio;
    std::string nm(plat::trim(name));
    if (nm.size() > 40) nm.resize(40);
    switch (severity) {
        case 1:
            fio::write(unit, "(A)", "");
            if (number) fio::write(unit, "(A,I3,3A)", " *********** ERROR", *number, " in ", nm, " ************");
            else fio::write(unit, "(3A)", " *********** ERROR in ", nm, " ************");
            break;
        case 2:
            fio::write(unit, "(A)", "");
            fio::write(unit, "(3A)", " ********** ERROR in ", nm, " *************");
            fio::write(unit, "(A)", " Returned from lower level");
            break;
        case 3:
            fio::write(unit, "(A)", "");
            if (number) fio::write(unit, "(A,I3,3A)", " ********** WARNING", *number, " from ", nm, " ************");
            else fio::write(unit, "(3A)", " *********** WARNING from ", nm, " ************");
            break;
        default:
            fio::write(unit, "(A,I5,A)", "DVKERR: WRONG ERROR SEVERITY CODE:", severity, " !");
            break;
    }
    if (severity == 1 || severity == 3) {
        for (const auto& l : lines) {
            if (plat::is_blank(l)) continue;
            std::string_view t = plat::trim(l);
            if (t.size() > 79) t = t.substr(0, 79);
            fio::write(unit, "(1X,A)", t);
        }
    }
    fio::write(unit, "(A)", " ");
}

void DVKERR(std::string_view name, std::optional<int> number, std::string_view line, int severity, int unit) {
    const std::string l(line);
    DVKERR(name, number, std::span<const std::string>(&l, 1), severity, unit);
}

void DVKERR(std::string_view name, std::optional<int> number, int severity, int unit) {
    DVKERR(name, number, std::span<const std::string>(), severity, unit);
}

void ERRLST(std::string_view name, std::span<const std::string> lines, int severity) {
    if (severity == 1) g_errflg = true;
    DVKERR(name, std::nullopt, lines, severity, UNITNO.error_unit());
}

void ERRTXT(std::string_view name, std::string_view text, int severity) {
    const std::string l(text);
    ERRLST(name, std::span<const std::string>(&l, 1), severity);
}

void ERRCLR() { g_errflg = false; }
void ERRSET() { g_errflg = true; }
bool ERRGET() { return g_errflg; }

}  // namespace frame
