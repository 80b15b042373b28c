// Fresh environment state for every test, and whole dialogue runs in a
// scratch directory of their own (answers in DORVAK.INP, the listing on unit
// 6, the report file on unit 20).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "dialogue/vornpar.hpp"
#include "environment/curdat.hpp"
#include "environment/defenv.hpp"
#include "environment/fmthru.hpp"
#include "environment/spectra.hpp"
#include "environment/wavepar.hpp"
#include "environment/wavspc.hpp"
#include "environment/windspec.hpp"
#include "frame/dvkerr.hpp"
#include "frame/files/ltssav.hpp"
#include "frame/numutil.hpp"
#include "frame/vessel_dat.hpp"
#include "platform/fio.hpp"
#include "tests/support/test_support.hpp"
#include "system/model/fixforce.hpp"
#include "system/model/syssta.hpp"
#include "system/model/thrdat.hpp"

namespace envtest {

namespace fs = std::filesystem;

using testsupport::read_file;
using testsupport::write_file;

/// Every data area of the environment models back at its program-start state.
inline void reset_all() {
    environment::reset_environment_data();
    environment::reset_wave_parameters();
    environment::reset_wavspc();
    environment::reset_spectra();
    environment::reset_windspec();
    environment::reset_defenv();
    frame::lts_reset();
    environment::set_thruster_allocation({});
    mooring::reset_fixedforce();
    mooring::SYSSTA = mooring::SysstaArea{};
    mooring::REFPNT = mooring::RefpntArea{};
    mooring::THRDAT = mooring::ThrdatArea{};
    mooring::ATADAT = mooring::AtadatArea{};
    frame::VESSEL_DAT = frame::VesselDatArea{};
    frame::ERRCLR();
    frame::SETTOL(1.0e-5f);
}

class Env : public ::testing::Test {
protected:
    void SetUp() override { reset_all(); }
};

/// A test that runs dialogue and writes files in its own scratch directory.
class EnvRun : public ::testing::Test {
protected:
    void SetUp() override {
        reset_all();
        dir_ = testsupport::fresh_test_dir(TEST_SCRATCH_DIR);
        old_ = fs::current_path();
        fs::current_path(dir_);
        dialogue::reset_dialogue();
        const int iaux[2] = {0, 0};
        dialogue::VORNINI(1, 1, 1, 1, iaux, 0, 3, 11, 5, 6);
        ASSERT_EQ(plat::fio::open({.unit = 6, .file = "DORVAK.LIS", .status = "REPLACE"}), 0);
        ASSERT_EQ(plat::fio::open({.unit = 20, .file = "REPORT.DAT", .status = "REPLACE"}), 0);
    }
    void TearDown() override {
        dialogue::reset_dialogue();
        plat::fio::close(6);
        plat::fio::close(20);
        fs::current_path(old_);
    }
    /// The answers of the run, one per line; a new input file starts the dialogue library afresh.
    void input(const std::string& text) {
        write_file(dir_ / "DORVAK.INP", text);
        dialogue::reset_dialogue();
        const int iaux[2] = {0, 0};
        dialogue::VORNINI(1, 1, 1, 1, iaux, 0, 3, 11, 5, 6);
    }
    /// Everything written on the listing so far.
    std::string listing() {
        plat::fio::flush(6);
        return read_file(dir_ / "DORVAK.LIS");
    }
    std::string report() {
        plat::fio::flush(20);
        return read_file(dir_ / "REPORT.DAT");
    }
    fs::path dir_;
    fs::path old_;
};

}  // namespace envtest
