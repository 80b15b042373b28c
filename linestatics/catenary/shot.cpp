// One shot of the catenary method: from a start point with a trial tension
// and angle the line is computed to its other end, the angle being iterated
// until that end arrives at the stop depth.  With the companions that work on
// finished node arrays.
#include <algorithm>
#include <cmath>
#include <optional>

#include "frame/geom.hpp"
#include "frame/dvkerr.hpp"
#include "linestatics/catenary/catenary.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"

namespace linestatics::cat {

namespace fio = plat::fio;

namespace {

// The line must be there and reach from the start depth to the stop depth.
bool check_line(const LineWork& L, float ZSTART, float ZSTOP, int IUNIT) {
    if (L.nmlseg < 1 || L.smslin <= 0.0f) {
        frame::error_banner(IUNIT, frame::Banner::routine_mixed, "CABLIN_D", {.before = 1, .indent = 1});
        fio::write(IUNIT, "(A/A,I6,A,G14.6)", " IMPOSSIBLE INPUT PARAMETERS :", " NMLSEG =", L.nmlseg, " SMSLIN = ",
                   L.smslin);
        return false;
    }
    if (std::fabs(ZSTART - ZSTOP) > L.smslin) {
        frame::error_banner(IUNIT, frame::Banner::routine_mixed, "CABLIN_D", {.before = 1, .indent = 1});
        fio::write(IUNIT, "(A/A,G14.6,A,G14.6)", " TOO SHORT LINE", " SMSLIN =", L.smslin, " ZSTART-ZSTOP =",
                   ZSTART - ZSTOP);
        return false;
    }
    return true;
}

// The segment controls of the shot.
SegCtl segment_controls(const ShotInt& IS, const ShotReal& RS) {
    SegCtl C{};
    C.ihalf = IS.ihalf;
    C.maxint = IS.maxint;
    C.noint = IS.noint;
    C.irefin = 0;
    C.icab = IS.icab;
    C.idir = IS.idir;
    C.alim = RS.alim;
    C.zwl = RS.zwl;
    C.atol = RS.atol;
    return C;
}

// The working values of one CABLIN_D call, shared by its steps.
struct AngleShot {
    const LineWork& L;
    ShotReal& RS;
    ShotInt& IS;
    NodeView N;
    int IZPRT = 0, IPRINT = 0, IUNIT = 0;
    float& ASTAR;
    float ZSTOP = 0.0f;
    SegCtl C{};
    int idir = 0, ibtang = 0, nshotz = 0, nstart = 0, nstop = 0;
    float zerlim = 0.0f;
    float zerr = 0.0f, zerrp = 0.0f, ap = 0.0f, dx1 = 0.0f;
    float al = -1000.0f, ah = 1000.0f, zl = 0.0f, zh = 0.0f;  // the bracket of start angles
    bool bracketed = false;

    void regula_falsi() {
        zh = zerr;
        float a = al, b = ah;
        ANGESI(a, b);
        ap = ASTAR;
        const float next = (a * zh - b * zl) / (zh - zl);
        // Two equal misses give no secant: the bracket's middle.
        ASTAR = frame::ANGPI(std::isfinite(next) ? next : 0.5f * (a + b));
    }
};

// Keep the start angle on the side of the vertical that leads to the stop point.
void keep_start_side(float& ASTAR, int idir) {
    const int q = IQUAD(ASTAR);
    if (idir == 1) {
        if (q == 3) ASTAR = plat::fm::pi_f - 0.000001f;
        else if (q == 4) ASTAR = 0.000001f;
    } else {
        if (q == 1) ASTAR = -0.000001f;
        else if (q == 2) ASTAR = plat::fm::pi_f + 0.000001f;
    }
}

// The line computed from the start point at the start angle, with the
// bottom contact.  0, a status of -10 or below, or -1 after the message.
int compute_line(AngleShot& r, std::span<float> BOTWRK, int& IELF, int& ISEGF) {
    int ierr = 0;
    LINCON_D(r.L, r.C, r.IZPRT, r.N, IELF, ISEGF, r.IUNIT, ierr);
    if (ierr == 0 && r.ibtang > 0) {
        int ielf = 0;
        BOTTAN_D(r.L, r.C, r.IZPRT, r.N, BOTWRK, r.ibtang, r.RS.fric, r.RS.alfl, r.IS.ibtel, r.RS.botlen, r.IPRINT,
                 ielf, r.IUNIT, ierr);
        if (ierr != 0) IELF = ielf;
    }
    if (ierr != 0) {
        if (ierr <= -10) return ierr;
        frame::error_banner(r.IUNIT, frame::Banner::routine_mixed, "CABLIN_D", {.before = 1, .indent = 1});
        return -1;
    }
    return 0;
}

void plot_nodes(const LineWork& L, NodeView N) {
    fio::List pts;
    for (int k = 1; k <= L.nnel + 1; ++k) pts.out(N.X(k)).out(N.Z(k));
    fio::write(37, "(2G14.6)", pts);
    fio::write(37, "(A)", "");
}

// Is shot itz at the stop depth?  The miss (zerr) taken, and printed.
bool at_stop_depth(AngleShot& r, int itz) {
    r.zerrp = r.zerr;
    r.zerr = r.N.Z(r.nstop) - r.ZSTOP;
    if (r.IPRINT > 0)
        fio::write(r.IUNIT, "(A,I4,A,G14.6,A,G14.6,A,G14.6)", " ITZ = ", itz, " Z = ", r.N.Z(r.nstop), " ZERR = ", r.zerr,
                   "  ASTAR = ", r.ASTAR * static_cast<float>(plat::fm::rad_to_deg));
    if (std::fabs(r.zerr) <= r.zerlim) return true;
    return !r.RS.strict && itz >= 3 && std::fabs(r.zerrp) <= std::fabs(r.zerr) &&
           std::fabs(r.zerr) <= r.L.smslin / 10000.0f;
}

enum class Turn { again, converged, closed };

// The start angle of the next shot: a step along the slope of the miss, then
// bisection of the first bracket, a secant until a bracket is found, and
// the regula falsi within it.  Converged or closed when the bracket has shrunk
// to nothing (with or without a change of sign).
Turn next_angle(AngleShot& r, int itz, float span) {
    float& ASTAR = r.ASTAR;
    if (itz == 1 || (itz == 2 && r.zerr * r.zerrp >= 0.0f)) {
        r.ap = ASTAR;
        ASTAR = frame::ANGPI(r.ap + std::atan(r.zerr / span));
    } else if (itz == 2) {
        r.ah = ASTAR;
        r.zh = r.zerr;
        r.al = r.ap;
        r.zl = r.zerrp;
        ANGESI(r.al, r.ah);
        r.ap = ASTAR;
        ASTAR = frame::ANGPI(0.5f * (r.al + r.ah));
        r.bracketed = true;
    } else {
        if (std::fabs(r.al - r.ah) < 0.000001f) {
            // A bracket closed on a change of sign holds a root where the
            // depth of the end is continuous in the start angle: the last
            // shot then meets the stop depth as closely as a converged shot
            // does.  Where the depth jumps across the bracket (the line
            // comes to rest on the seabed in another way on either side of
            // it), the last shot ends off the stop depth, its line laid on
            // a seabed that is not there: no configuration.
            if (r.zl * r.zh < 0.0f && std::fabs(r.zerr) <= std::max(r.zerlim, r.L.smslin / 10000.0f))
                return Turn::converged;
            return Turn::closed;  // the bracket closed without a root
        }
        if (!r.bracketed) {
            if (r.zerr * r.zerrp >= 0.0f) {
                float a1 = ASTAR, a2 = r.ap;
                ANGESI(a1, a2);
                // Two shots with the same miss (the start angle held at the
                // vertical on its side) give no secant: the angle has
                // nowhere further to go, and the shot finds no
                // configuration.
                const float next = (a1 * r.zerrp - a2 * r.zerr) / (r.zerrp - r.zerr);
                if (!std::isfinite(next)) return Turn::closed;
                r.ap = ASTAR;
                ASTAR = frame::ANGPI(next);
            } else {
                r.ah = ASTAR;
                r.al = r.ap;
                r.zl = r.zerrp;
                r.bracketed = true;
                r.regula_falsi();
            }
        } else {
            if (r.zerr * r.zl >= 0.0f) {
                r.zl = r.zh;
                r.al = r.ah;
            } else {
                r.zl = r.zl * r.zh / (r.zh + r.zerr);
            }
            r.ah = ASTAR;
            r.regula_falsi();
        }
    }
    return Turn::again;
}

}  // namespace

void CABLIN_D(const LineWork& L, ShotReal& RS, int IZPRT, ShotInt& IS, NodeView N, std::span<float> BOTWRK,
              float XSTART, float ZSTART, float TSTAR, float& ASTAR, int IASTAR, float ZSTOP, float& X, int& IELF,
              int& ISEGF, int IPRINT, int IUNIT, int& IERR) {
    IERR = 0;
    IELF = 0;
    ISEGF = 0;
    if (!check_line(L, ZSTART, ZSTOP, IUNIT)) {
        IERR = -1;
        return;
    }
    AngleShot r{L, RS, IS, N, IZPRT, IPRINT, IUNIT, ASTAR, ZSTOP};
    r.zerlim = RS.zerlim;
    r.nshotz = IS.nshotz;
    r.idir = IS.idir;
    r.ibtang = IS.ibtang;
    const int idir = r.idir;
    r.C = segment_controls(IS, RS);
    g_catenary.contact = {};
    if (r.ibtang < 1) IS.ibtel = 0;
    r.nstart = idir == 1 ? 1 : L.nnel + 1;
    r.nstop = idir == 1 ? L.nnel + 1 : 1;
    if (IASTAR != 1) {
        ASTAR = std::acos((ZSTOP - ZSTART) / L.smslin);
        if (idir == -1) ASTAR = -ASTAR;
    }
    const float astart = ASTAR;  // the first shot's angle
    std::optional<float> xfirst;  // where the first shot's line ended
    N.T(r.nstart) = TSTAR;
    N.X(r.nstart) = XSTART;
    N.Z(r.nstart) = ZSTART;

    // A configuration whose line lying on a slope would slide down it (its
    // tension at the touch-down point too low to hold it where friction
    // cannot), or that lays a floating segment on the seabed, is none: too
    // low tension.
    auto finish = [&]() {
        RS.strlen = r.C.strlen;
        X = N.X(r.nstop);
        IERR = r.C.unheld > 0.0f || r.C.floats ? -10 : 0;
    };
    // A shot that finds no configuration with one contact: a line that
    // something lifts may still rest on the seabed more than once.
    auto rescue = [&]() {
        if (r.nshotz == 1 || idir != -1 || r.ibtang < 1 || !line_lifts(L)) return false;
        // The line resting on the seabed more than once, sought from the
        // fairlead angle ANGLE with its seabed through the anchor's depth
        // below XEND (below the last shot's end where none is given):
        // finished where found.
        const auto rests = [&](float angle, std::optional<float> xend = std::nullopt) {
            ASTAR = angle;
            if (rest_on_seabed(L, RS, IS, r.C, N, BOTWRK, XSTART, ZSTART, TSTAR, ASTAR, ZSTOP, r.zerlim, false,
                               xend) != 0)
                return false;
            finish();
            return true;
        };
        // From the first shot's angle: where the shot failed it may have
        // wandered far from any configuration.
        const float xlast = N.X(r.nstop);
        if (rests(astart)) return true;
        // A start angle handed over from a configuration at another
        // tension may lie far from this one: from the chord's angle, as a
        // first shot starts.
        const float chord = -std::acos((ZSTOP - ZSTART) / L.smslin);
        if (IASTAR == 1 && chord != astart && rests(chord)) return true;
        // The seabed of those searches passes through the anchor's depth
        // below where the last shot ended, which the shots of a failed
        // iteration may have carried far from the anchor: its search on the
        // seabed's offset then starts where no line rests on the seabed
        // more than once, and ends there.  The first shot's line, from the
        // start angle, spans about as far as the configuration sought where
        // its depth at the anchor only jumped (a floating rope held down by
        // a clump on a rising seabed, the clump resting at a kink and the
        // heavy line above it on the seabed too: from 124.6 to 125.9 kN no
        // shot reaches the anchor's depth, and the last ones ended 400 m
        // off the anchor): from the start angle again, the seabed through
        // the anchor's depth below the first shot's end.  (Only without
        // current, which turns the line where no shot's span tells where
        // it rests.)
        if (L.ncur > 0 || !xfirst || !std::isfinite(*xfirst) || *xfirst == xlast) return false;
        return rests(astart, *xfirst);
    };
    // A converged line that would pass below the seabed rests on it there.
    // Only a lift (a buoy) or current can turn a line that descends towards
    // the seabed up again, so only such a line is checked.
    auto settle = [&]() {
        if (r.nshotz != 1 && idir == -1 && r.ibtang > 0 && (L.ncur > 0 || line_lifts(L))) {
            const int st = rest_on_seabed(L, RS, IS, r.C, N, BOTWRK, XSTART, ZSTART, TSTAR, ASTAR, ZSTOP, r.zerlim,
                                          true);
            if (st != 0) {
                IERR = st;
                if (IZPRT == 1)
                    fio::write(IUNIT, "(/A/A)", " LINE CONFIGURATION COULD NOT BE OBTAINED WITH THE LINE",
                               " RESTING ON THE BOTTOM WHERE IT WOULD PASS BELOW IT");
                return;
            }
        }
        finish();
    };
    for (int itz = 1; itz <= r.nshotz; ++itz) {
        if (L.ncur == 0) keep_start_side(ASTAR, idir);
        N.A(r.nstart) = ASTAR;
        const int ierr = compute_line(r, BOTWRK, IELF, ISEGF);
        if (ierr != 0) {
            if (ierr <= -10 && rescue()) return;
            IERR = ierr;
            return;
        }
        if (itz == 1) xfirst = N.X(r.nstop);
        if (IPRINT > 0 && idir == -1) plot_nodes(L, N);
        const float span = N.X(r.nstop) - N.X(r.nstart);
        if (r.nshotz != 1 && L.ncur > 0) {
            if (itz == 1) {
                r.dx1 = span;
            } else if (span * r.dx1 < 0.0f) {
                // The line now runs the other way: halve the angle step.
                float a = r.ap, b = ASTAR;
                ANGESI(a, b);
                ASTAR = a + 0.5f * (b - a);
                continue;
            }
        }
        if (r.nshotz == 1 || at_stop_depth(r, itz)) {
            settle();
            return;
        }
        const Turn t = next_angle(r, itz, span);
        if (t == Turn::converged) {
            settle();
            return;
        }
        if (t == Turn::closed) break;
        if (itz >= 2 && std::fabs(r.zerr) <= 2.0f * r.zerlim) r.C.irefin = IS.irefin;
    }
    if (rescue()) return;
    IERR = -12;
    if (IZPRT == 1)
        fio::write(IUNIT, "(/2A/A,I6/A,G14.6/A,G14.6)", " LINE CONFIGURATION COULD NOT BE OBTAINED WITHIN",
                   " SPECIFIED ERROR LIMIT", " NSHOTZ = ", r.nshotz, " ZERR   = ", r.zerr, " ZERLIM = ", r.zerlim);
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
            frame::error_banner(IUNIT, frame::Banner::routine_mixed, "GRVPOS", {.before = 1, .indent = 1});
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
                frame::error_banner(IUNIT, frame::Banner::routine_mixed, "CURLINO", {.before = 1, .indent = 1});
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
