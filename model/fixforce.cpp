// The fixed external force on the vessel and its point of action, kept for
// the run and set and read through set_fixedforce and get_fixedforce.
#include "model/fixforce.hpp"

#include <algorithm>
#include <array>

#include "frame/dvkerr.hpp"
#include "model/run.hpp"

namespace model {

namespace {

struct FixedForce {
    std::array<float, 6> force{};  // global forces X, Y, Z (N); moments about vessel X, Y, Z (Nm)
    std::array<float, 3> point{};  // point of attack in vessel axes (m)
};
FixedForce g_fix;
const bool g_fix_kept = model::keep_for_run(g_fix);

constexpr const char* kForceSize = "Number of components must be 3 or 6";
constexpr const char* kPointSize = "Number of components must be 2 or 3";

}  // namespace

void set_fixedforce(std::optional<std::span<const float>> force, std::optional<std::span<const float>> point) {
    frame::ERRCLR();
    if (force) {
        const auto f = *force;
        if (f.size() == 6) {
            std::copy(f.begin(), f.end(), g_fix.force.begin());
        } else if (f.size() == 3) {
            g_fix.force[0] = f[0];
            g_fix.force[1] = f[1];
            g_fix.force[5] = f[2];
        } else {
            frame::ERRTXT("set_fixedforce", kForceSize, 1);
            return;
        }
    }
    if (point) {
        const auto p = *point;
        if (p.size() == 3) {
            std::copy(p.begin(), p.end(), g_fix.point.begin());
        } else if (p.size() == 2) {
            g_fix.point[0] = p[0];
            g_fix.point[1] = p[1];
        } else {
            frame::ERRTXT("set_fixedforce", kPointSize, 1);
        }
    }
}

void get_fixedforce(std::optional<std::span<float>> force, std::optional<std::span<float>> point) {
    frame::ERRCLR();
    if (force) {
        auto f = *force;
        if (f.size() == 6) {
            std::copy(g_fix.force.begin(), g_fix.force.end(), f.begin());
        } else if (f.size() == 3) {
            f[0] = g_fix.force[0];
            f[1] = g_fix.force[1];
            f[2] = g_fix.force[5];
        } else {
            frame::ERRTXT("get_fixedforce", kForceSize, 1);
            return;
        }
    }
    if (point) {
        auto p = *point;
        if (p.size() == 3) {
            std::copy(g_fix.point.begin(), g_fix.point.end(), p.begin());
        } else if (p.size() == 2) {
            p[0] = g_fix.point[0];
            p[1] = g_fix.point[1];
        } else {
            frame::ERRTXT("get_fixedforce", kPointSize, 1);
        }
    }
}

}  // namespace model
