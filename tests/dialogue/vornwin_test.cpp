// The menu window's layout for given window sizes, its switches, the command
// area's history and the window directives, with expected values worked out
// by hand from the layout rules.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <utility>
#include <string>

#include "dialogue/vornpar.hpp"
#include "dialogue/vornwin.hpp"
#include "platform/ftext.hpp"

namespace {

using namespace dialogue;

// The tests share the global VORNWIN: a test sets its fields, calls a layout, writing or directive
// routine, and reads the result back from the same global. Because of that sharing the state is
// reset both before and after a test, so that no test depends on what an earlier one left. The
// free tests further down take their input as arguments and need no fixture.
class Vornwin : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes first, so that the settings below are the ones the test starts from.
        reset_dialogue();
        // The start-up set-up: 8 text lines, a pick list of 20, graphics off.
        VORNWIN.graphics_ratio = -10.0F;
        VORNWIN.text_lines = 8;
        VORNWIN.pick_width = 20;
        // Cells of 7 x 14 pixels are the basis of the pixel numbers worked out in the tests; the
        // base pair is what a @CSIZE directive is checked against.
        VORNWIN.cw = 7.0F;
        VORNWIN.ch = 14.0F;
        VORNWIN.base_cw = 7.0F;
        VORNWIN.base_ch = 14.0F;
    }
    void TearDown() override { reset_dialogue(); }
    // Areas are numbered from 1 here, so at(8) reads place[7], which belongs with area[7].
    static std::array<float, 4> at(int k) { return VORNWIN.place[static_cast<std::size_t>(k - 1)]; }
};

using P = std::array<float, 4>;

TEST_F(Vornwin, StartLayoutHidesGraphicsAndCommandAreaFillsTheHeight) {
    lay_out_areas(800.0F, 600.0F);
    // Above the two strips of 1.9 lines: 600 - 53.2 = 546.8 pixels; the pick
    // column is (20 + 1.5) x 7 + 6 = 156.5 wide; scroll bars 14.
    EXPECT_EQ(at(2), (P{0, 0, 800, 26}));
    // One strip is 1.9 x 14 = 26.6 pixels and two are 53.2; the places hold truncated values,
    // hence 26 and 53.
    EXPECT_EQ(at(3), (P{0, 26, 800, 26}));
    // The pick column starts at 800 - 156.5 = 643.5, and the command area's bar stands 14 pixels
    // left of it at 629.5; both lose their fraction.
    EXPECT_EQ(at(4), (P{629, 53, 14, 546}));
    EXPECT_EQ(at(5), (P{0, 53, 629, 546}));
    EXPECT_EQ(at(6), (P{786, 53, 14, 546}));
    EXPECT_EQ(at(7), (P{643, 53, 142, 546}));
    // A negative entry in area marks a hidden area, here the graphics.
    EXPECT_LT(VORNWIN.area[7], 0);
    EXPECT_EQ(VORNWIN.visible_lines, 38);  // (546 - 8) / 14
}

TEST_F(Vornwin, GraphicsOnTakesTopLeftWithoutRatio) {
    lay_out_areas(800.0F, 600.0F);
    int st = -1;
    SWAREA("GRAPHICS", "ON", 0, 0, st);
    // Status 1 reports a change; a request that changes nothing or names an unknown area gives 0,
    // as checked below.
    EXPECT_EQ(st, 1);
    EXPECT_GT(VORNWIN.area[7], 0);
    // Command area keeps 8 x 14 + 6 = 118 pixels over the full width.
    EXPECT_EQ(at(4), (P{786, 53, 14, 118}));
    EXPECT_EQ(at(5), (P{0, 53, 786, 118}));
    // The graphics start above the command area at 53.2 + 118 = 171.2 and get the remaining 546.8
    // - 118 = 428.8 pixels of height.
    EXPECT_EQ(at(8), (P{0, 171, 643, 428}));
    EXPECT_EQ(at(7), (P{643, 171, 142, 428}));
    EXPECT_EQ(at(6), (P{786, 171, 14, 428}));
    // (118 - 8) / 14 = 7.86, of which only whole lines count.
    EXPECT_EQ(VORNWIN.visible_lines, 7);
    SWAREA("GRAPHICS", "ON", 0, 0, st);
    EXPECT_EQ(st, 0);
    SWAREA("PLOT", "ON", 0, 0, st);
    EXPECT_EQ(st, 0);
    SWAREA("GRAPHICS", "OFF", 0, 0, st);
    EXPECT_EQ(st, 1);
    EXPECT_EQ(at(5), (P{0, 53, 629, 546}));
}

TEST_F(Vornwin, RatioOneOnWideWindowIsSquareAndPickColumnWidens) {
    VORNWIN.graphics_ratio = 1.0F;
    lay_out_areas(1200.0F, 600.0F);
    // With ratio 1 the width equals the height of 428.8; the pick column takes the rest, 1200 - 14
    // - 428.8 = 757.2.
    EXPECT_EQ(at(8), (P{0, 171, 428, 428}));
    EXPECT_EQ(at(7), (P{428, 171, 757, 428}));
}

TEST_F(Vornwin, TooSmallWindowKeepsGraphicsHidden) {
    VORNWIN.graphics_ratio = 10.0F;
    for (auto [w, h] : {std::pair{100.0F, 200.0F}, std::pair{300.0F, 250.0F}}) {
        lay_out_areas(w, h);
        EXPECT_LT(VORNWIN.area[7], 0) << w << "x" << h;
        // With the graphics hidden the command area gets the full height, for example 200 - 53.2 =
        // 146.8, truncated to 146.
        EXPECT_EQ(at(5)[3], std::trunc(h - 53.2F)) << w << "x" << h;
    }
}

TEST_F(Vornwin, PickListOffHidesPickAndItsBar) {
    VORNWIN.pick_width = -5;
    lay_out_areas(800.0F, 600.0F);
    EXPECT_LT(VORNWIN.area[5], 0);
    EXPECT_LT(VORNWIN.area[6], 0);
    EXPECT_EQ(at(5), (P{0, 53, 786, 546}));
}

// Lines are stored from index 1, the oldest one held; the numbers from lines_in_view() can be
// passed straight in.
std::string shown(int line) { return std::string(plat::trim(VORNWIN.lines[static_cast<std::size_t>(line)])); }

TEST_F(Vornwin, HistoryKeepsLastThousandAndScrollsBackToOldest) {
    VORNWIN.visible_lines = 10;
    for (int i = 1; i <= 1001; ++i) VORNWRT(-2, 0, "L" + std::to_string(i));
    EXPECT_EQ(VORNWIN.lines_held, 1000);
    auto view = lines_in_view();
    ASSERT_EQ(view.size(), 10U);
    EXPECT_EQ(shown(view.back()), "L1001");
    EXPECT_EQ(shown(view.front()), "L992");
    VORNWRT(1, -5000, "");
    EXPECT_EQ(VORNWIN.view_offset, -990);
    view = lines_in_view();
    EXPECT_EQ(shown(view.front()), "L2");
    VORNWRT(1, 3, "");
    EXPECT_EQ(shown(lines_in_view().front()), "L5");
    VORNWRT(-2, 0, "NEW");  // a new line returns the view to the newest
    EXPECT_EQ(VORNWIN.view_offset, 0);
    EXPECT_EQ(shown(lines_in_view().back()), "NEW");
}

TEST_F(Vornwin, FewLinesDoNotScrollAndLongLinesAreCut) {
    VORNWIN.visible_lines = 10;
    VORNWRT(-2, 0, std::string(100, 'A'));
    EXPECT_EQ(VORNWIN.lines[1], std::string(80, 'A'));
    // One line fits into ten rows, so there is nothing to scroll and the offset stays 0.
    VORNWRT(1, -3, "");
    EXPECT_EQ(VORNWIN.view_offset, 0);
    EXPECT_EQ(lines_in_view().size(), 1U);
}

TEST_F(Vornwin, PendingPromptIsCommittedBeforeTheNextLine) {
    VORNWIN.visible_lines = 10;
    VORNWRT(-1, 0, "GIVE NUMBER:");
    // Mode -1 only marks the prompt as pending; it enters the history when a mode 0 line follows,
    // which therefore adds two lines.
    EXPECT_EQ(VORNWIN.prompt_pending, -1);
    EXPECT_EQ(VORNWIN.lines_held, 0);
    VORNWRT(0, 0, "NEXT");
    EXPECT_EQ(VORNWIN.prompt_pending, 0);
    ASSERT_EQ(VORNWIN.lines_held, 2);
    EXPECT_EQ(shown(1), "GIVE NUMBER:");
    EXPECT_EQ(shown(2), "NEXT");
    // -2 appends without committing a pending prompt.
    VORNWRT(-1, 0, "Q?");
    VORNWRT(-2, 0, "Q? 5");
    EXPECT_EQ(VORNWIN.lines_held, 3);
    EXPECT_EQ(shown(3), "Q? 5");
}

TEST_F(Vornwin, Directives) {
    lay_out_areas(800.0F, 600.0F);
    struct Case {
        const char* text;
        int result;
    };
    // The cases run in order on one state, so the order matters: a result of 2 means something
    // changed, 1 a directive that changed nothing, 0 text that is no directive. A repeated "@CFONT
    // -2" thus drops from 2 to 1.
    const Case cases[] = {
        {"HELLO", 0},        {"5", 0},           {"@graphics on", 2}, {"@GRAPHICS ON", 1},
        {"@csize 0", 1},     {"@CSIZE 2", 2},    {"@CFONT -2", 2},    {"@CFONT -2", 1},
        {"@CFONT x", 1},     {"@CLANG 3", 2},    {"@SFONT 4", 2},     {"@PICK SIZE 15", 2},
        {"@PICK SIZE 15", 1}, {"@PICK OFF", 2},  {"@PICK OFF", 1},    {"@PICK ON", 2},
        {"@GRAPHICS OFF", 2},
    };
    for (const auto& c : cases) {
        int r = -1;
        VORNDIR(c.text, 80, r);
        EXPECT_EQ(r, c.result) << c.text;
    }
    // @CSIZE 2 doubled the base cell of 7 x 14.
    EXPECT_EQ(VORNWIN.base_cw, 14.0F);
    EXPECT_EQ(VORNWIN.base_ch, 28.0F);
    EXPECT_EQ(VORNWIN.command_font, -2);
    EXPECT_EQ(VORNWIN.language, 3);
    EXPECT_EQ(VORNWIN.spare_font, 4);
    // Switching the pick list off and on again brings back the size of 15 set before.
    EXPECT_EQ(VORNWIN.pick_width, 15);
    EXPECT_LT(VORNWIN.graphics_ratio, 0.0F);
}

}  // namespace

namespace {

using namespace dialogue;

TEST(VornwinInput, ScrollBarThumbPlacement) {
    // Bar 14 x 200: track from 11 to 189, 30 lines of 178/30 pixels.
    const float u = 178.0F / 30.0F;
    // Direction 1 measures the offset from the top of the track, as the pick list does; -1
    // measures from the bottom, with negative offsets going back.
    auto top = scroll_regions(1, 14.0F, 200.0F, 0, 10, 30);
    EXPECT_FLOAT_EQ(top[3], 189.0F);
    EXPECT_FLOAT_EQ(top[2], 189.0F - 10 * u);
    auto bottom = scroll_regions(-1, 14.0F, 200.0F, 0, 10, 30);
    EXPECT_FLOAT_EQ(bottom[2], 11.0F);
    EXPECT_FLOAT_EQ(bottom[3], 11.0F + 10 * u);
    auto back = scroll_regions(-1, 14.0F, 200.0F, -5, 10, 30);
    EXPECT_FLOAT_EQ(back[2], 11.0F + 5 * u);
    // When everything fits, the regions cover the whole bar.
    EXPECT_EQ(scroll_regions(1, 14.0F, 200.0F, 0, 30, 30), (std::array<float, 4>{0, 200, 0, 200}));
}

TEST(VornwinInput, PickListScrolling) {
    // 30 items, 10 rows: the lower arrow shows items 2-11, below the thumb
    // items 10-19, and the offset never passes 20.
    auto r = scroll_regions(1, 14.0F, 200.0F, 0, 10, 30);
    EXPECT_EQ(pick_scroll(5.0F, r, 0, 10, 30), 1);
    // A page step is one less than the rows shown, 10 - 1 = 9, so one item stays in view.
    EXPECT_EQ(pick_scroll(20.0F, r, 0, 10, 30), 9);
    EXPECT_EQ(pick_scroll(195.0F, r, 0, 10, 30), 0);
    EXPECT_EQ(pick_scroll(180.0F, r, 0, 10, 30), 0);  // on the thumb
    int off = 0;
    // The thumb moves with the offset, so the regions are worked out anew before each step: 9, 18,
    // then 20 instead of 27.
    for (int i = 0; i < 10; ++i) off = pick_scroll(20.0F, scroll_regions(1, 14.0F, 200.0F, off, 10, 30), off, 10, 30);
    EXPECT_EQ(off, 20);
    auto r20 = scroll_regions(1, 14.0F, 200.0F, 20, 10, 30);
    EXPECT_EQ(pick_scroll(180.0F, r20, 20, 10, 30), 11);  // above the thumb
}

TEST(VornwinInput, PickRows) {
    // Rows of 14 + 6 pixels, the first 5 pixels below the top of 205.
    struct Case {
        float y;
        int row;
    };
    // Row 1 spans 200 down to 180 and row 10 spans 20 down to 0; 202 lies in the margin above the
    // first row and gives 0.
    for (const auto& c : {Case{199.0F, 1}, Case{181.0F, 1}, Case{179.0F, 2}, Case{1.0F, 10}, Case{202.0F, 0}})
        EXPECT_EQ(pick_row(205.0F, c.y, 14.0F), c.row) << c.y;
}

TEST(VornwinInput, EditingKeys) {
    std::string in;
    // Codes 8 and 127 both remove the last character: 8 takes the c, the two 127 take d and b,
    // leaving "aX".
    for (int c : {int{'a'}, int{'b'}, int{'c'}, 8, int{'d'}, 127, 127, int{'X'}}) EXPECT_FALSE(edit_input(in, c));
    EXPECT_EQ(in, "aX");
    EXPECT_FALSE(edit_input(in, 8));
    EXPECT_FALSE(edit_input(in, 8));
    EXPECT_FALSE(edit_input(in, 8));  // nothing left to remove
    EXPECT_EQ(in, "");
    for (int i = 0; i < 140; ++i) edit_input(in, '0' + i % 10);
    EXPECT_EQ(in.size(), 132U);  // the 133rd character is ignored
    EXPECT_EQ(in.back(), '1');
    // Return (13) still ends a full line and is not stored in it.
    EXPECT_TRUE(edit_input(in, 13));
    EXPECT_EQ(in.size(), 132U);
}

}  // namespace
