// Benchmarks of the direct-access file library: 100 MB of records written
// and read back through the buffer pool (MAWS02/MARS02 on an MD-file), and
// the same bytes moved with plain pwrite/pread at the same offsets, for
// records of 256 and 1000 words.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_support.hpp"
#include "dafiles/dafiles.hpp"

namespace {

// 104857600 bytes, counted in units of 1024 * 1024.
constexpr long long kBytes = 100LL * 1024 * 1024;

// An unset or empty TMPDIR falls back to /tmp. The process number keeps simultaneous runs apart
// and the suffix keeps the benchmarks apart: process 1234 with "_pool.daf" gives
// /tmp/dorvak_bench_1234_pool.daf.
std::string bench_file(const char* name) {
    const char* t = std::getenv("TMPDIR");
    return std::string(t != nullptr && *t != '\0' ? t : "/tmp") + "/dorvak_bench_" + std::to_string(getpid()) + name;
}

// Both pool benchmarks call this, and each runs for two record sizes, so the static flag lets
// OPEN00 run only once per process.
void start_library() {
    static bool started = false;
    if (started) return;
    started = true;
    dafiles::PCOM00.IPSWAL = dafiles::PCOM00.IPSWMD = dafiles::PCOM00.IPSWCD = dafiles::PCOM00.IPSWSA = -1;
    int nsf = 0, nwr = 0;
    std::vector<int> none, mnws{1}, mmdfu{0}, cdu{31, 32};
    dafiles::OPEN00(30, 1, nsf, nwr, none, mnws, cdu, mmdfu, none);
}

/// Writes (and with READ reads back) every record of the MD-file; false
/// when the library reports an error.
bool pool_pass(const std::string& name, int rec, bool read) {
    // Local copies give MAOP02 variables of its own, so the caller's name stays as it is for the
    // later passes and the unlink.
    std::string n = name, st = read ? "OLD" : "NEW";
    int nws = 1;
    dafiles::MAOP02(1, nws, -1, n, st);
    std::vector<std::int32_t> buf(static_cast<std::size_t>(rec));
    // Whole records only: 256 words make 102400 records, while 1000 words make 26214 and leave the
    // last 1600 bytes unused.
    const long long nrec = kBytes / (4LL * rec);
    // Word addresses count from 1, so word 1025 starts at byte 1024 * 4 = 4096, the offset where
    // plain_pass begins. The loop does not advance ip itself; moving on to the next record is left
    // to the library calls.
    int ip = 1025;
    for (long long r = 0; r < nrec; ++r) {
        if (read) {
            dafiles::MARS02(1, ip, rec, buf);
            benchmark::DoNotOptimize(buf.data());
        } else {
            // The record number makes each record differ in its first word; the others stay zero
            // from the vector's construction.
            buf[0] = static_cast<std::int32_t>(r);
            dafiles::MAWS02(1, ip, rec, buf);
        }
    }
    // The close belongs to the timed pass, so work the library puts off until then is counted too.
    dafiles::MACL02(1);
    return dafiles::PCOM00.IERR >= 0;
}

void BM_PoolWrite(benchmark::State& state) {
    start_library();
    const int rec = static_cast<int>(state.range(0));
    const std::string name = bench_file("_pool.daf");
    for (auto _ : state)
        if (!pool_pass(name, rec, false)) state.SkipWithError("writing through the buffer pool failed");
    state.SetBytesProcessed(state.iterations() * kBytes);
    unlink(name.c_str());
    // Removes a backup under this name as well; when there is none, unlink merely fails and its
    // result is ignored.
    unlink((name + ".bak").c_str());
}

void BM_PoolRead(benchmark::State& state) {
    start_library();
    const int rec = static_cast<int>(state.range(0));
    const std::string name = bench_file("_poolr.daf");
    // The file is written once before timing starts. Its pages may still be in the system's cache,
    // so the rate need not reflect the disk.
    if (!pool_pass(name, rec, false)) state.SkipWithError("writing through the buffer pool failed");
    for (auto _ : state)
        if (!pool_pass(name, rec, true)) state.SkipWithError("reading through the buffer pool failed");
    state.SetBytesProcessed(state.iterations() * kBytes);
    unlink(name.c_str());
}

/// The same bytes with pwrite (pread with READ); false when a call fails.
bool plain_pass(const std::string& name, int rec, bool read) {
    // Writing truncates the file, so each pass fills it anew; the mode 0644 matters only when the
    // file is created.
    const int fd = open(name.c_str(), read ? O_RDONLY : (O_RDWR | O_CREAT | O_TRUNC), 0644);
    if (fd < 0) return false;
    std::vector<std::int32_t> buf(static_cast<std::size_t>(rec));
    const long long nrec = kBytes / (4LL * rec);
    off_t off = 4096;
    const auto bytes = static_cast<std::size_t>(4 * rec);
    for (long long r = 0; r < nrec; ++r) {
        bool ok = true;
        if (read) {
            // A short transfer counts as failure just like -1; nothing is retried.
            ok = pread(fd, buf.data(), bytes, off) == static_cast<ssize_t>(bytes);
            benchmark::DoNotOptimize(buf.data());
        } else {
            buf[0] = static_cast<std::int32_t>(r);
            ok = pwrite(fd, buf.data(), bytes, off) == static_cast<ssize_t>(bytes);
        }
        if (!ok) {
            // Closed here as well, so that a failed pass does not leak its descriptor.
            close(fd);
            return false;
        }
        off += static_cast<off_t>(bytes);
    }
    // An error reported at close fails the pass too. There is no fsync, so a write pass may end
    // before the data is on the disk.
    return close(fd) == 0;
}

// The baseline for BM_PoolWrite: equal record sizes, record counts and offsets, so the difference
// between the two is the cost or gain of the buffer pool.
void BM_PlainWrite(benchmark::State& state) {
    const int rec = static_cast<int>(state.range(0));
    const std::string name = bench_file("_plain.bin");
    for (auto _ : state)
        if (!plain_pass(name, rec, false)) state.SkipWithError("writing the file with pwrite failed");
    state.SetBytesProcessed(state.iterations() * kBytes);
    unlink(name.c_str());
}

void BM_PlainRead(benchmark::State& state) {
    const int rec = static_cast<int>(state.range(0));
    const std::string name = bench_file("_plainr.bin");
    if (!plain_pass(name, rec, false)) state.SkipWithError("writing the file with pwrite failed");
    for (auto _ : state)
        if (!plain_pass(name, rec, true)) state.SkipWithError("reading the file with pread failed");
    state.SetBytesProcessed(state.iterations() * kBytes);
    unlink(name.c_str());
}

// Three passes of 100 MB each (one in the tests' run).
const int kPasses = benchsupport::iterations(3);

}  // namespace

// Wall-clock time is used because time spent waiting for the disk does not appear in CPU time.
// Pool and plain variants are registered in turn so that their results are listed next to each
// other.
BENCHMARK(BM_PoolWrite)->Arg(256)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(kPasses)->UseRealTime();
BENCHMARK(BM_PlainWrite)->Arg(256)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(kPasses)->UseRealTime();
BENCHMARK(BM_PoolRead)->Arg(256)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(kPasses)->UseRealTime();
BENCHMARK(BM_PlainRead)->Arg(256)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(kPasses)->UseRealTime();
