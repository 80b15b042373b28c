// The one reset of a run: the model's own data areas, then the work states
// that the subsystems registered.
#include "model/run.hpp"

#include <vector>

#include "model/curdat.hpp"
#include "model/fixforce.hpp"
#include "model/moorsys.hpp"
#include "model/syssta.hpp"
#include "model/thrdat.hpp"
#include "model/vessel_dat.hpp"

namespace model {

namespace {

// The registered restores.  Built on first use, so that a registration made
// while another file's variables are initialised finds it ready.
std::vector<std::function<void()>>& restores() {
    static std::vector<std::function<void()>> list;
    return list;
}

}  // namespace

void on_reset(std::function<void()> restore) { restores().push_back(std::move(restore)); }

void reset() {
    MOORDIM = MoordimArea{};
    MOORSYS = MoorsysArea{};
    MOORING_PTRS = MooringPtrsArea{};
    SYSSTA = SysstaArea{};
    REFPNT = RefpntArea{};
    THRDAT = ThrdatArea{};
    ATADAT = AtadatArea{};
    CURVDAT = CurvdatArea{};
    LTFDAT = LtfdatArea{};
    VESSEL_DAT = VesselDatArea{};
    WINDAT = WindatArea{};
    CURDAT = CurdatArea{};
    for (const auto& restore : restores()) restore();
}

}  // namespace model
