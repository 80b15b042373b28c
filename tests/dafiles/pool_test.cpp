// The buffer pool against a reference model: seeded random writes, reads,
// extensions, closes and reopens over several files compared word for word
// with an in-memory copy, and at the end with the bytes on disk; the direct
// bypass of long transfers and the least-recently-used replacement.
#include <map>
#include <random>

#include "dafiles_fixture.hpp"

namespace dafiles_test {
namespace {

// One run of the pool model. Sector size, direct-transfer limit and buffer area are chosen
// together, so that the pool stays small and both the buffered and the direct path are taken.
struct PoolCase {
    const char* name;
    int nwr;
    int dirtra;
    int lengt;
    bool lasy;
    unsigned seed;
};

class PoolModel : public Dafiles, public ::testing::WithParamInterface<PoolCase> {};

// Three files take random writes, reads, closes and reopens, and each step is repeated on a plain
// vector per file. The vectors outlive a close, so a word lost on the way to disk shows up at a
// later read or in the final disk comparison.
TEST_P(PoolModel, EveryWordWrittenIsReadBack) {
    const PoolCase c = GetParam();
    int v = c.lengt;
    // The buffer area must be set before start(), because OPEN00 divides it into buffers.
    IDHS00("LENGT", v, 1);
    PCOM01.DIRTRA = c.dirtra;
    PCOM01.LASY = c.lasy;
    start(30, 3, c.nwr);
    ASSERT_LE(PCOM00.NBUFS, 40) << "the pool must be under pressure";
    constexpr int kFiles = 3;
    // Word addresses count from 1, so with sectors of 64 words the header has words 1 to 64 and
    // data begins at 65.
    const int base = c.nwr + 1;  // words below hold the header
    std::vector<std::vector<std::int32_t>> model(kFiles + 1);
    std::vector<int> mrc(kFiles + 1, 0);
    const char* names[] = {"", "P1.DAF", "P2.DAF", "P3.DAF"};
    for (int f = 1; f <= kFiles; ++f) {
        ASSERT_EQ(open(f, names[f], "NEW"), "EMPTY");
        mrc[static_cast<std::size_t>(f)] = detail::pk(kPack * f, 19);
    }
    // The seed fixes the generator's numbers, but the standard leaves the mapping of
    // uniform_int_distribution open: another standard library may walk through other steps for the
    // same seed.
    std::mt19937 rng(c.seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<bool> open_now(kFiles + 1, true);
    for (int step = 0; step < 1500; ++step) {
        const int f = pick(1, kFiles);
        auto& m = model[static_cast<std::size_t>(f)];
        int& end = mrc[static_cast<std::size_t>(f)];
        if (!open_now[static_cast<std::size_t>(f)]) {
            // A file that was closed with nothing behind its header answers EMPTY even when asked
            // for as OLD.
            ASSERT_EQ(open(f, names[f], "OLD"), end <= c.nwr ? "EMPTY" : "OLD") << printed();
            ASSERT_EQ(detail::pk(kPack * f, 19), end) << "written length kept by the header";
            open_now[static_cast<std::size_t>(f)] = true;
        }
        // Of 100 draws, 0 to 44 write (0 to 4 a long one), 45 to 91 read (45 to 49 a long one) and
        // 92 to 99 close the file.
        const int op = pick(0, 99);
        if (op < 45) {
            // A write anywhere up to a little beyond the end (an extension
            // with a gap), now and then a long one.
            const int top = std::max(base, end) + 3 * c.nwr;
            const int ip0 = pick(base, top);
            // With sectors of 64 words and a limit of 200, long writes have 200 to 520 words and
            // short ones 1 to 192. In the short_direct case the short ones reach 384 words and so
            // can pass the limit of 300 too.
            const int n = op < 5 ? pick(c.dirtra, c.dirtra + 5 * c.nwr) : pick(1, 3 * c.nwr);
            std::vector<std::int32_t> w(static_cast<std::size_t>(n));
            for (auto& x : w) x = static_cast<std::int32_t>(rng());
            int ip = ip0;
            MAWS02(f, ip, n, w);
            ASSERT_EQ(PCOM00.IERR, 0) << printed();
            ASSERT_EQ(ip, ip0 + n);
            // The model is indexed by the word address itself, so element 0 is unused and the last
            // word ip0 + n - 1 needs size ip0 + n. The zeros added here are what a gap must read
            // as.
            if (m.size() < static_cast<std::size_t>(ip0 + n)) m.resize(static_cast<std::size_t>(ip0 + n), 0);
            std::copy(w.begin(), w.end(), m.begin() + ip0);
            // Rewriting words inside the file must not shorten it.
            end = std::max(end, ip0 + n - 1);
            ASSERT_EQ(detail::pk(kPack * f, 19), end);
        } else if (op < 92) {
            if (end < base) continue;
            const int ip0 = pick(base, end);
            // The read is cut at the written length, so near the end of a file even a long draw
            // may fall below the direct limit.
            const int n = op < 50 ? std::min(end - ip0 + 1, pick(c.dirtra, c.dirtra + 3 * c.nwr))
                                  : pick(1, std::min(end - ip0 + 1, 3 * c.nwr));
            // The filling of -7 shows up words that the read reports as done but never delivers.
            std::vector<std::int32_t> r(static_cast<std::size_t>(n), -7);
            int ip = ip0;
            MARS02(f, ip, n, r);
            ASSERT_EQ(PCOM00.IERR, 0) << printed();
            for (int k = 0; k < n; ++k) {
                const std::size_t a = static_cast<std::size_t>(ip0 + k);
                const std::int32_t want = a < m.size() ? m[a] : 0;
                ASSERT_EQ(r[static_cast<std::size_t>(k)], want) << "file " << f << " word " << a << " step " << step;
            }
        } else {
            MACL02(f);
            ASSERT_EQ(PCOM00.IERR, 0) << printed();
            open_now[static_cast<std::size_t>(f)] = false;
        }
    }
    // Closing writes the changed buffers back; before that the disk may lack words that are only
    // in the pool.
    MACL02(0);
    ASSERT_EQ(PCOM00.IERR, 0) << printed();
    // The files on disk hold every word, with zeros in the gaps.
    for (int f = 1; f <= kFiles; ++f) {
        const auto disk = file_words(dir / names[f]);
        const auto& m = model[static_cast<std::size_t>(f)];
        // The disk vector counts from 0 and the model from 1, hence the one extra element here and
        // the index a - 1 below.
        ASSERT_GE(disk.size() + 1, m.size());
        for (std::size_t a = static_cast<std::size_t>(base); a < m.size(); ++a)
            ASSERT_EQ(disk[a - 1], m[a]) << "file " << f << " word " << a;
        EXPECT_EQ(disk[4], mrc[static_cast<std::size_t>(f)]) << "written length in the header";
    }
}

// The two default_sectors cases differ in their seed alone; small_sectors_behind is the one case
// with LASY on.
INSTANTIATE_TEST_SUITE_P(Seeds, PoolModel,
                         ::testing::Values(PoolCase{"small_sectors", 64, 200, 3000, false, 1},
                                           PoolCase{"small_sectors_behind", 64, 200, 3000, true, 2},
                                           PoolCase{"default_sectors", 1024, 16000, 30000, false, 3},
                                           PoolCase{"default_sectors_b", 1024, 16000, 30000, false, 4},
                                           PoolCase{"short_direct", 128, 300, 5000, false, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

/// The I/O system without CD-arrays, a pool of about NB buffers.
void start_plain(int lengt, int nwr) {
    // Must run before any open, as OPEN00 lays out the pool from LENGT. Both file slots stay
    // closed, and the tests pass 0 for NWR and count on sectors of 1024 words.
    int v = lengt;
    IDHS00("LENGT", v, 1);
    int nsf = 0;
    std::vector<int> none, mnws{1, 1}, mmdfu{0, 0}, cdu{0, 0};
    OPEN00(0, 2, nsf, nwr, none, mnws, cdu, mmdfu, none);
}

TEST_F(Dafiles, LongTransfersBypassThePoolForTheirWholeSectors) {
    start_plain(1000000, 0);
    ASSERT_EQ(PCOM00.IERR, 0);
    ASSERT_EQ(open(1, "D.DAF", "ANY", -1), "ANY");  // neither header read nor written
    std::vector<std::int32_t> w(20000);
    for (int k = 0; k < 20000; ++k) w[static_cast<std::size_t>(k)] = k + 1;
    int ip = 1;
    MAWS02(1, ip, 20000, w);
    ASSERT_EQ(ip, 20001);
    // 20000 words exceed the starting DIRTRA of 16000. 19 sectors of 1024 make 19456 words, and
    // the remaining 544 do not fill a sector. Word 1 of the packet follows the file on disk, word
    // 19 the written length.
    EXPECT_EQ(detail::pk(19, 1), 19456) << "19 sectors written straight to the file";
    EXPECT_EQ(detail::pk(19, 19), 20000);
    int nw = 1;
    EXPECT_GT(IBTS02(19, 19456, nw), 0) << "the last 544 words wait in a buffer";
    nw = 1;
    EXPECT_EQ(IBTS02(19, 0, nw), 0);
    // A direct read is corrected by the changed buffer of its range.
    std::vector<std::int32_t> one{-5};
    ip = 1;
    MAWS02(1, ip, 1, one);  // sector 0 now changed in the pool, stale on disk
    std::vector<std::int32_t> r(20000);
    ip = 1;
    MARS02(1, ip, 20000, r);
    EXPECT_EQ(r[0], -5);
    for (int k = 1; k < 20000; ++k) ASSERT_EQ(r[static_cast<std::size_t>(k)], k + 1);
    MACL02(1);
    // The last sector goes out whole: 20 * 1024 = 20480 words for 20000 written.
    EXPECT_EQ(file_words(dir / "D.DAF").size(), 20480u);
}

TEST_F(Dafiles, WritingFarBeyondTheEndFillsTheGap) {
    start_plain(1000000, 0);
    ASSERT_EQ(open(1, "G.DAF", "ANY", -1), "ANY");
    std::vector<std::int32_t> w{9};
    int ip = 1;
    MAWS02(1, ip, 1, w);  // sector 0 in the pool, written length 1
    const int len_before = detail::pk(19, 1);
    // Word 3073 is the first of sector 3, so sectors 1 and 2 were never written by a caller.
    ip = 3 * 1024 + 1;
    MAWS02(1, ip, 1, w);
    EXPECT_EQ(len_before, 0);
    EXPECT_EQ(detail::pk(19, 1), 3 * 1024) << "sectors 1 and 2 written as zeros";
}

TEST_F(Dafiles, TheLeastRecentlyUsedBufferIsReplaced) {
    start_plain(8000, 0);
    ASSERT_EQ(PCOM00.IERR, 0);
    const int nb = PCOM00.NBUFS;
    ASSERT_GE(nb, 4);
    ASSERT_EQ(open(1, "L1.DAF", "ANY", -1), "ANY");
    ASSERT_EQ(open(2, "L2.DAF", "ANY", -1), "ANY");
    std::vector<std::int32_t> w(1024, 1);
    // Sectors 0..nb-2 of file 1 and sector 0 of file 2 fill the pool.
    for (int s = 0; s < nb - 1; ++s) {
        int ip = s * 1024 + 1;
        MAWS02(1, ip, 1024, w);
    }
    int ip = 1;
    MAWS02(2, ip, 1024, w);
    // Sector 0 of file 1 is used again: sector 1 of file 1 is now the oldest.
    std::vector<std::int32_t> r(1);
    ip = 1;
    MARS02(1, ip, 1, r);
    // One more sector than there are buffers, which forces a replacement.
    ip = (nb - 1) * 1024 + 1;
    MAWS02(1, ip, 1024, w);
    ASSERT_EQ(PCOM00.IERR, 0);
    auto cached = [](int j, int s) {
        int nw = 1;
        return IBTS02(j, s * 1024, nw) > 0;
    };
    EXPECT_FALSE(cached(19, 1)) << "least recently used sector replaced";
    EXPECT_TRUE(cached(19, 0));
    EXPECT_TRUE(cached(38, 0));
    // Sector 1 ends at word 2048, so the length on disk reaches just that far.
    EXPECT_EQ(detail::pk(19, 1), 2 * 1024) << "the replaced changed sector was written back";
}

TEST_F(Dafiles, ReadingOneWordBeyondTheWrittenLengthIsTheLimit) {
    start_plain(1000000, 0);
    ASSERT_EQ(open(1, "R.DAF", "ANY", -1), "ANY");
    std::vector<std::int32_t> w(10, 4);
    int ip = 1;
    MAWS02(1, ip, 10, w);
    std::vector<std::int32_t> r(1);
    ip = 11;
    // IBRD02 is called directly to see its status. With 10 words written, word 11 is still
    // accepted and word 12 gives -20.
    EXPECT_EQ(IBRD02(19, 1, r, ip), 1) << "one word of slack";
    ip = 12;
    EXPECT_EQ(IBRD02(19, 1, r, ip), -20);
}

TEST_F(Dafiles, HashTableSizeIsTheNextPrime) {
    // 100 buffers and no extended area: 301 slots asked, 307 the first prime after 303 and 305.
    int v = 0;
    start_plain(1000000, 0);
    (void)v;
    const int nb = PCOM00.NBUFS;
    int h0 = 3 * nb;
    if (h0 % 2 == 0) ++h0;
    // The search starts two above the odd number, so that number is passed over even if it is
    // prime: 102 buffers give 306, then 307, and the table gets 311, since 309 is divisible by 3.
    int p = h0 + 2;
    auto prime = [](int k) {
        for (int d = 2; d * d <= k; ++d)
            if (k % d == 0) return false;
        return true;
    };
    while (!prime(p)) p += 2;
    EXPECT_EQ(ctl(PCOM00.IXHASH + 1), p);
}

TEST_F(Dafiles, PoolCheckCountsTheEntries) {
    start_plain(1000000, 0);
    ASSERT_EQ(open(1, "K.DAF", "ANY", -1), "ANY");
    std::vector<std::int32_t> w(1024, 1);
    for (int s = 0; s < 7; ++s) {
        int ip = s * 1024 + 1;
        MAWS02(1, ip, 1024, w);
    }
    int used = 0;
    // Counts the buffers in use from the control array itself, independently of HCHK02. The stride
    // is fixed here and must follow any change of the buffer layout.
    for (int b = 0; b < detail::POOL.nmain; ++b)
        if (ctl(detail::POOL.first + b * 1029 + 1) != 0) ++used;
    ASSERT_EQ(used, 7);
    HCHK02();
    EXPECT_EQ(PCOM00.IERR, 0);
    const auto lines = testsupport::lines_of(printed());
    int active = -1, prev = -1, coll = -1, freeb = -1;
    for (const auto& l : lines) {
        // Each of the four labels is 23 characters long, so the number is read from there; stoi
        // skips the blanks before it.
        if (l.rfind("     Active entries    ", 0) == 0) active = std::stoi(l.substr(23));
        if (l.rfind("     Previous collision", 0) == 0) prev = std::stoi(l.substr(23));
        if (l.rfind("     Collision entries ", 0) == 0) coll = std::stoi(l.substr(23));
        if (l.rfind("     Free Buffers      ", 0) == 0) freeb = std::stoi(l.substr(23));
    }
    // How the seven entries divide among the three kinds depends on where they hash, so only their
    // sum is checked.
    EXPECT_EQ(active + prev + coll, 7);
    EXPECT_EQ(freeb, PCOM00.NBUFS - 7);
}

TEST_F(Dafiles, DirectTransfersAreTraced) {
    start_plain(1000000, 0);
    // The negative sector size makes the file unbuffered, so 1024 words go directly to it although
    // they are far below DIRTRA.
    ASSERT_EQ(open(1, "U.DAF", "ANY", -1, -1024), "ANY");
    PCOM00.IPSWMD = 3;
    std::vector<std::int32_t> w(1024, 1);
    int ip = 1;
    MAWS02(1, ip, 1024, w);
    PCOM00.IPSWMD = -1;
    const std::string out = printed();
    EXPECT_NE(out.find(" TEXT OP UNIT INDX    N      IP   IA    LAD     IST "), std::string::npos);
    EXPECT_NE(out.find(" MAWT"), std::string::npos);
    EXPECT_NE(out.find("ENTERING MAWS02 : IFILE=   1"), std::string::npos);
}

}  // namespace
}  // namespace dafiles_test
