// The text drivers' shared output buffer and the drivers' view of the
// kernel's order block.
#include "drivers/textbuf.hpp"

#include <bit>
#include <cmath>
#include <span>

#include "frame/plotfile.hpp"
#include "graphics/kernel/ordblk.hpp"
#include "platform/run.hpp"

namespace drivers {

using graphics::ORDBLK;

void buf_put(int& nbuf, int ch)
{
    if (nbuf < 0) nbuf = 0;
    if (nbuf >= NBUFSZ) return;
    ++nbuf;
    DRVBUF.BUF[static_cast<std::size_t>(nbuf)] = ch;
}

void buf_out(int handle, int& nbuf)
{
    if (nbuf > 0) {
        const int n = nbuf > NBUFSZ ? NBUFSZ : nbuf;
        (void)frame::plotfile_write(handle, std::span<const std::int32_t>(DRVBUF.BUF).subspan(1, static_cast<std::size_t>(n)), n);
    }
    nbuf = 0;
}

void buf_text(int& nbuf, std::string_view text)
{
    for (char c : text) buf_put(nbuf, static_cast<unsigned char>(c));
}

int ord_request() { return ORDBLK.ORDER & 63; }

int ord_w(int k) { return (k >= 1 && k <= 6) ? ORDBLK.INST(k) : 0; }

void set_ord_w(int k, int v)
{
    if (k >= 1 && k <= 6) ORDBLK.INST(k) = v;
}

float ord_w_real(int k) { return (k >= 1 && k <= 6) ? ORDBLK.inst_real(k) : 0.0f; }

void set_ord_w_real(int k, float v)
{
    if (k >= 1 && k <= 6) ORDBLK.set_inst_real(k, v);
}

int ord_opt(int k) { return (k >= 1 && k <= 10) ? ORDBLK.INST(6 + k) : 0; }

int ord_cnt()
{
    const int n = ORDBLK.NWORDS;
    return n < 0 ? 0 : (n > 120 ? 120 : n);
}

int ord_pak() { return ORDBLK.DATA(1); }

int ord_int(int k) { return (k >= 1 && k <= 119) ? ORDBLK.DATA(k + 1) : 0; }

float ord_real(int k)
{
    if (k < 1 || k > 119) return 0.0f;
    // NaN counts as 0 and the infinities as the largest finite reals, so that
    // every value a driver computes from an order stays a number.
    const float v = ORDBLK.data_real(k + 1);
    if (std::isnan(v)) return 0.0f;
    return v > 1.0e30f ? 1.0e30f : (v < -1.0e30f ? -1.0e30f : v);
}

void set_reply_int(int k, int v)
{
    if (k >= 1 && k <= 80) ORDBLK.DATA(k) = v;
}

int reply_int(int k) { return (k >= 1 && k <= 80) ? ORDBLK.DATA(k) : 0; }

float ord_rda(int k) { return (k >= 1 && k <= 40) ? ORDBLK.data_real(80 + k) : 0.0f; }

void set_ord_rda(int k, float v)
{
    if (k >= 1 && k <= 40) ORDBLK.set_data_real(80 + k, v);
}

int ord_escape_function()
{
    // The kernel packs the function as 256 x (function / 100) + function
    // mod 100.
    const int w = ORDBLK.INST(1);
    if (w < 0) return w;
    return (w / 256) * 100 + (w % 256);
}

int to_int(float v)
{
    if (std::isnan(v)) return 0;
    if (v >= 2.0e9f) return 2000000000;
    if (v <= -2.0e9f) return -2000000000;
    return static_cast<int>(v);
}

int ord_char(int i)
{
    if (i < 1) return 0;
    const int word = ord_int((i + 1) / 2);
    return (i % 2 == 1) ? ((word >> 8) & 255) : (word & 255);
}

int ord_text_room()
{
    const int n = ord_cnt() - 1;
    return n < 0 ? 0 : 2 * n;
}

// The driver's state, with the plot file it writes, outlives a run reset.
const bool DRVBUF_kept = plat::keep_for_process(DRVBUF);

}  // namespace drivers
