// The stroke-font tables re-created from the Hershey fonts by the converter,
// byte for byte as they are checked in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/test_support.hpp"

// Runs the converter through the shell on the Hershey directory and font0.txt, and compares its
// captured standard output with the source tree's font_tables.cpp.
TEST(FontTables, ConverterRecreatesTheCheckedInTablesByteForByte) {
    const std::string hershey = "/usr/share/hershey-fonts";
    const auto dir = testsupport::fresh_test_dir(TEST_SCRATCH_DIR);
    // Missing fonts fail the test rather than skip it; only rowmans.jhf is probed.
    ASSERT_TRUE(std::filesystem::exists(hershey + "/rowmans.jhf"))
        << "the Hershey fonts (Debian hershey-fonts-data, scripts/install-deps.sh) are needed";
    const std::string cmd = std::string(DRAK_FONTGEN) + " " + hershey + " " + DORVAK_SOURCE_DIR +
                            "/graphics/fonts/font0.txt > " + (dir / "regenerated.cpp").string();
    // The shell creates the output file even when the converter fails, so the status must be
    // checked before reading it.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string fresh = testsupport::read_file(dir / "regenerated.cpp");
    const std::string kept = testsupport::read_file(std::string(DORVAK_SOURCE_DIR) + "/graphics/kernel/font_tables.cpp");
    // Two empty strings would compare equal below.
    EXPECT_FALSE(fresh.empty());
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both whole files, as EXPECT_EQ
    // would.
    EXPECT_TRUE(fresh == kept) << "graphics/kernel/font_tables.cpp differs from the converter's output";
}

