// The dynamic line tension of one mooring line at a vessel position: the
// static tension and the extreme (maximum or minimum) tension under LF, WF or
// combined motion at the fairlead and at the anchor, the smallest safety
// factor along the line and, on request, the same per segment.  The LF part
// is quasi-static; the WF part by the quasi-static method ("QS "), the
// simplified dynamic model ("SAM") or the element method ("FEM").
//
//     std::array<float, 25> tenfl{}, tenan{};
//     plat::Array2<float> tenseg(25, nseg);
//     tension::DynamicTensionCall c{.lineno = il, .mode = "MAX", .units = units, .method = "SAM", .posves = pos};
//     tension::DYNTEN(c, tenfl, tenan, tenseg);   // c.ierr, c.extmot, c.dirrel, c.vang; c.lfmot, c.newlf
//
// Positions of TENFL and TENAN: 1 static; 2..5 LF standard deviation,
// significant value, extreme part, period; 11..15 WF base, standard
// deviation, significant value, extreme part, period; 16 standard deviation
// of the WF motion ("QS "); 21 total extreme; TENFL 22 the smallest safety
// factor and 23 its segment.  TENSEG(row, segment) holds rows 1..5, 11..15,
// 21, 22 per segment.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "linestatics/line_definition.hpp"
#include "platform/farray.hpp"

namespace tension {

/// TENFL or TENAN read by name (the positions above).
struct TensionList {
    std::span<const float> v;
    float stat() const { return at(1); }              ///< static tension
    float lf_sd() const { return at(2); }             ///< LF standard deviation
    float lf_sig() const { return at(3); }            ///< LF significant value
    float lf_ext() const { return at(4); }            ///< LF extreme part
    float lf_tz() const { return at(5); }             ///< LF period
    float wf_base() const { return at(11); }          ///< WF base
    float wf_sd() const { return at(12); }            ///< WF standard deviation
    float wf_sig() const { return at(13); }           ///< WF significant value
    float wf_ext() const { return at(14); }           ///< WF extreme part
    float wf_tz() const { return at(15); }            ///< WF period
    float total() const { return at(21); }            ///< total extreme
    float safety() const { return at(22); }           ///< TENFL: the smallest safety factor
    int safety_segment() const { return static_cast<int>(at(23)); }  ///< TENFL: its segment

private:
    float at(std::size_t i) const { return v[i - 1]; }
};

/// One dynamic-tension request for one line and what it gives back.
struct DynamicTensionCall {
    int lineno = 0;                    ///< the line
    /// The line's definition as the caller built it (line_definition(lineno));
    /// null: DYNTEN builds it from the store itself.
    const linestatics::LineDefinition* line = nullptr;
    std::string_view mode = "MAX";     ///< "MAX" or "MIN"
    std::span<const int> units;        ///< the unit list (screen 2, report 4, message 11)
    int itrfil = 0;                    ///< simplified model: 1 the line transfer functions from file
    int iprint = 0;                    ///< simplified model: 1 prints the transfer-function table
    bool wfmot = true;                 ///< the WF motion is wanted
    bool lfmot = true;                 ///< the LF motion is wanted; set false without wave-drift coefficients
    std::string_view method = "QS ";   ///< "QS ", "SAM" or "FEM"
    std::array<float, 6> posves{};     ///< the vessel position (heading in 6)
    bool dof6 = false;                 ///< six degrees of freedom
    bool newlf = true;                 ///< the LF model switch (cleared once the LF model is linearised)
    bool segres = false;               ///< results per segment are wanted
    float dur = 10800.0f;              ///< the duration of the sea state, s
    bool nocomb = false;               ///< true without LF/WF combination
    float extmot = 0.0f;               ///< out: the extreme fairlead motion (unchanged where not computed)
    float dirrel = 0.0f;               ///< out: the line's direction relative to the vessel
    float vang = 0.0f;                 ///< out: the vertical angle of the WF motion (unchanged where not computed)
    int ierr = 0;                      ///< out: 0, or negative after a report (its own, or the failing routine's)
};

/// The dynamic tension of the request C.  TENFL, TENAN (both cleared on
/// entry, at least 23 values) and TENSEG (at least 22 rows by the
/// characteristic's segments; cleared) receive the results at the positions
/// given above.
void DYNTEN(DynamicTensionCall& C, std::span<float> TENFL, std::span<float> TENAN, plat::Array2<float>& TENSEG);

/// What the WF part needs and this run lacks, as one line for the user (""
/// when it can be computed or WFMOT is false): motion transfer functions and
/// a wave spectrum.  (The LF part needs nothing checked here: without its
/// wave-drift coefficients DYNTEN leaves it out.)
[[nodiscard]] std::string missing_motion_data(bool WFMOT);

/// Warning under "DYNTEN" that the tension T (N) of line LINENO lies outside
/// the tabulated range of its characteristic, then the continue pause.
void TENRNG(int LINENO, float T);

}  // namespace tension
