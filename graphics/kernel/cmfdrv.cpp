// The command-file device (device code 8): every order it is given goes, in
// the kernel's order-word format, into unformatted records of 280 words on
// unit 8, each record beginning with the code word "SDRK".
#include <cstdio>
#include <iostream>
#include <string>

#include "frame/dvkerr.hpp"
#include "frame/files.hpp"
#include "frame/pgexit.hpp"
#include "graphics/kernel/drivers.hpp"
#include "graphics/kernel/ordblk.hpp"
#include "platform/farray.hpp"
#include "platform/fio.hpp"
#include "platform/ftext.hpp"
#include "platform/run.hpp"

namespace graphics {
namespace {

constexpr int k_reclen = 280;
constexpr int k_unit = 8;
constexpr std::int32_t k_mask = 1024;
// "SDRK" as one word: its four bytes in storage order.
constexpr std::int32_t k_code = 'S' | ('D' << 8) | ('R' << 16) | ('K' << 24);

struct CmfState {
    plat::Array1<std::int32_t> buf{k_reclen};
    int fill = 1;         // words in use, the code word included
    int twod = 1;         // 1: moves and draws without z
    int status = 0;       // reported on the next error-status request
    bool open = false;
};
CmfState g_cmf;
const bool g_cmf_kept = plat::keep_for_process(g_cmf);  // with the file it writes

// Writes the buffer as one record; false on a write error.
bool put_record() { return plat::fio::write_unf(k_unit, g_cmf.buf) == 0; }

// Appends one word, writing the record when it is full.  The fill goes back
// to the code word whether or not the system took the record: after a
// failed write (a full disk, a file-size limit) the orders that still come
// (the clear order of the fatal shutdown) start a record of their own, and
// no word is ever stored past the record.
bool put_word(std::int32_t w) {
    g_cmf.fill += 1;
    g_cmf.buf(g_cmf.fill) = w;
    if (g_cmf.fill == k_reclen) {
        const bool written = put_record();
        g_cmf.fill = 1;
        return written;
    }
    return true;
}

void open_file() {
    std::int32_t iopt[3] = {};
    float ropt[1] = {};
    std::int32_t tlen[1] = {};
    std::string text[1];
    DRVOPT(iopt, 3, ropt, 0, tlen, text, 1);
    if (iopt[2] == 1) g_cmf.twod = 0;
    std::string name = text[0].substr(0, std::min(tlen[0], 50));
    if (plat::is_blank(name)) {
        std::fputs("Name of file where DRAK-F commands are to be stored:\n", stdout);
        std::fflush(stdout);
        if (!std::getline(std::cin, name)) name.clear();
    }
    name = std::string(plat::trim_both(name));
    // Through the frame's checked open: an older file of the name is kept as
    // ".bak", a name open in this run or not an ordinary file is refused.
    int ios = 1;
    if (!name.empty()) frame::FILOPN(k_unit, "", name, "", "NEW", "UNFORMATTED", ios);
    if (ios != 0) {
        std::fputs("Error when opening file\n", stdout);
        std::fflush(stdout);
        // Why, on the listing in the words of every other writer, before the
        // library's error report: a name the frame refuses (a file that
        // another run is writing, one open in this run, no ordinary file), or
        // the system's reason for a file it did not make (a folder that does
        // not exist or may not be written).
        if (!name.empty()) {
            int in = 5, pr = 6;
            frame::IOUNIT(2, in, pr);
            const int oserr = frame::refused_open(ios) ? 0 : frame::last_open_errno();
            for (const std::string& l : frame::broken_lines(frame::open_failure_lines(ios, name, oserr)))
                frame::report_record(pr, plat::fio::format("(1X,A)", l));
        }
        g_cmf.status = 133;
        return;
    }
    g_cmf.open = true;
}

}  // namespace

void CMFDRV(int function) {
    switch (function) {
        case DRV_INIT:
            for (int k = 1; k <= k_reclen; ++k) g_cmf.buf(k) = 0;
            g_cmf.buf(1) = k_code;
            g_cmf.fill = 1;
            g_cmf.twod = 1;
            g_cmf.status = 0;
            g_cmf.open = false;
            break;
        case DRV_ORDER: {
            if (!g_cmf.open) return;
            int n = ORDBLK.NWORDS;
            std::int32_t w = ORDBLK.DATA(1);
            if (g_cmf.twod == 1 && order_class(w) == OC_POS && (w & k_mask) == 0) {
                w += k_mask;
                n -= 1;
            }
            for (int k = 1; k <= n; ++k) {
                if (!put_word(k == 1 ? w : ORDBLK.DATA(k))) {
                    ORDBLK.STATUS = -1;
                    return;
                }
            }
            break;
        }
        case DRV_TERM:
            if (!g_cmf.open) return;
            // The words after the last order are zeros, never those of the
            // record before.
            for (int k = g_cmf.fill + 1; k <= k_reclen; ++k) g_cmf.buf(k) = 0;
            (void)put_record();
            (void)plat::fio::close(k_unit);
            g_cmf.open = false;
            // A command file the system did not take whole is said by its
            // name and the system's reason (a batch run ends there).
            (void)frame::report_write_failures();
            break;
        case DRV_REQ:
            switch (ORDBLK.ORDER & 63) {
                case RQ_OPEN:
                    open_file();
                    ORDBLK.INST(4) = 0;
                    ORDBLK.INST(5) = 0;
                    ORDBLK.INST(6) = 9;
                    break;
                case RQ_CAPS: {
                    constexpr float reals[6] = {1.0f, 1.0f, 1.0f, 1.0f, 0.0019565641f, 0.001f};
                    const int k = std::min(ORDBLK.INST(3), 6);
                    for (int i = 1; i <= k; ++i) ORDBLK.set_data_real(80 + i, reals[i - 1]);
                    break;
                }
                case RQ_ERROR:
                    ORDBLK.INST(1) = g_cmf.status;
                    g_cmf.status = 0;
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

}  // namespace graphics
