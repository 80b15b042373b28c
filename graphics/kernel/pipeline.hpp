// The kernel's output pipeline: the point record through which every drawn
// point passes (transformation, displacement, clipping against the window,
// move / draw / line-style orders), the segment clipper and the box
// visibility test of the text routines.
//
//     KPIPE.X = x; KPIPE.Y = y; KPIPE.Z = z; KPIPE.PEN = 1;
//     KPIPE.MODE = 0; KPIPE.TWOD = 0;
//     PNTUSR();                       // current point -> (x, y, z), drawn
#pragma once

#include <array>

namespace graphics {

/// The point record.
struct KpipeArea {
    float X = 0, Y = 0, Z = 0, W = 1;      // the point handed in, replaced by its image
    std::array<float, 3> S{};              // segment start, window coordinates
    std::array<float, 3> E{};              // segment end
    int CLIPRES = 0;                       // 0 inside, 1 start moved, 2 end moved, 3 both, 4 rejected
    int PEN = 0;                           // 0 move; 1-255 draw with that line style
    int TWOD = 0;                          // 1: the caller gave x and y only
    int MODE = 0;                          // 0 absolute, 1 displacement, 2 text baseline, 3 text up
};
inline KpipeArea KPIPE;

/// Point processor (see the point record).
void PNTOUT();
/// Entry for a point in user coordinates or a displacement (point modes 0-3).
void PNTUSR();
/// A displacement in X, Y (z = w = 0); the current user point is unchanged.
void PNTVEC();
/// Clips KPIPE.S-KPIPE.E against the window; sets KPIPE.CLIPRES.
void CLPLIN();
/// Outcode of a window point against the clip box.
[[nodiscard]] int OUTCOD(const std::array<float, 3>& p);
/// Moves P onto the boundary named by the highest bit of CODE, along P-Q.
void CLPINT(std::array<float, 3>& p, const std::array<float, 3>& q, int code);
/// Outcode of a point in user coordinates, measured in window coordinates.
[[nodiscard]] int CRNCOD(const std::array<float, 3>& corner);
/// 0 inside, 1 across, 4 outside for N corners in user coordinates.
[[nodiscard]] int BOXVIS(const float* corners, int n);

/// Initial values of the pipeline, text and fill groups (called by INISTA).
void init_pipeline();

}  // namespace graphics
