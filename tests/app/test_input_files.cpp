// Whole runs whose data files are not regular files: a device without end
// (/dev/zero), a FIFO without a writer and a directory, given to every reader
// of data files (KVETO and WAMIT files with the files beside them, a results
// interface file, the environment file, the system input file, the wave
// spectrum file).  Each is refused at its open with one line that says what
// the name is, and the run goes on, or under @BATCH ON ends as a failure.
// The runs have a time limit: such a file used to make a reader wait or loop
// for ever.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "run_fixture.hpp"

namespace test_input_files {

namespace {

using namespace apptest;

const fs::path kTanker = fs::path(TEST_DATA_DIR) / "wamit" / "tanker";

class InputFiles : public WholeRun {};

TEST_F(InputFiles, DataFilesThatAreNotRegularFilesAreRefused) {
    if (!fs::exists("/dev/zero")) GTEST_SKIP() << "no /dev/zero";
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> copies;  // tanker file, name in the run
        const char* file;                                         // the name that is no regular file
        std::string answers;                                      // after the run questions
        bool batch;
        const char* also;  // a further line of the listing, or nullptr
    };
    const std::string read = "READ SYSTEM\n";
    const Case cases[] = {
        {"kveto", {}, "ship.dat", read + "MASS\nship.dat\nTerminate\n", true, nullptr},
        {"wamit_table", {}, "ship.4", read + "MOTION TRANSFER FUNCTIONS\nship.4\nTerminate\n", true, nullptr},
        {"wamit_log", {{"tanker.4", "ship.4"}}, "ship.out", read + "MOTION TRANSFER FUNCTIONS\nship.4\nTerminate\n",
         true, "Could not open Wamit file ship.4"},
        {"drift_table", {}, "ship.9", read + "WAVE-DRIFT COEFFICIENTS\nship.9\nTerminate\n", true, nullptr},
        {"drift_log", {{"tanker.9", "ship.9"}}, "ship.out", read + "WAVE-DRIFT COEFFICIENTS\nship.9\nTerminate\n",
         true, nullptr},
        {"interface_file", {}, "ship.zvf", read + "MASS\nship.zvf\nTerminate\n", true, nullptr},
        {"added_mass", {{"tanker.3", "ship.3"}, {"tanker.out", "ship.out"}, {"tanker.hst", "ship.hst"}}, "ship.1",
         read + "MOTION TRANSFER FUNCTIONS\nship.3\nTerminate\n", true, "Could not open WAMIT file ship.1"},
        // The environment file is read in a long-term simulation.
        {"environment", {}, "ENV.DAT", read + "READ ENVIRONMENT FILE\nENV.DAT\nTerminate\n", true, nullptr},
        {"system", {}, "INFILE.DAT", read + "MOORING SYSTEM\nINFILE.DAT\nTerminate\n", true, nullptr},
        {"spectrum", {}, "numspe.dat", "DEFINE ENVIRONMENT\nWave\nNUM\nnumspe.dat\nReturn\nN\nTerminate\n", false,
         "*** ERROR in reading wave spectrum"},
    };
    struct Kind {
        const char* name;
        const char* said;  // what the line says the name is
        void (*make)(const fs::path&);
    };
    const Kind kinds[] = {
        {"device", "a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"fifo", "a FIFO (named pipe)", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"directory", "a directory", [](const fs::path& p) { fs::create_directory(p); }},
    };
    const fs::path base = dir_;
    for (const Case& c : cases)
        for (const Kind& k : kinds) {
            SCOPED_TRACE(std::string(c.name) + " " + k.name);
            dir_ = base / (std::string(c.name) + "_" + k.name);
            fs::create_directories(dir_);
            for (const auto& [from, to] : c.copies) fs::copy_file(kTanker / from, dir_ / to);
            k.make(dir_ / c.file);
            const bool long_term = std::string_view(c.file) == "ENV.DAT";
            input(std::string(long_term ? "Y" : "N") + "\n6\nREPORT.DAT\nN\nInput files\nnot regular\n" +
                  (c.batch ? "@BATCH ON\n" : "") + c.answers);
            const Outcome r = run("-L", 120);
            ASSERT_NE(r.code, 124) << "the run did not end";
            const std::string line = std::string(" File not read: ") + c.file + " is " + k.said + ", not a regular file\n";
            EXPECT_EQ(testsupport::count_of(r.listing, line), 1) << line << r.listing;
            if (c.also) {
                EXPECT_NE(r.listing.find(c.also), std::string::npos) << c.also << "\n" << r.listing;
            }
            if (c.batch) {
                EXPECT_EQ(r.code, 7);
                EXPECT_EQ(r.err, "DORVAK: Fatal error - program terminates (exit code 7)\n");
            } else {
                EXPECT_EQ(r.code, 0) << r.err;
                EXPECT_NE(r.listing.find("D O R V A K    T E R M I N A T E D"), std::string::npos) << r.listing;
            }
            EXPECT_LT(r.listing.size(), 1000000u);
        }
}

}  // namespace

}  // namespace test_input_files
