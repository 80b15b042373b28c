// The line decoder and the group identifiers of the system input file.
#include <array>
#include <string>

#include "dialogue/vornpar.hpp"
#include "system/sysinp.hpp"
#include "test_read_support.hpp"

namespace {

using namespace sysdef;
using namespace model;
using systest::has;

class Declin : public systest::ReaderRun {
protected:
    // The 7 comes back as INDERR in the listing. The text items start as blanks of the full item
    // width on each call, and they are copied to the member even when the record fails.
    int decode(const std::string& rec, std::string_view pat, std::initializer_list<float> rng) {
        std::vector<float> range(rng);
        std::array<std::string, MXITEM> c;
        c.fill(std::string(LITEM, ' '));
        int ist = 0;
        DECLIN(rec, 7, 6, static_cast<int>(pat.size()), pat, range, r, iv, c, ist);
        text = c;
        return ist;
    }
    std::array<float, MXITEM> r{};
    std::array<int, MXITEM> iv{};
    std::array<std::string, MXITEM> text;
};

TEST_F(Declin, CommasWithOrWithoutBlanksSeparateItems) {
    EXPECT_EQ(decode("1, 2 ,3", "III", {0, 9, 0, 9, 0, 9}), 0);
    EXPECT_EQ(iv[0], 1);
    EXPECT_EQ(iv[1], 2);
    EXPECT_EQ(iv[2], 3);
    EXPECT_EQ(listing(), "");
}

TEST_F(Declin, TwoCommasGiveAnEmptyItemThatFails) {
    iv = {-5, -5, -5};
    EXPECT_EQ(decode("1,,3", "III", {0, 9, 0, 9, 0, 9}), -1);
    EXPECT_EQ(iv[0], -5) << "nothing is stored when the record fails";
    EXPECT_EQ(iv[2], -5);
    const auto l = listing();
    EXPECT_TRUE(has(l, "  *** Error in decoding. INDERR =     7 ***")) << l;
    EXPECT_TRUE(has(l, "      The string looks like this :\n 1,,3")) << l;
}

TEST_F(Declin, SlashAndMissingItemsKeepTheDefaults) {
    r = {0.0f, 2.5f, 3.5f};
    iv = {0, 0, 0};
    EXPECT_EQ(decode("5 /", "IRR", {0, 9, 0, 9, 0, 9}), 0);
    EXPECT_EQ(iv[0], 5);
    EXPECT_FLOAT_EQ(r[1], 2.5f);
    EXPECT_FLOAT_EQ(r[2], 3.5f);
}

TEST_F(Declin, ValuesOutOfRangeWarnPerItemAndFailOnce) {
    EXPECT_EQ(decode("10 20 3", "IRI", {0, 9, 0, 9, 0, 9}), -1);
    const auto l = listing();
    EXPECT_TRUE(has(l, " ** WARNING ** \n Valid range of parameter  1 is (")) << l;
    EXPECT_TRUE(has(l, " Valid range of parameter  2 is (")) << l;
    EXPECT_FALSE(has(l, "parameter  3")) << l;
    std::size_t n = 0;
    // Items 1 and 2 are both outside 0 to 9, so two warnings go with a single error: checking goes
    // on past the first bad item.
    for (auto p = l.find("Error in decoding"); p != std::string::npos; p = l.find("Error in decoding", p + 1)) ++n;
    EXPECT_EQ(n, 1u);
}

TEST_F(Declin, RangeCheckOffStoresOutOfRangeValues) {
    dialogue::VORNSET(dialogue::vp::IRCK, 0);
    EXPECT_EQ(decode("10 20.5", "IR", {0, 9, 0, 9}), 0);
    EXPECT_EQ(iv[0], 10);
    EXPECT_FLOAT_EQ(r[1], 20.5f);
    EXPECT_EQ(listing(), "");
}

TEST_F(Declin, RecordsWithoutDataReturnOne) {
    iv = {4, 4};
    for (const char* rec : {"' a comment", "@ RANGE OFF", "", "   "}) {
        EXPECT_EQ(decode(rec, "II", {0, 9, 0, 9}), 1) << rec;
        EXPECT_EQ(iv[0], 4);
    }
}

TEST_F(Declin, TextItemsAreCopiedAndNotDecoded) {
    EXPECT_EQ(decode("12 global", "IC", {1, 500, 0, 0}), 0);
    EXPECT_EQ(iv[0], 12);
    EXPECT_EQ(plat::trim(text[1]), "global");
}

TEST_F(Declin, NotANumberFails) {
    EXPECT_EQ(decode("1 abc", "II", {0, 9, 0, 9}), -1);
}

TEST_F(Declin, ArraysShorterThanThePatternFailWithoutDecoding) {
    std::array<float, 1> rr{};
    std::array<int, 1> ii{};
    std::array<std::string, 1> cc{std::string(16, ' ')};
    const float rng[] = {0, 9, 0, 9};
    int ist = 0;
    // Two items are asked for but each result array holds one, so the record must be refused
    // before anything is stored past the end.
    DECLIN("1 2", 1, 6, 2, "II", rng, rr, ii, cc, ist);
    EXPECT_EQ(ist, -1);
}

struct IdentCase {
    const char* record;
    const char* ident;
    int match;
};

TEST_F(Declin, IdentifiersMayBeAbbreviatedWordByWord) {
    const IdentCase cases[] = {
        {"line data", "LINE DATA", 1},
        {"LINE DATA EXTRA", "LINE DATA", 0},
        {"LINE", "LINE DATA", 1},
        {"LINE", "LINE CHARACTERISTICS", 1},
        {"LINE CHARACTERISTIC DATA", "LINE CHARACTERISTICS", 1},
        {"BUOY", "BUOY DATA", 1},
        {"E", "END", 1},
        {"ENDE", "END", 0},
        {"VESSEL POS", "VESSEL POSITION", 1},
        {"* POSITION", "VESSEL POSITION", 1},
        {"THRUSTERS DATA", "THRUSTER DATA", 1},  // words are cut to 8 characters
        {"THRUSTOR DATA", "THRUSTER DATA", 0},
        {"------------------", "END", 0},
        {"1 2 3", "END", 0},
    };
    // A bare LINE fits both LINE DATA and LINE CHARACTERISTICS, so a match alone does not tell
    // which group was meant. THRUSTOR differs from THRUSTER in its seventh character, inside the 8
    // that count.
    for (const auto& c : cases)
        EXPECT_EQ(match_identifier(1, c.record, 20, c.ident), c.match) << c.record << " / " << c.ident;
}

TEST_F(Declin, CountItems) {
    EXPECT_EQ(count_items("1 2, 3", LREC, 8), 3);
    // The limit caps the count, so a result of 8 can also mean more than 8 items.
    EXPECT_EQ(count_items("1 2 3 4 5 6 7 8 9", LREC, 8), 8);
    EXPECT_EQ(count_items("", LREC, 8), 0);
}

}  // namespace
