// The stubs of the device types that have no driver: opening one prints the
// stub's line and the open fails with error 013; orders to it end the run.
#include <array>
#include <string>

#include "graphics/kernel/device_types.hpp"
#include "graphics/kernel/drivers.hpp"
#include "graphics/kernel/errors.hpp"
#include "graphics/kernel/ordblk.hpp"

namespace graphics {

std::string_view stub_name(int device_type) {
    if (device_type < 1 || device_type > NDEVTYPES) return "";
    return DEVICE_TYPES[static_cast<std::size_t>(device_type - 1)].stub;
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
