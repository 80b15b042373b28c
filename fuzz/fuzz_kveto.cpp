// Fuzz harness of the KVETO file readers: the bytes after the first are a
// KVETO file read by the reader the first byte names: the wind coefficients
// (RWINCO), the current and damping coefficients (RDRACO), each with 6 and
// with 3 freedoms, or one list of numbered five-value records (READ5).  A
// refusal is an expected outcome.
#include <array>
#include <string>

#include "kveto_input.hpp"
#include "hydro/rdraco.hpp"
#include "hydro/read5.hpp"
#include "hydro/rwinco.hpp"
#include "platform/farray.hpp"

namespace {

namespace fio = plat::fio;
constexpr int KV = 71, MSG = 72;

void wind(bool dof6) {
    plat::Array2<float> c;
    plat::Array1<float> dir;
    std::string id(132, ' ');
    int ierr = 0;
    hydro::RWINCO(KV, dof6, c, dir, id, MSG, ierr);
}

void current(bool dof6) {
    plat::Array2<float> q, l, dl;
    plat::Array1<float> qd, ld, dq;
    std::array<float, 3> qr{}, lr{};
    std::string id(132, ' ');
    int present = 0, ierr = 0;
    const std::array<int, 4> units{5, 6, KV, 6};
    hydro::RDRACO(KV, dof6, q, qd, l, ld, dq, qr, dl, lr, id, present, units, ierr);
}

void list(int selector) {
    // Lists of the lengths the import reads (6 and 36 values) and a long one.
    static const std::array<int, 3> lengths{6, 36, 200};
    plat::Array1<float> v(lengths[static_cast<std::size_t>(selector % 3)]);
    int ierr = 0;
    hydro::READ5(v, 23500, "FUZZ LIST", KV, MSG, ierr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    fuzz::read_kveto(data + 1, size - 1, KV, MSG, [&] {
        const int sel = data[0] % 7;
        if (sel < 2) wind(sel == 0);
        else if (sel < 4) current(sel == 2);
        else list(sel - 4);
    });
    return 0;
}
