// Writes that the system does not take: a full device (/dev/full, ENOSPC)
// and a file-size limit (RLIMIT_FSIZE in a child process, EFBIG).  The
// runtime buffers its output, so a failure may show at a later statement, a
// flush or the close; whichever it is, the close fails, the first failure of
// the connection is entered once in the list of write failures with the
// file's name and the system's error number, and a file cut by the limit
// holds exactly what the system took.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <span>
#include <string>
#include <vector>

#include "platform/fio.hpp"
#include "platform/os.hpp"
#include "test_fio_support.hpp"
#include "tests/support/limited_child.hpp"

namespace {

namespace fio = plat::fio;

constexpr int kUnit = 31;
constexpr long kLimit = 1500;  // bytes a file may hold in the limited child

// One kind of output: how the unit is opened and how much is written.
struct Kind {
    const char* id;
    const char* what;
    const char* access;
    const char* form;
    long recl;
    int records;  // of 80 characters (or 20 reals); 2000 pass the runtime's buffer
};
const Kind kKinds[] = {
    {"FormattedAtTheClose", "formatted sequential, failing at the close", "SEQUENTIAL", "FORMATTED", 0, 40},
    {"FormattedWhileWritten", "formatted sequential, failing while written", "SEQUENTIAL", "FORMATTED", 0, 2000},
    {"Unformatted", "unformatted sequential", "SEQUENTIAL", "UNFORMATTED", 0, 2000},
    {"DirectAccess", "formatted direct access", "DIRECT", "FORMATTED", 80, 200},
};

// Writes the records of K to kUnit; the count of write statements that
// returned a failure.
int write_records(const Kind& k) {
    int failed = 0;
    const std::string line(79, 'x');
    const std::vector<float> reals(20, 1.5f);
    for (int r = 1; r <= k.records; ++r) {
        int s = 0;
        if (std::string(k.access) == "DIRECT") s = fio::write_rec(kUnit, r, "(A)", line);
        else if (std::string(k.form) == "UNFORMATTED") s = fio::write_unf(kUnit, reals);
        else s = fio::write(kUnit, "(A)", line);
        if (s != 0) ++failed;
    }
    return failed;
}

// The checks after the close of a unit on FILE whose writes should have
// failed with OSERR, as bits of a code (0 when all hold).
int checks_after_close(int close_status, const std::string& file, int oserr) {
    int bad = 0;
    if (close_status != fio::err::WRITE_ERROR) bad |= 1;
    const auto failures = fio::take_write_failures();
    if (failures.size() != 1) {
        bad |= 2;
    } else {
        if (failures[0].unit != kUnit) bad |= 4;
        if (failures[0].name != file) bad |= 8;
        if (failures[0].oserr != oserr) bad |= 16;
    }
    if (!fio::take_write_failures().empty()) bad |= 32;  // entered once, taken once
    return bad;
}

class WriteFailures : public testing::TestWithParam<Kind> {
protected:
    void SetUp() override { (void)fio::take_write_failures(); }
};

TEST_P(WriteFailures, AFullDeviceFailsTheCloseAndIsEnteredOnce) {
    const Kind& k = GetParam();
    ASSERT_EQ(fio::open({.unit = kUnit, .file = "/dev/full", .status = "OLD", .access = k.access, .form = k.form,
                         .recl = k.recl}),
              0);
    const int failed_writes = write_records(k);
    // The failure is known to the unit once its records have gone to the
    // device: at once for output beyond the buffer, else at the close.
    if (k.records >= 2000) {
        EXPECT_GT(failed_writes, 0) << k.what;
        EXPECT_EQ(fio::write_failure(kUnit), ENOSPC) << k.what;
    }
    EXPECT_EQ(checks_after_close(fio::close(kUnit), "/dev/full", ENOSPC), 0) << k.what;
    EXPECT_EQ(fio::write_failure(kUnit), 0) << "no file is connected any more";
}

TEST_P(WriteFailures, ASizeLimitFailsTheCloseAndKeepsWhatTheSystemTook) {
    const Kind& k = GetParam();
    const std::string file = fio_test::scratch_dir() + "/out.dat";
    const int code = testsupport::in_limited_child(kLimit, [&] {
        if (fio::open({.unit = kUnit, .file = file, .status = "NEW", .access = k.access, .form = k.form,
                       .recl = k.recl}) != 0)
            return 100;
        (void)write_records(k);
        return checks_after_close(fio::close(kUnit), file, EFBIG);
    });
    EXPECT_EQ(code, 0) << k.what;
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, kLimit) << k.what << ": the bytes up to the limit are kept";
}

INSTANTIATE_TEST_SUITE_P(Kinds, WriteFailures, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<Kind>& i) { return std::string(i.param.id); });

TEST(WriteFailureList, AFlushShowsTheFailureBeforeTheClose) {
    (void)fio::take_write_failures();
    ASSERT_EQ(fio::open({.unit = kUnit, .file = "/dev/full", .status = "OLD"}), 0);
    EXPECT_EQ(fio::write(kUnit, "(A)", "one record"), 0);  // held in the buffer
    EXPECT_TRUE(fio::take_write_failures().empty());
    EXPECT_EQ(fio::flush(kUnit), fio::err::WRITE_ERROR);
    const auto f = fio::take_write_failures();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].oserr, ENOSPC);
    // Later failures of the same connection are not entered again.
    EXPECT_EQ(fio::write(kUnit, "(A)", "another record"), 0);
    EXPECT_NE(fio::flush_all(), 0);
    EXPECT_EQ(fio::close(kUnit), fio::err::WRITE_ERROR);
    EXPECT_TRUE(fio::take_write_failures().empty());
}

TEST(WriteFailureList, AFileDeletedAtItsCloseAndAReopenedUnit) {
    const std::string dir = fio_test::scratch_dir();
    const int code = testsupport::in_limited_child(100, [&] {
        int bad = 0;
        // Deleted at its close: nothing it held is lost, so nothing is entered.
        if (fio::open({.unit = kUnit, .file = dir + "/gone.dat", .status = "NEW"}) != 0) return 100;
        (void)fio::write(kUnit, "(A)", std::string(300, 'g'));
        if (fio::close(kUnit, "DELETE") != fio::err::WRITE_ERROR) bad |= 1;
        if (!fio::take_write_failures().empty()) bad |= 2;
        // A unit opened on another file after a failure: the open is not
        // stopped by the former file, whose failure is entered once.
        if (fio::open({.unit = kUnit, .file = dir + "/first.dat", .status = "NEW"}) != 0) return 101;
        (void)fio::write(kUnit, "(A)", std::string(300, 'f'));
        if (fio::open({.unit = kUnit, .file = dir + "/second.dat", .status = "NEW"}) != 0) bad |= 4;
        const auto f = fio::take_write_failures();
        if (f.size() != 1 || f[0].name != dir + "/first.dat" || f[0].oserr != EFBIG) bad |= 8;
        if (fio::write(kUnit, "(A)", "short") != 0 || fio::close(kUnit) != 0) bad |= 16;
        return bad;
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(fio_test::exists(dir + "/gone.dat"));
    EXPECT_EQ(fio_test::read_file(dir + "/second.dat"), "short\n");
}

// Without the program's start the limit's signal ends the process at the
// first write past the limit; with it ignored the write fails with EFBIG.
TEST(FileSizeSignal, IgnoredItTurnsIntoAFailedWrite) {
    const std::string file = fio_test::scratch_dir() + "/big.dat";
    const auto write_past_limit = [&](bool ignore) {
        return testsupport::in_limited_child(
            10,
            [&] {
                if (ignore) plat::os::ignore_file_size_signal();
                auto f = plat::os::open_file(file, plat::os::OpenMode::create_truncate);
                if (!f) return 100;
                const std::string bytes(100, 'b');
                const auto w = plat::os::write(f.value, std::as_bytes(std::span(bytes)));
                (void)plat::os::close(f.value);
                return w.err == EFBIG ? 0 : 1;
            },
            /*keep_signal=*/true);
    };
    EXPECT_EQ(write_past_limit(false), testsupport::killed_by(SIGXFSZ));
    EXPECT_EQ(write_past_limit(true), 0);
}

}  // namespace
