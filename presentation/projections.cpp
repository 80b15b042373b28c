// The horizontal and vertical projections of the mooring system: their
// dialogues (HORMOO, VRTMOO), the transforms of line profiles and curves to
// plot coordinates, the plot frames (PHMOO, PVMOO) and the drawings (DHMOO,
// DVMOO).
#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "dialogue/ask.hpp"
#include "dialogue/decode.hpp"
#include "dialogue/exitcodes.hpp"
#include "frame/dvkerr.hpp"
#include "frame/geom.hpp"
#include "frame/numutil.hpp"
#include "frame/pgexit.hpp"
#include "frame/prtcom.hpp"
#include "graphics/kernel/output.hpp"
#include "graphics/kernel/pictures.hpp"
#include "graphics/presentation/plosta.hpp"
#include "linestatics/characteristic/line_characteristic.hpp"
#include "linestatics/fairgl.hpp"
#include "linestatics/line_definition.hpp"
#include "linestatics/lookup.hpp"
#include "linestatics/reamil.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "platform/ftext.hpp"
#include "presentation/draw_system.hpp"
#include "presentation/plotxt.hpp"
#include "model/curdat.hpp"
#include "model/moorsys.hpp"
#include "model/run.hpp"
#include "model/thrdat.hpp"

namespace presentation {

namespace fio = plat::fio;
using model::MOORSYS;

namespace {

// Serves two purposes: the open range of the real-number questions, and the reversed starting
// extents in project_lines_and_curves, which the first point then replaces.
constexpr float kBig = 1.0e10f;
constexpr float kDegRad = plat::fm::rad_to_deg_f;

// The answers of the last two-coordinate question of the outline dialogues:
// the defaults of the next point, kept for the run.
std::array<float, 2> g_last_point{};
// Registers the point with the run, in the same way as the figure texts of PLOTXT are registered.
const bool g_last_point_kept = model::keep_for_run(g_last_point);

int msg_unit() { return frame::UNITNO.message_unit(); }

void notice(std::string_view line) { dialogue::wr(0, 0, {line}); }

// Several reals under TITLE; returns the dialogue status.
int ask_reals(std::string_view title, const std::vector<std::string>& names, std::span<float> values) {
    // The range is a flat list of lower and upper limit for each name in turn, so two names need
    // four numbers. VALUES goes in with the present values offered to the user and comes back with
    // the answers.
    std::vector<float> range;
    for (std::size_t k = 0; k < names.size(); ++k) {
        range.push_back(-kBig);
        range.push_back(kBig);
    }
    int ist = 0;
    auto& w = dialogue::ASKW;
    dialogue::PARIN(w.ifile, w.iresu, w.iaux, title, names, range, values, ist);
    return ist;
}

// The lines that can be drawn: computed characteristic, intact.
std::vector<int> candidate_lines() {
    // ILINE gives the line number at each place in the mooring order. Numbers outside the line
    // tables are passed over before they are used as an index.
    std::vector<int> c;
    const int nlin = std::clamp(model::MOORING_PTRS.nlin, 0, model::MXLIN);
    for (int k = 1; k <= nlin; ++k) {
        const int l = MOORSYS.iline(k);
        if (l < 1 || l > model::MXLIN) continue;
        if (linestatics::LINGEO(linestatics::line_definition(l)) && MOORSYS.intact(l) != 0) c.push_back(l);
    }
    return c;
}

// The characteristic of line L when its segment data can be followed, else 0.
int usable_characteristic(int l) {
    // The whole run of segments must lie inside the segment tables: with first segment 5 and three
    // segments, entry 7 is the last one checked. line_configuration and segment_markers rely on
    // this test and do not repeat it.
    const int k = MOORSYS.lichar(l);
    if (k < 1 || k > model::MXCHA) return 0;
    const int is = MOORSYS.iseg1(k), ns = MOORSYS.nseg(k);
    if (ns < 1 || is < 1 || is + ns - 1 > model::MXSEG || MOORSYS.nelt(k) < 1) return 0;
    return k;
}

// Line and curve selection, common to both projections.  Returns false when
// the request ends (a failed answer).
bool select_lines_and_curves(Projection& pr, std::string_view header, int& ierr) {
    // Fills pr.lines and pr.curves, in the order in which they are later projected and drawn.
    // Having nothing to choose, or choosing nothing, is not a failure: the result is still true,
    // and the caller checks for an empty plot after its outline dialogue.
    const std::vector<int> cand = candidate_lines();
    if (cand.empty()) {
        notice("No lines to be plotted");
    } else {
        std::array<int, model::MXLIN> sel{};
        int nsel = 0;
        const int n = static_cast<int>(cand.size());
        linestatics::REAMIL(model::MXLIN, n, cand, nsel, sel, n, 1, msg_unit(), ierr);
        if (ierr < 0) return false;
        for (int i = 0; i < nsel; ++i) {
            const int l = sel[static_cast<std::size_t>(i)];
            // A chosen line whose segment data cannot be followed is left out without a message,
            // so the plot may hold fewer lines than were selected.
            const int k = usable_characteristic(l);
            if (k == 0) continue;
            Projection::Line line;
            line.number = l;
            // A line of N elements has N + 1 nodes. This number is also the length of the line's
            // stretch in pr.xs and pr.ys, which the drawing routines use to step from one line to
            // the next.
            line.points = MOORSYS.nelt(k) + 1;
            for (int s = MOORSYS.iseg1(k); s < MOORSYS.iseg1(k) + MOORSYS.nseg(k); ++s)
                line.segment_elements.push_back(MOORSYS.nel(s));
            pr.lines.push_back(line);
        }
    }
    const int ncurv = std::clamp(model::CURVDAT.ncurv, 0, model::MXCURV);
    if (ncurv >= 1) {
        dialogue::wr(0, 0,
                     {header, "IL = A        : All (possibles) curves included", "IL = E        : End of input",
                      "IC = integer  : Curve number IC will be included"});
        // "A" is offered first, so accepting it takes the full set of curves. After a curve number
        // the offer becomes "E", so accepting it ends the list.
        std::string ans = plat::pad("A", 16);
        auto add = [&](int ic) {
            // The list holds as many entries as there can be curves.
            if (static_cast<int>(pr.curves.size()) >= model::MXCURV) return;
            pr.curves.push_back(ic);
            // A first value only: project_lines_and_curves replaces it with the number of points
            // it could really read.
            pr.curve_points.push_back(std::max(model::CURVDAT.nptcur(ic), 0));
        };
        // Failed questions are counted over the whole loop and not reset by a good answer; the
        // twenty-first ends the request. In a batch run the first one does.
        for (int failed = 0;;) {
            if (dialogue::ask_text("Curve number", ans) < 0) {
                if (dialogue::batch() || ++failed > 20) {
                    dialogue::stop_if_batch("no curve number was given");
                    return false;
                }
                continue;
            }
            const std::string_view a = plat::trim_both(ans);
            // Only the first letter counts, in either case, so "all" and "A" are the same. The
            // letters are tested before the text is decoded as a number.
            if (!a.empty() && (a[0] == 'A' || a[0] == 'a')) {
                for (int ic = 1; ic <= ncurv; ++ic) add(ic);
                break;
            }
            if (!a.empty() && (a[0] == 'E' || a[0] == 'e')) break;
            float r = 0.0f;
            int iv = 0, st = 0;
            dialogue::VORNNUM(r, iv, ans, 16, st);
            if (st != 0 || iv < 1 || iv > ncurv) {
                // Asked again; a batch run ends at the answer.
                dialogue::refuse_answer("Curve number");
                continue;
            }
            add(iv);
            ans = plat::pad("E", 16);
        }
    }
    if (!pr.curves.empty()) {
        notice("The following curves will be plotted:");
        // Curve numbers go out sixteen to a row, to match the repeat count of the format; 20
        // curves give rows of 16 and 4.
        for (std::size_t k = 0; k < pr.curves.size(); k += 16) {
            fio::List l;
            for (std::size_t j = k; j < std::min(pr.curves.size(), k + 16); ++j) l.out(pr.curves[j]);
            fio::write(msg_unit(), "(16(2X,I3))", l);
        }
        fio::write(msg_unit(), "(A)", "");
    } else {
        notice("No curves will be plotted");
    }
    return true;
}

// The curve's points as a flat x, y, z list.
std::vector<float> curve_points(int ic) {
    // Reading stops at the end of the point table, so the result can hold fewer points than NPTCUR
    // says. Callers must take the number of points from the length of the list divided by 3.
    const int n = std::max(model::CURVDAT.nptcur(ic), 0), first = model::CURVDAT.ifpcur(ic);
    std::vector<float> cp;
    for (int i = 0; i < n; ++i) {
        const int p = first + i;
        if (p < 1 || p > model::MXCUPT) break;
        for (int c = 1; c <= 3; ++c) cp.push_back(model::CURVDAT.xyzcur(c, p));
    }
    return cp;
}

// The static configuration of line L at the vessel position POS, with the
// line direction DIR in vessel axes (ALFA for the plan view, the present
// fairlead-anchor direction for the elevation).  P receives the points.
// Returns LICONF's status (negative on failure).
int line_configuration(int l, std::span<const float> POS, bool present_direction, plat::Array2<float>& p,
                       float& dir) {
    // L must have passed usable_characteristic, as K and its segment run are used here without a
    // check. The steps depend on each other: the geometry gives the direction, the direction gives
    // the current along the line, and LICONF needs both.
    const int k = MOORSYS.lichar(l);
    float xhor = 0.0f, gdir = 0.0f, dz = 0.0f;
    int ist = 0;
    linestatics::FAIRGL_LINE(l, POS, xhor, gdir, dz, ist);
    if (ist < 0) return ist;
    // Heading is taken off a global direction to get it in vessel axes: 120 degrees with a heading
    // of 30 gives 90. The transforms add the heading again when they go to global coordinates.
    dir = present_direction ? gdir - POS[5] : MOORSYS.alfa(l);
    auto& cur = model::CURDAT;
    // A characteristic computed without current forces gets no current levels here either, so the
    // drawn shape matches its table.
    const int nl = MOORSYS.icurli(k) != 0 ? std::clamp(model::CURDAT.NLCUR, 0, model::MXCUR) : 0;
    int ierr = 0;
    // CURVLP and CURVLN are shared areas that hold the current for one line direction. They must
    // be filled again for each line before they are handed to LICONF below.
    linestatics::CURLI1(nl, cur.CURVEL.all(), cur.CURDIR.all(), cur.CURVLP.all(), dir, POS[5], msg_unit(), ierr);
    linestatics::CURLI2(nl, cur.CURVEL.all(), cur.CURDIR.all(), cur.CURVLN.all(), dir, POS[5], msg_unit(), ierr);
    int sumnel = 0;
    for (int s = MOORSYS.iseg1(k); s < MOORSYS.iseg1(k) + MOORSYS.nseg(k); ++s) sumnel += std::max(MOORSYS.nel(s), 0);
    // Room is made for the larger of the stored element count and the sum over the segments. P can
    // therefore have more columns than line.points, and the transforms read only the first
    // line.points of them.
    const int n = std::max(MOORSYS.nelt(k), sumnel) + 1;
    p.allocate(3, n);
    plat::Array1<float> t(n), a(n), fourth(n);
    float ttop = 0, thtop = 0, ty = 0, tvtop = 0, suslen = 0, botlen = 0, tlow = 0, atop = 0;
    int ibtel = 0;
    // A local definition is taken so that the current for this direction can be put into it before
    // LICONF is called.
    linestatics::LineDefinition line = linestatics::line_definition(l);
    line.current = linestatics::LineCurrent::first(nl, cur.ZLEV.all(), cur.CURVLP.all(), cur.CURVLN.all());
    linestatics::LICONF({.line = line, .ibcond = 2, .depth2 = line.x3ganc - dz, .ielmod = 0, .xnode = p, .tnode = t,
                         .anode = a, .fourth = fourth, .xhor = xhor, .ttop = ttop, .thtop = thtop, .ty = ty,
                         .tvtop = tvtop, .suslen = suslen, .botlen = botlen, .tlow = tlow, .iopt = 0, .atop = atop,
                         .ibtel = ibtel, .iunit = msg_unit(), .ierr = ierr});
    return ierr;
}

// The outline dialogue of the plan view.  Returns false when the request
// ends (Return in the outline menu, or a failed answer).
bool vessel_outline(Projection& pr, std::span<const float> POS) {
    // Turns a point from vessel axes by the heading and moves it to the vessel position. With
    // position (100, 200) and heading 90 degrees, the vessel point (10, 0) becomes (100, 210).
    const float ch = std::cos(POS[5]), sh = std::sin(POS[5]);
    auto to_global = [&](float x, float y, float& gx, float& gy) {
        gx = POS[0] + x * ch - y * sh;
        gy = POS[1] + x * sh + y * ch;
    };
    const std::vector<std::string> options{"No vessel plot ", "Default vessel plot",
                                           "Direct input of vessel coordinates"};
    // Declared outside the loop so that a number of points already answered is offered again when
    // the menu comes back.
    int nves = 0;
    for (;;) {
        int choice = 2;
        if (dialogue::menu("DRAW VESSEL", options, dialogue::MENU_RETURN, choice) < 0 || choice == 0) return false;
        // The outline is emptied on each round, so points of an earlier attempt never mix with the
        // new choice. With "No vessel plot" it stays empty, which the drawing takes as no outline.
        pr.xves.clear();
        pr.yves.clear();
        if (choice == 1) return true;
        if (choice != 3) {
            // The default outline joins the fairleads of the mooring lines in order of line
            // direction. It takes in lines that are not intact or not selected too, since the
            // vessel's shape does not depend on them.
            const int nlin = std::clamp(model::MOORING_PTRS.nlin, 0, model::MXLIN);
            std::vector<float> ang;
            std::vector<int> lines;
            for (int k = 1; k <= nlin; ++k) {
                const int l = MOORSYS.iline(k);
                if (l < 1 || l > model::MXLIN) continue;
                float a = MOORSYS.alfa(l);
                // Directions are brought to a range starting at 0, so that -30 and 330 degrees
                // sort to the same place around the vessel.
                if (a < 0.0f) a += plat::fm::two_pi_f;
                ang.push_back(a);
                lines.push_back(l);
            }
            if (lines.empty()) return true;
            std::vector<int> order(ang.size());
            frame::SORT(static_cast<int>(ang.size()), ang, order);
            for (const int o : order) {
                // SORT delivers positions counted from 1, hence the subtraction.
                const int l = lines[static_cast<std::size_t>(o - 1)];
                float gx = 0, gy = 0;
                to_global(MOORSYS.tpx1(l), MOORSYS.tpx2(l), gx, gy);
                pr.xves.push_back(gx);
                pr.yves.push_back(gy);
            }
            // The first fairlead is repeated to close the polygon. Points typed in by the user are
            // drawn as given, so a closed outline needs its first point entered again at the end.
            pr.xves.push_back(pr.xves.front());
            pr.yves.push_back(pr.yves.front());
            return true;
        }
        // An answer of 0 skips the point loop and returns true with an empty outline. A failed
        // answer brings the menu back, or ends the request in a batch run.
        if (dialogue::ask("Number of points for drawing vessel (in projection plane)", 0.0f, 100.0f, nves) < 0) {
            if (dialogue::batch()) return false;
            continue;
        }
        bool failed = false;
        for (int i = 1; i <= nves && !failed; ++i) {
            std::array<float, 2> v = g_last_point;
            const int ist = ask_reals(fio::format("(A,I3)", "XPROJ,YPROJ for point number = ", i),
                                      {"X-coordinate for plot of vessel (m), XPROJ",
                                       "Y-coordinate for plot of vessel (m), YPROJ"},
                                      v);
            if (ist < 0) {
                failed = true;
                break;
            }
            // Remembered only after a good answer, so a failed one does not spoil the values
            // offered next. The vertical projection reads the same two values.
            g_last_point = v;
            float gx = 0, gy = 0;
            to_global(v[0], v[1], gx, gy);
            pr.xves.push_back(gx);
            pr.yves.push_back(gy);
        }
        if (!failed) return true;
        // One failed point drops the whole outline, and the user starts again from the menu.
        pr.xves.clear();
        pr.yves.clear();
        if (dialogue::batch()) return false;
    }
}

// Both dialogues come here before any projection when no line, curve or outline was chosen; with
// no points the extents would stay at their reversed starting values.
void nothing_to_draw() {
    fio::write(msg_unit(), "(/12X,A/7X,A/)", "** WARNING **", "No drawing specified");
    // The plot's own questions are not asked: a batch run ends here.
    frame::batch_failure();
}

// The result of the pause is ignored because the caller gives up the request in any case; the
// negative status is already in its IERR.
void config_failed(std::string_view name) {
    frame::error_banner(msg_unit(), frame::Banner::routine, name, {.before = 1, .indent = 12});
    (void)dialogue::pause();
}

void allocation_failed(std::string_view name, int& ierr) {
    ierr = -1;
    frame::DVKERR(name, std::nullopt, fio::format("(A,I6)", "Allocation error. STAT=", -1), 1, msg_unit());
}

// The limits dialogue; returns false when the answer failed in a batch run.
bool ask_limits(std::string_view title, std::string_view axis2, Projection& pr) {
    // The present limits in PR are offered, and PR changes only when both pairs rise strictly.
    // Equal limits such as 50 and 50 are refused, so an axis defined from the accepted limits has
    // a width.
    const std::vector<std::string> names{"Lower plot limit of x-axis (m), XPMIN", "Upper plot limit of x-axis (m), XPMAX",
                                         "Lower plot limit of " + std::string(axis2) + "-axis (m), " +
                                             (axis2 == "y" ? "YPMIN" : "ZPMIN"),
                                         "Upper plot limit of " + std::string(axis2) + "-axis (m), " +
                                             (axis2 == "y" ? "YPMAX" : "ZPMAX")};
    for (int tries = 0;; ++tries) {
        std::array<float, 4> v{pr.xmin, pr.xmax, pr.ymin, pr.ymax};
        const int ist = ask_reals(title, names, v);
        if (ist >= 0 && v[0] < v[1] && v[2] < v[3]) {
            pr.xmin = v[0];
            pr.xmax = v[1];
            pr.ymin = v[2];
            pr.ymax = v[3];
            return true;
        }
        frame::error_banner(msg_unit(), frame::Banner::input, {}, {.indent = 1}, ", Value(s) out of range!");
        // Limits that do not rise end a batch run here: no other can come.
        if (ist >= 0) dialogue::refuse_answer(title);
        // A failed answer ends the dialogue at once in a batch run, and otherwise from the
        // twenty-first round on. Limits that were read but do not rise are asked again in an
        // interactive run, however many rounds have passed.
        if (ist < 0 && (dialogue::batch() || tries >= 20)) {
            dialogue::stop_if_batch("no valid plot limits were given");
            return false;
        }
    }
}

// The plot frame around a projection drawing.
template <class Draw>
void projection_plot(std::string_view title_text, int textlen, const std::string& fig1, bool screen, Draw draw) {
    // Prepares the title, the figure texts and the plot number, asks for the device and hands over
    // to draw_plot_page. If ASKDEV gives no device, this one plot is dropped and output_loop
    // carries on with its next question.
    const std::span<const int> units = frame::UNITNO.unit_list();
    PLOTXT.blank(static_cast<std::size_t>(textlen));
    int idev = screen ? frame::UnitList{units}.screen_device() : file_device();
    int nplno = 0;
    // Only a file plot takes a plot number. On the screen it stays 0, and TITLE then writes no box
    // on the report unit.
    if (!screen) frame::LINCNT(units, 1, nplno);
    std::string title(50, ' ');
    plat::assign(title, "     " + std::string(title_text));
    PLOTXT.set(1, fig1);
    // Unused lines still need the text terminator, because FIGURE is told to write four lines.
    for (int i = 2; i <= 4; ++i) PLOTXT.set(i, "*.");
    std::string prompt(80, ' ');
    if (ASKDEV(prompt, idev) < 0) return;
    draw_plot_page(units, idev, nplno, title, PLOTXT.text, 4, draw);
}

// Screen, file and new-ranges questions; DRAW(screen) plots.
template <class Ask, class Plot>
void output_loop(std::string_view screen_prompt, Ask ask_ranges, Plot plot) {
    // Each round asks for limits first, since both the screen and the file plot of that round use
    // them. The user can plot to the screen, to a file, to both or to neither; a failed answer, or
    // no wish for new ranges, ends the loop.
    for (;;) {
        if (!ask_ranges()) return;
        int ians = 1;
        if (dialogue::yesno(screen_prompt, 1, ians) < 0) return;
        if (ians == 1) plot(true);
        ians = 0;
        if (dialogue::yesno("Plot to file ?", 0, ians) < 0) return;
        if (ians == 1) plot(false);
        ians = 0;
        if (dialogue::yesno("Do you want to set NEW RANGES on plot?", 0, ians) < 0 || ians != 1) return;
    }
}

// Axis labels and the three-sided frame of both drawings; returns the frame.
AreaFrame begin_drawing(int irot, const Viewport& vdraw) {
    // Sets up what the plan view and the elevation share. It leaves a picture open and clipping
    // on, so the caller must finish with CLICTL(0) and ENDPIC.
    const AreaFrame fr = area_frame(vdraw, irot);
    // Character sizes follow the frame, 80 to its width and 40 to its height, so the text keeps
    // its proportion when the page is rotated.
    graphics::CSIZES(fr.fw / 80.0f, fr.fh / 40.0f);
    graphics::MSIZE(0.006f);
    if (irot == 1) {
        // For a rotated page the picture is moved by the window width and turned a quarter turn,
        // so that a frame of r by 1 comes to lie in the window of 1 by r set below.
        graphics::XLAT(1.0f, 0.0f);
        graphics::ROTAD(90.0f, 3);
    }
    graphics::VPORT(vdraw);
    const std::array<float, 4> win{0.0f, 1.0f, 0.0f, fr.r};
    graphics::WINDW(win);
    // Both axes run from 0.1 to 0.9, which leaves a margin on each side for labels and axis
    // titles.
    graphics::DEFPAG(0.1f, 0.9f, 1);
    graphics::DEFPAG(0.1f, 0.9f, 2);
    graphics::BGNPIC(2);
    frame_sides(fr);
    graphics::CLICTL(1);
    return fr;
}

void define_axis(float lo, float hi, int iax) {
    float a = 0, b = 0, s = 0;
    // NICLAB's rounded limits A and B are dropped and only its step is used. The axis therefore
    // keeps the exact limits the user answered, with labels at a rounded step.
    graphics::NICLAB(lo, hi, 6, a, b, s);
    graphics::DEFAX(lo, hi, s, iax);
}

// Segment-end markers of every line: its anchor, every segment end.
void segment_markers(const Projection& pr, int marker) {
    // START is the index of the line's first node in pr.xs and J the nodes passed since. Segments
    // of 10 and 5 elements are marked at nodes 0, 10 and 15, and the next line begins 16 further
    // on.
    std::size_t start = 0;
    for (const auto& line : pr.lines) {
        const auto n = static_cast<std::size_t>(line.points);
        std::size_t j = 0;
        auto mark = [&] {
            // The index is held at the line's last node, so segment counts that add up to more
            // than the stored points cannot mark a node of the next line.
            const std::size_t at = start + std::min(j, n - 1);
            graphics::PLOMAR(std::span<const float>(pr.xs).subspan(at, 1), std::span<const float>(pr.ys).subspan(at, 1),
                             1, marker);
        };
        for (const int nel : line.segment_elements) {
            mark();
            j += static_cast<std::size_t>(std::max(nel, 0));
        }
        mark();
        start += n;
    }
}

}  // namespace

// Takes each point through two turns: from line axes to vessel axes by ALFA about the fairlead,
// then to global axes by HEAD about the vessel position. With fairlead (10, 0), ALFA 90 degrees,
// no heading and the vessel at the origin, a point 100 out along the line lands at (10, 100). With
// NPL below 1 it writes a message and leaves XPL and YPL untouched.
void TRHPRO(const plat::Array2<float>& P, int NPL, std::span<float> XPL, std::span<float> YPL, float TPX1, float TPX2,
            float ALFA, float X0, float Y0, float HEAD, int IMSG) {
    if (NPL < 1) {
        frame::error_banner(IMSG, frame::Banner::routine, "TRHPRO", {.indent = 5});
        fio::write(IMSG, "(5X,A/5X,A,I3)", "NUMBER OF POINTS, NPL MUST BE GREATER THAN ZERO", "NPL = ", NPL);
        return;
    }
    const float ca = std::cos(ALFA), sa = std::sin(ALFA), ch = std::cos(HEAD), sh = std::sin(HEAD);
    for (int i = 1; i <= NPL; ++i) {
        const float h = P(1, i), t = P(2, i);
        const float u = TPX1 + h * ca - t * sa, v = TPX2 + h * sa + t * ca;
        XPL[static_cast<std::size_t>(i - 1)] = X0 + u * ch - v * sh;
        YPL[static_cast<std::size_t>(i - 1)] = Y0 + u * sh + v * ch;
    }
}

void TRHPCU(std::span<const float> CP, int NPL, std::span<float> XPL, std::span<float> YPL, int KIND, float X0,
            float Y0, float HEAD, int IMSG) {
    if (NPL < 1) {
        frame::error_banner(IMSG, frame::Banner::routine, "TRHPCU", {.indent = 5});
        fio::write(IMSG, "(5X,A/5X,A,I3)", "NUMBER OF POINTS, NPL MUST BE GREATER THAN ZERO", "NPL = ", NPL);
        return;
    }
    const float ch = std::cos(HEAD), sh = std::sin(HEAD);
    for (int i = 0; i < NPL; ++i) {
        const auto u = static_cast<std::size_t>(i);
        const float x = CP[3 * u], y = CP[3 * u + 1];
        XPL[u] = KIND == 1 ? X0 + x * ch - y * sh : x;
        YPL[u] = KIND == 1 ? Y0 + x * sh + y * ch : y;
    }
}

// Finds the global position of each point and then its distance along the plane at ROTZ, x cos + y
// sin: the global point (30, 40) gives 40 for ROTZ 90 degrees. Row 2 of P, the sideways offset
// used by TRHPRO, plays no part here. The third coordinate changes sign, so ZPL holds heights
// until VRTMOO turns it back.
void TRVPRO(const plat::Array2<float>& P, int NPL, std::span<float> XPL, std::span<float> ZPL, float TPX1, float TPX2,
            float DIR, float X0, float Y0, float HEAD, float ROTZ, int IMSG) {
    if (NPL < 1) {
        frame::error_banner(IMSG, frame::Banner::routine, "TRVPRO", {.indent = 5});
        fio::write(IMSG, "(5X,A/5X,A,I3)", "NUMBER OF POINTS, NPL MUST BE GREATER THAN ZERO", "NPL = ", NPL);
        return;
    }
    const float cd = std::cos(DIR), sd = std::sin(DIR), ch = std::cos(HEAD), sh = std::sin(HEAD);
    const float cr = std::cos(ROTZ), sr = std::sin(ROTZ);
    for (int i = 1; i <= NPL; ++i) {
        const float h = P(1, i);
        const float u = TPX1 + h * cd, v = TPX2 + h * sd;
        const float x = X0 + u * ch - v * sh, y = Y0 + u * sh + v * ch;
        XPL[static_cast<std::size_t>(i - 1)] = x * cr + y * sr;
        ZPL[static_cast<std::size_t>(i - 1)] = -P(3, i);
    }
}

// The curve counterpart of TRVPRO. The turn and shift to global axes are made only for KIND 1; the
// projection on the plane and the change of sign apply to both kinds.
void TRVPCU(std::span<const float> CP, int NPL, std::span<float> XPL, std::span<float> ZPL, int KIND, float X0,
            float Y0, float HEAD, float ROTZ, int IMSG) {
    if (NPL < 1) {
        frame::error_banner(IMSG, frame::Banner::routine, "TRVPCU", {.indent = 5});
        fio::write(IMSG, "(5X,A/5X,A,I3)", "NUMBER OF POINTS, NPL MUST BE GREATER THAN ZERO", "NPL = ", NPL);
        return;
    }
    const float ch = std::cos(HEAD), sh = std::sin(HEAD), cr = std::cos(ROTZ), sr = std::sin(ROTZ);
    for (int i = 0; i < NPL; ++i) {
        const auto u = static_cast<std::size_t>(i);
        float x = CP[3 * u], y = CP[3 * u + 1];
        if (KIND == 1) {
            // The vessel coordinates are saved first, because x is overwritten before y is worked
            // out from both.
            const float lx = x, ly = y;
            x = X0 + lx * ch - ly * sh;
            y = Y0 + lx * sh + ly * ch;
        }
        XPL[u] = x * cr + y * sr;
        ZPL[u] = -CP[3 * u + 2];
    }
}

// Scales in place, at most to the end of A if NP is larger. IERR is set only on failure, so the
// caller must clear it beforehand.
void CRMUL(std::span<float> A, int NP, float FACT, int IMSG, int& IERR) {
    if (NP < 1) {
        frame::error_banner(IMSG, frame::Banner::routine, "CRMUL", {.indent = 5});
        fio::write(IMSG, "(5X,A,I6)", "NUMBER OF POINT MUST BE GREATER THAN ZERO, NP = ", NP);
        IERR = -1;
        return;
    }
    const auto n = std::min(A.size(), static_cast<std::size_t>(NP));
    for (std::size_t i = 0; i < n; ++i) A[i] *= FACT;
}

// North is drawn upwards and East to the right, while PR keeps x as north and y as east. For this
// reason each plotting call here gives ys before xs, and axis 1 takes the y limits.
void DHMOO(int IROT, const Viewport& VDRAW, const Projection& pr) {
    (void)begin_drawing(IROT, VDRAW);
    define_axis(pr.ymin, pr.ymax, 1);
    define_axis(pr.xmin, pr.xmax, 2);
    graphics::AXIS(1, 1);
    graphics::AXALAB();
    graphics::AXTIT("  East (m)*.");
    graphics::AXIS(1, -1);
    graphics::AXIS(1, 2);
    graphics::AXALAB();
    graphics::AXTIT("  North (m)*.");
    graphics::AXIS(1, -2);
    const std::span<const float> xs(pr.xs), ys(pr.ys);
    // K walks through the joined point lists, which hold the lines first and then the curves. The
    // two loops must keep that order and advance by the same counts as project_lines_and_curves
    // appended.
    std::size_t k = 0;
    for (const auto& line : pr.lines) {
        const auto n = static_cast<std::size_t>(line.points);
        graphics::PLOTAB(ys.subspan(k, n), xs.subspan(k, n), line.points, 1);
        // Moves to the line's first point without drawing, so that the line number is written
        // there.
        graphics::PLOLIN(ys[k], xs[k], 0);
        graphics::CHARI(line.number, 2);
        k += n;
    }
    for (std::size_t c = 0; c < pr.curves.size(); ++c) {
        const auto n = static_cast<std::size_t>(pr.curve_points[c]);
        // A curve without points added nothing to the lists, so K stays where it is.
        if (n == 0) continue;
        graphics::PLOTAB(ys.subspan(k, n), xs.subspan(k, n), static_cast<int>(n), 1);
        // A curve's number stands at its middle point: with 9 points it is the one at index 4.
        const std::size_t m = k + n / 2;
        graphics::PLOLIN(ys[m], xs[m], 0);
        graphics::CHARI(pr.curves[c], 2);
        k += n;
    }
    // Markers are given East first, as every plotting call of the plan view.
    Projection swapped;
    // Only the lines and the two coordinate lists are filled, as segment_markers reads nothing
    // else of the projection.
    swapped.lines = pr.lines;
    swapped.xs = pr.ys;
    swapped.ys = pr.xs;
    segment_markers(swapped, 7);
    if (!pr.xves.empty()) graphics::PLOTAB(pr.yves, pr.xves, static_cast<int>(pr.xves.size()), 1);
    graphics::CLICTL(0);
    graphics::ENDPIC();
    graphics::IDEN();
}

// Draws with depth as the second coordinate. VRTMOO must have changed the sign of the heights in
// PR before this call, and DMIN and DMAX are depths too, while pr.ymin and pr.ymax are still
// heights and are not used here.
void DVMOO(int IROT, const Viewport& VDRAW, const Projection& pr, float DMIN, float DMAX) {
    (void)begin_drawing(IROT, VDRAW);
    // The depth at which line and curve numbers are written. With DMIN 0 and DMAX 200 it is 150.
    const float dlev = (DMIN + DMAX) * 0.75f;
    // The axes work on copies, as PRE_NICLAB may widen a range of zero width; XLOCAT below still
    // gets the x limits as they were answered.
    float x0 = pr.xmin, x1 = pr.xmax, d0 = DMIN, d1 = DMAX;
    PRE_NICLAB(x0, x1);
    define_axis(x0, x1, 1);
    PRE_NICLAB(d0, d1);
    define_axis(d0, d1, 2);
    graphics::AXIS(1, 1);
    graphics::AXALAB();
    graphics::AXTIT("Horizontal projection distance (m)*.");
    graphics::AXIS(1, -1);
    graphics::AXIS(1, 2);
    graphics::AXALAB();
    graphics::AXTIT("  Depth (m)*.");
    graphics::AXIS(1, -2);
    const std::span<const float> xs(pr.xs), ys(pr.ys);
    std::size_t k = 0;
    // Draws the next N points and advances K, so it must be called in the order in which the
    // points were appended. The number is written where the curve meets the label depth within the
    // x limits; if XLOCAT reports no such place, the curve is drawn without a number.
    auto draw = [&](std::size_t n, int label) {
        graphics::PLOTAB(xs.subspan(k, n), ys.subspan(k, n), static_cast<int>(n), 1);
        float xo = 0.0f;
        bool inside = false;
        int ierr = 0;
        frame::XLOCAT(pr.xmin, pr.xmax, xs.subspan(k, n), ys.subspan(k, n), static_cast<int>(n), dlev, msg_unit(), xo,
                      inside, ierr);
        if (inside) {
            graphics::PLOLIN(xo, dlev, 0);
            graphics::CHARI(label, 2);
        }
        k += n;
    };
    for (const auto& line : pr.lines) draw(static_cast<std::size_t>(line.points), line.number);
    for (std::size_t c = 0; c < pr.curves.size(); ++c)
        if (pr.curve_points[c] > 0) draw(static_cast<std::size_t>(pr.curve_points[c]), pr.curves[c]);
    segment_markers(pr, 47);
    if (!pr.xves.empty()) graphics::PLOTAB(pr.xves, pr.yves, static_cast<int>(pr.xves.size()), 1);
    // A line at depth 0 across the full width of the plot.
    const std::array<float, 2> sx{pr.xmin, pr.xmax}, sz{0.0f, 0.0f};
    graphics::PLOTAB(sx, sz, 2, 1);
    graphics::CLICTL(0);
    graphics::ENDPIC();
    graphics::IDEN();
}

namespace {

// The selected lines' configurations and the selected curves projected on
// the plane (VERTICAL false, by TRHPRO/TRHPCU) or on the vertical plane at
// ROTZ (by TRVPRO/TRVPCU), appended to PR with their extents.  False after
// a failure already reported (IERR set by a failed configuration).
bool project_lines_and_curves(Projection& pr, std::span<const float> POS, bool vertical, float rotz,
                              const char* who, int& IERR) {
    try {
        // The extents start reversed, so that the first point sets them and each later MINMAX call
        // widens them. The callers go on with the same extents for the vessel outline.
        pr.xmin = pr.ymin = kBig;
        pr.xmax = pr.ymax = -kBig;
        // Joins one line or curve to the lists. The vectors hold exactly N values, which keeps the
        // offsets used by the drawing routines right.
        auto append = [&pr](const std::vector<float>& x, const std::vector<float>& y, int n) {
            frame::MINMAX(x, n, pr.xmin, pr.xmax);
            frame::MINMAX(y, n, pr.ymin, pr.ymax);
            pr.xs.insert(pr.xs.end(), x.begin(), x.end());
            pr.ys.insert(pr.ys.end(), y.begin(), y.end());
        };
        plat::Array2<float> p;
        for (const auto& line : pr.lines) {
            float dir = 0.0f;
            const int ist = line_configuration(line.number, POS, vertical, p, dir);
            // One line without a configuration gives up the whole plot. The status goes to IERR
            // for the caller, and the user sees the banner.
            if (ist < 0) {
                IERR = ist;
                config_failed(who);
                return false;
            }
            const auto n = static_cast<std::size_t>(line.points);
            std::vector<float> x(n), y(n);
            // The fairlead in vessel axes, about which the line's points are laid out.
            const float tx = MOORSYS.tpx1(line.number), ty = MOORSYS.tpx2(line.number);
            if (vertical)
                TRVPRO(p, line.points, x, y, tx, ty, dir, POS[0], POS[1], POS[5], rotz, msg_unit());
            else
                TRHPRO(p, line.points, x, y, tx, ty, dir, POS[0], POS[1], POS[5], msg_unit());
            append(x, y, line.points);
        }
        for (std::size_t c = 0; c < pr.curves.size(); ++c) {
            const std::vector<float> cp = curve_points(pr.curves[c]);
            const int n = static_cast<int>(cp.size() / 3);
            // The number of points really read replaces the stored one, because the drawing
            // routines step through the lists by it. An empty curve is then passed over, as the
            // transforms refuse a count below 1.
            pr.curve_points[c] = n;
            if (n < 1) continue;
            std::vector<float> x(cp.size() / 3), y(cp.size() / 3);
            const int kind = model::CURVDAT.loccur(pr.curves[c]);
            if (vertical)
                TRVPCU(cp, n, x, y, kind, POS[0], POS[1], POS[5], rotz, msg_unit());
            else
                TRHPCU(cp, n, x, y, kind, POS[0], POS[1], POS[5], msg_unit());
            append(x, y, n);
        }
    } catch (const std::bad_alloc&) {
        // The table and the vectors grow with the chosen lines and curves; running out of memory
        // ends this request with a message and IERR -1, and the program goes on.
        allocation_failed(who, IERR);
        return false;
    }
    return true;
}

}  // namespace

// POS needs six values: the first two are the vessel position and the sixth is the heading in
// radians. The order is selection, outline, projection, limits, then the output loop. An early
// return leaves IERR as it was unless the line selection or the projection set it.
void HORMOO(std::span<const float> POS, int& IERR) {
    if (POS.size() < 6) return;
    const float headdg = POS[5] * 180.0f / plat::fm::pi_f;
    Projection pr;
    if (!select_lines_and_curves(pr, "Curves to be included in horizontal projection plot", IERR)) return;
    if (!vessel_outline(pr, POS)) return;
    if (pr.lines.empty() && pr.xves.empty() && pr.curves.empty()) {
        nothing_to_draw();
        return;
    }
    if (!project_lines_and_curves(pr, POS, false, 0.0f, "HORMOO", IERR)) return;
    if (!pr.xves.empty()) {
        // The outline is not part of pr.xs and pr.ys, so its points must be added to the extents
        // separately.
        frame::MINMAX(pr.xves, static_cast<int>(pr.xves.size()), pr.xmin, pr.xmax);
        frame::MINMAX(pr.yves, static_cast<int>(pr.yves.size()), pr.ymin, pr.ymax);
    }
    // Equal extents, then 5 % more about 0.  Points without extent in a
    // direction get a square of 10 m (or the other extent) around them.
    float dx = pr.xmax - pr.xmin, dy = pr.ymax - pr.ymin;
    // The tests are written as "not greater than 0", so the divisions further down are reached
    // only with a positive extent.
    if (!(dx > 0.0f) && !(dy > 0.0f)) {
        pr.xmin -= 5.0f;
        pr.xmax += 5.0f;
        pr.ymin -= 5.0f;
        pr.ymax += 5.0f;
    } else if (dx > dy) {
        if (!(dy > 0.0f)) {
            // With x 100 m wide and the points at y 20, the y limits become -30 and 70.
            pr.ymin -= dx / 2.0f;
            pr.ymax += dx / 2.0f;
        } else {
            const float ym = (pr.ymin + pr.ymax) * 0.5f;
            // The shorter range is stretched about its middle to the length of the longer one: y
            // from 40 to 60 with dx 100 becomes 0 to 100. The middle is taken before either limit
            // changes, since both lines need it.
            pr.ymin = ym + (pr.ymin - ym) * dx / dy;
            pr.ymax = ym + (pr.ymax - ym) * dx / dy;
        }
    } else {
        if (!(dx > 0.0f)) {
            pr.xmin -= dy / 2.0f;
            pr.xmax += dy / 2.0f;
        } else {
            const float xm = (pr.xmin + pr.xmax) * 0.5f;
            pr.xmin = xm + (pr.xmin - xm) * dy / dx;
            pr.xmax = xm + (pr.xmax - xm) * dy / dx;
        }
    }
    pr.xmin *= 1.05f;
    pr.xmax *= 1.05f;
    pr.ymin *= 1.05f;
    pr.ymax *= 1.05f;
    const std::string fig1 = fio::format("(4X,A,F7.2,3X,A)", "Heading of vessel = ", headdg, "deg. rel. North *.");
    output_loop(
        "Plot on screen?", [&] { return ask_limits("Lower and upper X and Y limits", "y", pr); },
        [&](bool screen) {
            projection_plot("HORIZONTAL PROJECTION OF MOORING SYSTEM*.", 64, fig1, screen,
                            [&](const PlotPage& pg) { DHMOO(pg.irot, pg.draw, pr); });
        });
}

// ROTZ must be known before the contour is entered, because the contour points are shifted by the
// vessel position as seen along that plane. The projection follows, and only then are heights
// turned into depths.
void VRTMOO(std::span<const float> POS, int& IERR) {
    if (POS.size() < 6) return;
    Projection pr;
    if (!select_lines_and_curves(pr, "Curves to be included in vertical projection plot", IERR)) return;
    notice("ROTZ = Orientation of projection plane (angle about global Z axis)");
    notice("ROTZ = 0 gives gloabal XZ plane");
    float rotdeg = 0.0f;
    for (int tries = 0; dialogue::ask("Angle ROTZ (deg)", -360.0f, 360.0f, rotdeg) < 0; ++tries) {
        if (dialogue::batch() || tries >= 20) {
            dialogue::stop_if_batch("no projection angle was given");
            return;
        }
    }
    // kDegRad is degrees per radian, so dividing gives radians; the figure text multiplies by it
    // to show degrees again.
    const float rotz = rotdeg / kDegRad;
    const float cr = std::cos(rotz), sr = std::sin(rotz);
    for (int tries = 0;; ++tries) {
        dialogue::wr(0, 0,
                     {"Enter points defining vessel contour in projection plane.",
                      "The points  must be specified w. r. to vessel origin.", "If contour is not wanted enter 0 points."});
        int nves = 0;
        bool failed = dialogue::ask("Number of points for drawing vessel contour in XZ plane)", 0.0f, 1000.0f, nves) < 0;
        // Emptied on each round, so that a contour broken off by a failed answer is entered again
        // from its first point.
        pr.xves.clear();
        pr.yves.clear();
        // The vessel origin's distance along the projection plane: position (30, 40) with ROTZ 90
        // degrees gives 40. The contour is entered in the plane itself, so it is shifted by this
        // distance but not turned by the heading.
        const float h0 = POS[0] * cr + POS[1] * sr;
        for (int i = 1; i <= nves && !failed; ++i) {
            std::array<float, 2> v = g_last_point;
            if (ask_reals(fio::format("(A,I3)", "XPROJ,ZPROJ for point number = ", i),
                          {"X-coordinate for plot of vessel (m), XPROJ", "Z-coordinate for plot of vessel (m), ZPROJ"},
                          v) < 0) {
                failed = true;
                break;
            }
            g_last_point = v;
            pr.xves.push_back(v[0] + h0);
            // The vessel's third coordinate is a depth: its height is minus it.
            pr.yves.push_back(v[1] - POS[2]);
        }
        if (!failed) break;
        if (dialogue::batch() || tries >= 20) {
            dialogue::stop_if_batch("no vessel contour was given");
            return;
        }
    }
    if (pr.lines.empty() && pr.xves.empty() && pr.curves.empty()) {
        nothing_to_draw();
        return;
    }
    if (!project_lines_and_curves(pr, POS, true, rotz, "VRTMOO", IERR)) return;
    if (!pr.xves.empty()) {
        // Must come before the change of sign below, while the contour and the projected points
        // are both heights.
        frame::MINMAX(pr.xves, static_cast<int>(pr.xves.size()), pr.xmin, pr.xmax);
        frame::MINMAX(pr.yves, static_cast<int>(pr.yves.size()), pr.ymin, pr.ymax);
    }
    // Heights become depths; the limits stay heights.
    int cerr = 0;
    // The lists are tested first because CRMUL treats an empty one as an error and would print a
    // message. CERR is separate, so the caller's IERR is not touched.
    if (!pr.xs.empty()) CRMUL(pr.ys, static_cast<int>(pr.ys.size()), -1.0f, msg_unit(), cerr);
    if (!pr.xves.empty()) CRMUL(pr.yves, static_cast<int>(pr.yves.size()), -1.0f, msg_unit(), cerr);
    const std::string fig1 =
        fio::format("(4X,A,F6.1,1X,A)", "Orientation of projection plane: ", rotz * kDegRad, "degrees (from north)*.");
    output_loop(
        "Plot on screen ?", [&] { return ask_limits("Lower and upper X and Y ranges", "z", pr); },
        [&](bool screen) {
            // The limits are answered as heights and drawn as depths, so they change sign and
            // places: heights -200 to 10 give depths -10 to 200. This is done inside the plot
            // function so that limits changed in a later round are picked up.
            const float dmin = -pr.ymax, dmax = -pr.ymin;
            projection_plot("VERTICAL PROJECTION OF MOORING SYSTEM*.", 66, fig1, screen,
                            [&](const PlotPage& pg) { DVMOO(pg.irot, pg.draw, pr, dmin, dmax); });
        });
}

}  // namespace presentation
