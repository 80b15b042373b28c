// DEFENV, the environment definition dialogue for wind, current, waves and
// swell, with its macro feed-back hooks (MACFEED, MACBACK).
#include "environment/defenv.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "dialogue/decode.hpp"
#include "dialogue/ask.hpp"
#include "dialogue/exitcodes.hpp"
#include "dialogue/questions.hpp"
#include "dialogue/vornpar.hpp"
#include "platform/fmath.hpp"
#include "model/curdat.hpp"
#include "environment/defenv_detail.hpp"
#include "environment/gust.hpp"
#include "frame/dvkerr.hpp"
#include "frame/pgexit.hpp"
#include "files/ltssav.hpp"
#include "frame/prtcom.hpp"
#include "platform/fio.hpp"
#include "platform/ftext.hpp"
#include "model/run.hpp"

namespace environment {

namespace fio = plat::fio;
using detail::EnvDialogue;

namespace {

// What the environment menu keeps from one call to the next.
struct DefenvState {
    std::array<int, 3> caller{0, 0, 0};  // the caller's VORNPAR words 8, 11 and 12 of the last fed call
};
// Filled by DEFENV when a fed call starts; MACFEED, MACBACK and EnvDialogue::group read it. A call
// that is not fed leaves the words of the last fed one in place.
DefenvState g_defenv;
const bool g_defenv_kept = model::keep_for_run(g_defenv);

// The format needs three fields: text, number, text. With "(A,F7.2,A)" a value of 12.5 comes out
// right-aligned in seven columns, as "  12.50".
std::string line(std::string_view fmt, std::string_view before, float v, std::string_view after) {
    return fio::format(fmt, before, v, after);
}

// ------------------------------------------------------------ wind

std::string_view wind_name(char code) {
    // An unknown code gives an empty name, so the display also works before a valid kind has been
    // chosen.
    const GustKindRow* k = gust_kind_named(code);
    return k != nullptr ? k->name : "";
}

void show_wind() {
    const auto& w = model::WINDAT;
    std::vector<std::string> l;
    l.push_back("WIND:  Spectrum type........... : " + std::string(wind_name(w.WINSPC)));
    l.push_back(line("(A,F7.2,A)", "       Mean speed ............. : ", w.WINSPD, " m/s"));
    l.push_back(line("(A,F7.1,A)", "       Heightion .............. : ", w.WINHGT, " m"));
    l.push_back(line("(A,F7.2,A)", "       Direction .............. : ", w.WINDRN * plat::fm::rad_to_deg_f, " deg."));
    // The rows after the first four come from the kind's table entry, each naming a WINDAT member
    // through a member pointer. A code without an entry shows just the four common rows.
    if (const GustKindRow* k = gust_kind(w.WINSPC))
        for (const GustValue& v : k->values)
            l.push_back(line("(A," + std::string(v.shown_field) + ",A)", v.shown, w.*v.value, v.shown_after));
    dialogue::WRTEXT(1, 1, static_cast<int>(l.size()), l);
}

// "Spectrum types:  D = Davenport" and the other kinds under it.
std::vector<std::string> gust_types() {
    std::vector<std::string> l;
    // The heading is 17 characters long, so the later rows start with 17 blanks to line up under
    // the first code.
    for (const GustKindRow& k : GUST_KINDS)
        l.push_back((l.empty() ? "Spectrum types:  " : std::string(17, ' ')) + k.code + " = " + std::string(k.name));
    return l;
}

// "Choose type (D, H, I or A)": the kinds' codes.
std::string gust_question() {
    std::string q = "Choose type (";
    for (std::size_t i = 0; i < GUST_KINDS.size(); ++i) {
        // With four kinds, the second and third codes are preceded by a comma and the last one by
        // " or ".
        if (i > 0) q += i + 1 == GUST_KINDS.size() ? " or " : ", ";
        q += GUST_KINDS[i].code;
    }
    return q + ")";
}

// Answers go straight into WINDAT, so those already taken stay there when this returns early.
// False tells DEFENV to leave its menu loop.
bool wind_dialogue(EnvDialogue& d) {
    auto& w = model::WINDAT;
    const std::string question = gust_question();
    show_wind();
    // The spectrum code, asked until it is one of D, H, I (or N) and A.
    char dflt = w.WINSPC;
    for (;;) {
        // Starting at -1 forces the first pass. This inner loop repeats a question that failed;
        // the outer one repeats it when the answer names no known kind.
        int st = -1;
        while (st < 0 && !d.batch_failed) {
            const std::vector<std::string> types = gust_types();
            dialogue::WRTEXT(1, 1, static_cast<int>(types.size()), types);
            std::string ans = plat::pad(std::string(1, dflt), 16);
            // Word NWCK is 4 for this one question only. It is put back before anything else is
            // asked, so the later questions run under the former setting.
            int ident = dialogue::VORNGET(dialogue::vp::NWCK);
            dialogue::VORNSET(dialogue::vp::NWCK, 4);
            st = d.ask_text(question, ans);
            dialogue::VORNSET(dialogue::vp::NWCK, ident);
            const std::string_view t = plat::trim(ans);
            // A blank answer becomes a space, which keeps the t[0] access off an empty string and
            // sends the blank through the same lookup as a typed letter.
            w.WINSPC = t.empty() ? ' ' : t[0];
        }
        if (d.batch_failed) return false;
        std::string c(1, w.WINSPC);
        dialogue::VORNUPC(c);
        const GustKindRow* named = gust_kind_named(c[0]);
        // The table's own code replaces the typed letter, so an alternative letter is stored as
        // the code of the kind it was matched to.
        w.WINSPC = named != nullptr ? named->code : c[0];
        if (named != nullptr) break;
        dialogue::WRTEXT(1, 1, " " + frame::banner_text(frame::Banner::plain, {}));
        if (d.refuse_in_batch(question)) return false;
        dflt = w.WINSPC;
    }
    (void)d.ask("Mean wind speed (m/s)", 0.0f, 500.0f, w.WINSPD);
    // Dereferenced without a test because the loop above is left only with a code taken from the
    // kind table.
    const GustKindRow& kind = *gust_kind(w.WINSPC);
    // The lowest height can depend on the mean speed, so the speed has to be asked first. Kinds
    // without such a function use 0.1 m.
    const float hlow = kind.lowest_height != nullptr ? kind.lowest_height(w.WINSPD) : 0.1f;
    (void)d.ask("Height (m)", hlow, 100000.0f, w.WINHGT);
    float deg = w.WINDRN * plat::fm::rad_to_deg_f;
    (void)d.ask("Wind direction (deg)", -360.0f, 360.0f, deg);
    // WINDRN is kept in radians. fmod keeps the sign of its argument, so -90 degrees is stored as
    // about -1.571 and not turned into 270 degrees.
    w.WINDRN = std::fmod(deg * plat::fm::deg_to_rad_f, 2.0f * plat::fm::pi_f);
    const std::array<float, 8> v{w.WINSPD, w.WINHGT, w.WINDRN * plat::fm::rad_to_deg_f, 0, 0, 0, 0, 0};
    if (!d.group(v, {"MEAN WIND SPEED", "REF HEIGHT", "WIND DIR"})) return false;
    // These values are asked after the group call and are therefore not among the numbers offered
    // to the long-term store.
    for (const GustValue& v : kind.values) (void)d.ask(v.question, v.lo, v.hi, w.*v.value);
    return true;
}

// ------------------------------------------------------------ current

bool current_dialogue(EnvDialogue& d) {
    auto& c = model::CURDAT;
    const std::vector<std::string> now{line("(A,F7.2,A)", "CURRENT    Speed     :", c.CURSPD, " m/s"),
                                       line("(A,F7.2,A)", "           Direction :", c.CURDRN * plat::fm::rad_to_deg_f, " deg.")};
    dialogue::WRTEXT(1, 1, 2, now);
    (void)d.ask("Current speed (m/s)", 0.0f, 10.0f, c.CURSPD);
    float deg = c.CURDRN * plat::fm::rad_to_deg_f;
    // Converted back only for a new answer, so an unchanged direction is not altered by rounding
    // on its way through degrees.
    if (d.ask("Current direction (deg)", -360.0f, 360.0f, deg) == 0) c.CURDRN = deg * plat::fm::deg_to_rad_f;

    const std::vector<std::string> help{"Data used to calc. current forces on mooring lines (char. and profile)",
                                        "NLCUR = 0 : No current ",
                                        "      = 1 : Constant current profile, Depth of current is dummy input",
                                        "      > 1 : Current may vary in depth and direction"};
    dialogue::WRTEXT(1, 1, 4, help);
    // Answered into a copy, because the old count is still needed to see whether it changed.
    int nl = c.NLCUR;
    (void)d.ask("Number of current depths, NLCUR: ", 0.0f, static_cast<float>(model::MXCUR), nl);
    // NLCUR bounds the depth loop below, so a count above MXCUR would index past the rows meant
    // for it.
    nl = std::clamp(nl, 0, model::MXCUR);  // the range check may be switched off
    // This result stands when no depths follow: going from 3 depths to 0 leaves 1, staying at 0
    // leaves 0. When depth questions follow, it is set to 1 regardless.
    c.ICURCH = nl != c.NLCUR ? 1 : 0;
    c.NLCUR = nl;
    const std::array<float, 8> v{c.CURSPD, c.CURDRN * plat::fm::rad_to_deg_f, 0, 0, 0, 0, 0, 0};
    if (!d.group(v, {"CURRENT SPEED", "CURRENT DIR"})) return false;
    // Without depths there is nothing more to ask; the depth rows keep their old contents.
    if (c.NLCUR == 0) return true;

    if (c.NLCUR > 1) {
        const std::vector<std::string> b1{"ZLEV is water depth (pos. downwards)",
                                          "The first depth is the upper one, normally = 0. (surface)",
                                          "The current velocity is ZERO outside the given depth range",
                                          "",
                                          "Linear interpolation in depth is performed on vel. comp.",
                                          " but the calc. vel. components are adjusted",
                                          " to obtain correct total velocity."};
        dialogue::WRTEXT(1, 0, 7, b1);
        const std::vector<std::string> b2{" Example of input :  ZLEV   CURVEL   CURDIR",
                                          "                       0.      1.       0.",
                                          "                     100.      1.     180.",
                                          " This input results in current vel. 1 m/s at all depths",
                                          " Current direction will be 0 or 180 deg.",
                                          " If a linear decreasing velocity is wanted, increase",
                                          " number of depths and add the following input :",
                                          "                     50.      0.       0."};
        dialogue::WRTEXT(1, 0, 8, b2);
    }
    c.ICURCH = 1;
    const std::vector<std::string> names{"Depth for current specification (m)", "Current velocity comp. (m/s)",
                                         "Direction of current (deg)"};
    for (int i = 1; i <= c.NLCUR; ++i) {
        std::array<float, 3> val{c.ZLEV(i), c.CURVEL(i), c.CURDIR(i) * plat::fm::rad_to_deg_f};
        // A stored depth that does not lie below the previous one cannot serve as a default. The
        // row above is proposed instead, moved down 1000 m for two depths or 100 m for more. With
        // three depths all stored as 0, accepting each proposal gives 0, 100 and 200.
        if (i > 1 && c.ZLEV(i) <= c.ZLEV(i - 1)) {
            val = {c.ZLEV(i - 1) + (c.NLCUR == 2 ? 1000.0f : 100.0f), c.CURVEL(i - 1), c.CURDIR(i - 1) * plat::fm::rad_to_deg_f};
        }
        // The lower bound is the depth just answered, not the one stored before the dialogue, so
        // each row is checked against the new profile.
        const float zlow = i == 1 ? 0.0f : c.ZLEV(i - 1);
        // Low and high bounds in pairs, in the order of the names: depth, velocity, direction in
        // degrees.
        const std::array<float, 6> range{zlow, 1.0e8f, 0.0f, 1.0e8f, -360.0f, 360.0f};
        const std::string title = fio::format("(A,I2)", "ZLEV, CURVEL, CURDIR at depth ", i);
        int st = 0;
        dialogue::PARIN(dialogue::ASKW.ifile, dialogue::ASKW.iresu, dialogue::ASKW.iaux, title, names, range, val, st);
        // PARIN is called directly and bypasses EnvDialogue::taken, so the rule that a new value
        // clears ivalid is repeated here.
        if (st == 0) d.ivalid = 0;
        // Stored whatever the status, so a proposed row that is simply accepted also reaches
        // CURDAT.
        c.ZLEV(i) = val[0];
        c.CURVEL(i) = val[1];
        c.CURDIR(i) = val[2] * plat::fm::deg_to_rad_f;
    }
    return true;
}

}  // namespace

// ------------------------------------------------------------ question conventions

namespace detail {

// Every ask form passes its status through here: 0 is a new value, a negative one a failed
// question, and a positive one changes nothing. The failure is noted without a question text, so
// it never counts as a refused answer.
int EnvDialogue::taken(int st) {
    if (st == 0) ivalid = 0;
    if (st < 0) refuse_in_batch();
    return st;
}

int EnvDialogue::ask(std::string_view prompt, float lo, float hi, float& value) {
    return taken(dialogue::ask(prompt, lo, hi, value));
}

int EnvDialogue::ask(std::string_view prompt, float lo, float hi, int& value) {
    return taken(dialogue::ask(prompt, lo, hi, value));
}

int EnvDialogue::ask_text(std::string_view prompt, std::string& value) {
    return taken(dialogue::ask_text(prompt, value));
}

int EnvDialogue::ask_until(std::string_view prompt, float lo, float hi, float& value) {
    int st;
    // In a batch run the failed ask has already set batch_failed, which ends the loop and hands
    // the negative status back.
    do st = ask(prompt, lo, hi, value);
    while (st < 0 && !batch_failed);
    return st;
}

bool EnvDialogue::refuse_in_batch(std::string_view question) {
    // An answer fed from the caller's data (an environment file's keyword
    // record) is refused by the caller, also outside a batch run.
    if (!question.empty() && (fed || dialogue::batch())) dialogue::refuse_answer(question);
    // Outside a batch run the flag is untouched, so a refused fed answer is reported above and the
    // caller still gets false unless an earlier failure set the flag.
    if (dialogue::batch()) batch_failed = true;
    return batch_failed;
}

// The feed state is read before anything else, because MACBACK overwrites the very words it is
// judged by. For a caller at level 2, the feed counts as open at level 3 with MACIN at 1.
bool EnvDialogue::group(std::span<const float> values, const std::vector<std::string>& texts) {
    // A feed whose answers ran out has been closed by the answer step (the
    // dialogue is back at the caller's level); it is not entered again, which
    // would read a unit that is no longer open.
    const bool feeding = fed && dialogue::VORNGET(dialogue::vp::MACLEV) == g_defenv.caller[0] + 1 &&
                         dialogue::VORNGET(dialogue::vp::MACIN) == 1;
    if (files::LTS_FLAG()) {
        // The picks are answered from the caller's own input, so they do not use up the answers
        // prepared for the dialogue.
        if (fed) MACBACK();
        std::vector<std::string> items;
        for (const auto& t : texts) items.push_back(plat::pad(t, 64));
        int st = 0;
        files::LTS_PICK(values, items, st);
        // This path returns before MACFEED, so in a fed call the words stay at the caller's
        // values.
        if (st != 0) {
            frame::DVKERR("DEFENV", 11, "Number of values to be saved is exceeded", 1, frame::UNITNO.error_unit());
            // The picks' answers would go to the next question: a batch run ends.
            frame::batch_failure();
            return false;
        }
    }
    if (feeding) MACFEED();
    return true;
}

}  // namespace detail

// ------------------------------------------------------------ entry

DefinedEnvironment defined_environment() { return {model::WINDAT, model::CURDAT, wave_record()}; }

// Puts back the three records only; an ivalid that the dialogue has already cleared stays cleared.
void restore_environment(const DefinedEnvironment& e) {
    model::WINDAT = e.wind;
    model::CURDAT = e.current;
    restore_wave_record(e.waves);
}

// The level is computed from the saved caller level, not from the current one, so calling this
// twice does not go a level deeper.
void MACFEED() {
    dialogue::VORNSET(dialogue::vp::MACLEV, g_defenv.caller[0] + 1);
    dialogue::VORNSET(dialogue::vp::MACIN, 1);
    dialogue::VORNSET(dialogue::vp::MACOUT, 0);
}

void MACBACK() {
    dialogue::VORNSET(dialogue::vp::MACLEV, g_defenv.caller[0]);
    dialogue::VORNSET(dialogue::vp::MACIN, g_defenv.caller[1]);
    dialogue::VORNSET(dialogue::vp::MACOUT, g_defenv.caller[2]);
}

// The reference to ivalid is held in the dialogue state, so a cleared switch reaches the caller
// even on an early return.
int DEFENV(int& ivalid, std::span<const int, 4> ifeed) {
    EnvDialogue d{ivalid};
    d.fed = ifeed[0] == 1;
    // Must be saved before any dialogue runs, since group, MACFEED and MACBACK depend on it. The
    // feed is not entered here: group only re-enters one whose words are already set.
    if (d.fed) g_defenv.caller = {ifeed[1], ifeed[2], ifeed[3]};
    const std::vector<std::string> opts{"Wind", "Current", "Wave", "Swell"};
    for (;;) {
        const std::vector<std::string> head{"SYSTEM.MODIFY.ENVIRONMENTAL CONDITIONS                  DORVAK", "",
                                            "  NOTE !  Propagation directions", "  ( 0 deg. towards North)",
                                            "  (90 deg. towards East)"};
        dialogue::WRTEXT(2, 0, 5, head);
        int isel = 0, st = 0;
        dialogue::MENU(dialogue::ASKW.ifile, dialogue::ASKW.iresu, dialogue::ASKW.iaux, "DEFINE/MODIFY ENVIRONMENT", 4, opts, dialogue::MENU_RETURN, isel, st);
        // A choice that failed in batch mode gives up the dialogue rather than
        // running one whose answers would be taken from the wrong lines.
        if (isel < 0 || st < 0) return dialogue::batch() ? -1 : 0;
        if (isel == 0) return 0;
        bool go_on = true;
        switch (isel) {
            case 2: go_on = current_dialogue(d); break;
            case 3: go_on = detail::wave_dialogue(d); break;
            case 4: go_on = detail::swell_dialogue(d); break;
            default: go_on = wind_dialogue(d); break;
        }
        // Tested before go_on, because a dialogue can ignore a failed question's status and still
        // return true. Checked the other way round, a batch failure that also returned false would
        // be reported as 0.
        if (d.batch_failed) return -1;
        if (!go_on) return 0;
    }
}


}  // namespace environment
