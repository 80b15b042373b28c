// Text case conversion, justification and word matching.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/words.hpp"

namespace {

TEST(Cascnv, ConversionsByCode) {
    // The text keeps its length. In CENTRE an odd blank goes behind the text, or in front if the
    // seventh letter of the code is L: "AB   " has three, split 1 and 2 or 2 and 1. INITIAL raises
    // only letters at the start or after a blank, hence "New-york". "+H" fills inner blanks only.
    // "X:" removes the characters listed after it and closes the gaps, with blanks added at the
    // end. An unknown code changes nothing.
    struct Case {
        std::string text;
        const char* code;
        std::string expected;
    } cases[] = {
        {"  ABC", "RIGHT", "  ABC"},
        {"  ABC", "LEFT", "ABC  "},
        {"AB   ", "RIGHT", "   AB"},
        {" AB  ", "right", "   AB"},
        {"AB   ", "CENTRE", " AB  "},
        {"AB   ", "CENTRELEFT", "  AB "},
        {"AB   ", "centrel", "  AB "},
        {"AB   ", "CENTRE-L", " AB  "},     // the seventh character is "-"
        {"ABC  ", "CENTRELEFT", " ABC "},   // an even number of blanks is shared alike
        {"     ", "CENTRE", "     "},
        {"Mixed Case 1", "UPPER", "MIXED CASE 1"},
        {"Mixed Case 1", "LOWER", "mixed case 1"},
        {"HELLO WORLD", "INITIAL", "Hello World"},
        {"NEW-YORK 2ND", "I", "New-york 2nd"},
        {"HELLO World", "INITIAL", "HELLO World"},  // a small letter: unchanged
        {" NEW FILE NAME  ", "+H", " NEW-FILE-NAME  "},
        {" NEW-FILE-NAME  ", "-HYPHEN", " NEW FILE NAME  "},
        {"A\tB\tC ", "-TABS", "A B C "},
        {"A-B.C-D.E", "X:-.", "ABCDE    "},
        {"A-B.C", "x:-", "AB.C "},
        {"SAME", "", "SAME"},
        {"SAME", "Q", "SAME"},
        {"SAME", "L", "SAME"},
    };
    for (const auto& c : cases) {
        std::string t = c.text;
        frame::CASCNV(t, c.code);
        EXPECT_EQ(t, c.expected) << "'" << c.text << "' " << c.code;
    }
    // A NUL counts as a blank when the text is moved, and the result holds a real blank in its
    // place.
    std::string with_nul = std::string("AB") + '\0' + "  ";
    frame::CASCNV(with_nul, "RIGHT");
    EXPECT_EQ(with_nul, "   AB");
}

TEST(Wrdmat, ExactAbbreviatedAndHyphenMatches) {
    const std::vector<std::string> kinds = {"ZVF", "ZVU", "ZVN"};
    // A positive result is the number of the matching entry, counted from 1; a negative one is the
    // count of entries that an ambiguous abbreviation fits; 0 is no match.
    EXPECT_EQ(frame::WRDMAT("ZV", kinds, 3), -3);
    EXPECT_EQ(frame::WRDMAT("zvu", kinds, 3), 2);
    // Letters beyond the end of an entry are ignored.
    EXPECT_EQ(frame::WRDMAT("ZVFX", kinds, 3), 1);
    EXPECT_EQ(frame::WRDMAT("ZVX", kinds, 3), 0);
    EXPECT_EQ(frame::WRDMAT("ZVN  ", kinds, 3), 3);
    EXPECT_EQ(frame::WRDMAT("ZV", kinds, 2), -2);
    EXPECT_EQ(frame::WRDMAT("ZVN", kinds, 2), 0);
    EXPECT_EQ(frame::WRDMAT("ZVN", kinds, 99), 3);  // N never reaches past the list
    const std::vector<std::string> plot = {"PLOT-FORMAT", "PLOT-COLOUR"};
    // Each part between hyphens may be shortened by itself: P fits both entries, F only FORMAT.
    EXPECT_EQ(frame::WRDMAT("P-F", plot, 2), 1);
    EXPECT_EQ(frame::WRDMAT("p-c", plot, 2), 2);
    EXPECT_EQ(frame::WRDMAT("PLOT-FORMAT", plot, 2), 1);
    EXPECT_EQ(frame::WRDMAT("P-X", plot, 2), 0);
    EXPECT_EQ(frame::WRDMAT("PLOT", plot, 2), -2);
    const std::vector<std::string> spaced = {"NEW FILE-NAME"};
    EXPECT_EQ(frame::WRDMAT("N-N", spaced, 1), 0);  // a blank before the next hyphen
    const std::vector<std::string> first = {"READ", "READ-ALL"};
    // An exact match wins over READ-ALL, which the word also abbreviates; otherwise this would be
    // -2.
    EXPECT_EQ(frame::WRDMAT("READ", first, 2), 1);
}

TEST(TextPositions, LenchrFstchrFstnbl) {
    // Positions count from 1, and a NUL is treated like a blank.
    const std::string nul_tail = std::string("  AB ") + '\0';
    EXPECT_EQ(frame::LENCHR(nul_tail), 4);
    EXPECT_EQ(frame::FSTCHR(nul_tail), 3);
    EXPECT_EQ(frame::FSTNBL(nul_tail), 3);
    EXPECT_EQ(frame::LENCHR("    "), 0);
    // Without a character to find, FSTCHR gives the length plus one (1 for an empty text), while
    // FSTNBL gives -1.
    EXPECT_EQ(frame::FSTCHR("    "), 5);
    EXPECT_EQ(frame::FSTNBL("    "), -1);
    EXPECT_EQ(frame::FSTCHR(std::string(1, '\0') + "X"), 2);
    EXPECT_EQ(frame::LENCHR(""), 0);
    EXPECT_EQ(frame::FSTCHR(""), 1);
    EXPECT_EQ(frame::FSTNBL(""), -1);
}

}  // namespace
