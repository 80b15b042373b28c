// Wind gust spectra: the spectral density of the fluctuating wind speed per
// unit of angular frequency ((m/s)2 s/rad; the density per Hz divided by
// 2 pi), for the mean speed U (m/s) at the reference height Z (m).  All four
// give 0 for U <= 0.
//
//     float s = environment::HARSPEC(omega, WINDAT.WINSPD, z, WINDAT.WINCDR, WINDAT.WINSCL);
//
// The kinds of gust spectrum are named once, in GUST_KINDS: each row holds
// the kind's code (WINDAT.WINSPC), its names in the dialogue and the
// printout, the values it takes beside the mean speed, height and direction
// (shown, printed and asked from the row), the lowest height it admits and
// its density.  The environment dialogue, the printout PRENV and the force
// spectra FOSPLF read the row:
//
//     if (const environment::GustKindRow* k = environment::gust_kind(WINDAT.WINSPC))
//         su = k->density(omega, u, z, WINDAT);
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "model/curdat.hpp"

namespace environment {

/// API spectrum with the frequency parameter A (peak frequency A U / Z).
float APISPEC(float omega, float u, float z, float a);
/// ISO spectrum, written in the 10 m one-hour speed found from U at Z through
/// the logarithmic profile (the last speed, height and result are kept).
float ISOSPEC(float omega, float u, float z);
/// Harris spectrum with the surface drag coefficient KAPPA and the scale
/// length L; a Z of 0 or less is replaced by 0.001 (written back).
float HARSPEC(float omega, float u, float& z, float kappa, float l);
/// Davenport spectrum with the surface drag coefficient KAPPA and the scale length L.
float DAVSPEC(float omega, float u, float z, float kappa, float l);

/// Lowest reference height (m) admitted with the ISO spectrum for the mean
/// wind speed U: 10 exp(-sqrt(x) / 0.0573) for the root x of the profile
/// inversion when it is positive, else 0.
float ISOHMIN(float u);
/// The same height under its other name.
inline float ISOZMIN(float u) { return ISOHMIN(u); }

/// A value of WINDAT that a gust kind takes beside the speed, height and
/// direction: shown by the dialogue, printed by PRENV, asked by the dialogue.
struct GustValue {
    float model::WindatArea::*value;
    std::string_view shown;         ///< the dialogue's text before the value
    std::string_view shown_field;   ///< its edit descriptor there
    std::string_view shown_after;   ///< the text after it
    std::string_view printed;       ///< the printout's label
    std::string_view printed_field; ///< its edit descriptor there
    std::string_view printed_unit;  ///< the text after it
    std::string_view question;      ///< the dialogue's question
    float lo, hi;                   ///< the question's range
};

/// One kind of gust spectrum.
struct GustKindRow {
    char code;                  ///< WINDAT.WINSPC
    char alias;                 ///< another letter that names it (0: none)
    std::string_view name;      ///< the dialogue's name
    std::string_view printed;   ///< the printout's heading
    std::span<const GustValue> values{};
    /// The lowest reference height admitted for the mean speed U (nullptr: 0.1 m).
    float (*lowest_height)(float u) = nullptr;
    /// The density at OMEGA for the mean speed U at the height Z (which a
    /// kind may adjust) with the spectrum values of W.
    float (*density)(float omega, float u, float& z, const model::WindatArea& w) = nullptr;
};

namespace gust_rows {
inline constexpr GustValue kScale{&model::WindatArea::WINSCL, "       Scale length ........... : ", "F7.0", " m",
                                  "Scale length ...................... : ", "F7.0", " m", "Scale length (m)", 1.0f,
                                  100000.0f};
// "coefficent" is the printout's own spelling.
inline constexpr GustValue kDrag{&model::WindatArea::WINCDR, "       Surface drag coefficient : ", "F7.4", "",
                                 "Surface drag coefficent ........... : ", "F7.4", "", "Surface drag coefficient",
                                 0.0f, 0.2f};
inline constexpr GustValue kFrequency{&model::WindatArea::WINFRQ, "       Frequency factor ....... : ", "F7.4", "",
                                      "Frequency factor .................. : ", "F7.4", "", "Frequency parameter",
                                      0.0001f, 10.0f};
inline constexpr std::array<GustValue, 2> kScaleAndDrag{kScale, kDrag};
inline constexpr std::array<GustValue, 1> kFrequencyOnly{kFrequency};
}  // namespace gust_rows

// Each kind's density in the rows' form.
namespace gust_kinds {
float davenport(float omega, float u, float& z, const model::WindatArea& w);
float harris(float omega, float u, float& z, const model::WindatArea& w);
float iso(float omega, float u, float& z, const model::WindatArea& w);
float api(float omega, float u, float& z, const model::WindatArea& w);
float iso_lowest_height(float u);
}  // namespace gust_kinds

/// The kinds, in the order the dialogue lists them.
inline constexpr std::array<GustKindRow, 4> GUST_KINDS{{
    {'D', 0, "Davenport", "WIND           DAVENPORT SPECTRUM", gust_rows::kScaleAndDrag, nullptr,
     gust_kinds::davenport},
    {'H', 0, "Harris", "WIND           HARRIS SPECTRUM", gust_rows::kScaleAndDrag, nullptr, gust_kinds::harris},
    {'I', 'N', "ISO", "WIND           ISO SPECTRUM", {}, gust_kinds::iso_lowest_height, gust_kinds::iso},
    {'A', 0, "API", "WIND           API SPECTRUM", gust_rows::kFrequencyOnly, nullptr, gust_kinds::api},
}};

/// The kind whose code is CODE, or nullptr.
[[nodiscard]] constexpr const GustKindRow* gust_kind(char code) {
    for (const GustKindRow& k : GUST_KINDS)
        if (k.code == code) return &k;
    return nullptr;
}

/// The kind that CODE names, by its code or its other letter, or nullptr.
[[nodiscard]] constexpr const GustKindRow* gust_kind_named(char code) {
    for (const GustKindRow& k : GUST_KINDS)
        if (k.code == code || (k.alias != 0 && k.alias == code)) return &k;
    return nullptr;
}

}  // namespace environment
