// The opening of a fuzzed results interface file for the harnesses of the
// hydrodynamic interface-file readers, with the libraries reset per input.
#include "zvf_input.hpp"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "dafiles/dafiles.hpp"
#include "dafiles/internal.hpp"
#include "dialogue/vornpar.hpp"
#include "frame/dvkerr.hpp"
#include "harness.hpp"
#include "hydro/zvf.hpp"
#include "ifile/ifile.hpp"
#include "ifile/internal.hpp"
#include "platform/fio.hpp"

namespace fuzz {

namespace {

namespace fio = plat::fio;
// The print unit of the toolkit and the message module, and the units of the
// opening: two direct-access library units, the toolkit's direct-access
// file, the sequential file (as SYSTEM READ passes them).
constexpr int LOG = 41;
constexpr std::array<int, 4> UNITS{30, 31, 32, 33};

/// The direct-access library and the toolkit as at the start of a run (the
/// files of the previous input were closed by close_zvf).
void reset_libraries() {
    dafiles::detail::reset_state();
    ifile::detail::reset_state();
}

/// The first call of wzvfin starts the message module and the toolkit and
/// every later one only closes the previous file first: one call on a file
/// kind that does not exist makes every input's call a later one.
void first_opening() {
    static bool done = false;
    if (done) return;
    done = true;
    // The scratch copies land in the scratch folder.
    setenv("TMPDIR", std::filesystem::current_path().c_str(), 1);
    (void)fio::open({.unit = LOG, .file = "zvf.log", .status = "REPLACE"});
    std::array<int, 4> units = UNITS;
    int ierr = 0;
    hydro::wzvfin(LOG, units, " ", "none", "NONE", ierr);
    close_zvf();
}

}  // namespace

int open_zvf(const std::uint8_t* data, std::size_t size) {
    write_input("ship.ZVF", data, size);
    dialogue::VORNPAR(dialogue::vp::IWAIT) = 0;
    first_opening();
    reset_libraries();
    (void)fio::open({.unit = LOG, .file = "zvf.log", .status = "REPLACE"});
    (void)fio::open({.unit = 6, .file = "err.txt", .status = "REPLACE"});
    // The toolkit started as the first call of wzvfin starts it (flag word
    // bit 1: a start once more after the reset is allowed).
    dafiles::IOPS00(1);
    const std::array<int, 2> cdu{UNITS[0], UNITS[1]};
    const std::array<int, 1> mdu{UNITS[2]};
    int nslot = 10, ierr = 0;
    ifile::ZVFTOL(LOG, -1, nslot, cdu, 1, mdu, ierr);
    dafiles::IOPS00(0);
    if (ierr != 0) return -1;
    std::array<int, 4> units = UNITS;
    try {
        hydro::wzvfin(LOG, units, " ", "ship", "ZVF", ierr);
    } catch (const ExpectedExit&) {
        ierr = -1;
    }
    return ierr;
}

void close_zvf() {
    try {
        int ierr = 0;
        ifile::CLOS73(0, ierr);
        dafiles::MACL02(0);
    } catch (const ExpectedExit&) {
    }
    frame::ERRCLR();
    fio::close_all();
}

}  // namespace fuzz
