// The device types of the graphics library, listed once: each type's device
// code, the four-character name of its stub (shown while no driver is
// entered for it) and, for the devices the program names, which device it is.
// The kernel's device-code table (KSTATE.DEVCODE), its stubs and the drivers
// it enters itself, the drivers' register (drivers/register.cpp), the screen
// and printer devices (graphics/devices) and the plot frame's device
// question read their types and codes here:
//
//     (void)graphics::DEVREG(graphics::device_type(graphics::Device::postscript), &PSCDRV);   // type 58
//     if (code == graphics::device_code(graphics::Device::screen)) ...                       // code 72
//
// A new plot-file format takes a row here (a free type, or a stub's type,
// tagged with its new Device), its driver, and one line in the drivers'
// register.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace graphics {

/// The devices the program names.
enum class Device {
    none,          ///< a type the program does not name
    storage,       ///< the kernel's storage device
    null_device,   ///< the kernel's null device
    metafile,      ///< the metafile device (its name is asked as the command file's)
    command_file,  ///< the kernel's graphics command file
    screen,        ///< the screen window (graphics/devices)
    printer,       ///< the default printer (graphics/devices)
    postscript,    ///< PostScript/EPSF plot file (drivers)
    cgm,           ///< CGM plot file (drivers)
    svg,           ///< SVG plot file (drivers)
    hpgl2,         ///< HP-GL/2 plot file (drivers)
    vector_file,   ///< vector plot file (drivers)
    hp7475,        ///< HP-GL pen plotters (drivers)
    hp7470,
    hp7580,
    hp7550,
    hp7440,
};

/// One device type of the device-code table.
struct DeviceType {
    int type;                    ///< the device type, 1-62
    int code;                    ///< its device code, 0-99
    std::string_view stub;       ///< the stub's name; blank for the kernel's own drivers
    Device device = Device::none;
};

/// The device-code table: types 1-62 in order.
inline constexpr std::array<DeviceType, 62> DEVICE_TYPES{{
    { 1,  0, "", Device::storage},
    { 2,  1, "", Device::null_device},
    { 3,  2, "SNAP"},
    { 4,  3, "META", Device::metafile},
    { 5,  4, "7475", Device::hp7475},
    { 6,  5, "HP20"},
    { 7,  6, "WPRN", Device::printer},
    { 8, 94, "DRPM"},
    { 9,  8, "", Device::command_file},
    {10,  9, "7470", Device::hp7470},
    {11, 10, "TX63"},
    {12, 11, "HP21"},
    {13, 12, "TX62"},
    {14, 13, "VPFD", Device::vector_file},
    {15, 14, "KING"},
    {16, 15, "VERS"},
    {17, 16, "PRIN"},
    {18, 18, "7580", Device::hp7580},
    {19, 19, "CC81"},
    {20, 20, "TX14"},
    {21, 21, "TX14"},
    {22, 22, "TX44"},
    {23, 95, "SVGD", Device::svg},
    {24, 33, "APOL"},
    {25, 40, "C600"},
    {26, 41, "ALTK"},
    {27, 51, "HP48"},
    {28, 52, "RAMT"},
    {29, 53, "TX27"},
    {30, 54, "TX25"},
    {31, 55, "TD22"},
    {32, 57, "REGI"},
    {33, 58, "TX42"},
    {34, 59, "TX43"},
    {35, 61, "IRGW"},
    {36, 62, "TX05"},
    {37, 63, "TDGO"},
    {38, 64, "REGI"},
    {39, 65, "WW32"},
    {40, 66, "WW32"},
    {41, 67, "TX29"},
    {42, 68, "TPAZ"},
    {43, 69, "WWGM"},
    {44, 80, "7550", Device::hp7550},
    {45, 81, "CPCI"},
    {46, 82, "CNA2"},
    {47, 83, "7440", Device::hp7440},
    {48, 84, "TA10"},
    {49, 85, "VCOL"},
    {50, 86, "CC81"},
    {51, 87, "LASR"},
    {52, 70, "TPAZ"},
    {53, 88, "CCOL"},
    {54, 71, "RUBY"},
    {55, 89, "TX45"},
    {56, 35, "CGMD", Device::cgm},
    {57, 72, "WSCD", Device::screen},
    {58, 90, "PSCD", Device::postscript},
    {59, 74, "REGI"},
    {60, 92, "GTEC"},
    {61, 91, "NDLA"},
    {62, 93, "HG2D", Device::hpgl2},
}};

/// The device type of D (0 for Device::none).
[[nodiscard]] constexpr int device_type(Device d) {
    if (d == Device::none) return 0;
    for (const DeviceType& t : DEVICE_TYPES)
        if (t.device == d) return t.type;
    return 0;
}

/// The device code of D (-1 for Device::none).
[[nodiscard]] constexpr int device_code(Device d) {
    if (d == Device::none) return -1;
    for (const DeviceType& t : DEVICE_TYPES)
        if (t.device == d) return t.code;
    return -1;
}

/// The table holds the types 1-62 in order.
[[nodiscard]] constexpr bool device_types_in_order() {
    for (std::size_t k = 0; k < DEVICE_TYPES.size(); ++k)
        if (DEVICE_TYPES[k].type != static_cast<int>(k) + 1) return false;
    return true;
}
/// Each named device stands on one type.
[[nodiscard]] constexpr bool devices_named_once() {
    for (int d = static_cast<int>(Device::none) + 1; d <= static_cast<int>(Device::hp7440); ++d) {
        int n = 0;
        for (const DeviceType& t : DEVICE_TYPES) n += static_cast<int>(t.device) == d ? 1 : 0;
        if (n != 1) return false;
    }
    return true;
}
static_assert(device_types_in_order(), "the device-code table lists the types 1-62 in order");
static_assert(devices_named_once(), "each named device stands on one type");

}  // namespace graphics
