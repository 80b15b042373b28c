// The branch table of the top menu loop: each branch's menu name and the
// routine that runs it.
#include "app/branches.hpp"

#include <array>

#include "menus/mosyco.hpp"
#include "singleline/singleline.hpp"
#include "motion/vereco.hpp"
#include "system/systm.hpp"

namespace app {

namespace {

void system_menu(BranchArgs& a) {
    sysdef::SYSTM(a.units, a.position, a.duration, a.refpnt, a.branch, a.status);
}

void single_line_menu(BranchArgs& a) { singleline::SILICO(a.position, a.branch); }

void mooring_computation_menu(BranchArgs& a) {
    menus::MOSYCO(a.position, a.dof6, a.branch, a.duration, a.refpnt, a.units, a.status);
}

// The vessel response branch works on the six-entry state in 6-degree-of-
// freedom runs and on a copy of surge, sway and yaw in 3-degree-of-freedom
// runs, which is copied back after the call.
void vessel_response_menu(BranchArgs& a) {
    if (a.dof6) {
        motion::VERECO(a.units, a.position, a.duration, a.refpnt, a.branch, a.status);
        return;
    }
    std::array<float, 3> s{a.position[0], a.position[1], a.position[5]};
    motion::VERECO(a.units, s, a.duration, a.refpnt, a.branch, a.status);
    a.position[0] = s[0];
    a.position[1] = s[1];
    a.position[5] = s[2];
}

struct Branch {
    std::string_view name;
    void (*menu)(BranchArgs& a);
};

constexpr Branch kBranches[4] = {
    {"SYSTEM", system_menu},
    {"VESSEL RESPONSE COMPUTATION", vessel_response_menu},
    {"SINGLE LINE COMPUTATIONS", single_line_menu},
    {"MOORING SYSTEM COMPUTATION", mooring_computation_menu},
};

}  // namespace

std::string_view branch_name(int code) {
    if (code < 1 || code > 4) return {};
    return kBranches[code - 1].name;
}

void run_branch(int code, BranchArgs& a) {
    if (code < 1 || code > 4) return;
    kBranches[code - 1].menu(a);
}

}  // namespace app
