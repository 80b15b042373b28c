// The argument check.  A routine of twenty or more arguments takes them as
// a struct, and only so: no declaration or definition of the program (the
// tests, benchmarks and fuzzers aside) has a parameter list of twenty or
// more.  The scan reads every source with its comments, literals and
// preprocessor lines blanked, finds each name followed by a parenthesised
// list that ends in a function body, a ';' or a qualifier and that stands
// after a type (so a call with many arguments is not taken for a
// declaration), and counts the list's parameters at its top level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/layers/state_scan.hpp"
#include "tests/support/test_support.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kMostArguments = 19;

struct LongList {
    std::string file;
    int line = 0;
    std::string name;
    int count = 0;
};

// The number of parameters of the list that opens at S[OPEN] ('('), and the
// position just after its ')'; -1 when the list is not closed.
std::pair<int, std::size_t> count_list(const std::string& s, std::size_t open) {
    int depth = 0, angles = 0, commas = 0;
    bool any = false;
    for (std::size_t i = open; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '(' || c == '[' || c == '{') {
            ++depth;
        } else if (c == ')' || c == ']' || c == '}') {
            if (--depth == 0) return {any ? commas + 1 : 0, i + 1};
        } else if (c == '<' && depth == 1) {
            ++angles;
        } else if (c == '>' && depth == 1 && angles > 0) {
            --angles;
        } else if (c == ',' && depth == 1 && angles == 0) {
            ++commas;
        }
        if (depth >= 1 && i > open && c != ' ' && c != '\n' && c != '\t') any = true;
    }
    return {-1, s.size()};
}

// Whether the text after a parameter list ends a declaration or opens a
// body: '{', ';', or a qualifier before them.
bool ends_a_declarator(const std::string& s, std::size_t at) {
    static const std::regex after(R"(^\s*(const\b|override\b|noexcept\b|final\b|->|\{|;|=\s*(0|default|delete)\b))");
    const std::string rest = s.substr(at, 40);
    return std::regex_search(rest, after);
}

// Whether the text before a name makes the name a function's: a type word,
// '&', '*' or '>' before the name and its qualification ("plat::fio::"),
// not an operator or a keyword that starts an expression.
bool after_a_type(const std::string& s, std::size_t name_at) {
    static const std::regex qualification(R"(([A-Za-z_]\w*\s*::\s*)+$)");
    static const std::regex before(R"(([A-Za-z_]\w*|[&*>])\s+$)");
    static const std::set<std::string> expression_words{"return", "else", "case", "new", "throw", "co_return",
                                                        "delete", "sizeof", "typename"};
    const std::size_t from = name_at > 120 ? name_at - 120 : 0;
    std::string head = s.substr(from, name_at - from);
    std::smatch m;
    if (std::regex_search(head, m, qualification)) head.resize(static_cast<std::size_t>(m.position(0)));
    if (!std::regex_search(head, m, before)) return false;
    return expression_words.count(m[1].str()) == 0;
}

bool name_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// The parameter lists of twenty or more in SRC (the file's text as is).
std::vector<LongList> long_lists(const std::string& file, const std::string& src) {
    static const std::set<std::string> not_functions{"if", "for", "while", "switch", "return", "sizeof", "decltype",
                                                     "static_assert", "catch", "alignas", "noexcept"};
    const std::string s = statescan::strip(src);
    std::vector<LongList> found;
    for (std::size_t open = s.find('('); open != std::string::npos; open = s.find('(', open + 1)) {
        // The name just before the '('.
        std::size_t end = open;
        while (end > 0 && (s[end - 1] == ' ' || s[end - 1] == '\t' || s[end - 1] == '\n')) --end;
        std::size_t at = end;
        while (at > 0 && name_char(s[at - 1])) --at;
        if (at == end || std::isdigit(static_cast<unsigned char>(s[at])) != 0) continue;
        const std::string n = s.substr(at, end - at);
        if (not_functions.count(n) != 0) continue;
        const auto [count, close] = count_list(s, open);
        if (count <= kMostArguments) continue;
        if (!ends_a_declarator(s, close) || !after_a_type(s, at)) continue;
        const int line = 1 + static_cast<int>(std::count(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
        found.push_back({file, line, n, count});
    }
    return found;
}

std::string listed(const std::vector<LongList>& found) {
    std::string all;
    for (const auto& f : found)
        all += f.file + ":" + std::to_string(f.line) + ": " + f.name + " takes " + std::to_string(f.count) + "\n";
    return all;
}

TEST(Arguments, NoRoutineTakesTwentyOrMore) {
    const fs::path root = DORVAK_SOURCE_ROOT;
    const auto files = statescan::source_files(root);
    ASSERT_GE(files.size(), 300u) << "the sources were not found";
    std::vector<LongList> found;
    for (const auto& f : files) {
        const auto more = long_lists(f, testsupport::read_file(root / f));
        found.insert(found.end(), more.begin(), more.end());
    }
    EXPECT_EQ(listed(found), "");
}

// The check on small texts: a declaration and a definition of twenty
// parameters are found, with templates and default arguments counted right;
// nineteen parameters, a call of twenty arguments, a struct's twenty
// initialisers and a list in a comment are not.
TEST(Arguments, TheCheckFindsLongListsAndNothingElse) {
    auto params = [](int n) {
        std::string p;
        for (int i = 1; i <= n; ++i) p += (i > 1 ? ", " : "") + std::string("float a") + std::to_string(i);
        return p;
    };
    auto args = [](int n) {
        std::string p;
        for (int i = 1; i <= n; ++i) p += (i > 1 ? ", " : "") + std::to_string(i);
        return p;
    };
    const std::string text =
        "void LONG1(" + params(20) + ");\n"                                                      // line 1
        "int LONG2(std::map<int, float>& m, " + params(19) + ") {\n    return 0;\n}\n"          // line 2
        "void SHORT(" + params(18) + ", int k = f(1, 2));\n"                                     // line 5
        "void run() {\n    LONG1(" + args(20) + ");\n    x = LONG2(m, " + args(19) + ");\n"
        "    return LONG2(m, " + args(19) + ");\n}\n"
        "// void COMMENT(" + params(25) + ");\n"
        "const Item items[] = {" + args(25) + "};\n"
        "void plat::fio::LONG3(" + params(21) + ") const override;\n";               // line 13
    const auto found = long_lists("k.cpp", text);
    EXPECT_EQ(listed(found), "k.cpp:1: LONG1 takes 20\nk.cpp:2: LONG2 takes 20\nk.cpp:13: LONG3 takes 21\n");
}

}  // namespace
