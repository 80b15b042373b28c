// The toolkit's start and its unit table of work-array slots.
#include "ifile_fixture.hpp"

namespace ifile_test {

using Start = Toolkit;

TEST_F(Start, TenSlotsBecomeThirtyWithSevenToTenInternal) {
    for (int i = 1; i <= 99; ++i) {
        const auto& s = UTAB73.slot[static_cast<std::size_t>(i)];
        // Slots 7 to 10 must be picked out before the i <= 30 branch, which would otherwise expect
        // them to be free (status 0).
        if (i >= 7 && i <= 10) {
            EXPECT_EQ(s.status, 2) << i;
            EXPECT_EQ(s.owner, "ZVFTOL");
            EXPECT_EQ(plat::trim(s.descr), "INTERNAL ZVFTOOL ARRAY");
        } else if (i <= 30) {
            EXPECT_EQ(s.status, 0) << i;
            EXPECT_EQ(s.owner, "<NONE>");
        } else {
            EXPECT_EQ(s.status, -2) << i;
            EXPECT_EQ(plat::trim(s.descr), "NOT OPENED");
        }
    }
    EXPECT_NE(printed().find("Zvftool    version 8.3-07"), std::string::npos) << printed();
}

TEST_F(Start, SixtySlotsSplitBetweenLibraryAndToolkit) {
    reset(60, 1);
    for (int i = 1; i <= 99; ++i) {
        const auto& s = UTAB73.slot[static_cast<std::size_t>(i)];
        // The order of the branches matters: 11 to 44 and then 10 and 45 to 50 are taken out
        // first, so i <= 60 covers just 1 to 9 and 51 to 60.
        if (i >= 11 && i <= 44) EXPECT_EQ(s.owner, "PERKAM") << i;
        else if (i == 10 || (i >= 45 && i <= 50)) EXPECT_EQ(s.owner, "ZVFTOL") << i;
        else if (i <= 60) EXPECT_EQ(s.status, 0) << i;
        else EXPECT_EQ(s.status, -2) << i;
    }
}

TEST_F(Start, TooManyMdFilesRefusedAndSecondStartIsNoOp) {
    dafiles::IOPS00(1);
    int nslot = 10, ierr = 0;
    std::array<int, 2> cdu{30, 31};
    std::vector<int> mdu(100, 40);
    ZVFTOL(kLogUnit, -1, nslot, cdu, 100, mdu, ierr);
    dafiles::IOPS00(0);
    EXPECT_EQ(ierr, -1);
    const std::string p = printed();
    EXPECT_NE(p.find("TOO MANY MD-FILES SPECIFIED"), std::string::npos) << p;
    EXPECT_NE(p.find("NMD=     100, MAX=    99"), std::string::npos) << p;
    // The start counter is raised: a further call returns at once.
    ierr = 0;
    // This call passes a valid count of 1, so a start that ran again would not be stopped by the
    // limit of 99.
    const auto before = UTAB73.slot[3].status;
    ZVFTOL(kLogUnit, -1, nslot, cdu, 1, mdu, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(UTAB73.slot[3].status, before);
}

TEST_F(Start, SlotsTakenFoundAndReleased) {
    int a = 0, b = 0, c = 0, st = 0;
    UTAK73("PTAB73", "POINTER TABLE W1MOTION", a, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(a, 1);
    // A slot of another owner is put between the two PTAB73 slots, so the search below has to skip
    // slot 2.
    UTAK73("OTHER", "X", b, st);
    UTAK73("PTAB73", "POINTER TABLE GNODE", c, st);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 3);
    // Walking through the owner's slots with a blank description.
    std::string d(50, ' ');
    int s = 0;
    UFND73("PTAB73", d, s, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(s, 1);
    EXPECT_EQ(plat::trim(d), "POINTER TABLE W1MOTION");
    d.assign(50, ' ');
    // The slot number goes in as 0 each time, yet the answers run 1, 3, 1: the search position is
    // kept between calls, not taken from the argument, and wraps after the last match. The
    // description comes back filled, so it is blanked again before each call.
    int s2 = 0;
    UFND73("PTAB73", d, s2, st);
    EXPECT_EQ(s2, 3);
    d.assign(50, ' ');
    s2 = 0;
    UFND73("PTAB73", d, s2, st);
    EXPECT_EQ(s2, 1);
    // Release answers -2 for an internal slot, -1 for a number out of range, 0 when done and 1 for
    // a slot already free. Slot -1 releases every taken slot but leaves the internal ones at
    // status 2.
    UREL73(8, st);
    EXPECT_EQ(st, -2);
    UREL73(100, st);
    EXPECT_EQ(st, -1);
    UREL73(2, st);
    EXPECT_EQ(st, 0);
    UREL73(2, st);
    EXPECT_EQ(st, 1);
    UREL73(-1, st);
    EXPECT_EQ(st, 0);
    for (int i = 1; i <= 30; ++i) EXPECT_NE(UTAB73.slot[static_cast<std::size_t>(i)].status, 1);
    EXPECT_EQ(UTAB73.slot[8].status, 2);
    // All slots in use.
    int last = 0;
    // Thirty slots less the four internal ones leave 26 to take; the 27th request fails and leaves
    // the caller's slot number as it was.
    for (int k = 0; k < 26; ++k) UTAK73("X", "Y", last, st);
    EXPECT_EQ(st, 0);
    int none = -5;
    UTAK73("X", "Y", none, st);
    EXPECT_EQ(st, -1);
    EXPECT_EQ(none, -5);
}

TEST_F(Start, IdentificationTexts) {
    std::string code(7, ' '), title(100, ' '), ver(10, ' '), s1(10, 'x'), s2(100, 'x'), bdate(11, ' ');
    TKID73(code, title, ver, s1, s2, bdate);
    EXPECT_EQ(code, "ZVFTOOL");
    EXPECT_EQ(plat::trim(title), "Zorva Interface File Toolkit");
    EXPECT_EQ(plat::trim(ver), "8.3-07");
    EXPECT_TRUE(plat::is_blank(s1));
    EXPECT_EQ(bdate[2], '-');
    EXPECT_EQ(bdate[6], '-');
    // Index 4 is the middle of the three characters between the dashes, so a month written like
    // "Jan" would fail.
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(bdate[4])));
}

}  // namespace ifile_test
