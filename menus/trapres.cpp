// The transient presentations: the motion of a chosen vessel point (TRAMOT)
// and the tension of a chosen line (TRATEN) over the motion history of the
// last transient simulation.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "computations/fmmoor.hpp"
#include "menus/traadm.hpp"
#include "computations/traplot.hpp"
#include "computations/transient.hpp"
#include "dialogue/ask.hpp"
#include "dialogue/exitcodes.hpp"
#include "dialogue/questions.hpp"
#include "frame/dvkerr.hpp"
#include "frame/pgexit.hpp"
#include "frame/prtcom.hpp"
#include "model/vessel_dat.hpp"
#include "linestatics/lookup.hpp"
#include "presentation/plotframe.hpp"
#include "tension/dynten.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "model/moorsys.hpp"

namespace menus {

namespace fio = plat::fio;

namespace {

// Yes to the question PROMPT (default IDEF); No also when no answer came.
bool yes(std::string_view prompt, int idef) {
    int ians = idef;
    return dialogue::yesno(prompt, idef, ians) >= 0 && ians == 1;
}

// The summary of extremes of the point's motion (PRINT RESULTS).
struct MotionSummary {
    // The starting values give way at row 1: its offset is 0 and its distance is not negative, so
    // both beat -1. The maximum offset therefore never comes out below 0, even when the point only
    // moves away from the critical direction.
    float offmax = -1.0f, toff = 0.0f;
    float dmax = -1.0f, tdmax = 0.0f;
    float dmin = 1.0e6f, tdmin = 0.0f;
};

// One pass over the track finds all three extremes with their times. Columns 1 to 3 of PRES must
// already hold the global coordinates of the chosen point, which TRAMOT puts there before its menu
// opens.
MotionSummary motion_summary(float dt, int nt, const plat::Array2<float>& pres, float critdir,
                             std::span<const float, 3> fix) {
    MotionSummary m;
    const float sd = std::sin(critdir), cd = std::cos(critdir);
    for (int r = 1; r <= nt; ++r) {
        const float t = static_cast<float>(r - 1) * dt;
        // The displacement since row 1 is projected on the critical direction, measured from North
        // (X1) towards East (X2). For a point that has moved 3 m north and 4 m east, the offset is
        // 3 m at 0 degrees and about 4 m at 90 degrees.
        const float off = (pres(r, 2) - pres(1, 2)) * sd + (pres(r, 1) - pres(1, 1)) * cd;
        // The strict comparison keeps the earliest time when the same value occurs again; the two
        // distance tests below work the same way.
        if (off > m.offmax) {
            m.offmax = off;
            m.toff = t;
        }
        // The distance is taken in space, so the X3 difference counts as well. Differences of 2, 3
        // and 6 m give 7 m. Unlike the offset, it is measured from the fixed point and not from
        // the starting position.
        const float e1 = pres(r, 1) - fix[0], e2 = pres(r, 2) - fix[1], e3 = pres(r, 3) - fix[2];
        const float e = std::sqrt(e1 * e1 + e2 * e2 + e3 * e3);
        if (e > m.dmax) {
            m.dmax = e;
            m.tdmax = t;
        }
        if (e < m.dmin) {
            m.dmin = e;
            m.tdmin = t;
        }
    }
    return m;
}

// The extremes arrive ready computed, so the screen and the report file show the same figures.
// Only the direction is converted here, from radians to degrees.
void write_motion_summary(int u, std::span<const float, 3> p, float critdir, std::span<const float, 3> fix,
                          const MotionSummary& m) {
    fio::write(u, "(/,6X,'TRANSIENT MOTION 0F POINT (',F7.2,',',F7.2,',',F7.2,') (m) IN THE VESSEL',/,6X,A)", p[0],
               p[1], p[2], std::string(70, '-'));
    fio::write(u, "(/,6X,'Maximum offset in direction',F7.1,' deg :',/,6X,F7.2,' m, after',F7.1,' s')",
               critdir * plat::fm::rad_to_deg_f, m.offmax, m.toff);
    fio::write(u, "(/,6X,'Maximum distance from point (',F7.2,' m,',F7.2,' m, ',F7.2,' m',') :',/,6X,F7.2,' m, after',"
                  "F7.1,' s')",
               fix[0], fix[1], fix[2], m.dmax, m.tdmax);
    fio::write(u, "(/,6X,'Minimum distance from point (',F7.2,' m,',F7.2,' m, ',F7.2,' m',') :',/,6X,F7.2,' m, after',"
                  "F7.1,' s')",
               fix[0], fix[1], fix[2], m.dmin, m.tdmin);
}

// The table of the point's track; pauses before rows 25, 51, ... on the print unit.
void write_track(int u, bool pauses, std::span<const float, 3> p, float dt, int nt, const plat::Array2<float>& hist,
                 const plat::Array2<float>& pres) {
    fio::write(u, "(/,/,9X,'TRANSIENT MOTION 0F POINT (',3F7.2,') (m) IN THE VESSEL',/,/,5X,'Global coordinates')",
               std::span<const float>(p));
    const bool dof6 = model::VESSEL_DAT.DOF6;
    if (dof6)
        fio::write(u, "(2X,'Time    X1G(m)      X2G(m)      X3G(m)','    X4G(deg)    X5G(deg)    X6G(deg)')");
    else
        fio::write(u, "(4X,'Time    X1G(m)       X2G(m)       X6G(deg)')");
    float t = 0.0f;
    for (int r = 1; r <= nt; ++r) {
        // The first pause comes after 24 rows and the later ones after 26 rows each. The report
        // file is written with PAUSES false, so that no key is awaited there.
        if (pauses && r % 26 == 25) (void)dialogue::pause(1);
        // The position columns belong to the chosen point, while the angles are those of the
        // vessel and are the same for every point. They are converted from HIST here; the 3-degree
        // table takes the heading from PRES, where it is already in degrees.
        if (dof6)
            fio::write(u, "(F7.2,6G12.4)", t, pres(r, 1), pres(r, 2), pres(r, 3), hist(r, 4) * plat::fm::rad_to_deg_f,
                       hist(r, 5) * plat::fm::rad_to_deg_f, hist(r, 6) * plat::fm::rad_to_deg_f);
        else
            fio::write(u, "(1X,F8.2,3G13.5)", t, pres(r, 1), pres(r, 2), pres(r, 6));
        t += dt;
    }
}

// TENSION must already be in kN, as TRATEN stores it; nothing is converted here. Element R-1
// belongs to row R, and row 1 is time 0.
void write_tension_table(int u, bool pauses, int line, float dt, int nt, std::span<const float> tension) {
    fio::write(u, "(/,/,9X,'TENSION IN LINE',I3,' DURING TRANSIENT',/,9X,A,/,/)", line, std::string(42, '-'));
    fio::write(u, "(9X,'  Time (s)    Tension (kN )')");
    float t = 0.0f;
    for (int r = 1; r <= nt; ++r) {
        fio::write(u, "(10X,F9.2,2X,F12.1)", t, tension[static_cast<std::size_t>(r - 1)]);
        // Here the pause follows rows 25, 51 and so on, where the track table pauses before them.
        if (pauses && r % 26 == 25) (void)dialogue::pause(0);
        t += dt;
    }
}

// B / T, infinite for a line without tension.
float safety(float b, float t) { return t > 0.0f ? b / t : std::numeric_limits<float>::infinity(); }

// The dynamic tension of LINE at the vessel position P for the maximum-
// tension estimate, by the simplified dynamic model without LF/WF
// combination over 3600 s, wave-frequency motion only or with the
// low-frequency motion (WITH_LF): its result record W (value 3 the increase
// for the significant LF motion, 13 for the significant WF motion, 21 the
// largest total tension, N).  False when it could not be computed.
bool dynamic_tension(std::span<const int> units, int line, std::span<const float, 6> p, bool with_lf,
                     std::array<float, 23>& w) {
    // The line number and then its characteristic are checked before they are used as indices. A
    // false return from here leaves W as the caller set it.
    if (line < 1 || line > model::MXLIN) return false;
    const int ic = model::MOORSYS.lichar(line);
    if (ic < 1 || ic > model::MXCHA) return false;
    std::array<float, 25> tenfl{}, tenan{};
    // The second dimension is kept at 1 or more, so that the array has a column even when the
    // characteristic lists no segments.
    plat::Array2<float> tenseg(25, std::max(model::MOORSYS.nseg(ic), 1));
    // The two calls made for one estimate differ only in LFMOT. Segment results are switched off,
    // and the duration is fixed at 3600 s whatever the length of the transient.
    tension::DynamicTensionCall c{.lineno = line, .mode = "MAX", .units = units, .wfmot = true, .lfmot = with_lf,
                                  .method = "SAM", .posves = {}, .dof6 = model::VESSEL_DAT.DOF6, .newlf = true,
                                  .segres = false, .dur = 3600.0f, .nocomb = true};
    std::copy(p.begin(), p.end(), c.posves.begin());
    tension::DYNTEN(c, tenfl, tenan, tenseg);
    // The first 23 of the 25 words are handed over before the error flag is looked at, so W may be
    // filled although the function returns false. The caller has to go by the return value.
    std::copy(tenfl.begin(), tenfl.begin() + 23, w.begin());
    return c.ierr == 0;
}

// Tensions and the breaking strength come in N; only the printed tensions are divided by 1000. The
// safety factor is formed from the undivided values: 5 000 000 N against 2 500 000 N prints as
// 2.00. HAVE_WF and HAVE_LF decide whether the dynamic figures are printed at all.
void write_maximum_tension(int u, int line, float tmax, float ttmax, float brk, bool have_wf, float wf, bool have_lf,
                           float lf, float lfwf) {
    fio::write(u, "(/,/,/,/,9X,'MAXIMUM TENSION DURING TRANSIENT MOTION',/,9X,A,/,/,9X,'Line No.',I3,"
                  "' at time ..................................',' :',F8.1,' s',/,9X,"
                  "'Max. static tension .................................. :',F8.1,' kN')",
               std::string(39, '-'), line, ttmax, tmax / 1000.0f);
    const char* sf = "(9X,'Corresponding safety factor .......................... :',F8.2)";
    fio::write(u, sf, safety(brk, tmax));
    if (have_wf) {
        fio::write(u, "(/,9X,'Max. tension incl. sign. WF motion ................... :',F8.1,' kN')", wf / 1000.0f);
        fio::write(u, sf, safety(brk, wf));
    } else {
        fio::write(u, "(9X,'Not possible to calculate WF tension')");
    }
    // The combined LF and WF line depends on HAVE_LF alone, because both of its parts come from
    // the run that includes the low-frequency motion.
    if (have_lf) {
        fio::write(u, "(/,9X,'Max. tension incl. sign. LF motion ................... :',F8.1,' kN')", lf / 1000.0f);
        fio::write(u, sf, safety(brk, lf));
        fio::write(u, "(/,9X,'Max. tension incl. sign. LF and WF motion ............ :',F8.1,' kN')", lfwf / 1000.0f);
        fio::write(u, sf, safety(brk, lfwf));
    } else {
        fio::write(u, "(9X,'Not possible to calculate LF tension')");
    }
}

}  // namespace

// The point's track is computed once, after the point is entered, and all four presentations then
// read it. Another point is chosen by leaving this menu and taking the item again, which
// overwrites columns 1 to 3 of PRES.
void TRAMOT(std::span<const int> units, float dt, int nt, const plat::Array2<float>& hist, plat::Array2<float>& pres,
            std::span<float> time, float critdir, std::span<const float, 3> fixpnt) {
    const frame::UnitList ul{units};
    const int iprt = ul.screen();
    const int irep = ul.report();
    // A reference and not a copy: the coordinates entered below stay in TRASAV and are there when
    // the item is next chosen.
    auto& p = TRASAV.point;
    dialogue::WRTEXT(1, 0, "Transient motion can be computed for a given point in the vessel");
    static const std::string names[] = {"X1 - coord. (m)", "X2 - coord. (m)", "X3 - coord. (m)"};
    const float range[] = {-1000.0f, 1000.0f, -1000.0f, 1000.0f, -1000.0f, 1000.0f};
    int ist = 0;
    dialogue::PARIN(dialogue::ASKW.ifile, dialogue::ASKW.iresu, dialogue::ASKW.iaux, "Specify point (3 coordinates)", names,
                    range, p, ist);
    if (ist < 0) return;
    // Each row combines the vessel's position and angles with the point's vessel coordinates to
    // give global coordinates. HIST supplies the angles in radians. This must come before the
    // columns are copied for the plots and before the summary is formed.
    for (int r = 1; r <= nt; ++r)
        computations::TRAPNT(hist(r, 1), hist(r, 2), hist(r, 3), hist(r, 4), hist(r, 5), hist(r, 6), p[0], p[1], p[2], pres(r, 1),
               pres(r, 2), pres(r, 3));
    std::array<std::string, 4> fig{
        fio::format("(2X,'Transient of point :',3(F7.1,' m'),' on vessel*.')", std::span<const float>(p)), " *.",
        " *.", " *."};

    // The plot routines take each quantity as a series of its own, so the columns of PRES are
    // copied out. The vectors count from 0 and the histories from 1, hence the shift by one in the
    // loop.
    std::vector<float> north(static_cast<std::size_t>(nt)), east(north.size()), yaw(north.size()), z(north.size()),
        roll(north.size()), pitch(north.size()), yawdeg(north.size());
    for (int r = 1; r <= nt; ++r) {
        const std::size_t k = static_cast<std::size_t>(r - 1);
        north[k] = pres(r, 1);
        east[k] = pres(r, 2);
        z[k] = pres(r, 3);
        roll[k] = pres(r, 4);
        pitch[k] = pres(r, 5);
        yawdeg[k] = pres(r, 6);
        // The heading is kept twice: in radians for the north-east drawing and in degrees for the
        // time series.
        yaw[k] = hist(r, 6);
    }

    static const std::vector<std::string> items = {"PRINT RESULTS", "PRINT TRANSIENT", "DRAW MOTION IN NORTH - EAST SYSTEM",
                                        "DRAW TIME SERIES OF TRANSIENT MOTION"};
    int isel = 1;
    for (;;) {
        if (dialogue::menu("TRANSIENT. MOTION PRESENTATION", items, dialogue::MENU_RETURN, isel) < 0 || isel == 0) return;
        switch (isel) {
            case 2:
                write_track(iprt, true, p, dt, nt, hist, pres);
                if (yes("Results to file ?", 0)) write_track(irep, false, p, dt, nt, hist, pres);
                break;
            case 3:
                // The two questions are independent, so the drawing can go to the screen, to a
                // file, to both or to neither.
                if (yes("Plot on screen ?", 1))
                    computations::PLTRMO(units, north, east, yaw, fig, nt, dt, fixpnt[0], fixpnt[1], true);
                if (yes("Plot to file ?", 0))
                    computations::PLTRMO(units, north, east, yaw, fig, nt, dt, fixpnt[0], fixpnt[1], false);
                break;
            case 4: {
                const std::string title = plat::pad(std::string(14, ' ') + "TRANSIENT MOTION*.", 36);
                const bool dof6 = model::VESSEL_DAT.DOF6;
                // One call draws a complete set on one device. In 3 degrees of freedom that is a
                // single plot with the heading as third curve; in 6 the third curve is the
                // Z-position, and a second plot with roll, pitch and yaw follows. Nothing is drawn
                // when the device question fails.
                auto draw = [&](bool screen) {
                    int dev = screen ? ul.screen_device() : presentation::file_device();
                    std::string prompt(80, ' ');
                    if (presentation::ASKDEV(prompt, dev) < 0) return;
                    const std::array<std::string, 3> l1{"X1: Northwards (m)*.", "X2: Eastwards (m)*.",
                                                        dof6 ? "Z-position (m)*." : "Yaw (deg)*."};
                    computations::PLTRTI(dev, units, title, l1, fig, north, east, dof6 ? z : yawdeg, nt, dt, time, screen);
                    if (dof6) {
                        const std::array<std::string, 3> l2{"Roll (deg)*.", "Pitch (deg)*.", "Yaw (deg)*."};
                        computations::PLTRTI(dev, units, title, l2, fig, roll, pitch, yawdeg, nt, dt, time, screen);
                    }
                };
                // The answer chooses the device offered for the first plot:
                // the screen, or else the plot-file device; a second plot may
                // follow on a plot file.  An answer that failed draws nothing.
                int ians = 1;
                if (dialogue::yesno("Plot on screen ?", 1, ians) < 0) break;
                draw(ians == 1);
                if (yes("Plot to file ?", 0)) draw(false);
                break;
            }
            default: {
                // Formed anew at each choice from the current track, and once for both units, so
                // the report repeats what the screen showed.
                const MotionSummary m = motion_summary(dt, nt, pres, critdir, fixpnt);
                write_motion_summary(iprt, p, critdir, fixpnt, m);
                if (yes("Results to file ?", 0)) write_motion_summary(irep, p, critdir, fixpnt, m);
                break;
            }
        }
    }
}

// The motion history holds vessel positions but no line tensions, so the mooring force is
// evaluated again at each row and the chosen line's tension is picked out. The extremes are not
// searched for in that series; they come from the simulation through TENMAX and TTENMAX.
void TRATEN(std::span<const int> units, float dt, int nt, const plat::Array2<float>& hist, std::span<float> time,
            int maxline, std::span<const float> tenmax, std::span<const float> ttenmax, std::span<float> tension) {
    using model::MOORSYS;
    const frame::UnitList ul{units};
    const int iprt = ul.screen();
    const int irep = ul.report();
    const int imsg = ul.message();
    const int nlin = std::clamp(model::MOORING_PTRS.nlin, 0, model::MXLIN);
    const std::span<const int> lines = MOORSYS.iline.span_at(static_cast<std::size_t>(nlin), 1);
    dialogue::WRTEXT(1, 0, "Line Tension During Transient");
    // Only an intact listed line can be chosen; without one there is nothing to show.
    if (std::none_of(lines.begin(), lines.end(),
                     [](int il) { return il >= 1 && il <= model::MXLIN && MOORSYS.intact(il) != 0; })) {
        dialogue::WRTEXT(0, 0, "No intact line exists");
        // The item cannot be done: a batch run ends at its choice.
        dialogue::refuse_answer("TRANSIENT");
        return;
    }
    int line = maxline;
    for (;;) {
        // Set again on each turn, so that after a refused number the line of the largest tension
        // is offered and not the refused one.
        line = maxline;
        // The range spans the listed numbers even when the list is not in increasing order.
        const auto [lo, hi] = std::minmax_element(lines.begin(), lines.end());
        if (dialogue::ask("Line number", static_cast<float>(*lo), static_cast<float>(*hi), line) < 0) return;
        int ipos = 0;
        linestatics::LINOK(line, nlin, lines, 1, iprt, ipos);
        // A line not in the list, or broken, is asked again; a batch run ends at it.
        if (ipos == 0) {
            dialogue::refuse_answer("Line number");
            continue;
        }
        // The state is looked up only after the number has been found in the list, so LINE is a
        // listed line when it serves as index.
        if (MOORSYS.intact(line) == 0) {
            dialogue::WRTEXT(0, 0, fio::format("('** Line number ',I3,' is broken **')", line));
            dialogue::refuse_answer("Line number");
            continue;
        }
        break;
    }

    const bool dof6 = model::VESSEL_DAT.DOF6;
    std::array<float, model::MXLIN> tens{};
    std::array<float, 6> f{};
    for (int r = 1; r <= nt; ++r) {
        // Cleared at every row, so that no tension from the row before can remain in the element
        // read below.
        tens.fill(0.0f);
        int ist = 0;
        if (dof6) {
            const std::array<float, 6> x{hist(r, 1), hist(r, 2), hist(r, 3), hist(r, 4), hist(r, 5), hist(r, 6)};
            computations::FMMOOR(x, f, imsg, ist, tens);
        } else {
            // In 3 degrees of freedom the third value is the heading, column 6 of the history, and
            // not X3. The force then has three components as well.
            const std::array<float, 3> x{hist(r, 1), hist(r, 2), hist(r, 6)};
            computations::FMMOOR(x, std::span<float>(f.data(), 3), imsg, ist, tens);
        }
        // A failed look-up leaves a partial force and no tension: the table would be wrong.
        if (ist < 0) {
            frame::DVKERR("TRATEN", 1,
                          fio::format("('Error in the mooring force at time',F10.2,' s')", static_cast<float>(r - 1) * dt),
                          1, imsg);
            frame::batch_failure();  // its menu's answers would go to the menu above
            return;
        }
        // TENS is indexed by line number less one and not by the place in the list. The value is
        // stored in kN, as the table prints it.
        tension[static_cast<std::size_t>(r - 1)] = tens[static_cast<std::size_t>(line - 1)] / 1000.0f;
    }
    // These extremes stay in N and seconds, unlike the series just formed, so they are divided by
    // 1000 only where they are printed.
    const float tmax = tenmax[static_cast<std::size_t>(line - 1)];
    const float ttmax = ttenmax[static_cast<std::size_t>(line - 1)];
    fio::write(iprt, "(/,9X,'Maximum tension in line',I3,/,9X,F11.2,' kN at time',F9.1,' s',/)", line, tmax / 1000.0f,
               ttmax);

    static const std::vector<std::string> items = {"PRINT TENSION DURING TRANSIENT", "DRAW LINE TENSION", "MAXIMUM TENSION"};
    int isel = 1;
    for (;;) {
        dialogue::WRTEXT(2, 0, "TRANSIENT. TENSION PRESENTATION          DORVAK");
        if (dialogue::menu("TRANSIENT. TENSION PRESENTATION", items, dialogue::MENU_RETURN, isel) < 0 || isel == 0) return;
        switch (isel) {
            case 2:
                if (yes("Plot to screen ?", 1)) computations::PLTRTE(units, nt, dt, tension, time, line, true);
                if (yes("Plot to file ?", 0)) computations::PLTRTE(units, nt, dt, tension, time, line, false);
                break;
            case 3: {
                const float brk = MOORSYS.brklin(line);
                // The row of the largest tension: the vessel position at which the dynamic parts are added.
                const int k = std::clamp(static_cast<int>((ttmax + 0.001f) / dt) + 1, 1, nt);
                // K is the row whose time is TTMAX. With a step of 2 s, 12 s gives 6 + 1 = row 7.
                // The added 0.001 s covers rounding: 11.9999 s still gives row 7, where plain
                // truncation would give row 6. The clamp keeps K within the history.
                const std::array<float, 6> p{hist(k, 1), hist(k, 2), hist(k, 3), hist(k, 4), hist(k, 5), hist(k, 6)};
                std::array<float, 23> w{}, m{};
                // Two separate runs at the same position: W holds the result with wave-frequency
                // motion only, M the one that includes low-frequency motion. Either may fail
                // without stopping the other.
                const bool have_wf = dynamic_tension(units, line, p, false, w);
                const bool have_lf = dynamic_tension(units, line, p, true, m);
                const tension::TensionList tw{w}, tm{m};
                // The significant dynamic increase is added to the largest tension of the
                // transient: 1000 kN with an increase of 300 kN gives 1300 kN. The sums are formed
                // even after a failed run; the flags passed on below keep those from being
                // printed.
                const float wf = tmax + tw.wf_sig();
                const float lf = tmax + tm.lf_sig();
                // The two increases are combined as the root of the sum of their squares, both
                // taken from the run with low-frequency motion. With 1000 kN, an LF part of 300 kN
                // and a WF part of 400 kN this gives 1000 + 500 = 1500 kN.
                const float lfwf = tmax + std::sqrt(tm.lf_sig() * tm.lf_sig() + tm.wf_sig() * tm.wf_sig());
                const float lfwf_total = tm.total();
                write_maximum_tension(iprt, line, tmax, ttmax, brk, have_wf, wf, have_lf, lf, lfwf);
                if (yes("Results to file ?", 0)) write_maximum_tension(irep, line, tmax, ttmax, brk, have_wf, wf, have_lf, lf, lfwf_total);
                break;
            }
            default:
                // The series was computed before the menu opened, so the table and the plots can
                // be repeated without evaluating the lines again.
                write_tension_table(iprt, true, line, dt, nt, tension);
                if (yes("Results to file ?", 0)) write_tension_table(irep, false, line, dt, nt, tension);
                break;
        }
    }
}

}  // namespace menus
