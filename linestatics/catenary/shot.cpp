// One shot of the catenary method: from a start point with a trial tension
// and angle the line is computed to its other end, the angle being iterated
// until that end arrives at the stop depth.  With the companions that work on
// finished node arrays.
#include <cmath>

#include "frame/geom.hpp"
#include "linestatics/catenary/catenary.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"

namespace linestatics::cat {

namespace fio = plat::fio;

void CABLIN_D(const LineWork& L, ShotReal& RS, int IZPRT, ShotInt& IS, NodeView N, std::span<float> BOTWRK,
              float XSTART, float ZSTART, float TSTAR, float& ASTAR, int IASTAR, float ZSTOP, float& X, int& IELF,
              int& ISEGF, int IPRINT, int IUNIT, int& IERR) {
    IERR = 0;
    IELF = 0;
    ISEGF = 0;
    if (L.nmlseg < 1 || L.smslin <= 0.0f) {
        fio::write(IUNIT, "(/A/A/A,I6,A,G14.6)", " ** Error in routine CABLIN_D **", " IMPOSSIBLE INPUT PARAMETERS :",
                   " NMLSEG =", L.nmlseg, " SMSLIN = ", L.smslin);
        IERR = -1;
        return;
    }
    if (std::fabs(ZSTART - ZSTOP) > L.smslin) {
        fio::write(IUNIT, "(/A/A/A,G14.6,A,G14.6)", " ** Error in routine CABLIN_D **", " TOO SHORT LINE", " SMSLIN =",
                   L.smslin, " ZSTART-ZSTOP =", ZSTART - ZSTOP);
        IERR = -1;
        return;
    }
    const float zerlim = RS.zerlim;
    const int nshotz = IS.nshotz;
    const int idir = IS.idir;
    const int ibtang = IS.ibtang;
    SegCtl C;
    C.ihalf = IS.ihalf;
    C.maxint = IS.maxint;
    C.noint = IS.noint;
    C.irefin = 0;
    C.icab = IS.icab;
    C.idir = idir;
    C.alim = RS.alim;
    C.zwl = RS.zwl;
    C.atol = RS.atol;
    if (ibtang < 1) IS.ibtel = 0;
    const int nstart = idir == 1 ? 1 : L.nnel + 1;
    const int nstop = idir == 1 ? L.nnel + 1 : 1;
    if (IASTAR != 1) {
        ASTAR = std::acos((ZSTOP - ZSTART) / L.smslin);
        if (idir == -1) ASTAR = -ASTAR;
    }
    N.T(nstart) = TSTAR;
    N.X(nstart) = XSTART;
    N.Z(nstart) = ZSTART;

    float zerr = 0.0f, zerrp = 0.0f, ap = 0.0f, dx1 = 0.0f;
    float al = -1000.0f, ah = 1000.0f, zl = 0.0f, zh = 0.0f;
    bool bracketed = false;
    auto regula_falsi = [&]() {
        zh = zerr;
        float a = al, b = ah;
        ANGESI(a, b);
        ap = ASTAR;
        ASTAR = frame::ANGPI((a * zh - b * zl) / (zh - zl));
    };
    for (int itz = 1; itz <= nshotz; ++itz) {
        if (L.ncur == 0) {
            // Keep the start angle on the side of the vertical that leads to the stop point.
            const int q = IQUAD(ASTAR);
            if (idir == 1) {
                if (q == 3) ASTAR = plat::fm::pi_f - 0.000001f;
                else if (q == 4) ASTAR = 0.000001f;
            } else {
                if (q == 1) ASTAR = -0.000001f;
                else if (q == 2) ASTAR = plat::fm::pi_f + 0.000001f;
            }
        }
        N.A(nstart) = ASTAR;
        int ierr = 0;
        LINCON_D(L, C, IZPRT, N, IELF, ISEGF, IUNIT, ierr);
        if (ierr == 0 && ibtang > 0) {
            int ielf = 0;
            BOTTAN_D(L, C, IZPRT, N, BOTWRK, ibtang, RS.fric, RS.alfl, IS.ibtel, RS.botlen, IPRINT, ielf, IUNIT,
                     ierr);
            if (ierr != 0) IELF = ielf;
        }
        if (ierr != 0) {
            if (ierr <= -10) {
                IERR = ierr;
                return;
            }
            fio::write(IUNIT, "(/A)", " ** Error in routine CABLIN_D **");
            IERR = -1;
            return;
        }
        if (IPRINT > 0 && idir == -1) {
            fio::List pts;
            for (int k = 1; k <= L.nnel + 1; ++k) pts.out(N.X(k)).out(N.Z(k));
            fio::write(37, "(2G14.6)", pts);
            fio::write(37, "(A)", "");
        }
        bool accept = nshotz == 1;
        const float span = N.X(nstop) - N.X(nstart);
        if (!accept && L.ncur > 0) {
            if (itz == 1) {
                dx1 = span;
            } else if (span * dx1 < 0.0f) {
                // The line now runs the other way: halve the angle step.
                float a = ap, b = ASTAR;
                ANGESI(a, b);
                ASTAR = a + 0.5f * (b - a);
                continue;
            }
        }
        if (!accept) {
            zerrp = zerr;
            zerr = N.Z(nstop) - ZSTOP;
            if (IPRINT > 0)
                fio::write(IUNIT, "(A,I4,A,G14.6,A,G14.6,A,G14.6)", " ITZ = ", itz, " Z = ", N.Z(nstop), " ZERR = ", zerr,
                           "  ASTAR = ", ASTAR * static_cast<float>(plat::fm::rad_to_deg));
            accept = std::fabs(zerr) <= zerlim;
        }
        if (!accept && itz >= 3) {
            if (std::fabs(zerrp) <= std::fabs(zerr) && std::fabs(zerr) <= L.smslin / 10000.0f) accept = true;
        }
        if (accept) {
            RS.strlen = C.strlen;
            X = N.X(nstop);
            IERR = 0;
            return;
        }
        if (itz == 1 || (itz == 2 && zerr * zerrp >= 0.0f)) {
            ap = ASTAR;
            ASTAR = frame::ANGPI(ap + std::atan(zerr / span));
        } else if (itz == 2) {
            ah = ASTAR;
            zh = zerr;
            al = ap;
            zl = zerrp;
            ANGESI(al, ah);
            ap = ASTAR;
            ASTAR = frame::ANGPI(0.5f * (al + ah));
            bracketed = true;
        } else {
            if (std::fabs(al - ah) < 0.000001f) {
                if (zl * zh < 0.0f) {
                    RS.strlen = C.strlen;
                    X = N.X(nstop);
                    IERR = 0;
                    return;
                }
                break;  // the bracket closed without a sign change
            }
            if (!bracketed) {
                if (zerr * zerrp >= 0.0f) {
                    float a1 = ASTAR, a2 = ap;
                    ANGESI(a1, a2);
                    ap = ASTAR;
                    ASTAR = frame::ANGPI((a1 * zerrp - a2 * zerr) / (zerrp - zerr));
                } else {
                    ah = ASTAR;
                    al = ap;
                    zl = zerrp;
                    bracketed = true;
                    regula_falsi();
                }
            } else {
                if (zerr * zl >= 0.0f) {
                    zl = zh;
                    al = ah;
                } else {
                    zl = zl * zh / (zh + zerr);
                }
                ah = ASTAR;
                regula_falsi();
            }
        }
        if (itz >= 2 && std::fabs(zerr) <= 2.0f * zerlim) C.irefin = IS.irefin;
    }
    IERR = -12;
    if (IZPRT == 1)
        fio::write(IUNIT, "(/2A/A,I6/A,G14.6/A,G14.6)", " LINE CONFIGURATION COULD NOT BE OBTAINED WITHIN",
                   " SPECIFIED ERROR LIMIT", " NSHOTZ = ", nshotz, " ZERR   = ", zerr, " ZERLIM = ", zerlim);
}

void GRVPOS(const LineWork& L, NodeView N, int IDIR, float ZWL, int IUNIT, int& IERR) {
    IERR = 0;
    for (int j = 1; j <= L.nmlseg; ++j) {
        SegData S;
        int ierr = 0;
        CABDAT(L, L.isegl(j), S, ierr, IUNIT);
        if (ierr == 0 && S.ieltyp != 1 && S.nsel > 1 && N.T(S.iel1 + 1) <= -5.0f) {
            const float w = N.Z(S.iel1) > ZWL ? S.segdat[0] : S.segdat[0] - S.segdat[1];
            const std::span<const float> eas(L.eatab.data() + (S.ipeaf - 1),
                                             static_cast<std::size_t>(S.iea < 2 ? 1 : 2 * S.iea));
            CONSEG(w, S.iea, eas, S.slgth, S.nsel, N.at(S.iel1), IDIR, IUNIT, ierr);
        }
        if (ierr != 0) {
            fio::write(IUNIT, "(/A)", " ** Error in routine GRVPOS **");
            IERR = -1;
            return;
        }
    }
}

void CURLINO(float CDN, float DIA, float RHO, float SLENG, int NEL, int NCUR, std::span<const float> VCUR1,
             std::span<const float> VCUR2, std::span<const float> ZCUR, const plat::Array2<float>& XNODE, int IARM,
             int& INODE, int IREF, float& FN, float& FM, int IUNIT) {
    const float zref = XNODE(IARM, IREF);
    const float dl = SLENG / static_cast<float>(NEL);
    const float dl2 = (dl / 3.0f) * (dl / 3.0f);
    float v1 = 0.0f, v2 = 0.0f;
    if (NCUR == 1) {
        v1 = VCUR1[0];
        v2 = VCUR2[0];
    }
    float sq = 0.0f, sqa = 0.0f;
    for (int e = 1; e <= NEL; ++e) {
        ++INODE;
        const int n = INODE;
        if (n < IREF) continue;
        const float za = XNODE(3, n), zb = XNODE(3, n + 1);
        if (za <= 0.0f && zb <= 0.0f) continue;
        float fs = 1.0f;
        if (za > 0.0f && zb > 0.0f) fs = 1.0f;
        else if (zb > 0.0f) fs = zb / (zb - za);
        else fs = za / (za - zb);
        const float dx = XNODE(1, n + 1) - XNODE(1, n), dz = zb - za;
        const float arm = 0.5f * (XNODE(IARM, n) + XNODE(IARM, n + 1)) - zref;
        if (NCUR > 1) {
            float a1, a2, b1, b2;
            int ierr = 0;
            CURV1V2(ZCUR, VCUR1, VCUR2, NCUR, za > 0.0f ? za : 0.001f, a1, a2, ierr, IUNIT);
            if (ierr == 0) CURV1V2(ZCUR, VCUR1, VCUR2, NCUR, zb > 0.0f ? zb : 0.001f, b1, b2, ierr, IUNIT);
            if (ierr != 0) {
                fio::write(IUNIT, "(/A)", " ** Error in routine CURLINO **");
                return;
            }
            v1 = 0.5f * (a1 + b1);
            v2 = 0.5f * (a2 + b2);
        }
        const float l2 = std::max(dx * dx + dz * dz, dl2);
        const float q = fs * std::sqrt((dx * dx / l2) * v1 * v1 + v2 * v2);
        sq += q;
        sqa += q * arm;
    }
    const float cf = 0.5f * CDN * DIA * RHO * dl * v2;
    FN = cf * sq;
    FM = cf * sqa;
}

void CURPTNO(float CDA, int NCUR, std::span<const float> VCUR, std::span<const float> ZCUR, float P, float PREF,
             float& FN, float& FM, int IUNIT) {
    (void)IUNIT;
    FN = 0.0f;
    FM = 0.0f;
    if (NCUR < 1) return;
    float v = VCUR[0];
    if (NCUR > 1) {
        // Linear interpolation, zero outside the table.
        v = 0.0f;
        for (int k = 1; k < NCUR; ++k) {
            const float za = ZCUR[static_cast<std::size_t>(k - 1)], zb = ZCUR[static_cast<std::size_t>(k)];
            if ((P - za) * (P - zb) <= 0.0f) {
                const float va = VCUR[static_cast<std::size_t>(k - 1)], vb = VCUR[static_cast<std::size_t>(k)];
                v = za == zb ? vb : va + (vb - va) * (P - za) / (zb - za);
                break;
            }
        }
    }
    FN = CDA * v * std::fabs(v);
    FM = FN * (P - PREF);
}

}  // namespace linestatics::cat
