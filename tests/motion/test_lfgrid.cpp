// The low-frequency grid of the slow-drift force spectra starts at frequency
// 0: the entry there is the limit of the force density (finite, as are the
// gust spectra there), and it makes the LF response variance the whole
// integral from 0.  A moored surge oscillator in a Gaussian long-crested sea
// against the closed-form force spectrum integrated finely from 0: the strip
// between 0 and the first step, which a grid starting at one step would
// leave out, is worth a few percent of the variance here.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "environment/gust.hpp"
#include "environment/wavepar.hpp"
#include "motion/lflinrz.hpp"
#include "motion/lfstat.hpp"
#include "model/curdat.hpp"
#include "model/run.hpp"
#include "model/vessel_dat.hpp"
#include "dialogue/ask.hpp"
#include "tests/support/scratch_dialogue.hpp"
#include "tests/support/scripted_port.hpp"

namespace test_lfgrid {

namespace {

constexpr double kPi = 3.141592653589793;

// Gaussian sea S(w) = A exp(-(w - w0)^2 / (2 s^2)) at 0.3 rad, NFW frequencies
// from 0.2 rad/s at steps DW; a constant surge drift coefficient D0: the
// slow-drift force density is S_F(mu) = 8 D0^2 A^2 sqrt(pi) s exp(-mu^2 / (4 s^2)).
constexpr double A = 2.0, W0 = 0.8, SW = 0.08, D0 = 3.0e4;
constexpr int NFW = 240;
constexpr float DW = 0.005f;

double force_density(double mu) { return 8.0 * D0 * D0 * A * A * std::sqrt(kPi) * SW * std::exp(-mu * mu / (4 * SW * SW)); }

void set_sea_and_drift() {
    model::reset();
    plat::Array2<float> t(plat::Bounds{0, NFW}, plat::Bounds{0, 1});
    t(0, 0) = 0.0f;
    t(0, 1) = 0.3f;
    for (int i = 1; i <= NFW; ++i) {
        t(i, 0) = 0.2f + static_cast<float>(i - 1) * DW;
        t(i, 1) = static_cast<float>(A * std::exp(-(t(i, 0) - W0) * (t(i, 0) - W0) / (2 * SW * SW)));
    }
    environment::SET_WAVESPECTRUM(t);
    auto& vd = model::VESSEL_DAT;
    vd.cwad.allocate(2, 3, 3);
    vd.cwad.fill(0.0f);
    vd.cwad_fre.allocate(2);
    vd.cwad_dir.allocate(3);
    vd.cwad_fre(1) = 0.1f;
    vd.cwad_fre(2) = 3.0f;
    for (int l = 1; l <= 3; ++l) vd.cwad_dir(l) = 3.1415927f * static_cast<float>(l - 1);
    for (int k = 1; k <= 2; ++k)
        for (int l = 1; l <= 3; ++l) vd.cwad(k, l, 1) = static_cast<float>(D0);
    vd.cwad_present = 1;
}

struct Spectra {
    std::vector<float> om = std::vector<float>(NFW / 2, -1.0f);
    plat::Array3<float> tot{NFW / 2, 3, 3}, wave{NFW / 2, 3, 3}, wind{NFW / 2, 3, 3};
    int ist = 9;
    Spectra() {
        testsupport::ScriptedPort user;
        motion::FOSPLF(0.0f, om, tot, wave, wind, 6, ist, user);
    }
};

TEST(LfGrid, StartsAtZeroWithTheLimitOfTheForceDensity) {
    set_sea_and_drift();
    // Wind from ahead on surge alone, each gust spectrum in turn.
    auto& vd = model::VESSEL_DAT;
    vd.cwin.allocate(2, 3);
    vd.cwin.fill(0.0f);
    vd.cwin_dir.allocate(2);
    vd.cwin_dir(1) = 0.0f;
    vd.cwin_dir(2) = 6.2831855f;
    vd.cwin(1, 1) = vd.cwin(2, 1) = 50.0f;
    vd.cwin_present = 1;
    auto& wd = model::WINDAT;
    wd.WINSPD = 20.0f;
    for (const char type : {'D', 'H', 'I', 'A'}) {
        wd.WINSPC = type;
        const Spectra sp;
        ASSERT_EQ(sp.ist, 0) << type;
        for (int l = 0; l < NFW / 2; ++l) EXPECT_FLOAT_EQ(sp.om[static_cast<std::size_t>(l)], l * DW);
        EXPECT_NEAR(sp.wave(1, 1, 1) / force_density(0.0), 1.0, 2e-4);
        EXPECT_TRUE(std::isfinite(sp.wind(1, 1, 1))) << type;
        EXPECT_GE(sp.wind(1, 1, 1), 0.0f) << type;
        float z = wd.WINHGT;
        const float su = type == 'D'   ? environment::DAVSPEC(0.0f, 20.0f, z, wd.WINCDR, wd.WINSCL)
                         : type == 'H' ? environment::HARSPEC(0.0f, 20.0f, z, wd.WINCDR, wd.WINSCL)
                         : type == 'I' ? environment::ISOSPEC(0.0f, 20.0f, z)
                                       : environment::APISPEC(0.0f, 20.0f, z, wd.WINFRQ);
        EXPECT_FLOAT_EQ(sp.wind(1, 1, 1), 4.0f * 400.0f * su * 2500.0f) << type;
        EXPECT_FLOAT_EQ(sp.tot(1, 1, 1), sp.wave(1, 1, 1) + sp.wind(1, 1, 1)) << type;
    }
}

TEST(LfGrid, SurgeVarianceIsTheWholeIntegralFromZero) {
    set_sea_and_drift();
    const Spectra sp;
    ASSERT_EQ(sp.ist, 0);
    // Surge: natural frequency 0.05 rad/s, 20 % of critical damping; sway and
    // yaw unexcited.
    const double m = 1.0e8, wn = 0.05, k = m * wn * wn, c = 2.0 * 0.2 * std::sqrt(k * m);
    plat::Array2<float> mm(3, 3), bb(3, 3), kk(3, 3), p(3, 3), q(3, 3);
    mm(1, 1) = static_cast<float>(m);
    bb(1, 1) = static_cast<float>(c);
    kk(1, 1) = static_cast<float>(k);
    mm(2, 2) = 2.0e8f;
    bb(2, 2) = 4.0e6f;
    kk(2, 2) = 3.0e5f;
    mm(3, 3) = 3.0e11f;
    bb(3, 3) = 6.0e9f;
    kk(3, 3) = 9.0e8f;
    motion::CVector lam(6);
    motion::CMatrix v(6, 6), g(6, 3);
    int ist = 0;
    motion::COVCAL(mm, bb, kk, sp.om, sp.tot, p, q, lam, v, g, 6, ist);
    ASSERT_EQ(ist, 0);
    // Independent: S_F |H|^2 by the trapezoid on a fine grid from 0 to the
    // grid's last frequency, and the strip [0, DW] alone.
    const auto integral = [&](double lo, double hi) {
        const int n = 200000;
        double sum = 0.0;
        for (int i = 0; i <= n; ++i) {
            const double mu = lo + (hi - lo) * i / n;
            const double h2 = 1.0 / ((k - m * mu * mu) * (k - m * mu * mu) + c * c * mu * mu);
            sum += (i == 0 || i == n ? 0.5 : 1.0) * force_density(mu) * h2;
        }
        return sum * (hi - lo) / n;
    };
    const double whole = integral(0.0, sp.om.back()), strip = integral(0.0, DW);
    EXPECT_GT(strip, 0.02 * whole);  // the strip matters at the 1 % asked below
    EXPECT_NEAR(p(1, 1), whole, 0.005 * whole);
    EXPECT_NEAR(p(2, 2), 0.0, 1e-6 * whole);
}

// The force spectra report a gust spectrum they do not know and pause
// through the dialogue port their caller hands in: run with a script, they
// ask the script for one pause after the report and never the dialogue
// itself; a known spectrum asks for nothing.
class LfGridDialogue : public testsupport::ScratchDialogueTest {};

TEST_F(LfGridDialogue, AnUnknownGustSpectrumIsReportedThenPausesThroughThePort) {
    input("\n");  // one answer: the pause of the dialogue itself below takes it
    set_sea_and_drift();
    auto& vd = model::VESSEL_DAT;
    vd.cwin.allocate(2, 3);
    vd.cwin.fill(0.0f);
    vd.cwin_dir.allocate(2);
    vd.cwin_dir(2) = 6.2831855f;
    vd.cwin(1, 1) = vd.cwin(2, 1) = 50.0f;
    vd.cwin_present = 1;
    model::WINDAT.WINSPD = 20.0f;
    for (const char type : {'D', 'X'}) {
        model::WINDAT.WINSPC = type;
        std::vector<float> om(NFW / 2);
        plat::Array3<float> tot(NFW / 2, 3, 3), wave(NFW / 2, 3, 3), wind(NFW / 2, 3, 3);
        int ist = 9;
        testsupport::ScriptedPort user;
        motion::FOSPLF(0.0f, om, tot, wave, wind, 6, ist, user);
        const std::string out = new_listing();
        const bool unknown = type == 'X';
        EXPECT_EQ(ist, unknown ? -2 : 0) << type;
        // The first call builds the sea's spectrum, which reads the file
        // print level through the port; the second finds it built.
        EXPECT_EQ(user.log, unknown ? std::vector<std::string>{"pause"} : std::vector<std::string>{"level 3"})
            << type;
        EXPECT_EQ(out.find("Unknown type of wind spectrum.") != std::string::npos, unknown) << type << out;
        EXPECT_EQ(out.find("Press <return>"), std::string::npos) << type << out;
    }
    // The dialogue's own pause takes the one answer and shows its prompt.
    dialogue::UserPort dialogue_itself;
    (void)dialogue_itself.pause();
    EXPECT_NE(new_listing().find("Press <return>"), std::string::npos);
}

}  // namespace

}  // namespace test_lfgrid
