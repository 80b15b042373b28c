// MODWDDMP, the WAVE-DRIFT DAMPING item of SYSTEM.MODIFY: switch the damping
// off, estimate it, or set the wave-drift/current interaction coefficients.
#include "system/wddmod.hpp"

#include <string>
#include <vector>

#include "dialogue/exitcodes.hpp"
#include "dialogue/vornpar.hpp"
#include "frame/dvkerr.hpp"
#include "frame/prtcom.hpp"
#include "model/vessel_dat.hpp"
#include "platform/fio.hpp"
#include "system/modsys_util.hpp"
#include "system/systm_services.hpp"

namespace sysdef {

namespace fio = plat::fio;
using namespace dialogue;

// Remembers the last choice and the length in WDDMOD between calls, and keeps the results in the
// vessel store. Each choice that completes falls through to the table at the end, while a failed
// question, a refused estimate or a selection outside 1 to 3 returns before it.
void MODWDDMP(int& istat) {
    istat = 0;
    auto& vd = model::VESSEL_DAT;
    const int iprt = frame::UNITNO.screen_unit();
    const int irep = frame::UNITNO.report_unit();
    wr(1, 1, {vd.wdd_present == 1 ? "     Wave-drift damping coefficients exist"
                                  : "     Wave-drift damping coefficients do not exist"});
    static const std::vector<std::string> kOpts = {"Turn off wave-drift damping",
                                                   "Estimate damping coefficients from wave-drift coefficients?",
                                                   "Use additional wavedrift/current interaction coefficients"};
    int isel = WDDMOD.isel;
    istat = menu("Wave-drift damping", kOpts, dialogue::MENU_RETURN, isel);
    if (istat < 0) return;
    WDDMOD.isel = isel;
    if (isel < 1 || isel > 3) return;

    if (isel == 1) {
        // Flag and table go together; with the flag at 0 the report block below prints nothing.
        vd.wdd_present = 0;
        if (vd.wddc.allocated()) vd.wddc.deallocate();
        fio::write(irep, "(/8X,A/)", "Wave-drift damping turned off");
    } else if (isel == 2) {
        if (vd.cwad_present == 0) {
            frame::ERRTXT("MODWDDMP", "Wave-drift coefficients must exist", 3);
            // The choice cannot be carried out: a batch run ends at it.
            dialogue::refuse_answer("Wave-drift damping");
            return;
        }
        float len = within(WDDMOD.charlen, 0.0f, 1.0e6f, 0.0f);
        // The status of the question lands in ISTAT. A negative one goes back to the caller with
        // the stored length untouched; any other is reset to 0.
        if ((istat = ask("Characteristic length to use in calculation", 0.0f, 1.0e6f, len)) < 0) return;
        istat = 0;
        // Must precede the service call, which takes the length from WDDMOD and not from an
        // argument. The service also sets wdd_present to 1, so the new table can be reported in
        // this same call.
        WDDMOD.charlen = len;
        svc_wave_drift_damping();
        vd.wdd_charlen = len;
        fio::write(iprt, "(/8X,A/)", "Wave-drift damping coefficients calculated using Aranha's method");
        fio::write(irep, "(/8X,A/)", "Wave-drift damping coefficients calculated using Aranha's method");
    } else {
        wr(1, 1, {"     Additional wavedrift/current interaction coefficients exist"});
        vd.icurwd = 1;
        const std::vector<std::string> names = {"Rate of relative change in surge ( 1/(m/s) )",
                                                "Rate of relative change in sway ( 1/(m/s) )"};
        const float range[4] = {-1.0f, 1.0f, -1.0f, 1.0f};
        // The answers are collected in a local copy that starts from the stored coefficients, and
        // they reach the store only after PARIN succeeds, so a failed question leaves the old pair
        // in place.
        float c[2] = {within(vd.curwdf[0], -1.0f, 1.0f, 0.0f), within(vd.curwdf[1], -1.0f, 1.0f, 0.0f)};
        dialogue::PARIN(ASKW.ifile, ASKW.iresu, ASKW.iaux,
                        "Rate of relative change of wavedrift force with current speed", names, range, c, istat);
        if (istat < 0) return;
        istat = 0;
        vd.curwdf[0] = c[0];
        vd.curwdf[1] = c[1];
        fio::write(irep, "(/8X,A//8X,A,F12.4,A,8X,A,F12.4,A)", " Additional wavedrift/current interaction coefficients:",
                   " Surge: ", c[0], " 1/(m/s)", " Sway : ", c[1], " 1/(m/s)");
    }

    // The table of damping coefficients on the report file, when asked for.
    if (dialogue::VORNGET(dialogue::vp::IFILE) >= 5 && vd.wdd_present == 1 && vd.wddc.allocated()) {
        fio::write(irep, "*", " ============= Wavedrift damping coefficients =============================");
        fio::write(irep, "*", "");
        fio::write(irep, "*", " IFRE IDIR IDOF   Freq    Dir         COEFF(IFRE,IDIR,IDOF,1:3)");
        // One row is written for each frequency, direction and degree of freedom, with the three
        // values of the fourth index side by side; 10 frequencies, 8 directions and 3 degrees of
        // freedom give 240 rows.
        const long nf = vd.wddc.extent(1), nd = vd.wddc.extent(2), ndof = vd.wddc.extent(3);
        for (long i = 1; i <= nf; ++i)
            for (long j = 1; j <= nd; ++j)
                for (long k = 1; k <= ndof; ++k) {
                    // The axis values are held apart from the table and may be shorter than it, so
                    // an index beyond their bounds prints as 0 instead of being read.
                    const float fr = vd.cwad_fre.in_bounds(i) ? vd.cwad_fre(i) : 0.0f;
                    const float dr = vd.cwad_dir.in_bounds(j) ? vd.cwad_dir(j) : 0.0f;
                    fio::write(irep, "(3I5,F8.4,F8.2,3E14.5)", static_cast<int>(i), static_cast<int>(j),
                               static_cast<int>(k), fr, dr, vd.wddc(i, j, k, 1), vd.wddc(i, j, k, 2),
                               vd.wddc(i, j, k, 3));
                }
    }
}

}  // namespace sysdef
