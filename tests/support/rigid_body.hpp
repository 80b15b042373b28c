// Rigid-body helpers of the tests of the hydrodynamic import: rotations,
// the rigid-body mass matrix from mass, centre of gravity and inertia, the
// transformation of a body's motions to another point and axes, and the
// tanker's WAMIT run log with a mass matrix and restoring couplings put in.
//
//     using namespace testsupport::rigid;
//     const Mat6 g = body_to_global(turn_about_vertical(30.0), {20.0, -6.0, 4.0});
//     const Mat6 kb = seen_by_body(kg, g);   // a vessel matrix as the body's file holds it
#pragma once

#include <array>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_support.hpp"

namespace testsupport::rigid {

using Mat6 = std::array<std::array<double, 6>, 6>;
using Mat3d = std::array<std::array<double, 3>, 3>;
using Vec3d = std::array<double, 3>;

inline Mat3d turn_about_vertical(double deg) {
    const double c = std::cos(deg * M_PI / 180.0), s = std::sin(deg * M_PI / 180.0);
    return {{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
}
inline Mat3d product(const Mat3d& a, const Mat3d& b) {
    Mat3d o{};
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j)
            for (std::size_t k = 0; k < 3; ++k) o[i][j] += a[i][k] * b[k][j];
    return o;
}
inline Mat3d transposed(const Mat3d& a) {
    Mat3d o{};
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) o[i][j] = a[j][i];
    return o;
}
template <class V>
inline V rotated(const Mat3d& r, const V& v) {
    V o{};
    for (std::size_t i = 0; i < 3; ++i) o[i] = r[i][0] * v[0] + r[i][1] * v[1] + r[i][2] * v[2];
    return o;
}
template <class V>
inline V cross(const V& a, const V& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline Mat3d skew(const Vec3d& r) { return {{{0, -r[2], r[1]}, {r[2], 0, -r[0]}, {-r[1], r[0], 0}}}; }

/// The rigid-body mass matrix about an origin: mass M, centre of gravity R
/// from the origin and inertia J about the centre of gravity, both in the
/// axes used.  Momentum m (u + w x r), moment of momentum about the origin
/// r x m (u + w x r) + J w.
inline Mat6 rigid_body(double m, const Vec3d& r, const Mat3d& j) {
    Mat6 k{};
    const Mat3d s = skew(r);
    const double rr = r[0] * r[0] + r[1] * r[1] + r[2] * r[2];
    for (std::size_t a = 0; a < 3; ++a) {
        k[a][a] = m;
        for (std::size_t b = 0; b < 3; ++b) {
            k[a][b + 3] = -m * s[a][b];
            k[a + 3][b] = m * s[a][b];
            k[a + 3][b + 3] = j[a][b] + m * ((a == b ? rr : 0.0) - r[a] * r[b]);
        }
    }
    return k;
}

/// A structural mass matrix of the tanker's size (WAMIT's axes), inserted
/// into the run log after the line of the centre of gravity (the real log
/// has none).
inline const Mat6 kTankerMass{{{9.4621E+07, 0, 0, 0, 2.3655E+08, 0},
                        {0, 9.4621E+07, 0, -2.3655E+08, 0, 3.7186E+08},
                        {0, 0, 9.4621E+07, 0, -3.7186E+08, 0},
                        {0, -2.3655E+08, 0, 2.6178E+10, 0, 0},
                        {2.3655E+08, 0, -3.7186E+08, 0, 3.6123E+11, 0},
                        {0, 3.7186E+08, 0, 0, 0, 3.6123E+11}}};

/// The tanker's run log with the mass matrix and with heave-roll and
/// roll-pitch restoring of 500 and 2000 (WAMIT's non-dimensional values).
inline std::string tanker_log_with_couplings(const fs::path& out) {
    std::string text = testsupport::read_file(out);
    std::ostringstream block;
    block << " Body mass matrix (kg, kg-m, kg-m^2):\n";
    for (const auto& row : kTankerMass) {
        for (const double v : row) block << "  " << v;
        block << "\n";
    }
    text.insert(text.find('\n', text.find("Center of Gravity")) + 1, block.str());
    const auto replace_in = [&](const std::string& line_key, const std::string& from, const std::string& to) {
        const auto l = text.find(line_key);
        const auto v = text.find(from, l + line_key.size());
        text.replace(v, from.size(), to);
    };
    replace_in(" C(3,3),C(3,4),C(3,5):   10222.", "0.0000", "500.00");
    replace_in(" C(4,4),C(4,5),C(4,6):               0.92149E+06", "0.0000", "2000.0");
    return text;
}

/// The restoring of the log in WAMIT's axes, 6 x 6 (its C(4,6) and C(5,6)
/// with it), times rho g.
inline Mat6 restoring_of_log(const std::string& text, double rhog) {
    Mat6 k{};
    const auto values = [&](const std::string& key) {
        const auto l = text.find(key);
        std::istringstream in(text.substr(l + key.size(), text.find('\n', l) - l - key.size()));
        std::vector<double> v;
        double x = 0;
        while (in >> x) v.push_back(x * rhog);
        return v;
    };
    const auto r3 = values(" C(3,3),C(3,4),C(3,5):"), r4 = values(" C(4,4),C(4,5),C(4,6):"), r5 = values("C(5,5),C(5,6):");
    EXPECT_EQ(r3.size() + r4.size() + r5.size(), 8u);
    k[2][2] = r3[0];
    k[2][3] = k[3][2] = r3[1];
    k[2][4] = k[4][2] = r3[2];
    k[3][3] = r4[0];
    k[3][4] = k[4][3] = r4[1];
    k[3][5] = r4[2];
    k[4][4] = r5[0];
    k[4][5] = r5[1];
    return k;
}

/// The added mass of the longest period (163.88 s) of the log times rho.
inline Mat6 added_mass_of_log(const std::string& text, double rho) {
    Mat6 a{};
    const auto p = text.find("Wave period (sec) =  1.638800E+02");
    std::istringstream in(text.substr(text.find('\n', text.find("A(I,J)", p))));
    int i = 0, j = 0;
    double av = 0, bv = 0;
    while (in >> i >> j >> av >> bv) a[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)] = av * rho;
    return a;
}

/// G: the motion of the body origin in body axes (translation u, rotation
/// w) to the motion of the global origin in global axes: R w, and R u plus
/// the rotation's lever arm from the body origin to the global origin,
/// (R w) x (-p).
inline Mat6 body_to_global(const Mat3d& r, const Vec3d& p) {
    Mat6 g{};
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) g[i][j] = g[i + 3][j + 3] = r[i][j];
    for (std::size_t j = 0; j < 3; ++j) {
        const Vec3d lever = cross(Vec3d{r[0][j], r[1][j], r[2][j]}, Vec3d{-p[0], -p[1], -p[2]});
        for (std::size_t i = 0; i < 3; ++i) g[i][j + 3] = lever[i];
    }
    return g;
}

/// A matrix of the vessel (forces at the global origin in global axes over
/// its motions) as the body file holds it: G^T K G, the body's forces doing
/// the same work as the global ones in every motion.
inline Mat6 seen_by_body(const Mat6& k, const Mat6& g) {
    Mat6 kg{}, out{};
    for (std::size_t i = 0; i < 6; ++i)
        for (std::size_t j = 0; j < 6; ++j)
            for (std::size_t q = 0; q < 6; ++q) kg[i][j] += k[i][q] * g[q][j];
    for (std::size_t i = 0; i < 6; ++i)
        for (std::size_t j = 0; j < 6; ++j)
            for (std::size_t q = 0; q < 6; ++q) out[i][j] += g[q][i] * kg[q][j];
    return out;
}

}  // namespace testsupport::rigid
