// The VESSEL RESPONSE COMPUTATION menu and its VESSEL MOTION item: dialogue,
// location, wave-frequency statistics, printouts and the long-term store.
#include "motion/vereco.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "dialogue/ask.hpp"
#include "dialogue/decode.hpp"
#include "environment/extfor.hpp"
#include "environment/wavspc.hpp"
#include "frame/dvkerr.hpp"
#include "frame/files/ltssav.hpp"
#include "motion/wfstat.hpp"
#include "platform/fio.hpp"
#include "platform/ftext.hpp"
#include "system/model/syssta.hpp"
#include "system/model/vessel_dat.hpp"

namespace motion {

namespace fio = plat::fio;

namespace {

constexpr float DEG = 0.017453292f;  // radians per degree

int unit_at(std::span<const int> units, int i, int dflt) {
    return units.size() >= static_cast<std::size_t>(i) ? units[static_cast<std::size_t>(i - 1)] : dflt;
}

std::string pad(std::string_view s, std::size_t n) {
    std::string r(n, ' ');
    plat::assign(r, s);
    return r;
}

std::string trim_right(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::string title_line(std::string_view title, std::size_t width) {
    std::string t = pad(title, width);
    t.replace(width - 6, 6, "DORVAK");
    return t;
}

void report(std::string_view text, int number, int unit) { frame::DVKERR("MOTION", number, text, 3, unit); }

enum class Where { origin = 1, point = 2, point_dir = 3, fairlead = 4 };

// One pass of the point menu: location, its settings and the WF results.
struct Pass {
    Where where = Where::origin;
    std::array<float, 3> p{0.0f, 0.0f, 0.0f};
    float a3 = 0.0f, a2 = 0.0f;
    int nw = 6;
    int iexpd = 0;
    std::vector<std::string> names;
    std::array<float, 6> sd{}, sig{}, xmax{}, tz{}, eps{};
};

std::string location_text(const Pass& s) {
    std::string t(60, ' ');
    if (s.where == Where::origin) {
        plat::assign(t, "Vessel origin");
    } else if (s.where == Where::point) {
        (void)fio::write_str(t, "(A,F6.1,',',F6.1,',',F6.1)", "Point=", s.p[0], s.p[1], s.p[2]);
    } else {
        (void)fio::write_str(t, "(A,F6.1,',',F6.1,',',F6.1,A,F6.1,',',F6.1)", "Point=", s.p[0], s.p[1], s.p[2],
                             " Dir=", s.a3 / DEG, s.a2 / DEG);
    }
    return t;
}

const char* quantity_text(int iexpd) {
    static constexpr const char* q[3] = {"POSITION", "VELOCITY", "ACCELERATION"};
    return q[std::clamp(iexpd, 0, 2)];
}

std::string wf_unit(const Pass& s, int k) {
    static constexpr const char* lin[3] = {" m", " m/s", " m/s^2"};
    static constexpr const char* rot[3] = {" deg", " deg/s", " deg/s^2"};
    const int q = std::clamp(s.iexpd, 0, 2);
    return pad(k > 3 && s.where == Where::origin ? rot[q] : lin[q], 9);
}

// The location header and the WF block on unit U; pauses only on the screen.
void print_pass(const Pass& s, float duration, int u, bool screen, bool header) {
    const auto blank = [&] { fio::write(u, "(A)", ""); };
    if (header && s.where != Where::origin) {
        blank();
        blank();
        fio::write(u, "(9X,A)", "# TRANSFORMED MOTION #");
        fio::write(u, "(9X,A)", "----------------------");
        blank();
        fio::write(u, "(9X,A,F7.2,A)", "Specified point : X1 =", s.p[0], " m       (vessel long. axis)");
        fio::write(u, "(9X,A,F7.2,A)", "                  X2 =", s.p[1], " m       (vessel transv. axis)");
        fio::write(u, "(9X,A,F7.2,A)", "                  X3 =", s.p[2], " m       (positive downwards)");
        if (s.where == Where::point_dir) {
            blank();
            fio::write(u, "(9X,A,F7.2,A)", "Specified rotation about X3 - axis :", s.a3 / DEG, " deg.");
            fio::write(u, "(9X,A,F7.2,A)", "and then  rotation about X2 - axis :", s.a2 / DEG, " deg.");
        }
    }
    const int minutes = static_cast<int>(duration / 60.0f);
    blank();
    blank();
    fio::write(u, "(9X,A)", "* WF MOTION *");
    fio::write(u, "(9X,A)", "-------------");
    for (int i = 1; i <= s.nw; ++i) {
        const auto k = static_cast<std::size_t>(i - 1);
        const std::string unit = wf_unit(s, i);
        blank();
        fio::write(u, "(9X,A,A)", "Statistics of       :   ", pad(quantity_text(s.iexpd), 30));
        fio::write(u, "(9X,I1,A,A)", i, ". degree of freedom:   ", pad(s.names[k], 11));
        fio::write(u, "(9X,A,I5,A,F7.2,A)", "Estimated maximum amplitude (", minutes, " min. ) .. :", s.xmax[k], unit);
        fio::write(u, "(9X,A,F7.2,A)", "Significant amplitude ...................... :", s.sig[k], unit);
        fio::write(u, "(9X,A,F7.2,A)", "Zero crossing period  ...................... :", s.tz[k], " s");
        fio::write(u, "(9X,A,F7.4)", "Spectrum width parameter ................... :", s.eps[k]);
        fio::write(u, "(9X,A,F7.2,A)", "Standard deviation ......................... :", s.sd[k], unit);
        if (screen && i % 2 == 0 && i != s.nw) (void)dialogue::pause();
    }
}

// The items offered to the long-term store: four per WF component.
void offer_to_store(const Pass& s, int screen, int& ierr) {
    if (!files::LTS_FLAG()) return;
    std::string loc = location_text(s);
    int n = 60, l = 0;
    dialogue::VORNBLK(loc, n, l);
    const std::string where = "(" + loc.substr(0, static_cast<std::size_t>(l)) + ")";
    const std::string q3 = std::string(quantity_text(s.iexpd)).substr(0, 3);
    std::vector<float> values;
    std::vector<std::string> texts;
    for (int i = 1; i <= s.nw; ++i) {
        const auto k = static_cast<std::size_t>(i - 1);
        const std::string head = "WF " + trim_right(s.names[k]) + " " + q3 + " ";
        const std::pair<const char*, float> items[4] = {
            {"MAX     ", s.xmax[k]}, {"TZ      ", s.tz[k]}, {"SP WIDTH", s.eps[k]}, {"STD DEV ", s.sd[k]}};
        for (const auto& [word, value] : items) {
            values.push_back(value);
            texts.push_back(pad(head + word + " " + where, 100));
        }
    }
    int st = 0;
    files::LTS_PICK(values, texts, st);
    if (st != 0) {
        frame::DVKERR("MOTION", 11, "Max number of values to be saved is exceeded", 1, screen);
        ierr = st;
    }
}

// Presentation of one pass: screen, "Results to file ?", store, report file.
[[nodiscard]] int present(const Pass& s, std::span<const int> units, float duration, int& ierr) {
    const int screen = unit_at(units, 2, 6), report_unit = unit_at(units, 4, 20);
    if (dialogue::ASKW.iresu >= 1) print_pass(s, duration, screen, true, false);
    int ians = 0;
    if (int ist = dialogue::yesno("Results to file ?", 0, ians); ist < 0) return ist;
    offer_to_store(s, screen, ierr);
    if (ians == 1 && dialogue::ASKW.ifile >= 1) print_pass(s, duration, report_unit, false, true);
    return 0;
}

// Asks the coordinates (x3 only when WITH_X3) of a point.
[[nodiscard]] int ask_point(Pass& s, bool with_x3) {
    const auto one = [](std::string_view prompt, float& v) {
        int ist;
        do ist = dialogue::ask(prompt, -1000.0f, 1000.0f, v);
        while (ist < 0 && !dialogue::batch());
        return ist < 0 ? ist : 0;
    };
    if (int ist = one("X1-coordinate (positive towards bow)  (m)", s.p[0]); ist < 0) return ist;
    if (int ist = one("X2-coordinate (positive towards starboard) (m)", s.p[1]); ist < 0) return ist;
    if (with_x3)
        if (int ist = one("X3-coordinate (positive downwards)  (m)", s.p[2]); ist < 0) return ist;
    return 0;
}

[[nodiscard]] int ask_angle(std::string_view prompt, float& rad) {
    float deg = rad / DEG;
    int ist;
    do ist = dialogue::ask(prompt, -180.0f, 360.0f, deg);
    while (ist < 0 && !dialogue::batch());
    if (ist < 0) return ist;
    rad = deg * DEG;
    return 0;
}

// The WF statistics of the pass on the present wave spectrum.
[[nodiscard]] int wf_statistics(Pass& s, std::span<const int> units, std::span<const float> state, float duration) {
    const int screen = unit_at(units, 2, 6);
    auto& vd = model::VESSEL_DAT;
    if (vd.wfm_present == 0 || vd.wfm.size() == 0) {
        report("No transfer functions read - Motion calculation impossible", 21, screen);
        (void)dialogue::pause();
        return -1;
    }
    const environment::WaveTable wt = environment::WAVSPC();
    const int nwf = wt.has_waves() ? wt.nf() : 0, nwd = wt.has_waves() ? wt.nd() : 0;
    plat::Array2<float> spec(std::max(nwf, 0), std::max(nwd, 1));
    std::vector<float> wfre(static_cast<std::size_t>(nwf)), wdir(static_cast<std::size_t>(nwd));
    for (int i = 1; i <= nwf; ++i) wfre[static_cast<std::size_t>(i - 1)] = wt.freq(i);
    for (int j = 1; j <= nwd; ++j) {
        wdir[static_cast<std::size_t>(j - 1)] = wt.dir(j);
        for (int i = 1; i <= nwf; ++i) spec(i, j) = wt.dens(i, j);
    }
    plat::Array2<float> rs(std::max(nwf, 0), 6);
    int ist = 0;
    WFSTAT(units, s.nw, 2 * s.iexpd, state.back(), vd.wfm, vd.wfm_fre.all(), vd.wfm_dir.all(), spec, wfre, wdir,
           duration, s.p, s.a3, s.a2, s.sd, s.sig, s.xmax, s.tz, s.eps, rs, ist);
    if (ist < 0) {
        report("Calculation of WF-motion failed", 31, screen);
        (void)dialogue::pause();
        return ist;
    }
    if (s.where == Where::origin) {
        for (std::size_t k = 3; k < 6; ++k) {
            s.sd[k] /= DEG;
            s.sig[k] /= DEG;
            s.xmax[k] /= DEG;
        }
    }
    return 0;
}

void not_in_this_build(std::string_view what) { dialogue::WRTEXT(0, 0, std::string(what) + " is not in this build"); }

}  // namespace

void MOTION(std::span<const int> units, std::span<float> state, float duration, int& ierr) {
    const int n = static_cast<int>(state.size());
    if (n != 3 && n != 6) {
        frame::DVKERR("MOTION", 1, "The vessel state must have 3 or 6 entries", 1, unit_at(units, 2, 6));
        ierr = -1;
        return;
    }
    // Motion-type menu.
    for (;;) {
        dialogue::wr(2, 0, {title_line("VESSEL MOTION  -  STATISTICS", 60)});
        int isel = -1;
        if (int ist = dialogue::menu("CALCULATION OF VESSEL MOTION",
                                     {"WF MOTION", "LF MOTION", "WF + LF MOTION", "CALCULATION OPTION, LF motions"}, 1,
                                     isel);
            ist < 0) {
            ierr = ist;
            return;
        }
        if (isel == 0) return;
        if (isel == 4) {
            dialogue::wr(2, 0,
                         {"DORVAK may calculate EXPECTED EXTREMES (default) or",
                          "MOST PROBABLE extremes. If MOST PROBABLE extreme", "is wanted, this has to be set in menu",
                          "SET STATISTICAL PARAMETERS below MODIFY SYSTEM"});
            dialogue::wr(1, 0,
                         {"Calculation of maximum LF offset can be based on the",
                          "assumption that the motion peaks are Rayleigh-distributed", "or NOT."});
            int ians = model::SYSSTA(model::SS_LF_RAYLEIGH);
            if (int ist = dialogue::yesno("Assume Rayleigh-distributed LF peaks ?", ians, ians); ist < 0) {
                ierr = ist;
                return;
            }
            model::SYSSTA(model::SS_LF_RAYLEIGH) = ians;
            continue;
        }
        if (isel == 2 || isel == 3) {
            not_in_this_build(isel == 2 ? "LF MOTION" : "WF + LF MOTION");
            if (dialogue::batch()) {
                ierr = -1;
                return;
            }
            continue;
        }
        if (isel == 1) break;
    }

    // Point menu: one pass per location.
    for (;;) {
        Pass s;
        dialogue::wr(2, 0, {title_line("WF MOTION", 58)});
        int isel = -1;
        if (int ist = dialogue::menu("VESSEL MOTION",
                                     {"VESSEL ORIGIN", "POINT (3 coordinates)",
                                      "POINT AND DIRECTION (3 coordinates and 2 angles)",
                                      "FAIRLEAD (along horizontal projection of mooring line)"},
                                     1, isel);
            ist < 0) {
            ierr = ist;
            return;
        }
        if (isel == 0 || isel < 0 || isel > 4) return;
        s.where = static_cast<Where>(isel);
        int ist = 0;
        switch (s.where) {
            case Where::origin:
                s.nw = 6;
                s.names = {" SURGE", " SWAY", " HEAVE", " ROLL", " PITCH", " YAW"};
                break;
            case Where::point:
                s.nw = 3;
                s.names = {" SURGE", " SWAY", " HEAVE"};
                ist = ask_point(s, true);
                break;
            case Where::point_dir:
                s.nw = 1;
                s.names = {"Pt&Dir"};
                ist = ask_point(s, true);
                if (ist == 0) {
                    dialogue::wr(1, 0, {"NOTE !", "First rotation about X3-axis then about X2-axis"});
                    ist = ask_angle("Rotation about X3-axis (degrees)", s.a3);
                }
                if (ist == 0) ist = ask_angle("Rotation about X2-axis (degrees)", s.a2);
                break;
            case Where::fairlead:
                not_in_this_build("FAIRLEAD");
                if (dialogue::batch()) {
                    ierr = -1;
                    return;
                }
                continue;
        }
        if (ist < 0) {
            ierr = ist;
            return;
        }
        dialogue::wr(1, 0,
                     {"Calculation of POSITIONS     IEXPD = 0", "               VELOCITIES    IEXPD = 1",
                      "               ACCELERATIONS IEXPD = 2"});
        do ist = dialogue::ask("IEXPD", 0.0f, 2.0f, s.iexpd);
        while (ist < 0 && !dialogue::batch());
        if (ist < 0) {
            ierr = ist;
            return;
        }
        if (int st = wf_statistics(s, units, state, duration); st < 0) {
            ierr = st;
            return;
        }
        if (int st = present(s, units, duration, ierr); st < 0) {
            ierr = st;
            return;
        }
    }
}

void VERECO(std::span<const int> units, std::span<float> state, float duration, std::span<const float, 3> refpnt,
            int& next, int& ierr) {
    const int screen = unit_at(units, 2, 6);
    const std::vector<std::string> opts = {"VESSEL MOTION",
                                           "SPECIFIC FORCE",
                                           "EXTERNAL FORCES (static)",
                                           "MAXIMUM FORCE (worst combination of environment)",
                                           "  SYSTEM",
                                           "  SINGLE LINE COMPUTATION",
                                           "  MOORING SYSTEM COMPUTATION"};
    for (;;) {
        dialogue::wr(2, 0, {title_line("VESSEL RESPONSE COMPUTATION", 59)});
        int isel = -1;
        if (int ist = dialogue::menu("VESSEL RESPONSE COMPUTATION", opts, 2, isel); ist < 0) {
            ierr = -1;
            next = 5;
            return;
        }
        switch (isel) {
            case 99: next = 5; return;
            case 1:
                MOTION(units, state, duration, ierr);
                if (ierr != 0) {
                    if (dialogue::batch()) {
                        ierr = -1;
                        return;
                    }
                    ierr = 0;
                }
                break;
            case 2:
                not_in_this_build("SPECIFIC FORCE");
                if (dialogue::batch()) {
                    ierr = -1;
                    return;
                }
                break;
            case 3: {
                std::vector<float> total(state.size());
                environment::EXTFOR(state, refpnt, total, units);
                break;
            }
            case 4: fio::write(screen, "(1X,A)", "*** Routine FORMOM is temporarily removed *** "); break;
            case 5: next = 1; return;
            case 6: next = 3; return;
            case 7: next = 4; return;
            default: break;
        }
    }
}

}  // namespace motion
