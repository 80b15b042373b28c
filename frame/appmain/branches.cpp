// The branch switch.  A branch menu is called only when the build found its
// target and the header that declares it (DORVAK_HAVE_<routine> and
// DORVAK_<routine>_HEADER, set in this folder's CMakeLists.txt); otherwise the
// branch is reported as absent.
#include "frame/appmain/branches.hpp"

#include <algorithm>

#if defined(DORVAK_HAVE_SYSTM)
#include DORVAK_SYSTM_HEADER
#endif
#if defined(DORVAK_HAVE_VERECO)
#include DORVAK_VERECO_HEADER
#endif
#if defined(DORVAK_HAVE_SILICO)
#include DORVAK_SILICO_HEADER
#endif
#if defined(DORVAK_HAVE_MOSYCO)
#include DORVAK_MOSYCO_HEADER
#endif

namespace frame {

namespace {

// One entry per branch: its menu name and whether this build has its menu.
struct Branch {
    std::string_view name;
    bool available;
};

constexpr Branch kBranches[4] = {
    {"SYSTEM",
#if defined(DORVAK_HAVE_SYSTM)
     true},
#else
     false},
#endif
    {"VESSEL RESPONSE COMPUTATION",
#if defined(DORVAK_HAVE_VERECO)
     true},
#else
     false},
#endif
    {"SINGLE LINE COMPUTATIONS",
#if defined(DORVAK_HAVE_SILICO)
     true},
#else
     false},
#endif
    {"MOORING SYSTEM COMPUTATION",
#if defined(DORVAK_HAVE_MOSYCO)
     true},
#else
     false},
#endif
};

}  // namespace

std::string_view branch_name(int code) {
    if (code < 1 || code > 4) return {};
    return kBranches[code - 1].name;
}

bool branch_available(int code) { return code >= 1 && code <= 4 && kBranches[code - 1].available; }

bool run_branch(int code, BranchArgs& a) {
    if (!branch_available(code)) return false;
    switch (code) {
#if defined(DORVAK_HAVE_SYSTM)
    case BRANCH_SYSTEM:
        mooring::SYSTM(a.units, a.position, a.duration, a.refpnt, a.branch, a.status);
        return true;
#endif
#if defined(DORVAK_HAVE_VERECO)
    case BRANCH_VESSEL_RESPONSE:
        if (a.dof6) {
            motion::VERECO(a.units, a.position, a.duration, a.refpnt, a.branch, a.status);
        } else {
            // With 3 degrees of freedom the menu sees x, y and the heading only.
            std::array<float, 3> p3{a.position[0], a.position[1], a.position[5]};
            motion::VERECO(a.units, p3, a.duration, a.refpnt, a.branch, a.status);
            a.position[0] = p3[0];
            a.position[1] = p3[1];
            a.position[5] = p3[2];
        }
        return true;
#endif
#if defined(DORVAK_HAVE_SILICO)
    case BRANCH_SINGLE_LINE:
        linestatics::SILICO(a.position, a.branch);
        return true;
#endif
#if defined(DORVAK_HAVE_MOSYCO)
    case BRANCH_MOORING_COMPUTATION:
        computations::MOSYCO(a.position, a.dof6, a.branch, a.duration, a.refpnt, a.units, a.status);
        return true;
#endif
    default:
        (void)a;
        return false;
    }
}

}  // namespace frame
