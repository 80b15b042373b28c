// The storage device (device code 0): it keeps no storage in this system, so
// it answers the open and capability requests and discards every order.  It
// opens with device class 1, which BGNPIC refuses.
#include "graphics/kernel/drivers.hpp"

#include "graphics/kernel/ordblk.hpp"
#include "platform/run.hpp"

namespace graphics {
namespace {

struct StoState {
    int words_per_coord = 0;
    int mode = 0;          // 0: record nothing
    int start = 0;
    int next = 0;
    int resume = 0;
    int staged = 0;
};
StoState g_sto;
const bool g_sto_kept = plat::keep_for_process(g_sto);  // the graphics library lives as long as the process

}  // namespace

void STODRV(int function) {
    if (function != DRV_REQ) return;   // initialise, orders and terminate: nothing
    switch (ORDBLK.ORDER & 127) {
        case 64 + RQ_OPEN:
            g_sto = StoState{.words_per_coord = 1};
            ORDBLK.INST(4) = 1;
            ORDBLK.INST(5) = 0;
            ORDBLK.INST(6) = 1;
            break;
        case 64 + RQ_CAPS: {
            constexpr float reals[6] = {1.0f, 1.0f, 10000.0f, 1.0f, 0.00001f, 1.0f};
            const int k = std::min(ORDBLK.INST(3), 6);
            ORDBLK.DATA(8) = 1;
            ORDBLK.DATA(16) = 5;
            for (int i = 1; i <= k; ++i) ORDBLK.set_data_real(80 + i, reals[i - 1]);
            break;
        }
        case 64 + RQ_ENDSTORED:
            ORDBLK.INST(1) = g_sto.next - g_sto.start;
            break;
        default:
            break;
    }
}

}  // namespace graphics
