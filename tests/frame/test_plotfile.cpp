// Plot-file bytes, plotter reply lines, waits, clock texts and word storage.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "frame/plotfile.hpp"
#include "test_msg_support.hpp"

namespace {
using Words = std::vector<std::int32_t>;

/// Sizes of the messages that arrive on a packet socket: one per write.
std::vector<ssize_t> packet_sizes(int fd, std::string& data) {
    // The socket keeps message boundaries, so one recv returns one write and the list shows how
    // the writer split its data. DATA gathers the same bytes in order of arrival. The buffer of
    // 256 bytes leaves room for any chunk near the expected 80; a longer message would be cut to
    // 256.
    std::vector<ssize_t> sizes;
    char b[256];
    while (true) {
        // MSG_DONTWAIT makes an empty queue return -1, which ends the loop. A blocking call would
        // hang here, because the caller still holds the writing end open.
        const ssize_t r = ::recv(fd, b, sizeof b, MSG_DONTWAIT);
        if (r <= 0) break;
        sizes.push_back(r);
        data.append(b, static_cast<std::size_t>(r));
    }
    return sizes;
}

std::string text_of(const Words& w, int n) { return frame::text_of_words(w, n); }

/// Works in DIR while it lives: plot-file names are short, relative names.
class InDir {
public:
    // The working directory belongs to the whole process, so the old one is noted before the
    // change. If getcwd fails, saved_ stays empty and the destructor leaves the directory as it
    // is.
    explicit InDir(const std::string& dir) {
        char b[PATH_MAX];
        if (::getcwd(b, sizeof b) != nullptr) saved_ = b;
        EXPECT_EQ(::chdir(dir.c_str()), 0);
    }
    ~InDir() {
        if (!saved_.empty()) (void)::chdir(saved_.c_str());
    }

private:
    std::string saved_;
};

TEST(PlotfileTest, WritesGoOutInChunksOfAtMost80Bytes) {
    int sv[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, sv), 0);
    std::string text;
    // The characters run from '!' to 'z' and repeat every 90. That period differs from the chunk
    // size of 80, so a chunk that is sent twice or left out changes the text received.
    for (int i = 0; i < 200; ++i) text += static_cast<char>('!' + i % 90);
    const Words w = frame::words_of_text(text);
    // The sizes sit on both sides of the limit: 200 splits into 80 + 80 + 40, 80 fits exactly, and
    // 81 leaves one byte for a second write. Counts of 0 and -3 send no message at all.
    const struct Case {
        int n;
        std::vector<ssize_t> sizes;
    } cases[] = {{200, {80, 80, 40}}, {80, {80}}, {81, {80, 1}}, {1, {1}}, {0, {}}, {-3, {}}};
    // All cases share one socket pair. packet_sizes drains it each time, so the next case starts
    // with an empty queue.
    for (const auto& c : cases) {
        // The count asked for comes back unchanged, even the -3 that writes nothing.
        EXPECT_EQ(frame::plotfile_write(sv[0], w, c.n), c.n);
        std::string got;
        EXPECT_EQ(packet_sizes(sv[1], got), c.sizes) << "n = " << c.n;
        // Without the max, -3 would turn into a huge unsigned length and substr would give the
        // whole text instead of an empty one.
        EXPECT_EQ(got, text.substr(0, static_cast<std::size_t>(std::max(c.n, 0))));
    }
    ::close(sv[0]);
    ::close(sv[1]);
}

TEST(PlotfileTest, OnlyTheLowByteOfEachWordIsWritten) {
    const std::string dir = frame_test::scratch_dir();
    const InDir in(dir);
    const std::string path = "plot.bin";
    const Words name = frame::words_of_text(path);
    const int h = frame::plotfile_open(name, static_cast<int>(name.size()));
    // Handles 0 to 2 are the standard streams, so a file opened here must get a larger number.
    ASSERT_GT(h, 2);
    Words w;
    // For example, word 0x7F41 must come out as the single byte 0x41.
    for (int i = 0; i < 256; ++i) w.push_back(0x7F00 + i);  // every byte value, high bits set
    w.push_back(-1);                                         // 0xFF
    EXPECT_EQ(frame::plotfile_write(h, w, static_cast<int>(w.size())), 257);
    EXPECT_EQ(frame::plotfile_close(h), 0);
    const std::string got = frame_test::read_file(path);
    ASSERT_EQ(got.size(), 257u);
    // Plain char may be signed, and byte 0x80 would then compare as -128 instead of 128; the cast
    // keeps the range 0..255.
    for (int i = 0; i < 256; ++i) EXPECT_EQ(static_cast<unsigned char>(got[static_cast<std::size_t>(i)]), i);
    EXPECT_EQ(static_cast<unsigned char>(got[256]), 0xFF);
}

TEST(PlotfileTest, HandleZeroIsStandardOutput) {
    const Words w = frame::words_of_text("IN;SP1;PA0,0;\n");
    ::testing::internal::CaptureStdout();
    // For writing, handle 0 means standard output and not descriptor 0, which is standard input.
    EXPECT_EQ(frame::plotfile_write(0, w, static_cast<int>(w.size())), static_cast<int>(w.size()));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "IN;SP1;PA0,0;\n");
}

TEST(PlotfileTest, OpenTruncatesCreatesWithMode0644AndUses79Characters) {
    const std::string dir = frame_test::scratch_dir();
    const InDir in(dir);
    // The permissions of a new file depend on the process mask, so a known one is set for the
    // test: a mask of 077 would turn 0644 into 0600. The old mask is put back at the end.
    const mode_t old_mask = ::umask(022);
    std::string name;
    while (name.size() < 79) name += 'p';
    // 79 p's and 21 q's make 100 characters, so a name cut at 79 has lost every q and matches the
    // file prepared below.
    const std::string name100 = name + std::string(21, 'q');
    {
        // The old file is longer than the new data on purpose. Without truncation, writing NEW
        // over it would leave "NEW CONTENT".
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "OLD CONTENT", 11), 11);
        ::close(fd);
    }
    const Words w = frame::words_of_text(name100);
    const int h = frame::plotfile_open(w, 100);
    ASSERT_GT(h, 2);
    // Checked while the handle is open and before any write, so the emptying is the work of the
    // open itself.
    EXPECT_EQ(frame_test::read_file(name), "");  // truncated
    const Words data = frame::words_of_text("NEW");
    EXPECT_EQ(frame::plotfile_write(h, data, 3), 3);
    EXPECT_EQ(frame::plotfile_close(h), 0);
    EXPECT_EQ(frame_test::read_file(name), "NEW");
    EXPECT_FALSE(std::filesystem::exists(name100));

    const std::string fresh = "fresh.ps";
    // A zero word ends the name early: of the 16 words passed, the first 8 form "fresh.ps" and the
    // text after the zero is ignored.
    const Words wf = frame::words_of_text(fresh + std::string(1, '\0') + "IGNORED");
    const int h2 = frame::plotfile_open(wf, static_cast<int>(wf.size()));
    ASSERT_GT(h2, 2);
    struct stat st {};
    ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
    // The mask 0777 drops the file-type bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_EQ(frame::plotfile_close(h2), 0);
    ::umask(old_mask);
}

TEST(PlotfileTest, OpenAndCloseFailures) {
    const InDir in(frame_test::scratch_dir());
    const Words missing = frame::words_of_text("no/such/dir/plot.cgm");
    EXPECT_EQ(frame::plotfile_open(missing, static_cast<int>(missing.size())), -1);
    // The second argument is the number of words to use as the name, so 0 gives an empty name
    // whatever the array holds.
    EXPECT_EQ(frame::plotfile_open(missing, 0), -1);  // the empty name
    const Words ok = frame::words_of_text("x.hpgl");
    const int h = frame::plotfile_open(ok, static_cast<int>(ok.size()));
    ASSERT_GT(h, 2);
    EXPECT_EQ(frame::plotfile_close(h), 0);
    EXPECT_EQ(frame::plotfile_close(h), -1);  // no longer open
    // The standard handles are never closed.
    EXPECT_EQ(frame::plotfile_close(0), 0);
    // Closing handle 0 or 1 reports success but leaves the descriptor alone. The fcntl calls below
    // prove it, since F_GETFD gives -1 for a closed descriptor.
    EXPECT_EQ(frame::plotfile_close(1), 0);
    EXPECT_NE(::fcntl(0, F_GETFD), -1);
    EXPECT_NE(::fcntl(1, F_GETFD), -1);
}

// Holds one reply file for each test. file_with stores the reading handle in fd_, and TearDown
// closes it through plotfile_close, so that close is checked too. A second file_with in the same
// test would overwrite fd_ and lose the first handle.
class ReadlineTest : public ::testing::Test {
protected:
    /// A file holding CONTENT, opened for reading.
    int file_with(const std::string& content) {
        path_ = frame_test::scratch_dir() + "/reply.txt";
        {
            const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            EXPECT_EQ(::write(fd, content.data(), content.size()), static_cast<ssize_t>(content.size()));
            ::close(fd);
        }
        // The file is opened anew for reading so that the first read starts at byte 0.
        fd_ = ::open(path_.c_str(), O_RDONLY);
        return fd_;
    }
    void TearDown() override {
        // fd_ is still -1 when a test opened no file or the open failed.
        if (fd_ >= 0) {
            EXPECT_EQ(frame::plotfile_close(fd_), 0);
        }
    }
    std::string path_;
    int fd_ = -1;
};

TEST_F(ReadlineTest, MaxnCutsTheLineAndTheRestIsConsumed) {
    const int fd = file_with("ABCDEFG\nXY\n");
    Words buf(10, 0);
    // Five of the seven letters are stored. "FG" and the line feed are read and dropped, which is
    // why the next call starts at "XY".
    EXPECT_EQ(frame::plotfile_readline(fd, buf, 5), 5);
    EXPECT_EQ(text_of(buf, 5), "ABCDE");
    EXPECT_EQ(buf[5], 0);  // nothing beyond MAXN
    EXPECT_EQ(frame::plotfile_readline(fd, buf, 5), 2);
    EXPECT_EQ(text_of(buf, 2), "XY");
    EXPECT_EQ(frame::plotfile_readline(fd, buf, 5), 0);  // end of file
}

TEST_F(ReadlineTest, LongRepliesAreReadInSeveralReads) {
    std::string reply;
    for (int i = 0; i < 200; ++i) reply += static_cast<char>('a' + i % 26);
    const int fd = file_with(reply + "\r\n" + "NEXT\n");
    Words buf(300, 0);
    // 200 letters and the carriage return make 201; the line feed ends the line and is neither
    // stored nor counted.
    EXPECT_EQ(frame::plotfile_readline(fd, buf, 300), 201);
    EXPECT_EQ(text_of(buf, 201), reply + "\r");  // a carriage return is kept
    EXPECT_EQ(frame::plotfile_readline(fd, buf, 300), 4);
    EXPECT_EQ(text_of(buf, 4), "NEXT");
}

TEST_F(ReadlineTest, EndOfFileReturnsWhatWasRead) {
    const int fd = file_with("NO LINE FEED");
    Words buf(40, 0);
    // End of file closes an unfinished line just as a line feed would, so its 12 characters are
    // still delivered. The call after it returns 0.
    EXPECT_EQ(frame::plotfile_readline(fd, buf, 40), 12);
    EXPECT_EQ(text_of(buf, 12), "NO LINE FEED");
    EXPECT_EQ(frame::plotfile_readline(fd, buf, 40), 0);
}

TEST_F(ReadlineTest, CharactersAreStoredAsSignedBytes) {
    const int fd = file_with(std::string("\xE9\x41\x7F\x80", 4) + "\n");
    Words buf(4, 0);
    EXPECT_EQ(frame::plotfile_readline(fd, buf, 100), 4);  // MAXN beyond BUF: cut to BUF
    // Bytes from 0x80 upwards become negative: 0xE9 is 233 - 256 = -23 and 0x80 is -128, while
    // 0x7F stays 127.
    EXPECT_EQ(buf, (Words{-23, 65, 127, -128}));
}

// A pipe cannot be rewound, so bytes taken beyond a line feed would be lost unless they were kept
// for the next call. Four replies written at once must therefore come back one per call.
TEST(PlotfileTest, ReadlineOnAPipeKeepsTheBytesAfterTheLineFeed) {
    int p[2];
    ASSERT_EQ(::pipe(p), 0);
    const std::string replies = "OK 1\nOK 2\n\nLAST";
    // All 15 bytes fit into the pipe, so the write does not wait for a reader. The writing end is
    // closed afterwards so that reading past "LAST" meets end of file instead of blocking.
    ASSERT_EQ(::write(p[1], replies.data(), replies.size()), static_cast<ssize_t>(replies.size()));
    ::close(p[1]);
    Words buf(20, 0);
    EXPECT_EQ(frame::plotfile_readline(p[0], buf, 20), 4);
    EXPECT_EQ(text_of(buf, 4), "OK 1");
    EXPECT_EQ(frame::plotfile_readline(p[0], buf, 2), 2);
    EXPECT_EQ(text_of(buf, 2), "OK");
    // An empty line and the end of file both return 0, so the count alone does not tell them
    // apart; here "LAST" still follows.
    EXPECT_EQ(frame::plotfile_readline(p[0], buf, 20), 0);  // the empty line
    EXPECT_EQ(frame::plotfile_readline(p[0], buf, 20), 4);
    EXPECT_EQ(text_of(buf, 4), "LAST");
    EXPECT_EQ(frame::plotfile_readline(p[0], buf, 20), 0);
    EXPECT_EQ(frame::plotfile_close(p[0]), 0);
}

TEST(PlotfileTest, ReadlineHandleOneIsStandardInput) {
    int p[2];
    ASSERT_EQ(::pipe(p), 0);
    // Descriptor 0 is replaced by the pipe for one read. The copy in saved puts the real standard
    // input back before the results are checked.
    const int saved = ::dup(0);
    ASSERT_GE(saved, 0);
    ASSERT_EQ(::dup2(p[0], 0), 0);
    ::close(p[0]);
    ASSERT_EQ(::write(p[1], "READY\n", 6), 6);
    ::close(p[1]);
    Words buf(10, 0);
    // For reading, handle 1 means standard input, that is descriptor 0, and not the process's
    // standard output.
    const int n = frame::plotfile_readline(1, buf, 10);
    ::dup2(saved, 0);
    ::close(saved);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(text_of(buf, 5), "READY");
}

TEST(PlotfileTest, WaitDurations) {
    // Values from 1 to 10000 are used as they are, 0 means 1000, and anything larger or negative
    // becomes 10000.
    const std::pair<int, int> cases[] = {{0, 1000},     {1, 1},         {250, 250},    {10000, 10000},
                                         {10001, 10000}, {25000, 10000}, {-1, 10000},   {-25000, 10000}};
    for (const auto& [ms, expected] : cases) EXPECT_EQ(frame::wait_msec_duration(ms), expected) << ms;
    const auto t0 = std::chrono::steady_clock::now();
    frame::wait_msec(30);
    const auto waited = std::chrono::steady_clock::now() - t0;
    EXPECT_GE(waited, std::chrono::milliseconds(30));
    // The upper bound is loose because a busy machine may wake the process late; the lower bound
    // is exact, since a wait must not end early.
    EXPECT_LT(waited, std::chrono::milliseconds(3000));
}

TEST(PlotfileTest, DateAndTimeTextsFromTheClockText) {
    // The text has fixed columns: weekday, month and day in 1-10, the time in 12-19 and the year
    // in 21-24. Mode 3 joins the first 10 characters with a blank and the year, 10 + 1 + 4 = 15;
    // mode 4 takes the 8 of the time; mode 5 takes all 24.
    const std::string clock = "Tue Mar 04 14:05:09 2008";
    Words text(24, 0);
    int len = -1;
    frame::date_time_text(clock, 3, text, len);
    EXPECT_EQ(len, 15);
    EXPECT_EQ(text_of(text, len), "Tue Mar 04 2008");
    frame::date_time_text(clock, 4, text, len);
    EXPECT_EQ(len, 8);
    EXPECT_EQ(text_of(text, len), "14:05:09");
    frame::date_time_text(clock, 5, text, len);
    EXPECT_EQ(len, 24);
    EXPECT_EQ(text_of(text, len), clock);
    // The array is filled with 7s so that any word written by an unknown mode would show.
    Words untouched(24, 7);
    for (int mode : {2, 0, 6, -3}) {
        // Reset in each round, so that the 0 checked below must come from this call.
        len = -1;
        frame::date_time_text(clock, mode, untouched, len);
        EXPECT_EQ(len, 0);
        EXPECT_EQ(untouched, Words(24, 7));
    }
    Words small(4, 0);  // never written beyond the array
    frame::date_time_text(clock, 5, small, len);
    EXPECT_EQ(text_of(small, 4), "Tue ");
}

TEST(PlotfileTest, DateAndTimeTextsOfThePresentMoment) {
    Words text(24, 0);
    int len = 0;
    frame::date_time_text(5, text, len);
    ASSERT_EQ(len, 24);
    const std::string now = text_of(text, 24);
    // The clock moves on between calls, so the shape is checked and not the value. The day may be
    // padded with a blank or a zero.
    EXPECT_TRUE(std::regex_match(now, std::regex(R"([A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] \d\d:\d\d:\d\d \d{4})")))
        << now;
    frame::date_time_text(3, text, len);
    EXPECT_EQ(len, 15);
    EXPECT_TRUE(std::regex_match(text_of(text, 15), std::regex(R"([A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] \d{4})")));
    frame::date_time_text(4, text, len);
    EXPECT_EQ(len, 8);
    EXPECT_TRUE(std::regex_match(text_of(text, 8), std::regex(R"(\d\d:\d\d:\d\d)")));
    // Starts at 99 to show that an unknown mode sets the length to 0 and does not leave it alone.
    len = 99;
    frame::date_time_text(1, text, len);
    EXPECT_EQ(len, 0);
}

TEST(PlotfileTest, AllocatedBlocksAreMovedThroughTheirAddresses) {
    std::int32_t a = 0, b = 0;
    frame::mem_alloc(40, a);
    frame::mem_alloc(10, b);  // rounded up to whole words
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    // The blocks take 40 and 12 bytes, 10 being rounded up to three words, and either one may lie
    // lower in memory.
    EXPECT_TRUE(b >= a + 40 || a >= b + 12) << "blocks overlap";
    Words in{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // The last argument gives the direction: 1 copies from the array into memory, 0 from memory
    // into the array.
    EXPECT_EQ(frame::based_move(a, 1, in, 10, 1), 0);  // OFFSET 1 is the word at BASE
    Words out(10, 0);
    EXPECT_EQ(frame::based_move(a, 1, out, 10, 0), 0);
    EXPECT_EQ(out, in);
    Words one(1, 0);
    // Offsets count words from 1, so offset 4 is the word at a + 12 bytes, which holds the 4.
    EXPECT_EQ(frame::based_move(a, 4, one, 1, 0), 0);
    EXPECT_EQ(one[0], 4);
    EXPECT_EQ(frame::based_move(a + 12, 1, one, 1, 0), 0);  // address arithmetic inside a block
    EXPECT_EQ(one[0], 4);
    // Offset -2 lies (-2 - 1) * 4 = -12 bytes from a + 12, which is the start of the block and
    // holds the 1.
    EXPECT_EQ(frame::based_move(a + 12, -2, one, 1, 0), 0);
    EXPECT_EQ(one[0], 1);
    // A move that leaves the block is refused and moves nothing.
    Words keep{-1, -1};
    // Words 10 and 11 are asked for, but the block has 10. The whole move is refused, so word 10
    // is not copied either.
    EXPECT_EQ(frame::based_move(a, 10, keep, 2, 0), -1);
    EXPECT_EQ(keep, (Words{-1, -1}));
    // Offset 0 is the word just before the block.
    EXPECT_EQ(frame::based_move(a, 0, keep, 1, 0), -1);
    EXPECT_EQ(frame::based_move(a, 1, keep, 3, 0), -1);  // BUF smaller than N
    Words nines(4, 9);
    // Three words fill the 12 bytes exactly, although 10 were requested: the limit is the rounded
    // size.
    EXPECT_EQ(frame::based_move(b, 1, nines, 3, 1), 0);
    EXPECT_EQ(frame::based_move(b, 1, nines, 4, 1), -1);  // 16 bytes in a block of 12
    EXPECT_EQ(frame::based_move(a, 1, keep, 0, 0), 0);   // N of 0 moves nothing
    EXPECT_EQ(keep, (Words{-1, -1}));
    frame::mem_free(a);
    EXPECT_EQ(frame::based_move(a, 1, out, 1, 0), -1);  // gone
    frame::mem_free(a);                                 // twice: nothing happens
    // An address that was not handed out by mem_alloc is ignored as well.
    frame::mem_free(12345);
    frame::mem_free(b);
    // Starts at 77, so the 0 for an empty or negative size must have been set by mem_alloc.
    std::int32_t none = 77;
    frame::mem_alloc(0, none);
    EXPECT_EQ(none, 0);
    frame::mem_alloc(-5, none);
    EXPECT_EQ(none, 0);
}

TEST(PlotfileTest, VariablesAreReachedThroughLocAddress) {
    std::int32_t base_word = 11;
    const std::int32_t addr = frame::loc_address(base_word);
    ASSERT_GT(addr, 0);
    EXPECT_EQ(frame::loc_address(base_word), addr);  // the same variable, the same address
    Words w{42};
    EXPECT_EQ(frame::based_move(addr, 1, w, 1, 1), 0);
    EXPECT_EQ(base_word, 42);
    EXPECT_EQ(frame::based_move(addr, 2, w, 1, 1), -1);  // past the variable

    std::vector<float> area(8, 0.0f);
    const std::int32_t fa = frame::loc_address(std::span<float>(area));
    ASSERT_GT(fa, 0);
    const float x = 2.5f;
    // bit_cast keeps the bits of the float. A conversion to an integer would store 2, and area[7]
    // would not read back as 2.5.
    Words bits{std::bit_cast<std::int32_t>(x)};
    // Offset 8 is the last of the eight elements, index 7.
    EXPECT_EQ(frame::based_move(fa, 8, bits, 1, 1), 0);
    EXPECT_EQ(area[7], 2.5f);

    // The storage manager's way to reach a heap block: offsets from a base variable.
    std::int32_t heap = 0;
    frame::mem_alloc(16, heap);
    ASSERT_GT(heap, 0);
    // Turns the byte distance into a word offset counted from 1: a block 400 bytes above the base
    // variable has offset 400 / 4 + 1 = 101. The distance has to be a multiple of 4, or the offset
    // would miss the start of the block.
    const std::int64_t offset = (static_cast<std::int64_t>(heap) - addr) / 4 + 1;
    Words four{5, 6, 7, 8};
    // The move starts from the address of a single word yet is accepted, because the words it
    // reaches lie inside the heap block. What counts is where the move lands, not which variable
    // it was based on.
    EXPECT_EQ(frame::based_move(addr, static_cast<int>(offset), four, 4, 1), 0);
    Words back(4, 0);
    EXPECT_EQ(frame::based_move(heap, 1, back, 4, 0), 0);
    EXPECT_EQ(back, four);
    frame::mem_free(heap);
}

TEST(PlotfileTest, WordsAndTexts) {
    const Words w = frame::words_of_text("Ab\xE9");
    // The byte 0xE9 is stored as -23, the same signed form that plotfile_readline gives;
    // text_of_words turns it back into 0xE9.
    EXPECT_EQ(w, (Words{65, 98, -23}));
    EXPECT_EQ(frame::text_of_words(w, 3), "Ab\xE9");
    // A count beyond the array is cut to its three words, and a negative count gives an empty
    // text.
    EXPECT_EQ(frame::text_of_words(w, 10), "Ab\xE9");
    EXPECT_EQ(frame::text_of_words(w, -1), "");
}

}  // namespace
