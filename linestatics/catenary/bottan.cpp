// Bottom contact of a catenary line: after a free shot from the upper end has
// reached the anchor's depth, the line is let rest on the sea bottom from the
// touch-down point (where it runs parallel to the bottom) to the anchor.
#include <cmath>
#include <vector>

#include "frame/geom.hpp"
#include "linestatics/catenary/catenary.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"

namespace linestatics::cat {

namespace fio = plat::fio;

namespace {
std::span<const float> seg_ea(const LineWork& L, const SegData& S) {
    return std::span<const float>(L.eatab.data() + (S.ipeaf - 1), static_cast<std::size_t>(S.iea < 2 ? 1 : 2 * S.iea));
}
}  // namespace

void BOTTAN_D(const LineWork& L, SegCtl& C, int IZPRT, NodeView N, std::span<float> BOTWRK, int IBTANG, float FRIC,
              float& ALFL, int& IBTEL, float& BOTLEN, int IPRINT, int& IELF, int IUNIT, int& IERR) {
    auto error_head = [&](int label) {
        fio::write(IUNIT, "(/A,I6)", " ** Error in routine BOTTAN_D **, LABEL = ", label);
    };
    if (L.nmlseg < 1) {
        error_head(7010);
        fio::write(IUNIT, "(A/A,I6)", " IMPOSSIBLE INPUT PARAMETERS :", " NMLSEG =", L.nmlseg);
        IERR = -1;
        return;
    }
    BOTLEN = 0.0f;
    IERR = 0;
    IBTEL = 0;
    IELF = 0;
    const int n1 = L.nnel + 1;
    for (int k = 0; k < n1; ++k) BOTWRK[static_cast<std::size_t>(k)] = 0.0f;
    ALFL = frame::ANGPI(ALFL);
    std::array<float, 2> unorm{};
    ANGUV2(ALFL - plat::fm::half_pi_f, unorm);
    auto dp = [&](float a) {
        std::array<float, 2> u{};
        ANGUV2(a, u);
        return DOTPR2(unorm, u);
    };
    // No contact while the line still descends at the anchor.
    if (dp(N.A(1)) <= 0.0f || N.X(n1) <= N.X(1)) return;

    SegData K;
    int jk = 0;
    int ierr = 0;
    for (int j = 1; j <= L.nmlseg; ++j) {
        SegData S;
        CABDAT(L, L.isegl(j), S, ierr, IUNIT);
        if (ierr != 0) {
            error_head(7000);
            IERR = -1;
            return;
        }
        if (dp(N.A(S.iel2 + 1)) < 0.0f) {
            K = S;
            jk = j;
            break;
        }
    }
    if (jk == 0) return;
    const std::span<const float> eak = seg_ea(L, K);

    // Inner nodes of the touch-down segment, when the free shot left them out.
    if (K.ieltyp != 1 && K.nsel > 1 && N.T(K.iel1 + 1) <= -5.0f) {
        const float weff = N.Z(K.iel1) > C.zwl ? K.segdat[0] : K.segdat[0] - K.segdat[1];
        CONSEG(weff, K.iea, eak, K.slgth, K.nsel, N.at(K.iel1), -1, IUNIT, ierr);
        if (ierr != 0) {
            error_head(7000);
            IERR = -1;
            return;
        }
    }
    // The first node of the segment whose direction turns below the bottom;
    // the products of it and its predecessor are kept for the search below.
    int i = K.iel1;
    float d_before = 0.0f, d_at = 0.0f;
    bool have_before = false, have_at = false;
    while (i <= K.iel2 + 1) {
        const float d = dp(N.A(i));
        if (!(d >= 0.0f)) {
            d_at = d;
            have_at = true;
            break;
        }
        d_before = d;
        have_before = true;
        ++i;
    }
    IBTEL = i - 1;
    if (K.ieltyp == 1) {
        if (IZPRT == 1) {
            error_head(7020);
            fio::write(IUNIT, "(A/A,I6)", " BOTTOM NODE WITHIN A STIFF SEGMENT", " GLOBAL SEGMENT NO: ", K.iseg);
        }
        IERR = -2;
        return;
    }
    const float dl = K.slgth / static_cast<float>(K.nsel);
    const float dlo = have_before ? d_before : dp(N.A(i - 1)), dhi = have_at ? d_at : dp(N.A(i));

    // One element of length s hanging from node i, into a two-node scratch.
    float sx[6], st[2], sa[2];
    const NodeView sv{sx, st, sa};
    float strl = 0.0f, atp = 0.0f;
    auto part_element = [&](float s, float& dpend) {
        sx[3] = N.X(i);
        sx[4] = 0.0f;
        sx[5] = N.Z(i);
        st[1] = N.T(i);
        sa[1] = N.A(i);
        SegData P = K;
        P.slgth = s;
        P.nsel = 1;
        int ielf = 0;
        float aout = 0.0f;
        CURSEG(P, eak, L, N.A(i), -1, C.noint, 0, C.icab, C.ihalf, C.atol, 0, C.zwl, sv, aout, strl, ielf, IZPRT,
               IUNIT, ierr);
        atp = aout;
        dpend = dp(aout);
        return ierr;
    };

    float s = dl * dhi / (dhi - dlo);
    bool found = false;
    float d = 0.0f;
    if (K.ibuoy > 0 && i - 1 == K.iel1) {
        if (part_element(dl, d) != 0) {
            error_head(7000);
            IERR = -1;
            return;
        }
        if (d <= 0.0f) {
            s = dl;
            found = true;
        }
    }
    if (!found) {
        float sa_ = dl, da = dlo, sb = 0.0f, db = dhi;
        float dprev = 0.0f, chg_prev = 0.0f, s_prev = s;
        int ishott = 1;
        if (IPRINT > 2) fio::write(IUNIT, "(A)", " ");
        for (; ishott <= 30; ++ishott) {
            if (part_element(s, d) != 0) {
                error_head(7000);
                IERR = -1;
                return;
            }
            if (IPRINT > 2) fio::write(IUNIT, "(A,I4,A,G14.6,A,G14.6)", "  ITT  = ", ishott, " DP = ", d, "   SET/SEL = ", s / dl);
            const float chg = std::fabs(s - s_prev) / dl;
            if (std::fabs(d) <= 0.0001f || (ishott >= 2 && dprev <= std::fabs(d) && std::fabs(d) <= 0.001f) ||
                (ishott >= 3 && chg >= chg_prev && chg <= 0.001f)) {
                found = true;
                break;
            }
            dprev = std::fabs(d);
            if (ishott >= 2) chg_prev = chg;
            if (d * da > 0.0f) {
                sa_ = sb;
                da = db;
            } else {
                da = da * db / (d + db);
            }
            sb = s;
            db = d;
            s_prev = s;
            s = (sa_ * d - s * da) / (d - da);
            if (!(s <= dl && s > 0.0f)) break;
        }
        if (IPRINT > 2 && ishott > 1) fio::write(IUNIT, "(A)", " ");
        if (!found) {
            error_head(7050);
            fio::write(IUNIT, "(A/A,I6,A,I6,A)", " THE TANGENT POINT IS CALCULATED TO BE IN GLOBAL", " ELEMENT NO : ", i - 1,
                       " IN GLOBAL SEGMENT NO : ", K.iseg, " , ");
            fio::write(IUNIT, "(A/A/A,I6/A,2G14.6/A,2G14.6/A,2G14.6/A,G14.6/A,G14.6)",
                       " BUT NO TANGENT POINT OBTAINED IN THE ITERATION WITHIN", " SPECIFIED ERROR LIMIT",
                       " ISHOTT = ", ishott, " DP  = ", d, s, " DP2 = ", db, sb, " DP1 = ", da, sa_, " ALFL   = ",
                       RADDEG(ALFL), " EPS1   = ", 0.0001f);
            if (K.ibuoy > 0 && i - 1 == K.iel1)
                fio::write(IUNIT, "(2A)", " ERROR IS MOST PROBABLY CAUSED BY NODE COMPONENT", " AT 1. SEGMENT END");
            IERR = -1;
            return;
        }
    }
    const float xtp = sx[0], ztp = sx[2], ttp = st[0];

    // Stretched length of the free line below the touch-down point, each part
    // recomputed from its upper node as the free shot left it.
    // (Scratch kept for the run: the shots call this many times.)
    std::vector<float>& wx = g_catenary.bottom_x;
    std::vector<float>& wt = g_catenary.bottom_t;
    std::vector<float>& wa = g_catenary.bottom_a;
    wx.assign(N.x, N.x + 3 * n1);
    wt.assign(N.t, N.t + n1);
    wa.assign(N.a, N.a + n1);
    const NodeView W{wx.data(), wt.data(), wa.data()};
    float lbot = 0.0f;
    {
        SegData P = K;
        P.nsel = i - K.iel1;
        P.slgth = dl * static_cast<float>(P.nsel);
        int ielf = 0;
        float aout = 0.0f, sl = 0.0f;
        CURSEG(P, eak, L, N.A(i), -1, C.noint, 0, C.icab, C.ihalf, C.atol, 0, C.zwl, W.at(K.iel1), aout, sl, ielf,
               IZPRT, IUNIT, ierr);
        if (ierr != 0) {
            error_head(7000);
            IERR = -1;
            return;
        }
        lbot = sl;
    }
    for (int j = jk - 1; j >= 1; --j) {
        SegData S;
        CABDAT(L, L.isegl(j), S, ierr, IUNIT);
        if (ierr != 0) {
            error_head(7000);
            IERR = -1;
            return;
        }
        if (S.ieltyp == 1) {
            lbot += S.slgth;
            continue;
        }
        const int top = S.iel2 + 1;
        W.X(top) = N.X(top);
        W.Z(top) = N.Z(top);
        W.T(top) = N.T(top);
        W.A(top) = N.A(top);
        int ielf = 0;
        float aout = 0.0f, sl = 0.0f;
        CURSEG(S, seg_ea(L, S), L, N.A(top), -1, C.noint, 0, C.icab, C.ihalf, C.atol, 0, C.zwl, W.at(S.iel1), aout,
               sl, ielf, IZPRT, IUNIT, ierr);
        if (ierr != 0) {
            error_head(7000);
            IERR = -1;
            return;
        }
        lbot += sl;
    }
    lbot -= strl;

    // Laying down along the bottom towards the anchor.  Walking towards the
    // anchor the tension falls by the load along the line (the weight's
    // component along the slope) and, with friction, by the friction of the
    // weight's normal component; it is cut at zero and the cut (the friction
    // excess, counted cumulatively) is kept per node.
    const float al2 = std::fabs(ANGDIF(ALFL, atp)) > plat::fm::half_pi_f ? frame::ANGPI(ALFL - plat::fm::pi_f) : ALFL;
    const float sa2 = std::sin(al2), ca2 = std::cos(al2);
    float tu = ttp;  // running tension before the cut at zero
    float x = xtp, z = ztp;
    for (int j = jk; j >= 1; --j) {
        SegData S = K;
        if (j != jk) {
            CABDAT(L, L.isegl(j), S, ierr, IUNIT);
            if (ierr != 0) {
                error_head(7000);
                IERR = -1;
                return;
            }
        }
        const std::span<const float> eas = seg_ea(L, S);
        const float w = S.segdat[0] - S.segdat[1];
        const float wt_ = -w * ca2, wn = -w * sa2;
        const float fr = (IBTANG == 2 && wn > 0.0f) ? FRIC * wn : 0.0f;
        const float dls = S.slgth / static_cast<float>(S.nsel);
        const int ktop = j == jk ? i - 1 : S.iel2;
        for (int k = ktop; k >= S.iel1; --k) {
            const float len = (j == jk && k == i - 1) ? dl - s : dls;
            const float ta = std::max(tu, 0.0f);
            tu -= len * (wt_ + fr);
            const float tb = std::max(tu, 0.0f);
            float eps = 0.0f;
            secant_ea(S.iea, eas, 0.5f * (ta + tb), eps);
            const float ls = len * (1.0f + eps);
            x += ls * sa2;
            z += ls * ca2;
            N.X(k) = x;
            N.Z(k) = z;
            N.A(k) = al2;
            N.T(k) = tb;
            BOTWRK[static_cast<std::size_t>(k - 1)] = std::max(-tu, 0.0f);
            BOTLEN += ls;
        }
        if (S.ibuoy > 0) {
            // A buoy or clump weight at the segment's lower end acts as a point load.
            float fb = 0.0f;
            if (buoy_force(L, S.ibuoy, z, fb) != 0) {
                error_head(7000);
                IERR = -1;
                return;
            }
            const float pt = -fb * ca2, pn = -fb * sa2;
            const float pfr = (IBTANG == 2 && pn > 0.0f) ? FRIC * pn : 0.0f;
            tu -= pt + pfr;
            N.T(S.iel1) = std::max(tu, 0.0f);
            BOTWRK[static_cast<std::size_t>(S.iel1 - 1)] = std::max(-tu, 0.0f);
        }
    }
    C.strlen = C.strlen - lbot + BOTLEN;
}

}  // namespace linestatics::cat
