// Fuzz harness of the mass reader of results interface files: the bytes
// after the first are a formatted (ZVF) file opened by wzvfin; RMASZVF reads
// the mass, added mass, damping and restoring of body 1 with 6 or 3 degrees
// of freedom as the first byte says.  A refusal is an expected outcome.
#include <array>
#include <string>

#include "harness.hpp"
#include "hydro/rmaszvf.hpp"
#include "platform/farray.hpp"
#include "zvf_input.hpp"

namespace {

void mass(int n) {
    plat::Array2<float> m(n, n), a(n, n), d(n, n), k(n, n);
    int ltxt = 0, ierr = 0;
    std::string txt;
    std::array<std::string, 4> msg;
    hydro::RMASZVF(m, a, d, k, 1, 200, n, ltxt, txt, msg, ierr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const fuzz::Scratch scratch;
    try {
        if (fuzz::open_zvf(data + 1, size - 1) == 0) mass(data[0] % 2 == 0 ? 6 : 3);
    } catch (const fuzz::ExpectedExit&) {
    }
    fuzz::close_zvf();
    return 0;
}
