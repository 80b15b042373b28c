// The result-file table, the split mode, the look-ups by name and the
// release of data groups.
#include "ifile_fixture.hpp"

namespace ifile_test {

using Tables = Toolkit;

TEST_F(Tables, ElevenFilesDoNotFitTheTable) {
    int ierr = 0, zero = 0;
    for (int k = 1; k <= 10; ++k) {
        int iu = 40 + k;
        DRES73(iu, "FORMATTED", zero, "DEFAULT", 0, ierr);
        // The tenth takes the last entry; the output side then finds none free.
        ASSERT_EQ(ierr, k < 10 ? 0 : 7399) << k;
        // The input entry is set even when the call returns 7399: after k = 10 the current input
        // is unit 50.
        EXPECT_EQ(RFTB73.e[static_cast<std::size_t>(RFTB73.in)].unit, iu);
    }
    // With all ten places taken the eleventh unit is refused, and the current input stays at unit
    // 50.
    int iu = 51;
    DRES73(iu, "FORMATTED", zero, "DEFAULT", 0, ierr);
    EXPECT_EQ(ierr, 7399);
    EXPECT_EQ(RFTB73.e[static_cast<std::size_t>(RFTB73.in)].unit, 50);
    // A negative unit forgets its entry; the place is free again.
    int gone = -45;
    DRES73(gone, "FORMATTED", zero, "DEFAULT", 0, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(RFTB73.in, 0);  // and there is no current input
    int cur = -1;
    DRES73(cur, "CURRENT", zero, "DEFAULT", 0, ierr);
    EXPECT_EQ(cur, -1);
    // Unit 50 is still in the table and gets its old entry back. The one place freed by unit 45 is
    // therefore still there for unit 51.
    int i50 = 50;
    DRES73(i50, "FORMATTED", zero, "DEFAULT", 0, ierr);
    DRES73(cur, "CURRENT", zero, "DEFAULT", 0, ierr);
    EXPECT_EQ(cur, 50);
    DRES73(iu, "FORMATTED", zero, "DEFAULT", 0, ierr);
    EXPECT_EQ(RFTB73.e[static_cast<std::size_t>(RFTB73.in)].unit, 51);
}

TEST_F(Tables, SplitModeIncludesKindsByTheirParts) {
    // A kind is included when each of its parts belongs to the mode: 1 is SPLIT, 2 SPLIT and
    // SUPER, 3 MATRIX, 4 SPLIT and MATRIX, 5 all three. Mode 4 thus takes SPLIT+MATRIX but not
    // SPLIT+SUPER.
    const std::array<std::string_view, 5> kinds{"SPLIT", "SPLIT+SUPER", "MATRIX", "SPLIT+MATRIX", "SPLIT+SUPER+MATRIX"};
    // Rows: mode 1..5; columns: the kinds.
    const bool incl[5][5] = {{true, false, false, false, false},
                             {true, true, false, false, false},
                             {false, false, true, false, false},
                             {true, false, true, true, false},
                             {true, true, true, true, true}};
    for (int mode = 1; mode <= 5; ++mode) {
        int m = mode;
        EXPECT_FALSE(SPLT03("PUT", "", m));
        for (int k = 0; k < 5; ++k) {
            int got = 0;
            EXPECT_EQ(SPLT03("GET", kinds[static_cast<std::size_t>(k)], got), incl[mode - 1][k]) << mode << " " << kinds[static_cast<std::size_t>(k)];
            EXPECT_EQ(got, mode);
        }
    }
    // SUPER alone is not a kind of its own: the answer is false and the mode comes back as 0,
    // although mode 5 from the loop is still set.
    int got = 9;
    EXPECT_FALSE(SPLT03("GET", "SUPER", got));
    EXPECT_EQ(got, 0);
    int zero = 0;
    SPLT03("PUT", "", zero);
}

TEST_F(Tables, LookUpsAndReleaseKeepHierarchyGroups) {
    int ind = 0, nref = 0, irec = 0, ierr = 0;
    // A known name without a group gives 7309 but still delivers its number of reference values
    // and its record type; an unknown name gives 7331. A blank name counts as known, with no
    // reference values.
    DGIN73("GNODE", ind, nref, irec, ierr);
    EXPECT_EQ(ierr, 7309);
    EXPECT_EQ(nref, 1);
    EXPECT_EQ(irec, 3);
    DGIN73("NOSUCH", ind, nref, irec, ierr);
    EXPECT_EQ(ierr, 7331);
    DGIN73(" ", ind, nref, irec, ierr);
    EXPECT_EQ(ierr, 7309);
    EXPECT_EQ(nref, 0);
    int rows = 0, blank = 0;
    for (const auto& r : RTAB73) {
        ++rows;
        if (std::string_view(r.name).empty()) ++blank;
    }
    EXPECT_EQ(rows, 200);
    // The table has a fixed 200 rows, so 141 are named; giving a name to a blank row changes this
    // count.
    EXPECT_EQ(blank, 59);
    std::string st = "SCRATCH ";
    OPEN73(1, " ", " ", "ZVN", st);
    const std::array<int, 3> s3{3, 0, 0};
    for (const char* g : {"HIERARCH", "HSUPTRAN", "WBODY", "W1MATRIX"}) {
        PTAB73(g, s3, 1, ierr);
        ASSERT_EQ(ierr, 0);
    }
    // A group with records, so that the hierarchy groups stay.
    for (const char* g : {"HIERARCH", "HSUPTRAN", "WBODY"}) {
        // The first word of a record is its own length, here 4. W1MATRIX is left out of this loop
        // and so has a pointer table but no record.
        std::vector<float> r{4.f, 1.f, 0.f, 0.f};
        int nwmax = 4;
        PRES73(g, 4, r, nwmax, ierr);
        ASSERT_EQ(ierr, 0);
    }
    RSEL73(ierr);
    EXPECT_EQ(ierr, 0);
    int md = 1;
    DRES73(md, "PERKAM", md, "PERKAM", 0, ierr);
    for (const char* g : {"HIERARCH", "HSUPTRAN"}) {
        DGIN73(g, ind, nref, irec, ierr);
        EXPECT_GT(ind, 0) << g;
    }
    // WBODY held the same record as the two groups that stayed, so a record alone does not save a
    // group from the release; W1MATRIX goes as well.
    for (const char* g : {"WBODY", "W1MATRIX"}) {
        DGIN73(g, ind, nref, irec, ierr);
        EXPECT_EQ(ind, 0) << g;
    }
    CLOS73(0, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(DGRP73.NGROUP, 0);
}

TEST_F(Tables, TextRecordWithTitleDecoded) {
    std::string st = "SCRATCH ";
    OPEN73(1, " ", " ", "ZVN", st);
    int ierr = 0;
    // TDNODE: one reference value, a title of 20 characters and 2 lines of 30.
    std::vector<float> r{0.f, 4.f, 120.f, 230.f};
    auto pack = [&](std::string t) {
        std::vector<std::int32_t> w(12);
        int n = 0, m = 0;
        dafiles::TXPK01(t, n, w, m, 1);
        for (int k = 0; k < m; ++k) r.push_back(detail::w2f(w[static_cast<std::size_t>(k)]));
    };
    // Each text is padded to the length announced in the record head; the 14 characters of the
    // title become 20.
    pack(plat::pad("Node set title", 20));
    pack(plat::pad("first node line", 30));
    pack(plat::pad("second node line", 30));
    // The length word can be filled in only now, since the number of packed words is known after
    // the last text.
    r[0] = static_cast<float>(r.size());
    int nwmax = static_cast<int>(r.size());
    PRES73("TDNODE", nwmax, r, nwmax, ierr);
    ASSERT_EQ(ierr, 0) << printed();
    int md = 1;
    DRES73(md, "PERKAM", md, "PERKAM", 0, ierr);
    std::string title(20, ' ');
    std::vector<std::string> lines(1, std::string(30, ' '));
    int ntitl = 0, nlin = 0;
    // The reference value must equal the 4 stored in the record for it to be found.
    const std::array<int, 3> ref{4, 0, 0};
    GTXT73("TDNODE", ref, 1, title, ntitl, 1, lines, nlin, ierr);
    EXPECT_EQ(ierr, 0) << printed();
    EXPECT_EQ(ntitl, 1);
    EXPECT_EQ(plat::trim(title), "Node set title");
    EXPECT_EQ(nlin, 1);  // cut to the caller's one line
    EXPECT_EQ(plat::trim(lines[0]), "first node line");
    // Not a text group.
    std::vector<float> d{5.f, 1.f, 2.f, 3.f, 4.f};
    nwmax = 5;
    int zero = 0;
    // Unit 1 is made the output again for the write, and the input again before the read.
    DRES73(zero, "DEFAULT", md, "PERKAM", 0, ierr);
    PRES73("WDRESREF", 5, d, nwmax, ierr);
    DRES73(md, "PERKAM", md, "PERKAM", 0, ierr);
    const std::array<int, 3> one{1, 0, 0};
    // The record exists and its reference value 1 matches, so the error comes from the group
    // holding numbers instead of text.
    GTXT73("WDRESREF", one, 1, title, ntitl, 1, lines, nlin, ierr);
    EXPECT_EQ(ierr, -7301);
}

}  // namespace ifile_test
