// Whole runs reading vessel data from a results interface file: a formatted
// file written through the interface-file toolkit at test time, read by
// SYSTEM READ for MASS, MOTION TRANSFER FUNCTIONS and WAVE-DRIFT
// COEFFICIENTS with the body-number
// question; a body that is not on the file is a failure that says why.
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
#include "run_fixture.hpp"
#include "tests/support/rigid_body.hpp"

namespace test_interface_file {

namespace {

using apptest::Outcome;
using apptest::WholeRun;
using testsupport::count_of;
namespace fs = std::filesystem;
namespace fio = plat::fio;

void put(std::string_view name, std::vector<float> r) {
    r[0] = static_cast<float>(r.size());
    int nwmax = static_cast<int>(r.size()), ierr = 0;
    ifile::PRES73(name, static_cast<int>(r.size()), r, nwmax, ierr);
    ASSERT_GE(ierr, 0) << name;
}

// A body (identification 1, internal reference 1) in metres and tonnes at
// 150 m depth: five headings 0..pi, three frequencies, its mass and
// restoring matrices.
void write_ship(const fs::path& file) {
    constexpr int LOG = 61;
    ASSERT_EQ(fio::open({.unit = LOG, .file = (file.parent_path() / "toolkit.log").string(), .status = "REPLACE"}),
              0);
    int nstars = 5, mstaru = 2, nslot = 10, ierr = 0;
    frame::MESSAG(LOG, nstars, mstaru);
    const std::array<int, 2> cdu{30, 31};
    const std::array<int, 1> mdu{32};
    ifile::ZVFTOL(LOG, -1, nslot, cdu, 1, mdu, ierr);
    ASSERT_EQ(ierr, 0);
    ASSERT_EQ(fio::open({.unit = 21, .file = file.string(), .status = "NEW"}), 0);
    int zero = 0, iu = 21;
    ifile::DRES73(zero, "DEFAULT", iu, "FORMATTED", 0, ierr);
    hydro::wzvfdf(ierr);
    ASSERT_EQ(ierr, 0);
    put("WGLOBDEF", {0, 9.81f, 1.025f, 1, 150.0f});
    put("WBODCON", {0, 1, 1});
    std::vector<float> wb(32, 0.0f);
    wb[1] = 1;
    for (int k = 0; k < 4; ++k) wb[static_cast<std::size_t>(16 + 5 * k)] = 1.0f;
    put("WBODY", wb);
    int rc = 0;
    for (int h = 1; h <= 5; ++h)
        for (int f = 1; f <= 3; ++f) {
            ++rc;
            put("WDRESREF", {0, static_cast<float>(rc), 1, 2, 1, static_cast<float>(h), 0.7853982f * (h - 1), 2,
                             static_cast<float>(f), 0.3f * f});
            std::vector<float> w(16, 0.0f);
            w[1] = 1;
            w[2] = static_cast<float>(rc);
            w[3] = 1;
            for (int c = 1; c <= 6; ++c) w[static_cast<std::size_t>(2 + 2 * c)] = 0.1f * c / f;
            put("W1MOTION", w);
            put("W2HDRIFT", {0, 1, static_cast<float>(rc), 1.0e4f * f, 2.0e3f * (h - 3), 5.0e4f * (h - 3)});
        }
    for (const int kind : {11, 31}) {
        std::vector<float> w(42, 0.0f);
        w[1] = kind == 11 ? 1.0f : 2.0f;
        w[2] = 1;
        w[3] = 1;
        w[5] = static_cast<float>(kind);
        for (int i = 1; i <= 6; ++i) w[static_cast<std::size_t>(6 + i + 6 * (i - 1) - 1)] = kind == 11 ? 1.0e5f : 1.0e3f;
        put("W1MATRIX", w);
    }
    put("IEND", {0, 0, 0, 0});
    ASSERT_EQ(fio::close(21), 0);
    ifile::CLOS73(0, ierr);
    (void)fio::close(LOG);
}

const std::string kStart = "N\n3\nREPORT.DAT\nN\ninterface file\n\nREAD SYSTEM\n";

}  // namespace

TEST_F(WholeRun, VesselDataFromAnInterfaceFile) {
    write_ship(dir_ / "ship.zvf");
    input(kStart +
          "MASS\nship.zvf\n1\n\nMOTION TRANSFER FUNCTIONS\nship.zvf\n1\n\n\nWAVE-DRIFT COEFFICIENTS\nship.zvf\n1\n\n\n\n99\n");
    const Outcome r = run("-L");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.listing.find("not in this build"), std::string::npos) << r.listing;
    EXPECT_EQ(r.listing.find("NOT ACCEPTED"), std::string::npos) << r.listing;
    EXPECT_EQ(count_of(r.listing, "Body number"), 3) << r.listing;
    for (const char* line : {"        Input file:  ship.zvf\n", "        * Vessel mass and added mass\n",
                             "        * WF-motion transfer functions\n",
                             "        * Transfer functions correspond to a water depth of   150. m\n",
                             "        * Wave drift force coefficients\n"})
        EXPECT_NE(r.report.find(line), std::string::npos) << line << r.report;
}

TEST_F(WholeRun, BodyNotOnTheInterfaceFileIsAFailureThatSaysWhy) {
    write_ship(dir_ / "ship.zvf");
    input(kStart + "MASS\nship.zvf\n3\n\n\n99\n");
    const Outcome r = run("-L");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.listing.find(" Mass data not found in ZVF file"), std::string::npos) << r.listing;
    EXPECT_NE(r.listing.find(" Body identification number 3 is not found on ZVF file"), std::string::npos);
    EXPECT_NE(r.listing.find("Vessel mass and added mass coefficients have not been read"), std::string::npos);
    EXPECT_EQ(r.report.find("* Vessel mass and added mass"), std::string::npos);
}

namespace {

using namespace testsupport::rigid;

/// The tanker as a body of its own axes, turned 30 degrees about the
/// vertical with its origin at (20, -6, 4) m, in metres and kilogrammes:
/// its mass, the added mass of its lowest frequency and its restoring (the
/// run log's, seen from the body), three headings of two frequencies with
/// their drift forces, and the wave-drift damping group defined without a
/// record.
void write_turned_tanker(const fs::path& file, const std::string& log) {
    constexpr int LOG = 61;
    ASSERT_EQ(fio::open({.unit = LOG, .file = (file.parent_path() / "toolkit.log").string(), .status = "REPLACE"}),
              0);
    int nstars = 5, mstaru = 2, nslot = 10, ierr = 0;
    frame::MESSAG(LOG, nstars, mstaru);
    const std::array<int, 2> cdu{30, 31};
    const std::array<int, 1> mdu{32};
    ifile::ZVFTOL(LOG, -1, nslot, cdu, 1, mdu, ierr);
    ASSERT_EQ(ierr, 0);
    ASSERT_EQ(fio::open({.unit = 21, .file = file.string(), .status = "NEW"}), 0);
    int zero = 0, iu = 21;
    ifile::DRES73(zero, "DEFAULT", iu, "FORMATTED", 0, ierr);
    hydro::wzvfdf(ierr);
    ASSERT_EQ(ierr, 0);
    const std::array<int, 3> sizes{10, 10, 10};
    ifile::PTAB73("W2WDDMAT", sizes, 2, ierr);
    ASSERT_GE(ierr, 0);
    const Mat3d r = turn_about_vertical(30.0);
    const Vec3d p{20.0, -6.0, 4.0};
    put("WGLOBDEF", {0, 9.80665f, 1025.0f, 0, 0.0f});
    put("WBODCON", {0, 1, 1});
    std::vector<float> wb(32, 0.0f);
    wb[1] = 1;
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j)
            wb[static_cast<std::size_t>(16 + i + 4 * (j - 1) - 1)] =
                static_cast<float>(r[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)]);
        wb[static_cast<std::size_t>(16 + i + 12 - 1)] = static_cast<float>(p[static_cast<std::size_t>(i - 1)]);
    }
    wb[31] = 1.0f;
    put("WBODY", wb);
    int rc = 0;
    for (int h = 1; h <= 3; ++h)
        for (int f = 1; f <= 2; ++f) {
            ++rc;
            put("WDRESREF", {0, static_cast<float>(rc), 1, 2, 1, static_cast<float>(h), 1.5707964f * (h - 1), 2,
                             static_cast<float>(f), 0.4f * f});
            put("W2MDRIFT", {0, 1, static_cast<float>(rc), 1.0e4f * f, 2.0e3f * (h - 2), 0, 0, 0, 5.0e4f * (h - 2)});
        }
    const Mat6 g = body_to_global(r, p);
    // Result case 1: heading index 1 at its lowest frequency, 0.4 rad/s.
    const std::vector<std::pair<int, Mat6>> mats{{11, seen_by_body(kTankerMass, g)},
                                                 {12, seen_by_body(added_mass_of_log(log, 1025.0), g)},
                                                 {31, seen_by_body(restoring_of_log(log, 1025.0 * 9.80665), g)}};
    int nm = 0;
    for (const auto& [kind, m] : mats) {
        std::vector<float> w(42, 0.0f);
        w[1] = static_cast<float>(++nm);
        w[2] = 1;
        w[3] = 1;
        w[4] = kind == 12 ? 1.0f : 0.0f;
        w[5] = static_cast<float>(kind);
        for (std::size_t i = 0; i < 6; ++i)
            for (std::size_t j = 0; j < 6; ++j) w[6 + 6 * j + i] = static_cast<float>(m[i][j]);
        put("W1MATRIX", w);
    }
    put("IEND", {0, 0, 0, 0});
    ASSERT_EQ(fio::close(21), 0);
    ifile::CLOS73(0, ierr);
    (void)fio::close(LOG);
}

/// The records of a KVETO file by identifier.
std::map<int, std::vector<double>> kveto_records(const std::string& text) {
    std::map<int, std::vector<double>> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream l(line);
        std::vector<double> v;
        double x = 0;
        while (l >> x) v.push_back(x);
        if (!v.empty()) out[static_cast<int>(v[0])] = std::vector<double>(v.begin() + 1, v.end());
    }
    return out;
}

}  // namespace

/// One vessel by two routes: the tanker's run log (with a mass matrix and
/// heave-roll and roll-pitch restoring of 500 and 2000) read as WAMIT
/// output, and the same vessel as a turned and offset body of a results
/// interface file.  The structural and added mass and the restoring that
/// the store writes to a KVETO file are the same within the file's digits;
/// the restoring's couplings have the program's signs.  The interface
/// file's empty wave-drift damping group gives drift coefficients without
/// damping.
TEST_F(WholeRun, OneVesselByTwoRoutesHasOneMassAndOneRestoring) {
    const std::string log = tanker_log_with_couplings(fs::path(TEST_DATA_DIR) / "wamit" / "tanker" / "tanker.out");
    testsupport::write_file(dir_ / "tanker.out", log);
    write_turned_tanker(dir_ / "ship.zvf", log);
    const std::string start = "N\n6\nREPORT.DAT\nN\ntwo routes\n\nREAD SYSTEM\n";
    const std::string store = "PRINT/DRAW/STORE SYSTEM\nWRITE DATA TO KVETO FILE\nstore.kvt\nReturn\nTerminate\n";
    std::map<std::string, std::map<int, std::vector<double>>> got;
    for (const std::string route : {"WAMIT", "ZVF"}) {
        SCOPED_TRACE(route);
        input(start + (route == "WAMIT" ? "MASS\ntanker.out\n\n\n"
                                        : "MASS\nship.zvf\n1\n\nWAVE-DRIFT COEFFICIENTS\nship.zvf\n1\n\n\n\n") +
              store);
        const Outcome r = run("-L", 120);
        ASSERT_EQ(r.code, 0) << r.err << r.listing;
        EXPECT_EQ(r.listing.find("NOT ACCEPTED"), std::string::npos) << r.listing;
        EXPECT_NE(r.report.find("        * Vessel mass and added mass\n"), std::string::npos) << r.report;
        if (route == "ZVF") {
            EXPECT_NE(r.report.find("        * Wave drift force coefficients\n"), std::string::npos) << r.report;
            EXPECT_NE(r.report.find("        No wave-drift damping coefficients found\n"), std::string::npos)
                << r.report;
        }
        got[route] = kveto_records(testsupport::read_file(dir_ / "store.kvt"));
        fs::rename(dir_ / "store.kvt", dir_ / ("store_" + route + ".kvt"));
        fs::remove(dir_ / "REPORT.DAT");
    }
    const auto& w = got["WAMIT"];
    const auto& z = got["ZVF"];
    // Structural mass (11101..11106), added mass (11201..11206): the file's
    // five digits, and single precision on the largest terms, which the lever
    // arm and the turn mix into every element.
    for (const int base : {11100, 11200})
        for (int i = 1; i <= 6; ++i)
            for (int j = 1; j <= 6; ++j) {
                ASSERT_TRUE(w.count(base + i) && z.count(base + i)) << base + i;
                const double want = w.at(base + i).at(static_cast<std::size_t>(j - 1));
                const double scale = std::sqrt(std::fabs(w.at(base + i).at(static_cast<std::size_t>(i - 1)) *
                                                         w.at(base + j).at(static_cast<std::size_t>(j - 1))));
                EXPECT_NEAR(z.at(base + i).at(static_cast<std::size_t>(j - 1)), want, 1e-6 * scale + 1e-4 * std::fabs(want))
                    << base + i << " column " << j;
            }
    // Restoring over heave, roll and pitch (12101..12103).
    const double rg = 1025.0 * 9.80665;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) {
            ASSERT_TRUE(w.count(12100 + i) && z.count(12100 + i)) << 12100 + i;
            const double want = w.at(12100 + i).at(static_cast<std::size_t>(j - 1));
            const double scale = std::sqrt(std::fabs(w.at(12100 + i).at(static_cast<std::size_t>(i - 1)) *
                                                     w.at(12100 + j).at(static_cast<std::size_t>(j - 1))));
            EXPECT_NEAR(z.at(12100 + i).at(static_cast<std::size_t>(j - 1)), want, 1e-6 * scale + 1e-4 * std::fabs(want))
                << 12100 + i << " column " << j;
        }
    // The couplings in the program's axes (heave and pitch reversed).
    EXPECT_NEAR(w.at(12101).at(1), -500.0 * rg, 1e-4 * 500.0 * rg);
    EXPECT_NEAR(w.at(12102).at(2), -2000.0 * rg, 1e-4 * 2000.0 * rg);
    EXPECT_NEAR(w.at(12101).at(2), 31916.0 * rg, 1e-4 * 31916.0 * rg);
}

}  // namespace test_interface_file
