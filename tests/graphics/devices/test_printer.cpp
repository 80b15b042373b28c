// The printer device with a private print service: a two-page plot becomes
// two print jobs whose PDF pages pdfinfo and pdftoppm check; without a print
// service the open fails with error 234, and a page whose job cannot be
// created does not pass for printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/devices/devices.hpp"
#include "graphics/kernel/devices.hpp"
#include "graphics/kernel/kstate.hpp"
#include "graphics/kernel/ordblk.hpp"
#include "graphics/kernel/output.hpp"
#include "graphics/kernel/pictures.hpp"
#include "tests/graphics/devices/cupsserver.hpp"

namespace {

namespace fs = std::filesystem;

fs::path scratch(const std::string& name) {
    const fs::path p = fs::path(TEST_SCRATCH_DIR) / name;
    fs::create_directories(p);
    return p;
}

// A grey image of the PDF page at 10 dots per inch: width, height, pixels.
struct Gray {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    [[nodiscard]] int at(int x, int y) const { return px[static_cast<std::size_t>(y * w + x)]; }
};
Gray render(const fs::path& pdf, const fs::path& dir) {
    Gray g;
    const fs::path base = dir / "page";
    if (std::system(("timeout 120 pdftoppm -r 10 -gray -singlefile " + pdf.string() + " " + base.string()).c_str()) != 0)
        return g;
    std::ifstream in(base.string() + ".pgm", std::ios::binary);
    std::string magic;
    int maxv = 0;
    in >> magic >> g.w >> g.h >> maxv;
    in.get();
    g.px.resize(static_cast<std::size_t>(g.w * g.h));
    in.read(reinterpret_cast<char*>(g.px.data()), static_cast<std::streamsize>(g.px.size()));
    return g;
}

// A filled square of the unit square's S x S dots (S the page's width less
// its margins) from LO to HI in both directions.
void square(float lo, float hi) {
    const float x[4] = {lo, hi, hi, lo}, y[4] = {lo, lo, hi, hi};
    graphics::POLY(x, y, 4, 1);
}

TEST(Printer, TwoPagesAreTwoJobsOfOnePdfPageEach) {
    const fs::path dir = scratch("TwoPages");
    CupsServer cups(dir / "cups");
    if (!cups.ok()) GTEST_SKIP() << cups.reason();
    devices::register_devices();
    ASSERT_TRUE(graphics::DRAK());
    graphics::NITDEV(6);
    graphics::BGNPIC(1);
    square(0.1f, 0.4f);   // page 1: lower left
    graphics::ENDPIC();
    graphics::CLRDEV(6, 0);   // the page goes as a job of its own
    graphics::BGNPIC(2);
    square(0.6f, 0.9f);   // page 2: further up and right
    graphics::ENDPIC();
    (void)graphics::RLSDEV(6);
    const std::vector<std::string> docs = cups.wait_documents(2);
    ASSERT_EQ(docs.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        std::ofstream(dir / ("page" + std::to_string(k + 1) + ".pdf"), std::ios::binary) << docs[static_cast<std::size_t>(k)];
    }

    for (const char* name : {"page1.pdf", "page2.pdf"}) {
        const std::string info = CupsServer::output_of("pdfinfo " + (dir / name).string());
        std::istringstream lines(info);
        std::string line;
        int pages = -1;
        while (std::getline(lines, line))
            if (line.rfind("Pages:", 0) == 0) pages = std::stoi(line.substr(6));
        EXPECT_EQ(pages, 1) << info;
        EXPECT_NE(info.find("595.2"), std::string::npos) << info;   // A4 width in points
        EXPECT_NE(info.find("841.8"), std::string::npos) << info;
    }
    // At 10 dots per inch the page is 83 x 117; the unit square's side is the
    // width less 2 mm, from 1 mm inside the bottom-left corner.
    const Gray p1 = render(dir / "page1.pdf", dir), p2 = render(dir / "page2.pdf", dir);
    ASSERT_GT(p1.w, 0);
    ASSERT_GT(p2.w, 0);
    const double side = (210.0 - 2.0) / 25.4 * 10.0, left = 1.0 / 25.4 * 10.0;
    auto px = [&](double u) { return static_cast<int>(left + u * side); };
    auto py = [&](const Gray& g, double u) { return g.h - 1 - static_cast<int>(left + u * side); };
    EXPECT_LT(p1.at(px(0.25), py(p1, 0.25)), 64);    // inside square 1: dark
    EXPECT_GT(p1.at(px(0.75), py(p1, 0.75)), 192);   // where square 2 will be: white
    EXPECT_LT(p2.at(px(0.75), py(p2, 0.75)), 64);
    EXPECT_GT(p2.at(px(0.25), py(p2, 0.25)), 192);
}

TEST(Printer, NoPrintServiceFailsTheOpenWithError234) {
    // A port where nothing listens.
    const char* old = std::getenv("CUPS_SERVER");
    const std::string saved = old != nullptr ? old : "";
    setenv("CUPS_SERVER", "127.0.0.1:9", 1);
    graphics::ORDBLK.ORDER = 64 + graphics::RQ_OPEN;
    devices::WPRDRV(graphics::DRV_REQ);
    graphics::ORDBLK.ORDER = 64 + graphics::RQ_ERROR;
    graphics::ORDBLK.INST(1) = 0;
    devices::WPRDRV(graphics::DRV_REQ);
    EXPECT_EQ(graphics::ORDBLK.INST(1), 234);
    if (saved.empty()) {
        unsetenv("CUPS_SERVER");
    } else {
        setenv("CUPS_SERVER", saved.c_str(), 1);
    }
}

}  // namespace

namespace {

TEST(Printer, APageThePrinterRefusesIsReportedNotPassedOff) {
    const fs::path dir = scratch("Refused");
    CupsServer cups(dir / "cups");
    if (!cups.ok()) GTEST_SKIP() << cups.reason();
    devices::register_devices();
    ASSERT_TRUE(graphics::DRAK());
    graphics::NITDEV(6);
    // The queue stops taking jobs after the open.
    ASSERT_TRUE(CupsServer::run("cupsreject -h " + cups.server() + " drakq"));
    graphics::BGNPIC(1);
    square(0.1f, 0.4f);
    graphics::ENDPIC();
    testing::internal::CaptureStderr();
    graphics::CLRDEV(6, 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("DRAK Printer: no print job could be created on printer drakq"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
    graphics::ORDBLK.ORDER = 64 + graphics::RQ_ERROR;
    devices::WPRDRV(graphics::DRV_REQ);
    EXPECT_EQ(graphics::ORDBLK.INST(1), 234);
    (void)graphics::RLSDEV(6);
    ASSERT_TRUE(cups.wait_idle());
    EXPECT_TRUE(cups.documents().empty());
}

}  // namespace

namespace {

TEST(Printer, ALandscapePlotOnPortraitPaperIsTurnedClockwise) {
    const fs::path dir = scratch("Landscape");
    CupsServer cups(dir / "cups");
    if (!cups.ok()) GTEST_SKIP() << cups.reason();
    devices::register_devices();
    ASSERT_TRUE(graphics::DRAK());
    // Option 9: orientation request 2 (landscape).
    const std::int32_t io[9] = {0, 0, 0, 0, 0, 0, 0, 0, 2};
    graphics::DEVOPT(io, 9, {}, 0, {}, 0);
    graphics::NITDEV(6);
    graphics::BGNPIC(1);
    square(0.1f, 0.4f);   // the plot's lower left
    graphics::ENDPIC();
    (void)graphics::RLSDEV(6);
    const std::vector<std::string> docs = cups.wait_documents(1);
    ASSERT_EQ(docs.size(), 1u);
    std::ofstream(dir / "turned.pdf", std::ios::binary) << docs[0];
    const Gray g = render(dir / "turned.pdf", dir);
    ASSERT_GT(g.w, 0);
    EXPECT_LT(g.w, g.h);   // the paper stays portrait
    // Turned clockwise, the plot's x runs down the page from the top left
    // and its y runs right: its lower left lies at the page's top left.  The
    // unit square's side is the paper's width less the margins.
    const double side = (210.0 - 2.0) / 25.4 * 10.0, edge = 1.0 / 25.4 * 10.0;
    const int at = static_cast<int>(edge + 0.25 * side);
    EXPECT_LT(g.at(at, at), 64);                      // top left: the square
    EXPECT_GT(g.at(at, g.h - 1 - at), 192);           // bottom left: where portrait would put it
}

}  // namespace
