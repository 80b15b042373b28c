// Benchmarks of element-method tables of lifted lines whose least force
// estimated from the hanging weight lies below the rows that can be solved
// from the top, each read from a system file of bench/data (its comment
// says where it comes from) and made as READ SYSTEM makes it (the system
// file read, then INIMOOR of the system of that one line), afresh in each
// iteration:
// - a buoy between two clumps on +2 degrees (clump_buoy_clump_plus2.dat);
// - a 200 kN buoy on polyester on a flat seabed 1500 m deep
//   (polyester_buoy_200_flat.dat);
// - a chain/wire/chain with a 250 kN buoy on +2 degrees under a current of
//   1 m/s turning from 0 degrees at the surface to 40 degrees at 500 m
//   (buoy_250_under_current.dat), the current given as DEFINE ENVIRONMENT
//   gives it.
// Counters: the first row's distance and tension, and the rows that are
// dummy entries (each 0.9999 times the row above).  The source uses nothing
// but what the line statics have long offered, so that it builds against an
// older tree too and the two can be compared side by side.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "bench/bench_support.hpp"
#include "dialogue/ask.hpp"
#include "linestatics/characteristic/inimoor.hpp"
#include "linestatics/line_definition.hpp"
#include "model/curdat.hpp"
#include "model/moorsys.hpp"
#include "platform/fmath.hpp"

namespace {

using model::MOORSYS;

const char* const kFiles[] = {"clump_buoy_clump_plus2.dat", "polyester_buoy_200_flat.dat",
                              "buoy_250_under_current.dat"};

// Reads the system file NAME of bench/data into the model's store (cleared
// first) and connects the output units.  "" when read, else what failed.
std::string read_system(const std::string& name) { return benchsupport::read_system(DORVAK_BENCH_DATA, name); }

// The current of the third line: 1 m/s at the surface, propagating at 0
// degrees, and at 500 m at 40 degrees, for the lines that feel it.
void turning_current() {
    model::CURDAT.NLCUR = 2;
    model::CURDAT.ZLEV(1) = 0.0f;
    model::CURDAT.CURVEL(1) = 1.0f;
    model::CURDAT.CURDIR(1) = 0.0f;
    model::CURDAT.ZLEV(2) = 500.0f;
    model::CURDAT.CURVEL(2) = 1.0f;
    model::CURDAT.CURDIR(2) = 40.0f * plat::fm::deg_to_rad_f;
    model::CURDAT.ICURCH = 1;
}

// The characteristic of the line of file ARG 0, made afresh in each
// iteration as READ SYSTEM makes it.
void BM_ElementLiftedTable(benchmark::State& state) {
    const auto k = static_cast<std::size_t>(state.range(0));
    const std::string read = read_system(kFiles[k]);
    if (!read.empty()) {
        state.SkipWithError(read.c_str());
        return;
    }
    const std::array<float, 6> pos{0, 0, 0, 0, 0, 0};
    const model::MoorsysArea kept = MOORSYS;
    for (auto _ : state) {
        state.PauseTiming();
        MOORSYS = kept;
        if (k == 2) turning_current();
        state.ResumeTiming();
        int istat = 0;
        dialogue::UserPort user(dialogue::UserPort::PauseWords::keep);
        linestatics::INIMOOR(istat, pos, 0, user);
        if (istat != 0) state.SkipWithError("INIMOOR failed");
    }
    const linestatics::LineDefinition line = linestatics::line_definition(1);
    if (line.tables.tens.p == nullptr || line.npocha < 2) return;
    state.counters["first_m"] = line.tables.xl(1, 1);
    state.counters["first_kN"] = line.tables.tens(1, 1) / 1000.0;
    int dummies = 0;
    for (int i = 1; i < line.npocha; ++i)
        if (line.tables.xl(i, 1) == 0.9999f * line.tables.xl(i + 1, 1)) ++dummies;
    state.counters["dummy_rows"] = dummies;
}
BENCHMARK(BM_ElementLiftedTable)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchsupport::iterations(3));

}  // namespace
