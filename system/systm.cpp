// SYSTM, the SYSTEM branch of the main menu: read, define the environment,
// modify, print, draw and store the system, and jump to the other branches.
#include "system/systm.hpp"

#include <array>
#include <new>
#include <string>
#include <vector>

#include "dialogue/questions.hpp"
#include "dialogue/vornpar.hpp"
#include "frame/prtcom.hpp"
#include "model/curdat.hpp"
#include "frame/dvkerr.hpp"
#include "model/vessel_dat.hpp"
#include "platform/fio.hpp"
#include "platform/ftext.hpp"
#include "model/moorsys.hpp"
#include "model/syssta.hpp"
#include "system/sysread.hpp"
#include "system/systm_services.hpp"

namespace sysdef {

namespace fio = plat::fio;
namespace vp = dialogue::vp;

namespace {

// The values follow the order of kItems counted from 1, so a new or moved item must change both.
// The last three must stay consecutive and in this order, because SYSTM computes the next branch
// from their distance to RESPONSE_BRANCH.
enum Item { READ = 1, ENVIRONMENT, MODIFY, PRINT, RESPONSE_BRANCH, SINGLE_LINE_BRANCH, MOORING_BRANCH };
constexpr int TERMINATE = 99;
constexpr int NRWORK = 25000, NIWORK = 1000;

const std::vector<std::string> kItems = {"READ SYSTEM",
                                          "DEFINE ENVIRONMENT",
                                          "MODIFY SYSTEM",
                                          "PRINT/DRAW/STORE SYSTEM",
                                          "  VESSEL RESPONSE COMPUTATION",
                                          "  SINGLE LINE COMPUTATION",
                                          "  MOORING SYSTEM COMPUTATION"};

bool batch() { return dialogue::VORNGET(vp::IBATCH) > 0; }

}  // namespace

// Shows the menu again after each item until a branch is chosen, the run is terminated or a
// failure ends it. IBRANCH is written only for Terminate and the branch items, and it may already
// be set when the pre-calculation then fails, so a caller must test IERR before using it.
void SYSTM(std::span<const int> units, std::span<float, 6> pos, float& duration, std::span<float, 3> refpt,
           int& ibranch, int& ierr) {
    const frame::UnitList ul{units};
    const int iprt = ul.screen(), irep = ul.report();
    ierr = 0;

    // The work space handed to the modification and presentation menus.
    std::vector<float> rwork;
    std::vector<int> iwork;
    try {
        rwork.assign(NRWORK, 0.0f);
        iwork.assign(NIWORK, 0);
    } catch (const std::bad_alloc&) {
        frame::DVKERR("SYSTM", std::nullopt, "ALLOCATE error, STAT=    -1", 1, iprt);
        ierr = -1;
        return;
    }

    // Declared outside the loop, so each new menu starts from the item chosen last; the first one
    // starts from READ.
    int isel = READ;
    for (;;) {
        dialogue::WRTEXT(2, 0, plat::pad("SYSTEM", 53) + "DORVAK");
        int ifile = 0, iresu = 0, ist = 0;
        int iaux[2] = {0, 0};
        dialogue::MENU(ifile, iresu, iaux, "SYSTEM", 7, kItems, dialogue::MENU_TERMINATE, isel, ist);
        if (ist < 0) {
            // The menu itself failed in batch mode: nothing more can be asked.
            ierr = -1;
            return;
        }
        // Tested before the switch, whose default case would otherwise take 99 as a request to
        // read the system.
        if (isel == TERMINATE) {
            ibranch = 5;
            return;
        }
        switch (isel) {
            case ENVIRONMENT: {
                // The dialogue works on the current count in CURDAT, so the count is copied in
                // before the call and back after it. The copy back comes before the status test
                // and therefore also happens when the dialogue fails.
                model::CURDAT.NLCUR = model::MOORDIM.nlcur();
                const int est = svc_define_environment(model::SYSSTA(model::SS_STATIC_VALID), {0, 0, 0, 0});
                model::MOORDIM.nlcur() = model::CURDAT.NLCUR;
                if (est < 0) {
                    ierr = -1;
                    return;
                }
                int idef = 0, ians = 0;
                dialogue::YESNO(ifile, iresu, iaux, "Print environment data to file ?", idef, ians, ist);
                if (ist < 0) {
                    ierr = -1;
                    return;
                }
                if (ians == 1 && ifile > 0) svc_print_environment(irep, 0);
                break;
            }
            case MODIFY: {
                int st = 0;
                svc_modify_system(units, rwork, iwork, model::VESSEL_DAT.DOF6, pos, refpt, duration, st);
                // Outside batch mode a failed item only brings the menu back; in batch mode it
                // ends the branch with IERR -1.
                if (st < 0 && batch()) {
                    ierr = -1;
                    return;
                }
                break;
            }
            case PRINT:
            case RESPONSE_BRANCH:
            case SINGLE_LINE_BRANCH:
            case MOORING_BRANCH: {
                // The items 5, 6 and 7 become branches 2, 3 and 4; for MOORING_BRANCH, 7 - 5 + 2 =
                // 4.
                if (isel != PRINT) ibranch = isel - RESPONSE_BRANCH + 2;
                {
                    int iwait = 0, idisp = 0, ibatch = 0, maclev = 0, macin = 0, macout = 0, termin = 0,
                        termout = 0;
                    dialogue::VORNGTA(iwait, idisp, ifile, iresu, iaux, ibatch, maclev, macin, macout, termin,
                                      termout);
                }
                // The transfer-function pre-calculation step: a pending
                // pre-calculation, the transfer-function file and the
                // initialisation of the mooring system.  A failure keeps the
                // choice from being carried out.
                int e = 0;
                svc_precalculation(pos, isel == SINGLE_LINE_BRANCH ? 1 : 0, e);
                if (e < 0) {
                    if (batch()) {
                        ierr = -1;
                        return;
                    }
                    // Leaves the switch, not the loop: the menu returns, and an IBRANCH already
                    // set is overwritten by the next branch choice or Terminate.
                    break;
                }
                if (isel != PRINT) return;
                // The presentation menu is not handed these two counts, so they are brought up to
                // date from MOORDIM before it starts.
                model::MOORING_PTRS.nlin = model::MOORDIM.nlin();
                model::CURDAT.NLCUR = model::MOORDIM.nlcur();
                int pst = 0;
                svc_print_draw_store(rwork, pos, WATDEP(), pst);
                if (pst < 0 && batch()) {
                    ierr = -1;
                    return;
                }
                break;
            }
            // Takes READ and also any number without a case of its own.
            default: {
                int e = 0;
                REASYS(units, pos, e);
                if (e < 0 && batch()) {
                    ierr = -1;
                    return;
                }
                break;
            }
        }
    }
}

}  // namespace sysdef
