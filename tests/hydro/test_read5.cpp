// Tests of the five-value KVETO record reader: record splitting, the
// identifier check, and the messages of the failures, including a short
// record that must not take the next record's identifier for a value; and
// the readers' shared count and message-number helpers.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "hydro/cutline.hpp"
#include "hydro/read5.hpp"
#include "platform/fio.hpp"
#include "tests/support/test_support.hpp"

namespace test_read5 {

namespace fs = std::filesystem;
namespace fio = plat::fio;

namespace {

constexpr int KV = 74, MSG = 75;

struct R5 {
    int ierr = 9;
    plat::Array1<float> v;
    std::string msg;
};

R5 run(const std::string& text, int n, int base = 30100, const char* name = "WF-frequencies") {
    const fs::path dir = testsupport::fresh_test_dir(TEST_SCRATCH_DIR);
    testsupport::write_file(dir / "r.kvt", text);
    EXPECT_EQ(fio::open({.unit = KV, .file = (dir / "r.kvt").string(), .status = "OLD", .action = "READ"}), 0);
    EXPECT_EQ(fio::open({.unit = MSG, .file = (dir / "m.txt").string(), .status = "REPLACE"}), 0);
    R5 r;
    if (n > 0) {
        r.v.allocate(n);
        r.v.fill(-1.0f);
    }
    hydro::READ5(r.v, base, name, KV, MSG, r.ierr);
    (void)fio::close(KV);
    (void)fio::close(MSG);
    r.msg = testsupport::read_file(dir / "m.txt");
    return r;
}

}  // namespace

TEST(Read5, RecordsOfFiveWithARemainder) {
    for (int n : {0, 5, 10, 12}) {
        std::string f;
        for (int k = 1; k <= (n + 4) / 5; ++k) {
            f += std::to_string(30100 + k);
            for (int i = 5 * k - 4; i <= 5 * k; ++i) f += " " + std::to_string(i) + ".5";
            f += "\n";
        }
        R5 r = run(f, n);
        ASSERT_EQ(r.ierr, 0) << n << r.msg;
        for (int i = 1; i <= n; ++i) EXPECT_FLOAT_EQ(r.v(i), i + 0.5f) << n << " " << i;
    }
}

TEST(Read5, FailuresAndTheirLines) {
    struct Case {
        std::string file;
        int n;
        std::string line;
    };
    const std::vector<Case> cases{
        {"30100 1 2 3 4 5\n", 5, " ERROR wrong identifier - Expected 30101 got 30100\n"},
        {"30101 1 2 3 4 5\n", 7, " Unexpected end of KVETO-file encountered& reading WF-frequencies\n"},
        // A short record is refused on its own line; the next record's
        // identifier is never taken for a value.
        {"30101 1 2 3\n30102 6 7 8 9 10\n", 10, " ERROR KVETO record 30101 holds fewer values than expected\n"},
        {"30101 1 2 x 4 5\n", 5, " ERROR reading KVETO-file, IOSTAT: "},
    };
    for (const Case& k : cases) {
        R5 r = run(k.file, k.n);
        EXPECT_EQ(r.ierr, -1) << k.file;
        EXPECT_NE(r.msg.find("*********** ERROR  1 in READ5 ************"), std::string::npos) << r.msg;
        EXPECT_NE(r.msg.find(k.line), std::string::npos) << k.file << "\n" << r.msg;
    }
    // Values of the record with the wrong identifier are already stored.
    R5 r = run("30100 1 2 3 4 5\n", 5);
    EXPECT_FLOAT_EQ(r.v(5), 5.0f);
}

/// The growing form: the list is as long as the records read, whatever
/// length is asked for; a length far beyond the file (two billion) ends at
/// the end of the file with the records read, not in memory.
TEST(Read5, GrowingListFollowsTheRecordsRead) {
    const fs::path dir = testsupport::fresh_test_dir(TEST_SCRATCH_DIR);
    testsupport::write_file(dir / "r.kvt", "30101 1 2 3 4 5\n30102 6 7 8 9 10\n");
    struct Case {
        int n, ierr;
        std::vector<float> values;
    };
    const std::vector<Case> cases{
        {7, 0, {1, 2, 3, 4, 5, 6, 7}},
        {10, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {0, 0, {}},
        {-4, 0, {}},
        {2000000000, -1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(fio::open({.unit = KV, .file = (dir / "r.kvt").string(), .status = "OLD", .action = "READ"}), 0);
        ASSERT_EQ(fio::open({.unit = MSG, .file = (dir / "m.txt").string(), .status = "REPLACE"}), 0);
        std::vector<float> v{99.0f};
        int ierr = 9;
        hydro::READ5(v, c.n, 30100, "WF-frequencies", KV, MSG, ierr);
        (void)fio::close(KV);
        (void)fio::close(MSG);
        EXPECT_EQ(ierr, c.ierr) << c.n;
        EXPECT_EQ(v, c.values) << c.n;
    }
    EXPECT_NE(testsupport::read_file(dir / "m.txt").find(" Unexpected end of KVETO-file encountered& reading WF-frequencies"),
              std::string::npos);
}

/// A count read from a file: rounded half away from zero, anything below one
/// half (negative, not a number) 0, anything from 10^9 on (infinity too) 10^9.
TEST(Read5, CountOfRoundsAndCaps) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const struct {
        float x;
        int n;
    } cases[] = {{-3.0f, 0}, {nan, 0}, {-inf, 0}, {0.0f, 0},           {0.49f, 0},         {0.5f, 1},
                 {2.5f, 3},  {3.49f, 3}, {36.0f, 36}, {9.9e8f, 990000000}, {1.0e9f, 1000000000}, {inf, 1000000000}};
    for (const auto& c : cases) EXPECT_EQ(hydro::count_of(c.x), c.n) << c.x;
}

/// A number of a table line in the messages: the G13.6 field without blanks.
TEST(Read5, MessageNumberIsTrimmedG136) {
    EXPECT_EQ(hydro::num(12.5f), "12.5000");
    EXPECT_EQ(hydro::num(-0.25f), "-0.250000");
    EXPECT_EQ(hydro::num(1.0e7f), "0.100000E+08");
}

}  // namespace test_read5
