// Table-driven cases of the text and number decoders, the option matcher and
// the parameter block.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue/decode.hpp"
#include "dialogue/macro.hpp"
#include "dialogue/vornpar.hpp"

namespace {

using namespace dialogue;

// Brings the shared dialogue state back to its starting point before and after each test. The
// tests write VORNPAR directly and through VORNSET, so without both resets a changed word such as
// NWCK or SILENT would carry over into the next test.
class Decode : public ::testing::Test {
protected:
    void SetUp() override {
        reset_dialogue();
        // The last two arguments are read back in ParameterBlockRules as terminal input 5 and
        // terminal output 6, so changing them here breaks that test.
        const int iaux[2] = {0, 0};
        VORNINI(1, 1, 1, 1, iaux, 0, 3, 11, 5, 6);
    }
    void TearDown() override { reset_dialogue(); }
};

TEST_F(Decode, BlankCompression) {
    struct Case {
        std::string in;
        int n;
        std::string out;
        int l;
    };
    // Leading blanks go and inner runs shrink to one, while the text keeps its length by filling
    // up with blanks. L is the position of the last non-blank within N: "   A   B  " becomes "A B"
    // with L = 3, and an all-blank text gives 0.
    const Case cases[] = {
        {"   A   B  ", 10, "A B       ", 3},
        {"          ", 10, "          ", 0},
        {"A  B", 4, "A B ", 3},
        {" X ", 3, "X  ", 1},
        // Characters beyond N are not touched.
        {"  A  B CD", 6, "A B    CD", 3},
    };
    for (const Case& c : cases) {
        std::string t = c.in;
        // The preset -5 is no possible length, so a call that leaves L alone shows up.
        int n = c.n, l = -5;
        VORNBLK(t, n, l);
        EXPECT_EQ(t, c.out) << "'" << c.in << "'";
        EXPECT_EQ(l, c.l) << "'" << c.in << "'";
    }
    // N larger than the text is lowered and written back.
    std::string t = " Q ";
    int n = 40, l = 0;
    VORNBLK(t, n, l);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(t, "Q  ");
}

TEST_F(Decode, UpperCaseOnlyLetters) {
    // The byte \xe4 lies outside ASCII and must come back unchanged. The "-" after it also ends
    // the hex escape; a hex digit there would be taken into it.
    std::string t = "abz AZ 1e3 \xe4-_";
    VORNUPC(t);
    EXPECT_EQ(t, "ABZ AZ 1E3 \xe4-_");
}

TEST_F(Decode, ItemSplitting) {
    struct Case {
        std::string text;
        int maxit;
        int w;
        std::vector<std::string> items;
    };
    // A blank or a comma separates items, and blanks around a comma add nothing. Two commas with
    // at most blanks between them give an empty item, as does a leading comma, but a trailing
    // comma does not. Splitting stops at maxit items, and each item is cut to w characters, so
    // "ABCDEFGHIJ" with w = 8 gives "ABCDEFGH".
    const Case cases[] = {
        {"A B", 5, 8, {"A", "B"}},
        {"A,B", 5, 8, {"A", "B"}},
        {"A , B", 5, 8, {"A", "B"}},
        {"A,,B", 5, 8, {"A", "", "B"}},
        {"A, ,B", 5, 8, {"A", "", "B"}},
        {",A,B", 5, 8, {"", "A", "B"}},
        {"A,", 5, 8, {"A"}},
        {"A,   ", 5, 8, {"A"}},
        {"X Y Z", 2, 8, {"X", "Y"}},
        {"ABCDEFGHIJ", 5, 8, {"ABCDEFGH"}},
        {"   ", 5, 8, {}},
        {"1 / 3", 12, 16, {"1", "/", "3"}},
        {"'comment here", 4, 50, {"'comment", "here"}},
    };
    for (const Case& c : cases) {
        auto items = blank_items(c.maxit, c.w);
        int n = static_cast<int>(c.text.size());
        int nit = -1;
        VORNITM(c.text, n, items, nit, c.maxit);
        ASSERT_EQ(nit, static_cast<int>(c.items.size())) << "'" << c.text << "'";
        // Items come back filled with blanks to width w. An expected item may not be longer than
        // w, as the unsigned difference would wrap round.
        for (std::size_t k = 0; k < c.items.size(); ++k)
            EXPECT_EQ(items[k], std::string(c.items[k]) + std::string(static_cast<std::size_t>(c.w) - c.items[k].size(), ' '))
                << "'" << c.text << "' item " << k + 1;
    }
}

TEST_F(Decode, NumberDecoding) {
    struct Case {
        std::string field;
        int nf;
        int ierr;
        float rval;
        int ival;
    };
    // The integer is the real cut towards zero (-2.5 gives -2), and 0 when it does not fit in 16
    // bits: 32767 stays but 40000 gives 0. Reals are limited to 1.7e38 in size. Blanks inside a
    // number are skipped, and a bare exponent counts from 1, so "E2" is 100. The codes are 1 for
    // unreadable text, -1 for a blank field and 2 for a length of 0 or 51.
    const Case cases[] = {
        {"12", 2, 0, 12.0f, 12},
        {"1.9", 3, 0, 1.9f, 1},
        {"-2.5", 4, 0, -2.5f, -2},
        {"40000", 5, 0, 40000.0f, 0},
        {"32767", 5, 0, 32767.0f, 32767},
        {"1E3", 3, 0, 1000.0f, 1000},
        {"E2", 2, 0, 100.0f, 100},
        {"2E45", 4, 0, 1.7e38f, 0},
        {"-5E40", 5, 0, -1.7e38f, 0},
        {"1.5E-2", 6, 0, 0.015f, 0},
        {".5", 2, 0, 0.5f, 0},
        {"+7.", 3, 0, 7.0f, 7},
        {"  3  ", 5, 0, 3.0f, 3},
        {"1 2", 3, 0, 12.0f, 12},
        {"abc", 3, 1, 0.0f, 0},
        {"NAN", 3, 1, 0.0f, 0},
        {"INF", 3, 1, 0.0f, 0},
        {"1.2.3", 5, 1, 0.0f, 0},
        {"1D3", 3, 1, 0.0f, 0},
        {"1E", 2, 1, 0.0f, 0},
        {"-", 1, 1, 0.0f, 0},
        {"*", 1, 1, 0.0f, 0},
        {"/", 1, 1, 0.0f, 0},
        {"     ", 5, -1, 0.0f, 0},
        {"5", 0, 2, 0.0f, 0},
        {std::string(51, '1'), 51, 2, 0.0f, 0},
    };
    for (const Case& c : cases) {
        std::string f = c.field;
        // -77 is not an expected result of any case, so it shows whether a failed decoding left
        // the caller's values alone.
        float r = -77.0f;
        int i = -77, e = -77;
        VORNNUM(r, i, f, c.nf, e);
        EXPECT_EQ(e, c.ierr) << "'" << c.field << "'";
        if (c.ierr == 0) {
            EXPECT_FLOAT_EQ(r, c.rval) << "'" << c.field << "'";
            EXPECT_EQ(i, c.ival) << "'" << c.field << "'";
        } else {
            EXPECT_EQ(r, -77.0f) << "results change only on success: '" << c.field << "'";
            EXPECT_EQ(i, -77);
        }
    }
    // The caller's field is upper-cased in place.
    std::string f = "1e3";
    float r;
    int i, e;
    VORNNUM(r, i, f, 3, e);
    EXPECT_EQ(f, "1E3");
    EXPECT_EQ(e, 0);
    EXPECT_FLOAT_EQ(r, 1000.0f);
}

TEST_F(Decode, IdentifierComparison) {
    struct Case {
        int nwck;
        std::string ident;
        std::string text;
        int match;
    };
    // NWCK limits how many words are compared: at 2 the extra "X" is not reached, at 5 it has no
    // partner and fails, and at 0 anything matches. A "*" stands for one word, and an identifier
    // word may shorten the text's word but not extend it. "CHARACTERISTICS" matches "CHARACTEX"
    // because both begin with "CHARACTE".
    const Case cases[] = {
        {2, "LINE DATA X", "LINE DATA", 1},
        {5, "LINE DATA X", "LINE DATA", 0},
        {5, "* POS", "VESSEL POSITION", 1},
        {5, ".5", "0.5", 1},
        {5, "-.5", "-0.5", 1},
        {5, "VES", "VESSEL", 1},
        {5, "ves pos", "VESSEL POSITION", 1},
        {5, "VESSELS", "VESSEL", 0},
        {5, "", "ANYTHING", 0},
        {0, "", "ANYTHING", 1},
        {0, "OTHER", "ANYTHING", 1},
        // Words are compared over 8 characters at most.
        {5, "CHARACTERISTICS", "CHARACTEX", 1},
    };
    for (const Case& c : cases) {
        VORNPAR(vp::NWCK) = c.nwck;
        // The lengths are set anew for each case because VORNIDM may lower them.
        int n1 = static_cast<int>(c.ident.size()), n2 = static_cast<int>(c.text.size()), m = -1;
        VORNIDM(1, c.ident, n1, c.text, n2, m);
        EXPECT_EQ(m, c.match) << c.nwck << " '" << c.ident << "' vs '" << c.text << "'";
    }
    // Mode other than 1 reuses the identifier stored last.
    VORNPAR(vp::NWCK) = 5;
    int n1 = 3, n2 = 6, m = -1;
    VORNIDM(1, "SYS", n1, "SYSTEM", n2, m);
    EXPECT_EQ(m, 1);
    n1 = 0;
    n2 = 7;
    // An empty identifier matches nothing at NWCK = 5, as the table shows, so this match has to
    // come from the stored "SYS".
    VORNIDM(0, "", n1, "SYSTEMS", n2, m);
    EXPECT_EQ(m, 1);
    n2 = 5;
    VORNIDM(0, "", n1, "OTHER", n2, m);
    EXPECT_EQ(m, 0);
    // Lengths beyond the texts are lowered and written back.
    n1 = 99;
    n2 = 99;
    VORNIDM(1, "AB", n1, "ABC", n2, m);
    EXPECT_EQ(n1, 2);
    EXPECT_EQ(n2, 3);
}

TEST_F(Decode, OptionMatcher) {
    struct Case {
        std::string pattern;
        std::string option;
        int match;
    };
    // Pattern and option are compared word by word in order. In "* DA" the star uses up LINE, so
    // DA meets CHARACTERISTICS and fails, though DATA comes later. A pattern with more words than
    // the option fails too.
    const Case cases[] = {
        {"lin", "LINE DATA", 1},
        {"LIN", "line data", 1},
        {"* CHA", "LINE CHARACTERISTICS DATA", 1},
        {"* DA", "LINE CHARACTERISTICS DATA", 0},
        {".5", "0.5 M", 1},
        {"-.25", "-0.25", 1},
        {"A B C", "ALPHA", 0},
        {"li d", "LINE DATA", 1},
        {"li d", "LINE CHARACTERISTICS DATA", 0},
        {"TERMINATEX", "Terminate", 1},  // 8 characters compared
        {"TERMS", "Terminate", 0},
        {"t", "Terminate", 1},
    };
    for (const Case& c : cases) {
        int n1 = static_cast<int>(c.pattern.size()), n2 = static_cast<int>(c.option.size()), m = -1;
        VORNOPT(1, c.pattern, n1, c.option, n2, m);
        EXPECT_EQ(m, c.match) << "'" << c.pattern << "' vs '" << c.option << "'";
    }
}

TEST_F(Decode, CharacterPositionsAndLength) {
    // Positions count from 1 and 0 means not found. The count limits the search, so three quotes
    // with a length of 0 give no position.
    int a = -1, b = -1;
    VORNCPS("a'b'c", 5, '\'', a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 4);
    VORNCPS("abc", 3, '\'', a, b);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    VORNCPS("'''", 0, '\'', a, b);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(VORNLEN("AB   ", 5), 2);
    EXPECT_EQ(VORNLEN("     ", 5), 0);
    // With a length of 3 the search sees "AB " and stops short of the C.
    EXPECT_EQ(VORNLEN("AB C ", 3), 2);
}

TEST_F(Decode, ParameterBlockRules) {
    EXPECT_EQ(VORNGET(0), 0);
    EXPECT_EQ(VORNGET(20), 0);
    EXPECT_EQ(VORNGET(vp::MSGUNIT), 14);
    EXPECT_EQ(VORNGET(vp::NWCK), 5);
    EXPECT_EQ(VORNGET(vp::IRCK), 1);
    EXPECT_EQ(VORNGET(vp::TERMOUT), 6);
    // The whole block is copied, so a write with a bad index shows up whichever word it hits.
    const auto before = VORNPAR.words;
    VORNSET(20, 7);
    VORNSET(0, 7);
    EXPECT_EQ(VORNPAR.words, before);

    int v = 5;
    // VORNSET brings the value to 0 or 1 and writes it back to the caller: 5 becomes 1, and -4
    // below becomes 0.
    VORNSET(vp::SILENT, v);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(VORNGET(vp::SILENT), 1);
    EXPECT_EQ(VORNGET(vp::IBATCH), 1);
    // Silent mode switches batch mode on and holds it there; batch can be cleared again once
    // SILENT is 0.
    VORNSET(vp::IBATCH, 0);
    EXPECT_EQ(VORNGET(vp::IBATCH), 1);
    v = -4;
    VORNSET(vp::SILENT, v);
    EXPECT_EQ(v, 0);
    VORNSET(vp::IBATCH, 0);
    EXPECT_EQ(VORNGET(vp::IBATCH), 0);

    // A non-zero MSGSTAT locks the message unit, so 30 is ignored here and accepted after the
    // status returns to 0.
    VORNPAR(vp::MSGSTAT) = 2;
    VORNSET(vp::MSGUNIT, 30);
    EXPECT_EQ(VORNGET(vp::MSGUNIT), 14);
    VORNPAR(vp::MSGSTAT) = 0;
    VORNSET(vp::MSGUNIT, 30);
    EXPECT_EQ(VORNGET(vp::MSGUNIT), 30);

    int iw, id, ifl, ir, ib, ml, mi, mo, ti, to;
    int ia[2];
    VORNSET(vp::IAUX1, 20);
    VORNGTA(iw, id, ifl, ir, ia, ib, ml, mi, mo, ti, to);
    EXPECT_EQ(ia[0], 20);
    EXPECT_EQ(ti, 5);
    EXPECT_EQ(to, 6);
    EXPECT_FALSE(window_interface_available());
}

}  // namespace
