// The long-term-simulation store: picking items, the store's limit, and the
// response and identification files (records checked against gfortran).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "dialogue/vornpar.hpp"
#include "files_fixture.hpp"
#include "files/ltssav.hpp"
#include "platform/fio.hpp"
#include "platform/ftext.hpp"
#include "model/run.hpp"

namespace {

using namespace filestest;
namespace fio = plat::fio;

// Gives each test a scratch dialogue directory, reset model areas and the store switched on. A
// test queues its answers with input(), calls the routine, then checks the global LTSSAV, the
// listing and the written files. The input left over is evidence too: it shows which questions
// were never asked.
class Lts : public DialogueDir {
protected:
    void SetUp() override {
        DialogueDir::SetUp();
        model::reset();
        // Set after the reset and before any pick: with the flag false, LTS_PICK returns status 0
        // without showing its menu.
        files::LTSSAV.flag = true;
    }
    void TearDown() override {
        model::reset();
        DialogueDir::TearDown();
    }
    // Fills the store with N values K + 0.5 and texts "item K".
    static void fill(int n) {
        // Positions count from 1 and the arrays from 0, so fill(4) leaves 4.5 and "item 4" at
        // index 3. The store is written directly, with no check of its room, so n must not exceed
        // LTS_MAXVAL.
        for (int k = 1; k <= n; ++k) {
            files::LTSSAV.values[static_cast<std::size_t>(k - 1)] = static_cast<float>(k) + 0.5f;
            files::LTSSAV.texts[static_cast<std::size_t>(k - 1)] = "item " + std::to_string(k);
        }
        files::LTSSAV.count = n;
    }
    // Reads the next unread answer through the dialogue itself, so a test can tell whether the
    // routine before it consumed input. A non-zero read status gives "<end>", which keeps
    // exhausted input apart from a blank answer.
    std::string next_answer() {
        std::string ans(20, ' ');
        int st = 0;
        dialogue::VORNRLG(5, {}, 0, ans, st);
        return st == 0 ? std::string(plat::trim(ans)) : "<end>";
    }
    // Values and texts are paired by index: answer 3 in the menu saves 30.0 with "Yaw moment".
    const std::vector<float> values{10.0f, 20.0f, 30.0f, 40.0f, 50.0f};
    const std::vector<std::string> texts{"Surge force", "Sway force", "Yaw moment", "Line 1 tension",
                                         "Line 2 tension"};
};

TEST_F(Lts, FlagOffDoesNothing) {
    files::LTSSAV.flag = false;
    EXPECT_FALSE(files::LTS_FLAG());
    input("1\n");
    // Starts at a status the test does not expect, so the 0 below proves that the routine set it.
    int st = 7;
    files::LTS_PICK(values, texts, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(files::LTSSAV.count, 0);
    EXPECT_EQ(listing(), "");
    EXPECT_EQ(next_answer(), "1");
}

TEST_F(Lts, FullStoreAtEntryShowsNoMenu) {
    EXPECT_TRUE(files::LTS_FLAG());
    fill(files::LTS_MAXVAL);
    input("1\n");
    int st = 0;
    files::LTS_PICK(values, texts, st);
    // A store already full at entry gives -1, whereas one that fills up during the picks ends with
    // 0, as in StoreNeverGrowsPastItsRoom.
    EXPECT_EQ(st, -1);
    EXPECT_EQ(files::LTSSAV.count, files::LTS_MAXVAL);
    EXPECT_EQ(listing(), "");
    EXPECT_EQ(next_answer(), "1");
}

TEST_F(Lts, ReturnAtOnceSavesNothing) {
    input("0\n");
    int st = 7;
    files::LTS_PICK(values, texts, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(files::LTSSAV.count, 0);
    const std::string out = listing();
    EXPECT_NE(out.find("PICK ONE ITEM FOR SAVING ; Return = End input"), std::string::npos) << out;
    EXPECT_NE(out.find("Line 2 tension"), std::string::npos) << out;
}

TEST_F(Lts, SameItemPickedTwiceIsSavedTwice) {
    // The picks are stored in the order given, so 3, 3, 1 becomes 30, 30, 10. The blank last
    // answer ends the menu just as 0 does.
    input("3\n3\n1\n\n");
    int st = 7;
    files::LTS_PICK(values, texts, st);
    EXPECT_EQ(st, 0);
    ASSERT_EQ(files::LTSSAV.count, 3);
    EXPECT_EQ(files::LTSSAV.values[0], 30.0f);
    EXPECT_EQ(files::LTSSAV.values[1], 30.0f);
    EXPECT_EQ(files::LTSSAV.values[2], 10.0f);
    EXPECT_EQ(files::LTSSAV.texts[1], "Yaw moment");
    EXPECT_EQ(files::LTSSAV.texts[2], "Surge force");
}

TEST_F(Lts, OnlyAsManyItemsAsTheStoreHasRoomFor) {
    // With 1998 of 2000 places taken, two are left, so the menu offers the first two of the five
    // items and "Yaw moment" must be absent.
    fill(1998);
    input("0\n");
    int st = 7;
    files::LTS_PICK(values, texts, st);
    EXPECT_EQ(st, 0);
    const std::string out = listing();
    EXPECT_NE(out.find("Surge force"), std::string::npos) << out;
    EXPECT_NE(out.find("Sway force"), std::string::npos) << out;
    EXPECT_EQ(out.find("Yaw moment"), std::string::npos) << out;
}

TEST_F(Lts, StoreNeverGrowsPastItsRoom) {
    fill(1998);
    // Answers 2 and 1 take the last two places, indexes 1998 and 1999, with 20.0 and 10.0. The
    // second 1 is there to be left unread.
    input("2\n1\n1\n0\n");
    int st = 0;
    files::LTS_PICK(values, texts, st);
    EXPECT_EQ(st, 0);  // the second pick filled the store: the menu ends, the picks stored
    EXPECT_EQ(files::LTSSAV.count, files::LTS_MAXVAL);
    EXPECT_EQ(files::LTSSAV.values[1998], 20.0f);
    EXPECT_EQ(files::LTSSAV.values[1999], 10.0f);
    EXPECT_NE(listing().find(" The store of saved values is full"), std::string::npos);
    EXPECT_EQ(next_answer(), "1");  // the third pick was never asked for
}

TEST_F(Lts, ItemTextsAreCutTo64Characters) {
    const std::vector<float> v{1.0f};
    // The text is 68 characters long, so a cut in the wrong place would let part of "TAIL"
    // through.
    const std::vector<std::string> t{std::string(64, 'x') + "TAIL"};
    input("1\n0\n");
    int st = 0;
    files::LTS_PICK(v, t, st);
    ASSERT_EQ(files::LTSSAV.count, 1);
    EXPECT_EQ(files::LTSSAV.texts[0].view(), std::string(64, 'x'));
}

TEST_F(Lts, ShorterOfTheTwoArraysGivesTheItems) {
    const std::vector<float> v{1.0f, 2.0f};
    // Two values against five texts: only the first two items have both, so the third text must
    // not be offered.
    input("0\n");
    int st = 0;
    files::LTS_PICK(v, texts, st);
    const std::string out = listing();
    EXPECT_NE(out.find("Sway force"), std::string::npos);
    EXPECT_EQ(out.find("Yaw moment"), std::string::npos);
}

// ------------------------------------------------------------------ response file

// Writes and runs a gfortran program that writes the same records; returns
// its file, or "" when gfortran is not there.
std::string gfortran_records(const fs::path& dir, const std::string& body) {
    const std::string fc = GFORTRAN_EXECUTABLE;
    if (fc.empty() || fc.find("NOTFOUND") != std::string::npos || !fs::exists(fc)) return {};
    // A directory of its own keeps the oracle's RES.DAT from overwriting the RES.DAT under test.
    const fs::path ora = dir / "oracle";
    fs::create_directories(ora);
    {
        // The enclosing block closes the stream, so the whole source is on disk before the
        // compiler reads it.
        std::ofstream src(ora / "res.f90");
        src << "program res\n  implicit none\n  real :: v(10)\n  character(len=20) :: fmt\n"
            << "  open(16, file='RES.DAT', status='UNKNOWN', form='FORMATTED')\n"
            << body << "  close(16)\nend program res\n";
    }
    const std::string q = "'";
    const std::string cmd = "cd " + q + ora.string() + q + " && " + q + fc + q + " -O0 -o res res.f90 2>compile.log && ./res";
    // A failed compile or run returns a non-empty marker, so the comparison fails; an empty result
    // would make the caller skip it.
    if (std::system(cmd.c_str()) != 0) return "<gfortran failed>";
    return read_file(ora / "RES.DAT");
}

TEST_F(Lts, EmptyingsWriteTheRecordsGfortranWrites) {
    // G13.5 changes between fixed and exponent form near 0.1 and 100000. Here 0.09999 and
    // -123456.7 lie just outside that range, 99999.4 and -0.1 just inside.
    const std::vector<float> first{1.5f, 0.0f, -123456.7f, 0.09999f, 99999.4f, 1.0e-20f, -0.1f};
    const std::vector<float> second{12345.678f, -0.000123f, 3.0e10f};
    for (std::size_t k = 0; k < first.size(); ++k) {
        files::LTSSAV.values[k] = first[k];
        files::LTSSAV.texts[k] = "value " + std::to_string(k + 1);
    }
    files::LTSSAV.count = static_cast<int>(first.size());
    // first emptying: default names, 5 values per record
    // second emptying: 3 values per record, the identification question is asked only
    // third emptying: nothing saved
    input("\n5\n\n\n3\n\n\n\n\n");
    // Uses the first three answers: blank for RES.DAT, 5 values per record, blank for ID_RES.DAT.
    EXPECT_EQ(files::LTS_STORE(6, 16, 17), 0);
    EXPECT_EQ(files::LTSSAV.count, 0);
    EXPECT_EQ(files::LTSSAV.nvpr, 5);
    EXPECT_EQ(files::LTSSAV.resname, "RES.DAT");
    EXPECT_EQ(files::LTSSAV.idname, "ID_RES.DAT");
    EXPECT_TRUE(files::LTSSAV.id_written);
    const std::string id = file("ID_RES.DAT");
    EXPECT_EQ(id,
              "    1  value 1                                                         \n"
              "    2  value 2                                                         \n"
              "    3  value 3                                                         \n"
              "    4  value 4                                                         \n"
              "    5  value 5                                                         \n"
              "    6  value 6                                                         \n"
              "    7  value 7                                                         \n");

    for (std::size_t k = 0; k < second.size(); ++k) files::LTSSAV.values[k] = second[k];
    files::LTSSAV.count = static_cast<int>(second.size());
    EXPECT_EQ(files::LTS_STORE(6, 16, 17), 0);
    EXPECT_EQ(files::LTSSAV.nvpr, 5);  // the first emptying's value stays the default
    EXPECT_EQ(file("ID_RES.DAT"), id);
    EXPECT_EQ(files::LTS_STORE(6, 16, 17), 0);
    // Unit 16 stays open between emptyings, so its records must be flushed before the file is read
    // back.
    EXPECT_EQ(fio::flush(16), 0);

    const std::string ours = file("RES.DAT");
    // Seven values at 5 per record give two records, three values at 3 give one, and the emptying
    // without values adds an empty one: four in all.
    EXPECT_EQ(lines_of(ours).size(), 4u) << ours;
    // The same values go through formats built with the same counts. The zero-sized slice v(1:0)
    // writes the empty record of the third emptying.
    const std::string theirs = gfortran_records(
        dir_,
        "  v(1:7) = (/ 1.5, 0.0, -123456.7, 0.09999, 99999.4, 1.0e-20, -0.1 /)\n"
        "  write(fmt, '(A,I0,A)') '(1X,', 5, 'G13.5)'\n  write(16, fmt) v(1:7)\n"
        "  v(1:3) = (/ 12345.678, -0.000123, 3.0e10 /)\n"
        "  write(fmt, '(A,I0,A)') '(1X,', 3, 'G13.5)'\n  write(16, fmt) v(1:3)\n"
        "  write(fmt, '(A,I0,A)') '(1X,', 3, 'G13.5)'\n  write(16, fmt) v(1:0)\n");
    if (theirs.empty()) GTEST_SKIP() << "gfortran not found: the Fortran oracle comparison is skipped";
    EXPECT_EQ(ours, theirs);

    const std::string out = listing();
    EXPECT_NE(out.find("Response file"), std::string::npos) << out;
    EXPECT_NE(out.find("Values per record"), std::string::npos) << out;
    EXPECT_NE(out.find("File for identification of stored data"), std::string::npos) << out;
}

// A batch run ends at a response file that cannot be opened (an
// interactive one asks the name again): the store keeps its values.
TEST_F(Lts, ResponseFileThatCannotBeOpenedKeepsTheStore) {
    fill(4);
    // The hook takes the place of the batch run's end, so the test goes on and can count the call.
    // It is removed right after the emptying so that it cannot act in later tests.
    frame::set_batch_failure_end(&counted_batch_end);
    g_batch_ends = 0;
    input("@BATCH ON\nnodir/RES.DAT\n");
    EXPECT_EQ(files::LTS_STORE(6, 16, 17), -1);
    frame::set_batch_failure_end(nullptr);
    EXPECT_EQ(g_batch_ends, 1);
    EXPECT_EQ(files::LTSSAV.count, 4);
    EXPECT_EQ(files::LTSSAV.values[3], 4.5f);
    EXPECT_FALSE(files::LTSSAV.opened);
    const std::string out = listing();
    EXPECT_NE(out.find("\n\n *** ERROR *** in routine LTS_STORE\n Opening of file: nodir/RES.DAT failed\n"),
              std::string::npos)
        << out;
    EXPECT_FALSE(fs::exists(dir_ / "ID_RES.DAT"));

    // a later emptying may name another file
    dialogue::reset_dialogue();
    const int iaux[2] = {0, 0};
    // Starts the dialogue anew with the batch argument 0, so the next answers are not read under
    // the "@BATCH ON" above.
    dialogue::VORNINI(1, 1, 1, 1, iaux, 0, 3, 11, 5, 6);
    input("OTHER.DAT\n2\n\n");
    EXPECT_EQ(files::LTS_STORE(6, 16, 17), 0);
    EXPECT_EQ(fio::flush(16), 0);
    EXPECT_EQ(files::LTSSAV.count, 0);
    // Four values at 2 per record make two records, while the identification file has one line per
    // value. Its default name is "ID_" before the response file's name.
    EXPECT_EQ(lines_of(file("OTHER.DAT")).size(), 2u);
    EXPECT_EQ(lines_of(file("ID_OTHER.DAT")).size(), 4u);
}

TEST_F(Lts, IdentificationPositionsAbove999KeepTheirDigits) {
    fill(1001);
    input("\n9999\n\n");
    EXPECT_EQ(files::LTS_STORE(6, 16, 17), 0);
    const auto id = lines_of(file("ID_RES.DAT"));
    ASSERT_EQ(id.size(), 1001u);
    // Position 1000 takes one of the two blanks after the number, so the text still starts in
    // column 8 and the line stays 7 + 64 = 71 characters long.
    EXPECT_EQ(id[998], plat::pad("  999  item 999", 71));
    EXPECT_EQ(id[999], plat::pad("  1000 item 1000", 71));
    EXPECT_EQ(id[1000], plat::pad("  1001 item 1001", 71));
    EXPECT_EQ(fio::flush(16), 0);
    const auto res = lines_of(file("RES.DAT"));
    ASSERT_EQ(res.size(), 1u);
    // 9999 per record exceeds the 1001 values, so all share one record: a leading blank and 1001
    // fields of 13, or 13014 characters.
    EXPECT_EQ(res[0].size(), 1u + 13u * 1001u);
}

}  // namespace
