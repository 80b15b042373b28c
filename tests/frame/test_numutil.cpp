// Interpolation, search, sorting, tolerance, word counting, wave number and
// integration against closed forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "frame/numutil.hpp"
#include "test_msg_support.hpp"

namespace test_numutil {

namespace {
using frame_test::UnitFile;
using Lines = std::vector<std::string>;
using Floats = std::vector<float>;

// Checks the numerical helpers against values worked out by hand and, for longer inputs, against
// closed forms or a plain reference computation. Tables are passed with their point count, and
// positions come back counted from 1, so the tests subtract one before indexing a vector. Outputs
// are often preset to values no correct result has, to show whether a call wrote them. Routines
// that report errors take a unit number, and a negative one silences them. The comparison
// tolerance set by SETTOL outlives a call, so its test puts the usual value back.
constexpr int kUnit = 47;
constexpr float kPi = 3.1415927f;

// ---------------------------------------------------------------- tables

TEST(NumutilTest, IntervalAndWeight) {
    const Floats xtab{1, 2, 4};
    // The index i is the lower end of the interval, counted from 1, and w is the weight of that
    // lower point; the upper point gets 1 - w.
    struct Case {
        float x;
        int i;
        float w;
    };
    // For x = 3 between 2 and 4 the weight is (4 - 3) / (4 - 2) = 0.5. The inner point 2 opens the
    // interval above it (i 2, w 1), but the last point 4 has none above and closes interval 2 with
    // w 0. Beyond the ends the result stays at the end point.
    const Case cases[] = {{3, 2, 0.5f}, {0, 1, 1}, {1, 1, 1}, {1.5f, 1, 0.5f}, {2, 2, 1}, {4, 2, 0}, {9, 2, 0}};
    for (const auto& c : cases) {
        int i = -1;
        float w = -1;
        frame::INTIDX(c.x, xtab, i, w);
        EXPECT_EQ(i, c.i) << c.x;
        EXPECT_FLOAT_EQ(w, c.w) << c.x;
    }
    // Inside the table the weights reproduce linear data; outside, the end values.
    auto f = [](float x) { return 3.0f * x - 1.0f; };
    // Steps of 0.25 are exact in binary, so the loop meets the table points themselves as well as
    // values below 1 and above 4.
    for (float x = 0.0f; x <= 5.0f; x += 0.25f) {
        int i = 0;
        float w = 0;
        frame::INTIDX(x, xtab, i, w);
        // As i counts from 1, its lower point is element i - 1 and its upper point element i.
        const float y = w * f(xtab[static_cast<std::size_t>(i - 1)]) + (1 - w) * f(xtab[static_cast<std::size_t>(i)]);
        EXPECT_NEAR(y, f(std::clamp(x, 1.0f, 4.0f)), 1e-5f) << x;
    }
    int i = 0;
    float w = 0;
    // A single point has no interval, so index 1 with full weight is the whole answer; element i
    // must not be read here.
    frame::INTIDX(7.0f, Floats{5.0f}, i, w);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(w, 1.0f);
}

/// A table of 4 rows and 2 columns, column 1 = 2x + 1, column 2 = 4 - x, with leading dimension LD.
Floats linear_table(const Floats& xtab, int ld) {
    // Columns are stored one after the other, LD elements apart. With LD 6 and four rows, elements
    // 4, 5, 10 and 11 keep -999, so a lookup that took the row count for LD would give visibly
    // wrong numbers.
    Floats t(static_cast<std::size_t>(ld * 2), -999.0f);
    for (std::size_t i = 0; i < xtab.size(); ++i) {
        t[i] = 2 * xtab[i] + 1;
        t[i + static_cast<std::size_t>(ld)] = 4 - xtab[i];
    }
    return t;
}

TEST(NumutilTest, InterpolatedRowsAndSlopes) {
    const Floats xtab{0, 1, 3, 6};
    for (int ld : {4, 6}) {
        const Floats table = linear_table(xtab, ld);
        struct Case {
            float x;
            Floats row, slope;
        };
        // At x = 2 the first column gives 2 * 2 + 1 = 5 with slope 2. At and beyond either end of
        // the table the row is the end row and the slope is 0, whereas the inner point 3 still has
        // the slope of the data.
        const Case cases[] = {{2, {5, 2}, {2, -1}},  {0.5f, {2, 3.5f}, {2, -1}}, {-1, {1, 4}, {0, 0}},
                              {0, {1, 4}, {0, 0}},   {6, {13, -2}, {0, 0}},     {7, {13, -2}, {0, 0}},
                              {3, {7, 1}, {2, -1}}};
        for (const auto& c : cases) {
            Floats row(2, -1), slope(2, -1);
            // Passing 0 as the leading dimension means the columns follow without a gap, as if LD
            // were the row count of 4.
            frame::INTROW(c.x, xtab, table, 4, row, slope, ld == 4 ? 0 : ld);
            EXPECT_EQ(row, c.row) << "x " << c.x << " ld " << ld;
            EXPECT_EQ(slope, c.slope) << "x " << c.x << " ld " << ld;
        }
    }
    // A row longer than the table's columns: only the columns at hand are written.
    const Floats table = linear_table(xtab, 4);
    Floats row(3, -1), slope(3, -1);
    frame::INTROW(2, xtab, table, 4, row, slope);
    EXPECT_EQ(row, (Floats{5, 2, -1}));
}

// K is both input and output: the search starts at the interval found last time. The steps have to
// rise, because each one continues from the K of the step before. At and beyond the last point K
// is 4, and the row stays that of x = 6.
TEST(NumutilTest, ResumedSearchMovesForwardOnly) {
    const Floats xtab{0, 1, 3, 6};
    const Floats table = linear_table(xtab, 4);
    Floats row(2), slope(2);
    int k = 1;
    const std::pair<float, int> steps[] = {{0.5f, 1}, {2, 2}, {2.5f, 2}, {5, 3}, {6, 4}, {7, 4}};
    for (const auto& [x, kk] : steps) {
        frame::INTRW2(x, xtab, table, 4, k, row, slope);
        EXPECT_EQ(k, kk) << x;
        EXPECT_FLOAT_EQ(row[0], 2 * std::min(x, 6.0f) + 1) << x;
    }
    k = 1;
    frame::INTRW2(-1, xtab, table, 4, k, row, slope);
    EXPECT_EQ(k, 1);
    EXPECT_EQ(row, (Floats{1, 4}));
    EXPECT_EQ(slope, (Floats{0, 0}));
    // Started at K = 3, an X below XTAB(2) is extrapolated along the interval 2-3.
    k = 3;
    // The search steps back by one interval at the most here, to K = 2. Column 1 is 3 + 2 * (0.5 -
    // 1) = 2 and column 2 is 3 - (0.5 - 1) = 3.5. Linear data gives the same row from the first
    // interval, so K is what shows which one was used.
    frame::INTRW2(0.5f, xtab, table, 4, k, row, slope);
    EXPECT_EQ(k, 2);
    EXPECT_FLOAT_EQ(row[0], 2.0f);
    EXPECT_FLOAT_EQ(row[1], 3.5f);
    EXPECT_EQ(slope, (Floats{2, -1}));
}

// The result is the number of leading entries that x has reached: those not above x in a rising
// table, those not below x in a falling one. In {4, 3, 2, 1} the value 3.5 has passed only the 4,
// giving 1.
TEST(NumutilTest, BisectionSearch) {
    const Floats up{1, 2, 3, 4}, down{4, 3, 2, 1}, flat{2, 2, 2}, one{5};
    struct Case {
        const Floats* t;
        int n;
        float x;
        int i;
    };
    // Tables whose first and last entries are equal behave as falling ones: in {2, 2, 2} the value
    // 1 gives 3 and the value 3 gives 0. A count of zero or less gives 0, and entries beyond the
    // count are ignored, so 9 in the first two entries gives 2.
    const Case cases[] = {
        {&up, 4, 1, 1},     {&up, 4, 0.5f, 0},  {&up, 4, 4, 4},     {&up, 4, 2.5f, 2},  {&up, 4, 9, 4},
        {&down, 4, 3.5f, 1}, {&down, 4, 5, 0},  {&down, 4, 0, 4},   {&down, 4, 1, 4},   {&down, 4, 2, 3},
        {&flat, 3, 2, 3},   {&flat, 3, 3, 0},   {&flat, 3, 1, 3},   {&one, 1, 5, 1},    {&one, 1, 6, 0},
        {&up, 0, 2, 0},     {&up, -3, 2, 0},    {&up, 2, 9, 2},
    };
    for (const auto& c : cases) EXPECT_EQ(frame::BINSRC(*c.t, c.n, c.x), c.i) << "x " << c.x << " n " << c.n;
    // Against a plain count on a longer table.
    Floats t;
    // The entries run from -3 to 0.5 * 36 * 36 - 3 = 645, and x from -5 to nearly 700, so results
    // 0 and 37 both occur.
    for (int i = 0; i < 37; ++i) t.push_back(0.5f * static_cast<float>(i * i) - 3.0f);
    for (float x = -5.0f; x < 700.0f; x += 3.7f) {
        const int count = static_cast<int>(std::count_if(t.begin(), t.end(), [&](float v) { return v <= x; }));
        EXPECT_EQ(frame::BINSRC(t, 37, x), count) << x;
    }
}

// Each side has its own option: 0 refuses, 1 continues the end segment, 2 holds the end value and
// 3 returns the constant passed in, -66 below and 77 above. A refusal gives y 0 with -1 for the
// lower and -2 for the upper side, an unknown option -3.
TEST(NumutilTest, LinearInterpolationWithExtrapolationOptions) {
    const Floats xt{0, 10}, yt{0, 10};
    struct Case {
        float x;
        int iexl, iexu;
        float y;
        int ierr;
    };
    // The options matter only outside the table, so x = 4 with options 9 and 9 is still a normal
    // result. The end points belong to the table: x = 10 with option 0 is accepted.
    const Case cases[] = {
        {12, 0, 1, 12, 0}, {12, 0, 2, 10, 0},  {12, 0, 3, 77, 0},  {12, 0, 0, 0, -2}, {12, 0, 7, 0, -3},
        {10, 0, 0, 10, 0}, {-5, 1, 0, -5, 0},  {-5, 2, 0, 0, 0},   {-5, 3, 0, -66, 0}, {-5, 0, 0, 0, -1},
        {-5, 9, 0, 0, -3}, {0, 0, 0, 0, 0},    {4, 0, 0, 4, 0},    {4, 9, 9, 4, 0},
    };
    for (const auto& c : cases) {
        float y = 123;
        int ierr = 5;
        frame::LINEEX(xt, yt, 2, c.x, -66.0f, 77.0f, c.iexl, c.iexu, -1, y, ierr);
        EXPECT_FLOAT_EQ(y, c.y) << "x " << c.x << " options " << c.iexl << c.iexu;
        EXPECT_EQ(ierr, c.ierr) << "x " << c.x << " options " << c.iexl << c.iexu;
    }
    // A longer table, interpolated between its points.
    const Floats x4{0, 1, 3, 7}, y4{1, 3, 2, 10};
    float y = 0;
    int ierr = 0;
    // Halfway between (1, 3) and (3, 2) lies 2.5. The later call at 9 continues the last segment,
    // of slope (10 - 2) / (7 - 3) = 2, to 10 + 2 * 2 = 14.
    frame::LINEEX(x4, y4, 4, 2.0f, 0, 0, 0, 0, -1, y, ierr);
    EXPECT_FLOAT_EQ(y, 2.5f);
    frame::LINEEX(x4, y4, 4, 5.0f, 0, 0, 0, 0, -1, y, ierr);
    EXPECT_FLOAT_EQ(y, 6.0f);
    frame::LINEEX(x4, y4, 4, 9.0f, 0, 0, 0, 1, -1, y, ierr);
    EXPECT_FLOAT_EQ(y, 14.0f);
}

TEST(NumutilTest, LineexMessages) {
    const std::string dir = frame_test::scratch_dir();
    const Floats xt{0, 10}, yt{0, 10};
    const std::string head = "     ** Error in routine LINEEX **";
    float y = 0;
    int ierr = 0;
    {
        // The blocks reuse one unit number with a new file each time. The scopes matter: the unit
        // must be closed before the next UnitFile opens it.
        UnitFile u(kUnit, dir + "/upper.txt");
        frame::LINEEX(xt, yt, 2, 12.0f, 0, 0, 0, 0, kUnit, y, ierr);
        EXPECT_EQ(u.lines(), (Lines{"", head, "     X is out of range , Upper side",
                                    "     Upper side extrapolation not allowed (IEXU=0)",
                                    "     X=  12.00     I=        2 XX(I)=  10.00     N=        2"}));
    }
    {
        UnitFile u(kUnit, dir + "/lower.txt");
        frame::LINEEX(xt, yt, 2, -5.0f, 0, 0, 0, 0, kUnit, y, ierr);
        EXPECT_EQ(u.lines(), (Lines{"", head, "     X is out of range , Lower side",
                                    "     Lower side extrapolation not allowed (IEXL=0)",
                                    "     X= -5.000     I=        1 XX(I)=  0.000     N=        2"}));
    }
    {
        UnitFile u(kUnit, dir + "/undefined.txt");
        // Two failing calls share this file, so the expected records also show that a second
        // report is added after the first.
        frame::LINEEX(xt, yt, 2, -5.0f, 0, 0, 7, 0, kUnit, y, ierr);
        frame::LINEEX(xt, yt, 2, 15.0f, 0, 0, 0, -4, kUnit, y, ierr);
        EXPECT_EQ(u.lines(), (Lines{"", head, "     Undefined lower side extrapolation parmeter", "     IEXL =        7",
                                    "", head, "     Undefined upper side extrapolation parmeter",
                                    "     IEXU =       -4"}));
    }
    {
        // A vertical end segment cannot be extrapolated along.
        const Floats xv{1, 1}, yv{0, 5};
        UnitFile u(kUnit, dir + "/vertical.txt");
        // Preset to 3, so that the 0 expected below must come from the call.
        y = 3;
        frame::LINEEX(xv, yv, 2, 2.0f, 0, 0, 1, 1, kUnit, y, ierr);
        EXPECT_EQ(ierr, -3);
        EXPECT_EQ(y, 0.0f);
        // LINCOF finds the equal abscissae and reports first; LINEEX then adds its own heading.
        // The order of the records follows the order of these calls.
        EXPECT_EQ(u.lines(), (Lines{"", "     ** Error in routine LINCOF **", "",
                                    "     Impossible to calculate line coeff. ,",
                                    "     X-coord of input points are equal", "", head}));
    }
    {
        UnitFile u(kUnit, dir + "/silent.txt");
        frame::LINEEX(xt, yt, 2, 12.0f, 0, 0, 0, 0, -1, y, ierr);  // a negative unit: no messages
        EXPECT_EQ(ierr, -2);
        EXPECT_TRUE(u.lines().empty());
    }
    {
        UnitFile u(kUnit, dir + "/short.txt");
        const Floats x1{3}, y1{4};
        frame::LINEEX(x1, y1, 1, 5.0f, 0, 0, 1, 1, kUnit, y, ierr);  // no second point to extrapolate along
        EXPECT_EQ(ierr, -3);
        // Option 2 needs just an end value, but with a count of 0 there is none, so even holding
        // the end is refused with -3.
        frame::LINEEX(x1, y1, 0, 5.0f, 0, 0, 2, 2, kUnit, y, ierr);  // no table
        EXPECT_EQ(ierr, -3);
        EXPECT_EQ(u.lines(), (Lines{"", head, "", head}));
    }
}

TEST(NumutilTest, LineThroughTwoPoints) {
    const std::string dir = frame_test::scratch_dir();
    float a = 0, b = 0;
    int ierr = 9;
    // The line through (1, 3) and (3, 7) has slope a = 4 / 2 = 2 and intercept b = 3 - 2 * 1 = 1.
    frame::LINCOF(1, 3, 3, 7, -1, a, b, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_FLOAT_EQ(a, 2.0f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    UnitFile u(kUnit, dir + "/lincof.txt");
    // Identical points and points with merely the same abscissa return the same code, -1, and
    // differ in the message text. A caller that needs to tell them apart cannot do so from ierr.
    frame::LINCOF(2, 5, 2, 5, kUnit, a, b, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_FLOAT_EQ(a, 2.0f);  // unchanged
    EXPECT_FLOAT_EQ(b, 1.0f);
    frame::LINCOF(2, 5, 2, 6, kUnit, a, b, ierr);
    EXPECT_EQ(ierr, -1);
    // Fails like the call before it but with a negative unit, so the file must hold two reports
    // and not three.
    frame::LINCOF(2, 5, 2, 6, -1, a, b, ierr);
    EXPECT_EQ(u.lines(), (Lines{"", "     ** Error in routine LINCOF **", "", "     Impossible to calculate line coeff. ,",
                                "     Input points are equal", "", "     ** Error in routine LINCOF **", "",
                                "     Impossible to calculate line coeff. ,",
                                "     X-coord of input points are equal"}));
}

TEST(NumutilTest, LocateTheFirstBracketingInterval) {
    const Floats x{0, 10, 20}, y{0, 100, 400};
    float v = -99;
    bool in = true;
    int ierr = 9;
    // The first two arguments are the limits for the ordinate. At 15, halfway from 10 to 20, it is
    // 100 + 0.5 * 300 = 250, inside 0 to 300 but outside the 0 to 200 of the next call.
    frame::XLOCAT(0, 300, y, x, 3, 15, -1, v, in, ierr);
    EXPECT_FLOAT_EQ(v, 250.0f);
    EXPECT_TRUE(in);
    EXPECT_EQ(ierr, 0);
    frame::XLOCAT(0, 200, y, x, 3, 15, -1, v, in, ierr);
    EXPECT_FALSE(in);
    // Preset again because a failed search leaves v alone; the old 250 would otherwise look like a
    // result.
    v = -99;
    frame::XLOCAT(0, 300, y, x, 3, 25, -1, v, in, ierr);  // beyond the table
    EXPECT_EQ(v, -99.0f);
    EXPECT_FALSE(in);
    frame::XLOCAT(-1000, 1000, y, x, 3, 0, -1, v, in, ierr);  // at XTAB(1) only a lower abscissa would do
    EXPECT_EQ(v, -99.0f);
    EXPECT_FALSE(in);
    const Floats xd{20, 10, 0}, yd{400, 100, 0};  // descending abscissae
    frame::XLOCAT(0, 60, yd, xd, 3, 5, -1, v, in, ierr);
    EXPECT_FLOAT_EQ(v, 50.0f);
    EXPECT_TRUE(in);
    v = -99;
    frame::XLOCAT(0, 60, y, x, 1, 5, -1, v, in, ierr);  // fewer than two points
    EXPECT_EQ(v, -99.0f);
    EXPECT_FALSE(in);
    // A value met again later: the first interval wins.
    const Floats xw{0, 10, 5, 15}, yw{0, 10, 20, 30};
    // The value 7.5 lies in all three intervals, which would give 7.5, 15 and 22.5. The limits 0
    // to 100 admit each of them, so the result itself shows that the first interval was taken.
    frame::XLOCAT(0, 100, yw, xw, 4, 7.5f, -1, v, in, ierr);
    EXPECT_FLOAT_EQ(v, 7.5f);
}

TEST(NumutilTest, InterpolationOfManyValues) {
    // The two points at x = 1 form an interval of zero width, which must not lead to a division by
    // zero; the new value 1 falls exactly there.
    const Floats x{0, 1, 1, 3}, y{0, 2, 2, 6};  // y = 2x, equal neighbours allowed
    const Floats xnew{-1, 0, 0.5f, 1, 2, 3, 4};
    Floats ynew(7, -1);
    int ierr = 9;
    frame::INTLIN(-1, 4, x, y, 7, xnew, 0, ynew, ierr);
    EXPECT_EQ(ierr, 0);
    // With option 0 the values beyond the table take the end ordinates, 0 and 6. Option 1 in the
    // next call continues the line instead and gives -2 and 8.
    EXPECT_EQ(ynew, (Floats{0, 0, 1, 2, 4, 6, 6}));
    frame::INTLIN(-1, 4, x, y, 7, xnew, 1, ynew, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(ynew, (Floats{-2, 0, 1, 2, 4, 6, 8}));
    Floats none(1, -1);
    // Zero new values is a legal request: no error, and the output array stays as it was.
    frame::INTLIN(-1, 4, x, y, 0, xnew, 1, none, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(none, (Floats{-1}));
    // A long table against the closed form of its piecewise-linear data.
    Floats xl, yl, xs, ys(200);
    // The data rises with slope 3 up to x = 4 and then falls with slope -1. The bend coincides
    // with table point 20 * 0.2, so no interval straddles it and linear interpolation reproduces
    // both branches.
    for (int i = 0; i <= 50; ++i) {
        xl.push_back(0.2f * static_cast<float>(i));
        yl.push_back(xl.back() < 4 ? 3 * xl.back() : 12 - (xl.back() - 4));
    }
    // Runs from -1 to -1 + 0.06 * 199 = 10.94, past both ends of the table; the clamp below
    // mirrors option 0.
    for (int k = 0; k < 200; ++k) xs.push_back(-1.0f + 0.06f * static_cast<float>(k));
    frame::INTLIN(-1, 51, xl, yl, 200, xs, 0, ys, ierr);
    for (int k = 0; k < 200; ++k) {
        const float xv = std::clamp(xs[static_cast<std::size_t>(k)], 0.0f, 10.0f);
        EXPECT_NEAR(ys[static_cast<std::size_t>(k)], xv < 4 ? 3 * xv : 12 - (xv - 4), 2e-5f) << xv;
    }
}

TEST(NumutilTest, InterpolationErrorsAreReportedThroughDvkerr) {
    const std::string dir = frame_test::scratch_dir();
    UnitFile u(kUnit, dir + "/intlin.txt");
    // The new values fall on purpose. The first call breaks two rules at once, too few points and
    // falling values, and only error 1 is reported.
    const Floats one{1}, xnew{0.5f, 0.2f};
    Floats ynew(2, -1);
    int ierr = 0;
    frame::INTLIN(kUnit, 1, one, one, 2, xnew, 0, ynew, ierr);
    EXPECT_EQ(ierr, -1);
    // Here the table's own abscissae are out of order. This gives the same error 2 as decreasing
    // new values do in the third call.
    const Floats xd{0, 2, 1}, yd{0, 1, 2};
    frame::INTLIN(kUnit, 3, xd, yd, 1, xnew, 0, ynew, ierr);
    EXPECT_EQ(ierr, -1);
    const Floats xo{0, 1, 2};
    frame::INTLIN(kUnit, 3, xo, yd, 2, xnew, 0, ynew, ierr);  // new values decreasing
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(ynew, (Floats{-1, -1}));  // not written
    frame::INTLIN(kUnit, 3, xo, yd, 1, xnew, 0, ynew, ierr);  // one new value: not checked
    EXPECT_EQ(ierr, 0);
    EXPECT_FLOAT_EQ(ynew[0], 0.5f);
    EXPECT_EQ(u.lines(), (Lines{"", " *********** ERROR  1 in INTLIN ************", " Number of arguments in array :  1",
                                " ", "", " *********** ERROR  2 in INTLIN ************",
                                " Arguments not in increasing order", " ", "",
                                " *********** ERROR  2 in INTLIN ************", " Arguments not in increasing order",
                                " "}));
}

TEST(NumutilTest, QuadraticInterpolation) {
    EXPECT_FLOAT_EQ(frame::QUADIN(0, 0, 0, 1, 1, 2, 4, 3), 9.0f);
    // Through 0, -1, 0 the parabola is x * x - 2x, which is 3 at x = 3. With first argument 0 the
    // falling start selects the line y = -x instead, hence -3; the next call forces the parabola.
    EXPECT_FLOAT_EQ(frame::QUADIN(0, 0, 0, 1, -1, 2, 0, 3), -3.0f);  // negative slope: the line
    EXPECT_FLOAT_EQ(frame::QUADIN(1, 0, 0, 1, -1, 2, 0, 3), 3.0f);   // the parabola
    // Any parabola with a non-negative linear coefficient, at uneven points.
    auto p = [](float x) { return 0.5f * (x - 1.0f) * (x - 1.0f) + 2.0f; };
    // The vertex is at 1, so at x1 = 1.5 the curve already rises, with slope 0.5, and the parabola
    // is used even with first argument 0. The loop also evaluates it left of x1 and right of x3.
    const float x1 = 1.5f, x2 = 2.25f, x3 = 4.0f;
    for (float x = 0.0f; x <= 6.0f; x += 0.5f)
        EXPECT_NEAR(frame::QUADIN(0, x1, p(x1), x2, p(x2), x3, p(x3), x), p(x), 1e-4f) << x;
}

// SORT delivers positions counted from 1 and not sorted values. For {3, 1, 2, 1} the smallest
// entries are at 2 and 4, then 3, then 1; equal values keep their original order.
TEST(NumutilTest, SortByIndex) {
    std::vector<int> idx(4, 0);
    frame::SORT(4, Floats{3, 1, 2, 1}, idx);
    EXPECT_EQ(idx, (std::vector<int>{2, 4, 3, 1}));
    // Values far beyond 1.0E+10 sort as well.
    frame::SORT(4, Floats{3e12f, -5e15f, 1e12f, 3e12f}, idx);
    EXPECT_EQ(idx, (std::vector<int>{2, 3, 1, 4}));
    std::vector<int> keep{7, 7};
    frame::SORT(0, Floats{1, 2}, keep);
    EXPECT_EQ(keep, (std::vector<int>{7, 7}));
    // Against a stable sort.
    Floats a;
    // The remainder by 17 leaves at most 17 different values among 60 entries, so there are many
    // ties and the comparison with a stable sort tests their order too.
    for (int i = 0; i < 60; ++i) a.push_back(static_cast<float>((i * 37) % 17) - 8.0f);
    std::vector<int> want(60);
    std::iota(want.begin(), want.end(), 1);
    std::stable_sort(want.begin(), want.end(), [&](int l, int r) {
        return a[static_cast<std::size_t>(l - 1)] < a[static_cast<std::size_t>(r - 1)];
    });
    std::vector<int> got(60, 0);
    frame::SORT(60, a, got);
    EXPECT_EQ(got, want);
}

// MINMAX widens the limits it is given, which lets a caller run through several arrays in turn. A
// count of 0 therefore leaves them as they are, and starting values must lie outside the data.
TEST(NumutilTest, RunningExtremes) {
    float lo = 1e30f, hi = -1e30f;
    frame::MINMAX(Floats{3, -1, 7, 2}, 3, lo, hi);
    EXPECT_EQ(lo, -1.0f);
    EXPECT_EQ(hi, 7.0f);
    frame::MINMAX(Floats{-8, 100}, 0, lo, hi);
    EXPECT_EQ(lo, -1.0f);
    EXPECT_EQ(hi, 7.0f);
    frame::MINMAX(Floats{-8, 100}, 1, lo, hi);
    EXPECT_EQ(lo, -8.0f);
    float m = 0;
    int im = 77;
    // Of the two fives the first is reported, at position 2 counted from 1.
    frame::ARRMAX(Floats{1, 5, 5, 2}, m, im);
    EXPECT_EQ(m, 5.0f);
    EXPECT_EQ(im, 2);
    im = 77;
    // An empty array gives the lowest float and leaves the position untouched, so a caller should
    // preset the position to recognise this case.
    frame::ARRMAX(Floats{}, m, im);
    EXPECT_EQ(m, -3.4028235E+38f);
    EXPECT_EQ(im, 77);
    frame::ARRMAX(Floats{-3.4028235E+38f}, m, im);  // equal to the start value: not greater
    EXPECT_EQ(im, 77);
}

TEST(NumutilTest, ToleranceComparison) {
    // Relies on the initial tolerance: a difference of 0.000005 passes and 0.00002 does not.
    EXPECT_TRUE(frame::EQTOL(1.0f, 1.000005f));
    EXPECT_FALSE(frame::EQTOL(1.0f, 1.00002f));
    EXPECT_TRUE(frame::EQTOL(-3.0f, -3.0f));
    // The sign is ignored, so -1e-3 acts as a tolerance of 0.001.
    frame::SETTOL(-1e-3f);
    EXPECT_TRUE(frame::EQTOL(1.0f, 1.0009f));
    EXPECT_FALSE(frame::EQTOL(1.0f, 1.002f));
    frame::SETTOL(0.0f);
    EXPECT_FALSE(frame::EQTOL(2.0f, 2.0f));  // strictly below the tolerance
    // Restores the tolerance, as the setting would otherwise carry over to whatever compares next
    // in this process.
    frame::SETTOL(1e-5f);
}

// Only blanks separate items, so a comma or tab does not. A run of blanks counts once, trailing
// blanks add nothing, and an empty text still counts as 1. A leading blank closes an empty first
// item, which makes " A" two.
TEST(NumutilTest, WordCount) {
    const std::pair<std::string, int> cases[] = {
        {"A B  C", 3}, {"", 1}, {"    ", 1}, {" A", 2}, {"ONE", 1}, {"A,B", 1}, {"A\tB", 1}, {"1.0 2.0 3.0   ", 3},
        {std::string(299, 'x') + " Y", 1},  // the item starts after character 300
        {std::string(297, 'x') + " Y", 2},
    };
    for (const auto& [text, n] : cases) EXPECT_EQ(frame::NWORDS(text), n) << "'" << text << "'";
}

// ---------------------------------------------------------------- wave number

TEST(NumutilTest, WaveNumberSolvesTheDispersionRelation) {
    const float g = 9.81f;
    // Depths and periods together span shallow to deep water, so both the iteration and the
    // deep-water shortcut are exercised.
    for (float h : {1.5f, 5.0f, 10.0f, 30.0f, 100.0f, 300.0f, 1000.0f, 3000.0f}) {
        for (float period : {2.0f, 3.0f, 5.0f, 8.0f, 12.0f, 16.0f, 20.0f, 25.0f, 30.0f}) {
            const float w = 2.0f * kPi / period;
            const float k = frame::WAVN(w, g, h);
            ASSERT_GT(k, 0.0f);
            const double kd = k;
            // What is left of w^2 = g k tanh(k h), relative to w^2. It is computed in double so
            // that rounding in the check does not blur the error of k.
            const double res = (double(w) * w - g * kd * std::tanh(kd * h)) / (double(w) * w);
            EXPECT_LT(std::fabs(res), 2e-4) << "h " << h << " T " << period;
            // The quantity 2 pi g / w^2 is the deep-water wavelength. Where it is below 0.3 times
            // the depth, the result must be exactly w^2 / g, not merely close to it.
            if (2.0f * kPi / (w * w / g) / h < 0.3f) {
                EXPECT_EQ(k, w * w / g) << "deep water";
            }
        }
    }
    EXPECT_EQ(frame::WAVN(1.0f, 1.0f, 100.0f), 1.0f);  // W^2/G = 1: deep water
    // Shallow water: k -> W / sqrt(G H).
    const float w = 2.0f * kPi / 60.0f;
    EXPECT_NEAR(frame::WAVN(w, g, 2.0f), w / std::sqrt(g * 2.0f), 0.002f * w / std::sqrt(g * 2.0f));
    EXPECT_EQ(frame::WAVN(0.0f, g, 50.0f), 0.0f);
}

TEST(NumutilDeathTest, WaveNumberWithoutConvergenceIsAFailure) {
    // The status form reports it; the plain form ends the run as a failure.
    int ierr = 0;
    (void)frame::WAVN(2.0f * kPi / 600.0f, 9.81f, 1.0f, ierr);
    // A period of 600 in a depth of 1 makes k h only about 0.003, and the iteration does not
    // settle. The second call shows that a later success sets the status back to 0.
    EXPECT_EQ(ierr, 1);
    (void)frame::WAVN(1.0f, 9.81f, 50.0f, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EXIT(frame::WAVN(2.0f * kPi / 600.0f, 9.81f, 1.0f), ::testing::ExitedWithCode(1), "");
}

// ---------------------------------------------------------------- integration

double quadratic(double x) { return 2 * x * x - 3 * x + 1; }
// Difference of the antiderivative at the two limits, the reference for the quadratic data below.
double quadratic_integral(double a, double b) {
    auto F = [](double x) { return 2 * x * x * x / 3 - 1.5 * x * x + x; };
    return F(b) - F(a);
}

TEST(NumutilTest, SimpsonOnAnUnevenGridIsExactForLinearData) {
    // y = x on 0, 1, 3: the interval from 1 to 3 holds 4.
    const Floats x{0, 1, 3}, y{0, 1, 3};
    // The first two arguments bound the points that may be read, the next two are the limits of
    // the integral; all count from 1. Here points 2 to 3 are integrated, (9 - 1) / 2 = 4, with
    // point 1 available as a neighbour.
    EXPECT_FLOAT_EQ(frame::SIMPUE(1, 3, 2, 3, x, y), 4.0f);
    EXPECT_FLOAT_EQ(frame::SIMPUE(1, 3, 1, 2, x, y), 0.5f);
    EXPECT_FLOAT_EQ(frame::SIMPUE(1, 3, 1, 3, x, y), 4.5f);
    EXPECT_FLOAT_EQ(frame::SIMPUE(2, 3, 2, 3, x, y), 4.0f);  // no neighbour: the trapezoid
}

TEST(NumutilTest, SimpsonOnAnUnevenGridIsExactForQuadratics) {
    const Floats x{0.0f, 0.5f, 1.7f, 2.0f, 3.1f, 4.0f, 4.25f};
    Floats y;
    for (float v : x) y.push_back(static_cast<float>(quadratic(v)));
    const int n = static_cast<int>(x.size());
    // Tries each range of available points with each integral inside it, so odd and even numbers
    // of intervals occur, with neighbours on either side, both or none.
    for (int nlow = 1; nlow <= n; ++nlow)
        for (int nup = nlow; nup <= n; ++nup)
            for (int i1 = nlow; i1 <= nup; ++i1)
                for (int i2 = i1 + 1; i2 <= nup; ++i2) {
                    // With two points and no neighbour no parabola can be laid through the data,
                    // and the trapezoid is not exact for a quadratic.
                    if (i2 - i1 == 1 && nlow == i1 && nup == i2) continue;  // two points only: below
                    const double exact =
                        quadratic_integral(x[static_cast<std::size_t>(i1 - 1)], x[static_cast<std::size_t>(i2 - 1)]);
                    // The allowance grows with the integral but does not shrink to zero when the
                    // integral is close to 0.
                    EXPECT_NEAR(frame::SIMPUE(nlow, nup, i1, i2, x, y), exact, 2e-5 * (1 + std::fabs(exact)))
                        << "data " << nlow << ".." << nup << " range " << i1 << ".." << i2;
                }
}

// Simpson's rule is exact for cubics on pairs of equal intervals. Both ranges hold an even number
// of them, 8 and 4, and the step 0.25 is exact in binary. Points 3 to 7 cover 0.5 to 1.5, which
// gives 1.25.
TEST(NumutilTest, SimpsonOnAnEvenGridIsExactForCubics) {
    Floats x, y;
    for (int i = 0; i <= 8; ++i) {
        x.push_back(0.25f * static_cast<float>(i));
        y.push_back(x.back() * x.back() * x.back());
    }
    EXPECT_NEAR(frame::SIMPUE(1, 9, 1, 9, x, y), 4.0f, 1e-6f);  // the integral of x^3 from 0 to 2
    EXPECT_NEAR(frame::SIMPUE(1, 9, 3, 7, x, y), (std::pow(1.5, 4) - std::pow(0.5, 4)) / 4, 1e-6);
}

TEST(NumutilTest, SimpsonEdgeCases) {
    const Floats x{0, 1, 2}, y{5, 5, 5};
    EXPECT_EQ(frame::SIMPUE(1, 3, 2, 2, x, y), 0.0f);
    // Limits in reverse order give 0 and not the negative of the integral.
    EXPECT_EQ(frame::SIMPUE(1, 3, 3, 1, x, y), 0.0f);
    EXPECT_FLOAT_EQ(frame::SIMPUE(1, 3, 1, 3, x, y), 10.0f);
    EXPECT_EQ(frame::SIMPUE(1, 5, 1, 5, x, y), 0.0f);  // beyond the data: nothing read
    EXPECT_EQ(frame::SIMPUE(2, 3, 1, 3, x, y), 0.0f);  // before the first available point
    const Floats xr{0, 0, 1}, yr{1, 1, 1};            // a repeated abscissa
    // The first interval has zero width and must add nothing, without a division by zero; the
    // remaining one contributes 1.
    EXPECT_FLOAT_EQ(frame::SIMPUE(1, 3, 1, 3, xr, yr), 1.0f);
}

// The 6 is the unit for the error text. For 3x + 1 up to 2.5 the rule is exact on the uneven
// points: 1.5 * 6.25 + 2.5 = 11.875.
TEST(NumutilTest, TrapezoidalRule) {
    float r = -1;
    frame::TRAPZ(3, Floats{0, 1, 2}, Floats{0, 1, 2}, 6, r);
    EXPECT_FLOAT_EQ(r, 2.0f);
    const Floats x{0.0f, 0.3f, 1.1f, 2.5f};
    Floats y;
    for (float v : x) y.push_back(3 * v + 1);
    frame::TRAPZ(4, x, y, 6, r);
    EXPECT_FLOAT_EQ(r, 11.875f);
    frame::TRAPZ(2, Floats{1, 3}, Floats{2, 4}, 6, r);
    EXPECT_FLOAT_EQ(r, 6.0f);
}

// Runs in the child process. The file is opened here because the unit must be connected in the
// process that writes the error text.
void trapz_of_one_point(const std::string& file) {
    plat::fio::OpenSpec spec;
    spec.unit = kUnit;
    spec.file = file;
    spec.status = "REPLACE";
    EXPECT_EQ(plat::fio::open(spec), 0);
    float r = 0;
    frame::TRAPZ(1, Floats{1}, Floats{1}, kUnit, r);
}

TEST(NumutilDeathTest, TrapezoidalRuleWithOnePointEndsTheRunWithCode1) {
    const std::string dir = frame_test::scratch_dir();
    const std::string file = dir + "/trapz.txt";
    // The child has ended before the file is read, so the comparison sees the finished output.
    EXPECT_EXIT(trapz_of_one_point(file), ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(frame_test::read_lines(file), (Lines{"     **** ERROR TERMINATION IN TRAPZ ROUTINE ****",
                                                   "     NUMBER OF INTEGRATION POINTS IS     1"}));
}

}  // namespace

}  // namespace test_numutil
