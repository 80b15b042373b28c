// MODSYS, the SYSTEM.MODIFY menu: hands each item of the mooring model to its
// dialogue, and changes the fixed force, reference point and vessel position itself.
#include "system/modsys.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "platform/fmath.hpp"
#include "model/curdat.hpp"
#include "dialogue/ask.hpp"
#include "dialogue/exitcodes.hpp"
#include "frame/dvkerr.hpp"
#include "frame/geom.hpp"
#include "frame/pgexit.hpp"
#include "frame/prtcom.hpp"
#include "linestatics/characteristic/inimoor.hpp"
#include "platform/fio.hpp"
#include "model/fixforce.hpp"
#include "model/moorsys.hpp"
#include "model/syssta.hpp"
#include "model/thrdat.hpp"
#include "system/modbuo.hpp"
#include "system/modcha.hpp"
#include "system/modlin.hpp"
#include "system/modsys_util.hpp"
#include "system/modthr.hpp"
#include "system/rechck.hpp"
#include "system/statpar.hpp"
#include "system/systm_services.hpp"
#include "system/wddmod.hpp"
#include "model/run.hpp"

namespace sysdef {

namespace fio = plat::fio;
using namespace dialogue;

namespace {

/// What the menu keeps in the run: the prompt switch of the pause after
/// "This option is no longer available"; the prompt is shown once "ATA
/// system has not been defined" has been written in the run.
struct ModsysState {
    int ipromp = 0;
};
ModsysState g_modsys;
const bool g_modsys_kept = model::keep_for_run(g_modsys);

/// The thruster dialogue with the thruster data, the copy of the ATA switch
/// and the type names; afterwards the switch follows its copy and the
/// thrusters-present flag follows the number of thrusters.
int thrusters(std::span<float> rwork, std::span<const int> units) {
    int ist = 0;
    auto& t = model::THRDAT;
    MODTHR(model::MXTHR_READ, t.nthr, t.ttpx1.all(), t.ttpx2.all(), t.tforce.all(), t.tdir.all(), t.ftmax.all(),
           t.ithrty.all(), t.ithrdp.all(), model::SYSSTA(model::SS_ATA), frame::PRTCOM.thrtyp, rwork, units, plat::fm::rad_to_deg_f, ist);
    model::ATADAT.ataswi = model::SYSSTA(model::SS_ATA);
    if (t.nthr > 0) model::SYSSTA(model::SS_THRUSTERS) = 1;
    if (t.nthr == 0) model::SYSSTA(model::SS_THRUSTERS) = 0;
    return ist;
}

/// Asks a question again while its status is negative in an interactive
/// run; in batch mode the failure is returned at once.
template <class Q>
int ask_until(Q q) {
    for (;;) {
        const int ist = q();
        if (ist >= 0 || batch()) return ist;
    }
}

}  // namespace

int modify_fixed_force(std::span<float> f, std::span<float> p) {
    const int ndof = f.size() == 6 ? 6 : 3;
    if ((f.size() != 3 && f.size() != 6) || p.size() != static_cast<std::size_t>(ndof == 6 ? 3 : 2)) return -1;
    model::get_fixedforce(f, p);
    auto askf = [&](std::string_view prompt, float range, float& slot, float scale) {
        float v = within(slot / scale, -range, range, 0.0f);
        const int ist = ask_until([&] { return ask(prompt, -range, range, v); });
        if (ist >= 0) slot = v * scale;
        return ist;
    };
    int ist = 0;
    wr(1, 1, {"The static external force is fixed in global axes"});
    if ((ist = askf("Static force in global X-dir. (kN)", 1.0e5f, f[0], KN)) < 0) return ist;
    if ((ist = askf("Static force in global Y-dir. (kN)", 1.0e5f, f[1], KN)) < 0) return ist;
    if (ndof == 6 && (ist = askf("Static force in global Z-dir. (kN)", 1.0e5f, f[2], KN)) < 0) return ist;
    wr(1, 1, {"The force's point of attack is in local axes"});
    if ((ist = askf("Point of attack: Vessel X-coordinate (m)", 1.0e5f, p[0], 1.0f)) < 0) return ist;
    if ((ist = askf("Point of attack: Vessel Y-coordinate (m)", 1.0e5f, p[1], 1.0f)) < 0) return ist;
    if (ndof == 6 && (ist = askf("Point of attack: Vessel Z-coordinate (m)", 1.0e5f, p[2], 1.0f)) < 0) return ist;
    wr(1, 1, {"The static moment is fixed in local axes"});
    const float mrange = ndof == 6 ? 1.0e8f : 1.0e5f;
    if (ndof == 6) {
        if ((ist = askf("Static moment about vessel X-axis (kNm)", mrange, f[3], KN)) < 0) return ist;
        if ((ist = askf("Static moment about vessel Y-axis (kNm)", mrange, f[4], KN)) < 0) return ist;
    }
    if ((ist = askf("Static moment about vessel Z-axis (kNm)", mrange, f[static_cast<std::size_t>(ndof - 1)], KN)) < 0)
        return ist;
    model::SYSSTA(model::SS_STATIC_VALID) = 0;
    model::set_fixedforce(std::span<const float>(f), std::span<const float>(p));
    return 0;
}

int reset_vessel_position(std::span<float, 6> pos) {
    wr(1, 1, {"Enter a new vessel position. The mooring system will be",
              "re-initialized using the present value of parameter INILIN:", "",
              "INILIN=1: Tension and horizontal angle (in vessel coordinate",
              "          system) give global anchor coordinates",
              "      =2: Horizontal distance and angle (in vessel coordi-",
              "          nate system) give global anchor coordinates",
              "      =3: Global anchor coordinates give tension"});
    const float zold = pos[2];
    int ist = 0;
    static const char* const kPrompt[3] = {"Vessel position in global x-direction (m)",
                                           "Vessel position in global y-direction (m)",
                                           "Vessel position in global z-direction (m)"};
    for (int k = 0; k < 3; ++k) {
        float v = within(pos[static_cast<std::size_t>(k)], -10000.0f, 10000.0f, 0.0f);
        ist = ask(kPrompt[k], -10000.0f, 10000.0f, v);
        if (ist < 0) return ist;
        pos[static_cast<std::size_t>(k)] = v;
    }
    float h = pos[5] * plat::fm::rad_to_deg_f;
    // The heading offered within the question's range.
    while (h < -180.0f) h += 360.0f;
    while (h > 360.0f) h -= 360.0f;
    if ((ist = ask("Vessel heading rel. north. (deg)", -180.0f, 360.0f, h)) < 0) return ist;
    model::SYSSTA(model::SS_STATIC_VALID) = 0;
    pos[5] = frame::DEGRAD(h);
    pos[3] = 0.0f;
    pos[4] = 0.0f;
    auto& ms = model::MOORSYS;
    for (int k = 1; k <= std::clamp(model::MOORING_PTRS.nlin, 0, model::MXLIN); ++k) {
        const int il = ms.iline(k);
        if (il < 1 || il > model::MXLIN) continue;
        ms.iniflg(il) = 1;
        ms.lcflag(il) = 0;
    }
    // New fairlead heights: every computed characteristic is computed
    // again.  A directly given table is never computed; its lines get it
    // back from the held copy when the menu is left.
    if (pos[2] != zold)
        for (int ic = 1; ic <= std::clamp(model::MOORDIM.ncha(), 0, model::MXCHA); ++ic)
            if (ms.linpty(ic) == 2 || ms.linpty(ic) == 3) ms.icompu(ic) = 1;
    return 0;
}

int modify_reference_point(std::span<float, 3> refpt) {
    wr(1, 1, {"Specify reference point for which the", "static positions will be calculated."});
    static const char* const kRef[3] = {"Specify X coordinate (m)", "Specify Y coordinate (m)", "Specify Z coordinate (m)"};
    for (int k = 0; k < 3; ++k) {
        float v = within(refpt[static_cast<std::size_t>(k)], -10000.0f, 10000.0f, 0.0f);
        const int ist = ask(kRef[k], -10000.0f, 10000.0f, v);
        refpt[static_cast<std::size_t>(k)] = v;
        if (ist < 0) return ist;
    }
    return 0;
}

void refresh_breaking_loads(int nlin, int ncha, int nsegus) {
    auto& ms = model::MOORSYS;
    nsegus = std::clamp(nsegus, 0, model::MXSEG);
    for (int k = 1; k <= std::clamp(nlin, 0, model::MXLIN); ++k) {
        const int il = ms.iline(k);
        if (il < 1 || il > model::MXLIN) continue;
        const int ic = ms.lichar(il);
        if (ic < 1 || ic > std::min(ncha, model::MXCHA)) continue;
        const int last = ms.iseg1(ic) + ms.nseg(ic) - 1;
        if (ms.nseg(ic) < 1 || ms.iseg1(ic) < 1 || last > nsegus) continue;
        ms.brklin(il) = ms.brkstr(last);
    }
}

int ata_check() {
    if (model::SYSSTA(model::SS_THRUSTERS) == 0 || model::SYSSTA(model::SS_ATA) <= 0) return 0;
    auto& t = model::THRDAT;
    auto set = [](int v) {
        model::ATADAT.ataswi = v;
        model::SYSSTA(model::SS_ATA) = v;
    };
    if (t.nthr <= 0) {
        set(1);
        return 0;
    }
    int count = 0;
    for (int k = 1; k <= std::min(t.nthr, model::MXTHR); ++k)
        if (t.ithrdp(k) > 1) count += 3 - t.ithrty(k);
    if (count >= 3) set(2);
    if (count <= 0) set(1);
    return count == 1 || count == 2 ? count : 0;
}

namespace {

/// What the items of SYSTEM.MODIFY work on besides the model's areas.
struct ModsysWork {
    std::span<const int> units;
    std::span<float> rwork;
    std::span<int> iw1, iw2;  // the line dialogue's integer work, from element 1 and from element 101
    std::span<float, 6> pos;
    std::span<float, 3> refpt;
    float& duration;
    std::span<float> force, point;  // FIXED FORCE's force vector and point of attack
    int iprt, irep;
};

// Item 1, gone: a note and a pause.
int vessel_item(int iprt) {
    fio::write(iprt, "(/A/)", "This option is no longer available - Sorry");
    // Nothing can be done for the choice: a batch run ends at it.
    dialogue::refuse_answer("MODIFY SYSTEM");
    return pause(g_modsys.ipromp);
}

// ATA SYSTEM ON/OFF.
int ata_switch_item() {
    if (model::SYSSTA(model::SS_ATA) < 0) {
        wr(1, 1, {"ATA system has not been defined"});
        g_modsys.ipromp = 1;
        dialogue::refuse_answer("MODIFY SYSTEM");
        return pause(1);
    }
    wr(1, 1, {model::SYSSTA(model::SS_ATA) == 0 ? "ATA system is OFF" : "ATA system is ON"});
    int ians = 0;
    const int ist = yesno("Turn ATA system ON ?", 1, ians);
    if (ist >= 0) {
        model::ATADAT.ataswi = ians;
        model::SYSSTA(model::SS_ATA) = ians;
    }
    return ist;
}

// STATISTICAL PARAMETERS, and which maxima they give.
int statistics_item(float& duration, int iprt) {
    int ist = 0;
    MODSTA(std::span<int, 14>(model::SYSSTA.word), model::SYSSTA.quantile, duration, ist);
    switch (model::SYSSTA(model::SS_MAXKIND)) {
        case 0: fio::write(iprt, "(/A/)", " ** EXPECTED MAXIMA will be calculated **"); break;
        case 1: fio::write(iprt, "(/A/)", " ** MOST PROBABLE MAXIMA will be calculated **"); break;
        case 2: fio::write(iprt, "(/A/)", " ** MAXIMA will calculated from QUANTILE **"); break;
        default: break;
    }
    return ist;
}

// ENVIRONMENTAL CONDITIONS, printed to the report file on request.
int environment_item(int irep) {
    auto& md = model::MOORDIM;
    model::CURDAT.NLCUR = md.nlcur();
    int ist = svc_define_environment(model::SYSSTA(model::SS_STATIC_VALID), std::array<int, 4>{0, 0, 0, 0});
    md.nlcur() = model::CURDAT.NLCUR;
    if (ist < 0) return ist;
    int ians = 0;
    ist = yesno("Print environment data to file ?", 0, ians);
    if (ist >= 0 && ians == 1 && ASKW.ifile > 0) svc_print_environment(irep, 0);
    return ist;
}

// The item ISEL (1 to 13) of the menu; returns its status.
int run_item(int isel, ModsysWork& w) {
    auto& ms = model::MOORSYS;
    auto& md = model::MOORDIM;
    int ist = 0;
    switch (isel) {
        case 1: ist = vessel_item(w.iprt); break;
        case 2:
            MODLIN(model::SYSSTA(model::SS_MOORING), md.mxlin(), md.mxcha(), model::MOORING_PTRS.nlin, ms.iline.all(), ms.linint,
                   ms.linrea, w.iw1, w.iw2, w.rwork, w.pos[5], w.units, ist);
            md.nlin() = model::MOORING_PTRS.nlin;
            break;
        case 3:
            MODCHA(ms, model::MOORING_PTRS.nlin, md.ncha(), md.mxcha(), md.mxpoch(), md.mxseg(), md.mxsegc(),
                   md.nsegus(), md.mxelem(), md.mxbuoy(), w.units, ist);
            break;
        case 4:
            MODBUO(md.mxbuoy(), md.nbuoy(), model::NBUOTI, model::NBUORE, ms.buoint, ms.buorea, md.ncha(),
                   ms.chaint.span_at(model::MXCHA, 1, 1), ms.chaint.span_at(model::MXCHA, 1, 3),
                   ms.chaint.span_at(model::MXCHA, 1, 4), ms.chaint.span_at(model::MXCHA, 1, 8), ms.segint, md.nsegus(),
                   w.units, ist);
            break;
        case 5: MODWDDMP(ist); break;
        case 6: ist = thrusters(w.rwork, w.units); break;
        case 7: ist = ata_switch_item(); break;
        case 8: {
            auto& a = model::ATADAT;
            MODATA(std::span<float, 9>(a.atastf.data(), 9), std::span<float, 9>(a.atadmp.data(), 9), a.atagrf,
                   a.atavrf, a.atafst, a.dpmask, a.hdprio, a.ataswi, w.units, plat::fm::rad_to_deg_f, ist);
            model::SYSSTA(model::SS_ATA) = a.ataswi;
            break;
        }
        case 9: ist = statistics_item(w.duration, w.iprt); break;
        case 10: ist = modify_reference_point(w.refpt); break;
        case 11: ist = reset_vessel_position(w.pos); break;
        case 12: ist = modify_fixed_force(w.force, w.point); break;
        case 13: ist = environment_item(w.irep); break;
        default: break;
    }
    return ist;
}

// On leaving: the records of the model checked; a fault marks the mooring
// undefined.
void check_records(int iprt) {
    auto& ms = model::MOORSYS;
    auto& md = model::MOORDIM;
    int rst = 0;
    RECHCK(iprt, ms.iline.all(), model::MOORING_PTRS.nlin, model::MXLIN, md.ncha(), md.nsegus(), md.nbuoy(), ms.linint.all(),
           model::NSEGTI, ms.segint.all(), rst);
    if (rst < 0) {
        model::SYSSTA(model::SS_MOORING) = 0;
        // A batch run does not go on with a mooring system it cannot use.
        frame::batch_failure();
    }
}

// On leaving with COUNT (1 or 2) thrust components under ATA control: the
// note, and the thruster dialogue once more.  Returns its status.
int ask_ata_thrusters_again(int count, int iprt, std::span<float> rwork, std::span<const int> units) {
    fio::write(iprt, "(/A,A/A/2X,I3,A)", " ** ATA system must control at least 3 thrust", " components",
               "  as for example one azimuth and one fixed thruster", count, " components is given");
    for (int k = 1; k <= std::min(model::THRDAT.nthr, model::MXTHR); ++k)
        if (model::THRDAT.ithrdp(k) > 1)
            fio::write(iprt, "(A,I3,A,A)", "   Thruster", k, " is defined to be controlled ", "by ATA system");
    int ist = pause(0);
    if (ist >= 0) ist = thrusters(rwork, units);
    model::MOOPTR();
    return ist;
}

// The last of the leaving sequence: breaking loads, the directly given
// tables back on their lines, and the mooring set up at POS.
void finish_leaving(std::span<float, 6> pos) {
    auto& ms = model::MOORSYS;
    auto& md = model::MOORDIM;
    refresh_breaking_loads(model::MOORING_PTRS.nlin, md.ncha(), md.nsegus());
    // A directly given table is never computed: the lines that lost theirs
    // get the held copy back.
    for (int ic = 1; ic <= std::clamp(md.ncha(), 0, model::MXCHA); ++ic)
        if (ms.linpty(ic) == 1) ms.icompu(ic) = 0;
    restore_direct_tables(ms, model::MOORING_PTRS.nlin, md.ncha());
    model::MOOPTR();
    int ini = 0;
    dialogue::UserPort user(dialogue::UserPort::PauseWords::keep);
    linestatics::INIMOOR(ini, std::span<const float, 6>(pos.data(), 6), 0, user);
    // A characteristic that could not be made (reported): a batch run does
    // not go on with the mooring system.
    if (ini < 0) frame::batch_failure();
}

}  // namespace

void MODSYS(std::span<const int> units, std::span<float> rwork, std::span<int> iwork, bool dof6,
            std::span<float, 6> pos, std::span<float, 3> refpt, float& duration) {
    int istat = 0;
    MODSYS(units, rwork, iwork, dof6, pos, refpt, duration, istat);
}

void MODSYS(std::span<const int> units, std::span<float> rwork, std::span<int> iwork, bool dof6,
            std::span<float, 6> pos, std::span<float, 3> refpt, float& duration, int& istat) {
    istat = 0;
    frame::ERRCLR();
    const int ndof = dof6 ? 6 : 3;
    // The force vector and the point of attack of FIXED FORCE, made afresh
    // at every entry.
    std::vector<float> force, point;
    try {
        force.assign(static_cast<std::size_t>(ndof), 0.0f);
        point.assign(static_cast<std::size_t>(ndof == 6 ? 3 : 2), 0.0f);
    } catch (const std::bad_alloc&) {
        frame::ERRSET();
        frame::ERRTXT("MODSYS", "Allocation error", 2);
        istat = -1;
        return;
    }
    const int iprt = frame::UnitList{units}.screen();
    const int irep = frame::UnitList{units}.report();
    auto& ms = model::MOORSYS;
    auto& md = model::MOORDIM;
    model::MOOPTR();
    capture_direct_tables(ms, model::MOORING_PTRS.nlin, md.ncha());

    static const std::vector<std::string> kOpts = {"VESSEL MASS AND DAMPING DATA",
                                                   "LINE DATA",
                                                   "LINE CHARACTERISTICS DATA",
                                                   "BUOY DATA",
                                                   "WAVE-DRIFT DAMPING",
                                                   "THRUSTERS",
                                                   "ATA SYSTEM ON/OFF",
                                                   "AUTOMATIC THRUSTER ASSISTANCE DATA",
                                                   "STATISTICAL PARAMETERS",
                                                   "DEFINE REFERENCE POINT",
                                                   "RESET VESSEL POSITION",
                                                   "FIXED FORCE",
                                                   "ENVIRONMENTAL CONDITIONS"};
    // The line dialogue receives the integer work array from element 1 and
    // from element 101.
    ModsysWork w{units, rwork, iwork.size() >= 200 ? iwork.subspan(0, 100) : std::span<int>{},
                 iwork.size() >= 200 ? iwork.subspan(100, 100) : std::span<int>{}, pos, refpt, duration, force, point,
                 iprt, irep};

    bool failed = false;
    for (;;) {
        wr(2, 0, {heading("SYSTEM.MODIFY")});
        int isel = 0;
        int ist = menu("MODIFY SYSTEM", kOpts, dialogue::MENU_RETURN, isel);
        if (ist < 0) {
            failed = true;
            istat = ist;
            isel = 0;
        }
        if (isel != 0) {
            if (isel < 1 || isel > 13) isel = 1;
            ist = run_item(isel, w);
            model::MOOPTR();
            if (ist < 0) {
                // In batch mode the run cannot go on with this item: the
                // model is made consistent and the failure handed on.
                failed = true;
                istat = ist;
            } else {
                continue;
            }
        }

        // ---- leaving sequence
        check_records(iprt);
        const int count = ata_check();
        if (count > 0 && !failed) {
            const int ast = ask_ata_thrusters_again(count, iprt, rwork, units);
            if (ast >= 0) continue;
            failed = true;
            istat = ast;
        }

        finish_leaving(pos);
        break;
    }
    if (failed) {
        if (istat >= 0) istat = -1;
        frame::ERRSET();
    }
}

}  // namespace sysdef
