// Whole runs reading one body from a results interface file in each of its
// three kinds, written at test time: a direct-access file (ZVN) with its
// results directory, a formatted file (ZVF) and an unformatted one (ZVU).
// SYSTEM READ takes the mass, the current coefficients (which such a file
// does not hold), the motion transfer functions and the wave-drift
// coefficients with their damping; the heave printout in the listing is
// checked against the values written, and the KVETO file of the store
// against the matrices and drift written and against the other kinds.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "frame/msg.hpp"
#include "hydro/zvf.hpp"
#include "ifile/ifile.hpp"
#include "platform/fio.hpp"
#include "platform/ftext.hpp"
#include "run_fixture.hpp"

namespace test_interface_kinds {

namespace {

using apptest::Outcome;
using apptest::WholeRun;
using testsupport::numbers;
namespace fs = std::filesystem;
namespace fio = plat::fio;

constexpr int NH = 5, NF = 3;
constexpr float DEG = 0.017453292f;

float heading(int h) { return 45.0f * static_cast<float>(h - 1); }  // 0 .. 180 degrees
float frequency(int f) { return 0.3f * static_cast<float>(f); }
/// The motion of component C at heading H, frequency F: an amplitude and a
/// phase (degrees) that tell every value from the others.
float amplitude(int c, int h, int f) { return 0.1f * static_cast<float>(c) + 0.01f * static_cast<float>(h) + 0.001f * static_cast<float>(f); }
float phase(int c, int h, int f) { return 10.0f * static_cast<float>(c) + 3.0f * static_cast<float>(h) + static_cast<float>(f) - 60.0f; }
/// Drift force (kN in the file's tonnes and metres) of component C.
float drift(int c, int h, int f) { return static_cast<float>(100 * c + 10 * h + f) * (c % 2 ? 1.0f : -1.0f); }
float damping(int r, int c, int h, int f) { return static_cast<float>(1000 * r + 100 * c + 10 * h + f); }

void put(std::string_view name, std::vector<float> r) {
    r[0] = static_cast<float>(r.size());
    int nwmax = static_cast<int>(r.size()), ierr = 0;
    ifile::PRES73(name, static_cast<int>(r.size()), r, nwmax, ierr);
    ASSERT_GE(ierr, 0) << name;
}

/// The records of the body: metres and tonnes at 150 m depth, the body at
/// the global origin in global axes, five headings and three frequencies,
/// motions, drift in six components, damping, and the body mass, the added
/// mass of the lowest frequency and the restoring.
void put_records() {
    put("WGLOBDEF", {0, 9.81f, 1.025f, 1, 150.0f});
    put("WBODCON", {0, 1, 1});
    std::vector<float> wb(32, 0.0f);
    wb[1] = 1;
    for (int k = 0; k < 4; ++k) wb[static_cast<std::size_t>(16 + 5 * k)] = 1.0f;
    put("WBODY", wb);
    int rc = 0;
    for (int h = 1; h <= NH; ++h)
        for (int f = 1; f <= NF; ++f) {
            ++rc;
            put("WDRESREF", {0, static_cast<float>(rc), 1, 2, 1, static_cast<float>(h), heading(h) * DEG, 2,
                             static_cast<float>(f), frequency(f)});
            std::vector<float> w(16, 0.0f);
            w[1] = 1;
            w[2] = static_cast<float>(rc);
            w[3] = 1;
            for (int c = 1; c <= 6; ++c) {
                const float a = amplitude(c, h, f), p = phase(c, h, f) * DEG;
                w[static_cast<std::size_t>(2 + 2 * c)] = a * std::cos(p);
                w[static_cast<std::size_t>(3 + 2 * c)] = a * std::sin(p);
            }
            put("W1MOTION", w);
            std::vector<float> d{0, 1, static_cast<float>(rc)};
            for (int c = 1; c <= 6; ++c) d.push_back(drift(c, h, f));
            put("W2MDRIFT", d);
            std::vector<float> b{0, 1, static_cast<float>(rc)};
            for (int c = 1; c <= 3; ++c)
                for (int r = 1; r <= 3; ++r) b.push_back(damping(r, c, h, f));
            put("W2WDDMAT", b);
        }
    // Matrices: body mass (11), added mass of heading 1 at its lowest
    // frequency (12, result case 1), damping (22), restoring (31).
    int nm = 0;
    for (const auto& [kind, rcase] : std::vector<std::pair<int, int>>{{11, 0}, {12, 1}, {22, 0}, {31, 0}}) {
        std::vector<float> w(42, 0.0f);
        w[1] = static_cast<float>(++nm);
        w[2] = 1;
        w[3] = 1;
        w[4] = static_cast<float>(rcase);
        w[5] = static_cast<float>(kind);
        for (int i = 1; i <= 6; ++i)
            for (int j = 1; j <= 6; ++j)
                w[static_cast<std::size_t>(6 + 6 * (j - 1) + i - 1)] =
                    i == j ? static_cast<float>(kind) * 1000.0f + static_cast<float>(i) : (i + j == 7 ? static_cast<float>(kind) : 0.0f);
        put("W1MATRIX", w);
    }
}

/// The damping group with its two reference values (it is none of the
/// registered types).
void define_damping() {
    const std::array<int, 3> sizes{10, 10, 10};
    int ierr = 0;
    ifile::PTAB73("W2WDDMAT", sizes, 2, ierr);
    ASSERT_GE(ierr, 0);
}

/// Writes the body as FILE (NAME.KIND) through the toolkit.
void write_ship(const fs::path& file, const std::string& kind) {
    constexpr int LOG = 61;
    const fs::path folder = file.parent_path();
    ASSERT_EQ(fio::open({.unit = LOG, .file = (folder / "toolkit.log").string(), .status = "REPLACE"}), 0);
    int nstars = 5, mstaru = 2, nslot = 10, ierr = 0;
    frame::MESSAG(LOG, nstars, mstaru);
    const std::array<int, 2> cdu{30, 31};
    const std::array<int, 1> mdu{32};
    ifile::ZVFTOL(LOG, -1, nslot, cdu, 1, mdu, ierr);
    ASSERT_EQ(ierr, 0);
    ifile::CLOS73(0, ierr);
    const std::string stem = (folder / file.stem()).string();
    if (kind == "ZVF") {
        ASSERT_EQ(fio::open({.unit = 21, .file = file.string(), .status = "NEW"}), 0);
        int zero = 0, iu = 21;
        ifile::DRES73(zero, "DEFAULT", iu, "FORMATTED", 0, ierr);
        hydro::wzvfdf(ierr);
        ASSERT_EQ(ierr, 0);
        define_damping();
        put_records();
        put("IEND", {0, 0, 0, 0});
        ASSERT_EQ(fio::close(21), 0);
    } else {
        // Direct access: the file itself (ZVN, with its results directory),
        // or the source of an unformatted copy (ZVU).
        std::string st = "NEW";
        ifile::OPEN73(1, "", kind == "ZVN" ? stem : stem + "_src", ".zvn", st);
        ASSERT_EQ(plat::trim(st), "EMPTY");
        hydro::wzvfdf(ierr);
        ASSERT_EQ(ierr, 0);
        define_damping();
        put_records();
        if (kind == "ZVN") {
            ifile::PDIR73(1, ierr);
            ASSERT_EQ(ierr, 0);
        } else {
            int md = 1, iu = 21;
            ifile::DRES73(md, "PERKAM", md, "PERKAM", 0, ierr);
            ASSERT_EQ(fio::open({.unit = 21, .file = file.string(), .status = "NEW", .form = "UNFORMATTED"}), 0);
            ifile::DRES73(md, "PERKAM", iu, "UNFORMATTED", 0, ierr);
            ASSERT_EQ(ierr, 0);
            ifile::MRES73(0, ierr);
            ASSERT_GE(ierr, 0);
            ASSERT_EQ(fio::close(21), 0);
        }
    }
    ifile::CLOS73(0, ierr);
    (void)fio::close(LOG);
}

/// The heave printout of the listing: direction (degrees) -> rows of
/// frequency, period, amplitude, phase.
std::map<long, std::vector<std::vector<double>>> heave_printout(const std::string& lis) {
    std::map<long, std::vector<std::vector<double>>> out;
    const auto start = lis.find("TRANSFER FUNCTIONS IN HEAVE");
    if (start == std::string::npos) return out;
    std::istringstream in(lis.substr(start));
    std::string line;
    long dir = -1;
    while (std::getline(in, line)) {
        if (line.find("TRANSFER FUNCTIONS IN ") != std::string::npos && line.find("HEAVE") == std::string::npos) break;
        const auto w = line.find("WAVE DIRECTION");
        if (w != std::string::npos) {
            dir = std::lround(numbers(line.substr(w + 14))[0]);
            continue;
        }
        const auto v = numbers(line);
        if (dir >= 0 && v.size() == 4 && line.find_first_not_of(" 0123456789.-+E") == std::string::npos) out[dir].push_back(v);
    }
    return out;
}

/// The records of a KVETO file by identifier.
std::map<int, std::vector<double>> kveto_records(const std::string& text) {
    std::map<int, std::vector<double>> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const auto v = numbers(line);
        if (!v.empty()) out[static_cast<int>(v[0])] = std::vector<double>(v.begin() + 1, v.end());
    }
    return out;
}

const std::string kStart = "N\n6\nREPORT.DAT\nN\ninterface file kinds\n\nREAD SYSTEM\n";

class InterfaceKinds : public WholeRun {
protected:
    struct Result {
        Outcome run;
        std::string kveto;
    };
    Result read_all(const std::string& kind) {
        std::string name = "ship." + kind;
        for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        write_ship(dir_ / name, kind);
        input(kStart + "MASS\n" + name + "\n1\n\n" + "CURRENT AND DAMPING COEFFICIENTS\n" + name + "\n\n" +
              "MOTION TRANSFER FUNCTIONS\n" + name + "\n1\n\n\n" + "WAVE-DRIFT COEFFICIENTS\n" + name +
              "\n1\n\n\n\n" + "PRINT/DRAW/STORE SYSTEM\nTRANSFER FUNCTION PRINTOUT\nHEAVE\nY\n" +
              std::string(9, '\n') + "N\nReturn\nWRITE DATA TO KVETO FILE\nship.kvt\nReturn\nTerminate\n");
        Result r;
        r.run = run("-L", 120);
        r.kveto = testsupport::read_file(dir_ / "ship.kvt");
        fs::rename(dir_ / "ship.kvt", dir_ / ("ship_" + kind + ".kvt"));
        fs::remove(dir_ / "REPORT.DAT");
        return r;
    }
};

TEST_F(InterfaceKinds, EachKindReadThroughSystemReadGivesTheValuesWritten) {
    std::map<std::string, Result> got;
    for (const std::string kind : {"ZVN", "ZVF", "ZVU"}) {
        SCOPED_TRACE(kind);
        const Result r = read_all(kind);
        got[kind] = r;
        const std::string& lis = r.run.listing;
        ASSERT_EQ(r.run.code, 0) << r.run.err << lis;
        for (const char* bad : {"not in this build", "NOT ACCEPTED", "Cannot set current", "Cannot open",
                                "have not been read"})
            EXPECT_EQ(lis.find(bad), std::string::npos) << bad << "\n" << lis;
        EXPECT_NE(lis.find("No current load coefficients exist in file ship."), std::string::npos) << lis;
        EXPECT_NE(lis.find("D O R V A K    T E R M I N A T E D"), std::string::npos);
        for (const char* line : {"        * Vessel mass and added mass\n", "        * WF-motion transfer functions\n",
                                 "        * Transfer functions correspond to a water depth of   150. m\n",
                                 "        * Wave drift force coefficients\n",
                                 "        Wave-drift damping coefficients found\n"})
            EXPECT_NE(r.run.report.find(line), std::string::npos) << line << r.run.report;

        // Heave at every heading and frequency written, in the listing.
        const auto tf = heave_printout(lis);
        ASSERT_FALSE(tf.empty()) << lis;
        int found = 0;
        for (int h = 1; h <= NH; ++h)
            for (int f = 1; f <= NF; ++f) {
                bool hit = false;
                for (const auto& [dir, rows] : tf)
                    for (const auto& v : rows)
                        hit = hit || (std::fabs(v[0] - frequency(f)) < 5e-4 &&
                                      std::fabs(v[1] - 2.0 * M_PI / frequency(f)) < 6e-3 &&
                                      std::fabs(v[2] - amplitude(3, h, f)) < 5e-4 * amplitude(3, h, f) + 1e-6 &&
                                      std::fabs(v[3] - phase(3, h, f)) < 0.06);
                EXPECT_TRUE(hit) << "heading " << heading(h) << " frequency " << frequency(f);
                found += hit;
            }
        EXPECT_EQ(found, NH * NF);

        // The store on the KVETO file: structural mass (tonnes to kg), the
        // added mass, drift (kN to N) and the damping's presence.  The file's
        // sway, heave, pitch and yaw point the other way from the program's.
        const auto k = kveto_records(r.kveto);
        ASSERT_TRUE(k.count(11101)) << r.kveto.substr(0, 400);
        const std::array<double, 6> sign{1, -1, -1, 1, -1, -1};
        for (int i = 1; i <= 6; ++i)
            for (int j = 1; j <= 6; ++j) {
                const double s = sign[static_cast<std::size_t>(i - 1)] * sign[static_cast<std::size_t>(j - 1)];
                const double want11 = s * (i == j ? 11000.0 + i : (i + j == 7 ? 11.0 : 0.0)) * 1000.0;
                const double want12 = s * (i == j ? 12000.0 + i : (i + j == 7 ? 12.0 : 0.0)) * 1000.0;
                EXPECT_NEAR(k.at(11100 + i).at(static_cast<std::size_t>(j - 1)), want11, 1e-4 * std::fabs(want11) + 1e-3) << i << j;
                EXPECT_NEAR(k.at(11200 + i).at(static_cast<std::size_t>(j - 1)), want12, 1e-4 * std::fabs(want12) + 1e-3) << i << j;
            }
        // The restoring of heave, roll and pitch: a zero coupling stays 0 when
        // the axes are turned, as on the WAMIT route, and is written 0.0000,
        // never -0.0000.
        int restoring = 0;
        for (const std::string& l : testsupport::lines_of(r.kveto)) {
            std::istringstream w(l);
            std::string id;
            if (!(w >> id) || (id != "12101" && id != "12102" && id != "12103")) continue;
            ++restoring;
            for (std::string v; w >> v;) EXPECT_NE(v, "-0.0000") << l;
        }
        EXPECT_EQ(restoring, 3) << r.kveto;
        ASSERT_TRUE(k.count(40100));
        // The damping read reaches the store that the force computations
        // use: the KVETO file carries it.
        EXPECT_NE(r.kveto.find("DAMPCOEFF"), std::string::npos);
        int damped = 0;
        for (const auto& [id, v] : k) damped += id > 42100 && id < 43000 && !v.empty();
        EXPECT_GT(damped, 0);
        // Every drift force of surge written (times 1000) is in the drift records.
        int drifts = 0;
        for (int h = 1; h <= NH; ++h)
            for (int f = 1; f <= NF; ++f)
                for (const auto& [id, v] : k)
                    if (id > 41100 && id < 42000 && !v.empty() && std::fabs(v[0] - drift(1, h, f) * 1000.0) < 1.0) {
                        ++drifts;
                        break;
                    }
        EXPECT_EQ(drifts, NH * NF);
    }
    // The same store from the three kinds: the same KVETO file, the same
    // printout.
    EXPECT_EQ(got["ZVF"].kveto, got["ZVN"].kveto);
    EXPECT_EQ(got["ZVU"].kveto, got["ZVN"].kveto);
    EXPECT_EQ(heave_printout(got["ZVF"].run.listing), heave_printout(got["ZVN"].run.listing));
    EXPECT_EQ(heave_printout(got["ZVU"].run.listing), heave_printout(got["ZVN"].run.listing));
}

}  // namespace

}  // namespace test_interface_kinds
