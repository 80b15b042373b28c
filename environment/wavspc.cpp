// WAVSPC: the discretised directional wave spectrum of the present sea state,
// built once per change of the sea state.
#include "environment/wavspc.hpp"

#include <algorithm>
#include <string>

#include "environment/seastate.hpp"
#include "frame/dialogue_port.hpp"
#include "frame/prtcom.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "model/run.hpp"

namespace environment {

namespace fio = plat::fio;

namespace {

// Records which sea state the table in SPECTAB was formed from. The spectrum itself stays in
// SPECTAB, so this record and that table must change together.
struct Built {
    int count = 0;       // change count seen at the last rebuild
    SeaState sea;        // the definition as SPEC saw it (alfa and raised swell values included)
    int status = 0;      // status word given to SPEC
};
Built g_built;
const bool g_built_kept = model::keep_for_run(g_built);

// The spectrum in blocks of at most 6 direction columns.
void print_spectrum(int unit, const WaveTable& t) {
    fio::write(unit, "(/,A,/)", "    ========================= WAVE SPECTRUM =========================");
    fio::write(unit, "(A,/,A)", "   (Frequency in radians per. second, direction in degrees,",
               "    spectral densities in m2 s/rad)");
    fio::write(unit, "*", " ");
    // With 14 directions the blocks are 1 to 6, 7 to 12 and 13 to 14.
    for (int j0 = 1; j0 <= t.nd(); j0 += 6) {
        const int j1 = std::min(j0 + 5, t.nd());
        std::string f = "(/10X";
        for (int j = j0; j <= j1; ++j) {
            // The blanks shrink as the number grows, so each heading is 11 characters wide and
            // stands over the 11-wide columns below; the 10X matches the frequency column.
            if (j <= 9) f += ",\"      Dir \",I1";
            else if (j <= 99) f += ",\"     Dir \",I2";
            else f += ",\"    Dir \",I3";
        }
        f += ")";
        fio::List cols;
        std::vector<int> nums;
        nums.reserve(static_cast<std::size_t>(j1 - j0 + 1));
        for (int j = j0; j <= j1; ++j) nums.push_back(j);
        for (const int& j : nums) cols.out(j);
        fio::write_items(fio::Ctl{.unit = unit}, f, cols.items());
        std::vector<float> degs;
        for (int j = j0; j <= j1; ++j) degs.push_back(t.dir(j) * 180.0f / plat::fm::pi_f);
        fio::write(unit, "(A,6F11.2)", "     Freq.", degs);
        fio::write(unit, "*", " ");
        for (int i = 1; i <= t.nf(); ++i) {
            std::vector<float> row;
            for (int j = j0; j <= j1; ++j) row.push_back(t.dens(i, j));
            fio::write(unit, "(F10.3,6(1PE11.3))", t.freq(i), row);
        }
    }
}

}  // namespace

WaveTable WAVSPC(const frame::DialoguePort& user) {
    const int msgunit = frame::UNITNO.screen_unit();
    const int prtunit = frame::UNITNO.report_unit();
    const int count = get_wave_change_count();
    // Tested first because the record's count also starts at 0 and would otherwise pass for a
    // finished build.
    if (count == 0) return WaveTable();
    if (count == g_built.count) return SPECTAB.view();

    // SPEC is handed this copy, so the values it fills in or raises do not reach the stored sea
    // state or move its change count.
    g_built.sea = get_wave_parameters();
    g_built.status = 0;
    SeaState& s = g_built.sea;
    // A height of zero, below zero or NaN switches that part of the sea off.
    const int iswell = s.hss > 0.0f ? 1 : 0;
    const int iwind = s.shape.hs > 0.0f ? 1 : 0;
    const int iprint = user.level(frame::port_words::file_print_level);
    SPEC(iwind, iswell, s, MXWFRQ, MXWDIR, SPECTAB.NF, SPECTAB.ND, SPECTAB.tab, iprint, msgunit, prtunit,
         g_built.status);
    // Stored whatever the status, so a refused sea state is not tried again until the count moves.
    g_built.count = count;
    // Taken after SPEC because a view copies NF and ND when it is made.
    const WaveTable t = SPECTAB.view();
    if (iprint >= 5) print_spectrum(prtunit, t);
    return t;
}

// A positive status word is reported as 0.
int wave_spectrum_status() { return g_built.status < 0 ? g_built.status : 0; }

}  // namespace environment
