// Fuzz harness of the WAMIT output readers: the bytes after the first are a
// WAMIT file read by the reader the first byte names: the run log (WAMPAR,
// and the mass import RMAWAM), the motion table (RWFMWAM, scanned then read
// into tables of the scanned sizes) or the mean-drift table (RWDCWAM, with 6
// and with 3 freedoms).  A refusal is an expected outcome.
#include <array>
#include <complex>
#include <string>

#include "dialogue/vornpar.hpp"
#include "frame/dvkerr.hpp"
#include "harness.hpp"
#include "hydro/rmass.hpp"
#include "hydro/wamit.hpp"
#include "platform/farray.hpp"
#include "platform/fio.hpp"

namespace {

namespace fio = plat::fio;
constexpr int TAB = 41, MSG = 42;
// The scanned sizes a read may allocate: far above what an input of the
// fuzzer's length can hold in lines.
constexpr long MAX_CELLS = 4L * 1024 * 1024;

void motion_table() {
    int ititle = -1, nfre = 0, ndir = 0, iordf = -1, iordd = -1, ierr = 0;
    plat::Array1<float> fre, dir;
    plat::Array3<std::complex<float>> tf;
    std::string id(132, ' ');
    hydro::RWFMWAM(TAB, MSG, 1, 1.0f, ititle, nfre, ndir, iordf, iordd, fre, dir, tf, id, ierr);
    if (ierr != 0 || nfre < 1 || ndir < 1 || 6L * nfre * (ndir + 1) > MAX_CELLS) return;
    fre.allocate(nfre);
    dir.allocate(ndir + 1);
    tf.allocate(6, nfre, ndir + 1);
    int nd1 = ndir + 1;
    hydro::RWFMWAM(TAB, MSG, 2, 2.0f, ititle, nfre, nd1, iordf, iordd, fre, dir, tf, id, ierr);
}

void drift_table(int ndof) {
    int ititle = -1, nfre = 0, ndir = 0, nlblk = 0, iordf = -1, iordd = -1, ierr = 0;
    plat::Array1<float> fre, dir;
    plat::Array3<float> coef;
    std::string id(132, ' ');
    hydro::RWDCWAM(TAB, MSG, 1, 2.0f, 9.80665f, 1025.0f, ititle, nfre, ndir, nlblk, iordf, iordd, ndof, fre, dir,
                   coef, id, ierr);
    if (ierr != 0 || nfre < 1 || ndir < 1 || 1L * ndof * nfre * (ndir + 1) > MAX_CELLS) return;
    fre.allocate(nfre);
    dir.allocate(ndir + 1);
    coef.allocate(ndir + 1, nfre, ndof);
    int nd1 = ndir + 1;
    hydro::RWDCWAM(TAB, MSG, 2, 2.0f, 9.80665f, 1025.0f, ititle, nfre, nd1, nlblk, iordf, iordd, ndof, fre, dir,
                   coef, id, ierr);
}

void run_log() {
    float g = 0, l = 0, d = 0, rho = 0;
    int ierr = 0;
    hydro::WAMPAR(TAB, g, l, d, rho, MSG, ierr);
    for (int n : {6, 3}) {
        plat::Array2<float> m(n, n), s(n, n), c(n, n);
        std::array<float, 3> mref{};
        std::array<float, 2> sref{};
        std::string mid(132, ' '), sid(132, ' ');
        ierr = 0;
        hydro::RMAWAM(TAB, n, m, s, mref, c, sref, mid, sid, MSG, ierr);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const fuzz::Scratch scratch;
    fuzz::write_input("ship.dat", data + 1, size - 1);
    dialogue::VORNPAR(dialogue::vp::IWAIT) = 0;
    (void)fio::open({.unit = MSG, .file = "msg.txt", .status = "REPLACE"});
    (void)fio::open({.unit = 6, .file = "err.txt", .status = "REPLACE"});
    if (fio::open({.unit = TAB, .file = "ship.dat", .status = "OLD", .action = "READ"}) == 0) {
        try {
            switch (data[0] % 4) {
            case 0: run_log(); break;
            case 1: motion_table(); break;
            case 2: drift_table(6); break;
            default: drift_table(3); break;
            }
        } catch (const fuzz::ExpectedExit&) {
        }
    }
    frame::ERRCLR();
    fio::close_all();
    return 0;
}
