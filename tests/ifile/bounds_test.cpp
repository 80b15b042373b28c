// Pointer tables are filled with zeros when they are made, so their sizes
// are bounded: a definition record or a reference value read from a file
// cannot make the toolkit write gigabytes (found by the fuzzer: a few
// hundred bytes of ZVF grew a scratch file past 4 GB).
#include "ifile_fixture.hpp"

namespace ifile_test {
namespace {

namespace fio = plat::fio;

using Bounds = Toolkit;

TEST_F(Bounds, DefinitionRecordOfAHugeTableIsRefusedInACopy) {
    // A definition record (negative count) of a two-reference group of
    // 201 x 20000000 entries, one record, the end.
    std::string text = fio::format("(A8,4E16.8)", "XPREC2  ", -4.0f, 2.0f, 201.0f, 2.0e7f) + "\n";
    text += fio::format("(A8,4E16.8)", "XPREC2  ", 6.0f, 1.0f, 1.0f, 5.0f) + "\n";
    text += fio::format("(8X,2E16.8)", 6.0f, 7.0f) + "\n";
    text += fio::format("(A8,4(8X,F8.2))", "IEND    ", 0.0f, 0.0f, 0.0f, 0.0f) + "\n";
    testsupport::write_file(dir / "BIG.ZVF", text);
    int ierr = 0;
    ASSERT_EQ(fio::open({.unit = 22, .file = "BIG.ZVF", .status = "OLD"}), 0);
    std::string st = "SCRATCH";
    OPEN73(1, " ", " ", "ZVN", st);
    ASSERT_EQ(plat::trim(st), "EMPTY");
    int in = 22, md = 1;
    DRES73(in, "FORMATTED", md, "PERKAM", 0, ierr);
    ASSERT_EQ(ierr, 0);
    MRES73(0, ierr);
    EXPECT_EQ(ierr, -7335) << printed();
    EXPECT_NE(printed().find("Maximum reference value exceeded. IDGR: XPREC2"), std::string::npos);
    EXPECT_LT(dafiles::detail::pk(19, 19), 1 << 20) << "nothing near the table's size was written";
}

TEST_F(Bounds, RecordFarBeyondItsTableIsRefusedNotExtendedTo) {
    std::string st = "NEW";
    OPEN73(1, "", "R", ".ZVN", st);
    ASSERT_EQ(plat::trim(st), "EMPTY");
    int ierr = 0;
    const std::array<int, 3> d5{5, 0, 0};
    PTAB73("WDRESREF", d5, 1, ierr);
    ASSERT_EQ(ierr, 0);
    for (const auto& [ref, want] : std::vector<std::pair<float, int>>{{1000.f, 7305}, {30000000.f, -7335}, {6.f, 0}}) {
        std::vector<float> r{6.f, ref, 9.81f, 1025.f, 1.f, -1.f};
        int nwmax = 6;
        PRES73("WDRESREF", 6, r, nwmax, ierr);
        EXPECT_EQ(ierr, want) << ref;
    }
    EXPECT_LT(dafiles::detail::pk(19, 19), 1 << 20);
    int nrec = 0, nref = 0;
    std::array<int, 3> ext{};
    int md = 1;
    DRES73(md, "PERKAM", md, "PERKAM", 0, ierr);
    GNRC73("WDRESREF", nrec, ext, nref, ierr);
    EXPECT_EQ(ext[0], 1000) << "the refused record left the table as it was";
}

}  // namespace
}  // namespace ifile_test
