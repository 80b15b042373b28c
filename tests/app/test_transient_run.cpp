// A whole run to the TRANSIENT MOTION item of the MOORING SYSTEM COMPUTATION
// menu.  The run reads no vessel mass or current coefficients, so the item
// warns that they are missing and the menu is offered again.
#include <gtest/gtest.h>

#include <string>

#include "run_fixture.hpp"

namespace {

using namespace apptest;
using testsupport::count_of;

TEST_F(WholeRun, TransientMotionWithoutVesselMassWarns) {
    fs::copy_file(fs::path(DORVAK_EXAMPLES_DIR) / "INFILE.DAT", dir_ / "INFILE.DAT");
    input("N\n3\nREPORT.DAT\nN\ntransient run\n\n"
          "READ SYSTEM\nMOORING SYSTEM\n\n\n\n"
          "MOORING SYSTEM COMPUTATION\nN\n"
          "TRANSIENT\n\n"
          "10\n\n"
          "Terminate\n");
    const Outcome r = run("-L");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string warning =
        "\n\n\n     *** WARNING ***\n     VESSEL MASS and/or CURRENT DRAG COEFFICIENTS do not exist\n"
        " Press <return> to continue     : \n";
    EXPECT_EQ(count_of(r.listing, warning), 2) << r.listing;
    EXPECT_EQ(count_of(r.listing, " I->  Select option : TRANSIENT\n"), 1);
    EXPECT_EQ(count_of(r.listing, " I->  Select option : 10\n"), 1);
    EXPECT_EQ(count_of(r.listing, "TRANSIENT MOTION is not in this build"), 0);
    EXPECT_EQ(count_of(r.listing, "D O R V A K    T E R M I N A T E D"), 1);
}

}  // namespace
