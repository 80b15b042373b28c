// Benchmarks of the mooring system computations: the static equilibrium of
// the example's 12-line spread (examples/INFILE.DAT, read with the system
// reader and initialised) under wind, current and waves with representative
// FPSO coefficients, and one catenary solution of the reference line (400 m
// span, 200 m depth, 500 m of 800 N/m line, EA 7.51e12 N, frictionless
// seabed).
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <string>

#include "bench/bench_support.hpp"
#include "computations/eqlsolve.hpp"
#include "dialogue/vornpar.hpp"
#include "model/curdat.hpp"
#include "environment/wavepar.hpp"
#include "frame/dvkerr.hpp"
#include "frame/prtcom.hpp"
#include "model/vessel_dat.hpp"
#include "linestatics/catenary/catenary.hpp"
#include "linestatics/characteristic/inimoor.hpp"
#include "dialogue/ask.hpp"
#include "platform/fio.hpp"
#include "model/moorsys.hpp"
#include "model/run.hpp"
#include "model/syssta.hpp"
#include "platform/fmath.hpp"
#include "system/rmoor.hpp"

namespace {

using model::MOORSYS;
constexpr float kPi = plat::fm::pi_f;

// Wind, current and wave-drift coefficients of a 250 m FPSO (3 degrees of
// freedom: surge, sway, yaw), N/(m/s)^2 and N/m^2, every 15 degrees.
void fpso_coefficients() {
    auto& v = model::VESSEL_DAT;
    const int nd = 25;
    // 25 points 15 degrees apart run from 0 to 360 degrees with both ends stored, so the last row
    // repeats the first direction and the table closes the circle.
    v.cwin.allocate(nd, 3), v.cwin_dir.allocate(nd);
    v.ccurq.allocate(nd, 3), v.ccurq_dir.allocate(nd);
    for (int l = 1; l <= nd; ++l) {
        const float a = static_cast<float>(l - 1) * 2.0f * kPi / static_cast<float>(nd - 1);
        v.cwin_dir(l) = v.ccurq_dir(l) = a;
        // Surge follows the cosine, sway the sine and yaw the sine of twice the angle. At 90
        // degrees (l = 7) surge and yaw therefore vanish up to rounding and sway is at its
        // largest, while yaw peaks at 45 degrees.
        v.cwin(l, 1) = 2.0e3f * std::cos(a), v.cwin(l, 2) = 9.0e3f * std::sin(a), v.cwin(l, 3) = 1.5e5f * std::sin(2 * a);
        v.ccurq(l, 1) = 6.0e4f * std::cos(a), v.ccurq(l, 2) = 1.2e6f * std::sin(a), v.ccurq(l, 3) = 2.0e7f * std::sin(2 * a);
    }
    v.cdmpl.allocate(3, 3);
    v.cdmpq.allocate(3);
    v.cwin_present = v.ccur_present = 1;
    const int nf = 20, nc = 13;
    v.cwad.allocate(nf, nc, 3), v.cwad_fre.allocate(nf), v.cwad_dir.allocate(nc);
    // The 20 frequencies run from 0.2 to 0.2 + 0.07 * 19 = 1.53.
    for (int k = 1; k <= nf; ++k) v.cwad_fre(k) = 0.2f + 0.07f * static_cast<float>(k - 1);
    for (int l = 1; l <= nc; ++l) {
        // The drift table is coarser than the wind and current tables: (l - 1) * pi / 12 * 2 is a
        // step of 30 degrees, so 13 directions again cover 0 to 360 with both ends stored.
        const float a = static_cast<float>(l - 1) * kPi / 12.0f * 2.0f;
        v.cwad_dir(l) = a;
        for (int k = 1; k <= nf; ++k) {
            const float w = v.cwad_fre(k);
            // Drift grows with the square of the frequency: head-on surge is 3.0e4 * 0.04 = 1200
            // N/m^2 at 0.2 and about 70 kN/m^2 at 1.53.
            v.cwad(k, l, 1) = 3.0e4f * w * w * std::cos(a);
            v.cwad(k, l, 2) = 9.0e4f * w * w * std::sin(a);
            v.cwad(k, l, 3) = 1.0e6f * w * w * std::sin(2 * a);
        }
    }
    v.cwad_present = 1;
}

// Reads the example file through unit 10, then has INIMOOR initialise the lines at the position
// and heading that RMOOR returned. The result is false when the output units, the file, the reader
// or INIMOOR fails, and the caller must then not go on to solve.
bool example_system() {
    const int iaux[2] = {0, 0};
    dialogue::VORNINI(0, 1, 1, 1, iaux, 0, 3, 11, 5, 6);
    if (!benchsupport::quiet_output_units()) return false;
    if (plat::fio::open({.unit = 10, .file = DORVAK_EXAMPLE_SYSTEM, .status = "OLD"}) != 0) return false;
    float x1 = 0, x2 = 0, x3 = 0, head = 0;
    std::string text(72, ' ');
    int ierr = 0;
    model::reset();
    sysdef::RMOOR(10, 6, x1, x2, x3, head, text, ierr);
    // The close stands first in the condition so that unit 10 is released even when RMOOR reported
    // an error.
    if (plat::fio::close(10) != 0 || ierr != 0) return false;
    // Three coordinates and then three angles; the file supplies only the heading, which goes
    // last, and the other two angles are zero.
    const std::array<float, 6> pos{x1, x2, x3, 0, 0, head};
    int istat = 0;
    dialogue::UserPort user(dialogue::UserPort::PauseWords::keep);
    linestatics::INIMOOR(istat, pos, 0, user);
    model::SYSSTA(model::SS_MOORING) = 1;
    return istat == 0;
}

// The library may call this function several times while it settles the iteration count, so the
// whole set-up is repeated on each call and stays outside the timed loop.
void BM_EQLSOLVE_Example(benchmark::State& state) {
    if (!example_system()) {
        state.SkipWithError("the example system was not read");
        return;
    }
    fpso_coefficients();
    // Directions are stored in radians. Wind at 200, current at 160 and waves at 210 degrees are
    // deliberately not in line, so surge, sway and yaw are all loaded.
    model::WINDAT.WINSPD = 25.0f, model::WINDAT.WINDRN = 200.0f * kPi / 180.0f;
    model::CURDAT.CURSPD = 1.0f, model::CURDAT.CURDRN = 160.0f * kPi / 180.0f;
    // Starting from the parameters in force means that only type, shape and direction are
    // replaced; other members keep their values.
    environment::SeaState sea = environment::get_wave_parameters();
    sea.type = environment::SPEC_JONSWAP;
    sea.shape = {.hs = 6.0f, .period = 12.0f, .form = environment::JonswapForm{1.25f, 3.3f, 0.07f, 0.09f, 0.0f}};
    sea.dir = 210.0f * kPi / 180.0f;
    environment::set_sea_state(sea);
    // The start vector is constant and zero, so each solve is given the same starting point. The
    // result x lives outside the loop because the counters below report its last value.
    const std::array<float, 3> x0{};
    std::array<float, 3> x{};
    for (auto _ : state) {
        int ist = 0;
        computations::EQLSOLVE(3, x0, x, frame::UNITNO.unit_list(), ist);
        if (ist != 0) state.SkipWithError("no equilibrium");
        benchmark::DoNotOptimize(x);
    }
    state.counters["x1"] = x[0];
    state.counters["x2"] = x[1];
    state.counters["yaw_deg"] = x[2] * 180.0f / kPi;
}
BENCHMARK(BM_EQLSOLVE_Example)->Unit(benchmark::kMicrosecond);

// The reference line: one segment, its elements as the characteristic gives them.
void reference_line(int nel) {
    model::reset();
    frame::ERRCLR();
    const float dia = 0.1f, ea = 7.51e12f;
    MOORSYS.sleng(1) = 500.0f;
    MOORSYS.dia(1) = dia;
    MOORSYS.emfact(1) = 1.0f;
    // The model takes a modulus, not EA, so EA is divided by the area pi/4 * d^2: 7.51e12 /
    // 0.00785 gives about 9.6e14 N/m^2. The line is practically inextensible: even 5.0e6 N would
    // stretch its 500 m by only about 0.3 mm.
    MOORSYS.emod(1) = ea / (plat::fm::quarter_pi_f * dia * dia);
    MOORSYS.uwiw(1) = 800.0f;
    MOORSYS.watfac(1) = 0.87f;
    MOORSYS.cdn(1) = 1.0f;
    MOORSYS.cdl(1) = 0.1f;
    MOORSYS.nel(1) = nel;
    MOORSYS.nea(1) = 1;
    MOORSYS.brkstr(1) = 5.0e6f;
    MOORSYS.linpty(1) = 2;
    MOORSYS.npocha(1) = 40;
    MOORSYS.nvl(1) = 1;
    MOORSYS.nseg(1) = 1;
    MOORSYS.iseg1(1) = 1;
    // With a single segment the line's element total equals that segment's count; both must change
    // together.
    MOORSYS.nelt(1) = nel;
    MOORSYS.ibotco(1) = 1;
    MOORSYS.fric(1) = 0.0f;
    MOORSYS.tpx3(1) = 0.0f;
    // With the top at depth 0 the line climbs 200 m over a 400 m span. Its 500 m exceed the
    // straight distance of 447 m but fall short of 200 + 400 = 600 m, so it is neither taut nor
    // able to hang straight down with the rest slack on the bottom.
    MOORSYS.x3ganc(1) = 200.0f;
    MOORSYS.tmax(1) = 5.0e6f;
    model::MOORDIM.ncha() = 1;
    MOORSYS.iline(1) = 1;
    MOORSYS.lichar(1) = 1;
    MOORSYS.intact(1) = 1;
    model::MOORDIM.nlin() = 1;
}

void BM_LICON1_ReferenceLine(benchmark::State& state) {
    const int nel = static_cast<int>(state.range(0));
    reference_line(nel);
    // A line of nel elements has nel + 1 nodes, which sizes all the node arrays.
    plat::Array2<float> xn(3, nel + 1);
    plat::Array1<float> tn(nel + 1), an(nel + 1), bw(nel + 1);
    float ttop = 0;
    const linestatics::LineDefinition line = linestatics::line_definition(1);  // anchor at 200 m
    for (auto _ : state) {
        // These are set again in each iteration so that no value left by one call reaches the
        // next; ttop is declared outside because the counter needs it after the loop.
        float xhor = 400.0f, th = 0, tv = 0, su = 0, bl = 0, tl = 0, at = 0;
        int ib = 0, ierr = 0;
        // Condition 2 prescribes the horizontal distance xhor, and the top tension is the result.
        linestatics::LICON1({.line = line, .ibcond = 2, .depth2 = 0.0f, .ielmod = 0, .xnode = xn, .tnode = tn,
                             .anode = an, .botwrk = bw, .xhor = xhor, .ttop = ttop, .thtop = th, .tvtop = tv,
                             .suslen = su, .botlen = bl, .tlow = tl, .idefa = 0, .atop = at, .ibtel = ib, .iunit = 6,
                             .ierr = ierr});
        // Only a negative ierr counts as failure; positive values are let through.
        if (ierr < 0) state.SkipWithError("LICON1 failed");
        benchmark::DoNotOptimize(ttop);
    }
    state.counters["ttop_kN"] = ttop / 1000.0f;
}
// The physical line is the same for 1, 10 and 50 elements, so differences in time show what the
// finer division costs.
BENCHMARK(BM_LICON1_ReferenceLine)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
