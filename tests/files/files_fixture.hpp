// A dialogue run in a scratch directory of its own for the numbered-file
// tests: the answers are written to "DORVAK.INP" there, unit 6 carries the
// listing, and the dialogue starts as the main program starts it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dialogue/vornpar.hpp"
#include "platform/fio.hpp"
#include "tests/support/scratch_dialogue.hpp"
#include "tests/support/test_support.hpp"

namespace filestest {

namespace fs = std::filesystem;

using testsupport::read_file;
using testsupport::write_file;

using testsupport::lines_of;

class DialogueDir : public testsupport::ScratchDialogueTest {
protected:
    /// The numbered-file tests leave units open: all are closed at the end.
    void TearDown() override {
        plat::fio::close_all();
        ScratchDialogueTest::TearDown();
    }
    /// Everything written on the listing since the last call.
    std::string listing() { return new_listing(); }
    std::string file(const std::string& name) { return read_file(dir_ / name); }
};

}  // namespace filestest
