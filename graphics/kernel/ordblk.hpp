// The contract between the graphics kernel and every device driver: the
// order block ORDBLK, the order words and control requests the kernel sends,
// the driver entry, the device dispatcher DEVDSP with its table of drivers,
// and the driver's access to the device options (DRVOPT).
//
// Driver entry.  A driver is a plain function `void XXXDRV(int function)`:
//   1 DRV_INIT  initialise the driver's own state (called before the open
//               request);
//   2 DRV_ORDER execute the one order held in ORDBLK.DATA(1..NWORDS);
//   3 DRV_TERM  terminate: finish and release the device (close its file);
//   4 DRV_REQ   control request: the request number is ORDBLK.ORDER & 63.
// A driver reads and writes ORDBLK only, keeps its own state, reads its
// options through DRVOPT and may read the character-code table CHRCOD.  It
// accepts every order class and subcode below and ignores those it does not
// implement.  After DRV_ORDER it leaves STATUS 0 (1 = end of medium, any
// other value = driver error; both end the run with error 023).  Errors of
// its own it keeps in an error word as 10 x error number + severity and
// hands over on request 3.
//
// Registration.  DEVDSP calls the driver entered for the current device type
// (1-62; each type's code and stub name in DEVICE_TYPES, device_types.hpp).
// The kernel enters the storage device, the null device and the
// command-file device; every other type starts with the absent-driver stub
// of its name.  A driver of another folder is entered with
// DEVREG(device_type(Device::...), entry) before the device is opened (the
// application does so once at start, before DRAK); the entries outlive DRAK
// and CLSALL.  The plot-file drivers (drivers/register.cpp) and the screen
// and printer devices (graphics/devices) enter themselves so.
//
// ORDBLK words.  ORDER: for a control request 256 x N + 64 + R (R the request
// 0-63, N the instance words used).  INST(1..16): instance words 1-6, and on
// the open request the 10 integer options of NITOPT as words 7-16.  STATUS:
// the driver status.  NWORDS: the number of valid data words.  DATA(1..120):
// the order (order word first, then its data words); for requests, integer
// replies in DATA(1..80) and 32-bit real replies in DATA(81..120).  Reals
// travel in these integer words bit for bit: read them with data_real(k) /
// inst_real(k), write them with set_data_real / set_inst_real.
//
// Order word (DATA(1)).  class = w & 15; subcode = (w >> 4) & 15; parameter =
// bits 8-31 (w / 256).  Class 10 carries one value in bits 4-31, so picture
// numbers up to 2^28 - 1 fill the word (read the bits unsigned).
// Class 5 carries no parameter.  One call of DRV_ORDER carries one order.
//
// Coordinates.  Class-5 positions are window coordinates: the application's
// user coordinates after the current transformation and, when clipping is on,
// clipped to the window.  The device maps them to normalised device
// coordinates (NDC) with the last window and viewport orders of the picture:
//     xn = (xw - window x centre) / window x extent x viewport x extent
//          + viewport x centre           (likewise y and z)
// Until a picture sends them, window and viewport are both the unit square
// (extent 1, centre 0.5).  NDC: the unit square (0..1, 0..1) covers the
// device's drawing surface; capability reals 1 and 2 give the surface's
// extent in NDC along x and y, real 4 the length in metres of one NDC unit.
// Sizes in orders (marker size, text vectors) are NDC lengths unless said.
//
// The orders (R = 32-bit real, I = integer; "p" = parameter):
//   class 2, subcode = device-window routine - 400 (0 open, 2 clear, 3
//       select, 4 visibility, 7 move, 8 resize), p = device window number;
//       data: the routine's integer arguments after the window (1-4 words).
//   class 4 subcode 4,  p 2:  horizontal, vertical text justification (R)
//   class 4 subcode 6,  p 1:  marker size (R, NDC)
//   class 4 subcode 7,  p 2:  character spacing factor, second factor (R)
//   class 4 subcode 9,  p 6:  viewport x ext, x ctr, y ext, y ctr, z ext, z ctr (R)
//   class 4 subcode 11, p 6:  window   x ext, x ctr, y ext, y ctr, z ext, z ctr (R)
//   class 4 subcode 12, p 16: 4 x 4 matrix (R, column by column) placing the
//       next class-7 subcode-2 string
//   class 4 subcode 14, p 0:  end of a placed device text string
//   class 5 subcode 1: move to x, y, z (R)
//   class 5 subcode 3: draw to x, y, z (R)
//   class 5 subcode 5: end point of the baseline of the next text string
//       (x, y, z R); it becomes the current position after the string
//   class 5 subcode 9: reference point of the next text string: the end of
//       its up vector, one character height above the start (x, y, z R); the
//       current position does not move
//       (a device text string starts at the current position; its baseline
//       runs to the subcode-5 point and its height is given by the subcode-9
//       point)
//   class 7 subcode 1, p = n characters: device text string, character codes
//       two per word, the first in bits 8-15, the second in bits 0-7; an odd
//       count leaves bits 0-7 of the last word 0
//   class 7 subcode 2, p = n: the same, placed by the last class-4/12 matrix
//   class 8 subcode 0,  p = marker number (0-255) at the current point
//   class 8 subcode 1,  p = line style (1 solid)
//   class 8 subcode 3,  p = colour code (devices without a colour table):
//       100 black, 0 white, 10 magenta, 20 blue, 30 green, 40 yellow,
//       50 orange, 60 red, 70 cyan
//   class 8 subcode 4,  p = clear mode (0-255; 255 = the final clear)
//   class 8 subcode 11, p = interior style: 1 or 2 begins an area filled by
//       the device, the following move/draws are its outline; 0 ends it
//   class 8 subcode 12, p = character language;  subcode 13, p = font
//   class 10, value N (bits 4-31, 1 .. 2^28-1): begin picture N; 0 ends it
//   class 11 subcode 0, p 1: colour index (I)
//   class 11 subcode 1, p 1 + 3k: first colour index, then k triples
//       red, green, blue (I, 0-255)
//   class 11 subcode 2, p = further words: pattern index, size, cells (I)
//   class 11 subcode 3, p 2: hatch style and angle (I)
//   class 11 subcode 6, p = further words: x, y, then cell colours (I): a
//       software pattern run of pixels in colour indices
//   class 11 subcode 8, p 3: pattern span x1, x2, y (I, raster units)
//   class 12 subcode 0, p 1 or 0: begin / end of a pattern area drawn by the
//       kernel
//   class 12 subcode 1, p = fill variant (1 hatch, 2 pattern) of the next
//       polygon
// Classes 0, 1, 3, 6, 9 and 13-15 are never sent.
//
// Control requests (DRV_REQ; ORDER = 256 x N + 64 + R):
//   0 open (4160): INST 1 = 4096 x (slot - 1) + device variant; 2 = address
//       word of the kernel's storage base; 3 = 256 x device code + 2; 4-6 = 0;
//       7-16 = integer options 1-10.  Reply INST 4 device class (1 = needs
//       picture storage, which this system refuses; others draw directly),
//       5 capability mask (bit 2: draws text strings itself; bit 256:
//       measures text, request 10), 6 device flags (bit 1 colour table;
//       bits 2, 4, 8 fills areas itself; 16 hatches itself; 32 selects the
//       fill variant; bits 7-10 and 11-14 two 4-bit counts: patterns and
//       hatch styles).
//   1 capabilities (1089): INST 1 = NI (0-80), 2 = 1, 3 = NR (0-40), 4 = 81.
//       Reply: NI integers from DATA(1), NR reals from DATA(81) (the kernel
//       has preset 0 and 1.0).  Reals: 1, 2 surface extent in NDC; 4 metres
//       per NDC unit; the rest device-specific.
//   2 picture control (1602): INST 1-6 = 0, at begin and end of a picture.
//   3 error status (323; 67 with no instance word): reply INST 1 = the
//       driver's error code 10 x number + severity, 0 = none.
//   5 end of stored picture (325): INST 1 = 0.
//   6 input (1350), 8 escape with read-back (1352), 9 escape (1353): INST 1 =
//       256 x (function / 100) + function mod 100; INST 2-5 = NI, 1, NR, 81;
//       integers in DATA(1..NI), reals from DATA(81); for read-back DATA(NI+1)
//       returns a status.
//   7 flush (71): make everything drawn so far visible.
//   10 text extent (1354): INST 1 = -n; INST 2-3 the width vector of one
//       character, 4-5 its height vector (R, NDC); DATA(1..n) the codes.
//       Reply INST 2-3: the vector from start to end of the string (R, NDC).
#pragma once

#include <bit>
#include <cstdint>
#include <span>
#include <string>

#include "graphics/kernel/device_types.hpp"
#include "platform/farray.hpp"

namespace graphics {

/// The order block shared by the kernel and the drivers.
struct OrdblkArea {
    std::int32_t ORDER = 0;                  // order number of a control request
    plat::Array1<std::int32_t> INST{16};     // instance words 1-6, options as 7-16
    std::int32_t STATUS = 0;                 // driver status after DRV_ORDER
    std::int32_t NWORDS = 0;                 // valid data words
    plat::Array1<std::int32_t> DATA{120};    // order words; replies (81-120 reals)

    [[nodiscard]] float data_real(int k) const { return std::bit_cast<float>(DATA(k)); }
    void set_data_real(int k, float v) { DATA(k) = std::bit_cast<std::int32_t>(v); }
    [[nodiscard]] float inst_real(int k) const { return std::bit_cast<float>(INST(k)); }
    void set_inst_real(int k, float v) { INST(k) = std::bit_cast<std::int32_t>(v); }
};
inline OrdblkArea ORDBLK;

// Driver function codes.
inline constexpr int DRV_INIT = 1;
inline constexpr int DRV_ORDER = 2;
inline constexpr int DRV_TERM = 3;
inline constexpr int DRV_REQ = 4;

// Order classes.
inline constexpr int OC_DWIN = 2;      // device-window operation
inline constexpr int OC_ATTR = 4;      // real-valued attributes, window, viewport
inline constexpr int OC_POS = 5;       // positions
inline constexpr int OC_TEXT = 7;      // device text strings
inline constexpr int OC_SET = 8;       // one-word settings and markers
inline constexpr int OC_PIC = 10;      // begin / end picture
inline constexpr int OC_COLOUR = 11;   // colour table, patterns, pixel runs
inline constexpr int OC_FILL = 12;     // kernel fill brackets and variants

// Subcodes of class 4.
inline constexpr int A_JUST = 4;
inline constexpr int A_MSIZE = 6;
inline constexpr int A_SPACING = 7;
inline constexpr int A_VIEWPORT = 9;
inline constexpr int A_WINDOW = 11;
inline constexpr int A_TEXTMAT = 12;
inline constexpr int A_TEXTEND = 14;
// Subcodes of class 5.
inline constexpr int P_MOVE = 1;
inline constexpr int P_DRAW = 3;
inline constexpr int P_TEXTEND = 5;
inline constexpr int P_TEXTREF = 9;
// Subcodes of class 7.
inline constexpr int T_STRING = 1;
inline constexpr int T_PLACED = 2;
// Subcodes of class 8.
inline constexpr int S_MARKER = 0;
inline constexpr int S_LSTYLE = 1;
inline constexpr int S_COLCODE = 3;
inline constexpr int S_CLEAR = 4;
inline constexpr int S_AREA = 11;
inline constexpr int S_LANG = 12;
inline constexpr int S_FONT = 13;
// Subcodes of class 11.
inline constexpr int C_INDEX = 0;
inline constexpr int C_DEFINE = 1;
inline constexpr int C_PATTERN = 2;
inline constexpr int C_HATCH = 3;
inline constexpr int C_PIXRUN = 6;
inline constexpr int C_SPAN = 8;
// Subcodes of class 12.
inline constexpr int F_PATAREA = 0;
inline constexpr int F_VARIANT = 1;

// Control request numbers (ORDER & 63).
inline constexpr int RQ_OPEN = 0;
inline constexpr int RQ_CAPS = 1;
inline constexpr int RQ_PICTURE = 2;
inline constexpr int RQ_ERROR = 3;
inline constexpr int RQ_ENDSTORED = 5;
inline constexpr int RQ_INPUT = 6;
inline constexpr int RQ_FLUSH = 7;
inline constexpr int RQ_ESCREAD = 8;
inline constexpr int RQ_ESCAPE = 9;
inline constexpr int RQ_TEXTEXT = 10;

/// Parts of an order word.
[[nodiscard]] constexpr int order_class(std::int32_t w) { return w & 15; }
[[nodiscard]] constexpr int order_subcode(std::int32_t w) { return (w >> 4) & 15; }
[[nodiscard]] constexpr int order_parameter(std::int32_t w) { return static_cast<int>(static_cast<std::uint32_t>(w) >> 8); }
/// Bits 4-31 of a class-10 order word (the picture number).
[[nodiscard]] constexpr int order_value(std::int32_t w) { return static_cast<int>(static_cast<std::uint32_t>(w) >> 4); }
/// Order word CLS + 16 x SUBCODE + 256 x PARAMETER, formed without overflow.
[[nodiscard]] constexpr std::int32_t order_word(int cls, int subcode, int parameter) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(cls) + 16u * static_cast<std::uint32_t>(subcode) +
                                     256u * static_cast<std::uint32_t>(parameter));
}
/// Character I (1-based) of a class-7 string of the order in DATA (codes
/// from DATA(2) on, two per word).
[[nodiscard]] int order_char(const OrdblkArea& ob, int i);

/// A driver entry.
using DriverEntry = void (*)(int function);

/// Number of device types in the device-code table.
inline constexpr int NDEVTYPES = static_cast<int>(DEVICE_TYPES.size());

/// Enters ENTRY as the driver of DEVICE_TYPE (1-62); nullptr gives the type
/// back its absent-driver stub.  Returns 0, or -1 for a type out of range.
[[nodiscard]] int DEVREG(int device_type, DriverEntry entry);

/// True when DEVICE_TYPE (1-62) has a driver (not its absent-driver stub).
[[nodiscard]] bool driver_present(int device_type);

/// Calls the driver of the current device type with FUNCTION (types outside
/// 1-62 go to the storage device; type 2 returns at once).
void DEVDSP(int function);

/// Driver side of the device options: copies min(NI, 20) integer, min(NR, 20)
/// real and min(NT, 10) text options with their lengths (a negative count
/// copies nothing; the spans must hold that many).  Integer option 1 of a
/// plot-file device is the file handle from OPNPLF.  Each TEXT element
/// receives its option blank-padded to 40 characters.
void DRVOPT(std::span<std::int32_t> iopt, int ni, std::span<float> ropt, int nr, std::span<std::int32_t> tlen,
            std::span<std::string> text, int nt);

/// The character-code table: CHRCOD(k) = k for k = 0-127.  Drivers convert the
/// characters of their output commands to codes through it.
[[nodiscard]] int CHRCOD(int k);

}  // namespace graphics
