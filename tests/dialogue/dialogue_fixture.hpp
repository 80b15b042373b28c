// A whole dialogue run in a scratch directory of its own: the line-mode input
// file is written there, unit 6 carries the listing, and the library starts
// as the main program starts it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "dialogue/vornpar.hpp"
#include "platform/fio.hpp"
#include "tests/support/scratch_dialogue.hpp"
#include "tests/support/test_support.hpp"

namespace dlgtest {

namespace fs = std::filesystem;

using testsupport::read_file;
using testsupport::write_file;

class DialogueRun : public testsupport::ScratchDialogueTest {
protected:
    /// Everything written on the listing so far; the listing goes on after it.
    std::string listing() { return new_listing(); }
    int ifile = 0, iresu = 0, istat = 0;
    int iaux[2] = {0, 0};
};

}  // namespace dlgtest
