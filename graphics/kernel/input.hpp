// Graphic input: waiting for an event from a list of input tools, reading
// the event's data back, and sending escape functions to the device.  An
// input tool is 100 x tool class + tool number (801 = tool 1 of class 8),
// optionally + 1024 x a device code that selects that device first; a tool
// list ends with -1.  The waiting itself is the device's.
//
//     const int tools[] = {801, 802, -1};
//     int k = INWAIT(1, tools, idata, 4, rdata, 2);   // 0: nothing fired
#pragma once

#include <cstdint>
#include <span>

namespace graphics {

[[nodiscard]] int INWAIT(int wait, std::span<const int> tools, std::span<std::int32_t> idata, int ni,
                         std::span<float> rdata, int nr);
void READWI(int& i);
void WRITOL(int ifunc, std::span<std::int32_t> idata, int ni, std::span<float> rdata, int nr);

}  // namespace graphics
