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
#include "model/curdat.hpp"
#include "environment/defenv.hpp"
#include "environment/fmthru.hpp"
#include "environment/seastate.hpp"
#include "environment/wavepar.hpp"
#include "environment/wavspc.hpp"
#include "environment/gust.hpp"
#include "frame/dvkerr.hpp"
#include "files/ltssav.hpp"
#include "frame/numutil.hpp"
#include "model/vessel_dat.hpp"
#include "platform/fio.hpp"
#include "tests/support/scratch_dialogue.hpp"
#include "tests/support/test_support.hpp"
#include "model/fixforce.hpp"
#include "model/syssta.hpp"
#include "model/thrdat.hpp"
#include "model/run.hpp"

namespace envtest {

namespace fs = std::filesystem;

using testsupport::read_file;
using testsupport::write_file;

/// Every data area of the environment models back at its program-start state.
inline void reset_all() {
    model::reset();
    frame::ERRCLR();
    frame::SETTOL(1.0e-5f);
}

class Env : public ::testing::Test {
protected:
    void SetUp() override { reset_all(); }
};

/// A test that runs dialogue and writes files in its own scratch directory.
class EnvRun : public testsupport::ScratchDialogueTest {
protected:
    EnvRun() : ScratchDialogueTest(kWithReport) {}
    void SetUp() override {
        reset_all();
        ScratchDialogueTest::SetUp();
    }
    /// The answers of the run, one per line; a new input file starts the dialogue library afresh.
    void input(const std::string& text) { restart(text); }
    /// Everything written on the listing so far.
    std::string listing() { return whole_listing(); }
};

}  // namespace envtest
