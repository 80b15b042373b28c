// The sea states and the vessel motion with which the line dynamics are
// compared against the lumped-mass model: a narrow-banded wave spectrum and
// a vessel table that moves the fairlead with the wave.
#pragma once

#include <cmath>
#include <vector>

#include "fdlines/fdlines.hpp"
#include "lumped_line.hpp"

namespace fdtest {

/// A sea state: its frequencies (rad/s) in single precision for the line
/// model's control data, the same in double precision, and the wave
/// spectrum there (m2 s).
struct Sea {
    std::vector<float> freq;
    std::vector<double> om, s;
};

/// A narrow-banded sea peaked at the period TP: a Gaussian spectrum of
/// standard deviation 0.5 m and width 0.07 wp on 41 frequencies over
/// 0.7 wp to 1.3 wp.
inline Sea narrow_sea(double tp) {
    Sea sea;
    const double wp = 2.0 * lumped::kPi / tp, width = 0.07 * wp, sd = 0.5;
    for (int i = 0; i <= 40; ++i) {
        const float f = static_cast<float>(wp * (0.7 + 0.6 * i / 40.0));
        sea.freq.push_back(f);
        sea.om.push_back(f);
        const double x = (f - wp) / width;
        sea.s.push_back(sd * sd / (std::sqrt(2.0 * lumped::kPi) * width) * std::exp(-0.5 * x * x));
    }
    return sea;
}

/// A vessel table in the line model's conventions that moves the fairlead
/// by 1 m per metre of wave in component K (1 surge, 3 heave) at every
/// frequency and direction.
inline fdlines::VesselTrf fairlead_motion(int k) {
    fdlines::VesselTrf t;
    t.nvdir = 2;
    t.nvfre = 2;
    t.trf.allocate(2, 2, 2, 6);
    t.fre.allocate(2);
    t.dir.allocate(2);
    t.fre(1) = 0.0f;
    t.fre(2) = 5.0f;
    t.dir(1) = 0.0f;
    t.dir(2) = 6.2831855f;
    for (int d = 1; d <= 2; ++d)
        for (int f = 1; f <= 2; ++f) t.trf(1, d, f, k) = 1.0f;
    return t;
}

}  // namespace fdtest
