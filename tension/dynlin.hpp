// Drag linearisation of the line dynamics for the simplified dynamic model:
// the line reduced to one degree of freedom (its geometric motion) coupled to
// the upper end through the elastic stiffness, with the quadratic drag
// replaced by a linear damping iterated to agree with the velocity it
// produces (DYNLIN), and the response of that model for one damping level
// (UMOT).
//
//     std::vector<float> trf(nfre);  float gdampq = 0, upstv = 0;  int ierr = 0;
//     tension::DYNLIN(il, 1025.0f, tens, xhor, angle, nfre, freq, smot, sigma, tz, nseg, nel, ibotco, anbot,
//                     zup, zanc, 5, iseg, rseg, linpty, trf, gdampq, upstv, 6, ierr);
#pragma once

#include <span>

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

/// The transfer function TRF (N/m) from upper-end motion to upper-end
/// tension of line LINENO at the horizontal distance XHOR, for motion in the
/// direction ANGLE (from the horizontal, rad) with the spectrum SMOT over the
/// ascending FREQ, standard deviation SIGMA and mean period TZ.  TENS becomes
/// the tension of the mean configuration.  ISEG(NREC, NSEG) and RSEG(29,
/// NSEG): the segment records, column by column.  ZUP, ZANC: depths of the
/// upper end and the anchor.  GDAMPQ: the quadratic drag coefficient of the
/// geometric motion; UPSTV its velocity standard deviation.  MODEL, when
/// given, receives the reduced model.  IERR 0, or -1 after the error banner
/// on IUNIT: more than MAXFRE frequencies, a failed configuration, a line
/// without positive length or axial stiffness, a reduction without a lever
/// arm or geometric motion, or no convergence in MAXITE evaluations (TRF
/// then not written).
void DYNLIN(int LINENO, float RHO, float& TENS, float XHOR, float ANGLE, int NFRE, std::span<const float> FREQ,
            std::span<const float> SMOT, float SIGMA, float TZ, int NSEG, int NEL, int IBOTCO, float ANBOT, float ZUP,
            float ZANC, int NREC, std::span<const int> ISEG, std::span<const float> RSEG, int LINPTY,
            std::span<float> TRF, float& GDAMPQ, float& UPSTV, int IUNIT, int& IERR, GeometricModel* MODEL = nullptr);

}  // namespace tension
