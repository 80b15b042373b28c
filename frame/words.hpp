// Small services on blank-padded texts: a converter that changes a text in
// place by a short code word, a word matcher that allows abbreviation, and
// three position helpers.  A NUL character counts as a blank wherever
// trailing blanks are looked for.
//
//     std::string ext = "zvf";
//     frame::CASCNV(ext, "UPPER");                       // "ZVF"
//     const std::string kinds[] = {"ZVF", "ZVU", "ZVN"};
//     int k = frame::WRDMAT(ext, kinds, 3);              // 1
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace frame {

/// Converts TEXT in place by the first two characters of CODE (in capitals):
/// U upper case, LO lower case, LE left-justify, I initial capitals (only
/// for a text without small letters), R right-justify, C centre (the odd
/// blank goes left when CODE has "L" or "l" as its seventh character), +H
/// inner blanks to "-", -H inner "-" to blanks, -T inner tabs to blanks, X:
/// removes every character that occurs in CODE from its third character on.
/// Any other code changes nothing.
void CASCNV(std::string& text, std::string_view code);

/// The position (1 to N) of WORD among the first N texts of LIST, without
/// regard to case: the exact match, or the only abbreviated match; minus the
/// number of abbreviated matches when there are several; 0 when none.  A
/// "-" of WORD may skip to the next "-" of a candidate; a candidate that is
/// the beginning of WORD also matches as an abbreviation.
int WRDMAT(std::string_view word, std::span<const std::string> list, int n);

/// Position of the last character that is neither blank nor NUL; 0 when none.
int LENCHR(std::string_view text);
/// Position of the first character that is neither blank nor NUL; the length
/// plus 1 when none.
int FSTCHR(std::string_view text);
/// The same position; -1 when none.
int FSTNBL(std::string_view text);

}  // namespace frame
