// GETCUR, the curve selection, and STCUDA, the curve file writer.
#include "presentation/getcur.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "dialogue/ask.hpp"
#include "dialogue/exitcodes.hpp"
#include "frame/dvkerr.hpp"
#include "files/filadm.hpp"
#include "frame/geom.hpp"
#include "frame/prtcom.hpp"
#include "linestatics/fairgl.hpp"
#include "linestatics/line_definition.hpp"
#include "linestatics/lookup.hpp"
#include "linestatics/reamil.hpp"
#include "platform/fio.hpp"
#include "platform/ftext.hpp"
#include "model/curdat.hpp"
#include "model/moorsys.hpp"
#include "model/thrdat.hpp"

namespace presentation {

namespace fio = plat::fio;

namespace {

// Lets the user pick a run of consecutive nodes on a mooring line or a stored curve, and writes
// mooring-line runs to a text file. GETCUR settles the curve and the node range by dialogue,
// gathers coordinates from the curve's first node up to the end node, and copies the chosen part
// to the caller's buffer. For a mooring line, line_nodes works out the static shape from the
// vessel position passed in. STCUDA opens its file first, then on each pass calls GETCUR and
// writes one group from the same buffer. Both report failure through a negative istat.
float distance(const frame::Vec3& a, const frame::Vec3& b) {
    const float dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

/// Sum of the straight pieces between consecutive points of P (from its first).
float secant_length(const std::vector<frame::Vec3>& p) {
    float s = 0.0f;
    for (std::size_t k = 1; k < p.size(); ++k) s += distance(p[k - 1], p[k]);
    return s;
}

/// The nodes of line L in its static configuration at the vessel position,
/// in global coordinates; empty after a failure.
std::vector<frame::Vec3> line_nodes(int il, std::span<const float, 4> vessel, int imsg) {
    auto& m = model::MOORSYS;
    const int ic = m.lichar(il);
    if (ic < 1 || ic > model::MXCHA) return {};
    const int nn = m.nelt(ic) + 1;
    if (nn < 2) return {};
    const float xv = vessel[0], yv = vessel[1], zv = vessel[2], head = vessel[3];
    // The current along the line.
    auto& cur = model::CURDAT;
    // A zero in icurli switches the current off for this line characteristic. The vectors below
    // then stay empty and the configuration is solved without current levels.
    const int ncur = m.icurli(ic) == 0 ? 0 : std::clamp(cur.NLCUR, 0, model::MXCUR);
    std::vector<float> speed, dir, zc, cin, cnorm;
    for (int k = 1; k <= ncur; ++k) {
        speed.push_back(cur.CURVEL(k));
        dir.push_back(cur.CURDIR(k));
        zc.push_back(cur.ZLEV(k));
    }
    cin.assign(static_cast<std::size_t>(ncur), 0.0f);
    cnorm.assign(static_cast<std::size_t>(ncur), 0.0f);
    int ierr = 0;
    linestatics::CURLI1(ncur, speed, dir, cin, m.alfa(il), head, imsg, ierr);
    if (ierr >= 0) linestatics::CURLI2(ncur, speed, dir, cnorm, m.alfa(il), head, imsg, ierr);
    if (ierr < 0) return {};
    // The fairlead in global axes and its horizontal distance to the anchor.
    float xf = 0.0f, yf = 0.0f;
    frame::TPXGL(xv, yv, head, m.tpx1(il), m.tpx2(il), xf, yf);
    const float dx = m.x1ganc(il) - xf, dy = m.x2ganc(il) - yf;
    float d = std::sqrt(dx * dx + dy * dy);
    // The configuration, nodes from the anchor: distance from the fairlead
    // along the line, across it, and the vertical coordinate.
    plat::Array2<float> xnode(3, nn);
    plat::Array1<float> tnode(nn), anode(nn), fourth(nn);
    float ttop = 0, thtop = 0, ty = 0, tvtop = 0, suslen = 0, botlen = 0, tlow = 0, atop = 0;
    int ibtel = 0;
    linestatics::LineDefinition line = linestatics::line_definition(il);
    line.current = linestatics::LineCurrent::first(ncur, zc, cin, cnorm);
    // The solver is given the horizontal distance d and the fairlead's vertical position, vessel z
    // plus tpx3. Apart from ierr, only xnode is read afterwards; the tensions and lengths are
    // received and dropped.
    linestatics::LICONF({.line = line, .ibcond = 2, .depth2 = zv + line.tpx3, .ielmod = 0, .xnode = xnode,
                         .tnode = tnode, .anode = anode, .fourth = fourth, .xhor = d, .ttop = ttop, .thtop = thtop,
                         .ty = ty, .tvtop = tvtop, .suslen = suslen, .botlen = botlen, .tlow = tlow, .iopt = 0,
                         .atop = atop, .ibtel = ibtel, .iunit = imsg, .ierr = ierr});
    if (ierr < 0) return {};
    // The line lies in the vertical plane through the fairlead and the
    // anchor: its direction is that of the anchor seen from the fairlead.
    const float a = (dx == 0.0f && dy == 0.0f) ? head + m.alfa(il) : std::atan2(dy, dx);
    std::vector<frame::Vec3> p(static_cast<std::size_t>(nn));
    for (int n = 1; n <= nn; ++n) {
        float xg = 0.0f, yg = 0.0f;
        // TPXGL serves a second time, now with the fairlead as origin and a as heading, which
        // turns the in-plane coordinates into global ones. The vertical coordinate needs no
        // turning.
        frame::TPXGL(xf, yf, a, xnode(1, n), xnode(2, n), xg, yg);
        p[static_cast<std::size_t>(n - 1)] = {xg, yg, xnode(3, n)};
    }
    return p;
}

}  // namespace

void GETCUR(int itype, std::span<const float, 4> vessel, int& mpt, Curve& curve, std::span<float> pts, int imsg,
            int& istat) {
    istat = 0;
    // The lambda returns void, so "return fail()" prints the banner, sets istat and leaves GETCUR
    // in one statement.
    const auto fail = [&] {
        frame::error_banner(imsg, frame::Banner::routine_wide, "GETCUR", {.before = 1});
        istat = -1;
    };
    int kind = 1;
    if (itype == 0) {
        const std::vector<std::string> opts{"MOORING LINE", "PREDEFINED CURVE"};
        for (;;) {
            int isel = 1;
            if (dialogue::menu("WHAT TYPE OF CURVE ?", opts, dialogue::MENU_RETURN, isel) < 0) return fail();
            if (isel == 1 || isel == 2) {
                kind = isel;
                break;
            }
            // Return chooses no curve: asked again; a batch run ends at it.
            dialogue::refuse_answer("WHAT TYPE OF CURVE ?");
        }
    }
    auto& cd = model::CURVDAT;
    auto& m = model::MOORSYS;
    int nn = 0, icurve = 0, line = 0;
    std::string text(72, ' ');
    if (kind == 2) {
        const int ncurv = std::clamp(cd.ncurv, 0, model::MXCURV);
        if (ncurv < 1) {
            frame::DVKERR("GETCUR", std::nullopt, "No curves exist", 1, imsg);
            istat = -1;
            return;
        }
        std::vector<std::string> l{"PRE-DEFINED CURVES"};
        for (int k = 1; k <= ncurv; ++k)
            l.push_back(fio::format("(1X,I2,3X,A)", k, cd.txtcur[static_cast<std::size_t>(k - 1)]));
        dialogue::wr(2, 0, l);
        icurve = 1;
        if (dialogue::ask("Curve number", 1.0f, static_cast<float>(ncurv), icurve) < 0) return fail();
        text = std::string(cd.txtcur[static_cast<std::size_t>(icurve - 1)].view());
        nn = cd.nptcur(icurve);
        // A stored curve brings its own first node number, so the ranges and indices below are
        // counted from curve.first and not from 1.
        curve.first = cd.nrpcur(icurve);
    } else {
        dialogue::wr(2, 0, {"SELECT LINE NUMBER"});
        const int nlin = std::clamp(model::MOORDIM.nlin(), 0, model::MXLIN);
        std::vector<int> list(static_cast<std::size_t>(nlin));
        for (int k = 1; k <= nlin; ++k) list[static_cast<std::size_t>(k - 1)] = m.iline(k);
        std::array<int, 1> sel{};
        int nsel = 0, ist = 0;
        linestatics::REAMIL(model::MXLIN, nlin, list, nsel, sel, 1, 1, imsg, ist);
        if (ist < 0 || nsel < 1) return fail();
        line = sel[0];
        const int ic = m.lichar(line);
        if (ic < 1 || ic > model::MXCHA) return fail();
        nn = m.nelt(ic) + 1;
        curve.first = 1;
        text = plat::pad("Mooring line" + fio::format("(I2)", line), 72);
    }
    curve.text = text;
    const int f = curve.first;
    if (nn < 2) return fail();
    int s = f;
    // The last node is not offered as a start, so that an end node can still follow. A curve of 11
    // nodes numbered from 1 accepts starts 1 to 10.
    if (dialogue::ask("START NODE", static_cast<float>(f), static_cast<float>(f + nn - 2), s) < 0) return fail();
    curve.start = s;
    // The end is limited by the room left in mpt and by the curve's last node. With s = 4, mpt = 5
    // and last node 11, hi is 8; with mpt = 1 hi equals s, no end node is possible and the call
    // fails.
    const int hi = std::min(s + mpt - 1, f + nn - 1);
    if (hi < s + 1) return fail();
    int e = hi;
    if (dialogue::ask("END NODE", static_cast<float>(s + 1), static_cast<float>(hi), e) < 0) return fail();
    const int np = e - s + 1;
    // mpt is only the caller's count, so the real size of pts is checked as well, at three floats
    // per node.
    if (np < 1 || static_cast<std::size_t>(3 * np) > pts.size()) return fail();
    curve.np = np;
    mpt -= np;

    std::vector<frame::Vec3> nodes;  // the curve's nodes from its first one up to the end node
    if (kind == 2) {
        const int i0 = cd.ifpcur(icurve);
        // Nodes before the start node are fetched too, because slen needs them. ifpcur places the
        // curve's first node in the shared xyzcur table, and each index is checked before it is
        // read.
        for (int k = 1; k <= e - f + 1; ++k) {
            const int q = i0 + k - 1;
            if (q < 1 || q > model::MXCUPT) return fail();
            nodes.push_back({cd.xyzcur(1, q), cd.xyzcur(2, q), cd.xyzcur(3, q)});
        }
        if (cd.loccur(icurve) == 1)
            for (auto& p : nodes) frame::TPXGL(vessel[0], vessel[1], vessel[3], p[0], p[1], p[0], p[1]);
    } else {
        nodes = line_nodes(line, vessel, imsg);
        // Line nodes are numbered from 1, so e is also the number of nodes needed. The empty list
        // of a failed line_nodes is caught here too.
        if (static_cast<int>(nodes.size()) < e) return fail();
    }
    for (int k = 1; k <= np; ++k) {
        // Index 0 of nodes is node f. For f = 5, s = 7 and e = 9, np is 3, the copy starts at
        // index 2 and fills pts[0] to pts[8].
        const auto& p = nodes[static_cast<std::size_t>(s - f + k - 1)];
        for (int c = 0; c < 3; ++c) pts[static_cast<std::size_t>(3 * (k - 1) + c)] = p[static_cast<std::size_t>(c)];
    }
    // The part summed ends at the start node itself. For f = 5 and s = 7 it has three nodes and
    // two pieces; when s equals f it has one node and slen is 0.
    curve.slen = secant_length(std::vector<frame::Vec3>(nodes.begin(), nodes.begin() + (s - f + 1)));
}

void STCUDA(std::span<const int> iunit, int& mpt, std::span<float> pts, std::span<const float, 4> vessel, int& istat) {
    const frame::UnitList ul{iunit};
    const int msg = ul.screen(), lfu = ul.system_file();
    istat = 0;
    std::string name;
    for (;;) {
        name = plat::pad("CURVFI.DAT", 72);
        int iftyp = 1, nrec = 0, ierr = 0;
        files::FILADM(files::FILADM_OPEN, files::FILE_EXTERNAL_PRINT, lfu, 1, name, iftyp, nrec, msg, ierr);
        if (ierr >= 0) break;
        if (ierr == files::FILADM_ERR_DIALOGUE) {
            // No answer can come: a batch run ends here, any other run returns.
            dialogue::stop_if_batch("the name of the curve file was not given");
            istat = -1;
            return;
        }
        // A name that was refused or could not be opened (FILADM has said
        // why) is asked again, but a batch run has no one to give another.
        if (dialogue::batch()) {
            dialogue::stop_if_batch("the name of the curve file was refused");
            istat = -1;
            return;
        }
    }
    // Both exits after a successful open go through here, so the file gets its END record even
    // when a selection fails. The returns in the loop above come before a file is open and must
    // not use it.
    const auto close = [&] {
        (void)fio::write(lfu, "(1X,A)", "END");
        int iftyp = 1, nrec = 0, ierr = 0;
        files::FILADM(files::FILADM_CLOSE, files::FILE_EXTERNAL_PRINT, lfu, 0, name, iftyp, nrec, msg, ierr);
    };
    for (;;) {
        dialogue::wr(2, 0, {"CHOOSE CURVE DATA TO BE WRITTEN TO FILE"});
        Curve c;
        int st = 0;
        // The nonzero type skips the curve question and takes a mooring line. GETCUR fills pts
        // from its beginning on each call, so a set has to be written before the next one is
        // chosen.
        GETCUR(1, vessel, mpt, c, pts, msg, st);
        if (st < 0) {
            frame::error_banner(msg, frame::Banner::routine_open, "STCUDA", {.before = 1, .indent = 3, .after = 1},
                                fio::format("(A,I6)", " IERR =", st));
            close();
            istat = -1;
            return;
        }
        std::string text = c.text;
        int ts = 0;
        dialogue::TEXTIN(dialogue::ASKW.ifile, dialogue::ASKW.iresu, dialogue::ASKW.iaux,
                         "Text describing curve data to be written to file ", 1, 64, text, ts);
        if (plat::len_trim(plat::sub(text, 1, 30)) == 0) text = plat::pad("Curve data", 72);
        (void)fio::write(lfu, "(1X,A)", plat::pad("CURVE DATA", 72));
        (void)fio::write(lfu, "(1X,A)", plat::pad("'Text describing the curve data", 72));
        (void)fio::write(lfu, "(1X,A)", plat::pad(text, 72));
        (void)fio::write(lfu, "(1X,A)", plat::pad("'nod       coord", 72));
        (void)fio::write(lfu, "(1X,I3,5X,A)", c.np, "GLOBAL    ");
        (void)fio::write(lfu, "(1X,A)", plat::pad("'icnod     xnod       ynod       znod", 72));
        if (c.np < 1) {
            (void)fio::write(msg, "(/5X,'No curve nodes read !'/)");
            (void)dialogue::pause();
        }
        // The file keeps the line's own node numbers: with start 4 the first record carries 4.
        // Coordinates lie in threes, so the k-th chosen node begins at 3 (k - 1).
        for (int k = 1; k <= c.np; ++k) {
            const auto q = static_cast<std::size_t>(3 * (k - 1));
            (void)fio::write(lfu, "(1X,I6,2X,3(E10.4,2X))", c.start + k - 1, pts[q], pts[q + 1], pts[q + 2]);
        }
        int ians = 0;
        // A failed question ends the file just as a plain no does, and istat stays 0.
        if (dialogue::yesno("One more curve data set to file ?", 0, ians) < 0 || ians != 1) break;
    }
    close();
}

}  // namespace presentation
