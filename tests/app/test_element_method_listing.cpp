// The example batch job of the README followed by MAXIMUM LINE TENSIONS of
// all twelve lines by the element method, per segment and with the anchor
// loads, against a recorded listing and report byte for byte (dates, times
// and the banner's machine facts masked): a guard that work on the element
// method's speed or on the shape of its code changes nothing a user reads.
// The job's inputs are kept beside the test (fem_run/: the answers, the
// system input file and the vessel's data as the example has them), so that
// the recorded texts stay those of this job.
//
// To record the texts afresh (only when a printed result is meant to change):
//   DORVAK_FEM_LISTING_WRITE=1 ./app_tests --gtest_filter='ElementMethodListing*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/branches.hpp"
#include "run_fixture.hpp"

namespace {

using namespace apptest;

class ElementMethodListing : public WholeRun {
protected:
    void SetUp() override {
        WholeRun::SetUp();
        for (const char* f : {"DORVAK.INP", "INFILE.DAT", "vessel.out", "vessel.4", "vessel.9", "vessel.kvt"})
            fs::copy_file(fs::path(TEST_SOURCE_DIR) / "fem_run" / f, dir_ / f);
    }
};

// The first line where A and B differ, with its number, for the message.
std::string first_difference(const std::string& a, const std::string& b) {
    const auto la = testsupport::lines_of(a), lb = testsupport::lines_of(b);
    for (std::size_t k = 0; k < la.size() || k < lb.size(); ++k) {
        const std::string x = k < la.size() ? la[k] : "<end>", y = k < lb.size() ? lb[k] : "<end>";
        if (x != y) return "line " + std::to_string(k + 1) + "\n recorded: " + x + "\n      now: " + y;
    }
    return "";
}

TEST_F(ElementMethodListing, ListingAndReportOfTheExampleWithAllTwelveLinesAreTheRecordedOnes) {
    const Outcome r = run("-L", 1200);
    ASSERT_EQ(r.code, 0) << r.err;
    // The element method ran for every line, per segment.
    EXPECT_EQ(testsupport::count_of(r.listing, "  WF tensions calculated using element model\n"), 2);
    EXPECT_NE(r.listing.find("  12   3 "), std::string::npos);
    const std::string lis = mask(r.listing), rep = mask(r.report);
    const fs::path expected_dir = fs::path(TEST_SOURCE_DIR) / "expected";
    if (std::getenv("DORVAK_FEM_LISTING_WRITE") != nullptr) {
        write_file(expected_dir / "fem_twelve.LIS", lis);
        write_file(expected_dir / "fem_twelve.REPORT.DAT", rep);
        GTEST_SKIP() << "recorded the listing and the report";
    }
    const std::string want_lis = expected("fem_twelve.LIS"), want_rep = expected("fem_twelve.REPORT.DAT");
    ASSERT_FALSE(want_lis.empty());
    EXPECT_TRUE(lis == want_lis) << first_difference(want_lis, lis);
    EXPECT_TRUE(rep == want_rep) << first_difference(want_rep, rep);
}

}  // namespace
