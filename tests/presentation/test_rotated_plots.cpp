// Every kind of plot drawn on a turned page (a negative plotting device) is
// the upright page turned by a quarter turn, never mirrored.  Two whole runs
// draw the nine kinds (plan view, elevation, restoring force and moment, the
// transient track, time series and line tension, the line characteristic
// and the line profile) to SVG files, upright (95) and turned (-95):
// - the closed strokes of the characters (the loops of "0", "6", "D", "e",
//   "p" ...) keep their sense of turning on a turned page, and a mirrored
//   text turns them the other way: the counts of loops of each sense must
//   be those of the upright page, every axis text included;
// - rendered by rsvg-convert, the turned page turned back is the upright
//   page pixel for pixel (but for a few pixels of rounding), except the time
//   series, whose turned page sets its three strips side by side.
// A PostScript plot file's bounding box is where Ghostscript finds the ink,
// upright and turned alike: the plot file device draws on A4 paper whose
// plot area lies across it, so that the turned page (the default -2190)
// stands upright on the paper and the upright page lies on its side.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cairo.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "tests/app/run_fixture.hpp"

namespace {

using namespace apptest;

// The answers that draw the nine kinds, each to plot file 21 + k with the
// device code 95 of SIGN: the example spread read with its vessel data, the
// plan view and elevation, restoring force and moment, a transient of 20 s
// with its track, time series and the tension of line 1, and line 1's
// characteristic and profile.
std::string all_kinds(const std::string& sign) {
    auto dev = [&](int file) { return sign + std::to_string(file) + "95\n"; };
    return "N\n3\nREPORT.DAT\nN\nturned pages\n \n"
           "READ SYSTEM\nMOORING SYSTEM\n\n\nMASS\nvessel.out\n\n"
           "CURRENT AND DAMPING COEFFICIENTS\nvessel.kvt\n\n\nReturn\n"
           "PRINT/DRAW/STORE SYSTEM\n"
           "DRAW HORIZONTAL PROJECTION OF VESSEL\nA\n\n-2200 2200 -2200 2200\nN\nY\n" + dev(21) + "N\n" +
           "DRAW VERTICAL PROJECTION OF VESSEL\nA\n\n0\n-2200 2200 -400 100\nN\nY\n" + dev(22) + "N\n" +
           "Return\nMOORING SYSTEM COMPUTATION\nN\n"
           "RESTORING FORCE/MOMENT\nN\n30\n50\nN\nN\nY\n" + dev(23) +
           "RESTORING FORCE/MOMENT\nY\n5\nN\nN\nY\n" + dev(24) +
           "TRANSIENT\n2\n20\nTRANSIENT MOTION OF SELECTED POINT\n0 0 0\n"
           "DRAW MOTION IN NORTH - EAST SYSTEM\nN\nY\n" + dev(25) +
           "DRAW TIME SERIES OF TRANSIENT MOTION\nN\n" + dev(26) + "N\nReturn\n"
           "TENSION DURING TRANSIENT\n1\nDRAW LINE TENSION\nN\nY\n" + dev(27) + "Return\nReturn\nN\n"
           "SINGLE LINE COMPUTATIONS\nCHARACTERISTICS\n1\nN\nN\nY\n" + dev(28) +
           "COMPUTATION OF LINE DATA\n1\nDistance to anchor\n1750\nN\nN\nN\nY\n" + dev(29) + "\nN\n\nTerminate\n";
}

struct Loops {
    int one = 0, other = 0;   // closed strokes turning one way and the other
};

// The closed strokes of the path data of an SVG file and their sense of
// turning (the sign of the area they enclose).  A stroke is a subpath whose
// end meets its start, of straight pieces only; tiny ones are left out.
Loops loops_of(const std::string& svg) {
    Loops out;
    std::size_t at = 0;
    while ((at = svg.find(" d=\"", at)) != std::string::npos) {
        at += 4;
        const std::size_t end = svg.find('"', at);
        const std::string d = svg.substr(at, end - at);
        std::vector<std::array<double, 2>> sub;
        bool arc = false;
        auto close = [&] {
            if (sub.size() >= 4 && !arc && std::abs(sub.front()[0] - sub.back()[0]) <= 1.0 &&
                std::abs(sub.front()[1] - sub.back()[1]) <= 1.0) {
                double a = 0.0;
                for (std::size_t k = 0; k + 1 < sub.size(); ++k)
                    a += sub[k][0] * sub[k + 1][1] - sub[k + 1][0] * sub[k][1];
                if (a >= 40.0) ++out.one;
                if (a <= -40.0) ++out.other;
            }
            sub.clear();
            arc = false;
        };
        double x = 0.0, y = 0.0;
        char cmd = 0;
        std::size_t i = 0;
        auto number = [&]() {
            while (i < d.size() && (d[i] == ' ' || d[i] == '\n' || d[i] == ',')) ++i;
            std::size_t used = 0;
            const double v = std::stod(d.substr(i), &used);
            i += used;
            return v;
        };
        while (i < d.size()) {
            const char c = d[i];
            if (c == ' ' || c == '\n' || c == ',') {
                ++i;
                continue;
            }
            if (std::isalpha(static_cast<unsigned char>(c))) {
                cmd = c;
                ++i;
                if (cmd == 'z' || cmd == 'Z') {
                    if (!sub.empty()) sub.push_back(sub.front());
                }
                continue;
            }
            switch (cmd) {
                case 'M':
                case 'm': {
                    const double a = number(), b = number();
                    close();
                    x = cmd == 'M' ? a : x + a;
                    y = cmd == 'M' ? b : y + b;
                    sub.push_back({x, y});
                    cmd = cmd == 'M' ? 'L' : 'l';
                    break;
                }
                case 'L':
                case 'l': {
                    const double a = number(), b = number();
                    x = cmd == 'L' ? a : x + a;
                    y = cmd == 'L' ? b : y + b;
                    sub.push_back({x, y});
                    break;
                }
                case 'H':
                case 'h': {
                    const double a = number();
                    x = cmd == 'H' ? a : x + a;
                    sub.push_back({x, y});
                    break;
                }
                case 'V':
                case 'v': {
                    const double b = number();
                    y = cmd == 'V' ? b : y + b;
                    sub.push_back({x, y});
                    break;
                }
                case 'A':
                case 'a': {
                    double v[7];
                    for (double& e : v) e = number();
                    x = cmd == 'A' ? v[5] : x + v[5];
                    y = cmd == 'A' ? v[6] : y + v[6];
                    sub.push_back({x, y});
                    arc = true;
                    break;
                }
                default: ++i; break;
            }
        }
        close();
        at = end;
    }
    return out;
}

// The dark pixels (green below one half) of a PNG file, one flag a pixel.
std::vector<bool> dark_pixels(const std::string& png, int& width, int& height) {
    std::vector<bool> out;
    cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(s);
        width = cairo_image_surface_get_width(s);
        height = cairo_image_surface_get_height(s);
        const int stride = cairo_image_surface_get_stride(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const auto px = *reinterpret_cast<const std::uint32_t*>(data + y * stride + 4 * x);
                out.push_back(((px >> 8) & 255) < 128);
            }
    }
    cairo_surface_destroy(s);
    return out;
}

// SVG with its drawing turned by a quarter turn clockwise about the middle of
// its 8191 x 8191 view box (the turned page back upright).
std::string turned_back(std::string svg) {
    const std::size_t first = svg.find("<rect");
    const std::size_t last = svg.rfind("</svg>");
    if (first == std::string::npos || last == std::string::npos) return svg;
    svg.insert(last, "</g>");
    svg.insert(first, "<g transform=\"rotate(90 4095.5 4095.5)\">");
    return svg;
}

class TurnedPages : public WholeRun {
protected:
    // Runs ANSWERS in a fresh sub-directory NAME of the test's directory with
    // the example's system and vessel files.
    fs::path run_in(const std::string& name, const std::string& answers) {
        const fs::path d = dir_ / name;
        fs::create_directories(d);
        for (const char* f : {"INFILE.DAT", "vessel.out", "vessel.kvt"})
            fs::copy_file(fs::path(DORVAK_EXAMPLES_DIR) / f, d / f);
        write_file(d / "DORVAK.INP", answers);
        const std::string q = "'";
        const std::string cmd = "cd " + q + d.string() + q + " && unset DISPLAY && export HOME=" + q + d.string() + q +
                                " && ulimit -f 100000 && timeout 300 " + q + DORVAK_BINARY + q +
                                " -L </dev/null >stdout.txt 2>stderr.txt";
        const int w = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(w) && WEXITSTATUS(w) == 0) << read_file(d / "stderr.txt");
        return d;
    }
};

TEST_F(TurnedPages, EveryKindOfPlotIsTheUprightPageTurnedNotMirrored) {
    const fs::path up = run_in("upright", all_kinds(""));
    const fs::path turned = run_in("turned", all_kinds("-"));
    const bool rsvg = !std::string(RSVG_EXECUTABLE).empty();
    for (int k = 21; k <= 29; ++k) {
        const std::string name = "dvk0" + std::to_string(k) + ".ps";
        SCOPED_TRACE(name);
        const std::string a = read_file(up / name), b = read_file(turned / name);
        ASSERT_NE(a.find("</svg>"), std::string::npos);
        ASSERT_NE(b.find("</svg>"), std::string::npos);
        ASSERT_NE(a, b) << "the page is not turned";
        const Loops la = loops_of(a), lb = loops_of(b);
        // The check has power: the characters' loops turn mostly one way.
        ASSERT_GT(la.one + la.other, 30);
        ASSERT_GT(std::abs(la.one - la.other), (la.one + la.other) / 2);
        EXPECT_EQ(lb.one, la.one);
        EXPECT_EQ(lb.other, la.other);
        if (!rsvg || k == 26) continue;
        write_file(turned / ("back." + name + ".svg"), turned_back(b));
        const std::string size = " -w 500 -h 500 ";
        const std::string cmd = std::string(RSVG_EXECUTABLE) + size + "-o '" + (up / (name + ".png")).string() + "' '" +
                                (up / name).string() + "' && " + RSVG_EXECUTABLE + size + "-o '" +
                                (turned / (name + ".png")).string() + "' '" +
                                (turned / ("back." + name + ".svg")).string() + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        int wa = 0, ha = 0, wb = 0, hb = 0;
        const std::vector<bool> pa = dark_pixels((up / (name + ".png")).string(), wa, ha);
        const std::vector<bool> pb = dark_pixels((turned / (name + ".png")).string(), wb, hb);
        ASSERT_EQ(pa.size(), pb.size());
        ASSERT_FALSE(pa.empty());
        int dark = 0, differ = 0;
        for (std::size_t i = 0; i < pa.size(); ++i) {
            dark += pa[i] ? 1 : 0;
            differ += pa[i] != pb[i] ? 1 : 0;
        }
        EXPECT_GT(dark, 2000);
        EXPECT_LE(differ, dark / 200) << differ << " of " << dark << " dark pixels differ";
    }
}

// The four numbers after "%%BoundingBox: " in the last such line of TEXT.
std::array<double, 4> box_of(const std::string& text) {
    std::array<double, 4> b{};
    const std::size_t at = text.rfind("%%BoundingBox: ");
    if (at == std::string::npos || text.compare(at + 15, 7, "(atend)") == 0) return b;
    std::sscanf(text.c_str() + at + 15, "%lf %lf %lf %lf", &b[0], &b[1], &b[2], &b[3]);
    return b;
}

TEST_F(TurnedPages, PostScriptBoundingBoxesAreWhereTheInkIsAndTheTurnedPageStandsUpright) {
    if (std::string(GS_EXECUTABLE).empty()) GTEST_SKIP() << "Ghostscript is not installed";
    const fs::path d = run_in("postscript", "N\n3\nREPORT.DAT\nN\nturned pages\n \n"
                                            "READ SYSTEM\nMOORING SYSTEM\n\n\nReturn\nPRINT/DRAW/STORE SYSTEM\n"
                                            "DRAW HORIZONTAL PROJECTION OF VESSEL\nA\n\n-2200 2200 -2200 2200\nN\nY\n2190\n"
                                            "Y\n-2200 2200 -2200 2200\nN\nY\n-2290\nN\nReturn\nTerminate\n");
    for (const auto& [name, turned] : {std::pair{"dvk021.ps", false}, std::pair{"dvk022.ps", true}}) {
        SCOPED_TRACE(name);
        const std::string text = read_file(d / name);
        const std::array<double, 4> said = box_of(text);
        const std::string cmd = "cd '" + d.string() + "' && " + GS_EXECUTABLE +
                                " -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=bbox " + name + " 2>&1";
        std::string out;
        if (FILE* p = popen(cmd.c_str(), "r")) {
            char buf[512];
            while (fgets(buf, sizeof buf, p) != nullptr) out += buf;
            (void)pclose(p);
        }
        const std::array<double, 4> ink = box_of(out);
        ASSERT_GT(ink[2] - ink[0], 100.0) << out;
        // Ghostscript's box holds the ink to the point; the file's holds the
        // drawn points to the point, a line's half width aside.
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(said[k], ink[k], 2.0) << k;
        const double wide = said[2] - said[0], high = said[3] - said[1];
        EXPECT_EQ(high > wide, turned) << wide << " x " << high;
    }
}

}  // namespace
