// Fuzz harness of the system input file: the same bytes go through the
// SYSTEM READ group readers of the mooring system (RMOOR), the thrusters
// (RTHRUS), the DP/ATA system (RATA) and the line transfer functions (RLTF),
// each on a fresh open of the file and with the model's areas reset.
#include <string>

#include "dialogue/vornpar.hpp"
#include "harness.hpp"
#include "platform/fio.hpp"
#include "model/run.hpp"
#include "system/sysinp.hpp"
#include "model/thrdat.hpp"
#include "system/rata.hpp"
#include "system/rltf.hpp"
#include "system/rmoor.hpp"
#include "system/rthrus.hpp"

namespace {

void start() {
    static bool started = false;
    if (started) return;
    dialogue::reset_dialogue();
    const int iaux[2] = {0, 0};
    dialogue::VORNINI(0, 1, 1, 1, iaux, 0, 3, 11, 5, 6);
    (void)plat::fio::open({.unit = 6, .file = "DORVAK.LIS", .status = "REPLACE"});
    started = true;
}

template <class Read> void once(Read read) {
    model::reset();
    if (plat::fio::open({.unit = 10, .file = "INPUT.DAT", .status = "OLD"}) != 0) return;
    try {
        read();
    } catch (const fuzz::ExpectedExit&) {
        start();
    }
    (void)plat::fio::close(10);
    (void)plat::fio::rewind(6);  // keeps the listing small
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::Scratch scratch;
    start();
    fuzz::write_input("INPUT.DAT", data, size);
    once([] {
        float x1 = 0, x2 = 0, x3 = 0, head = 0;
        std::string text(sysdef::LTXT, ' ');
        int ierr = 0;
        sysdef::RMOOR(10, 6, x1, x2, x3, head, text, ierr);
    });
    once([] {
        std::string text(sysdef::LTXT, ' ');
        int ierr = 0;
        sysdef::RTHRUS(10, 6, model::MXTHR_READ, model::THRDAT.nthr, 70, text, ierr);
    });
    once([] {
        std::string text(sysdef::LTXT, ' ');
        int ierr = 0;
        sysdef::RATA(10, 6, text, ierr);
    });
    once([] {
        std::string text(sysdef::LTXT, ' ');
        int ierr = 0;
        sysdef::RLTF(10, 6, text, ierr);
    });
    return 0;
}
