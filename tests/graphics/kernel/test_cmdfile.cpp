// The command-file device: its records are read back by a small gfortran
// program (an independent reader of unformatted sequential records) and
// compared with the order stream worked out here.  A record that the system
// does not take (a file-size limit) ends the run as a driver error, and the
// words that still come after it start a record of their own.
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "graphics/kernel/devices.hpp"
#include "graphics/kernel/drivers.hpp"
#include "graphics/kernel/ordblk.hpp"
#include "graphics/kernel/kstate.hpp"
#include "graphics/kernel/output.hpp"
#include "graphics/kernel/pictures.hpp"
#include "graphics/kernel/pltinf.hpp"
#include "tests/support/graphics_fixture.hpp"
#include "tests/support/limited_child.hpp"

using namespace graphics;
using namespace graphics_test;

using CommandFile = GraphicsTest;

namespace {

constexpr const char* k_reader = R"(program readcmd
  implicit none
  integer :: buf(280), ios, k
  character(len=4) :: code
  open(10, file='cmd.dat', form='unformatted', access='sequential', status='old')
  do
    read(10, iostat=ios) buf
    if (ios /= 0) exit
    code = transfer(buf(1), code)
    write(*, '(A,A)') 'RECORD ', code
    do k = 2, 280
      write(*, '(I0)') buf(k)
    end do
  end do
  close(10)
end program readcmd
)";

struct Records {
    std::vector<std::string> codes;
    std::vector<std::vector<std::int32_t>> words;   // words 2-280 of each record
};

// Compiles and runs the reader in the current directory.
Records read_back() {
    {
        std::ofstream f("readcmd.f90");
        f << k_reader;
    }
    Records r;
    if (std::system("gfortran -o readcmd readcmd.f90 > gfortran.log 2>&1") != 0) {
        ADD_FAILURE() << "gfortran could not build the reader";
        return r;
    }
    if (std::system("./readcmd > readcmd.out 2>&1") != 0) {
        ADD_FAILURE() << "the reader failed";
        return r;
    }
    std::ifstream in("readcmd.out");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("RECORD ", 0) == 0) {
            r.codes.push_back(line.substr(7));
            r.words.emplace_back();
        } else if (!r.words.empty()) {
            r.words.back().push_back(static_cast<std::int32_t>(std::stol(line)));
        }
    }
    return r;
}

std::int32_t bits(float x) { return std::bit_cast<std::int32_t>(x); }

void open_command_file(bool three_d = false) {
    (void)DRAK();
    EXPECT_EQ(OPNPLF(8, "cmd.dat"), 99);
    if (three_d) {
        const std::int32_t opt[3] = {0, 0, 1};
        NITOPT(opt, 3);
    }
    NITDEV(8);
}

// The file-size limit of the tests of a failed write: below the runtime's
// output buffer (64 KiB), so the first record write that reaches the system
// fails, with the driver's record buffer full.
constexpr rlim_t k_limit = 4096;

}  // namespace

TEST_F(CommandFile, TwoDimensionalMovesAndDrawsLoseTheirZ) {
    open_command_file();
    BGNPIC(1);
    LINE(0.25f, 0.5f, 0);
    LINE(0.75f, 0.5f, 1);
    ENDPIC();
    EXPECT_EQ(RLSDEV(8), 0);
    const Records r = read_back();
    ASSERT_EQ(r.codes.size(), 1u);
    EXPECT_EQ(r.codes[0], "SDRK");
    std::vector<std::int32_t> want = {26, 1045, bits(0.25f), bits(0.5f), 1077, bits(0.75f), bits(0.5f),
                                      10, 8 + 64 + 256 * 255};
    want.resize(279, 0);   // the rest of the last record is zeros
    EXPECT_EQ(r.words[0], want);
}

TEST_F(CommandFile, OrdersContinueInTheNextRecordAfterItsCodeWord) {
    open_command_file();
    BGNPIC(1);
    std::vector<std::int32_t> want = {26};
    LINE(0, 0, 0);
    for (int k = 1; k <= 100; ++k) {
        const float x = 0.001f * static_cast<float>(k);
        LINE(x, 0.5f, 1);
        if (k == 1) want.insert(want.end(), {1045, bits(0.0f), bits(0.0f)});
        want.insert(want.end(), {1077, bits(x), bits(0.5f)});
    }
    ENDPIC();
    (void)RLSDEV(8);
    want.push_back(10);
    want.push_back(8 + 64 + 256 * 255);
    const Records r = read_back();
    ASSERT_EQ(r.codes.size(), 2u);
    EXPECT_EQ(r.codes[1], "SDRK");
    std::vector<std::int32_t> got = r.words[0];
    got.insert(got.end(), r.words[1].begin(), r.words[1].end());
    want.resize(2 * 279, 0);
    EXPECT_EQ(got, want);
}

TEST_F(CommandFile, ThreeDimensionalModeKeepsZ) {
    open_command_file(true);
    BGNPIC(2);
    LINE3(0.1f, 0.2f, 0.3f, 0);
    LINE3(0.4f, 0.5f, 0.6f, 1);
    ENDPIC();
    (void)RLSDEV(8);
    const Records r = read_back();
    ASSERT_EQ(r.codes.size(), 1u);
    std::vector<std::int32_t> want = {42, 21, bits(0.1f), bits(0.2f), bits(0.3f), 53, bits(0.4f), bits(0.5f),
                                      bits(0.6f), 10, 8 + 64 + 256 * 255};
    want.resize(279, 0);
    EXPECT_EQ(r.words[0], want);
}

TEST_F(CommandFile, ExactlyFullRecordIsWrittenAndTheLastRecordIsZeros) {
    open_command_file();
    BGNPIC(1);        // 1 word
    LINE(0, 0, 0);
    LINE(0.5f, 0.5f, 1);   // move and draw: 6 words
    // 1 + 6 + the marker size (2) + 270 one-word markers = 279 words: the
    // record is full.
    for (int k = 0; k < 270; ++k) MARKER(1);
    ASSERT_TRUE(std::filesystem::exists("cmd.dat"));
    ENDPIC();
    (void)RLSDEV(8);
    const Records r = read_back();
    ASSERT_EQ(r.codes.size(), 2u);
    std::vector<std::int32_t> last = {10, 8 + 64 + 256 * 255};
    last.resize(279, 0);
    EXPECT_EQ(r.words[1], last);
}

// Draws to the command file under a file-size limit until a record cannot be
// written: the kernel raises error 023 (severity 3), closes the device,
// whose clear order comes after the failed record, and ends the run (exit
// code 1 without an application).  The error report and the file's failure
// are printed; no word goes past the record buffer (the checked build
// stops the run at such an index).
TEST_F(CommandFile, AFailedRecordWriteEndsTheRunAsADriverError) {
    const int code = testsupport::in_limited_child(k_limit, [&] {
        open_command_file();
        BGNPIC(1);
        LINE(0, 0, 0);
        for (int k = 0; k < 100000; ++k) LINE(0.5f, 0.001f * static_cast<float>(k % 1000), 1);
        return 100;  // the limit was never met
    });
    EXPECT_EQ(code, 1);
    std::string said;
    for (const std::string& l : printed()) said += l + "\n";
    EXPECT_NE(said.find(" **DRAK ERROR            23\n * SEVERITY               3\n"), std::string::npos) << said;
    EXPECT_NE(said.find("Writing the file cmd.dat failed:"), std::string::npos) << said;
    EXPECT_NE(said.find(std::strerror(EFBIG)), std::string::npos) << said;
}

// The driver itself, given draw orders under a file-size limit that the
// run then lifts: it says the failed record (status -1) and goes on with
// its fill at the code word, so the device's release records its clear
// order in a record of its own, written whole once the file can grow: the
// code word, the clear order and zeros, not the words of the record that
// failed.
TEST_F(CommandFile, AfterAFailedRecordTheNextWordsStartARecordOfTheirOwn) {
    const int code = testsupport::in_limited_child(RLIM_INFINITY, [&] {
        rlimit r{k_limit, RLIM_INFINITY};
        if (::setrlimit(RLIMIT_FSIZE, &r) != 0) return 101;
        open_command_file();
        int orders = 0;
        for (; orders < 100000; ++orders) {
            ORDBLK.NWORDS = 4;
            ORDBLK.DATA(1) = 53;  // draw to x, y, z
            ORDBLK.DATA(2) = bits(0.5f);
            ORDBLK.DATA(3) = bits(0.25f);
            ORDBLK.DATA(4) = bits(0.0f);
            ORDBLK.STATUS = 0;
            CMFDRV(DRV_ORDER);
            if (ORDBLK.STATUS != 0) break;
        }
        if (ORDBLK.STATUS != -1) return 102;
        r.rlim_cur = RLIM_INFINITY;
        if (::setrlimit(RLIMIT_FSIZE, &r) != 0) return 103;
        return RLSDEV(8) == 0 ? 0 : 104;
    });
    ASSERT_EQ(code, 0);
    std::ifstream in("cmd.dat", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    constexpr std::size_t k_record = 4 + 280 * 4 + 4;
    ASSERT_GT(bytes.size(), k_limit + k_record);
    std::vector<std::int32_t> last(282);
    std::memcpy(last.data(), bytes.data() + bytes.size() - k_record, k_record);
    std::vector<std::int32_t> want(282, 0);
    want[0] = want[281] = 280 * 4;  // the record's length before and after it
    std::memcpy(&want[1], "SDRK", 4);
    want[2] = 8 + 64 + 256 * 255;  // the clear order of the release
    EXPECT_EQ(last, want);
}

TEST(PlotHeaderTexts, KindsGiveCreatorClockTextsOrAQuestionMark) {
    std::string t(40, ' ');
    int n = 0;
    PLTINF(1, t, n);
    EXPECT_EQ(n, 13);
    EXPECT_EQ(t.substr(0, 13), "ZORVA(DRAK-F)");
    for (int kind : {2, 0, 6, -3}) {
        std::string u(24, 'x');
        PLTINF(kind, u, n);
        EXPECT_EQ(n, 1);
        EXPECT_EQ(u, "?" + std::string(23, 'x'));
    }
    std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ" + std::string(14, ' ');
    PLTINF(4, letters, n);
    EXPECT_EQ(n, 8);
    EXPECT_EQ(letters.substr(8, 18), "IJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(letters[2], ':');
    EXPECT_EQ(letters[5], ':');
    std::string full(40, ' ');
    PLTINF(5, full, n);
    EXPECT_EQ(n, 24);
    std::string date(40, ' ');
    PLTINF(3, date, n);
    EXPECT_EQ(n, 15);
    EXPECT_EQ(date.substr(0, 11), full.substr(0, 11));
    EXPECT_EQ(date.substr(11, 4), full.substr(20, 4));
}
