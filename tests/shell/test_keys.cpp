// Command-line keys: parsing, abbreviation, negation, the argument file and
// the queries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shell/keys.hpp"
#include "shell/mainwin.hpp"

namespace test_keys {

namespace {

namespace fs = std::filesystem;

// A fresh evaluation of COMMAND_LINE as the entry does it; returns what was
// printed on standard output.
std::string eval(std::string_view command_line) {
    // The stored arguments are global and outlive a call, which lets a test query them after eval
    // returns. They have to be cleared first, or keys from the previous command line would still
    // be found.
    shell::reset_arguments();
    testing::internal::CaptureStdout();
    (void)shell::eval_command_line("DORVAK", command_line);
    return testing::internal::GetCapturedStdout();
}

std::string text_of(std::string_view name) {
    auto t = shell::arg_text(name);
    return t ? *t : std::string("<none>");
}

// Unlike a cleared directory, this one keeps its files between runs. The argument file is
// therefore written anew by its test.
fs::path scratch(const std::string& test) {
    fs::path p = fs::path(TEST_SCRATCH_DIR) / test;
    fs::create_directories(p);
    return p;
}

// match_name returns the index of the matching name, -1 when several fit and -2 when none does.
// The parts between hyphens are abbreviated separately and case is ignored: "P-F" fits both
// PLOT-FORMAT and PRINT-FORMFEED, while "PL-F" fits the first alone. Trailing parts may be left
// out, so "PR" finds index 3.
TEST(KeysMatcher, AbbreviationsHyphensAndAmbiguity) {
    const std::vector<std::string> keys = {"PLOT-FORMAT", "PLOT-COLOUR", "PLOT-PAGE-SIZE", "PRINT-FORMFEED"};
    struct Case {
        const char* text;
        int expected;
    } cases[] = {
        {"P-F", -1},         {"PL-F", 0},       {"PLOT-F", 0},     {"plot-format", 0}, {"P-C", 1},  {"P-P-S", 2}, {"PR-F", 3},
        {"PLOT", -1},        {"P", -1},         {"PLOTX", -2},      {"", -2},    {"PR", 3},    {"-F", -2},
        {"PLOT-FORMATX", -2},
    };
    for (const auto& c : cases) EXPECT_EQ(shell::match_name(keys, c.text), c.expected) << c.text;

    // an exact match wins over abbreviations; two exact matches are ambiguous
    const std::vector<std::string> names = {"NAME", "NAMES", "NAME"};
    // With two names, "NAME" is exact for the first and an abbreviation of the second, and the
    // exact one is taken. The full list holds "NAME" twice, so there is no single answer.
    EXPECT_EQ(shell::match_name(std::span(names).first(2), "NAME"), 0);
    EXPECT_EQ(shell::match_name(names, "NAME"), -1);
    // EXIT is only ever matched in full
    const std::vector<std::string> exit = {"EXIT", "EXECUTE"};
    // "EX" would abbreviate both names, but EXIT does not take part in abbreviations, which leaves
    // EXECUTE at index 1.
    EXPECT_EQ(shell::match_name(exit, "EX"), 1);
    EXPECT_EQ(shell::match_name(exit, "EXIT"), 0);
}

// Numbers may carry a Fortran "d" exponent and trailing blanks, but no leading blank. Hexadecimal
// text, infinities and values beyond the double range, such as 1e309, are refused.
TEST(KeysChecks, RealAndIntegerValues) {
    struct Case {
        const char* text;
        bool real_ok;
        double real;
        // A text passes as an integer when its real value is whole, so "1d3" is accepted. The ends
        // of the int range are excluded: 2147483646 and -2147483647 pass, while 2147483647 and
        // -2147483648 do not.
        bool int_ok;
    } cases[] = {
        {"1d3", true, 1000.0, true},    {"1D3", true, 1000.0, true},       {"-2.5", true, -2.5, false},
        {"12.5", true, 12.5, false},    {".5", true, 0.5, false},          {"+7", true, 7.0, true},
        {"3 ", true, 3.0, true},        {" 3", false, 0, false},           {"", false, 0, false},
        {"   ", false, 0, false},       {"abc", false, 0, false},          {"1.5x", false, 0, false},
        {"0x10", false, 0, false},      {"-inf", false, 0, false},         {"1e309", false, 0, false},
        {"2147483646", true, 2147483646.0, true}, {"2147483647", true, 2147483647.0, false},
        {"-2147483647", true, -2147483647.0, true}, {"-2147483648", true, -2147483648.0, false},
        {"+-1", false, 0, false},
    };
    for (const auto& c : cases) {
        double x = -99.0;
        EXPECT_EQ(shell::real_value(c.text, x), c.real_ok) << c.text;
        // The result is compared for accepted texts alone; what a refused text leaves in x is not
        // laid down here.
        if (c.real_ok) {
            EXPECT_DOUBLE_EQ(x, c.real) << c.text;
        }
        int i = 0;
        EXPECT_EQ(shell::integer_value(c.text, i), c.int_ok) << c.text;
    }
}

// Even an empty command line is evaluated behind a fixed prefix that sets HEADER, INTERFACE and
// NAME. The executable's name is stored before these and the two window keys after them, which
// gives the six entries in this order.
TEST(KeysEval, NoCommandLineStoresThePrefixAndTheWindow) {
    const std::string out = eval("");
    EXPECT_EQ(out, "");
    const auto& args = shell::stored_args();
    // This has to stop the test on a mismatch, because the loop below indexes six entries.
    ASSERT_EQ(args.size(), 6u);
    const char* names[] = {"EXECUTABLE", "HEADER", "INTERFACE", "NAME", "HWND", "HINST"};
    // A null pointer marks a key that is stored without text.
    const char* values[] = {"DORVAK", "NONE", "PICK", "DORVAK", nullptr, nullptr};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(args[i].name, names[i]);
        if (values[i]) {
            EXPECT_EQ(args[i].text.value_or("<none>"), values[i]) << names[i];
        } else {
            EXPECT_FALSE(args[i].text.has_value()) << names[i];
        }
    }
    EXPECT_EQ(args[1].ivalue, 0);  // HEADER = NONE is the first entry of its list
    EXPECT_EQ(args[2].ivalue, 2);  // PICK is the third
    // The window keys have no text but do carry an integer, so arg_int finds a value where a text
    // query finds none.
    EXPECT_EQ(shell::arg_int("HWND"), 1);
    EXPECT_EQ(shell::arg_int("HINST"), 1);
    EXPECT_EQ(shell::main_window_title(), "DORVAK: Batch mode");

    std::string v(20, 'x');
    int st = 9;
    shell::cmdarg_value("HWND", v, st);
    EXPECT_EQ(st, 1);  // present without a value
    EXPECT_EQ(v, std::string(20, ' '));
    // Trailing blanks in the name are ignored, and the value is padded with blanks to the caller's
    // 20 characters.
    shell::cmdarg_value("EXECUTABLE    ", v, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(v, "DORVAK              ");
}

TEST(KeysEval, KeysValuesAndMessages) {
    // Each row is a separate evaluation that looks up one key, so a command line with two results
    // to check appears twice.
    struct Case {
        // A leading blank matters, because the text is appended directly to the prefix, which ends
        // in /NAME=DORVAK. "-L" without a blank becomes part of the name, giving DORVAK-L, while "
        // -L" is an argument of its own. A slash begins a new key with or without a blank.
        const char* command_line;
        const char* key;
        // After a refused value a key keeps what the prefix gave it, so a bad HEADER still reads
        // NONE and a misspelt -LINES leaves INTERFACE at PICK.
        const char* value;    // "<none>": not stored or no value
        // The text is compared whole, so a row with an empty string also checks that nothing is
        // printed. The closing line with the error count appears when there was an error, unless
        // /ARGINFO=NONE has silenced it by then.
        const char* output;   // everything printed
    } cases[] = {
        {"/INTERFACE=LINE", "INTERFACE", "LINE", ""},
        {"/int=l", "INTERFACE", "LINE", ""},
        {" /ARGINFO=ERROR -L", "INTERFACE", "LINE", ""},
        {" /ARGINFO=ERROR -line", "INTERFACE", "LINE", ""},
        {" /ARGINFO=ERROR -LINES", "INTERFACE", "PICK",
         "Cmd.Line: -LINE must stand by itself.\nCmd.Line: 1 error in parsing of command line arguments.\n"},
        {" -Lx", "INTERFACE", "PICK",
         "Cmd.Line: -L must stand by itself.\nCmd.Line: 1 error in parsing of command line arguments.\n"},
        {"-L", "NAME", "DORVAK-L", ""},
        {"-L", "INTERFACE", "PICK", ""},
        {" /P=X", "PREFIX", "<none>",
         "Cmd.Line: Ambiguous match: /P has been ignored.\nCmd.Line: 1 error in parsing of command line arguments.\n"},
        {" /PLOT-F=POST", "PLOT-FORMAT", "POSTSCRIPT", ""},
        {" /PL-F=HPGL", "PLOT-FORMAT", "<none>", ""},
        {" /PLOT-FORMAT=PDF", "PLOT-FORMAT", "PDF", ""},
        {" /WINDOW-SIZE=12.5", "WINDOW-SIZE", "<none>",
         "Cmd.Line: /WINDOW-SIZE(=12.5) must have an integer value.\n"
         "Cmd.Line: 1 error in parsing of command line arguments.\n"},
        {" /WINDOW-SIZE", "WINDOW-SIZE", "<none>",
         "Cmd.Line: /WINDOW-SIZE must have an integer value.\n"
         "Cmd.Line: 1 error in parsing of command line arguments.\n"},
        {" /EYEDIR-Z=abc", "EYEDIR-Z", "<none>",
         "Cmd.Line: /EYEDIR-Z(=abc) must have a numerical value.\n"
         "Cmd.Line: 1 error in parsing of command line arguments.\n"},
        {" /EYEDIR-X=1d3", "EYEDIR-X", "1d3", ""},
        {" /RUN-MODE=BATCH", "RUN-MODE", "BATCH", ""},
        {" /HEADER", "HEADER", "NONE",
         "Cmd.Line: /HEADER must have a value.\nCmd.Line: 1 error in parsing of command line arguments.\n"},
        {" /HEADER=SH", "HEADER", "SHORT", ""},
        {" /COMPANY-NAME=\"Sea Works\" /MODE='x y'", "COMPANY-NAME", "Sea Works", ""},
        {" /COMPANY-NAME=\"Sea Works\" /MODE='x y'", "MODE", "x y", ""},
        {" /COMPANY-NAME=''", "COMPANY-NAME", "", ""},
        {" /NOCOMPANY-NAME", "COMPANY-NAME", "<none>", ""},
        {" /NAME= /HEADER=SHORT", "HEADER", "NONE",
         "Cmd.Line: Missing value after /NAME= \nCmd.Line: 1 error in parsing of command line arguments.\n"},
        {" / /HEADER=SHORT", "HEADER", "SHORT",
         "Cmd.Line: Missing command line argument after / \n"
         "Cmd.Line: 1 error in parsing of command line arguments.\n"},
        {" /P=X /Q=1 /HEADER=ZZ /INT=W", "INTERFACE", "WINDOWS",
         "Cmd.Line: Ambiguous match: /P has been ignored.\n"
         "Cmd.Line: 1 error in parsing of command line arguments.\n"},
        {" /P=X /ARGINFO=NONE /P=Y", "ARGINFO", "NONE", "Cmd.Line: Ambiguous match: /P has been ignored.\n"},
        {" /STA=N /READ-SUPER=12 /NOWRITE-SUPERELEMENT", "READ-SUPERELEMENT", "12", ""},
        {" /PLOT-PAGE-SIZE=a4/PLOT-ORIENTATION=L", "PLOT-PAGE-SIZE", "A4", ""},
        {" /PLOT-PAGE-SIZE=a4/PLOT-ORIENTATION=L", "PLOT-ORIENTATION", "LANDSCAPE", ""},
        {" /NAME=", "NAME", "DORVAK",
         "Cmd.Line: Missing value after /NAME= \nCmd.Line: 1 error in parsing of command line arguments.\n"},
    };
    // Errors differ in how far they reach. An ambiguous key or a lone slash is skipped and the
    // rest of the line is still read, but after "/NAME= " with no value the following
    // /HEADER=SHORT has no effect.
    for (const auto& c : cases) {
        const std::string out = eval(c.command_line);
        EXPECT_EQ(text_of(c.key), c.value) << c.command_line;
        EXPECT_EQ(out, c.output) << c.command_line;
    }
}

TEST(KeysEval, StoredIntegersAndTypes) {
    // The later /PLOT-FORMAT=PDF replaces the earlier abbreviated entry, since both name the same
    // key.
    eval(" /PLOT-F=POST /PLOT-FORMAT=PDF /EYEDIR-X=1d3 /WINDOW-SIZE=640 /FORCED-EXIT=maybe /NONETDEBUG");
    EXPECT_EQ(shell::arg_int("PLOT-FORMAT"), -1);  // PDF as typed
    EXPECT_EQ(shell::arg_real("EYEDIR-X"), 1000.0);
    EXPECT_EQ(shell::arg_int("WINDOW-SIZE"), 640);
    EXPECT_EQ(shell::arg_flag("FORCED-EXIT"), true);  // a value given with a flag is ignored
    EXPECT_EQ(text_of("FORCED-EXIT"), "ON");
    // A flag negated with NO is stored as false with the text OFF, which differs from a flag that
    // was not given: that one has no value.
    EXPECT_EQ(shell::arg_flag("NETDEBUG"), false);
    EXPECT_EQ(text_of("NETDEBUG"), "OFF");
    EXPECT_EQ(shell::arg_flag("HEADER"), std::nullopt);  // not a flag
    EXPECT_EQ(shell::arg_flag("ARGFILE"), std::nullopt);  // not given

    eval(" /PLOT-F=POST");
    // POST is completed to an entry of the key's list, and its position counted from 0 is stored.
    // The -1 for PDF above marks a text that is kept without a position in the list.
    EXPECT_EQ(shell::arg_int("PLOT-FORMAT"), 5);
}

TEST(KeysEval, UnknownNamesPositionalWordsAndNegation) {
    EXPECT_EQ(eval(" /NOSTATUS one two three four"), "");
    const auto& args = shell::stored_args();
    // The pointer leads into the stored arguments, so it must not be used after the next eval,
    // which clears and refills them.
    auto find = [&](const std::string& n) -> const shell::StoredArg* {
        for (const auto& a : args)
            if (a.name == n) return &a;
        return nullptr;
    };
    // STATUS is not taken as a key to be negated here, so the word is stored under its full
    // spelling, NO included, and without text.
    const auto* nostatus = find("NOSTATUS");
    ASSERT_NE(nostatus, nullptr);
    EXPECT_EQ(nostatus->type, shell::KEY_TEXT);
    EXPECT_FALSE(nostatus->text.has_value());
    EXPECT_EQ(text_of("ARG1"), "one");
    EXPECT_EQ(text_of("ARG2"), "two");
    EXPECT_EQ(text_of("ARG3"), "three");
    // Words without a slash are stored as ARG1 to ARG3. The fourth is dropped without a message,
    // as the empty output above shows.
    EXPECT_EQ(find("ARG4"), nullptr);

    // a user key typed in another case replaces the stored one
    eval(" /run-mode=batch /RUN-MODE=TEST");
    EXPECT_EQ(text_of("RUN-MODE"), "TEST");
    // the name must be given in full to be found: /RUN is another key
    eval(" /RUN=BATCH");
    // An unknown name is stored as a key of its own and is not completed to RUN-MODE.
    EXPECT_EQ(text_of("RUN-MODE"), "<none>");
    EXPECT_EQ(text_of("RUN"), "BATCH");
}

TEST(KeysQuery, CmdargValueStatuses) {
    eval("");
    // The size of the string is the room for the value. PICK does not fit in three characters, so
    // the first three are delivered and the status is negative.
    std::string v3(3, ' ');
    int st = 0;
    shell::cmdarg_value("INTERFACE", v3, st);
    EXPECT_EQ(st, -4);
    EXPECT_EQ(v3, "PIC");
    std::string v(10, 'x');
    shell::cmdarg_value("PLOT-FORMAT", v, st);
    // A key that was not given has the same status 1 as a key present without a value, and the
    // field is blanked in both cases.
    EXPECT_EQ(st, 1);
    EXPECT_EQ(v, std::string(10, ' '));
    shell::cmdarg_value("H", v, st);  // HEADER, HWND and HINST
    EXPECT_EQ(st, 2);
    // This query accepts abbreviations as long as one stored name fits; "H" fits three and gives
    // 2.
    shell::cmdarg_value("INTERF", v, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(v, "PICK      ");
}

TEST(KeysEval, ArginfoAllEchoesLaterArguments) {
    // The echo begins after /ARGINFO=ALL itself, so the keys of the prefix are not shown. The
    // window keys are, because they are stored after the command line.
    const std::string out = eval(" /ARGINFO=ALL /MODE=fast");
    EXPECT_EQ(out,
              "     /MODE = fast\n"
              "     /HWND = (Not specified)\n"
              "     /HINST = (Not specified)\n");
    EXPECT_EQ(shell::arg_int("ARGINFO"), 2);
    // /ARGINFO=NONE silences the messages
    EXPECT_EQ(eval(" /ARGINFO=NONE /P=X"), "");
    // Negating the key has the same effect as the value NONE.
    EXPECT_EQ(eval(" /NOARGINFO /P=X"), "");
}

TEST(KeysEval, SetKnownArgLimits) {
    // This leaves exactly six stored arguments, on which the count of the hundred slots below
    // relies. It also has to come before the capture, because eval captures standard output itself
    // and two captures cannot be nested.
    eval("");
    testing::internal::CaptureStdout();
    // The known keys have the indices 0 to 33, so 34 and -1 lie just outside. Index 6 is
    // INTERFACE, which already exists and is replaced without using a new slot.
    EXPECT_EQ(shell::SetKnownArg(34, false, "x"), -1);
    EXPECT_EQ(shell::SetKnownArg(-1, false, "x"), -1);
    EXPECT_EQ(shell::SetKnownArg(6, false, "LINE"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Cmd.Line: SetKnownArg called with illegal index: 34\n"
              "Cmd.Line: SetKnownArg called with illegal index: -1\n");
    EXPECT_EQ(text_of("INTERFACE"), "LINE");
    EXPECT_EQ(shell::key_name(33), "INPUT-FILE");
    EXPECT_EQ(shell::key_name(34), "");

    // the hundred slots: six are in use
    std::string line;
    // The names U0 to U93 are 94 new keys, which fill the store to 100 together with the six
    // already there.
    for (int i = 0; i < 94; ++i) line += " /U" + std::to_string(i) + "=v";
    testing::internal::CaptureStdout();
    EXPECT_EQ(shell::parse_arguments(line), 0);
    EXPECT_EQ(shell::stored_args().size(), 100u);
    // The return value is the number of errors. The refused ONEMORE counts as one, and the line is
    // read on, so U5 still gets its new value.
    EXPECT_EQ(shell::parse_arguments(" /ONEMORE=v /U5=w"), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Cmd.Line: Too many command line arguments. Max 100 allowed.\n");
    EXPECT_EQ(text_of("U5"), "w");  // a stored key can still be changed
    // A line of blanks has nothing to parse and gives -1, which keeps it apart from a line parsed
    // without errors.
    EXPECT_EQ(shell::parse_arguments("   "), -1);
}

TEST(KeysArgFile, SectionsAndCommandLinePrecedence) {
    const fs::path dir = scratch("KeysArgFile");
    const fs::path file = dir / "args.txt";
    {
        // The inner block closes the stream, so the text is on disk before eval opens the file.
        std::ofstream f(file);
        f << "/MODE=before-any-section\n"
             "[OTHER]\n"
             "/PLOT-COLOUR=OFF\n"
             "/COMPANY-NAME=wrong\n"
             "  [dorvak]\n"
             "INTERFACE=LINE\n"
             "\n"
             "   /PLOT-COLOUR=GREY\n"
             "PLOT-COLOUR=OFF\n"
             "/WINDOW-SIZE=1.5\n"
             "[Zorva]\r\n"
             "HELPFILE=help.txt\r\n";
    }
    // The quotes are needed because the path holds slashes, and an unquoted slash would begin a
    // new key.
    const std::string out = eval(" /ARGFILE=\"" + file.string() + "\"");
    // Keys stored before the file is read win over its entries, and the prefix has already set
    // INTERFACE. The section names are matched without regard to case, so [dorvak] is read here.
    EXPECT_EQ(text_of("INTERFACE"), "PICK");  // the prefix's key keeps its value
    EXPECT_EQ(text_of("PLOT-COLOUR"), "GREYSCALE");  // the first occurrence in the file wins
    // The company name stands under [OTHER] and the mode before the first section, so neither line
    // is taken.
    EXPECT_EQ(text_of("COMPANY-NAME"), "<none>");
    EXPECT_EQ(text_of("MODE"), "<none>");
    // The section [Zorva] is read as well. Its lines end in a carriage return, which does not
    // become part of the value, and they need no leading slash.
    EXPECT_EQ(text_of("HELPFILE"), "help.txt");
    // An error in the file is followed by the line that caused it, and no closing line counts the
    // errors.
    EXPECT_EQ(out,
              "Cmd.Line: /WINDOW-SIZE(=1.5) must have an integer value.\n"
              "Cmd.Line: Cannot interpret: /WINDOW-SIZE=1.5\n");

    // with ARGINFO=ALL the file is announced; a missing file is reported
    const std::string out2 = eval(" /ARGINFO=ALL /ARGFILE='" + (dir / "missing.txt").string() + "'");
    // A search is used because /ARGINFO=ALL prints the echo of other arguments around this
    // message.
    EXPECT_NE(out2.find("Arg. file :  " + (dir / "missing.txt").string() + " not found\n"), std::string::npos);
    const std::string out3 = eval(" /ARGINFO=ALL /ARGFILE=\"" + file.string() + "\"");
    EXPECT_NE(out3.find("Reading arg. file:  " + file.string() + " \n"), std::string::npos);
    // /NOARGFILE reads nothing
    eval(" /ARGFILE=\"" + file.string() + "\" /NOARGFILE");
    EXPECT_EQ(text_of("HELPFILE"), "<none>");
}

TEST(KeysEntry, ArgumentTextAndJoinedCommandLine) {
    // The command line follows the prefix with no blank between them. That works for text
    // beginning with a slash, as in DORVAK/int=l.
    EXPECT_EQ(shell::entry_argument_text("DORVAK", ""), "/NOHEADER /INTERFACE=PICK /NAME=DORVAK");
    EXPECT_EQ(shell::entry_argument_text("DORVAK", "/int=l"), "/NOHEADER /INTERFACE=PICK /NAME=DORVAK/int=l");
    const char* argv[] = {"dorvak", "/int=l", "/COMPANY-NAME=Sea Works", "/MODE=say \"hi\"", "-L"};
    const std::string joined = shell::join_command_line(5, argv);
    // The program's own name is left out, and a value with a blank is quoted from after the equals
    // sign. Where the value itself holds double quotes, single ones are put around it.
    EXPECT_EQ(joined, "/int=l /COMPANY-NAME=\"Sea Works\" /MODE='say \"hi\"' -L");
    // Evaluating the joined text checks that the added quotes are removed again and that the inner
    // ones are kept.
    eval(joined);
    EXPECT_EQ(text_of("COMPANY-NAME"), "Sea Works");
    EXPECT_EQ(text_of("MODE"), "say \"hi\"");
    EXPECT_EQ(text_of("INTERFACE"), "LINE");
    // The count decides and not the array: with one argument the result is empty, although argv
    // holds four more.
    EXPECT_EQ(shell::join_command_line(1, argv), "");
}

}  // namespace

}  // namespace test_keys
