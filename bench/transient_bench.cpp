// Benchmarks of the transient simulation and the slow-drift force spectra:
// 200 s of transient motion of the example's 12-line spread
// (examples/INFILE.DAT) after its first line breaks, in steps of 0.5 s, for a
// vessel of 2e8 kg; and the slow-drift spectra of a JONSWAP sea (Hs 6 m, Tp
// 12 s, cos^2 spreading) on 100 LF frequencies.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "bench/bench_support.hpp"
#include "computations/transient.hpp"
#include "dialogue/vornpar.hpp"
#include "model/curdat.hpp"
#include "environment/wavepar.hpp"
#include "environment/wavfor.hpp"
#include "environment/wavspc.hpp"
#include "frame/dvkerr.hpp"
#include "frame/prtcom.hpp"
#include "model/vessel_dat.hpp"
#include "linestatics/characteristic/inimoor.hpp"
#include "dialogue/ask.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "model/moorsys.hpp"
#include "model/run.hpp"
#include "model/syssta.hpp"
#include "system/rmoor.hpp"
#include "tests/support/scripted_port.hpp"

namespace {

using model::MOORSYS;
constexpr float kPi = plat::fm::pi_f;

// Readies the program's shared state in order: dialogue settings, quiet output units, the system
// read on unit 10, then the line characteristics. It stops with false at the first step that
// fails. The file gives three coordinates and a heading, so roll and pitch in pos are set to zero.
bool read_example(std::array<float, 6>& pos) {
    const int iaux[2] = {0, 0};
    dialogue::VORNINI(0, 1, 1, 1, iaux, 0, 3, 11, 5, 6);
    if (!benchsupport::quiet_output_units()) return false;
    if (plat::fio::open({.unit = 10, .file = DORVAK_EXAMPLE_SYSTEM, .status = "OLD"}) != 0) return false;
    float x1 = 0, x2 = 0, x3 = 0, head = 0;
    std::string text(72, ' ');
    int ierr = 0;
    model::reset();
    sysdef::RMOOR(10, 6, x1, x2, x3, head, text, ierr);
    // The close stands first in the condition so that unit 10 is released even when RMOOR reports
    // an error.
    if (plat::fio::close(10) != 0 || ierr != 0) return false;
    pos = {x1, x2, x3, 0, 0, head};
    int istat = 0;
    dialogue::UserPort user(dialogue::UserPort::PauseWords::keep);
    linestatics::INIMOOR(istat, pos, 0, user);
    model::SYSSTA(model::SS_MOORING) = 1;
    return istat == 0;
}

void BM_TRACAL_LineBreak(benchmark::State& state) {
    std::array<float, 6> pos{};
    if (!read_example(pos)) {
        state.SkipWithError("the example system was not read");
        return;
    }
    auto& v = model::VESSEL_DAT;
    // The switch and the 3 by 3 mass matrix belong together: the third diagonal term is the
    // inertia about the vertical axis, not a mass.
    v.DOF6 = false;
    v.mass.allocate(3, 3);
    v.mass.fill(0.0f);
    v.mass(1, 1) = 2.0e8f, v.mass(2, 2) = 2.5e8f, v.mass(3, 3) = 1.0e12f;
    // The line is broken only after read_example, so INIMOOR has already run with the whole spread
    // intact.
    MOORSYS.intact(MOORSYS.iline(1)) = 0;
    const int nlin = model::MOORING_PTRS.nlin;
    // 200 s in steps of 0.5 s are 400 steps, and the starting point makes 401 rows.
    const int nt = 401;
    plat::Array2<float> hist(nt, 6);
    std::array<float, 100> tmax{}, ttmax{}, smin{}, tsmin{};
    for (auto _ : state) {
        // The extremes are reset for each iteration, since TRACAL would otherwise be handed those
        // of the run before.
        tmax.fill(0.0f);
        smin.fill(1000.0f);
        int ist = 0;
        computations::TRACAL(frame::UNITNO.unit_list(), 0.5f, nt, pos, hist, nlin,
                             MOORSYS.iline.span_at(static_cast<std::size_t>(nlin), 1), tmax, ttmax, smin, tsmin, ist);
        if (ist != 0) state.SkipWithError("the transient failed");
        benchmark::DoNotOptimize(hist.data());
    }
    state.counters["steps"] = nt - 1;
    // Taken from the last iteration: the change in the first column between the first and last
    // rows, a quick sign of whether two builds compute the same motion.
    state.counters["dx1_m"] = hist(nt, 1) - hist(1, 1);
}
BENCHMARK(BM_TRACAL_LineBreak)->Unit(benchmark::kMillisecond);

void BM_WAVFOR_Jonswap(benchmark::State& state) {
    auto& v = model::VESSEL_DAT;
    const int nf = 20, nc = 13;
    v.cwad.allocate(nf, nc, 3), v.cwad_fre.allocate(nf), v.cwad_dir.allocate(nc);
    // The frequencies run from 0.2 to 0.2 + 19 * 0.07 = 1.53.
    for (int k = 1; k <= nf; ++k) v.cwad_fre(k) = 0.2f + 0.07f * static_cast<float>(k - 1);
    for (int l = 1; l <= nc; ++l) {
        // Steps of 30 degrees: l = 1 gives 0 and l = 13 gives a full turn, so the table holds both
        // ends of the circle.
        const float a = static_cast<float>(l - 1) * kPi / 6.0f;
        v.cwad_dir(l) = a;
        for (int k = 1; k <= nf; ++k) {
            const float w = v.cwad_fre(k);
            // Smooth made-up coefficients growing with the frequency squared. The third follows
            // sin(2a), so it vanishes at 0 and 90 degrees and peaks at 45.
            v.cwad(k, l, 1) = 3.0e4f * w * w * std::cos(a);
            v.cwad(k, l, 2) = 9.0e4f * w * w * std::sin(a);
            v.cwad(k, l, 3) = 1.0e6f * w * w * std::sin(2 * a);
        }
    }
    v.cwad_present = 1;
    environment::SeaState sea = environment::get_wave_parameters();
    sea.type = environment::SPEC_JONSWAP;
    sea.shape = {.hs = 6.0f, .period = 12.0f, .form = environment::JonswapForm{1.25f, 3.3f, 0.07f, 0.09f, 0.0f}};
    sea.n = 2;
    sea.dir = 210.0f * kPi / 180.0f;
    // The changes were made on a local value, so they must be stored before WAVSPC is called for
    // the spectrum.
    environment::set_sea_state(sea);
    const environment::WaveTable t = environment::WAVSPC(testsupport::ScriptedPort{});
    // Sizes both om and sf: 200 wave frequencies would give 100 low ones, each with a 3 by 3
    // matrix in sf.
    const int nfo = t.nf() / 2;
    std::vector<float> om(static_cast<std::size_t>(nfo));
    plat::Array3<float> sf(nfo, 3, 3);
    for (auto _ : state) {
        int ist = 0;
        environment::WAVFOR(0.0f, om, sf, 6, ist, testsupport::ScriptedPort{});
        if (ist != 0) state.SkipWithError("WAVFOR failed");
        benchmark::DoNotOptimize(sf.data());
    }
    state.counters["wave_freqs"] = t.nf();
    state.counters["directions"] = t.nd();
}
BENCHMARK(BM_WAVFOR_Jonswap)->Unit(benchmark::kMillisecond);

}  // namespace
