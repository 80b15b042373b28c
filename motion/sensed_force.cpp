// SPECIFIC FORCE: the accelerometer force per unit mass at a point of the
// vessel, WF from the transfer functions, LF from the roll and pitch of the
// linearised LF model, and their combination, with its printouts.
#include "motion/sensed_force.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dialogue/ask.hpp"
#include "dialogue/exitcodes.hpp"
#include "environment/wavspc.hpp"
#include "frame/dvkerr.hpp"
#include "frame/geom.hpp"
#include "frame/prtcom.hpp"
#include "motion/interp.hpp"
#include "motion/lflinrz.hpp"
#include "motion/lfstat.hpp"
#include "motion/stats.hpp"
#include "platform/fio.hpp"
#include "model/run.hpp"
#include "model/syssta.hpp"
#include "model/vessel_dat.hpp"
#include "platform/fmath.hpp"

namespace motion {

namespace fio = plat::fio;
using cfloat = std::complex<float>;

namespace {

// The initialiser is there for its call: it passes SPFDAT to keep_for_run while the program starts
// up. SPFDAT is the shared state of this code: SPEC_FORCE fills the point and the flags, wf_part
// and lf_part the statistics, and print reads them back.
const bool g_spfdat_kept = model::keep_for_run(SPFDAT);
// Used twice: as the tilt term of the transfer functions and as the factor that turns LF pitch and
// roll in radians into N/kg.
constexpr float G = plat::fm::gravity_f;

// Reports the text, stores the value in ISTAT and returns that same value, so a helper can report
// and leave in one return statement.
int fail(int& istat, int value, std::string_view text) {
    frame::ERRTXT("SPEC_FORCE", text, 1);
    istat = value;
    return istat;
}

// WF statistics of the three components.
[[nodiscard]] int wf_part(float heading, float duration, int& istat) {
    auto& vd = model::VESSEL_DAT;
    auto& sp = SPFDAT;
    // This test comes ahead of the interpolation, which reads the table and its two axes without a
    // further check.
    if (vd.wfm_present != 2 || !vd.wfm.allocated())
        return fail(istat, -1, "Wave to motion transfer functions have not been read");
    const dialogue::UserPort user;
    const environment::WaveTable wt = environment::WAVSPC(user);
    // A sea without waves is no error: both counts become 0, the loops below do nothing, MOMENT
    // refuses the empty spectrum and every WF result ends as zero.
    const int nf = wt.has_waves() ? wt.nf() : 0, nd = wt.has_waves() ? wt.nd() : 0;
    std::vector<float> w(static_cast<std::size_t>(nf)), rel(static_cast<std::size_t>(nd));
    for (int i = 1; i <= nf; ++i) w[static_cast<std::size_t>(i - 1)] = wt.freq(i);
    // The table is entered with directions relative to the vessel, so the heading is taken off:
    // waves at 100 deg on a heading of 80 deg are looked up at 20 deg. The values are in radians.
    for (int d = 1; d <= nd; ++d) rel[static_cast<std::size_t>(d - 1)] = frame::ANG2PI(wt.dir(d) - heading);
    // The extents are at least 1 so that the array exists without waves; the interpolation is then
    // skipped.
    plat::Array3<cfloat> h(std::max(nf, 1), std::max(nd, 1), 6);
    if (nf > 0 && nd > 0) {
        // The interval search of the table walks the points upwards, so the
        // directions go to it in rising order.  The relative directions of a
        // spread that crosses the bow (350, 5, 20, ... deg) do not rise, and
        // each of them must still fall in its own interval of the table.
        std::string err(80, ' ');
        // Directions already in rising order, equal neighbours included, go straight into h
        // without the detour through hs.
        if (std::is_sorted(rel.begin(), rel.end())) {
            interpolate_2d(vd.wfm_fre.all(), vd.wfm_dir.all(), vd.wfm, w, rel, h, err);
        } else {
            // Will hold the original 0-based positions in rising order of direction: 350, 5, 20
            // deg gives 1, 2, 0.
            std::vector<int> order(static_cast<std::size_t>(nd));
            for (int d = 0; d < nd; ++d) order[static_cast<std::size_t>(d)] = d;
            // Only the positions are sorted; rel keeps its order, which is the order of the
            // directions in the wave table. Equal directions keep their sequence.
            std::stable_sort(order.begin(), order.end(), [&](int p, int q) {
                return rel[static_cast<std::size_t>(p)] < rel[static_cast<std::size_t>(q)];
            });
            // For 350, 5, 20 deg this becomes 5, 20, 350.
            std::vector<float> rising(static_cast<std::size_t>(nd));
            for (int d = 0; d < nd; ++d)
                rising[static_cast<std::size_t>(d)] = rel[static_cast<std::size_t>(order[static_cast<std::size_t>(d)])];
            plat::Array3<cfloat> hs(nf, nd, 6);
            interpolate_2d(vd.wfm_fre.all(), vd.wfm_dir.all(), vd.wfm, w, rising, hs, err);
            // Puts each sorted column back in its original place, because the sum below pairs h(i,
            // d) with wt.dens(i, d). In the example column 1 of hs (5 deg) goes to column 2 of h;
            // the + 1 turns the 0-based position into an array index.
            for (int d = 1; d <= nd; ++d)
                for (int k = 1; k <= 6; ++k)
                    for (int i = 1; i <= nf; ++i) h(i, order[static_cast<std::size_t>(d - 1)] + 1, k) = hs(i, d, k);
        }
    }
    // Response spectrum of one component, overwritten for each of the three.
    std::vector<float> r(static_cast<std::size_t>(nf));
    const auto& ss = model::SYSSTA;
    for (int j = 1; j <= 3; ++j) {
        for (int i = 1; i <= nf; ++i) {
            float sum = 0.0f;
            for (int d = 1; d <= nd; ++d) {
                // Gathers the six motions of one frequency and direction side by side, as
                // specific_force_tf takes them.
                std::array<cfloat, 6> hk{};
                for (int k = 1; k <= 6; ++k) hk[static_cast<std::size_t>(k - 1)] = h(i, d, k);
                std::array<cfloat, 3> f{};
                specific_force_tf(w[static_cast<std::size_t>(i - 1)], hk, sp.point, f);
                // std::norm is the squared modulus, so |f| = 2 and a density of 3 add 12. No
                // direction step is applied: the densities enter as the share of their direction.
                sum += std::norm(f[static_cast<std::size_t>(j - 1)]) * wt.dens(i, d);
            }
            r[static_cast<std::size_t>(i - 1)] = sum;
        }
        float m0 = 0, m1 = 0, m2 = 0, m4 = 0, e2 = 0, q = 0;
        // The moments are 0 when the spectrum is refused or too small; RAYMAX then gives zeros
        // too, so no case needs its own branch here.
        MOMENT(r, w, nf, m0, m1, m2, m4, e2, q);
        const auto u = static_cast<std::size_t>(j - 1);
        sp.wf_sd[u] = std::sqrt(m0);
        sp.wf_eps[u] = e2;
        RAYMAX(ss(model::SS_MAXKIND), ss.quantile, m0, m2, duration, sp.wf_sig[u], sp.wf_max[u],
               sp.wf_tz[u]);
    }
    return 0;
}

// LF statistics: g times the pitch (component 1) and the roll (component 2).
[[nodiscard]] int lf_part(std::span<const float> state, float duration, int screen, int& istat) {
    auto& vd = model::VESSEL_DAT;
    auto& sp = SPFDAT;
    // The mass is needed by LFLINRZ below, so its absence is reported before any spectrum is
    // computed.
    if (vd.mass_present == 0 || !vd.mass.allocated()) return fail(istat, -1, "Vessel mass has not been read");
    dialogue::UserPort user;
    const environment::WaveTable wt = environment::WAVSPC(user);
    const int nw = wt.has_waves() ? wt.nf() : 0;
    // Integer division: 31 wave frequencies give 15 LF frequencies, and no waves give none.
    const int nlf = nw / 2;
    plat::Array1<float> om(nlf);
    plat::Array3<float> tot(nlf, 6, 6), wave(nlf, 6, 6), wind(nlf, 6, 6);
    // Has to run before LFLINRZ, which takes the same om and tot. A negative status leaves at once
    // without a second message.
    FOSPLF(state.back(), om.all(), tot, wave, wind, screen, istat, user);
    if (istat < 0) return istat;
    fio::write(screen, "(A)", "");
    fio::write(screen, "(A)", "WAIT....linearizing LF model....");
    plat::Array2<float> b(6, 6), k(6, 6), p(6, 6), q(6, 6);
    CVector lam(12);
    CMatrix v(12, 12), g(12, 6);
    bool stable = false;
    LFLINRZ(state, tot, om.all(), vd.mass, b, k, lam, v, g, p, q, stable, screen, istat);
    if (istat < 0) return fail(istat, istat, "Error in linearizing LF-model");
    if (!stable) {
        const int st = istat;
        (void)fail(istat, st, "LF-model unstable");
        return -1;
    }
    const auto& ss = model::SYSSTA;
    // Pitch comes first because it tilts gravity into component 1, roll into component 2; slot c
    // follows that order, not the motion number.
    for (int kk : {5, 4}) {
        const std::size_t c = kk == 5 ? 0 : 1;
        float sig = 0, mx = 0, tz = 0;
        // The diagonals of p and q stand in for the moments m0 and m2, so their ratio sets the
        // zero-crossing period.
        RAYMAX(ss(model::SS_MAXKIND), ss.quantile, p(kk, kk), q(kk, kk), duration, sig, mx, tz);
        // The absolute value keeps the root defined for a diagonal slightly below zero. A pitch
        // deviation of 0.02 rad gives about 0.2 N/kg.
        sp.lf_sd[c] = G * std::sqrt(std::fabs(p(kk, kk)));
        sp.lf_sig[c] = G * sig;
        sp.lf_max[c] = G * mx;
        // A period carries no amplitude, so it is not scaled by G.
        sp.lf_tz[c] = tz;
    }
    // Clears a positive status that the LF routines may have left, so that success is reported as
    // 0.
    istat = 0;
    return 0;
}

enum class Print { wf, lf, both };

// One layout serves the three blocks; WHAT selects the title, the number of components and the
// arrays read. The combined block has maxima only.
void print(Print what, float duration, int u) {
    const auto& sp = SPFDAT;
    const auto blank = [&] { fio::write(u, "(A)", ""); };
    const char* title = what == Print::wf ? "* SPECIFIC FORCE, WF MOTION *"
                                          : (what == Print::lf ? "* SPECIFIC FORCE, LF MOTION *"
                                                               : "* SPECIFIC FORCE, WF AND LF MOTION *");
    blank();
    blank();
    fio::write(u, "(9X,A)", title);
    fio::write(u, "(9X,A)", std::string(std::string_view(title).size(), '-'));
    blank();
    fio::write(u, "(9X,A,F7.2,A,A)", "Specified point : X1 =", sp.point[0], " m", "       (vessel long. axis)");
    fio::write(u, "(9X,A,F7.2,A,A)", "                  X2 =", sp.point[1], " m", "       (vessel transv. axis)");
    fio::write(u, "(9X,A,F7.2,A,A)", "                  X3 =", sp.point[2], " m", "       (positive downwards)");
    // Rounded to the nearest minute: 5399 s is shown as 90.
    const int minutes = static_cast<int>(std::lround(duration / 60.0f));
    static constexpr const char* names[3] = {"SURGE", "SWAY ", "HEAVE"};
    // The LF arrays hold two entries, since heave has no tilt term; a third round would read past
    // their end.
    const int nc = what == Print::lf ? 2 : 3;
    for (int j = 1; j <= nc; ++j) {
        const auto c = static_cast<std::size_t>(j - 1);
        blank();
        fio::write(u, "(9X,A,A)", "Component of motion:   ", names[c]);
        const float mx = what == Print::wf ? sp.wf_max[c] : (what == Print::lf ? sp.lf_max[c] : sp.comb[c]);
        fio::write(u, "(9X,A,I5,A,F7.2,A)", "Estimated maximum amplitude (", minutes, " min. ) ...:", mx, " N/kg");
        if (what == Print::both) continue;
        const bool wf = what == Print::wf;
        fio::write(u, "(9X,A,F7.2,A)", "Significant amplitude ........................:",
                   wf ? sp.wf_sig[c] : sp.lf_sig[c], " N/kg");
        fio::write(u, "(9X,A,F7.2,A)", "Zero crossing period  ........................:",
                   wf ? sp.wf_tz[c] : sp.lf_tz[c], " s");
        if (wf) fio::write(u, "(9X,A,F9.4)", "Spectrum width parameter .....................:", sp.wf_eps[c]);
        fio::write(u, "(9X,A,F7.2,A)", "Standard deviation ...........................:",
                   wf ? sp.wf_sd[c] : sp.lf_sd[c], " N/kg");
    }
}

}  // namespace

// Displacement of the point is the translation plus the small rotation times the lever arm, and
// -w^2 turns it into acceleration. With w = 0.5, heave 1 m, pitch 0.01 rad and x1 = 50 m, f3 =
// -0.25 (1 - 0.5) = -0.125. The rotations must be in radians.
void specific_force_tf(float w, std::span<const cfloat, 6> h, std::span<const float, 3> p, std::span<cfloat, 3> f) {
    const float w2 = w * w;
    const float x1 = p[0], x2 = p[1], x3 = p[2];
    f[2] = -w2 * (h[2] + x2 * h[3] - x1 * h[4]);
    // Roll enters twice: through the lever arm x3 and, independent of frequency, through gravity.
    f[1] = -w2 * (h[1] + x1 * h[5] - x3 * h[3]) - G * h[3];
    f[0] = -w2 * (h[0] + x3 * h[4] - x2 * h[5]) + G * h[4];
}

void SPEC_FORCE(std::span<const int> units, std::span<const float> state, float duration, int& istat) {
    frame::ERRCLR();
    istat = 0;
    auto& sp = SPFDAT;
    // Cleared before the checks, so a refused state leaves no result marked as present.
    sp.wf = sp.lf = false;
    const int n = static_cast<int>(state.size());
    const int screen = frame::UnitList{units}.screen(), report = frame::UnitList{units}.report();
    if (n != 3 && n != 6) {
        (void)fail(istat, -1, "The vessel state must have 3 or 6 entries");
        return;
    }
    for (;;) {
        int isel = -1;
        const int ist = dialogue::menu("CALCULATION OF SPECIFIC FORCE",
                                       {"WF MOTION (INDUCED BY 1ST-ORDER WAVE FORCES)",
                                        "LF MOTION (BY 2ND-ORDER WAVE FORCES + WIND FORCES)", "WF + LF MOTION"},
                                       2, isel);
        if (ist < 0 || isel < 1 || isel > 3) {
            (void)fail(istat, ist < 0 ? ist : istat, "Specification of type of motion failed");
            return;
        }
        // The LF part needs pitch and roll, which a state of 3 entries does not have.
        if (isel >= 2 && n != 6) {
            frame::ERRTXT("SPEC_FORCE", "LF specific force only if 6-dof LF model is chosen", 1);
            // Asked again; a batch run ends at the answer.
            dialogue::refuse_answer("CALCULATION OF SPECIFIC FORCE");
            continue;
        }
        sp.wf = isel != 2;
        sp.lf = isel != 1;
        break;
    }
    const std::pair<const char*, std::size_t> qs[3] = {{"X1-coordinate (positive towards bow) [m]:", 0},
                                                       {"X2-coordinate (positive towards starboard) [m]:", 1},
                                                       {"X3-coordinate (positive downwards) [m]:", 2}};
    // A refused answer is asked again in a dialogue; in a batch run it ends the call, as a repeat
    // would consume the answer meant for the next question.
    for (const auto& [prompt, k] : qs) {
        int ist;
        do ist = dialogue::ask(prompt, -1000.0f, 1000.0f, sp.point[k]);
        while (ist < 0 && !dialogue::batch());
        if (ist < 0) {
            istat = ist;
            return;
        }
    }
    if (sp.wf && wf_part(state.back(), duration, istat) < 0) return;
    if (sp.lf && lf_part(state, duration, screen, istat) < 0) return;
    if (sp.wf && sp.lf) {
        // The extremes of the two parts are not expected together, so the maximum of one is added
        // to the significant value of the other and the larger sum counts. WF 1.2 and 0.7 with LF
        // 0.5 and 0.3 gives max(1.5, 1.2) = 1.5.
        for (std::size_t c = 0; c < 2; ++c)
            sp.comb[c] = std::max(sp.wf_max[c] + sp.lf_sig[c], sp.lf_max[c] + sp.wf_sig[c]);
        // Heave has no LF part, so its combined value is the WF maximum.
        sp.comb[2] = sp.wf_max[2];
    }
    // Set by the first yes; the blocks after it go to the file without another question, while
    // after a no the question returns with the next block.
    bool to_file = false;
    const std::pair<Print, const char*> outs[3] = {{Print::wf, "Error in writing result WF-motion"},
                                                   {Print::lf, "Error in writing result LF-motion"},
                                                   {Print::both, "Error in writing result WF + LF-motion"}};
    for (const auto& [what, errtext] : outs) {
        if ((what == Print::wf && !sp.wf) || (what == Print::lf && !sp.lf) || (what == Print::both && !(sp.wf && sp.lf)))
            continue;
        print(what, duration, screen);
        if (to_file) {
            print(what, duration, report);
            continue;
        }
        int ians = 0;
        if (const int ist = dialogue::yesno("Write result to file (N)?", 0, ians); ist < 0) {
            (void)fail(istat, ist, errtext);
            return;
        }
        if (ians == 1) {
            to_file = true;
            print(what, duration, report);
        }
    }
    istat = 0;
}

}  // namespace motion
