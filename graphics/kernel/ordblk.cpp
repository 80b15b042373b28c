// The order block, the device dispatcher with its table of drivers, the
// driver's view of the device options and the character-code table.
#include "graphics/kernel/ordblk.hpp"

#include <array>

#include "graphics/kernel/drivers.hpp"
#include "graphics/kernel/kstate.hpp"
#include "platform/ftext.hpp"
#include "platform/run.hpp"

namespace graphics {
namespace {

void null_driver(int /*function*/) {}

// Driver of each device type 1-62 (index 0 unused); nullptr = absent stub.
std::array<DriverEntry, NDEVTYPES + 1> make_table() {
    std::array<DriverEntry, NDEVTYPES + 1> t{};
    t[device_type(Device::storage)] = &STODRV;
    t[device_type(Device::null_device)] = &null_driver;
    t[device_type(Device::command_file)] = &CMFDRV;
    return t;
}
std::array<DriverEntry, NDEVTYPES + 1> g_drivers = make_table();
const bool g_drivers_kept = plat::keep_for_process(g_drivers);  // filled by the program's start

}  // namespace

int order_char(const OrdblkArea& ob, int i) {
    const std::int32_t w = ob.DATA(1 + (i + 1) / 2);
    return (i % 2 == 1) ? (w >> 8) & 255 : w & 255;
}

int DEVREG(int device_type, DriverEntry entry) {
    if (device_type < 1 || device_type > NDEVTYPES) return -1;
    g_drivers[device_type] = entry;
    if (device_type == graphics::device_type(Device::null_device) && entry == nullptr)
        g_drivers[static_cast<std::size_t>(device_type)] = &null_driver;
    return 0;
}

bool driver_present(int device_type) {
    return device_type >= 1 && device_type <= NDEVTYPES && g_drivers[device_type] != nullptr;
}

void DEVDSP(int function) {
    const int type = KSTATE.DEVTYPE;
    if (type < 1 || type > NDEVTYPES) {
        STODRV(function);
        return;
    }
    if (DriverEntry d = g_drivers[type]) {
        d(function);
    } else {
        absent_driver(stub_name(type), function);
    }
}

void DRVOPT(std::span<std::int32_t> iopt, int ni, std::span<float> ropt, int nr, std::span<std::int32_t> tlen,
            std::span<std::string> text, int nt) {
    const int mi = std::min(ni, 20);
    for (int k = 1; k <= mi; ++k) iopt[k - 1] = KOPT.IOPT(k);
    const int mr = std::min(nr, 20);
    for (int k = 1; k <= mr; ++k) ropt[k - 1] = KOPT.ROPT(k);
    const int mt = std::min(nt, 10);
    for (int k = 1; k <= mt; ++k) {
        tlen[k - 1] = std::max(KOPT.TLEN(k), 0);
        text[k - 1].assign(40, ' ');
        plat::assign(text[k - 1], KOPT.TEXT[k - 1].view());
    }
}

int CHRCOD(int k) { return (k >= 0 && k <= 127) ? k : 0; }

// The graphics library, started by the program, lives as long as the process.
const bool ORDBLK_kept = plat::keep_for_process(ORDBLK);

}  // namespace graphics
