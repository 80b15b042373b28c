// Surveys of catenary tables and of the line by distance and by tension,
// measuring tools run by hand (each skips unless its variable is set):
//   DORVAK_TABLE_SURVEY=<system files separated by ':'>: each line
//     characteristic's catenary table, row by row (distance, tension); with
//     DORVAK_TABLE_SURVEY_DEEP each row found again by distance (status,
//     span, tension, its miss of the row's tension) and the distances at a
//     quarter, half and three quarters of each gap that are refused (MISS)
//     or answered more than 5 mm off (OFF; DORVAK_TABLE_SURVEY_POINTS=n: n
//     distances evenly spread in each gap); with DORVAK_TABLE_SURVEY_LEAST
//     the independent catenary's least tension beside the first row's.
//     Printed by two builds, the tables and answers diff line by line.
//   DORVAK_DISTANCE_RANGE=<file>,<line>,<from>,<to>,<step> (m): the line by
//     distance over the range, the answers more than 5 mm off (all with
//     DORVAK_DISTANCE_RANGE_ALL) beside the independent catenary's tension;
//     DORVAK_DISTANCE_RANGE_SHAPE adds both configurations and
//     DORVAK_DISTANCE_RANGE_PRINT what a refused distance wrote.
//   DORVAK_TENSION_RANGE=<file>,<line>,<from>,<to>,<step> (kN): the line by
//     tension from the chord and walked, each from the last angle found.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "line_tables.hpp"
#include "model/moorsys.hpp"

namespace {

using lstest::Table;

TEST(TableSurvey, Tables) {
    const char* files = std::getenv("DORVAK_TABLE_SURVEY");
    if (files == nullptr) GTEST_SKIP();
    const bool deep = std::getenv("DORVAK_TABLE_SURVEY_DEEP") != nullptr;
    // The distances looked at in each gap, evenly spread (3: its quarters).
    const char* points_env = std::getenv("DORVAK_TABLE_SURVEY_POINTS");
    const int points = points_env != nullptr ? std::max(1, std::atoi(points_env)) : 3;
    // DORVAK_TABLE_SURVEY_LINE: that line of each file alone.
    const char* only = std::getenv("DORVAK_TABLE_SURVEY_LINE");
    lstest::each_characteristic(files, [&](const std::string& path, int il) {
        if (only != nullptr && std::atoi(only) != il) return;
        linestatics::LineDefinition line = linestatics::line_definition(il);
        line.linpty = 2;
        const Table t = lstest::tabulate_held(line);
        const std::string name = path.substr(path.rfind('/') + 1);
        std::printf("== %s line %d istat %d rows %zu\n", name.c_str(), il, t.istat, t.xl.size());
        if (std::getenv("DORVAK_TABLE_SURVEY_LEAST") && !t.te.empty()) {
            const double least = lstest::least_tension(line);
            std::printf("least %.3f first %.3f (%+.3f %%)\n", least / 1000, t.te[0] / 1000, 100.0 * (t.te[0] - least) / least);
        }
        for (std::size_t k = 0; k < t.xl.size(); ++k) {
            std::printf("row %2zu %10.2f %10.3f", k + 1, t.xl[k], t.te[k] / 1000.0f);
            if (deep) {
                const lstest::ByDistance d = lstest::by_distance(line, t.xl[k]);
                std::printf("  bydist %d %10.3f %10.3f (%+.3f %%)", d.ierr, d.nx.empty() ? 0.f : d.nx[0],
                            d.in_plane() / 1000.0f, 100.0 * (d.in_plane() - t.te[k]) / t.te[k]);
                if (k + 1 < t.xl.size()) {
                    for (int j = 1; j <= points; ++j) {
                        const float f = static_cast<float>(j) / static_cast<float>(points + 1);
                        const float X = t.xl[k] + f * (t.xl[k + 1] - t.xl[k]);
                        const lstest::ByDistance m = lstest::by_distance(line, X);
                        if (m.ierr < 0 && std::getenv("DORVAK_TABLE_SURVEY_PRINT"))
                            std::printf("  MISS@%.2f\n%s\n", X, m.printed.c_str());
                        else if (m.ierr < 0)
                            std::printf("  MISS@%.2f", X);
                        else if (std::fabs(m.nx[0] - X) > 0.005f) std::printf("  OFF@%.2f:%+.3f", X, m.nx[0] - X);
                    }
                }
            }
            std::printf("\n");
        }
        std::fflush(stdout);
    });
}

// The catenary line and the figures an answer "file,line,from,to,step"
// names: the line of the system file, and the line's number, from, to and
// step.
std::pair<linestatics::LineDefinition, std::vector<double>> catenary_line_over(const std::string& answer) {
    std::stringstream ss(answer);
    std::string path, a;
    std::getline(ss, path, ',');
    std::vector<double> v;
    while (std::getline(ss, a, ',')) v.push_back(std::stod(a));
    // (A file not read leaves no line to take: the survey stops there.)
    if (const std::string err = lstest::read_system_file(path); !err.empty())
        throw std::runtime_error(path + ": " + err);
    linestatics::LineDefinition line = linestatics::line_definition(static_cast<int>(v[0]));
    line.linpty = 2;
    return {line, v};
}

// The line by distance over a range, and the largest miss of the distance.
TEST(TableSurvey, DistanceRange) {
    const char* file = std::getenv("DORVAK_DISTANCE_RANGE");  // file,line,from,to,step
    if (file == nullptr) GTEST_SKIP();
    const auto [line, v] = catenary_line_over(file);
    double worst = 0;
    for (double X = v[1]; X <= v[2]; X += v[3]) {
        const lstest::ByDistance d = lstest::by_distance(line, static_cast<float>(X));
        const double off = d.ierr < 0 ? 999.0 : d.nx[0] - X;
        indep::Shape sh;
        const bool ok = indep::solve_at_span(lstest::indep_pieces(line), lstest::seabed(line), X, lstest::height(line), sh);
        if (ok && std::getenv("DORVAK_DISTANCE_RANGE_SHAPE")) {
            std::printf("   indep grounded %.2f clear %.3f h1 %.3f tanchor %.3f joints:", sh.grounded, sh.clearance, sh.h1 / 1000, sh.tanchor / 1000);
            for (std::size_t q = 0; q < sh.xjoint.size(); ++q) std::printf(" (%.2f,%.2f)", sh.xjoint[q], sh.zjoint[q]);
            std::printf("\n   cat nodes bot %.2f:", d.botlen);
            for (std::size_t q = 0; q < d.nx.size() && d.ierr >= 0; q += 5) std::printf(" (%.1f,%.2f)", d.nx[q], d.nz[q]);
            std::printf("\n");
        }
        if (std::fabs(off) > 0.005 || std::getenv("DORVAK_DISTANCE_RANGE_ALL")) std::printf("%.2f ierr %d got %.3f (%+.3f) T %.3f  indep %d %.3f\n", X, d.ierr, d.nx[0], off, d.in_plane() / 1000, ok, ok ? sh.tension() / 1000 : 0.0);
        if (d.ierr < 0 && std::getenv("DORVAK_DISTANCE_RANGE_PRINT")) std::printf("%s\n", d.printed.c_str());
        worst = std::max(worst, std::fabs(off));
    }
    std::printf("worst %.4f\n", worst);
}

// The line by tension over a range, from the chord and walked.
TEST(TableSurvey, TensionRange) {
    const char* file = std::getenv("DORVAK_TENSION_RANGE");
    if (file == nullptr) GTEST_SKIP();
    const auto [line, v] = catenary_line_over(file);
    float atop = 0.0f;
    bool have = false;
    for (double T = v[1]; v[3] > 0 ? T <= v[2] : T >= v[2]; T += v[3]) {
        const lstest::ByTension c = lstest::by_tension(line, static_cast<float>(T * 1000.0));
        lstest::TensionAsk ask;
        ask.idefa = 1;
        ask.atop = atop;
        const lstest::ByTension w = have ? lstest::by_tension(line, static_cast<float>(T * 1000.0), ask) : c;
        if (w.ierr >= 0) {
            atop = w.a;
            have = true;
        }
        std::printf("%.3f chord %d x %.3f bot %.2f | walk %d x %.3f a %.4f bot %.2f anchor %.2f\n", T, c.ierr, c.x,
                    c.botlen, w.ierr, w.x, w.a, w.botlen, w.anchor / 1000);
    }
}

}  // namespace
