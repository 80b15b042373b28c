// The CGM driver: the metafile of an empty device in the three encodings
// compared byte for byte with the published examples, the number and string
// forms, attributes, polylines, text, fills, patterns and cell arrays, and
// whole metafiles read back element by element by small decoders written
// here (binary: element headers, lengths and fill bytes; character:
// opcodes, parameter bytes and strings; clear text: names and terminators).
#include <gtest/gtest.h>

#include <unistd.h>

#include <map>

#include "drivers/cgm.hpp"
#include "feed.hpp"

using namespace drvtest;
using drivers::CGMSTA;
using testsupport::count_of;

namespace {

using Bytes = std::vector<int>;

// The loop variable is unsigned so that bytes from 128 up come out as 128 to 255; as negative
// values they would spoil the words the decoders build from two bytes.
Bytes bytes_of(const std::string& s)
{
    Bytes b;
    for (unsigned char c : s) b.push_back(c);
    return b;
}

// Takes hexadecimal bytes separated by blanks, which lets the expected metafiles be written as
// they would be dumped. A token that does not start with a hex digit makes std::stoi throw and so
// fails the test.
Bytes hex(const std::string& h)
{
    Bytes b;
    std::istringstream in(h);
    std::string t;
    while (in >> t) b.push_back(std::stoi(t, nullptr, 16));
    return b;
}

// Joins the pieces in the order given, so that an expected metafile can be listed element by
// element with readable strings between the hex bytes.
Bytes cat(std::initializer_list<Bytes> parts)
{
    Bytes b;
    for (auto& p : parts) b.insert(b.end(), p.begin(), p.end());
    return b;
}

// A test opens the driver on a file in the scratch folder, sends orders through the feeder, and
// reads the file back, either a stretch of it with part() or the whole with finish(). The second
// option after the handle chooses the encoding: 3 is binary, 4 clear text, and the character
// encoding is what an open without options gives.
struct CgmTest : DriverTest {
    Feed open(const std::string& name, std::vector<int> opts = {})
    {
        return open_device(drivers::CGMDRV, 35, name, std::move(opts));
    }
    /// The bytes written for BODY (the output flushed before and after).
    template <class F>
    Bytes part(Feed&, const std::string& name, F body)
    {
        // Without this flush, output still buffered from earlier orders would reach the file
        // during BODY and be counted as its own.
        drivers::CGMFLS();
        const auto before = testsupport::read_file(name).size();
        body();
        // The second flush brings BODY's own output into the file; what lies beyond the old size
        // is then exactly that output.
        drivers::CGMFLS();
        return bytes_of(testsupport::read_file(name).substr(before));
    }
    static void vdc_window(Feed& f) { f.window(1.0f, 0.5f, 1.0f, 0.5f); }
};

/// The 24-character clock text inside a metafile name, replaced by X.
Bytes mask_name(Bytes b, std::size_t at)
{
    // The clock text differs from run to run and cannot be compared. The bound on b.size() keeps a
    // truncated file from being overrun, so the byte comparison afterwards reports it.
    for (std::size_t i = at; i < at + 24 && i < b.size(); ++i) b[i] = 'X';
    return b;
}

// "CGM " and 24 masked characters make 28, the string length that the binary header states as 1C.
Bytes name28() { return bytes_of("CGM XXXXXXXXXXXXXXXXXXXXXXXX"); }

// ---------------------------------------------------------------- decoders

/// Binary elements as (class, id, parameter bytes); empty on a framing error.
struct BinElem {
    // Class and element id together identify an element; the parameters exclude the header and the
    // fill byte.
    int cls, id;
    Bytes par;
};
// Walks the metafile from header to header and keeps the elements in file order. On a framing
// error it fills err and returns an empty list, so callers check err before they use the result.
// The same err is passed into the nested call for the defaults.
std::vector<BinElem> decode_binary(const Bytes& b, std::string& err)
{
    std::vector<BinElem> out;
    std::size_t i = 0;
    while (i < b.size()) {
        if (i + 2 > b.size()) {
            err = "short header";
            return {};
        }
        const int h = b[i] * 256 + b[i + 1];
        i += 2;
        // The header word packs 4 bits of class, 7 of id and 5 of length. For example 10 22 is
        // 1022 hex: class 1, id 1 and 2 parameter bytes.
        const int cls = h >> 12, id = (h >> 5) & 127;
        std::size_t len = static_cast<std::size_t>(h & 31);
        // A length field of 31 is no length but the sign of the long form, whose real length
        // follows in the next word.
        if (len == 31) {
            if (i + 2 > b.size()) {
                err = "short long-form header";
                return {};
            }
            len = static_cast<std::size_t>((b[i] & 127) * 256 + b[i + 1]);
            // The top bit of the long length says that further partitions follow. This decoder
            // does not join partitions, so it reports them as an error.
            if (b[i] & 128) {
                err = "partitioned element";
                return {};
            }
            i += 2;
        }
        // Checked before the copy, as a wrong length would otherwise read beyond the end of the
        // buffer.
        if (i + len > b.size()) {
            err = "element runs past the end";
            return {};
        }
        Bytes par(b.begin() + static_cast<long>(i), b.begin() + static_cast<long>(i + len));
        // Elements start on even offsets: an odd parameter list is followed by a fill byte that
        // its length leaves out. A length of 29 therefore moves on by 30.
        i += len + (len % 2);
        // The driver puts a zero word before its short-form headers; read as a header it is class
        // 0, id 0, length 0, and keeping it would upset the element counts.
        if (cls == 0 && id == 0 && len == 0) continue;   // no-op
        if (cls == 1 && id == 12) {
            // The defaults replacement holds whole elements.
            auto inner = decode_binary(par, err);
            if (!err.empty()) return {};
            // The container is listed with no parameters and its contents follow as ordinary
            // elements, so a search or count over the result also covers the defaults.
            out.push_back({cls, id, {}});
            out.insert(out.end(), inner.begin(), inner.end());
            continue;
        }
        out.push_back({cls, id, par});
    }
    return out;
}

/// Character-encoding elements as opcode names (first byte, second byte).
std::vector<std::pair<int, int>> decode_character(const Bytes& b, std::string& err)
{
    // The result holds opcodes alone; parameters are stepped over but must be well formed. A
    // one-byte opcode gets -1 as its second half, which no real byte can equal.
    std::vector<std::pair<int, int>> out;
    std::size_t i = 0;
    while (i < b.size()) {
        int c = b[i];
        // Line feeds separate the elements and carry no meaning of their own.
        if (c == 0x0A) {
            ++i;
            continue;
        }
        // The first byte tells the opcode's size: 20 to 2F stand alone, 30 to 3F take one more
        // byte. Parameter bytes begin at 40, so the two cannot be confused.
        if (c >= 0x20 && c <= 0x2F) {
            out.push_back({c, -1});
            ++i;
        } else if (c >= 0x30 && c <= 0x3F) {
            if (i + 1 >= b.size()) {
                err = "short opcode";
                return {};
            }
            out.push_back({c, b[i + 1]});
            i += 2;
        } else {
            err = "unexpected byte " + std::to_string(c) + " at " + std::to_string(i);
            return {};
        }
        // Parameters: bytes 40-7F, strings ESC X ... ESC \, the ESC \ of BEGIN METAFILE.
        while (i < b.size()) {
            c = b[i];
            if (c >= 0x40 && c <= 0x7F) {
                ++i;
            } else if (c == 0x1B) {
                // The contents of a string must be skipped blindly up to ESC \, since its letters
                // and digits would otherwise pass for parameters and opcodes.
                if (i + 1 < b.size() && b[i + 1] == 0x58) {
                    i += 2;
                    while (i + 1 < b.size() && !(b[i] == 0x1B && b[i + 1] == 0x5C)) ++i;
                    // The scan stopped because the bytes ran out and not at a terminator.
                    if (i + 1 >= b.size()) {
                        err = "unterminated string";
                        return {};
                    }
                    i += 2;
                } else if (i + 1 < b.size() && b[i + 1] == 0x5C) {
                    i += 2;
                } else {
                    err = "stray ESC";
                    return {};
                }
            } else {
                // Any other byte ends the parameter list; the outer loop then decides whether it
                // is a line feed, the next opcode or an error.
                break;
            }
        }
    }
    return out;
}

/// Clear-text element names, checking that every element ends with " ;".
std::vector<std::string> decode_clear(const std::string& text, std::string& err)
{
    // The records are told apart by their leading blanks: one blank before a name, at least two
    // before a parameter, and " ;" as the terminator. The flag open holds whether an element still
    // waits for its terminator.
    std::vector<std::string> names;
    bool open = false;
    for (const auto& l : testsupport::lines_of(text)) {
        // This test must come first, because " ;" also has one blank followed by a non-blank and
        // would be taken for an element name.
        if (l == " ;") {
            if (!open) {
                err = "terminator without element";
                return {};
            }
            open = false;
        } else if (l.size() > 1 && l[0] == ' ' && l[1] != ' ') {
            if (open) {
                err = "element " + names.back() + " not terminated";
                return {};
            }
            names.push_back(l.substr(1));
            // BegMF_Defaults carries its semicolon on the same record, so no separate terminator
            // is to be expected after it.
            open = l != " BegMF_Defaults ;";
        } else if (l.rfind("    ", 0) != 0 && l.rfind("  ", 0) != 0) {
            err = "bad record: " + l;
            return {};
        }
    }
    // The names are returned even in this case; only err tells the caller that the text broke off.
    if (open) err = "last element not terminated";
    return names;
}

TEST_F(CgmTest, EmptyMetafileCharacterEncodingByteForByte)
{
    Feed f = open("c.cgm");
    // The clock text starts at byte 10: two opcode bytes, ESC \, ESC X and the four characters
    // "CGM ".
    const Bytes got = mask_name(bytes_of(finish(f, "c.cgm")), 10);
    Bytes cs;
    // Each of the eleven character sets is the integer 0 (40) and a one-character string between
    // ESC X and ESC \, six bytes in all.
    for (int d : {0x42, 0x60, 0x47, 0x4B, 0x66, 0x41, 0x59, 0x5A, 0x4C, 0x60, 0x48}) cs = cat({cs, hex("40 1B 58"), {d}, hex("1B 5C")});
    const Bytes want = cat({hex("30 20 1B 5C 1B 58"), name28(), hex("1B 5C 0A"), hex("31 20 41 0A"), hex("31 21 1B 58"),
                            bytes_of("DRAK-F: CGM driver 1994-06"), hex("1B 5C 0A"), hex("31 22 41 0A"), hex("31 23 60 50 0A"),
                            hex("31 24 60 50 70 50 70 50 41 0A"), hex("31 25 4E 0A"), hex("31 26 48 0A"), hex("31 27 60 50 0A"),
                            hex("31 28 60 7F 7F 5F 0A"), hex("31 29 40 40 40 40 7F 7F 7F 7F 0A"), hex("31 2A 1B 58 41 1B 5C 0A"),
                            hex("31 2E"), cs, hex("0A"), hex("31 2B"), hex("33 21 60 50 70 50 70 50 41 0A"), hex("32 23 40 0A"),
                            hex("32 25 40 40 62 7A 7C 45 62 60 60 40 0A"), hex("35 32 42 0A"), hex("35 3A 42 0A"),
                            hex("36 30 40 40 40 40 40 40 7F 7F 7F 7F 64 64 64 64 52 52 52 52 49 49 49 49 5B 5B 5B 5B 6D 6D 6D 6D "
                                "76 76 76 76 0A"),
                            hex("31 2C 0A"), hex("30 22 1B 58"), bytes_of("PICTURE 001"), hex("1B 5C 0A"),
                            hex("32 26 40 40 40 40 0A"), hex("30 23 0A"), hex("30 24 0A"), hex("30 21 0A")});
    // Checks the hand-written table itself, so that a byte lost there is told apart from a
    // difference in the driver's output.
    EXPECT_EQ(want.size(), 312u);
    EXPECT_EQ(got, want);
}

TEST_F(CgmTest, EmptyMetafileBinaryEncodingByteForByte)
{
    Feed f = open("b.cgm", {0, 3});
    // Here the clock text starts at byte 9: the zero word, the header word, the count byte 1C and
    // "CGM ".
    const Bytes got = mask_name(bytes_of(finish(f, "b.cgm")), 9);
    // 11 DF is class 1, id 14 in the long form; the length 2C is 44, eleven sets of 4 bytes each.
    Bytes cs = hex("11 DF 00 2C");
    for (int d : {0x42, 0x60, 0x47, 0x4B, 0x66, 0x41, 0x59, 0x5A, 0x4C, 0x60, 0x48}) cs = cat({cs, hex("00 00 01"), {d}});
    // The zero words inside the defaults count towards their length: 10 + 6 + 20 + 6 + 6 + 30 =
    // 78, which is 4E. In the VDC extent, 00 01 6B 85 is the fixed-point value 1 + 27525 / 65536,
    // about 1.42. The metafile name has 29 parameter bytes with its count, hence the fill byte
    // after it.
    const Bytes want = cat({hex("00 00 00 3D 1C"), name28(), hex("00"), hex("00 00 10 22 00 01"), hex("00 00 10 5B 1A"),
                            bytes_of("DRAK-F: CGM driver 1994-06"), hex("00"), hex("00 00 10 62 00 01"), hex("00 00 10 82 00 10"),
                            hex("00 00 10 A6 00 01 00 10 00 10"), hex("00 00 10 C2 00 10"), hex("00 00 10 E2 00 08"),
                            hex("00 00 11 02 00 10"), hex("00 00 11 22 7F FF"), hex("00 00 11 46 00 00 00 FF FF FF"),
                            hex("00 00 11 66 00 01 FF FF 00 01"), cs, hex("11 9F 00 4E"), hex("00 00 30 46 00 01 00 10 00 10"),
                            hex("00 00 20 82 00 00"), hex("00 00 20 D0 00 00 00 00 00 00 00 00 00 01 6B 85 00 01 00 00"),
                            hex("00 00 51 62 00 02"), hex("00 00 52 62 00 02"),
                            hex("00 00 54 5A 00 00 00 00 00 FF FF FF FF 00 00 00 FF 00 00 00 FF 00 FF FF FF 00 FF FF FF 00"),
                            hex("00 00 00 6C 0B"), bytes_of("PICTURE 001"), hex("00 00 20 E3 00 00 00 00"), hex("00 00 00 80"),
                            hex("00 00 00 A0"), hex("00 00 00 40")});
    EXPECT_EQ(want.size(), 304u);
    EXPECT_EQ(got, want);
}

TEST_F(CgmTest, EmptyMetafileClearTextRecords)
{
    Feed f = open("t.cgm", {0, 4});
    auto l = testsupport::lines_of(finish(f, "t.cgm"));
    ASSERT_GT(l.size(), 3u);
    // Four blanks, two quotes and the 28 characters of the name; this checks the record's length
    // before its contents are replaced, since the clock text cannot be compared.
    ASSERT_EQ(l[1].size(), 4u + 2u + 28u);
    l[1] = "    \"CGM " + std::string(24, 'X') + "\"";
    // Builds an integer record, right-justified in six columns after four blanks. V may have at
    // most six characters, as "-32767" has; a longer one would make the unsigned subtraction wrap
    // round.
    auto i6 = [](const std::string& v) { return "    " + std::string(6 - v.size(), ' ') + v; };
    std::vector<std::string> want = {" Beg_MF", "    \"CGM " + std::string(24, 'X') + "\"", " ;", " MF_Version", i6("1"), " ;",
                                     " MF_Desc", "    \"DRAK-F: CGM driver 1994-06\"", " ;", " VDC_Type", "    REAL", " ;",
                                     " INTEGER_Prec", i6("-32767"), i6("32767"), " ;", " REAL_Prec", "    -32767.    ",
                                     "     32767.    ", i6("5"), " ;", " INDEX_Prec", i6("-8191"), i6("8191"), " ;", " ColrPrec",
                                     i6("255"), " ;", " ColrIndexPrec", i6("32767"), " ;", " MaxColrIndex", i6("32767"), " ;",
                                     " ColrValueExt", "      0,  0,  0", "    255,255,255", " ;", " MF_ElemList",
                                     "    \"DRAWINGPLUS\"", " ;", " CharSetList"};
    // A character set takes two records here, its type and its quoted final character.
    for (const char* d : {"B", "`", "G", "K", "f", "A", "Y", "Z", "L", "`", "H"}) {
        want.push_back("    STD94");
        want.push_back(std::string("    \"") + d + "\"");
    }
    for (const std::string& s :
         {std::string(" ;"), std::string(" BegMF_Defaults ;"), std::string(" VDC_RealPrec"), std::string("    -32767.    "),
          std::string("     32767.    "), i6("5"), std::string(" ;"), std::string(" MarkerSizeMode"), std::string("    ABSOLUTE"),
          std::string(" ;"), std::string(" VDC_Ext"), std::string("    ( 0.0000    , 0.0000    )"),
          std::string("    ( 1.4200    , 1.0000    )"), std::string(" ;"), std::string(" TextPrec"), std::string("    STROKE"),
          std::string(" ;"), std::string(" CharSetIndex"), i6("2"), std::string(" ;"), std::string(" ColrTable"), i6("0"),
          std::string("      0,  0,  0"), std::string("    255,255,255"), std::string("    255,  0,  0"),
          std::string("      0,255,  0"), std::string("      0,  0,255"), std::string("      0,255,255"),
          std::string("    255,  0,255"), std::string("    255,255,  0"), std::string(" ;"), std::string(" EndMF_Defaults"),
          std::string(" ;"), std::string(" BegPic"), std::string("    \"PICTURE 001\""), std::string(" ;"), std::string(" BackColr"),
          std::string("      0,  0,  0"), std::string(" ;"), std::string(" BegPicBody"), std::string(" ;"), std::string(" EndPic"),
          std::string(" ;"), std::string(" End_MF"), std::string(" ;")})
        want.push_back(s);
    EXPECT_EQ(l, want);
}

TEST_F(CgmTest, RealFieldsOfTheClearText)
{
    struct C {
        float x;
        const char* s;
    };
    // The fields are 11 characters wide with five significant digits. The cases sit on both sides
    // of the changes of form: 99999.4 still rounds to 99999. and stays fixed, while 99999.6 rounds
    // up to 100000 and needs the exponent. Negative fractions give up the leading zero to make
    // room for the sign.
    for (const C& c : {C{1.0f, " 1.0000    "}, C{0.5f, "0.50000    "}, C{27.0f, " 27.000    "}, C{32767.0f, " 32767.    "},
                       C{-0.25f, "-.25000    "}, C{0.0f, " 0.0000    "}, C{0.05f, "0.50000E-01"}, C{123456.0f, "0.12346E+06"},
                       C{-0.05f, "-.50000E-01"}, C{99999.4f, " 99999.    "}, C{99999.6f, "0.10000E+06"}})
        EXPECT_EQ(drivers::cgm_real_field(c.x), c.s) << c.x;
}

TEST_F(CgmTest, CharacterNumbersAndPolylines)
{
    Feed f = open("n.cgm");
    f.picture(1);
    // The first point is absolute and the later ones are steps from the one before: (1, 1) is
    // written as (0, 1), in bytes 40 62 60 60 40. Ending the picture inside the body makes the
    // finished polyline part of the measured bytes.
    const Bytes pl = part(f, "n.cgm", [&] {
        f.move(0.0f, 0.0f);
        f.draw(1.0f, 0.0f);
        f.draw(1.0f, 1.0f);
        f.picture(0);
    });
    // LINE WIDTH is 1.0 and colour 1 already: the POLYLINE alone.
    EXPECT_EQ(pl, cat({hex("20 40 40"), hex("62 60 60 40 40"), hex("40 62 60 60 40"), hex("0A")}));
    // The first byte of a number holds a sign bit (10) and 4 bits of value, later ones 5 bits; 20
    // marks that more follow. So 255 = 7 x 32 + 31 gives 67 5F, and 512 needs three bytes since
    // two reach only 511. Reals are sent as integers scaled by 65536: 0.5 is 32768 = 1 x 32768,
    // giving 61 60 60 40.
    const Bytes ints = part(f, "n.cgm", [&] {
        const int v[] = {0, 1, 16, -16, 255, 512, 1000, 32767};
        drivers::CGMINT(v, 8);
        drivers::CGMREA(10.0f);
        drivers::CGMREA(0.5f);
        drivers::CGMREA(-0.25f);
    });
    EXPECT_EQ(ints, hex("40 41 60 50 70 50 67 5F 60 70 40 60 7F 48 60 7F 7F 5F 60 74 60 60 40 61 60 60 40 70 70 60 40"));
    finish(f, "n.cgm");
}

TEST_F(CgmTest, BinaryFramingColourTablesAndLongPolylines)
{
    Feed f = open("b.cgm", {0, 3});
    f.picture(1);
    // The three sizes surround the limits of the short form. A table takes 2 bytes of start index
    // and 3 per colour: 26 bytes are even, 29 need a fill byte, and 32 no longer fit into the
    // 5-bit length.
    for (int n : {8, 9, 10}) {
        std::vector<std::array<int, 3>> c(static_cast<std::size_t>(n), std::array<int, 3>{1, 2, 3});
        const Bytes t = part(f, "b.cgm", [&] { f.colour_table(20, c); });
        std::string err;
        const auto e = decode_binary(t, err);
        ASSERT_TRUE(err.empty()) << err;
        ASSERT_EQ(e.size(), 1u);
        EXPECT_EQ(e[0].par.size(), static_cast<std::size_t>(2 + 3 * n));
        EXPECT_EQ(t.size() % 2, 0u);
        // The long form begins directly with its command word, whereas the short form has a zero
        // word in front; the header therefore sits at a different offset in the two branches.
        if (n == 10) {
            EXPECT_EQ((t[0] * 256 + t[1]) & 31, 31);
            EXPECT_EQ(t[2] * 256 + t[3], 32);
        } else {
            EXPECT_EQ(t[0] + t[1], 0);
            EXPECT_EQ((t[2] * 256 + t[3]) & 31, 2 + 3 * n);
        }
    }
    const Bytes pl = part(f, "b.cgm", [&] {
        f.move(0.0f, 0.0f);
        // With the starting point this makes 201 points, more than the driver puts into one
        // element.
        for (int i = 1; i <= 200; ++i) f.draw(0.001f * static_cast<float>(i), 0.5f);
        f.picture(0);
    });
    std::string err;
    const auto e = decode_binary(pl, err);
    ASSERT_TRUE(err.empty()) << err;
    std::vector<std::size_t> lens;
    for (auto& x : e)
        if (x.cls == 4 && x.id == 1) lens.push_back(x.par.size() / 8);
    // A point takes 8 bytes, two 32-bit coordinates. The pieces hold 128 + 74 = 202 points, one
    // more than were drawn, because the second piece repeats the last point of the first to keep
    // the line unbroken.
    EXPECT_EQ(lens, (std::vector<std::size_t>{128, 74}));
    finish(f, "b.cgm");
}

TEST_F(CgmTest, AttributesMarkersTextsAndArcs)
{
    Feed f = open("a.cgm", {0, 4});
    f.picture(1);
    const Bytes t = part(f, "a.cgm", [&] {
        f.linetype(4);
        f.move(0.1f, 0.1f);
        f.draw(0.2f, 0.1f);
        // Smaller than the driver will write: the size comes out as 0.003, checked below.
        f.marker_size(0.0005f);
        f.marker(4);
        // The marker size has not changed, so the second marker writes a new type but no second
        // MarkerSize.
        f.marker(12);
        f.spacing(0.7f, 0.5f);
        f.move(0.1f, 0.5f);
        // The text is sent as raw orders here: the up point and the end point first, then the
        // characters packed two to a word, with a zero filling the last half.
        f.point(9, 0.1f, 0.6f);
        f.point(5, 0.4f, 0.5f);
        f.order(7 + 16 + 256 * 3, {'K' * 256 + '"', 'M' * 256});
        f.move(0.5f, 0.5f);
        // An arc that ends where it starts is a full circle and becomes Circle; the next one ends
        // a quarter turn on and becomes ArcCtr.
        f.arc(0.4f, 0.5f, 0.5f, 0.5f, 0);
        f.move(0.5f, 0.5f);
        f.arc(0.4f, 0.5f, 0.4f, 0.6f, 1);
        f.picture(0);
    });
    const std::string s(t.begin(), t.end());
    std::string err;
    const auto names = decode_clear(s, err);
    ASSERT_TRUE(err.empty()) << err << "\n" << s;
    // The circle's HOLLOW style and the arc's line type are already in force.
    const std::vector<std::string> want = {"LineType", "Line",       "MarkerType", "MarkerSize", "Marker", "MarkerType",
                                           "Marker",   "CharHeight", "CharExpan",  "Text",       "Circle", "ArcCtr"};
    // The comparison is on the full list in order, so an attribute written twice without need
    // fails the test just as a missing one does.
    EXPECT_EQ(names, want) << s;
    EXPECT_NE(s.find(" LineType\n         2\n ;"), std::string::npos);
    EXPECT_NE(s.find(" MarkerType\n         5\n ;"), std::string::npos);
    EXPECT_NE(s.find(" MarkerSize\n    0.30000E-02\n ;"), std::string::npos) << s;
    // The double quote of the text is doubled.
    EXPECT_NE(s.find("    FINAL\n    \"K\"\"M\"\n ;"), std::string::npos) << s;
    finish(f, "a.cgm");
}

TEST_F(CgmTest, FillsPatternsAndCellArrays)
{
    Feed f = open("p.cgm", {0, 4});
    f.picture(1);
    // The style order opens the fill, the points that follow are its outline, and style 0 closes
    // it, so the polygon is complete when the helper returns. The outline has three corners and
    // returns to the first.
    auto square = [&](int style) {
        f.fill(style);
        f.move(0.1f, 0.1f);
        f.draw(0.3f, 0.1f);
        f.draw(0.3f, 0.3f);
        f.draw(0.1f, 0.1f);
        f.fill(0);
    };
    const Bytes t = part(f, "p.cgm", [&] {
        square(1);
        f.par(12, 1, 2);
        square(128);
        // The repeated style finds its table, size, index and interior style in force and adds
        // nothing but a Polygon.
        square(128);
        square(140);
        // The same range of styles now comes out as hatching: 130 gives HatchIndex 130 - 128 + 1 =
        // 3, whereas under the value 2 above the styles became pattern tables.
        f.par(12, 1, 1);
        square(130);
        // A user pattern of 10 x 10 cells in two orders.
        std::vector<std::int32_t> a{3 + 256, 10, 10};
        // The cells arrive in two orders, 64 and then 36, making 10 x 10 = 100. The 256 added to
        // the first word goes with the order that has a successor, and the two together yield one
        // PatTable.
        for (int i = 0; i < 64; ++i) a.push_back(i % 3);
        f.ints(11, 2, a);
        std::vector<std::int32_t> b{3, 10, 10};
        for (int i = 0; i < 36; ++i) b.push_back(1);
        f.ints(11, 2, b);
        // An image row of 20 cells at column 10, row 100.
        std::vector<std::int32_t> row{10, 100};
        for (int i = 0; i < 20; ++i) row.push_back(i);
        f.ints(11, 6, row);
        f.picture(0);
    });
    const std::string s(t.begin(), t.end());
    std::string err;
    const auto names = decode_clear(s, err);
    ASSERT_TRUE(err.empty()) << err << "\n" << s;
    const std::vector<std::string> want = {"IntStyle", "Polygon",  "PatTable", "PatSize", "PatIndex", "IntStyle", "Polygon",
                                           "Polygon",  "PatTable", "PatIndex", "Polygon", "HatchIndex", "IntStyle", "Polygon",
                                           "PatTable", "CellArray"};
    EXPECT_EQ(names, want) << s;
    EXPECT_NE(s.find(" PatIndex\n        21\n ;"), std::string::npos);
    EXPECT_NE(s.find(" HatchIndex\n         3\n ;"), std::string::npos);
    EXPECT_NE(s.find(" IntStyle\n    HATCH\n ;"), std::string::npos);
    // The corner is the pixel position divided by 512: 10 / 512 = 0.019531 and 100 / 512 =
    // 0.19531.
    EXPECT_NE(s.find(" CellArray\n    (0.19531E-01,0.19531    )"), std::string::npos) << s;
    finish(f, "p.cgm");
}

// A change of the character set followed by texts of several lengths, read
// back by the rules of the three CGM encodings rather than by the driver's
// own writers.  Binary (ISO 8632-3): the command word is class x 4096 + id x
// 32 + length, a length of 31 giving the long form with the length in the
// next word; CHARACTER SET INDEX (5, 19) holds one 16-bit index; TEXT (4, 4)
// holds the point (two 32-bit fixed-point VDC), the 16-bit flag final (1),
// a count byte and the characters, and a parameter list of odd length is
// followed by one fill byte that its length does not count.  Character
// (ISO 8632-2): CHARACTER SET INDEX is 35 3A and an integer, TEXT the one-byte
// opcode 23, a point, the integer 1 and the string between ESC X and ESC \.
// Clear text (ISO 8632-4): the element names, FINAL and the quoted string.
TEST_F(CgmTest, CharacterSetIndexAndTextFollowTheStandardEncodings)
{
    // Parameter lengths 16, 17 (odd), 26, 31 (long form, odd) and 34 (long form).
    const std::vector<std::string> strings = {"HELLO", "Line 1", "Mooring line 12", "Depth below surface.",
                                              "Tension at the fairlead"};
    // The same orders go to all three encodings, so the blocks below differ only in how they read
    // the result. The character set is chosen once, before the first text.
    auto draw = [&](Feed& f) {
        f.picture(1);
        f.spacing(0.7f, 0.5f);
        f.language(3);
        for (std::size_t k = 0; k < strings.size(); ++k)
            f.text(0.1f, 0.2f + 0.1f * static_cast<float>(k), 0.03f, 0.0f, strings[k]);
        f.picture(0);
    };
    {
        SCOPED_TRACE("binary");
        Feed f = open("b.cgm", {0, 3});
        const Bytes b = part(f, "b.cgm", [&] { draw(f); });
        finish(f, "b.cgm");
        // Walk the elements by the command words alone.
        std::vector<std::pair<int, Bytes>> elems;   // (class x 1000 + id, parameters)
        // Both counters take in class 4 elements alone; long forms or fill bytes elsewhere do not
        // disturb the expected numbers.
        int long_forms = 0, fills = 0;
        for (std::size_t i = 0; i + 1 < b.size();) {
            const int word = b[i] * 256 + b[i + 1];
            std::size_t len = static_cast<std::size_t>(word & 31);
            i += 2;
            if (len == 31) {
                ASSERT_LT(i + 1, b.size());
                ASSERT_EQ(b[i] & 128, 0) << "a partitioned element";
                len = static_cast<std::size_t>(b[i] * 256 + b[i + 1]);
                EXPECT_GE(len, 31u) << "the long form serves lengths of 31 and more";
                long_forms += (word >> 12) == 4;
                i += 2;
            }
            ASSERT_LE(i + len, b.size());
            // Class and id are merged into one key, so TEXT is 4004 and CHARACTER SET INDEX 5019.
            // Zero words get the key 0 and are passed over later.
            elems.push_back({(word >> 12) * 1000 + ((word >> 5) & 127), Bytes(b.begin() + static_cast<long>(i), b.begin() + static_cast<long>(i + len))});
            i += len;
            if (len % 2 == 1) {
                ASSERT_LT(i, b.size());
                // The fill byte must be zero and has to be stepped over, otherwise each header
                // after it would be read one byte off.
                EXPECT_EQ(b[i], 0) << "fill byte";
                fills += (word >> 12) == 4;
                ++i;
            }
        }
        int csi = 0;
        std::vector<std::string> texts;
        for (const auto& [ci, par] : elems) {
            if (ci == 5019) {
                ++csi;
                EXPECT_EQ(par, (Bytes{0, 3}));
            } else if (ci == 4004) {
                // Eight bytes of point, two of flag and one of count come before the characters;
                // this must hold before par[8] to par[10] are read.
                ASSERT_GE(par.size(), 11u);
                EXPECT_EQ(par[8] * 256 + par[9], 1) << "final";
                const std::size_t n = static_cast<std::size_t>(par[10]);
                ASSERT_EQ(par.size(), 11u + n);
                texts.emplace_back(par.begin() + 11, par.end());
                // The point: 16-bit whole part and 16-bit fraction of x.
                EXPECT_NEAR((par[0] * 256 + par[1]) + (par[2] * 256 + par[3]) / 65536.0, 0.1, 1e-4);
            }
        }
        // Five texts in the same set need the index only once.
        EXPECT_EQ(csi, 1);
        EXPECT_EQ(texts, strings);
        // The parameter lists of 31 and 34 bytes take the long form; those of 17 and 31 bytes are
        // odd and bring a fill byte each.
        EXPECT_EQ(long_forms, 2);
        EXPECT_EQ(fills, 2);
    }
    {
        SCOPED_TRACE("character");
        Feed f = open("c.cgm");
        const Bytes c = part(f, "c.cgm", [&] { draw(f); });
        finish(f, "c.cgm");
        const std::string t(c.begin(), c.end());
        // 43 is the integer 3, that is 40 plus the value. The line feed in the pattern makes sure
        // that nothing follows it in the element.
        EXPECT_EQ(count_of(t, "\x35\x3a\x43\n"), 1) << "CHARACTER SET INDEX 3";
        for (const auto& s : strings) {
            // ... the integer 1 (41), then the string, then the line feed.
            EXPECT_EQ(count_of(t, "\x41\x1bX" + s + "\x1b\\\n"), 1) << s;
        }
        // The line feed before the opcode ties the match to the start of an element, as 23 is also
        // the character # and might occur elsewhere.
        EXPECT_EQ(count_of(t, "\n\x23"), static_cast<int>(strings.size()));
    }
    {
        SCOPED_TRACE("clear text");
        Feed f = open("t.cgm", {0, 4});
        draw(f);
        const auto l = testsupport::lines_of(finish(f, "t.cgm"));
        int csi = 0;
        std::vector<std::string> texts;
        // The picture body (the defaults before it set the index 2).
        std::size_t body = 0;
        while (body < l.size() && l[body] != " BegPicBody") ++body;
        // A Text element reaches four records past its name, so the loop stops early enough for
        // l[k + 4] to exist.
        for (std::size_t k = body; k + 4 < l.size(); ++k) {
            if (l[k] == " CharSetIndex") {
                ++csi;
                EXPECT_EQ(l[k + 1], "         3");
                EXPECT_EQ(l[k + 2], " ;");
            } else if (l[k] == " Text") {
                EXPECT_EQ(l[k + 1].rfind("    (", 0), 0u);
                EXPECT_EQ(l[k + 2], "    FINAL");
                // Four blanks and two quotes are the least a string record can have; a shorter one
                // would make the length in the next line wrap round.
                ASSERT_GE(l[k + 3].size(), 6u);
                // Drops the four blanks and the opening quote in front, and the closing quote at
                // the end.
                texts.push_back(l[k + 3].substr(5, l[k + 3].size() - 6));
                EXPECT_EQ(l[k + 4], " ;");
            }
        }
        EXPECT_EQ(csi, 1);
        EXPECT_EQ(texts, strings);
    }
}

TEST_F(CgmTest, WholePagesDecodeInAllEncodings)
{
    for (int enc : {2, 3, 4}) {
        const std::string name = "page" + std::to_string(enc) + ".cgm";
        // The binary run also turns on scaling with a negative width, which is what the checks on
        // elements (2, 1) and (2, 6) rely on; the other two leave those options at 0.
        Feed f = open(name, {enc == 3 ? 1 : 0, enc, 0, 0, enc == 3 ? -30 : 0, enc == 3 ? 20 : 0, 1});
        test_page(f);
        // The clear between the two pages starts a new picture, while the one sent by finish()
        // must not add a third.
        f.clear(0);
        test_page(f);
        const auto text = finish(f, name);
        std::string err;
        if (enc == 3) {
            const auto e = decode_binary(bytes_of(text), err);
            ASSERT_TRUE(err.empty()) << err;
            ASSERT_FALSE(e.empty());
            EXPECT_EQ(e.front().cls, 0);
            EXPECT_EQ(e.front().id, 1);
            EXPECT_EQ(e.back().cls, 0);
            EXPECT_EQ(e.back().id, 2);
            std::map<std::pair<int, int>, int> count;
            for (auto& x : e) ++count[{x.cls, x.id}];
            EXPECT_EQ((count[{0, 3}]), 2);                 // two pictures
            EXPECT_EQ((count[{2, 1}]), 2);                 // metric scaling in each
            // decode_binary lists the contents of the defaults as well, so this zero holds for the
            // defaults and for both pictures.
            EXPECT_EQ((count[{2, 6}]), 0);                 // no VDC extent (negative width)
            EXPECT_GT((count[{4, 1}]), 10);                // polylines
            EXPECT_GT((count[{4, 4}]), 5);                 // texts
            EXPECT_GT((count[{4, 7}]), 2);                 // polygons
            // The test page sends one image row, so two pages give two.
            EXPECT_EQ((count[{4, 9}]), 2);                 // cell arrays
            for (auto& x : e)
                if (x.cls == 4 && x.id == 4) {
                    // Point, flag and count byte plus the counted characters must fill the element
                    // exactly; the fill byte is not in par.
                    EXPECT_EQ(x.par.size(), 8u + 2u + 1u + static_cast<std::size_t>(x.par[10]));
                }
        } else if (enc == 2) {
            const auto e = decode_character(bytes_of(text), err);
            ASSERT_TRUE(err.empty()) << err;
            // The first and the last opcode must be BEGIN METAFILE and END METAFILE, which shows
            // that the decoder got through the whole file.
            EXPECT_EQ(e.front(), (std::pair<int, int>{0x30, 0x20}));
            EXPECT_EQ(e.back(), (std::pair<int, int>{0x30, 0x21}));
        } else {
            const auto n = decode_clear(text, err);
            ASSERT_TRUE(err.empty()) << err;
            EXPECT_EQ(n.front(), "Beg_MF");
            EXPECT_EQ(n.back(), "End_MF");
        }
    }
}

}  // namespace
