// Fuzz harness of the mass reader of KVETO files: the bytes after the first
// are a KVETO file read by RMAKVT with 6 or 3 degrees of freedom (bit 0 of
// the first byte) and with or without a restoring matrix allocated by the
// caller (bit 1).  A refusal is an expected outcome.
#include <array>
#include <string>

#include "kveto_input.hpp"
#include "hydro/rmakvt.hpp"
#include "platform/farray.hpp"

namespace {

namespace fio = plat::fio;
constexpr int KV = 73, MSG = 74;

void mass(bool dof6, bool restoring) {
    plat::Array2<float> m, s, r;
    if (restoring) r.allocate(3, 3);
    std::array<float, 3> mref{};
    std::array<float, 2> sref{};
    std::string mass_id(132, ' '), stif_id(132, ' ');
    int ierr = 0;
    hydro::RMAKVT(KV, dof6, m, s, mref, r, sref, mass_id, stif_id, MSG, ierr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    fuzz::read_kveto(data + 1, size - 1, KV, MSG, [&] {
        mass((data[0] & 1) == 0, (data[0] & 2) != 0);
    });
    return 0;
}
