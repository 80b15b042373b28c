// The plan view and the elevation of the example spread (examples/INFILE.DAT:
// 12 lines, anchors about 1760 m from the fairleads in 300 m of water), drawn
// through the whole dialogue into an SVG and a PostScript plot file.  The
// files are read back by rsvg-convert and Ghostscript; the SVG's drawn
// vertices are checked against the anchors of the data mapped through the
// page that the frame fits on the device and the plot limits given, and
// Ghostscript's bounding box against the frame's page.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "dialogue/ask.hpp"
#include "dialogue/vornpar.hpp"
#include "drivers/register.hpp"
#include "frame/prtcom.hpp"
#include "graphics/devices/devices.hpp"
#include "graphics/kernel/devices.hpp"
#include "graphics/kernel/kstate.hpp"
#include "graphics/kernel/output.hpp"
#include "linestatics/characteristic/inimoor.hpp"
#include "platform/fio.hpp"
#include "presentation/draw_system.hpp"
#include "presentation/plotframe.hpp"
#include "model/moorsys.hpp"
#include "model/run.hpp"
#include "system/rmoor.hpp"
#include "tests/support/scratch_dialogue.hpp"

namespace {

namespace fs = std::filesystem;
using testsupport::read_file;

int run(const std::string& command, std::string* out = nullptr) {
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (p == nullptr) return -1;
    std::string text;
    char buf[4096];
    std::size_t n = 0;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
    const int st = pclose(p);
    if (out != nullptr) *out = text;
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// Every vertex of the paths of picture N of an SVG file written by the
// plot-file driver (absolute M, relative m, l, h and v).
std::vector<std::pair<double, double>> svg_vertices(const std::string& svg, int picture) {
    std::vector<std::pair<double, double>> v;
    const std::string open = "<g id=\"pic" + std::to_string(picture) + "\"";
    std::size_t g = svg.find(open);
    if (g == std::string::npos) return v;
    const std::size_t end = svg.find("</g>", g);
    static const std::regex path(" d=\"([^\"]*)\"");
    const std::string body = svg.substr(g, end - g);
    for (std::sregex_iterator it(body.begin(), body.end(), path), e; it != e; ++it) {
        std::istringstream in((*it)[1].str());
        double x = 0, y = 0;
        char cmd = 'M';
        while (in >> std::ws && in.peek() != EOF) {
            if (std::isalpha(in.peek())) in >> cmd;
            double a = 0, b = 0;
            switch (cmd) {
                case 'M': in >> x >> y; break;
                case 'm': case 'l': in >> a >> b; x += a; y += b; break;
                case 'h': in >> a; x += a; break;
                case 'v': in >> a; y += a; break;
                default: return v;
            }
            if (!in) return v;
            v.emplace_back(x, y);
        }
    }
    return v;
}

class SpreadPlots : public testsupport::ScratchDialogueTest {
protected:
    void SetUp() override {
        ScratchDialogueTest::SetUp();
        model::reset();
        testsupport::write_file(dir_ / "INFILE.DAT", read_file(fs::path(DORVAK_EXAMPLES_DIR) / "INFILE.DAT"));
        ASSERT_EQ(plat::fio::open({.unit = 10, .file = "INFILE.DAT", .status = "OLD"}), 0);
        std::string text(80, ' ');
        float x1 = 0, x2 = 0, x3 = 0, head = 0;
        int ierr = 0;
        sysdef::RMOOR(10, 6, x1, x2, x3, head, text, ierr);
        (void)plat::fio::close(10);
        ASSERT_EQ(ierr, 0);
        model::MOOPTR();
        pos_ = {x1, x2, x3, 0.0f, 0.0f, head};
        int istat = 0;
        dialogue::UserPort user(dialogue::UserPort::PauseWords::keep);
        linestatics::INIMOOR(istat, pos_, 0, user);
        ASSERT_GE(istat, 0);
        drivers::register_plot_drivers();
        (void)graphics::DRAK();
        graphics::CFONT(2);
    }
    std::array<float, 6> pos_{};
};

// The page the frame fits on device CODE: opens it once to read its surface.
presentation::PlotPage page_of(int code, int idev, std::array<float, 4>& rdata) {
    const int fd = graphics::OPNPLF(code, "probe.tmp");
    const std::array<std::int32_t, 5> opt{fd, 0, 1, 4, 0};
    graphics::NITOPT(opt, 5);
    graphics::NITDEV(code);
    presentation::PlotPage pg;
    presentation::A4VIEW(rdata, 4, pg, idev);
    (void)graphics::RLSDEV(code);
    return pg;
}

TEST_F(SpreadPlots, PlanViewAsSvgAndPostScriptShowsTheAnchorsWhereTheLimitsPutThem) {
    // All lines, the default outline, limits of +-2200 m both ways, one plot
    // to an SVG file (device 195: file dvk000.ps) and, after new ranges, one
    // to a PostScript file (190: dvk001.ps).
    input("A\n\n-2200 2200 -2200 2200\nN\nY\n195\nY\n-2200 2200 -2200 2200\nN\nY\n190\nN\n");
    int ierr = 0;
    presentation::HORMOO(pos_, ierr);
    const std::string lis = whole_listing();
    ASSERT_EQ(ierr, 0) << lis;
    ASSERT_TRUE(fs::exists(dir_ / "dvk000.ps")) << lis;
    ASSERT_TRUE(fs::exists(dir_ / "dvk001.ps")) << lis;
    EXPECT_EQ(frame::UNITNO.plot_device(), 290);

    // The anchors of the data, where the mapping puts them in the SVG.
    std::array<float, 4> rd{};
    const presentation::PlotPage pg = page_of(95, 1, rd);
    ASSERT_EQ(pg.irot, 0);
    const std::string svg = read_file(dir_ / "dvk000.ps");
    const auto vx = svg_vertices(svg, 2);
    ASSERT_GT(vx.size(), 100u);
    const double w = rd[0], h = rd[1];
    for (int k = 1; k <= 12; ++k) {
        const int l = model::MOORSYS.iline(k);
        const double north = model::MOORSYS.x1ganc(l), east = model::MOORSYS.x2ganc(l);
        // window (0, 1, 0, 1) with the page ranges 0.1 to 0.9 on both axes
        const double u = 0.1 + 0.8 * (east + 2200.0) / 4400.0, v = 0.1 + 0.8 * (north + 2200.0) / 4400.0;
        const double xd = pg.draw[0] + u * (pg.draw[1] - pg.draw[0]), yd = pg.draw[2] + v * (pg.draw[3] - pg.draw[2]);
        const double xs = xd / w * 8191.0, ys = 8191.0 - yd / h * 8191.0;
        double best = 1e9;
        for (const auto& [x, y] : vx) best = std::min(best, std::hypot(x - xs, y - ys));
        EXPECT_LT(best, 3.0) << "anchor of line " << l << " at " << xs << ", " << ys;
    }
    if (!std::string(RSVG_EXECUTABLE).empty()) {
        std::string out;
        EXPECT_EQ(run(std::string(RSVG_EXECUTABLE) + " -o plan.png dvk000.ps", &out), 0) << out;
        EXPECT_GT(fs::file_size(dir_ / "plan.png"), 1000u);
    }

    // Ghostscript's drawn extents across the page: the title and figure
    // boxes span the page's width exactly.
    if (std::string(GS_EXECUTABLE).empty()) GTEST_SKIP() << "no Ghostscript";
    std::string out;
    ASSERT_EQ(run(std::string(GS_EXECUTABLE) + " -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox dvk001.ps", &out), 0)
        << out;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(out, m, std::regex("%%HiResBoundingBox: ([-0-9.]+) ([-0-9.]+) ([-0-9.]+) ([-0-9.]+)")))
        << out;
    std::array<float, 4> rp{};
    const presentation::PlotPage pp = page_of(90, 1, rp);
    const double x0 = std::stod(m[1]), y0 = std::stod(m[2]), x1 = std::stod(m[3]), y1 = std::stod(m[4]);
    // The title and figure boxes span the page's width W exactly: that gives
    // the points per surface unit.  Along the page's height the drawing
    // reaches from the figure box's bottom (the caption dips a little below
    // it) to the title box's top, 0.13 D below the page's top (the run
    // identification above it is blank here), D = H - W.
    const double wu = pp.draw[1] - pp.draw[0], hu = pp.run[3] - pp.fig[2], du = hu - wu;
    EXPECT_NEAR(hu / wu, 1.4142135, 1e-3);
    const double wbox = x1 - x0, hbox = y1 - y0;
    const double pts = std::min(wbox, hbox) / wu;
    const double along = std::max(wbox, hbox) / pts;
    EXPECT_GT(along, hu - 0.13 * du - 1e-3) << wbox << " x " << hbox;
    EXPECT_LT(along, hu - 0.13 * du + 0.05 * du) << wbox << " x " << hbox;
}

TEST_F(SpreadPlots, ElevationOnThePlaneOfLineOneReachesTheSeabedAtTheAnchor) {
    // Line 1 only, plane along its direction, no contour, limits 0..2000 m
    // along the plane and -320..20 m in height, one SVG plot.
    const float a = model::MOORSYS.alfa(1) * 57.295776f;
    input("1\nE\n" + plat::fio::format("(F10.4)", a) + "\n0\n0 2000 -320 20\nN\nY\n195\nN\n");
    int ierr = 0;
    presentation::VRTMOO(pos_, ierr);
    const std::string lis = whole_listing();
    ASSERT_EQ(ierr, 0) << lis;
    ASSERT_TRUE(fs::exists(dir_ / "dvk000.ps")) << lis;
    std::array<float, 4> rd{};
    const presentation::PlotPage pg = page_of(95, 1, rd);
    const auto vx = svg_vertices(read_file(dir_ / "dvk000.ps"), 2);
    // The anchor: along the plane at the projection of its position, at the
    // anchor's depth; depths from -20 to 320 over the page range 0.1..0.9.
    const double c = std::cos(model::MOORSYS.alfa(1)), s = std::sin(model::MOORSYS.alfa(1));
    const double along = model::MOORSYS.x1ganc(1) * c + model::MOORSYS.x2ganc(1) * s;
    const double depth = model::MOORSYS.x3ganc(model::MOORSYS.lichar(1));
    const double u = 0.1 + 0.8 * along / 2000.0, v = 0.1 + 0.8 * (depth + 20.0) / 340.0;
    const double xs = (pg.draw[0] + u * (pg.draw[1] - pg.draw[0])) / rd[0] * 8191.0;
    const double ys = 8191.0 - (pg.draw[2] + v * (pg.draw[3] - pg.draw[2])) / rd[1] * 8191.0;
    double best = 1e9;
    for (const auto& [x, y] : vx) best = std::min(best, std::hypot(x - xs, y - ys));
    EXPECT_LT(best, 3.0) << xs << ", " << ys;
}

}  // namespace
