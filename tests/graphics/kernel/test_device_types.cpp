// The device-code table listed once: the kernel's table, its stubs and its
// own drivers read it, and the devices the program names keep the types and
// codes of the library's documentation.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "graphics/kernel/device_types.hpp"
#include "graphics/kernel/devices.hpp"
#include "graphics/kernel/drivers.hpp"
#include "graphics/kernel/kstate.hpp"
#include "graphics/kernel/ordblk.hpp"

using namespace graphics;

// The named devices with the type and code the driver contract and the
// plot-device question document for them.
TEST(DeviceTypes, NamedDevicesKeepTheirDocumentedTypesAndCodes) {
    const std::pair<Device, std::pair<int, int>> documented[] = {
        {Device::storage, {1, 0}},       {Device::null_device, {2, 1}}, {Device::command_file, {9, 8}},
        {Device::metafile, {4, 3}},      {Device::screen, {57, 72}},    {Device::printer, {7, 6}},
        {Device::postscript, {58, 90}},  {Device::cgm, {56, 35}},       {Device::svg, {23, 95}},
        {Device::hpgl2, {62, 93}},       {Device::vector_file, {14, 13}}, {Device::hp7475, {5, 4}},
        {Device::hp7470, {10, 9}},       {Device::hp7580, {18, 18}},    {Device::hp7550, {44, 80}},
        {Device::hp7440, {47, 83}}};
    for (const auto& [d, tc] : documented) {
        EXPECT_EQ(device_type(d), tc.first) << static_cast<int>(d);
        EXPECT_EQ(device_code(d), tc.second) << static_cast<int>(d);
    }
    EXPECT_EQ(device_type(Device::none), 0);
    EXPECT_EQ(device_code(Device::none), -1);
}

// A device code names one type only, so that the code of an answer finds
// its type without a first-match rule; every type but the kernel's own
// drivers has a stub name of four characters.
TEST(DeviceTypes, CodesAreDistinctAndStubsNamed) {
    std::set<int> codes;
    for (const DeviceType& t : DEVICE_TYPES) {
        EXPECT_TRUE(codes.insert(t.code).second) << "code " << t.code << " of type " << t.type;
        EXPECT_GE(t.code, 0);
        EXPECT_LE(t.code, 99);
        const bool kernel_own = t.device == Device::storage || t.device == Device::null_device ||
                                t.device == Device::command_file;
        EXPECT_EQ(t.stub.size(), kernel_own ? 0u : 4u) << t.type;
    }
    EXPECT_EQ(static_cast<int>(DEVICE_TYPES.size()), NDEVTYPES);
    EXPECT_EQ(NDEVCODES, NDEVTYPES);
}

// The kernel's state, its stubs and its device check read the same table.
TEST(DeviceTypes, KernelReadsTheTable) {
    (void)DRAK();
    for (const DeviceType& t : DEVICE_TYPES) {
        EXPECT_EQ(KSTATE.DEVCODE(t.type), t.code) << t.type;
        EXPECT_EQ(stub_name(t.type), t.stub) << t.type;
    }
    // The storage device cannot be drawn on; the kernel's command file can.
    EXPECT_EQ(DEVCHK(device_code(Device::storage)), 3);
    EXPECT_EQ(DEVCHK(device_code(Device::command_file)), 0);
    // A code that names no type.
    std::set<int> codes;
    for (const DeviceType& t : DEVICE_TYPES) codes.insert(t.code);
    for (int c = 0; c <= 99; ++c) {
        if (!codes.contains(c)) {
            EXPECT_EQ(DEVCHK(c), 1) << c;
        }
    }
}
