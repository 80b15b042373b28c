// The one reset of a run: the model's own data areas, then the kept states
// that the libraries and subsystems registered.
#include "model/run.hpp"

#include "model/curdat.hpp"
#include "model/fixforce.hpp"
#include "model/moorsys.hpp"
#include "model/syssta.hpp"
#include "model/thrdat.hpp"
#include "model/vessel_dat.hpp"

namespace model {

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
    plat::reset_run();
}

}  // namespace model
