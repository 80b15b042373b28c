// PDSSYS: the PRINT/DRAW/STORE SYSTEM DATA menu and its scale dialogue.
#include "presentation/pdssys.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "dialogue/ask.hpp"
#include "dialogue/exitcodes.hpp"
#include "environment/prenv.hpp"
#include "frame/prtcom.hpp"
#include "platform/fio.hpp"
#include "platform/ftext.hpp"
#include "presentation/distca.hpp"
#include "presentation/draw_system.hpp"
#include "presentation/getcur.hpp"
#include "presentation/kveto.hpp"
#include "presentation/prlcha.hpp"
#include "presentation/prsys.hpp"
#include "presentation/stmoor.hpp"
#include "model/moorsys.hpp"
#include "model/syssta.hpp"
#include "model/vessel_dat.hpp"

namespace presentation {

namespace fio = plat::fio;

namespace {

// The values are the menu positions counted from 1, so they must follow the order of kItems. SCALE
// has to stay last, since the menu hides it by cutting the list short.
enum Item {
    POSITIONING = 1, CHARACTERISTICS, ENVIRONMENT, HORIZONTAL, VERTICAL, MOORING_FILE, THRUSTER_FILE, CURVE_FILE,
    DISTANCES, TRANSFER_FUNCTIONS, KVETO, SCALE
};

// The menu returns a position in this list and the switch in PDSSYS reads it as an Item. A new
// text therefore needs its enumerator at the same place, and the item counts in PDSSYS must
// follow.
const std::vector<std::string> kItems = {"POSITIONING SYSTEM PRINTOUT",
                                         "LINE CHARACTERISTICS PRINTOUT",
                                         "ENVIRONMENTAL CONDITIONS PRINTOUT",
                                         "DRAW HORIZONTAL PROJECTION OF VESSEL",
                                         "DRAW VERTICAL PROJECTION OF VESSEL",
                                         "MOORING SYSTEM TO FILE",
                                         "THRUSTER DATA TO FILE",
                                         "STORE LINE GEOMETRY ON FILE",
                                         "DISTANCE CALCULATIONS",
                                         "TRANSFER FUNCTION PRINTOUT",
                                         "WRITE DATA TO KVETO FILE",
                                         "SET SCALE AND WATER DENSITY"};

/// The scale dialogue: the scale offered is 50 while it is still full scale.
int scale_dialogue(std::array<float, 2>& scale) {
    dialogue::wr(1, 0, {"THE POSITIONING SYSTEM DATA and", "the LINE CHARACTERISTICS data", "may be printed in model scale"});
    dialogue::wr(1, 1, {"If the scale is set to 1.0,", "the density of water will also be 1.0",
                        "(The input density is then dummy.)"});
    // A scale chosen earlier in the same menu session, say 100, is kept as the offer.
    if (scale[0] <= 1.0f) scale[0] = 50.0f;
    const std::vector<std::string> names{"Scale (Full/model)", "Density of salt water"};
    // Lower and upper limits in pairs, in the order of the names: scale 1 to 1000, density 1 to 2.
    const float range[4] = {1.0f, 1000.0f, 1.0f, 2.0f};
    int st = 0;
    dialogue::PARIN(dialogue::ASKW.ifile, dialogue::ASKW.iresu, dialogue::ASKW.iaux, "Scale and Density of salt water",
                    names, range, scale, st);
    return st;
}

/// The environmental conditions on the screen, and on request in the report.
int environment_printout(int screen, int report) {
    // The result level decides whether the screen shows anything, but the file question comes
    // either way. The report needs both a yes and a file level above 0; a negative status from the
    // question goes back to the menu loop.
    if (dialogue::VORNGET(dialogue::vp::IRESU) > 0) environment::PRENV(screen, 1);
    int ians = 0;
    if (int st = dialogue::yesno("Result to file ?", 0, ians); st < 0) return st;
    if (ians == 1 && dialogue::VORNGET(dialogue::vp::IFILE) > 0) environment::PRENV(report, 0);
    return 0;
}

}  // namespace

int PDSSYS(std::span<float> work, std::span<const float, 6> pos, float watdep) {
    // Declared outside the loop, so a scale set through the menu holds for the later printouts
    // until the menu is left.
    std::array<float, 2> scale{1.0f, 1.025f};
    const auto units = frame::UNITNO.unit_list();
    const std::vector<int> iunit(units.begin(), units.end());
    const frame::UnitList ul{iunit};
    const int screen = ul.screen(), report = ul.report();
    // Position and heading only: roll and pitch, pos[3] and pos[4], are skipped.
    const std::array<float, 4> vessel{pos[0], pos[1], pos[2], pos[5]};
    // The curve points go behind the first 5 M + 5 words of the work array.
    const long reserved = 5L * std::max(model::MOORDIM.mxelem(), 0) + 5L;
    // A work array shorter than the reserved part gives no room and an empty span, so subspan is
    // never asked for an offset beyond the end. With M = 100, 505 words are reserved, and 25000
    // words leave 24495.
    const long room = std::max(static_cast<long>(work.size()) - reserved, 0L);
    const std::span<float> space = room > 0 ? work.subspan(static_cast<std::size_t>(reserved)) : std::span<float>{};

    for (;;) {
        dialogue::wr(2, 0, {plat::pad("PRINT/DRAW/STORE SYSTEM DATA", 53) + "DORVAK"});
        // The result level is read on every pass, so a change shows at the next menu. Below or
        // above level 5 the list has 11 items and the scale cannot be chosen.
        const bool all = dialogue::VORNGET(dialogue::vp::IRESU) == 5;
        const std::vector<std::string> items(kItems.begin(), kItems.begin() + (all ? 12 : 11));
        int isel = 0;
        if (int st = dialogue::menu("PRINT/DRAW/STORE POSITIONING SYSTEM DATA", items, dialogue::MENU_RETURN, isel);
            st < 0)
            return st;
        // A choice outside the items shown is the normal way out, with status 0. It also
        // guarantees that the switch below gets 1 to 12 only.
        if (isel < 1 || isel > static_cast<int>(items.size())) return 0;
        // The point limit is a third of the free words: 24495 words give 8165. It is set afresh on
        // each pass, like st, so nothing carries over from the action before.
        int mpt = static_cast<int>(room / 3);
        int st = 0;
        switch (isel) {
            case POSITIONING: st = PRSYS(scale, pos); break;
            case CHARACTERISTICS:
                // The characteristics are printed only when the mooring status is exactly 1.
                // Otherwise the status of the pause becomes the result of the item.
                if (model::SYSSTA(model::SS_MOORING) == 1) {
                    st = PRLCHA(scale, iunit);
                } else {
                    (void)fio::write(screen, "(/5X,A//)", " NO MOORING SYSTEM !");
                    // The item cannot be done: a batch run ends at its choice.
                    dialogue::refuse_answer("PRINT/DRAW/STORE POSITIONING SYSTEM DATA");
                    st = dialogue::pause();
                }
                break;
            case ENVIRONMENT: st = environment_printout(screen, report); break;
            // The two drawings, like the curve and distance items, hand their status back through
            // the last argument instead of a return value.
            case HORIZONTAL: HORMOO(pos, st); break;
            case VERTICAL: VRTMOO(pos, st); break;
            // Both file items share STMOOR; the last argument selects the mooring system (true) or
            // the thruster data (false).
            case MOORING_FILE: st = STMOOR(pos[0], pos[1], pos[2], pos[5], iunit, true); break;
            case THRUSTER_FILE: st = STMOOR(pos[0], pos[1], pos[2], pos[5], iunit, false); break;
            case CURVE_FILE: STCUDA(iunit, mpt, space, vessel, st); break;
            case DISTANCES: DISTCA(iunit, mpt, space, vessel, st); break;
            case TRANSFER_FUNCTIONS:
                // Any nonzero status lets the transfer functions be printed. Without them st stays
                // 0, so the menu is shown again with no pause.
                if (model::SYSSTA(model::SS_WFM) != 0) st = PRTRAF(iunit, watdep);
                else {
                    dialogue::wr(2, 0, {"Motion transfer functions have not been read"});
                    dialogue::refuse_answer("PRINT/DRAW/STORE POSITIONING SYSTEM DATA");
                }
                break;
            case KVETO: st = model::VESSEL_DAT.DOF6 ? WRKVT6(watdep) : WRKVT3(watdep); break;
            // Only SCALE gets here, since the other eleven items have their own case and the
            // choice was checked above.
            default: st = scale_dialogue(scale); break;
        }
        // A failed action is reported where it failed, and the menu comes
        // again; in a batch run the failure is the run's (a file that was not
        // written, answers that were used up), and the menu passes it on.
        if (st < 0 && dialogue::batch()) return st;
    }
}

}  // namespace presentation
