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
/// numbered plot.
struct UnitnoArea {
    std::array<int, 14> word{6, 6, 5, 5, 6, 10, 20, -2190, 14, 15, 16, 17, 72, 6};
    /// Word i, 1-based.
    int operator()(int i) const { return word[static_cast<std::size_t>(i - 1)]; }
    /// The unit list: words 4 to 14 (11 elements).
    std::span<const int> unit_list() const { return std::span<const int>(word).subspan(3, 11); }
    /// The device number of the next numbered plot (word 8).
    int plot_device() const { return word[7]; }
    void set_plot_device(int device) { word[7] = device; }
};
inline UnitnoArea UNITNO;

/// Adds N to the line counter and returns the new total in COUNT.  Unless N is
/// 1 it then writes the page header, the run identification in two halves and
/// an empty record to the report unit UNITS(4) (nothing is written when UNITS
/// has fewer than 4 elements).  LINES is not used.
void LINCNT(std::span<const int> units, int lines, int n, int& count);

}  // namespace frame
