// Fuzz harness of the wave-drift coefficient reader of results interface
// files: the bytes after the first are a formatted (ZVF) file opened by
// wzvfin; RWDCZVF, with 6 or 3 degrees of freedom as the first byte says,
// first probes it with limits of 1 (the counts) and then reads body 1 into
// tables of the counts found, as its callers do.  A refusal is an expected
// outcome.
#include <array>
#include <string>

#include "harness.hpp"
#include "hydro/rwdczvf.hpp"
#include "platform/farray.hpp"
#include "zvf_input.hpp"

namespace {

// The counts a read may allocate: far above what an input of the fuzzer's
// length can hold in records.
constexpr long MAX_CELLS = 4L * 1024 * 1024;

void read(int ndof, int nfmax, int ndmax, int& nfre, int& ndir, int& ierr) {
    plat::Array3<float> cwad(ndmax, nfmax, ndof);
    plat::Array4<float> wdd(ndmax, nfmax, ndof, 3);
    plat::Array1<float> fre(nfmax), dir(ndmax);
    int iwdd = 0, ltxt = 0;
    std::string txt;
    std::array<std::string, 4> msg;
    hydro::RWDCZVF(cwad, wdd, iwdd, fre, dir, 1, nfmax, ndmax, ndof, nfre, ndir, ltxt, txt, msg, ierr);
}

void drift(int ndof) {
    int nfre = 0, ndir = 0, ierr = 0;
    read(ndof, 1, 1, nfre, ndir, ierr);
    if (ierr != 1 || nfre < 1 || ndir < 1 || 4L * ndof * nfre * ndir > MAX_CELLS) return;
    const int nf = nfre, nd = ndir;
    read(ndof, nf, nd, nfre, ndir, ierr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const fuzz::Scratch scratch;
    try {
        if (fuzz::open_zvf(data + 1, size - 1) == 0) drift(data[0] % 2 == 0 ? 6 : 3);
    } catch (const fuzz::ExpectedExit&) {
    }
    fuzz::close_zvf();
    return 0;
}
