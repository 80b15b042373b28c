// The start banner every program of the family writes at the top of its
// listing, and the date and time texts it shows.
//
//     frame::BANNER(6, "DORVAK", title, "6.3-06", "", "", "12-MAR-2024", "SHORT");
//     std::string d(11, ' ');  frame::ACCDAT(d);             // "05-JUN-2024"
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace frame {

/// Writes the banner on UNIT: the family name in block letters, a box of
/// stars with NAME spaced out and TITLE (characters 81 to 160 of TITLE, when
/// not blank, as a second title under it), the run facts in two columns
/// (VERSION, DATE, access time, user, account; computer, FIELD4, operating
/// system, host identifier, installation), the notes of FIELD5 and the
/// configured LOCAL-ADDRESSES.  Lines are cut at column 79, and written in
/// capitals when the configuration asks for upper case.  STYLE "NONE" writes
/// nothing; every other style gives this layout.
void BANNER(int unit, std::string_view name, std::string_view title, std::string_view version,
            std::string_view field4, std::string_view field5, std::string_view date, std::string_view style);

/// The lines BANNER writes, as texts without trailing blanks (empty lines as
/// one blank); no line for style "NONE".
std::vector<std::string> banner_lines(std::string_view name, std::string_view title, std::string_view version,
                                      std::string_view field4, std::string_view field5, std::string_view date,
                                      std::string_view style);

/// TEXT := today's date as DD-MMM-YYYY ("05-JUN-2024").
void ACCDAT(std::string& text);
/// TEXT := the time as hh:mm:ss.
void ACCTIM(std::string& text);
/// D11 := the date D8 (YYYYMMDD) as DD-MMM-YYYY; nothing is written when D11
/// is shorter than 11 characters.
void DATCNV(std::string_view d8, std::string& d11);
/// TEXT := today's date as YYYYMMDD.
void TODAY(std::string& text);

}  // namespace frame
