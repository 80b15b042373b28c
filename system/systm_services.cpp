// Each service below that this build does not have answers false; when its
// library is added, its body becomes the call of the service.
#include "system/systm_services.hpp"

#include "dialogue/vornpar.hpp"
#include "environment/defenv.hpp"
#include "environment/prenv.hpp"
#include "motion/precal.hpp"
#include "platform/fio.hpp"
#include "system/modsys.hpp"

namespace sysdef {

int report_not_in_build(std::string_view item, int unit) {
    plat::fio::write(unit, "(3A)", " ", item, " is not in this build");
    return dialogue::VORNGET(dialogue::vp::IBATCH) > 0 ? -1 : 0;
}

bool svc_read_mass(int, int, bool, int&) { return false; }
bool svc_read_current(int, bool, int&) { return false; }
bool svc_read_wind(int, bool, int&) { return false; }
bool svc_read_transfer_functions(std::string_view, int, int&) { return false; }
bool svc_read_wave_drift(std::string_view, int, int&) { return false; }
bool svc_wave_drift_damping() { return false; }
bool svc_open_interface_file(int, std::string_view, std::string_view, int&) { return false; }

bool svc_precalculation(float watdep, std::span<float, 6> pos, int iswitch, int& ierr) {
    motion::PRECAL(watdep, pos, iswitch, ierr);
    return true;
}

bool svc_print_draw_store(std::span<float>, std::span<float, 6>, float) { return false; }

bool svc_define_environment(int& extvalid, std::array<int, 4> ctrl) {
    environment::DEFENV(extvalid, ctrl);
    return true;
}
bool svc_print_environment(int unit, int pause) {
    environment::PRENV(unit, pause);
    return true;
}

bool svc_modify_system(std::span<const int> units, std::span<float> rwork, std::span<int> iwork, bool dof6,
                       std::span<float, 6> pos, std::span<float, 3> refpt, float& duration, int& istat) {
    MODSYS(units, rwork, iwork, dof6, pos, refpt, duration, istat);
    return true;
}

}  // namespace sysdef
