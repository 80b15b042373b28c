// The physical level's record routines on numbered units: one unformatted
// record of words on a sequential unit (written or read), the rewind and the
// backspace of such a unit, and one record of a direct-access unit.  Their
// failures are reported as message lines of the physical level.
#include <string>

#include "dafiles/dafiles.hpp"
#include "dafiles/internal.hpp"

namespace dafiles {

namespace {

/// The report of a failed record operation: the heading, the line with the
/// unit (through CMSG00 and PRLN00, as the physical level reports) and the
/// I/O status.  Returns the status.
int report(const char* what, int iu, int ios) {
    detail::heading(frame::Banner::plain_double, "", {.indent = 1}, " : Error detected in a record transfer ");
    std::string line = "     " + std::string(what) + plat::fio::format("(I5,A,I6)", iu, "  IOSTAT=", ios);
    CMSG00(line, static_cast<int>(line.size()));
    PRLN00(line);
    return ios;
}

/// NW words of IA, or none when NW is out of range.
bool words_ok(int nw, std::span<std::int32_t> ia) { return nw >= 0 && static_cast<std::size_t>(nw) <= ia.size(); }

}  // namespace

int ISQT00(int iu, int iop, int nw, std::span<std::int32_t> ia) {
    const char* what = iop == 1 ? "Error writing on unit : " : "Error reading on unit:";
    if ((iop != 1 && iop != 2) || !words_ok(nw, ia)) return report(what, iu, -1);
    std::span<std::int32_t> rec = ia.first(static_cast<std::size_t>(nw));
    const int ios = iop == 1 ? plat::fio::write_unf(iu, rec) : plat::fio::read_unf(iu, rec);
    return ios == 0 ? 0 : report(what, iu, ios);
}

int IREW00(int iu) {
    const int ios = plat::fio::rewind(iu);
    return ios == 0 ? 0 : report("Error rewinding unit:", iu, ios);
}

int IBSP00(int iu) {
    const int ios = plat::fio::backspace(iu);
    return ios == 0 ? 0 : report("Error backspaceing unit:", iu, ios);
}

int IDRT00(int iu, int iop, int irec, int nw, std::span<std::int32_t> ia) {
    const char* what = iop == 1 ? "Error writing on unit : " : "Error reading on unit:";
    if ((iop != 1 && iop != 2) || irec < 1 || !words_ok(nw, ia)) return report(what, iu, -1);
    std::span<std::int32_t> rec = ia.first(static_cast<std::size_t>(nw));
    const int ios = iop == 1 ? plat::fio::write_rec(iu, irec, "", rec) : plat::fio::read_rec(iu, irec, "", rec);
    return ios == 0 ? 0 : report(what, iu, ios);
}

}  // namespace dafiles
