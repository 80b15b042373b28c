// The services of other subsystems that the SYSTEM menu, SYSTEM READ and the
// environment file reader call, gathered in one place.  Each runs the
// service and leaves its status in its arguments.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "model/vessel_dat.hpp"

namespace sysdef {

/// WATDEP: the water depth (m) that goes with the motion transfer functions;
/// 1000 at start, 100000 or more meaning infinite depth.  Set with the
/// transfer functions; read by the SYSTEM menu and its pre-calculation.
inline float& WATDEP() { return model::VESSEL_DAT.watdep; }

// Hydrodynamic data import.
/// Vessel mass, added mass, damping and restoring of one body (file kind 1
/// KVETO, 2 results interface file, 3 WAMIT output) from unit LFU.
void svc_read_mass(int kind, int lfu, bool dof6, int& ierr);
/// Current force and damping coefficients (kind 1 only).
void svc_read_current(int lfu, bool dof6, int& ierr);
/// Wind force coefficients (kind 1 only).
void svc_read_wind(int lfu, bool dof6, int& ierr);
/// Wave-to-motion transfer functions from the file NAME open on LFU; sets
/// WATDEP.
void svc_read_transfer_functions(std::string_view name, int kind, int lfu, int& ierr);
/// The data of the motion transfer-function pre-calculation from WAMIT
/// output: the exciting forces of the file NAME open on LFU, the added mass,
/// damping, hydrostatics and external matrices of its stem's other files,
/// and the structural mass (the force control file's, or else the mass
/// data's of 6 degrees of freedom).  On success the pre-calculation is
/// requested (done at the next hand-over of the SYSTEM menu) and WATDEP is
/// set; on failure the request is withdrawn and the store keeps its data.
void svc_read_wave_forces(std::string_view name, int lfu, int& ierr);
/// Wave-drift coefficients from the file NAME open on LFU (IREP the report
/// file); sets the wave-drift damping state.
void svc_read_wave_drift(std::string_view name, int kind, int lfu, int irep, int& ierr);
/// Wave-drift damping estimated from the wave-drift coefficients.
void svc_wave_drift_damping();
/// Opens the results interface file DIR+NAME of TYPE ("ZVF", "ZVN", "ZVU").
void svc_open_interface_file(int iprt, std::string_view name, std::string_view type, int& ierr);

// Vessel motion.
/// Pre-calculation of the wave-to-motion transfer functions; ISWITCH 1 when
/// the single-line branch follows.  IERR 0, negative after a failure.
void svc_precalculation(std::span<float, 6> pos, int iswitch, int& ierr);

// Presentation.
/// The PRINT/DRAW/STORE SYSTEM DATA menu; ISTAT 0, negative when its menu
/// failed in batch mode.
void svc_print_draw_store(std::span<float> work, std::span<float, 6> pos, float watdep, int& istat);

// Environment.
/// The environment dialogue DEFINE/MODIFY ENVIRONMENT; EXTVALID is word 10
/// of SYSSTA, CTRL the control block (word 1 is 1 for a call from the
/// environment file reader, words 2-4 its saved macro words).  Returns -1
/// when a question of the dialogue failed in a batch run, else 0.
[[nodiscard]] int svc_define_environment(int& extvalid, std::array<int, 4> ctrl);
/// The environmental conditions printed on UNIT.
void svc_print_environment(int unit, int pause);

// SYSTEM.MODIFY.
/// The SYSTEM.MODIFY menu; ISTAT 0, negative when an item failed in batch mode.
void svc_modify_system(std::span<const int> units, std::span<float> rwork, std::span<int> iwork, bool dof6,
                       std::span<float, 6> pos, std::span<float, 3> refpt, float& duration, int& istat);

}  // namespace sysdef
