// Benchmarks of the cost of lifted lines on sloped seabeds, each read from
// a system file of bench/data (its comment says where it comes from):
// - the characteristic of each line, as the program's initialisation makes
//   it (INIMOOR of a system of that one line): two clumps in two dips on
//   +10 degrees (catenary), a buoy between two clumps on +2 degrees (element
//   method), a 600 kN buoy on polyester in 1500 m on +2 degrees (catenary);
// - the rows alone of the two catenary characteristics, from the least
//   tension found before typed as the minimum (without the search for the
//   table's start);
// - the line data by distance of the two-clump line (LICON1 with the
//   distance given, the characteristic made once before) at its table's
//   rows 1 to 4 and the midpoints between them.
// The source uses nothing but what the line statics have long offered, so
// that it builds against an older tree too and the two can be compared
// side by side.  A distance the line's table does not hold (an older
// tree's table may start later) is counted in "found", not failed.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_support.hpp"
#include "dialogue/ask.hpp"
#include "linestatics/catenary/catenary.hpp"
#include "linestatics/characteristic/inimoor.hpp"
#include "linestatics/characteristic/licha.hpp"
#include "linestatics/line_definition.hpp"
#include "model/moorsys.hpp"
#include "platform/farray.hpp"
#include "tests/support/scripted_port.hpp"

namespace {

using model::MOORSYS;

const char* const kFiles[] = {"two_clumps_plus10.dat", "buoy_between_clumps_plus2.dat", "polyester_buoy_600.dat"};

// Reads the system file NAME of bench/data: "" when read, else what failed.
std::string read_system(const std::string& name) { return benchsupport::read_system(DORVAK_BENCH_DATA, name); }

// The system file NAME of bench/data read and its characteristic made once,
// as the program's initialisation makes it: "" when done, else what failed.
std::string read_and_tabulate(const std::string& name) {
    const std::string read = read_system(name);
    if (!read.empty()) return read;
    const std::array<float, 6> pos{0, 0, 0, 0, 0, 0};
    int istat = 0;
    dialogue::UserPort user(dialogue::UserPort::PauseWords::keep);
    linestatics::INIMOOR(istat, pos, 0, user);
    return istat == 0 ? std::string() : "INIMOOR failed";
}

// The characteristic of the line of file ARG 0, made afresh in each
// iteration; the tension of its first row as a counter.
void BM_LiftedLineTable(benchmark::State& state) {
    const std::string read = read_system(kFiles[state.range(0)]);
    if (!read.empty()) {
        state.SkipWithError(read.c_str());
        return;
    }
    const std::array<float, 6> pos{0, 0, 0, 0, 0, 0};
    const model::MoorsysArea kept = MOORSYS;
    for (auto _ : state) {
        state.PauseTiming();
        MOORSYS = kept;
        state.ResumeTiming();
        int istat = 0;
        dialogue::UserPort user(dialogue::UserPort::PauseWords::keep);
        linestatics::INIMOOR(istat, pos, 0, user);
        if (istat != 0) state.SkipWithError("INIMOOR failed");
    }
    const linestatics::LineDefinition line = linestatics::line_definition(1);
    if (line.tables.tens.p != nullptr) state.counters["first_kN"] = line.tables.tens(1, 1) / 1000.0;
}
BENCHMARK(BM_LiftedLineTable)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchsupport::iterations(3));

// The rows alone of the catenary characteristic of the line of file ARG 0
// (0 or 2), without the search for where the table starts: the table's
// first tension, as the characteristic made once before found it, is typed
// as the minimum (LICHA1 asked once, as the dialogue asks), and each
// iteration makes the table again from that minimum (LICHA1 asked to keep
// its range).  A typed minimum is the least a table starts from, so no
// search goes below it; the split of a table's cost between that search and
// its rows.
void BM_LiftedLineRows(benchmark::State& state) {
    const std::string made = read_and_tabulate(kFiles[state.range(0)]);
    if (!made.empty()) {
        state.SkipWithError(made.c_str());
        return;
    }
    const linestatics::LineDefinition line = linestatics::line_definition(1);
    if (line.linpty != 2) {
        state.SkipWithError("no catenary characteristic");
        return;
    }
    const std::size_t n = static_cast<std::size_t>(line.npocha);
    std::vector<float> xl(n), te(n), tx(n), ty(n), tz(n), su(n), ta(n), aux(n);
    const std::array<int, 11> units{5, 6, 10, 20, 6, 15, 16, 17, 14, 72, 6};
    int istat = 0;
    {
        // The minimum typed in kN; the maximum keeps what is proposed.
        testsupport::ScriptedPort typed;
        typed.answers = {line.tables.tens(1, 1) / 1000.0f};
        linestatics::LICHA1(line, 0.0f, 0.0f, xl, te, tx, ty, tz, su, ta, aux, 1, units, typed, istat);
        if (istat < 0) {
            state.SkipWithError("LICHA1 failed from the typed minimum");
            return;
        }
    }
    for (auto _ : state) {
        dialogue::UserPort user(dialogue::UserPort::PauseWords::keep);
        linestatics::LICHA1(line, 0.0f, 0.0f, xl, te, tx, ty, tz, su, ta, aux, -1, units, user, istat);
        if (istat < 0) state.SkipWithError("LICHA1 failed");
        benchmark::DoNotOptimize(xl.data());
    }
    state.counters["first_kN"] = te[0] / 1000.0;
}
BENCHMARK(BM_LiftedLineRows)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(benchsupport::iterations(3));

// The distances of the two-clump line between its table's rows 1 and 4:
// the rows and the midpoints between them, taken from the table itself so
// that each tree is asked at its own rows (k even: row k/2 + 1; k odd: the
// midpoint of rows (k+1)/2 and (k+3)/2).
constexpr int kDistanceCount = 7;

float table_distance(const linestatics::LineDefinition& line, int k) {
    const int r = k / 2 + 1;
    if (k % 2 == 0) return line.tables.xl(r, 1);
    return 0.5f * (line.tables.xl(r, 1) + line.tables.xl(r + 1, 1));
}

// The line data of the two-clump line at the distance ARG 0 (table_distance),
// its characteristic made once before; the tension found (kN) and whether
// it was found as counters.
void BM_TwoClumpsDistance(benchmark::State& state) {
    const std::string made = read_and_tabulate(kFiles[0]);
    if (!made.empty()) {
        state.SkipWithError(made.c_str());
        return;
    }
    const linestatics::LineDefinition line = linestatics::line_definition(1);
    int n = 1;
    for (const linestatics::SegmentDefinition& g : line.segments) n += g.nel;
    plat::Array2<float> xn(3, n);
    plat::Array1<float> tn(n), an(n), bw(n);
    if (line.tables.xl.p == nullptr || line.npocha < 4) {
        state.SkipWithError("no table of four rows");
        return;
    }
    const float x = table_distance(line, static_cast<int>(state.range(0)));
    float ttop = 0;
    int ierr = 0;
    for (auto _ : state) {
        float xhor = x, th = 0, tv = 0, su = 0, bl = 0, tl = 0, at = 0;
        int ib = 0;
        ttop = 0;
        linestatics::LICON1({.line = line, .ibcond = 2, .depth2 = line.tpx3, .ielmod = 0, .xnode = xn, .tnode = tn,
                             .anode = an, .botwrk = bw, .xhor = xhor, .ttop = ttop, .thtop = th, .tvtop = tv,
                             .suslen = su, .botlen = bl, .tlow = tl, .idefa = 0, .atop = at, .ibtel = ib, .iunit = 6,
                             .ierr = ierr});
        benchmark::DoNotOptimize(ttop);
    }
    state.counters["distance_m"] = x;
    state.counters["found"] = ierr >= 0 ? 1.0 : 0.0;
    state.counters["tension_kN"] = ierr >= 0 ? ttop / 1000.0 : 0.0;
}

// Every distance; with the tests (each benchmark run once, in a build
// that is not made for speed, where it only has to work) rows 2 and 4
// only, the cheapest.
const bool g_distances_registered = [] {
    const char* once = std::getenv("DORVAK_BENCH_ONCE");
    const bool all = once == nullptr || *once == '\0' || std::string(once) == "0";
    for (int k = 0; k < kDistanceCount; ++k) {
        if (!all && k != 2 && k != 6) continue;
        benchmark::RegisterBenchmark("BM_TwoClumpsDistance", BM_TwoClumpsDistance)
            ->Arg(k)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(benchsupport::iterations(2));
    }
    return true;
}();

}  // namespace
