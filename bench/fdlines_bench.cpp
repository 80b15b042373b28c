// Benchmark of the element method for one line in one sea state: a
// chain-wire-chain line of 55 bar elements (600 m of 76 mm chain, 1000 m of
// 88 mm wire, 100 m of chain) from an anchor in 300 m of water to a fairlead
// 15 m down, the fairlead moved by a vessel's surge, heave and pitch in a
// wave spectrum at 40 frequencies; set-up, assembly and the frequency-domain
// solution with its second pass for non-Rayleigh peaks.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "fdlines/fdlines.hpp"
#include "model/syssta.hpp"
#include "platform/fmath.hpp"
#include "tests/fdlines/line_fixture.hpp"

namespace {

fdtest::Line spread_line() {
    fdtest::Line l;
    l.segs.push_back(fdtest::Seg{600.0f, 0.076f, 5.6e8f / (plat::fm::quarter_pi_f * 0.076f * 0.076f), 1100.0f, 0.87f, 2.4f, 1.15f, 30});
    l.segs.push_back(fdtest::Seg{1000.0f, 0.088f, 7.0e8f / (plat::fm::quarter_pi_f * 0.088f * 0.088f), 350.0f, 0.80f, 1.2f, 0.008f, 20});
    l.segs.push_back(fdtest::Seg{100.0f, 0.076f, 5.6e8f / (plat::fm::quarter_pi_f * 0.076f * 0.076f), 1100.0f, 0.87f, 2.4f, 1.15f, 5});
    l.xanc = 0.0f;
    l.danc = 300.0f;
    l.xfair = 1650.0f;
    l.dfair = 15.0f;
    l.tension = 1.0e6f;
    l.watdep = 300.0f;
    for (int i = 0; i < 40; ++i) l.freq.push_back(0.2f + 0.03f * i);
    return l;
}

fdlines::VesselTrf vessel(const std::vector<float>& freq) {
    fdlines::VesselTrf t;
    const int nd = 5, nf = static_cast<int>(freq.size());
    t.nvdir = nd;
    t.nvfre = nf;
    t.trf.allocate(2, nd, nf, 6);
    t.fre.allocate(nf);
    t.dir.allocate(nd);
    for (int d = 1; d <= nd; ++d) t.dir(d) = plat::fm::half_pi_f * (d - 1);
    for (int f = 1; f <= nf; ++f) {
        const float w = freq[f - 1];
        t.fre(f) = w;
        const float r = 1.0f / (1.0f + std::pow(w / 0.6f, 4.0f));
        for (int d = 1; d <= nd; ++d) {
            t.trf(2, d, f, 1) = -r * std::cos(t.dir(d));
            t.trf(1, d, f, 3) = r;
            t.trf(1, d, f, 5) = 0.01f * r;
        }
    }
    return t;
}

void BM_ElementMethodOneLineOneSeaState(benchmark::State& state) {
    const fdtest::Line l = spread_line();
    const fdlines::VesselTrf trf = vessel(l.freq);
    model::SYSSTA(model::SS_WF_RAYLEIGH) = 0;
    std::vector<float> sd, sig, xmax, tz;
    for (auto _ : state) {
        fdlines::FdModel m;
        if (fdtest::build(l, m) != 0) state.SkipWithError("assembly failed");
        std::vector<double> om(l.freq.begin(), l.freq.end()), sea(2 * l.freq.size(), 0.0);
        for (std::size_t i = 0; i < l.freq.size(); ++i) {
            const double w = om[i], wp = 0.6;  // Pierson-Moskowitz shape, Hs about 6 m
            sea[i] = 5.0 / 16.0 * 36.0 * std::pow(wp, 4) / std::pow(w, 5) * std::exp(-1.25 * std::pow(wp / w, 4));
        }
        sd.assign(m.nnod(), 0.0f);
        sig = xmax = tz = sd;
        const int ierr = fdlines::FD_DVK(m, trf, om, sea, 0.3f, sd, sig, xmax, tz, 10800.0f, 6);
        if (ierr != 0) state.SkipWithError("analysis failed");
        benchmark::DoNotOptimize(xmax.data());
    }
    state.counters["sd_fairlead_kN"] = sd.empty() ? 0.0 : sd.back() / 1000.0;
}
BENCHMARK(BM_ElementMethodOneLineOneSeaState)->Unit(benchmark::kMillisecond);

}  // namespace
