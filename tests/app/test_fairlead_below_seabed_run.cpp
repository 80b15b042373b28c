// Whole runs of lines whose fairlead lies below a seabed rising towards it
// at every distance their characteristic could hold: the characteristic is
// refused, by either method, with a message that names the line, the bottom
// angle and the distance from the anchor beyond which the fairlead lies
// below the seabed, and the batch run ends.  Fixtures: fairlead_below_seabed/
// (its README).
#include <gtest/gtest.h>

#include <string>

#include "run_fixture.hpp"

namespace test_fairlead_below_seabed_run {

namespace {

using namespace apptest;

struct Case {
    const char* name;
    const char* file;
    int method;                // 2 catenary, 3 element method
    const char* angle_line;    // the first line of the message
    const char* distance_line; // its second
    const char* reason;        // the rest of it: its third line, broken as the listing breaks it
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class FairleadBelowSeabedRun : public WholeRun, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        WholeRun::SetUp();
        const Case& c = GetParam();
        const fs::path src = fs::path(TEST_SOURCE_DIR) / "fairlead_below_seabed";
        fs::copy_file(src / "DORVAK.INP", dir_ / "DORVAK.INP");
        std::string text = read_file(src / c.file);
        if (c.method == 3) {
            const std::string comment = "'linpty  npocha   nvl\n";
            const std::size_t at = text.find(comment);
            ASSERT_NE(at, std::string::npos);
            text[at + comment.size()] = '3';
        }
        write_file(dir_ / "INFILE.DAT", text);
    }
};

TEST_P(FairleadBelowSeabedRun, TheCharacteristicIsRefusedWithTheAngleAndTheDistance) {
    const Case& c = GetParam();
    const Outcome r = run("-L", 120);
    EXPECT_EQ(r.code, 7) << r.listing.substr(r.listing.size() > 3000 ? r.listing.size() - 3000 : 0);
    const std::string head = c.method == 2 ? " *********** ERROR  8 in LICHA1 ************\n"
                                           : " *********** ERROR 10 in LICHA2 ************\n";
    // The whole refusal: a line longer than the listing's is broken at a
    // blank, never cut, so the distance keeps its unit.
    const std::string message =
        "\n" + head + " " + c.angle_line + "\n " + c.distance_line + "\n " + c.reason + "\n \n";
    EXPECT_NE(r.listing.find(message), std::string::npos) << r.listing;
    // No table was computed for it, nor printed.
    EXPECT_EQ(r.listing.find("LINE CHARACTERISTICS OF LINE NUMBER"), std::string::npos);
    EXPECT_EQ(r.listing.find("colud not be computed"), std::string::npos);
    EXPECT_EQ(r.listing.find("do not ascend"), std::string::npos);
}

const char* const kChainAngle = "Line  1: the seabed rises 10.00 deg towards the fairlead, which lies below it";
const char* const kChainDistance = "at every distance beyond     28.36 m from the anchor (fairlead  295.00 m deep):";
const char* const kChainReason = "the line,    800.0 m long, reaches its depth lying on the seabed";
const char* const kBuoysAngle = "Line  1: the seabed rises 24.30 deg towards the fairlead, which lies below it";
const char* const kBuoysDistance = "at every distance beyond      2.21 m from the anchor (fairlead 1057.60 m deep):";

INSTANTIATE_TEST_SUITE_P(
    Lines, FairleadBelowSeabedRun,
    ::testing::Values(Case{"chain_catenary", "chain_plus10.DAT", 2, kChainAngle, kChainDistance, kChainReason},
                      Case{"chain_element", "chain_plus10.DAT", 3, kChainAngle, kChainDistance, kChainReason},
                      Case{"buoys_catenary", "buoys_plus24.DAT", 2, kBuoysAngle, kBuoysDistance,
                           "the least tension of its table with a configuration,   1851.9 kN, spans\n 3930.10 m"},
                      Case{"buoys_element", "buoys_plus24.DAT", 3, kBuoysAngle, kBuoysDistance,
                           "the element method finds no configuration of the line up to it"}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace

}  // namespace test_fairlead_below_seabed_run
