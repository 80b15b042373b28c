// The presentation layer of the graphics library: a plot is a page with a
// range per direction (1 horizontal, 2 vertical), two axes with value ranges
// and tick steps, and tables of values drawn as curves and markers.  Plot
// coordinates are the application's values; page coordinates are the
// kernel's user coordinates (page = PM(d,d) x plot + PM(d,4)).
//
//     DEFPAG(0.15f, 0.85f, 1);  DEFPAG(0.15f, 0.85f, 2);
//     DEFAXA(x, n, 1);  DEFAXA(y, n, 2);
//     AXIS(1, 1); AXALAB(); AXTIT("Distance (m)*."); AXIS(1, -1);
//     AXIS(1, 2); AXALAB(); AXTIT("Tension (kN)*."); AXIS(1, -2);
//     PLOSMO(x, y, n, 2, 1);  PLOMAR(x, y, n, 7);
//
// Every public routine brackets its work with PLPUSH / PLPOP, so that a
// whole presentation call counts as one kernel call and an error raised
// below it is reported with the chain of presentation routines.
#pragma once

#include <span>
#include <string_view>

#include "platform/farray.hpp"

namespace graphics {

/// The presentation layer's state.
struct PlostaArea {
    plat::Array2<float> PAGE{2, 3};      // PAGE(1,d) = PMIN(d), PAGE(2,d) = PMAX(d)
    plat::Array2<float> AXLIM{2, 3};     // AXLIM(1,a) = AXMIN(a), AXLIM(2,a) = AXMAX(a)
    plat::Array1<float> STEP{3};
    int SIDE = 0;
    int CURAX = 0;
    plat::Array2<float> PM{4, 4};        // page matrix
    int SCALOK = 0;
    plat::Array1<int> AXCHG{3}, AXDEF{3}, PAGCHG{3};
    float UNDEF = 1.0e30f;
    plat::Array1<float> FIRST{3};
    plat::Array1<int> NTICK{3};
    plat::Array2<float> SIDEPOS{2, 3};
    // The current-axis block.
    float CAMIN = 0, CAMAX = 0, CSTEP = 0, CFIRST = 0, LEN = 0, CFOFF = 0, CPSTEP = 0;
    int CNTICK = 0;
    float POSN = 0, TICKDIR = 1;
    plat::Array2<float> AXM{4, 4};
    plat::Array1<float> PSTEP{3}, FOFF{3};
    plat::Array2<int> USED{2, 3};
    float LASTX = 0, LASTY = 0;
    plat::Array1<float> RA{10};
    float HATCH_MM = 0.3f;
    float E0 = 0;                        // step exponent kept by NICFMT
};
inline PlostaArea PLOSTA;

// Pages, axes and scales.
void DEFPAG(float pmin, float pmax, int idir);
void DEFAX(float vmin, float vmax, float step, int iax);
void DEFAXA(std::span<const float> t, int n, int iax);
void SELAX(int iax);
void AXIS(int iopt, int iax);
void MIMATB(std::span<const float> t, int n, int inc, float& tmin, float& tmax);
void NICLAB(float vmin, float vmax, int n, float& amin, float& amax, float& step);
void PLOPAG(float xu, float yu, float& xp, float& yp);
// Curves.
void PLOTAB(std::span<const float> x, std::span<const float> y, int n, int ipen);
void PLOSMO(std::span<const float> x, std::span<const float> y, int n, int ns, int ipen);
void PLOLIN(float x, float y, int ipen);
// Labels and titles.
void AXLAB(int ifmt, int nw, int nd);
void AXTIT(std::string_view text);
void NICFMT(float a, float b, float step, int& ifmt, int& nw, int& nd);
void AXALAB();
// Markers.
void PLOMAR(std::span<const float> x, std::span<const float> y, int n, int imark);
void MMLENG(std::string_view name, float& xl, float& yl);

// Internal pieces shared by the layer's parts.
void PLINIT();
void PLPUSH(int number);
void PLARGN(int n);
void PLPOP();
void PLSCAL();
void PLOPEN(float x, float y, int ipen);
void PLYLIN(std::span<const float> x, std::span<const float> y, int n, bool closed, int ipen);
/// Page value of element I (1-based) of table T in direction K, or the value
/// itself when it is undefined.
[[nodiscard]] float TABVAL(int k, std::span<const float> t, int i);
void PLOEND();
/// Label text of V in format (IFMT, NW, ND) right-aligned in a field of 30
/// characters; L the first character's position, W its width in user units.
void LABFMT(float v, int ifmt, int nw, int nd, int& l, std::string& buf, float& w);

}  // namespace graphics
