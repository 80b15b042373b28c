// The driver of the element method of the dynamic line tension: sizes and
// builds the frequency-domain finite-element model of one line from its
// definition (segments, buoys, the anchor's depth, bottom contact), its
// static configuration and the current at its nodes, hands it the vessel's
// motion transfer functions (converted once per reading of them and kept),
// and solves the one sea state.
//
//     const linestatics::LineDefinition def = linestatics::line_definition(il);   // the caller's, built once
//     const tension::ElementMethodLine line{.definition = def, .xnod = x, ..., .freq = freq, .swav = swav, ...};
//     dialogue::UserPort user;                                                    // the caller's dialogue
//     const int ierr = tension::FREADM(line, {sigt, signt, text, tzt}, 6, user);
#pragma once

#include <array>
#include <complex>
#include <span>

#include "frame/dialogue_port.hpp"
#include "linestatics/line_definition.hpp"
#include "platform/farray.hpp"

namespace tension {

/// The reading count of the vessel's transfer functions for which the kept
/// converted copy was made (-999 before the first element-method line).
[[nodiscard]] int converted_transfer_count();

/// One line, its vessel and its sea state, as the element method takes them.
/// NNODE = the elements of the NSEG segments plus 1, numbered from the anchor.
struct ElementMethodLine {
    // The line.
    /// Its definition: the segments of its characteristic from the anchor
    /// up, the system's buoys, the anchor's depth x3ganc (the seabed level)
    /// and the bottom-contact code ibotco.
    const linestatics::LineDefinition& definition;
    const plat::Array2<float>& xnod;      ///< (3, NNODE) static configuration in vessel axes, m
    std::span<const float> tnod;          ///< NNODE static tensions, N
    const plat::Array2<float>& vcur;      ///< (3, NNODE) current velocity at the nodes, vessel axes
    // The vessel.
    std::array<float, 6> voff{};          ///< vessel position in vessel axes, then three zeros
    int wfm_count = 0;                    ///< reading count of the transfer functions
    const plat::Array3<std::complex<float>>& wfm;  ///< motion transfer functions (frequency, direction, component)
    const plat::Array1<float>& fre;       ///< their frequencies, rad/s
    const plat::Array1<float>& dir;       ///< their directions, rad
    // The sea state.
    float wdir = 0.0f;                    ///< wave direction relative to the heading, rad
    std::span<const float> freq;          ///< NF analysis frequencies, rad/s
    std::span<const float> swav;          ///< 2 NF: the spectral densities, then NF zeros
    float watdep = 0.0f;                  ///< water depth, m
    float dur = 0.0f;                     ///< duration of the short-term statistics, s
};

/// The four node results: per node the standard deviation, the significant
/// value, the extreme and the zero-crossing period of the dynamic tension.
struct ElementMethodResult {
    std::span<float> sigt, signt, text, tzt;
};

/// The element method for LINE (FREADM): fills OUT; 0, or -1 after a
/// report on IUNIT ("ERROR in FREADM: ..."), the results then not to be
/// used.  A buoy of the line whose estimated volume is not positive is
/// warned about, then USER's pause.
[[nodiscard]] int FREADM(const ElementMethodLine& line, const ElementMethodResult& out, int iunit,
                         frame::DialoguePort& user);

}  // namespace tension
