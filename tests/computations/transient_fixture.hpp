// A spread of lines for the transient tests: radial lines whose tabulated
// characteristic the look-up reproduces exactly (tension quadratic in the
// distance, horizontal pull along the line), the vessel mass, and the force
// of the lines alone in FMTOT's argument list.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "computations/fmmoor.hpp"
#include "computations/transient.hpp"
#include "mooring_fixture.hpp"
#include "frame/dvkerr.hpp"
#include "model/vessel_dat.hpp"
#include "model/moorsys.hpp"
#include "model/syssta.hpp"
#include "platform/fio.hpp"
#include "tests/support/scratch_dialogue.hpp"

namespace transienttest {

using model::MOORSYS;

// Fairlead tension 1000 + x^2/100 N at the horizontal distance x; 0.8 of it
// horizontal along the line, 0.6 vertical.
inline double table_t(double x) { return 1000.0 + x * x / 100.0; }

/// No lines, thrusters, environment or vessel data; the error flag clear.
inline void clear_moorings() { mfix::clear_all(); }

/// Line IL from the fairlead (px, py) (vessel axes) to the anchor (ax, ay)
/// (global), breaking strength BRK (N).
inline void add_line(int il, float px, float py, float ax, float ay, float brk, int intact = 1) {
    const int k = ++model::MOORDIM.nlin();
    MOORSYS.iline(k) = il;
    MOORSYS.lichar(il) = il;
    MOORSYS.intact(il) = intact;
    MOORSYS.tpx1(il) = px;
    MOORSYS.tpx2(il) = py;
    MOORSYS.x1ganc(il) = ax;
    MOORSYS.x2ganc(il) = ay;
    MOORSYS.brklin(il) = brk;
    const int ic = il;
    MOORSYS.linpty(ic) = 1;
    MOORSYS.npocha(ic) = 10;
    MOORSYS.nvl(ic) = 1;
    MOORSYS.tpx3(ic) = 10.0f;
    MOORSYS.x3ganc(ic) = 200.0f;
    MOORSYS.zllc(1, ic) = 190.0f;
    for (int i = 1; i <= 10; ++i) {
        const double x = 100.0 * i, t = table_t(x);
        MOORSYS.xllc(i, 1, il) = static_cast<float>(x);
        MOORSYS.tenslc(i, 1, il) = static_cast<float>(t);
        MOORSYS.txlc(i, 1, il) = static_cast<float>(0.8 * t);
        MOORSYS.tylc(i, 1, il) = 0.0f;
        MOORSYS.tzlc(i, 1, il) = static_cast<float>(0.6 * t);
    }
    model::MOORDIM.ncha() = std::max(model::MOORDIM.ncha(), ic);
    model::MOOPTR();
    model::SYSSTA(model::SS_MOORING) = 1;
}

/// Four radial lines, 500 m from fairlead to anchor, towards North (1),
/// East (2), South (3) and West (4); breaking strength 10 kN.
inline void four_line_spread() {
    add_line(1, 10, 0, 510, 0, 10000.0f);
    add_line(2, 0, 10, 0, 510, 10000.0f);
    add_line(3, -10, 0, -510, 0, 10000.0f);
    add_line(4, 0, -10, 0, -510, 10000.0f);
}

/// A diagonal mass matrix of N degrees of freedom.
inline void set_mass(int n, std::vector<float> diag) {
    auto& vd = model::VESSEL_DAT;
    vd.DOF6 = n == 6;
    vd.mass.allocate(n, n);
    vd.mass.fill(0.0f);
    for (int i = 1; i <= n; ++i) vd.mass(i, i) = diag[static_cast<std::size_t>(i - 1)];
    vd.mass_present = 1;
}

/// The force of the lines alone, as FMTOT gives it without environment,
/// thrusters and (in 3 degrees of freedom) hydrostatics.
inline void lines_only(std::span<float> f, std::span<const float> x, std::span<const float>, int unit, int& istat,
                       std::span<float> tens) {
    int ist = 0;
    computations::FMMOOR(x, f, unit, ist, tens);
    if (ist < 0) istat = ist;
}

/// A line-mode dialogue test that leaves the standard units connected to the
/// terminal again, for the tests that run after it in the same process.
class TransientDialogue : public testsupport::ScratchDialogueTest {
protected:
    using ScratchDialogueTest::ScratchDialogueTest;
    void TearDown() override {
        ScratchDialogueTest::TearDown();
        plat::fio::close_all();
    }
};

}  // namespace transienttest
