// The sea state of the run: the wave-spectrum type with its shape (the
// significant wave height, the period and the form of the spectrum's kind),
// the directional spreading, the main wave direction and the swell; and the
// spectrum table SPECTAB, which holds a numerical spectrum or the
// discretised spectrum of the present sea state.
//
// Every change of the sea state through set_wave_parameters adds one to a
// change count; the discretised spectrum (WAVSPC) is rebuilt only when that
// count has moved.
//
//     auto s = environment::get_wave_parameters();          // a copy of all eight items
//     s.shape.hs = 4.0f;                                     // Hs
//     environment::JonswapForm j = s.shape.jonswap();
//     j.gamma = 2.0f;
//     s.shape.form = j;
//     environment::set_sea_state(s);                         // -1: something changed
//     environment::set_wave_parameters({.type = 1});         // only the type
//
// Spectrum types (SpectrumKind): 1 PM-1, 2 PM-2, 3 JONSWAP, 4 NUM (numerical
// table), 5 DPS (double-peaked), 6 Ochi-Hubble.  The shape by type: PM-1 hs
// and period Tz (derived from hs); PM-2 hs and Tz; JONSWAP hs, Tp and its
// form (beta, gamma, sigma a, sigma b, alfa); DPS hs and Tp; Ochi-Hubble hs
// and Tp of its first component and its form (lambda 1, then the second
// component's Hs, Tp, lambda and direction).  Each kind's row of
// SPECTRUM_KINDS (environment/wave_kinds.hpp) says which values it uses.
// Heights m, periods s, directions rad (of propagation), frequencies rad/s,
// densities m2 s/rad.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <variant>

#include "platform/farray.hpp"
#include "model/run.hpp"

namespace environment {

/// The kinds of wind-sea spectrum by the numbers the sea state stores; what
/// each kind is, asks, prints and forms is its row of SPECTRUM_KINDS
/// (environment/wave_kinds.hpp).
enum SpectrumKind : int { SPEC_PM1 = 1, SPEC_PM2 = 2, SPEC_JONSWAP = 3, SPEC_NUM = 4, SPEC_DPS = 5, SPEC_OH = 6 };

/// Capacity of the spectrum table: frequency rows and direction columns.
inline constexpr int MXWFRQ = 500, MXWDIR = 36;

/// The form of a JONSWAP spectrum beside its height and peak period.
struct JonswapForm {
    float beta = 1.25f;   ///< form parameter
    float gamma = 3.3f;   ///< peakedness parameter
    float siga = 0.07f;   ///< spectral width below the peak
    float sigb = 0.09f;   ///< spectral width above the peak
    float alfa = 0.0f;    ///< Phillips constant (derived from Hs, Tp and gamma)
};

/// The form of an Ochi-Hubble spectrum beside the height and peak period of
/// its first component.
struct OchiHubbleForm {
    float lambda1 = 0.0f;  ///< peakedness of the first component
    float hs2 = 0.0f;      ///< significant wave height of the second component, m
    float tp2 = 0.0f;      ///< peak period of the second component, s
    float lambda2 = 0.0f;  ///< peakedness of the second component
    float dir2 = 0.0f;     ///< propagation direction of the second component, rad
};

/// The shape of the wind sea.  The height and the period serve every kind,
/// so a change of kind keeps them.  The form of JONSWAP and the form of
/// Ochi-Hubble share one store, value by value in the order of their
/// fields: the sea state holds the form last given, and the other kind reads
/// it as its own (the environment file's JONSWAP sea, which gives only
/// gamma, takes the beta and the widths that an Ochi-Hubble sea left there:
/// its lambda 1, Tp2 and lambda 2).  A kind without a form (PM-1, PM-2, DPS)
/// leaves the stored form as it was.
struct WaveShape {
    float hs = 0.0f;      ///< significant wave height (Ochi-Hubble: of the first component), m
    float period = 5.0f;  ///< PM-1, PM-2: zero-crossing period Tz; JONSWAP, DPS: peak period Tp; Ochi-Hubble: Tp1; s
    std::variant<JonswapForm, OchiHubbleForm> form{};  ///< the form last given

    /// The stored form as JONSWAP's.
    JonswapForm jonswap() const;
    /// The stored form as Ochi-Hubble's.
    OchiHubbleForm ochi_hubble() const;
};

/// True when any value of A differs from its counterpart in B (read as
/// JONSWAP's form; a NaN on either side differs).
bool differs(const WaveShape& a, const WaveShape& b);

/// All eight items of the sea state, with their program-start values.
struct SeaState {
    int type = SPEC_JONSWAP;  ///< 1 PM-1 .. 6 OH
    WaveShape shape{};        ///< height, period and form of the wind sea
    int n = 0;                ///< cos^n spreading exponent, 0 long-crested
    float dir = 0.0f;         ///< main wave direction, rad
    float hss = 0.0f;         ///< swell height, m (0: no swell)
    float tps = 10.0f;        ///< swell peak period, s
    float sigs = 1.0f;        ///< standard deviation of the swell period, s
    float sdir = 0.0f;        ///< swell direction, rad
};

/// Items given to set_wave_parameters; an empty item is left as stored.
struct WaveItems {
    std::optional<int> type{};
    std::optional<WaveShape> shape{};
    std::optional<int> n{};
    std::optional<float> dir{}, hss{}, tps{}, sigs{}, sdir{};
};

/// A copy of the present sea state.
SeaState get_wave_parameters();

/// Stores every given item that differs from the stored one (reals compare
/// unequal also when either is NaN; the shape is one item, stored whole).  When anything differed the change count grows by one and
/// the result is -1; otherwise 0.
int set_wave_parameters(const WaveItems& items);
/// set_wave_parameters with all eight items of S.
int set_sea_state(const SeaState& s);

/// The change count: 0 until the sea state is first changed.
int get_wave_change_count();
void get_wave_change_count(int& count);

/// A read-only view of the top-left (NF+1) x (ND+1) block of a column-major
/// spectrum table: element (i, 0), i = 1..NF, the frequencies (rad/s); (0, j),
/// j = 1..ND, the directions (rad); (i, j) the densities (m2 s/rad); (0, 0)
/// carries nothing.  Indices checked in the test build.
class WaveTable {
public:
    /// The 1 x 1 table holding 0: no waves.
    WaveTable();
    /// The first NF+1 rows and ND+1 columns of TAB (any lower bounds; counts
    /// below 0 are taken as 0 and counts beyond the table are cut to it).
    WaveTable(const plat::Array2<float>& tab, int nf, int nd);

    int nf() const noexcept { return nf_; }       ///< number of frequencies
    int nd() const noexcept { return nd_; }       ///< number of directions
    int rows() const noexcept { return nf_ + 1; }
    int cols() const noexcept { return nd_ + 1; }
    /// True when the table holds waves: at least one frequency row and one direction column.
    bool has_waves() const noexcept { return nf_ >= 1 && nd_ >= 1; }

    float operator()(int i, int j) const noexcept {
        if constexpr (plat::kBoundsCheck) {
            if (i < 0 || i > nf_) plat::bounds_failure(1, i, plat::Bounds{0, nf_});
            if (j < 0 || j > nd_) plat::bounds_failure(2, j, plat::Bounds{0, nd_});
        }
        return base_[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * static_cast<std::size_t>(ld_)];
    }
    float freq(int i) const noexcept { return (*this)(i, 0); }
    float dir(int j) const noexcept { return (*this)(0, j); }
    float dens(int i, int j) const noexcept { return (*this)(i, j); }
    /// The NF frequencies, contiguous.
    std::span<const float> frequencies() const noexcept {
        return std::span<const float>(base_ + 1, static_cast<std::size_t>(nf_));
    }
    /// The ND densities of frequency row i are strided; column j (NF values) is contiguous.
    std::span<const float> column(int j) const noexcept {
        return std::span<const float>(&base_[static_cast<std::size_t>(j) * static_cast<std::size_t>(ld_) + 1],
                                      static_cast<std::size_t>(nf_));
    }

private:
    const float* base_;
    int nf_ = 0, nd_ = 0;
    long ld_ = 1;
};

/// SPECTAB: the spectrum table, rows 0..500 and columns 0..36 (column stride
/// 501), with the counts NF and ND in use.
struct SpectabArea {
    plat::Array2<float> tab{plat::Bounds{0, MXWFRQ}, plat::Bounds{0, MXWDIR}};
    int NF = 0;
    int ND = 0;
    WaveTable view() const { return WaveTable(tab, NF, ND); }
};
inline SpectabArea SPECTAB;
inline const bool SPECTAB_kept = model::keep_for_run(SPECTAB);

/// The sea state as a whole: its items, its change count and the spectrum
/// table.  A caller that may have to undo a change takes it before and puts
/// it back (restore_wave_record), the count included, so that nothing looks
/// changed.
struct WaveRecord {
    SeaState sea{};
    int count = 0;
    SpectabArea table{};
};
WaveRecord wave_record();
void restore_wave_record(const WaveRecord& r);

/// Stores the numerical spectrum T (row 0 the directions, column 0 the
/// frequencies, the densities inside) in SPECTAB and sets the type to NUM.
/// Refused, with a message through ERRLST under "SET_WAVESPECTRUM" (which
/// sets the application error flag), for fewer than 2 frequencies, no
/// direction, more than 500 frequencies or more than 36 directions; nothing
/// is then stored.
void SET_WAVESPECTRUM(const WaveTable& t);
/// The whole array T (its extents give NF + 1 and ND + 1).
void SET_WAVESPECTRUM(const plat::Array2<float>& t);

}  // namespace environment
