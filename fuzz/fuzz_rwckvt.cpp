// Fuzz harness of the wave-drift coefficient reader of KVETO files: the
// bytes after the first are a KVETO file read by RWCKVT with 6 or 3 degrees
// of freedom as the first byte says.  A refusal is an expected outcome.
#include <string>

#include "dialogue/vornpar.hpp"
#include "frame/dvkerr.hpp"
#include "harness.hpp"
#include "hydro/rwckvt.hpp"
#include "platform/farray.hpp"
#include "platform/fio.hpp"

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
    const fuzz::Scratch scratch;
    fuzz::write_input("ship.kvt", data + 1, size - 1);
    dialogue::VORNPAR(dialogue::vp::IWAIT) = 0;
    (void)fio::open({.unit = MSG, .file = "msg.txt", .status = "REPLACE"});
    (void)fio::open({.unit = 6, .file = "err.txt", .status = "REPLACE"});
    if (fio::open({.unit = KV, .file = "ship.kvt", .status = "OLD", .action = "READ"}) == 0) {
        try {
            drift(data[0] % 2 == 0);
        } catch (const fuzz::ExpectedExit&) {
        }
    }
    frame::ERRCLR();
    fio::close_all();
    return 0;
}
