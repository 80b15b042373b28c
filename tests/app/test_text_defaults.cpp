// "/" at a text question: alone on its line it keeps the present text, or
// takes the name that a file-name question offers, like an empty line; with
// anything after it, a comment too, the whole line is the text, since a text
// takes the whole line.  Each run reads the example's mooring system at
// "External read file name" (offered: INFILE.DAT) under @BATCH.
#include <gtest/gtest.h>

#include <string>

#include "run_fixture.hpp"

namespace test_text_defaults {

namespace {

using namespace apptest;
using testsupport::has;

class TextDefaults : public WholeRun {
protected:
    /// A run with ID1 and ID2 as the two lines of the run identification and
    /// NAME as the answer to "External read file name".
    Outcome read_with(const std::string& id1, const std::string& id2, const std::string& name) {
        fs::copy_file(fs::path(DORVAK_EXAMPLES_DIR) / "INFILE.DAT", dir_ / "INFILE.DAT",
                      fs::copy_options::overwrite_existing);
        input("@BATCH ON\nN\n3\nREPORT.DAT\nN\n" + id1 + "\n" + id2 + "\nREAD SYSTEM\nMOORING SYSTEM\n" + name +
              "\nReturn\nTerminate\n");
        return run("-L", 60);
    }
};

TEST_F(TextDefaults, SlashAloneTakesTheDefaultAndSlashWithMoreIsTheText) {
    // "/" alone: INFILE.DAT as offered is read; the run identification "/ '
    // first line" is taken whole, and "/" alone keeps its blank second line.
    const Outcome r = read_with("/ ' first line", "/", "/");
    ASSERT_EQ(r.code, 0) << r.listing;
    EXPECT_TRUE(has(r.report, "        Input file:  INFILE.DAT\n")) << r.report;
    EXPECT_TRUE(has(r.listing, "\n        * Mooring system data\n")) << r.listing;
    EXPECT_TRUE(has(r.report, "\n               / ' first line" + std::string(36, ' ') + "\n" + std::string(65, ' ') +
                                  "\n"))
        << r.report;

    // "/" with a comment names a file of that name, which does not exist.
    const Outcome named = read_with("Text defaults", "", "/ ' INFILE.DAT");
    EXPECT_EQ(named.code, 7) << named.listing;
    EXPECT_TRUE(has(named.listing, "\n System data file is not found : / ' INFILE.DAT\n")) << named.listing;
    EXPECT_FALSE(has(named.listing, "* Mooring system data")) << named.listing;
}

}  // namespace

}  // namespace test_text_defaults
