// OPTIMUM FORCES IN POSITIONING SYSTEM: the holding force of the lines and
// the positioning thrusters at the present position, shared again among the
// winch lines and the positioning thrusters by positioning::OPTFOR.
#include "computations/optadm.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "computations/linten.hpp"
#include "computations/optdlg.hpp"
#include "positioning/optfor.hpp"
#include "dialogue/ask.hpp"
#include "dialogue/questions.hpp"
#include "dialogue/vornpar.hpp"
#include "environment/fmthru.hpp"
#include "frame/dvkerr.hpp"
#include "files/filadm.hpp"
#include "files/ltssav.hpp"
#include "frame/geom.hpp"
#include "frame/prtcom.hpp"
#include "linestatics/characteristic/xlzlten.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "model/moorsys.hpp"
#include "model/thrdat.hpp"

namespace computations {

namespace fio = plat::fio;
namespace fm = plat::fm;
using model::MOORSYS;
using model::THRDAT;

namespace {

int unit_at(std::span<const int> u, std::size_t k, int fallback) { return k <= u.size() ? u[k - 1] : fallback; }

// The resultant of the given thrust of the positioning thrusters (flag 1).
void thrust_sum(float& fx, float& fy, float& mz) {
    environment::THRSUM(THRDAT.nthr, THRDAT.tforce.all(), THRDAT.tdir.all(), THRDAT.ttpx1.all(), THRDAT.ttpx2.all(),
                        THRDAT.ithrdp.all(), 1, fx, fy, mz);
}

// Line IL's table at level 1: the ordinates Y1, Y2 at abscissa X of column XT.
void look(int iwrite, int il, float x, int mode, const plat::Array3<float>& xt, const plat::Array3<float>& y1,
          const plat::Array3<float>& y2, float& r1, float& r2, int iin, int iout) {
    const int np = MOORSYS.npocha(MOORSYS.lichar(il));
    const auto cx = xt.span_at(model::MXPOCH, 1, 1, il), c1 = y1.span_at(model::MXPOCH, 1, 1, il),
               c2 = y2.span_at(model::MXPOCH, 1, 1, il);
    float r3 = 0.0f, r4 = 0.0f;
    int ipos = 0, ist = 0;
    r1 = 0.0f;
    r2 = 0.0f;
    linestatics::XLTEN(iwrite, il, x, mode, c1, c2, c2, c2, cx, np, r1, r2, r3, r4, ipos, iin, iout, ist);
}

}  // namespace

void OPTADM_WRAP(std::span<const float, 6> POS, std::array<float, 3>& KEEP, std::span<const int> IUNIT) {
    frame::ERRCLR();
    OPTADM(POS[0], POS[1], POS[5], KEEP, fm::pi_f, IUNIT);
}

void OPTADM(float X1, float X2, float HEAD, std::array<float, 3>& KEEP, float PI, std::span<const int> IUNIT) {
    const int iin = unit_at(IUNIT, 1, 5), iscr = unit_at(IUNIT, 2, 6), irep = unit_at(IUNIT, 4, 20);
    const int imsg = unit_at(IUNIT, 11, 6);
    const float deg = 180.0f / PI;
    const int nlin = std::clamp(model::MOORING_PTRS.nlin, 0, model::MXLIN);
    const int nt = std::clamp(THRDAT.nthr, 0, model::MXTHR);
    std::vector<int> ilist;
    for (int k = 1; k <= nlin; ++k)
        if (MOORSYS.iline(k) >= 1 && MOORSYS.iline(k) <= model::MXLIN) ilist.push_back(MOORSYS.iline(k));
    const int nl = static_cast<int>(ilist.size());
    auto intact = [](int il) { return MOORSYS.intact(il) != 0; };

    // 3-4. The holding force at the present position.
    std::vector<float> scratch_t(model::MXLIN), scratch_a(model::MXLIN), scratch_s(model::MXLIN);
    float gx = 0.0f, gy = 0.0f, hm = 0.0f, tmax = 0.0f;
    int lmax = 0;
    LINTEN(1, X1, X2, HEAD, per_line(MOORSYS.xwinch(1)), per_line(MOORSYS.tpx1(1)), per_line(MOORSYS.tpx2(1)), per_line(MOORSYS.x1ganc(1)), per_line(MOORSYS.x2ganc(1)), moorsys_tables(1),
           per_characteristic(MOORSYS.npocha(1)), nl, ilist, per_line(MOORSYS.lichar(1)), per_line(MOORSYS.intact(1)), iin, iscr, PI, per_line(MOORSYS.xhor(1)), per_line(MOORSYS.alfa(1)),
           scratch_t, per_line(MOORSYS.thor(1)), scratch_a, scratch_s, gx, gy, hm, tmax, lmax);
    float hx = 0.0f, hy = 0.0f;
    frame::ROTATE(gx, gy, HEAD, hx, hy);
    float tx = 0.0f, ty = 0.0f, tm = 0.0f;
    thrust_sum(tx, ty, tm);
    hx += tx;
    hy += ty;
    hm += tm;

    bool lines = nl > 0;
    bool thrusters = false;
    for (int i = 1; i <= nt; ++i) thrusters = thrusters || THRDAT.ithrdp(i) == 1;

    // 6. Lines without winch keep their tension.
    std::vector<int> fixed, winch;
    for (const int il : ilist) (MOORSYS.iwirun(il) == 0 ? fixed : winch).push_back(il);
    auto subtract_lines = [&](const std::vector<int>& l) {
        float fx = 0.0f, fy = 0.0f, m = 0.0f;
        LINFOR(static_cast<int>(l.size()), l, per_line(MOORSYS.intact(1)), per_line(MOORSYS.thor(1)), per_line(MOORSYS.alfa(1)), per_line(MOORSYS.tpx1(1)), per_line(MOORSYS.tpx2(1)), fx, fy, m);
        hx -= fx;
        hy -= fy;
        hm -= m;
    };
    if (lines) {
        if (static_cast<int>(fixed.size()) == nl && !thrusters) {
            fio::write(iscr, "(/,/,5X,A,/,5X,A,/,5X,A,/,/)", "*** WARNING ***", "NB! No optimization possible.",
                       "All lines fixed. No thrusters exist.");
            return;
        }
        if (!fixed.empty()) subtract_lines(fixed);
    }

    // 7. The winch lines.
    int nlopt = static_cast<int>(winch.size());
    std::vector<int> wflag(winch.size());
    std::vector<float> wcap(winch.size()), wwgt(winch.size()), wlev(winch.size());
    bool any_intact = false;
    for (std::size_t k = 0; k < winch.size(); ++k) {
        wflag[k] = MOORSYS.intact(winch[k]);
        wcap[k] = MOORSYS.brklin(winch[k]) / 3.0f;
        wwgt[k] = intact(winch[k]) ? 1.0f : 0.0f;
        any_intact = any_intact || intact(winch[k]);
    }
    if (!any_intact) lines = false;

    // 8. Both groups: either may be left out.
    int ist = 0, ians = 0, idef = 0;
    if (lines && thrusters) {
        ist = dialogue::yesno("Include thrusters in optimisation ?", idef, ians);
        if (ist < 0) return;
        if (ians != 1) {
            thrusters = false;
            hx -= tx;
            hy -= ty;
            hm -= tm;
        }
        idef = 0;
        ist = dialogue::yesno("Include line tensions in optimisation ?", idef, ians);
        if (ist < 0) return;
        if (ians != 1) lines = false;
    }

    // 9-10. The dialogues.
    if (lines) {
        WTENLV(nlopt, winch, per_line(MOORSYS.intact(1)), wlev, IUNIT, ist);
        if (ist < 0) return;
    } else {
        subtract_lines(winch);
        nlopt = 0;
    }
    THRWGT(lines, thrusters, THRDAT.twght.all(), nt, THRDAT.ithrty.all(), THRDAT.ithrdp.all(), nlopt, winch, wwgt,
           wcap, per_line(MOORSYS.brklin(1)), wflag, IUNIT, ist);
    if (ist < 0) return;

    // 11. The wanted levels and capacities as horizontal tensions.
    const auto nlo = static_cast<std::size_t>(nlopt);
    std::vector<float> wdir(nlo), wx(nlo), wy(nlo), whcap(nlo), whlev(nlo), wnew(nlo);
    for (std::size_t k = 0; k < nlo; ++k) {
        const int il = winch[k];
        wdir[k] = MOORSYS.alfa(il);
        wx[k] = MOORSYS.tpx1(il);
        wy[k] = MOORSYS.tpx2(il);
        if (!intact(il)) {
            wlev[k] = 0.0f;
            continue;
        }
        float r1 = 0.0f, h = 0.0f;
        look(0, il, wcap[k], 1, MOORSYS.tenslc, MOORSYS.txlc, MOORSYS.txlc, r1, h, iin, iscr);
        whcap[k] = std::max(h, 0.0f);
        look(0, il, wlev[k], 1, MOORSYS.tenslc, MOORSYS.txlc, MOORSYS.txlc, r1, h, iin, iscr);
        whlev[k] = std::max(h, 0.0f);
    }

    // 12-13. The thrusters and the count of unknowns.
    std::vector<float> thrust(static_cast<std::size_t>(nt)), tdir(static_cast<std::size_t>(nt)),
        twgt(static_cast<std::size_t>(nt));
    int nua = nlopt;
    if (thrusters) {
        for (int i = 1; i <= nt; ++i) {
            const auto k = static_cast<std::size_t>(i - 1);
            thrust[k] = THRDAT.tforce(i);
            tdir[k] = THRDAT.tdir(i);
            // The factors chosen in the dialogue take part (0 for the ATA/DP thrusters).
            twgt[k] = THRDAT.ithrdp(i) == 2 ? 0.0f : THRDAT.twght(i);
            if (THRDAT.ithrdp(i) != 2) nua += THRDAT.ithrty(i) == 1 ? 2 : 1;
        }
    }
    if (nua < 3) {
        fio::write(iscr, "*", "*** Error: Too few thrusters and mooring lines");
        fio::write(iscr, "*", "           to do optimization ***");
        return;
    }

    // 14. The distribution.
    const int ntu = thrusters ? nt : 0;
    const int nu = nlopt + 2 * ntu;
    std::vector<float> g(static_cast<std::size_t>(3 * nu)), a(static_cast<std::size_t>(3 * nu)),
        at(static_cast<std::size_t>(3 * nu)), w(static_cast<std::size_t>(nu)), x0(static_cast<std::size_t>(nu)),
        xs(static_cast<std::size_t>(nu)), p(static_cast<std::size_t>(3 * nu));
    const std::array<float, 3> f{hx, hy, hm};
    const std::array<int, 3> mask{1, 1, 1};
    int isetup = 0, ost = 0;
    positioning::OptforCounts counts;
    const auto ntu_s = static_cast<std::size_t>(ntu);
    positioning::OPTFOR(PI, imsg, nlopt, wdir, wx, wy, wwgt, whlev, whcap, wflag, THRDAT.ftmax.all().subspan(0, ntu_s), ntu,
           THRDAT.ithrty.all().subspan(0, ntu_s), THRDAT.ttpx1.all().subspan(0, ntu_s),
           THRDAT.ttpx2.all().subspan(0, ntu_s), std::span<const float>(twgt).subspan(0, ntu_s), f, mask, wnew,
           std::span<float>(thrust).subspan(0, ntu_s), std::span<float>(tdir).subspan(0, ntu_s), isetup, nu, g, a,
           counts, at, w, x0, xs, p, ost);
    if (ost < 0) {
        fio::write(iscr, "(/,/,5X,A,/,5X,A)", "*** ERROR ***", "Singular matrix. No solution can be found");
        files::GRTC(iin, iscr, 1);
        return;
    }
    // A positioning thruster of weight 0 takes no share: its thrust is 0 in the balance.
    for (int i = 1; i <= ntu; ++i)
        if (THRDAT.ithrdp(i) == 1 && twgt[static_cast<std::size_t>(i - 1)] <= 0.0f) thrust[static_cast<std::size_t>(i - 1)] = 0.0f;

    // 15-16. Thrust capacity and negative tensions.
    bool over = false;
    if (thrusters)
        for (int i = 1; i <= nt; ++i) over = over || std::fabs(thrust[static_cast<std::size_t>(i - 1)]) > THRDAT.ftmax(i);
    if (lines) {
        bool neg = false;
        for (std::size_t k = 0; k < nlo; ++k) {
            if (intact(winch[k]) && wnew[k] < 0.0f) {
                wnew[k] = 0.0f;
                neg = true;
            }
        }
        if (neg) {
            fio::write(iscr, "(/,/,5X,A,/,5X,A,/,5X,A)", "*** WARNING ***", "Difficult to find a solution",
                       "Try to increase pretension level");
            files::GRTC(iin, iscr, 1);
        }
    }

    // Fairlead tensions and winch runs of the new horizontal tensions.
    std::vector<float> tk(nlo), rk(nlo);
    for (std::size_t k = 0; k < nlo && lines; ++k) {
        const int il = winch[k];
        if (!intact(il)) continue;
        float t = 0.0f, x = 0.0f;
        look(1, il, wnew[k], 2, MOORSYS.txlc, MOORSYS.tenslc, MOORSYS.xllc, t, x, iin, iscr);
        tk[k] = t;
        rk[k] = MOORSYS.xhor(il) - x;
    }
    auto winch_pos = [&](int il) {
        const auto it = std::find(winch.begin(), winch.begin() + static_cast<std::ptrdiff_t>(nlo), il);
        return it == winch.begin() + static_cast<std::ptrdiff_t>(nlo) ? -1 : static_cast<int>(it - winch.begin());
    };

    // 17-23. The presentation: screen pass, then on request the report pass.
    const int show = dialogue::VORNGET(dialogue::vp::IRESU);
    int keep_thr = 0, keep_lin = 0, tofile = 0;
    for (const bool report : {false, true}) {
        const int u = report ? irep : iscr;
        if (show > 0) {
            fio::write(u, "(/,/,/,/,9X,A,/,9X,A)", "* OPTIMUM DISTRIBUTION OF FORCES IN POSITIONING SYSTEM *",
                       std::string(56, '-'));
        }
        if (thrusters && show > 0) {
            fio::write(u, "(/,/,9X,A)", "* THRUSTER FORCES :");
            if (over) fio::write(u, "(/,9X,A)", "*** WARNING *** : Thrust capacity is exceeded.");
            fio::write(u, "(/,45X,A,/,7X,A,/)", "Direction rel.", "Thruster     Type       Force (kN)     vessel  (deg.)");
            for (int i = 1; i <= nt; ++i) {
                if (THRDAT.ithrdp(i) == 2) continue;
                const std::string type = frame::PRTCOM.thruster_type(THRDAT.ithrty(i)).str();
                const auto k = static_cast<std::size_t>(i - 1);
                const float dir = THRDAT.ithrty(i) == 1 ? tdir[k] : THRDAT.tdir(i);
                fio::write(u, "(8X,I4,5X,A4,A4,F13.1,F15.1)", i, type.substr(0, 4), type.substr(4, 4),
                           thrust[k] / 1000.0f, dir * deg);
            }
            if (report) {
                fio::write(u, "(/,9X,A,A)", "thruster forces are ",
                           keep_thr == 1 ? "used in further computations !" : "NOT used in further computations !");
            }
        }
        if (lines) {
            if (!report) ist = dialogue::pause(1);
            if (show > 0) {
                fio::write(u, "(/,/,9X,A)", "* LINE TENSIONS :");
                fio::write(u, "(/,/,19X,A,/,9X,A,A,/)", "Tension (kN)        Run length of     Relative to",
                           "Line     Hor.      Total       winches (m)     initial ", "length (m) ");
                for (const int il : ilist) {
                    const int k = winch_pos(il);
                    if (!intact(il)) {
                        fio::write(u, "(9X,I3,A)", il, "        BROKEN");
                    } else if (k < 0) {
                        fio::write(u, "(9X,I3,F11.1,F12.1,4X,F10.1,8X,'(',F8.1,' )')", il, MOORSYS.thor(il) / 1000.0f,
                                   MOORSYS.tens(il) / 1000.0f, MOORSYS.xwinch(il), MOORSYS.xwinch(il));
                    } else {
                        const auto kk = static_cast<std::size_t>(k);
                        fio::write(u, "(9X,I3,F11.1,F12.1,4X,F10.1,8X,'(',F8.1,' )')", il, wnew[kk] / 1000.0f,
                                   tk[kk] / 1000.0f, rk[kk] - MOORSYS.xwinch(il), rk[kk]);
                    }
                }
                if (report) {
                    fio::write(u, "(/,9X,A)", keep_lin == 1 ? "Line tensions are used in further computations !"
                                                            : "Line tensions are NOT used in further computations !");
                }
            }
        }
        if (report) break;

        // Questions and long-term store items, on the screen pass only.
        if (thrusters) {
            idef = 1;
            ist = dialogue::yesno("Continue with these thruster forces ?", idef, keep_thr);
            if (ist < 0) return;
            if (files::LTS_FLAG()) {
                std::vector<float> v;
                std::vector<std::string> t;
                for (int i = 1; i <= nt; ++i) {
                    const auto k = static_cast<std::size_t>(i - 1);
                    v.push_back(thrust[k] / 1000.0f);
                    t.push_back(fio::format("(A,I2,A)", "Thruster", i, " Force (kN)"));
                    v.push_back((THRDAT.ithrty(i) == 1 ? tdir[k] : THRDAT.tdir(i)) * deg);
                    t.push_back(fio::format("(A,I2,A)", "Thruster", i, " Dir. (deg.) rel. vessel"));
                }
                int lst = 0;
                files::LTS_PICK(v, t, lst);
                if (lst == -1) frame::DVKERR("OPTADM", 11, "Number of values to be saved is exceeded", 1, imsg);
            }
        }
        if (lines) {
            idef = 1;
            ist = dialogue::yesno("Continue with these line tensions ?", idef, keep_lin);
            if (ist < 0) return;
            if (files::LTS_FLAG()) {
                std::vector<float> v;
                std::vector<std::string> t;
                for (const int il : ilist) {
                    const int k = winch_pos(il);
                    float ten = 0.0f, run = 0.0f;
                    if (intact(il) && k < 0) {
                        ten = MOORSYS.tens(il) / 1000.0f;
                        run = MOORSYS.xwinch(il);
                    } else if (intact(il)) {
                        ten = tk[static_cast<std::size_t>(k)] / 1000.0f;
                        run = rk[static_cast<std::size_t>(k)];
                    }
                    v.push_back(ten);
                    t.push_back(fio::format("(A,I2,A)", "Line", il, " Tension (kN)"));
                    v.push_back(run);
                    t.push_back(fio::format("(A,I2,A)", "Winch", il, " Total run length (m)"));
                }
                int lst = 0;
                files::LTS_PICK(v, t, lst);
                if (lst == -1) frame::DVKERR("OPTADM", 11, "Number of values to be saved is exceeded", 1, imsg);
            }
        }
        idef = 0;
        ist = dialogue::yesno("Results to file ?", idef, tofile);
        if (ist < 0 || tofile != 1) break;
    }

    // 24-25. What is taken over.
    if (thrusters && keep_thr == 1) {
        for (int i = 1; i <= nt; ++i) {
            const auto k = static_cast<std::size_t>(i - 1);
            THRDAT.tforce(i) = thrust[k];
            if (THRDAT.ithrty(i) == 1) THRDAT.tdir(i) = tdir[k];
        }
        float fx = 0.0f, fy = 0.0f, m = 0.0f;
        thrust_sum(fx, fy, m);
        KEEP = {std::sqrt(fx * fx + fy * fy), frame::DIRANG(PI, fy, fx), m};
    }
    if (lines && keep_lin == 1) {
        for (std::size_t k = 0; k < nlo; ++k) {
            const int il = winch[k];
            if (!intact(il)) continue;
            MOORSYS.tens(il) = tk[k];
            MOORSYS.xwinch(il) = rk[k];
            MOORSYS.thor(il) = wnew[k];
        }
    }
}

}  // namespace computations
