// Device management: four slots, each holding one open device; the current
// device; device options; capability queries; plot-file opening; device
// windows and the escape requests through which routines exchange free-form
// data with a driver.  A device number is the device code (0-99) plus 100 x
// the device variant that the driver receives.
//
//     int h = OPNPLF(90, "plot.ps");     // plot-file handle, or 99 for code 8
//     const int opt[1] = {h};  NITOPT(opt, 1);
//     NITDEV(90);  ...  RLSDEV(90);
//
// DEVCHK tells before NITDEV whether a device number can be drawn on at all,
// so that an application can refuse a wrong answer with its own message
// instead of the run ending in the library.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace graphics {

void NITDEV(int n);
int RLSDEV(int n);
void SELDEV(int n);
void CLRDEV(int n, int mode);
void NITOPT(std::span<const std::int32_t> iopt, int n);
void DEVOPT(std::span<const std::int32_t> iopt, int ni, std::span<const float> ropt, int nr,
            std::span<const std::string> text, int nt);
void DATDEV(std::span<std::int32_t> idata, int ni, std::span<float> rdata, int nr);
void DATDNO(int& n);
/// Opens the plot file NAME of device code ICODE: 99 for the command file
/// (code 8) and code 3, whose name becomes text option 1; otherwise the
/// plot-file handle, or -1 when the file cannot be opened or the name (up to
/// its first blank) is longer than the 79 characters a plot file takes.
[[nodiscard]] int OPNPLF(int icode, std::string_view name);

void NITDWI(int w, int kind, int ref);
void CLRDWI(int w);
void SELDWI(int w);
void VISDWI(int w, int i);
void MOVDWI(int w, int i1, int i2, int i3, int i4);
void RSZDWI(int w, int i1, int i2, int i3);
void DATDWI(int w, std::span<std::int32_t> idata, int ni, std::span<float> rdata, int nr);
void INPDWI(int w, int i);

// Internal pieces.
/// Selects the open device N (-1 deselects).
void SELINT(int n);
/// Sends the clear order with MODE to the current device.
void CLRINT(int mode);
/// Escape request: REQUEST 73 sends (request 9), 72 sends and reads back
/// (request 8); BASE is added to the argument numbers of the checks.
void ESCREQ(int request, int base, int function, std::span<std::int32_t> idata, int ni, std::span<float> rdata,
            int nr);
/// The read-back status of the last escape with read-back.
[[nodiscard]] int last_escape_status();

/// 0 when device number N names a device that can be opened and drawn on;
/// 1 for a number outside 0-9999 or a code without a device type, 2 for a
/// device type without a driver, 3 for the storage device (no picture can be
/// drawn on it).  Touches no state.
[[nodiscard]] int DEVCHK(int n);

}  // namespace graphics
