// A whole run of an element-method line that a current along it folds back
// past its anchor at its own distance (folded_under_current): its table
// starts further out, and the listing says why where the line's own
// distance is warned of as below the table, and where the line data at that
// distance print the folded configuration.
#include <gtest/gtest.h>

#include <string>

#include "run_fixture.hpp"

namespace {

using namespace apptest;

class FoldedUnderCurrent : public WholeRun {
protected:
    void SetUp() override {
        WholeRun::SetUp();
        copy_fixture(dir_, "folded_under_current");
    }
};

TEST_F(FoldedUnderCurrent, TheWarningsSayTheLineIsFoldedBackPastItsAnchor) {
    const Outcome r = run("-L", 300);
    ASSERT_EQ(r.code, 0) << r.err << r.listing;
    const std::string& l = r.listing;
    // The line's own distance below the table, after the current is set:
    // the range, then why.
    const std::string head = " ********** WARNING  2 from LININI ************\n";
    const std::size_t w = l.find(head);
    ASSERT_NE(w, std::string::npos) << l;
    const std::size_t range = w + head.size() + l.substr(w + head.size()).find('\n') + 1;
    EXPECT_EQ(l.substr(w + head.size(), range - w - head.size()),
              " Line  1: Horizontal distance (  1000 m ) to anchor outside tabulated range\n");
    ASSERT_EQ(l.substr(range, 3), " [ ") << l.substr(w, 400);
    const int first = std::stoi(l.substr(range + 3));
    EXPECT_GT(first, 1100);
    const std::size_t why = l.find('\n', range) + 1;
    const std::string said = " Below the table the current folds the line back past its anchor (at";
    ASSERT_EQ(l.substr(why, said.size()), said) << l.substr(w, 400);
    const int at = std::stoi(l.substr(why + said.size()));
    EXPECT_GE(at, 1000);
    EXPECT_LT(at, first);
    // The line data at 1000 m: the folded configuration, with the warning;
    // at 1300 m (in the table) a state of the line, without.
    const std::string warned = "         *** Warning from routine COLIDA ***\n"
                               "         The line lies folded back past its anchor: no state of its characteristic\n";
    const std::size_t at1000 = l.find("Distance to anchor (m)               (     1000.00      ) : 1000\n");
    const std::size_t at1300 = l.find(") : 1300\n");
    ASSERT_NE(at1000, std::string::npos) << l;
    ASSERT_NE(at1300, std::string::npos) << l;
    const std::size_t first_warning = l.find(warned);
    EXPECT_GT(first_warning, at1000);
    EXPECT_LT(first_warning, at1300);
    EXPECT_EQ(l.find(warned, first_warning + 1), std::string::npos);
}

}  // namespace
