// Whole run reading all vessel data from one KVETO file with SYSTEM READ ALL
// DATA: mass, current and damping, wind, transfer functions and wave-drift
// coefficients, each reported on the report file.
#include <gtest/gtest.h>

#include <string>

#include "run_fixture.hpp"

namespace {

using apptest::Outcome;
using apptest::WholeRun;

// Rows "id v1 v2 ..." with identifiers FIRST, FIRST + 1, ...
std::string rows(int first, int n, const std::string& values) {
    // With n of 0 the result is empty; otherwise each row ends in a newline, so blocks can be
    // joined directly.
    std::string s;
    for (int k = 0; k < n; ++k) s += std::to_string(first + k) + " " + values + "\n";
    return s;
}

// Each count record must agree with the rows written after it: "23100 3 2" is followed by 23101 to
// 23103 and then 23201 and 23202, "24100 3" by 24101 to 24103.
std::string kveto_file() {
    std::string s = "10000 A test vessel for every data kind\n";
    s += "11000 Mass of the test vessel\n" + rows(11101, 3, "1.0E8 0 0") + "11200 added\n" + rows(11201, 3, "1.0E7 0 0");
    s += "20000 Wind of the test vessel\n23000 Current of the test vessel\n23100 3 2\n"
         "23101 0 1000 0 0\n23102 90 0 5000 0\n23103 180 -1000 0 0\n23201 0 0 0 0\n23202 180 0 0 0\n"
         "23500 0 0 0\n23501 100\n23502 200\n23503 300\n";
    s += "24100 3\n24101 0 -10 0 0\n24102 90 0 -50 0\n24103 180 10 0 0\n";
    s += "30000 Transfer functions of the test vessel\n30100 3\n30101 0.4 0.8 1.2\n30200 3 1\n30201 0 90 180\n";
    // The id is raised before use, so the 54 rows run from 31101 to 31154. The two factors of 3
    // match the three values on 30101 and on 30201; change them together.
    int id = 31100;
    for (int k = 0; k < 3 * 6 * 3; ++k) s += std::to_string(++id) + " 0.5 30\n";
    s += "40000 Drift of the test vessel\n40100 3 3\n40201 0.4 0.8 1.2\n40301 0 90 180\n";
    // Nine rows, 40401 to 40409, with three values each.
    id = 40400;
    for (int k = 0; k < 3 * 3; ++k) s += std::to_string(++id) + " 1000 2000 3000\n";
    return s;
}

}  // namespace

TEST_F(WholeRun, AllDataFromOneKvetoFile) {
    testsupport::write_file(dir_ / "ship.kvt", kveto_file());
    // One answer per line, blank ones included, so adding or dropping a line shifts every later
    // answer to another question.
    input("N\n3\nREPORT.DAT\nN\nkveto\n\nREAD SYSTEM\nALL DATA\nship.kvt\nN\n\n\n99\n");
    const Outcome r = run("-L");
    ASSERT_EQ(r.code, 0) << r.err;
    // A run that exits with 0 still fails here if the listing holds a complaint.
    EXPECT_EQ(r.listing.find("not in this build"), std::string::npos) << r.listing;
    EXPECT_EQ(r.listing.find("ERROR"), std::string::npos) << r.listing;
    EXPECT_EQ(r.listing.find("NOT ACCEPTED"), std::string::npos) << r.listing;
    EXPECT_NE(r.listing.find("D O R V A K    T E R M I N A T E D"), std::string::npos);
    // Leading blanks and the newline are part of each match, but the order of the lines in the
    // report is not checked.
    for (const char* line :
         {"        Input file:  ship.kvt\n", "        * Vessel mass and added mass\n",
          "         Mass of the test vessel\n", "        * Current force coefficients\n",
          "        * Wind force coefficients\n", "         Wind of the test vessel\n",
          "        * WF-motion transfer functions\n",
          "        * Transfer functions correspond to infinite water depth\n",
          "        * Wave drift force coefficients\n", "         Drift of the test vessel\n"})
        EXPECT_NE(r.report.find(line), std::string::npos) << line << r.report;
}
