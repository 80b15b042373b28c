// Fuzz harness of the results-file toolkit: the bytes after the first are a
// result file of unknown origin in the form the first byte names: a
// direct-access file (ZVN, opened OLD, selected and read by group, in
// sequence and by reference), or a formatted (ZVF) or unformatted (ZVU)
// sequential file, read record by record and then copied into a scratch
// direct-access file as the hydrodynamic import does and read from there.
// Every status is an expected outcome.
#include <array>
#include <string>
#include <vector>

#include "dafiles/dafiles.hpp"
#include "dafiles/internal.hpp"
#include "frame/msg.hpp"
#include "harness.hpp"
#include "ifile/ifile.hpp"
#include "ifile/internal.hpp"
#include "platform/fio.hpp"
#include "platform/ftext.hpp"

namespace {

namespace fio = plat::fio;
constexpr int LOG = 77, SEQ = 22, NWMAX = 2000;

void start() {
    using namespace dafiles;
    MACL02(0);
    fio::close_all();
    dafiles::detail::reset_state();
    ifile::detail::reset_state();
    (void)fio::open({.unit = LOG, .file = "toolkit.log", .status = "REPLACE"});
    static bool messag = false;
    if (!messag) {
        setenv("TMPDIR", ".", 1);
        int nstars = 4, mstaru = 4;
        frame::MESSAG(LOG, nstars, mstaru);
        messag = true;
    }
    IOPS00(1);
    std::array<int, 2> cdu{30, 31};
    std::array<int, 1> mdu{32};
    int nslot = 10, ierr = 0;
    ifile::ZVFTOL(LOG, -1, nslot, cdu, 1, mdu, ierr);
    IOPS00(0);
    PCOM00.IW = LOG;
}

/// The 22 data groups the hydrodynamic import registers before a copy.
void register_types() {
    static const std::array<std::pair<const char*, int>, 22> types{{
        {"WGLOBDEF", 0}, {"WBODCON", 1},  {"WDRESREF", 1}, {"WFKPOINT", 1}, {"WFLUIDKN", 2}, {"WBODY", 1},
        {"WSECTION", 2}, {"W1SFORCE", 3}, {"W1EXFORC", 2}, {"W1MOTION", 2}, {"W2HDRIFT", 2}, {"W2MDRIFT", 2},
        {"W1MATRIX", 1}, {"WGRESPON", 3}, {"WSCATTER", 2}, {"W2EXFDIF", 2}, {"W2EXFSUM", 2}, {"W1PANPRE", 3},
        {"WSURFACE", 2}, {"GCOORD", 1},   {"GELMNT1", 1},  {"GNODE", 1}}};
    const std::array<int, 3> sizes{10, 10, 10};
    for (const auto& [name, code] : types) {
        int ierr = 0;
        ifile::PTAB73(name, sizes, code, ierr);
    }
}

/// Reads the current input direct-access file: a selection, then each group
/// in sequence, by reference and as text.
void read_direct() {
    using namespace ifile;
    int ierr = 0, iref = 0;
    CSEL73(iref, ierr);
    std::vector<float> r(NWMAX);
    for (const char* g : {"W1MOTION", "WGLOBDEF", "WDRESREF", "W2MDRIFT", "TEXT", "GCOORD"}) {
        int nrec = 0, nref = 0;
        std::array<int, 3> ext{};
        GNRC73(g, nrec, ext, nref, ierr);
        REWD73(g, 0, ierr);
        std::string name = g;
        for (int k = 0; k < 40; ++k) {
            int nw = 0, nwmax = NWMAX;
            GREC73(name, nw, r, nwmax, ierr);
            if (ierr == 7301 || ierr == 7303 || ierr < 0 || ierr == 7309 || ierr == 7321) break;
        }
        for (const std::array<int, 3> ref : {std::array<int, 3>{1, 1, 1}, std::array<int, 3>{2, 3, 1}}) {
            int nw = 0;
            GRES73(g, nw, ref, std::max(1, nref), r, NWMAX, ierr);
            std::string tname(8, ' ');
            std::array<std::string, 4> lines;
            for (auto& l : lines) l.assign(72, ' ');
            int ntitl = 0, nlin = 0;
            GTXT73(g, ref, std::max(1, nref), tname, ntitl, 72, lines, nlin, ierr);
        }
    }
    RSEL73(ierr);
}

void direct_file() {
    using namespace ifile;
    std::string st = "OLD     ";
    OPEN73(1, "", "RES", ".ZVN", st);
    if (plat::trim(st) == "ERROR") return;
    read_direct();
    int ierr = 0;
    CLOS73(0, ierr);
}

void sequential_file(bool formatted) {
    using namespace ifile;
    const char* form = formatted ? "FORMATTED" : "UNFORMATTED";
    // Record by record, straight from the file.
    if (fio::open({.unit = SEQ, .file = "RES.SEQ", .status = "OLD", .form = form}) != 0) return;
    int in = SEQ, zero = 0, ierr = 0;
    DRES73(in, form, zero, "DEFAULT", 0, ierr);
    std::vector<float> r(NWMAX);
    for (int k = 0; k < 400 && ierr >= 0 && ierr != 7301; ++k) {
        std::string name(8, ' ');
        int nw = 0, nwmax = NWMAX;
        GREC73(name, nw, r, nwmax, ierr);
    }
    int gone = -SEQ;
    DRES73(gone, form, zero, "DEFAULT", 0, ierr);
    (void)fio::close(SEQ);
    dafiles::PCOM00.IERR = 0;

    // Copied into a scratch direct-access file and read from there.
    if (fio::open({.unit = SEQ, .file = "RES.SEQ", .status = "OLD", .form = form}) != 0) return;
    std::string st = "SCRATCH ";
    OPEN73(1, " ", " ", "ZVN", st);
    if (plat::trim(st) == "ERROR") return;
    int md = 1;
    in = SEQ;
    DRES73(in, form, md, "PERKAM", 0, ierr);
    register_types();
    MRES73(0, ierr);
    DRES73(md, "PERKAM", md, "PERKAM", 0, ierr);
    if (ierr >= 0) read_direct();
    CLOS73(0, ierr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const fuzz::Scratch scratch;
    const int form = data[0] % 3;
    fuzz::write_input(form == 0 ? "RES.ZVN" : "RES.SEQ", data + 1, size - 1);
    try {
        start();
        if (dafiles::PCOM00.IERR == 0) {
            if (form == 0) direct_file();
            else sequential_file(form == 1);
        }
        dafiles::MACL02(0);
    } catch (const fuzz::ExpectedExit&) {
    }
    fio::close_all();
    return 0;
}
