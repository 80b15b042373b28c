// The mooring system: lines, line characteristics, segments, buoys and the
// tabulated line characteristics (MOORSYS), the limits and counts that size
// and describe it (MOORDIM), and the counts and reference depth that the line
// statics keep beside it (MOORING_PTRS).
//
// Units inside: N, m, rad, kg.  Arrays are 1-based.  Per-line data are indexed
// by the line NUMBER (1..100), not by the position in the list of lines;
// per-characteristic data by the characteristic number; segments by their
// index in the common segment tables (1..200); buoys by their number (1..20).
//
//     using namespace model;
//     int il = MOORSYS.iline(k);                 // k-th line read
//     int ic = MOORSYS.lichar(il);
//     float t = MOORSYS.tens(il);                // fairlead tension, N
//     for (int is = MOORSYS.iseg1(ic); is < MOORSYS.iseg1(ic) + MOORSYS.nseg(ic); ++is)
//         total += MOORSYS.sleng(is);
//     float x = MOORSYS.xllc(ip, lev, il);       // characteristic table of line il
//
// The named accessors are the views onto the packed arrays: every user sees
// the same storage.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "platform/farray.hpp"
#include "model/run.hpp"

namespace model {

/// MOORDIM: 28 integer words of limits and counts, numbered 1 to 28.
struct MoordimArea {
    std::array<int, 28> word{100, 0, 100, 0, 40, 200, 0, 20, 0, 0, 20, 30, 0, 10,
                             6,   12, 9,  5,  5,  29,  2, 17, 10, 0, 500, 0, 4, 2};

    int& mxlin() { return word[0]; }    ///< largest line number and number of lines (100)
    int& nlin() { return word[1]; }     ///< number of lines
    int& mxcha() { return word[2]; }    ///< largest number of line characteristics (100)
    int& ncha() { return word[3]; }     ///< number of line characteristics
    int& mxpoch() { return word[4]; }   ///< largest number of points of a table (40)
    int& mxseg() { return word[5]; }    ///< size of the segment tables (200)
    int& nsegus() { return word[6]; }   ///< segment entries in use
    int& mxbuoy() { return word[7]; }   ///< largest number of buoys (20)
    int& nbuoy() { return word[8]; }    ///< number of buoys
    int& mxelem() { return word[9]; }   ///< largest nelt of any characteristic read
    int& mxsegc() { return word[10]; }  ///< largest number of segments of one characteristic (20)
    int& mxcur() { return word[11]; }   ///< size of the current-profile table (30)
    int& nlcur() { return word[12]; }   ///< number of current depths
    int& mxsts() { return word[13]; }   ///< largest number of stress-strain pairs (10)
    int& nlinti() { return word[14]; }  ///< columns of the per-line integers (6)
    int& nlinre() { return word[15]; }  ///< columns of the per-line reals (12)
    int& nchati() { return word[16]; }  ///< columns of the per-characteristic integers (9)
    int& nchare() { return word[17]; }  ///< columns of the per-characteristic reals (5)
    int& nsegti() { return word[18]; }  ///< items of the per-segment integers (5)
    int& nsegre() { return word[19]; }  ///< items of the per-segment reals (29)
    int& nbuoti() { return word[20]; }  ///< items of the per-buoy integers (2)
    int& nbuore() { return word[21]; }  ///< items of the per-buoy reals (17)
    int& mxcurv() { return word[22]; }  ///< largest number of curves (10)
    int& ncurv() { return word[23]; }   ///< number of curves read
    int& mxcupt() { return word[24]; }  ///< size of the curve point table (500)
    int& ncurti() { return word[26]; }  ///< items of the per-curve integers (4)
    int& mxlev() { return word[27]; }   ///< largest number of vertical levels (2)
};
inline MoordimArea MOORDIM;
inline const bool MOORDIM_kept = keep_for_run(MOORDIM);

/// Fixed extents of the MOORSYS arrays (they agree with the MOORDIM limits).
inline constexpr int MXLIN = 100, MXCHA = 100, MXPOCH = 40, MXLEV = 2, MXSEG = 200, MXBUOY = 20, MXSEGC = 20,
                     MXSTS = 10, NLINTI = 6, NLINRE = 12, NCHATI = 9, NCHARE = 5, NSEGTI = 5, NSEGRE = 29,
                     NBUOTI = 2, NBUORE = 17, MXNFZ = 6;

/// The per-line items by name on a pair of per-line tables (line number,
/// column): MOORSYS's own, or the tables a dialogue is handed.  The one
/// place that knows the column of each item.
struct LineItems {
    plat::Array2<int>& linint;
    plat::Array2<float>& linrea;
    int& lichar(int il) { return linint(il, 1); }     ///< characteristic used by the line
    int& inilin(int il) { return linint(il, 2); }     ///< 1 tension+angle, 2 distance+angle, 3 anchor coordinates
    int& iwirun(int il) { return linint(il, 3); }     ///< 1 the winch may be run
    int& intact(int il) { return linint(il, 4); }     ///< 1 intact, 0 broken
    int& iniflg(int il) { return linint(il, 5); }     ///< 1 the line must be (re)initialised
    int& lcflag(int il) { return linint(il, 6); }     ///< 1 the line's tables are present
    float& alfa(int il) { return linrea(il, 1); }     ///< direction from the vessel x axis, rad
    float& tens(int il) { return linrea(il, 2); }     ///< fairlead tension, N
    float& thor(int il) { return linrea(il, 3); }     ///< horizontal tension, present state, N
    float& xhor(int il) { return linrea(il, 4); }     ///< horizontal distance between the line ends, m
    float& suslen(int il) { return linrea(il, 5); }   ///< suspended length, present state, m
    float& tver(int il) { return linrea(il, 6); }     ///< vertical tension, present state, N
    float& tpx1(int il) { return linrea(il, 7); }     ///< fairlead x, vessel axes, m
    float& tpx2(int il) { return linrea(il, 8); }     ///< fairlead y, vessel axes, m
    float& x1ganc(int il) { return linrea(il, 9); }   ///< anchor x, global, m
    float& x2ganc(int il) { return linrea(il, 10); }  ///< anchor y, global, m
    float& xwinch(int il) { return linrea(il, 11); }  ///< accumulated winch run, m
    float& brklin(int il) { return linrea(il, 12); }  ///< breaking load of the line, N
};

/// MOORSYS: the mooring system.
struct MoorsysArea {
    plat::Array1<int> iline{MXLIN};              ///< line numbers in reading order, 0 beyond nlin
    plat::Array2<int> linint{MXLIN, NLINTI};     ///< per-line integers (line, column)
    plat::Array2<int> chaint{MXCHA, NCHATI};     ///< per-characteristic integers (characteristic, column)
    plat::Array2<int> segint{NSEGTI, MXSEG};     ///< per-segment integers (item, segment)
    plat::Array2<int> buoint{NBUOTI, MXBUOY};    ///< per-buoy integers (item, buoy)
    plat::Array2<float> linrea{MXLIN, NLINRE};   ///< per-line reals (line, column)
    plat::Array2<float> charea{MXCHA, NCHARE};   ///< per-characteristic reals
    // The seven characteristic tables, (point, level, line number).
    plat::Array3<float> xllc{MXPOCH, MXLEV, MXLIN};    ///< horizontal distance between the line ends, m
    plat::Array3<float> tenslc{MXPOCH, MXLEV, MXLIN};  ///< fairlead tension, N
    plat::Array3<float> txlc{MXPOCH, MXLEV, MXLIN};    ///< horizontal tension in the line plane, N
    plat::Array3<float> tylc{MXPOCH, MXLEV, MXLIN};    ///< horizontal force normal to the line plane, N
    plat::Array3<float> tzlc{MXPOCH, MXLEV, MXLIN};    ///< vertical tension, N
    plat::Array3<float> susplc{MXPOCH, MXLEV, MXLIN};  ///< suspended length, m
    plat::Array3<float> tenalc{MXPOCH, MXLEV, MXLIN};  ///< anchor tension, N
    plat::Array2<float> zllc{MXLEV, MXCHA};      ///< level coordinate of each table level
    plat::Array2<float> segrea{NSEGRE, MXSEG};   ///< per-segment reals (item, segment)
    plat::Array2<float> buorea{NBUORE, MXBUOY};  ///< per-buoy reals (item, buoy)
    plat::Array3<float> fnorlc{MXPOCH, MXLEV, MXLIN};  ///< current force normal to the line plane, N
    plat::Array3<float> frexlc{MXPOCH, MXLEV, MXLIN};  ///< friction excess at the anchor, N
    plat::Array1<float> tanchl{MXLIN};                 ///< anchor tension at the initial state, N (by INIMOOR)
    /// Points per level held by the line's tables: its characteristic's
    /// npocha, or more where the tabulation put rows between the rows of the
    /// tension grid (at most MXPOCH); 0 until a table is stored, which reads
    /// as npocha.
    plat::Array1<int> nplc{MXLIN};
    /// Where the element method, tabulating the line under its current,
    /// solved the line below its table's first row and found it folded back
    /// past its anchor (no state of the line, so not tabulated): the largest
    /// such distance, m; 0 where it found none, or the table was not
    /// tabulated so.  Said where a distance below the table is warned of.
    plat::Array1<float> fldlc{MXLIN};

    // Per line (index = line number).
    LineItems lines() { return {linint, linrea}; }
    int& lichar(int il) { return lines().lichar(il); }
    int& inilin(int il) { return lines().inilin(il); }
    int& iwirun(int il) { return lines().iwirun(il); }
    int& intact(int il) { return lines().intact(il); }
    int& iniflg(int il) { return lines().iniflg(il); }
    int& lcflag(int il) { return lines().lcflag(il); }
    float& alfa(int il) { return lines().alfa(il); }
    float& tens(int il) { return lines().tens(il); }
    float& thor(int il) { return lines().thor(il); }
    float& xhor(int il) { return lines().xhor(il); }
    float& suslen(int il) { return lines().suslen(il); }
    float& tver(int il) { return lines().tver(il); }
    float& tpx1(int il) { return lines().tpx1(il); }
    float& tpx2(int il) { return lines().tpx2(il); }
    float& x1ganc(int il) { return lines().x1ganc(il); }
    float& x2ganc(int il) { return lines().x2ganc(il); }
    float& xwinch(int il) { return lines().xwinch(il); }
    float& brklin(int il) { return lines().brklin(il); }
    float& tanch(int il) { return tanchl(il); }     ///< anchor tension at the initial state, N
    /// Points per level of line IL's tables (nplc, else its characteristic's npocha).
    int npoint(int il) {
        const int n = nplc(il);
        return n > 0 ? n : npocha(lichar(il));
    }

    // Per line characteristic.
    int& linpty(int ic) { return chaint(ic, 1); }   ///< 1 table given, 2 catenary, 3 finite elements
    int& npocha(int ic) { return chaint(ic, 2); }   ///< points per level
    int& nseg(int ic) { return chaint(ic, 3); }     ///< number of segments
    int& iseg1(int ic) { return chaint(ic, 4); }    ///< index of the first segment
    int& nelt(int ic) { return chaint(ic, 5); }     ///< total number of elements
    int& ibotco(int ic) { return chaint(ic, 6); }   ///< bottom contact option
    int& icurli(int ic) { return chaint(ic, 7); }   ///< 1 current acts on the line
    int& icompu(int ic) { return chaint(ic, 8); }   ///< 1 must be (re)computed
    int& nvl(int ic) { return chaint(ic, 9); }      ///< vertical levels, 1 or 2
    float& anbot(int ic) { return charea(ic, 1); }  ///< bottom angle from the horizontal, rad
    float& tpx3(int ic) { return charea(ic, 2); }   ///< fairlead z, m
    float& x3ganc(int ic) { return charea(ic, 3); } ///< anchor z, m
    float& tmax(int ic) { return charea(ic, 4); }   ///< largest tension of the table, N
    float& fric(int ic) { return charea(ic, 5); }   ///< bottom friction coefficient

    // Per segment.
    int& ieltyp(int is) { return segint(1, is); }   ///< 0 catenary, 1 rigid
    int& nel(int is) { return segint(2, is); }      ///< number of elements
    int& ibuoy(int is) { return segint(3, is); }    ///< buoy at the lower end, 0 none
    int& nea(int is) { return segint(4, is); }      ///< stress-strain pairs, 1 = linear
    int& istrain(int is) { return segint(5, is); }  ///< stress-strain switch, 1 or 2
    float& sleng(int is) { return segrea(1, is); }  ///< length, m
    float& dia(int is) { return segrea(2, is); }    ///< diameter, m
    float& emod(int is) { return segrea(3, is); }   ///< modulus of elasticity, N/m2
    float& emfact(int is) { return segrea(4, is); } ///< factor of elasticity
    float& uwiw(int is) { return segrea(5, is); }   ///< unit weight in water, N/m
    float& watfac(int is) { return segrea(6, is); } ///< weight in water / weight in air
    float& cdn(int is) { return segrea(7, is); }    ///< normal drag coefficient
    float& cdl(int is) { return segrea(8, is); }    ///< longitudinal drag coefficient
    float& brkstr(int is) { return segrea(9, is); } ///< breaking load, N
    /// Stress k (1..nea) of the stress-strain curve, N/m2.
    float& stress(int k, int is) { return segrea(9 + k, is); }
    /// Strain k (1..nea), packed right after the nea stresses.
    float& strain(int k, int is) { return segrea(9 + nea(is) + k, is); }

    // Per buoy (nfz points in its force table, at most 6).
    int& nfz(int ib) { return buoint(1, ib); }
    int& ibdty(int ib) { return buoint(2, ib); }
    float& zbuoy(int k, int ib) { return buorea(k, ib); }              ///< depth of table point k, m
    float& fbuoy(int k, int ib) { return buorea(nfz(ib) + k, ib); }    ///< vertical force at point k, N
    float& cdh(int ib) { return buorea(2 * nfz(ib) + 1, ib); }
    float& cdv(int ib) { return buorea(2 * nfz(ib) + 2, ib); }
    float& bmass(int ib) { return buorea(2 * nfz(ib) + 3, ib); }       ///< kg
    float& cmh(int ib) { return buorea(2 * nfz(ib) + 4, ib); }
    float& cmv(int ib) { return buorea(2 * nfz(ib) + 5, ib); }
};
inline MoorsysArea MOORSYS;
inline const bool MOORSYS_kept = keep_for_run(MOORSYS);

/// MOORING_PTRS: copies of the numbers of buoys, characteristics and lines
/// (refreshed by MOOPTR) and the reference vertical position of the vessel
/// that the mooring-system initialisation keeps for the fairlead geometry.
/// The views onto MOORSYS are the named accessors of MoorsysArea.
struct MooringPtrsArea {
    int nbuoy = 0;
    int ncha = 0;
    int nlin = 0;
    float zref = 0.0f;
};
inline MooringPtrsArea MOORING_PTRS;
inline const bool MOORING_PTRS_kept = keep_for_run(MOORING_PTRS);

/// Copies MOORDIM words 9, 4 and 2 into MOORING_PTRS.  Cheap; call at any time.
void MOOPTR();

/// Sets elements 1..NP of A to VALUE.  NP below 1: the message
/// "     ** ERROR INPUT ***, NP MUST BE POSITIVE, NP = " with NP in six columns
/// on IUNIT, and IERR := -1; otherwise IERR is left as it was.
void CISET(std::span<int> a, int np, int value, int iunit, int& ierr);
void CRSET(std::span<float> a, int np, float value, int iunit, int& ierr);

}  // namespace model
