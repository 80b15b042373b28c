// The drivers' register reads the device-code table: it enters a driver for
// each plot-file device the table names, and for no other type.
#include <gtest/gtest.h>

#include <set>

#include "drivers/register.hpp"
#include "graphics/kernel/device_types.hpp"
#include "graphics/kernel/devices.hpp"
#include "graphics/kernel/ordblk.hpp"

using graphics::Device;

TEST(Register, EntersThePlotFileDevicesOfTheTable) {
    const std::set<Device> plot_files{Device::postscript, Device::cgm,    Device::svg,    Device::hpgl2,
                                      Device::vector_file, Device::hp7475, Device::hp7470, Device::hp7580,
                                      Device::hp7550,     Device::hp7440};
    for (Device d : plot_files) EXPECT_FALSE(graphics::driver_present(graphics::device_type(d)));
    drivers::register_plot_drivers();
    for (const graphics::DeviceType& t : graphics::DEVICE_TYPES) {
        const bool kernel_own = t.device == Device::storage || t.device == Device::null_device ||
                                t.device == Device::command_file;
        EXPECT_EQ(graphics::driver_present(t.type), kernel_own || plot_files.contains(t.device)) << t.type;
    }
    // Each plot-file device's code can now be drawn on.
    for (Device d : plot_files) EXPECT_EQ(graphics::DEVCHK(graphics::device_code(d)), 0);
}
