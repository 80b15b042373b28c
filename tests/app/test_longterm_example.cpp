// The example long-term simulation (examples/longterm/): run as shipped
// through its script, it reads the four sea states of its environment file
// to the end and stops there as a long-term simulation ends normally (exit
// code 0), and its response file holds one record of the ten picked values
// per sea state.  The values are checked against a second source: the sea
// states against the environment file itself, the stored forces, position
// and motions against the tables printed in the listing, and the printed
// wind and current forces of each sea state against the vessel's KVETO
// coefficients interpolated at the record's directions.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "guide_dialogue.hpp"
#include "run_fixture.hpp"

namespace test_longterm_example {

namespace {

using namespace apptest;
using testsupport::numbers;
using testsupport::count_of;
using testsupport::has;
using testsupport::lines_of;

constexpr double kPi = 3.14159265358979323846;

// The numeric records of an environment file: twelve numbers each, comment
// lines (an apostrophe first) and blank lines left out.
std::vector<std::array<double, 12>> sea_states(const std::string& text) {
    std::vector<std::array<double, 12>> r;
    for (const std::string& l : lines_of(text)) {
        const auto b = l.find_first_not_of(' ');
        if (b == std::string::npos || l[b] == '\'') continue;
        const auto v = numbers(l);
        EXPECT_EQ(v.size(), 12u) << l;
        if (v.size() != 12) continue;
        std::array<double, 12> a{};
        for (std::size_t i = 0; i < 12; ++i) a[i] = v[i];
        r.push_back(a);
    }
    return r;
}

// A KVETO direction table: the rows first + 1, first + 2, ... (identifier,
// direction in degrees, six values), in the order of the file.
struct Table {
    std::vector<double> dir;
    std::vector<std::array<double, 6>> c;
};
Table kveto_table(const std::string& text, int first) {
    Table t;
    for (const std::string& l : lines_of(text)) {
        const auto v = numbers(l);
        if (v.size() != 8 || static_cast<int>(v[0]) != first + static_cast<int>(t.dir.size()) + 1) continue;
        t.dir.push_back(v[1]);
        t.c.push_back({v[2], v[3], v[4], v[5], v[6], v[7]});
    }
    return t;
}

// Surge, sway and yaw of a half-circle table at the direction D (degrees,
// relative to the bow), linear between its rows; beyond 180 degrees the
// mirror image about the centre plane (sway and yaw change sign).
std::array<double, 3> coefficients(const Table& t, double d) {
    d = std::fmod(d, 360.0);
    if (d < 0) d += 360.0;
    double s = 1.0;
    if (d > 180.0) {
        d = 360.0 - d;
        s = -1.0;
    }
    for (std::size_t i = 1; i < t.dir.size(); ++i) {
        if (d > t.dir[i]) continue;
        const double w = (d - t.dir[i - 1]) / (t.dir[i] - t.dir[i - 1]);
        auto at = [&](int k) { return t.c[i - 1][k] + w * (t.c[i][k] - t.c[i - 1][k]); };
        return {at(0), s * at(1), s * at(5)};
    }
    ADD_FAILURE() << "direction " << d << " beyond the table";
    return {};
}

// The rows of the listing that begin with LABEL ("           Wind  "), in
// order: their three numbers.
std::vector<std::vector<double>> force_rows(const std::string& listing, const std::string& label) {
    std::vector<std::vector<double>> rows;
    for (std::string l : lines_of(listing)) {
        if (!l.starts_with(label)) continue;
        for (const char* unit : {"kNm", "kN"})
            for (auto p = l.find(unit); p != std::string::npos; p = l.find(unit)) l.replace(p, std::string(unit).size(), " ");
        rows.push_back(numbers(l.substr(label.size())));
    }
    return rows;
}

class LongTermExample : public WholeRun {
protected:
    struct Job {
        int code = -1;
        std::string printed, err, listing, res, id, env, kvt;
    };
    /// The example run through its script, in a copy of the examples folder.
    Job job() {
        const fs::path ex = dir_ / "examples";
        fs::create_directories(ex / "longterm");
        for (const char* f : {"example-run.sh", "INFILE.DAT", "vessel.out", "vessel.4", "vessel.9", "vessel.kvt"})
            fs::copy_file(fs::path(DORVAK_EXAMPLES_DIR) / f, ex / f);
        for (const char* f : {"run.sh", "ENV.DAT", "longterm.INP"})
            fs::copy_file(fs::path(DORVAK_EXAMPLES_DIR) / "longterm" / f, ex / "longterm" / f);
        const Outcome r = run_script("examples/longterm/run.sh");
        Job j;
        j.code = r.code;
        j.printed = r.out;
        j.err = r.err;
        const fs::path out = ex / "longterm" / "out";
        j.listing = read_file(out / "DORVAK.LIS");
        j.res = read_file(out / "RES.DAT");
        j.id = read_file(out / "ID_RES.DAT");
        j.env = read_file(ex / "longterm" / "ENV.DAT");
        j.kvt = read_file(ex / "vessel.kvt");
        // Each answer goes to the question its comment names.
        answers_fit("examples/longterm/longterm.INP", read_file(ex / "longterm" / "longterm.INP"), j.listing);
        return j;
    }
    /// The example with the vessel moved to its equilibrium
    /// (equilibrium.INP), through the script, on the first two sea states
    /// only: the environment file keeps its first two records, the answers
    /// their first two sea states and their end.
    Job equilibrium_job() {
        const fs::path ex = dir_ / "examples";
        fs::create_directories(ex / "longterm");
        for (const char* f : {"example-run.sh", "INFILE.DAT", "vessel.out", "vessel.4", "vessel.9", "vessel.kvt"})
            fs::copy_file(fs::path(DORVAK_EXAMPLES_DIR) / f, ex / f);
        fs::copy_file(fs::path(DORVAK_EXAMPLES_DIR) / "longterm" / "run.sh", ex / "longterm" / "run.sh");
        const std::string answers = read_file(fs::path(DORVAK_EXAMPLES_DIR) / "longterm" / "equilibrium.INP");
        const auto third = answers.find("' ---------------------------------------------------------------- sea state 3");
        const auto end = answers.find("' ---------------------------------------------------------------- the end");
        EXPECT_NE(third, std::string::npos);
        EXPECT_NE(end, std::string::npos);
        if (third == std::string::npos || end == std::string::npos) return {};
        write_file(ex / "longterm" / "equilibrium.INP", answers.substr(0, third) + answers.substr(end));
        std::string env;
        int records = 0;
        for (const std::string& l : lines_of(read_file(fs::path(DORVAK_EXAMPLES_DIR) / "longterm" / "ENV.DAT"))) {
            const auto b = l.find_first_not_of(' ');
            const bool record = b != std::string::npos && l[b] != '\'';
            if (record && ++records > 2) break;
            env += l + "\n";
        }
        write_file(ex / "longterm" / "ENV.DAT", env);
        const Outcome r = run_script("examples/longterm/run.sh", "equilibrium.INP");
        Job j;
        j.code = r.code;
        j.printed = r.out;
        j.err = r.err;
        const fs::path out = ex / "longterm" / "out";
        j.listing = read_file(out / "DORVAK.LIS");
        // Each answer goes to the question its comment names.
        answers_fit("examples/longterm/equilibrium.INP (two sea states)",
                    read_file(ex / "longterm" / "equilibrium.INP"), j.listing);
        j.res = read_file(out / "RES.DAT");
        j.id = read_file(out / "ID_RES.DAT");
        return j;
    }
};

TEST_F(LongTermExample, EndsNormallyAtTheEndOfTheEnvironmentFile) {
    const Job j = job();
    EXPECT_EQ(j.code, 0) << j.listing;
    EXPECT_EQ(j.err, "");
    EXPECT_TRUE(has(j.printed, "==================== dorvak exit code: 0\n"));
    // The normal end: every record read, then the reader's two lines.
    EXPECT_TRUE(j.listing.ends_with("\n              4 records read from file unit  15\n\n"
                                    "     *** Error in reading from file containing environmental data ***\n"
                                    "     Program terminated in routine ** REAENV **\n"))
        << j.listing.substr(j.listing.size() > 600 ? j.listing.size() - 600 : 0);
    EXPECT_FALSE(has(j.listing, "Batch run ends"));
    // One spectrum-type question per numeric record, and per sea state 15
    // pick menus: the record (2 picks), the forces about the origin (2) and
    // about the reference point (none), the equilibrium (3), the motions (3),
    // each menu shown once more after each pick until Return.
    EXPECT_EQ(count_of(j.listing, " I->  SPECTRUM TYPE\n"), 4);
    EXPECT_EQ(count_of(j.listing, " I->  PICK ONE ITEM FOR SAVING ; Return = End input\n"), 4 * 15);
}

TEST_F(LongTermExample, ResponseFileHoldsTheValuesOfEachSeaState) {
    const Job j = job();
    ASSERT_EQ(j.code, 0) << j.listing;
    const auto states = sea_states(j.env);
    ASSERT_EQ(states.size(), 4u) << j.env;

    // The identification file names the ten values of a record in order.
    const char* const names[] = {"Sign. wave height (m)",
                                 "Peak wave period (s)",
                                 "Total environmental force,     kN",
                                 "Environmental force direction, deg",
                                 "X_pos Equilibrium",
                                 "Y_pos Equilibrium",
                                 "YAW   Equilibrium",
                                 "TOT SURGE POS MAX      (Vessel origin)",
                                 "TOT SWAY POS MAX      (Vessel origin)",
                                 "TOT YAW POS MAX      (Vessel origin)"};
    std::string id;
    for (int k = 0; k < 10; ++k) {
        std::string t = names[k];
        t.resize(64, ' ');
        id += "  " + std::string(k + 1 < 10 ? "  " : " ") + std::to_string(k + 1) + "  " + t + "\n";
    }
    EXPECT_EQ(j.id, id);

    // One record of ten values per sea state.
    std::vector<std::vector<double>> res;
    for (const std::string& l : lines_of(j.res)) res.push_back(numbers(l));
    ASSERT_EQ(res.size(), 4u) << j.res;

    const auto totals = force_rows(j.listing, "           Total  ");
    ASSERT_EQ(totals.size(), 4u) << j.listing;
    std::vector<std::vector<double>> equilibria;
    {
        const auto ls = lines_of(j.listing);
        for (std::size_t i = 0; i + 5 < ls.size(); ++i)
            if (ls[i] == "               * EQUILIBRIUM POSITION *") equilibria.push_back(numbers(ls[i + 5]));
    }
    ASSERT_EQ(equilibria.size(), 4u);
    std::vector<double> combined;
    {
        const auto p = lines_of(j.listing);
        bool in = false;
        for (const std::string& l : p) {
            if (l.find("* LF + WF MOTION *") != std::string::npos) in = true;
            if (in && l.find("Estimated maximum amplitude") != std::string::npos) {
                const auto c = l.find(':');
                combined.push_back(numbers(l.substr(c + 1)).at(0));
                if (combined.size() % 3 == 0) in = false;
            }
        }
    }
    ASSERT_EQ(combined.size(), 12u);

    for (std::size_t s = 0; s < 4; ++s) {
        SCOPED_TRACE("sea state " + std::to_string(s + 1));
        const auto& r = res[s];
        ASSERT_EQ(r.size(), 10u) << j.res;
        // The record's wave height and period, as in the environment file.
        EXPECT_NEAR(r[0], states[s][7], 1e-4);
        EXPECT_NEAR(r[1], states[s][8], 1e-4);
        // The total horizontal environmental force and its direction, from
        // the printed surge and sway totals (0.1 kN; heading 0).
        ASSERT_EQ(totals[s].size(), 3u);
        const double fx = totals[s][0], fy = totals[s][1];
        EXPECT_NEAR(r[2], std::hypot(fx, fy), 0.15);
        double dir = std::atan2(fy, fx) * 180.0 / kPi;
        if (dir < 0) dir += 360.0;
        EXPECT_NEAR(r[3], dir, 0.1 + 0.1 / std::hypot(fx, fy) * 180.0 / kPi);
        // The equilibrium as printed (0.01 m, 0.01 deg; yaw in 0 to 360).
        ASSERT_EQ(equilibria[s].size(), 3u);
        EXPECT_NEAR(r[4], equilibria[s][0], 0.006);
        EXPECT_NEAR(r[5], equilibria[s][1], 0.006);
        EXPECT_NEAR(std::remainder(r[6] - equilibria[s][2], 360.0), 0.0, 0.006);
        // The combined WF + LF maxima of surge, sway and yaw as printed.
        for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(r[7 + k], combined[3 * s + k], 0.006);
    }
    // The storm grows: every record's total force is above the one before.
    for (std::size_t s = 1; s < 4; ++s) EXPECT_GT(res[s][2], res[s - 1][2]);
}

// Each record's wind and current are those of the environment file in the
// conventions of the coefficient file: the direction of the record is where
// the wind or the current goes; the KVETO wind rows are by the direction the
// wind comes from, the current rows by the direction the water flows
// towards.  The force of each is C(direction) times the speed squared.
TEST_F(LongTermExample, WindAndCurrentForcesFollowTheRecordsAndTheCoefficients) {
    const Job j = job();
    ASSERT_EQ(j.code, 0) << j.listing;
    const auto states = sea_states(j.env);
    ASSERT_EQ(states.size(), 4u);
    const Table wind = kveto_table(j.kvt, 24100), current = kveto_table(j.kvt, 23100);
    ASSERT_EQ(wind.dir.size(), 13u);
    ASSERT_EQ(current.dir.size(), 13u);
    // The vessel's heading is 0: the directions relative to the vessel and
    // to North are printed alike.
    EXPECT_EQ(count_of(j.listing, "Dir. rel. vessel :  175.6 deg\n"), 1);
    EXPECT_TRUE(has(j.listing, "Dir. rel. north  :  175.6 deg\n"));

    const auto winds = force_rows(j.listing, "           Wind  ");
    const auto currents = force_rows(j.listing, "           Current  ");
    ASSERT_EQ(winds.size(), 4u) << j.listing;
    ASSERT_EQ(currents.size(), 4u) << j.listing;
    for (std::size_t s = 0; s < 4; ++s) {
        SCOPED_TRACE("sea state " + std::to_string(s + 1));
        const double v = states[s][5], towards = states[s][6];
        const auto cw = coefficients(wind, towards - 180.0);
        const double u = states[s][10], flow = states[s][11];
        const auto cc = coefficients(current, flow);
        ASSERT_EQ(winds[s].size(), 3u);
        ASSERT_EQ(currents[s].size(), 3u);
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_NEAR(winds[s][k], cw[k] * v * v / 1000.0, 0.051) << k;
            EXPECT_NEAR(currents[s][k], cc[k] * u * u / 1000.0, 0.051) << k;
        }
    }
}

}  // namespace

namespace {

// The guide's answers for a vessel moved to its equilibrium in every sea
// state (examples/longterm/equilibrium.INP, whose block of one sea state the
// guide shows), run on two sea states.  They fit the questions and menus as
// they come; the second sea state starts from the first one's equilibrium
// (its printed equilibrium less its printed change is the first one's); the
// forces are offered at the entry and again at the equilibrium, the
// direction as the printout's direction from North; the highest tension
// stored is the highest of the printed table.
TEST_F(LongTermExample, TheGuidesAnswersForAVesselMovedToItsEquilibriumRun) {
    const std::string guide = read_file(fs::path(DORVAK_EXAMPLES_DIR) / ".." / "docs" / "long-term-simulation.md");
    const auto open = guide.find("```\nREAD ENVIRONMENT FILE ");
    ASSERT_NE(open, std::string::npos);
    const std::string block = guide.substr(open + 4, guide.find("```", open + 4) - open - 4);
    EXPECT_TRUE(has(read_file(fs::path(DORVAK_EXAMPLES_DIR) / "longterm" / "equilibrium.INP"), block))
        << "the guide's block is not that of equilibrium.INP:\n" << block;

    const Job j = equilibrium_job();
    ASSERT_EQ(j.code, 0) << j.listing.substr(j.listing.size() > 3000 ? j.listing.size() - 3000 : 0);
    EXPECT_EQ(j.err, "");
    EXPECT_TRUE(j.listing.ends_with("\n              2 records read from file unit  15\n\n"
                                    "     *** Error in reading from file containing environmental data ***\n"
                                    "     Program terminated in routine ** REAENV **\n"));
    const char* const names[] = {"Sign. wave height (m)", "Peak wave period (s)", "Total environmental force,     kN",
                                 "Environmental force direction, deg", "X_pos Equilibrium", "Y_pos Equilibrium",
                                 "YAW   Equilibrium", "Total environmental force,     kN",
                                 "Environmental force direction, deg", "Line with highest tension",
                                 "Highest tension (kN)"};
    const auto ids = lines_of(j.id);
    ASSERT_EQ(ids.size(), 11u) << j.id;
    for (std::size_t k = 0; k < 11; ++k) {
        std::string t = names[k];
        t.resize(64, ' ');
        EXPECT_EQ(ids[k].substr(7), t);
    }
    std::vector<std::vector<double>> res;
    for (const std::string& l : lines_of(j.res)) res.push_back(numbers(l));
    ASSERT_EQ(res.size(), 2u) << j.res;

    // The printouts in their order: per sea state the forces at the entry,
    // the equilibrium with its change, the forces at the equilibrium, the
    // table of the maximum tensions.
    const auto ls = lines_of(j.listing);
    std::vector<double> force, north;
    std::vector<std::vector<double>> at, change;
    std::vector<std::vector<std::vector<double>>> tables;
    for (std::size_t i = 0; i < ls.size(); ++i) {
        const std::string& l = ls[i];
        if (l.starts_with("         External Forces  :")) force.push_back(numbers(l.substr(27)).at(0));
        if (l.find("Dir. rel. north  :") != std::string::npos) north.push_back(numbers(l.substr(l.find(':') + 1)).at(0));
        if (l == "               * EQUILIBRIUM POSITION *" && i + 7 < ls.size()) {
            at.push_back(numbers(ls[i + 5]));
            change.push_back(numbers(ls[i + 7].substr(ls[i + 7].find(':') + 1)));
        }
        if (l.find("* MAXIMUM LINE TENSIONS. WF MOTION *") != std::string::npos) {
            tables.emplace_back();
            for (std::size_t k = i + 5; k < ls.size() && numbers(ls[k]).size() == 7; ++k)
                tables.back().push_back(numbers(ls[k]));
        }
    }
    ASSERT_EQ(force.size(), 4u);
    ASSERT_EQ(north.size(), 4u);
    ASSERT_EQ(at.size(), 2u);
    ASSERT_EQ(tables.size(), 2u);
    for (std::size_t s = 0; s < 2; ++s) {
        SCOPED_TRACE("sea state " + std::to_string(s + 1));
        const auto& r = res[s];
        ASSERT_EQ(r.size(), 11u) << j.res;
        EXPECT_NEAR(r[2], force[2 * s], 0.051);
        EXPECT_NEAR(r[3], north[2 * s], 0.051);
        EXPECT_NEAR(r[7], force[2 * s + 1], 0.051);
        EXPECT_NEAR(r[8], north[2 * s + 1], 0.051);
        ASSERT_EQ(at[s].size(), 3u);
        EXPECT_NEAR(r[4], at[s][0], 0.006);
        EXPECT_NEAR(r[5], at[s][1], 0.006);
        ASSERT_EQ(tables[s].size(), 12u);
        std::vector<double> top = tables[s][0];
        for (const auto& row : tables[s])
            if (row[4] > top[4]) top = row;
        EXPECT_EQ(r[9], top[0]);
        EXPECT_NEAR(r[10], top[4], 0.051);
    }
    // The first sea state starts at the system file's position (0, 0, 0);
    // the second at the first one's equilibrium.
    ASSERT_EQ(change[0].size(), 3u);
    ASSERT_EQ(change[1].size(), 3u);
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_NEAR(at[0][k] - change[0][k], 0.0, 0.011) << k;
        EXPECT_NEAR(at[1][k] - change[1][k], at[0][k], 0.011) << k;
    }
    EXPECT_NEAR(std::remainder(at[1][2] - change[1][2] - at[0][2], 360.0), 0.0, 0.011);
}

}  // namespace

}  // namespace test_longterm_example
