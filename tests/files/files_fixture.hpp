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
#include "frame/pgexit.hpp"
#include "model/run.hpp"
#include "platform/ftext.hpp"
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

/// The batch ends met by a test of file-name questions (counted_batch_end
/// entered as the batch failure end); 0 at each test's start.
inline int g_batch_ends = 0;
inline void counted_batch_end() { ++g_batch_ends; }

/// The file-name questions asked from a fresh model, with the batch ends
/// counted and the batch failure end removed again after each test.
class FileNameQuestions : public DialogueDir {
protected:
    void SetUp() override {
        DialogueDir::SetUp();
        model::reset();
        g_batch_ends = 0;
    }
    void TearDown() override {
        frame::set_batch_failure_end(nullptr);
        model::reset();
        DialogueDir::TearDown();
    }
    /// The next answer in the answers file (the one after those the
    /// question took), "<end>" when none is left.
    std::string next_answer() {
        std::string ans(20, ' ');
        int st = 0;
        dialogue::VORNRLG(5, {}, 0, ans, st);
        return st == 0 ? std::string(plat::trim(ans)) : "<end>";
    }
};

}  // namespace filestest
