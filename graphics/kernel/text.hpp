// Text output: the string decoder with its escape commands, software
// (stroke) characters in fonts 0-7, device characters, and the text
// measures.  The escape character (initially "*") starts a command: "."
// ends the string, "C" returns to the start of the line, "N" starts a new
// line, "L" / "U" switch lower / upper case, "P" does nothing, "S" shifts
// the next character by 128; the escape character twice stands for itself.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace graphics {

/// The text group of the pipeline area.
struct KtextArea {
    float STEPX = 0, STEPY = 0;        // step vector of the buffer
    float UPX = 0, UPY = 0;            // up vector
    float LSOX = 0, LSOY = 0;          // line-start offset
    float LASTX = 0, LASTY = 0;        // last glyph point
    int NBUF = 0;
    std::array<int, 80> BUF{};
    int STATUS = 0;                    // 1 full, 2 end, 3 line start, 4 new line, 6 error
    int PROP = 1;                      // proportional spacing
};
inline KtextArea KTEXT;

/// Decodes TEXT from the character after POS into the buffer (KIND 3 with
/// escape commands, 5 without); CASE and POS are kept by the caller.
void STRDEC(std::string_view text, int kind, int& case_state, int& pos);
/// String length, step and up vectors, box test; STATUS gets the BOXVIS
/// result when clipping is on.
void TXTBOX(int& status);
/// Length of the buffer along the baseline.
[[nodiscard]] float TXTLEN();
/// Draws the buffer with software characters from the current point.
void SOFOUT();
/// Sends the buffer as device characters.
void DEVSTR();
/// Glyph of CODE in the current font 1-7: its step A and, unless WIDTH_ONLY,
/// its N points X, Y, PEN (at most 68).
void SOFGLY(int code, bool width_only, std::span<float> x, std::span<float> y, std::span<int> pen, int& n, float& a);
/// Start byte of the font-0 glyph of CODE in LANGUAGE.
[[nodiscard]] int SOFCST(int code, int language);
/// Byte N (from 0) of the font-0 byte table.
[[nodiscard]] int SOFCBY(int n);
/// Draws one font-0 glyph as displacements from the character origin.
void SOFCH0(int code);
/// Sends a text order of N codes.
void TXTORD(int cls, int subcode, std::span<const int> codes, int n);
/// Text output of a whole string (KIND 3 or 5).
void TXTOUT(std::string_view text, int kind);
/// Width of the longest line and number of lines of TEXT, in user units.
void TXTEXT(std::string_view text, int kind, float& wmax, int& nlines);

}  // namespace graphics
