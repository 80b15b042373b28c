// Catenary configuration of a line: the entry LICON1 and the shooting in
// tension CABFIX.
#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>

#include "frame/dvkerr.hpp"
#include "frame/geom.hpp"
#include "linestatics/catenary/catenary.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "model/moorsys.hpp"
#include "model/run.hpp"

namespace linestatics {

namespace fio = plat::fio;

namespace cat {

CatenaryState g_catenary;
const bool g_catenary_kept = model::keep_for_run(g_catenary);

namespace {

struct Solution {
    float tstar = 0.0f, astar = 0.0f, xerr = 0.0f;
};

void last_error_lines(int status, int iseg, int iel, int iunit) {
    if (status == -10)
        fio::write(iunit, "(A/A,I6/A,I6)", " LAST ERROR CAUSED BY TOO LOW TENSION", " SEGMENT NUMBER : ", iseg,
                   " ELEMENT NUMBER : ", iel);
    else if (status == -11)
        fio::write(iunit, "(2A/A,I6/A,I6)", " LAST ERROR CAUSED BY EXEEDANCE OF ", "ELEMENT DEFORMATION LIMIT ",
                   " SEGMENT NUMBER : ", iseg, " ELEMENT NUMBER : ", iel);
    else if (status == -12)
        fio::write(iunit, "(A)", " LAST ERROR CAUSED BY NO CONVERGENCE IN Z-ITERATION");
}

}  // namespace

void CABFIX(const LineWork& L, const FixCtl& F, ShotInt& IS, ShotReal& RS, NodeView N, std::span<float> BOTWRK,
            const EndPoints& B, int IPRINT, int IUNIT, int& IERR) {
    const float xerlim = std::fabs(F.xerlim);
    const float tstar0 = std::fabs(F.tstar0);
    const float astar0 = F.astar0;
    int iastar = F.iastar != 0 ? 1 : 0;
    const int nshotx = F.nshotx;
    const int ibtang = IS.ibtang;
    const int idir = IS.idir;
    RS.zerlim = std::fabs(RS.zerlim);
    IERR = 0;
    if (nshotx > 1 && B.x2 <= B.x1) {
        fio::write(IUNIT, "(/A/A/A,G14.6/A,G14.6)", " ***** WARNING FROM ROUTINE CABFIX *****",
                   " ERROR IN HORIZONTAL BOUNDARY CODITIONS, X1 >= X2", " X1 = ", B.x1, " X2 = ", B.x2);
        IERR = -4;
        return;
    }
    if (idir == 1 && ibtang > 0) {
        fio::write(IUNIT, "(/A/A/A,I6/A/A,I6)", " ***** WARNING FROM ROUTINE CABFIX *****",
                   " ERROR IN SPECIFICATION OF SHOOTING DIRECTION.", " WHEN BOTTOM CONTACT IS POSSIBLE, IBTANG= ",
                   ibtang, " SHOOTING MUST START AT END 2,IE. IDIR= -1 ", " SPECIFIED VALUE: IDIR= ", idir);
        IERR = -5;
        return;
    }
    const float xstart = idir == 1 ? B.x1 : B.x2, zstart = idir == 1 ? B.z1 : B.z2;
    const float xstop = idir == 1 ? B.x2 : B.x1, zstop = idir == 1 ? B.z2 : B.z1;
    float tnosol = 0.0f;
    int lasterr = 0, lastseg = 0, lastel = 0;
    float tstar = tstar0, astar = astar0;
    float x = 0.0f, xerr = 0.0f;
    int izprt = 0;
    int shot_status = 0;
    auto shoot = [&]() {
        int ielf = 0, isegf = 0;
        CABLIN_D(L, RS, izprt, IS, N, BOTWRK, xstart, zstart, tstar, astar, iastar, zstop, x, ielf, isegf, IPRINT,
                 IUNIT, shot_status);
        if (shot_status <= -10) {
            lasterr = shot_status;
            lastseg = isegf;
            lastel = ielf;
        }
        xerr = static_cast<float>(idir) * (xstop - x);
        if (IPRINT > 0)
            fio::write(IUNIT, "(A,G14.6,A,G14.6,A,I6/A,G14.6,A,G14.6)", " TSTAR  = ", tstar, "  ASTAR  = ",
                       astar * static_cast<float>(plat::fm::rad_to_deg), " IERR = ", shot_status, " X = ", x, " XERR = ", xerr);
    };
    auto fail_message = [&](int status) {
        if (status == -1) {
            fio::write(IUNIT, "(/A)", " ***** ERROR IN ROUTINE CABFIX *****");
        } else if (status == -2) {
            fio::write(IUNIT, "(/A/2A)", " ***** ERROR IN ROUTINE CABFIX *****", " STOP SOLUTION NOT FOUND FOR GIVEN BOUNDARY",
                       "CONDITIONS");
            fio::write(IUNIT, "(A,G14.6/A,G14.6/A,G14.6/A,G14.6)", " X1 =", xstop, " Z1 =", zstop, " X2 =", xstart,
                       " Z2 =", zstart);
            last_error_lines(lasterr, lastseg, lastel, IUNIT);
        }
    };
    if (IPRINT > 0)
        fio::write(IUNIT, "(/2A/8(A,G14.6/),A,I4)", " KEY PARAMETERS FOR GENERATION OF INTIAL", " CONFIGURATION :",
                   " XSTOP = ", xstop, " ZSTOP = ", zstop, " XSTART = ", xstart, " ZSTART = ", zstart, " XERLIM = ",
                   xerlim, " ZERLIM = ", RS.zerlim, " TSTAR0 = ", tstar0, " ASTAR0 = ", astar0 * static_cast<float>(plat::fm::rad_to_deg),
                   " IASTAR = ", iastar);

    Solution s1, s2, prev;
    int nsol = 0;
    enum class Next { done, stage_b, final_iter } next = Next::stage_b;
    int status = 0;

    // Stage A: stop solutions of decreasing tension.
    {
        if (IPRINT > 0) fio::write(IUNIT, "(/A)", "  STOP SOLUTIONS ,DECREASING TENSION");
        const float dt = tstar0 / 4.0f;
        tstar = tstar0;
        astar = astar0;
        int itx = 1;
        while (true) {
            shoot();
            if (nshotx == 1) {
                status = shot_status;
                next = Next::done;
                break;
            }
            if (shot_status < 0 && shot_status > -10) {
                fail_message(-1);
                IERR = -1;
                return;
            }
            if (shot_status <= -10) {
                tnosol = tstar;
                if (itx == 1) {
                    nsol = 0;
                    next = Next::stage_b;
                } else {
                    nsol = 1;
                    s2 = prev;
                    next = Next::final_iter;
                }
                break;
            }
            if (std::fabs(xerr) <= xerlim) {
                status = 0;
                next = Next::done;
                break;
            }
            if (itx == 20) {
                nsol = 1;
                tnosol = 0.0f;
                s2 = {tstar, astar, xerr};
                next = Next::final_iter;
                break;
            }
            if (xerr > 0.0f) {
                if (itx == 1) {
                    s1 = {tstar, astar, xerr};
                    nsol = 1;
                    next = Next::stage_b;
                } else {
                    s1 = prev;
                    s2 = {tstar, astar, xerr};
                    nsol = 2;
                    tnosol = 0.0f;
                    next = Next::final_iter;
                }
                break;
            }
            prev = {tstar, astar, xerr};
            ++itx;
            if (itx < 5) tstar -= dt;
            else tstar *= 0.5f;
            iastar = 1;
        }
    }

    // Stage B: stop solutions of increasing tension.
    if (next == Next::stage_b) {
        if (IPRINT > 0) fio::write(IUNIT, "(/A)", "  STOP SOLUTIONS ,INCREASING TENSION");
        float ts0 = tstar0, as0 = astar0;
        if (nsol == 1) {
            ts0 = s1.tstar;
            as0 = s1.astar;
            iastar = 1;
        }
        int mode = nsol;
        int itx = 1;
        while (true) {
            if (mode == 0 && itx >= 5) tstar *= 2.0f;
            else tstar += ts0;
            if (mode == 0) astar = as0;
            shoot();
            if (shot_status < 0 && shot_status > -10) {
                fail_message(-1);
                IERR = -1;
                return;
            }
            if (shot_status <= -10) {
                tnosol = tstar;
            } else if (std::fabs(xerr) <= xerlim) {
                status = 0;
                next = Next::done;
                break;
            } else if (mode == 0) {
                if (xerr <= 0.0f) {
                    nsol = 1;
                    s2 = {tstar, astar, xerr};
                    next = Next::final_iter;
                    break;
                }
                s1 = {tstar, astar, xerr};
                iastar = 1;
                mode = 1;
            } else {
                s2 = {tstar, astar, xerr};
                nsol = 2;
                next = Next::final_iter;
                break;
            }
            if (itx >= 20) {
                fail_message(-2);
                IERR = -2;
                return;
            }
            ++itx;
        }
    }

    if (next == Next::final_iter) {
        if (nsol == 2 && ((s2.xerr > s1.xerr && s1.xerr > 0.0f) || (s1.xerr > 0.0f && 0.0f > s2.xerr)))
            std::swap(s1, s2);
        if (IPRINT > 0) {
            fio::write(IUNIT, "(/A)", " STOP SOLUTIONS :");
            if (nsol == 2)
                fio::write(IUNIT, "(6(A,G14.6/))", " XERR1  = ", s1.xerr, " TSTAR1 = ", s1.tstar, " ASTAR1 = ",
                           s1.astar * static_cast<float>(plat::fm::rad_to_deg), " XERR2  = ", s2.xerr, " TSTAR2 = ", s2.tstar, " ASTAR2 = ",
                           s2.astar * static_cast<float>(plat::fm::rad_to_deg));
            else
                fio::write(IUNIT, "(4(A,G14.6/))", " TNOSOL = ", tnosol, " XERR2  = ", s2.xerr, " TSTAR2 = ", s2.tstar,
                           " ASTAR2 = ", s2.astar * static_cast<float>(plat::fm::rad_to_deg));
            fio::write(IUNIT, "(/A)", "  FINAL ITERATION ");
        }
        const float xlim2 = L.smslin / 10000.0f;
        iastar = 1;
        izprt = nsol == 2 ? 1 : 0;
        int itx = 1;
        float prevmiss = std::fabs(s2.xerr);
        Solution last = s2;
        auto failure3 = [&]() {
            fio::write(IUNIT, "(/A/2A)", " ***** ERROR IN ROUTINE CABFIX *****", " INITIAL CONFIGURATION NOT FOUND FOR GIVEN",
                       " BOUNDARY CONDITIONS");
            fio::write(IUNIT, "(A,G14.6/A,G14.6/A,G14.6/A,G14.6/A/3(A,G14.6/))", " X1 = ", xstop, " Z1 = ", zstop,
                       " X2 = ", xstart, " Z2 = ", zstart, " LAST ACCEPTED SOLUTION :", " TENSION AT UPPER END  : ",
                       last.tstar, " ANGLE   AT UPPER END  : ", last.astar * plat::fm::rad_to_deg_f, " X-COORD OF LOWER END  : ",
                       last.xerr);
            last_error_lines(lasterr, lastseg, lastel, IUNIT);
            IERR = -3;
        };
        while (true) {
            if (nsol == 1) {
                tstar = 0.5f * (tnosol + s2.tstar);
                astar = s2.astar;
                if (IPRINT > 0)
                    fio::write(IUNIT, "(A,I3/A,G14.6,A,G14.6,A,G14.6)", " NSOL = ", nsol, " TNOSOL= ", tnosol,
                               "  TSTAR2 = ", s2.tstar, " TSTAR = ", tstar);
            } else {
                if (s1.astar * s2.astar < 0.0f) {
                    if (s1.astar < 0.0f) s1.astar += plat::fm::two_pi_f;
                    else s2.astar += plat::fm::two_pi_f;
                }
                const float den = s1.xerr - s2.xerr;
                tstar = (s2.tstar * s1.xerr - s2.xerr * s1.tstar) / den;
                float a = (s1.xerr * s2.astar - s2.xerr * s1.astar) / den;
                a = std::fmod(a, plat::fm::two_pi_f);
                if (a > plat::fm::pi_f) a -= plat::fm::two_pi_f;
                else if (a < -plat::fm::pi_f) a += plat::fm::two_pi_f;
                astar = a;
                if (s1.astar > plat::fm::pi_f) s1.astar -= plat::fm::two_pi_f;
                if (s2.astar > plat::fm::pi_f) s2.astar -= plat::fm::two_pi_f;
                if (IPRINT > 0)
                    fio::write(IUNIT, "(A,I3/A,G14.6,A,G14.6,A,G14.6,A,G14.6)", " NSOL = ", nsol, " TSTAR1 = ",
                               s1.tstar, "  ASTAR1 = ", s1.astar * static_cast<float>(plat::fm::rad_to_deg), " TSTAR2 = ", s2.tstar, "  ASTAR2 = ",
                               s2.astar * static_cast<float>(plat::fm::rad_to_deg));
                if (tstar <= tnosol || !std::isfinite(tstar)) {
                    failure3();
                    return;
                }
            }
            shoot();
            bool check_bracket = false;
            if (shot_status < 0 && shot_status > -10) {
                failure3();
                return;
            }
            if (shot_status <= -10) {
                if (nsol == 2) {
                    failure3();
                    return;
                }
                tnosol = tstar;
                check_bracket = true;
            } else {
                last = {tstar, astar, xerr};
                if (std::fabs(xerr) <= xerlim || (prevmiss <= std::fabs(xerr) && std::fabs(xerr) <= xlim2)) {
                    status = 0;
                    break;
                }
                if (itx == nshotx) {
                    fio::write(IUNIT, "(/A/A/A/A,G14.6/A,G14.6/A,I6)", " ***** WARNING FROM ROUTINE CABFIX *****",
                               " SPECIFIED ACCURACY LIMIT IS NOT OBTAINED ", " FOR X-COORDINATE AT UPPER RISER END",
                               " SPECIFIED ERROR LIMIT : ", xerlim, " ERROR                 : ", std::fabs(xerr),
                               " NO OF ITERATIONS      : ", nshotx);
                    status = 1;
                    break;
                }
                if (nsol == 2) {
                    if (s1.xerr * s2.xerr >= 0.0f || s1.xerr * xerr >= 0.0f) s1 = s2;
                    else s1.xerr = s1.xerr * s2.xerr / (s2.xerr + xerr);
                    s2 = last;
                } else if (xerr <= 0.0f) {
                    s2 = last;
                    check_bracket = true;
                } else {
                    s1 = last;
                    nsol = 2;
                    izprt = 1;
                }
            }
            if (check_bracket && (s2.tstar - tnosol <= 1.0e-7f * (tnosol + s2.tstar) || itx == nshotx)) {
                failure3();
                return;
            }
            ++itx;
            prevmiss = std::fabs(xerr);
        }
    }

    // Completion: place the inner nodes that the free shots left out (also
    // after the accuracy warning, so that every node carries a configuration).
    if (L.ncur > 0) {
        IERR = status;
        return;
    }
    if (status <= -10) {
        IERR = status;
        return;
    }
    if (status < 0) {
        fail_message(-1);
        IERR = -1;
        return;
    }
    int ierr = 0;
    GRVPOS(L, N, idir, RS.zwl, IUNIT, ierr);
    if (ierr != 0) {
        fail_message(-1);
        IERR = -1;
        return;
    }
    IERR = status;
}

}  // namespace cat

namespace {

template <class A>
void zero(A& a) {
    std::fill(a.data(), a.data() + a.size(), typename std::remove_reference_t<decltype(*a.data())>{});
}

// The working data of the line: allocated once and cleared on every call (as
// a fresh one would be), so that a solution costs no allocation.
cat::LineWork& work_area() {
    cat::LineWork& w = cat::g_catenary.line;
    w.nseg = w.neatab = w.nmlseg = w.nnel = w.nbuoy = w.ncur = 0;
    w.smslin = 0.0f;
    zero(w.isegd), zero(w.segpr), zero(w.slen), zero(w.ieapt), zero(w.eatab), zero(w.isegl);
    zero(w.buoint), zero(w.buorea), zero(w.zcur), zero(w.vcur1), zero(w.vcur2);
    return w;
}

}  // namespace

void LICON1(int IL, int IBCOND, float DEPTH1, float DEPTH2, int IELMOD, int /*unused*/, int NCUR,
            std::span<const float> ZCUR, std::span<const float> VCUR1, std::span<const float> VCUR2,
            plat::Array2<float>& XNODE, plat::Array1<float>& TNODE, plat::Array1<float>& ANODE,
            plat::Array1<float>& BOTWRK, float& XHOR, float& TTOP, float& THTOP, float& TVTOP, float& SUSLEN,
            float& BOTLEN, float& TLOW, int IDEFA, float& ATOP, int& IBTEL, int IUNIT, int& IERR) {
    using model::MOORSYS;
    IERR = 0;
    const bool il_ok = IL >= 1 && IL <= model::MXLIN;
    const int ic = il_ok ? MOORSYS.lichar(IL) : 0;
    const bool ic_ok = ic >= 1 && ic <= model::MXCHA;
    const int nseg = ic_ok ? MOORSYS.nseg(ic) : 0;
    auto reject = [&](int nnel) {
        const std::string line = fio::format("(A,I5,A,I5,A,I5,A,I5)", " IBCOND = ", IBCOND, "  IDEFA  = ", IDEFA,
                                             "NSEG   = ", nseg, " NNEL   = ", nnel);
        frame::DVKERR("LICON1", 2, line, 1, IUNIT);
        IERR = -1;
    };
    if (IBCOND < 1 || IBCOND > 2 || IDEFA < 0 || IDEFA > 1 || nseg < 1) {
        reject(0);
        return;
    }
    const int iseg1 = MOORSYS.iseg1(ic);
    if (nseg > cat::MXSEGL || iseg1 < 1 || iseg1 + nseg - 1 > model::MXSEG) {
        frame::DVKERR("LICON1", 3,
                      fio::format("(A,I5,A,I5)", " Too many segments in the line, or bad segment index: NSEG = ", nseg,
                                  " ISEG1 = ", iseg1),
                      1, IUNIT);
        IERR = -1;
        return;
    }
    if (NCUR > 30 || static_cast<int>(std::min({ZCUR.size(), VCUR1.size(), VCUR2.size()})) < std::max(NCUR, 0)) {
        frame::DVKERR("LICON1", 4, fio::format("(A,I5)", " Wrong number of current levels: NCUR = ", NCUR), 1, IUNIT);
        IERR = -1;
        return;
    }
    if (IBCOND == 1) XHOR = 200.0f;
    else TTOP = 1000000.0f;

    // Working data of the line, built from MOORSYS.  Everything the shot
    // changes (the signs of the buoy heights, buoy forces and current) lives in
    // this copy, so MOORSYS and the caller's arrays are never touched.
    cat::LineWork& L = work_area();
    L.nseg = nseg;
    int nnel = 0, pos = 1;
    float smslin = 0.0f;
    for (int k = 1; k <= nseg; ++k) {
        const int s = iseg1 + k - 1;
        const int nel = IELMOD == 1 ? 1 : MOORSYS.nel(s);
        L.isegd(1, k) = MOORSYS.ieltyp(s);
        L.isegd(2, k) = nnel + 1;
        L.isegd(3, k) = nnel + nel;
        L.isegd(4, k) = k;
        L.isegd(5, k) = MOORSYS.ibuoy(s);
        nnel += nel;
        const float watfac = MOORSYS.watfac(s);
        const float wair = watfac != 0.0f ? MOORSYS.uwiw(s) / watfac : MOORSYS.uwiw(s);
        L.segpr(1, k) = wair;
        L.segpr(2, k) = wair - MOORSYS.uwiw(s);
        L.segpr(3, k) = 512.5f * MOORSYS.cdn(s) * MOORSYS.dia(s);
        L.segpr(4, k) = 512.5f * MOORSYS.cdl(s) * MOORSYS.dia(s);
        L.slen(k) = MOORSYS.sleng(s);
        smslin += MOORSYS.sleng(s);
        const int nea = MOORSYS.nea(s);
        const float area = plat::fm::quarter_pi_f * MOORSYS.dia(s) * MOORSYS.dia(s);
        L.ieapt(1, k) = pos;
        L.ieapt(2, k) = nea;
        const int need = nea == 1 ? 1 : nea > 1 ? 2 * nea : 0;
        if (nea > model::MXSTS || pos + need - 1 > cat::MXEATB) {
            frame::DVKERR("LICON1", 3, fio::format("(A,I5,A,I5)", " Too many stress-strain values: segment ", s,
                                                   " NEA = ", nea),
                          1, IUNIT);
            IERR = -1;
            return;
        }
        if (nea == 1) {
            L.eatab(pos) = MOORSYS.emod(s) * MOORSYS.emfact(s) * area;
        } else if (nea > 1) {
            for (int j = 1; j <= nea; ++j) {
                L.eatab(pos + j - 1) = MOORSYS.stress(j, s) * MOORSYS.emfact(s) * area;
                L.eatab(pos + nea + j - 1) = MOORSYS.strain(j, s);
            }
        }
        pos += need;
        L.isegl(k) = k;
    }
    L.neatab = pos - 1;
    L.nmlseg = nseg;
    L.nnel = nnel;
    L.smslin = smslin;
    if (nnel < 0) {
        reject(nnel);
        return;
    }
    const int n1 = nnel + 1;
    if (XNODE.extent(1) < 3 || XNODE.extent(2) < n1 || TNODE.extent(1) < n1 || ANODE.extent(1) < n1 ||
        BOTWRK.extent(1) < n1) {
        frame::DVKERR("LICON1", 5, fio::format("(A,I6)", " Node arrays too short for the number of nodes: ", n1), 1,
                      IUNIT);
        IERR = -1;
        return;
    }
    L.nbuoy = std::clamp(model::MOORDIM.nbuoy(), 0, 20);
    for (int b = 1; b <= L.nbuoy; ++b) {
        L.buoint(1, b) = MOORSYS.buoint(1, b);
        L.buoint(2, b) = MOORSYS.buoint(2, b);
        for (int k = 1; k <= 17; ++k) L.buorea(k, b) = MOORSYS.buorea(k, b);
        // The shot's frame has z upward, and it takes a buoy's force as a
        // load in the direction of weight: the heights change sign, and so
        // does the net upward force of the table (a positive value lifts
        // the line, a negative one is a clump weight).
        const int nfz = std::clamp(L.buoint(1, b), 0, 6);
        for (int k = 1; k <= nfz; ++k) {
            L.buorea(k, b) = -L.buorea(k, b);
            L.buorea(nfz + k, b) = -L.buorea(nfz + k, b);
        }
    }
    L.ncur = std::max(NCUR, 0);
    for (int k = 1; k <= L.ncur; ++k) {
        L.zcur(k) = -ZCUR[static_cast<std::size_t>(k - 1)];
        L.vcur1(k) = -VCUR1[static_cast<std::size_t>(k - 1)];
        L.vcur2(k) = VCUR2[static_cast<std::size_t>(k - 1)];
    }

    cat::FixCtl F;
    F.iastar = IDEFA;
    F.nshotx = IBCOND == 1 ? 1 : 30;
    F.xerlim = 0.01f;
    F.tstar0 = TTOP;
    F.astar0 = frame::ANGPI(ATOP + plat::fm::pi_f);
    const int ibotco = std::max(MOORSYS.ibotco(ic), 0);
    auto make_shot = [&](cat::ShotInt& is, cat::ShotReal& rs, int idir) {
        is = cat::ShotInt{};
        is.ibtang = 2 * ibotco;
        is.idir = idir;
        rs = cat::ShotReal{};
        rs.alfl = plat::fm::half_pi_f - MOORSYS.anbot(ic);
        rs.fric = MOORSYS.fric(ic);
    };
    cat::ShotInt is;
    cat::ShotReal rs;
    make_shot(is, rs, -1);
    const cat::EndPoints B{0.0f, -DEPTH1, XHOR, -DEPTH2};
    const cat::NodeView N{XNODE.data(), TNODE.data(), ANODE.data()};
    const std::span<float> bw(BOTWRK.data(), static_cast<std::size_t>(n1));
    int ierr = 0;
    cat::CABFIX(L, F, is, rs, N, bw, B, 0, IUNIT, ierr);
    float d = plat::fm::pi_f;
    if (ierr < 0 && ibotco == 0 && IBCOND == 2) {
        // Try once more, shooting from the lower end.
        make_shot(is, rs, 1);
        F.iastar = 0;
        cat::CABFIX(L, F, is, rs, N, bw, B, 0, IUNIT, ierr);
        d = 0.0f;
    }
    if (ierr < 0) {
        if (ierr > -10) {
            frame::DVKERR("LICON1", 1, std::string(" "), 1, IUNIT);
            IERR = -1;
        } else {
            IERR = ierr;
        }
        return;
    }
    IBTEL = is.ibtel;
    BOTLEN = rs.botlen;
    SUSLEN = rs.strlen - rs.botlen;
    const float xtop = XNODE(1, n1);
    XHOR = xtop - XNODE(1, 1);
    TTOP = TNODE(n1);
    ATOP = frame::ANGPI(d + ANODE(n1));
    THTOP = TTOP * std::sin(ATOP);
    TVTOP = TTOP * std::cos(ATOP);
    TLOW = TNODE(1);
    for (int i = 1; i <= n1; ++i) {
        XNODE(1, i) = xtop - XNODE(1, i);
        XNODE(2, i) = 0.0f;
        XNODE(3, i) = -XNODE(3, i);
        ANODE(i) = frame::ANGPI(d + ANODE(i));
    }
    IERR = ierr;
}

}  // namespace linestatics
