// File open, file names, scratch names, I/O error texts and the small text
// and memory services of the file library.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "frame/files.hpp"
#include "frame/hosttext.hpp"
#include "frame/pgexit.hpp"
#include "platform/fio.hpp"
#include "shell/hostsvc.hpp"
#include "test_status_helpers.hpp"

namespace {

using namespace frametest;
namespace fio = plat::fio;

// Blank-fills s to n characters, the shape of a fixed-length text result. resize also cuts, so an
// expected text longer than n would lose its end here without notice.
std::string padded(std::string_view s, std::size_t n) {
    std::string r(s);
    r.resize(n, ' ');
    return r;
}

// Both files are written afresh for each status, so PRINT starts from the same state as NEW. The
// rename has to replace a ".bak" that already exists: after the open it holds the old contents,
// and "older copy" is gone.
TEST(FileOpen, NewAndPrintKeepTheOldFileAsBak) {
    const fs::path dir = scratch("FileOpenNew");
    const std::string d = dir.string() + "/";
    for (const char* status : {"NEW", "PRINT"}) {
        write_file(dir / "A.LIS", std::string("old contents of ") + status + "\n");
        write_file(dir / "A.LIS.bak", "older copy\n");
        // -1 is no success value, so a FILOPN that leaves ios untouched fails the ASSERT below.
        int ios = -1;
        frame::FILOPN(20, d, "A", ".LIS", status, "FORMATTED", ios);
        ASSERT_EQ(ios, 0) << status;
        (void)fio::close(20);
        EXPECT_EQ(read_file(dir / "A.LIS.bak"), std::string("old contents of ") + status + "\n") << status;
        // Nothing was written before the close, so the new file is there but empty: the old
        // contents were moved away, not copied.
        EXPECT_EQ(read_file(dir / "A.LIS"), "") << status;
    }
    // no old file: nothing is renamed
    int ios = -1;
    frame::FILOPN(20, d, "B", ".LIS", "NEW", "FORMATTED", ios);
    ASSERT_EQ(ios, 0);
    fio::write(20, "(A)", "new");
    (void)fio::close(20);
    EXPECT_FALSE(fs::exists(dir / "B.LIS.bak"));
    EXPECT_EQ(read_file(dir / "B.LIS"), "new\n");
}

// The steps build on each other. Unit 21 is closed after each successful open so that the next one
// can take it, and F.DAT carries its contents from the APPEND step into the OLD and READ steps.
TEST(FileOpen, AppendOldReadUnknownScratchAndUnknownStatus) {
    const fs::path dir = scratch("FileOpenModes");
    const std::string d = dir.string() + "/";
    write_file(dir / "F.DAT", "line1\n");
    int ios = -1;
    frame::FILOPN(21, d, "F", ".DAT", "APPEND", "FORMATTED", ios);
    ASSERT_EQ(ios, 0);
    // The write starts behind the existing record and ends its own with a newline, so "line1\n"
    // becomes "line1\nline2\n".
    fio::write(21, "(A)", "line2");
    (void)fio::close(21);
    EXPECT_EQ(read_file(dir / "F.DAT"), "line1\nline2\n");

    frame::FILOPN(21, d, "F", ".DAT", "OLD", "FORMATTED", ios);
    ASSERT_EQ(ios, 0);
    std::string rec;
    EXPECT_EQ(fio::read_record(21, rec), 0);
    EXPECT_EQ(rec, "line1");
    (void)fio::close(21);

    frame::FILOPN(21, d, "F", ".DAT", "READ", "FORMATTED", ios);
    ASSERT_EQ(ios, 0);
    EXPECT_EQ(fio::read_record(21, rec), 0);
    EXPECT_EQ(rec, "line1");
    // The refused write must also leave no trace, which the comparison of F.DAT after the close
    // confirms.
    EXPECT_NE(fio::write(21, "(A)", "no"), 0);  // read-only
    (void)fio::close(21);
    EXPECT_EQ(read_file(dir / "F.DAT"), "line1\nline2\n");

    frame::FILOPN(21, d, "MISSING", ".DAT", "OLD", "FORMATTED", ios);
    EXPECT_NE(ios, 0);
    // APPEND needs an existing file just as OLD does. The exists check below covers both failed
    // opens: neither may leave an empty MISSING.DAT behind.
    frame::FILOPN(21, d, "MISSING", ".DAT", "APPEND", "FORMATTED", ios);
    EXPECT_NE(ios, 0);
    EXPECT_FALSE(fs::exists(dir / "MISSING.DAT"));

    // UNKNOWN creates a file that is missing, where OLD and APPEND report an error.
    frame::FILOPN(21, d, "U", ".DAT", "UNKNOWN", "FORMATTED", ios);
    EXPECT_EQ(ios, 0);
    (void)fio::close(21);
    EXPECT_TRUE(fs::exists(dir / "U.DAT"));

    // A scratch file needs no name, so all three name parts are empty. Its record is read back
    // through the same unit after a rewind, before the close.
    frame::FILOPN(21, "", "", "", "SCRATCH", "FORMATTED", ios);
    ASSERT_EQ(ios, 0);
    fio::write(21, "(A)", "scratch record");
    EXPECT_EQ(fio::rewind(21), 0);
    EXPECT_EQ(fio::read_record(21, rec), 0);
    EXPECT_EQ(rec, "scratch record");
    (void)fio::close(21);

    // A status that matches none of the known words returns without setting ios, so the caller's
    // old value stays. The odd number makes that visible: 0 or an error code would show that an
    // open had been tried.
    ios = 12345;
    frame::FILOPN(21, d, "X", ".DAT", "new", "FORMATTED", ios);  // compared exactly
    EXPECT_EQ(ios, 12345);
    EXPECT_FALSE(fs::exists(dir / "X.DAT"));
}

/// OLD and READ open regular files only, also through a link: a directory, a
/// device that never ends and a FIFO without a writer are refused at once
/// (nothing is opened), with one line on the print unit that says what the
/// name is.  A missing name is left to the open, which reports it.
TEST(FileOpen, OldAndReadOpenRegularFilesOnly) {
    const fs::path dir = scratch("FileOpenRegular");
    const std::string d = dir.string() + "/";
    write_file(dir / "R.DAT", "line1\n");
    fs::create_symlink(dir / "R.DAT", dir / "L.DAT");
    fs::create_directory(dir / "D.DAT");
    // Opening a FIFO for reading normally waits for a writer. There is none here, so an open that
    // reached the pipe could hang the test instead of failing it.
    ASSERT_EQ(::mkfifo((dir / "P.DAT").c_str(), 0600), 0);
    // On a system without /dev/zero no link is made, and the "Z" case is skipped in the loop.
    const bool zero = fs::exists("/dev/zero");
    if (zero) fs::create_symlink("/dev/zero", dir / "Z.DAT");
    constexpr int PRT = 77;
    // The print unit is a real file here, so the messages can be compared as one text at the end.
    ASSERT_EQ(fio::open({.unit = PRT, .file = (dir / "print.txt").string(), .status = "REPLACE"}), 0);
    // prunit is shared by the whole program and has to be put back. The checks up to the restore
    // are EXPECTs, because a failing ASSERT would leave the function with the unit still
    // redirected.
    const int saved = frame::AUXUNT.prunit;
    frame::AUXUNT.prunit = PRT;
    struct Case {
        const char* name;
        int ios;           // of the open
        const char* said;  // the line on the print unit, or nullptr
    };
    const Case cases[] = {
        {"R", 0, nullptr},
        {"L", 0, nullptr},
        {"MISSING", fio::err::FILE_NOT_FOUND, nullptr},
        {"D", fio::err::OPEN_FAILURE, "D.DAT is a directory, not a regular file"},
        {"P", fio::err::OPEN_FAILURE, "P.DAT is a FIFO (named pipe), not a regular file"},
        {"Z", fio::err::OPEN_FAILURE, "Z.DAT is a device, not a regular file"},
    };
    std::string expected;
    for (const Case& c : cases) {
        if (std::string_view(c.name) == "Z" && !zero) continue;
        for (const char* status : {"OLD", "READ"}) {
            SCOPED_TRACE(std::string(c.name) + " " + status);
            int ios = -1;
            frame::FILOPN(21, d, c.name, ".DAT", status, "FORMATTED", ios);
            EXPECT_EQ(ios, c.ios);
            // The check is also called directly, with trailing blanks that must not count as part
            // of the name. It returns 0 for MISSING, where the open itself gives FILE_NOT_FOUND,
            // so the two results differ in that case.
            EXPECT_EQ(frame::check_input_file(d + c.name + ".DAT   "), c.ios == fio::err::OPEN_FAILURE ? c.ios : 0);
            if (ios == 0) {
                std::string rec;
                EXPECT_EQ(fio::read_record(21, rec), 0);
                EXPECT_EQ(rec, "line1");
            }
            (void)fio::close(21);
            // Each pass reports twice, once from FILOPN and once from the direct check. A refused
            // name thus gives four lines over OLD and READ.
            if (c.said) expected += " File not read: " + d + c.said + "\n" + " File not read: " + d + c.said + "\n";
        }
    }
    frame::AUXUNT.prunit = saved;
    (void)fio::close(PRT);
    // The file is read after PRT is closed, so that all its lines have reached the disk. An exact
    // match also shows that R, L and MISSING printed nothing.
    EXPECT_EQ(read_file(dir / "print.txt"), expected);
}

TEST(FileOpen, FormsRecordLengthsAndBackslashNames) {
    const fs::path dir = scratch("FileOpenForms");
    const std::string d = dir.string() + "/";
    int ios = -1;
    // The number after "=" in the form is the record length, which the inquiry gives back as recl
    // 512.
    frame::FILOPN(22, d, "U", ".BIN", "NEW", "UNFORMATTED=512", ios);
    ASSERT_EQ(ios, 0);
    fio::Inquiry q;
    EXPECT_EQ(fio::inquire(22, q), 0);
    EXPECT_EQ(q.form, "UNFORMATTED");
    EXPECT_EQ(q.recl, 512);
    EXPECT_EQ(q.access, "SEQUENTIAL");
    (void)fio::close(22);

    frame::FILOPN(22, d, "I", ".BIN", "NEW", "IEEE-UNFORMATTED", ios);
    ASSERT_EQ(ios, 0);
    EXPECT_EQ(fio::inquire(22, q), 0);
    EXPECT_EQ(q.form, "UNFORMATTED");
    (void)fio::close(22);

    // ios is set to 0 first, so the check below proves that FILOPN itself reported the bad length.
    // The form is refused before the file is created.
    ios = 0;
    frame::FILOPN(22, d, "BAD", ".BIN", "NEW", "FORMATTED=ab", ios);
    EXPECT_NE(ios, 0);
    EXPECT_FALSE(fs::exists(dir / "BAD.BIN"));

    // For an unformatted direct file the length counts four-byte words, so 128 becomes a recl of
    // 128 * 4 = 512. The formatted open below passes 80 and gets 80, as its length counts
    // characters.
    frame::FILOPD(23, d, "D", ".DA", "NEW", 128, "UNFORMATTED", ios);
    ASSERT_EQ(ios, 0);
    EXPECT_EQ(fio::inquire(23, q), 0);
    EXPECT_EQ(q.access, "DIRECT");
    EXPECT_EQ(q.recl, 512);
    (void)fio::close(23);
    frame::FILOPD(23, d, "D", ".DA", "NEW", 80, "FORMATTED", ios);  // the old one is kept
    ASSERT_EQ(ios, 0);
    EXPECT_EQ(fio::inquire(23, q), 0);
    EXPECT_EQ(q.recl, 80);
    (void)fio::close(23);
    EXPECT_TRUE(fs::exists(dir / "D.DA.bak"));
    frame::FILOPD(23, "", "", "", "SCRATCH", 10, "UNFORMATTED", ios);
    EXPECT_EQ(ios, 0);
    (void)fio::close(23);

    // a name written with "\" opens the file in the subdirectory; the unit
    // keeps the name as given
    fs::create_directories(dir / "sub");
    frame::FILOPN(24, dir.string() + "\\sub\\", "W", ".TXT", "NEW", "FORMATTED", ios);
    ASSERT_EQ(ios, 0);
    EXPECT_EQ(fio::inquire(24, q), 0);
    EXPECT_EQ(q.name, dir.string() + "\\sub\\W.TXT");
    (void)fio::close(24);
    EXPECT_TRUE(fs::exists(dir / "sub" / "W.TXT"));
}

TEST(FileNames, FilnamLentxtUpcase) {
    // The '?' filling shows that FILNAM writes the whole target: what follows the name must come
    // back as blanks.
    std::string out(90, '?');
    frame::FILNAM(" ", "DORVAK", ".MLG", out);
    EXPECT_EQ(out, padded("DORVAK.MLG", 90));
    // Trailing NULs and blanks are dropped from each part before the parts are joined. "C:\dir\",
    // "name" and ".ext" give 15 characters, and 75 blanks follow.
    frame::FILNAM(std::string("C:\\dir\\") + '\0' + '\0', "name  ", std::string(".ext") + '\0', out);
    EXPECT_EQ(out, padded("C:\\dir\\name.ext", 90));
    std::string shortout(8, '?');
    // The joined name has 11 characters and the target 8, so "ijk" is lost. There is no error
    // result to tell the caller.
    frame::FILNAM("abc", "defgh", "ijk", shortout);
    EXPECT_EQ(shortout, "abcdefgh");

    // Trailing blanks and NULs are skipped in any mixture, which leaves "abc". A NUL inside the
    // text counts, as the "a", NUL, "b" case with length 3 shows.
    EXPECT_EQ(frame::LENTXT(std::string("abc ") + '\0' + '\0' + ' '), 3);
    EXPECT_EQ(frame::LENTXT("   "), 0);
    EXPECT_EQ(frame::LENTXT(""), 0);
    EXPECT_EQ(frame::LENTXT(std::string("a") + '\0' + "b"), 3);

    std::string t = "abc-xyz";
    // The count limits the change to the first characters: 3 stops before "-xyz" and 0 changes
    // nothing. A count beyond the end, 100 for 7 characters, is cut to the length of the text.
    frame::UPCASE(t, 3);
    EXPECT_EQ(t, "ABC-xyz");
    frame::UPCASE(t, 0);
    EXPECT_EQ(t, "ABC-xyz");
    frame::UPCASE(t, 100);
    EXPECT_EQ(t, "ABC-XYZ");
}

TEST(FileNames, FilrenStatuses) {
    const fs::path dir = scratch("FileRename");
    write_file(dir / "old", "1");
    write_file(dir / "new", "2");
    int st = 9;
    // The trailing blanks are not part of the old name, and an existing target is replaced. The
    // same call without them then returns 1, because "old" has gone.
    frame::FILREN((dir / "old").string() + "   ", (dir / "new").string(), st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(read_file(dir / "new"), "1");
    frame::FILREN((dir / "old").string(), (dir / "new").string(), st);
    EXPECT_EQ(st, 1);
    // A name of 256 characters is refused with -2. One of 255 passes the length check and fails in
    // the rename instead, with status 1, because no such file exists.
    frame::FILREN(std::string(256, 'x'), "y", st);
    EXPECT_EQ(st, -2);
    frame::FILREN(std::string(255, 'x') + "    ", "y", st);  // trailing blanks do not count
    EXPECT_EQ(st, 1);
}

TEST(IoErrorText, RowsUnknownNumbersAndShortTexts) {
    std::string t;
    // An empty string comes back 72 characters long, while one with a size keeps it and is filled
    // or cut. The number is right-aligned in six places before the colon.
    frame::IOERRT(29, t);
    EXPECT_EQ(t, padded("    29:FILE NOT FOUND", 72));
    std::string t2(72, '?');
    frame::IOERRT(600, t2);
    EXPECT_EQ(t2, padded("   600:ACCESS NOT ALLOWED", 72));
    frame::IOERRT(616, t2);
    EXPECT_EQ(t2, padded("   616:INVALID NUMBER IN INPUT", 72));
    // 58 has no row, so the fixed text of 30 characters is followed by the number in six places.
    // That is why the check for -1 looks at substr(30, 6).
    frame::IOERRT(58, t2);
    EXPECT_EQ(t2, padded("OPERATING SYSTEM MESSAGE NO.:     58", 72));
    frame::IOERRT(-1, t2);
    EXPECT_EQ(t2.substr(30, 6), "    -1");
    std::string t30(30, '?');
    // 30 characters hold the fixed text but no digit of the number; 36 is the shortest length that
    // shows it whole.
    frame::IOERRT(58, t30);
    EXPECT_EQ(t30, "OPERATING SYSTEM MESSAGE NO.: ");
    std::string t36(36, '?');
    frame::IOERRT(65, t36);
    EXPECT_EQ(t36, "OPERATING SYSTEM MESSAGE NO.:     65");
    std::string t10(10, '?');
    frame::IOERRT(29, t10);
    EXPECT_EQ(t10, "    29:FIL");
    // every status the runtime gives has a row
    for (int ios : {fio::err::FILE_NOT_FOUND, fio::err::OPEN_FAILURE, fio::IOS_END, fio::err::INPUT_CONVERSION,
                    fio::err::FILE_EXISTS}) {
        // The text for an unknown number begins with "OPERATING", whereas a row begins with its
        // number, so the first nine characters tell them apart.
        frame::IOERRT(ios, t2);
        EXPECT_NE(t2.substr(0, 9), "OPERATING") << ios;
    }
}

TEST(ScratchName, FormOfTheName) {
    // The name is directory, user and the last four digits of the number, blank-filled to 80:
    // 123456 gives 3456. The number 7 is padded to 0007, and a blank user becomes "TMP".
    EXPECT_EQ(frame::scratch_name("", "OPER", 123456), padded("OPER3456", 80));
    EXPECT_EQ(frame::scratch_name("C:\\TEMP", "OPER", 123456), padded("C:\\TEMP\\OPER3456", 80));
    EXPECT_EQ(frame::scratch_name("  ", "  ", 7), padded("TMP0007", 80));
    EXPECT_EQ(frame::scratch_name("/tmp  ", "ann", 1234567890), padded("/tmp\\ann7890", 80));
}

TEST(ScratchName, TmpnamReservesAFreshNameExclusively) {
    const fs::path dir = scratch("ScratchTmpnam");
    setenv("TMPDIR", dir.c_str(), 1);
    std::string user(20, ' ');
    frame::USRNAM(user);
    int pid = 0;
    shell::process_id(pid);
    const std::string first = frame::scratch_name(dir.string(), user, pid);
    // The second candidate is the next four-digit number, wrapping at the top: a process id ending
    // in 9999 is followed by 0000.
    const std::string second = frame::scratch_name(dir.string(), user, (pid % 10000 + 1) % 10000);
    // someone else's file under the first name
    const fs::path taken = shell::os_path(plat::trim(first));
    // With the first name taken, TMPNAM has to move on to the second, and the file that was there
    // must keep its contents.
    write_file(taken, "not yours\n");

    std::string name;
    frame::TMPNAM(name);
    EXPECT_EQ(name, second);
    EXPECT_EQ(read_file(taken), "not yours\n");
    EXPECT_TRUE(fs::exists(shell::os_path(plat::trim(second))));
    std::string again(80, ' ');
    // The second name's file exists by now, yet the same name comes back: a repeated call returns
    // the reserved name and does not step on to a third.
    frame::TMPNAM(again);
    EXPECT_EQ(again, second);
    std::string cut(5, ' ');
    frame::TMPNAM(cut);
    EXPECT_EQ(cut, second.substr(0, 5));
}

TEST(ScratchName, ReservedFileGoesAtTheEndOfTheRun) {
    const fs::path dir = scratch("ScratchCleanup");
    setenv("TMPDIR", dir.c_str(), 1);
    // The statement runs in a child process. It ends through std::exit, which runs the exit
    // handlers and static destructors; _exit would skip them and with them any cleanup that hangs
    // there.
    EXPECT_EXIT(
        {
            std::string name;
            frame::TMPNAM(name);
            const bool made = fs::exists(shell::os_path(plat::trim(name)));
            std::exit(made ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    // Exit code 0 has shown that the file existed while the child ran, so an empty folder means it
    // was removed and not that it was missing from the start.
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST(BasedMemory, HandlesBlocksAndFree) {
    // Sizes are rounded up to whole four-byte words: 10 bytes become 12, or 3 words, all zero at
    // first.
    int h1 = frame::based_alloc(10);
    ASSERT_GT(h1, 0);
    EXPECT_EQ(frame::based_size(h1), 12);
    auto w = frame::based_words(h1);
    ASSERT_EQ(w.size(), 3u);
    for (auto x : w) EXPECT_EQ(x, 0);
    // The mark is read back after a second allocation, which must neither move the contents out of
    // reach nor clear them.
    w[2] = 42;
    int h2 = frame::based_alloc(4);
    ASSERT_GT(h2, 0);
    EXPECT_NE(h1, h2);
    EXPECT_EQ(frame::based_words(h1)[2], 42);
    // based_free sets the caller's handle to 0, and a handle of 0 yields an empty span. The other
    // block stays usable.
    frame::based_free(h1);
    EXPECT_EQ(h1, 0);
    EXPECT_TRUE(frame::based_words(h1).empty());
    EXPECT_EQ(frame::based_words(h2).size(), 1u);
    int unknown = 9999;
    frame::based_free(unknown);
    EXPECT_EQ(unknown, 0);
    // 0 means that no block was made. It is returned for a zero or negative size and for one of
    // 2^40 bytes.
    EXPECT_EQ(frame::based_alloc(0), 0);
    EXPECT_EQ(frame::based_alloc(-8), 0);
    EXPECT_EQ(frame::based_alloc(std::int64_t{1} << 40), 0);
    frame::based_free(h2);
}

TEST(ErrnoText, NulPaddedSystemMessage) {
    // The expected text comes from strerror itself, so the test does not depend on the wording or
    // language of the system.
    const std::string msg = std::strerror(ENOENT);
    std::string t;
    frame::errno_text(ENOENT, t, 80);
    ASSERT_EQ(t.size(), 80u);
    EXPECT_EQ(t.substr(0, msg.size()), msg);
    // The rest of the 80 characters must be NULs, not the blanks that the other text services use.
    // With a length of 5 the message is cut and no NUL is added.
    EXPECT_EQ(t.find_first_not_of('\0', msg.size()), std::string::npos);
    frame::errno_text(ENOENT, t, 5);
    EXPECT_EQ(t, msg.substr(0, 5));
}

}  // namespace
