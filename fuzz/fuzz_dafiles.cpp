// Fuzz harness of the MD-file headers: the bytes after the first are an
// MD-file of unknown origin, opened by the library (OLD, READ, EXTEND,
// RESTART or UNKNOWN by the first byte; an odd one with an allocation
// account).  An opened file is read at its end, an area is allocated and
// written, an area is given back, and the file is closed; a refusal is an
// expected outcome.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "dafiles/dafiles.hpp"
#include "dafiles/internal.hpp"
#include "frame/msg.hpp"
#include "harness.hpp"
#include "platform/fio.hpp"
#include "platform/ftext.hpp"

namespace {

constexpr int LOG = 77;

void start() {
    using namespace dafiles;
    MACL02(0);
    (void)plat::fio::close(LOG);
    dafiles::detail::reset_state();
    (void)plat::fio::open({.unit = LOG, .file = "perkam.log", .status = "REPLACE"});
    PCOM00.IW = LOG;
    static bool messag = false;
    if (!messag) {
        int nstars = 4, mstaru = 4;
        frame::MESSAG(LOG, nstars, mstaru);
        messag = true;
    }
    IOPS00(1);
    int nsf = 0, nwr = 0;
    std::vector<int> none, mnws(3, 1), mmdfu(3, 0), cdu{31, 32};
    OPEN00(30, 3, nsf, nwr, none, mnws, cdu, mmdfu, none);
    IOPS00(0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace dafiles;
    if (size < 1) return 0;
    const fuzz::Scratch scratch;
    try {
        start();
        if (PCOM00.IERR != 0) return 0;
        fuzz::write_input("FOREIGN.DAF", data + 1, size - 1);
        static const std::array<const char*, 5> statuses{"OLD", "READ", "EXTEND", "RESTART", "UNKNOWN"};
        std::string name = "FOREIGN.DAF";
        std::string status = statuses[(data[0] >> 1) % statuses.size()];
        status.resize(8, ' ');
        int nws = 1;
        MAOP02(1, nws, (data[0] & 1) != 0 ? 40 : 0, name, status);
        if (plat::trim(status) != "ERROR" && PCOM00.IERR >= 0) {
            PCOM00.IERR = 0;
            const int mrc = detail::pk(19, 19);
            std::vector<std::int32_t> w(64);
            int ip = std::max(1, mrc - 63);
            if (mrc >= 1) MARS02(1, ip, std::min(64, mrc), w);
            std::vector<float> r(16);
            ip = 1;
            MARD02(1, ip, 16, r);
            PCOM00.IERR = 0;
            int f = 1;
            const int p = IAMS03(f, 100);
            if (p > 0 && PCOM00.IERR >= 0) {
                ip = p;
                std::vector<std::int32_t> area(100, 9);
                MAWS02(f, ip, 100, area);
                REMS03(f, p, 50);
            }
            PCOM00.IERR = 0;
        }
        MACL02(0);
    } catch (const fuzz::ExpectedExit&) {
    }
    (void)plat::fio::close(LOG);
    return 0;
}
