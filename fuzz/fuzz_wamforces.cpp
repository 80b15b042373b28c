// Fuzz harness of the WAMIT reader of the transfer-function pre-calculation
// data: the input cut at "%%" lines into the exciting forces (".3"), the
// added mass and damping (".1"), the hydrostatics (".hst"), the force control
// file (".frc") and the run log (".out") of one stem, read with and without
// the thinning of the headings.  A refusal is an expected outcome.
#include <complex>
#include <string>

#include "frame/dvkerr.hpp"
#include "harness.hpp"
#include "hydro/rwffwam.hpp"
#include "platform/farray.hpp"
#include "platform/fio.hpp"

namespace {

namespace fio = plat::fio;
constexpr int TAB = 41, MSG = 42;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::Scratch scratch;
    const auto parts = fuzz::split_parts(data, size, 5);
    const char* ext[] = {".3", ".1", ".hst", ".frc", ".out"};
    for (int i = 0; i < 5; ++i) fuzz::write_input(std::string("ship") + ext[i], parts[static_cast<std::size_t>(i)]);
    (void)fio::open({.unit = MSG, .file = "msg.txt", .status = "REPLACE"});
    (void)fio::open({.unit = 6, .file = "err.txt", .status = "REPLACE"});
    for (const int maxdir : {0, 3}) {
        if (fio::open({.unit = TAB, .file = "ship.3", .status = "OLD", .action = "READ"}) != 0) break;
        try {
            plat::Array3<std::complex<float>> wff;
            plat::Array1<float> fre, dir;
            plat::Array3<float> amass, damp;
            plat::Array2<float> mass6, stif(3, 3);
            std::string id(132, ' ');
            int isympr = 0, status = 0;
            float depth = 0.0f;
            hydro::RWFFWAM("ship.3", TAB, maxdir, wff, fre, dir, isympr, amass, damp, mass6, stif, id, depth, MSG,
                           status);
        } catch (const fuzz::ExpectedExit&) {
        }
        (void)fio::close(TAB);
    }
    frame::ERRCLR();
    fio::close_all();
    return 0;
}
