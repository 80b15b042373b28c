// Fuzz harness of the environment file: the bytes are the file, read record
// after record by REAENV until it ends the run (the end of the file with 0,
// a malformed record with EXIT_ENVIRONMENT_FILE, the dialogue of a keyword
// record without answers: all expected) or a bound on the calls is met.
#include <string>

#include "dialogue/vornpar.hpp"
#include "harness.hpp"
#include "platform/fio.hpp"
#include "model/run.hpp"
#include "system/reaenv.hpp"

namespace {

constexpr int LFU = 15;

void start() {
    dialogue::reset_dialogue();
    const int iaux[2] = {0, 0};
    dialogue::VORNINI(0, 1, 1, 1, iaux, 0, 3, 11, 5, 6);
    (void)plat::fio::open({.unit = 6, .file = "DORVAK.LIS", .status = "REPLACE"});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::Scratch scratch;
    start();
    model::reset();
    fuzz::write_input("ENV.DAT", data, size);
    if (plat::fio::open({.unit = LFU, .file = "ENV.DAT", .status = "OLD"}) != 0) return 0;
    try {
        for (int call = 0; call < 50; ++call) {
            int extvalid = 1;
            sysdef::REAENV(LFU, extvalid);
        }
    } catch (const fuzz::ExpectedExit&) {
        // The end of the file (0), a malformed record (EXIT_ENVIRONMENT_FILE),
        // or the environment dialogue of a keyword record meeting the end of
        // its answers: all orderly ends of the run.
    }
    plat::fio::close_all();
    return 0;
}
