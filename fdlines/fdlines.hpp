// The frequency-domain finite-element line dynamics: one mooring line as a
// chain of bar elements (three translational degrees of freedom per node,
// node 1 at the anchor, node NNOD at the fairlead), its fairlead moved with
// the vessel's motion transfer functions in one short-term sea state of
// unidirectional waves, solved frequency by frequency with an iterated
// stochastic linearisation of the drag; it returns the standard deviation,
// significant value, extreme value and zero-crossing period of the dynamic
// tension at every node.
//
// The element-method tension routine drives it for one line, in this order:
//
//     fdlines::FdModel m;
//     m.allocate(nel, nseg, nbuoy);            // arrays sized and cleared
//     ... fill m.IFDCTL words (1) .. (77) ...
//     if (counter != saved) fdlines::SETTRF(trf, wfm, fre, dir);   // kept between analyses
//     fdlines::FEMCTL(m, freq, watdep);
//     fdlines::INISYS(m, segi, segr, buoi, buor, pts, tens, cur, pos6, watdep, x3ganc);
//     if (fdlines::BUILDFEM(m, iw) == 0 && fdlines::BUILDSYS(m, iw) == 0)
//         ierr = fdlines::FD_DVK(m, trf, omega, wspec, heading, sd, sig, xmax, tz, duration, iw);
//
// The model arrays are 1-based and column-major, as the routines index them;
// several tables are flat arrays with fixed record lengths (a segment's
// integer record is words 24(s-1)+1 .. 24s of m.segi, and so on).  Units are
// SI throughout (m, N, kg, s, rad).  The line model's axes: z upward, zero at
// the mean water level (INISYS negates the second and third coordinates of
// the static shape it is given).  Complex values are pairs of doubles, real
// part first; the convention is (K - w^2 M - i w D) X = F.
//
// Every routine returns IERR: 0 success, negative after a failure (reported on
// the print unit IW in a chain of "ERROR RETURN" blocks through ERRLAB); a
// positive IERR is a warning only inside the model.
#pragma once

#include <complex>
#include <span>

#include "platform/farray.hpp"

namespace fdlines {

/// The line model's copy of the vessel's motion transfer functions (SETTRF):
/// trf(1..2, d, f, k) the real and imaginary part of component k (surge,
/// sway, heave, roll, pitch, yaw) for direction d and frequency f; the
/// frequency table fre (rad/s) and the direction table dir (rad, increasing).
struct VesselTrf {
    int nvdir = 0;
    int nvfre = 0;
    plat::Array4<float> trf;
    plat::Array1<float> fre;
    plat::Array1<float> dir;
};

/// The model arrays of one line, owned by the caller for one analysis.
struct FdModel {
    int nel = 0, nseg = 0, nbuoy = 0;

    // Control data.
    plat::Array1<int> IFDCTL;     ///< 100 words, filled by the caller before FEMCTL
    plat::Array1<int> IFDDIM;     ///< 50 words (FEMCTL)
    plat::Array1<int> IFDSOL;     ///< 50 words (FEMCTL)
    plat::Array1<float> RFDSOL;   ///< 50 reals (FEMCTL)
    plat::Array1<float> RFDCTL;   ///< 15 reals (INISYS)
    plat::Array1<int> IFDWRK;     ///< 35 words, cleared and not read
    plat::Array1<int> IETYPE;     ///< NEL element type codes (1 bar)
    plat::Array1<int> IVCON;      ///< NNOD vessel numbers (fairlead 1)
    plat::Array1<double> FAIRPT;  ///< 18 words per vessel: lever-arm origin first

    // Matrix-library control arrays (BUILDFEM, PRASS).
    plat::Array1<int> MSAMP;      ///< 16 words
    plat::Array1<int> MPNDOF;     ///< NNOD + 1
    plat::Array1<int> MPELND;     ///< NEL + 1
    plat::Array1<int> MELND;      ///< 2 NEL
    plat::Array1<int> MSC;        ///< NDOF
    plat::Array1<int> MPMCEQ;     ///< 7
    plat::Array1<int> MCEQDF;     ///< 6
    plat::Array1<double> CEQCOF;  ///< 6
    plat::Array1<int> MDOFEQ;     ///< NDOF
    plat::Array1<int> MSKY;       ///< NDOF (NEQ used)

    // Segment, element and buoy tables (INISYS).
    plat::Array1<int> segi;       ///< 24 integers per segment
    plat::Array1<float> segr;     ///< 36 reals per segment
    plat::Array1<float> eatab;    ///< EA tables of all segments
    plat::Array1<int> eaptr;      ///< NSEG + 1 pointers into eatab
    plat::Array1<double> eltab;   ///< 10 doubles per element: unstretched length, unit matrix
    plat::Array1<int> elseg;      ///< NEL segment numbers
    plat::Array1<int> buoi;       ///< 3 integers per buoy
    plat::Array1<float> buor;     ///< 9 reals per buoy
    plat::Array1<int> bnfz;       ///< buoyancy-table point counts, one per buoy (row length 1)
    plat::Array1<float> btab;     ///< buoyancy tables: 17 reals per buoy, nfz depths then nfz forces
    plat::Array1<double> xnod;    ///< 3 NNOD node coordinates (line model's axes)
    plat::Array1<double> unod;    ///< 3 NNOD node current velocities
    plat::Array1<float> cinert;   ///< 3 NEL inertia coefficients
    plat::Array1<float> cdrag;    ///< 6 NEL drag factors: quadratic 3 NEL, linear 3 NEL

    // Element and system matrices (BUILDSYS).
    plat::Array1<double> ekm;     ///< 36 NEL global element stiffness
    plat::Array1<double> emm;     ///< 36 NEL element mass
    plat::Array1<double> ektr;    ///< 36 NEL transformed stiffness copies
    plat::Array1<double> evec;    ///< 16 NEL element vectors (axial force, strain)
    plat::Array1<double> tmat;    ///< 9 NEL element transformation matrices
    plat::Array1<double> sysk;    ///< skyline stiffness (MSAMP(12))
    plat::Array1<double> sysm;    ///< skyline mass (MSAMP(12))
    plat::Array1<double> rhs;     ///< NEQ x NPRES right-hand sides (coupling stiffness)

    /// Sizes every array for NEL elements, NSEG segments and NBUOY buoys and
    /// clears them all.  The system matrices are sized by BUILDFEM.
    void allocate(int nel_, int nseg_, int nbuoy_);
    int nnod() const { return nel + 1; }
    int ndof() const { return 3 * nel + 3; }
};

/// Line model copy of the vessel transfer functions: frequencies copied,
/// directions reflected (2 pi - d, reversed), surge and roll negated.
/// WFM(f, d, k) complex, FRE(nvfre), DIR(nvdir).
void SETTRF(VesselTrf& trf, const plat::Array3<std::complex<float>>& wfm, const plat::Array1<float>& fre,
            const plat::Array1<float>& dir);

/// Control data of the solution: IFDDIM, IFDSOL, RFDSOL, IETYPE, IVCON,
/// IFDWRK, from IFDCTL, the water depth and the caller's NFREQ analysis
/// frequencies (rad/s).
void FEMCTL(FdModel& m, std::span<const float> freq, float watdep);

/// Segment, element, EA, buoy and node tables, RFDCTL and FAIRPT from the
/// characteristic's records: SEGI 5 and SEGR 29 per segment, BUOI 2 and BUOR
/// 17 per buoy (buoy numbers up to IFDCTL(8)), the static shape PTS (3 per
/// point, NNOD points from the anchor, depths as the statics give them: the
/// second and third coordinates are negated), the static tensions TENS and
/// current velocities CUR (3 per point) at the points, the six-value position
/// POS6 (vessel axes, then three zeros), WATDEP and the anchor's vertical
/// coordinate X3GANC.  A buoy of non-positive volume is warned about.
void INISYS(FdModel& m, std::span<const int> segi, std::span<const float> segr, std::span<const int> buoi,
            std::span<const float> buor, std::span<const float> pts, std::span<const float> tens,
            std::span<const float> cur, std::span<const float> pos6, float watdep, float x3ganc);

/// Topology, equation numbers and skyline (PRASS).  0, or -1 after a report.
[[nodiscard]] int BUILDFEM(FdModel& m, int iw);

/// Element matrices, system stiffness, consistent mass and right-hand sides,
/// buoy and seabed springs.  0, or -1 after a report.
[[nodiscard]] int BUILDSYS(FdModel& m, int iw);

/// The frequency-domain analysis of the line for one sea state.  OMEGA
/// (NFREQ, replaced by the equidistant analysis grid), WSPEC (NFREQ x 2, wind
/// sea then swell, given at the caller's frequencies OMEGA on entry; scaled
/// in place by a second pass), HEADING (wave heading relative to the line,
/// rad), the four result arrays by node (NNOD values each: standard
/// deviation, significant value, extreme value, zero-crossing period of the
/// dynamic tension), the sea state's DURATION (s), the print unit IW.
/// After a second pass (non-Rayleigh peaks) the extreme value and the period
/// are the second pass's; the standard deviation and the significant value
/// stay the first pass's.  Returns 0, or non-zero after a reported failure.
[[nodiscard]] int FD_DVK(FdModel& m, const VesselTrf& trf, std::span<double> omega, std::span<double> wspec,
                         float heading, std::span<float> sd, std::span<float> sig, std::span<float> xmax,
                         std::span<float> tz, float duration, int iw);

}  // namespace fdlines
