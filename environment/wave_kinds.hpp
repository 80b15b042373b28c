// The kinds of wind-sea spectrum, named once: one row of SPECTRUM_KINDS per
// kind holds its name, the texts of its menus and printouts, its parameters
// (as the dialogue shows, asks and stores them and as the environment
// printout writes them), what the environment file's numeric records make
// of it, and its formula, the routines that form its spectrum.  The
// environment dialogue, the printout PRENV, the environment file's reader and
// the spectrum evaluation SPEC read the row and never switch on the kind.
//
//     const environment::SpectrumKindRow* k = environment::spectrum_kind(sea.type);
//     if (k == nullptr) ...                      // a number that names no kind
//     if (k->tabulated) ...                      // NUM: the stored table is the spectrum
//     for (const environment::ValueLine& l : k->printed) p.value(l.before, l.field, sea_value(sea, l.value), l.after);
//
// A new kind is one row here, with its texts and parameter lists, and its
// own formula (environment/wave_kinds.cpp: where its grid peaks, its
// densities on the grid, its parameter printout).
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "environment/wavepar.hpp"
#include "platform/farray.hpp"

namespace environment {

/// A value of the sea state that a kind shows, asks, stores or prints.
/// Directions are stored in rad and shown, asked and printed in degrees.
enum class SeaValue {
    hs,           ///< significant wave height (Ochi-Hubble: of the first component), m
    period,       ///< the kind's period (Tz, Tp or Tp1), s
    beta,         ///< JONSWAP form parameter
    gamma,        ///< JONSWAP peakedness
    siga,         ///< JONSWAP width below the peak
    sigb,         ///< JONSWAP width above the peak
    alfa,         ///< JONSWAP Phillips constant
    lambda1,      ///< Ochi-Hubble peakedness 1
    dir,          ///< main wave direction (Ochi-Hubble: of the first component)
    hs2,          ///< Ochi-Hubble height 2, m
    tp2,          ///< Ochi-Hubble peak period 2, s
    lambda2,      ///< Ochi-Hubble peakedness 2
    dir2,         ///< Ochi-Hubble direction 2
    dir2_turned,  ///< Ochi-Hubble direction 2 turned into 0..360 deg (printout only)
    nf,           ///< frequencies of the stored numerical table (an integer)
    nd,           ///< directions of the stored numerical table (an integer)
};
inline constexpr int kSeaValues = static_cast<int>(SeaValue::nd) + 1;

/// True for a direction (stored in rad, shown in degrees).
[[nodiscard]] constexpr bool is_angle(SeaValue v) {
    return v == SeaValue::dir || v == SeaValue::dir2 || v == SeaValue::dir2_turned;
}
/// True for a count written with an integer edit descriptor.
[[nodiscard]] constexpr bool is_count(SeaValue v) { return v == SeaValue::nf || v == SeaValue::nd; }

/// V of the sea state S as it is shown and printed (directions in degrees).
[[nodiscard]] float sea_value(const SeaState& s, SeaValue v);
/// The count V (nf, nd) of the stored numerical table.
[[nodiscard]] int sea_count(SeaValue v);
/// V of S as it is stored (directions in rad).
[[nodiscard]] float stored_value(const SeaState& s, SeaValue v);
/// Stores X (directions in rad) as V of S; a value of a form makes the
/// stored form that form, its other values kept as the form reads them.
void store_value(SeaState& s, SeaValue v, float x);

/// One parameter line: the text before the value, the value in its edit
/// descriptor, the text after it.
struct ValueLine {
    SeaValue value;
    std::string_view before;
    std::string_view field;
    std::string_view after = {};
};

/// How a question is put: once, or again while its answer fails.
enum class Asked { once, until };
/// Where the value offered by a question comes from.
enum class Offered {
    present,   ///< the sea state's present value
    last,      ///< the dialogue's last answer to this value (FIRST before any)
    fixed,     ///< always FIRST
    estimate,  ///< the JONSWAP peakedness for the height and period given (GAMJON)
};

/// One question of a kind's parameters (a direction is asked in degrees).
struct Question {
    SeaValue value;
    std::string_view text;
    float lo, hi;
    Asked asked = Asked::once;
    Offered offered = Offered::present;
    float first = 0.0f;
};

/// One value of the kind's long-term-simulation group, with its item text.
struct GroupItem {
    SeaValue value;
    std::string_view text;
};

/// Where the wind sea's grid lies, as the formula takes it: Hs, the period
/// and the peak frequency of the grid; for Ochi-Hubble the peak periods of
/// its two components, each 5 s for a component without height or period.
struct WindSea {
    float hs = 0.0f, period = 0.0f, wp = 0.0f;
    float tp1 = 0.0f, tp2 = 0.0f;
};

/// The routines that form a kind's spectrum in SPEC.
struct SpectrumFormula {
    /// The period and peak frequency of the grid into WS (WS.hs given); a
    /// value the kind derives (JONSWAP's alfa) into SHAPE.  False when the
    /// shape admits no spectrum (a JONSWAP peak period too short).
    bool (*peak)(WaveShape& shape, WindSea& ws);
    /// The point spectrum on the NF frequencies of TAB(., 0) (step DW) into
    /// column 1; a second component in its own direction into column 2 (its
    /// direction into TAB(0, 2)) unless it merges with the first (N the
    /// spreading exponent, DIR the main direction).  Returns the number of
    /// columns filled, or -1 when the table has too few columns.
    int (*point)(plat::Array2<float>& tab, const WaveShape& shape, const WindSea& ws, int nf, float dw, int n,
                 float dir);
    /// The parameter printout on UNIT (at print levels above 3).
    void (*report)(int unit, const WaveShape& shape, const WindSea& ws, float dir);
    /// SPEC's message when PEAK refuses the shape.
    std::string_view refused = {};
};

/// The form a kind stores beside its height and period.
enum class FormOf { none, jonswap, ochi_hubble };

/// One kind of wind-sea spectrum.
struct SpectrumKindRow {
    SpectrumKind kind;
    std::string_view name;     ///< the dialogue's answer for it (7 characters)
    std::string_view key;      ///< the start of an answer that chooses it (upper case)
    std::string_view shown;    ///< the dialogue's heading of the present sea
    std::string_view printed;  ///< the environment printout's heading
    bool tabulated = false;    ///< the spectrum is the stored numerical table (no parameters, no formula)
    FormOf form = FormOf::none;
    std::span<const ValueLine> shows{};        ///< the dialogue's lines of the present sea
    std::span<const ValueLine> prints{};       ///< the printout's lines
    std::span<const Question> asks{};          ///< the dialogue's questions, in their order
    std::span<const GroupItem> group{};        ///< the long-term-simulation group (at most 8)
    void (*complete)(WaveShape& shape) = nullptr;  ///< derives what is not asked from the answers
    std::string_view file_option{};  ///< its option in the environment file's menu ("" not offered)
    bool file_preset = false;        ///< the option offered first there
    float file_ratio = 1.0f;         ///< the file's peak period over the kind's period
    void (*file_form)(WaveShape& shape) = nullptr;  ///< what a file record sets of the form
    SpectrumFormula formula{};
};

// Each kind's own routines (environment/wave_kinds.cpp).
namespace kinds {
void pm1_complete(WaveShape& shape);
void jonswap_complete(WaveShape& shape);
void jonswap_file_form(WaveShape& shape);
bool pm1_peak(WaveShape& shape, WindSea& ws);
bool pm2_peak(WaveShape& shape, WindSea& ws);
bool jonswap_peak(WaveShape& shape, WindSea& ws);
bool dps_peak(WaveShape& shape, WindSea& ws);
bool ochi_hubble_peak(WaveShape& shape, WindSea& ws);
int pm_point(plat::Array2<float>& tab, const WaveShape& shape, const WindSea& ws, int nf, float dw, int n, float dir);
int jonswap_point(plat::Array2<float>& tab, const WaveShape& shape, const WindSea& ws, int nf, float dw, int n,
                  float dir);
int dps_point(plat::Array2<float>& tab, const WaveShape& shape, const WindSea& ws, int nf, float dw, int n, float dir);
int ochi_hubble_point(plat::Array2<float>& tab, const WaveShape& shape, const WindSea& ws, int nf, float dw, int n,
                      float dir);
void pm_report(int unit, const WaveShape& shape, const WindSea& ws, float dir);
void jonswap_report(int unit, const WaveShape& shape, const WindSea& ws, float dir);
void dps_report(int unit, const WaveShape& shape, const WindSea& ws, float dir);
void ochi_hubble_report(int unit, const WaveShape& shape, const WindSea& ws, float dir);
}  // namespace kinds

namespace kind_rows {
using V = SeaValue;

inline constexpr ValueLine kShownHs{V::hs, "HS    = ", "F7.2", " m   (Significant wave height)"};
inline constexpr ValueLine kShownDir{V::dir, "DIR   = ", "F7.2", " deg"};
inline constexpr ValueLine kShownTp{V::period, "TP    = ", "F6.3", " s     (Peak period)"};
inline constexpr ValueLine kPrintedHs{V::hs, "Significant wave height (HS) ...... : ", "F7.2", " m"};
inline constexpr ValueLine kPrintedDir{V::dir, "Direction ......................... : ", "F7.2", " deg"};

inline constexpr std::array<ValueLine, 2> kPm1Shows{kShownHs, kShownDir};
inline constexpr std::array<ValueLine, 2> kPm1Prints{
    kPrintedHs, ValueLine{V::dir, "Direction.......................... : ", "F7.2", " deg"}};
inline constexpr std::array<Question, 1> kPm1Asks{
    Question{V::hs, "Significant wave height  (m)", 0.0f, 100.0f, Asked::until}};
inline constexpr std::array<GroupItem, 2> kPmGroup{GroupItem{V::hs, "SIGNIFICANT WAVE HEIGHT"},
                                                   GroupItem{V::period, "ZERO CROSSING PERIOD"}};

inline constexpr std::array<ValueLine, 3> kPm2Shows{
    kShownHs, ValueLine{V::period, "TZ    = ", "F7.2", " s   (Zero crossing period)"}, kShownDir};
inline constexpr std::array<ValueLine, 3> kPm2Prints{
    kPrintedHs, ValueLine{V::period, "Zero up-crossing period (TZ) ...... : ", "F7.2", " s"}, kPrintedDir};
inline constexpr std::array<Question, 2> kPm2Asks{
    Question{V::hs, "Significant wave height (m)", 0.0f, 100.0f, Asked::until},
    Question{V::period, "Zero crossing period (s)", 0.0f, 100.0f}};

inline constexpr std::array<ValueLine, 7> kJonswapShows{
    kShownHs,
    kShownTp,
    ValueLine{V::beta, "BETA  = ", "F6.3", "       (Form parameter)"},
    ValueLine{V::gamma, "GAMMA = ", "F6.3", "       (Peakedness parameter)"},
    ValueLine{V::siga, "SIGA  = ", "F6.3", "       (Spectrum width parameter)"},
    ValueLine{V::sigb, "SIGB  = ", "F6.3", "       (Spectrum width parameter)"},
    kShownDir};
inline constexpr std::array<ValueLine, 8> kJonswapPrints{
    kPrintedHs,
    ValueLine{V::period, "Peak period (TP) .................. : ", "F7.3", " s"},
    ValueLine{V::alfa, "Phillip constant (ALPHA) .......... : ", "F7.5"},
    ValueLine{V::beta, "Form parameter (BETA) ............. : ", "F7.3"},
    ValueLine{V::gamma, "Peakedness parameter (GAMMA) ...... : ", "F7.3"},
    ValueLine{V::siga, "Spectrum width parameter (SIGA) ... : ", "F7.3"},
    ValueLine{V::sigb, "Spectrum width parameter (SIGB) ... : ", "F7.3"},
    kPrintedDir};
inline constexpr std::array<Question, 6> kJonswapAsks{
    Question{V::hs, "Significant wave height (m)", 0.0f, 100.0f},
    Question{V::period, "Peak period (s)", 0.0f, 100.0f},
    Question{V::beta, "Beta ", 0.0f, 10.0f, Asked::once, Offered::last, 1.25f},
    Question{V::gamma, "Gamma ", 0.0f, 10.0f, Asked::once, Offered::estimate},
    Question{V::siga, "Sigma A", 0.0f, 1.0f, Asked::once, Offered::last, 0.07f},
    Question{V::sigb, "Sigma B", 0.0f, 1.0f, Asked::once, Offered::last, 0.09f}};
inline constexpr std::array<GroupItem, 4> kJonswapGroup{
    GroupItem{V::hs, "SIGNIFICANT WAVE HEIGHT"}, GroupItem{V::period, "PEAK PERIOD"}, GroupItem{V::beta, "BETA"},
    GroupItem{V::gamma, "GAMMA"}};

inline constexpr std::array<ValueLine, 2> kNumShows{ValueLine{V::nf, "NF    = ", "I4", " (Number of frequencies)"},
                                                    ValueLine{V::nd, "ND    = ", "I4", " (Number of directions)"}};

inline constexpr std::array<ValueLine, 3> kDpsShows{kShownHs, kShownTp, kShownDir};
inline constexpr std::array<ValueLine, 3> kDpsPrints{
    kPrintedHs, ValueLine{V::period, "Peak period (TP) .................. : ", "F7.2", " s"}, kPrintedDir};
inline constexpr std::array<Question, 2> kDpsAsks{Question{V::hs, "Significant wave height (m)", 0.0f, 100.0f},
                                                  Question{V::period, "Peak period (s)", 0.0f, 100.0f}};
inline constexpr std::array<GroupItem, 2> kDpsGroup{GroupItem{V::hs, "SIGNIFICANT WAVE HEIGHT"},
                                                    GroupItem{V::period, "PEAK PERIOD"}};

inline constexpr std::array<ValueLine, 8> kOchiHubbleShows{
    ValueLine{V::hs, "HS1     = ", "F6.2", " m   (Significant wave height 1)"},
    ValueLine{V::period, "TP1     = ", "F6.2", " s   (Peak period 1)"},
    ValueLine{V::lambda1, "LAMBDA1 = ", "F6.2", "     (Peakedness 1)"},
    ValueLine{V::dir, "DIR1    = ", "F6.2", " deg (Propagation direction 1)"},
    ValueLine{V::hs2, "HS2     = ", "F6.2", " m   (Significant wave height 2)"},
    ValueLine{V::tp2, "TP2     = ", "F6.2", " s   (Peak period 2)"},
    ValueLine{V::lambda2, "LAMBDA2 = ", "F6.2", "     (Peakedness 2)"},
    ValueLine{V::dir2, "DIR2    = ", "F6.2", " deg (Propagation direction 2)"}};
// The printout writes HS2 without its unit and direction 1 in degrees
// without one: the program's own lines.
inline constexpr std::array<ValueLine, 8> kOchiHubblePrints{
    ValueLine{V::hs, "Significant wave height HS1... .... : ", "F7.2", " m"},
    ValueLine{V::period, "Peak period TP1 ................... : ", "F7.3", " s"},
    ValueLine{V::lambda1, "Peakedness parameter LAMBDA1 ...... : ", "F7.5"},
    ValueLine{V::dir, "Direction 1 ....................... : ", "F7.3"},
    ValueLine{V::hs2, "Significant wave height HS2 ....... : ", "F7.3"},
    ValueLine{V::tp2, "Peak period TP2 ................... : ", "F7.3"},
    ValueLine{V::lambda2, "Peakedness parameter LAMBDA2 ...... : ", "F7.3"},
    ValueLine{V::dir2_turned, "Direction 2 ....................... : ", "F7.2", " deg"}};
inline constexpr std::array<Question, 8> kOchiHubbleAsks{
    Question{V::hs, "Significant wave height 1 (m)", 0.0f, 100.0f, Asked::until},
    Question{V::period, "Peak period 1 (s)", 0.0f, 100.0f, Asked::until},
    Question{V::lambda1, "Peakedness parameter Lambda 1", 0.0f, 100.0f, Asked::until, Offered::last, 1.0f},
    Question{V::dir, "Direction 1 (deg)", -360.0f, 360.0f},
    Question{V::hs2, "Significant wave height 2 (m)", 0.0f, 100.0f, Asked::until, Offered::last, 0.0f},
    Question{V::tp2, "Peak period 2 (s)", 0.0f, 100.0f, Asked::until, Offered::last, 10.0f},
    Question{V::lambda2, "Peakedness parameter Lambda 2", 0.0f, 100.0f, Asked::once, Offered::fixed, 6.0f},
    Question{V::dir2, "Direction 2 (deg)", -360.0f, 360.0f, Asked::once, Offered::last, 0.0f}};
inline constexpr std::array<GroupItem, 8> kOchiHubbleGroup{
    GroupItem{V::hs, "SIGNIFICANT WAVE 1"}, GroupItem{V::period, "PEAK PERIOD 1"},
    GroupItem{V::lambda1, "LAMBDA 1"},      GroupItem{V::dir, "WAVE DIR 1"},
    GroupItem{V::hs2, "SIGNIFICANT WAVE 2"}, GroupItem{V::tp2, "PEAK PERIOD 2"},
    GroupItem{V::lambda2, "LAMBDA 2"},      GroupItem{V::dir2, "WAVE DIR 2"}};

}  // namespace kind_rows

/// The kinds, in the order the dialogue's question names them.
inline constexpr std::array<SpectrumKindRow, 6> SPECTRUM_KINDS{{
    {.kind = SPEC_PM1,
     .name = "PM-1   ",
     .key = "PM-1",
     .shown = "WAVE    : PM-1 (One-parameter Pierson-Moskowitz spectrum)",
     .printed = "WAVE           PM-1 (One parameter Pierson-Moskowitz spectrum)",
     .shows = kind_rows::kPm1Shows,
     .prints = kind_rows::kPm1Prints,
     .asks = kind_rows::kPm1Asks,
     .group = kind_rows::kPmGroup,
     .complete = kinds::pm1_complete,
     .formula = {kinds::pm1_peak, kinds::pm_point, kinds::pm_report}},
    {.kind = SPEC_PM2,
     .name = "PM-2   ",
     .key = "PM-2",
     .shown = "WAVE    : PM-2 (Two-parameter Pierson-Moskowitz spectrum)",
     .printed = "WAVE           PM-2 (Two parameter Pierson-Moskowitz spectrum)",
     .shows = kind_rows::kPm2Shows,
     .prints = kind_rows::kPm2Prints,
     .asks = kind_rows::kPm2Asks,
     .group = kind_rows::kPmGroup,
     .file_option = "Pierson Moskowitz",
     // The environment file gives the peak period; the zero-crossing period is it divided by 1.408.
     .file_ratio = 1.408f,
     .formula = {kinds::pm2_peak, kinds::pm_point, kinds::pm_report}},
    {.kind = SPEC_JONSWAP,
     .name = "JONSWAP",
     .key = "JO",
     .shown = "WAVE    : JONSWAP SPECTRUM",
     .printed = "WAVE           JONSWAP SPECTRUM,",
     .form = FormOf::jonswap,
     .shows = kind_rows::kJonswapShows,
     .prints = kind_rows::kJonswapPrints,
     .asks = kind_rows::kJonswapAsks,
     .group = kind_rows::kJonswapGroup,
     .complete = kinds::jonswap_complete,
     .file_option = "Jonswap",
     .file_form = kinds::jonswap_file_form,
     .formula = {kinds::jonswap_peak, kinds::jonswap_point, kinds::jonswap_report,
                 "JONSWAP peak period must be at least 0.01 s"}},
    {.kind = SPEC_DPS,
     .name = "DPS    ",
     .key = "DPS",
     .shown = "WAVE    : DPS (Double-Peaked Spectrum)",
     .printed = "WAVE           DPS(Double-Peaked Spectrum)",
     .shows = kind_rows::kDpsShows,
     .prints = kind_rows::kDpsPrints,
     .asks = kind_rows::kDpsAsks,
     .group = kind_rows::kDpsGroup,
     .file_option = "Double-peaked Spectrum",
     .file_preset = true,
     .formula = {kinds::dps_peak, kinds::dps_point, kinds::dps_report}},
    {.kind = SPEC_OH,
     .name = "OH     ",
     .key = "OH",
     .shown = "WAVE    : OH (Ochi-Hubble Spectrum)",
     .printed = "WAVE           OCHI-HUBBLE SPECTRUM,",
     .form = FormOf::ochi_hubble,
     .shows = kind_rows::kOchiHubbleShows,
     .prints = kind_rows::kOchiHubblePrints,
     .asks = kind_rows::kOchiHubbleAsks,
     .group = kind_rows::kOchiHubbleGroup,
     .formula = {kinds::ochi_hubble_peak, kinds::ochi_hubble_point, kinds::ochi_hubble_report}},
    {.kind = SPEC_NUM,
     .name = "NUMERIC",
     .key = "NUM",
     .shown = "WAVE    : NUM (Numerical wave spectrum)",
     .printed = "Numeric wave spectrum",
     .tabulated = true,
     .shows = kind_rows::kNumShows},
}};

/// The row of kind number TYPE, or nullptr for a number that names no kind.
[[nodiscard]] constexpr const SpectrumKindRow* spectrum_kind(int type) {
    for (const SpectrumKindRow& k : SPECTRUM_KINDS)
        if (static_cast<int>(k.kind) == type) return &k;
    return nullptr;
}

/// The highest kind number.
[[nodiscard]] constexpr int last_spectrum_kind() {
    int n = 0;
    for (const SpectrumKindRow& k : SPECTRUM_KINDS) n = static_cast<int>(k.kind) > n ? static_cast<int>(k.kind) : n;
    return n;
}

/// True when the kind K asks for the value V among its own questions.
[[nodiscard]] constexpr bool asks_for(const SpectrumKindRow& k, SeaValue v) {
    for (const Question& q : k.asks)
        if (q.value == v) return true;
    return false;
}

/// True when the sea S of kind K holds waves: a height above 0 (for a kind
/// with a second component, either height).
[[nodiscard]] bool holds_waves(const SpectrumKindRow& k, const SeaState& s);

}  // namespace environment
