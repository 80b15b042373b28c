#include "system/modservices.hpp"

#include <array>
#include <string>

#include "dialogue/vornpar.hpp"
#include "platform/fio.hpp"
#include "system/systm_services.hpp"
#include "frame/prtcom.hpp"
#include "hydro/wddcal.hpp"
#include "system/model/vessel_dat.hpp"

namespace sysdef {

namespace {
int missing(std::string_view what, int unit) {
    const int ist = service_missing(what, unit);
    return ist < 0 ? ist : 1;
}
}  // namespace

int service_missing(std::string_view what, int unit) {
    plat::fio::write(unit, "(1X,A)", std::string(what) + " is not in this build");
    return dialogue::VORNGET(dialogue::vp::IBATCH) > 0 ? -1 : 0;
}

int modservice_wddcal(float charlen, int /*unit*/) {
    auto& v = model::VESSEL_DAT;
    hydro::WDDCAL(v.wddc, v.cwad, v.cwad_dir, v.cwad_fre, charlen, frame::UNITNO(7));
    return 0;
}

int modservice_defenv(int& extvalid, int unit) {
    // The environment definition, reached through the SYSTEM menu's services.
    if (svc_define_environment(extvalid, std::array<int, 4>{0, 0, 0, 0})) return 0;
    return missing("Environment definition (DEFENV)", unit);
}

int modservice_prenv(int report, int unit) {
    if (svc_print_environment(report, 0)) return 0;
    return missing("Environment printout (PRENV)", unit);
}

}  // namespace sysdef
