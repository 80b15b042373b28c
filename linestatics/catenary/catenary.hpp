// The catenary method of the line statics: one mooring line as a chain of
// elastic catenary elements, shot from one end to the other.
//
// Frames.  The caller of LICON1 measures the horizontal coordinate from the
// upper end (end 2, the fairlead) towards the lower end (end 1, the anchor)
// and the vertical coordinate as depth, positive downward; a line angle there
// is measured from the downward vertical towards the lower end.  Inside (the
// routines of the namespace cat) end 1 lies at x = 0, end 2 at x = XHOR, z
// points upward (z = -depth), and a line angle a is measured from the upward
// vertical: the direction of travel along the line is (sin a, cos a) in (x, z).
// At a node with tension T and travel angle a the preceding part exerts the
// force -T (sin a, cos a) on the next element.
//
// Nodes are numbered 1 .. NNEL+1 from the anchor; element e joins nodes e and
// e+1; segment 1 is the lowest.  A buoy (or clump weight) hangs at the lower
// end of its segment.  In the line's definition its table holds the net
// upward force at each depth (negative for a clump weight); LICON1's working
// copy turns it into the load in the direction of weight, positive downward,
// as the routines inside take it.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "linestatics/line_definition.hpp"
#include "platform/farray.hpp"

namespace linestatics {

/// One catenary request for one line and where its results go.  The frames
/// are those given above: horizontal distances from the upper end, depths
/// positive downward, angles from the downward vertical.
/// One configuration of a branch of the line's configurations, as a row of
/// its table gives it: the fairlead tension in the line's plane, the angle
/// at the fairlead and the span.
struct BranchPoint {
    float t = 0.0f, atop = 0.0f, x = 0.0f;
};
/// Two configurations of one branch, LOWER at the lower tension and the
/// shorter span, and how closely a distance between their spans is met.
/// LOWER_AS_FOUND: LOWER is a configuration as the shooting found it along
/// the branch, not a slack stretch folded to its span: it is not shot again
/// to see whether its stretch folds to the distance.
struct BranchBracket {
    BranchPoint lower, upper;
    float xtol = 0.01f;
    bool lower_as_found = false;
};

struct CatenaryLineCall {
    const LineDefinition& line;         ///< the line: segments, buoys, bottom, anchor depth, current
    int ibcond = 1;                     ///< 1: TTOP and ATOP given (one shot); 2: XHOR given
    float depth2 = 0.0f;                ///< depth of the upper end (fairlead), m
    int ielmod = 0;                     ///< 1: one element per segment, otherwise each segment's own count
    plat::Array2<float>& xnode;         ///< out: nodes (3, n): distance from the upper end, 0, depth, m
    plat::Array1<float>& tnode;         ///< out: node tensions, N
    plat::Array1<float>& anode;         ///< out: node angles, rad
    plat::Array1<float>& botwrk;        ///< out: node tensions cut off at zero by the bottom friction, N
    float& xhor;                        ///< in (IBCOND 2) / out: horizontal distance between the ends, m
    float& ttop;                        ///< in (IBCOND 1) / out: tension at the upper end, N
    float& thtop;                       ///< out: horizontal tension at the upper end, N
    float& tvtop;                       ///< out: vertical tension at the upper end, N
    float& suslen;                      ///< out: suspended length, m
    float& botlen;                      ///< out: length on the bottom, m
    float& tlow;                        ///< out: tension at the lower end, N
    int idefa = 0;                      ///< 1: ATOP is the start angle of the first shot
    float& atop;                        ///< in (IBCOND 1, IDEFA 1) / out: angle at the upper end, rad
    int& ibtel;                         ///< out: the element holding the touch-down point (0 none)
    int iunit = 6;                      ///< message unit
    int& ierr;                          ///< out: 0, 1 accuracy warning, -1 failure, -10..-12 no solution
    /// IBCOND 1: where the shot from the chord finds no configuration at
    /// TTOP, continue to it from the rows of the line's characteristic (or,
    /// without one, from the tensions a characteristic would take), as the
    /// characteristic was made.  Not for the making of a characteristic.
    bool rescue = false;
    /// IBCOND 2: XHOR lies between the spans of these two configurations of
    /// one branch (two rows of the line's table, say): the configuration is
    /// sought along that branch alone, from UPPER down, to XTOL.
    const BranchBracket* between = nullptr;
};

/// Static configuration of a line by the catenary method.
///
/// IBCOND 1: the tension TTOP and the angle ATOP at the upper end are given
/// (one shot); 2: the horizontal distance XHOR between the ends is given.  The
/// lower end lies at the anchor's depth (line.x3ganc), the upper end at
/// DEPTH2.  IELMOD 1: one element per segment, otherwise each segment has its
/// nel elements.  The line's current (levels at depths z, components in_plane
/// in the plane of the line, positive from the upper end towards the anchor,
/// and normal to it) is read only.  XNODE(3, n), TNODE, ANODE, BOTWRK (n >=
/// number of elements + 1) receive the nodes from the anchor (node 1) to the
/// upper end: horizontal distance from the upper end, 0, depth; tension;
/// angle; tension cut off at zero by the bottom friction.  IDEFA 1: ATOP is
/// the start angle of the first shot.  IBTEL: the element holding the
/// touch-down point (0 none).  IERR: 0 success, 1 accuracy warning, -1
/// failure, -10..-12 no solution at the given tension (too low tension,
/// element deformation limit, no convergence in depth).  The line's
/// definition is never changed.
///
/// IBCOND 2: where the shooting in tension finds no configuration at XHOR
/// (a line that rests on the seabed in several places, started far from
/// such a configuration), the distance is found through the tensions of the
/// line: the two rows of its characteristic (or, without one, of the
/// tensions a characteristic would take) on either side of XHOR bracket the
/// tension, and a regula falsi on it, each trial a shot at its tension,
/// meets XHOR as closely as the shooting would.  The shooting's messages
/// are then not written.  A distance outside the characteristic is refused
/// with its range; one within half a centimetre of its first or last row
/// (the step the table is printed with) is that row's.  Where no shot finds the distance,
/// the branch between the two rows is followed down from the upper one,
/// each shot continued from the configuration found nearest above it (as
/// the table's rows were made), the tensions between halved until the
/// distance is met.  Where the branch's spans jump between two neighbouring
/// tensions because the stretch at the anchor lies slack on a flat seabed,
/// laid one way below the jump and the other way above it, the
/// configuration at XHOR is the one above the jump with that slack stretch
/// folded back on itself (fold_slack_stretch): a slack line on the seabed
/// lies in any shape, and every span between the two sides is one of its
/// layouts at the same tension; a span nearer the side below the jump than
/// that stretch reaches is the stretch below the jump folded out.  Two rows
/// of the characteristic at one tension (such a stretch in two layouts)
/// give every span between them, and one within half a centimetre of
/// either, folded.
void LICON1(const CatenaryLineCall& C);

/// The bottom contact of LICON1's last configuration: STRETCHES > 1 when the
/// line rests on the seabed more than once (a buoy lifting it between), with
/// FIRST the unstretched length lying on it from the anchor; 0 when it has
/// one touch-down at most (BOTLEN is then all of it).
struct Licon1Contact {
    int stretches = 0;
    float first = 0.0f;
};
Licon1Contact LICON1_contact();

/// Whether LICON1's last configuration was shot from the anchor up (its
/// second try for a distance, a line without bottom contact), not from the
/// fairlead down.  At a buoy or clump at a segment's lower end the node's
/// tension is the one past the buoy in the direction of the shot: below it
/// when shot from the fairlead, above it when shot from the anchor.
bool LICON1_shot_from_anchor();

/// Whether LICON1's last configuration is a slack stretch at the anchor
/// folded back on itself to the distance asked for (a distance in a jump of
/// the spans of a branch), not one the shooting found laid out.
bool LICON1_folded();

/// Whether LICON1's last call refused its distance as lying outside the
/// line's characteristic: its refusal names the distances of the table, and
/// the shooting's own messages of that call were not written.
bool LICON1_outside();

/// Table look-up with linear interpolation: with N = 1 the result is YTAB(1).
/// Below the first abscissa IOPTL 1 extrapolates from the first two points, 2
/// takes the first value, any other value YLOW; above the last, IOPTU alike
/// with the last two points, the last value or YHIGH.  XTAB ascending.
void INTEXO(std::span<const float> XTAB, std::span<const float> YTAB, int N, float X, float YLOW, float YHIGH,
            int IOPTL, int IOPTU, float& Y);

namespace cat {

inline constexpr int MXSEGL = 20;   ///< segments of one line
inline constexpr int MXEATB = 200;  ///< values of the elasticity table
inline constexpr int MXCURL = 200;  ///< current levels used by the look-up

/// Working data of one line (built by LICON1 from the line's definition, read by the shot).
/// A solve kept for the run (seabed_kept.cpp) is known by every member: a new one goes there too.
struct LineWork {
    int nseg = 0;
    plat::Array2<int> isegd{5, MXSEGL};     ///< ieltyp, first element, last element, position, ibuoy
    plat::Array2<float> segpr{4, MXSEGL};   ///< weight in air, buoyancy, normal and tangential drag factors
    plat::Array1<float> slen{MXSEGL};       ///< unstretched segment lengths
    plat::Array2<int> ieapt{2, MXSEGL};     ///< first EATAB position, nea
    plat::Array1<float> eatab{MXEATB};      ///< axial stiffness, or forces followed by strains
    int neatab = 0;
    plat::Array1<int> isegl{MXSEGL};        ///< segments to compute, in order
    int nmlseg = 0;
    int nnel = 0;                           ///< number of elements
    float smslin = 0.0f;                    ///< unstretched line length
    // Buoys of the system, heights negated into the computation frame.
    int nbuoy = 0;
    plat::Array2<int> buoint{2, 20};
    plat::Array2<float> buorea{17, 20};
    // Current profile in the computation frame.
    int ncur = 0;
    plat::Array1<float> zcur{30}, vcur1{30}, vcur2{30};
    /// The current's tables whole, as the look-up (CURV1V2) reads them: levels and the two speeds.
    [[nodiscard]] std::span<const float> current_levels() const { return {zcur.data(), zcur.size()}; }
    [[nodiscard]] std::span<const float> current_speeds1() const { return {vcur1.data(), vcur1.size()}; }
    [[nodiscard]] std::span<const float> current_speeds2() const { return {vcur2.data(), vcur2.size()}; }
};

/// Node arrays seen from a node k0: local node 1 is global node k0.
struct NodeView {
    float* x = nullptr;   ///< 3 values per node: x, middle, z
    float* t = nullptr;
    float* a = nullptr;
    float& X(int k) const { return x[3 * (k - 1)]; }
    float& Y(int k) const { return x[3 * (k - 1) + 1]; }
    float& Z(int k) const { return x[3 * (k - 1) + 2]; }
    float& T(int k) const { return t[k - 1]; }
    float& A(int k) const { return a[k - 1]; }
    NodeView at(int k0) const { return NodeView{x + 3 * (k0 - 1), t + (k0 - 1), a + (k0 - 1)}; }
};

/// Integer controls of the shot (ISHOT).
struct ShotInt {
    int ihalf = 0;    ///< half-element turn of the load angle
    int maxint = 25;  ///< iteration limit of the stiff-bar equilibrium
    int noint = 1;    ///< load iterations per element
    int irefin = 0;   ///< load angle from the previous configuration's chord
    int icab = 2;     ///< element solution: 2 CABEL2, otherwise CABEL1
    int nshotz = 30;  ///< shots of the depth iteration
    int ibtang = 0;   ///< 2 x bottom-contact option (2: with friction)
    int idir = -1;    ///< shooting direction: -1 from end 2, 1 from end 1
    int ibtel = 0;    ///< out: touch-down element
};
/// Real controls of the shot (RSHOT).
struct ShotReal {
    float alim = 0.0001667f;  ///< angle tolerance of the stiff-bar equilibrium
    float zwl = 0.0f;         ///< water level
    float zerlim = 0.01f;     ///< depth tolerance of the shot
    float atol = 1.0e-8f;     ///< angle tolerance of the load iteration
    float alfl = 0.0f;        ///< line angle of a line lying on the bottom
    float fric = 0.0f;        ///< bottom friction coefficient
    float botlen = 0.0f;      ///< out: length on the bottom
    float strlen = 0.0f;      ///< out: stretched length
    /// The depth met to ZERLIM alone: a shot whose miss stops shrinking is
    /// not taken within a ten-thousandth of the line's length (a stalled
    /// iteration then goes on, to the bracket's closing).
    int strict = 0;
};
/// Controls handed to the segment routines (ISHC, RSHC).

/// How CURSEG steps through a segment: the direction and the element
/// controls that the shot hands down unchanged.
struct SegStep {
    int idir = -1;          ///< -1 from the segment's upper node, 1 from its lower node
    int noint = 1;          ///< load iterations per element
    int irefin = 0;         ///< load angle from the previous configuration's chord
    int icab = 2;           ///< element solution: 2 CABEL2, otherwise CABEL1
    int ihalf = 0;          ///< half-element turn of the load angle
    float atol = 1.0e-8f;   ///< angle tolerance of the load iteration
    float zwl = 0.0f;       ///< water level
};

/// (A solve kept for the run, seabed_kept.cpp, is known by every member of these controls.)
struct SegCtl {
    int ihalf = 0, maxint = 25, noint = 1, irefin = 0, icab = 2, idir = -1;
    float alim = 0.0001667f, zwl = 0.0f, atol = 1.0e-8f;
    float strlen = 0.0f;  ///< out: stretched length of the line
    /// out (bottom contact): how far the tension at the touch-down point
    /// falls short of holding the line lying on the bottom below it, where
    /// friction cannot hold it on the slope (N); 0 when it holds.  Such a
    /// configuration is none: its grounded line would slide down the slope.
    float unheld = 0.0f;
    /// out (bottom contact): a segment lighter than water lies on the bottom.
    /// Such a configuration is none: the seabed only pushes, so nothing holds
    /// a floating line down on it.
    bool floats = false;
    /// The stepping of a segment in direction IDIR with the refinement IREFIN.
    SegStep step(int IDIR, int IREFIN) const { return {IDIR, noint, IREFIN, icab, ihalf, atol, zwl}; }
};

/// Data of one segment (CABDAT).
struct SegData {
    int iseg = 0, icrsmt = 0;
    float slgth = 0.0f;
    std::array<float, 4> segdat{};  ///< weight in air, buoyancy, normal and tangential drag factors
    int ieltyp = 0, iel1 = 0, iel2 = 0, nsel = 0, ipeaf = 0, iea = 0, ipelo = 0, ibuoy = 0;
};

// ---- segment data, current look-up and angles
void CABDAT(const LineWork& L, int ISEG, SegData& S, int& IERR, int IUNIT);
void CURV1V2(std::span<const float> ZTAB, std::span<const float> V1TAB, std::span<const float> V2TAB, int NCUR,
             float Z, float& V1, float& V2, int& IERR, int IUNIT);
/// Whether CURV1V2 looks up the first NCUR levels of ZTAB without an error
/// at any height: no two levels in turn are the same.
[[nodiscard]] bool current_lookup_cannot_fail(std::span<const float> ZTAB, int NCUR);
int IQUAD(float A);
void ANGESI(float& A, float& B);
float RADDEG(float A);

// ---- element library
void MLOCAB(float& T1, float& H, float& V, float W, float L, float EA, float& T2, float& H2, float& V2, float& DX,
            float& DZ, float& S);
void CABEL2(float A1, float T, float DL, float QT, float QN, float ALOAD, float EA, float& CHORD, float& ACHORD,
            float& AEND, float& T2, float& S);
void CABEL1(float A1, float T1, float S, float QT, float QNW, float QND, float EA, int ICAB, float& CHORD,
            float& ACHORD, float& AEND, float& T2, float& SSTR, int IZPRT, int IUNIT, int& IERR);
/// Axial stiffness of a segment at tension T: the constant EA (IEA = 1) or the
/// secant T/strain of its force-strain table.  Strain below the first force 0,
/// linear extrapolation above the last.
float secant_ea(int IEA, std::span<const float> easeg, float T, float& EPS);
/// Segment S element by element from angle ANG, stepped as P says; ISETA 1
/// writes the node angles.
void CURSEG(const SegData& S, std::span<const float> easeg, const LineWork& L, float ANG, const SegStep& P,
            int ISETA, NodeView N, float& AOUT, float& SOUT, int& IELF, int IZPRT, int IUNIT, int& IERR);
/// Whether CURSEG computes segment S of line L, stepped as P says, without
/// an error: its data are possible (a length, elements, a positive constant
/// EA) and nothing in its elements can fail (the closed-form element
/// CABEL2, and a current of one level, or of levels that its look-up takes
/// at any height).
[[nodiscard]] bool curseg_cannot_fail(const SegData& S, std::span<const float> easeg, const LineWork& L,
                                      const SegStep& P);
void GRVSEG(const SegData& S, std::span<const float> easeg, float ANG, int IDIR, float ZWL, NodeView N,
            float& AOUT, float& SOUT, int IUNIT, int& IERR);
void CONSEG(float WEFF, int IEA, std::span<const float> easeg, float SSEG, int NSEL, NodeView N, int IDIR,
            int IUNIT, int& IERR);
/// CONSEG's inner nodes one at a time: from the segment's upper end (X0,
/// Z0, tension T0, angle A0) with the effective weight WEFF and the constant
/// EA, node(k) places the node k elements below it, as CONSEG does.
///
/// turn: where the measure DP of the line's direction (against a plane's
/// normal) changes sign along the segment, between its lower end (node LOW,
/// DP there D_LOW >= 0) and its upper end (node TOP, D_TOP < 0): the two
/// neighbouring nodes on either side and their measures, closed in on by
/// halving (AT_HI: the node HI as placed, x, z, tension, angle, where it
/// is an inner one).  Along a segment in the closed form the line's force
/// runs along a straight line in its plane, so the side of the normal it
/// points to changes at most once.
struct ConsegFrom {
    float weff, ea, dl, x0, z0, t0, h0, v0;
    void node(int k, float& X, float& Z, float& T, float& A) const;
    struct Turn {
        int lo, hi;
        float d_lo, d_hi;
        std::array<float, 4> at_hi{};
    };
    template <class Measure>
    Turn turn(int low, float d_low, int top, float d_top, const Measure& dp) const {
        Turn t{low, top, d_low, d_top};
        std::array<float, 4> at{};
        while (t.hi - t.lo > 1) {
            const int mid = t.lo + (t.hi - t.lo) / 2;
            node(top - mid, at[0], at[1], at[2], at[3]);
            const float d = dp(at[3]);
            if (d >= 0.0f) {
                t.lo = mid;
                t.d_lo = d;
            } else {
                t.hi = mid;
                t.d_hi = d;
                t.at_hi = at;
            }
        }
        return t;
    }
};
/// How far from parallel to the seabed (its measure of a direction) the
/// nodes of such a segment must lie for the line between them to count as
/// clear of turning parallel to it: the computed angles lie within a few
/// units in the seventh digit of the closed form's.
inline constexpr float kClearOfParallel = 1.0e-3f;
ConsegFrom conseg_from(float WEFF, float EA, float SSEG, int NSEL, float X0, float Z0, float T0, float A0);
void ELCOOR(float X1, float Z1, float A, float L, float& X2, float& Z2);
// (Inline: the seabed walks call these for every trial angle.)
inline void ANGUV2(float A, std::array<float, 2>& U) { U = {std::cos(A), std::sin(A)}; }
inline float DOTPR2(const std::array<float, 2>& U, const std::array<float, 2>& W) { return U[0] * W[0] + U[1] * W[1]; }
float ANGDIF(float A, float B);

// ---- stiff segments and buoys
void RIGEL2(const SegData& S, NodeView N, float A1, float SSEG, float ALIM, int MAXINT, const LineWork& L, int NSEL,
            int IDIR, float& ALFCO, float& AOUT, int& NIT, float& DALFA, int IZPRT, int IUNIT, int& IERR);
void ADBUOY(const LineWork& L, int IB, float Z, float& T, float& A, int IUNIT, int& IERR);
/// Net vertical load (positive downward, the working copy's sign) of buoy IB
/// at height Z of the computation frame, the end values outside its table;
/// -1 for a bad buoy.
[[nodiscard]] int buoy_force(const LineWork& L, int IB, float Z, float& FB);

// ---- segment-wise computation, bottom contact, the shot
void LINCON_D(const LineWork& L, SegCtl& C, int IZPRT, NodeView N, int& IELF, int& ISEGF, int IUNIT, int& IERR);
/// Whether the bottom contact gives the line's stretched length (C.strlen
/// less the free line below the touch-down point, plus the length laid on
/// the bottom).  A caller that only tries where the line lands (the walks
/// of a search) may leave it out: the free line below the touch-down point
/// is then not computed again where that cannot fail, and C.strlen is left
/// NaN.  The nodes, BOTWRK, IBTEL, BOTLEN and IERR are the same either way.
enum class StretchedLength { wanted, not_wanted };
/// The inner nodes of the touch-down segment that the free shot left out:
/// all placed, or only those from its lower end up to where the line turns
/// below the bottom (the caller places the others, or has them placed).
enum class InnerNodes { all, to_turn };
void BOTTAN_D(const LineWork& L, SegCtl& C, int IZPRT, NodeView N, std::span<float> BOTWRK, int IBTANG, float FRIC,
              float& ALFL, int& IBTEL, float& BOTLEN, int IPRINT, int& IELF, int IUNIT, int& IERR,
              StretchedLength length = StretchedLength::wanted, InnerNodes inner = InnerNodes::all);
/// The stretch lying on a flat bottom from the anchor (node 1) up to node
/// IBTEL, where it carries no tension (none above the share of the upper
/// end's tension at which the bottom contact counts a touch-down as no
/// force), folded back on itself so that the anchor lies at XANCHOR: a slack
/// line on the bottom lies in any shape.  The nodes beyond the fold come
/// back along the nodes before it, their angles reversed.  False, the nodes
/// untouched, where the bottom is not flat (ALFL, the bottom's line angle,
/// not horizontal), the stretch is not slack, or XANCHOR lies beyond its
/// reach on either side of node IBTEL.  SLACK, where given, is the share of
/// the upper end's tension up to which the stretch counts as slack.
bool fold_slack_stretch(const LineWork& L, NodeView N, int IBTEL, float ALFL, float XANCHOR, float slack = 0.0f);
void CABLIN_D(const LineWork& L, ShotReal& RS, int IZPRT, ShotInt& IS, NodeView N, std::span<float> BOTWRK,
              float XSTART, float ZSTART, float TSTAR, float& ASTAR, int IASTAR, float ZSTOP, float& X, int& IELF,
              int& ISEGF, int IPRINT, int IUNIT, int& IERR);
void GRVPOS(const LineWork& L, NodeView N, int IDIR, float ZWL, int IUNIT, int& IERR);
void CURLINO(float CDN, float DIA, float RHO, float SLENG, int NEL, int NCUR, std::span<const float> VCUR1,
             std::span<const float> VCUR2, std::span<const float> ZCUR, const plat::Array2<float>& XNODE, int IARM,
             int& INODE, int IREF, float& FN, float& FM, int IUNIT);
void CURPTNO(float CDA, int NCUR, std::span<const float> VCUR, std::span<const float> ZCUR, float P, float PREF,
             float& FN, float& FM, int IUNIT);

/// Controls of the tension search.
struct FixCtl {
    int iastar = 0;     ///< 1: ASTAR0 starts the first shot
    int nshotx = 30;    ///< shots of the final iteration (1: a single shot)
    float xerlim = 0.01f;
    float tstar0 = 1.0e6f;
    float astar0 = 0.0f;
};
/// End points: X1, Z1 (end 1), X2, Z2 (end 2).
struct EndPoints {
    float x1 = 0.0f, z1 = 0.0f, x2 = 0.0f, z2 = 0.0f;
};
/// After a converged shot from the upper end with bottom contact: when the
/// line passes below the seabed through its end (a span sagging below it
/// above a buoy, or a lifting buoy laid on it), the configuration at the same
/// tension TSTAR in which the line rests on the seabed wherever it would pass
/// below it, in the node arrays, with ASTAR, the stretched length C.strlen,
/// the length on the bottom RS.botlen (all of it) and IS.ibtel (the last
/// touch-down element).  0 when the shot's configuration stands or the new
/// one is found, -12 when none is found (the arrays then hold no
/// configuration).  CONVERGED false: the shot found no configuration with
/// one contact (ASTAR its last angle); 0 only when one resting on the seabed
/// more than once is found.  Its seabed starts through the anchor's depth
/// below XEND (the last shot's end where none is given).
int rest_on_seabed(const LineWork& L, ShotReal& RS, ShotInt& IS, SegCtl& C, NodeView N, std::span<float> BOTWRK,
                   float XSTART, float ZSTART, float TSTAR, float& ASTAR, float ZSTOP, float ZERLIM, bool CONVERGED,
                   std::optional<float> XEND = std::nullopt);
/// Something on the line lifts it: a buoy with a net upward force somewhere
/// in its table, or a segment that floats.
[[nodiscard]] bool line_lifts(const LineWork& L);
/// A segment of the line floats (its buoyancy above its weight in air).
[[nodiscard]] bool has_floating_segment(const LineWork& L);

void CABFIX(const LineWork& L, const FixCtl& F, ShotInt& IS, ShotReal& RS, NodeView N, std::span<float> BOTWRK,
            const EndPoints& B, int IPRINT, int IUNIT, int& IERR);

/// What the catenary routines keep from one call to the next: the line's
/// working data and the scratch of the touch-down search, allocated once, and
/// the memos of the element solutions.  A memo holds the bits of its inputs
/// beside its results, so a fresh one costs a recomputation and never changes
/// a result.  The run's reset makes it CatenaryState{}.
struct CatenaryState {
    LineWork line;  ///< LICON1's working data, cleared on every call
    std::vector<float> bottom_x, bottom_t, bottom_a;  ///< BOTTAN: the free line's nodes below the touch-down point
    /// MLOCAB: the last end force and its hypotenuse.
    struct {
        double h = 0.0, v = 0.0, t1 = 0.0;
    } end_force;
    /// CABEL2: the load direction and end force components of the last start
    /// angle, tension and loads, keyed by the bits of these.
    struct {
        std::array<std::uint32_t, 5> key{};
        bool valid = false;
        float aq = 0.0f, h = 0.0f, v = 0.0f, q = 0.0f;
    } cabel2;
    /// The check of a shot against the seabed: a copy of its node arrays.
    struct Scratch {
        std::vector<float> x, t, a, bw;
    } seabed;
    /// The bottom contact of the last shot from the upper end: the number
    /// of places it rests on the seabed (0 when the shot's own single
    /// touch-down stands; the anchor's stretch and each landing nearer the
    /// upper end otherwise) and the unstretched length of the anchor's
    /// stretch (its part of BOTLEN).
    struct {
        int stretches = 0;
        float first = 0.0f;
    } contact;
    /// Whether LICON1's last configuration was shot from the anchor (its
    /// second try at a distance), not from the fairlead.
    bool from_anchor = false;
    /// Whether LICON1's last configuration is a slack stretch folded to its
    /// distance (fold_slack_stretch).
    bool folded = false;
    /// Whether LICON1's last call refused its distance as lying outside the
    /// line's characteristic (its refusal names the table's range).
    bool outside = false;
    /// CURSEG: the last load angle, its sine and its cosine.
    struct {
        float aload = 0.0f, sa = 0.0f, ca = 1.0f;
    } load_angle;
    /// The solves of lines resting on the seabed more than once made in the
    /// run (seabed_kept.cpp), by the hash of what each read: what it read, its
    /// status and what it left.
    struct RestingSolve {
        std::vector<std::uint32_t> read;
        int status = 0;
        std::vector<float> x, t, a, bw;  ///< the node arrays and BOTWRK as it left them
        ShotReal rs;
        ShotInt is;
        SegCtl c;
        float astar = 0.0f;
        int stretches = 0;
        float first = 0.0f;
    };
    std::unordered_map<std::uint64_t, std::vector<RestingSolve>> resting;
    std::size_t resting_count = 0;  ///< the solves made (kept) in the run
    std::size_t resting_words = 0;  ///< what those kept hold, in words of four bytes
};
extern CatenaryState g_catenary;

}  // namespace cat
}  // namespace linestatics
