// The optimum distribution of a required surge force, sway force and yaw
// moment (vessel axes) among weighted thrusters and mooring lines.
//
// Unknowns: two per thruster (azimuth: its x and y thrust; any other type:
// its thrust along its fixed direction, the second unused), one per line
// (its horizontal tension), N = 2 NT + NL in all.  With the 3 x N force
// matrix A, the diagonal weights W and the base distribution x0 the result
// is the weighted minimum-norm solution
//
//     x = x0 + G (F - A x0),   G = W A^T (A W A^T)^-1,
//
// which produces F exactly in every controlled axis.  A set-up builds A, W
// and G; a solve applies G.  The caller keeps the reuse state (the set-up
// flag, G, A and the counts) between a set-up and the solves after it.
//
//     positioning::OptforCounts cnt;
//     int isetup = 0, ist = 0;
//     const positioning::OptforThrusters t{nt, ftmax, ithrty, x, y, w, tforce, tdir};
//     positioning::OPTFOR(6, {}, t, f, mask, {isetup, 2 * nt, g, a, cnt}, {at, wk, x0, xs, p}, ist);
#pragma once

#include <span>

namespace positioning {

/// The unknown count N and the thruster column count 2 NT of the set-up that
/// built a gain matrix, kept with it.
struct OptforCounts {
    int n = 0;
    int n2t = 0;
};

/// Work reals OPTFOR needs for N unknowns with leading dimension LD: the
/// force matrix A (3 N), the transpose (3 LD), weights, base and solution
/// (N each) and the product (3 LD).
constexpr int optfor_work_size(int n, int ld) { return 3 * n + 3 * ld + 3 * n + 3 * ld; }

/// The mooring lines of a distribution: NL lines; direction ALFA (rad,
/// vessel axes), fairlead TPX, TPY (vessel axes, m), weight factor WLIN,
/// base (wanted) tension T0, capacity CAP and flag IFLAG (base = IFLAG T0);
/// out the tensions TLIN.
struct OptforLines {
    int nl = 0;
    std::span<const float> alfa, tpx, tpy, wlin, t0, cap;
    std::span<const int> iflag;
    std::span<float> tlin;
};

/// The thrusters of a distribution: NT thrusters; capacity FTMAX, type
/// ITHRTY (1 azimuth, any other a fixed direction), position TTPX1, TTPX2,
/// weight factor WTHR; out TFORCE and, for azimuth thrusters, TDIR (read for
/// fixed ones).
struct OptforThrusters {
    int nt = 0;
    std::span<const float> ftmax;
    std::span<const int> ithrty;
    std::span<const float> ttpx1, ttpx2, wthr;
    std::span<float> tforce, tdir;
};

/// The set-up kept between a set-up and the solves after it: ISETUP (not 1
/// asks for a set-up; 1 after a successful one, a failed set-up leaves it at
/// 0), G (LD x 3), A (3 x N) and COUNTS.
struct OptforSetup {
    int& isetup;
    int ld = 0;
    std::span<float> g, a;
    OptforCounts& counts;
};

/// Work arrays AT, W, X0, X, P (LD x 3, N, N, N, LD x 3).
struct OptforWork {
    std::span<float> at, w, x0, x, p;
};

/// The force distribution of F (the required surge, sway and yaw moment;
/// MASK: 1 for each balanced axis) among the lines L and the thrusters T.  A
/// thruster of weight factor 0 or less keeps its TFORCE and TDIR.  ISTAT 0;
/// -1 when the units do not span the controlled axes (reported through
/// DVKERR under "OPTFOR" on IUNIT; nothing written).
void OPTFOR(int IUNIT, const OptforLines& L, const OptforThrusters& T, std::span<const float, 3> F,
            std::span<const int, 3> MASK, const OptforSetup& S, const OptforWork& W, int& ISTAT);

}  // namespace positioning
