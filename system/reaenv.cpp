// REAENV: reads the next record of a long-term simulation's environment file
// and makes it the present environment, reporting malformed records.
#include "system/reaenv.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/decode.hpp"
#include "dialogue/macro.hpp"
#include "dialogue/questions.hpp"
#include "dialogue/vornpar.hpp"
#include "model/curdat.hpp"
#include "environment/defenv.hpp"
#include "environment/seastate.hpp"
#include "environment/wave_kinds.hpp"
#include "environment/wavepar.hpp"
#include "frame/dvkerr.hpp"
#include "files/filadm.hpp"
#include "files/ltssav.hpp"
#include "frame/geom.hpp"
#include "frame/numutil.hpp"
#include "frame/pgexit.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "platform/ftext.hpp"
#include "system/systm_services.hpp"
#include "model/run.hpp"

namespace sysdef {

namespace fio = plat::fio;
namespace vp = dialogue::vp;
namespace fm = plat::fm;

namespace {

ReaenvState R;
const bool R_kept = model::keep_for_run(R);

constexpr int LLINE = 400;        // characters of a line of the file
constexpr int MXROWS = 499;       // frequency rows of a spectrum
constexpr int MXDIRS = 36;        // directions of a spectrum
constexpr float TWO_PI = 2.0f * fm::pi_f;

// The dialogue words of the call.
struct Words {
    int maclev = 0, macin = 0, macout = 0, termout = 6;
};
Words W;
const bool W_kept = model::keep_for_run(W);

bool is_comment(const std::string& line) { return !line.empty() && line[0] == '\''; }

// A number beyond the range of reals is read as an infinite value; a record
// holding one is a read failure, as one whose numbers cannot be read.
template <class R>
bool all_finite(const R& values) {
    return std::all_of(std::begin(values), std::end(values), [](float x) { return std::isfinite(x); });
}

// The line without its leading blanks, in LLINE characters.
std::string left_adjusted(std::string_view s) {
    const auto b = s.find_first_not_of(' ');
    return plat::pad(b == std::string_view::npos ? std::string_view() : s.substr(b), LLINE);
}

// One line of the file, LLINE characters.  Returns the I/O status.
int read_line(int lfu, std::string& line) {
    std::string raw;
    const int ios = fio::read_record(lfu, raw);
    line = plat::pad(raw, LLINE);
    return ios;
}

// The next line that is no comment, left-adjusted.
int next_significant(int lfu, std::string& line) {
    for (;;) {
        const int ios = read_line(lfu, line);
        if (ios != 0) return ios;
        line = left_adjusted(line);
        if (!is_comment(line)) return 0;
    }
}

// The first line of the next record: the next significant line that is not
// blank, so that blank lines at the end of a file are no record.
int next_record_line(int lfu, std::string& line) {
    for (;;) {
        const int ios = next_significant(lfu, line);
        if (ios != 0 || !plat::is_blank(line)) return ios;
    }
}

void close_file(int lfu) {
    std::string name(72, ' ');
    int iftyp = 1, nrec = 0, e = 0;
    files::FILADM(files::FILADM_CLOSE, files::FILE_ENVIRONMENT, lfu, 0, name, iftyp, nrec, W.termout, e);
}

// The end of a run whose environment file cannot be used: one line on
// standard error saying why, then its own exit code.
[[noreturn]] void malformed_end(std::string_view why = "is malformed") {
    fio::write(0, "(3A,I2,A)", "DORVAK: the environment file ", why, " (exit code", EXIT_ENVIRONMENT_FILE, ")");
    frame::PGEXIT(EXIT_ENVIRONMENT_FILE);
}

// A read failure ends the run: the number of records read completely, the
// file closed, the two error lines.  BEGUN: a record was begun in this call.
// IOS: the read status where the file may end (before a record's first
// line); the end of the file there is the normal end of the simulation (exit
// code 0) once a record has been read.  A file that ends before its first
// record holds nothing to simulate, and anything else is a malformed file:
// both end the run with EXIT_ENVIRONMENT_FILE.
[[noreturn]] void read_failure(int lfu, bool begun, int ios = -1) {
    if (begun) R.nrec = std::max(R.nrec - 1, 0);
    const int u = W.termout;
    const bool at_end = ios == fio::IOS_END;
    const bool empty = at_end && R.nrec == 0;
    if (empty) {
        const std::string lines[] = {"The environment file holds no record:",
                                     "the long-term simulation has nothing to compute."};
        frame::DVKERR("REAENV", std::nullopt, lines, 1, u);
    }
    fio::write(u, "(A)", "");
    fio::write(u, "(7X,I8,A,I4)", R.nrec, " records read from file unit", lfu);
    close_file(lfu);
    fio::write(u, "(A)", "");
    frame::error_banner(u, frame::Banner::plain_mixed, "", {.indent = 5},
                        " in reading from file containing environmental data ***");
    frame::report_record(u, fio::format("(5X,A)", "Program terminated in routine ** REAENV **"));
    if (empty) malformed_end("holds no record");
    if (at_end) frame::PGEXIT(0);
    malformed_end();
}

// A value of a record and the range that the environment dialogue (DEFINE
// ENVIRONMENT) accepts for it, under the name of its question there.
struct Accepted {
    std::string_view question;
    float value, lo, hi;
};

std::string trimmed(std::string_view fmt, float v) { return std::string(plat::trim_both(fio::format(fmt, v))); }

// A record holding a value that the environment dialogue would refuse is
// refused, before anything of it is applied: the run ends as for a record
// that cannot be read, with the states before it kept.  Such a value is
// most often a number of the next record, taken because this one was cut
// short (a year as a wave period, a day as a current speed): numbers may
// continue over lines, so only the value shows it.
void check_accepted(int lfu, std::initializer_list<Accepted> values) {
    for (const Accepted& a : values) {
        if (a.value >= a.lo && a.value <= a.hi) continue;
        const std::string lines[] = {
            fio::format("(A,I6,A)", "Record", R.nrec, " of the environment file is refused:"),
            std::string(a.question) + " " + trimmed("(G13.6)", a.value) + " lies outside " +
                trimmed("(F12.1)", a.lo) + " to " + trimmed("(F12.1)", a.hi),
            "(DEFINE ENVIRONMENT's range; a cut record takes the next record's numbers)"};
        frame::DVKERR("REAENV", std::nullopt, lines, 1, W.termout);
        read_failure(lfu, true);
    }
}

// An answer of a keyword record that the environment dialogue refuses (a
// swell height below 0, a period that is no number...) refuses the record,
// as a numeric record's value outside a question's range does: the record
// is named and the run ends, the states before it kept.  What the record's
// earlier answers had changed is put back (BEFORE): nothing of a refused
// record stays.
[[noreturn]] void refused_answer(int lfu, std::string_view question, std::string_view answer,
                                 const environment::DefinedEnvironment& before) {
    dialogue::set_feed_refusal(0, {});
    environment::restore_environment(before);
    const std::string lines[] = {
        fio::format("(A,I6,A)", "Record", R.nrec, " of the environment file is refused:"),
        std::string(question) + " " + std::string(answer) + " is not accepted",
        "(DEFINE ENVIRONMENT refuses this answer of the keyword record)"};
    frame::DVKERR("REAENV", std::nullopt, lines, 1, W.termout);
    read_failure(lfu, true);
}

// The ranges of the wind and current questions of the environment dialogue.
constexpr float MAX_WIND = 500.0f, MAX_CURRENT = 10.0f, MAX_DIR = 360.0f;
// ... and of its wave questions: height and the kind's period (the file's
// peak period divided by the kind's file ratio).
constexpr float MAX_HS = 100.0f, MAX_PERIOD = 100.0f;

// A header of a POSITION record that is not where it must be.
[[noreturn]] void header_error(int number, std::string_view text) {
    const int u = W.termout;
    fio::write(u, "(A)", "");
    frame::error_banner(u, frame::Banner::plain_open, {}, {.indent = 8},
                        fio::format("(A,I5)", " in reading spectrum record No.", R.nrec));
    frame::DVKERR("REAENV", number, text, 1, u);
    malformed_end();
}

std::vector<std::string> items_of(std::string_view text, int& nit) {
    auto items = dialogue::blank_items(60, 20);
    int n = static_cast<int>(text.size());
    dialogue::VORNITM(text, n, items, nit, 60);
    return items;
}

// The number of an item; VALUE stays as it was when the item is no number.
void decode_item(const std::string& item, float& value) {
    float r = 0.0f;
    int iv = 0, ierr = 0;
    dialogue::VORNNUM(r, iv, std::string_view(item), 20, ierr);
    if (ierr == 0) value = r;
}

void offer(const std::vector<float>& values, const std::vector<std::string>& texts, int& status) {
    std::vector<std::string> t;
    t.reserve(texts.size());
    for (const auto& s : texts) t.push_back(plat::pad(s, 64));
    files::LTS_PICK(values, t, status);
}

void store_error() {
    frame::DVKERR("REAENV", 1, "LTS: Too many values to be saved", 1, W.termout);
}

float to_deg(float rad) { return rad * 180.0f / fm::pi_f; }

// The spectrum of N frequency rows (row 2, the zero frequency, to row N + 1)
// and M directions, resampled at max(100, N) equidistant frequencies up to
// the last one, becomes the wave spectrum.  A value that overflowed in the
// conversion to rad/s or in the interpolation is a read failure of the record.
void hand_on_spectrum(int lfu, int n, int m) {
    for (int j = 0; j <= m; ++j) R.spec(2, j) = 0.0f;
    const int nout = std::max(100, n);
    const float step = R.spec(n + 1, 0) / static_cast<float>(nout);
    R.out = plat::Array2<float>(plat::Bounds{0, nout}, plat::Bounds{0, m});
    for (int j = 1; j <= m; ++j) R.out(0, j) = R.spec(1, j);
    const long ld = R.spec.extent(1);
    const auto& spec = R.spec;
    const auto xtab = spec.span_at(static_cast<std::size_t>(n), 2, 0);
    const auto table = spec.span_at(static_cast<std::size_t>((m - 1) * ld + n), 2, 1);
    std::vector<float> row(static_cast<std::size_t>(m)), slope(static_cast<std::size_t>(m));
    int k = 1;
    for (int i = 1; i <= nout; ++i) {
        const float f = static_cast<float>(i) * step;
        R.out(i, 0) = f;
        frame::INTRW2(f, xtab, table, n, k, row, slope, static_cast<int>(ld));
        for (int j = 1; j <= m; ++j) R.out(i, j) = row[static_cast<std::size_t>(j - 1)];
    }
    if (!all_finite(R.out.all())) read_failure(lfu, true);
    environment::SET_WAVESPECTRUM(R.out);
}

// ---------------------------------------------------------------- keyword record

void keyword_record(int lfu, const std::string& line, int& extvalid) {
    // The answers go to the dialogue as a macro file on the next level: one
    // must be left.
    const int maxlev = std::min(dialogue::VORNGET(vp::MAXLEV), dialogue::MAX_MACRO_LEVELS);
    if (W.maclev >= maxlev) {
        const std::string lines[] = {
            fio::format("(A,I6,A)", "Keyword record", R.nrec + 1, " of the environment file is not applied:"),
            fio::format("(A,I2,A)", "all", maxlev, " macro levels are in use. Give the command again from a lower level.")};
        frame::DVKERR("REAENV", std::nullopt, lines, 1, W.termout);
        (void)fio::backspace(lfu);   // the record is read again at the next call
        return;
    }
    R.nrec += 1;
    float t[5] = {0, 0, 0, 0, 0};
    if (fio::read_str(line, "*", t[0], t[1], t[2], t[3], t[4]) != 0 || !all_finite(t)) read_failure(lfu, true);
    std::copy(std::begin(t), std::end(t), std::begin(R.time));

    int st = 0;
    offer({t[0], t[1], t[2], t[3], t[4]},
          {"TIME1 on ENVFIL", "TIME2 on ENVFIL", "TIME3 on ENVFIL", "TIME4 on ENVFIL", "TIME5 on ENVFIL"}, st);
    if (st != 0) {
        store_error();
        return;
    }

    int nit = 0;
    const auto items = items_of(line, nit);
    const int unit = dialogue::VORNGET(vp::MACUNIT) + W.maclev;
    if (fio::open({.unit = unit, .status = "SCRATCH"}) != 0) read_failure(lfu, false);
    for (int k = 6; k <= nit; ++k) fio::write(unit, "(1X,A)", items[static_cast<std::size_t>(k - 1)]);
    fio::write(unit, "(A)", " 0");
    // The feed is read from its start: one that cannot be rewound is a read
    // failure like one that cannot be opened.
    if (fio::rewind(unit) != 0) read_failure(lfu, false);

    int level = W.maclev + 1;
    auto& mac = dialogue::VORNMAC;
    const auto li = static_cast<std::size_t>(level - 1);
    mac.remaining[li] = 1;
    mac.total[li] = 1;
    mac.name[li] = "ENVFIL";
    dialogue::VORNSET(vp::MACLEV, level);
    dialogue::VORNSET(vp::MACIN, 1);
    dialogue::VORNSET(vp::MACOUT, 0);

    // The record's answers are fed from the prepared file.  An answer there
    // that a question refuses refuses the record (refused_answer); a
    // question that fails otherwise is reported by the dialogue, and the
    // reader goes on with its next record.
    const environment::DefinedEnvironment before = environment::defined_environment();
    dialogue::set_feed_refusal(level, [lfu, &before](std::string_view question, std::string_view answer) {
        refused_answer(lfu, question, answer, before);
    });
    (void)svc_define_environment(extvalid, {1, W.maclev, W.macin, W.macout});
    dialogue::set_feed_refusal(level, {});

    dialogue::VORNSET(vp::MACLEV, W.maclev);
    dialogue::VORNSET(vp::MACIN, W.macin);
    dialogue::VORNSET(vp::MACOUT, W.macout);
    (void)fio::close(unit, "DELETE");
}

// ---------------------------------------------------------------- numeric record

void numeric_record(int lfu, int& extvalid) {
    if (fio::backspace(lfu) != 0) read_failure(lfu, false);
    {
        int ifile = 0, iresu = 0, ist = 0;
        int iaux[2] = {0, 0};
        // The kinds the file offers, in the table's order; an answer that
        // takes none of them gives JONSWAP.
        std::vector<std::string> opts;
        std::vector<int> kinds;
        int isel = 0;
        for (const environment::SpectrumKindRow& k : environment::SPECTRUM_KINDS) {
            if (k.file_option.empty()) continue;
            opts.emplace_back(k.file_option);
            kinds.push_back(k.kind);
            if (k.file_preset) isel = static_cast<int>(opts.size());
        }
        dialogue::MENU(ifile, iresu, iaux, "SPECTRUM TYPE", static_cast<int>(opts.size()), opts, dialogue::MENU_PLAIN,
                       isel, ist);
        R.spectype = isel >= 1 && isel <= static_cast<int>(kinds.size()) ? kinds[static_cast<std::size_t>(isel - 1)]
                                                                         : environment::SPEC_JONSWAP;
    }
    R.nrec += 1;
    std::array<float, 12> v{};
    if (fio::read(lfu, "*", v) != 0 || !all_finite(v)) read_failure(lfu, true);
    const environment::SpectrumKindRow& kind = *environment::spectrum_kind(R.spectype);
    const float max_tp = MAX_PERIOD * kind.file_ratio;
    check_accepted(lfu, {{"Mean wind speed (m/s)", v[5], 0.0f, MAX_WIND},
                         {"Wind direction (deg)", v[6], -MAX_DIR, MAX_DIR},
                         {"Significant wave height (m)", v[7], 0.0f, MAX_HS},
                         {"Peak period (s)", v[8], 0.0f, max_tp},
                         {"Wave direction (deg)", v[9], -MAX_DIR, MAX_DIR},
                         {"Current speed (m/s)", v[10], 0.0f, MAX_CURRENT},
                         {"Current direction (deg)", v[11], -MAX_DIR, MAX_DIR}});
    std::copy(v.begin(), v.begin() + 5, std::begin(R.time));
    R.winspd = v[5];
    R.windir = frame::ANG2PI(v[6] * fm::pi_f / 180.0f);
    R.hs = v[7];
    R.tp = v[8];
    R.wavdir = frame::ANG2PI(v[9] * fm::pi_f / 180.0f);
    const float curdir = frame::ANG2PI(v[11] * fm::pi_f / 180.0f);

    model::CURDAT.CURSPD = v[10];
    model::CURDAT.CURDRN = curdir;
    model::WINDAT.WINSPD = R.winspd;
    model::WINDAT.WINDRN = R.windir;

    // The height and the kind's period; what the kind takes of its form from
    // them (JONSWAP's gamma), its other form values as the sea state holds them.
    environment::WaveShape shape = environment::get_wave_parameters().shape;
    shape.hs = R.hs;
    shape.period = R.tp / kind.file_ratio;
    if (kind.file_form != nullptr) kind.file_form(shape);
    environment::set_wave_parameters(environment::WaveItems{.type = R.spectype, .shape = shape, .dir = R.wavdir});
    extvalid = 0;

    int st = 0;
    offer({v[0], v[1], v[2], v[3], v[4], R.winspd, to_deg(R.windir), R.hs, R.tp, to_deg(R.wavdir), v[10],
           to_deg(curdir)},
          {"TIME1 on ENVFIL", "TIME2 on ENVFIL", "TIME3 on ENVFIL", "TIME4 on ENVFIL", "TIME5 on ENVFIL",
           "Wind speed (m/s)", "Wind propagation direction from global X1 dir. (deg)", "Sign. wave height (m)",
           "Peak wave period (s)", "Wave propagation direction from global X1 dir. (deg)", "Current speed (m/s)",
           "Current propagation direction from global X1 dir. (deg)"},
          st);
    if (st != 0) store_error();
}

// ---------------------------------------------------------------- POSITION record

// The header line holding KEY: the first line read for the record may be
// passed over, any later one is error NUMBER.  FIRST: the record's first
// header, before which the file may end (after comment lines at most): the
// file then holds no further record.
std::string find_header(int lfu, std::string_view key, int number, std::string_view text, bool first = false) {
    std::string line;
    bool significant = false;
    for (int nread = 1;; ++nread) {
        if (const int ios = read_line(lfu, line); ios != 0) read_failure(lfu, true, first && !significant ? ios : -1);
        line = left_adjusted(line);
        if (is_comment(line)) continue;
        significant = true;
        if (line.find(key) != std::string::npos) return line;
        if (nread > 1) header_error(number, text);
    }
}

// The text after the line's first colon, at most N characters.
std::string after_colon(const std::string& line, std::size_t n) {
    const auto c = line.find(':');
    if (c == std::string::npos) return std::string();
    return line.substr(c + 1, n);
}

void position_record(int lfu, int& extvalid) {
    R.nrec += 1;
    int nit = 0;

    // "Year": the four times.
    {
        const auto line = find_header(lfu, "Year", 2, "'Year' not found in input file", true);
        const auto items = items_of(after_colon(line, 200), nit);
        if (nit >= 4) {
            for (int k = 0; k < 4; ++k) decode_item(items[static_cast<std::size_t>(k)], R.time[k]);
            R.time[4] = 0.0f;
        }
    }
    // "Wind dir": wind from (deg) and speed; items 8 and 9 the current speed
    // and its direction of propagation in degrees, as every direction of the file.
    {
        const auto line = find_header(lfu, "Wind dir", 3, "'Wind dir' not found in input file");
        const auto items = items_of(after_colon(line, 200), nit);
        float speed = model::CURDAT.CURSPD, dir = to_deg(model::CURDAT.CURDRN);
        if (nit >= 9) {
            decode_item(items[7], speed);
            decode_item(items[8], dir);
            check_accepted(lfu, {{"Current speed (m/s)", speed, 0.0f, MAX_CURRENT},
                                 {"Current direction (deg)", dir, -MAX_DIR, MAX_DIR}});
        }
        float from = to_deg(R.windir) - 180.0f, winspd = R.winspd;
        if (nit >= 2) {
            decode_item(items[0], from);
            decode_item(items[1], winspd);
            check_accepted(lfu, {{"Mean wind speed (m/s)", winspd, 0.0f, MAX_WIND},
                                 {"Wind direction (deg)", from, -MAX_DIR, MAX_DIR}});
        }
        if (nit >= 9) {
            model::CURDAT.CURSPD = speed;
            model::CURDAT.CURDRN = frame::ANG2PI(dir * fm::pi_f / 180.0f);
        }
        if (nit >= 2) {
            R.windir = frame::ANG2PI((from + 180.0f) * fm::pi_f / 180.0f);
            R.winspd = winspd;
        }
        auto& w = model::WINDAT;
        w.WINSPD = R.winspd;
        w.WINHGT = 10.0f;
        w.WINDRN = R.windir;
        w.WINSPC = 'I';
    }
    // "fr / dir": the directions the waves come from.
    {
        std::string line;
        if (read_line(lfu, line) != 0) read_failure(lfu, true);
        const auto p = line.find("fr / dir");
        if (p == std::string::npos) header_error(4, "'fr / dir' not found in input file");
        const auto items = items_of(line.substr(p + 8, 250), nit);
        if (nit < 1 || nit > MXDIRS)
            header_error(5, fio::format("(A,I3,A,I3)", "Number of directions on 'fr / dir' line:", nit,
                                        ", must be 1 to", MXDIRS));
        R.ndir = nit;
        for (int j = 1; j <= nit; ++j) {
            float d = 0.0f;
            decode_item(items[static_cast<std::size_t>(j - 1)], d);
            R.spec(1, j) = frame::ANG2PI((d + 180.0f) * fm::pi_f / 180.0f);
        }
    }
    // The frequency rows, up to the next record, the end of the file, or a full table.
    const int m = R.ndir;
    int rows = 0;
    std::vector<float> v(static_cast<std::size_t>(m + 1));
    while (rows < MXROWS) {
        const int ios = fio::read(lfu, "*", v);
        if (ios == fio::IOS_END) {
            R.eof = true;
            close_file(lfu);
            break;
        }
        if (ios != 0) {
            (void)fio::backspace(lfu);
            break;
        }
        ++rows;
        R.spec(rows + 2, 0) = v[0] * TWO_PI;
        for (int j = 1; j <= m; ++j) R.spec(rows + 2, j) = v[static_cast<std::size_t>(j)] / TWO_PI;
    }
    hand_on_spectrum(lfu, rows + 1, m);
    extvalid = 0;

    int st = 0;
    offer({R.time[0], R.time[1], R.time[2], R.time[3], 0.0f, R.winspd, R.windir * plat::fm::rad_to_deg_f, model::CURDAT.CURSPD,
           model::CURDAT.CURDRN * plat::fm::rad_to_deg_f},
          {"TIME1 on ENVFIL", "TIME2 on ENVFIL", "TIME3 on ENVFIL", "TIME4 on ENVFIL", "TIME5 (dummy)",
           "Wind speed (m/s)", "Wind propagation direction (deg)", "Current speed (m/s)",
           "Current propagation direction from (deg)"},
          st);
}

// ---------------------------------------------------------------- STORM record

// One line of a STORM record; the file may end before the FIRST line of one.
template <class... A>
void storm_line(int lfu, bool first, A&... a) {
    std::string line;
    if (const int ios = next_significant(lfu, line); ios != 0) read_failure(lfu, true, first ? ios : -1);
    if (fio::read_str(line, "*", a...) != 0 || !(std::isfinite(a) && ...)) read_failure(lfu, true);
}

void storm_record(int lfu, int& extvalid) {
    R.nrec += 1;
    storm_line(lfu, true, R.lon, R.lat);
    storm_line(lfu, false, R.ana[0], R.ana[1], R.ana[2], R.ana[3]);
    storm_line(lfu, false, R.valid[0], R.valid[1], R.valid[2], R.valid[3]);
    storm_line(lfu, false, R.fchours);
    float curspd = 0.0f, curdir = 0.0f;
    storm_line(lfu, false, curspd, curdir);
    check_accepted(lfu, {{"Current speed (m/s)", curspd, 0.0f, MAX_CURRENT},
                         {"Current direction (deg)", curdir, -MAX_DIR, MAX_DIR}});
    model::CURDAT.CURSPD = curspd;
    model::CURDAT.CURDRN = frame::ANG2PI(curdir * fm::pi_f / 180.0f);
    float winspd = 0.0f, windir = 0.0f;
    storm_line(lfu, false, winspd, windir);
    check_accepted(lfu, {{"Mean wind speed (m/s)", winspd, 0.0f, MAX_WIND},
                         {"Wind direction (deg)", windir, -MAX_DIR, MAX_DIR}});
    R.winspd = winspd;
    R.windir = frame::ANG2PI(windir * fm::pi_f / 180.0f + fm::pi_f);
    auto& w = model::WINDAT;
    w.WINSPD = winspd;
    w.WINHGT = 10.0f;
    w.WINDRN = R.windir;
    w.WINSPC = 'I';

    // The direction row and the 36 frequency rows; a comment among the rows
    // starts the direction row again.
    R.ndir = MXDIRS;
    std::vector<float> v(MXDIRS + 1);
    for (bool done = false; !done;) {
        std::string line;
        if (next_significant(lfu, line) != 0) read_failure(lfu, true);
        if (fio::read_str(line, "*", v) != 0) read_failure(lfu, true);
        for (int j = 1; j <= MXDIRS; ++j)
            R.spec(1, j) = frame::ANG2PI(v[static_cast<std::size_t>(j)] * fm::pi_f / 180.0f + fm::pi_f);
        done = true;
        for (int r = 1; r <= MXDIRS; ++r) {
            if (r == 1 ? next_significant(lfu, line) != 0 : read_line(lfu, line) != 0) read_failure(lfu, true);
            line = left_adjusted(line);
            if (is_comment(line)) {
                done = false;
                break;
            }
            if (fio::read_str(line, "*", v) != 0) read_failure(lfu, true);
            R.spec(r + 2, 0) = v[0] * TWO_PI;
            for (int j = 1; j <= MXDIRS; ++j) R.spec(r + 2, j) = v[static_cast<std::size_t>(j)] / TWO_PI;
        }
    }
    hand_on_spectrum(lfu, MXDIRS + 1, MXDIRS);
    extvalid = 0;

    float wdir_from = std::fmod(windir, 360.0f);
    if (wdir_from < 0.0f) wdir_from += 360.0f;
    int st = 0;
    offer({R.lon, R.lat, R.ana[0], R.ana[1], R.ana[2], R.ana[3], R.valid[0], R.valid[1], R.valid[2], R.valid[3],
           R.fchours, curspd, to_deg(model::CURDAT.CURDRN), winspd, wdir_from},
          {"LON", "LAT", "YEAR_ANA", "MONTH_ANA", "DAY_ANA", "TIME_ANA", "YEAR_VALID", "MONTH_VALID", "DAY_VALID",
           "TIME_VALID", "FC_HOURS", "CURSPEED (m/s)", "CURDIR (deg) - going to", "WINSPEED (m/s)",
           "WINDIR(deg) - coming from"},
          st);
}

}  // namespace

const ReaenvState& reaenv_state() { return R; }


void REAENV(int lfu, int& extvalid) {
    {
        int iwait = 0, idisp = 0, ifile = 0, iresu = 0, ibatch = 0, termin = 0;
        int iaux[2] = {0, 0};
        dialogue::VORNGTA(iwait, idisp, ifile, iresu, iaux, ibatch, W.maclev, W.macin, W.macout, termin, W.termout);
    }
    // A POSITION file whose last record met the end of the file: the run is over.
    if (R.eof) {
        close_file(lfu);
        frame::PGEXIT(0);
    }

    std::string line;
    if (R.first) {
        if (const int ios = next_record_line(lfu, line); ios != 0) read_failure(lfu, false, ios);
        dialogue::VORNUPC(line);
        R.first = false;
        if (line.starts_with("POSITION")) {
            R.position = true;
        } else if (line.starts_with("STORM")) {
            R.storm = true;
            R.ndir = MXDIRS;
        }
    } else if (!R.position && !R.storm) {
        if (const int ios = next_record_line(lfu, line); ios != 0) read_failure(lfu, false, ios);
        dialogue::VORNUPC(line);
    }

    if (R.position) return position_record(lfu, extvalid);
    if (R.storm) return storm_record(lfu, extvalid);
    const bool keyword = line.find("WI") != std::string::npos || line.find("CU") != std::string::npos ||
                         line.find("WA") != std::string::npos || line.find("SW") != std::string::npos;
    if (keyword) keyword_record(lfu, line, extvalid);
    else numeric_record(lfu, extvalid);
}

}  // namespace sysdef
