// The graphics kernel's state areas and its entry check.
//
// KENTRY holds the entry and error state (routine running, argument being
// checked, the error being raised, the call counter), KSTATE the kernel state
// (transformation, window, viewport, current point, devices and slots,
// picture), KCHR the character and marker attributes, KOPT the device
// options.  Every public routine begins with
//
//     if (!ENTCHK(106, 0)) return;            // routine LINE, needs a picture
//     KENTRY.ARGNUM = 3; ivis = ARGCHK(ivis, 0, 255);
//
// ENTCHK initialises the library on the first call (INISTA), counts the call
// and tests the routine's required state:
//   -1 none;  0 a picture is open (else error 008 once);  1 a device is
//   current (else error 004);  2 a device is current and no picture is open
//   (an open picture is ended with error 007);  3 no picture is open, no
//   device needed.
// ARGCHK ends the run with error 011 when a value is out of range.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "graphics/kernel/device_types.hpp"
#include "platform/farray.hpp"
#include "platform/ftext.hpp"

namespace graphics {

inline constexpr int DRAK_VERSION = 9408;
inline constexpr int NSLOTS = 4;
inline constexpr int MAXTRN = 10;   // depth of the transformation stack
inline constexpr int NDEVCODES = static_cast<int>(DEVICE_TYPES.size());  // device types in the device-code table

/// Entry and error state, in the order the error report reads it.
struct KentryArea {
    int ERRNUM = 0;     // error number being raised
    int ROUTINE = 0;    // current routine number
    int ARGNUM = 0;     // argument being checked
    int SEVERITY = 0;   // severity of the error being raised
    int CALLS = 0;      // entry checks since initialisation
    int VALUE = 0;      // value that caused the error
    int VERSION = DRAK_VERSION;
};
inline KentryArea KENTRY;

/// The kernel state.
struct KstateArea {
    bool initialised = false;
    bool plo_initialised = false;            // the presentation layer's flag (DRAK clears it)
    // Transformation.
    bool TRFLAG = false;                     // false while M is the identity
    plat::Array2<float> M{4, 4};             // current transformation, column by column
    int TRDEPTH = 0;
    int TRMODE = 0;
    plat::Array3<float> TRSTACK{4, 4, MAXTRN};
    plat::Array1<int> TRSFLAG{MAXTRN};
    int TRMBITS = 0;                         // saved modes, newest in the lowest bit
    bool CLIP = false;
    // Window and viewport (axes 1-3 = x, y, z).
    int WDIM = 0;
    plat::Array1<float> WMIN{3}, WMAX{3}, WEXT{3}, WCTR{3};
    int VDIM = 0;
    plat::Array1<float> VEXT{3}, VCTR{3};
    float PMIN = 1.0e-6f;                    // minimum point distance
    int RESEND = 0;                          // 1: the device position must be sent again
    plat::Array1<float> UPT{3};              // current point, user coordinates
    plat::Array1<float> DPT{4};              // the same, homogeneous window coordinates
    // Devices.
    int SLOT = 0;                            // 1-4 current slot; 0 none; -1 none, 004 reported
    int PICTURE = 0;
    int ERR8 = -1;                           // -1 not armed, 0 armed, 1 reported
    std::int32_t STOBASE = 0;                // storage base word
    int LSTYLE = 1;                          // current device line style
    plat::Array1<int> ABSFLG{3};
    int MSCHANGED = 0;
    int COLOUR = 1;
    int DEVTYPE = 0;
    plat::Array1<int> SLOTTYPE{NSLOTS};
    plat::Array2<int> SLOTREC{5, NSLOTS};    // class, capability mask, flags, pattern limit, hatch limit
    int NTYPES = NDEVCODES;
    plat::Array1<int> DEVCODE{NDEVCODES};
    int CURCODE = -1;
    plat::Array1<int> SLOTDWIN{NSLOTS};
    plat::Array2<int> CTAB{plat::Bounds{0, 7}, plat::Bounds{1, NSLOTS}};  // colour codes per slot
};
inline KstateArea KSTATE;

/// Character and marker attributes.
struct KchrArea {
    char ESCAPE = '*';
    float WIDTH = 0.0125f, HEIGHT = 0.025f;
    bool SIZESET = false;                    // set by CSIZES: WINDW leaves the size alone
    float SPACING = 0.7f, SPACING2 = 0.5f;
    bool SPCHANGED = true;
    float ANGLE = 0.0f, SINA = 0.0f, COSA = 1.0f;
    float SHEAR = 0.0f;
    float HJUST = 0.0f, VJUST = 0.0f;
    bool JCHANGED = true;
    int LANGREQ = 2, LANG = 2;
    int FONTREQ = 0, FONT = 0;
    bool FCHANGED = true;                    // font and language
    int SOFT = 1;                            // 1 stroke characters, 0 device characters
    float MSIZE = 0.0f;
};
inline KchrArea KCHR;

/// Device options, kept until the next NITDEV or NITDWI uses them.
struct KoptArea {
    plat::Array1<std::int32_t> IOPT{20};
    plat::Array1<float> ROPT{20};
    std::array<plat::Text<40>, 10> TEXT{};
    plat::Array1<int> TLEN{10};
};
inline KoptArea KOPT;

/// The presentation layer's call stack as the error report shows it.
struct KplostkArea {
    int DEPTH = 0;
    int SAVEDCALLS = 0;                      // call counter when the outermost routine began
    std::array<int, 20> ROUTINES{};
};
inline KplostkArea KPLOSTK;

/// Entry check of a public routine (see the header comment); true when the
/// routine may go on.
[[nodiscard]] bool ENTCHK(int number, int state);
/// VALUE when LOW <= VALUE <= HIGH, else error 011 (severity 3: the run ends).
int ARGCHK(int value, int low, int high);
/// Sets every word of the state areas to its initial value.
void INISTA();
/// Re-initialises the library (routine 17); the entry check's result.
bool DRAK();
/// The six-character name of routine NUMBER, blank when it has none.
[[nodiscard]] std::string_view routine_name(int number);

/// Clears the device option lists.
void clear_options();

}  // namespace graphics
