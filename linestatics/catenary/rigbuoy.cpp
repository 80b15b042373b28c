// Stiff segments (rigid bars in equilibrium) and buoys or clump weights at a
// segment's lower end, for the catenary method.
#include <cmath>

#include "frame/geom.hpp"
#include "frame/dvkerr.hpp"
#include "linestatics/catenary/catenary.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"

namespace linestatics::cat {

namespace fio = plat::fio;

namespace {

// The working values of one RIGEL2 call: a stiff bar hanging from its node
// with tension t1 in direction A1, under weight, buoyancy and current.
struct StiffBar {
    const SegData& S;
    // A1 and the bar angle al are measured from the z axis, so x grows with sin and z with cos. At
    // al = pi the bar hangs straight down.
    float A1 = 0.0f, SSEG = 0.0f;
    int IZPRT = 0, IUNIT = 0;
    // Refers to the caller's counter, so the moment evaluations of the search and of the
    // refinement count against the same MAXINT.
    int& NIT;
    float t1 = 0.0f, z1 = 0.0f;
    float W = 0.0f, w = 0.0f, CN = 0.0f, CT = 0.0f;
    int ncur = 0;
    float V1 = 0.0f, V2 = 0.0f;
    std::span<const float> zc{}, v1c{}, v2c{};
    bool cur_failed = false;
    // While true, a layered current is read again for each trial angle. refine clears it, so that
    // the moment then varies with the angle alone.
    bool stepping = true;

    // The current, averaged over the bar's ends at angle al.
    void update_current(float al) {
        float va1, va2, vb1, vb2;
        int ierr = 0;
        CURV1V2(zc, v1c, v2c, ncur, z1, va1, va2, ierr, IUNIT);
        // The far end's depth depends on the trial angle. If either lookup fails, V1 and V2 keep
        // their former values and cur_failed tells the search to stop.
        if (ierr == 0) CURV1V2(zc, v1c, v2c, ncur, z1 + SSEG * std::cos(al), vb1, vb2, ierr, IUNIT);
        if (ierr != 0) {
            cur_failed = true;
            return;
        }
        V1 = 0.5f * (va1 + vb1);
        V2 = 0.5f * (va2 + vb2);
    }
    // The loads along (ft) and across (fn) the bar at angle al.
    void loads(float al, float& ft, float& fn) const {
        const float sa = std::sin(al), ca = std::cos(al);
        // The products with fabs keep the sign of the current and of sin(al). For a bar hanging
        // straight down (cos = -1) the drag term vanishes and ft = SSEG * w, the full submerged
        // weight.
        ft = SSEG * (CT * V1 * std::fabs(V1) * std::fabs(sa) * sa - w * ca);
        fn = SSEG * (w * sa + CN * V1 * ca * std::sqrt((V1 * ca) * (V1 * ca) + V2 * V2));
    }
    // The moment about the upper node at angle al.
    float moment(float al) {
        ++NIT;
        if (stepping && ncur > 1) update_current(al);
        float ft, fn;
        loads(al, ft, fn);
        // The cross load acts at mid-length, hence the half. The moment is zero where t1 * sin(A1
        // - al) = fn / 2; without cross load the bar simply lines up with the tension.
        return SSEG * (t1 * std::sin(A1 - al) - 0.5f * fn);
    }
    void too_low(int& IERR) const {
        // The code is set whether or not IZPRT asks for the report.
        IERR = -10;
        if (IZPRT == 1) {
            frame::error_banner(IUNIT, frame::Banner::routine_mixed, "RIGEL2", {.before = 1, .indent = 1});
            fio::write(IUNIT, "(A/A)", " TOO LOW TENSION IN STIFF ELEMENT,NO EQULIBRIUM", " POSITION FOUND");
            fio::write(IUNIT, "(7(A,G14.6/))", "Tension at element node 1 , T1    = ", t1,
                       "Force direction at node 1 , AT1   = ", A1 * static_cast<float>(plat::fm::rad_to_deg), "Element length              SSEG  = ",
                       SSEG, "Weight pr. unit length      W     = ", W, "Buoyancy pr. unit length    B     = ",
                       S.segdat[1], "Current speed in line plane V1    = ", V1,
                       "Speed normal to line plane  V2    = ", V2);
        }
    }
};

// Two angles whose moments have opposite signs.
struct Bracket {
    float aa = 0.0f, ma = 0.0f, ab = 0.0f, mb = 0.0f;
};

// Only bracket leads on to refine; done takes alpha as it stands, and the other two end RIGEL2
// with an error.
enum class Search { done, bracket, too_low, current_failed };

// Steps of 10 degrees from alpha, in the direction the moment turns the bar,
// until the moment changes sign (or vanishes, or the iterations run out: the
// search then ends at the last angle reached).
Search step_search(StiffBar& b, int MAXINT, float& alpha, Bracket& k) {
    float m = b.moment(alpha);
    if (b.cur_failed) return Search::current_failed;
    if (m == 0.0f) return Search::done;
    // 0.17453294 is 10 degrees in radians. A positive moment calls for a larger angle, a negative
    // one for a smaller.
    const float step = m < 0.0f ? -0.17453294f : 0.17453294f;
    int nsteps = 0;
    while (true) {
        if (b.NIT >= MAXINT) return Search::done;
        const float an = alpha + step;
        // 36 steps make a full turn without a change of sign. The iteration check above comes
        // first, so too_low needs MAXINT of at least 38: one evaluation at the start, 36 steps,
        // and one still to spare.
        if (++nsteps > 36) return Search::too_low;
        const float mn = b.moment(an);
        if (b.cur_failed) return Search::current_failed;
        if (mn == 0.0f) {
            alpha = an;
            return Search::done;
        }
        if (mn * m < 0.0f) {
            k = {alpha, m, an, mn};
            // alpha moves to the bracket's second end, where the current was last read. refine
            // starts from there with that same current.
            alpha = an;
            return Search::bracket;
        }
        alpha = an;
        m = mn;
    }
}

// The regula falsi within the bracket, at the current of the search.
void refine(StiffBar& b, int MAXINT, float alim, float ALFCO, float& alpha, Bracket k, float& DALFA, int& IERR) {
    b.stepping = false;
    // 20 degrees, twice the width of the first bracket, so that the first pass is not stopped by
    // the test for a shrinking width.
    float dprev = 0.34906587f;
    while (true) {
        const float mm = b.moment(alpha);
        if (mm == 0.0f) break;
        // The new moment has the sign of the kept end, so the root lies between the last two
        // angles and the previous one becomes the kept end.
        if (mm * k.ma >= 0.0f) {
            k.aa = k.ab;
            k.ma = k.mb;
        } else {
            // The kept end stays, but its moment is scaled down so that the next secant moves
            // towards it and that end does not stall. The first pass evaluates the end mb again,
            // so ma is halved: ma = 2, mb = -2 gives 2 * -2 / -4 = 1.
            k.ma = k.ma * k.mb / (mm + k.mb);
        }
        k.ab = alpha;
        k.mb = mm;
        DALFA = std::fabs(k.aa - alpha);
        // Stops when the width no longer shrinks or is within the limit. Equal moments must also
        // stop here, because the secant below divides by their difference.
        if (DALFA >= dprev || DALFA <= alim || mm == k.ma) break;
        if (b.NIT >= MAXINT) {
            IERR = 1;
            fio::write(b.IUNIT, "(/A/A/A)", " ** Warning from routine RIGEL2 **",
                       " NO EQULIBRIUM POSITION FOUND WITHIN SPECIFIED", " ITERATION LIMITS FOR STIFF ELEMENT ");
            fio::write(b.IUNIT, "(A,I6/A,G14.6/A,G14.6)", " Max no of iterations MAXINT = ", MAXINT,
                       " Start value          ALFCO  = ", ALFCO * static_cast<float>(plat::fm::rad_to_deg),
                       " Error limit          ALIM   = ", alim * static_cast<float>(plat::fm::rad_to_deg));
            break;
        }
        dprev = DALFA;
        // The zero of the straight line through both ends. With aa = 0, ma = 1, alpha = 1 and mm =
        // -2 it is 1 / 3.
        alpha = (k.ma * alpha - mm * k.aa) / (k.ma - mm);
    }
}

}  // namespace

void RIGEL2(const SegData& S, NodeView N, float A1, float SSEG, float ALIM, int MAXINT, const LineWork& L, int NSEL,
            int IDIR, float& ALFCO, float& AOUT, int& NIT, float& DALFA, int IZPRT, int IUNIT, int& IERR) {
    IERR = 0;
    NIT = 0;
    DALFA = 0.0f;
    if (SSEG <= 0.0f || NSEL < 1) {
        frame::error_banner(IUNIT, frame::Banner::routine_mixed, "RIGEL2", {.before = 1, .indent = 1});
        fio::write(IUNIT, "(A/A,G14.6/A,I8)", " IMPOSSIBLE INPUT DATA :", " SSEG   = ", SSEG, " NSEL   = ", NSEL);
        IERR = -1;
        return;
    }
    const float dl = SSEG / static_cast<float>(NSEL);
    // kin is the node whose position and tension are already known. With NSEL = 4 and IDIR = -1
    // the walk starts at node 5 and fills 4 down to 1; otherwise it starts at 1 and fills 2 to 5.
    const int kin = IDIR == -1 ? NSEL + 1 : 1;
    const int kstep = IDIR == -1 ? -1 : 1;
    StiffBar b{S, A1, SSEG, IZPRT, IUNIT, NIT};
    b.t1 = N.T(kin);
    b.z1 = N.Z(kin);
    const float t1 = b.t1, z1 = b.z1, x1 = N.X(kin);
    const float alim = std::fabs(ALIM);
    b.W = S.segdat[0];
    b.w = S.segdat[0] - S.segdat[1];
    b.CN = S.segdat[2];
    b.CT = S.segdat[3];
    b.ncur = L.ncur;
    // A single level needs no lookup, and moment reads the current only for more than one level,
    // so the speeds must be set here.
    if (b.ncur == 1) {
        b.V1 = L.vcur1(1);
        b.V2 = L.vcur2(1);
    }
    b.zc = L.current_levels();
    b.v1c = L.current_speeds1();
    b.v2c = L.current_speeds2();

    float alpha = ALFCO;
    // With MAXINT below 1 there is no search, and the caller's ALFCO is used as the bar angle.
    if (MAXINT >= 1) {
        Bracket k;
        const Search s = step_search(b, MAXINT, alpha, k);
        if (s == Search::current_failed) {
            frame::error_banner(IUNIT, frame::Banner::routine_mixed, "RIGEL2", {.before = 1, .indent = 1});
            IERR = -1;
            return;
        }
        if (s == Search::too_low) {
            b.too_low(IERR);
            return;
        }
        if (s == Search::bracket) refine(b, MAXINT, alim, ALFCO, alpha, k, DALFA, IERR);
    }
    // The far end at the bar angle found (after the iteration-limit warning
    // too: the last iterate is carried on).
    float ft, fn;
    b.loads(alpha, ft, fn);
    const float sinb = 0.5f * fn / t1;
    // Written as a negation so that a NaN, as from zero tension and zero cross load, is refused
    // too.
    if (!(std::fabs(sinb) <= 1.0f)) {
        b.too_low(IERR);
        return;
    }
    const float delta = std::asin(sinb);
    ALFCO = frame::ANGPI(alpha);
    const float fa1 = t1 * std::cos(delta);
    const float fa2 = fa1 - ft;
    // Each end carries half the cross load. With t1 = 1000, fn = 600 and ft = 500, fa1 is about
    // 954, fa2 about 454 and t2 = sqrt(300^2 + 454^2), about 544.
    const float t2 = std::sqrt(0.25f * fn * fn + fa2 * fa2);
    if (t2 == 0.0f) {
        IERR = -10;
        if (IZPRT == 1) {
            frame::error_banner(IUNIT, frame::Banner::routine_mixed, "RIGEL2", {.before = 1, .indent = 1});
            fio::write(IUNIT, "(A/A,G14.6/A,G14.6/A,G14.6)", " TOO LOW TENSION IN STIFF ELEMENT",
                       "Tension at element node 1 , T1 = ", t1, "Tension at element node 2 , T2 = ", t2,
                       "Force direction at node 1 , AT1= ", A1 * static_cast<float>(plat::fm::rad_to_deg));
        }
        return;
    }
    AOUT = frame::ANGPI(ALFCO - std::atan2(0.5f * fn, fa2));
    const float sa = std::sin(ALFCO), ca = std::cos(ALFCO);
    for (int j = 1; j <= NSEL; ++j) {
        const int k = kin + j * kstep;
        N.X(k) = x1 + static_cast<float>(j) * dl * sa;
        N.Z(k) = z1 + static_cast<float>(j) * dl * ca;
        // Inner nodes get the axial tension, falling linearly along the bar; the last node gets
        // the full resultant t2.
        N.T(k) = j < NSEL ? fa1 - static_cast<float>(j) * ft / static_cast<float>(NSEL) : t2;
    }
}

int buoy_force(const LineWork& L, int IB, float Z, float& FB) {
    // IB is checked against the table's 20 columns before the read. A column holds nfz levels,
    // then nfz forces, then the current load factor at 2 * nfz + 1, so 17 entries allow 8 levels.
    const int nfz = (IB >= 1 && IB <= 20) ? L.buoint(1, IB) : 0;
    if (IB < 1 || IB > L.nbuoy || nfz < 1 || 2 * nfz + 1 > 17) return -1;
    auto zt = [&](int k) { return L.buorea(k, IB); };
    auto ft = [&](int k) { return L.buorea(nfz + k, IB); };
    FB = ft(1);
    if (nfz == 1) return 0;
    // The levels may be stored rising or falling; outside their range the force of the nearest end
    // level holds.
    const bool rising = zt(nfz) > zt(1);
    const float zlo = rising ? zt(1) : zt(nfz), zhi = rising ? zt(nfz) : zt(1);
    if (Z <= zlo) FB = rising ? ft(1) : ft(nfz);
    else if (Z >= zhi) FB = rising ? ft(nfz) : ft(1);
    else {
        for (int k = 1; k < nfz; ++k) {
            const float za = zt(k), zb = zt(k + 1);
            // The product is zero or negative when Z lies on or between the two levels, in either
            // order. Equal levels are skipped, as they would divide by zero. Levels -100 and 0
            // with forces 500 and 100 give 200 at Z = -25.
            if ((Z - za) * (Z - zb) <= 0.0f && za != zb) {
                FB = ft(k) + (ft(k + 1) - ft(k)) * (Z - za) / (zb - za);
                break;
            }
        }
    }
    return 0;
}

namespace {
// The heading of ADBUOY's reports with the label of the failure.
void adbuoy_error(int iunit, int label) {
    frame::error_banner(iunit, frame::Banner::routine_open, "ADBUOY", {.before = 1, .indent = 1},
                        fio::format("(A,I6)", ", AT  LABEL = ", label));
}
}  // namespace

void ADBUOY(const LineWork& L, int IB, float Z, float& T, float& A, int IUNIT, int& IERR) {
    IERR = 0;
    if (T < 0.0f) {
        adbuoy_error(IUNIT, 10);
        fio::write(IUNIT, "(A,G14.6)", " TOO LOW TENSION , T= ", T);
        IERR = -10;
        return;
    }
    float fb = 0.0f;
    if (buoy_force(L, IB, Z, fb) != 0) {
        adbuoy_error(IUNIT, 100);
        IERR = -1;
        return;
    }
    // Read only after buoy_force has accepted IB and the level count, which keeps the index 2 *
    // nfz + 1 below within the table.
    const int nfz = L.buoint(1, IB);
    float fc = 0.0f;
    if (L.ncur >= 1 && Z <= 0.0f) {
        // A constant profile (one level) holds at every depth.
        float v1 = L.vcur1(1), v2 = L.vcur2(1);
        int ierr = 0;
        if (L.ncur > 1)
            CURV1V2(L.current_levels(), L.current_speeds1(), L.current_speeds2(), L.ncur, Z, v1, v2, ierr, IUNIT);
        if (ierr != 0) {
            adbuoy_error(IUNIT, 200);
            IERR = -1;
            return;
        }
        // The speed of both components times v1 gives the load's part in the line plane, with the
        // sign of v1.
        fc = v1 * L.buorea(2 * nfz + 1, IB) * std::sqrt(v1 * v1 + v2 * v2);
    }
    const float fx = T * std::sin(A) - fc;
    // A positive fb lifts. With T = 1000 straight down and fb = 400, fz is -600, so the line goes
    // on below the buoy with a tension of 600.
    const float fz = T * std::cos(A) + fb;
    T = std::sqrt(fx * fx + fz * fz);
    A = frame::ARCTAN(fx, fz);
}

}  // namespace linestatics::cat
