// Results directories written by the toolkit itself: a direct-access file
// given a "PTAB" directory and a "RESULTS" record is opened "OLD", selected
// and read back like a results file of another program; its words against
// the layout that the selection reads; a table enlarged after the directory
// renews its entry; a second directory takes in a later group; the refusals.
#include "direct_fixture.hpp"

namespace ifile_test {

namespace {

/// The 8 characters of the name item of the record at word ADDR (1-based).
std::string name_at(const std::vector<std::int32_t>& w, int addr) { return item_name(w, addr); }

}  // namespace

TEST_F(Direct, DirectoryWrittenByTheToolkitSelectsTheSet) {
    const Written wr = write_file();
    int ierr = 0;
    PDIR73(7, ierr);
    ASSERT_EQ(ierr, 0) << printed();
    int ind = 0, nref = 0, irec = 0, st = 0;
    DGOU73("PTAB", ind, nref, irec, st);
    ASSERT_GT(ind, 0);
    const Desc dir = detail::desc(ind);
    CLOS73(0, ierr);
    ASSERT_EQ(ierr, 0) << printed();

    const auto w = file_words(this->dir / "RES.ZVN");
    auto word = [&](int addr) { return w.at(static_cast<std::size_t>(addr - 1)); };
    // The header chain: PERKAM, FILENAME, ALLOCATE, then RESULTS in place of
    // IDENT (reference, directory header) and IEND.
    int pos = 1, results = 0;
    for (int k = 0; k < 6 && results == 0; ++k) {
        const std::string nm = name_at(w, pos);
        if (nm == "RESULTS ") results = pos;
        else pos += 3 + word(pos + 3);
    }
    ASSERT_GT(results, 0);
    EXPECT_EQ(word(results), 2051);
    EXPECT_EQ(word(results + 3), 5);
    EXPECT_EQ(word(results + 4), 7);
    EXPECT_EQ(word(results + 5), dir.IPHED);
    EXPECT_EQ(name_at(w, results + 8), "IEND    ");
    EXPECT_EQ(word(results + 11), 1);
    EXPECT_LT(results + 11, 1025);  // in the header sector
    // The directory: a compatible header of one reference value and the
    // header addresses of the three groups in the order they were made.
    EXPECT_EQ(name_at(w, dir.IPHED), "PTAB    ");
    EXPECT_EQ(word(dir.IPHED + 3), 5);
    EXPECT_EQ(word(dir.IPHED + 4), 1);
    EXPECT_EQ(word(dir.IPHED + 5), dir.IPHED + 8);
    EXPECT_EQ(word(dir.IPHED + 6), 3);
    EXPECT_EQ(word(dir.IPHED + 8), 0);
    EXPECT_EQ(word(dir.IPHED + 9), wr.groups.at("W1MOTION").IPHED);
    EXPECT_EQ(word(dir.IPHED + 10), wr.groups.at("WDRESREF").IPHED);
    EXPECT_EQ(word(dir.IPHED + 11), wr.groups.at("TEXT").IPHED);

    std::string status = "OLD";
    OPEN73(1, "", "RES", ".ZVN", status);
    ASSERT_EQ(plat::trim(status), "RESULTS") << printed();
    int iref = 0;
    CSEL73(iref, ierr);
    ASSERT_EQ(ierr, 0) << printed();
    EXPECT_EQ(iref, 7);
    check_reads(wr);
    int miss = 3;
    CSEL73(miss, ierr);  // no set 3 on the file
    EXPECT_EQ(ierr, 7345);
    CLOS73(0, ierr);
}

TEST_F(Direct, TableEnlargedAfterTheDirectoryRenewsItsEntry) {
    Written wr = write_file();
    int ierr = 0;
    PDIR73(1, ierr);
    ASSERT_EQ(ierr, 0) << printed();
    const int old_header = wr.groups.at("W1MOTION").IPHED;
    // References (6, 1) lie beyond the 4 x 4 table: it moves to a new header.
    auto r = motion(6, 1, 20);
    int nwmax = 20;
    PRES73("W1MOTION", 20, r, nwmax, ierr);
    ASSERT_EQ(ierr, 7305) << printed();
    wr.motions.push_back({{6, 1}, 20});
    int ind = 0, nref = 0, irec = 0, st = 0;
    DGOU73("W1MOTION", ind, nref, irec, st);
    ASSERT_GT(ind, 0);
    ASSERT_NE(detail::desc(ind).IPHED, old_header);
    CLOS73(0, ierr);

    std::string status = "OLD";
    OPEN73(1, "", "RES", ".ZVN", status);
    ASSERT_EQ(plat::trim(status), "RESULTS");
    int iref = 0;
    CSEL73(iref, ierr);
    ASSERT_EQ(ierr, 0) << printed();
    std::vector<float> buf(2000);
    int nw = 0;
    for (const auto& [ij, len] : wr.motions) {
        const std::array<int, 3> ref{ij[0], ij[1], 0};
        GRES73("W1MOTION", nw, ref, 2, buf, 2000, ierr);
        ASSERT_EQ(ierr, 0) << ij[0] << "," << ij[1] << printed();
        const auto want = motion(ij[0], ij[1], len);
        ASSERT_EQ(nw, len);
        for (int k = 0; k < len; ++k) EXPECT_EQ(buf[static_cast<std::size_t>(k)], want[static_cast<std::size_t>(k)]);
    }
    CLOS73(0, ierr);
}

TEST_F(Direct, SecondDirectoryTakesInALaterGroupAndTheNewReference) {
    const Written wr = write_file();
    int ierr = 0;
    PDIR73(2, ierr);
    ASSERT_EQ(ierr, 0);
    std::vector<float> rec{5.f, 1.f, 9.81f, 1025.f, 0.f};
    int nwmax = 5;
    PRES73("WGLOBDEF", 5, rec, nwmax, ierr);
    ASSERT_EQ(ierr, 0) << printed();
    PDIR73(4, ierr);  // the directory grows from 3 to 4 entries
    ASSERT_EQ(ierr, 0) << printed();
    CLOS73(0, ierr);
    std::string status = "OLD";
    OPEN73(1, "", "RES", ".ZVN", status);
    int two = 2;
    CSEL73(two, ierr);
    EXPECT_EQ(ierr, 7345);  // the set is now number 4, taken in its place
    int iref = 0;
    CSEL73(iref, ierr);
    ASSERT_EQ(ierr, 0) << printed();
    EXPECT_EQ(iref, 4);
    check_reads(wr);
    int nrec = 0, nref = 0;
    std::array<int, 3> ext{};
    GNRC73("WGLOBDEF", nrec, ext, nref, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(nrec, 1);
    std::string name = "WGLOBDEF";
    std::vector<float> buf(16);
    int nw = 0, nwm = 16;
    REWD73("WGLOBDEF", 0, ierr);
    GREC73(name, nw, buf, nwm, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(buf[2], 9.81f);
    CLOS73(0, ierr);
}

TEST_F(Direct, DirectoryRefusals) {
    // A sequential output file has no header to take a directory.
    ASSERT_EQ(plat::fio::open({.unit = 21, .file = "SEQ.ZVF", .status = "NEW"}), 0);
    int zero = 0, iu = 21, ierr = 0;
    DRES73(zero, "DEFAULT", iu, "FORMATTED", 0, ierr);
    PDIR73(1, ierr);
    EXPECT_EQ(ierr, -7308);
    EXPECT_NE(printed().find("     Impossible file type."), std::string::npos);
    CLOS73(0, ierr);
    (void)plat::fio::close(21);
    (void)write_file();
    PDIR73(0, ierr);
    EXPECT_EQ(ierr, -7336);
    EXPECT_NE(printed().find(" *** ERROR RETURN FROM PDIR73, ERROR FLAG = -7336"), std::string::npos) << printed();
    CLOS73(0, ierr);
    // Without its directory the file is no results file: the selection
    // finds no set.
    std::string status = "OLD";
    OPEN73(1, "", "RES", ".ZVN", status);
    int iref = 0;
    CSEL73(iref, ierr);
    EXPECT_EQ(ierr, 7345);
    CLOS73(0, ierr);
}

}  // namespace ifile_test
