// The tabulated Gauss-Hermite rules.  The rules of 2 to 10 points are the
// eight-digit values of the classical tables; those of 12, 16 and 20 points
// are the roots of H_n found by Newton's method in double precision from the
// asymptotic first guesses, with the weights from H_(n-1), rounded to single
// precision (nine digits restore each float exactly).  Only the non-negative
// half is held: the rules are symmetric.
#include "platform/gauss_hermite.hpp"

#include <array>
#include <cstddef>

namespace plat {

namespace {

struct Half {
    int n;
    std::span<const float> x;  // the nodes from the middle outwards, >= 0
    std::span<const float> w;  // their weights
};

constexpr std::array<float, 1> kX2{0.70710678f};
constexpr std::array<float, 1> kW2{0.88622693f};
constexpr std::array<float, 2> kX3{0.0f, 1.2247449f};
constexpr std::array<float, 2> kW3{1.1816359f, 0.29540898f};
constexpr std::array<float, 2> kX4{0.52464762f, 1.6506801f};
constexpr std::array<float, 2> kW4{0.80491409f, 0.081312835f};
constexpr std::array<float, 3> kX5{0.0f, 0.95857246f, 2.0201829f};
constexpr std::array<float, 3> kW5{0.94530872f, 0.39361932f, 0.019953242f};
constexpr std::array<float, 3> kX6{0.43607741f, 1.3358491f, 2.350605f};
constexpr std::array<float, 3> kW6{0.7246296f, 0.15706732f, 0.0045300099f};
constexpr std::array<float, 4> kX7{0.0f, 0.81628788f, 1.6735516f, 2.6519614f};
constexpr std::array<float, 4> kW7{0.81026462f, 0.42560725f, 0.054515583f, 0.00097178125f};
constexpr std::array<float, 4> kX8{0.38118699f, 1.1571937f, 1.9816568f, 2.9306374f};
constexpr std::array<float, 4> kW8{0.66114701f, 0.20780233f, 0.017077983f, 0.00019960407f};
constexpr std::array<float, 5> kX9{0.0f, 0.72355102f, 1.4685533f, 2.2665806f, 3.1909932f};
constexpr std::array<float, 5> kW9{0.72023522f, 0.43265156f, 0.088474527f, 0.0049436243f, 3.9606977e-05f};
constexpr std::array<float, 5> kX10{0.34290133f, 1.0366108f, 1.7566836f, 2.5327317f, 3.4361591f};
constexpr std::array<float, 5> kW10{0.61086263f, 0.24013861f, 0.033874394f, 0.0013436457f, 7.6404329e-06f};
constexpr std::array<float, 6> kX12{0.314240366f, 0.947788417f, 1.5976826f,
                                    2.27950716f,  3.02063704f,  3.88972497f};
constexpr std::array<float, 6> kW12{0.570135236f,   0.260492325f,    0.051607985f,
                                    0.00390539062f, 8.57368723e-05f, 2.65855164e-07f};
constexpr std::array<float, 8> kX16{0.273481041f, 0.822951436f, 1.38025856f, 1.95178795f,
                                    2.54620218f,  3.17699909f,  3.86944795f, 4.68873882f};
constexpr std::array<float, 8> kW16{0.507929504f,    0.280647457f,    0.0838100389f,   0.0128803113f,
                                    0.000932283991f, 2.71186018e-05f, 2.32098088e-07f, 2.65480748e-10f};
constexpr std::array<float, 10> kX20{0.245340705f, 0.737473726f, 1.23407626f, 1.73853767f, 2.25497389f,
                                     2.78880596f,  3.34785461f,  3.94476414f, 4.60368252f, 5.38748074f};
constexpr std::array<float, 10> kW20{0.462243676f,    0.286675513f,    0.109017208f,    0.0248105209f,
                                     0.00324377324f,  0.000228338642f, 7.80255687e-06f, 1.0860694e-07f,
                                     4.39934089e-10f, 2.2293937e-13f};

constexpr std::array<Half, 12> kRules{{
    {2, kX2, kW2},
    {3, kX3, kW3},
    {4, kX4, kW4},
    {5, kX5, kW5},
    {6, kX6, kW6},
    {7, kX7, kW7},
    {8, kX8, kW8},
    {9, kX9, kW9},
    {10, kX10, kW10},
    {12, kX12, kW12},
    {16, kX16, kW16},
    {20, kX20, kW20},
}};

}  // namespace

bool gauss_hermite(int n, std::span<float> x, std::span<float> w) {
    for (const Half& r : kRules) {
        if (r.n != n) continue;
        const auto un = static_cast<std::size_t>(n);
        if (x.size() < un || w.size() < un) return false;
        // Node k of the half stands at n - h + k (h the half's length) and its
        // mirror at h - 1 - k; an odd rule's middle node (k = 0) is written
        // last as +0.
        const std::size_t h = r.x.size();
        for (std::size_t k = 0; k < h; ++k) {
            x[h - 1 - k] = -r.x[k];
            w[h - 1 - k] = r.w[k];
            x[un - h + k] = r.x[k];
            w[un - h + k] = r.w[k];
        }
        return true;
    }
    return false;
}

}  // namespace plat
