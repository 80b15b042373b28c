// Pictures, windows, viewports, transformations and the polyline pipeline
// with clipping: order streams of known call sequences against values worked
// out here.
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/kernel/devices.hpp"
#include "graphics/kernel/kstate.hpp"
#include "graphics/kernel/matrix.hpp"
#include "graphics/kernel/output.hpp"
#include "graphics/kernel/pictures.hpp"
#include "tests/support/graphics_fixture.hpp"

namespace test_pictures {

using namespace graphics;
using namespace graphics_test;
using ::testing::ExitedWithCode;

using Pictures = GraphicsTest;

namespace {

// Drives the kernel through short call sequences and compares what comes out with hand-worked
// numbers. Most tests open the recorder, set up a picture, clear its log and then read the orders
// back, either as raw words or as positions with a subcode, where 1 is a move and 3 a draw. Others
// query the kernel state or call the conversions directly. The matrix test at the end needs no
// device, since it works on plain arrays of 16 floats.
void expect_pos(const Pos& p, int sub, float x, float y) {
    EXPECT_EQ(p.sub, sub);
    EXPECT_NEAR(p.x, x, 1e-5f);
    EXPECT_NEAR(p.y, y, 1e-5f);
}

// Recorder open, window 0..10 x 0..10, clipping on, picture 1 begun, log cleared.
void clipped_picture(bool clip = true) {
    open_recorder();
    const float w[4] = {0, 10, 0, 10};
    WINDW(w);
    CLICTL(clip ? 1 : 0);
    BGNPIC(1);
    // Cleared last, so the orders sent at the picture start do not enter the counts and indices
    // the tests check.
    REC.log.clear();
}

}  // namespace

TEST_F(Pictures, BeginPictureSendsViewportWindowPictureControlAndNumber) {
    open_recorder();
    const float v[4] = {0.1f, 0.9f, 0.2f, 0.8f};
    VPORT(v);
    const float w[4] = {0, 100, 0, 50};
    WINDW(w);
    BGNPIC(5);
    ASSERT_EQ(REC.log.size(), 4u);
    const auto& vp = REC.log[0].words;
    // An order's first word packs the operation in its low 4 bits, a subcode in the next 4 and,
    // from bit 8 up, here the number of data words that follow: operation 4, subcode 9, six words.
    EXPECT_EQ(vp[0], 4 + 16 * 9 + 256 * 6);
    // Extent and centre alternate for x, y and z: 0.1 to 0.9 gives 0.8 and 0.5, 0.2 to 0.8 gives
    // 0.6 and 0.5. The z pair was never set here and describes the range 0 to 1.
    const float vw[6] = {0.8f, 0.5f, 0.6f, 0.5f, 1.0f, 0.5f};
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(real_of(vp[static_cast<std::size_t>(k + 1)]), vw[k], 1e-6f);
    const auto& wn = REC.log[1].words;
    EXPECT_EQ(wn[0], 4 + 16 * 11 + 256 * 6);
    const float ww[6] = {100, 50, 50, 25, 1, 0.5f};
    for (int k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(real_of(wn[static_cast<std::size_t>(k + 1)]), ww[k]);
    EXPECT_EQ(REC.log[2].request, RQ_PICTURE);
    EXPECT_EQ(REC.log[3].words, (std::vector<std::int32_t>{10 + 16 * 5}));
    // Characters scaled to the window: 1/80 and 1/40 of its extents.
    std::int32_t id[1];
    float r[2];
    DATCHR(id, 0, r, 2);
    EXPECT_FLOAT_EQ(r[0], 1.25f);
    EXPECT_FLOAT_EQ(r[1], 1.25f);
    ENDPIC();
    // The same operation 10 that carried picture number 5 at the start closes the picture with a
    // number field of zero.
    EXPECT_EQ(REC.orders().back(), (std::vector<std::int32_t>{10}));
}

TEST_F(Pictures, WindowWithAnEmptyAxisStopsAtThatAxis) {
    open_recorder();
    const float w[4] = {0, 100, 5, 5};
    WINDW(w);
    EXPECT_EQ(reports(), 1);
    EXPECT_EQ(printed()[0], report_line("**DRAK ERROR", 15));
    EXPECT_EQ(printed()[5], report_line("* VALUE", 3));
    // The x axis was stored before the y axis was refused, so a failed call leaves a mixed window:
    // the new x extent and the former y extent of 1.
    EXPECT_FLOAT_EQ(KSTATE.WEXT(1), 100.0f);
    EXPECT_FLOAT_EQ(KSTATE.WEXT(2), 1.0f);
    CSIZES(0.5f, 0.7f);
    // Without the CSIZES call this window would give a first size of 20 / 80 = 0.25, so the 0.5
    // checked below shows that the explicit size wins.
    const float w2[4] = {0, 20, 0, 20};
    WINDW(w2);
    std::int32_t id[1];
    float r[2];
    DATCHR(id, 0, r, 2);
    EXPECT_FLOAT_EQ(r[0], 0.5f);   // set by CSIZES: the window leaves it
}

TEST_F(Pictures, CompositionOrderFollowsTheTransformationMode) {
    struct Case { int mode; float xw, yw; };
    // User point (1, 0): mode 0 applies the later call first, rotating to (0, 1) and then shifting
    // to (1, 1). Mode 1 applies the calls in the order given, shifting to (2, 0) and then rotating
    // to (0, 2).
    for (const Case c : {Case{0, 1.0f, 1.0f}, Case{1, 0.0f, 2.0f}}) {
        (void)DRAK();
        MODTRN(c.mode);
        XLAT(1, 0);
        ROTAD(90, 3);
        float x = 0, y = 0, z = 0;
        USRWIN(1, 0, 0, x, y, z);
        EXPECT_NEAR(x, c.xw, 1e-5f) << c.mode;
        EXPECT_NEAR(y, c.yw, 1e-5f) << c.mode;
        // And back again through the inverse.
        float xu = 0, yu = 0, zu = 0;
        WINUSR(1, x, y, z, xu, yu, zu);
        EXPECT_NEAR(xu, 1.0f, 1e-5f);
        EXPECT_NEAR(yu, 0.0f, 1e-5f);
    }
}

TEST_F(Pictures, TransformedLinesReachTheDeviceInWindowCoordinates) {
    clipped_picture(false);
    XLAT(1, 2);
    ROTAD(90, 3);   // user (x, y) -> window (1 - y, 2 + x)
    LINE(1, 0, 0);
    LINE(3, 1, 1);
    // The step is relative in user space: (3, 1) plus (0, 1) is (3, 2), which maps to (-1, 5).
    // That lies outside the window and still arrives because clipping is off.
    LINER(0, 1, 1);
    const auto p = positions();
    ASSERT_EQ(p.size(), 3u);
    expect_pos(p[0], 1, 1, 3);
    expect_pos(p[1], 3, 0, 5);
    expect_pos(p[2], 3, -1, 5);
}

TEST_F(Pictures, NdcConversionsInvertEachOther) {
    (void)DRAK();
    const float v[4] = {0.1f, 0.9f, 0.2f, 0.6f};
    VPORT(v);
    const float w[4] = {-50, 150, 10, 30};
    WINDW(w);
    float xn, yn, zn;
    // The window centre must land on the viewport centre; the second call takes the right and
    // bottom edges, so a swapped or flipped axis would show.
    WINNDC(50, 20, 0.5f, xn, yn, zn);
    EXPECT_NEAR(xn, 0.5f, 1e-6f);
    EXPECT_NEAR(yn, 0.4f, 1e-6f);
    WINNDC(150, 10, 0.5f, xn, yn, zn);
    EXPECT_NEAR(xn, 0.9f, 1e-6f);
    EXPECT_NEAR(yn, 0.2f, 1e-6f);
    float xw, yw, zw;
    // 0.3 is a quarter of the way from 0.1 to 0.9, so x = -50 + 0.25 * 200 = 0; 0.55 is 0.875 of
    // the way from 0.2 to 0.6, so y = 10 + 0.875 * 20 = 27.5.
    NDCWIN(0.3f, 0.55f, 0.5f, xw, yw, zw);
    EXPECT_NEAR(xw, 0.0f, 1e-4f);
    EXPECT_NEAR(yw, 27.5f, 1e-4f);
}

TEST_F(Pictures, WindowToUserWithASingularMatrixEndsTheRun) {
    auto singular = [] {
        (void)DRAK();
        // The second group of four is twice the first, so x and y fall onto one line and no
        // inverse exists.
        const std::array<float, 16> t{1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        COMP(t);
        float x, y, z;
        WINUSR(1, 1, 1, 0, x, y, z);
    };
    // The death test runs the lambda in a child process, so the exit does not end the remaining
    // tests.
    EXPECT_EXIT(singular(), ExitedWithCode(1), "");
}

TEST_F(Pictures, ConnectedPolylineInsideTheWindowCostsOneMove) {
    clipped_picture();
    LINE(1, 1, 0);
    LINE(2, 2, 1);
    LINE(3, 1, 1);
    LINE(4, 4, 1);
    auto o = REC.orders();
    ASSERT_EQ(o.size(), 4u);   // no line-style order: style 1 is current
    const auto p = positions();
    expect_pos(p[0], 1, 1, 1);
    expect_pos(p[1], 3, 2, 2);
    expect_pos(p[3], 3, 4, 4);
    REC.log.clear();
    // Going back to (1, 1) breaks the chain, so one new move is sent with the draw; the line style
    // is still current and is not repeated.
    LINE(1, 1, 0);
    LINE(2, 2, 1);
    EXPECT_EQ(REC.orders().size(), 2u);
    // A pen change: one style order just before the draw, no extra move.
    REC.log.clear();
    LINE(3, 3, 3);
    o = REC.orders();
    ASSERT_EQ(o.size(), 2u);
    EXPECT_EQ(o[0], (std::vector<std::int32_t>{8 + 16 + 256 * 3}));
    EXPECT_EQ(o[1][0], 53);
}

TEST_F(Pictures, SegmentsLeavingAndEnteringTheWindowAreCutAtItsEdges) {
    clipped_picture();
    LINE(5, 5, 0);
    LINE(15, 5, 1);    // leaves through x = 10
    LINE(15, 8, 1);    // wholly outside: nothing
    // The start must be the remembered unclipped point (15, 8), not the last position sent, (10,
    // 5), or the re-entry would be cut in the wrong place.
    LINE(5, 8, 1);     // comes back: move to its clipped start
    const auto p = positions();
    ASSERT_EQ(p.size(), 4u);
    expect_pos(p[0], 1, 5, 5);
    expect_pos(p[1], 3, 10, 5);
    expect_pos(p[2], 1, 10, 8);
    expect_pos(p[3], 3, 5, 8);
    REC.log.clear();
    // From the corner region: the first cut (y = 10) leaves the start at
    // x < 0, a second pass cuts it at x = 0:
    // t = 2/7 gives x = -5 + 20/7; then y = 10 - 5 (0 - x)/(5 - x).
    LINE(-5, 12, 0);
    LINE(5, 5, 1);
    const float x1 = -5.0f + 2.0f / 7.0f * 10.0f;
    const float y2 = 10.0f + (x1 / (x1 - 5.0f)) * (5.0f - 10.0f);
    const auto q = positions();
    ASSERT_EQ(q.size(), 2u);
    expect_pos(q[0], 1, 0, y2);
    expect_pos(q[1], 3, 5, 5);
    // Cross-check on the unclipped line: x = 0 is half-way from -5 to 5, so y = 12 - 7 / 2 = 8.5,
    // and cutting in two passes must not shift the result.
    EXPECT_NEAR(y2, 8.5f, 1e-5f);
}

TEST_F(Pictures, WithoutClippingPointsOutsideGoToTheDeviceUnchanged) {
    clipped_picture(false);
    LINE(-5, -5, 0);
    LINE(15, 15, 1);
    LINE(20, 0, 1);
    const auto p = positions();
    ASSERT_EQ(p.size(), 3u);
    expect_pos(p[0], 1, -5, -5);
    expect_pos(p[1], 3, 15, 15);
    expect_pos(p[2], 3, 20, 0);
}

TEST_F(Pictures, MarkersSendSizeOnceMoveWhenNeededAndNothingOutside) {
    clipped_picture();
    MSIZE(0.02f);
    LINE(3, 3, 0);
    MARKER(4);
    MARKER(4);
    auto o = REC.orders();
    // Size, move, marker, marker: the second marker finds both size and position already current
    // and costs a single order.
    ASSERT_EQ(o.size(), 4u);
    EXPECT_EQ(o[0][0], 4 + 16 * 6 + 256);
    EXPECT_FLOAT_EQ(real_of(o[0][1]), 0.02f);
    EXPECT_EQ(o[1][0], 21);
    EXPECT_EQ(o[2], (std::vector<std::int32_t>{8 + 256 * 4}));
    EXPECT_EQ(o[3], (std::vector<std::int32_t>{8 + 256 * 4}));
    REC.log.clear();
    // The pen-up move outside the window sends nothing by itself, and the marker is dropped
    // together with its pending move.
    LINE(20, 20, 0);
    MARKER(1);
    EXPECT_TRUE(REC.orders().empty());
    MSIZE(-1.0f);   // severity 2: reported, size kept
    float s = 0;
    DATMAR(s);
    EXPECT_FLOAT_EQ(s, 0.02f);
    EXPECT_EQ(reports(), 1);
}

TEST_F(Pictures, ColourIndexOnADeviceWithoutColourTableUsesTheSlotsCodes) {
    open_recorder(4, 0, 0);
    BGNPIC(1);
    // Colour index 1 has code 0 (white): nothing sent at the picture start.
    REC.log.clear();
    COTIND(2);
    COTIND(9);   // 8 or more: colour 1
    const float r[1] = {1.0f}, g[1] = {0.5f}, b[1] = {0.0f};
    COTRGB(3, r, g, b, 1);   // entry 0 becomes orange (50)
    // Selected after the redefinition on purpose: COTRGB sends no order here, so the new code
    // reaches the device only through this selection, the third order.
    COTIND(0);
    const auto o = REC.orders();
    ASSERT_EQ(o.size(), 3u);
    EXPECT_EQ(o[0][0], 8 + 48 + 256 * 60);
    EXPECT_EQ(o[1][0], 8 + 48 + 256 * 0);
    EXPECT_EQ(o[2][0], 8 + 48 + 256 * 50);
}

TEST_F(Pictures, ColourDefinitionsGoOutInOrdersOf39Colours) {
    open_recorder();
    BGNPIC(1);
    REC.log.clear();
    std::vector<float> r(40, 0.5f), g(40, 1.0f), b(40, 0.0f);
    COTRGB(10, r, g, b, 40);
    const auto o = REC.orders();
    ASSERT_EQ(o.size(), 2u);
    // The length counts the start index plus three components per colour: 1 + 39 * 3 = 118. The
    // fortieth colour goes alone with length 1 + 3 = 4 and start index 10 + 39 = 49.
    EXPECT_EQ(o[0][0], 11 + 16 + 256 * 118);
    EXPECT_EQ(o[0][1], 10);
    // Components are scaled to 0..255 and cut, not rounded: 0.5 * 255 = 127.5 gives 127.
    EXPECT_EQ(o[0][2], 127);
    EXPECT_EQ(o[0][3], 255);
    EXPECT_EQ(o[1][0], 11 + 16 + 256 * 4);
    EXPECT_EQ(o[1][1], 49);
}

TEST(Matrices, InversionProductAndPoint) {
    std::array<float, 16> id{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    bool singular = true;
    auto a = id;
    MATINV(a, singular);
    EXPECT_FALSE(singular);
    EXPECT_EQ(a, id);
    // A general matrix: A inv(A) = I.
    const std::array<float, 16> m{2, 1, 0, 0, -1, 3, 0.5f, 0, 0, 2, 4, 0, 7, -3, 2, 1};
    // MATINV overwrites its argument, so it works on a copy and m stays available for the product.
    auto inv = m;
    MATINV(inv, singular);
    EXPECT_FALSE(singular);
    std::array<float, 16> prod{};
    MATMUL(m, inv, prod);
    for (int k = 0; k < 16; ++k) EXPECT_NEAR(prod[static_cast<std::size_t>(k)], id[static_cast<std::size_t>(k)], 1e-5f) << k;
    // One tiny diagonal entry is scaled up before the pivots are tested.
    std::array<float, 16> d = id;
    d[5] = 1e-7f;
    MATINV(d, singular);
    EXPECT_FALSE(singular);
    // Neighbouring floats near 1e7 are 1 apart, so this tolerance allows about one step of
    // rounding.
    EXPECT_NEAR(d[5], 1e7f, 1.0f);
    // Two equal columns, or a zero row: singular.
    std::array<float, 16> e{1, 2, 3, 4, 1, 2, 3, 4, 0, 1, 0, 0, 0, 0, 0, 1};
    MATINV(e, singular);
    EXPECT_TRUE(singular);
    std::array<float, 16> z{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    MATINV(z, singular);
    EXPECT_TRUE(singular);
    // A displacement picks up no translation.
    std::array<float, 4> p{1, 2, 0, 0}, q{};
    VECMAT(p, m, q);
    // Each group of four in m is a column, so q[0] takes m[0] and m[4]. The translation 7 in m[12]
    // is multiplied by the zero fourth component of p; with a 1 there the result would be 7
    // instead of 0.
    EXPECT_FLOAT_EQ(q[0], 2 * 1 + (-1) * 2);
    EXPECT_FLOAT_EQ(q[3], 0.0f);
}

}  // namespace test_pictures
