// Incremental loading and Newton-Raphson equilibrium iteration of one load
// case of the cable-system analysis.
#include <algorithm>
#include <cmath>

#include "linestatics/cablefe/cablefe.hpp"
#include "frame/dvkerr.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "model/run.hpp"

namespace linestatics::fe {

namespace fio = plat::fio;

namespace {

// Kept from one call of CABSOL to the next: the increment sizes, the
// convergence-control values and the bottom plane.
struct CabsolState {
    // Step sizes are fractions of the load still to be removed. CABSOL replaces them from RINC for
    // incmet 1 and 2; the others run a single increment that ends at s = 0 whatever ds holds.
    float ds = 0.05f, dsmin = 0.01f, dsmax = 0.25f;
    int ipred = 3;
    // These five are overwritten by a load case only when its idiag is above zero, apart from the
    // ramp of cofac. A negative astif tells BCAFE3 to derive the value from the matrix, and the
    // result stays here for later increments.
    float cofac = 0.0f, vafac = 0.0f, pred = 0.0f, astif = -1.0f;
    std::array<double, 4> plane{};
};
CabsolState g_cabsol;
const bool g_cabsol_kept = model::keep_for_run(g_cabsol);

// Returns the plane through the point BOTDAT[0..2] with normal BOTDAT[3..5] as (nx, ny, nz, d),
// where d makes n.x + d zero on the plane. With normal (0, 0, 1) and a point at z = -100, d is
// 100, and a node at z = -90 gives 10.
std::array<double, 4> bottom_plane(const CableModel& M) {
    const double nx = M.BOTDAT[3], ny = M.BOTDAT[4], nz = M.BOTDAT[5];
    return {nx, ny, nz, -(nx * M.BOTDAT[0] + ny * M.BOTDAT[1] + nz * M.BOTDAT[2])};
}

void write_state(const CableModel& M, int unit) { fio::write_unf(unit, M.COORD, M.ELLOAD, M.ELFORC); }

}  // namespace

// Exponential ramp from c at x = 0 to 1 at x = 1 for positive p, clamped to 0..1. The shift a is
// what makes the value at x = 0 equal c, so c must not be 1. For c = 0, p = 1 and x = 0.5 it gives
// (1 - 1.6487) / (1 - 2.7183), about 0.378.
double RAMPE8(double x, double c, double p) {
    const double em1 = 1.7182817459106445, e = 2.7182817459106445;
    const double a = 1.0 - em1 * c / (1.0 - c);
    return std::min(1.0, std::max(0.0, (a - std::exp(std::pow(x, p))) / (a - e)));
}

// Returns the stiffness to be added in iteration it: a constant share cofac and a share vafac that
// fades with the iterations, both scaled by astif. The first iteration takes vafac in full. With
// pred = 2, iteration 3 takes 1/9 of it for ipred 1 (it to the power -pred) and 1/8 for ipred 2
// (pred to the power -it).
float ARTSTF(float cofac, float vafac, float pred, int ipred, int it, int maxit, float astif) {
    double f = 1.0;
    if (it > 1) {
        if (ipred == 1 || ipred == 2) {
            if (pred <= 0.0f) {
                f = 0.0;
            } else {
                // The logarithm of it to the power pred. From 20 upwards the fading share is set
                // to zero instead of being evaluated.
                const double lp = std::log(static_cast<double>(it)) * std::log(static_cast<double>(pred));
                if (lp < 20.0) f = ipred == 1 ? std::pow(static_cast<double>(it), -static_cast<double>(pred))
                                              : 1.0 / plat::fm::pow(static_cast<double>(pred), it);
                else f = 0.0;
            }
        } else {
            // The remaining choice ramps down with the share of iterations used, so for positive
            // pred the fading part is gone at it = maxit. With pred = 1 it is down to about 0.378
            // halfway.
            const float q = maxit != 0 ? static_cast<float>(it) / static_cast<float>(maxit) : 1.0f;
            f = RAMPE8(1.0 - q, 0.0, pred);
        }
    }
    return static_cast<float>((cofac + vafac * f) * astif);
}

void PRTEFO(const CableModel& M, int unit) {
    fio::write(unit, "(/5X,3A/)", "IEL      FX1       FY1", "       FZ1       FX2", "       FY2       FZ2");
    for (int e = 1; e <= M.nel; ++e)
        fio::write(unit, "(2X,I3,3X,6(2X,G10.4))", e, M.ELFORC(1, e), M.ELFORC(2, e), M.ELFORC(3, e), M.ELFORC(4, e),
                   M.ELFORC(5, e), M.ELFORC(6, e));
}

void PRTELQ(const CableModel& M, int unit) {
    fio::write(unit, "(/5X,A/)", "IEL      QXV       QYV       QZV");
    for (int e = 1; e <= M.nel; ++e)
        fio::write(unit, "(2X,I3,3X,3(2X,G10.4))", e, M.ELLOAD(1, e), M.ELLOAD(2, e), M.ELLOAD(3, e));
}

namespace {
// The heading of BCAFE3's failure.
void bcafe3_error(int unit) {
    frame::error_banner(unit, frame::Banner::routine_mixed, "BCAFE3", {.before = 1, .indent = 5});
}
}  // namespace

// Newton-Raphson iteration at one load level. On entry maxit is the iteration limit, on exit the
// number done, so callers must pass a copy. IERR is 0 when converged, 1 when the limit was reached
// and -1 when an element or the equation solution failed. A limit below 1 assembles once and
// returns without moving a node, leaving the out-of-balance force in RESVEC.
void BCAFE3(CableModel& M, float tol, int control, int ipred, float cofac, float vafac, float pred, float& astif,
            int& maxit, int icon, int intermediate, int iterunit, int& IERR) {
    std::array<double, 4> pl{};
    double bostif = 0.0;
    if (M.ibot > 0) {
        pl = bottom_plane(M);
        bostif = M.BOTDAT[6];
    }
    const std::span<double> res(M.RESVEC.data(), M.RESVEC.size());
    const std::span<double> bandk(M.BANDK.data(), M.BANDK.size());
    const int nmax = std::max(maxit, 1);
    int count = 0;
    double norm = 0.0;
    for (int it = 1; it <= nmax; ++it) {
        // An intermediate increment starts the residual from SCLVEC, the part of the start
        // imbalance that is still held back; the final one starts from zero and so seeks true
        // equilibrium.
        if (intermediate == 1) DVCOPY(std::span<const double>(M.SCLVEC.data(), M.SCLVEC.size()), res, M.NEQ);
        else DZERO(res, M.NEQ, 1);
        DZERO(bandk, M.NEQ, M.NBW);
        CABLOD(M);
        if (M.IREDIS == 1 || M.ibot > 1) BOTRED(M);
        int ierr = 0;
        CABSK3(M, 1, 1, 1, M.IOUT, ierr);
        if (ierr != 0) {
            IERR = -1;
            maxit = count;
            if (M.IPRINT > 0) bcafe3_error(M.IOUT);
            return;
        }
        // Without unknowns nothing can move, but CABSK3 has already filled the element end forces,
        // so the case counts as solved with zero iterations.
        if (M.NEQ == 0) {
            IERR = 0;
            maxit = 0;
            return;
        }
        // The mean is taken before bottom and spring stiffness are added, so it reflects the
        // elements alone. It is formed only in a first iteration with astif not positive; being a
        // reference argument, it then serves the later increments too.
        if (control == 1) {
            if (it == 1 && astif <= 0.0f)
                astif = static_cast<float>(VMEAN(std::span<const double>(M.BANDK.data(), M.BANDK.size()), M.NEQ));
            VADDC(M.NEQ, bandk, ARTSTF(cofac, vafac, pred, ipred, it, maxit, astif));
        }
        if (M.ibot > 0) {
            BOTSPR(M, pl[0], pl[1], pl[2], pl[3], bostif);
            HLDLOD(M);
            BOTLAT(M);
        }
        if (M.nspri > 0) SPRASM(M);
        if (M.nforc > 0)
            ADDNLD(std::span<const int>(M.IEQDOF.data(), M.IEQDOF.size()),
                   std::span<const int>(M.IFORC.data(), M.IFORC.size()),
                   std::span<const double>(M.FORCE.data(), M.FORCE.size()), M.nforc, res);
        if (M.nbody > 0) BODLOD(M);
        ++count;
        // The assemble-only exit must come before BANSOL, which replaces the residual by the
        // correction.
        if (maxit < 1) {
            IERR = 0;
            maxit = count;
            return;
        }
        // Written before the update, one record per iteration, which is why CABSOL can add the
        // iteration count to nstored.
        if (iterunit > 0) write_state(M, iterunit);
        // The force norm has to be taken here: after BANSOL the same array holds the coordinate
        // correction, from which dnorm is formed.
        const double fnorm = VNORM(res, M.NEQ, M.inorm);
        int mode = 2, st = 0;
        BANSOL(bandk, res, static_cast<double>(5.0e-10f), M.NEQ, M.NBW, 1, M.IOUT, mode, st);
        if (st != 0) {
            IERR = -1;
            maxit = count;
            if (M.IPRINT > 0) bcafe3_error(M.IOUT);
            return;
        }
        CRDUPD(M.NDOF, std::span<const int>(M.IEQDOF.data(), M.IEQDOF.size()),
               std::span<double>(M.COORD.data(), M.COORD.size()), res);
        const double dnorm = VNORM(res, M.NEQ, M.inorm);
        if (M.IPRINT >= 1) fio::write(M.IOUT, "(5X,A,I3,A,G10.4,A,G10.4)", "IT=", it, " Fnorm = ", fnorm, " Dnorm = ", dnorm);
        if (M.IPRINT >= 5) {
            CABPRN(M, M.IOUT);
            PRTEFO(M, M.IOUT);
            PRTELQ(M, M.IOUT);
        }
        // The force norm describes the coordinates before the correction just applied, and the
        // displacement norm the correction itself.
        norm = icon == 1 ? dnorm : fnorm;
        if (norm <= tol) {
            IERR = 0;
            maxit = it;
            return;
        }
    }
    // Running out of iterations is not fatal here. The coordinates reached are kept, and CABSOL
    // decides whether to go on.
    IERR = 1;
    if (M.IOUT > 0)
        fio::write(M.IOUT, "(/5X,A/5X,A,I5/5X,A,G10.4/5X,A,G10.4)", "** Warning from routine BCAFE3 **",
                   "Number of iterations ........: ", maxit, "Specified tolerance..........: ", tol,
                   "Obtained accuracy............: ", norm);
}

// Solves load case lc in nincr increments, each starting from the coordinates the previous one
// left. The held-back share s falls from 1 to 0, and only the last increment is iterated to
// tolnor.
void CABSOL(CableModel& M, int lc, int& nstored) {
    CabsolState& K = g_cabsol;
    const int maxit = M.ICNTRL(1, lc), idiag = M.ICNTRL(2, lc), incmet = M.ICNTRL(3, lc);
    const float tolinc = M.RINC(2, lc);
    int nincr = 1;
    if (incmet == 1 || incmet == 2) {
        K.ds = std::min(std::max(M.RINC(1, lc), 0.0001f), 1.0f);
        if (incmet == 1) {
            // Steps that do not divide 1 are made up by the last one. A ds of 0.3 gives 3
            // increments with s = 0.7, 0.4 and then 0 instead of 0.1.
            nincr = plat::fm::nint(1.0f / K.ds);
        } else {
            K.dsmax = std::max(K.ds, M.RINC(4, lc));
            K.dsmin = std::min(K.ds, M.RINC(3, lc));
            // With variable steps this is only an upper bound, counted as if each step had the
            // smallest size.
            nincr = plat::fm::nint(1.0f / K.dsmin);
        }
    }
    // The bottom plane is set up on every call, so that the contact flags
    // never work with a plane left from another model.
    if (M.ibot == 2) K.plane = bottom_plane(M);
    if (M.NEQ == 0 || nincr < 1) nincr = 1;
    int inter = 0;
    float tol = M.tolnor;
    int ierr = 0;
    if (nincr > 1) {
        // Assemble at the start configuration: its out-of-balance force is the
        // reference vector of the incremental scaling, so that the load still
        // to be removed, s, takes the start configuration (s = 1) to the
        // equilibrium (s = 0) through residual(x) = F(x) - s F(start).
        int m0 = 0;
        // The limit m0 = 0 requests the assembly alone, and a0 is a copy so that the kept astif
        // cannot change.
        float a0 = K.astif;
        BCAFE3(M, tol, 0, K.ipred, K.cofac, K.vafac, K.pred, a0, m0, M.icon, 0, 0, ierr);
        DVCOPY(std::span<const double>(M.RESVEC.data(), M.RESVEC.size()),
               std::span<double>(M.REFVEC.data(), M.REFVEC.size()), M.NEQ);
        tol = tolinc;
        inter = 1;
    }
    if (idiag > 0) {
        K.cofac = M.RCNTRL(1, lc);
        K.vafac = M.RCNTRL(2, lc);
        K.ipred = plat::fm::nint(M.RCNTRL(3, lc));
        K.pred = M.RCNTRL(4, lc);
        K.astif = M.RCNTRL(5, lc);
    }
    const float cofac_lc = M.RCNTRL(1, lc);
    const int iterunit = M.ISAVE == 2 ? M.IUNRES : 0;
    nstored = 0;
    int total = 0;
    int stalled = 0;  // load increments in a row that did not converge
    double s = 1.0;
    for (int i = 1; i <= nincr; ++i) {
        if (incmet == 1 && M.IRAMP == 1) {
            // Takes the constant share down linearly to zero at the last increment. With 4
            // increments and a value of 8 it is 6, 4, 2, 0. It acts only in the first idiag
            // increments, where control is 1.
            K.cofac = static_cast<float>(nincr - i) * cofac_lc / static_cast<float>(nincr);
            K.vafac = 0.0f;
        }
        s -= K.ds;
        // Reaching the increment count also ends the loading, so the held-back force is removed in
        // full even if the steps have not added up to 1.
        const bool last = s <= 0.0 || i == nincr;
        if (last) {
            inter = 0;
            tol = M.tolnor;
            s = 0.0;
        } else if (inter == 1) {
            for (int k = 1; k <= M.NEQ; ++k) M.SCLVEC(k) = -s * M.REFVEC(k);
        }
        const int control = i <= idiag ? 1 : 0;
        // The contact flags follow the coordinates reached by the previous increment, so they must
        // be renewed before BCAFE3 starts.
        if (M.ibot == 2) {
            BOTCON(M, K.plane[0], K.plane[1], K.plane[2], K.plane[3], M.BOTDAT[7]);
            BOTHLD(M, K.plane[0], K.plane[1], K.plane[2], K.plane[3], M.BOTDAT[7]);
            BOTFRC(M, K.plane[0], K.plane[1], K.plane[2], K.plane[3], M.BOTDAT[7]);
        }
        if (M.IPRINT > 0)
            fio::write(M.IOUT, "(/5X,A,I3,A,F8.6,A,F8.6/)", "Increment no : ", i, "  Increment : ", K.ds,
                       "  Scaling factor : ", s);
        int its = maxit;
        BCAFE3(M, tol, control, K.ipred, K.cofac, K.vafac, K.pred, K.astif, its, M.icon, inter, iterunit, ierr);
        if (ierr < 0) {
            M.IERR = -1;
            if (M.IOUT >= 1) frame::error_banner(M.IOUT, frame::Banner::routine_mixed, "CABSOL",
                                                 {.before = 1, .indent = 5});
            return;
        }
        total += its;
        // One converged increment resets the count. An ISTOP of zero or less lets the loading
        // continue however many fail to converge.
        stalled = ierr > 0 ? stalled + 1 : 0;
        if (M.ISTOP > 0 && stalled >= M.ISTOP) {
            M.IERR = ierr;
            return;
        }
        if (M.ISAVE == 1) {
            write_state(M, M.IUNRES);
            ++nstored;
        } else if (M.ISAVE == 2) {
            nstored += its;
        }
        if (last) break;
        // Few iterations double the next step and many halve it, within dsmin and dsmax. From 0.05
        // with a maximum of 0.25, quick convergence gives 0.1, 0.2 and 0.25.
        if (incmet == 2) {
            if (its < 3 && K.ds < K.dsmax) K.ds = std::min(2.0f * K.ds, K.dsmax);
            else if (its > 7 && K.ds > K.dsmin) K.ds = std::max(0.5f * K.ds, K.dsmin);
        }
    }
    if (M.IPRINT > 0) fio::write(M.IOUT, "(/5X,A,I4/)", "Total number of iterations : ", total);
    // Only the last increment decides the result, because the earlier ones are just stations on
    // the way to s = 0.
    M.IERR = ierr;
}

}  // namespace linestatics::fe
