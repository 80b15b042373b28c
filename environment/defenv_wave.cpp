// The Wave and Swell options of the environment dialogue.
#include <array>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "dialogue/decode.hpp"
#include "dialogue/exitcodes.hpp"
#include "dialogue/questions.hpp"
#include "dialogue/ask.hpp"
#include "dialogue/rasciin.hpp"
#include "environment/defenv_detail.hpp"
#include "environment/seastate.hpp"
#include "environment/wavepar.hpp"
#include "frame/pgexit.hpp"
#include "frame/dvkerr.hpp"
#include "frame/numutil.hpp"
#include "frame/prtcom.hpp"
#include "platform/farray.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "platform/ftext.hpp"
#include "model/run.hpp"

namespace environment::detail {

namespace fio = plat::fio;

namespace {

// The dialogue's own last answers for parameters that share slots with other types.
struct WaveDefaults {
    float beta = 1.25f, siga = 0.07f, sigb = 0.09f;  // JONSWAP
    float lambda1 = 1.0f, hs2 = 0.0f, tp2 = 10.0f;   // Ochi-Hubble
    float dir2 = 0.0f;                               // Ochi-Hubble direction 2, rad
};
WaveDefaults g_def;
const bool g_def_kept = model::keep_for_run(g_def);

constexpr int kSpecUnit = 17;      // unit of the numerical spectrum file
constexpr int kInRows = 501, kInCols = 26;

std::string value_line(std::string_view before, float v, std::string_view field, std::string_view after) {
    return fio::format("(A," + std::string(field) + ",A)", before, v, after);
}

// ------------------------------------------------------------ V2: the present wave definition

void show_wave(const SeaState& s) {
    std::vector<std::string> l;
    const WaveShape& w = s.shape;
    auto hs = [&] { l.push_back(value_line("HS    = ", w.hs, "F7.2", " m   (Significant wave height)")); };
    auto dir = [&] { l.push_back(value_line("DIR   = ", s.dir * plat::fm::rad_to_deg_f, "F7.2", " deg")); };
    switch (s.type) {
        case SPEC_PM1:
            l = {"WAVE    : PM-1 (One-parameter Pierson-Moskowitz spectrum)", ""};
            hs();
            dir();
            break;
        case SPEC_PM2:
            l = {"WAVE    : PM-2 (Two-parameter Pierson-Moskowitz spectrum)", ""};
            hs();
            l.push_back(value_line("TZ    = ", w.period, "F7.2", " s   (Zero crossing period)"));
            dir();
            break;
        case SPEC_JONSWAP: {
            const JonswapForm j = w.jonswap();
            l = {"WAVE    : JONSWAP SPECTRUM", ""};
            hs();
            l.push_back(value_line("TP    = ", w.period, "F6.3", " s     (Peak period)"));
            l.push_back(value_line("BETA  = ", j.beta, "F6.3", "       (Form parameter)"));
            l.push_back(value_line("GAMMA = ", j.gamma, "F6.3", "       (Peakedness parameter)"));
            l.push_back(value_line("SIGA  = ", j.siga, "F6.3", "       (Spectrum width parameter)"));
            l.push_back(value_line("SIGB  = ", j.sigb, "F6.3", "       (Spectrum width parameter)"));
            dir();
            break;
        }
        case SPEC_NUM:
            l = {"WAVE    : NUM (Numerical wave spectrum)", ""};
            l.push_back(fio::format("(A,I4,A)", "NF    = ", SPECTAB.NF, " (Number of frequencies)"));
            l.push_back(fio::format("(A,I4,A)", "ND    = ", SPECTAB.ND, " (Number of directions)"));
            break;
        case SPEC_DPS:
            l = {"WAVE    : DPS (Double-Peaked Spectrum)", ""};
            hs();
            l.push_back(value_line("TP    = ", w.period, "F6.3", " s     (Peak period)"));
            dir();
            break;
        case SPEC_OH: {
            const OchiHubbleForm o = w.ochi_hubble();
            l = {"WAVE    : OH (Ochi-Hubble Spectrum)", ""};
            l.push_back(value_line("HS1     = ", w.hs, "F6.2", " m   (Significant wave height 1)"));
            l.push_back(value_line("TP1     = ", w.period, "F6.2", " s   (Peak period 1)"));
            l.push_back(value_line("LAMBDA1 = ", o.lambda1, "F6.2", "     (Peakedness 1)"));
            l.push_back(value_line("DIR1    = ", s.dir * plat::fm::rad_to_deg_f, "F6.2", " deg (Propagation direction 1)"));
            l.push_back(value_line("HS2     = ", o.hs2, "F6.2", " m   (Significant wave height 2)"));
            l.push_back(value_line("TP2     = ", o.tp2, "F6.2", " s   (Peak period 2)"));
            l.push_back(value_line("LAMBDA2 = ", o.lambda2, "F6.2", "     (Peakedness 2)"));
            l.push_back(value_line("DIR2    = ", o.dir2 * plat::fm::rad_to_deg_f, "F6.2", " deg (Propagation direction 2)"));
            break;
        }
        default:
            l = {fio::format("(A,I0)", "WAVE    : Unknown spectrum type ", s.type), ""};
            break;
    }
    l.push_back(fio::format("(A,I2,A)", "          Short-crested representation : COS^(", s.n, ")"));
    dialogue::WRTEXT(1, 1, static_cast<int>(l.size()), l);
}

const char* type_name(int type) {
    switch (type) {
        case SPEC_PM1: return "PM-1   ";
        case SPEC_PM2: return "PM-2   ";
        case SPEC_JONSWAP: return "JONSWAP";
        case SPEC_NUM: return "NUMERIC";
        case SPEC_DPS: return "DPS    ";
        case SPEC_OH: return "OH     ";
        default: return "       ";
    }
}

int match_type(std::string_view a) {
    if (a.substr(0, 4) == "PM-1") return SPEC_PM1;
    if (a.substr(0, 4) == "PM-2") return SPEC_PM2;
    if (a.substr(0, 2) == "JO") return SPEC_JONSWAP;
    if (a.substr(0, 3) == "NUM") return SPEC_NUM;
    if (a.substr(0, 3) == "DPS") return SPEC_DPS;
    if (a.substr(0, 2) == "OH") return SPEC_OH;
    return 0;
}

// ------------------------------------------------------------ V8: numerical spectrum from a file

void spectrum_error(std::string_view name, std::string_view reason = {}) {
    const int scr = frame::UNITNO.screen_unit();
    fio::write(scr, "(A)", "");
    frame::error_banner(scr, frame::Banner::plain_open, {}, {.indent = 9}, " in reading wave spectrum");
    fio::write(scr, "(9X,A)", "from file: " + std::string(name));
    if (!reason.empty()) fio::write(scr, "(9X,A)", reason);
    fio::write(scr, "(A)", "");
    // The file named is refused: a batch run ends at its name.
    dialogue::refuse_answer("File containing wave spectrum");
}

void numerical_spectrum(EnvDialogue& d) {
    const int scr = frame::UNITNO.screen_unit(), rep = frame::UNITNO.report_unit();
    constexpr std::string_view question = "File containing wave spectrum";
    std::string name;
    for (;;) {
        name = plat::pad("numspe.dat", 80);
        int st = 0;
        dialogue::TEXTIN(dialogue::ASKW.ifile, dialogue::ASKW.iresu, dialogue::ASKW.iaux, question, 1, 80, name, st);
        // A name with a control character is asked again (a batch run ends
        // at it; without a main program to end it, nothing is read).
        if (st < 0 || !dialogue::refuse_file_name(name, question)) break;
        if (dialogue::batch()) return;
    }
    int n = 50, len = 0;
    dialogue::VORNBLK(name, n, len);
    std::string file = name.substr(0, static_cast<std::size_t>(std::max(len, 0)));

    plat::Array2<float> in;
    std::vector<float> row, slope;
    try {
        in.allocate(kInRows, kInCols);
        row.assign(kInCols - 1, 0.0f);
        slope.assign(kInCols - 1, 0.0f);
    } catch (const std::bad_alloc&) {
        frame::error_banner(scr, frame::Banner::plain_open, {}, {.before = 1, .indent = 9, .after = 1},
                            " in allocation of arrays");
        frame::batch_failure();
        return;
    }

    // The layout first, then the rows.
    int nsamp = 0, nskip = 0, ncol = 0, nrow = 0, ierr = 0;
    float samp = 0.0f;
    dialogue::RASCIIN(-2, 1, kSpecUnit, file, kInRows, kInCols, 0, nsamp, nskip, in.all(), ncol, nrow, samp, 1,
                      dialogue::ASKW.ifile, scr, rep, ierr);
    if (ierr >= 0) {
        const int nser = ncol;
        nsamp = nrow;
        dialogue::RASCIIN(2, 1, kSpecUnit, file, kInRows, kInCols, nser, nsamp, nskip, in.all(), ncol, nrow, samp,
                          1, dialogue::ASKW.ifile, scr, rep, ierr);
    }
    if (ierr < 0) {
        spectrum_error(file);
        return;
    }

    // Row 1: the unit flag and the directions (deg); rows 2..: frequency and densities.
    const int nfreq = nsamp - 1;
    const int nd = std::min(ncol - 1, kInCols - 1);
    if (nfreq < 1) {
        spectrum_error(file, "The file holds no frequency row");
        return;
    }
    // The integer part of the flag, taken without converting a huge value to int.
    const bool hertz = std::trunc(in(1, 1)) == 2.0f;
    const float f = hertz ? 2.0f * plat::fm::pi_f : 1.0f;
    for (int i = 2; i <= nsamp; ++i) {
        in(i, 1) *= f;
        for (int j = 2; j <= nd + 1; ++j) in(i, j) /= f;
    }
    for (int j = 2; j <= nd + 1; ++j) in(1, j) *= plat::fm::deg_to_rad_f;
    for (int i = 3; i <= nsamp; ++i) {
        if (!(in(i, 1) > in(i - 1, 1))) {
            spectrum_error(file, "The frequencies are not increasing");
            return;
        }
    }
    const float wlast = in(nsamp, 1);
    if (!(wlast > 0.0f)) {
        spectrum_error(file, "The last frequency is not positive");
        return;
    }
    // Resampled on a regular grid of 100 to 500 frequencies.
    const int nf = std::clamp(nfreq, 100, MXWFRQ);
    const float dw = wlast / static_cast<float>(nf);
    plat::Array2<float> out(plat::Bounds{0, nf}, plat::Bounds{0, std::max(nd, 0)});
    for (int j = 1; j <= nd; ++j) out(0, j) = in(1, j + 1);
    const std::span<const float> xtab = in.span_at(static_cast<std::size_t>(nfreq), 2, 1);
    const std::span<const float> table = in.all().subspan(static_cast<std::size_t>(kInRows + 1));  // from (2, 2)
    int k = 1;
    for (int j = 1; j <= nf; ++j) {
        const float w = static_cast<float>(j) * dw;
        out(j, 0) = w;
        if (nd < 1) continue;
        frame::INTRW2(w, xtab, table, nfreq, k, std::span<float>(row.data(), static_cast<std::size_t>(nd)), slope,
                      kInRows);
        for (int m = 1; m <= nd; ++m) out(j, m) = row[static_cast<std::size_t>(m - 1)];
    }
    // A value beyond the range of reals in the file (read as infinite), or one
    // that overflows in the unit conversion or the interpolation, would spoil
    // every wave computation that uses the table: the file is refused.
    for (int j = 0; j <= std::max(nd, 0); ++j) {
        for (int i = 0; i <= nf; ++i) {
            if (!std::isfinite(out(i, j))) {
                spectrum_error(file, "The file holds a value too large or not a number");
                return;
            }
        }
    }
    // The report names the file only when its spectrum is taken (a table
    // without a direction is refused by SET_WAVESPECTRUM).
    if (nd >= 1) fio::write(rep, "(/,9X,A,/)", "Wave spectrum read from file: " + file);
    SET_WAVESPECTRUM(out);
    // A table without a direction is refused there: a batch run ends at the file's name.
    if (nd < 1) dialogue::refuse_answer("File containing wave spectrum");
    // A spectrum taken (one direction at least: the only refusal possible here) changes the environment.
    if (nd >= 1) d.ivalid = 0;
}

// The JONSWAP Phillips constant for the answers given.  A sea without a
// usable peak period (below 0.01 s) gets 0 here; the spectrum refuses it
// where it is formed.
float jonswap_alpha(float hs, float tp, float gamma) {
    if (hs >= 0.01f && !(tp >= 0.01f)) return 0.0f;
    const float wp = hs >= 0.01f ? 2.0f * plat::fm::pi_f / tp : 1.2566371f;
    return JONALF(hs, wp, gamma);
}

// V4 for JONSWAP: the height, the peak period and the form; beta and the
// widths offered as the dialogue's last answers, gamma as GAMJON's value.
void jonswap_questions(EnvDialogue& d, WaveShape& w) {
    (void)d.ask("Significant wave height (m)", 0.0f, 100.0f, w.hs);
    (void)d.ask("Peak period (s)", 0.0f, 100.0f, w.period);
    JonswapForm j;
    j.beta = g_def.beta;
    (void)d.ask("Beta ", 0.0f, 10.0f, j.beta);
    j.gamma = GAMJON(w.hs, w.period);
    (void)d.ask("Gamma ", 0.0f, 10.0f, j.gamma);
    j.siga = g_def.siga;
    (void)d.ask("Sigma A", 0.0f, 1.0f, j.siga);
    j.sigb = g_def.sigb;
    (void)d.ask("Sigma B", 0.0f, 1.0f, j.sigb);
    g_def.beta = j.beta;
    g_def.siga = j.siga;
    g_def.sigb = j.sigb;
    j.alfa = jonswap_alpha(w.hs, w.period, j.gamma);
    w.form = j;
}

// V4 for Ochi-Hubble: both components, the first one's direction DIR
// (rad) among them; the second one's form offered as the dialogue's last
// answers, lambda 2 as 6.
void ochi_hubble_questions(EnvDialogue& d, WaveShape& w, float& dir) {
    (void)d.ask_until("Significant wave height 1 (m)", 0.0f, 100.0f, w.hs);
    (void)d.ask_until("Peak period 1 (s)", 0.0f, 100.0f, w.period);
    OchiHubbleForm o;
    o.lambda1 = g_def.lambda1;
    (void)d.ask_until("Peakedness parameter Lambda 1", 0.0f, 100.0f, o.lambda1);
    float deg = dir * plat::fm::rad_to_deg_f;
    if (d.ask("Direction 1 (deg)", -360.0f, 360.0f, deg) == 0) dir = deg * plat::fm::deg_to_rad_f;
    o.hs2 = g_def.hs2;
    (void)d.ask_until("Significant wave height 2 (m)", 0.0f, 100.0f, o.hs2);
    o.tp2 = g_def.tp2;
    (void)d.ask_until("Peak period 2 (s)", 0.0f, 100.0f, o.tp2);
    o.lambda2 = 6.0f;
    (void)d.ask("Peakedness parameter Lambda 2", 0.0f, 100.0f, o.lambda2);
    float deg2 = g_def.dir2 * plat::fm::rad_to_deg_f;
    o.dir2 = g_def.dir2;
    if (d.ask("Direction 2 (deg)", -360.0f, 360.0f, deg2) == 0) o.dir2 = deg2 * plat::fm::deg_to_rad_f;
    g_def.lambda1 = o.lambda1;
    g_def.hs2 = o.hs2;
    g_def.tp2 = o.tp2;
    g_def.dir2 = o.dir2;
    w.form = o;
}

}  // namespace

bool wave_dialogue(EnvDialogue& d) {
    SeaState s = get_wave_parameters();
    show_wave(s);

    // V3: the spectrum type.
    int type = s.type;
    for (;;) {
        std::string ans = plat::pad(type_name(s.type), 16);
        const int st = d.ask_text("Wave spectrum (PM-1, PM-2, JO, DPS, OH or NUM)", ans);
        dialogue::VORNUPC(ans);
        const int m = match_type(ans);
        if (m != 0) {
            type = m;
            if (st != 10) d.ivalid = 0;
            break;
        }
        if (st == 10) break;
        if (d.refuse_in_batch("Wave spectrum (PM-1, PM-2, JO, DPS, OH or NUM)")) return false;
    }

    // V4: the type's parameters.
    WaveShape& w = s.shape;
    std::array<float, 8> v{};
    std::vector<std::string> items;
    switch (type) {
        case SPEC_PM1:
            (void)d.ask_until("Significant wave height  (m)", 0.0f, 100.0f, w.hs);
            w.period = 5.0f * std::sqrt(w.hs) / 1.408f;
            v = {w.hs, w.period};
            items = {"SIGNIFICANT WAVE HEIGHT", "ZERO CROSSING PERIOD"};
            break;
        case SPEC_PM2:
            (void)d.ask_until("Significant wave height (m)", 0.0f, 100.0f, w.hs);
            (void)d.ask("Zero crossing period (s)", 0.0f, 100.0f, w.period);
            v = {w.hs, w.period};
            items = {"SIGNIFICANT WAVE HEIGHT", "ZERO CROSSING PERIOD"};
            break;
        case SPEC_JONSWAP:
            jonswap_questions(d, w);
            v = {w.hs, w.period, w.jonswap().beta, w.jonswap().gamma};
            items = {"SIGNIFICANT WAVE HEIGHT", "PEAK PERIOD", "BETA", "GAMMA"};
            break;
        case SPEC_DPS:
            (void)d.ask("Significant wave height (m)", 0.0f, 100.0f, w.hs);
            (void)d.ask("Peak period (s)", 0.0f, 100.0f, w.period);
            v = {w.hs, w.period};
            items = {"SIGNIFICANT WAVE HEIGHT", "PEAK PERIOD"};
            break;
        case SPEC_OH: {
            ochi_hubble_questions(d, w, s.dir);
            const OchiHubbleForm o = w.ochi_hubble();
            v = {w.hs, w.period, o.lambda1, s.dir * plat::fm::rad_to_deg_f, o.hs2, o.tp2, o.lambda2,
                 o.dir2 * plat::fm::rad_to_deg_f};
            items = {"SIGNIFICANT WAVE 1", "PEAK PERIOD 1", "LAMBDA 1", "WAVE DIR 1",
                     "SIGNIFICANT WAVE 2", "PEAK PERIOD 2", "LAMBDA 2", "WAVE DIR 2"};
            break;
        }
        case SPEC_NUM:
            numerical_spectrum(d);
            return true;
        default:
            break;
    }
    if (!items.empty() && !d.group(v, items)) return false;

    // V5: the direction (Ochi-Hubble has asked its own).
    if (type != SPEC_OH) {
        float deg = s.dir * plat::fm::rad_to_deg_f;
        if (d.ask_until("Wave direction (deg)", -360.0f, 360.0f, deg) == 0) s.dir = deg * plat::fm::deg_to_rad_f;
    }
    // V6: the spreading.
    const std::vector<std::string> sc{fio::format("(A,I2,A)", "Short-crested representation (COS^", s.n, ")"),
                                      "     0 => Long crested waves"};
    dialogue::WRTEXT(1, 1, 2, sc);
    (void)d.ask("Short-crested representation", 0.0f, 100.0f, s.n);
    // V7: the sea state with the swell as it was.
    s.type = type;
    set_sea_state(s);
    const std::array<float, 8> g{s.dir * plat::fm::rad_to_deg_f, static_cast<float>(s.n), 0, 0, 0, 0, 0, 0};
    return d.group(g, {"WAVE DIRECTION", "SHORT-CRESTED PARAMETER"});
}

bool swell_dialogue(EnvDialogue& d) {
    SeaState s = get_wave_parameters();
    const std::vector<std::string> l{"SWELL  : Gauss distribution in frequency-domain", "",
                                     value_line("HSS   = ", s.hss, "F7.2", " m   (Swell height)"),
                                     value_line("TPS   = ", s.tps, "F7.2", " s   (Peak period)"),
                                     value_line("SIGS  = ", s.sigs, "F6.2", " s   (Standard deviation of TPS)"),
                                     value_line("DIR   = ", s.sdir * plat::fm::rad_to_deg_f, "F7.2", " deg ")};
    dialogue::WRTEXT(1, 1, 6, l);
    (void)d.ask("Significant swell height (m)", 0.0f, 100.0f, s.hss);
    (void)d.ask("Peak period of swell (s)", 0.0f, 100.0f, s.tps);
    // Asked once: a deviation the swell spectrum cannot take (not below the
    // peak period) is refused where the spectrum is formed.
    s.sigs = 0.1f * s.tps;
    (void)d.ask("Standard dev. in period (s)", 0.0f, 10.0f, s.sigs);
    float deg = s.sdir * plat::fm::rad_to_deg_f;
    if (d.ask("Swell direction (deg)", -360.0f, 360.0f, deg) == 0) s.sdir = deg * plat::fm::deg_to_rad_f;
    set_sea_state(s);
    const std::array<float, 8> v{s.hss, s.tps, s.sigs, s.sdir * plat::fm::rad_to_deg_f, 0, 0, 0, 0};
    return d.group(v, {"SIGN SWELL HEIGHT", "SWELL PEAK PERIOD", "STANDARD DEVIATION IN PERIOD", "SWELL DIRECTION"});
}


}  // namespace environment::detail
