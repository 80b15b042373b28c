// The dynamic systems of several analysis frequencies of one linearisation
// pass solved side by side: the same skyline profile, the same stiffness,
// mass and damping, one frequency per lane of the processor's vector
// registers.  Every lane takes the very operations of DYNMAT and COMSOL for
// its frequency, in their order, so that its solution has their bits; a
// lane where that cannot be vouched for (a pivot that fails its tests, a
// value so large, so small or so undefined that COMSOL's divisions would
// have taken the runtime's careful paths) is left to the caller to solve on
// its own, as is every lane on a processor without vector registers of two
// doubles.
//
//     std::vector<std::complex<double>> x(kBatch * neq * ndir);
//     int status[kBatch];
//     std::vector<double> work;
//     solve_batch(m, w, omega, wspec, f, nl, loads, x.data(), status, work);
#pragma once

#include <complex>
#include <span>
#include <vector>

#include "fdlines/batch_data.hpp"
#include "fdlines/sea.hpp"

namespace fdlines {

/// Solves A(w) X = -LOADS for the NL (1 .. kBatch) frequencies F0 .. F0 +
/// NL - 1 (1-based): A = K - w^2 M - i w (CH + alpha M + beta K) from the
/// model's system matrices and the damping w.ch, the right-hand sides the
/// prescribed loads of each frequency (neq x ndir complex values from LOADS
/// + (f - 1) neq ndir; none when there are no prescribed degrees of
/// freedom).  Where the sea is one wave direction without swell, the
/// displacement transfer functions and spectra of frequency F0 + l go to w
/// (as DINORE and PRISPC form them, with the spectral densities WSPEC);
/// where they are left to the caller, its solution goes to X + l neq ndir.
/// STATUS(l) says what became of frequency F0 + l (BatchLane).  WORK is the caller's, kept from one batch to the next.
/// TWO_LANES takes the lanes of two even where the processor has more.
void solve_batch(const FdModel& m, SeaWork& w, std::span<const double> omega, std::span<const double> wspec, int f0,
                 int nl, const std::complex<double>* loads, std::complex<double>* x, int* status,
                 std::vector<double>& work, bool two_lanes = false);

}  // namespace fdlines
