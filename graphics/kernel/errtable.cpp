// The error table of the graphics library: the first line of each error's text.
#include "graphics/kernel/errors.hpp"

#include <algorithm>

namespace graphics {
namespace {

// Turns an error number into the first line of its text. A constant table pairs each number with
// its line, and the lookup walks it from the top and hands back a view of the matching line.
// Nothing is written at run time, so the lookup can be called in any order, even before the
// library is initialised or while it is being shut down.
struct ErrorText {
    // The error number without the severity digit, which RAIERR splits off: code 533 is number 53
    // with severity 3.
    int number;
    // A view of a string literal, so it stays valid for the whole run and nobody has to free it.
    std::string_view text;
};

// The numbers have gaps (27 is followed by 30, 42 by 44), so a number cannot serve as an index
// into the table. Some entries stop in mid-sentence because only the first line of a longer text
// is held here, as with 25, 65 and 102. Keep each number unique: of two equal ones the later would
// never be found.
constexpr ErrorText k_errors[] = {
    {1, "End of medium - buffer limit exceeded."},
    {2, "Buffer not initialized or buffer already initialized."},
    {3, "No current buffer."},
    {4, "No device."},
    {5, "Undefined device facility requested."},
    {6, "Segment reference not allowed for this device."},
    {7, "Picture segment open."},
    {8, "No picture segment open."},
    {9, "Picture segment does not exist."},
    {10, "Picture segment already exist."},
    {11, "Illegal value of argument."},
    {12, "Illegal area - argument indicates illegal area."},
    {13, "Illegal device number, unknown or not usable"},
    {14, "No background device has been selected."},
    {15, "Undefined arithmetic operation."},
    {16, "Stack error - too many nested levels or unmatched calls."},
    {17, "String error - illegal character or control command."},
    {18, "Too large array."},
    {19, "System error. Contact system people."},
    {20, "Illegal routine call. NITBUF and ALOBUF may not be mixed."},
    {21, "System resources exceeded - some table has overflowed."},
    {22, "Recursive picture segment reference in pseudo picture."},
    {23, "Driver error. Contact system people."},
    {24, "Unmatched calls - end before begin."},
    {25, "Illegal command. Something is rotten in device independant"},
    {26, "Inconsistend end of picture segment. Error when fetching"},
    {27, "Buffer inconsistency."},
    {30, "Library not initialized."},
    {31, "Library already initialized."},
    {32, "Too many libraries open"},
    {33, "No current library."},
    {34, "File access error."},
    {35, "Unexpected I/O error - contact system people."},
    {36, "Library not properly closed."},
    {37, "Segment table full, cannot store more segments."},
    {38, "Writing past end-of-file."},
    {39, "Library file not compatible with current DRAK-F version."},
    {40, "No tool active - infinite wait."},
    {41, "Illegal class number - input tool does not exist."},
    {42, "Too many tools enabled for event input."},
    {44, "Tool enabled for event input."},
    {45, "Tool not enabled for event input."},
    {46, "Current event report is of illegal type."},
    {47, "No current event."},
    {50, "Singular transformation matrix."},
    {51, "Too many vertices in hatched or patterned polygon."},
    {52, "Degenerate polygon."},
    {53, "Too complex polygon."},
    {54, "Internal error when scanconverting the polygon."},
    {61, "Missing definition of axis."},
    {62, "Illegal area dimensioning."},
    {63, "No current axis."},
    {64, "No previous axis defined when drawing axis"},
    {65, "Illegal angle for axis title. Axis title must be either"},
    {66, "Pie chart not defined. PIEDEF must be called before using"},
    {67, "Too many blanked areas."},
    {68, "Illegal option name."},
    {69, "One axis must be discrete."},
    {71, "Too small working array."},
    {72, "No viewing transformation present."},
    {73, "Illegal subarea - area or subarea have min length 2."},
    {74, "No 3-D surface present."},
    {75, "Singular matrix for inversion."},
    {76, "Undefined points mismatch."},
    {90, "HLHS module has not been initiated."},
    {91, "Too many polygons added to HLHS module."},
    {92, "Too many vertices added to HLHS module."},
    {93, "Too many vertices in polygon  added to HLHS module."},
    {94, "Too complex polygon in HLHS module."},
    {95, "Internal error when splitting HLHS polygon."},
    {96, "Too many lines added to HLHS module."},
    {100, "Device Window does not exist."},
    {101, "Device Window already exists."},
    {102, "Illegal Device Window. Attempt to close Device Window 1,"},
    {103, "Parent Device Window does not exist."},
    {104, "Illegal reparent command."},
    {105, "Illegal Device Window identifier."},
    {106, "Illegal operation for this type of Device Window."},
    {107, "Referenced Device Window does not exist."},
};

}  // namespace

// Expects the bare number, not the raised code: for code 43 pass 4, which gives "No device.";
// passing 43 itself finds no entry.
std::string_view error_text(int number) {
    // A linear search that stops at the first match, so it does not depend on the table being
    // sorted.
    const auto* it = std::find_if(std::begin(k_errors), std::end(k_errors),
                                  [number](const ErrorText& e) { return e.number == number; });
    // The end test must come before the entry is read. A number without an entry, zero and
    // negatives included, gives an empty view whose data pointer is null, so use its length and do
    // not treat it as a C string.
    return it == std::end(k_errors) ? std::string_view() : it->text;
}

}  // namespace graphics
