// Benchmarks of the line statics: one catenary solution of a chain-wire-chain
// line, the initialisation of the example system (examples/INFILE.DAT, read
// with the system reader), and of an 8-line chain-wire-chain spread mooring
// in 300 m of water (76 mm studless chain 1.1 kN/m in water, MBL 6000 kN;
// 88 mm spiral strand 0.35 kN/m, MBL 7000 kN; pretension 1000 kN); the
// finite-element characteristic of a buoyed chain on a flat bottom and on
// one rising towards the fairlead, side by side (two buoys' tables and
// discretisations).
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>

#include "bench/bench_support.hpp"
#include "model/curdat.hpp"
#include "frame/dvkerr.hpp"
#include "linestatics/characteristic/inimoor.hpp"
#include "linestatics/characteristic/licha.hpp"
#include "linestatics/catenary/catenary.hpp"
#include "dialogue/ask.hpp"
#include "model/moorsys.hpp"
#include "dialogue/vornpar.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "system/rmoor.hpp"
#include "model/run.hpp"

#include <string>
#include <vector>

#include "frame/dialogue_port.hpp"

namespace {

using model::MOORSYS;

// The spread mooring: 8 lines at 45 degrees, one characteristic with two
// levels, catenary method (2) or finite elements (3).
void spread_mooring(int linpty) {
    MOORSYS = model::MoorsysArea{};
    model::MOORDIM = model::MoordimArea{};
    model::reset();
    frame::ERRCLR();
    benchsupport::segment(1, 600.0f, 0.076f, 5.6e8f, 1100.0f, 0.87f, 2.4f, 1.15f, 30, 6.0e6f, 0);   // bottom chain
    benchsupport::segment(2, 1000.0f, 0.088f, 7.0e8f, 350.0f, 0.80f, 1.2f, 0.008f, 20, 7.0e6f, 0);  // wire
    benchsupport::segment(3, 100.0f, 0.076f, 5.6e8f, 1100.0f, 0.87f, 2.4f, 1.15f, 5, 6.0e6f, 0);    // top chain
    MOORSYS.linpty(1) = linpty;
    MOORSYS.npocha(1) = 40;
    MOORSYS.nvl(1) = 2;
    MOORSYS.nseg(1) = 3;
    MOORSYS.iseg1(1) = 1;
    MOORSYS.nelt(1) = 55;
    MOORSYS.ibotco(1) = 1;
    MOORSYS.fric(1) = 1.0f;
    MOORSYS.tpx3(1) = 15.0f;
    MOORSYS.x3ganc(1) = 300.0f;
    MOORSYS.tmax(1) = 6.0e6f;
    MOORSYS.icompu(1) = 1;
    model::MOORDIM.ncha() = 1;
    for (int il = 1; il <= 8; ++il) {
        const float a = 0.3f + plat::fm::quarter_pi_f * static_cast<float>(il - 1);
        MOORSYS.iline(il) = il;
        MOORSYS.lichar(il) = 1;
        MOORSYS.inilin(il) = 1;
        MOORSYS.intact(il) = 1;
        MOORSYS.iniflg(il) = 1;
        MOORSYS.alfa(il) = a;
        MOORSYS.tens(il) = 1.0e6f;
        MOORSYS.tpx1(il) = 40.0f * std::cos(a);
        MOORSYS.tpx2(il) = 20.0f * std::sin(a);
    }
    model::MOORDIM.nlin() = 8;
}

void BM_LICON1_ChainWireChain(benchmark::State& state) {
    spread_mooring(2);
    const int n = 56;
    plat::Array2<float> xn(3, n);
    plat::Array1<float> tn(n), an(n), bw(n);
    const linestatics::LineDefinition line = linestatics::line_definition(1);  // anchor at 300 m
    for (auto _ : state) {
        float xhor = 1656.0f, ttop = 0, th = 0, tv = 0, su = 0, bl = 0, tl = 0, at = 0;
        int ib = 0, ierr = 0;
        linestatics::LICON1({.line = line, .ibcond = 2, .depth2 = 15.0f, .ielmod = 0, .xnode = xn, .tnode = tn,
                             .anode = an, .botwrk = bw, .xhor = xhor, .ttop = ttop, .thtop = th, .tvtop = tv,
                             .suslen = su, .botlen = bl, .tlow = tl, .idefa = 0, .atop = at, .ibtel = ib, .iunit = 6,
                             .ierr = ierr});
        if (ierr < 0) state.SkipWithError("LICON1 failed");
        benchmark::DoNotOptimize(ttop);
    }
}
BENCHMARK(BM_LICON1_ChainWireChain)->Unit(benchmark::kMicrosecond);

void BM_INIMOOR_8Lines(benchmark::State& state) {
    const int linpty = static_cast<int>(state.range(0));
    const std::array<float, 6> pos{0, 0, 0, 0, 0, 0};
    for (auto _ : state) {
        state.PauseTiming();
        spread_mooring(linpty);
        state.ResumeTiming();
        int istat = 0;
        dialogue::UserPort user(dialogue::UserPort::PauseWords::keep);
        linestatics::INIMOOR(istat, pos, 0, user);
        if (istat != 0) state.SkipWithError("INIMOOR failed");
    }
}
BENCHMARK(BM_INIMOOR_8Lines)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_INIMOOR_8Lines)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(benchsupport::iterations(3));

// The example system: read once from examples/INFILE.DAT, then every line's
// characteristic tabulated afresh in each iteration.
void BM_INIMOOR_Example(benchmark::State& state) {
    const int iaux[2] = {0, 0};
    dialogue::VORNINI(0, 1, 1, 1, iaux, 0, 3, 11, 5, 6);
    if (!benchsupport::quiet_output_units()) {
        state.SkipWithError("the listing and report units cannot be opened");
        return;
    }
    if (plat::fio::open({.unit = 10, .file = DORVAK_EXAMPLE_SYSTEM, .status = "OLD"}) != 0) {
        state.SkipWithError("cannot open " DORVAK_EXAMPLE_SYSTEM);
        return;
    }
    float x1 = 0, x2 = 0, x3 = 0, head = 0;
    std::string text(72, ' ');
    int ierr = 0;
    model::reset();
    sysdef::RMOOR(10, 6, x1, x2, x3, head, text, ierr);
    (void)plat::fio::close(10);
    if (ierr != 0) {
        state.SkipWithError("the example system was not read");
        return;
    }
    const std::array<float, 6> pos{x1, x2, x3, 0, 0, head};
    const model::MoorsysArea read = MOORSYS;
    for (auto _ : state) {
        state.PauseTiming();
        MOORSYS = read;
        state.ResumeTiming();
        int istat = 0;
        dialogue::UserPort user(dialogue::UserPort::PauseWords::keep);
        linestatics::INIMOOR(istat, pos, 0, user);
        if (istat != 0) state.SkipWithError("INIMOOR failed");
    }
    state.counters["lines"] = static_cast<double>(model::MOORDIM.nlin());
}
BENCHMARK(BM_INIMOOR_Example)->Unit(benchmark::kMillisecond);

// A dialogue that is never asked anything: the tabulation runs with the
// estimated range and does not pause.
class SilentPort final : public frame::DialoguePort {
public:
    [[nodiscard]] int pause() override { return 0; }
    [[nodiscard]] int ask(std::string_view, float, float, float&) override { return 10; }
    void show(int, int, std::string_view) override {}
    [[nodiscard]] bool batch() const override { return true; }
    [[nodiscard]] int level(int) const override { return 0; }
};

// A chain of 500 m and 400 m (100 mm, 1.7 kN/m in water) in elements of
// NEL1 and NEL2, with a buoy at the joint when BUOYED whose net upward force
// is the table of depths Z and forces F; anchor 250 m deep, fairlead 20 m,
// friction 1, a bottom at the angle DEG (degrees, rising towards the
// fairlead), 20 points of the finite-element method up to 3000 kN.  The
// line as the model holds it; false where the listing units cannot be
// opened.
struct Chain {
    float deg = 0.0f;
    bool buoyed = true;
    int nel1 = 25, nel2 = 20;
    float factor = 1.0f;  // of elasticity
    std::vector<float> z, f;
};
bool define_chain(const Chain& c, linestatics::LineDefinition& line) {
    MOORSYS = model::MoorsysArea{};
    model::MOORDIM = model::MoordimArea{};
    model::reset();
    frame::ERRCLR();
    if (!benchsupport::quiet_output_units()) return false;
    const float ea = 5.41e10f * c.factor * plat::fm::quarter_pi_f * 0.01f;
    benchsupport::segment(1, 500.0f, 0.1f, ea, 1700.0f, 0.87f, 0.0f, 0.0f, c.nel1, 8.0e6f, 0);
    benchsupport::segment(2, 400.0f, 0.1f, ea, 1700.0f, 0.87f, 0.0f, 0.0f, c.nel2, 8.0e6f, 0);
    MOORSYS.ibuoy(2) = c.buoyed ? 1 : 0;
    const int nfz = static_cast<int>(c.z.size());
    MOORSYS.nfz(1) = nfz;
    MOORSYS.ibdty(1) = 1;
    for (int k = 1; k <= nfz; ++k) {
        MOORSYS.zbuoy(k, 1) = c.z[static_cast<std::size_t>(k - 1)];
        MOORSYS.fbuoy(k, 1) = c.f[static_cast<std::size_t>(k - 1)];
    }
    model::MOORDIM.nbuoy() = 1;
    MOORSYS.linpty(1) = 3;
    MOORSYS.npocha(1) = 20;
    MOORSYS.nvl(1) = 1;
    MOORSYS.nseg(1) = 2;
    MOORSYS.iseg1(1) = 1;
    MOORSYS.nelt(1) = c.nel1 + c.nel2;
    MOORSYS.ibotco(1) = 1;
    MOORSYS.fric(1) = 1.0f;
    MOORSYS.anbot(1) = c.deg * plat::fm::deg_to_rad_f;
    MOORSYS.tpx3(1) = 20.0f;
    MOORSYS.x3ganc(1) = 250.0f;
    MOORSYS.tmax(1) = 3.0e6f;
    MOORSYS.icompu(1) = 1;
    model::MOORDIM.ncha() = 1;
    MOORSYS.iline(1) = 1;
    MOORSYS.lichar(1) = 1;
    model::MOORDIM.nlin() = 1;
    model::MOORDIM.nsegus() = 2;
    line = linestatics::line_definition(1);
    return true;
}

// The characteristic of the chain C, once per iteration; the horizontal
// force and the distance of its first row as counters.
void tabulate_chain(benchmark::State& state, const Chain& c) {
    linestatics::LineDefinition line;
    if (!define_chain(c, line)) {
        state.SkipWithError("the listing and report units cannot be opened");
        return;
    }
    std::vector<float> xl(20), te(20), tx(20), ty(20), tz(20), su(20), ta(20), aux(40);
    SilentPort user;
    for (auto _ : state) {
        int istat = 0;
        linestatics::LICHA2(line, 230.0f, xl, te, tx, ty, tz, su, ta, aux, 0, user, istat);
        if (istat != 0) state.SkipWithError("LICHA2 failed");
        benchmark::DoNotOptimize(xl.data());
    }
    state.counters["first_kN"] = static_cast<double>(tx[0]) / 1000.0;
    state.counters["first_m"] = static_cast<double>(xl[0]);
}

// 45 elements and a buoy of up to 300 kN at the joint (the second argument
// 1; 0 without it), on a bottom at the angle of the first argument.  On the
// rising bottom the table starts above its least force, where the line
// still lies stretched from its anchor.
void BM_LICHA2_BuoyedChain(benchmark::State& state) {
    tabulate_chain(state, {.deg = static_cast<float>(state.range(0)), .buoyed = state.range(1) != 0, .nel1 = 25,
                           .nel2 = 20, .factor = 1.0f, .z = {0.0f, 2.0f, 4.0f, 100.0f, 200.0f},
                           .f = {0.0f, 1.5e5f, 3.0e5f, 2.8e5f, 2.5e5f}});
}
BENCHMARK(BM_LICHA2_BuoyedChain)->Args({0, 1})->Args({5, 1})->Args({0, 0})->Args({5, 0})->Unit(benchmark::kMillisecond)->Iterations(
    benchsupport::iterations(5));

// The chain in 10 m elements (chain's factor of elasticity 2) with a buoy
// of 300 kN at every depth (a table of two points, 0 and 300 m), on a flat
// bottom (argument 0) and on one rising 5 degrees towards the fairlead (5):
// the rising bottom's table starts at the line's first configuration,
// where the chain from the anchor lies on the slope held by its friction
// and the chain from the buoy to the fairlead rests on it again.
void BM_LICHA2_YChain(benchmark::State& state) {
    tabulate_chain(state, {.deg = static_cast<float>(state.range(0)), .buoyed = true, .nel1 = 50, .nel2 = 40,
                           .factor = 2.0f, .z = {0.0f, 300.0f}, .f = {3.0e5f, 3.0e5f}});
}
BENCHMARK(BM_LICHA2_YChain)->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(benchsupport::iterations(5));

}  // namespace
