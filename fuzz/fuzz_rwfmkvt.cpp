// Fuzz harness of the motion transfer function reader of KVETO files: the
// bytes are a KVETO file read by RWFMKVT.  A refusal is an expected outcome.
#include <complex>
#include <string>

#include "dialogue/vornpar.hpp"
#include "frame/dvkerr.hpp"
#include "harness.hpp"
#include "hydro/rwfmkvt.hpp"
#include "platform/farray.hpp"
#include "platform/fio.hpp"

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
    const fuzz::Scratch scratch;
    fuzz::write_input("ship.kvt", data, size);
    dialogue::VORNPAR(dialogue::vp::IWAIT) = 0;
    (void)fio::open({.unit = MSG, .file = "msg.txt", .status = "REPLACE"});
    (void)fio::open({.unit = 6, .file = "err.txt", .status = "REPLACE"});
    if (fio::open({.unit = KV, .file = "ship.kvt", .status = "OLD", .action = "READ"}) == 0) {
        try {
            motions();
        } catch (const fuzz::ExpectedExit&) {
        }
    }
    frame::ERRCLR();
    fio::close_all();
    return 0;
}
