// Benchmarks of catenary characteristics that rest on the seabed more than
// once: the chain-wire-chain line of a buoyed spread (chain 150 m, wire
// 900 m, chain 100 m in 300 m of water, fairlead 20 m deep) with a 300 kN
// buoy at the chain-wire joint, on a flat seabed, on slopes of -5 and +5
// degrees and under a 1 m/s current across the line, beside the same line
// without its buoy (one contact, the shot's own configuration).  Each
// iteration tabulates the 40 points of one characteristic level (LICHA1).
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "bench/bench_support.hpp"
#include "dialogue/ask.hpp"
#include "frame/dvkerr.hpp"
#include "linestatics/characteristic/licha.hpp"
#include "linestatics/line_definition.hpp"
#include "model/moorsys.hpp"
#include "model/run.hpp"
#include "platform/fmath.hpp"

namespace {

using model::MOORSYS;

// The line: characteristic 1, bottom angle ANBOT (deg), with the buoy when
// BUOYED.
linestatics::LineDefinition buoyed_line(float anbot, bool buoyed) {
    MOORSYS = model::MoorsysArea{};
    model::MOORDIM = model::MoordimArea{};
    model::reset();
    frame::ERRCLR();
    benchsupport::segment(1, 150.0f, 0.084f, 6.03e8f, 1200.0f, 0.87f, 2.4f, 1.15f, 6, 0.0f, 0);
    benchsupport::segment(2, 900.0f, 0.088f, 6.5e8f, 330.0f, 0.82f, 1.2f, 0.008f, 30, 0.0f, buoyed ? 1 : 0);
    benchsupport::segment(3, 100.0f, 0.084f, 6.03e8f, 1200.0f, 0.87f, 2.4f, 1.15f, 5, 0.0f, 0);
    MOORSYS.linpty(1) = 2;
    MOORSYS.npocha(1) = 40;
    MOORSYS.nvl(1) = 1;
    MOORSYS.nseg(1) = 3;
    MOORSYS.iseg1(1) = 1;
    MOORSYS.nelt(1) = 41;
    MOORSYS.ibotco(1) = 1;
    MOORSYS.fric(1) = 1.0f;
    MOORSYS.anbot(1) = anbot * plat::fm::deg_to_rad_f;
    MOORSYS.tpx3(1) = 20.0f;
    MOORSYS.x3ganc(1) = 300.0f;
    MOORSYS.tmax(1) = 3.0e6f;
    MOORSYS.icompu(1) = 1;
    model::MOORDIM.ncha() = 1;
    model::MOORDIM.nsegus() = 3;
    MOORSYS.nfz(1) = 2;
    MOORSYS.ibdty(1) = 1;
    MOORSYS.zbuoy(1, 1) = 0.0f;
    MOORSYS.zbuoy(2, 1) = 2000.0f;
    MOORSYS.fbuoy(1, 1) = 3.0e5f;
    MOORSYS.fbuoy(2, 1) = 3.0e5f;
    MOORSYS.cdh(1) = 3220.0f;
    model::MOORDIM.nbuoy() = 1;
    MOORSYS.iline(1) = 1;
    MOORSYS.lichar(1) = 1;
    MOORSYS.inilin(1) = 1;
    MOORSYS.intact(1) = 1;
    MOORSYS.iniflg(1) = 1;
    model::MOORDIM.nlin() = 1;
    return linestatics::line_definition(1);
}

// Arguments: the bottom angle in degrees, 1 with the buoy, 1 with the
// current across the line.
void BM_LICHA1_BuoyedLine(benchmark::State& state) {
    const float anbot = static_cast<float>(state.range(0));
    linestatics::LineDefinition line = buoyed_line(anbot, state.range(1) != 0);
    const std::vector<float> zc{0.0f}, v1{0.0f}, v2{1.0f};
    if (state.range(2) != 0) line.current = linestatics::LineCurrent::first(1, zc, v1, v2);
    std::array<float, 40> xl{}, te{}, tx{}, ty{}, tz{}, su{}, ta{}, aux{};
    const std::array<int, 11> units{5, 6, 10, 20, 6, 15, 16, 17, 14, 72, 6};
    if (!benchsupport::quiet_output_units()) {
        state.SkipWithError("the listing and report units cannot be opened");
        return;
    }
    for (auto _ : state) {
        int istat = 0;
        dialogue::UserPort user(dialogue::UserPort::PauseWords::keep);
        linestatics::LICHA1(line, 0.0f, 0.0f, xl, te, tx, ty, tz, su, ta, aux, 0, units, user, istat);
        if (istat < 0) state.SkipWithError("LICHA1 failed");
        benchmark::DoNotOptimize(xl);
    }
}
BENCHMARK(BM_LICHA1_BuoyedLine)
    ->Args({0, 0, 0})
    ->Args({0, 1, 0})
    ->Args({-5, 1, 0})
    ->Args({5, 1, 0})
    ->Args({0, 1, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
