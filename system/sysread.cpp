// REASYS, the SYSTEM READ menu: reading vessel data, mooring system, thrusters,
// DP/ATA, curves and line-tension transfer functions, and stepping the environment file.
#include "system/sysread.hpp"

#include <array>
#include <string>
#include <vector>

#include "dialogue/questions.hpp"
#include "dialogue/vornpar.hpp"
#include "frame/prtcom.hpp"
#include "model/curdat.hpp"
#include "frame/dvkerr.hpp"
#include "files/filadm.hpp"
#include "files/ltssav.hpp"
#include "model/vessel_dat.hpp"
#include "frame/words.hpp"
#include "platform/fio.hpp"
#include "platform/ftext.hpp"
#include "model/moorsys.hpp"
#include "model/syssta.hpp"
#include "model/thrdat.hpp"
#include "system/rata.hpp"
#include "system/rcurve.hpp"
#include "system/reaenv.hpp"
#include "system/rltf.hpp"
#include "system/rmoor.hpp"
#include "system/rthrus.hpp"
#include "system/sysinp.hpp"
#include "system/systm_services.hpp"
#include "model/run.hpp"

namespace sysdef {

namespace fio = plat::fio;
namespace vp = dialogue::vp;

namespace {

// What SYSTEM READ keeps between its uses.
struct SysreadState {
    std::string name = plat::pad("INFILE.DAT", LTXT);   // the system input file named last
    std::string envname = plat::pad("ENV.DAT", LTXT);   // the environment file
    bool env_opened = false;                            // the environment file has been opened
    int kind = KIND_TEXT;                               // kind of the file named last
    float strip_length = 0.01f;                         // strip model: vessel length
    float strip_fp = 0.01f;                             // strip model: origin to FP
};
SysreadState S;
const bool S_kept = model::keep_for_run(S);

// Menu items.
enum Item {
    MASS = 1, CURRENT, WIND, MOTION, DRIFT, ALL, MOORING, LTF, THRUSTERS, ATA, CURVES, ENVFILE, RESPONSE
};
const std::vector<std::string> kItems = {"MASS",
                                          "CURRENT AND DAMPING COEFFICIENTS",
                                          "WIND COEFFICIENTS",
                                          "MOTION TRANSFER FUNCTIONS",
                                          "WAVE-DRIFT COEFFICIENTS",
                                          "ALL DATA (as listed above)",
                                          "MOORING SYSTEM",
                                          "LINE DYNAMICS TRANSFER FUNCTIONS",
                                          "THRUSTER DATA",
                                          "AUTOMATIC THRUSTER ASSISTANCE DATA",
                                          "CURVE DATA",
                                          "READ ENVIRONMENT FILE",
                                          "WRITE RESPONSE FILE"};

bool batch() { return dialogue::VORNGET(vp::IBATCH) > 0; }

struct Dlg {
    int ifile = 0, iresu = 0, ist = 0;
    int iaux[2] = {0, 0};
};

void pause() { (void)pause_reader(); }

// The success lines: the file on the report, then the title and the text on
// the report and the print unit.
void report_input_file(int irep) {
    fio::write(irep, "(A)", "");
    fio::write(irep, "(A)", "");
    fio::write(irep, "(8X,2A)", "Input file:  ", plat::trim(S.name));
}
void report_block(int irep, int iprt, std::string_view title, std::string_view text) {
    for (const int u : {irep, iprt}) {
        fio::write(u, "(A)", "");
        fio::write(u, "(8X,A)", title);
        fio::write(u, "(8X,A)", "Text : ");
        // A control byte of the file's text is shown, never sent to what
        // prints the report or the listing.
        fio::write(u, "(8X,A)", plat::caret_form(plat::trim(text)));
    }
}

// A reader's failure: one line as an error of REASYS.
void report_failure(int iprt, std::string_view text) { frame::DVKERR("REASYS", std::nullopt, text, 1, iprt); }

void close_input(int lfu, int iprt) {
    int iftyp = 1, nrec = 0, e = 0;
    files::FILADM(files::FILADM_CLOSE, files::FILE_EXTERNAL_READ, lfu, 0, S.name, iftyp, nrec, iprt, e);
}

// The DP/ATA system against the thrusters it controls, when the menu is
// left.  Returns 0, or -1 when too few thrust components are controlled.
int closing_check(int iprt) {
    if (model::SYSSTA(model::SS_THRUSTERS) == 0 || model::SYSSTA(model::SS_ATA) < 1) return 0;
    int count = 0;
    const int n = std::min(model::THRDAT.nthr, model::MXTHR);
    for (int k = 1; k <= n; ++k) {
        if (model::THRDAT.ithrdp(k) <= 1) continue;
        if (model::THRDAT.ithrty(k) == 1) count += 2;
        else if (model::THRDAT.ithrty(k) == 2) count += 1;
    }
    const int m = model::ATADAT.dpmask[0] + model::ATADAT.dpmask[1] + model::ATADAT.dpmask[2];
    if (count >= m) {
        model::ATADAT.ataswi = 2;
        model::SYSSTA(model::SS_ATA) = 2;
        return 0;
    }
    if (count == 0) {
        model::ATADAT.ataswi = 1;
        model::SYSSTA(model::SS_ATA) = 1;
        return 0;
    }
    const std::string lines[] = {
        fio::format("(A,I1,A)", " ATA system must control at least ", m, " components of thrust,"),
        count == 1 ? std::string(" but only one component is available.")
                   : fio::format("(A,I2,A)", " but only ", count, " components are available.")};
    frame::DVKERR("REASYS", std::nullopt, lines, 1, iprt);
    pause();
    return -1;
}


// A WAMIT file of exciting forces: numeric file 2 or 3 (NAME ends in ".2"
// or ".3").
bool wave_force_file(std::string_view name) {
    const std::string_view nm = plat::trim_both(name);
    const auto slash = nm.find_last_of("/\\");
    const auto dot = nm.rfind('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return false;
    const std::string_view ext = nm.substr(dot + 1);
    return ext == "2" || ext == "3";
}

// Outcomes of one vessel-data item.
constexpr int DONE = 0, FAILED = 1;

// One of the vessel-data items MASS to WAVE-DRIFT COEFFICIENTS on the open
// input file.  IN_ALL: part of ALL DATA; SHOW_INPUT: write the "Input file:"
// lines.  A failure is reported here and clears the data's flag.
int vessel_item(int item, int lfu, int iprt, int irep, bool in_all, bool show_input) {
    auto& v = model::VESSEL_DAT;
    const bool dof6 = v.DOF6;
    const std::string name(plat::trim(S.name));
    int e = 0;
    const auto fail = [&](std::string_view text) {
        report_failure(iprt, text);
        return FAILED;
    };
    const auto success = [&](std::string_view title, std::string_view text) {
        if (show_input) report_input_file(irep);
        report_block(irep, iprt, title, text);
    };
    switch (item) {
        case MASS:
            svc_read_mass(S.kind, lfu, dof6, e);
            if (e != 0) {
                v.mass_present = 0;
                return fail("Vessel mass and added mass coefficients have not been read");
            }
            v.mass_present = 1;
            success("* Vessel mass and added mass", v.mass_id.view());
            return DONE;
        case CURRENT:
        case WIND:
            if (S.kind != KIND_TEXT) {
                frame::DVKERR("REASYS", std::nullopt,
                              std::string(item == CURRENT ? "No current load coefficients exist in file "
                                                          : "No wind load coefficients exist in file ") +
                                  name,
                              3, iprt);
                if (in_all) dialogue::WRTEXT(0, 0, "(Proceeding)");
                return DONE;
            }
            if (item == WIND) {
                svc_read_wind(lfu, dof6, e);
                if (e != 0) {
                    v.cwin_present = 0;
                    return fail("Wind force coefficients have not been read");
                }
                v.cwin_present = 1;
                model::SYSSTA(model::SS_STATIC_VALID) = 0;
                success("* Wind force coefficients", v.wind_id.view());
                return DONE;
            }
            svc_read_current(lfu, dof6, e);
            if (e != 0) {
                v.ccur_present = 0;
                return fail("Current force coefficients have not been read");
            }
            v.ccur_present = 1;
            model::SYSSTA(model::SS_STATIC_VALID) = 0;
            success("* Current force coefficients", v.ccurd_id.view());
            {
                const std::string lines[] = {"For slender vessels a \"strip\" model is available for the",
                                             "calculation of quadratic drag forces. ", "",
                                             "The drag force of each ship section is calculated based on",
                                             "the instantaneous cross-flow velocity at each \"strip\"."};
                dialogue::WRTEXT(1, 0, 5, lines);
                Dlg q;
                int idef = 0, ians = 0;
                dialogue::YESNO(q.ifile, q.iresu, q.iaux, "Do you want to use a \"strip\" model ?", idef, ians, q.ist);
                if (q.ist >= 0 && ians == 1) {
                    dialogue::PARIN(q.ifile, q.iresu, q.iaux, "Vessel length (m) :", 0.01f, 10000.0f, S.strip_length,
                                    q.ist);
                    if (q.ist >= 0)
                        dialogue::PARIN(q.ifile, q.iresu, q.iaux, "Length from vessel origin to FP (m) :", 0.01f,
                                        10000.0f, S.strip_fp, q.ist);
                }
            }
            return DONE;
        case MOTION:
            if (wave_force_file(name)) {
                // WAMIT exciting forces: the data from which the transfer
                // functions are calculated when the SYSTEM menu is left.
                svc_read_wave_forces(name, lfu, e);
                if (e != 0) return fail("Wave exciting forces have not been read");
                success("* Wave exciting forces, added mass and damping", v.stif_id.view());
                for (const int u : {irep, iprt})
                    fio::write(u, "(8X,A)", "* Motion transfer functions are calculated from them with \"wam.inp\"");
                return DONE;
            }
            svc_read_transfer_functions(name, S.kind, lfu, e);
            if (e != 0) {
                v.wfm_present = 0;
                model::SYSSTA(model::SS_WFM) = 0;
                return fail("WF motion transfer functions have not been read");
            }
            v.wfm_present = 2;
            if (v.iprecal == 1) v.iprecal = 0;  // read transfer functions stand over a pending calculation
            ++v.wfm_count;
            model::SYSSTA(model::SS_WFM) = 2;
            success("* WF-motion transfer functions", v.wfm_id.view());
            for (const int u : {irep, iprt}) {
                if (WATDEP() < 100000.0f)
                    fio::write(u, "(8X,A,F7.0,A)", "* Transfer functions correspond to a water depth of", WATDEP(), " m");
                else
                    fio::write(u, "(8X,A)", "* Transfer functions correspond to infinite water depth");
            }
            return DONE;
        case DRIFT:
            svc_read_wave_drift(name, S.kind, lfu, irep, e);
            if (e != 0) {
                v.cwad_present = 0;
                return fail("Wave drift force coefficients have not been read");
            }
            v.cwad_present = 1;
            model::SYSSTA(model::SS_STATIC_VALID) = 0;
            success("* Wave drift force coefficients", v.drift_id.view());
            if (v.iwdd[1] == 2) {
                svc_wave_drift_damping();
                v.iwdd[1] = 1;
                dialogue::WRTEXT(1, 0, "Wave-drift damping coefficients are calculatedusing Aranha's method");
                fio::write(irep, "(A)", "");
                fio::write(irep, "(A)", "");
                fio::write(irep, "(8X,A)", "Wave-drift damping coefficients are calculatedusing Aranha's method");
                fio::write(irep, "(A)", "");
                fio::write(irep, "(A)", "");
            } else {
                fio::write(irep, "(A)", "");
                fio::write(irep, "(8X,A)", v.iwdd[1] == 0 ? "No wave-drift damping coefficients found"
                                                           : "Wave-drift damping coefficients found");
                fio::write(irep, "(A)", "");
            }
            return DONE;
        default: return DONE;
    }
}

}  // namespace

int file_kind(std::string_view name, std::string& ext, std::string& stem) {
    const std::string_view nm = plat::trim_both(name);
    const auto slash = nm.find_last_of("/\\");
    const std::size_t base = slash == std::string_view::npos ? 0 : slash + 1;
    const auto dot = nm.find('.', base);
    if (dot == std::string_view::npos) {
        ext.clear();
        stem = std::string(nm);
        return KIND_TEXT;
    }
    stem = std::string(nm.substr(0, dot));
    const std::string_view after = nm.substr(dot + 1);
    ext = std::string(after.substr(0, 3));
    frame::CASCNV(ext, "UPPER");
    if (!ext.empty()) {
        static const std::string kinds[] = {"ZVF", "ZVN", "ZVU"};
        if (frame::WRDMAT(ext, kinds, 3) > 0) return KIND_INTERFACE;
    }
    if (!after.empty() && (after[0] == '4' || after[0] == '8' || after[0] == '9')) return KIND_WAMIT;
    if (after == "out") return KIND_WAMIT;
    return KIND_TEXT;
}


namespace {

/// What the menu loop does after a step: go on to the next step, show the
/// menu again at once, or leave SYSTEM READ (IERR set).
enum class Step { go_on, menu_again, leave };

/// One SYSTEM READ menu: the units, the vessel position read with a mooring
/// system, and the failure of the item read last.  Each menu item is one
/// member function.
class SystemRead {
public:
    SystemRead(std::span<const int> units, std::span<float, 6> pos, int& ierr)
        : units_(units), pos_(pos), ierr_(ierr), iprt_(frame::UnitList{units}.screen()),
          lfu_(frame::UnitList{units}.file()), irep_(frame::UnitList{units}.report()) {}

    Step environment_file();
    /// The store emptied into the response file; a batch run whose response
    /// file could not be written fails.
    Step response_file() {
        if (files::LTS_STORE(iprt_, frame::UnitList{units_}.response_file(),
                             frame::UnitList{units_}.system_file()) < 0 && batch()) return leave(-1);
        return Step::menu_again;
    }
    Step open_input();
    Step interface_file();
    Step read_item(int isel);
    /// After an item: the input closed, its failure reported, then a pause.
    Step finish();

private:
    Step leave(int ierr) {
        ierr_ = ierr;
        return Step::leave;
    }
    /// A file that could not be opened ends a batch run; otherwise the menu
    /// is shown again.
    Step not_opened() { return batch() ? leave(-1) : Step::menu_again; }
    Step vessel(int isel);
    Step all_vessel_data();
    Step mooring();
    Step line_dynamics();
    Step thrusters();
    Step ata();
    Step curves();

    std::span<const int> units_;
    std::span<float, 6> pos_;
    int& ierr_;
    int iprt_, lfu_, irep_;
    std::string_view failure_;  // empty: the item was read
};

// READ ENVIRONMENT FILE: the next record group of the environment file
// (opened at its first use).
Step SystemRead::environment_file() {
    int iftyp = 1, nrec = 0, e = 0;
    const int envu = frame::UnitList{units_}.curve_file();
    files::FILADM(S.env_opened ? files::FILADM_ASK : files::FILADM_OPEN, files::FILE_ENVIRONMENT, envu, 1, S.envname,
                  iftyp, nrec, iprt_, e);
    if (e < 0) return not_opened();
    S.env_opened = true;
    REAENV(envu, model::SYSSTA(model::SS_STATIC_VALID));
    // A keyword record may have set the current profile: its count is
    // kept in MOORDIM as well, which the menus copy back before use.
    model::MOORDIM.nlcur() = model::CURDAT.NLCUR;
    return Step::menu_again;
}

// The input file of the items that read one.
Step SystemRead::open_input() {
    int iftyp = 1, nrec = 0, e = 0;
    files::FILADM(files::FILADM_OPEN, files::FILE_EXTERNAL_READ, lfu_, 1, S.name, iftyp, nrec, iprt_, e);
    return e < 0 ? not_opened() : Step::go_on;
}

// A results interface file is read through the results-file toolkit, not
// as the text file just opened.
Step SystemRead::interface_file() {
    std::string ext, stem;
    S.kind = file_kind(S.name, ext, stem);
    if (S.kind != KIND_INTERFACE) return Step::go_on;
    close_input(lfu_, iprt_);
    int e = 0;
    svc_open_interface_file(iprt_, stem, ext, e);
    if (e != 0) return not_opened();
    return Step::go_on;
}

Step SystemRead::read_item(int isel) {
    failure_ = {};
    switch (isel) {
        case MASS:
        case CURRENT:
        case WIND:
        case MOTION:
        case DRIFT: return vessel(isel);
        case ALL: return all_vessel_data();
        case MOORING: return mooring();
        case LTF: return line_dynamics();
        case THRUSTERS: return thrusters();
        case ATA: return ata();
        case CURVES: return curves();
        default: return Step::go_on;
    }
}

Step SystemRead::finish() {
    close_input(lfu_, iprt_);
    if (!failure_.empty()) {
        report_failure(iprt_, failure_);
        if (batch()) return leave(-1);
    }
    pause();
    return Step::go_on;
}

// MASS to WAVE-DRIFT COEFFICIENTS, one at a time.
Step SystemRead::vessel(int isel) {
    const int st = vessel_item(isel, lfu_, iprt_, irep_, false, true);
    if (st == FAILED && batch()) {
        close_input(lfu_, iprt_);
        return leave(-1);
    }
    return Step::go_on;
}

// ALL DATA: MASS to WAVE-DRIFT COEFFICIENTS on the same file; a failed mass
// read does not stop the sequence, a failure of the current, wind or
// transfer-function read ends it.
Step SystemRead::all_vessel_data() {
    bool shown_input = false;
    for (int it = MASS; it <= DRIFT; ++it) {
        const int st = vessel_item(it, lfu_, iprt_, irep_, true, !shown_input);
        if (st == DONE) shown_input = true;
        if (st == FAILED) {
            if (batch()) {
                close_input(lfu_, iprt_);
                return leave(-1);
            }
            if (it != MASS) return Step::go_on;
        }
    }
    return Step::go_on;
}

// MOORING SYSTEM: the vessel position, lines, characteristics and buoys.
Step SystemRead::mooring() {
    std::string text(LTXT, ' ');
    float head = pos_[5];
    int e = 0;
    RMOOR(lfu_, iprt_, pos_[0], pos_[1], pos_[2], head, text, e);
    pos_[5] = head;
    pos_[3] = 0.0f;
    pos_[4] = 0.0f;
    model::MOOPTR();
    if (e < 0) {
        failure_ = "Mooring system data have not been read";
        model::SYSSTA(model::SS_MOORING) = 0;
        return Step::go_on;
    }
    model::SYSSTA(model::SS_MOORING) = 1;
    report_input_file(irep_);
    report_block(irep_, iprt_, "* Mooring system data", text);
    return Step::go_on;
}

// LINE DYNAMICS TRANSFER FUNCTIONS.
Step SystemRead::line_dynamics() {
    std::string text(LREC, ' ');
    int e = 0;
    RLTF(lfu_, iprt_, text, e);
    if (e != 0) {
        failure_ = "Line dynamics transfer functions have not been read";
        model::SYSSTA(model::SS_LTF) = 0;
        return Step::go_on;
    }
    model::SYSSTA(model::SS_LTF) = 1;
    report_input_file(irep_);
    report_block(irep_, iprt_, "* Line dynamics transfer func.", text);
    return Step::go_on;
}

// THRUSTER DATA.
Step SystemRead::thrusters() {
    std::string text(LTXT, ' ');
    int e = 0;
    RTHRUS(lfu_, iprt_, model::MXTHR_READ, model::THRDAT.nthr, 70, text, e);
    if (e != 0) {
        failure_ = "Thruster data were not read";
        model::THRDAT.nthr = 0;
        model::SYSSTA(model::SS_THRUSTERS) = 0;
        return Step::go_on;
    }
    model::SYSSTA(model::SS_THRUSTERS) = 1;
    report_input_file(irep_);
    report_block(irep_, iprt_, "* Thruster data", text);
    return Step::go_on;
}

// AUTOMATIC THRUSTER ASSISTANCE DATA, and whether the system is on.
Step SystemRead::ata() {
    std::string text(LTXT, ' ');
    int e = 0;
    RATA(lfu_, iprt_, text, e);
    if (e != 0) {
        failure_ = "ATA system data were not read";
        model::ATADAT.ataswi = -1;
        model::SYSSTA(model::SS_ATA) = -1;
        return Step::go_on;
    }
    const auto& mask = model::ATADAT.dpmask;
    if (mask[0] == 0 && mask[1] == 0 && mask[2] == 0) {
        const std::string lines[] = {" At least one mode must be controlled by ATA system.",
                                     fio::format("(A,3I2)", " Control mask =", mask[0], mask[1], mask[2])};
        frame::DVKERR("REASYS", std::nullopt, lines, 1, iprt_);
        // Not taken, and "Is ATA system ON ?" is not asked: a batch run fails.
        if (batch()) {
            close_input(lfu_, iprt_);
            return leave(-1);
        }
        pause();
        return Step::go_on;
    }
    report_input_file(irep_);
    report_block(irep_, iprt_, "* ATA system data", text);
    dialogue::WRTEXT(1, 0, "ATA system may be ON or OFF");
    Dlg q;
    int idef = 1, ians = 0;
    dialogue::YESNO(q.ifile, q.iresu, q.iaux, "Is ATA system ON ?", idef, ians, q.ist);
    if (q.ist < 0) {
        close_input(lfu_, iprt_);
        return leave(q.ist);
    }
    model::ATADAT.ataswi = ians;
    model::SYSSTA(model::SS_ATA) = ians;
    return Step::go_on;
}

// CURVE DATA.
Step SystemRead::curves() {
    int ncurv = 0, e = 0;
    RCURVE(lfu_, iprt_, model::MXCURV, ncurv, model::MXCUPT, e);
    model::MOORDIM.mxcurv() = model::MXCURV;
    model::MOORDIM.ncurv() = e != 0 ? 0 : ncurv;
    model::MOORDIM.mxcupt() = model::MXCUPT;
    model::MOORDIM.ncurti() = model::NCURTI;
    if (e != 0) {
        failure_ = "Curve data have not been read";
        return Step::go_on;
    }
    report_input_file(irep_);
    for (const int u : {irep_, iprt_}) {
        fio::write(u, "(A)", "");
        fio::write(u, "(8X,A)", "* Curve data");
        fio::write(u, "(8X,A,I5)", "Number of curves read : ", ncurv);
    }
    return Step::go_on;
}

}  // namespace

void REASYS(std::span<const int> units, std::span<float, 6> pos, int& ierr) {
    const int iprt = frame::UnitList{units}.screen();
    ierr = 0;
    SystemRead r(units, pos, ierr);
    for (;;) {
        dialogue::WRTEXT(2, 0, plat::pad("SYSTEM READ", 53) + "DORVAK");
        Dlg d;
        const int nopt = files::LTS_FLAG() ? 13 : 11;
        int isel = 0;
        dialogue::MENU(d.ifile, d.iresu, d.iaux, "SYSTEM READ", nopt, kItems, dialogue::MENU_RETURN, isel, d.ist);
        if (d.ist < 0) {
            ierr = d.ist;
            return;
        }
        if (isel <= 0 || isel > nopt) {
            ierr = closing_check(iprt);
            return;
        }
        fio::write(iprt, "(A)", "");
        fio::write(iprt, "(A)", "");

        // Items that open no input file.
        if (isel == ENVFILE) {
            if (r.environment_file() == Step::leave) return;
            continue;
        }
        if (isel == RESPONSE) {
            if (r.response_file() == Step::leave) return;
            continue;
        }
        // The input file, its kind, the reader, and the end of the item.
        Step st = r.open_input();
        if (st == Step::go_on) st = r.interface_file();
        if (st == Step::go_on) st = r.read_item(isel);
        if (st == Step::go_on) st = r.finish();
        if (st == Step::leave) return;
    }
}

}  // namespace sysdef
