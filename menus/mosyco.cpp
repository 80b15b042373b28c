// The MOORING SYSTEM COMPUTATION menu: static external forces on entry, the
// static mooring force, the equilibrium position, and the items whose
// actions stand in files of their own (mosyco_items.cpp).
#include "menus/mosyco.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "computations/eqpos.hpp"
#include "menus/mosyco_items.hpp"
#include "computations/mstatf.hpp"
#include "positioning/thrall.hpp"
#include "dialogue/ask.hpp"
#include "dialogue/questions.hpp"
#include "dialogue/vornpar.hpp"
#include "environment/extfor.hpp"
#include "environment/fmenv.hpp"
#include "environment/fmthru.hpp"
#include "files/filadm.hpp"
#include "frame/geom.hpp"
#include "frame/prtcom.hpp"
#include "model/vessel_dat.hpp"
#include "platform/fio.hpp"
#include "platform/ftext.hpp"
#include "model/run.hpp"
#include "model/moorsys.hpp"
#include "model/syssta.hpp"
#include "model/thrdat.hpp"

namespace menus {

namespace fio = plat::fio;

namespace {

// Runs the mooring system computation menu: it forms the static external force on entry, then
// loops over showing the menu and carrying out the chosen item. Larger actions receive their data
// through a MosycoContext built for each round, while force record, position copies and work
// arrays stay in g_kept between calls. Pos translates the six-value position to the three- or
// six-value form the computations take. The loop ends when an item sets IBRANCH, or when a failure
// returns to the caller; most failures do so only in a batch run.
enum Item {
    RESTORING = 1, MOORING_FORCE, EXTERNAL_FORCES, MOVE_VESSEL, EQUILIBRIUM, MAX_TENSIONS, MIN_TENSIONS,
    OPTIMUM_TENSIONS, OPTIMUM_FORCES, TRANSIENT, TO_SYSTEM, TO_SINGLE_LINE, TO_RESPONSE, TERMINATE = 99
};

// The order has to follow Item, because the menu's answer is compared with those values: the third
// text belongs to EXTERNAL_FORCES = 3. A new text also needs the count 13 in the MENU call raised.
const std::vector<std::string>& item_texts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t{"RESTORING FORCE/MOMENT",
                                   "STATIC FORCE FROM MOORING SYSTEM",
                                   "STATIC EXTERNAL FORCES",
                                   "MOVE VESSEL",
                                   "EQUILIBRIUM POSITION",
                                   "MAXIMUM LINE TENSIONS",
                                   "MINIMUM LINE TENSIONS",
                                   "OPTIMUM LINE TENSIONS",
                                   "OPTIMUM FORCES IN POSITIONING SYSTEM (THRUSTERS, LINES)",
                                   "TRANSIENT MOTION",
                                   "  SYSTEM",
                                   "  SINGLE LINE COMPUTATIONS",
                                   "  VESSEL RESPONSE COMPUTATIONS"};
        for (auto& s : t) s = plat::pad(s, 80);
        return t;
    }();
    return texts;
}

// What the menu keeps between its calls.
struct Kept {
    // In 3 degrees of freedom only elements 0, 1 and 5 are written; 2 to 4 keep their earlier
    // values.
    std::array<float, 6> force{};      // static external force record
    std::array<float, 4> copies{};     // X1, X2, X3 and heading of the present position
    std::array<float, 3> optkeep{};    // kept for the positioning-force optimisation
    std::vector<float> rwork = std::vector<float>(10000, 0.0f);
    std::vector<int> iwork = std::vector<int>(1000, 0);
    std::string heading = std::string(80, ' ');
};
Kept g_kept;
const bool g_kept_kept = model::keep_for_run(g_kept);

// The run's position as the actions see it: all six values in 6 degrees of
// freedom, X1, X2 and the heading in 3 (written back by put()).
class Pos {
public:
    // Works on a copy. In 3 degrees of freedom a position (10, 20, 1, 0, 0, 0.5) is seen as (10,
    // 20, 0.5), the heading moving from element 5 to element 2.
    Pos(std::span<float, 6> p, bool dof6) : p_(p), dof6_(dof6), v_{p[0], p[1], p[5], 0, 0, 0} {
        if (dof6_) std::copy(p.begin(), p.end(), v_.begin());
    }
    // The span points into this object, so it must not outlive it, and changes made through it
    // reach the run's position only with put().
    std::span<float> view() { return std::span<float>(v_.data(), dof6_ ? 6 : 3); }
    void put() {
        if (dof6_) {
            std::copy(v_.begin(), v_.end(), p_.begin());
        } else {
            // Elements 2 to 4 of the run's position are left alone, since the three-value form
            // never carried them.
            p_[0] = v_[0], p_[1] = v_[1], p_[5] = v_[2];
        }
    }

private:
    std::span<float, 6> p_;
    bool dof6_;
    std::array<float, 6> v_;
};

// The static external force record in the layout of the actions.
void static_external_forces(std::span<float, 6> position, bool dof6, std::span<const float, 3> refpnt,
                            std::span<const int> units, std::array<float, 6>& force) {
    // put() is not called here: the position is input only, and a change made to the copy would be
    // dropped.
    Pos pos(position, dof6);
    if (dof6) {
        environment::EXTFOR(pos.view(), refpnt, force, units);
    } else {
        std::array<float, 3> f{};
        environment::EXTFOR(pos.view(), refpnt, f, units);
        // The third value of the short form is the yaw moment, which belongs in element 5 of the
        // six-value record.
        force[0] = f[0], force[1] = f[1], force[5] = f[2];
    }
}

void no_system_warning(int u) {
    fio::write(u, "(A)", "");
    fio::write(u, "(A)", "");
    for (const char* l : {"*** WARNING ***", "No Mooring or Thruster System exists !", "Return to  :       SYSTEM.READ",
                          "             or    SYSTEM.MODIFY"})
        fio::write(u, "(5X,A)", l);
}

void no_mass_warning(int u) {
    fio::write(u, "(A)", "");
    fio::write(u, "(A)", "");
    fio::write(u, "(5X,A)", "*** WARNING ***");
    fio::write(u, "(5X,2A)", "VESSEL MASS and/or CURRENT DRAG COEFFICIENTS do not ", "exist");
}

bool lines_or_thrusters() { return model::MOORDIM.nlin() > 0 || model::THRDAT.nthr > 0; }

}  // namespace

// POSITION, DURATION and IERR are shared with the actions through the context. IBRANCH is set only
// by the four leaving items at the end of the switch, so after a failure return it still holds the
// caller's value and IERR has to be looked at first.
void MOSYCO(std::span<float, 6> POSITION, bool DOF6, int& IBRANCH, float& DURATION, std::span<const float, 3> REFPNT,
            std::span<const int> UNITS, int& IERR) {
    const frame::UnitList ul{UNITS};
    const int inunit = ul.input();
    const int prunit = ul.screen();
    const int msgunit = ul.message();

    Kept& k = g_kept;
    // Has to be called again after each item that may move the vessel, or the copies go on showing
    // the old position.
    auto keep_copies = [&] { k.copies = {POSITION[0], POSITION[1], POSITION[2], POSITION[5]}; };
    keep_copies();
    // Cleared before the first force is formed. After EQUILIBRIUM and TRANSIENT the flag is read
    // again, and a value of 0 makes the menu form the external force anew.
    model::SYSSTA(model::SS_STATIC_VALID) = 0;
    model::MOOPTR();
    const int nlin = std::clamp(model::MOORING_PTRS.nlin, 0, model::MXLIN);
    // The number of the last line in the list, or 0 without lines; iline is not read for an empty
    // list.
    const int lmax = nlin > 0 ? model::MOORSYS.iline(nlin) : 0;

    // Done before the menu appears, so that an item chosen first already finds a force for the
    // present position in k.force.
    static_external_forces(POSITION, DOF6, REFPNT, UNITS, k.force);

    int ifile = 0, iresu = 0;
    int iaux[2] = {0, 0};
    for (;;) {
        dialogue::WRTEXT(2, 0, plat::pad("MOORING SYSTEM COMPUTATION                          DORVAK", 80));
        // Starts negative on each round, so a menu call that leaves it unset counts as no answer
        // rather than repeating the previous item.
        int isel = -1, ist = 0;
        plat::assign(k.heading, "MOORING SYSTEM COMPUTATIONS");
        dialogue::MENU(ifile, iresu, iaux, k.heading, 13, item_texts(), dialogue::MENU_TERMINATE, isel, ist);
        if (isel < 0) {
            IERR = -1;  // no answer in a batch run
            return;
        }
        // Built anew for each choice, so the mode is "MAX" again after a round with MIN_TENSIONS.
        MosycoContext c{.position = POSITION, .dof6 = DOF6, .duration = DURATION, .refpnt = REFPNT, .units = UNITS,
                        .ierr = IERR, .force = k.force, .mode = "MAX", .lmax = lmax, .optkeep = k.optkeep,
                        .rwork = k.rwork, .iwork = k.iwork, .heading = k.heading};
        // After EQUILIBRIUM POSITION and the line tensions: fatal in a batch run, forgotten interactively.
        auto checked = [&]() {
            // Only negative values count as failure here; zero and positive ones pass and are left
            // as they are.
            if (IERR >= 0) return false;
            if (dialogue::VORNGET(dialogue::vp::IBATCH) != 0) {
                IERR = -1;
                return true;
            }
            IERR = 0;
            return false;
        };
        // An item that cannot be carried out for want of data: interactively
        // the menu is offered again; a batch run ends as a failure, since
        // what its answers go on with would rest on a result never computed.
        auto failed_in_batch = [&]() {
            if (dialogue::VORNGET(dialogue::vp::IBATCH) == 0) return false;
            IERR = -1;
            return true;
        };
        switch (isel) {
            case RESTORING:
            case OPTIMUM_FORCES:
                // Both items need something that can hold the vessel; one line or one thruster is
                // enough to go on.
                if (!lines_or_thrusters()) {
                    no_system_warning(prunit);
                    files::GRTC(inunit, prunit, 1);
                    if (failed_in_batch()) return;
                    break;
                }
                if (isel == RESTORING)
                    restoring_force(c);
                else
                    optimum_forces(c);
                if (IERR < 0 && dialogue::VORNGET(dialogue::vp::IBATCH) != 0) return;
                break;
            case MOORING_FORCE: {
                // A local status keeps an interactive failure out of IERR; in a batch run
                // failed_in_batch sets IERR to -1 itself.
                int ierr = 0;
                computations::MOORING_STATIC_FORCE(POSITION, ierr);
                // A force that could not be formed: its question was not asked.
                if (ierr < 0 && failed_in_batch()) return;
                break;
            }
            case EXTERNAL_FORCES:
                static_external_forces(POSITION, DOF6, REFPNT, UNITS, k.force);
                break;
            case MOVE_VESSEL:
                move_vessel(c);
                // Comes before the failure test, so the copies match POSITION even when the item
                // ends the menu.
                keep_copies();
                if (IERR < 0 && dialogue::VORNGET(dialogue::vp::IBATCH) != 0) return;
                break;
            case EQUILIBRIUM: {
                Pos pos(POSITION, DOF6);
                computations::EQPOS(pos.view(), REFPNT, UNITS, IERR);
                // Written back before the status is tested, so POSITION takes whatever EQPOS left
                // in the view, also after a failure.
                pos.put();
                if (checked()) return;
                keep_copies();
                if (model::SYSSTA(model::SS_STATIC_VALID) == 0)
                    static_external_forces(POSITION, DOF6, REFPNT, UNITS, k.force);
                break;
            }
            case MAX_TENSIONS:
            case MIN_TENSIONS:
                // One action serves both items; the mode set here is what tells it which extreme
                // is wanted.
                c.mode = isel == MAX_TENSIONS ? "MAX" : "MIN";
                line_tensions(c);
                if (checked()) return;
                break;
            case OPTIMUM_TENSIONS: {
                // The static force at the present position: environment and thrusters.
                Pos pos(POSITION, DOF6);
                const std::size_t n = DOF6 ? 6 : 3;
                std::array<float, 6> tot{}, drift{}, wind{}, cur{}, fix{}, thr{};
                const std::array<float, 6> zero{};
                // Cuts the six-element arrays to the length of the position view, 3 or 6, so that
                // all arguments of the two force routines have the same layout.
                auto part = [&](std::array<float, 6>& a) { return std::span<float>(a.data(), n); };
                const dialogue::UserPort user;
                environment::FMENV(part(tot), part(drift), part(wind), part(cur), part(fix), pos.view(), msgunit, IERR,
                                   user);
                // Unlike at the other items, any nonzero status ends the menu, interactively as
                // well.
                if (IERR != 0) return;
                // The zero array stands in the second argument at the same length as the position.
                environment::FMTHRU(pos.view(), std::span<const float>(zero.data(), n), part(thr), msgunit, IERR);
                if (IERR != 0) return;
                if (DOF6) {
                    // Environment and thruster parts are added element by element into the kept
                    // record, which replaces the external force formed earlier; the next item that
                    // uses k.force sees this sum.
                    for (std::size_t i = 0; i < 6; ++i) k.force[i] = tot[i] + thr[i];
                } else {
                    k.force[0] = tot[0] + thr[0], k.force[1] = tot[1] + thr[1], k.force[5] = tot[2] + thr[2];
                }
                // Size of the horizontal force: components 3 and 4 give 5. The vertical force and
                // the other moments do not enter.
                c.fhor = std::sqrt(k.force[0] * k.force[0] + k.force[1] * k.force[1]);
                // The second component goes first, in the argument order of atan2.
                c.fdir = frame::DIRANG(k.force[1], k.force[0]);
                c.fyaw = k.force[5];
                optimum_tensions(c);
                break;
            }
            case TRANSIENT:
                // Both data sets are needed; if either is absent the computation is not started.
                if (model::VESSEL_DAT.mass_present == 0 || model::VESSEL_DAT.ccur_present == 0) {
                    no_mass_warning(prunit);
                    files::GRTC(inunit, prunit, 1);
                    if (failed_in_batch()) return;
                    break;
                }
                transient_motion(c);
                if (IERR < 0 && dialogue::VORNGET(dialogue::vp::IBATCH) != 0) return;
                // The motion may have left the earlier force out of date, so it is formed again at
                // the present POSITION when the flag is 0.
                if (model::SYSSTA(model::SS_STATIC_VALID) == 0)
                    static_external_forces(POSITION, DOF6, REFPNT, UNITS, k.force);
                break;
            // The codes do not follow the menu order: single line computations give 3 and vessel
            // response gives 2.
            case TO_SYSTEM: IBRANCH = 1; return;
            case TO_SINGLE_LINE: IBRANCH = 3; return;
            case TO_RESPONSE: IBRANCH = 2; return;
            case TERMINATE: IBRANCH = 5; return;
            // An answer without a case of its own changes nothing and brings the menu up again.
            default: break;
        }
    }
}

}  // namespace menus
