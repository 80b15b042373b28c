// Whole runs that plot to files: the vector plot file read back record by
// record by a reader of its own, the pen-plotter codes in a batch run whose
// output is a file, the graphics command file named through the dialogue,
// and a fatal graphics error that ends the run in order.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "frame/appmain/branches.hpp"
#include "run_fixture.hpp"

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

// The plan view of all lines with the default outline, plotted to DEVICE.
std::string plan_view_to(const std::string& device) {
    return script({"PRINT/DRAW/STORE SYSTEM", "DRAW HORIZONTAL PROJECTION OF VESSEL", "A", "",
                   "-2200 2200 -2200 2200",  // X and Y limits
                   "N", "Y", device,         // plot on screen, plot to file, plotting device
                   "N",                      // no new ranges
                   "Return"});
}

class PlotFilesRun : public WholeRun {
protected:
    void SetUp() override {
        WholeRun::SetUp();
        if (!appmain::branch_available(appmain::BRANCH_SYSTEM) || !appmain::branch_available(appmain::BRANCH_SINGLE_LINE))
            GTEST_SKIP() << "the SYSTEM and SINGLE LINE COMPUTATIONS menus are not both in this build";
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

}  // namespace
