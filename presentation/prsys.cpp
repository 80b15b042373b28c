// PRSYS: the positioning-system printout and its save dialogue.
#include "presentation/prsys.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "dialogue/ask.hpp"
#include "frame/dvkerr.hpp"
#include "files/filadm.hpp"
#include "files/ltssav.hpp"
#include "frame/geom.hpp"
#include "frame/pgexit.hpp"
#include "frame/prtcom.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "model/moorsys.hpp"
#include "model/syssta.hpp"
#include "model/thrdat.hpp"

namespace presentation {

namespace fio = plat::fio;

namespace {

// Angles are held in radians; this factor turns them into degrees where they are printed or saved.
constexpr float R2D = plat::fm::rad_to_deg_f;
// Most values handed over in one pick. Entries past the hundredth are dropped before the store is
// called.
constexpr std::size_t MXSAVE = 100;

// Divisors that take full-scale values down to model scale: lengths by lambda, forces by fs,
// moments by ms. With lambda 50 and rho 1.025, fs is 125000 * 1.025 = 128125 and ms is 50 times
// that, 6406250. The full-scale branches use neither fs nor ms, but divide by 1000 to get kN and
// kNm.
struct Scale {
    bool model;
    float lambda, rho, fs, ms;
};

/// The line numbers held, those outside the tables left out.
std::vector<int> lines_held() {
    std::vector<int> v;
    // The count is clamped so that k stays within the iline table, whatever nlin holds.
    const int n = std::clamp(model::MOORING_PTRS.nlin, 0, model::MXLIN);
    for (int k = 1; k <= n; ++k) {
        const int il = model::MOORSYS.iline(k);
        // An iline entry is itself an index into the line tables, so it is checked before use;
        // zero or a number above MXLIN is skipped. The order of iline is kept, and line numbers
        // need not run consecutively.
        if (il >= 1 && il <= model::MXLIN) v.push_back(il);
    }
    return v;
}

// Clamped so that loops from 1 to nthr() stay inside the thruster tables; a negative count gives
// no thrusters.
int nthr() { return std::clamp(model::THRDAT.nthr, 0, model::MXTHR); }

/// The yaw moment of thruster I's thrust about the vessel origin.  A thruster
/// without thrust (or whose line of thrust passes through the origin) has
/// the moment 0, never a negative zero, which would print as "-0.0000".
float moment(int i) {
    const auto& t = model::THRDAT;
    // Cross product of position and thrust, with tdir in radians. A force of 1000 N at (10, 0)
    // with direction 90 degrees gives 1000 * 10 * 1 = 10000 Nm.
    const float m = t.tforce(i) * (t.ttpx1(i) * std::sin(t.tdir(i)) - t.ttpx2(i) * std::cos(t.tdir(i)));
    // Negative zero compares equal to 0.0f, so this test catches it too and returns the positive
    // zero.
    return m == 0.0f ? 0.0f : m;
}

// An unknown code gives blanks of the same width as the words, which keeps the columns aligned.
std::string_view winch_text(int k) { return k == 0 ? "No " : k == 1 ? "Yes" : "   "; }
std::string_view state_text(int k) { return k == 0 ? "Broken" : k == 1 ? "Intact" : "      "; }
// The codes here start at 1, unlike the two above: 1 is "n", 2 is "y", and 0 prints a blank.
std::string_view ata_letter(int k) { return k == 1 ? "n" : k == 2 ? "y" : " "; }

/// The printout on unit U; pauses while U is the screen unit.
int print(int u, bool screen, const Scale& s, std::span<const float, 6> pos) {
    // On the file unit this yields 0, so only the screen printout can be broken off. A negative
    // answer is returned at once by each caller below, leaving the remaining sections unprinted.
    auto pause = [&]() { return screen ? dialogue::pause() : 0; };
    (void)fio::write(u, "(///5X,A/5X,A)", "* POSITIONING SYSTEM *", "----------------------");
    if (s.model) {
        (void)fio::write(u, "(/5X,A,F5.1/5X,A,F5.3,A/5X,A)", "SCALE     = 1 :", s.lambda, "Water density :", s.rho,
                         " (ton/m**3)", "=================================");
        (void)fio::write(u, "(/5X,A/5X,A/)", "VESSEL POSITION :", "-----------------");
    } else {
        (void)fio::write(u, "(//5X,A/5X,A/)", "VESSEL POSITION :", "-----------------");
    }
    // Model lengths are small after the division by lambda, so they get three decimals instead of
    // one. The field width stays 8, which keeps the columns in place.
    const char* lf = s.model ? "(5X,A,F8.3,A)" : "(5X,A,F8.1,A)";
    // At full scale the divisor is 1, so the three position lines serve both cases.
    const float l = s.model ? s.lambda : 1.0f;
    (void)fio::write(u, lf, "X1  (Northwards) ....... :", pos[0] / l, " m");
    (void)fio::write(u, lf, "X2  (Eastwards) ........ :", pos[1] / l, " m");
    (void)fio::write(u, lf, "X3  .................... :", pos[2] / l, " m");
    (void)fio::write(u, "(5X,A,F8.1,A)", "Roll ................... :", pos[3] * R2D, " deg.");
    (void)fio::write(u, "(5X,A,F8.1,A)", "Pitch .................. :", pos[4] * R2D, " deg.");
    (void)fio::write(u, "(5X,A,F8.1,A/)", "Heading (rel. North).... :", pos[5] * R2D, " deg.");
    if (int st = pause(); st < 0) return st;

    const int ata = model::ATADAT.ataswi;
    // Only -1 is reported as undefined; other negative values print nothing.
    if (ata == -1) (void)fio::write(u, "(/5X,A/)", "(ATA system has not been defined)");
    else if (ata == 0) (void)fio::write(u, "(/5X,A/)", "ATA system has been defined. System is OFF");
    else if (ata > 0) (void)fio::write(u, "(/5X,A)", "ATA system is ON");

    auto& m = model::MOORSYS;
    // The status flag decides whether the tables appear, not the number of lines: with status 1
    // and no lines held, the headings are printed without rows.
    if (model::SYSSTA(model::SS_MOORING) == 1) {
        (void)fio::write(u, "(5X,A/5X,A)", "LINE DATA:", "----------");
        (void)fio::write(u, "(/5X,2A/5X,2A/5X,A/)", "Line   Line charac-  Whinch   Line      ", "Fairlead Coordinates",
                         "no.    teristic      may be   intact/    ", "X(m)     Y(m)",
                         "       data no.      run      broken");
        for (int il : lines_held()) {
            if (s.model)
                (void)fio::write(u, "(5X,I3,4X,I3,11X,A3,6X,A6,F9.3,F9.3)", il, m.lichar(il), winch_text(m.iwirun(il)),
                                 state_text(m.intact(il)), m.tpx1(il) / l, m.tpx2(il) / l);
            else
                (void)fio::write(u, "(5X,I3,4X,I3,11X,A3,6X,A6,1X,F8.2,1X,F8.2)", il, m.lichar(il),
                                 winch_text(m.iwirun(il)), state_text(m.intact(il)), m.tpx1(il), m.tpx2(il));
        }
        (void)fio::write(u, "()");
        if (int st = pause(); st < 0) return st;
        (void)fio::write(u, "(5X,A/5X,A)", "LINE INITIALIZING DATA:", "-----------------------");
        (void)fio::write(u, "(/5X,2A/5X,2A/)", "Line   Dir.    Tension  Horizontal      Anchor coordinates ",
                         "  Run length",
                         s.model ? "no     (deg)   (N)      distance (m)    XG(m)    YG(m)     "
                                 : "no     (deg)   (kN)     distance (m)    XG(m)    YG(m)     ",
                         "  of winch (m)");
        for (int il : lines_held()) {
            // One mark per printed column: direction, tension, horizontal distance, anchor X,
            // anchor Y, run length. Blank marks are as wide as " *) ", so unmarked values stay
            // aligned.
            std::string mark[6] = {"    ", "    ", "    ", "    ", "    ", "    "};
            const int ini = m.inilin(il);
            // The values used in initialisation, by mode: 1 tension and
            // angle, 2 distance and angle, 3 anchor coordinates.
            static constexpr int kMarked[4][3] = {{-1, -1, -1}, {0, 1, 5}, {0, 2, 5}, {3, 4, 5}};
            // The range test keeps the -1 entries of row 0 from being used as indices. Mode 2, for
            // example, marks columns 0, 2 and 5: direction, distance and run length. Any other
            // mode leaves the row unmarked.
            if (ini >= 1 && ini <= 3)
                for (int k : kMarked[ini]) mark[k] = " *) ";
            // The printed direction passes through ANG2PI first; the save dialogue converts alfa
            // directly.
            const float dir = frame::ANG2PI(m.alfa(il)) * R2D;
            if (s.model)
                (void)fio::write(u, "(4X,I3,2X,F6.1,A4,F8.3,A4,F8.3,A4,F8.3,A4,F8.3,A4,F6.3,A4)", il, dir, mark[0],
                                 m.tens(il) / s.fs, mark[1], m.xhor(il) / l, mark[2], m.x1ganc(il) / l, mark[3],
                                 m.x2ganc(il) / l, mark[4], m.xwinch(il) / l, mark[5]);
            else
                (void)fio::write(u, "(4X,I3,2X,F6.1,A4,F8.2,A4,F8.2,A4,F8.2,A4,F8.2,A4,F7.2,A4)", il, dir, mark[0],
                                 m.tens(il) / 1000.0f, mark[1], m.xhor(il), mark[2], m.x1ganc(il), mark[3],
                                 m.x2ganc(il), mark[4], m.xwinch(il), mark[5]);
        }
        (void)fio::write(u, "(/6X,A)", "*) This parameter is used in initialization");
        if (int st = pause(); st < 0) return st;
    } else {
        (void)fio::write(u, "(/5X,A)", "NO mooring system !");
    }

    auto& t = model::THRDAT;
    // Having no thrusters is a normal end of the printout, so the status is 0 and the caller
    // carries on.
    if (nthr() < 1) {
        (void)fio::write(u, "(/5X,A)", "(NO THRUSTERS)");
        return 0;
    }
    (void)fio::write(u, "(/2A/10X,2A/)", "  Thruster  ATA  Type    Coordinates    Force   Dir.   ", "Moment    Capacity",
                     "contr.         X(m)   Y(m)     ",
                     s.model ? "(N)   (deg)    (Nm)       (N)" : "(kN)  (deg)    (kNm)      (kN)");
    for (int i = 1; i <= nthr(); ++i) {
        // The type name is printed in two pieces of four characters to fit the 2A4 in the formats.
        const auto& name = frame::PRTCOM.thruster_type(t.ithrty(i));
        if (s.model)
            (void)fio::write(u, "(5X,I4,3X,A1,1X,2A4,F7.3,F7.3,F9.3,F7.1,G13.5,F9.3)", i, ata_letter(t.ithrdp(i)),
                             name.sub(1, 4), name.sub(5, 8), t.ttpx1(i) / l, t.ttpx2(i) / l, t.tforce(i) / s.fs,
                             t.tdir(i) * R2D, moment(i) / s.ms, t.ftmax(i) / s.fs);
        else
            (void)fio::write(u, "(5X,I4,3X,A1,2X,2A4,F6.1,F7.1,F9.1,F7.1,G13.5,F9.1)", i, ata_letter(t.ithrdp(i)),
                             name.sub(1, 4), name.sub(5, 8), t.ttpx1(i), t.ttpx2(i), t.tforce(i) / 1000.0f,
                             t.tdir(i) * R2D, moment(i) / 1000.0f, t.ftmax(i) / 1000.0f);
    }
    return 0;
}

/// Hands one save list to the store; a full store is reported.
int pick(const std::vector<float>& values, const std::vector<std::string>& texts) {
    // The texts must be at least as many as the values, since n is taken from the values alone and
    // both lists are cut to it.
    const std::size_t n = std::min(values.size(), MXSAVE);
    int st = 0;
    files::LTS_PICK(std::span<const float>(values).first(n), std::span<const std::string>(texts).first(n), st);
    // A full store is answered with 0 after the message, so the menus carry on in an interactive
    // run. Any other status goes back to the caller, where a negative one ends the dialogue.
    if (st == -1) {
        std::string line(80, ' ');
        (void)fio::write_str(line, "*", "Number of values to be saved is exceeded");
        frame::DVKERR("PRSYS", 11, line, 1, frame::UNITNO.menu_message_unit());
        // The picks' answers would go to the next menu: a batch run ends.
        frame::batch_failure();
        return 0;
    }
    return st;
}

std::string label(std::string_view a, int n, std::string_view b) {
    return std::string(a) + fio::format("(I2)", n) + std::string(b);
}

/// The save dialogue of the long-term store: full-scale values always.
int save_dialogue(std::span<const float, 6> pos) {
    {
        // Values and texts are matched by position, so both lists must keep the same order. The
        // position is offered first, before any menu.
        const std::vector<float> v{pos[0], pos[1], pos[2], pos[3] * R2D, pos[4] * R2D, pos[5] * R2D};
        const std::vector<std::string> t{"X1 POSITION", "X2 POSITION", "X3 POSITION", "ROLL", "PITCH", "HEADING"};
        if (int st = pick(v, t); st < 0) return st;
    }
    auto& m = model::MOORSYS;
    const auto lines = lines_held();
    // The menu depends on lines being held, not on the mooring status that governs the printout.
    if (!lines.empty()) {
        const std::vector<std::string> items{"Line directions", "Tension", "Hor. dist. to anchor", "Anchor coord.",
                                             "Run length of winch"};
        for (;;) {
            int isel = 0;
            if (int st = dialogue::menu("SAVE MOORING SYSTEM PARAMETERS", items, dialogue::MENU_RETURN, isel); st < 0)
                return st;
            // A choice outside the five items leaves this menu and goes on to the thrusters; after
            // a valid choice the menu comes back, so several quantities can be saved in turn.
            if (isel < 1 || isel > 5) break;
            std::vector<float> v;
            std::vector<std::string> t;
            for (int il : lines) {
                switch (isel) {
                    case 1: v.push_back(m.alfa(il) * R2D); t.push_back(label("Line", il, " Direction (deg)")); break;
                    case 2:
                        // A broken line is saved with tension 0, whatever tens still holds; the
                        // printout shows the stored tension instead.
                        v.push_back(m.intact(il) == 0 ? 0.0f : m.tens(il) / 1000.0f);
                        t.push_back(label("Line", il, " Tension (kN)"));
                        break;
                    case 3: v.push_back(m.xhor(il)); t.push_back(label("Line", il, " Hor. dist. to anchor")); break;
                    // Two values go in for each line, so the limit of MXSAVE is reached at 50
                    // lines.
                    case 4:
                        v.push_back(m.x1ganc(il));
                        t.push_back(label("Anchor", il, " X-pos."));
                        v.push_back(m.x2ganc(il));
                        t.push_back(label("Anchor", il, " Y-pos."));
                        break;
                    default: v.push_back(m.xwinch(il)); t.push_back(label("Winch", il, " Run-length")); break;
                }
            }
            if (int st = pick(v, t); st < 0) return st;
        }
    }
    if (nthr() >= 1) {
        const std::vector<std::string> items{"Force", "Thrust dir.", "Moment"};
        auto& th = model::THRDAT;
        for (;;) {
            int isel = 0;
            if (int st = dialogue::menu("SAVE THRUSTER DATA", items, dialogue::MENU_RETURN, isel); st < 0) return st;
            // Leaving this menu ends the dialogue normally with status 0.
            if (isel < 1 || isel > 3) break;
            std::vector<float> v;
            std::vector<std::string> t;
            for (int i = 1; i <= nthr(); ++i) {
                if (isel == 1) {
                    v.push_back(th.tforce(i) / 1000.0f);
                    t.push_back(label("Thruster", i, " Force (kN)"));
                } else if (isel == 2) {
                    v.push_back(th.tdir(i) * R2D);
                    t.push_back(label("Thruster", i, " Thrust dir (deg)"));
                } else {
                    // Saved in kNm at full scale, even when the printout is in model scale.
                    v.push_back(moment(i) / 1000.0f);
                    t.push_back(label("Thruster", i, " Moment (kNm)"));
                }
            }
            if (int st = pick(v, t); st < 0) return st;
        }
    }
    return 0;
}

}  // namespace

// Runs the screen printout, the file question, the save dialogue and the file printout in that
// order. Positions are expected at full scale, with angles in radians; scale holds the length
// ratio and then the water density. A negative status from any step ends the routine at once.
int PRSYS(std::span<const float, 2> scale, std::span<const float, 6> pos) {
    Scale s{};
    // A ratio of 1 or less means full scale, and the density is then not used.
    s.model = scale[0] > 1.0f;
    s.lambda = scale[0];
    s.rho = scale[1];
    s.fs = s.model ? scale[0] * scale[0] * scale[0] * scale[1] : 1.0f;
    s.ms = s.fs * scale[0];
    const int screen = frame::UNITNO.screen_unit(), rep = frame::UNITNO.report_unit();
    int ifile = 0, iresu = 0;
    files::GETFR(ifile, iresu);
    if (iresu >= 1) {
        if (int st = print(screen, true, s, pos); st < 0) return st;
    }
    int ians = 0;
    // The question comes before the save dialogue but the file is written after it, so breaking
    // off the dialogue also leaves the report unwritten.
    if (int st = dialogue::yesno("Results to file ?", 0, ians); st < 0) return st;
    if (files::LTS_FLAG()) {
        if (int st = save_dialogue(pos); st < 0) return st;
    }
    if (ians != 1) return 0;
    return print(rep, false, s, pos);
}

}  // namespace presentation
