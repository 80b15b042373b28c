// RECHCK: checks that every line's characteristic and every segment's buoy
// has been read.
#include "system/rechck.hpp"

#include <algorithm>

#include "platform/fio.hpp"
#include "model/moorsys.hpp"
#include "system/sysinp.hpp"

namespace sysdef {

namespace fio = plat::fio;

// Compares the numbers that lines and segments refer to with the counts of characteristics and
// buoys read, and reports each one that is too high. The first form works on plain arrays and
// counts, lines first and then segments; the second feeds it from MOORSYS and MOORDIM. One bad
// reference sets ISTAT to -1, and the search goes on so that one run reports them all.
void RECHCK(int iunit, std::span<const int> iline, int nlin, int ldlin, int ncha, int nsegus, int nbuoy,
            std::span<const int> linint, int ldseg, std::span<const int> segint, int& istat) {
    istat = 0;
    const int nl = std::min<int>(nlin, static_cast<int>(iline.size()));
    for (int k = 1; k <= nl; ++k) {
        const int il = iline[static_cast<std::size_t>(k - 1)];
        if (il < 1 || il > ldlin || static_cast<std::size_t>(il) > linint.size()) continue;
        const int ic = linint[static_cast<std::size_t>(il - 1)];  // column 1: lichar
        if (ic > ncha) {
            istat = -1;
            fio::write(iunit, "(A)", "");
            fio::write(iunit, "(A,I3,A,I3)", " ** Line", il, " is using line characteristics", ic);
            fio::write(iunit, "(5X,A)", "Data for this characteristics has not been read");
            (void)pause_reader();
        }
    }
    // Item 3 is read below, so a shorter segment record ends the check here, with ISTAT as the
    // lines left it.
    if (ldseg < 3) return;
    const int ns = std::min<int>(nsegus, static_cast<int>(segint.size()) / ldseg);
    for (int is = 1; is <= ns; ++is) {
        // Items of one segment lie together: with LDSEG 10, segment 2 has its buoy number at index
        // 12. Buoy number 0 passes.
        const int ib = segint[static_cast<std::size_t>((is - 1) * ldseg + 2)];  // item 3: ibuoy
        if (ib > nbuoy) {
            istat = -1;
            fio::write(iunit, "(A)", "");
            fio::write(iunit, "(A,I3,A,I3)", " ** Line segment", is, " is using buoy number ", ib);
            fio::write(iunit, "(5X,A)", "Data for this buoy has not been read");
        }
    }
}

void RECHCK(int iunit, int& istat) {
    auto& m = model::MOORSYS;
    RECHCK(iunit, std::span<const int>(m.iline.data(), m.iline.size()), model::MOORDIM.nlin(), model::MXLIN, model::MOORDIM.ncha(), model::MOORDIM.nsegus(),
           model::MOORDIM.nbuoy(), std::span<const int>(m.linint.data(), m.linint.size()), model::NSEGTI,
           std::span<const int>(m.segint.data(), m.segint.size()), istat);
}

}  // namespace sysdef
