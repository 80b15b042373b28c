// The services of other subsystems called by the SYSTEM.MODIFY dialogues.
#include "system/modservices.hpp"

#include <array>

#include "frame/prtcom.hpp"
#include "hydro/wddcal.hpp"
#include "model/vessel_dat.hpp"
#include "system/systm_services.hpp"

namespace sysdef {

void modservice_wddcal(float charlen) {
    auto& v = model::VESSEL_DAT;
    hydro::WDDCAL(v.wddc, v.cwad, v.cwad_dir, v.cwad_fre, charlen, frame::UNITNO.report_unit());
}

// The environment definition, reached through the SYSTEM menu's services.
int modservice_defenv(int& extvalid) { return svc_define_environment(extvalid, std::array<int, 4>{0, 0, 0, 0}); }

void modservice_prenv(int report) { svc_print_environment(report, 0); }

}  // namespace sysdef
