// Area fill: the re-entrant polygon clipper fed one vertex at a time, hatch
// fill and pattern fill, each done by the device when its flags say it can
// and otherwise in software (hatch lines by scan lines at the style's angle,
// patterns by raster spans).
#pragma once

#include <span>

#include "platform/farray.hpp"

namespace graphics {

inline constexpr int MAXVERT = 10000;

/// The fill parameters and the vertex store.
struct KfillArea {
    float HDIST = 0.01f;                                 // hatch line distance, window units
    float HX0 = 0.0f, HY0 = 0.0f;                        // hatch reference point
    int STYLE = 3;                                       // current style
    plat::Array1<float> HANGLE{plat::Bounds{3, 10}};     // hatch angle of styles 3-10
    plat::Array2<int> PATTERN{256, 8};                   // cells of patterns 3-10 (column = style - 2)
    plat::Array1<int> PNX{plat::Bounds{3, 10}}, PNY{plat::Bounds{3, 10}};
    plat::Array2<int> HSENT{plat::Bounds{3, 10}, plat::Bounds{1, 4}};  // hatch definition sent, per slot
    plat::Array2<int> PSENT{plat::Bounds{3, 10}, plat::Bounds{1, 4}};  // pattern definition sent
    int BOUNDARY = -1;                                   // boundary colour
    plat::Array1<float> VX{MAXVERT}, VY{MAXVERT}, VZ{MAXVERT};
    int NVERT = 0;
};
inline KfillArea KFILL;

/// Initial fill state (styles, angles, patterns); called by INISTA.
void init_fill();
/// Clears the definition switches of SLOT (a device was opened in it).
void clear_fill_state(int slot);

/// One vertex of the polygon clipper: the vertex is in KPIPE (x, y, z, w in
/// window coordinates).  PEN 0 starts a polygon, 1 adds, -1 closes; STORE 1
/// stores the clipped vertices in KFILL's store, 0 draws them, 2 does both.
void PLYCLP(int pen, int store);
/// Hatch fill of the polygon X, Y, Z (N vertices, user coordinates).
void HATFIL(std::span<float> x, std::span<float> y, std::span<float> z, int n);
/// Pattern fill of the polygon X, Y, Z (N vertices, user coordinates).
void PATFIL(std::span<float> x, std::span<float> y, std::span<float> z, int n);
/// Sends the definition of a hatch style (KIND 1) or pattern (KIND 2).
void FILDEF(int kind, int style);
/// Scan-line filler: MODE 1 hatches, 0 fills raster spans.
void SCNFIL(int mode, std::span<float> x, std::span<float> y, std::span<float> z, int n);
/// Style mapped onto 3-10.
[[nodiscard]] int fill_style(int style);

}  // namespace graphics
