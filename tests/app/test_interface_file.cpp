// Whole runs reading vessel data from a results interface file: a formatted
// file written through the interface-file toolkit at test time, read by
// SYSTEM READ for MASS, MOTION TRANSFER FUNCTIONS and WAVE-DRIFT
// COEFFICIENTS with the body-number
// question; a body that is not on the file is a failure that says why.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "frame/msg.hpp"
#include "hydro/zvf.hpp"
#include "ifile/ifile.hpp"
#include "platform/fio.hpp"
#include "run_fixture.hpp"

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
