// The allocation of the DP controller force to the thrusters under ATA/DP
// control: the weighted minimum-norm sharing of the force (OPTFOR), kept
// within every thruster's capacity by clipping or, with heading priority, by
// scaling down the surge and sway parts so that as much of the yaw moment as
// possible is kept.
//
// The allocation state (set-up flag, gain and force matrices, the weights)
// lives in THRALC for the whole run and is shared by every user of the
// thruster force.  The tables take every thruster THRDAT can hold (16).
//
// The allocation asks nothing itself: the print level of its notes comes
// from the dialogue port its caller hands in (the results print level).
//
//     dialogue::UserPort user;
//     positioning::allocate_dp_thrust(fc, got, iunit, user, ist);   // FMTHRU's ATA/DP switch 2
#pragma once

#include <array>
#include <span>
#include <vector>

#include "frame/dialogue_port.hpp"
#include "positioning/optfor.hpp"
#include "model/thrdat.hpp"

namespace positioning {

/// Thrusters the allocation tables take.
inline constexpr int MXALLOC = model::MXTHR;

/// THRALC: the allocation state kept between allocations.
struct ThralcArea {
    int isetup = 0;                                   ///< 1 once the gain matrix is set up
    std::array<float, 2 * MXALLOC * 3> g{};           ///< gain matrix, 2n x 3
    std::array<float, 3 * 2 * MXALLOC> a{};           ///< force matrix of the set-up, 3 x 2n
    OptforCounts counts;                              ///< counts of the set-up
    std::array<float, MXALLOC> weights{};             ///< 1 for a DP thruster, 0 otherwise
    std::vector<float> key;                           ///< thruster data and mask the set-up was made for
    std::array<float, 6 * MXALLOC> work1{};           ///< the three scaled contributions
    std::array<float, 25 * MXALLOC> work2{};          ///< work lent to OPTFOR
};
inline ThralcArea THRALC;

/// The thruster tables of an allocation: NT thrusters in use of tables for
/// N; capacities FTMAX, positions TTPX1/TTPX2, types ITHRTY and control flags
/// ITHRDP in; the thrust TFORCE and, for azimuth thrusters, the direction
/// TDIR of every DP thruster out.
struct ThrusterTables {
    int nt = 0, n = 0;
    std::span<const float> ftmax;
    std::span<float> tforce, tdir;
    std::span<const float> ttpx1, ttpx2;
    std::span<const int> ithrty, ithrdp;
};

/// The kept set-up of an allocation and its work space: G, A, COUNTS, ISETUP
/// (made when ISETUP is not 1; a failure leaves ISETUP 0), the allocation
/// WEIGHTS, WORK1 (6 N reals), WORK2 (LWORK2, at least 25 N).
struct AllocationSetup {
    std::span<float> g, a;
    OptforCounts& counts;
    int& isetup;
    std::span<float> weights, work1, work2;
    int lwork2 = 0;
};

/// Allocates F (surge, sway, yaw moment; in: the controller force, out: the
/// force the DP thrusters, ITHRDP 2, produce) with the control MASK and the
/// heading priority HDPRIO to the thrusters T, with the set-up S.  ISTAT 0;
/// -1 on a short work space, too few thrust components for the controlled
/// axes, or a failed distribution (each reported through DVKERR on IUNIT); F
/// is then unchanged.  USER gives the results print level
/// (frame::port_words::results_print_level), looked up once as the
/// allocation starts: above 3 every DP thruster that reaches its capacity is
/// noted.
void THRALL(std::span<float, 3> F, std::span<const int, 3> MASK, int HDPRIO, const ThrusterTables& T,
            const AllocationSetup& S, int IUNIT, frame::DialoguePort& USER, int& ISTAT);

/// The allocation of THRDAT's DP thrusters with ATADAT's mask and heading
/// priority and the state of THRALC; the set-up is made again whenever the
/// thrusters (number, types, flags, positions, capacities, fixed directions)
/// or the mask differ from those of the last set-up.  ACHIEVED: the produced
/// force (untouched on failure).
void allocate_dp_thrust(std::span<const float, 3> f, std::span<float, 3> achieved, int iunit,
                        frame::DialoguePort& user, int& istat);

}  // namespace positioning
