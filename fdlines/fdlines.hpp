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
//     m.IFDCTL.nseg = nseg; ...                // the control data (FdControl)
//     if (counter != saved) fdlines::SETTRF(trf, wfm, fre, dir);   // kept between analyses
//     fdlines::FEMCTL(m, freq, watdep);
//     fdlines::INISYS(m, line, pts, tens, cur, pos6, watdep, user);   // line: its LineDefinition
//     if (fdlines::BUILDFEM(m, iw) == 0 && fdlines::BUILDSYS(m, iw) == 0)
//         ierr = fdlines::FD_DVK(m, trf, omega, wspec, heading, sd, sig, xmax, tz, duration, iw);
//
// The model arrays are 1-based and column-major, as the routines index them;
// the control data and the segment and buoy records are structs whose
// members are named after what they hold (m.IFDCTL.nel, m.seg(s).first,
// m.buoy(b).mass, m.MSAMP.neq).  Units are SI throughout (m, N, kg, s,
// rad).  The line model's axes: z upward, zero at
// the mean water level (INISYS negates the second and third coordinates of
// the static shape it is given).  Complex values are pairs of doubles, real
// part first; the convention is (K - w^2 M - i w D) X = F.
//
// Every routine returns IERR: 0 success, negative after a failure (reported on
// the print unit IW in a chain of "ERROR RETURN" blocks through ERRLAB); a
// positive IERR is a warning only inside the model.
#pragma once

#include <array>
#include <complex>
#include <span>
#include <vector>

#include "fdlines/matlib.hpp"
#include "frame/dialogue_port.hpp"
#include "linestatics/line_definition.hpp"
#include "platform/farray.hpp"
#include "platform/fmath.hpp"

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

/// IFDCTL: the integer control data of the line model, set by the caller
/// before the set-up.  The defaults are the element method's own settings;
/// the caller fills the counts.
struct FdControl {
    int nseg = 0;            ///< segments of the line's characteristic
    int ealen = 0;           ///< length of all EA tables: per segment 1 (one EA) or 2 nea (a table)
    int nnodis = 3;          ///< degrees of freedom per node (bar elements)
    int nbuoy = 0;           ///< largest buoy number that a segment names (0: none)
    int nnod = 0;            ///< nodes, NEL + 1
    int current = 1;         ///< positive: the current at the nodes enters the drag linearisation
    int bottom_contact = 0;  ///< 1: seabed springs under the nodes that lie on the bottom
    int no_seabed = 0;       ///< not 0: no seabed springs, whatever bottom_contact says
    int mass_switch = 1;     ///< 1 consistent mass, 0 lumped masses
    int nves = 1;            ///< vessels that drive the line
    int nel = 0;             ///< elements: the sum of the segments' element counts
    int nfree = 0;           ///< free degrees of freedom, 3 NEL - 3
};

/// IFDDIM: the dimensions of the frequency-domain solution (FEMCTL).
struct FdDims {
    int nfreq = 0;       ///< analysis frequencies
    int nipe = 3;        ///< integration points per element
    int maxit = 100;     ///< largest number of linearisation passes
    int ndir_wind = 1;   ///< wind-sea directions
    int ndir_swell = 0;  ///< swell directions
    int ncomp = 6;       ///< response components of the tension response table
    int wavekin = 0;     ///< 1: wave loads on the line and water-particle velocities; 0: the line moved by its fairlead only
};

/// IFDSOL: the control of the sea-state solution (FEMCTL).
struct FdSolution {
    int mass_switch = 1;  ///< 1 consistent mass, 0 lumped masses
    int nfreq = 0;        ///< analysis frequencies
    int ndir = 1;         ///< all wave directions: wind sea first, then swell
    int ndir_wind = 1;    ///< wind-sea directions
    int ndir_zdisp = 1;   ///< directions of the displacement transfer functions that the tension takes
    int nresp_wind = 1;   ///< response directions of the wind sea
    int nresp_swell = 0;  ///< response directions of the swell
    int maxit = 100;      ///< largest number of linearisation passes
    int nipe = 3;         ///< integration points per element
    int nip = 0;          ///< integration points of the line, NEL NIPE
    int nrow = 0;         ///< rows of the coupling matrix, the equations
    int nnodis = 3;       ///< degrees of freedom per node: 3, 6 or 12
    int nresp = 6;        ///< response components per frequency in the tension response table
    int nedof = 6;        ///< degrees of freedom of an element
};

/// RFDSOL: the reals of the sea-state solution (FEMCTL).
struct FdSolReal {
    float eps = 0.005f;   ///< tolerance of the convergence test of the linearisation
    float alpha = 0.0f;   ///< mass-proportional damping factor
    float beta = 0.05f;   ///< stiffness-proportional damping factor
    float watdep = 0.0f;  ///< water depth, m
    float wmin = 0.0f;    ///< lowest analysis frequency, rad/s
    float wmax = 0.0f;    ///< highest analysis frequency, rad/s
    float g = plat::fm::gravity_f;  ///< acceleration of gravity, m/s2
};

/// RFDCTL: the reals of the line (INISYS).
struct FdLineReal {
    float g = plat::fm::gravity_f;          ///< acceleration of gravity of the element masses, m/s2
    float rho = plat::fm::water_density_f;  ///< water density, kg/m3
    float kv = 0.0f;         ///< vertical seabed spring per unit length, N/m2
    float watdep = 0.0f;     ///< water depth, m
    float g_model = plat::fm::gravity_f;  ///< the element masses are scaled by g / g_model when that is not 1
    float zbot = 0.0f;       ///< seabed level under the anchor (vertical coordinate of the line model), m
    float kl = 0.0f;         ///< longitudinal seabed spring per unit length
    float kt = 0.0f;         ///< transverse seabed spring per unit length
    /// The seabed's rise per metre of horizontal run from the anchor towards
    /// the fairlead, tan of the characteristic's bottom angle (negative: it
    /// falls).  The seabed is the plane through zbot at the anchor that the
    /// line statics laid the line on.
    float slope = 0.0f;
    /// The radius of the first segment, by which the seabed level ZBOT lies
    /// above the plane the statics lay the line on (through the anchor's
    /// depth).
    float rbot = 0.0f;
    /// The seabed spring under a node of the cable finite-element statics
    /// (the first element's length times the first segment's weight over its
    /// radius), N/m; 0 when the catenary laid the line.
    float kstatics = 0.0f;
};

/// One segment of the line model (INISYS), from the characteristic's
/// segment record: its elements, its mass, drag and added mass per unit
/// length, its buoys and its EA table.
struct Segment {
    int first = 0;                 ///< first element, numbered from the anchor up segment by segment
    int last = 0;                  ///< last element
    int nea = 0;                   ///< points of the EA table (1: one EA value)
    int buoy_lower = 0;            ///< buoy at the lower end (0: none)
    int buoy_upper = 0;            ///< buoy at the upper end (0: none; never set)
    float length = 0.0f;           ///< unstretched length, m
    float mass = 0.0f;             ///< mass per unit length, kg/m
    float area = 0.0f;             ///< cross-section area (displaced volume per unit length), m2
    std::array<float, 3> drag{};   ///< drag factors per unit length along the element axes (tangential first)
    std::array<float, 3> added{};  ///< added masses per unit length along the element axes
    float weight_air = 0.0f;       ///< weight in air per unit length, N/m
    float buoyancy = 0.0f;         ///< buoyancy per unit length, N/m
    std::vector<float> ea;         ///< one EA (nea 1), or nea strains then nea axial forces, N
};

/// One buoy of the line model (INISYS), from the buoy record of the
/// characteristic.
struct Buoy {
    int kind = 1;                  ///< 1: added masses along the global axes; 2: along the element axes
    float mass = 0.0f;             ///< kg
    float volume = 0.0f;           ///< estimated volume, (g mass + F) / (rho g), F the net upward force, m3
    std::array<float, 2> cdh{};    ///< horizontal drag coefficients
    float cdv = 0.0f;              ///< vertical drag coefficient
    std::array<float, 3> added{};  ///< added masses along x, y, z, kg
    float lift = 0.0f;             ///< -F, with F the last force of the buoyancy table, N
    int nfz = 0;                   ///< points of the buoyancy table
    std::array<float, 17> table{}; ///< the buoy record: nfz depths, nfz forces, cdh, cdv, bmass, cmh, cmv
};

/// The vessel point of the line model: the origin of the lever arms of the
/// vessel's rotations, in the line model's axes.
struct VesselPoint {
    std::array<double, 3> origin{};
    std::array<double, 3> angles{};
};

/// The model arrays of one line, owned by the caller for one analysis.
struct FdModel {
    int nel = 0, nseg = 0, nbuoy = 0;

    // Control data.
    FdControl IFDCTL;             ///< set by the caller before FEMCTL
    FdDims IFDDIM;                ///< FEMCTL
    FdSolution IFDSOL;            ///< FEMCTL
    FdSolReal RFDSOL;             ///< FEMCTL
    FdLineReal RFDCTL;            ///< INISYS
    plat::Array1<int> IETYPE;     ///< NEL element type codes (1 bar)
    plat::Array1<int> IVCON;      ///< NNOD vessel numbers (fairlead 1)
    std::vector<VesselPoint> FAIRPT;  ///< one per vessel (INISYS)

    // Matrix-library control arrays (BUILDFEM, PRASS).
    Msamp MSAMP;
    plat::Array1<int> MPNDOF;     ///< NNOD + 1
    plat::Array1<int> MPELND;     ///< NEL + 1
    plat::Array1<int> MELND;      ///< 2 NEL
    plat::Array1<int> MSC;        ///< NDOF
    plat::Array1<int> MPMCEQ;     ///< 7
    plat::Array1<int> MCEQDF;     ///< 6
    plat::Array1<double> CEQCOF;  ///< 6
    plat::Array1<int> MDOFEQ;     ///< NDOF
    plat::Array1<int> MSKY;       ///< NDOF (NEQ used)

    // Segment, element, buoy and node tables (INISYS).
    plat::Array1<Segment> seg;    ///< NSEG segments
    plat::Array1<double> l0;      ///< NEL unstretched element lengths
    plat::Array1<int> elseg;      ///< NEL segment numbers
    plat::Array1<Buoy> buoy;      ///< NBUOY buoys (by number)
    plat::Array2<double> xnod;    ///< (3, NNOD) node coordinates (line model's axes)
    plat::Array2<double> unod;    ///< (3, NNOD) node current velocities
    plat::Array2<float> inertia;  ///< (3, NEL) inertia coefficients along the element axes
    plat::Array2<float> drag;     ///< (3, NEL) quadratic drag factors along the element axes
    plat::Array2<float> lindamp;  ///< (3, NEL) linear damping per unit length (0)

    // Element and system matrices (BUILDSYS).
    plat::Array2<double> ekm;     ///< (36, NEL) global element stiffness
    plat::Array2<double> emm;     ///< (36, NEL) element mass
    plat::Array2<double> ektr;    ///< (36, NEL) transformed stiffness copies
    plat::Array1<double> axial;   ///< NEL static axial forces
    plat::Array1<double> strain;  ///< NEL static strains
    plat::Array2<double> tmat;    ///< (9, NEL) element transformation matrices
    plat::Array1<double> sysk;    ///< skyline stiffness (MSAMP.nsky)
    plat::Array1<double> sysm;    ///< skyline mass (MSAMP.nsky)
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

/// Control data of the solution: IFDDIM, IFDSOL, RFDSOL, IETYPE, IVCON, from
/// IFDCTL, the water depth and the caller's NFREQ analysis frequencies
/// (rad/s).
void FEMCTL(FdModel& m, std::span<const float> freq, float watdep);

/// Segment, element, EA, buoy and node tables, RFDCTL and FAIRPT from the
/// line's definition LINE (its segments from the anchor up, the system's
/// buoys, numbers up to IFDCTL.nbuoy, the anchor's depth x3ganc and the
/// bottom angle anbot, which set the seabed plane), the static shape PTS (3 per point, NNOD points
/// from the anchor, depths as the statics give them: the second and third
/// coordinates are negated), the static tensions TENS and current velocities
/// CUR (3 per point) at the points, the six-value position POS6 (vessel axes,
/// then three zeros) and WATDEP.  A buoy of non-positive volume is warned
/// about (ERRLST "INISYS"), then USER's pause.
void INISYS(FdModel& m, const linestatics::LineDefinition& line, std::span<const float> pts,
            std::span<const float> tens, std::span<const float> cur, std::span<const float> pos6, float watdep,
            frame::DialoguePort& user);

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
