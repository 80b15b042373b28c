// PRENV, the environmental conditions printout: wind and its gust spectrum,
// current on vessel and lines, waves with spreading, and swell.
#include "environment/prenv.hpp"

#include <string>
#include <string_view>

#include "dialogue/questions.hpp"
#include "platform/fmath.hpp"
#include "model/curdat.hpp"
#include "environment/gust.hpp"
#include "environment/wave_kinds.hpp"
#include "environment/wavepar.hpp"
#include "frame/geom.hpp"
#include "platform/fio.hpp"

namespace environment {

namespace fio = plat::fio;

namespace {


// Prints the environment as a fixed sequence of sections: heading, wind, current, waves and swell.
// Each section reads its own model data and writes through one shared Printout, which holds
// nothing but the output unit. A section that finds nothing to report returns early, so the
// sections after it still run. Angles are held in radians and are converted to degrees only as
// they are printed.
float deg(float rad) { return rad * plat::fm::rad_to_deg_f; }

class Printout {
public:
    explicit Printout(int unit) : u_(unit) {}

    void empty() const { fio::write(u_, "(A)", ""); }
    /// A heading or status text at column 10.
    void text(std::string_view t) const { fio::write(u_, "(9X,A)", t); }
    /// A text at column 25.
    void text24(std::string_view t) const { fio::write(u_, "(24X,A)", t); }
    /// A labelled value line: the 38-character label, the value in FMT and a unit text.
    void value(std::string_view label, std::string_view fmt, float v, std::string_view unit = "") const {
        // The format is assembled for each call: "F7.2" gives "(24X,A,F7.2,A)". The unit text is
        // passed even when empty, so the last A has an argument.
        const std::string f = "(24X,A," + std::string(fmt) + ",A)";
        fio::write(u_, f, label, v, unit);
    }
    /// An empty line, the text, an empty line.
    void framed(std::string_view t) const {
        empty();
        text(t);
        empty();
    }

    /// Any other line in its own format.
    template <class... A>
    void row(std::string_view fmt, const A&... a) const {
        fio::write(u_, fmt, a...);
    }

private:
    int u_;
};

void heading(const Printout& p) {
    p.empty();
    p.empty();
    p.empty();
    p.text("* ENVIRONMENTAL CONDITIONS *");
    p.text("----------------------------");
    p.empty();
    p.text(std::string("NOTE !  Propagation direction  ") + "( 0 deg : towards North)");
    // The 31 blanks equal the length of the note text on the line above, which puts the two
    // brackets under each other.
    p.text(std::string(31, ' ') + "(90 deg : towards East )");
}

void wind(const Printout& p) {
    const auto& w = model::WINDAT;
    // Speed is tested before the spectrum code, so a calm sea prints NO WIND whatever code is
    // stored.
    if (w.WINSPD <= 0.0f) {
        p.framed("NO WIND");
        return;
    }
    const GustKindRow* k = gust_kind_named(w.WINSPC);
    if (k == nullptr) return;  // an unknown spectrum code writes nothing
    p.empty();
    p.text(k->printed);
    p.value("Mean speed ........................ : ", "F7.2", w.WINSPD, " m/s");
    p.value("Height above mean water level...... : ", "F7.2", w.WINHGT, " m");
    p.value("Direction ......................... : ", "F7.2", deg(w.WINDRN), " deg.");
    // The lines that differ between gust spectra come from the table row: label, format, unit and
    // a member pointer into WINDAT. No branch on the spectrum type is needed here.
    for (const GustValue& v : k->values) p.value(v.printed, v.printed_field, w.*v.value, v.printed_unit);
}

void current(const Printout& p) {
    const auto& c = model::CURDAT;
    // Vessel current and line current are independent. A zero speed here does not stop the profile
    // part below.
    if (c.CURSPD > 0.0f) {
        p.empty();
        p.text("CURRENT ACTING ON VESSEL");
        p.value("Speed ............................. : ", "F7.2", c.CURSPD, " m/s");
        p.value("Direction ......................... : ", "F7.2", deg(c.CURDRN), " deg.");
    } else {
        p.framed("NO CURRENT ACTING ON VESSEL");
    }

    const int nl = c.NLCUR;
    const char* status = nl <= 0   ? "No current acting on mooring lines"
                         : nl == 1 ? "Constant current profile used"
                                   : "Current profile";
    p.empty();
    p.text24("Current profile :");
    p.text24(status);
    // A constant profile is held in level 1 of the 1-based tables, and its depth is not printed.
    if (nl == 1) {
        p.value("Speed ............................. : ", "F7.2", c.CURVEL(1), " m/s");
        p.value("Direction ......................... : ", "F7.2", deg(c.CURDIR(1)), " deg.");
    } else if (nl > 1) {
        p.text24("Number    Depth     Speed      Direction rel.");
        p.text24("           (m)      (m/s)       north (deg)");
        p.empty();
        // The profile table holds MXCUR levels: a larger count prints what is there.
        const int n = nl < model::MXCUR ? nl : model::MXCUR;
        for (int k = 1; k <= n; ++k)
            p.row("(26X,I2,7X,F7.2,2X,F6.3,6X,F7.2)", k, c.ZLEV(k), c.CURVEL(k), deg(c.CURDIR(k)));
    }
}

void spreading(const Printout& p, int n) {
    // The exponent picks the field width, because I1 cannot show two digits: 4 prints COS^4
    // through I1 and 12 prints COS^12 through I2.
    if (n == 0) p.text24("Long crested waves ");
    else if (n > 9) p.row("(24X,A,I2)", "Short crested representation ...... :  COS^", n);
    else p.row("(24X,A,I1)", "Short-crested representation ...... :  COS^", n);
}

void waves(const Printout& p) {
    const SeaState s = get_wave_parameters();
    const SpectrumKindRow* k = spectrum_kind(s.type);
    if (k == nullptr) return;
    // A tabulated spectrum is handled before the wave test, so it prints only its name and is
    // never reported as NO WAVES.
    if (k->tabulated) {
        p.framed(k->printed);
        return;
    }
    if (!holds_waves(*k, s)) {
        p.framed("NO WAVES");
        return;
    }
    p.empty();
    p.text(k->printed);
    // As with the gust table, the spectrum's row decides which values appear, and sea_value picks
    // each one from the sea state.
    for (const ValueLine& l : k->prints) p.value(l.before, l.field, sea_value(s, l.value), l.after);
    spreading(p, s.n);
}

void swell(const Printout& p) {
    const SeaState s = get_wave_parameters();
    // Swell is judged by its own height alone, so it is printed even when the wave section ended
    // early.
    if (s.hss <= 0.0f) {
        p.framed("NO SWELL           ");
        return;
    }
    p.empty();
    p.text(std::string("SWELL          Gauss distribution in ") + "frequency-domain");
    p.value("Swell height (HSS) ................ : ", "F7.2", s.hss, " m");
    p.value("Peak period (TPS) ................. : ", "F7.2", s.tps, " s");
    p.value("Standard Deviation in TPS (SIGS) .. : ", "F7.2", s.sigs, " s");
    p.value("Direction ......................... : ", "F7.2", deg(s.sdir), " deg ");
}

void pause() {
    // These are throwaway arguments for CONTIN. Nothing is read back after the call, so the
    // printout continues whatever they hold.
    int ifile = 0, iresu = 0, ist = 0;
    int iaux[2] = {0, 0};
    dialogue::CONTIN(ifile, iresu, iaux, 1, ist);
}

}  // namespace

void PRENV(int unit, int ipause) {
    const Printout p(unit);
    // Only bit 0 counts: 1 and 3 pause, 0 and 2 do not.
    const bool with_pause = (ipause & 1) != 0;
    heading(p);
    wind(p);
    current(p);
    if (with_pause) pause();
    waves(p);
    swell(p);
    if (with_pause) pause();
}

}  // namespace environment
