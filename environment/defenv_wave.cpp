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
#include "environment/wave_kinds.hpp"
#include "environment/wavepar.hpp"
#include "frame/pgexit.hpp"
#include "frame/dvkerr.hpp"
#include "frame/files.hpp"
#include "frame/geom.hpp"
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

// The dialogue's own last answers to the values that a kind offers so
// (SPECTRUM_KINDS: Offered::last), before any answer the question's first value.
struct LastAnswers {
    std::array<float, kSeaValues> value{};
    LastAnswers() {
        for (const SpectrumKindRow& k : SPECTRUM_KINDS)
            for (const Question& q : k.asks)
                if (q.offered == Offered::last) value[static_cast<std::size_t>(q.value)] = q.first;
    }
    float& operator[](SeaValue v) { return value[static_cast<std::size_t>(v)]; }
};
LastAnswers g_last;
const bool g_last_kept = model::keep_for_run(g_last);

constexpr int kSpecUnit = 17;      // unit of the numerical spectrum file
constexpr int kInRows = 501, kInCols = 26;

std::string value_line(std::string_view before, float v, std::string_view field, std::string_view after) {
    return fio::format("(A," + std::string(field) + ",A)", before, v, after);
}

// ------------------------------------------------------------ V2: the present wave definition

// One line of the kind's parameters, its value in the line's own field.
std::string shown_line(const SeaState& s, const ValueLine& l) {
    const std::string f = "(A," + std::string(l.field) + ",A)";
    if (is_count(l.value)) return fio::format(f, l.before, sea_count(l.value), l.after);
    return fio::format(f, l.before, sea_value(s, l.value), l.after);
}

void show_wave(const SeaState& s) {
    std::vector<std::string> l;
    if (const SpectrumKindRow* k = spectrum_kind(s.type)) {
        l = {std::string(k->shown), ""};
        for (const ValueLine& v : k->shows) l.push_back(shown_line(s, v));
    } else {
        l = {fio::format("(A,I0)", "WAVE    : Unknown spectrum type ", s.type), ""};
    }
    l.push_back(fio::format("(A,I2,A)", "          Short-crested representation : COS^(", s.n, ")"));
    dialogue::WRTEXT(1, 1, static_cast<int>(l.size()), l);
}

// The kind's answer offered: its name, 7 blanks for a number that names no kind.
std::string_view type_name(int type) {
    const SpectrumKindRow* k = spectrum_kind(type);
    return k != nullptr ? k->name : "       ";
}

// The kind whose key starts the answer A (upper case), or nullptr.
const SpectrumKindRow* match_type(std::string_view a) {
    for (const SpectrumKindRow& k : SPECTRUM_KINDS)
        if (a.substr(0, k.key.size()) == k.key) return &k;
    return nullptr;
}

// "Wave spectrum (PM-1, PM-2, JO, DPS, OH or NUM)": the kinds' keys in the table's order.
std::string type_question() {
    std::string q = "Wave spectrum (";
    for (std::size_t i = 0; i < SPECTRUM_KINDS.size(); ++i) {
        if (i > 0) q += i + 1 == SPECTRUM_KINDS.size() ? " or " : ", ";
        q += SPECTRUM_KINDS[i].key;
    }
    return q + ")";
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
    std::string name = plat::pad("numspe.dat", 80);
    int st = 0;
    // The answer takes the whole line; a name longer than a file name, or
    // with a control character, is asked again (a batch run ends at it;
    // without a main program to end it, nothing is read).
    dialogue::FILEIN(dialogue::ASKW.ifile, dialogue::ASKW.iresu, dialogue::ASKW.iaux, question, 80,
                     frame::MAX_FILE_NAME, name, st);
    if (st < 0 && dialogue::batch()) return;
    int n = static_cast<int>(name.size()), len = 0;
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
    for (int j = 2; j <= nd + 1; ++j) in(1, j) = frame::DEGRAD(in(1, j));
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

// The value question Q offers for the sea S.
float offered(const Question& q, const SeaState& s) {
    switch (q.offered) {
        case Offered::present: return stored_value(s, q.value);
        case Offered::last: return g_last[q.value];
        case Offered::fixed: return q.first;
        case Offered::estimate: return GAMJON(s.shape.hs, s.shape.period);
    }
    return 0.0f;
}

// V4: the kind's questions, in its order, each answer stored in S as it is
// given (a direction asked in degrees and stored only when a new one was
// given); then what the kind derives from them.
void kind_questions(EnvDialogue& d, const SpectrumKindRow& k, SeaState& s) {
    for (const Question& q : k.asks) {
        float x = offered(q, s);
        if (is_angle(q.value)) {
            float deg = x * plat::fm::rad_to_deg_f;
            const int st = q.asked == Asked::until ? d.ask_until(q.text, q.lo, q.hi, deg) : d.ask(q.text, q.lo, q.hi, deg);
            if (st == 0) x = frame::DEGRAD(deg);
        } else {
            (void)(q.asked == Asked::until ? d.ask_until(q.text, q.lo, q.hi, x) : d.ask(q.text, q.lo, q.hi, x));
        }
        store_value(s, q.value, x);
        if (q.offered == Offered::last) g_last[q.value] = x;
    }
    if (k.complete != nullptr) k.complete(s.shape);
}

}  // namespace

bool wave_dialogue(EnvDialogue& d) {
    SeaState s = get_wave_parameters();
    show_wave(s);

    // V3: the spectrum type.
    int type = s.type;
    const std::string question = type_question();
    for (;;) {
        std::string ans = plat::pad(type_name(s.type), 16);
        const int st = d.ask_text(question, ans);
        dialogue::VORNUPC(ans);
        if (const SpectrumKindRow* m = match_type(ans)) {
            type = m->kind;
            if (st != 10) d.ivalid = 0;
            break;
        }
        if (st == 10) break;
        if (d.refuse_in_batch(question)) return false;
    }

    // V4: the kind's parameters.
    const SpectrumKindRow* kind = spectrum_kind(type);
    if (kind != nullptr && kind->tabulated) {
        numerical_spectrum(d);
        return true;
    }
    if (kind != nullptr) {
        kind_questions(d, *kind, s);
        std::array<float, 8> v{};
        std::vector<std::string> items;
        for (const GroupItem& g : kind->group) {
            v[items.size()] = sea_value(s, g.value);
            items.emplace_back(g.text);
        }
        if (!items.empty() && !d.group(v, items)) return false;
    }

    // V5: the direction, unless the kind has asked it among its own.
    if (kind == nullptr || !asks_for(*kind, SeaValue::dir)) {
        float deg = s.dir * plat::fm::rad_to_deg_f;
        // Turned into radians as the heading is, so that a sea along the
        // heading has the relative direction 0 exactly.
        if (d.ask_until("Wave direction (deg)", -360.0f, 360.0f, deg) == 0) s.dir = frame::DEGRAD(deg);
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
    if (d.ask("Swell direction (deg)", -360.0f, 360.0f, deg) == 0) s.sdir = frame::DEGRAD(deg);
    set_sea_state(s);
    const std::array<float, 8> v{s.hss, s.tps, s.sigs, s.sdir * plat::fm::rad_to_deg_f, 0, 0, 0, 0};
    return d.group(v, {"SIGN SWELL HEIGHT", "SWELL PEAK PERIOD", "STANDARD DEVIATION IN PERIOD", "SWELL DIRECTION"});
}


}  // namespace environment::detail
