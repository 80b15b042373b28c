// The text check.  The program's texts (its messages, prompts and file
// names) are the string literals of its sources; none of them holds a name
// qualified by a namespace or a class ("positioning::MINPD"), which a
// message would only get by a rename in the code that reached into a text.
// The C++ library's own names (std::...) in a diagnostic of the build tools
// are code, not texts of the program, and a URL ("http://...") is no
// qualified name.  The injected texts below show what the check finds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/layers/state_scan.hpp"
#include "tests/support/test_support.hpp"

namespace {

namespace fs = std::filesystem;

struct Literal {
    int line = 0;
    std::string text;  // as written between the quotes
};

// Every string literal of the C++ source SRC, raw strings included; the
// literals of comments, character literals and preprocessor lines (the
// names of included headers) are not texts.  The walk over the source is the
// state check's (statescan::for_each_piece); the line of a literal is that of
// its opening quote.
std::vector<Literal> string_literals(const std::string& src) {
    std::vector<Literal> out;
    int line = 1;
    std::size_t counted = 0;  // the newlines before here are in LINE
    statescan::for_each_piece(src, [&](const statescan::Piece& p) {
        if (p.kind != statescan::Piece::string && p.kind != statescan::Piece::raw_string) return;
        line += static_cast<int>(std::count(src.begin() + static_cast<std::ptrdiff_t>(counted),
                                            src.begin() + static_cast<std::ptrdiff_t>(p.begin), '\n'));
        counted = p.begin;
        out.push_back({line, src.substr(p.text_begin, p.text_end - p.text_begin)});
    });
    return out;
}

// The qualified names in TEXT other than the C++ library's own.
std::vector<std::string> qualified_names(const std::string& text) {
    static const std::regex qualified(R"(\b([A-Za-z_]\w*)(::~?[A-Za-z_]\w*)+)");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), qualified); it != std::sregex_iterator(); ++it)
        if ((*it)[1] != "std") found.push_back((*it)[0]);
    return found;
}

// "file:line: name in "text"" for every qualified name in a literal of the
// program's sources under ROOT.
std::vector<std::string> scan_tree(const fs::path& root) {
    std::vector<std::string> found;
    for (const auto& f : statescan::source_files(root))
        for (const Literal& l : string_literals(testsupport::read_file(root / f)))
            for (const auto& name : qualified_names(l.text))
                found.push_back(f + ":" + std::to_string(l.line) + ": " + name + " in \"" + l.text + "\"");
    return found;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    return all;
}

TEST(TextCheck, NoTextOfTheProgramHoldsAQualifiedName) {
    const auto found = scan_tree(DORVAK_SOURCE_ROOT);
    EXPECT_TRUE(found.empty()) << "a qualified name in a text of the program:\n" << joined(found);
}

TEST(TextCheck, TheLiteralsOfASourceAreFoundWithTheirLines) {
    const std::string src = "#include \"frame/dvkerr.hpp\"\n"
                            "// \"in a comment\"\n"
                            "const char* a = \"first\"; char q = '\"'; const char* b = \"se\\\"cond\";\n"
                            "/* \"in a block\n comment\" */ auto r = R\"x(raw \"text\")x\";\n"
                            "auto s = \"fourth\";\n";
    const auto lits = string_literals(src);
    ASSERT_EQ(lits.size(), 4u);
    EXPECT_EQ(lits[0].text, "first");
    EXPECT_EQ(lits[0].line, 3);
    EXPECT_EQ(lits[1].text, "se\\\"cond");
    EXPECT_EQ(lits[2].text, "raw \"text\"");
    EXPECT_EQ(lits[2].line, 5);
    EXPECT_EQ(lits[3].text, "fourth");
    EXPECT_EQ(lits[3].line, 6);
}

// The two checks walk a source the same way: what the state check blanks
// (a directive with its continuation, comments, the inside of literals) is
// what the text check passes over or reads as a text.  A digit separator is
// no character literal, an escaped quote does not close a literal, a raw
// string ends at its own delimiter, and an unclosed comment runs to the end.
TEST(TextCheck, TheStateCheckBlanksWhatTheTextCheckReads) {
    const std::string src = "#define A \\\n"
                            "  \"x\"\n"
                            "int n = 1'000; // \"c\"\n"
                            "auto s = \"a\\\"b\"; char q = '\"';\n"
                            "auto r = R\"d(1)\"2)d\";\n"
                            "/* \"open";
    const std::string blanked = "           \n"
                                "     \n"
                                "int n = 1'000;       \n"
                                "auto s = \"    \"; char q = ' ';\n"
                                "auto r = R\"        \";\n"
                                "        ";
    EXPECT_EQ(statescan::strip(src), blanked);
    const auto lits = string_literals(src);
    ASSERT_EQ(lits.size(), 2u);
    EXPECT_EQ(lits[0].text, "a\\\"b");
    EXPECT_EQ(lits[0].line, 4);
    EXPECT_EQ(lits[1].text, "1)\"2");
    EXPECT_EQ(lits[1].line, 5);
}

// A message that names a routine with its namespace is found, in an
// ordinary and in a raw literal; the same name in code or in a comment, the
// C++ library's names and a URL are not.
TEST(TextCheck, InjectedQualifiedNamesAreReported) {
    const fs::path dir = testsupport::fresh_test_dir(TEST_SCRATCH_DIR);
    fs::create_directories(dir / "computations");
    std::ofstream(dir / "computations" / "faulty.cpp")
        << "// Error in positioning::MINPD (a comment may say it)\n"
           "void f() {\n"
           "    positioning::MINPD(a, n, n, ist);\n"
           "    const std::string text[] = {\"Mass matrix is not positive definite\",\n"
           "                                \"Error in positioning::MINPD\"};\n"
           "    say(R\"(Error in frame::Banner::routine)\");\n"
           "    say(\"std::vector<bool> has no element storage\");\n"
           "    say(\"see https://example.org/page\");\n"
           "}\n";
    std::ofstream(dir / "computations" / "sound.cpp") << "const char* t = \"Error in MINPD\";\n";
    const auto found = scan_tree(dir);
    ASSERT_EQ(found.size(), 2u) << joined(found);
    EXPECT_EQ(found[0], "computations/faulty.cpp:5: positioning::MINPD in \"Error in positioning::MINPD\"");
    EXPECT_EQ(found[1],
              "computations/faulty.cpp:6: frame::Banner::routine in \"Error in frame::Banner::routine\"");
}

}  // namespace
