// The characteristic printout, the line profile printout and the plot texts.
#include <gtest/gtest.h>

#include "drivers/register.hpp"
#include "graphics/kernel/kstate.hpp"

#include <string>
#include <vector>

#include "frame/prtcom.hpp"
#include "singleline/singleline.hpp"
#include "singleline_fixture.hpp"

namespace {

using namespace sltest;
using singleline::PRTCHA;
using singleline::PRTPRO;

// Compared with the start of a whole listing line, so a pause counts as a line of its own when the
// tests work out row positions.
const std::string kPause = " Press <return> to continue : ";

// A characteristic of NP points: distance 1000 + 2.5 i, tension 1e5 i, ...
struct Table {
    std::vector<float> xl, t, tx, ty, tz, susp, ta;
    explicit Table(int np) {
        for (int i = 1; i <= np; ++i) {
            const float f = static_cast<float>(i);
            xl.push_back(1000.0f + 2.5f * f);
            t.push_back(1.0e5f * f);
            tx.push_back(0.9e5f * f);
            ty.push_back(-1234.0f * f);
            tz.push_back(0.4e5f * f);
            susp.push_back(500.3f + f);
            ta.push_back(0.55e5f * f);
        }
    }
    // NP is passed apart from the vectors and need not match their length; the tests use this to
    // ask for no rows at all, or for more rows than the columns hold.
    void print(int il, int np) const {
        PRTCHA(il, tx, ty, tz, susp, t, ta, xl, frame::UNITNO.unit_list(), np);
    }
};

const char* const kChaHead =
    "\n\n\n\n"
    "         * LINE CHARACTERISTICS OF LINE NUMBER:   7 *\n"
    "         ------------------------------------------------\n"
    "\n"
    "    Distance    Tension    H.tens_X  H.tens_Y   Vert. tens   Suspl    Ten.anch\n"
    "      (m)         (kN)        (kN)      (kN)       (kN)       (m)       (kN)\n"
    "\n";

using Prtcha = DialogueRun;

TEST_F(Prtcha, FortyPointsPauseTwiceAndTheCopyHasNoPauses) {
    // two pauses, then Yes to "Results to file ?"
    input("\n\nY\n");
    const Table tab(40);
    tab.print(7, 40);
    const std::string lis = listing();
    ASSERT_EQ(lis.substr(0, std::string(kChaHead).size()), kChaHead) << lis;
    EXPECT_NE(lis.find("    1002.50       100.0       90.0       -1.2       40.0       501.3      55.0\n"),
              std::string::npos)
        << lis;
    // the pauses come before rows 15 and 30
    const auto l = lines_of(lis);
    std::vector<std::size_t> pauses;
    for (std::size_t k = 0; k < l.size(); ++k)
        if (l[k].starts_with(kPause)) pauses.push_back(k);
    ASSERT_EQ(pauses.size(), 2u) << lis;
    const std::size_t row1 = 10;  // after four empty lines, title, dashes, empty, two column titles and empty
    // Row 15 would stand at index 10 + 14 = 24, and the pause takes that place. This pushes later
    // rows down by one, so the pause before row 30 is at 10 + 29 + 1 = 40, which is row1 + 30.
    EXPECT_EQ(pauses[0], row1 + 14);
    EXPECT_EQ(pauses[1], row1 + 30);
    // The line after the first pause must be row 15: 1000 + 2.5 * 15 = 1037.50 m and 15 * 100 =
    // 1500.0 kN.
    EXPECT_TRUE(l[pauses[0] + 1].starts_with("    1037.50      1500.0"));
    EXPECT_EQ(count_of(lis, "Results to file ?"), 1);
    // the copy: heading and 40 rows, no pause
    const std::string rep = report();
    ASSERT_EQ(rep.substr(0, std::string(kChaHead).size()), kChaHead);
    EXPECT_EQ(lines_of(rep).size(), 10u + 40u);
    EXPECT_EQ(count_of(rep, "Press"), 0);
    EXPECT_TRUE(rep.ends_with("    1100.00      4000.0     3600.0      -49.4     1600.0       540.3    2200.0\n"))
        << rep;
}

// The first pause belongs before row 15, so 14 rows are the longest table without one. The only
// answer supplied is therefore the N to the copy question; a pause would swallow it.
TEST_F(Prtcha, FourteenPointsDoNotPauseAndNoKeepsTheReportEmpty) {
    input("N\n");
    Table(14).print(7, 14);
    const std::string lis = listing();
    EXPECT_EQ(count_of(lis, "Press"), 0);
    EXPECT_EQ(count_of(lis, " Results to file ? (N)"), 1);
    EXPECT_EQ(report(), "");
}

TEST_F(Prtcha, ZeroPointsGiveTheHeadingAndTheQuestion) {
    input("N\n");
    Table(3).print(7, 0);
    const std::string lis = listing();
    EXPECT_EQ(lis.substr(0, std::string(kChaHead).size()), kChaHead);
    // Distances start at 1002.50 behind four blanks, so this pattern would catch a data row after
    // the heading.
    EXPECT_EQ(lis.substr(std::string(kChaHead).size()).find("    1"), std::string::npos) << lis;
    EXPECT_EQ(count_of(lis, "Results to file ?"), 1);
}

// NP is 40 but the vectors hold 5 values, and the rows must stop at the shorter count. The five
// distances, 1002.50 to 1012.50, all begin with 10, which is what the last check counts. Line
// number 123 fills its field completely.
TEST_F(Prtcha, MorePointsThanTheColumnsHoldAreNotRead) {
    input("N\n");
    Table(5).print(123, 40);
    const std::string lis = listing();
    EXPECT_NE(lis.find("* LINE CHARACTERISTICS OF LINE NUMBER: 123 *"), std::string::npos);
    EXPECT_EQ(count_of(lis, "\n    10"), 5) << lis;
}

// ------------------------------------------------------------ profile printout

// A profile of three segments of 2, 3 and 1 elements: 7 nodes from the anchor.
struct Profile {
    std::vector<float> x, lat, depth, t, ang;
    std::vector<int> seg;
    // NEL gives the elements of each segment, the segment at the anchor first, and N elements need
    // N + 1 nodes. Each segment takes five integers in SEG with the element count in the second
    // place.
    explicit Profile(std::vector<int> nel) {
        int n = 1;
        for (int e : nel) {
            n += e;
            seg.insert(seg.end(), {0, e, 0, 1, 2});
        }
        for (int p = 1; p <= n; ++p) {
            // Counts down to 0 at the last node, so node 1 is the anchor and node n the fairlead.
            // With 7 nodes the anchor gets x = 600 and the fairlead x = 0.
            const float f = static_cast<float>(n - p);
            x.push_back(100.0f * f);
            lat.push_back(0.5f * f);
            depth.push_back(300.0f - 20.0f * f);
            t.push_back(1.0e5f + 1.0e4f * f);
            ang.push_back(0.01f * f);
        }
    }
    int n() const { return static_cast<int>(x.size()); }
    // ITD is the touch-down node counted from the anchor, 0 for none. A negative NSEG stands for
    // the number of segments in the table, its length divided by the stride of 5.
    void print(int itd, int nseg = -1) const {
        PRTPRO(x, lat, depth, t, ang, n(), 123456.0f, nseg < 0 ? static_cast<int>(seg.size() / 5) : nseg, 5, seg, itd,
               frame::UNITNO.unit_list());
    }
};

const char* const kProHead =
    "\n\n"
    "   Line profile for tension     123.5 kN\n"
    "   -------------------------------------\n"
    "\n"
    "   Distance from  Depth (m)  Lateral   Tension (kN)   Angle from\n"
    "   fairlead (m)             displ. (m) in line plane  vertical (deg)\n"
    "\n";

using Prtpro = DialogueRun;

// A row of the profile table: its first number is F8.2 after three blanks.
bool is_row(const std::string& s) { return s.size() > 60 && s.starts_with("   ") && s.find('.') == 8; }

// The nodes are stored from the anchor and printed in reverse. Segments of 2 and 3 elements end at
// nodes 3 and 6, which are 400 and 100 m from the fairlead, and touch-down node 4 is at 300 m. The
// last segment ends at the fairlead, which gets no label.
TEST_F(Prtpro, RowsRunFromTheFairleadWithTheirLabels) {
    input("Y\n");
    const Profile p({2, 3, 1});
    p.print(4);
    const std::string expected_rows =
        "       0.00      300.00      0.00        100.0            0.00\n"
        "     100.00      280.00      0.50        110.0            0.57 - Segm. connect.\n"
        "     200.00      260.00      1.00        120.0            1.15\n"
        "     300.00      240.00      1.50        130.0            1.72 - Touch-down\n"
        "     400.00      220.00      2.00        140.0            2.29 - Segm. connect.\n"
        "     500.00      200.00      2.50        150.0            2.86\n"
        "     600.00      180.00      3.00        160.0            3.44 - Anchor\n";
    const std::string lis = listing();
    EXPECT_EQ(lis.substr(0, std::string(kProHead).size() + std::string(expected_rows).size()),
              std::string(kProHead) + expected_rows)
        << lis;
    EXPECT_EQ(count_of(lis, "Results to file ?"), 1);
    EXPECT_EQ(report(), std::string(kProHead) + expected_rows);
}

// Node 1 is the anchor, nodes 3 and 6 are segment ends, and 0 means no touch-down; each row
// carries one label at most, and in these cases it is never the touch-down.
TEST_F(Prtpro, TouchDownLabelGivesWayToTheAnchorAndTheSegmentEnd) {
    for (const int itd : {1, 3, 6, 0}) {
        SCOPED_TRACE(itd);
        restart("N\n");
        Profile({2, 3, 1}).print(itd);
        EXPECT_EQ(count_of(listing(), "Touch-down"), 0);
    }
}

// Eleven rows come before the first pause and 19 between later ones: 11, 30, 49. The next would
// follow row 68, beyond the 56 nodes, so three empty answers are enough before the N.
TEST_F(Prtpro, PausesBeforeRowTwelveAndEveryNineteenthAfter) {
    input("\n\n\nN\n");
    const Profile p({20, 20, 15});  // 56 nodes
    p.print(0);
    const auto l = lines_of(listing());
    std::vector<int> rows_before;  // data rows written before each pause
    int rows = 0;
    for (const auto& s : l) {
        if (s.starts_with(kPause)) rows_before.push_back(rows);
        else if (is_row(s)) ++rows;
    }
    EXPECT_EQ(rows, 56);
    EXPECT_EQ(rows_before, (std::vector<int>{11, 30, 49}));
}

TEST_F(Prtpro, SegmentTableThatDoesNotFitTheNodesStopsAtTheAnchor) {
    input("N\n");
    Profile p({2, 3, 1});
    // The segment end would fall at node 41 of 7, so the row loop has to be bounded by the node
    // count and not by the segment table.
    p.seg[1] = 40;  // a segment claiming more elements than there are nodes
    p.print(0);
    const std::string lis = listing();
    EXPECT_EQ(count_of(lis, " - Anchor"), 1);
    int rows = 0;
    for (const auto& s : lines_of(lis)) rows += is_row(s) ? 1 : 0;
    EXPECT_EQ(rows, 7) << lis;
}

// ------------------------------------------------------------ plot texts

TEST(PlotTexts, CharacteristicPlot) {
    // The second argument decides whether the water depth is shown: 2 and 3 give the text, 1
    // leaves only the closing mark.
    const auto t = singleline::characteristic_plot_texts(7, 2, 283.456f);
    EXPECT_EQ(t.title, "              LINE CHARACTERISTIC*.");
    EXPECT_EQ(t.figure[0], "    Tension/displacement characteristics of line no. :  7*.");
    EXPECT_EQ(t.figure[1], "");
    EXPECT_EQ(t.figure[2], "    Total and horizontal tension  (solid and dashed line)*.");
    EXPECT_EQ(t.figure[3], "    Net water depth   283.5 m*.");
    EXPECT_EQ(singleline::characteristic_plot_texts(7, 1, 283.456f).figure[3], "*.");
    EXPECT_EQ(singleline::characteristic_plot_texts(7, 3, 283.456f).figure[3], "    Net water depth   283.5 m*.");
}

TEST(PlotTexts, ProfilePlotColumns) {
    const auto t = singleline::profile_plot_texts(12, 848990.0f, 1750.0f, 300.0f);
    EXPECT_EQ(t.title, std::string(16, ' ') + "LINE PROFILE*.");
    const std::string f1(t.figure[0].trimmed());
    EXPECT_EQ(f1, "    Profile of line No. 12 for tension    849.0 kN.*.");
    // Offsets are counted from zero, so substr(23, 3) covers columns 24 to 26. The numbers must
    // stay in these fixed fields whatever their width.
    EXPECT_EQ(f1.substr(23, 3), " 12");     // columns 24-26
    EXPECT_EQ(f1.substr(38, 9), "    849.0");  // columns 39-47
    EXPECT_EQ(t.figure[1].trimmed(), "    Horizontal distance to anchor  1750.0 m.*.");
    // The depth is the anchor's, and the text says so.
    EXPECT_EQ(t.figure[2].trimmed(), "    Water depth at anchor   300.0 m.*.");
    EXPECT_EQ(t.figure[2].trimmed().substr(25, 8), "   300.0");  // columns 26-33
    EXPECT_EQ(t.figure[3], "*.");
}

using Plots = DialogueRun;

TEST_F(Plots, CharacteristicAndProfileGoToNumberedPlotFiles) {
    drivers::register_plot_drivers();
    (void)graphics::DRAK();
    std::string text(72, ' ');
    std::vector<float> v{1, 2, 3}, work(40);
    // Plot-file number 1 in a fresh run: dvk000.ps, then dvk001.ps.
    input("190\n190\n\n\n");
    singleline::PLTCHA(frame::UNITNO.unit_list(), text, 1, 2, 100.0f, v, v, v, 3, work, false);
    // Three nodes from the anchor to the fairlead, joined by one segment of two elements, in the
    // same five-integer layout that Profile uses.
    const std::vector<float> x{3, 2, 0}, elev{-100, -60, 0};
    singleline::PLTPRO(frame::UNITNO.unit_list(), text, 1, x, elev, 3, 1, 5, std::vector<int>{0, 2, 0, 0, 0}, 0,
                        1.0f, 0.0f, false);
    const std::string lis = listing();
    EXPECT_EQ(count_of(lis, " Plotting device (Negative value gives rotated plot)"), 2) << lis;
    EXPECT_NE(lis.find(" Xmax on plot (m)"), std::string::npos) << lis;
    EXPECT_NE(lis.find(" Equal scaling of axes? (Y)"), std::string::npos) << lis;
    for (const char* f : {"dvk000.ps", "dvk001.ps"}) {
        const std::string ps = testsupport::read_file(dir_ / f);
        EXPECT_EQ(ps.substr(0, 4), "%!PS") << f;
        // The trailer follows the last page of a PostScript file, so finding it shows that the
        // plot was completed and not merely opened.
        EXPECT_NE(ps.find("%%Trailer"), std::string::npos) << f;
    }
    const std::string rep = report();
    EXPECT_NE(rep.find("       ! PLOT NO :   1 !"), std::string::npos) << rep;
    EXPECT_NE(rep.find("       ! PLOT NO :   2 !"), std::string::npos) << rep;
    EXPECT_EQ(frame::UNITNO.plot_device(), 290);
}

}  // namespace
