// Formatted and list-directed input of the I/O runtime compared with
// gfortran: each case is a small file of records and one READ with a format
// (or list-directed); the Fortran program prints the status class and the
// values read with lossless formats, and the same READ through plat::fio is
// printed with the same formats through plat::fio.  After the READ the next
// record of the file is read as text, which shows where the READ left the
// file.  Inputs that gfortran takes but this runtime refuses by design
// (Inf/NaN texts, see fio.hpp) are checked on their own.
#include <algorithm>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "fio.hpp"
#include "test_fio_support.hpp"

using namespace plat;

namespace {

/// One READ: a format ("*" list-directed), the records of the file, the
/// targets ("i" integer, "r" REAL, "d" DOUBLE PRECISION, "l" logical,
/// "aN" CHARACTER(N)), and BLANK='ZERO' at OPEN.
struct InCase {
    // The same text serves both sides: fortran_case puts it into the generated READ and our_case
    // hands it to read_items, so a table entry holds no expected result.
    std::string fmt;
    // Entries carry no line end; file_text adds one to each. An empty string is therefore a blank
    // record, not a missing one.
    std::vector<std::string> records;
    // The first letter picks the type in the Targets constructor, list, print and fortran_case
    // alike. A letter other than i, r, d or l falls into the text branch, which reads the length
    // from the rest of the entry, so a new type needs a branch in all four places.
    std::vector<std::string> targets;
    // Sets the blank mode of the connection; a BN or BZ in the format takes over from there, which
    // the case pairing "(BN,F10.3)" with true exercises.
    bool blank_zero = false;
};

/// Each record (a file of one record) read with each format into one target.
std::vector<InCase> each(const std::vector<std::string>& fmts, const std::vector<std::string>& recs,
                         const std::string& target) {
    // Full cross product with the formats in the outer loop: the 5 integer formats and 17 records
    // below give 85 cases. blank_zero stays false for all of them.
    std::vector<InCase> r;
    for (const auto& f : fmts)
        for (const auto& rec : recs) r.push_back({f, {rec}, {target}});
    return r;
}
// Keeps the order of the parts. Cases are matched to the oracle's output by position, so the order
// must be the same each time a table is walked.
std::vector<InCase> join(std::vector<std::vector<InCase>> parts) {
    std::vector<InCase> r;
    for (auto& p : parts) r.insert(r.end(), p.begin(), p.end());
    return r;
}

// ---------------------------------------------------------------- the tables

/// Real fields: exponents, implied point, blanks, scale factor, commas, errors.
const std::vector<InCase>& real_cases() {
    // Built once and returned by reference, because the address of the vector is the key under
    // which ids_ files its oracle cases. Two rules the fields probe: without a point the format
    // supplies one, so "12345" under F10.3 is 12.345; and a scale factor acts on fields without an
    // exponent, so under 3PE10.2 "1.5" becomes 0.0015 while "1.5E1" stays 15.
    static const std::vector<InCase> c = join({
        each({"(F10.0)", "(F10.3)", "(E12.4)", "(D10.2)", "(G12.4)", "(2PF10.3)", "(-1PF10.2)", "(BZ,F10.3)",
              "(F5.2)", "(F3.0)"},
             {"12345", "12345.", "-12345", "1.5", "  1.5", "1.5E3", "1.5e-3", "1.5D3", "1.5d+03", "1.5+3",
              "1.5-3", "-1.5E+03", " 1 2 3 4 5", "1 2 3", "1.5E 3", "   .5", "-.5", "5.", "+", "-", "",
              "          ", "0.1", "1e-50", "1e50", "  1.25E-2", "7E2", "E2", ".E2", "1.0E+", "1.0E", "1.5.2",
              "abc", "1..", "--1", "0x1p3", "1e5x", "12345678901234567890", "9.99999999999999999999",
              "0.000000000000000000001"},
             "r"),
        each({"(F25.0)", "(F25.17)", "(E30.3)", "(4PF25.0)"},
             {"0.1", "1.7976931348623157E308", "1.8e308", "4.9e-324", "2.4703282292062328e-324",
              "1e-400", "0.30000000000000004", "123456789012345678", "1 2 3 4 5 6 7 8 9",
              "-0.0", "1.0D-5", "2.5Q3", "1.5 E -3"},
             "d"),
        std::vector<InCase>{
            {"(F5.2,F5.2)", {"1.5,2.5"}, {"r", "r"}},
            {"(F10.2,F10.2)", {"1.5,,2.5"}, {"r", "r"}},
            {"(F3.1,F3.1,F3.1)", {"123456789"}, {"r", "r", "r"}},
            {"(F5.1,F5.1)", {"  2.5"}, {"r", "r"}},
            {"(BN,F10.3,BZ,F10.3)", {"1 2 3     1 2 3"}, {"r", "r"}},
            {"(F10.3)", {"1 2 3 4"}, {"d"}, true},
            {"(BN,F10.3)", {"1 2 3 4"}, {"d"}, true},
            {"(F8.0)", {"1.5E 3  "}, {"d"}, true},
            {"(2X,F4.1,T1,F2.0)", {"12345678"}, {"d", "d"}},
            {"(F6.2,TL3,F3.0,TR1,F2.0)", {"123456789"}, {"d", "d", "d"}},
            {"(2F6.0)", {"1", "2"}, {"d", "d"}},
            {"(F6.0/F6.0)", {"1", "2"}, {"d", "d"}},
            {"(F6.0)", {"1", "2"}, {"d", "d"}},
            {"(3PE10.2)", {"1.5"}, {"d"}},
            {"(3PE10.2)", {"1.5E1"}, {"d"}},
            {"(-2PG10.2)", {"  7"}, {"d"}},
        },
    });
    return c;
}

/// Integer and logical fields.
const std::vector<InCase>& int_logical_cases() {
    // The long digit strings sit on both sides of the limits of a 32-bit integer, 2147483647 and
    // -2147483648, to compare where each runtime starts to report an error.
    static const std::vector<InCase> c = join({
        each({"(I5)", "(I3)", "(BZ,I5)", "(I12)", "(G5.0)"},
             {"   12", "  -12", "+12", "1 2", " 1 2 ", "  +", "-", "", "12.5", "1e3", "abc", "1,2",
              "2147483647", "2147483648", "-2147483648", "-2147483649", "99999999999"},
             "i"),
        each({"(L5)", "(L1)", "(L7)", "(G5.0)"},
             {".TRUE.", ".true.", "T", "F", " .F", "  t", "true", "False", ".T.X", "x", "", ".", "1", " , T"},
             "l"),
        std::vector<InCase>{
            {"(3I3)", {" 1 2 3"}, {"i", "i", "i"}},
            {"(I2,I2,I2)", {"1,2,3"}, {"i", "i", "i"}},
            {"(I5,I5)", {"   12", "   34"}, {"i", "i"}},
            {"(I5,L3,I5)", {"   12 .T   34"}, {"i", "l", "i"}},
            {"(2I4)", {"  12  34 extra"}, {"i", "i"}},
        },
    });
    return c;
}

/// Text fields.
const std::vector<InCase>& text_cases() {
    // Widths differ from the target lengths on purpose. A3 into eight characters gives "hel" and
    // five blanks; A10 takes "hello worl" and keeps its rightmost eight, "llo worl".
    static const std::vector<InCase> c = {
        {"(A)", {"hello world"}, {"a8"}},
        {"(A)", {"hi"}, {"a8"}},
        {"(A3)", {"hello world"}, {"a8"}},
        {"(A10)", {"hello world"}, {"a8"}},
        {"(A8)", {"abc"}, {"a8"}},
        {"(A4,A4)", {"abcdefgh"}, {"a4", "a4"}},
        {"(A4,1X,A)", {"abcd efgh"}, {"a4", "a6"}},
        {"(A)", {"  lead 'q' \"d\"  "}, {"a20"}},
        {"(A,I3)", {"abc 12"}, {"a4", "i"}},
        {"(T5,A2,T1,A2)", {"abcdef"}, {"a2", "a2"}},
        {"(A)", {""}, {"a5"}},
        {"(A2/A2)", {"ab", "cd"}, {"a2", "a2"}},
    };
    return c;
}

/// List-directed input.
const std::vector<InCase>& list_cases() {
    // Null values show through the initial values: "1,,3" leaves the second integer at -7, and "1
    // /" ends the input with the last two untouched. "2*7 9" fills 7, 7, 9. Three integers from
    // the single record "1 2" run into the end of the file.
    static const std::vector<InCase> c = {
        {"*", {"1 2 3"}, {"i", "i", "i"}},
        {"*", {"1,2,3"}, {"i", "i", "i"}},
        {"*", {"  1 ,  2 , 3  "}, {"i", "i", "i"}},
        {"*", {"1 2 3 4 5"}, {"i", "i", "i"}},
        {"*", {"1 2", "3"}, {"i", "i", "i"}},
        {"*", {"1", "", "2", "3"}, {"i", "i", "i"}},
        {"*", {"1 /", "3"}, {"i", "i", "i"}},
        {"*", {"1/2 3"}, {"i", "i", "i"}},
        {"*", {"/"}, {"i", "i"}},
        {"*", {"1,,3"}, {"i", "i", "i"}},
        {"*", {",2"}, {"i", "i"}},
        {"*", {"1,"}, {"i", "i"}},
        {"*", {"1,", "2"}, {"i", "i"}},
        {"*", {"1,2,", ",4"}, {"i", "i", "i", "i"}},
        {"*", {"3*7"}, {"i", "i", "i"}},
        {"*", {"2*7 9"}, {"i", "i", "i"}},
        {"*", {"2* 9"}, {"i", "i", "i"}},
        {"*", {"2*,9"}, {"i", "i", "i"}},
        {"*", {"1 2*"}, {"i", "i", "i"}},
        {"*", {"2*1.5", "2.5"}, {"r", "r", "d"}},
        {"*", {"1 2"}, {"i", "i", "i"}},
        {"*", {""}, {"i"}},
        {"*", {"1.5 2.5d3 -3e-2 4"}, {"r", "d", "r", "d"}},
        {"*", {"1.5+3 .5 5. -0"}, {"r", "d", "r", "d"}},
        {"*", {"0.1 0.1"}, {"r", "d"}},
        {"*", {"1.7976931348623157E308 4.9e-324 1e400"}, {"d", "d", "d"}},
        {"*", {"T F .TRUE. .false. t"}, {"l", "l", "l", "l", "l"}},
        {"*", {".T, F,", "T"}, {"l", "l", "l"}},
        {"*", {"'it''s' \"dq\"\"x\" plain"}, {"a8", "a8", "a8"}},
        {"*", {"'a b c', 'short'"}, {"a3", "a8"}},
        {"*", {"'two", "lines'"}, {"a12"}},
        {"*", {"'abc',x"}, {"a4", "a4"}},
        {"*", {"name 12 3.5"}, {"a8", "i", "r"}},
        {"*", {"name,12,3.5"}, {"a8", "i", "r"}},
        {"*", {"1 abc"}, {"i", "i"}},
        {"*", {"1.5"}, {"i"}},
        {"*", {"abc"}, {"r"}},
        {"*", {"1.5x"}, {"d"}},
        {"*", {"2147483648"}, {"i"}},
        {"*", {"1", "2", "3", "4"}, {"i", "i"}},
        {"*", {"1;2"}, {"i", "i"}},
        {"*", {"  ", "  ", " 5"}, {"i"}},
        {"*", {"1 2", ""}, {"i", "i", "i"}},
    };
    return c;
}

/// Random fields with a fixed seed, read from an internal record of 30
/// characters: digits, blanks, points, signs, exponent letters and commas in
/// random order under random descriptors, blank modes and scale factors.
/// The record ends in a non-blank: gfortran drops the trailing blanks of a
/// scalar internal record before a read whose format has no B or "/" (an
/// optimization that turns a sign followed by blanks into a sign at the end
/// of the field); this runtime reads every record as it stands.
struct FuzzCase {
    // Holds one descriptor, optionally preceded by BZ and a scale factor, for example
    // "(BZ,-2P,F8.3)".
    std::string fmt;
    std::string record;  // 30 characters
    char target;         // 'i', 'r' or 'd'
};
// Static for the same reason as the other tables, and walked by index: entry k belongs to
// fuzz_ids_[k].
const std::vector<FuzzCase>& fuzz_cases() {
    static const std::vector<FuzzCase> c = [] {
        std::mt19937 gen(7734u);
        // Both ends are included: pick(-3, 3) takes the generator modulo 7 and shifts it to -3..3.
        // mt19937 is fully specified, and plain modulo avoids the library-dependent results of the
        // standard distributions, so a failing case can be reproduced elsewhere. Adding or moving
        // a call changes every later draw.
        auto pick = [&](int lo, int hi) { return lo + static_cast<int>(gen() % static_cast<unsigned>(hi - lo + 1)); };
        // Repetition is weighting: each digit occurs four times, so about two thirds of the
        // characters drawn are digits and a fair share of the fields are readable numbers.
        const std::string alphabet = "0123456789012345678901234567890123456789      ..++--eEdD,qQx\t";
        std::vector<FuzzCase> r;
        for (int n = 0; n < 1500; ++n) {
            FuzzCase fc;
            // Up to 12 characters against a width of 1 to 14: a narrow field cuts the number off,
            // a wide one takes in the blanks behind it.
            const int len = pick(0, 12);
            for (int k = 0; k < len; ++k) fc.record.push_back(alphabet[static_cast<std::size_t>(pick(0, static_cast<int>(alphabet.size()) - 1))]);
            // Pads to 29 so that the closing bar is character 30. The widest field ends at
            // character 14, so the bar is never part of the number.
            fc.record.resize(29, ' ');
            fc.record.push_back('|');
            const int w = pick(1, 14);
            // One case in four treats blanks as zeros; the others keep the default, which ignores
            // them.
            std::string mode = pick(0, 3) == 0 ? "BZ," : "";
            // One case in six is an integer; the rest are reals, split evenly between the two
            // precisions.
            if (pick(0, 5) == 0) {
                fc.target = 'i';
                fc.fmt = "(" + mode + "I" + std::to_string(w) + ")";
            } else {
                fc.target = pick(0, 1) == 0 ? 'r' : 'd';
                const char* ops[] = {"F", "E", "D", "G", "ES", "EN"};
                const std::string op = ops[pick(0, 5)];
                const int d = pick(0, 6);
                // The scale factor stands before the descriptor it acts on. Zero can be drawn too,
                // giving an explicit "0P,".
                const std::string k = pick(0, 3) == 0 ? std::to_string(pick(-3, 3)) + "P," : "";
                fc.fmt = "(" + mode + k + op + std::to_string(w) + "." + std::to_string(d) + ")";
            }
            r.push_back(fc);
        }
        return r;
    }();
    return c;
}

/// Random list-directed input with a fixed seed: values of the targets'
/// types (and now and then of another type), repeat counts, null values,
/// commas, blanks, slashes and record ends in random order.
const std::vector<InCase>& random_list_cases() {
    static const std::vector<InCase> c = [] {
        // A generator of its own, so that changes to the numeric fuzz cases leave this table as it
        // is.
        std::mt19937 gen(4242u);
        auto pick = [&](int lo, int hi) { return lo + static_cast<int>(gen() % static_cast<unsigned>(hi - lo + 1)); };
        // Runs parallel to values below: the index of a kind here selects its list of texts there,
        // so both must be extended together.
        const std::vector<std::string> kinds = {"i", "r", "d", "l", "a6"};
        // Each row holds spellings for one kind. The text row includes separators inside quotes,
        // an empty string and a value longer than its six-character target.
        const std::vector<std::vector<std::string>> values = {
            {"1", "-12", "+7", "0", "2147483647", "007"},
            {"1.5", "-2e3", ".5", "7", "1.5+3", "-0.", "3.25D-2", "1e-45"},
            {"0.1", "1.7976931348623157E308", "-2.5d0", "6", "1.e5"},
            {"T", "F", ".TRUE.", ".f.", "t", ".T"},
            {"'ab'", "\"q\"", "'it''s'", "word", "'a,b /c'", "''", "'longer than six'"},
        };
        // A line feed here becomes a record end when the text is split below. A slash ends the
        // READ, so values after it are ignored. The blank is listed twice to make it the likeliest
        // separator.
        const std::vector<std::string> seps = {" ", " ", ",", ", ", " ,  ", ",,", "\n", ",\n", " \n ", " / "};
        std::vector<InCase> r;
        for (int n = 0; n < 400; ++n) {
            InCase ic{"*", {}, {}};
            const int nt = pick(1, 5);
            for (int k = 0; k < nt; ++k) ic.targets.push_back(kinds[static_cast<std::size_t>(pick(0, 4))]);
            std::string text;
            // From no values at all to one more than the targets, so that both running out of
            // input and leftover input occur.
            const int nv = pick(0, nt + 1);
            for (int k = 0; k < nv; ++k) {
                // Nine times in ten the value suits the target at the same position; otherwise,
                // and past the last target, any kind is drawn. The find always succeeds, since the
                // targets were themselves drawn from kinds.
                const std::size_t kind = k < nt && pick(0, 9) != 0
                                             ? static_cast<std::size_t>(std::find(kinds.begin(), kinds.end(),
                                                                                  ic.targets[static_cast<std::size_t>(k)]) -
                                                                        kinds.begin())
                                             : static_cast<std::size_t>(pick(0, 4));
                const auto& vs = values[kind];
                std::string v = vs[static_cast<std::size_t>(pick(0, static_cast<int>(vs.size()) - 1))];
                // gfortran refuses a repeated value for items of different
                // types (the standard allows it): repeats cover one type only.
                const bool same_next = k + 1 < nt && ic.targets[static_cast<std::size_t>(k)] ==
                                                         ic.targets[static_cast<std::size_t>(k) + 1];
                // One draw settles the form: 0 repeats the value where the types permit, 1
                // replaces it with two null values, 2 empties it, and anything else leaves it
                // plain. A 0 that the type test turns down also leaves it plain.
                const int rep = pick(0, 9);
                if (rep == 0 && (same_next || k + 1 >= nt)) v = "2*" + v;
                else if (rep == 1) v = "2*";
                else if (rep == 2) v.clear();  // a null value
                // What an emptied value means depends on its neighbours: between two commas it is
                // a null value, among blanks alone it leaves no trace.
                text += v + seps[static_cast<std::size_t>(pick(0, static_cast<int>(seps.size()) - 1))];
            }
            // One case in four gets a further record, which a READ short of values can go on into
            // and which otherwise shows up as the next record.
            if (pick(0, 3) == 0) text += "\n9 9 9";
            // Splits at the line feeds, with b at the start of the current record. The push after
            // the loop adds what follows the last one, even if empty: "1\n" gives "1" and "", and
            // an empty text gives one blank record.
            std::size_t b = 0;
            for (std::size_t e; (e = text.find('\n', b)) != std::string::npos; b = e + 1)
                ic.records.push_back(text.substr(b, e - b));
            ic.records.push_back(text.substr(b));
            r.push_back(ic);
        }
        return r;
    }();
    return c;
}

// ---------------------------------------------------------------- running a case

/// The targets of one READ, with the initial values both sides start from.
class Targets {
public:
    // These start values must equal the ones fortran_case assigns. A null value leaves its target
    // alone, so a difference here would look like a difference in reading.
    explicit Targets(const std::vector<std::string>& spec) : spec_(spec) {
        for (const auto& t : spec) {
            switch (t[0]) {
            case 'i': ints_.push_back(-7); break;
            case 'r': reals_.push_back(-7.5f); break;
            case 'd': doubles_.push_back(-7.25); break;
            case 'l': logicals_.push_back(true); break;
            default: {
                std::string s(static_cast<std::size_t>(std::stoi(t.substr(1))), ' ');
                // Pads or cuts "init" as a Fortran assignment does: length 8 gives "init" and four
                // blanks, length 3 gives "ini".
                s.replace(0, std::min<std::size_t>(4, s.size()), std::string("init").substr(0, s.size()));
                texts_.push_back(s);
            }
            }
        }
    }
    // The items refer to the elements of this object, and print reads the same elements after the
    // READ. The object must therefore outlive the list.
    fio::List list() {
        fio::List l;
        // One counter per type turns the order of the specification into container positions: for
        // r, d, r, d the items are reals_[0], doubles_[0], reals_[1], doubles_[1]. print has to
        // walk the same way.
        std::size_t ni = 0, nr = 0, nd = 0, nl = 0, na = 0;
        for (const auto& t : spec_) {
            switch (t[0]) {
            case 'i': l.in(ints_[ni++]); break;
            case 'r': l.in(reals_[nr++]); break;
            case 'd': l.in(doubles_[nd++]); break;
            case 'l': l.in(logicals_[nl++]); break;
            default: l.in(texts_[na++]); break;
            }
        }
        return l;
    }
    /// The values, one line each, printed with the formats the oracle uses.
    std::string print() const {
        std::string out;
        std::size_t ni = 0, nr = 0, nd = 0, nl = 0, na = 0;
        for (const auto& t : spec_) {
            std::string line;
            switch (t[0]) {
            case 'i': line = fio::format(kIntFmt, ints_[ni++]); break;
            case 'r': line = fio::format(kRealFmt, reals_[nr++]); break;
            case 'd': line = fio::format(kDoubleFmt, doubles_[nd++]); break;
            case 'l': line = fio::format(kLogicalFmt, static_cast<bool>(logicals_[nl++])); break;
            default: line = fio::format(kTextFmt, texts_[na++]); break;
            }
            // The line feed goes in front, so the result can be appended straight to the status
            // word and ends without one.
            out += "\n" + line;
        }
        return out;
    }

    static constexpr const char* kIntFmt = "(I0)";
    // Nine significant digits tell any two REAL values apart, and the 17 of the next format do so
    // for DOUBLE PRECISION; equal text thus means equal values. Three exponent digits leave room
    // for 1E-324 or 1E+308.
    static constexpr const char* kRealFmt = "(ES16.8E3)";
    static constexpr const char* kDoubleFmt = "(ES25.16E3)";
    static constexpr const char* kLogicalFmt = "(L1)";
    // The brackets make trailing blanks part of the comparison. Because of the apostrophes,
    // fortran_case wraps these formats in double quotes.
    static constexpr const char* kTextFmt = "('[',A,']')";

private:
    std::vector<std::string> spec_;
    std::deque<int> ints_;
    std::deque<float> reals_;
    std::deque<double> doubles_;
    std::deque<bool> logicals_;  // a deque holds real bools
    std::deque<std::string> texts_;
};

// Used for the oracle's data files as well as our own, so both sides read identical bytes. The
// last record is terminated like the others.
std::string file_text(const InCase& c) {
    std::string t;
    for (const auto& r : c.records) t += r + "\n";
    return t;
}

// Reduces the status to three classes, the same ones the Fortran program prints; the error numbers
// themselves are not compared.
std::string status_word(int ios) { return ios == 0 ? "OK" : ios == fio::IOS_END ? "END" : "ERR"; }

/// The Fortran statements of case n (file "in<n>.dat").
std::string fortran_case(int n, const InCase& c, std::string& decl) {
    // Declarations of all cases end up in one text, so the names carry the case number: the second
    // target of case 12 is v12_1.
    const std::string v = "v" + std::to_string(n) + "_";
    std::string init, list, print;
    for (std::size_t j = 0; j < c.targets.size(); ++j) {
        const std::string& t = c.targets[j];
        const std::string name = v + std::to_string(j);
        std::string fmt;
        switch (t[0]) {
        // Each branch adds a declaration, the start value and the print format together. The start
        // values repeat those of the Targets constructor and have to change with them.
        case 'i': decl += "  integer :: " + name + "\n"; init += name + " = -7; "; fmt = Targets::kIntFmt; break;
        case 'r': decl += "  real(4) :: " + name + "\n"; init += name + " = -7.5; "; fmt = Targets::kRealFmt; break;
        case 'd': decl += "  real(8) :: " + name + "\n"; init += name + " = -7.25d0; "; fmt = Targets::kDoubleFmt; break;
        case 'l': decl += "  logical :: " + name + "\n"; init += name + " = .true.; "; fmt = Targets::kLogicalFmt; break;
        default:
            decl += "  character(len=" + t.substr(1) + ") :: " + name + "\n";
            init += name + " = 'init'; ";
            fmt = Targets::kTextFmt;
        }
        list += (j == 0 ? "" : ", ") + name;
        print += "    write(*,\"" + std::string(fmt) + "\") " + name + "\n";
    }
    std::string f = c.fmt == "*" ? "*" : fio_test::f_string(c.fmt);
    std::string s;
    // Each case opens and closes unit 10 itself, so no position or blank mode carries over to the
    // next one.
    s += "  open(10, file='in" + std::to_string(n) + ".dat', status='old', action='read'" +
         (c.blank_zero ? ", blank='zero'" : "") + ")\n";
    if (!init.empty()) s += "  " + init + "\n";
    // With iostat a failing READ sets a status instead of stopping the program, which still has
    // the remaining cases to run.
    s += "  read(10, " + f + ", iostat=ios) " + list + "\n";
    // Values are printed after success alone, since a failed READ leaves the targets undefined.
    s += "  if (ios == 0) then\n    write(*,'(A)') 'OK'\n" + print +
         "  else if (is_iostat_end(ios)) then\n    write(*,'(A)') 'END'\n  else\n    write(*,'(A)') 'ERR'\n  end if\n";
    // Shows how many records the READ used. With records "1" and "2" and two targets, (2F6.0)
    // takes both from the first and leaves "2"; (F6.0) starts again on the second record and
    // leaves "<end>".
    s += "  line = '<none>'\n  read(10, '(A)', iostat=ios) line\n";
    s += "  if (ios /= 0) line = '<end>'\n  write(*,'(A,A,A)') 'next [', trim(line), ']'\n";
    s += "  close(10)\n";
    return s;
}

/// The same READ through plat::fio, printed as the Fortran program prints it.
std::string our_case(const InCase& c, const std::string& dir, int n) {
    // Here n is the position within one table, while the oracle numbers its files across all
    // tables; the two numbers agree for the first table only.
    const std::string path = dir + "/in" + std::to_string(n) + ".dat";
    fio_test::write_file(path, file_text(c));
    fio::OpenSpec spec{.unit = 10, .file = path, .status = "OLD", .action = "READ"};
    if (c.blank_zero) spec.blank = "ZERO";
    // Returned as text, so a failed open appears as an ordinary mismatch with its status in the
    // report.
    if (const int os = fio::open(spec); os != 0) return "open failed " + std::to_string(os);
    // Has to stay alive until print: the list built next points into it.
    Targets t(c.targets);
    fio::List l = t.list();
    const int ios = fio::read_items(fio::Ctl{.unit = 10}, c.fmt, l.items());
    std::string out = status_word(ios);
    if (ios == 0) out += t.print();
    // Same length as the Fortran variable line, so longer records are cut at the same place on
    // both sides.
    std::string line(80, ' ');
    std::string next = fio::read(10, "(A)", line) == 0 ? line : "<end>";
    // For an all-blank line find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
    // text is erased and "next []" results, as with trim.
    next.erase(next.find_last_not_of(' ') + 1);
    out += "\nnext [" + next + "]";
    (void)fio::close(10);
    return out;
}

// ---------------------------------------------------------------- the fixture

class FioInput : public ::testing::Test {
protected:
    // Collects the cases of all tables into one oracle and runs it once for the suite. The cases
    // come first, because fortran_case extends the declarations as it goes; then declare, then
    // run. The tests afterwards just look up outputs by the stored ids.
    static void SetUpTestSuite() {
        // Leaves oracle_ null, which the tests take as the signal to skip.
        if (fio_test::gfortran().empty()) return;
        oracle_ = new fio_test::Oracle;
        std::string decl = "  integer :: ios\n  character(len=80) :: line\n";
        std::string body;
        int n = 0;
        for (const auto* table :
             {&real_cases(), &int_logical_cases(), &text_cases(), &list_cases(), &random_list_cases()}) {
            // Keyed by the address of the table, which works because each table function returns
            // the same static vector on every call.
            auto& ids = ids_[table];
            for (const InCase& c : *table) {
                oracle_->data_file("in" + std::to_string(n) + ".dat", file_text(c));
                ids.push_back(oracle_->add(fortran_case(n, c, decl)));
                // Runs on across the tables, keeping file and variable names unique.
                ++n;
            }
        }
        // The fuzz cases share one variable per type instead of declaring their own, and read from
        // rec rather than from a file.
        decl += "  character(len=30) :: rec\n  integer :: fi\n  real(4) :: fr\n  real(8) :: fd\n";
        for (const FuzzCase& c : fuzz_cases()) {
            // The shared variables are set back before each READ; otherwise a value from an
            // earlier case could remain in them.
            std::string st = "  rec = " + fio_test::f_string(c.record) + "\n  fi = -7; fr = -7.5; fd = -7.25d0\n";
            const std::string var = c.target == 'i' ? "fi" : c.target == 'r' ? "fr" : "fd";
            const char* pf = c.target == 'i' ? Targets::kIntFmt : c.target == 'r' ? Targets::kRealFmt : Targets::kDoubleFmt;
            st += "  read(rec, " + fio_test::f_string(c.fmt) + ", iostat=ios) " + var + "\n";
            st += "  if (ios == 0) then\n    write(*,\"" + std::string(pf) + "\") " + var +
                  "\n  else\n    write(*,'(A)') 'ERR'\n  end if\n";
            fuzz_ids_.push_back(oracle_->add(st));
        }
        oracle_->declare(decl);
        // The result is kept, not asserted here, so that each test can fail with the oracle's own
        // error text.
        ok_ = oracle_->run("FioInput");
    }
    static void TearDownTestSuite() {
        delete oracle_;
        oracle_ = nullptr;
    }

    // Runs each case through plat::fio and compares the whole text, meaning status, values and
    // next record, with the stored gfortran output. An END must match in the next record too; two
    // errors count as agreement whatever follows.
    void check(const std::vector<InCase>& table) {
        if (oracle_ == nullptr) GTEST_SKIP() << "gfortran is not on PATH: the oracle of these tests is missing";
        ASSERT_TRUE(ok_) << oracle_->error();
        const std::string dir = fio_test::scratch_dir();
        // at throws for a table that SetUpTestSuite did not register, so a new table must also be
        // added to the list there.
        const auto& ids = ids_.at(&table);
        int failures = 0;
        for (std::size_t k = 0; k < table.size(); ++k) {
            const InCase& c = table[k];
            const std::string ours = our_case(c, dir, static_cast<int>(k));
            const std::string want = oracle_->output(ids[k]);
            // After an error the position in the file is not defined: there
            // only the status counts.
            const bool both_failed = ours.rfind("ERR\n", 0) == 0 && want.rfind("ERR\n", 0) == 0;
            // The order of the conditions matters: the counter moves for real differences alone,
            // and it goes on counting after the reports stop. With 75 differences, 60 are printed
            // and the final check shows 75.
            if (ours != want && !both_failed && ++failures <= 60) {
                std::string recs;
                for (const auto& r : c.records) recs += "[" + r + "]";
                std::string targets;
                for (const auto& t : c.targets) targets += t + " ";
                ADD_FAILURE() << "format " << c.fmt << (c.blank_zero ? " BLANK=ZERO" : "") << " records " << recs
                              << " into " << targets << "\n  gfortran:\n" << want << "\n  plat::fio:\n" << ours;
            }
        }
        EXPECT_EQ(failures, 0) << "cases that differ from gfortran";
    }

    // Owned by the suite: created in SetUpTestSuite, deleted in TearDownTestSuite, and null when
    // gfortran is absent.
    static fio_test::Oracle* oracle_;
    static bool ok_;
    // For each table the oracle ids in table order, so that ids[k] belongs to table[k].
    static std::map<const std::vector<InCase>*, std::vector<int>> ids_;
    static std::vector<int> fuzz_ids_;
};
std::vector<int> FioInput::fuzz_ids_;
fio_test::Oracle* FioInput::oracle_ = nullptr;
bool FioInput::ok_ = false;
std::map<const std::vector<InCase>*, std::vector<int>> FioInput::ids_;

TEST_F(FioInput, RealFieldsMatchGfortran) { check(real_cases()); }
TEST_F(FioInput, IntegerAndLogicalFieldsMatchGfortran) { check(int_logical_cases()); }
TEST_F(FioInput, TextFieldsMatchGfortran) { check(text_cases()); }
TEST_F(FioInput, ListDirectedMatchesGfortran) { check(list_cases()); }
TEST_F(FioInput, RandomListDirectedMatchesGfortran) { check(random_list_cases()); }

// Works like check, but on internal records: there is no file position to compare, and any nonzero
// status, END included, counts as ERR on both sides.
TEST_F(FioInput, RandomNumericFieldsMatchGfortran) {
    if (oracle_ == nullptr) GTEST_SKIP() << "gfortran is not on PATH: the oracle of these tests is missing";
    ASSERT_TRUE(ok_) << oracle_->error();
    int failures = 0;
    for (std::size_t k = 0; k < fuzz_cases().size(); ++k) {
        const FuzzCase& c = fuzz_cases()[k];
        // Same start values as the generated program sets before each internal READ.
        int i = -7;
        float r = -7.5f;
        double d = -7.25;
        std::string ours;
        int ios = 0;
        switch (c.target) {
        case 'i': ios = fio::read_str(c.record, c.fmt, i); ours = fio::format(Targets::kIntFmt, i); break;
        case 'r': ios = fio::read_str(c.record, c.fmt, r); ours = fio::format(Targets::kRealFmt, r); break;
        default: ios = fio::read_str(c.record, c.fmt, d); ours = fio::format(Targets::kDoubleFmt, d); break;
        }
        // Replaces whatever was formatted above, so the content of a target after a failed read
        // does not enter the comparison.
        if (ios != 0) ours = "ERR";
        const std::string want = oracle_->output(fuzz_ids_[k]);
        if (ours != want && ++failures <= 60)
            ADD_FAILURE() << "format " << c.fmt << " record [" << c.record << "] into " << c.target
                          << "\n  gfortran:  " << want << "\n  plat::fio: " << ours;
    }
    EXPECT_EQ(failures, 0) << "cases that differ from gfortran";
}

}  // namespace
