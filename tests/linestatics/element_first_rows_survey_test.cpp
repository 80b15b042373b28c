// Where element tables start, against the catenary tables of the same lines
// and against the element method by distance: every line characteristic of
// the system files in data/ (or those named in DORVAK_EFIRST_SURVEY,
// separated by ':'), in still water and under currents, tabulated by both
// methods as the system holds them (tabulate_held).  For each line it
// prints the element table's first row against the catenary table's (m,
// kN, and the catenary table's first step there), and the distances below
// the element table's first row (5 to 50 m, in steps of 5 m) at which the
// element method by distance, from its straight start as the line data
// start it, finds a configuration of the line lower in tension than that
// row (BELOW where one is 0.2 % lower or more, with the horizontal force of
// the lowest beside the row's; a slack end holds its tension to a few
// hundredths of a percent over tens of metres, and the configurations found
// there may have the grounded chain gathered).  A line that a buoy or a
// floating segment lifts is marked "lifted" (its table starts at its least
// configuration, any other at the least horizontal force), and a catenary
// table whose first row has a negative horizontal force (the current drags
// the slack line towards the fairlead) has it printed.
// A measuring tool, run by hand: set DORVAK_EFIRST_SURVEY to 1 (or to a
// list of files).  DORVAK_EFIRST_CURRENTS gives the currents as
// speed@degrees-off-the-line's-plane, separated by ':' ("-" for still water
// alone); by default 0.5@0:0.5@90:0.8@180:1@45.  DORVAK_EFIRST_GRID set:
// the tables as their grids alone (tabulate); DORVAK_EFIRST_PROBE=step:most
// (m): the distances probed below; DORVAK_EFIRST_LINE=n: line n of each
// file alone; DORVAK_EFIRST_VERBOSE set: the element table's first rows and
// listing; DORVAK_EFIRST_CROSS set: each method's line data by distance at
// the other's first row and at its own (the element method's whole tension;
// the catenary method's in its plane, beside its row's), which tells which
// method has the line where the other's table starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "line_tables.hpp"
#include "linestatics/cablefe/cablefe.hpp"
#include "linestatics/characteristic/table_support.hpp"

namespace element_first_rows_survey_test {

using namespace linestatics;

namespace {

struct Current {
    float speed = 0.0f, off = 0.0f;  // m/s, degrees off the line's plane
};

std::vector<Current> currents() {
    const char* env = std::getenv("DORVAK_EFIRST_CURRENTS");
    const std::string list = env != nullptr ? env : "0.5@0:0.5@90:0.8@180:1@45";
    std::vector<Current> c{Current{}};
    if (list == "-") return c;
    std::stringstream s(list);
    std::string item;
    while (std::getline(s, item, ':')) {
        const std::size_t at = item.find('@');
        if (at == std::string::npos) continue;
        c.push_back({std::stof(item.substr(0, at)), std::stof(item.substr(at + 1))});
    }
    return c;
}

// The system files surveyed, separated by ':': those DORVAK_EFIRST_SURVEY
// names, or with 1 every .dat file of the tests' data folder.
std::string files() {
    const std::string env = std::getenv("DORVAK_EFIRST_SURVEY");
    if (env != "1") return env;
    std::vector<std::string> f;
    for (const auto& e : std::filesystem::directory_iterator(std::string(TEST_SOURCE_DIR) + "/data"))
        if (e.path().extension() == ".dat") f.push_back(e.path().string());
    std::sort(f.begin(), f.end());
    std::string list;
    for (const std::string& p : f) list += (list.empty() ? "" : ":") + p;
    return list;
}

// The element method by distance at X from the straight start, as the line
// data at a distance ask for it: its tension where it finds a configuration
// of the line within 5 cm of X, else NaN.
float line_at(const LineDefinition& line, float x, float* th = nullptr) {
    const lstest::ByDistance d = lstest::by_distance(line, x);
    if (d.ierr != 0 || std::fabs(d.x - x) > 0.05f || !(d.th > 0.0f) || !LICON2_on_line(line, d.nodes))
        return std::nanf("");
    if (th != nullptr) *th = d.th;
    return d.ttop;
}

TEST(ElementFirstRowsSurvey, AgainstCatenaryAndByDistance) {
    if (std::getenv("DORVAK_EFIRST_SURVEY") == nullptr)
        GTEST_SKIP() << "set DORVAK_EFIRST_SURVEY to 1 or to a list of system files";
    const std::vector<Current> cs = currents();
    int lines = 0, far = 0, below = 0, lifted_lines = 0, lifted_far = 0, lifted_below = 0, pushed_far = 0;
    std::printf("%-28s %3s %9s | %9s %8s | %9s %8s %7s | %8s %6s | %s\n", "file", "ln", "current", "elem m", "kN",
                "cat m", "kN", "step", "dx", "steps", "by distance below the element row 1 (m below: kN)");
    lstest::each_characteristic(files(), [&](const std::string& path, int il) {
        if (const char* only = std::getenv("DORVAK_EFIRST_LINE"); only != nullptr && std::atoi(only) != il) return;
        for (const Current& c : cs) {
            lstest::read_system_file(path);
            LineDefinition line = line_definition(il);
            if (c.speed > 0.0f) line.current = lstest::current_off(c.speed, c.off);
            LineDefinition cat = line;
            cat.linpty = 2;
            line.linpty = 3;
            const bool grid = std::getenv("DORVAK_EFIRST_GRID") != nullptr;
            const lstest::Table e = grid ? lstest::tabulate(line, line.npocha) : lstest::tabulate_held(line);
            const lstest::Table t = grid ? lstest::tabulate(cat, cat.npocha) : lstest::tabulate_held(cat);
            char cur[32];
            std::snprintf(cur, sizeof cur, "%.1f@%.0f", c.speed, c.off);
            const std::string name = path.substr(path.rfind('/') + 1);
            if (e.istat < 0 || t.istat < 0 || e.xl.size() < 2 || t.xl.size() < 2) {
                std::printf("%-28s %3d %9s | no table (element %d, catenary %d)\n", name.c_str(), il, cur,
                            e.istat, t.istat);
                continue;
            }
            ++lines;
            const float step = t.xl[1] - t.xl[0];
            const float dx = e.xl[0] - t.xl[0];
            std::string probes;
            bool any = false;
            float lowest = e.te[0], lowest_th = 0.0f;
            int pstep = 5, pmax = 50;
            if (const char* p = std::getenv("DORVAK_EFIRST_PROBE")) std::sscanf(p, "%d:%d", &pstep, &pmax);
            for (int d = pstep; d <= pmax; d += pstep) {
                float th = 0.0f;
                const float te = line_at(line, e.xl[0] - static_cast<float>(d), &th);
                if (std::isnan(te) || !(te < e.te[0])) continue;
                if (te < lowest) lowest_th = th;
                lowest = std::min(lowest, te);
                any = true;
                char b[32];
                std::snprintf(b, sizeof b, " %d:%.1f", d, te / 1000.0f);
                probes += b;
            }
            far += std::fabs(dx) > step ? 1 : 0;
            // Found below in earnest: 0.2 % or more under the first row's
            // tension.
            any = any && lowest < 0.998f * e.te[0];
            below += any ? 1 : 0;
            // A line that a buoy or a floating segment lifts starts at its
            // least configuration; any other at the minimum horizontal
            // force (one degree of its hanging weight), whatever lies below.
            const bool lifts = table::lifted(line);
            lifted_lines += lifts ? 1 : 0;
            lifted_far += lifts && std::fabs(dx) > step ? 1 : 0;
            lifted_below += lifts && any ? 1 : 0;
            char h[64] = "";
            if (any)  // the horizontal force of the lowest configuration, against the first row's
                std::snprintf(h, sizeof h, " (H %.3f kN, row 1 %.3f kN)", lowest_th / 1000.0f, e.tx[0] / 1000.0f);
            // A current towards the fairlead drags the slack line past it:
            // the catenary's table goes on where the fairlead's horizontal
            // force turns away from the anchor, the element method's,
            // stepped in that force from a positive least, ends where it
            // vanishes.
            const bool pushed = t.tx[0] < 0.0f;
            pushed_far += pushed && std::fabs(dx) > step ? 1 : 0;
            char ch[48] = "";
            if (pushed) std::snprintf(ch, sizeof ch, "  cat H %.1f kN", t.tx[0] / 1000.0f);
            std::printf("%-28s %3d %9s | %9.2f %8.1f | %9.2f %8.1f %7.2f | %+8.2f %+6.2f |%s%s%s%s%s\n",
                        name.c_str(), il, cur, e.xl[0], e.te[0] / 1000.0f, t.xl[0], t.te[0] / 1000.0f, step, dx,
                        dx / step, probes.c_str(), any ? "  BELOW" : "", h, lifts ? "  lifted" : "", ch);
            if (std::getenv("DORVAK_EFIRST_CROSS") != nullptr) {
                // Each method's line data by distance at the other's
                // first row and at its own.
                const auto cat_at = [&](float x) {
                    const lstest::ByDistance d = lstest::by_distance(cat, x);
                    const bool ok = d.ierr >= 0 && std::fabs(d.nx[0] - x) < 0.05f;
                    return ok ? d.ttop : std::nanf("");
                };
                std::printf("      element by distance at cat row 1 %9.2f: %8.2f kN, at its own %9.2f: %8.2f kN;"
                            " catenary in its plane at element row 1: %8.2f kN, at its own: %8.2f kN (row %8.2f)\n",
                            t.xl[0], line_at(line, t.xl[0]) / 1000.0f, e.xl[0], line_at(line, e.xl[0]) / 1000.0f,
                            cat_at(e.xl[0]) / 1000.0f, cat_at(t.xl[0]) / 1000.0f,
                            std::sqrt(t.te[0] * t.te[0] - t.ty[0] * t.ty[0]) / 1000.0f);
            }
            if (e.istat != 0) std::printf("      (element status %d)\n", e.istat);
            if (std::getenv("DORVAK_EFIRST_VERBOSE") != nullptr) {
                for (std::size_t k = 0; k < std::min<std::size_t>(4, e.xl.size()); ++k)
                    std::printf("      element row %zu: %9.2f m %8.2f kN  H %8.2f kN  anchor %8.2f kN\n", k + 1,
                                e.xl[k], e.te[k] / 1000.0f, e.tx[k] / 1000.0f, e.ta[k] / 1000.0f);
                std::printf("%s\n", e.printed.c_str());
            }
            std::fflush(stdout);
        }
    });
    std::printf("%d lines: %d element first rows more than one catenary step off, %d with lines found 0.2 %% or "
                "more lower in tension below; of them lifted: %d lines, %d off, %d below; off where the catenary's "
                "first row has a negative horizontal force: %d\n",
                lines, far, below, lifted_lines, lifted_far, lifted_below, pushed_far);
}

}  // namespace

}  // namespace element_first_rows_survey_test
