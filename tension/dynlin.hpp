// Drag linearisation of the line dynamics for the simplified dynamic model:
// the line reduced to one degree of freedom (its geometric motion) coupled to
// the upper end through the elastic stiffness, with the quadratic drag
// replaced by a linear damping iterated to agree with the velocity it
// produces (DYNLIN), and the response of that model for one damping level
// (UMOT).
//
//     std::vector<float> trf(nfre);  float gdampq = 0, upstv = 0;  int ierr = 0;
//     const linestatics::LineDefinition line = linestatics::line_definition(il);   // the caller's, built once
//     const tension::LineMotion m{.line = line, .xhor = xhor, .angle = angle, .nfre = nfre, .freq = freq, ...};
//     tension::DYNLIN(m, plat::fm::water_density_f, tens, trf, gdampq, upstv, 6, ierr);
#pragma once

#include <span>

#include "linestatics/line_definition.hpp"

namespace tension {

/// The largest number of frequencies and of damping evaluations.
inline constexpr int MAXFRE = 500, MAXITE = 300;

/// The reduced model of one line: stiffnesses, generalised masses and the
/// linear damping per unit velocity standard deviation.
struct GeometricModel {
    float clin = 0.0f;  ///< linear damping per unit velocity standard deviation
    float m2 = 0.0f;    ///< tangential generalised mass
    float m1 = 0.0f;    ///< normal generalised mass
    float ke = 0.0f;    ///< elastic stiffness
    float kg = 0.0f;    ///< geometric stiffness
};

/// Response of the geometric motion to the upper-end motion for the damping
/// level V (a velocity standard deviation): per frequency HRE + i HIM =
/// KD / (K + i B w) with B = CLIN V, K = KG + KE and KD = KE - M w^2 (0 where
/// KD <= 0); SV the velocity spectrum w^2 SMOT |H|^2 and UPSTV its standard
/// deviation by the trapezoidal rule (0 for fewer than 2 frequencies).  The
/// effective mass is M = sqrt(M2^2 + M1^2 CF): CF is 1 at the first
/// frequency and, after it, the cosine of the response phase arctan(B w / K)
/// of the frequency itself, so that without damping M = sqrt(M1^2 + M2^2).
void UMOT(const GeometricModel& g, int NFRE, std::span<const float> FREQ, std::span<const float> SMOT, float V,
          float& UPSTV, std::span<float> HRE, std::span<float> HIM, std::span<float> SV);

/// The damping level V at which the geometric motion's velocity standard
/// deviation UPSTV(V) (UMOT) equals V, by regula falsi with the Pegasus
/// modification on f(V) = V - UPSTV(V), started from V0 and -0.01 V0:
/// converged when |f| <= 0.01 |UPSTV| or |f| <= 1e-10.  HRE, HIM, SV: the
/// last response.  NEVAL: the evaluations made.  Returns 0, or -1 after
/// MAXITE evaluations without convergence.
[[nodiscard]] int linearise_drag(const GeometricModel& g, int NFRE, std::span<const float> FREQ,
                                 std::span<const float> SMOT, float V0, float& V, float& UPSTV, std::span<float> HRE,
                                 std::span<float> HIM, std::span<float> SV, int& NEVAL);

/// A line and the motion of its upper end, as the simplified dynamic model
/// and the drag linearisation take them.
struct LineMotion {
    /// The line's definition: its number il, its characteristic's type
    /// linpty, its segments from the anchor up, its bottom contact ibotco and
    /// slope anbot, and the depth of its anchor x3ganc.
    const linestatics::LineDefinition& line;
    float xhor = 0.0f;             ///< horizontal distance between the line ends, m
    float angle = 0.0f;            ///< direction of the motion from the horizontal, rad
    int nfre = 0;                  ///< number of frequencies
    std::span<const float> freq;   ///< the ascending frequencies, rad/s
    std::span<const float> smot;   ///< the spectrum of the upper-end motion
    float sigma = 0.0f;            ///< standard deviation of the motion, m
    float tz = 0.0f;               ///< mean period of the motion, s
    int nel = 0;                   ///< elements of the line
    float zup = 0.0f;              ///< depth of the upper end, m
};

/// The transfer function TRF (N/m) from upper-end motion to upper-end
/// tension of the line M at its horizontal distance, for its motion.  TENS
/// becomes the tension of the mean configuration.  GDAMPQ: the quadratic
/// drag coefficient of the geometric motion; UPSTV its velocity standard
/// deviation.  MODEL, when given, receives the reduced model.  IERR 0, or -1
/// after the error banner on IUNIT: more than MAXFRE frequencies, a failed
/// configuration, a line without positive length or axial stiffness, a
/// reduction without a lever arm or geometric motion, or no convergence in
/// MAXITE evaluations (TRF then not written).
void DYNLIN(const LineMotion& M, float RHO, float& TENS, std::span<float> TRF, float& GDAMPQ, float& UPSTV, int IUNIT,
            int& IERR, GeometricModel* MODEL = nullptr);

}  // namespace tension
