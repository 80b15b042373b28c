// The order senders: SNDORD, ORDDAT, ORDVAL, ORDPAR and the control request
// DEVREQ.
#include "graphics/kernel/orders.hpp"

#include "graphics/kernel/errors.hpp"
#include "graphics/kernel/kstate.hpp"
#include "graphics/kernel/ordblk.hpp"

namespace graphics {
namespace {

// False (after reporting error 004 once) when no device is current.
bool have_device() {
    if (KSTATE.SLOT >= 1) return true;
    if (KSTATE.SLOT == 0) {
        // Set before the error is raised, so an order sent meanwhile finds -1 and is dropped
        // without a second report.
        KSTATE.SLOT = -1;
        RAIERR(43, 0);
    }
    return false;
}

std::int32_t data_order_word(int cls, int subcode, int n) {
    // Six window reals give 4 + 16 x 11 + 256 x 6 = 1716; a move gives 5 + 16 = 21 whatever its
    // count.
    return order_word(cls, subcode, cls == OC_POS ? 0 : n);
}

}  // namespace

void SNDORD() {
    if (!have_device()) return;
    ORDBLK.STATUS = 0;
    DEVDSP(DRV_ORDER);
    if (ORDBLK.STATUS != 0) RAIERR(233, ORDBLK.STATUS);
}

void ORDDAT(int cls, int subcode, std::span<const std::int32_t> data, int n) {
    ORDBLK.DATA(1) = data_order_word(cls, subcode, n);
    for (int k = 1; k <= n; ++k) ORDBLK.DATA(k + 1) = data[k - 1];
    // The count includes the order word, so n may be at most 119 in the 120-word DATA.
    ORDBLK.NWORDS = n + 1;
    SNDORD();
}

void ORDDAT(int cls, int subcode, std::span<const float> data, int n) {
    ORDBLK.DATA(1) = data_order_word(cls, subcode, n);
    for (int k = 1; k <= n; ++k) ORDBLK.set_data_real(k + 1, data[k - 1]);
    ORDBLK.NWORDS = n + 1;
    SNDORD();
}

void ORDVAL(int cls, int value) {
    // VALUE may run past the four subcode bits: picture 20 gives 10 + 16 x 20 = 330, and 330 >> 4
    // is 20 again.
    ORDBLK.DATA(1) = order_word(cls, value, 0);
    ORDBLK.NWORDS = 1;
    SNDORD();
}

void ORDPAR(int cls, int subcode, int parameter) {
    ORDBLK.DATA(1) = order_word(cls, subcode, parameter);
    ORDBLK.NWORDS = 1;
    SNDORD();
}

void DEVREQ(int n, int r) {
    ORDBLK.ORDER = 256 * n + r;
    if (!have_device()) return;
    DEVDSP(DRV_REQ);
}

int DEVERR() {
    // Cleared first so that 0, no error, comes back when no device is current or the driver leaves
    // the word alone.
    ORDBLK.INST(1) = 0;
    DEVREQ(1, 64 + RQ_ERROR);
    return ORDBLK.INST(1);
}

}  // namespace graphics
