// Benchmarks of a line's characteristic as the user meets it: the system
// file of bench/data read, the current on the lines defined as DEFINE
// ENVIRONMENT defines it (0.8 m/s towards North at every depth), and the
// characteristic of its one line made by the program's initialisation of the
// lines (INIMOOR), either without questions (ARG 1 = 0: READ SYSTEM, the
// mooring computations) or asking for its tension range (ARG 1 = 1: SINGLE
// LINE COMPUTATION's CHARACTERISTICS, the proposed minimum and maximum
// kept).  The lines are the README example's line 1 with a 10 kN buoy at its
// chain-wire joint under that current, on three seabeds (ARG 0): falling 5
// degrees with friction 1 (the line of tests/app/weak_buoy_run), rising 3
// degrees with friction 0.5, rising 5 degrees with friction 0.3; and the
// first of these turned 130 degrees off the current, which carries it
// towards its fairlead (ARG 0 = 3: the run's line 7, whose configurations
// end where its fairlead stops pulling); and the whole README example with
// such a buoy on all twelve lines on the rising 3 degree seabed (ARG 0 = 4:
// four clusters of three lines, mirror images in pairs across the current).
// The first row's distance and tension (of line 1) are counters.  Each
// iteration starts as a run does, with nothing kept from the one before.
//
// The source uses nothing but what the line statics and the benchmarks'
// support have long offered, so that it builds against an older tree too
// (copy bench/ with its data into the older tree's bench/) and the two can
// be compared side by side.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "bench/bench_support.hpp"
#include "linestatics/catenary/catenary.hpp"
#include "linestatics/characteristic/inimoor.hpp"
#include "linestatics/line_definition.hpp"
#include "model/curdat.hpp"
#include "model/moorsys.hpp"
#include "tests/support/scripted_port.hpp"

namespace {

const char* const kLines[] = {"weak_buoy_minus5.dat", "weak_buoy_plus3.dat", "weak_buoy_plus5.dat",
                              "weak_buoy_minus5_towards_fairlead.dat", "weak_buoy_plus3_twelve_lines.dat"};

// The catenary's state as a run starts it, where the tree keeps the seabed
// solves of a run in it (which would serve every iteration after the first).
template <class State>
void forget_kept_solves(State& s) {
    if constexpr (requires { s.resting.clear(); }) s = State{};
}

// The current on the lines of the benchmarks' runs: one level, 0.8 m/s
// towards North.
void define_current() {
    model::CURDAT.NLCUR = 1;
    model::CURDAT.ZLEV(1) = 0.0f;
    model::CURDAT.CURVEL(1) = 0.8f;
    model::CURDAT.CURDIR(1) = 0.0f;
    model::CURDAT.ICURCH = 1;
}

// The characteristic of the line of file ARG 0 under the current, made
// afresh in each iteration by INIMOOR asking (ARG 1 = 1) or not asking
// (ARG 1 = 0) for its range.
void BM_UserPathCharacteristic(benchmark::State& state) {
    const std::string read = benchsupport::read_system(DORVAK_BENCH_DATA, kLines[state.range(0)]);
    if (!read.empty()) {
        state.SkipWithError(read.c_str());
        return;
    }
    define_current();
    const int iask = static_cast<int>(state.range(1));
    const std::array<float, 6> pos{0, 0, 0, 0, 0, 0};
    const model::MoorsysArea kept = model::MOORSYS;
    const model::CurdatArea current = model::CURDAT;
    for (auto _ : state) {
        state.PauseTiming();
        model::MOORSYS = kept;
        model::CURDAT = current;
        forget_kept_solves(linestatics::cat::g_catenary);
        state.ResumeTiming();
        int istat = 0;
        // No answers: every question keeps what it proposes.
        testsupport::ScriptedPort user;
        linestatics::INIMOOR(istat, pos, iask, user);
        if (istat != 0) state.SkipWithError("INIMOOR failed");
    }
    const linestatics::LineDefinition line = linestatics::line_definition(1);
    if (line.tables.tens.p != nullptr) {
        state.counters["first_m"] = line.tables.xl(1, 1);
        state.counters["first_kN"] = line.tables.tens(1, 1) / 1000.0;
    }
}
BENCHMARK(BM_UserPathCharacteristic)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchsupport::iterations(3));

}  // namespace
