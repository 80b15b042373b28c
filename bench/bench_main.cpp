// The benchmark program's main.  The benchmarks run as under the library's
// own main (the same flags and output), but a benchmark that reports an
// error (SkipWithError: its set-up or its computation failed) makes the
// program end with exit code 1 once all have run, after one line per
// failure on standard error: a benchmark that no longer works fails where
// it runs, instead of printing "ERROR OCCURRED" in a run that passes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The library's display reporter (the one --benchmark_format chooses),
// noting every run that failed.
class FailureNoting : public benchmark::BenchmarkReporter {
public:
    explicit FailureNoting(benchmark::BenchmarkReporter& shown) : shown_(shown) {}
    bool ReportContext(const Context& context) override { return shown_.ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs)
            if (r.error_occurred) failures.push_back(r.benchmark_name() + ": " + r.error_message);
        shown_.ReportRuns(runs);
    }
    void Finalize() override { shown_.Finalize(); }
    std::vector<std::string> failures;

private:
    benchmark::BenchmarkReporter& shown_;  // kept by the library for the whole process
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    FailureNoting reporter(*benchmark::CreateDefaultDisplayReporter());
    const std::size_t ran = benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (ran == 0) {
        std::fputs("dorvak_bench: no benchmark ran\n", stderr);
        return 1;
    }
    for (const auto& f : reporter.failures) std::fprintf(stderr, "dorvak_bench: FAILED %s\n", f.c_str());
    return reporter.failures.empty() ? 0 : 1;
}
