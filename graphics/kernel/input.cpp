// Graphic input: INWAIT, READWI and WRITOL.
#include "graphics/kernel/input.hpp"

#include "graphics/kernel/devices.hpp"
#include "graphics/kernel/errors.hpp"
#include "graphics/kernel/kstate.hpp"
#include "graphics/kernel/ordblk.hpp"
#include "graphics/kernel/orders.hpp"

namespace graphics {

// Turns a list of input tools into a request to the current device, waits for its answer and
// fetches the event's data. The result is the 1-based position of the tool that answered, or 0. A
// device code in the first tool selects that device for the wait, and the previous one is selected
// again afterwards.
int INWAIT(int wait, std::span<const int> tools, std::span<std::int32_t> idata, int ni, std::span<float> rdata,
           int nr) {
    if (!ENTCHK(80, 1)) return 0;
    const int previous = KSTATE.CURCODE;
    std::int32_t enc[20] = {};
    int n = 0;
    for (std::size_t i = 0; i < tools.size() && tools[i] != -1; ++i) {
        int t = tools[i];
        const int dev = (t / 1024) % 64;
        if (dev != 0) {
            if (i == 0) {
                SELINT(dev);
            } else {
                // Only the first tool may choose the device; severity 2 returns, and the tool is
                // used without its device code.
                RAIERR(412, t);
            }
            t %= 1024;
        }
        if (n == 20) {
            RAIERR(421, 20);
            break;
        }
        // Class and number go into separate bytes: 801 becomes 256 * 8 + 1 = 2049.
        enc[n++] = 256 * (t / 100) + t % 100;
    }
    if (n == 0) {
        RAIERR(403, 0);
        return 0;
    }
    for (int k = 1; k <= n; ++k) ORDBLK.DATA(k) = enc[k - 1];
    ORDBLK.INST(1) = 1;
    ORDBLK.INST(2) = n;
    ORDBLK.INST(3) = 0;
    ORDBLK.INST(4) = 0;
    ORDBLK.INST(5) = wait;
    DEVREQ(5, 64 + RQ_INPUT);
    const int reply = ORDBLK.INST(3);
    int result = 0;
    if (reply >= 1 && reply <= n) {
        const int code = enc[reply - 1];
        const int tool = 100 * (code / 256) + code % 256;
        // Must precede the switch back, while the answering device is still selected.
        ESCREQ(72, 3, tool, idata, ni, rdata, nr);   // bounded by the caller's arrays
        result = reply;
    } else if (reply == 0) {
        RAIERR(403, 0);
    } else if (reply < -1 || reply > n) {
        RAIERR(193, reply);
    }
    if (KSTATE.CURCODE != previous && previous >= 0) SELINT(previous);
    return result;
}

void READWI(int& i) {
    if (!ENTCHK(245, 1)) return;
    i = last_escape_status();
}

void WRITOL(int ifunc, std::span<std::int32_t> idata, int ni, std::span<float> rdata, int nr) {
    if (!ENTCHK(82, 1)) return;
    ESCREQ(73, 0, ifunc, idata, ni, rdata, nr);
}

}  // namespace graphics
