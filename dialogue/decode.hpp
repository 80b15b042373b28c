// Text and number decoding of answer lines and data-file lines: blank
// compression, upper case, splitting into items, number decoding and the
// identifier comparison used on macro replay.
//
// Texts are blank-padded character variables (a std::string's size() is its
// declared length); positions count from 1; only the blank (code 32) is a
// blank, tabs are ordinary characters.
//
//     std::string line = "  READ   SYSTEM ";
//     int n = 16, l;
//     dialogue::VORNBLK(line, n, l);                       // "READ SYSTEM", l = 11
//     std::vector<std::string> it(4, std::string(16, ' '));
//     int nit;
//     dialogue::VORNITM(line, n, it, nit, 4);              // "READ", "SYSTEM"
//     float r; int i, ierr;
//     std::string f = "1e3";
//     dialogue::VORNNUM(r, i, f, 3, ierr);                 // 1000.0, 1000, 0; f = "1E3"
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dialogue {

/// Compresses TEXT(1:N) in place: leading blanks dropped, every run of blanks
/// made one blank, the freed positions up to N blanked (characters beyond N
/// are not touched).  N is clamped to the length of TEXT and written back
/// when larger; L := the significant length (0 for an all-blank text).
void VORNBLK(std::string& text, int& n, int& l);

/// Converts the letters a-z of TEXT to A-Z in place.
void VORNUPC(std::string& text);

/// Splits TEXT(1:N) into items separated by blanks or commas.  Each item is
/// cut to its own length (ITEMS[k].size()); two commas give an empty item, a
/// comma that ends the text gives none.  NITEMS := the number of items, at
/// most MAXIT (and at most ITEMS.size()); further text adds nothing.  N is
/// clamped to the length of TEXT and written back when larger.
void VORNITM(std::string_view text, int& n, std::span<std::string> items, int& nitems, int maxit);

/// Decodes the number in FIELD(1:NF): IERR 0 decoded, 1 not a number, 2 NF
/// outside 1-50, -1 the field is blank.  RVAL := the value; IVAL := the value
/// cut towards zero when its magnitude is at most 32767, else 0.  RVAL and
/// IVAL change only when IERR is 0.  FIELD is upper-cased in place (its whole
/// length).  Accepted: an optional sign, digits with at most one point, and
/// an exponent "E" (the mantissa 1 when the field starts with E); exponents
/// of 38 and more give at most 1.7E38.
void VORNNUM(float& rval, int& ival, std::string& field, int nf, int& ierr);
/// The same on a copy of FIELD (the caller's text is not upper-cased).
void VORNNUM(float& rval, int& ival, std::string_view field, int nf, int& ierr);

/// MATCH := 1 when TEXT2(1:N2) carries the identifier TEXT1(1:N1): word by
/// word (at most 5 words of 8 characters, the first NWCK of the identifier)
/// each identifier word is the beginning of the text's word in the same
/// place, letter case aside; "*" matches any word; ".5" matches "0.5" and
/// "-.5" matches "-0.5".  NWCK 0 or less: every text matches.  MODE 1 stores
/// the identifier's words first; any other MODE compares with the words
/// stored last (shared with VORNOPT).  N1 and N2 are clamped to their texts'
/// lengths and written back.
void VORNIDM(int mode, std::string_view text1, int& n1, std::string_view text2, int& n2, int& match);

/// A work array of N blank items of W characters, for VORNITM.
std::vector<std::string> blank_items(int n, int w);

}  // namespace dialogue
