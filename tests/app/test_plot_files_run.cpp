// Whole runs that plot to files: the vector plot file read back record by
// record by a reader of its own, the pen-plotter codes in a batch run whose
// output is a file, the graphics command file named through the dialogue,
// and a fatal graphics error that ends the run in order.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "app/appmain.hpp"
#include "app/branches.hpp"
#include "run_fixture.hpp"

namespace test_plot_files_run {

namespace {

using namespace apptest;
using testsupport::count_of;
using testsupport::has;
using testsupport::lines_of;
using testsupport::script;

std::string last_lines(const std::string& text, std::size_t n) {
    const auto l = lines_of(text);
    std::string out;
    for (std::size_t k = l.size() > n ? l.size() - n : 0; k < l.size(); ++k) out += l[k] + "\n";
    return out;
}

// The run questions, then the example spread read from INFILE.DAT.
std::string read_spread() {
    return script({"N", "3", "REPORT.DAT", "N", "plot files", "second line",  // run questions
                   "READ SYSTEM", "MOORING SYSTEM", "", "",                      // INFILE.DAT, press return
                   ""});                                                          // back to the SYSTEM menu
}

// The profile of line 1 at 1750 m from its anchor, plotted to DEVICE.
std::string profile_to(const std::string& device) {
    return script({"SINGLE LINE COMPUTATION", "", "",  // tension range of the characteristic
                   "COMPUTATION OF LINE DATA", "1", "Distance to anchor", "1750",
                   "N", "N", "N",                      // results to file, print profile, plot on screen
                   "Y", device,                        // plot to file, plotting device
                   "", "",                             // Xmax on plot, equal scaling
                   "", "SYSTEM"});                     // back to the SYSTEM menu
}

// The plan view of all lines with the default outline, plotted to DEVICE;
// AFTER answers the questions of the device (the command file's name).
std::string plan_view_to(const std::string& device, const std::string& after = "") {
    return script({"PRINT/DRAW/STORE SYSTEM", "DRAW HORIZONTAL PROJECTION OF VESSEL", "A", "",
                   "-2200 2200 -2200 2200",  // X and Y limits
                   "N", "Y", device}) +      // plot on screen, plot to file, plotting device
           after +
           script({"N",                      // no new ranges
                   "Return"});
}

class PlotFilesRun : public WholeRun {
protected:
    void SetUp() override {
        WholeRun::SetUp();
        fs::copy_file(fs::path(DORVAK_EXAMPLES_DIR) / "INFILE.DAT", dir_ / "INFILE.DAT");
    }
    /// The names of the files fort.* in the run's directory.
    std::string stray_units() const {
        std::string names;
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().filename().string().rfind("fort.", 0) == 0) names += e.path().filename().string() + " ";
        return names;
    }
};

// ---------------------------------------------------------------- vector plot file

// A vector plot file read as its layout says: records of 200 single-precision
// words, each record framed by its length in bytes (800) before and after it,
// in the machine's byte order; the words form one stream of (x, y, code)
// triples.
struct VectorFile {
    std::vector<std::array<float, 200>> records;
    std::string fault;  // empty when every record is whole
};

VectorFile read_vector_file(const std::string& bytes) {
    VectorFile f;
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (bytes.size() - at < 808) {
            f.fault = "a cut record at byte " + std::to_string(at);
            return f;
        }
        std::uint32_t head = 0, tail = 0;
        std::memcpy(&head, bytes.data() + at, 4);
        std::memcpy(&tail, bytes.data() + at + 804, 4);
        if (head != 800 || tail != 800) {
            f.fault = "record lengths " + std::to_string(head) + "/" + std::to_string(tail) + " at byte " +
                      std::to_string(at);
            return f;
        }
        std::array<float, 200> r{};
        std::memcpy(r.data(), bytes.data() + at + 4, 800);
        f.records.push_back(r);
        at += 808;
    }
    return f;
}

// Checks one vector plot file: the header triple first, pens, moves and
// draws within the plot area, the end triple, zeros to the end of its
// record and the two filler records after it.  Returns the number of draws.
int check_vector_file(const fs::path& path) {
    SCOPED_TRACE(path.filename().string());
    const VectorFile f = read_vector_file(read_file(path));
    EXPECT_EQ(f.fault, "");
    if (f.records.size() < 3) {
        ADD_FAILURE() << f.records.size() << " records";
        return 0;
    }
    std::vector<float> w;
    for (const auto& r : f.records) w.insert(w.end(), r.begin(), r.end());
    // The header: (0, unit 13, 6), then the pen of the first picture.
    EXPECT_EQ(w[0], 0.0f);
    EXPECT_EQ(w[1], 13.0f);
    EXPECT_EQ(w[2], 6.0f);
    EXPECT_EQ(w[5], 12.0f);
    int draws = 0, moves = 0;
    std::size_t end = 0;
    for (std::size_t k = 3; k + 2 < w.size(); k += 3) {
        const float x = w[k], y = w[k + 1], code = w[k + 2];
        if (code == 999.0f) {
            EXPECT_EQ(x, 0.0f);
            EXPECT_EQ(y, 0.0f);
            end = k + 3;
            break;
        }
        if (code == 2.0f || code == 3.0f) {
            ++(code == 2.0f ? draws : moves);
            EXPECT_TRUE(x >= 0.0f && y >= 0.0f && y <= 80.0f) << x << " " << y;
        } else if (code == 12.0f) {
            EXPECT_TRUE(x >= 0.0f && x <= 7.0f && y == 0.0f) << "pen " << x;
        } else if (code == 16.0f) {
            EXPECT_TRUE(x == 0.0f && y == 0.0f);
        } else {
            ADD_FAILURE() << "code " << code << " at word " << k + 1;
        }
    }
    EXPECT_GT(end, 0u) << "no end triple";
    EXPECT_GT(moves, 0);
    // The end triple's record is padded with zeros; two filler records
    // (word k holds -k) follow it, and nothing else.
    const std::size_t last_data = end == 0 ? 0 : (end - 1) / 200;
    for (std::size_t k = end; k < (last_data + 1) * 200; ++k) EXPECT_EQ(w[k], 0.0f) << "word " << k + 1;
    EXPECT_EQ(f.records.size(), last_data + 3);
    for (std::size_t r = last_data + 1; r < f.records.size(); ++r) {
        int wrong = 0;
        for (int k = 1; k <= 200; ++k) wrong += f.records[r][static_cast<std::size_t>(k - 1)] != -static_cast<float>(k);
        EXPECT_EQ(wrong, 0) << "filler record " << r + 1;
    }
    return draws;
}

// The line profile and the plan view drawn on the vector plot file (device
// 2213, then the next of its sequence, 2313, as the default): each plot file
// holds its own records, laid out whole, and the listing keeps its end.
TEST_F(PlotFilesRun, VectorPlotFilesHoldTheirRecordsAndTouchNothingElse) {
    input(read_spread() + profile_to("2213") + plan_view_to("") + script({"Terminate"}));
    const Outcome r = run("-L", 300);
    ASSERT_EQ(r.code, 0) << r.err << r.listing;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(has(r.listing, "(             2313 ) : \n")) << r.listing;
    EXPECT_EQ(count_of(r.report, " ! PLOT NO :"), 2) << r.report;
    EXPECT_GT(check_vector_file(dir_ / "dvk022.ps"), 100);
    EXPECT_GT(check_vector_file(dir_ / "dvk023.ps"), 100);
    // Nothing went to a numbered unit, and the listing ends as a run ends.
    EXPECT_EQ(stray_units(), "");
    EXPECT_EQ(last_lines(mask(r.listing), 33), expected("normal_tail.LIS"));
    EXPECT_EQ(r.listing.find('\0'), std::string::npos);
}

// ---------------------------------------------------------------- pen plotters

// The plan view on each pen-plotter code in a batch run: to the plain code
// (the plot goes to the standard output, here a file) and to a numbered plot
// file.  No plotter can answer, so no query that waits for a reply is
// written and the run goes on to its end (a hang would be stopped by the
// guard of the run and fail the exit code).
TEST_F(PlotFilesRun, PenPlottersWithoutAnAnsweringLineAreWrittenAsFiles) {
    std::string answers = read_spread() + script({"@BATCH ON"});
    const char* const codes[] = {"4", "9", "18", "80", "83"};
    for (const char* c : codes) answers += plan_view_to(c);
    answers += plan_view_to("2504") + plan_view_to("2609") + plan_view_to("2718") + plan_view_to("2880") +
               plan_view_to("2983") + script({"Terminate"});
    input(answers);
    const Outcome r = run("-L", 600);
    ASSERT_EQ(r.code, 0) << r.err << r.listing;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(count_of(r.report, " ! PLOT NO :"), 10) << r.report;
    // Five plots on the standard output and one in each plot file, each
    // begun by the plotter's set-up and drawn.
    EXPECT_EQ(count_of(r.out, "\x1b.I30;;17:"), 5);
    for (const char* f : {"dvk025.ps", "dvk026.ps", "dvk027.ps", "dvk028.ps", "dvk029.ps"}) {
        SCOPED_TRACE(f);
        const std::string t = read_file(dir_ / f);
        EXPECT_EQ(count_of(t, "\x1b.I30;;17:"), 1);
        EXPECT_TRUE(has(t, "PD")) << t.substr(0, 200);
    }
    for (const std::string& q : {std::string("OH;"), std::string("OS;"), std::string("OD;"), std::string("OO;"),
                                 std::string("DP;"), std::string("\x1b.O"), std::string("\x1b.L")}) {
        EXPECT_FALSE(has(r.out, q)) << q;
        for (const char* f : {"dvk025.ps", "dvk026.ps", "dvk027.ps", "dvk028.ps", "dvk029.ps"})
            EXPECT_FALSE(has(read_file(dir_ / f), q)) << q << " in " << f;
    }
    EXPECT_EQ(last_lines(mask(r.listing), 33), expected("normal_tail.LIS"));
}

// ---------------------------------------------------------------- command file

// The records of a command file as the I/O layer frames unformatted
// sequential records: each a length word, the words, the length again.
std::vector<std::vector<std::int32_t>> command_records(const std::string& bytes) {
    std::vector<std::vector<std::int32_t>> recs;
    std::size_t at = 0;
    while (at + 8 <= bytes.size()) {
        std::uint32_t n = 0;
        std::memcpy(&n, bytes.data() + at, 4);
        if (n % 4 != 0 || at + 8 + n > bytes.size()) break;
        std::vector<std::int32_t> w(n / 4);
        std::memcpy(w.data(), bytes.data() + at + 4, n);
        recs.push_back(w);
        at += 8 + n;
    }
    return recs;
}

// Device code 8 asks the name of its command file through the dialogue, in
// a batch run as in any other: the plan view goes to the file named in the
// answers (the default offered first is "drakf.cmd", then the name last
// given), and nothing is asked on the terminal.
TEST_F(PlotFilesRun, TheCommandFileNameIsAskedThroughTheDialogue) {
    input(read_spread() + script({"@BATCH ON"}) + plan_view_to("8", script({""})) +
          plan_view_to("8", script({"plan.cmd"})) + script({"Terminate"}));
    const Outcome r = run("-L", 300);
    ASSERT_EQ(r.code, 0) << r.err << r.out << r.listing;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(count_of(r.listing, " Name of file where DRAK-F commands are to be stored:"), 2) << r.listing;
    EXPECT_TRUE(has(r.listing, " Old    (drakf.cmd                               )\n New   : \n")) << r.listing;
    EXPECT_TRUE(has(r.listing, " Old    (drakf.cmd                               )\n New   : plan.cmd\n"));
    for (const char* f : {"plan.cmd", "drakf.cmd"}) {
        SCOPED_TRACE(f);
        const auto recs = command_records(read_file(dir_ / f));
        ASSERT_GT(recs.size(), 10u);
        for (const auto& w : recs) {
            ASSERT_EQ(w.size(), 280u);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(w.data()), 4), "SDRK");
        }
    }
    EXPECT_EQ(last_lines(mask(r.listing), 33), expected("normal_tail.LIS"));
}

// ---------------------------------------------------------------- fatal graphics error

// A command file that cannot be opened is a fatal error of the graphics
// library ("DRAK ERROR" 13, severity 3): the run ends in order, with the
// system's reason (a folder that does not exist), the library's report and
// the main program's error on the listing, the report file closed, one line
// on standard error and an exit code of its own.
TEST_F(PlotFilesRun, AFatalGraphicsErrorEndsTheRunInOrder) {
    input(read_spread() + script({"@BATCH ON"}) + profile_to("2290") +
          plan_view_to("8", script({"no_such_dir/plan.cmd"})) + script({"Terminate"}));
    const Outcome r = run("-L", 300);
    EXPECT_EQ(r.code, app::EXIT_GRAPHICS_ERROR) << r.err << r.listing;
    EXPECT_EQ(r.err, "DORVAK: Fatal error in the graphics library - program terminates (exit code 9)\n");
    EXPECT_EQ(r.out, "Error when opening file\n");
    EXPECT_TRUE(has(r.listing, " The file no_such_dir/plan.cmd cannot be opened:\n"
                               "     30:OPEN FAILURE: " + std::string(std::strerror(ENOENT)) + "\n"))
        << r.listing;
    EXPECT_TRUE(has(r.listing, " **DRAK ERROR            13\n * SEVERITY               3\n")) << r.listing;
    EXPECT_LT(r.listing.find("no_such_dir/plan.cmd cannot be opened"), r.listing.find(" **DRAK ERROR            13"));
    EXPECT_TRUE(r.listing.ends_with("\n *********** ERROR  3 in DORVAK ************\n"
                                    " Fatal error in the graphics library - program terminates\n \n"))
        << r.listing;
    EXPECT_FALSE(has(r.listing, "Report written to file:"));
    // The report holds its heads and the plot drawn before the error.
    EXPECT_TRUE(has(r.report, "DORVAK Version 6.3-06")) << r.report;
    EXPECT_TRUE(has(r.report, "       ! PLOT NO :   1 !\n")) << r.report;
    EXPECT_EQ(read_file(dir_ / "dvk022.ps").substr(0, 4), "%!PS");
    EXPECT_FALSE(fs::exists(dir_ / "no_such_dir"));
}

}  // namespace

}  // namespace test_plot_files_run
