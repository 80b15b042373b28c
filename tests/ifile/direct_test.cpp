// Direct-access result files (ZVN): data groups written through the toolkit
// and checked word for word in the file; the file closed, given a results
// directory as another program writes one, reopened, selected and read back;
// the same file in the other byte order.
#include "direct_fixture.hpp"

namespace ifile_test {

TEST_F(Direct, WrittenLaidOutClosedReopenedSelectedAndReadBack) {
    const Written wr = write_file();
    check_reads(wr);
    const Desc m = wr.groups.at("W1MOTION");
    const Desc dr = wr.groups.at("WDRESREF");
    const Desc tx = wr.groups.at("TEXT");
    int ierr = 0;
    CLOS73(0, ierr);
    ASSERT_EQ(ierr, 0) << printed();
    auto w = file_words(dir / "RES.ZVN");
    auto word = [&](int addr) { return w.at(static_cast<std::size_t>(addr - 1)); };
    // W1MOTION: enlarged to 4 x 4, compatible form, used 4 x 4.
    EXPECT_EQ(m.NWALL, 4);
    EXPECT_EQ(m.NWALL2, 4);
    EXPECT_EQ(word(m.IPHED), 2051);
    EXPECT_EQ(word(m.IPHED + 1), chars("W1MO"));
    EXPECT_EQ(word(m.IPHED + 2), chars("TION"));
    EXPECT_EQ(word(m.IPHED + 3), 5);
    EXPECT_EQ(word(m.IPHED + 4), 2);
    EXPECT_EQ(word(m.IPHED + 5), m.IPHED + 8);
    EXPECT_EQ(m.IPTAB, m.IPHED + 8);
    EXPECT_EQ(word(m.IPHED + 6), 4 * 100000 + 4);
    EXPECT_EQ(word(m.IPHED + 7), 4 * 100000 + 4);
    EXPECT_EQ(word(m.IPTAB), 0);
    int entries = 0;
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) {
            const int e = word(m.IPTAB + 4 * (i - 1) + j);
            if (e == 0) continue;
            ++entries;
            const auto it = std::find_if(wr.motions.begin(), wr.motions.end(), [&](auto& x) { return x.first == std::array<int, 2>{i, j}; });
            ASSERT_NE(it, wr.motions.end()) << i << "," << j;
            const auto want = motion(i, j, it->second);
            for (int k = 0; k < it->second; ++k) ASSERT_EQ(word(e + k), fw(want[static_cast<std::size_t>(k)])) << i << j << k;
        }
    EXPECT_EQ(entries, 5);
    // WDRESREF: one reference, 5 entries.
    EXPECT_EQ(word(dr.IPHED + 3), 5);
    EXPECT_EQ(word(dr.IPHED + 4), 1);
    EXPECT_EQ(word(dr.IPHED + 6), 5);
    EXPECT_EQ(word(dr.IPHED + 7), 5);
    EXPECT_EQ(word(dr.IPTAB + 1), 0);
    EXPECT_NE(word(dr.IPTAB + 2), 0);
    EXPECT_EQ(word(word(dr.IPTAB + 5)), fw(6.f));
    // TEXT: created by its record, completed with one entry.
    EXPECT_EQ(word(tx.IPHED + 4), 40);
    EXPECT_EQ(word(tx.IPHED + 6), 1);
    EXPECT_EQ(word(word(tx.IPTAB + 1) + 5), 72 * 256 + 19);

    // Reopened with a results directory, as another program leaves it.
    std::vector<bool> textword;
    write_words(dir / "RES.ZVN", add_directory(wr, 7, textword));
    std::string st = "OLD";
    OPEN73(1, "", "RES", ".ZVN", st);
    ASSERT_EQ(plat::trim(st), "RESULTS") << printed();
    int iref = 0;
    CSEL73(iref, ierr);
    ASSERT_EQ(ierr, 0) << printed();
    EXPECT_EQ(iref, 7);
    EXPECT_EQ(RFTB73.e[static_cast<std::size_t>(RFTB73.in)].selmark, 7);
    check_reads(wr);
    CSEL73(iref, ierr);  // the same set again: nothing to do
    EXPECT_EQ(ierr, 0);
    int iref1 = 1;
    CSEL73(iref1, ierr);  // no set 1: the first set is taken
    EXPECT_EQ(ierr, 7345);
    EXPECT_EQ(iref1, 7);
    CLOS73(0, ierr);
}

TEST_F(Direct, FileOfTheOtherByteOrderFoundFromItsContent) {
    const Written wr = write_file();
    int ierr = 0;
    CLOS73(0, ierr);
    std::vector<bool> textword;
    auto w = add_directory(wr, 3, textword);
    for (std::size_t k = 0; k < w.size(); ++k)
        if (!textword[k]) w[k] = bswap(w[k]);
    // A name that says nothing of the byte order.
    write_words(dir / "FOREIGN.DAT", w);
    std::string st = "OLD";
    OPEN73(1, "", "FOREIGN", ".DAT", st);
    ASSERT_EQ(plat::trim(st), "RESULTS") << printed();
    EXPECT_GT(dafiles::SWFL00(0, 1), 0);
    int iref = 0;
    CSEL73(iref, ierr);
    ASSERT_EQ(ierr, 0) << printed();
    EXPECT_EQ(iref, 3);
    check_reads(wr);
    CLOS73(0, ierr);
}

TEST_F(Direct, DamagedDirectoriesAreRefused) {
    const Written wr = write_file();
    int ierr = 0;
    CLOS73(0, ierr);
    std::vector<bool> textword;
    const auto good = add_directory(wr, 4, textword);
    const int g = wr.groups.at("W1MOTION").IPHED;
    const int d = static_cast<int>(good.size()) - 11;  // the directory's first word
    struct Damage {
        int addr;
        std::int32_t value;
    };
    for (const Damage dm : std::vector<Damage>{{g + 7, -5},                // negative allocated size
                                               {g + 6, 9 * 100000 + 4},    // used beyond allocated
                                               {g + 3, 1000},              // form word
                                               {g + 5, 2147483640},        // table beyond the integers
                                               {g, 0},                     // empty header
                                               {d + 3, 0}}) {              // directory form word
        auto w = good;
        w[static_cast<std::size_t>(dm.addr - 1)] = dm.value;
        write_words(dir / "RES.ZVN", w);
        std::string st = "OLD";
        OPEN73(1, "", "RES", ".ZVN", st);
        ASSERT_EQ(plat::trim(st), "RESULTS") << printed();
        int iref = 0;
        CSEL73(iref, ierr);
        EXPECT_EQ(ierr, -7337) << dm.addr << printed();
        EXPECT_EQ(RFTB73.e[static_cast<std::size_t>(RFTB73.in)].selmark, -1);
        CLOS73(0, ierr);
    }
}

}  // namespace ifile_test
