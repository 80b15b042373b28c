// The vessel's hydrodynamic data: mass and hydrostatic stiffness, current and
// wind coefficients, damping, wave-drift coefficients and wave-drift damping,
// motion and wave-force transfer functions, each with its identification and
// a data-present flag; and DOF6, the run's 3 or 6 degrees of freedom.
//
// Tables are allocated by their readers to the sizes found in the input
// (allocate() releases an older table first) and are unallocated at start.
// Index orders (first index fastest):
//   wfm       complex (frequency, direction, 6)        grid wfm_fre, wfm_dir
//   wff       complex (frequency, direction, 6), two tables wff1/wff2
//   cwad      (frequency, direction, degree of freedom) grid cwad_fre, cwad_dir
//   wddc      (frequency, direction, degree of freedom, 3) wave-drift damping
//   cwin      (direction, degree of freedom)           grid cwin_dir, 0..2 pi
//   ccurl     (direction, degree of freedom)           grid ccurl_dir
//   ccurq     (direction, degree of freedom)           grid ccurq_dir
//   cdmpl     (degree of freedom, degree of freedom)   linear damping
//   cdmpq     (degree of freedom)                      quadratic damping
//   mass, mass2 (degree of freedom, degree of freedom)
// Directions in radians, frequencies in rad/s.
#pragma once

#include <array>
#include <complex>

#include "platform/farray.hpp"
#include "platform/ftext.hpp"
#include "model/run.hpp"

namespace model {

struct VesselDatArea {
    // Words kept with the wave-drift data and the wave-drift damping.
    std::array<int, 2> iwad{};      ///< wave-drift words
    std::array<int, 2> iwdd{};      ///< wave-drift-damping words (the second: damping state 0/1/2)
    float wdd_charlen = 0.0f;       ///< characteristic length of the wave-drift damping estimate, m
    int isympr_wfm = 0;             ///< symmetry code of the motion transfer functions
    int isympr_wff = 0;             ///< symmetry code of the wave-force transfer functions
    int iaux = 0;                   ///< set by SYSTEM READ, read by the dynamic line tension

    // Data-present flags (0 until the reader succeeds).
    int wff_present = 0;
    int wfm_present = 0;
    int wdd_present = 0;
    int cwad_present = 0;
    int cwin_present = 0;
    int ccur_present = 0;
    int mass_present = 0;

    /// Pre-calculation request of the motion transfer functions: 0 none
    /// (start of the run), 1 pending, 2 done.
    int iprecal = 0;

    /// Readings of the motion transfer functions: 0 at the start of the run,
    /// raised by one whenever wfm is replaced (SYSTEM READ, the
    /// pre-calculation), never lowered; converted copies of wfm made for one
    /// count are made again when it has moved.
    int wfm_count = 0;
    /// Water depth (m) that goes with the motion transfer functions: 1000 at
    /// start, 100000 or more meaning infinite depth.
    float watdep = 1000.0f;

    bool DOF6 = false;              ///< true for 6, false for 3 degrees of freedom

    // Effect of the current on the drift force: a switch and two factors.
    int icurwd = 0;
    std::array<float, 2> curwdf{};

    // Tables.
    plat::Array3<std::complex<float>> wfm;
    plat::Array1<float> wfm_dir, wfm_fre;
    plat::Array3<std::complex<float>> wff1, wff2;
    plat::Array1<float> wff_dir, wff_fre;
    plat::Array3<float> cwad;
    plat::Array1<float> cwad_fre, cwad_dir;
    plat::Array4<float> wddc;
    plat::Array2<float> cwin;
    plat::Array1<float> cwin_dir;
    plat::Array2<float> ccurl;
    plat::Array1<float> ccurl_dir;
    plat::Array2<float> ccurq;
    plat::Array1<float> ccurq_dir;
    plat::Array2<float> cdmpl;
    plat::Array1<float> cdmpq;
    plat::Array2<float> mass;
    plat::Array2<float> mass2;
    // The data of the transfer-function pre-calculation: the 6 x 6 structural
    // mass (present when allocated), and the added mass and potential damping
    // (6, 6, NA) whose matrix k belongs to wff_fre(k); with wff1 (frequency,
    // direction, force component) as the wave excitation per m of amplitude.
    plat::Array2<float> mass6;
    plat::Array3<float> amass_w;
    plat::Array3<float> damp_w;

    // Texts and small fixed arrays.
    plat::Text<132> wind_id;
    plat::Text<132> wfm_id;
    plat::Text<132> mass_id;
    std::array<float, 3> mass_r{};
    plat::Text<132> stif_id;
    std::array<float, 2> stif_r{};
    plat::Array2<float> stif{3, 3};  ///< hydrostatic stiffness in heave, roll, pitch
    plat::Text<132> ccurd_id;
    std::array<float, 3> cdmpl_r{};
    std::array<float, 3> cdmpq_r{};
    plat::Text<132> drift_id;
};
inline VesselDatArea VESSEL_DAT;
inline const bool VESSEL_DAT_kept = keep_for_run(VESSEL_DAT);

/// Turns a hydrostatic stiffness STIF (3 x 3 over heave, roll and pitch)
/// between the program's axes and those of WAMIT and interface-file data,
/// whose transverse and vertical axes point the other way: heave and pitch
/// change sign, roll keeps it, so the heave-roll and roll-pitch couplings
/// change sign and the rest stays.  The same call turns either way.  A zero
/// coupling is left as it is (no negative zero), so that a hull without these
/// couplings keeps its matrix bit for bit.
inline void turn_stiffness_axes(plat::Array2<float>& stif) {
    constexpr float s[3] = {-1.0f, 1.0f, -1.0f};
    if (!stif.allocated() || stif.extent(1) < 3 || stif.extent(2) < 3) return;
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c)
            if (s[r - 1] * s[c - 1] < 0.0f && stif(r, c) != 0.0f) stif(r, c) = -stif(r, c);
}

/// Marks every table of VESSEL_DAT as not allocated.  Flags, texts and small
/// arrays are left as they are (zero or empty at program start).
void INIMOD();

}  // namespace model
