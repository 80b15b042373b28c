// One chain line for the tension tests, written into MOORSYS and
// initialised as the program does (its characteristic tabulated by the
// catenary method), and the closed-form elastic catenary of the same line to
// check the quasi-static tensions against.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "environment/wavepar.hpp"
#include "linestatics/characteristic/inimoor.hpp"
#include "dialogue/ask.hpp"
#include "model/vessel_dat.hpp"
#include "model/moorsys.hpp"
#include "tests/linestatics/fixture.hpp"

namespace tentest {

using model::MOORSYS;

inline constexpr double kLength = 800.0, kWeight = 1100.0, kEA = 6.0e8, kDepth = 300.0, kFairlead = 10.0;

/// Line 1 with characteristic 1: one chain segment of 800 m in 300 m of
/// water, resting partly on a flat bottom (friction coefficient FRIC),
/// fairlead 10 m deep at the vessel origin, pretension PRETENSION (800 kN)
/// along the vessel's x axis.  CDN, CDL: the drag coefficients; NEL the
/// elements of the segment.  Returns INIMOOR's status.
inline int chain_line(float cdn = 2.4f, float cdl = 0.4f, float brk = 4.0e6f, int nel = 20, float pretension = 8.0e5f,
                      float fric = 0.0f) {
    lstest::clear_model();
    lstest::Seg s;
    s.length = static_cast<float>(kLength);
    s.nel = nel;
    s.uwiw = static_cast<float>(kWeight);
    s.ea = static_cast<float>(kEA);
    s.cdn = cdn;
    s.cdl = cdl;
    lstest::define_characteristic(1, 1, {s}, 1, fric, 0.0f, 2, 40, 1, static_cast<float>(kFairlead),
                                  static_cast<float>(kDepth), 3.0e6f);
    MOORSYS.brkstr(1) = brk;
    lstest::define_line(1, 1, 0.0f, 1, pretension);
    MOORSYS.tpx1(1) = 0.0f;
    MOORSYS.tpx2(1) = 0.0f;
    const std::array<float, 6> pos{0, 0, 0, 0, 0, 0};
    int istat = 0;
    model::MOOPTR();
    dialogue::UserPort user(dialogue::UserPort::PauseWords::keep);
    linestatics::INIMOOR(istat, pos, 0, user);
    model::MOOPTR();
    return istat;
}

/// The closed-form fairlead tension (and its horizontal and vertical parts)
/// of the chain line at the horizontal span X and height Z.
struct Closed {
    double t = 0, h = 0, v = 0, anchor = 0;
    bool ok = false;
};
inline Closed closed_form(double X, double Z) {
    Closed c;
    double H = 4.0e5, V = 5.0e5;
    c.ok = lstest::newton2(
        [&](double h, double v) {
            const auto r = lstest::catenary_xz(h, v, kLength, kWeight, kEA, 0.0, true);
            return std::array<double, 2>{(r.X - X) / 100.0, (r.Z - Z) / 100.0};
        },
        H, V);
    c.h = H, c.v = V, c.t = std::hypot(H, V);
    c.anchor = lstest::catenary_xz(H, V, kLength, kWeight, kEA, 0.0, true).Tanchor;
    return c;
}

/// A vessel that only surges, with a unit transfer function at every
/// frequency (0.1 .. 3 rad/s) and direction, and a long-crested sea of
/// significant height HS (a Pierson-Moskowitz shape of peak frequency WP)
/// from direction DIR (NDIR directions 0.2 rad apart) over NF frequencies
/// from WMIN to WMAX.
inline void surging_vessel_in_waves(float hs = 4.0f, float wp = 0.6f, float dir = 3.1415927f, int nf = 60,
                                    int ndir = 1, float wmin = 0.2f, float wmax = 1.8f) {
    auto& v = model::VESSEL_DAT;
    const int nfre = 30, nd = 4;
    v.wfm.allocate(nfre, nd, 6);
    v.wfm_fre.allocate(nfre);
    v.wfm_dir.allocate(nd);
    for (int i = 1; i <= nfre; ++i) v.wfm_fre(i) = 0.1f * static_cast<float>(i);
    for (int j = 1; j <= nd; ++j) v.wfm_dir(j) = 1.5707964f * static_cast<float>(j - 1);
    for (int i = 1; i <= nfre; ++i)
        for (int j = 1; j <= nd; ++j)
            for (int k = 1; k <= 6; ++k) v.wfm(i, j, k) = k == 1 ? std::complex<float>(1.0f, 0.0f) : 0.0f;
    v.wfm_present = 2;
    ++v.wfm_count;
    plat::Array2<float> t(plat::Bounds{0, nf}, plat::Bounds{0, ndir});
    double m0 = 0;
    std::vector<double> shape(static_cast<std::size_t>(nf + 1));
    for (int i = 1; i <= nf; ++i) {
        const double w = wmin + (wmax - wmin) * (i - 1) / (nf - 1);
        t(i, 0) = static_cast<float>(w);
        shape[i] = std::pow(w / wp, -5.0) * std::exp(-1.25 * std::pow(w / wp, -4.0));
        if (i > 1) m0 += 0.5 * (shape[i] + shape[i - 1]) * (wmax - wmin) / (nf - 1);
    }
    for (int j = 1; j <= ndir; ++j) t(0, j) = dir + 0.2f * static_cast<float>(j - 1);
    for (int i = 1; i <= nf; ++i)
        for (int j = 1; j <= ndir; ++j) t(i, j) = static_cast<float>(shape[i] * hs * hs / 16.0 / m0 / ndir);
    environment::SET_WAVESPECTRUM(t);
}

}  // namespace tentest
