// Fuzz harness of the motion transfer function reader of results interface
// files: the bytes are a formatted (ZVF) file opened by wzvfin; RWFMZVF
// first probes it with limits of 1 (the counts) and then reads body 1 into
// tables of the counts found, as its callers do.  A refusal is an expected
// outcome.
#include <array>
#include <complex>
#include <string>

#include "harness.hpp"
#include "hydro/rwfmzvf.hpp"
#include "platform/farray.hpp"
#include "zvf_input.hpp"

namespace {

// The counts a read may allocate: far above what an input of the fuzzer's
// length can hold in records.
constexpr long MAX_CELLS = 4L * 1024 * 1024;

void read(int nfmax, int ndmax, int& nfre, int& ndir, int& ierr) {
    plat::Array3<std::complex<float>> wfm(6, nfmax, ndmax);
    plat::Array1<float> fre(nfmax), dir(ndmax);
    float depth = 0.0f;
    int ltxt = 0;
    std::string txt;
    std::array<std::string, 4> msg;
    hydro::RWFMZVF(wfm, fre, dir, 1, nfmax, ndmax, nfre, ndir, depth, ltxt, txt, msg, ierr);
}

void motions() {
    int nfre = 0, ndir = 0, ierr = 0;
    read(1, 1, nfre, ndir, ierr);
    if (ierr != 1 || nfre < 1 || ndir < 1 || 6L * nfre * ndir > MAX_CELLS) return;
    const int nf = nfre, nd = ndir;
    read(nf, nd, nfre, ndir, ierr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::Scratch scratch;
    try {
        if (fuzz::open_zvf(data, size) == 0) motions();
    } catch (const fuzz::ExpectedExit&) {
    }
    fuzz::close_zvf();
    return 0;
}
