// The services of other subsystems that the SYSTEM menu, SYSTEM READ and the
// environment file reader call: each calls its subsystem's routine with the
// vessel data store's items.
#include "system/systm_services.hpp"

#include <array>
#include <complex>

#include "environment/defenv.hpp"
#include "environment/prenv.hpp"
#include "hydro/rdraco.hpp"
#include "hydro/rmass.hpp"
#include "hydro/rwacof.hpp"
#include "hydro/rwffwam.hpp"
#include "hydro/rwfmtra.hpp"
#include "hydro/rwinco.hpp"
#include "hydro/wddcal.hpp"
#include "hydro/zvf.hpp"
#include "frame/prtcom.hpp"
#include "system/wddmod.hpp"
#include "motion/precal.hpp"
#include "motion/raovis.hpp"
#include "platform/fio.hpp"
#include "presentation/pdssys.hpp"
#include "model/vessel_dat.hpp"
#include "system/modsys.hpp"

namespace sysdef {

// The hydrodynamic readers write their messages on the print unit.
namespace {
constexpr int MSGUNIT = 6;
}

void svc_read_mass(int kind, int lfu, bool dof6, int& ierr) {
    auto& v = model::VESSEL_DAT;
    std::string mid(132, ' '), sid(132, ' ');
    hydro::RMASS(kind, lfu, dof6, v.mass, v.mass2, v.mass_r, v.stif, v.stif_r, mid, sid, MSGUNIT, ierr);
    v.mass_id = mid;
    v.stif_id = sid;
}
void svc_read_current(int lfu, bool dof6, int& ierr) {
    auto& v = model::VESSEL_DAT;
    std::string id(132, ' ');
    int present = 0;
    hydro::RDRACO(lfu, dof6, v.ccurq, v.ccurq_dir, v.ccurl, v.ccurl_dir, v.cdmpq, v.cdmpq_r, v.cdmpl, v.cdmpl_r, id,
                  present, frame::UNITNO.unit_list(), ierr);
    v.ccurd_id = id;
}
void svc_read_wind(int lfu, bool dof6, int& ierr) {
    auto& v = model::VESSEL_DAT;
    std::string id(132, ' ');
    hydro::RWINCO(lfu, dof6, v.cwin, v.cwin_dir, id, frame::UNITNO.message_unit(), ierr);
    v.wind_id = id;
}
void svc_read_transfer_functions(std::string_view name, int kind, int lfu, int& ierr) {
    auto& v = model::VESSEL_DAT;
    std::string id(132, ' ');
    hydro::RWFMTRA(name, kind, v.wfm, v.wfm_fre, v.wfm_dir, id, v.isympr_wfm, WATDEP(), lfu, MSGUNIT, ierr);
    v.wfm_id = id;
}
void svc_read_wave_forces(std::string_view name, int lfu, int& ierr) {
    auto& v = model::VESSEL_DAT;
    v.iprecal = 0;
    v.wff_present = 0;
    plat::Array3<std::complex<float>> wff;
    plat::Array1<float> fre, dir;
    plat::Array3<float> amass, damp;
    plat::Array2<float> mass6, stif(3, 3);
    int isympr = 0;
    float depth = WATDEP();
    std::string id(132, ' ');
    hydro::RWFFWAM(name, lfu, motion::MXHEAD, wff, fre, dir, isympr, amass, damp, mass6, stif, id, depth, MSGUNIT,
                   ierr);
    if (ierr != 0) return;
    const auto refuse = [&](std::string_view text) {
        plat::fio::write(MSGUNIT, "(5X,A)", text);
        ierr = -1;
    };
    if (fre.extent(1) > motion::MXFRE)
        return refuse(plat::fio::format("(I6,A,I3)", static_cast<int>(fre.extent(1)),
                                        " frequencies of exciting forces exceed the capacity", motion::MXFRE));
    if (!mass6.allocated()) {
        // The structural mass of the mass data, brought back from the
        // program's axes into WAMIT's (sway, heave, pitch and yaw reversed).
        if (v.mass_present != 1 || !v.mass2.allocated() || v.mass2.extent(1) != 6 || v.mass2.extent(2) != 6)
            return refuse("No structural mass: no mass matrix in the force control file and no mass data of 6 "
                          "degrees of freedom");
        constexpr std::array<float, 6> s{1, -1, -1, 1, -1, -1};
        mass6.allocate(6, 6);
        for (int i = 1; i <= 6; ++i)
            for (int j = 1; j <= 6; ++j)
                mass6(i, j) = s[static_cast<std::size_t>(i - 1)] * s[static_cast<std::size_t>(j - 1)] * v.mass2(i, j);
    }
    v.wff1 = std::move(wff);
    v.wff_fre = std::move(fre);
    v.wff_dir = std::move(dir);
    v.isympr_wff = isympr;
    v.amass_w = std::move(amass);
    v.damp_w = std::move(damp);
    v.mass6 = std::move(mass6);
    // The pre-calculation's data stay in WAMIT's axes; the stiffness is the
    // store's one restoring, which the total force takes in the program's.
    model::turn_stiffness_axes(stif);
    v.stif = std::move(stif);
    v.stif_id = id;
    WATDEP() = depth;
    v.wff_present = 2;
    v.iprecal = 1;
}
void svc_read_wave_drift(std::string_view name, int kind, int lfu, int irep, int& ierr) {
    auto& v = model::VESSEL_DAT;
    std::string id(132, ' ');
    const int units[11] = {5, MSGUNIT, lfu, irep, 0, 0, 0, 0, 0, 0, MSGUNIT};
    int idamp = 0;
    hydro::RWACOF(name, kind, v.DOF6, v.cwad, v.cwad_dir, v.cwad_fre, v.wddc, idamp, id, units, ierr);
    v.drift_id = id;
    if (ierr == 0) v.iwdd[1] = idamp;
    // The damping the force computations use: present when the file gave it
    // (an estimate to come sets it once made); the import released the
    // table of a file read before, so a failure leaves none.
    v.wdd_present = ierr == 0 && idamp == 1 ? 1 : 0;
}
void svc_wave_drift_damping() {
    auto& v = model::VESSEL_DAT;
    hydro::WDDCAL(v.wddc, v.cwad, v.cwad_dir, v.cwad_fre, WDDMOD.charlen, frame::UNITNO.report_unit());
    v.wdd_present = 1;
}
void svc_open_interface_file(int iprt, std::string_view name, std::string_view type, int& ierr) {
    std::array<int, 4> units{30, 31, 32, 33};
    hydro::wzvfin(iprt, units, " ", name, type, ierr);
}

void svc_precalculation(std::span<float, 6> pos, int iswitch, int& ierr) {
    motion::PRECAL(pos, iswitch, ierr);
}

void svc_print_draw_store(std::span<float> work, std::span<float, 6> pos, float watdep, int& istat) {
    istat = presentation::PDSSYS(work, pos, watdep);
}

int svc_define_environment(int& extvalid, std::array<int, 4> ctrl) {
    return environment::DEFENV(extvalid, ctrl);
}
void svc_print_environment(int unit, int pause) {
    environment::PRENV(unit, pause);
}

void svc_modify_system(std::span<const int> units, std::span<float> rwork, std::span<int> iwork, bool dof6,
                       std::span<float, 6> pos, std::span<float, 3> refpt, float& duration, int& istat) {
    MODSYS(units, rwork, iwork, dof6, pos, refpt, duration, istat);
}

}  // namespace sysdef
