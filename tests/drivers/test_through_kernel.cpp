// The plot-file drivers driven by the graphics kernel itself: the drivers
// are entered in the device table, a plot file is opened through OPNPLF and
// NITOPT, and a picture drawn with the library's public routines reaches
// each file; the files then open in their real readers.
#include <gtest/gtest.h>

#include <unistd.h>

#include "drivers/register.hpp"
#include "feed.hpp"
#include "graphics/kernel/devices.hpp"
#include "graphics/kernel/output.hpp"
#include "graphics/kernel/pictures.hpp"

using namespace drvtest;

namespace {

/// Draws one picture on device CODE (+ 100 x 1) into the file NAME.
void draw_through_kernel(int code, const std::string& name, std::vector<int> more_options = {})
{
    drivers::register_plot_drivers();
    std::vector<std::int32_t> opt{code == 13 ? 13 : graphics::OPNPLF(code, name)};
    ASSERT_TRUE(code == 13 || opt[0] > 2) << name;
    opt.insert(opt.end(), more_options.begin(), more_options.end());
    graphics::NITOPT(opt, static_cast<int>(opt.size()));
    graphics::NITDEV(code + 100);
    graphics::BGNPIC(1);
    const float w[4] = {0.0f, 100.0f, 0.0f, 100.0f};
    graphics::WINDW(w);
    graphics::LINE(10.0f, 10.0f, 0);
    graphics::LINE(90.0f, 10.0f, 1);
    graphics::LINE(90.0f, 90.0f, 1);
    graphics::LINE(10.0f, 10.0f, 1);
    graphics::COTIND(2);
    const float px[4] = {20.0f, 40.0f, 40.0f, 20.0f}, py[4] = {60.0f, 60.0f, 80.0f, 80.0f};
    graphics::POLY(px, py, 4, 1);
    graphics::MSIZE(0.02f);
    graphics::LINE(50.0f, 30.0f, 0);
    graphics::MARKER(3);
    graphics::CSIZES(0.02f, 0.03f);
    graphics::LINE(15.0f, 40.0f, 0);
    graphics::CHARC("Line tension");
    graphics::ENDPIC();
    (void)graphics::RLSDEV(code + 100);
}

struct KernelTest : ::testing::Test {
    void SetUp() override
    {
        const auto dir = testsupport::fresh_test_dir(TEST_SCRATCH_DIR);
        ASSERT_EQ(chdir(dir.c_str()), 0);
    }
};

TEST_F(KernelTest, PostScriptThroughTheKernelRendersInGhostscript)
{
    if (std::string(GS_EXECUTABLE).empty()) GTEST_SKIP();
    draw_through_kernel(90, "k.ps");
    const auto text = testsupport::read_file("k.ps");
    EXPECT_NE(text.find("%%Trailer"), std::string::npos);
    EXPECT_NE(text.find("DrS"), std::string::npos);
    std::string out;
    EXPECT_EQ(run(std::string(GS_EXECUTABLE) + " -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage k.ps", &out), 0) << out;
    EXPECT_EQ(out.find("Error"), std::string::npos) << out;
}

TEST_F(KernelTest, SvgThroughTheKernelIsWellFormed)
{
    if (std::string(XMLLINT_EXECUTABLE).empty()) GTEST_SKIP();
    draw_through_kernel(95, "k.svg");
    std::string out;
    EXPECT_EQ(run(std::string(XMLLINT_EXECUTABLE) + " --noout k.svg", &out), 0) << out;
    EXPECT_NE(testsupport::read_file("k.svg").find("<path"), std::string::npos);
}

TEST_F(KernelTest, HpglTwoThroughTheKernelRendersInHp2xx)
{
    if (std::string(HP2XX_EXECUTABLE).empty()) GTEST_SKIP();
    draw_through_kernel(93, "k.hp2", {0, 1});
    std::string out;
    EXPECT_EQ(run(std::string(HP2XX_EXECUTABLE) + " -q -m png -f k.png k.hp2", &out), 0) << out;
    EXPECT_TRUE(fs::exists("k.png"));
}

TEST_F(KernelTest, CgmThroughTheKernelEndsItsMetafile)
{
    draw_through_kernel(35, "k.cgm");
    const auto text = testsupport::read_file("k.cgm");
    ASSERT_GT(text.size(), 300u);
    EXPECT_EQ(text.substr(text.size() - 3), "\x30\x21\x0a");
}

TEST_F(KernelTest, DeviceFilledRectangleKeepsAllFourCorners)
{
    // The kernel sends a device fill as a move to the first vertex and draws
    // to the others and back to the first; the SVG driver starts its path at
    // the second vertex.  The rectangle 20..40 x 60..80 of a 0..100 window on
    // the 8191-unit drawing has its corners at 1638 and 3276 (y downwards).
    draw_through_kernel(95, "rect.svg");
    const auto text = testsupport::read_file("rect.svg");
    const auto at = text.find("<path fill=\"#ff0000\"");
    ASSERT_NE(at, std::string::npos) << text;
    const auto d = text.find("d=\"", at);
    ASSERT_NE(d, std::string::npos);
    EXPECT_EQ(text.substr(d + 3, 30).substr(0, text.substr(d + 3, 30).find_first_of("\"\n")), "M3276 3276v-1638h-1638v1638");
}

}  // namespace
