// The plots of the transient presentations: the track of a vessel point in
// the North-East plane with heading arrows (PLTRMO), three stacked time
// series of its motion (PLTRTI) and the tension of one line against time
// (PLTRTE), with what they draw prepared here: their texts, the time axis,
// the value ranges (PRE_NICLAB) and the arrow strokes (DARROW).
//
// Each plot is one page of the plot frame (presentation/plotframe.hpp); the
// drawings DTRAMO, DTRTIM and DTRATE draw in its drawing area.
//
//     auto t = computations::transient_motion_plot_texts(10.0f * dt, figtexts[0]);
//     computations::PLTRMO(units, north, east, yaw, figtexts, nt, dt, fx, fy, true);
#pragma once

#include <array>
#include <span>
#include <string>

#include "presentation/plotframe.hpp"

namespace computations {

/// The title and the four figure texts of a plot, each ended by "*.".
struct TransientPlotTexts {
    std::string title;
    std::array<std::string, 4> figure;
};

/// PLTRMO's texts: the caller's first figure line, the arrow note and the
/// time between arrows ARROWDT (s).
TransientPlotTexts transient_motion_plot_texts(float arrowdt, const std::string& first);
/// PLTRTE's texts for line LINE.
TransientPlotTexts transient_tension_plot_texts(int line);

/// The time axis 0, DT, 2 DT, ... (accumulated) in TIME.
void transient_time_axis(float dt, std::span<float> time);

/// Widens a range of zero width before axis labels are chosen: 0..0 becomes
/// 0..1, a positive value v 0.99 v..1.01 v, a negative one 1.01 v..0.99 v.
void PRE_NICLAB(float& vmin, float& vmax);

/// The three strokes of an arrow of LENGTH centred on (X, Y) at ANGLE (rad,
/// from the horizontal axis towards the vertical one): shaft tail to tip,
/// then the two head strokes from the tip, at ANGLE + 0.75 pi and + 1.25 pi,
/// 0.15 LENGTH long.  Each stroke (x0, y0, x1, y1).
std::array<std::array<float, 4>, 3> DARROW(float x, float y, float angle, float length);

/// Rows of the track that carry a heading arrow: 1, 1 + EVERY, ... up to NT.
int transient_arrow_count(int nt, int every);

/// The track (EAST horizontally, NORTH up) with a start marker, the fixed
/// point when shown and a heading arrow every EVERY rows, in AREA.
void DTRAMO(int orient, const presentation::Viewport& area, std::span<const float> north,
            std::span<const float> east, std::span<const float> yaw, int nt, int every, float fixnorth, float fixeast);
/// Three time series in three strips of AREA (TIME receives the time axis).
void DTRTIM(int orient, std::span<const std::string, 3> labels, int nt, std::span<const float> s1,
            std::span<const float> s2, std::span<const float> s3, std::span<float> time, float dt,
            const presentation::Viewport& area);
/// The tension (kN) against time in AREA.
void DTRATE(int orient, int nt, std::span<const float> time, std::span<const float> tension,
            const presentation::Viewport& area);

/// The North-East track of a point: NORTH, EAST (m) and YAW (rad) per row,
/// the first of FIGTEXTS, the fixed point (FIXNORTH, FIXEAST; shown when more
/// than 0.01 m from the origin), on the screen (SCREEN) or a plot file.
void PLTRMO(std::span<const int> units, std::span<const float> north, std::span<const float> east,
            std::span<const float> yaw, std::span<const std::string, 4> figtexts, int nt, float dt, float fixnorth,
            float fixeast, bool screen);
/// Three time series under TITLE with their LABELS, on DEVICE.
void PLTRTI(int device, std::span<const int> units, const std::string& title, std::span<const std::string, 3> labels,
            std::span<const std::string, 4> figtexts, std::span<const float> s1, std::span<const float> s2,
            std::span<const float> s3, int nt, float dt, std::span<float> time, bool screen);
/// The tension (kN) of line LINE against time (TIME receives the axis).
void PLTRTE(std::span<const int> units, int nt, float dt, std::span<const float> tension, std::span<float> time,
            int line, bool screen);

}  // namespace computations
