// The TRANSIENT action (TRAADM) and its settings dialogue (TRAMOD).
#include "menus/traadm.hpp"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "computations/fmtot.hpp"
#include "computations/move.hpp"
#include "dialogue/ask.hpp"
#include "dialogue/exitcodes.hpp"
#include "dialogue/questions.hpp"
#include "frame/dvkerr.hpp"
#include "frame/pgexit.hpp"
#include "frame/prtcom.hpp"
#include "model/vessel_dat.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "model/moorsys.hpp"
#include "model/run.hpp"
#include "model/syssta.hpp"

namespace menus {

namespace fio = plat::fio;

// Both settings are references into the caller's storage, so an accepted answer takes effect at
// once and there is nothing to undo on leaving. The loop ends on the return choice (0) or on a
// failed menu answer. Values entered before that stay.
void TRAMOD(std::span<float, 3> fixpnt, float& critdir) {
    const float fact = plat::fm::deg_to_rad_f;
    static const std::vector<std::string> items = {"Coordinates of fixed point", "Critical direction"};
    int isel = 1;
    for (;;) {
        if (dialogue::menu("TRANSIENT. DATA MODIFICATION", items, dialogue::MENU_RETURN, isel) < 0 || isel == 0) return;
        if (isel == 2) {
            // The direction is kept in radians and shown in degrees: a stored 1.5708 is offered as
            // 90, and an answer of 180 is stored as 3.1416. A failed answer returns before the
            // assignment, so CRITDIR keeps its old value.
            float deg = critdir / fact;
            if (dialogue::ask("Critical direction (deg)", -180.0f, 360.0f, deg) < 0) return;
            critdir = deg * fact;
        } else {
            static const std::string names[] = {"X1-coordinate (m)", "X2-coordinate (m)", "X3-coordinate (m)"};
            const float range[] = {-10000.0f, 10000.0f, -10000.0f, 10000.0f, -10000.0f, 10000.0f};
            int ist = 0;
            dialogue::PARIN(dialogue::ASKW.ifile, dialogue::ASKW.iresu, dialogue::ASKW.iaux,
                            "Global coordinates of fixed point", names, range, fixpnt, ist);
            if (ist < 0) return;
        }
    }
}

// The stages depend on each other: the time step and duration size the histories, the simulation
// fills HIST and the line extremes, and the summary picks the lines that the TENSION item offers
// first. POS goes into the simulation as the starting point and is overwritten here only after the
// final question is answered with yes.
void traadm_under(const computations::TotalForce& fmtot, std::span<const int> units, std::span<float, 6> pos) {
    const frame::UnitList ul{units};
    const int iprt = ul.screen();
    const int irep = ul.report();
    const int imsg = ul.message();
    auto& s = TRASAV;

    const std::string note[] = {"NOTE !", "Present position may be restored after transient."};
    dialogue::WRTEXT(2, 0, 2, note);

    // Time step and simulation time; a failed answer (the batch input ended) leaves the action.
    float dt = 2.0f;
    if (dialogue::ask("Time step (s)", 0.01f, 10.0f, dt) < 0) return;
    float tsim = 200.0f;
    for (;;) {
        // The lower limit is the time step just chosen, so that the history holds at least one
        // step after the starting row.
        if (dialogue::ask("Simulation time (s)", dt, 10000.0f, tsim) < 0) return;
        if (tsim <= 10000.0f) break;
        fio::write(iprt, "(/,5X,'The specified simulation time is too long !',/,5X,'Maximum simulation time is ',F10.2,' s ')",
                   10000.0f);
        dialogue::refuse_answer("Simulation time (s)");  // asked again; a batch run ends at it
    }
    // One row more than the number of whole steps, because row 1 is time 0. With 200 s and a step
    // of 2 s this gives 101 rows, the last at 200 s; with 7 s and 2 s it gives 4 rows, the last at
    // 6 s, as the cast drops the remainder.
    const int nt = static_cast<int>(tsim / dt) + 1;

    plat::Array2<float> hist, pres;
    std::vector<float> work1, work2;
    try {
        // All arrays that grow with NT are allocated before the simulation starts, so a lack of
        // memory is reported with POS and the extremes of the previous run untouched.
        hist.allocate(nt, 6);
        pres.allocate(nt, 6);
        work1.assign(static_cast<std::size_t>(nt), 0.0f);
        work2.assign(static_cast<std::size_t>(nt), 0.0f);
    } catch (const std::bad_alloc&) {
        frame::ERRTXT("TRAADM", fio::format("(A,I6)", "Memory allocation error, STAT=", 1), 1);
        frame::batch_failure();
        return;
    }

    s.tenmax.fill(0.0f);
    // TRASAV outlives the action, so the previous simulation's extremes are replaced by starting
    // values: 0 for a largest value and 1000 for a smallest one.
    s.safmin.fill(1000.0f);
    const int nlin = std::clamp(model::MOORING_PTRS.nlin, 0, model::MXLIN);
    const std::span<const int> lines = model::MOORSYS.iline.span_at(static_cast<std::size_t>(nlin), 1);
    int ist = 0;
    computations::tracal_under(fmtot, units, dt, nt, pos, hist, nlin, lines, s.tenmax, s.ttenmax, s.safmin, s.tsafmin, ist);
    if (ist < 0) {
        frame::ERRTXT("TRAADM", "Error in calculation of transient", 1);
        // No transient: a batch run ends, since the answers to its menu would
        // go to the menu above.
        frame::batch_failure();
        return;
    }
    // Only the angle columns are filled here, in degrees. Columns 1 to 3 wait for TRAMOT, which
    // knows the chosen vessel point. HIST itself stays in radians for the force routines.
    for (int r = 1; r <= nt; ++r)
        for (int c = 4; c <= 6; ++c) pres(r, c) = hist(r, c) * plat::fm::rad_to_deg_f;

    // The lines of the extremes: the first listed line that beats all earlier ones.
    auto value = [](const std::array<float, 100>& a, int il) {
        return il >= 1 && il <= 100 ? a[static_cast<std::size_t>(il - 1)] : 0.0f;
    };
    s.maxline = nlin >= 1 ? lines[0] : 0;
    s.minline = s.maxline;
    for (int k = 2; k <= nlin; ++k) {
        const int il = lines[static_cast<std::size_t>(k - 1)];
        if (value(s.tenmax, il) > value(s.tenmax, s.maxline)) s.maxline = il;
        if (value(s.safmin, il) < value(s.safmin, s.minline)) s.minline = il;
    }
    // Without lines MINLINE is 0, for which the look-up gives 0 and would print as the worst
    // possible safety factor; 1000 is printed instead.
    const float smin = nlin >= 1 ? value(s.safmin, s.minline) : 1000.0f;
    for (int u : {iprt, irep})
        fio::write(u, "(/,5X,'Maximum tension during transient occurs in line',I3,' at t =',F7.1,' s',/,5X,"
                      "'Maximum tension =',F9.1,' kN',/)",
                   s.maxline, value(s.ttenmax, s.maxline), value(s.tenmax, s.maxline) / 1000.0f);
    for (int u : {iprt, irep})
        fio::write(u, "(5X,'Minimum safety factor during transient occurs in line',I3,' at t =',F6.1,' s',/,5X,"
                      "'Minimum safety factor =',F8.2,/)",
                   s.minline, value(s.tsafmin, s.minline), smin);

    static const std::vector<std::string> items = {"DATA MODIFICATION", "TRANSIENT MOTION OF SELECTED POINT",
                                        "TENSION DURING TRANSIENT"};
    int isel = 1;
    for (;;) {
        // A failed answer leaves the action at once, while the return choice goes on to the
        // question about the vessel's last position.
        if (dialogue::menu("TRANSIENT", items, dialogue::MENU_RETURN, isel) < 0) return;
        if (isel == 0) break;
        switch (isel) {
            case 2: TRAMOT(units, dt, nt, hist, pres, work1, s.critdir, s.fixpnt); break;
            case 3: TRATEN(units, dt, nt, hist, work1, s.maxline, s.tenmax, s.ttenmax, work2); break;
            default: TRAMOD(s.fixpnt, s.critdir); break;
        }
    }

    int ians = 0;
    if (dialogue::yesno("Shall vessel remain in last position of transient ?", 0, ians) < 0 || ians != 1) return;
    // Row NT is the last position simulated, with angles in radians as POS holds them.
    for (int c = 1; c <= 6; ++c) pos[static_cast<std::size_t>(c - 1)] = hist(nt, c);
    // The force at the new position (the thrusters' state follows it), and
    // the lines follow the vessel there, as after an accepted MOVE VESSEL.
    const bool dof6 = model::VESSEL_DAT.DOF6;
    std::array<float, 6> f{}, zero{};
    std::array<float, 3> p3{pos[0], pos[1], pos[5]};
    int fst = 0;
    if (dof6) fmtot(f, std::span<const float>(pos.data(), 6), zero, imsg, fst, {});
    else fmtot(std::span<float>(f.data(), 3), p3, std::span<const float>(zero.data(), 3), imsg, fst, {});
    // The lines are moved only when the force evaluation succeeded. Otherwise FST stays negative
    // and leads to the batch failure below. The force values in F are not used further.
    if (fst >= 0)
        fst = computations::lines_follow_vessel("TRAADM", dof6 ? std::span<const float>(pos.data(), 6)
                                                               : std::span<const float>(p3), imsg);
    // Cleared whether or not the steps above succeeded, because POS has already changed and the
    // stored static forces belong to the old position.
    model::SYSSTA(model::SS_STATIC_VALID) = 0;
    // The lines' state at the new position could not be formed (reported).
    if (fst < 0) frame::batch_failure();
}

void TRAADM(std::span<const int> units, std::span<float, 6> pos) {
    traadm_under(
        [](std::span<float> f, std::span<const float> x, std::span<const float> v, int u, int& s,
           std::span<float> t) { computations::FMTOT(f, x, v, u, s, t); },
        units, pos);
}

}  // namespace menus
