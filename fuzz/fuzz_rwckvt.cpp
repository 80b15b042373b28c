// Fuzz harness of the wave-drift coefficient reader of KVETO files: the
// bytes after the first are a KVETO file read by RWCKVT with 6 or 3 degrees
// of freedom as the first byte says.  A refusal is an expected outcome.
#include <string>

#include "kveto_input.hpp"
#include "hydro/rwckvt.hpp"
#include "platform/farray.hpp"

namespace {

namespace fio = plat::fio;
constexpr int KV = 75, MSG = 76;

void drift(bool dof6) {
    plat::Array3<float> cwad;
    plat::Array1<float> dir, fre;
    plat::Array4<float> wddc;
    std::string id(132, ' ');
    int iwdd = 0, ierr = 0;
    hydro::RWCKVT(KV, dof6, cwad, dir, fre, wddc, iwdd, id, MSG, ierr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    fuzz::read_kveto(data + 1, size - 1, KV, MSG, [&] {
        drift(data[0] % 2 == 0);
    });
    return 0;
}
