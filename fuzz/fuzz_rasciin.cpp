// Fuzz harness of the ASCII time-series reader (RASCIIN), which also reads
// the numerical spectrum file: the layout is scanned first, then the file is
// read with the head, by columns, as one series and by one column, as the
// program's callers do.
#include <algorithm>
#include <string>

#include "dialogue/rasciin.hpp"
#include "dialogue/vornpar.hpp"
#include "harness.hpp"
#include "platform/farray.hpp"
#include "platform/fio.hpp"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::Scratch scratch;
    start();
    fuzz::write_input("SERIES.DAT", data, size);
    constexpr int ND1 = 501, ND2 = 26;
    plat::Array2<float> arr(ND1, ND2);
    int nser = 0, nsamp = 0, nskip = 0, ncol = 0, nrow = 0, ierr = 0;
    float samp = 0.0f;
    try {
        std::string file = "SERIES.DAT";
        dialogue::RASCIIN(-2, 1, 17, file, ND1, ND2, nser, nsamp, nskip, arr.all(), ncol, nrow, samp, 1, 2, 6, 6,
                          ierr);
        const int cols = std::clamp(ncol, 1, ND2);
        const int rows = std::clamp(nrow, 1, ND1);
        const int plans[4][2] = {{1, cols}, {2, cols}, {2, 1}, {2, -cols}};
        for (const auto& plan : plans) {
            file = "SERIES.DAT";
            nser = plan[1];
            nsamp = rows;
            dialogue::RASCIIN(plan[0], 1, 17, file, ND1, ND2, nser, nsamp, nskip, arr.all(), ncol, nrow, samp, 1, 2,
                              6, 6, ierr);
        }
    } catch (const fuzz::ExpectedExit&) {
    }
    (void)plat::fio::close(17);
    (void)plat::fio::rewind(6);
    return 0;
}
