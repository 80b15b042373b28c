// Whole batch runs that name their files with long names, names with blanks
// and a name in a folder that does not exist.  No file is written under a
// name the user did not give: a name is taken whole up to its limit (255
// characters; the response file's 252), a longer one ends the batch run at
// its question with its length and the limit (exit code 6 at the report
// file's name, 7 after it), as does a response file name with a blank (a
// parameter holds one item).  A folder that does not exist is said with the
// system's reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "run_fixture.hpp"

namespace test_file_name_runs {

namespace {

using namespace apptest;
using testsupport::files_under;
using testsupport::has;
using testsupport::script;

const std::string kFatal = "DORVAK: Fatal error - program terminates (exit code 7)\n";
const std::string kReportFailed = "DORVAK: Failed to open report file - program terminates (exit code 6)\n";

// A relative name of LENGTH characters in folders of 59 characters, the
// folders made in DIR, its last part "PREFIX...X.DAT".
std::string long_name(std::size_t length, const fs::path& dir, char fill) {
    std::string name;
    while (length - name.size() > 64) name += std::string(1, static_cast<char>('a' + name.size() / 60)) +
                                                std::string(58, fill) + "/";
    const std::size_t left = length - name.size();
    name += std::string(left - 4, fill) + ".DAT";
    if (const std::size_t slash = name.rfind('/'); slash != std::string::npos)
        fs::create_directories(dir / name.substr(0, slash));
    return name;
}

// "ID_" before the last part of NAME.
std::string id_of(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? "ID_" + name : name.substr(0, slash + 1) + "ID_" + name.substr(slash + 1);
}

class FileNameRun : public WholeRun {
protected:
    // A long-term batch run that empties the store once: REPORT the report
    // file's name, RESPONSE the response file's, ID the answer to the
    // identification file's question (empty: its default).
    Outcome long_term(const std::string& report, const std::string& response, const std::string& id = "") {
        input("@BATCH ON\n" + script({"Y", "3", report, "N", "file names", "second line", "READ SYSTEM",
                                      "WRITE RESPONSE FILE", response, "5", id, "Return", "Terminate"}));
        return run("-L", 120);
    }
    std::string tail(const std::string& text, std::size_t n = 2500) {
        return text.substr(text.size() > n ? text.size() - n : 0);
    }
};

// The names: a response file name of 81 and of 200 characters, the
// longest (252) in folders; each written whole with its identification file.
TEST_F(FileNameRun, LongResponseFileNamesAreWrittenWhole) {
    for (const std::size_t length : {81u, 200u, 252u}) {
        SCOPED_TRACE(length);
        const std::string name = length == 81 ? std::string(77, 'R') + ".DAT" : long_name(length, dir_, 'r');
        ASSERT_EQ(name.size(), length);
        const Outcome r = long_term("REPORT.DAT", name);
        EXPECT_EQ(r.code, 0) << r.err << tail(r.listing);
        EXPECT_TRUE(fs::exists(dir_ / name));
        EXPECT_TRUE(fs::exists(dir_ / id_of(name)));
        for (const std::string& f : files_under(dir_))
            EXPECT_TRUE(f == name || f == id_of(name) || f.rfind("DORVAK", 0) == 0 || f.rfind("REPORT", 0) == 0 ||
                        f.rfind("std", 0) == 0)
                << "a file of another name: " << f;
        fs::remove(dir_ / name);
        fs::remove(dir_ / id_of(name));
    }
}

// An identification file name of 71 characters answered at its question is
// written whole, not under its first 70.
TEST_F(FileNameRun, ALongIdentificationFileNameIsWrittenWhole) {
    const std::string id = std::string(67, 'I') + ".DAT";
    const Outcome r = long_term("REPORT.DAT", "RES.DAT", id);
    EXPECT_EQ(r.code, 0) << r.err << tail(r.listing);
    EXPECT_TRUE(fs::exists(dir_ / id));
    EXPECT_FALSE(fs::exists(dir_ / id.substr(0, 70)));
    EXPECT_FALSE(fs::exists(dir_ / "ID_RES.DAT"));
}

// Over the limits, or a response file name with a blank: the batch run ends
// at the name, says why, and writes nothing under any part of it.
TEST_F(FileNameRun, NamesOverTheLimitOrWithABlankEndTheRunAtTheirQuestion) {
    struct Case {
        std::string report, response, said, err;
        int code;
    };
    const std::string report256 = long_name(256, dir_, 'p');
    const std::string response253 = long_name(253, dir_, 'r');
    const std::vector<Case> cases = {
        {report256, "RES.DAT", " *** The name given has 256 characters: this file name takes at most 255.\n",
         kReportFailed, 6},
        {"REPORT.DAT", response253, " *** The name given has 253 characters: this file name takes at most 252.\n",
         kFatal, 7},
        {"REPORT.DAT", "MY RES.DAT", " ** WARNING **  1 input parameters are required\n", kFatal, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        const auto before = files_under(dir_);
        const Outcome r = long_term(c.report, c.response);
        EXPECT_EQ(r.code, c.code) << r.err << tail(r.listing);
        EXPECT_EQ(r.err, c.err);
        EXPECT_TRUE(has(r.listing, c.said)) << tail(r.listing);
        EXPECT_TRUE(has(r.listing, " *** Batch run ends: the answer is not accepted for the question\n"))
            << tail(r.listing);
        for (const std::string& f : files_under(dir_)) {
            const bool known = std::find(before.begin(), before.end(), f) != before.end();
            EXPECT_TRUE(known || f.rfind("DORVAK", 0) == 0 || f.rfind("REPORT", 0) == 0 || f.rfind("std", 0) == 0)
                << "a file of a name not given: " << f;
        }
    }
}

// A report name of 255 characters in folders, with blanks: the report of
// exactly that name is written.
TEST_F(FileNameRun, AReportNameOfTheLongestLengthWithBlanksIsWritten) {
    std::string name = long_name(255, dir_, 'p');
    name[name.size() - 10] = ' ';
    const Outcome r = long_term(name, "RES.DAT");
    EXPECT_EQ(r.code, 0) << r.err << tail(r.listing);
    ASSERT_TRUE(fs::exists(dir_ / name));
    EXPECT_TRUE(has(read_file(dir_ / name), "file names"));
    EXPECT_TRUE(has(r.listing, name)) << "the listing names the report whole";
}

// A response file in a folder that does not exist: the batch run ends (7)
// and the listing gives the system's reason, as for a folder that cannot be
// written.
TEST_F(FileNameRun, AResponseFileInAFolderThatDoesNotExistIsSaidWithTheReason) {
    const Outcome r = long_term("REPORT.DAT", "nodir/RES.DAT");
    EXPECT_EQ(r.code, 7) << r.err << tail(r.listing);
    EXPECT_EQ(r.err, kFatal);
    EXPECT_TRUE(has(r.listing, " The file nodir/RES.DAT cannot be opened:\n"
                               "     30:OPEN FAILURE: " + std::string(std::strerror(ENOENT)) + "\n"))
        << tail(r.listing);
    EXPECT_TRUE(has(r.listing, " Opening of file: nodir/RES.DAT failed\n")) << tail(r.listing);
    EXPECT_FALSE(fs::exists(dir_ / "nodir"));
}

// A response file or identification file name under which no file can be
// opened (a folder, a device) is said and asked again in an interactive
// run: the answers file (without @BATCH) answers the pause after the report
// and then takes the default, and the run ends normally with both files
// written under the default names; the folder is left as it is.  Under
// @BATCH the run ends at the name, which the listing names (exit code 7).
TEST_F(FileNameRun, ARefusedResponseOrIdentificationNameIsAskedAgain) {
    fs::create_directory(dir_ / "adir");
    input(script({"Y", "3", "REPORT.DAT", "N", "file names", "second line", "READ SYSTEM", "WRITE RESPONSE FILE",
                  "adir", "", "", "5", "/dev/null", "", "", "Return", "Terminate"}));
    const Outcome r = run("-L", 120);
    EXPECT_EQ(r.code, 0) << r.err << tail(r.listing);
    EXPECT_TRUE(has(r.listing, " The file adir is a directory, not an ordinary file.\n")) << tail(r.listing);
    EXPECT_TRUE(has(r.listing, " The file /dev/null is a device, not an ordinary file.\n")) << tail(r.listing);
    EXPECT_TRUE(has(r.listing, " Opening of file: adir failed\n"));
    EXPECT_TRUE(has(r.listing, " Opening of file: /dev/null failed\n"));
    EXPECT_EQ(testsupport::count_of(r.listing, " Response file                        ( RES.DAT          ) : "), 2)
        << tail(r.listing, 5000);
    EXPECT_EQ(testsupport::count_of(r.listing, "\n File for identification of stored data\n"), 2);
    EXPECT_TRUE(fs::exists(dir_ / "RES.DAT"));
    EXPECT_TRUE(fs::exists(dir_ / "ID_RES.DAT"));
    EXPECT_TRUE(fs::is_empty(dir_ / "adir"));

    const Outcome b = long_term("REPORT.DAT", "adir");
    EXPECT_EQ(b.code, 7) << b.err << tail(b.listing);
    EXPECT_EQ(b.err, kFatal);
    EXPECT_TRUE(has(b.listing, " The file adir is a directory, not an ordinary file.\n")) << tail(b.listing);
    EXPECT_TRUE(has(b.listing, " *** Batch run ends: the answer is not accepted for the question\n")) << tail(b.listing);
    EXPECT_TRUE(fs::is_empty(dir_ / "adir"));
}

}  // namespace

}  // namespace test_file_name_runs
