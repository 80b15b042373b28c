// The stubs of the device types that have no driver: opening one prints the
// stub's line and the open fails with error 013; orders to it end the run.
#include <array>
#include <string>

#include "graphics/kernel/drivers.hpp"
#include "graphics/kernel/errors.hpp"
#include "graphics/kernel/ordblk.hpp"

namespace graphics {
namespace {

// Four-character name of each device type's stub; blank for the types with a
// driver of the kernel (1 storage, 2 null, 9 command file).  The types whose
// drivers are entered from other folders (DEVREG) carry a name of their
// driver, shown only while that driver is not entered.
constexpr std::array<std::string_view, NDEVTYPES + 1> k_stubs = {
    "",     "",     "",     "SNAP", "META", "7475", "HP20", "WPRN", "DRPM", "",     "7470",  // 0-10
    "TX63", "HP21", "TX62", "VPFD", "KING", "VERS", "PRIN", "7580", "CC81", "TX14",         // 11-20
    "TX14", "TX44", "SVGD", "APOL", "C600", "ALTK", "HP48", "RAMT", "TX27", "TX25",         // 21-30
    "TD22", "REGI", "TX42", "TX43", "IRGW", "TX05", "TDGO", "REGI", "WW32", "WW32",         // 31-40
    "TX29", "TPAZ", "WWGM", "7550", "CPCI", "CNA2", "7440", "TA10", "VCOL", "CC81",         // 41-50
    "LASR", "TPAZ", "CCOL", "RUBY", "TX45", "CGMD", "WSCD", "PSCD", "REGI", "GTEC",         // 51-60
    "NDLA", "HG2D"};                                                                        // 61-62

}  // namespace

std::string_view stub_name(int device_type) {
    if (device_type < 0 || device_type > NDEVTYPES) return "";
    return k_stubs[device_type];
}

void absent_driver(std::string_view name, int function) {
    switch (function) {
        case DRV_INIT:
            ERRLIN(std::string(name) + "-Driver not impl. or at least not loaded", 0, 10);
            ORDBLK.INST(1) = 133;
            break;
        case DRV_ORDER:
            if (ORDBLK.DATA(1) == 0) {
                ORDBLK.DATA(1) = -1;
                return;
            }
            ORDBLK.INST(1) = 133;
            RAIERR(134, function);
            break;
        default:
            ORDBLK.INST(1) = 133;
            break;
    }
}

}  // namespace graphics
