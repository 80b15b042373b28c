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
#include "dialogue/exitcodes.hpp"
#include "environment/extfor.hpp"
#include "environment/wavspc.hpp"
#include "frame/dvkerr.hpp"
#include "computations/fmmoor.hpp"
#include "files/ltssav.hpp"
#include "frame/geom.hpp"
#include "frame/pgexit.hpp"
#include "frame/prtcom.hpp"
#include "linestatics/reamil.hpp"
#include "motion/lfstat.hpp"
#include "motion/sensed_force.hpp"
#include "motion/wfstat.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "platform/ftext.hpp"
#include "model/moorsys.hpp"
#include "model/syssta.hpp"
#include "model/vessel_dat.hpp"

namespace motion {

namespace fio = plat::fio;

namespace {

// Angles are kept in radians for the computation; dividing by DEG gives degrees for print,
// multiplying turns an answer back.
constexpr float DEG = plat::fm::deg_to_rad_f;  // radians per degree

// Starts from n blanks and lays the text over them, which gives the printouts and store texts
// their fixed columns.
std::string pad(std::string_view s, std::size_t n) {
    std::string r(n, ' ');
    plat::assign(r, s);
    return r;
}

// Leading blanks stay: the component names begin with one, and "TOT" + " SURGE" relies on it as
// the separator.
std::string trim_right(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The last six columns are overwritten by the program name, so a title has width - 6 columns to
// itself. WIDTH must be at least 6, or the unsigned subtraction wraps round.
std::string title_line(std::string_view title, std::size_t width) {
    std::string t = pad(title, width);
    t.replace(width - 6, 6, "DORVAK");
    return t;
}

// The number tells the failures apart: 21 for missing transfer functions, 31 for the WF and 41 for
// the LF computation.
void report(std::string_view text, int number, int unit) { frame::DVKERR("MOTION", number, text, 3, unit); }

// The values are the positions in the point menu of MOTION, which casts the selection to this
// type; the menu and the enumeration must change together.
enum class Where { origin = 1, point = 2, point_dir = 3, fairlead = 4 };

// One pass of the point menu: location, its settings and the WF results.
struct Pass {
    Where where = Where::origin;
    std::array<float, 3> p{0.0f, 0.0f, 0.0f};
    // Rotations about the X3 and then the X2 axis, in radians; they stay 0 for the origin and for
    // a plain point.
    float a3 = 0.0f, a2 = 0.0f;
    // NW counts the WF components and NL the LF components; they bound the loops over the result
    // arrays and differ for a state of 3 entries.
    int nw = 6;
    int nl = 0;
    int n = 6;  // degrees of freedom of the run
    // Number of time derivatives: 0 position, 1 velocity, 2 acceleration. It stays 0 when LF
    // motion is part of the run.
    int iexpd = 0;
    bool wf = true, lf = false, stable = false;
    std::vector<std::string> names;    // WF names
    std::vector<std::string> lfnames;  // LF and combined names
    // WF results by component. At the origin entries 4 to 6 are rotations, held in degrees once
    // wf_statistics has returned.
    std::array<float, 6> sd{}, sig{}, xmax{}, tz{}, eps{};
    // LF results and the combined maxima in the order of lfnames: with 3 degrees of freedom at the
    // origin the third entry is yaw, not heave.
    std::array<float, 6> lsd{}, lsig{}, lxmax{}, ltz{}, lbw{}, lfp{}, comb{};
    std::string kind_text;  // "EXPECTED MAX.", "MOST PROBABLE" or the quantile
    int line = 0;           // the fairlead's line
};

// Names the location in the texts of the long-term store. A fairlead takes the last branch too,
// with the direction that fairlead_location derived.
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

// The clamp keeps the index inside the table whatever IEXPD holds.
const char* quantity_text(int iexpd) {
    static constexpr const char* q[3] = {"POSITION", "VELOCITY", "ACCELERATION"};
    return q[std::clamp(iexpd, 0, 2)];
}

// Only the vessel origin has rotations among its components. At a point or along a direction the
// results are lengths, so the rotational units do not apply there.
std::string wf_unit(const Pass& s, int k) {
    static constexpr const char* lin[3] = {" m", " m/s", " m/s^2"};
    static constexpr const char* rot[3] = {" deg", " deg/s", " deg/s^2"};
    const int q = std::clamp(s.iexpd, 0, 2);
    return pad(k > 3 && s.where == Where::origin ? rot[q] : lin[q], 9);
}

// The location header and the WF block on unit U; pauses only on the screen.
void print_pass(const Pass& s, float duration, int u, bool screen, bool header) {
    const auto blank = [&] { fio::write(u, "(A)", ""); };
    // The location header is wanted in the report file only; present leaves it out on the screen,
    // where the user has just given the location.
    if (header && s.where == Where::fairlead) {
        blank();
        blank();
        fio::write(u, "(9X,A)", "# TRANSFORMED MOTION #");
        fio::write(u, "(9X,A)", "----------------------");
        blank();
        fio::write(u, "(9X,A,I3,A)", "Fairlead No.", s.line, " along hor. projection of line.");
    } else if (header && s.where != Where::origin) {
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
    // An LF run still needs the location header above, since print_lf writes none of its own;
    // hence the test stands here and not at the top.
    if (!s.wf) return;
    // Truncated, not rounded: 10800 s gives 180 and 100 s gives 1.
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
        // Two components fill a screen. With six components the output halts after the second and
        // the fourth, not after the last.
        if (screen && i % 2 == 0 && i != s.nw) (void)dialogue::pause();
    }
}

// The third LF component at the origin is yaw when the state has 3 entries and heave when it has
// 6, so the unit depends on both.
std::string lf_unit(const Pass& s, int k) {
    const bool rot = s.where == Where::origin && (k > 3 || (s.n == 3 && k == 3));
    return pad(rot ? " deg" : " m", 9);
}

// The LF block, the combined block and the closing line (stable model only).
void print_lf(const Pass& s, float duration, int u, bool screen) {
    // An unstable model has no statistics to show, so neither the LF nor the combined block nor
    // the closing line is written.
    if (!s.lf || !s.stable) return;
    const auto blank = [&] { fio::write(u, "(A)", ""); };
    const int minutes = static_cast<int>(duration / 60.0f);
    const std::string position = pad("Position", 30);
    blank();
    blank();
    fio::write(u, "(9X,A)", "* LF MOTION *");
    fio::write(u, "(9X,A)", "-------------");
    for (int i = 1; i <= s.nl; ++i) {
        const auto k = static_cast<std::size_t>(i - 1);
        const std::string unit = lf_unit(s, i);
        blank();
        fio::write(u, "(9X,A,A)", "Statistics of       :   ", position);
        fio::write(u, "(9X,I1,A,A)", i, ". degree of freedom:   ", pad(s.lfnames[k], 11));
        fio::write(u, "(9X,A,I5,A,F7.2,A)", "Estimated maximum amplitude (", minutes, " min. ) .. :", s.lxmax[k], unit);
        fio::write(u, "(9X,A,F7.2,A)", "Significant amplitude ...................... :", s.lsig[k], unit);
        fio::write(u, "(9X,A,F7.2,A)", "Zero crossing period  ...................... :", s.ltz[k], " s");
        fio::write(u, "(9X,A,F7.2,A)", "Standard deviation ......................... :", s.lsd[k], unit);
        if (screen && i % 2 == 0 && i != s.nl) (void)dialogue::pause();
    }
    // The combined block follows the LF order of components and therefore takes its names and
    // units from the LF side.
    if (s.wf) {
        blank();
        blank();
        fio::write(u, "(9X,A)", "* LF + WF MOTION *");
        fio::write(u, "(9X,A)", "------------------");
        for (int i = 1; i <= s.nl; ++i) {
            const auto k = static_cast<std::size_t>(i - 1);
            blank();
            fio::write(u, "(9X,A,A)", "Statistics of       :   ", position);
            fio::write(u, "(9X,I1,A,A)", i, ". degree of freedom:   ", pad(s.lfnames[k], 11));
            fio::write(u, "(9X,A,I5,A,F7.2,A)", "Estimated maximum amplitude (", minutes, " min. ) .. :", s.comb[k],
                       lf_unit(s, i));
            if (screen && i % 2 == 0 && i != s.nl) (void)dialogue::pause();
        }
    }
    // The closing line tells how the LF maxima were obtained: the kind of extreme, taken when
    // MOTION was entered, and the peak distribution as set at present.
    blank();
    blank();
    fio::write(u, "(9X,A,A,A18)", trim_right(s.kind_text), " LF offset, ",
               model::SYSSTA(model::SS_LF_RAYLEIGH) == 1 ? "Rayleigh-based" : "Non-Rayleigh based");
    blank();
}

// The items offered to the long-term store: four per WF component.
void offer_to_store(const Pass& s, int screen, int& ierr) {
    // Without the flag no item is built and no question is asked.
    if (!files::LTS_FLAG()) return;
    std::string loc = location_text(s);
    int n = 60, l = 0;
    // Gives in l the length used to cut the text, so that the closing bracket follows the location
    // directly instead of 60 columns later.
    dialogue::VORNBLK(loc, n, l);
    const std::string where = "(" + loc.substr(0, static_cast<std::size_t>(l)) + ")";
    // POS, VEL or ACC.
    const std::string q3 = std::string(quantity_text(s.iexpd)).substr(0, 3);
    // Values and texts grow in step: entry i of one belongs to entry i of the other, so each push
    // needs its partner.
    std::vector<float> values;
    std::vector<std::string> texts;
    // The upper limit falls to 0 when the pass has no WF part.
    for (int i = 1; i <= (s.wf ? s.nw : 0); ++i) {
        const auto k = static_cast<std::size_t>(i - 1);
        const std::string head = "WF " + trim_right(s.names[k]) + " " + q3 + " ";
        const std::pair<const char*, float> items[4] = {
            {"MAX     ", s.xmax[k]}, {"TZ      ", s.tz[k]}, {"SP WIDTH", s.eps[k]}, {"STD DEV ", s.sd[k]}};
        for (const auto& [word, value] : items) {
            values.push_back(value);
            texts.push_back(pad(head + word + " " + where, 100));
        }
    }
    // LF items; values of an unstable model are offered as zero.
    for (int i = 1; i <= (s.lf ? s.nl : 0); ++i) {
        const auto k = static_cast<std::size_t>(i - 1);
        // Maps the third LF component of a 3-entry state to YAW, the sixth name of the table; in
        // the other cases the numbers agree.
        const int j = (i == 3 && s.n == 3 && s.where == Where::origin) ? 6 : i;
        // The fixed names serve the origin and a plain point. With a direction there is a single
        // component, so its own name is used.
        const std::string wfname = s.where == Where::origin || s.where == Where::point
                                       ? std::array<const char*, 6>{" SURGE", " SWAY", " HEAVE", " ROLL", " PITCH",
                                                                    " YAW"}[static_cast<std::size_t>(j - 1)]
                                       : trim_right(s.names[0]);
        const std::string head = "LF " + wfname + " " + q3 + " ";
        // A factor of 0 instead of skipping keeps the number and the order of the offered items
        // the same for a stable and an unstable model.
        const float st = s.stable ? 1.0f : 0.0f;
        values.push_back(st * s.lxmax[k]);
        texts.push_back(pad(head + "MAX     " + " " + where, 100));
        values.push_back(st * s.ltz[k]);
        texts.push_back(pad(head + "TZ      " + " " + where, 100));
        values.push_back(st * s.lsd[k]);
        texts.push_back(pad(head + "STD DEV " + " " + where, 100));
        std::string dof(1, ' ');
        (void)fio::write_str(dof, "(I1)", i);
        values.push_back(st * s.lbw[k]);
        texts.push_back(pad("LF Dof" + dof + "_BW", 100));
        // Turns a circular frequency into a period: 0.05 rad/s gives 125.7 s. A frequency of 0
        // gives 0 instead of a division by zero.
        values.push_back(s.stable && s.lfp[k] > 0.0f ? plat::fm::two_pi_f / s.lfp[k] : 0.0f);
        texts.push_back(pad("LF Dof" + dof + "_TP", 100));
    }
    for (int i = 1; i <= (s.lf && s.wf ? s.nl : 0); ++i) {
        const auto k = static_cast<std::size_t>(i - 1);
        values.push_back(s.stable ? s.comb[k] : 0.0f);
        texts.push_back(pad("TOT" + trim_right(s.lfnames[k]) + " " + q3 + " " + "MAX     " + " " + where, 100));
    }
    int st = 0;
    files::LTS_PICK(values, texts, st);
    // The failure goes out through IERR only. The function returns nothing, so present still
    // writes the file and the point menu goes on; VERECO sees the status when MOTION returns.
    if (st != 0) {
        frame::DVKERR("MOTION", 11, "Max number of values to be saved is exceeded", 1, screen);
        ierr = st;
        frame::batch_failure();  // the picks' answers would go to the next question
    }
}

// Presentation of one pass: screen, "Results to file ?", store, report file.
[[nodiscard]] int present(const Pass& s, std::span<const int> units, float duration, int& ierr) {
    const int screen = frame::UnitList{units}.screen(), report_unit = frame::UnitList{units}.report();
    // This setting controls the screen output alone; the question about the file and the offer to
    // the store follow in either case.
    if (dialogue::ASKW.iresu >= 1) {
        print_pass(s, duration, screen, true, false);
        print_lf(s, duration, screen, true);
    }
    int ians = 0;
    if (int ist = dialogue::yesno("Results to file ?", 0, ians); ist < 0) return ist;
    // Comes after the file question and before the file is written. Batch answers must keep this
    // order: first the yes or no, then the picks.
    offer_to_store(s, screen, ierr);
    // Both the answer and the file setting must allow the output.
    if (ians == 1 && dialogue::ASKW.ifile >= 1) {
        print_pass(s, duration, report_unit, false, true);
        print_lf(s, duration, report_unit, false);
    }
    return 0;
}

// Asks the coordinates (x3 only when WITH_X3) of a point.
[[nodiscard]] int ask_point(Pass& s, bool with_x3) {
    // Repeats a question until the answer is accepted. In a batch run the first refusal is
    // returned, since another attempt would read the answer of a later question.
    const auto one = [](std::string_view prompt, float& v) {
        int ist;
        do ist = dialogue::ask(prompt, -1000.0f, 1000.0f, v);
        while (ist < 0 && !dialogue::batch());
        return ist < 0 ? ist : 0;
    };
    if (int ist = one("X1-coordinate (positive towards bow)  (m)", s.p[0]); ist < 0) return ist;
    if (int ist = one("X2-coordinate (positive towards starboard) (m)", s.p[1]); ist < 0) return ist;
    // When it is not asked, X3 keeps the 0 it has in a new pass.
    if (with_x3)
        if (int ist = one("X3-coordinate (positive downwards)  (m)", s.p[2]); ist < 0) return ist;
    return 0;
}

// Offers the present angle in degrees and stores the answer in radians: 90 becomes 1.571. RAD
// changes only after an accepted answer, and the range admits both -90 and 270 for the same
// direction.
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
    const int screen = frame::UnitList{units}.screen();
    auto& vd = model::VESSEL_DAT;
    // Checked ahead of the spectrum, so a vessel without transfer functions costs no computation.
    if (vd.wfm_present == 0 || vd.wfm.size() == 0) {
        report("No transfer functions read - Motion calculation impossible", 21, screen);
        (void)dialogue::pause();
        return -1;
    }
    const dialogue::UserPort user;
    const environment::WaveTable wt = environment::WAVSPC(user);
    // No waves give empty tables rather than an error here; WFSTAT receives them with zero
    // frequencies.
    const int nwf = wt.has_waves() ? wt.nf() : 0, nwd = wt.has_waves() ? wt.nd() : 0;
    plat::Array2<float> spec(std::max(nwf, 0), std::max(nwd, 1));
    std::vector<float> wfre(static_cast<std::size_t>(nwf)), wdir(static_cast<std::size_t>(nwd));
    for (int i = 1; i <= nwf; ++i) wfre[static_cast<std::size_t>(i - 1)] = wt.freq(i);
    for (int j = 1; j <= nwd; ++j) {
        // The directions are copied as they are. The heading goes to WFSTAT separately, as the
        // last entry of the state, unlike in the specific force where it is subtracted beforehand.
        wdir[static_cast<std::size_t>(j - 1)] = wt.dir(j);
        for (int i = 1; i <= nwf; ++i) spec(i, j) = wt.dens(i, j);
    }
    plat::Array2<float> rs(std::max(nwf, 0), 6);
    int ist = 0;
    // The exponent is twice IEXPD, so 0, 2 or 4: a time derivative multiplies the amplitude by w
    // and the squared amplitude by w^2.
    WFSTAT(units, WfPoint{.nr = s.nw, .ip = 2 * s.iexpd, .p = s.p, .a3 = s.a3, .a2 = s.a2},
           MotionTransfer{vd.wfm, vd.wfm_fre.all(), vd.wfm_dir.all(), state.back()}, WfSea{spec, wfre, wdir, duration},
           WfStats{s.sd, s.sig, s.xmax, s.tz, s.eps}, rs, ist);
    if (ist < 0) {
        report("Calculation of WF-motion failed", 31, screen);
        (void)dialogue::pause();
        return ist;
    }
    // Only here are components 4 to 6 angles. Deviation, significant value and maximum are
    // converted; the period and the width parameter do not depend on the unit of angle.
    if (s.where == Where::origin) {
        for (std::size_t k = 3; k < 6; ++k) {
            s.sd[k] /= DEG;
            s.sig[k] /= DEG;
            s.xmax[k] /= DEG;
        }
    }
    return 0;
}

// FAIRLEAD: one line chosen among the lines of the system; the point is its
// fairlead, the direction the horizontal projection of the line from the
// anchor towards the fairlead, in vessel axes.  Returns 0, 1 when no line
// was chosen, or the selection's negative status.
[[nodiscard]] int fairlead_location(Pass& s, std::span<const float> state, int screen) {
    auto& ms = model::MOORSYS;
    // Keeps the loop inside the line table whatever the stored count is.
    const int nlin = std::clamp(model::MOORDIM.nlin(), 0, model::MXLIN);
    std::vector<int> list;
    for (int k = 1; k <= nlin; ++k) list.push_back(ms.iline(k));
    std::array<int, 1> isel{};
    int nsel = 0, ist = 0;
    linestatics::REAMIL(model::MXLIN, nlin, list, nsel, isel, 1, 1, screen, ist);
    if (ist < 0) return ist;
    // An empty selection or a line number outside the table counts as no choice. The positive
    // value sends MOTION back to its point menu without an error.
    if (nsel < 1 || isel[0] < 1 || isel[0] > model::MXLIN) return 1;
    const int il = isel[0];
    // The depth of the fairlead is stored by line characteristic, not by line; with an index out
    // of range the depth is taken as 0.
    const int ic = ms.lichar(il);
    s.line = il;
    s.p = {ms.tpx1(il), ms.tpx2(il), ic >= 1 && ic <= model::MXCHA ? ms.tpx3(ic) : 0.0f};
    const std::size_t n = state.size();
    // The heading is the last entry for 3 as well as for 6 degrees of freedom, while the first two
    // entries are the position.
    const float heading = state[n - 1];
    const float pi = plat::fm::pi_f;
    float xg = 0.0f, yg = 0.0f, dist = 0.0f, theta = 0.0f;
    computations::ANDIST(s.p[0], s.p[1], state[0], state[1], heading, ms.x1ganc(il), ms.x2ganc(il), xg, yg, dist,
                         theta);
    // Adding pi reverses the direction, from fairlead to anchor into anchor to fairlead, and
    // taking off the heading turns it into vessel axes. A theta of 30 deg on a heading of 90 deg
    // gives 120 deg.
    s.a3 = frame::ANG2PI(theta + pi - heading);
    // The horizontal projection has no inclination.
    s.a2 = 0.0f;
    return 0;
}


// The kind of extreme the printouts name: "EXPECTED MAX.", "MOST PROBABLE"
// or the quantile.
std::string kind_of_maximum() {
    std::string kind_text(20, ' ');
    // Reads the same setting that RAYMAX is given in the specific force, where values other than 0
    // and 1 within its range mean the quantile.
    switch (model::SYSSTA(model::SS_MAXKIND)) {
        case 0: plat::assign(kind_text, "EXPECTED MAX."); break;
        case 1: plat::assign(kind_text, "MOST PROBABLE"); break;
        default:
            (void)fio::write_str(kind_text, "(F7.3,A)", model::SYSSTA.quantile, " QUANTILE");
            break;
    }
    return kind_text;
}

// The motion-type menu: WF, LF or both; the LF calculation option is set on
// the way.  Returns 1 with WF and LF chosen, 0 when the menu is left, or the
// negative status.
[[nodiscard]] int motion_type(bool& wf, bool& lf) {
    // Only the option item comes round again; a motion type, leaving the menu or a failed question
    // ends the loop.
    for (;;) {
        dialogue::wr(2, 0, {title_line("VESSEL MOTION  -  STATISTICS", 60)});
        int isel = -1;
        if (int ist = dialogue::menu("CALCULATION OF VESSEL MOTION",
                                     {"WF MOTION", "LF MOTION", "WF + LF MOTION", "CALCULATION OPTION, LF motions"}, 1,
                                     isel);
            ist < 0)
            return ist;
        // Leaving is no failure: MOTION then returns without touching its status.
        if (isel <= 0) return 0;
        if (isel == 4) {
            dialogue::wr(2, 0,
                         {"DORVAK may calculate EXPECTED EXTREMES (default) or",
                          "MOST PROBABLE extremes. If MOST PROBABLE extreme", "is wanted, this has to be set in menu",
                          "SET STATISTICAL PARAMETERS below MODIFY SYSTEM"});
            dialogue::wr(1, 0,
                         {"Calculation of maximum LF offset can be based on the",
                          "assumption that the motion peaks are Rayleigh-distributed", "or NOT."});
            // The present setting is the default answer, so a plain return keeps it.
            int ians = model::SYSSTA(model::SS_LF_RAYLEIGH);
            if (int ist = dialogue::yesno("Assume Rayleigh-distributed LF peaks ?", ians, ians); ist < 0) return ist;
            // Stored in the system state, not in the pass. It therefore outlasts this call, and
            // print_lf reads it for the closing line.
            model::SYSSTA(model::SS_LF_RAYLEIGH) = ians;
            continue;
        }
        if (isel >= 1 && isel <= 3) {
            // 1 gives WF, 2 gives LF and 3 gives both.
            wf = isel != 2;
            lf = isel != 1;
            return 1;
        }
    }
}

// The names and counts of the location S.WHERE, with its questions (x3 only
// when ASK_X3).  Returns 0, 1 when no fairlead line was chosen, or the
// negative status.
[[nodiscard]] int locate(Pass& s, bool ask_x3, std::span<const float> state, int screen) {
    // Sets the counts and the names together, because the printouts use the counts as limits when
    // they index the names.
    const int n = s.n;
    int ist = 0;
    switch (s.where) {
        case Where::origin:
            s.nw = 6;
            s.nl = n;
            s.names = {" SURGE", " SWAY", " HEAVE", " ROLL", " PITCH", " YAW"};
            // Three degrees of freedom are surge, sway and yaw, so the list is not the first part
            // of the six names.
            s.lfnames = n == 6 ? s.names : std::vector<std::string>{" SURGE", " SWAY", " YAW"};
            break;
        case Where::point:
            s.nw = 3;
            // A horizontal LF model moves a point in surge and sway only. lfnames keeps its third
            // name in that case, but the loops stop at NL.
            s.nl = n == 3 ? 2 : 3;
            s.names = {" SURGE", " SWAY", " HEAVE"};
            s.lfnames = s.names;
            ist = ask_point(s, ask_x3);
            break;
        case Where::point_dir:
            // A direction reduces the motion to one component, for WF and LF alike.
            s.nw = s.nl = 1;
            s.names = s.lfnames = {"Pt&Dir"};
            ist = ask_point(s, ask_x3);
            if (ist == 0 && ask_x3) dialogue::wr(1, 0, {"NOTE !", "First rotation about X3-axis then about X2-axis"});
            // Each question depends on the success of the one before, so a failure is not covered
            // up by a later answer.
            if (ist == 0) ist = ask_angle("Rotation about X3-axis (degrees)", s.a3);
            // The inclination is asked only when WF motion is computed; an LF run keeps it at 0.
            if (ist == 0 && s.wf) ist = ask_angle("Rotation about X2-axis (degrees)", s.a2);
            break;
        case Where::fairlead:
            s.nw = s.nl = 1;
            s.names = s.lfnames = {" LINE PROJ."};
            // Asks for a line instead of coordinates, and is the one branch that can return 1.
            ist = fairlead_location(s, state, screen);
            break;
    }
    return ist;
}

// The quantity of a WF-only pass: positions, velocities or accelerations.
[[nodiscard]] int ask_quantity(Pass& s) {
    dialogue::wr(1, 0,
                 {"Calculation of POSITIONS     IEXPD = 0", "               VELOCITIES    IEXPD = 1",
                  "               ACCELERATIONS IEXPD = 2"});
    int ist;
    // The limits 0 and 2 match the three entries of the quantity and unit tables.
    do ist = dialogue::ask("IEXPD", 0.0f, 2.0f, s.iexpd);
    while (ist < 0 && !dialogue::batch());
    return ist < 0 ? ist : 0;
}

// The combined WF + LF extremes of a stable pass.
void combine_extremes(Pass& s) {
    for (int i = 1; i <= s.nl; ++i) {
        const auto li = static_cast<std::size_t>(i - 1);
        // At the origin with 3 degrees of freedom LF entry 3 is yaw, which is entry 6 on the WF
        // side; without this step yaw would be added to heave.
        const std::size_t k = (s.where == Where::origin && s.n == 3 && i == 3) ? 5 : li;
        // The maximum of one part goes with the significant value of the other, and the larger sum
        // counts. WF 2.0 significant and 3.7 maximum with LF 4.0 and 6.0 gives max(8.0, 7.7) =
        // 8.0.
        s.comb[li] = std::max(s.sig[k] + s.lxmax[li], s.xmax[k] + s.lsig[li]);
    }
}

// The LF statistics of the pass, rotations in degrees, and the combined
// extremes when it also has WF results.
[[nodiscard]] int lf_statistics(Pass& s, std::span<const int> units, std::span<const float> state, float duration,
                                bool& newmodel, int screen) {
    const std::array<float, 2> angles{s.a3, s.a2};
    int st = 0;
    // NEWMODEL belongs to MOTION and is handed on by reference, so what LFSTAT leaves in it
    // reaches the next location. The last two arrays are cut to the NL components in use.
    LFSTAT(units, s.nl, newmodel, true, duration, state, s.p, angles, s.lsd, s.lsig, s.lxmax, s.ltz,
           std::span<float>(s.lbw).first(static_cast<std::size_t>(s.nl)),
           std::span<float>(s.lfp).first(static_cast<std::size_t>(s.nl)), s.stable, st);
    if (st < 0) {
        report("Calculation of LF-motion failed", 41, screen);
        (void)dialogue::pause();
        return st;
    }
    const auto to_degrees = [&](std::size_t k) {
        s.lsd[k] /= DEG;
        s.lsig[k] /= DEG;
        s.lxmax[k] /= DEG;
    };
    // Yaw of the 3-entry state, the only angle in that case.
    if (s.nl == 3 && s.n == 3 && s.where == Where::origin) to_degrees(2);
    // Six LF components occur only at the origin of a state with 6 entries, so the location needs
    // no test.
    if (s.nl == 6)
        for (std::size_t k = 3; k < 6; ++k) to_degrees(k);
    // Must follow the conversion: the WF rotations are already in degrees, and adding radians to
    // them would give meaningless sums. An unstable model leaves the combined values at zero.
    if (s.wf && s.stable) combine_extremes(s);
    return 0;
}

}  // namespace

// The motion type is chosen once; then each round of the point menu runs one pass through locate,
// the WF and LF statistics and present. The type cannot change without leaving and calling again.
void MOTION(std::span<const int> units, std::span<float> state, float duration, int& ierr) {
    const int n = static_cast<int>(state.size());
    const int screen = frame::UnitList{units}.screen();
    if (n != 3 && n != 6) {
        frame::DVKERR("MOTION", 1, "The vessel state must have 3 or 6 entries", 1, screen);
        ierr = -1;
        return;
    }
    // Set once per call and not per location, so that it can carry over from one pass to the next.
    bool newmodel = true;
    const std::string kind_text = kind_of_maximum();
    bool wf = true, lf = false;
    if (int ist = motion_type(wf, lf); ist <= 0) {
        if (ist < 0) ierr = ist;
        return;
    }
    const char* type_title = wf && lf ? "WF + LF MOTION" : (lf ? "LF MOTION" : "WF MOTION");
    // X3 matters for WF motion and for an LF model with roll and pitch; in a purely horizontal LF
    // model it has no influence and is not asked.
    const bool ask_x3 = wf || (lf && n == 6);

    // Point menu: one pass per location.
    for (;;) {
        // A new pass for each location, so angles, depth or results of the previous one cannot
        // leak into it.
        Pass s;
        s.n = n;
        s.wf = wf;
        s.lf = lf;
        s.kind_text = kind_text;
        dialogue::wr(2, 0, {title_line(type_title, 58)});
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
        // Checked before the cast, which would otherwise produce a location without a name.
        if (isel <= 0 || isel > 4) return;
        s.where = static_cast<Where>(isel);
        int ist = locate(s, ask_x3, state, screen);
        if (ist > 0) continue;  // no line chosen
        // Velocities and accelerations are offered for WF motion alone. With LF motion the
        // quantity stays at position, so that both parts can be added.
        if (ist == 0 && wf && !lf) ist = ask_quantity(s);
        // WF comes before LF, since lf_statistics combines the extremes of both at its end. Each
        // step runs only when the status is still 0.
        if (ist == 0 && wf) ist = wf_statistics(s, units, state, duration);
        if (ist == 0 && lf) ist = lf_statistics(s, units, state, duration, newmodel, screen);
        if (ist == 0) ist = present(s, units, duration, ierr);
        // A failure in any step ends the whole call, not just the pass.
        if (ist < 0) {
            ierr = ist;
            return;
        }
    }
}

// Runs the menu until an item hands over to another one through NEXT or an error ends it. The
// motion, force and unavailable items return to this menu afterwards.
void VERECO(std::span<const int> units, std::span<float> state, float duration, std::span<const float, 3> refpnt,
            int& next, int& ierr) {
    const int screen = frame::UnitList{units}.screen();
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
        // A failed menu leaves as the exit item does, but with a negative status.
        if (int ist = dialogue::menu("VESSEL RESPONSE COMPUTATION", opts, 2, isel); ist < 0) {
            ierr = -1;
            next = 5;
            return;
        }
        switch (isel) {
            case 99: next = 5; return;
            case 1:
                MOTION(units, state, duration, ierr);
                // In a dialogue the failure has been reported, so the status is cleared and the
                // menu returns. A batch run stops, because its remaining answers no longer fit the
                // questions.
                if (ierr != 0) {
                    if (dialogue::batch()) {
                        ierr = -1;
                        return;
                    }
                    ierr = 0;
                }
                break;
            case 2: {
                // A status of its own, so that a failure in a dialogue leaves IERR untouched.
                int ist = 0;
                SPEC_FORCE(units, state, duration, ist);
                // Failed (reported): a batch run ends, since the answers of the
                // questions not asked would go to this menu.
                if (ist < 0 && dialogue::batch()) {
                    ierr = -1;
                    return;
                }
                break;
            }
            case 3: {
                // Sized like the state, 3 or 6 entries; the sum is not used further here.
                std::vector<float> total(state.size());
                environment::EXTFOR(state, refpnt, total, units);
                break;
            }
            case 4:
                fio::write(screen, "(1X,A)", "*** Routine FORMOM is temporarily removed *** ");
                // Nothing can be done for the choice: a batch run ends at it.
                dialogue::refuse_answer("VESSEL RESPONSE COMPUTATION");
                break;
            // This item and the two below do no work themselves; they set NEXT and leave the
            // choice to the caller.
            case 5: next = 1; return;
            case 6: next = 3; return;
            case 7: next = 4; return;
            default: break;
        }
    }
}

}  // namespace motion
