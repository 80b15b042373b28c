// Fuzz harness of the motion transfer function reader of KVETO files: the
// bytes are a KVETO file read by RWFMKVT.  A refusal is an expected outcome.
#include <complex>
#include <string>

#include "kveto_input.hpp"
#include "hydro/rwfmkvt.hpp"
#include "platform/farray.hpp"

namespace {

namespace fio = plat::fio;
constexpr int KV = 77, MSG = 78;

void motions() {
    plat::Array3<std::complex<float>> wfm;
    plat::Array1<float> fre, dir;
    float depth = 0.0f;
    std::string id(132, ' ');
    int isympr = 0, ierr = 0;
    hydro::RWFMKVT(wfm, fre, dir, depth, id, isympr, KV, MSG, ierr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::read_kveto(data, size, KV, MSG, motions);
    return 0;
}
