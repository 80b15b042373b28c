// PRLCHA: the printout of the line characteristics, their segments and the
// buoys, at full or model scale.
#include "presentation/prlcha.hpp"

#include <algorithm>
#include <string>

#include "dialogue/ask.hpp"
#include "frame/prtcom.hpp"
#include "platform/fio.hpp"
#include "model/moorsys.hpp"
#include "platform/fmath.hpp"

namespace presentation {

namespace fio = plat::fio;

namespace {

constexpr float R2D = plat::fm::rad_to_deg_f;

// The members are divisors that take a stored value to the scale being printed, one for each kind
// of quantity. With lambda 50 and rho 1.025, l is 50, st 51.25, fl 2562.5 and f 128125, so a
// stored tension of 1281250 N prints as 10 N. At full scale they are 1, and the print statements
// divide forces by 1000 instead to give kN.
struct Scale {
    bool model;
    float l;     ///< lengths
    float st;    ///< stresses and moduli: rho lambda
    float fl;    ///< forces per length and drag coefficients: rho lambda^2
    float f;     ///< forces: rho lambda^3
};

// The words are padded to eight characters to fill the A8 column of the segment table. A type code
// other than 0 or 1 gives blanks, so the columns after it stay in place.
std::string_view type_text(int k) { return k == 0 ? "Catenary" : k == 1 ? "Rigid   " : "        "; }
std::string_view bottom_text(int k) {
    return k == 1 ? " (Bottom tangent possible)" : k == 0 ? " (No bottom tangent)" : "";
}
std::string_view current_text(int k) { return k == 0 ? "No " : k == 1 ? "Yes" : "   "; }

// Prints each characteristic in three parts: its general data, a table of segment make-up and
// strength, and a table of segment material and drag data. A pause that fails returns its negative
// status at once and leaves the rest unprinted; otherwise the result is 0.
int characteristics(int u, bool screen, const Scale& s) {
    // The report pass gets 0 here without waiting, so the same code serves the screen, page by
    // page, and the file in one run.
    auto pause = [&]() { return screen ? dialogue::pause() : 0; };
    auto& m = model::MOORSYS;
    // The count is held within the table size, as the index IC goes straight into the MOORSYS
    // tables below.
    const int ncha = std::clamp(model::MOORDIM.ncha(), 0, model::MXCHA);
    const char* title = "(////9X,A/9X,A)";
    if (ncha < 1) {
        (void)fio::write(u, title, "* LINE CHARACTERISTIC DATA *", "-----------------------------");
        (void)fio::write(u, "(5X,A)", "(No line characteristic data)");
        return pause();
    }
    // The density is not kept in Scale; it is recovered as st / l, since st is rho times lambda
    // (51.25 / 50 = 1.025).
    if (s.model)
        (void)fio::write(u, "(/5X,A,F7.3/5X,A,F5.3,A/5X,A)", "SCALE     = 1 :", s.l, "Water density :", s.st / s.l,
                         " (ton/m**3)", "=================================");
    for (int ic = 1; ic <= ncha; ++ic) {
        if (ic == 1) (void)fio::write(u, title, "* LINE CHARACTERISTIC DATA *", "-----------------------------");
        (void)fio::write(u, "(/5X,A,I5/)", "DATA FOR LINE CHARACTERISTIC NUMBER. . :", ic);
        (void)fio::write(u, "(5X,A,I5,1X,A)", "Input type . . . . . . . . . . . . . . .:", m.linpty(ic),
                         m.linpty(ic) == 1 ? "Table is direct input" : " (Computed by DORVAK)");
        (void)fio::write(u, "(5X,A/5X,A,I5/5X,A,I5)", "Number of points in the line",
                         "characteristic table - horizontally  . .:", m.npocha(ic),
                         "                      - vertically . . .:", m.nvl(ic));
        // A characteristic given directly as a table gets a note in place of its segment tables,
        // then a pause of its own, because the continue passes over the pause at the end of the
        // loop.
        if (m.linpty(ic) == 1) {
            (void)fio::write(u, "(/5X,A/5X,A/)", "NOTE: Line characteristic data can be printed and",
                             "plotted by module SINGLE LINE COMPUTATION");
            if (int st = pause(); st < 0) return st;
            continue;
        }
        (void)fio::write(u, "(5X,A,I5)", "Number of segments . . . . . . . . . . .:", m.nseg(ic));
        (void)fio::write(u, "(5X,A,I5,1X,A26)", "Bottom tangent option. . . . . . . . . .:", m.ibotco(ic),
                         plat::pad(bottom_text(m.ibotco(ic)), 26));
        (void)fio::write(u, "(5X,A,A)", "Current forces included. . . . . . . . .:", current_text(m.icurli(ic)));
        (void)fio::write(u, "(5X,A,F7.2)", "Angle from horizontal to bottom (deg). .:", m.anbot(ic) * R2D);
        // Model values are small, so they are shown in N and with three decimals; full-scale
        // forces go out in kN.
        if (s.model) {
            (void)fio::write(u, "(5X,A,F7.3)", "Z-coordinate of fairlead (m) . . . . . .:", m.tpx3(ic) / s.l);
            (void)fio::write(u, "(5X,A,F7.3)", "Z-coordinate of anchor (m) . . . . . . .:", m.x3ganc(ic) / s.l);
            (void)fio::write(u, "(5X,A,F9.3)", "Max tension in line charct. table (N). .:", m.tmax(ic) / s.f);
        } else {
            (void)fio::write(u, "(5X,A,F7.2)", "Z-coordinate of fairlead (m) . . . . . .:", m.tpx3(ic));
            (void)fio::write(u, "(5X,A,F7.2)", "Z-coordinate of anchor (m) . . . . . . .:", m.x3ganc(ic));
            (void)fio::write(u, "(5X,A,F9.2)", "Max tension in line charct. table (kN) .:", m.tmax(ic) / 1000.0f);
        }
        (void)fio::write(u, "(5X,A,F7.2)", "Friction coefficient at bottom . . . . .:", m.fric(ic));
        if (int st = pause(); st < 0) return st;

        // The segments of a characteristic lie one after another in the segment tables: with first
        // 4 and three segments, numbers 1, 2 and 3 are entries 4, 5 and 6. A negative count is
        // taken as none, and the headings then stand alone.
        const int nseg = std::max(m.nseg(ic), 0), first = m.iseg1(ic);
        auto segment = [&](int n) { return first + n - 1; };
        // Entry numbers rise by one, so both segment loops end at the first entry outside the
        // tables instead of reading past them.
        auto valid = [&](int is) { return is >= 1 && is <= model::MXSEG; };
        (void)fio::write(u, "(/5X,2A/5X,2A)", "Segment   Segment   Number of    Buoy   Segment", "      Breaking",
                         "number    type      elements     number length (m)",
                         s.model ? "   load (N)" : "   load (kN)");
        for (int n = 1; n <= nseg && valid(segment(n)); ++n) {
            const int is = segment(n);
            if (s.model)
                (void)fio::write(u, "(5X,I3,7X,A8,2X,I3,8X,I3,6X,F8.3,F13.3)", n, type_text(m.ieltyp(is)), m.nel(is),
                                 m.ibuoy(is), m.sleng(is) / s.l, m.brkstr(is) / s.f);
            else
                (void)fio::write(u, "(5X,I3,7X,A8,2X,I3,8X,I3,6X,F8.2,F13.1)", n, type_text(m.ieltyp(is)), m.nel(is),
                                 m.ibuoy(is), m.sleng(is), m.brkstr(is) / 1000.0f);
        }
        // With more than six segments the screen stops between the two tables as well, before the
        // first one can scroll away.
        if (nseg > 6) {
            if (int st = pause(); st < 0) return st;
        }
        if (s.model)
            (void)fio::write(u, "(/5X,2A/5X,2A/5X,2A)", "Segment  Diameter  Elastic   Factor of  Unit weight  ",
                             "Weight   Drag coeff.", "number   (mm)      modulus   elasticity in water     ",
                             "in water normal", "                    (N/(m)2)           (N/m)   (p/m) ",
                             "and air  /longitudinal");
        else
            (void)fio::write(u, "(/5X,2A/5X,2A/5X,2A)", "Segment  Diameter  Elastic   Factor of  Unit weight  ",
                             "Weight   Drag coeff.", "number   (m)       modulus   elasticity in water     ",
                             "in water normal", "                   (kN/(m)2)            (kN/m)       ",
                             "and air  /longitudinal");
        for (int n = 1; n <= nseg && valid(segment(n)); ++n) {
            const int is = segment(n);
            // Submerged weight in N per metre at the printed scale. Dividing by gravity and
            // multiplying by 1000 gives the p/m column: 0.0981 N/m is about 10 with gravity near
            // 9.81.
            const float w = m.uwiw(is) / s.fl;
            const int nea = std::clamp(m.nea(is), 0, model::MXSTS);
            // One stress-strain entry means a constant modulus, printed in the row itself. Any
            // other count puts a dash in the modulus column and lists the stress-strain points
            // under the row; a count of 0 leaves that list empty.
            if (nea == 1) {
                if (s.model)
                    (void)fio::write(u, "(5X,I3,F12.2,G14.4,F6.2,F9.3,F9.2,F7.3,F7.3,F6.3)", n,
                                     m.dia(is) * 1000.0f / s.l, m.emod(is) / s.st, m.emfact(is), w,
                                     w * 1000.0f / plat::fm::gravity_f, m.watfac(is), m.cdn(is), m.cdl(is));
                else
                    (void)fio::write(u, "(5X,I3,F12.3,G14.4,F6.2,G15.4,F8.3,F9.3,F6.3)", n, m.dia(is),
                                     m.emod(is) / 1000.0f, m.emfact(is), m.uwiw(is) / 1000.0f, m.watfac(is), m.cdn(is),
                                     m.cdl(is));
                continue;
            }
            if (s.model)
                (void)fio::write(u, "(5X,I3,F12.1,9X,A,4X,F6.2,F9.3,F9.2,F7.3,F7.3,F6.3)", n, m.dia(is) * 1000.0f / s.l,
                                 "-", m.emfact(is), w, w * 1000.0f / plat::fm::gravity_f, m.watfac(is), m.cdn(is), m.cdl(is));
            else
                (void)fio::write(u, "(5X,I3,F12.3,9X,A,4X,F6.2,G15.4,F8.3,F9.3,F6.3)", n, m.dia(is), "-", m.emfact(is),
                                 m.uwiw(is) / 1000.0f, m.watfac(is), m.cdn(is), m.cdl(is));
            (void)fio::write(u, "(5X,A)", s.model ? "Stress(N/(m)2)    Strain" : "Stress(kN/(m)2)   Strain");
            for (int i = 1; i <= nea; ++i)
                (void)fio::write(u, "(G17.5,G15.5)", s.model ? m.stress(i, is) / s.st : m.stress(i, is) / 1000.0f,
                                 m.strain(i, is));
        }
        if (int st = pause(); st < 0) return st;
    }
    return 0;
}

// Works as characteristics does, with the same pause rule and return values, and prints one block
// for each buoy.
int buoys(int u, bool screen, const Scale& s) {
    auto pause = [&]() { return screen ? dialogue::pause() : 0; };
    auto& m = model::MOORSYS;
    const int nb = std::clamp(model::MOORDIM.nbuoy(), 0, model::MXBUOY);
    const char* title = "(////9X,A/9X,A)";
    if (nb < 1) {
        (void)fio::write(u, title, "* BUOY DATA *", "--------------");
        (void)fio::write(u, "(5X,A)", "(No buoy data)");
        return pause();
    }
    for (int b = 1; b <= nb; ++b) {
        if (b == 1) (void)fio::write(u, title, "* BUOY DATA *", "--------------");
        (void)fio::write(u, "(5X,A,I5/)", "Data for buoy number. . . . . . . . . . :", b);
        (void)fio::write(u, "(5X,A,I5)", "Number of points in vert.force table . .:", m.nfz(b));
        (void)fio::write(u, "(5X,A,I5/)", "Type of drag forces. . . . . . . . . . .:", m.ibdty(b));
        (void)fio::write(u, "(5X,A/5X,A)", "Vertical force - vertical postion table",
                         s.model ? "ZBUOY (m)         FBUOY (N)" : "ZBUOY (m)         FBUOY (kN)");
        // The heading above shows the count as stored; the loop uses it cut to the table size, so
        // the two can differ.
        const int nfz = std::clamp(m.nfz(b), 0, model::MXNFZ);
        for (int p = 1; p <= nfz; ++p)
            (void)fio::write(u, "(5X,G10.4,9X,G10.4)", m.zbuoy(p, b) / s.l,
                             s.model ? m.fbuoy(p, b) / s.f : m.fbuoy(p, b) / 1000.0f);
        if (s.model)
            (void)fio::write(u, "(/5X,A,G10.4/5X,A,G10.4/)", "Horizontal dragforce coeff. (N/(m/s)2) .:",
                             m.cdh(b) / s.fl, "Vertical dragforce coeff. (N/(m/s)2) . .:", m.cdv(b) / s.fl);
        else
            (void)fio::write(u, "(/5X,A,G10.4/5X,A,G10.4/)", "Horizontal dragforce coeff.(kN/(m/s)2) .:",
                             m.cdh(b) / 1000.0f, "Vertical dragforce coeff.(kN/(m/s)2) . .:", m.cdv(b) / 1000.0f);
        if (int st = pause(); st < 0) return st;
    }
    return 0;
}

}  // namespace

// Runs the two printouts first on the screen unit and then, if the user wants it, once more on the
// report unit. The scale is worked out once, so both passes show the same figures.
int PRLCHA(std::span<const float, 2> scale, std::span<const int> iunit) {
    const float l = scale[0], rho = scale[1];
    Scale s{};
    // A scale factor of exactly 1.0 or less selects full scale, and the density is then not used.
    s.model = l > 1.0f;
    if (s.model) s = {true, l, rho * l, rho * l * l, rho * l * l * l};
    else s = {false, 1.0f, 1.0f, 1.0f, 1.0f};
    const frame::UnitList ul{iunit};
    int u = ul.screen();
    for (;;) {
        const bool screen = u == ul.screen();
        if (int st = characteristics(u, screen, s); st < 0) return st;
        if (int st = buoys(u, screen, s); st < 0) return st;
        // The report pass ends the printout without a question. The same test ends it after one
        // pass when screen and report are the same unit.
        if (u == ul.report()) return 0;
        int ians = 0;
        // The offered answer is 0, so the file is written only when the user answers yes.
        if (int st = dialogue::yesno("Results to file ?", 0, ians); st < 0) return st;
        if (ians != 1) return 0;
        u = ul.report();
    }
}

}  // namespace presentation
