// The finite-element static analysis of a three-dimensional cable system:
// elastic catenary elements between nodes with three translational degrees of
// freedom, loaded by weight, buoyancy and current drag, specified nodal
// forces, point bodies, nonlinear springs on single degrees of freedom and a
// seabed plane; solved by incremental loading with Newton-Raphson equilibrium
// iterations on a banded tangent system.
//
// Axes: x, y horizontal, z upward, the water surface at z = 0.  Node n owns
// the global degrees of freedom 3(n-1)+1..3 (x, y, z).  Units are the
// caller's (the line statics use N and m).  Arrays are 1-based.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <span>

#include "linestatics/line_definition.hpp"
#include "platform/farray.hpp"
#include "model/run.hpp"

namespace linestatics {

/// One finite-element request for one line and where its results go:
/// horizontal distances from the upper end, depths positive downward.
struct CableLineCall {
    const LineDefinition& line;         ///< the line: segments, buoys, bottom, anchor depth, current
    int ibcond = 1;                     ///< 1: force mode (THTOP given); otherwise distance mode (XHOR given)
    float depth2 = 0.0f;                ///< depth of the upper end, m
    plat::Array2<float>& xnode;         ///< out: nodes (3, n): distance from the upper end, transverse, depth, m
    plat::Array1<float>& tnode;         ///< out: node tensions, N
    plat::Array1<float>& anode;         ///< out: node angles from the upward vertical, [0, 2 pi), rad
    plat::Array1<float>& cnode;         ///< out: node friction excess, N
    float& xhor;                        ///< in (distance mode) / out: horizontal distance between the ends, m
    float& ttop;                        ///< out: tension at the upper end, N
    float& thtop;                       ///< in (force mode) / out: horizontal force at the upper end, N
    float& tytop;                       ///< out: transverse force at the upper end, N
    float& tvtop;                       ///< out: vertical force at the upper end, N
    float& suslen;                      ///< out: suspended length, m
    float& botlen;                      ///< out: length on the bottom, m
    float& tlow;                        ///< out: tension at the anchor, N
    int istart = 0;                     ///< 1: start from the previous solution's configuration; 2: continue from it
    float& atop;                        ///< out: angle of the upper-end force above the horizontal, rad
    int& ibtel;                         ///< out: last node on the bottom
    int iunit = 6;                      ///< message unit
    int& ierr;                          ///< out: 0 success, -1 failure found here, else the solution's status
    bool quiet = false;                 ///< no failure message: the caller reports (LICON2_failure())
    bool quick_only = false;            ///< force mode on a bottom rising towards the upper end: where the quick
                                        ///< bottom load transfer fails, no stepwise one (the caller has a cheaper
                                        ///< way to tell whether the line has a configuration there)
    bool alone = false;                 ///< a trial of the caller's search (which is making the line's table): no
                                        ///< retry at small load increments, on a bottom the quick load transfer
                                        ///< only (6 attempts), each solution given up at its first load increment
                                        ///< that does not converge, and in distance mode no search through the
                                        ///< forces of the line's table; in distance mode under a current, started
                                        ///< from the configuration kept, its load taken up from half at once
};

/// Static configuration of a line by the cable finite-element model.
///
/// IBCOND 1: force mode, the horizontal force THTOP at the upper end given;
/// otherwise distance mode, the horizontal distance XHOR given.  The anchor
/// lies at the anchor's depth of the line (line.x3ganc), on the bottom plane
/// of a line with bottom contact; the upper end at DEPTH2.  The line's
/// current: levels at depths z, components in_plane in the plane of the line
/// (positive from the upper end towards the anchor, as for the catenary
/// method) and normal to it.  XNODE(3, n) (distance from the upper end,
/// transverse, depth), TNODE, ANODE (from the upward vertical, [0, 2 pi)),
/// CNODE (friction excess): n >= number of elements + 1.  ISTART 1: start
/// from the configuration of the previous solution.  ISTART 2 (force mode):
/// continue from the previous solution, the next point of a path that the
/// caller steps along: one solution at the final share of the load kept on
/// elements on the bottom, from the previous solution's final configuration
/// in a few load increments, in place of the first solution and the
/// load-transfer steps; the call fails when it does not converge (the caller
/// takes a shorter step).  ATOP: angle of the upper-end
/// force above the horizontal.  IBTEL: last node on the bottom.  SUSLEN:
/// the stretched length of the elements not lying on the bottom; BOTLEN:
/// the unstretched length of those lying on it (both nodes on the bottom),
/// wherever along the line they lie.  IERR 0 success; -1 a failure found
/// here (also when the bottom load-transfer stepping runs out); 1 or
/// another non-zero status of the failed solution.
///
/// On a bottom rising towards the upper end (line.ibotco 1, anbot > 0) the
/// seabed holds the slope's share of the weight of the stretch grounded
/// from the anchor as far as its friction can (HLDFAC of the model), and
/// the tensions returned along that stretch are less by it and by the
/// friction, cut at zero.  In force mode that stretch is returned laid
/// straight along the seabed (span and nodes), where the share of the load
/// the model keeps on an element sagged it between its nodes; and the
/// load-transfer attempts and continued solutions give up at their first
/// load increment that does not converge.
///
/// A distance that the solution from the straight start (or the
/// configuration kept) does not reach, where the line hangs far slacker
/// than its chord (a buoy holding it up), is sought as the line's table was
/// made, where the line has one (line.tables) holding the distance: in
/// force mode from the table's top row down its rows' forces, each solution
/// continued from the one before, to the force whose span is the distance to
/// half a printed centimetre.  The configuration returned is that force
/// mode's (XHOR its span), and the first solution's messages are dropped;
/// where none is found they are written and its status stands.
void LICON2(const CableLineCall& C);

/// What the last call of LICON2 could not do: nothing (it succeeded), build
/// the model (its data or arrays), find the first solution (and its retry),
/// move the load of the elements on the bottom onto their nodes, or add the
/// current.
enum class Licon2Failure { none, model, solution, bottom_transfer, current };
Licon2Failure LICON2_failure();

/// The bottom contact of the last solution of LICON2 (a line with bottom
/// contact): the number of stretches of the line lying on the bottom (1 for
/// a line resting on it from its anchor to one touch-down; more where a buoy
/// lifts the line off between stretches) and the unstretched length of the
/// first, from the anchor (its part of BOTLEN).
struct Licon2Contact {
    int stretches = 0;
    float first = 0.0f;
    /// The current's drag along the seabed on some of the line lying on it
    /// exceeds what its friction holds, or the hanging part pulls what lies
    /// there across the line's plane harder than the friction left holds (a
    /// line with bottom friction under a current): the current drags it
    /// across the seabed.  (Where the friction holds it, the line lies where
    /// it was laid; without friction nothing holds it.)
    bool slides = false;
};
Licon2Contact LICON2_contact();

/// Whether LICON2's last call refused its distance as lying outside the
/// line's characteristic: its refusal names the distances of the table, and
/// the messages of its first solution were not written.
bool LICON2_outside();

/// Forgets the model and the start configuration kept by LICON2 (the next
/// call must be a cold start).  model::reset() does this too.
void LICON2_reset();

/// The configurations that LICON2 keeps for its next call: the start
/// configuration of a warm start (the first solution of its last successful
/// call) and the final configuration without current (the start of a
/// continued one), each not allocated when it keeps none.  A caller that
/// tries configurations which it may discard takes them before, and hands
/// them back with LICON2_restore, so that the next call begins from a
/// configuration it kept.
struct Licon2Kept {
    plat::Array2<double> start, final;
};
Licon2Kept LICON2_kept();
void LICON2_restore(const Licon2Kept& kept);

/// While one lives, LICON2's calls leave no trace: the whole state it keeps
/// from one call to the next (its model, its start configuration and what
/// its last call met) is put back as it was when it was made.  For solutions
/// that only measure, so that the calls after them go on as they would have.
class Licon2Untouched {
public:
    Licon2Untouched();
    ~Licon2Untouched();
    Licon2Untouched(const Licon2Untouched&) = delete;
    Licon2Untouched& operator=(const Licon2Untouched&) = delete;

private:
    struct Saved;
    std::unique_ptr<Saved> saved_;
};

/// Whether the configuration whose nodes are XNODE (as LICON2 returns them:
/// horizontal distances from the upper end, node 1 the anchor) is stretched
/// from its anchor towards the upper end: no node lies behind the node
/// before it (seen from the upper end, farther away), so none behind the
/// anchor either.  A line whose grounded part has slid down a bottom rising
/// towards the upper end past its anchor, or that a current along it pushes
/// towards its anchor harder than the upper end pulls, folds back on itself
/// there: no configuration of the line.
bool LICON2_stretched(const plat::Array2<float>& xnode);

/// Whether a node of the configuration whose nodes are XNODE (as for
/// LICON2_stretched) lies behind its anchor, seen from the upper end: the
/// line folded back past its anchor (slid down a bottom rising towards the
/// upper end, or pushed there by a current).  A line that folds back on
/// itself between its anchor and its upper end (its grounded part slid down
/// a frictionless bottom falling towards the upper end, heaped at the
/// touch-down) is not stretched, yet lies nowhere past its anchor.
bool LICON2_past_anchor(const plat::Array2<float>& xnode);

/// Whether a current may lay LINE folded on its seabed: a current acts on
/// it, it rests on the seabed, and nothing holds what lies there against the
/// current's drag (no friction, on a seabed that does not rise towards the
/// upper end).  The current then drags the grounded line towards and past
/// its anchor, where it lies back, slack, as a chain lies folded on the
/// seabed, over a range of distances at nearly one tension.  (Where the
/// line has friction, the model holds what lies on the seabed against the
/// drag as far as the friction can: LICON2_held.)
bool LICON2_may_fold(const LineDefinition& line);

/// Whether the seabed's friction holds LINE lying on it against a current:
/// a current acts on it, it has bottom contact with friction.  The drag on
/// the line lying on the seabed then loads it only where it exceeds the
/// friction (LICON2_contact().slides says where it does), and the line lies
/// where it was laid, straight along the seabed from its anchor.
bool LICON2_held(const LineDefinition& line);

/// How much shorter than its length the stretch of LINE lying on the seabed
/// from its anchor spans in the configuration whose nodes are XNODE (node 1
/// the anchor): 1 less the ratio of the chord over its elements to their
/// length, 0 where none lies there.  Where the elements find a grounded line
/// at a force too small to stretch it, or a current pushes it to its anchor,
/// they sag between their nodes through the seabed and the stretch gathers
/// into less than its length.
double LICON2_grounded_shortfall(const LineDefinition& line, const plat::Array2<float>& xnode);
/// The shortfall beyond which a grounded stretch is gathered.
inline constexpr double kLicon2Gathered = 0.01;

/// Whether the configuration whose nodes are XNODE lays LINE, held on its
/// seabed by friction against a current (LICON2_held), gathered there: the
/// stretch lying on the seabed from the anchor spans less than its length
/// by more than a hundredth.  Where the current's drag on the hanging part
/// pushes it towards the anchor harder than the upper end pulls, the
/// tension at the touch-down falls to nothing, and the model's elements
/// there sag between their nodes through the seabed; the line, which its
/// friction holds straight where it lies, has no such state (it would heap
/// up at its touch-down).  False for every other line.
bool LICON2_gathered(const LineDefinition& line, const plat::Array2<float>& xnode);

/// Whether the configuration whose nodes are XNODE is one of LINE: stretched
/// from its anchor (LICON2_stretched) and, for a line held on its seabed by
/// friction against a current, not gathered there (LICON2_gathered); or,
/// for a line that a current may lay folded on its seabed (LICON2_may_fold),
/// with its upper end in front of its anchor.
bool LICON2_on_line(const LineDefinition& line, const plat::Array2<float>& xnode);

/// A path of continued solutions (LICON2 in force mode, ISTART 2) from the
/// configuration LICON2 kept, a solution at the horizontal force FROM, to
/// the force TO.  SOLVE(h, last) makes one continued solution at the force h
/// (LAST: h is TO) and returns its status; ACCEPT() tells whether the
/// configuration just solved is one the path may go on from.  A step that
/// one solution does not take is halved and the path goes on from each force
/// reached, the step doubled again after each; it stalls when the steps
/// shrink below FINEST (when given, else a 256th of the first) or after 64
/// solutions.  0 when the solution at TO succeeded (whatever ACCEPT says of
/// it), else -1: LICON2 then keeps the configuration at the last force
/// reached, REACHED (FROM when no step was taken).
int LICON2_path(float from, float to, const std::function<int(float, bool)>& solve,
                const std::function<bool()>& accept, float* reached = nullptr, float finest = 0.0f);

/// Sets the M x N double-precision array A (M*N consecutive values) to zero;
/// nothing when M*N < 1.
void DZERO(std::span<double> A, int M, int N);

namespace fe {

/// The cable-system model, item by item as the analysis receives it.
struct CableModel {
    int IPRINT = 0;                  ///< print level
    int nel = 0;                     ///< elements
    int LDCRS = 6;                   ///< leading dimension of CRSDAT
    int ncur = 0;                    ///< current levels (corrected by the analysis)
    plat::Array1<int> icrsmt;        ///< (nel) cross-section type of each element
    plat::Array2<float> CRSDAT;      ///< (LDCRS, ncrsmt): weight, buoyancy, cdn, cdt per unit length
    plat::Array1<float> ea;          ///< (ncrsmt) axial stiffness
    plat::Array1<float> eleng;       ///< (nel) unstretched element length
    plat::Array1<float> cuxvel, cuyvel, CUZVEL, curlev;  ///< (ncur) current per level
    int LCUR = 0;                    ///< 1 profile, 2 three-component profile, -1 per node, 0 none
    plat::Array2<double> COORD;      ///< (3, nnod) node coordinates
    plat::Array2<int> INODE;         ///< (2, nel) end nodes
    plat::Array1<int> IDOFST;        ///< (NDOF) 0 free, 1 suppressed
    int NDOF = 0, NEQ = 0, NBW = 0;
    int ibot = 0;                    ///< 0 none, 1 springs, 2 flags per increment, 3 two load cases
    std::array<float, 9> BOTDAT{};   ///< point, normal, bostif, contact distance, clutch distance
    int nnod = 0;
    int nsprit = 0, nspri = 0;
    plat::Array2<int> ISPR;          ///< (2, nspri) global dof, spring type
    plat::Array2<int> ISPRTD;        ///< (2, nsprit) points, first position in SPRDAT
    plat::Array1<double> SPRDAT;     ///< forces then coordinates per type
    int nbody = 0, nbtyp = 0;
    int nforc = 0;
    plat::Array1<int> IFORC;         ///< (nforc) loaded global dof
    plat::Array1<double> FORCE;      ///< (nforc)
    plat::Array2<int> IBODY;         ///< (2, nbody) node, body type
    plat::Array2<float> BTYDAT;      ///< (3, nbtyp) weight, buoyancy, drag coefficient
    float RELTOL = 1.0e-16f;
    int inorm = 3;
    float tolnor = 0.0001f;
    plat::Array2<int> ICNTRL{3, 2};    ///< maxit, idiag, incmet per load case
    plat::Array2<float> RCNTRL{5, 2};  ///< cofac, vafac, ipred, pred, astif per load case
    plat::Array2<float> RINC{4, 2};    ///< ds, tolinc, dsmin, dsmax per load case
    int icon = 1;
    plat::Array2<double> ELFORC;     ///< (6, nel) end forces on the element
    plat::Array2<float> ELLOAD;      ///< (3, nel) distributed loads
    int IREDIS = 0;
    plat::Array1<int> IBCEL;         ///< (nel) bottom-contact flags
    float BOTFAC = 1.0f;
    /// Share of the downward load on the nodes grounded from the anchor (a
    /// contiguous stretch in contact with the seabed) that the seabed holds
    /// along its slope, up the slope: its friction holding the line lying
    /// there.  0: none (the seabed bears the normal part only).
    float HLDFAC = 0.0f;
    plat::Array1<double> HLDNOD;     ///< (nnod) the force held along the slope at each node, set with the contact flags
    /// Friction coefficient of the seabed against the current's drag on the
    /// elements lying on it: the drag along the seabed on such an element is
    /// held by friction up to this times the part of its weight the seabed
    /// bears (less what the seabed already holds along its slope, HLDFAC),
    /// and only what exceeds that loads the line.  0: none (the current
    /// carries what lies on the seabed).
    float FRICTN = 0.0f;
    plat::Array1<float> FRCEL;       ///< (nel) the drag per length friction holds on each element, set with the contact flags
    plat::Array1<float> FRCLFT;      ///< (nel) the friction per length left on each element after its drag, with the loads
    /// Elements lying on the seabed whose drag along it exceeded what their
    /// friction holds, at the last computation of the loads: the current
    /// drags them across the seabed.
    int NSLIDE = 0;
    double LATFRC = 0.0;             ///< the force across the line's plane holding its nodes on the seabed (BOTLAT)
    double LATCAP = 0.0;             ///< the friction left on the elements on the seabed after their drag (BOTLAT)
    /// N > 0: the N-th load increment in a row that does not converge ends
    /// the solution there, failed (1: the first that does not); 0: the
    /// increments go on to the last (a later one may still reach the
    /// equilibrium).
    int ISTOP = 0;
    plat::Array1<int> IEQDOF;        ///< (NDOF) equation numbers
    plat::Array1<double> RESVEC;     ///< (NDOF) residual / correction
    plat::Array1<double> BANDK;      ///< (NDOF * NBW) band matrix, leading dimension NEQ
    plat::Array1<double> SCLVEC;     ///< (NDOF) scaled reference vector
    plat::Array1<double> REFVEC;     ///< (NDOF) reference vector of the incremental scaling
    int IUNRES = 0, ISAVE = 0, NSAVE = 0, IERR = 0, IOUT = 0, IRAMP = 0;
};

// ---- equation numbering and band width
void EQNUMB(std::span<const int> IDOFST, int n, std::span<int> IEQDOF, int& NEQ, int& NNEG, int& NFIX);
void BANDWD(std::span<const int> NOD, int nel, std::span<const int> IEQDOF, int nne, int nde, int& NBW);
int ELBAND(std::span<const int> LM, int n);
void ELDOFS(std::span<const int> IEQDOF, std::span<const int> NODES, int nne, int nde, std::span<int> LM);
void ELDOFP(std::span<const int> IEQDOF, std::span<const int> IPNT, std::span<const int> NODES, int nne, int nde,
            std::span<int> LM);
void ADDEK(std::span<const int> LM, int n, int ld, std::span<const double> EK, std::span<double> BANDK);
void ADDEKR(std::span<const int> LM, int n, int ld, std::span<const double> EK, std::span<double> BANDK,
            std::span<const double> RE, std::span<double> R);
void ADDER(std::span<const int> LM, int n, std::span<const double> RE, std::span<double> R);
void ADDNLD(std::span<const int> IEQDOF, std::span<const int> IDOF, std::span<const double> F, int n,
            std::span<double> R);
void ASMEK(std::span<const int> IEQDOF, std::span<const int> NODES, int nne, int nde, int ld,
           std::span<const double> EK, std::span<double> BANDK);
void ASMER(std::span<const int> IEQDOF, std::span<const int> NODES, int nne, int nde, std::span<const double> RE,
           std::span<double> R);

// ---- numerical helpers
/// Symmetric band solver (LDL^T): A n x nbw, column 1 the diagonal, column k
/// the entry k-1 places right of it (leading dimension n); b nrhs columns of
/// n.  MODE 1 factorize, 2 factorize and solve, 3 solve a factorized A, 4
/// forward reduction, 5 scaling and back substitution; a negative MODE also
/// returns the number of negative pivots in MODE.  STATUS 0, -1 arguments,
/// -2 zero pivot, -3 pivot below tol * |original diagonal|.
void BANSOL(std::span<double> A, std::span<double> b, double tol, int n, int nbw, int nrhs, int unit, int& mode,
            int& status);
double VNORM(std::span<const double> x, int n, int type);
void VSCAL(std::span<double> x, int n, double c);
void VADDC(int n, std::span<double> x, double c);
double VMEAN(std::span<const double> x, int n);
void DVCOPY(std::span<const double> x, std::span<double> y, int n);
void CRDUPD(int ndof, std::span<const int> eq, std::span<double> coord, std::span<const double> dx);
float LINIP2(float x1, float y1, float x2, float y2, float x);
float SLOPE2(float x1, float y1, float x2, float y2);
double LINIP8(double x1, double y1, double x2, double y2, double x);
double SLOPE8(double x1, double y1, double x2, double y2);
int BINSR8(std::span<const double> table, int n, double x);

// ---- loads and supports
void CABLOD(CableModel& M);
void ELQLOD(float x1, float x2, float y1, float y2, float z1, float z2, float w, float b, float cdn, float cdt,
            float ux, float uy, float uz, float& qx, float& qy, float& qz);
void CURPR2(const CableModel& M, float z, float& ux, float& uy);
void CURPR3(const CableModel& M, float z, float& ux, float& uy, float& uz);
void PRFIN2(std::span<const float> lev, std::span<const float> c1, std::span<const float> c2, int n, float z,
            float below, float above, int rule_below, int rule_above, float& o1, float& o2);
void PRFIN3(std::span<const float> lev, std::span<const float> c1, std::span<const float> c2,
            std::span<const float> c3, int n, float z, float below, float above, int rule_below, int rule_above,
            float& o1, float& o2, float& o3);
void BOTRED(CableModel& M);
void BOTSPR(CableModel& M, double nx, double ny, double nz, double d, double bostif);
/// The net upward force of the springs on the vertical freedom of node N at
/// its height (a buoy's lift; a clump's weight is negative), 0 without one.
double node_spring_force(const CableModel& M, int n);
/// The along-slope force the seabed holds at each node of the stretch in
/// contact from the anchor (within CONTACT of the plane): HLDFAC times the
/// node's share of the weight of its flagged elements and the weight of a
/// clump hanging on it.  Nothing when HLDFAC is 0.
void BOTHLD(CableModel& M, double nx, double ny, double nz, double d, double contact);
/// Adds the forces of BOTHLD to the load vector, up the slope.
void HLDLOD(CableModel& M);
/// The drag per length that the seabed's friction (FRICTN) holds on each
/// element lying on it (both its nodes within CONTACT of the plane), in
/// FRCEL; 0 elsewhere.  Nothing when FRICTN is 0.
void BOTFRC(CableModel& M, double nx, double ny, double nz, double d, double contact);
/// Holds the nodes lying on the seabed in the line's vertical plane (y = 0),
/// where the line lies as it was laid, against what pulls them across it
/// (the drag on the hanging part, through the line): a spring of the
/// seabed's stiffness (BOTDAT(7)) across the plane at each node of an
/// element whose friction holds its drag (FRCEL, FRCLFT).  The springs'
/// forces go to LATFRC, the friction the elements on the seabed have left
/// after their drag to LATCAP: where the springs take more, the friction
/// cannot hold the line where it lies.  Nothing when FRICTN is 0 or the
/// model has no current.
void BOTLAT(CableModel& M);
void SPRMAT(double k, double ux, double uy, double uz, int n, std::span<double> matrix);
void SPRASM(CableModel& M);
void SPRDOF(CableModel& M, int g, int n, std::span<const double> coords, std::span<const double> forces);
void TABIN8(std::span<const double> coords, std::span<const double> forces, int n, double x, double& value,
            double& slope);
void BODLOD(CableModel& M);
void BODFOR(float ux, float uy, float uz, float w, float b, float cd, float z, float& fx, float& fy, float& fz);

// ---- the cable element
void CABSK3(CableModel& M, int kstiff, int kres, int kforce, int unit, int& IERR);
/// One cable element: the distributed load per unit length (qx, qy, qz), the
/// coordinates of its two ends, its unstretched length L0 and its axial
/// stiffness EA.
struct CableElement {
    std::array<double, 3> q{};
    std::array<double, 3> end1{}, end2{};
    double L0 = 0.0, EA = 0.0;
};
/// The end forces of an element and, when MATRIX is not 0, its 6x6 stiffness
/// Ke (column-major in x1, y1, z1, x2, y2, z2).  F holds the forces on end 1
/// then on end 2.  STATUS 0; -1 for a slack element without distributed load
/// or an element whose local equations fail (reported on UNIT when > 0).
void CAST3D(const CableElement& el, int matrix, double RELTOL, std::array<double, 36>& Ke, std::array<double, 6>& F,
            int unit, int& status);
void LOCSYS(double qx, double qy, double qz, double x1, double y1, double z1, double x2, double y2, double z2,
            std::array<double, 3>& e1, std::array<double, 3>& e2, std::array<double, 3>& e3, double& w, double& X,
            double& Z);
void LOCAFX(double w, double L0, double EA, double& X, double Z, double RELTOL, int matrix, double& TX1,
            double& TZ1, double& TX2, double& TZ2, std::array<double, 4>& K, int unit, int& status);
void ELSTRT(double q, double L0, double EA, double c, double& T);
void CATEQ(double TX1, double TZ1, double w, double L0, double EA, double& TX2, double& TZ2, double& Xc, double& Zc);
void CATFLX(double w, double L0, double EA, double X, double TX1, double TZ1, double TX2, double TZ2, double& f11,
            double& f12, double& f21, double& f22);

// ---- incremental solution, analysis, model services
void CABSOL(CableModel& M, int lc, int& nstored);
void BCAFE3(CableModel& M, float tol, int control, int ipred, float cofac, float vafac, float pred, float& astif,
            int& maxit, int icon, int intermediate, int iterunit, int& IERR);
float ARTSTF(float cofac, float vafac, float pred, int ipred, int it, int maxit, float astif);
double RAMPE8(double x, double c, double p);
void BRAX_CASANA(CableModel& M);
void CABINP(const CableModel& M, int nlin, int nlino, std::span<const int> line_nodes,
            std::span<const int> line_elements, int printout, int generated, int unit);
double PLNDST(double nx, double ny, double nz, double d, double x, double y, double z);
void BOTCON(CableModel& M, double nx, double ny, double nz, double d, double contact);
void CABPRE(const CableModel& M, int s1, int s2, int s3, int unit);
void CABPRN(const CableModel& M, int unit);
void PRTEFO(const CableModel& M, int unit);
void PRTELQ(const CableModel& M, int unit);

}  // namespace fe
}  // namespace linestatics
