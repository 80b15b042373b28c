// Print control of the whole program and its fixed unit numbers, with the
// line counter that writes the report file's page header.
#pragma once

#include <array>
#include <span>

#include "platform/ftext.hpp"

namespace frame {

/// Print and plot control.
struct PrtcomArea {
    int nchfig = 64;                                   ///< characters per figure-text line
    int linecount = 0;                                 ///< line counter of LINCNT
    std::array<plat::Text<8>, 2> thrtyp{plat::Text<8>("AZIMUTH "), plat::Text<8>("FIXED   ")};
    plat::Text<67> header;                             ///< page header line, built at start
    plat::Text<100> runid;                             ///< run identification (two halves of 50)
    /// Thruster type name of type 1 (azimuth) or 2 (fixed); blanks for any other type.
    const plat::Text<8>& thruster_type(int itype) const {
        static const plat::Text<8> none;
        return itype == 1 || itype == 2 ? thrtyp[static_cast<std::size_t>(itype - 1)] : none;
    }
};
inline PrtcomArea PRTCOM;

/// Fixed unit numbers; words 4 to 14 form the unit list handed to the branch
/// menus (element 1 the input unit, element 4 the report unit 20).  Word 8 is
/// the one word that changes in a run: the device number offered for the next
/// numbered plot (-2190 at start), rewritten by the plot frame after every
/// numbered plot.  Every word is read by its name below; `word` keeps the
/// table's order because the unit list is a view of its words 4 to 14.
struct UnitnoArea {
    std::array<int, 14> word{6, 6, 5, 5, 6, 10, 20, -2190, 14, 15, 16, 17, 72, 6};
    int error_unit() const { return word[0]; }           ///< word 1: the unit of DVKERR's messages (6)
    int message_unit() const { return word[1]; }         ///< word 2: the unit of formatted messages (6)
    int input_unit() const { return word[3]; }           ///< word 4: the terminal input unit (5)
    int screen_unit() const { return word[4]; }          ///< word 5: the screen and print unit (6)
    int file_unit() const { return word[5]; }            ///< word 6: the unit plot and data files are opened on (10)
    int report_unit() const { return word[6]; }          ///< word 7: the report file's unit (20)
    int curve_file_unit() const { return word[9]; }      ///< word 10: the unit of the restoring-curve files (15)
    int response_file_unit() const { return word[10]; }  ///< word 11: the response file's unit (16)
    int system_file_unit() const { return word[11]; }    ///< word 12: response identification, curve, system files (17)
    int screen_device() const { return word[12]; }       ///< word 13: the screen plot device (72)
    int menu_message_unit() const { return word[13]; }   ///< word 14: the message unit of the branch menus (6)
    /// The unit list: words 4 to 14 (11 elements).
    std::span<const int> unit_list() const { return std::span<const int>(word).subspan(3, 11); }
    /// The device number of the next numbered plot (word 8).
    int plot_device() const { return word[7]; }
    void set_plot_device(int device) { word[7] = device; }
};
inline UnitnoArea UNITNO;

/// The unit list by name.  Element k of the list is word k + 3 of UNITNO; an
/// element beyond the end of a shorter list (a caller's own list) gives that
/// element's fixed unit.
///
///     const frame::UnitList ul{units};
///     fio::write(ul.report(), ...);
struct UnitList {
    std::span<const int> units;
    int input() const { return at(1, 5); }             ///< element 1: the terminal input unit
    int screen() const { return at(2, 6); }            ///< element 2: the screen and print unit
    int file() const { return at(3, 10); }             ///< element 3: the unit plot and data files are opened on
    int report() const { return at(4, 20); }           ///< element 4: the report file's unit
    int plot_device() const { return at(5, -2190); }   ///< element 5: the device of the next numbered plot
    int curve_file() const { return at(7, 15); }       ///< element 7: the restoring-curve and environment files
    int response_file() const { return at(8, 16); }    ///< element 8: the response file's unit
    int system_file() const { return at(9, 17); }      ///< element 9: response identification, curve, system files
    int screen_device() const { return at(10, 72); }   ///< element 10: the screen plot device
    int message() const { return at(11, 6); }          ///< element 11: the message unit

private:
    int at(std::size_t k, int fixed) const { return units.size() >= k ? units[k - 1] : fixed; }
};

/// Adds N to the line counter and returns the new total in COUNT.  Unless N is
/// 1 it then writes the page header, the run identification in two halves and
/// an empty record to the report unit UNITS(4) (nothing is written when UNITS
/// has fewer than 4 elements).  A control byte of the run identification is
/// written in its caret form (plat::caret_form).
void LINCNT(std::span<const int> units, int n, int& count);

}  // namespace frame
