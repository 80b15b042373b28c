// Roots of a function of one variable that may have no value at some of its
// points (it returns NaN there: a configuration, say, that does not exist at
// that value of the unknown).  The line statics take their one-dimensional
// roots here: the stages of a line resting on the seabed more than once, and
// the tension of a line asked for by its horizontal distance.
//
// A bracket is closed by the regula falsi with the Illinois rule: the next
// point is the secant's root between the two ends; an end that stays twice
// running has its value halved, so that the bracket closes from both sides.
// A trial point without a value is replaced by the bracket's midpoint.
//
//     float p = 0.0f;
//     if (plat::roots::close_bracket(f, a, f(a), b, f(b), 1e-4f, 1e-6f, p)) ...   // f(a), f(b) of opposite signs
//     if (plat::roots::find_root(f, lo, hi, p0, f(p0), 1e-4f, 1e-6f, p)) ...       // a bracket sought from p0
//
// In both, P is the last point at which F was evaluated when the root is
// taken from the iteration (the caller's state is then that of P), and the
// start point itself when its value is already within FTOL.
#pragma once

#include <functional>

namespace plat::roots {

/// The function of a root search; NaN where it has no value.
using Function = std::function<float(float)>;

/// A root of F in the bracket [A, B] (either order), FA = F(A) and FB = F(B)
/// of opposite signs: the regula falsi with the Illinois rule, at most 80
/// points.  True, with P, when |F(P)| <= FTOL or the bracket is no wider
/// than PTOL (P is then the last point, whatever its value); false when a
/// point and the midpoint that replaces it both have no value, or when after
/// 80 points F(P) (evaluated once more) is not within 10 FTOL, unless the
/// bracket has closed to two neighbouring numbers between which F changes
/// sign: P is then the one of them where |F| is smaller (F evaluated there
/// last).  FB already within FTOL gives P = B at once.
bool close_bracket(const Function& f, float a, float fa, float b, float fb, float ftol, float ptol, float& p);

/// How find_root()'s scan past gaps takes a halving point inside a stretch
/// that an earlier halving has already closed in through (from a point
/// without a value down to the nearest without one it found): PROBE
/// evaluates F there; HOLD_NONE takes it to have none, so that no gap is
/// probed twice (for a function whose gaps are whole intervals and whose
/// points are dear).
enum class Gaps { probe, hold_none };

/// A root of F in [LO, HI] from P0 (F0 = F(P0)): a bracket is sought from P0
/// outward, in steps doubling from a thousandth of the range, and closed as
/// close_bracket() closes it.  Where F has no value at the start, the nearest
/// point with one starts instead; where it has none on the way out, the edge
/// of its values is closed in on by halving, since the root may lie just
/// before it.  Where that scan finds no change of sign, it goes on past
/// each point without a value inside the range at which it stopped (F may
/// have values again beyond a gap), and a change of sign is closed from the
/// last point with a value before it.  False when no change of sign is
/// found.  With Gaps::hold_none, a search that fails evaluates F last at
/// the point at which the scan ended, as it would with Gaps::probe where the
/// points passed over have no value.
bool find_root(const Function& f, float lo, float hi, float p0, float f0, float ftol, float ptol, float& p,
               Gaps gaps = Gaps::probe);

}  // namespace plat::roots
