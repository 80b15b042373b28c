// Whole runs whose writers put a file name of 190 bytes, made of "dir/"
// pieces, on the listing: the closing "Report written to file:" of a normal
// end, FILADM's " FILE NAME:" of a report that cannot be opened, the batch
// end's " ***   Answer (line N of DORVAK.INP): ..." that names it, and the
// long-term store's " Opening of file: ... failed" of a response file that
// cannot be opened.  Each of their lines stays within the listing's 80
// columns and ends in no blank: the name is broken after its "/"s, every
// piece starts in the column of the first, and the pieces joined give the
// whole name.  No other line of the listing is longer than 80 columns but
// the echo of the answer after its question, as it was read.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "run_fixture.hpp"

namespace {

using namespace apptest;
using testsupport::lines_of;
using testsupport::script;

// A relative name of 190 bytes: 40 "dir/" pieces (and "nodir/", a folder
// that is not made, when MISSING), then a last part of "R"s and ".DAT".
// The "dir" folders are made in DIR.
std::string name190(const fs::path& dir, bool missing) {
    std::string folders;
    for (int k = 0; k < 40; ++k) folders += "dir/";
    fs::create_directories(dir / folders);
    const std::string name = folders + (missing ? "nodir/" : "");
    return name + std::string(190 - name.size() - 4, 'R') + ".DAT";
}

// One writer of a name: the answers of its run for NAME and the run's exit
// code; its lines begin after the line AFTER (any line when empty), the
// first with LABEL before the first piece, each other with CONTINUED before
// its piece; TAIL follows the last piece (or stands after CONTINUED alone,
// without its leading blank).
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
// taken off.
std::string name_shown(const std::vector<std::string>& lines, const Writer& w) {
    std::string name;
    for (std::size_t k = 0; k < lines.size(); ++k) name += lines[k].substr(k == 0 ? w.label.size() : w.continued.size());
    if (w.tail.empty()) return name;
    const std::string alone = w.tail.substr(1);
    if (name.ends_with(w.tail)) name.resize(name.size() - w.tail.size());
    else if (name.ends_with(alone)) name.resize(name.size() - alone.size());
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
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.what);
        const std::string name = name190(dir_, w.missing);
        ASSERT_EQ(name.size(), 190u);
        input(w.answers(name));
        const Outcome r = run("-L", 120);
        EXPECT_EQ(r.code, w.code) << r.err;
        const std::vector<std::string> lines = lines_of(r.listing);
        const std::vector<std::string> mine = lines_of_writer(lines, w);
        ASSERT_GE(mine.size(), 3u) << r.listing;
        for (const std::string& l : mine) {
            EXPECT_LE(l.size(), 80u) << l;
            EXPECT_NE(l.back(), ' ') << l;
        }
        EXPECT_EQ(name_shown(mine, w), name);
        for (const std::string& l : lines)
            if (l.size() > 80) EXPECT_TRUE(l.ends_with(" " + name)) << "a line over 80 columns: " << l;
        fs::remove_all(dir_ / "dir");
    }
}

}  // namespace
