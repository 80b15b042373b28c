// The status of a copy between two direct-access result files: when the
// data groups of the input run out, the copy answers the status of the last
// record written (7307 when that record was already in the output).
#include "ifile_fixture.hpp"

namespace ifile_test {
namespace {

/// Writes WDRESREF records with the reference values REFS into MD-file MD.
void write_refs(int md, const std::vector<int>& refs) {
    int zero = 0, ierr = 0;
    DRES73(zero, "DEFAULT", md, "PERKAM", 0, ierr);
    ASSERT_EQ(ierr, 0);
    const std::array<int, 3> d5{5, 0, 0};
    PTAB73("WDRESREF", d5, 1, ierr);
    ASSERT_EQ(ierr, 0);
    for (int k : refs) {
        std::vector<float> r{6.f, static_cast<float>(k), 9.81f, 1025.f, 0.5f * k, -1.f};
        int nwmax = 6;
        PRES73("WDRESREF", 6, r, nwmax, ierr);
        ASSERT_EQ(ierr, 0) << k;
    }
}

class CopyStatus : public Toolkit {
protected:
    void SetUp() override { reset(10, 2); }

    /// IN.ZVN with records 2 and 5, OUT.ZVN with OUTREFS; then the copy
    /// with IOPT; its status.
    int copy(const std::vector<int>& outrefs, int iopt) {
        std::string st = "NEW";
        OPEN73(1, "", "IN", ".ZVN", st);
        EXPECT_EQ(plat::trim(st), "EMPTY");
        write_refs(1, {2, 5});
        st = "NEW";
        OPEN73(2, "", "OUT", ".ZVN", st);
        EXPECT_EQ(plat::trim(st), "EMPTY");
        write_refs(2, outrefs);
        int in = 1, out = 2, ierr = 0;
        DRES73(in, "PERKAM", out, "PERKAM", 0, ierr);
        EXPECT_EQ(ierr, 0) << printed();
        MRES73(iopt, ierr);
        return ierr;
    }
};

TEST_F(CopyStatus, LastRecordAlreadyInTheOutputGives7307) {
    EXPECT_EQ(copy({5}, 10), 7307) << printed();
    // Record 2 went over; record 5 kept the output's own values.
    int md = 2, ierr = 0;
    DRES73(md, "PERKAM", md, "PERKAM", 0, ierr);
    std::vector<float> r(10);
    int nw = 0;
    const std::array<int, 3> two{2, 0, 0};
    GRES73("WDRESREF", nw, two, 1, r, 10, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(r[4], 1.0f);
}

TEST_F(CopyStatus, EarlierRecordAlreadyThereAndLastOneNewGives0) {
    EXPECT_EQ(copy({2}, 10), 0) << printed();
}

}  // namespace
}  // namespace ifile_test
