// PRTRAF: the printout of the motion transfer functions of one chosen
// motion for every wave direction and frequency.
#include <cmath>
#include <string>
#include <vector>

#include "dialogue/ask.hpp"
#include "frame/geom.hpp"
#include "frame/numutil.hpp"
#include "frame/prtcom.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "presentation/prlcha.hpp"
#include "model/vessel_dat.hpp"

namespace presentation {

namespace fio = plat::fio;

namespace {

// The order fixes the numbering: the menu answer counts from 1, picks the name as mode - 1 and is
// also the third subscript of wfm. From 4 on the motions are rotations, the ones the wave slope
// option applies to.
const std::vector<std::string> kModes{"SURGE", "SWAY", "HEAVE", "ROLL", "PITCH", "YAW"};

// Returns 0 also when there is nothing to print; a negative status comes from a failed pause.
int print_mode(int u, bool screen, int mode, bool slope, float depth) {
    auto& v = model::VESSEL_DAT;
    (void)fio::write(u, "(//20X,2A)", "TRANSFER FUNCTIONS IN ", kModes[static_cast<std::size_t>(mode - 1)]);
    (void)fio::write(u, "(//3X,A,A72,A)", "\"", v.wfm_id.sub(1, 72), "\"");
    // The titles are out by now, so a vessel without transfer functions still gets its heading and
    // no table.
    if (!v.wfm.allocated() || !v.wfm_fre.allocated() || !v.wfm_dir.allocated()) return 0;
    const int nf = static_cast<int>(v.wfm_fre.extent(1)), nd = static_cast<int>(v.wfm_dir.extent(1));
    if (v.wfm.extent(3) < mode) return 0;
    for (int k = 1; k <= nd; ++k) {
        (void)fio::write(u, "(/20X,A,F6.1,A)", "WAVE DIRECTION ", v.wfm_dir(k) * plat::fm::rad_to_deg_f, " DEG.");
        (void)fio::write(u, "(/15X,A/15X,A/)", "FRQUENCY      PERIOD    AMPL. RATIO    PHASE", "(RAD/SEC)      (SEC)");
        for (int j = 1; j <= nf; ++j) {
            const float w = v.wfm_fre(j);
            const auto z = v.wfm(j, k, mode);
            float a = std::sqrt(z.real() * z.real() + z.imag() * z.imag());
            // The amplitude of the wave slope is kappa times the wave amplitude, so dividing by
            // kappa makes a rotation dimensionless. A kappa of 1.0e-8 or less leaves the ratio
            // undivided, which keeps a near-zero divisor out.
            if (slope && mode >= 4) {
                const float kappa = frame::WAVN(w, plat::fm::gravity_f, depth);
                if (kappa > 1.0e-8f) a /= kappa;
            }
            const float ph = frame::ARCTAN(z.imag(), z.real()) * plat::fm::rad_to_deg_f;
            (void)fio::write(u, "(17X,F5.3,8X,F5.2,6X,G8.3,6X,F6.1)", w, 2.0f * plat::fm::pi_f / w, a, ph);
        }
        // Only the screen copy waits after a direction; the report copy runs through without a
        // question.
        if (screen) {
            if (int st = dialogue::pause(); st < 0) return st;
        }
    }
    return 0;
}

}  // namespace

int PRTRAF(std::span<const int> iunit, float watdep) {
    bool slope = false;
    // A depth below 10 is taken as deep water: 0 becomes 10000, while 50 stays 50.
    const float depth = watdep < 10.0f ? 10000.0f : watdep;
    for (;;) {
        int mode = 0;
        if (int st = dialogue::menu("PRINT TRANSFER FUNCTIONS", kModes, dialogue::MENU_RETURN, mode); st < 0) return st;
        // An answer outside the six motions is the normal way out of the loop; failed questions
        // leave it with their negative status.
        if (mode < 1 || mode > 6) return 0;
        if (mode >= 4) {
            int ians = slope ? 1 : 0;
            if (int st = dialogue::yesno("Dimensionless relative to wave slope ?", ians, ians); st < 0) return st;
            if (ians == 1) slope = true;
        }
        int ians = 0;
        if (int st = dialogue::yesno("Write to screen ?", 0, ians); st < 0) return st;
        if (ians == 1) {
            if (int st = print_mode(frame::UnitList{iunit}.screen(), true, mode, slope, depth); st < 0) return st;
        }
        if (int st = dialogue::yesno("Write to file ?", 0, ians); st < 0) return st;
        if (ians == 1) {
            if (int st = print_mode(frame::UnitList{iunit}.report(), false, mode, slope, depth); st < 0) return st;
        }
    }
}

}  // namespace presentation
