// Whole runs whose writers put a file name of 190 bytes, made of "dir/"
// pieces, on the listing: the closing "Report written to file:" of a normal
// end, FILADM's " FILE NAME:" of a report that cannot be opened, the batch
// end's " ***   Answer (line N of DORVAK.INP): ..." that names it, and the
// long-term store's " Opening of file: ... failed" of a response file that
// cannot be opened.  Each of their lines stays within the listing's 80
// columns and ends in no blank: the name is broken after its "/"s, every
// piece starts in the column of the first, and the pieces joined give the
// whole name.  A name of characters of more than one byte is never cut
// inside a character, and " failed" follows a piece of the name on its line,
// never standing alone where a piece would be read.  No other line of the
// listing is longer than 80 columns but the echo of the answer after its
// question, as it was read.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "run_fixture.hpp"

namespace {

using namespace apptest;
using testsupport::lines_of;
using testsupport::whole_utf8;
using testsupport::script;

// A relative name of about BYTES bytes: FOLDERS "dir/" pieces (and
// "nodir/", a folder that is not made, when MISSING), then a last part of
// FILLER characters ("R", or one of more than one byte such as "ü"), "R"s
// up to BYTES and ".DAT".  The "dir" folders are made in DIR.
std::string long_name(const fs::path& dir, bool missing, const std::string& filler = "R", std::size_t bytes = 190,
                      int folders = 40) {
    std::string dirs;
    for (int k = 0; k < folders; ++k) dirs += "dir/";
    fs::create_directories(dir / dirs);
    std::string name = dirs + (missing ? "nodir/" : "");
    while (name.size() + filler.size() + 4 <= bytes) name += filler;
    return name + std::string(bytes - name.size() - 4, 'R') + ".DAT";
}

// One writer of a name: the answers of its run for NAME and the run's exit
// code; its lines begin after the line AFTER (any line when empty), the
// first with LABEL before the first piece, each other with CONTINUED before
// its piece; TAIL follows the last piece on its line.
struct Writer {
    const char* what;
    bool missing;
    std::function<std::string(const std::string&)> answers;
    int code;
    std::string after, label, continued, tail;
};

// The lines of writer W in LINES: none when its first line is not found.
std::vector<std::string> lines_of_writer(const std::vector<std::string>& lines, const Writer& w) {
    std::size_t k = 0;
    if (!w.after.empty()) {
        while (k < lines.size() && lines[k] != w.after) ++k;
        ++k;
    }
    while (k < lines.size() && lines[k].rfind(w.label, 0) != 0) ++k;
    if (k >= lines.size()) return {};
    std::vector<std::string> out{lines[k]};
    for (++k; k < lines.size() && lines[k].size() > w.continued.size() && lines[k].rfind(w.continued, 0) == 0 &&
              lines[k][w.continued.size()] != ' ';
         ++k)
        out.push_back(lines[k]);
    return out;
}

// The name that the lines of writer W show: their pieces joined, the tail
// taken off (it follows the last piece on its line).
std::string name_shown(const std::vector<std::string>& lines, const Writer& w) {
    std::string name;
    for (std::size_t k = 0; k < lines.size(); ++k) name += lines[k].substr(k == 0 ? w.label.size() : w.continued.size());
    if (name.ends_with(w.tail)) name.resize(name.size() - w.tail.size());
    return name;
}

TEST_F(WholeRun, EveryWriterOfALongNameKeepsWithinTheListingsWidth) {
    const std::string kNine(9, ' ');
    const std::string kAnswer = " ***   Answer (line 4 of DORVAK.INP): ";
    const std::vector<Writer> writers = {
        {"the closing lines of a normal end", false,
         [](const std::string& name) { return script({"N", "3", name, "N", "width", "second line", "Terminate"}); }, 0,
         kNine + "Report written to file:", kNine, kNine, ""},
        {"FILADM's file name of a report that cannot be opened", true,
         [](const std::string& name) { return script({"@BATCH ON", "N", "3", name, "N"}); }, 6, "",
         "     FILE NAME: ", std::string(16, ' '), ""},
        {"the batch end's answer that names the report", true,
         [](const std::string& name) { return script({"@BATCH ON", "N", "3", name, "N"}); }, 6, "",
         kAnswer, " ***" + std::string(kAnswer.size() - 4, ' '), ""},
        {"the long-term store's response file that cannot be opened", true,
         [](const std::string& name) {
             return script({"@BATCH ON", "Y", "3", "REPORT.DAT", "N", "width", "second line", "READ SYSTEM",
                            "WRITE RESPONSE FILE", name, "5", "", "Return", "Terminate"});
         },
         7, "", " Opening of file: ", std::string(18, ' '), " failed"},
    };
    // Each writer on a name of one-byte characters; the closing lines and
    // the long-term store's (the one name helper serves all four) also on
    // one whose last part is characters of two and three bytes ("ü", "日"),
    // which a line must never cut, and the store's on a name whose last
    // part fills a line by itself, where its " failed" must still follow a
    // piece of the name.
    struct Name {
        const Writer& writer;
        std::string filler;
        std::size_t bytes;
        int folders;
    };
    const Writer& closing = writers.front();
    const Writer& store = writers.back();
    std::vector<Name> names;
    for (const Writer& w : writers) names.push_back({w, "R", 190, 40});
    for (const Writer* w : {&closing, &store}) names.push_back({*w, "\xc3\xbc\xe6\x97\xa5", 190, 20});
    names.push_back({store, "\xc3\xbc", 128, 15});
    for (const Name& n : names) {
        const Writer& w = n.writer;
        SCOPED_TRACE(std::string(w.what) + ", " + n.filler);
        const std::string name = long_name(dir_, w.missing, n.filler, n.bytes, n.folders);
        ASSERT_EQ(name.size(), n.bytes);
        input(w.answers(name));
        const Outcome r = run("-L", 120);
        EXPECT_EQ(r.code, w.code) << r.err;
        const std::vector<std::string> lines = lines_of(r.listing);
        const std::vector<std::string> mine = lines_of_writer(lines, w);
        ASSERT_GE(mine.size(), 3u) << r.listing;
        for (const std::string& l : mine) {
            EXPECT_LE(l.size(), 80u) << l;
            EXPECT_NE(l.back(), ' ') << l;
            EXPECT_TRUE(whole_utf8(l)) << l;
        }
        EXPECT_EQ(name_shown(mine, w), name);
        if (!w.tail.empty()) {
            EXPECT_TRUE(mine.back().ends_with(w.tail)) << mine.back();
            EXPECT_GT(mine.back().size(), w.continued.size() + w.tail.size()) << "the tail alone: " << mine.back();
        }
        for (const std::string& l : lines) {
            if (l.size() > 80) {
                EXPECT_TRUE(l.ends_with(" " + name)) << "a line over 80 columns: " << l;
            }
        }
        fs::remove_all(dir_ / "dir");
    }
}

}  // namespace
