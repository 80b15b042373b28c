// OPTIMUM LINE TENSIONS: a basis of three lines takes the force above the
// minimum tension, then load is moved away from the line that would carry
// the most after the offset; the new tensions give fairlead tensions and
// winch runs through each line's characteristic.
#include "computations/tenopt.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "dialogue/ask.hpp"
#include "dialogue/questions.hpp"
#include "dialogue/vornpar.hpp"
#include "frame/dvkerr.hpp"
#include "files/ltssav.hpp"
#include "frame/geom.hpp"
#include "linestatics/characteristic/xlzlten.hpp"
#include "linestatics/lookup.hpp"
#include "platform/fio.hpp"
#include "model/moorsys.hpp"

namespace computations {

namespace fio = plat::fio;
using model::MOORSYS;

namespace {

constexpr int kMaxIter = 200;
constexpr float kTurn = 0.1745f;
constexpr float kMinStep = -1000.0f;

int unit_at(std::span<const int> u, std::size_t k, int fallback) { return k <= u.size() ? u[k - 1] : fallback; }

struct Col {
    float c = 0.0f, s = 0.0f, m = 0.0f;
};

float det3(const Col& a, const Col& b, const Col& c) {
    return a.c * (b.s * c.m - c.s * b.m) - b.c * (a.s * c.m - c.s * a.m) + c.c * (a.s * b.m - b.s * a.m);
}

float norm(const Col& a) { return std::sqrt(a.c * a.c + a.s * a.s + a.m * a.m); }

// Per line of the list (position k - 1).
struct LineWork {
    int il = 0;
    bool inuse = false, useful = false;
    Col col;
    float dt = 0.0f, t = 0.0f, excess = 0.0f;
    float tfair = 0.0f, run = 0.0f, change = 0.0f;  // results
};

// One-level look-up in line IL's table: the ordinate column Y at abscissa X in column XT.
float lookup(int il, float x, const plat::Array3<float>& xt, const plat::Array3<float>& y, int iin, int iout) {
    const int np = MOORSYS.npocha(MOORSYS.lichar(il));
    const auto colx = xt.span_at(model::MXPOCH, 1, 1, il), coly = y.span_at(model::MXPOCH, 1, 1, il);
    float r1 = 0.0f, r2 = 0.0f, r3 = 0.0f, r4 = 0.0f;
    int ipos = 0, ist = 0;
    linestatics::XLTEN(0, il, x, 1, coly, coly, coly, coly, colx, np, r1, r2, r3, r4, ipos, iin, iout, ist);
    return r2;
}

}  // namespace

void TENOPT(float HEAD, float FEXT, float FDIR, float FMOM, float PI, std::span<const int> IUNIT) {
    const int iin = unit_at(IUNIT, 1, 5), iscr = unit_at(IUNIT, 2, 6), irep = unit_at(IUNIT, 4, 20);
    const int imsg = unit_at(IUNIT, 11, 6);
    const float deg = 180.0f / PI;
    const int nlin = std::clamp(model::MOORING_PTRS.nlin, 0, model::MXLIN);

    // 1. The external force.
    const std::array<std::string, 4> head_lines{
        fio::format("(4X,A,F11.1,A)", "Heading of Vessel ................. :", HEAD * deg, " deg"),
        fio::format("(4X,A,F11.1,A)", "External Force: Magnitude ......... :", FEXT / 1000.0f, " kN"),
        fio::format("(4X,A,F11.1,A)", "                Direction from North:", frame::ANG2PI(HEAD + FDIR) * deg,
                    " deg"),
        fio::format("(4X,A,G11.5,A)", "External Moment ................... :", FMOM / 1000.0f, " kNm")};
    dialogue::WRTEXT(0, 0, 4, head_lines);
    float fx = FEXT * std::cos(FDIR), fy = FEXT * std::sin(FDIR), fm = FMOM;

    // 3. The lines in use.
    std::vector<LineWork> w;
    w.reserve(static_cast<std::size_t>(nlin));
    int nuse = 0, lastnum = 0;
    for (int k = 1; k <= nlin; ++k) {
        LineWork lw;
        lw.il = MOORSYS.iline(k);
        if (lw.il < 1 || lw.il > model::MXLIN) continue;
        lw.inuse = MOORSYS.intact(lw.il) != 0 && MOORSYS.iwirun(lw.il) == 1;
        nuse += lw.inuse ? 1 : 0;
        lastnum = lw.il;
        w.push_back(lw);
    }
    int ist = 0;
    std::vector<int> ilist;
    for (const auto& lw : w) ilist.push_back(lw.il);
    while (nuse > 3) {
        const std::array<std::string, 2> t{"Give number of line to remain unchanged", "Program continues when 0 is given"};
        dialogue::WRTEXT(1, 0, 2, t);
        int il = 0;
        ist = dialogue::ask("Line number", 0.0f, static_cast<float>(lastnum), il);
        if (ist < 0) return;
        if (il <= 0) break;
        int ipos = 0;
        linestatics::LINOK(il, static_cast<int>(ilist.size()), ilist, 1, iscr, ipos);
        if (ipos == 0 || !w[static_cast<std::size_t>(ipos - 1)].inuse) continue;
        w[static_cast<std::size_t>(ipos - 1)].inuse = false;
        --nuse;
    }
    if (nuse < 3) {
        fio::write(iscr, "(/,5X,A,/)", "Minimum 3 lines have to be in use");
        return;
    }

    // 4-5. The residual force with the lines kept; every line starts at its present tension.
    for (auto& lw : w) {
        lw.t = MOORSYS.thor(lw.il);
        if (lw.inuse || MOORSYS.intact(lw.il) == 0) continue;
        const float a = MOORSYS.alfa(lw.il), h = lw.t;
        fx += h * std::cos(a);
        fy += h * std::sin(a);
        fm += h * (MOORSYS.tpx1(lw.il) * std::sin(a) - MOORSYS.tpx2(lw.il) * std::cos(a));
    }
    const float thr = frame::DIRANG(PI, fy, fx);

    // 6-7. The minimum tension and the offset.
    float tmin_kn = 100.0f, offset = 5.0f, odir = frame::ANG2PI(thr + HEAD) * deg;
    dialogue::VORNSET(dialogue::vp::NWCK, 1);
    ist = dialogue::ask("Minimum horizontal line tension (kN)", 0.0f, 10000.0f, tmin_kn);
    if (ist >= 0)
        ist = dialogue::ask("Offset corresponding to vessel motion (m)", 0.0f, 100.0f, offset);
    dialogue::VORNSET(dialogue::vp::NWCK, 5);
    if (ist < 0) return;
    ist = dialogue::ask("Offset direction rel. North (deg)", -180.0f, 360.0f, odir);
    if (ist < 0) return;
    const float tmin = tmin_kn * 1000.0f;
    float thd = frame::ANG2PI(odir / deg - HEAD);
    const float r = nlin <= 8 ? 0.9f : 0.8f;

    // Upper limit of a basis line's tension above the minimum.
    float tabmax = 0.0f;
    if (!w.empty()) {
        const int il1 = w.front().il;
        const int np = std::clamp(MOORSYS.npocha(MOORSYS.lichar(il1)), 0, model::MXPOCH);
        for (int i = 1; i <= np; ++i) tabmax = std::max(tabmax, MOORSYS.tenslc(i, 1, il1));
    }
    const float dtmax = 5.0f * tabmax;

    std::vector<int> use;  // positions of the lines in use
    for (std::size_t k = 0; k < w.size(); ++k)
        if (w[k].inuse) use.push_back(static_cast<int>(k));
    const int nu = static_cast<int>(use.size());

    auto fail = [&]() {
        fio::write(iscr, "(/,/,7X,A)", "** CANNOT FIND A SOLUTION **");
        ist = dialogue::pause(1);
    };

    // Basis phase.
    int iter = 0;
    bool solved = false;
    while (!solved) {
        std::array<float, 3> best{200.0f, 200.0f, 200.0f};
        std::array<int, 3> b{-1, -1, -1};  // positions in USE
        Col sum;
        bool anypos = false, anyneg = false;
        for (int d = 0; d < 3; ++d) {
            for (int q = 0; q < nu; ++q) {
                LineWork& lw = w[static_cast<std::size_t>(use[static_cast<std::size_t>(q)])];
                const float a = MOORSYS.alfa(lw.il);
                if (d == 0) {
                    lw.dt = 0.0f;
                    lw.excess = 0.0f;
                    lw.col.c = std::cos(a) + 1.0e-6f;
                    lw.col.s = std::sin(a) + 1.0e-6f;
                    lw.col.m = MOORSYS.tpx1(lw.il) * lw.col.s - MOORSYS.tpx2(lw.il) * lw.col.c;
                    sum.c += lw.col.c;
                    sum.s += lw.col.s;
                    sum.m += lw.col.m;
                    anypos = anypos || lw.col.m > 0.0f;
                    anyneg = anyneg || lw.col.m < 0.0f;
                }
                const float diff = std::fabs(frame::ANGPI(thr - PI - a));
                lw.useful = diff < PI / 2.0f;
                if (q != b[0] && q != b[1] && diff <= best[static_cast<std::size_t>(d)]) {
                    b[static_cast<std::size_t>(d)] = q;
                    best[static_cast<std::size_t>(d)] = diff;
                }
            }
        }
        if (!anypos || !anyneg) {
            fio::write(iscr, "(/,/,7X,A)", "** CANNOT FIND A SOLUTION **");
            if (anypos) fio::write(iscr, "(7X,A)", "All lines give positive moments");
            if (anyneg) fio::write(iscr, "(7X,A)", "All lines give negative moments");
            return;
        }
        const std::array<float, 3> rhs{-(fx + tmin * sum.c), -(fy + tmin * sum.s), -(fm + tmin * sum.m)};
        int start3 = b[2], wraps = 1;
        bool restart = false;
        while (!restart) {
            if (++iter > kMaxIter) {
                fail();
                return;
            }
            const Col& c1 = w[static_cast<std::size_t>(use[static_cast<std::size_t>(b[0])])].col;
            const Col& c2 = w[static_cast<std::size_t>(use[static_cast<std::size_t>(b[1])])].col;
            const Col& c3 = w[static_cast<std::size_t>(use[static_cast<std::size_t>(b[2])])].col;
            const float det = det3(c1, c2, c3) + 1.0e-6f;
            // A basis whose columns are (nearly) dependent cannot carry the force.
            const bool singular = std::fabs(det) <= 1.0e-6f * norm(c1) * norm(c2) * norm(c3);
            std::array<float, 3> dt{};
            if (!singular) {
                const Col rc{rhs[0], rhs[1], rhs[2]};
                dt = {det3(rc, c2, c3) / det, det3(c1, rc, c3) / det, det3(c1, c2, rc) / det};
            }
            bool valid = !singular;
            for (const float v : dt) valid = valid && v > 0.0f && v < dtmax;
            if (valid) {
                for (const int q : use) {
                    w[static_cast<std::size_t>(q)].dt = 0.0f;
                    w[static_cast<std::size_t>(q)].t = tmin;
                }
                for (std::size_t e = 0; e < 3; ++e) {
                    LineWork& lw = w[static_cast<std::size_t>(use[static_cast<std::size_t>(b[e])])];
                    lw.dt = dt[e];
                    lw.t = tmin + dt[e];
                }
                solved = true;
                break;
            }
            // The next basis: line 3 moves on, wrapping, past lines 1 and 2.
            do {
                if (++b[2] >= nu) {
                    b[2] = 0;
                    if (++wraps >= nlin) {
                        thd += kTurn;
                        restart = true;
                    }
                }
            } while (b[2] == b[0] || b[2] == b[1]);
            if (restart) break;
            if (b[2] == start3) {
                b[1] = start3;
                do {
                    if (++b[2] >= nu) b[2] = 0;
                } while (b[2] == b[0] || b[2] == b[1]);
                start3 = b[2];
            }
        }
    }

    // Improvement phase.
    int lprev = -1, kprev = -1;
    for (;;) {
        if (++iter > kMaxIter) {
            fail();
            return;
        }
        int lpos = -1;
        float tbig = 0.0f;
        for (const int q : use) {
            LineWork& lw = w[static_cast<std::size_t>(q)];
            if (!lw.useful) continue;
            const float x = lookup(lw.il, lw.t, MOORSYS.txlc, MOORSYS.xllc, iin, iscr);
            const float xo = x + offset * std::fabs(std::cos(thd - MOORSYS.alfa(lw.il)));
            const float to = lookup(lw.il, xo, MOORSYS.xllc, MOORSYS.txlc, iin, iscr);
            lw.excess = to - lw.t;
            if (to >= tbig) {
                tbig = to;
                lpos = q;
            }
        }
        if (lpos < 0) break;
        LineWork& L = w[static_cast<std::size_t>(lpos)];
        bool stepped = false;
        for (int a = 0; a < nu - 2 && !stepped; ++a) {
            for (int bb = a + 1; bb < nu - 1 && !stepped; ++bb) {
                for (int cc = bb + 1; cc < nu && !stepped; ++cc) {
                    const int qi = use[static_cast<std::size_t>(a)], qj = use[static_cast<std::size_t>(bb)],
                              qk = use[static_cast<std::size_t>(cc)];
                    if (qi == lpos || qj == lpos || qk == lpos) continue;
                    LineWork& li = w[static_cast<std::size_t>(qi)];
                    LineWork& lj = w[static_cast<std::size_t>(qj)];
                    LineWork& lk = w[static_cast<std::size_t>(qk)];
                    if (!li.useful && !lj.useful && !lk.useful) continue;
                    if (lpos == lprev && qk == kprev) continue;
                    const float d = det3(li.col, lj.col, lk.col);
                    const float rdet = std::fabs(d) <= 1.0e-6f ? 1.0e6f : 1.0f / d;
                    const std::array<float, 3> x{-det3(L.col, lj.col, lk.col) * rdet,
                                                 -det3(li.col, L.col, lk.col) * rdet,
                                                 -det3(li.col, lj.col, L.col) * rdet};
                    const std::array<LineWork*, 3> tr{&li, &lj, &lk};
                    bool skip = false;
                    for (std::size_t e = 0; e < 3; ++e) skip = skip || (tr[e]->dt == 0.0f && x[e] > 0.0f);
                    if (skip) continue;
                    float lam = -(r - 0.6f) * L.dt;
                    const float bl = L.dt + r * L.excess;
                    for (std::size_t e = 0; e < 3; ++e) {
                        if (x[e] > 0.0f) {
                            lam = std::max(lam, -tr[e]->dt / x[e]);
                        } else {
                            lam = std::max(lam, (bl - tr[e]->dt - tr[e]->excess) / (x[e] - 1.0f));
                        }
                    }
                    if (lam > kMinStep) continue;
                    L.dt += lam;
                    L.t = tmin + L.dt;
                    for (std::size_t e = 0; e < 3; ++e) {
                        tr[e]->dt += x[e] * lam;
                        tr[e]->t = tmin + tr[e]->dt;
                    }
                    lprev = lpos;
                    kprev = qk;
                    stepped = true;
                }
            }
        }
        if (!stepped) break;
    }

    // 18. Fairlead tensions and winch runs.
    for (auto& lw : w) {
        if (MOORSYS.intact(lw.il) == 0) continue;
        if (!lw.inuse) {
            lw.tfair = MOORSYS.tens(lw.il);
            lw.run = MOORSYS.xwinch(lw.il);
            lw.change = 0.0f;
            continue;
        }
        const int il = lw.il;
        const int np = MOORSYS.npocha(MOORSYS.lichar(il));
        const auto tx = MOORSYS.txlc.span_at(model::MXPOCH, 1, 1, il);
        const auto ts = MOORSYS.tenslc.span_at(model::MXPOCH, 1, 1, il);
        const auto xl = MOORSYS.xllc.span_at(model::MXPOCH, 1, 1, il);
        float r1 = 0.0f, r2 = 0.0f, r3 = 0.0f, r4 = 0.0f;
        int ipos = 0, xst = 0;
        linestatics::XLTEN(1, il, lw.t, 2, ts, xl, xl, xl, tx, np, r1, r2, r3, r4, ipos, iin, iscr, xst);
        lw.tfair = r1;
        lw.run = MOORSYS.xhor(il) - r2;
        lw.change = lw.run - MOORSYS.xwinch(il);
    }

    // 16-17. The table, on the screen and on request in the report file.
    const int iresu_now = dialogue::VORNGET(dialogue::vp::IRESU);
    auto table = [&](int u, bool report_pass) {
        if (iresu_now <= 0) return;
        fio::write(u, "(/,/,/,/,9X,A,/,9X,A,/)", "* OPTIMUM LINE TENSIONS *", std::string(25, '-'));
        if (report_pass) {
            for (const auto& l : head_lines) fio::write(u, "(1X,A)", l);
            fio::write(u, "(A)", "");
        }
        fio::write(u, "(/,5X,A,F10.1,A)", "Optimization for Offset ..... :", offset, " m");
        fio::write(u, "(/,5X,A,F10.1,A)", "In Direction rel. North ..... :", (HEAD + thd) * deg, " deg");
        fio::write(u, "(/,/,5X,A,/,5X,A,/)", "            Tension (kN)        Winched        Total",
                   "Line     Hor.        Total      length (m)    length (m)");
        for (const auto& lw : w) {
            if (MOORSYS.intact(lw.il) == 0) {
                fio::write(u, "(5X,I3,A)", lw.il, "        BROKEN");
            } else {
                fio::write(u, "(5X,I3,F11.1,F12.1,2X,F10.1,7X,'(',F8.1,' )')", lw.il, lw.t / 1000.0f,
                           lw.tfair / 1000.0f, lw.change, lw.run);
            }
        }
    };
    table(iscr, false);
    int keep = 0, tofile = 0, idef = 1;
    ist = dialogue::yesno("Do you want to continue with these line tensions ?", idef, keep);
    if (ist < 0) return;
    idef = 0;
    ist = dialogue::yesno("Results to file ?", idef, tofile);
    if (ist >= 0 && tofile == 1) {
        table(irep, true);
        fio::write(irep, "(/,5X,A)", keep == 1 ? "Used in further computations !" : "NOT used in further computations !");
    }

    // 22. The new tensions taken over.
    if (keep == 1) {
        for (const auto& lw : w) {
            if (MOORSYS.intact(lw.il) == 0 || MOORSYS.iwirun(lw.il) != 1) continue;
            MOORSYS.thor(lw.il) = lw.t;
            MOORSYS.tens(lw.il) = lw.tfair;
            MOORSYS.xwinch(lw.il) = lw.run;
        }
    }

    // 23. The long-term store.
    if (!files::LTS_FLAG()) return;
    std::vector<float> v;
    std::vector<std::string> t;
    for (const auto& lw : w) {
        if (MOORSYS.intact(lw.il) == 0 || MOORSYS.iwirun(lw.il) != 1) continue;
        v.push_back(lw.tfair / 1000.0f);
        t.push_back(fio::format("('Line',I2,' Tension (kN)')", lw.il));
        v.push_back(lw.run);
        t.push_back(fio::format("('Winch',I2,' Total run length (m)')", lw.il));
    }
    int lst = 0;
    files::LTS_PICK(v, t, lst);
    if (lst == -1) frame::DVKERR("TENOPT", 11, "Max number of values to be saved is exceeded", 1, imsg);
}

}  // namespace computations
