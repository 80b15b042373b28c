// Tests of the operating-system services in os.hpp.
#include "os.hpp"

#include <gtest/gtest.h>

#include <chrono>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "tests/support/limited_child.hpp"
#include "tests/support/test_support.hpp"

namespace os = plat::os;
namespace fs = std::filesystem;

namespace {

/// A fresh scratch directory of the running test, under TEST_SCRATCH_DIR.
std::string scratch_dir() {
    // The directory is named after the running test, for example os/Os.ProfileReadRules, so tests
    // do not touch one another's files. current_test_info() is null outside a running test, so
    // this may only be called from a test body.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::path dir = fs::path(TEST_SCRATCH_DIR) / "os" / (std::string(info->test_suite_name()) + "." + info->name());
    std::error_code ec;
    // What an earlier run left is deleted first, because several tests require that a file is
    // absent or the directory empty. A second call in the same test would wipe the files it has
    // already made, so each test calls once and keeps the path.
    fs::remove_all(dir, ec);
    // The error code keeps both calls from throwing. If the directory cannot be made, the test
    // fails later, when it first writes there.
    fs::create_directories(dir, ec);
    return dir.string();
}

using testsupport::read_file;
using testsupport::write_file;

// ---------------------------------------------------------------- environment

TEST(Os, EnvironmentSetUnsetEmpty) {
    const std::string name = "DORVAK_OS_TEST_VAR";
    // Clears a value inherited from the parent process. Unsetting a name that is not set must also
    // give 0.
    ASSERT_EQ(os::unset_env(name), 0);
    EXPECT_FALSE(os::get_env(name).has_value());
    // An empty value and an unset variable are different states: the first gives an optional
    // holding "", the second an empty optional.
    ASSERT_EQ(os::set_env(name, ""), 0);
    ASSERT_TRUE(os::get_env(name).has_value());
    EXPECT_EQ(*os::get_env(name), "");
    // Only the name is barred from holding '='. In a value it is ordinary text and must come back
    // unchanged.
    ASSERT_EQ(os::set_env(name, "a b=c"), 0);
    EXPECT_EQ(os::get_env(name).value_or("?"), "a b=c");
    ASSERT_EQ(os::unset_env(name), 0);
    EXPECT_FALSE(os::get_env(name).has_value());
    EXPECT_EQ(os::set_env("BAD=NAME", "x"), EINVAL);
    EXPECT_EQ(os::set_env("", "x"), EINVAL);
}

// ---------------------------------------------------------------- profile files

TEST(Os, ProfileReadRules) {
    const std::string ini = scratch_dir() + "/read.ini";
    // The sample packs the parsing cases into one file: a byte order mark ahead of the first
    // comment, a key before any section, blanks around names and values, a repeated key, a line
    // without '=' and a section that is reopened in another case.
    write_file(ini,
         "\xEF\xBB\xBF; leading comment\r\n"
         "orphan=before any section\r\n"
         "[Paths]\r\n"
         "  Data Dir  =   /srv/data  \r\n"
         "Empty=\r\n"
         ";Hidden=commented out\r\n"
         "Word=notfound\r\n"
         "Quoted=\"  spaced  \"\r\n"
         "no equals sign here\r\n"
         "data dir=second, never seen\r\n"
         "[ other ]\r\n"
         "Key=other section\r\n"
         "[PATHS]\r\n"
         "Late=later block of the same section\r\n");
    struct Case {
        const char* section;
        const char* key;
        // nullopt means the key must be reported absent, while "" means it is there with nothing
        // after the '='. Comparing the optionals keeps the two apart.
        std::optional<std::string> want;
    } cases[] = {
        {"Paths", "Data Dir", "/srv/data"},
        {"paths", "DATA DIR", "/srv/data"},  // case-insensitive, first match wins
        {"Paths", "Empty", ""},              // present but empty
        {"Paths", "Word", "notfound"},       // a value that looks like a default
        {"Paths", "Hidden", std::nullopt},   // comment lines are not keys
        {"Paths", ";Hidden", std::nullopt},
        {"Paths", "Quoted", "  spaced  "},   // one pair of quotes removed
        {"Paths", "Missing", std::nullopt},
        {"Other", "key", "other section"},   // blanks inside brackets trimmed
        {"Paths", "Late", "later block of the same section"},
        {"Nowhere", "Key", std::nullopt},
        {"", "orphan", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(os::profile_get(ini, c.section, c.key), c.want) << c.section << "/" << c.key;
    // The default replaces only an absent key. A key that is present but empty gives "", and a
    // value spelled "notfound" is returned like any other.
    EXPECT_EQ(os::profile_string(ini, "Paths", "Missing", "dflt"), "dflt");
    EXPECT_EQ(os::profile_string(ini, "Paths", "Empty", "dflt"), "");
    EXPECT_EQ(os::profile_string(ini, "Paths", "Word", "dflt"), "notfound");
}

TEST(Os, ProfileMissingFileReadsAbsent) {
    const std::string ini = scratch_dir() + "/absent.ini";
    EXPECT_FALSE(os::profile_get(ini, "A", "B").has_value());
    EXPECT_EQ(os::profile_string(ini, "A", "B", "fallback"), "fallback");
    EXPECT_FALSE(os::file_exists(ini));  // reading never creates it
}

TEST(Os, ProfileLinesBeyondTheBoundEndTheReading) {
    const std::string dir = scratch_dir();
    // A key before an over-long line is found; one after it is not, and
    // such a file is never rewritten.
    const std::string ini = dir + "/long.ini";
    // The third line is "long=" plus PROFILE_LONGEST_LINE characters, so it passes the bound by
    // five.
    const std::string body = "[A]\nbefore=1\nlong=" + std::string(os::PROFILE_LONGEST_LINE, 'x') + "\nafter=2\n";
    write_file(ini, body);
    EXPECT_EQ(os::profile_get(ini, "A", "before"), "1");
    EXPECT_EQ(os::profile_get(ini, "A", "after"), std::nullopt);
    // The write is refused although the key stands before the long line and can be read. A rewrite
    // based on a partial reading would lose "after=2", so the file must stay byte for byte the
    // same.
    EXPECT_EQ(os::profile_set(ini, "A", "before", "3"), EFBIG);
    EXPECT_EQ(read_file(ini), body);
    // A line of exactly the bound is read.
    const std::string ini2 = dir + "/edge.ini";
    // "k=" takes two characters, so the value is two shorter than the bound and the line meets it
    // exactly. The carriage return before the line feed is not counted, and reading goes on to the
    // next line.
    write_file(ini2, "[A]\nk=" + std::string(os::PROFILE_LONGEST_LINE - 2, 'v') + "\r\nafter=2\n");
    EXPECT_EQ(os::profile_get(ini2, "A", "k"), std::string(os::PROFILE_LONGEST_LINE - 2, 'v'));
    EXPECT_EQ(os::profile_get(ini2, "A", "after"), "2");
    // A settings file that is a device without line ends.
    if (os::file_exists("/dev/zero")) {
        // The device gives zero bytes without end, so neither a line feed nor an end of file ever
        // stops the reader. Only the bound on the line length does. The steady clock is used
        // because changes to the system time do not move it.
        const auto t0 = std::chrono::steady_clock::now();
        EXPECT_EQ(os::profile_get("/dev/zero", "A", "k"), std::nullopt);
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(20));
    }
}

TEST(Os, ProfileWriteRoundTrip) {
    const std::string dir = scratch_dir();
    const std::string ini = dir + "/rw.ini";
    // Creates the file, then sections and keys.
    ASSERT_EQ(os::profile_set(ini, "Units", "Length", "m"), 0);
    // A new key goes at the end of its own section, and a new section at the end of the file. The
    // whole text is compared below, so order and spacing are fixed too.
    ASSERT_EQ(os::profile_set(ini, "Units", "Force", "kN"), 0);
    ASSERT_EQ(os::profile_set(ini, "Run", "Steps", "100"), 0);
    EXPECT_EQ(read_file(ini), "[Units]\nLength=m\nForce=kN\n[Run]\nSteps=100\n");
    // Replaces in place with case-insensitive lookup, keeping the existing key spelling.
    ASSERT_EQ(os::profile_set(ini, "UNITS", "length", "ft"), 0);
    // An empty value is stored as "Mass=", not dropped, and lands before [Run] because Units
    // already exists under another case.
    ASSERT_EQ(os::profile_set(ini, "units", "Mass", ""), 0);
    EXPECT_EQ(read_file(ini), "[Units]\nLength=ft\nForce=kN\nMass=\n[Run]\nSteps=100\n");
    EXPECT_EQ(os::profile_get(ini, "Units", "LENGTH"), "ft");
    EXPECT_EQ(os::profile_get(ini, "Units", "Mass"), "");
    EXPECT_EQ(os::profile_get(ini, "Run", "Steps"), "100");

    // Comments, blank lines and CRLF line ends of an existing file are kept.
    const std::string ini2 = dir + "/keep.ini";
    write_file(ini2, "; settings\r\n[A]\r\nx = 1 \r\n\r\n; about B\r\n[B]\r\ny=2\r\n");
    // The replaced line is written afresh as "x=10": the blanks around '=' and after the old value
    // go, while the key keeps the file's lower-case spelling.
    ASSERT_EQ(os::profile_set(ini2, "a", "X", "10"), 0);
    // The new key follows the last key of its section, ahead of the blank line and the comment
    // that introduces B, so that comment stays next to its section.
    ASSERT_EQ(os::profile_set(ini2, "A", "z", "3"), 0);
    // The appended section takes the line ends the file already uses, here CRLF. A file created
    // from nothing, as above, gets plain line feeds.
    ASSERT_EQ(os::profile_set(ini2, "C", "w", "notfound"), 0);
    EXPECT_EQ(read_file(ini2), "; settings\r\n[A]\r\nx=10\r\nz=3\r\n\r\n; about B\r\n[B]\r\ny=2\r\n[C]\r\nw=notfound\r\n");
    EXPECT_EQ(os::profile_string(ini2, "c", "W", "dflt"), "notfound");

    // Refusals: a key with '=', a value with a line end, a directory that does not exist.
    EXPECT_EQ(os::profile_set(ini, "A", "k=v", "1"), EINVAL);
    EXPECT_EQ(os::profile_set(ini, "A", "k", "1\n[B]"), EINVAL);
    // Missing parent directories are not created for the caller.
    EXPECT_EQ(os::profile_set(dir + "/no/such/dir.ini", "A", "k", "1"), ENOENT);
}

// ---------------------------------------------------------------- machine and user

TEST(Os, MachineAndUser) {
    EXPECT_GT(os::process_id(), 0);
    auto host = os::computer_name();
    ASSERT_TRUE(host.has_value());
    EXPECT_FALSE(host->empty());
    auto user = os::user_name();
    ASSERT_TRUE(user.has_value());
    EXPECT_FALSE(user->empty());
    auto ver = os::os_version();
    ASSERT_TRUE(ver.has_value());
    // Three parts without blanks inside, parted by single blanks, the last in square brackets, as
    // in "a b [c]".
    EXPECT_TRUE(std::regex_match(*ver, std::regex(R"(\S+ \S+ \[\S+\])"))) << *ver;
    const auto info = os::system_info();
    EXPECT_GE(info.processors, 1);
    EXPECT_GT(info.physical_memory, 0u);
    EXPECT_GT(info.page_size, 0u);
    const int type = os::processor_type();
#if defined(__x86_64__)
    EXPECT_EQ(type, 8664);
#else
    EXPECT_GE(type, 0);
#endif
}

TEST(Os, MachineIdStableAndFiltered) {
    // Two calls must agree, but no address is demanded, since a machine may have no suitable
    // adapter. The loop below then checks nothing.
    EXPECT_EQ(os::hardware_addresses(), os::hardware_addresses());
    // The result is an optional, so a machine without an id passes as well: two empty optionals
    // are equal.
    EXPECT_EQ(os::machine_id(), os::machine_id());
    for (const auto& a : os::hardware_addresses()) {
        bool all_zero = true;
        for (auto b : a) all_zero = all_zero && b == 0;
        EXPECT_FALSE(all_zero);
    }

    // A made-up adapter tree: loopback, all-zero and odd-length addresses are left out, the
    // rest come in interface-name order.
    const std::string root = scratch_dir() + "/net";
    // Each adapter is a directory holding three one-line files, the layout Linux uses under
    // /sys/class/net. The line feed after each value must be stripped by the reader.
    auto adapter = [&](const std::string& name, const std::string& address, const std::string& type,
                       const std::string& flags) {
        fs::create_directories(root + "/" + name);
        write_file(root + "/" + name + "/address", address + "\n");
        write_file(root + "/" + name + "/type", type + "\n");
        write_file(root + "/" + name + "/flags", flags + "\n");
    };
    // The adapters are made out of name order, so a sorted result cannot come from the order of
    // creation. The mixed-case digits check that hexadecimal is read in either case.
    adapter("wlan0", "0A:0b:0c:0d:0e:0f", "1", "0x1003");
    adapter("lo", "00:00:00:00:00:00", "772", "0x9");
    adapter("eth1", "02:00:00:00:00:02", "1", "0x1003");
    // Type and flags would let this adapter through, so the all-zero address alone must exclude
    // it.
    adapter("dummy", "00:00:00:00:00:00", "1", "0x82");
    adapter("ib0", "80:00:00:48:fe:80:00:00:00:00:00:00:00:00:00:00:00:00:00:01", "32", "0x1003");
    // Address and type look ordinary here. Only the loopback bit, 0x8 within 0x9, sets it apart;
    // 0x1003 does not contain that bit.
    adapter("lo2", "12:34:56:78:9a:bc", "1", "0x9");  // loopback by flag
    adapter("eth0", "02:00:00:00:00:01", "1", "0x1003");
    // The expected order is eth0, eth1, wlan0.
    const std::vector<os::HardwareAddress> want = {
        {0x02, 0, 0, 0, 0, 0x01}, {0x02, 0, 0, 0, 0, 0x02}, {0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f}};
    EXPECT_EQ(os::hardware_addresses(root), want);
    EXPECT_TRUE(os::hardware_addresses(root + "/missing").empty());

    write_file(root + "/machine-id", "3d1219c7c4c5404aaa1f6d2a48adfda4\n");
    EXPECT_EQ(os::machine_id(root + "/machine-id"), "3d1219c7c4c5404aaa1f6d2a48adfda4");
    // A file holding nothing but a line end counts as no id, the same as a missing file, so a
    // caller never receives an empty string as an id.
    write_file(root + "/empty-id", "\n");
    EXPECT_FALSE(os::machine_id(root + "/empty-id").has_value());
    EXPECT_FALSE(os::machine_id(root + "/missing-id").has_value());
}

// ---------------------------------------------------------------- byte files

TEST(Os, OpenModesAndErrors) {
    const std::string dir = scratch_dir();
    const std::string path = dir + "/data.bin";

    auto created = os::open_file(path, os::OpenMode::new_file);
    ASSERT_TRUE(created) << created.err;
    // From here f holds the handle, and get() lends it to the calls below.
    os::File f(created.value);
    const char text[] = "hello";
    // The array has six bytes with its terminating zero. The span takes the first five, which is
    // the size the cases below expect.
    auto w = os::write(f.get(), std::as_bytes(std::span(text, 5)));
    ASSERT_TRUE(w);
    EXPECT_EQ(w.value, 5u);
    EXPECT_EQ(os::commit(f.get()), 0);
    // release() takes the handle out of f, so the result of the close can be checked and f is not
    // left holding a closed handle.
    EXPECT_EQ(os::close(f.release()), 0);

    struct Case {
        const char* what;
        std::string path;
        os::OpenMode mode;
        int err;
    } cases[] = {
        {"new on an existing file", path, os::OpenMode::new_file, EEXIST},
        {"scratch on an existing file", path, os::OpenMode::scratch, EEXIST},
        {"old on a missing file", dir + "/missing.bin", os::OpenMode::old, ENOENT},
        {"read-only on a missing file", dir + "/missing.bin", os::OpenMode::read_only, ENOENT},
        {"new in a missing directory", dir + "/no/x.bin", os::OpenMode::new_file, ENOENT},
        {"old on an existing file", path, os::OpenMode::old, 0},
        {"unknown on an existing file", path, os::OpenMode::unknown, 0},
        {"read-only on an existing file", path, os::OpenMode::read_only, 0},
    };
    // The refused opens run first on the same file. The later successful ones find its five bytes,
    // which shows that a refusal neither emptied nor removed it.
    for (const auto& c : cases) {
        auto r = os::open_file(c.path, c.mode);
        EXPECT_EQ(r.err, c.err) << c.what;
        if (r) {
            os::File keep(r.value);
            EXPECT_EQ(os::file_size(keep.get()).value, 5) << c.what << " keeps the contents";
        } else {
            // A failed open carries the error in err and -1 as its handle, never a usable number.
            EXPECT_EQ(r.value, -1) << c.what;
        }
    }

    // unknown creates a missing file; create_truncate empties an existing one with mode 0644.
    auto u = os::open_file(dir + "/fresh.bin", os::OpenMode::unknown);
    ASSERT_TRUE(u);
    EXPECT_EQ(os::close(u.value), 0);
    EXPECT_TRUE(os::file_exists(dir + "/fresh.bin"));
    auto t = os::open_file(path, os::OpenMode::create_truncate);
    ASSERT_TRUE(t);
    os::File tf(t.value);
    EXPECT_EQ(os::file_size(tf.get()).value, 0);
    auto p = os::open_file(dir + "/plot.bin", os::OpenMode::create_truncate);
    ASSERT_TRUE(p);
    EXPECT_EQ(os::close(p.value), 0);
    // The mask drops bits outside the nine permission bits and set-id and sticky bits are compared
    // along with them, so the mode must be 0400 + 0200 + 0040 + 0004 = 0644 exactly.
    EXPECT_EQ(fs::status(dir + "/plot.bin").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);

    // A read-only handle refuses writes; a closed handle refuses everything.
    auto ro = os::open_file(path, os::OpenMode::read_only);
    ASSERT_TRUE(ro);
    EXPECT_EQ(os::write(ro.value, std::as_bytes(std::span(text, 1))).err, EBADF);
    EXPECT_EQ(os::close(ro.value), 0);
    // From here on the checks need the handle number to stay unused. The system gives out the
    // lowest free number, so a file opened in between could take it over and these calls would
    // succeed on that file.
    EXPECT_EQ(os::close(ro.value), EBADF);
    EXPECT_EQ(os::seek(ro.value, 0).err, EBADF);
    EXPECT_EQ(os::file_size(ro.value).err, EBADF);
}

TEST(Os, SeekBeyondFourGiBOnSparseFile) {
    const std::string path = scratch_dir() + "/sparse.bin";
    auto r = os::open_file(path, os::OpenMode::new_file);
    ASSERT_TRUE(r) << r.err;
    os::File f(r.value);
    // The 64-bit type must come before the shift, as 5 << 30 is 5368709120 and does not fit a
    // 32-bit int. An offset cut to 32 bits would come out as 1 GiB, which the checks on the
    // position and the size would catch.
    const std::int64_t where = std::int64_t{5} << 30;  // 5 GiB
    const std::uint32_t word = 0xC0FFEE42u;
    auto s = os::seek(f.get(), where);
    ASSERT_TRUE(s) << s.err;
    EXPECT_EQ(s.value, where);
    // Only these four bytes are written. What lies before them is a hole, so on a file system with
    // sparse files the test needs little disk space.
    ASSERT_EQ(os::write(f.get(), std::as_bytes(std::span(&word, 1))).value, sizeof word);
    EXPECT_EQ(os::file_size(f.get()).value, where + 4);

    // The position is moved away and back, so the read depends on a seek that really travels past
    // 4 GiB.
    ASSERT_EQ(os::seek(f.get(), 0).value, 0);
    ASSERT_EQ(os::seek(f.get(), where).value, where);
    std::uint32_t back = 0;
    auto rd = os::read(f.get(), std::as_writable_bytes(std::span(&back, 1)));
    ASSERT_TRUE(rd);
    EXPECT_EQ(rd.value, sizeof back);
    EXPECT_EQ(back, word);
    // At the end of the file a read returns 0 bytes; seeks from the end and the current position.
    EXPECT_EQ(os::read(f.get(), std::as_writable_bytes(std::span(&back, 1))).value, 0u);
    // The size is where + 4, so four bytes back from the end is where again, and two further on
    // from there is where + 2.
    EXPECT_EQ(os::seek(f.get(), -4, os::Whence::end).value, where);
    EXPECT_EQ(os::seek(f.get(), 2, os::Whence::current).value, where + 2);
    EXPECT_EQ(os::seek(f.get(), -1).err, EINVAL);

    EXPECT_EQ(f.reset(), 0);
    EXPECT_EQ(os::remove_file(path), 0);
    EXPECT_FALSE(os::file_exists(path));
}

TEST(Os, ScratchFileDisappearsAfterClose) {
    const std::string dir = scratch_dir();
    const std::string path = dir + "/scratch.tmp";
    auto r = os::open_file(path, os::OpenMode::scratch);
    ASSERT_TRUE(r) << r.err;
    EXPECT_FALSE(os::file_exists(path));  // unlinked at once: the handle alone keeps it
    const double v = 3.25;
    ASSERT_TRUE(os::write(r.value, std::as_bytes(std::span(&v, 1))));
    // The write left the position at 8, the end of the file, so without this step the read would
    // return 0 bytes.
    ASSERT_EQ(os::seek(r.value, 0).value, 0);
    double back = 0;
    ASSERT_EQ(os::read(r.value, std::as_writable_bytes(std::span(&back, 1))).value, sizeof back);
    EXPECT_EQ(back, v);
    EXPECT_EQ(os::close(r.value), 0);
    EXPECT_FALSE(os::file_exists(path));
    EXPECT_TRUE(fs::is_empty(dir));

    // Without a name the scratch file goes to temp_dir().
    const auto saved = os::get_env("TMPDIR");
    // The slash at the end must be removed, so that temp_dir() gives the plain directory name.
    ASSERT_EQ(os::set_env("TMPDIR", dir + "/"), 0);
    EXPECT_EQ(os::temp_dir(), dir);
    auto anon = os::open_file("", os::OpenMode::scratch);
    ASSERT_TRUE(anon) << anon.err;
    // Checked while the handle is still open: the unnamed file must not show up in the directory
    // even during its use.
    EXPECT_TRUE(fs::is_empty(dir));
    EXPECT_EQ(os::close(anon.value), 0);
    ASSERT_EQ(os::unset_env("TMPDIR"), 0);
    EXPECT_EQ(os::temp_dir(), "/tmp");
    // An empty TMPDIR is treated like an unset one, and both fall back to /tmp.
    ASSERT_EQ(os::set_env("TMPDIR", ""), 0);
    EXPECT_EQ(os::temp_dir(), "/tmp");
    if (saved) EXPECT_EQ(os::set_env("TMPDIR", *saved), 0);
    else EXPECT_EQ(os::unset_env("TMPDIR"), 0);
}

TEST(Os, RenameRemoveExistsWritable) {
    const std::string dir = scratch_dir();
    const std::string a = dir + "/a.txt", b = dir + "/b.txt";
    // The two texts differ, so reading the target afterwards tells which file survived the rename.
    write_file(a, "new");
    write_file(b, "old target");
    EXPECT_TRUE(os::file_exists(a));
    EXPECT_TRUE(os::is_writable(a));
    EXPECT_FALSE(os::is_writable(dir + "/none.txt"));
    EXPECT_EQ(os::rename_file(a, b), 0);  // replaces the existing target
    EXPECT_FALSE(os::file_exists(a));
    EXPECT_EQ(read_file(b), "new");
    EXPECT_EQ(os::rename_file(a, b), ENOENT);  // the source is gone now
    EXPECT_EQ(read_file(b), "new");
    EXPECT_EQ(os::remove_file(b), 0);
    EXPECT_EQ(os::remove_file(b), ENOENT);
    EXPECT_FALSE(os::file_exists(b));
}

TEST(Os, CreateUniquePicksAnotherName) {
    const std::string dir = scratch_dir();
    // The call creates the file as well as choosing its name. That is why the same request gives
    // another name next time.
    auto first = os::create_unique(dir + "/run.tmp");
    ASSERT_TRUE(first);
    EXPECT_EQ(first.value, dir + "/run.tmp");
    auto second = os::create_unique(dir + "/run.tmp");
    ASSERT_TRUE(second);
    // The number goes before the extension and counts up from 1: run.tmp, run1.tmp, run2.tmp. A
    // name without an extension gets it at the end, as in noext1.
    EXPECT_EQ(second.value, dir + "/run1.tmp");
    auto third = os::create_unique(dir + "/run.tmp");
    ASSERT_TRUE(third);
    EXPECT_EQ(third.value, dir + "/run2.tmp");
    auto bare = os::create_unique(dir + "/noext");
    auto bare2 = os::create_unique(dir + "/noext");
    EXPECT_EQ(bare.value, dir + "/noext");
    EXPECT_EQ(bare2.value, dir + "/noext1");
    // A missing directory must be reported at once. It is not a name already taken, and no other
    // number would help.
    EXPECT_EQ(os::create_unique(dir + "/missing/x.tmp").err, ENOENT);
}

// ---------------------------------------------------------------- clock and wait

TEST(Os, ClockTextForm) {
    const std::regex form(R"((Sun|Mon|Tue|Wed|Thu|Fri|Sat) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) )"
                          R"((0[1-9]|[12][0-9]|3[01]) ([01][0-9]|2[0-3]):[0-5][0-9]:[0-6][0-9] [0-9]{4})");
    const std::string now = os::clock_text();
    // The length is fixed: 3 + 1 + 3 + 1 + 2 + 1 + 8 + 1 + 4 = 24 characters for day name, month,
    // day, time and year with the blanks between them.
    EXPECT_EQ(now.size(), 24u) << now;
    EXPECT_TRUE(std::regex_match(now, form)) << now;

    // A known instant in UTC: the day is zero-padded where ctime would pad it with a blank.
    const auto saved = os::get_env("TZ");
    // The text is in local time, so the zone is pinned to UTC to make the result the same on each
    // machine. tzset() makes the C library take up the changed variable, and is needed again after
    // the old value is restored.
    ASSERT_EQ(os::set_env("TZ", "UTC"), 0);
    ::tzset();
    // 1204588800 is midnight of 4 March 2008 in UTC. The remaining 50709 seconds are 14 hours, 5
    // minutes and 9 seconds.
    EXPECT_EQ(os::clock_text(std::time_t{1204639509}), "Tue Mar 04 14:05:09 2008");
    EXPECT_EQ(os::clock_text(std::time_t{0}), "Thu Jan 01 00:00:00 1970");
    if (saved) EXPECT_EQ(os::set_env("TZ", *saved), 0);
    else EXPECT_EQ(os::unset_env("TZ"), 0);
    ::tzset();

    const os::DateTime d = os::local_now();
    // The year is the full number and months count from 1, unlike the fields of the C struct tm. A
    // second of 60 is allowed for a leap second.
    EXPECT_GE(d.year, 2000);
    EXPECT_TRUE(d.month >= 1 && d.month <= 12);
    EXPECT_TRUE(d.day >= 1 && d.day <= 31);
    EXPECT_TRUE(d.hour >= 0 && d.hour <= 23);
    EXPECT_TRUE(d.minute >= 0 && d.minute <= 59);
    EXPECT_TRUE(d.second >= 0 && d.second <= 60);
    EXPECT_TRUE(d.hundredths >= 0 && d.hundredths <= 99);
}

TEST(Os, SleepWaitsAtLeastTheTime) {
    const auto t0 = std::chrono::steady_clock::now();
    os::sleep_ms(30);
    os::sleep_ms(0);
    // A negative time must simply return. Taken as an unsigned number it would become a very long
    // wait.
    os::sleep_ms(-5);
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(30));
}

// The statement runs in a child process, so neither the handler nor the exit touches the test
// program. The pattern is matched against the child's stderr: finding the handler's line there
// shows that exit_process() runs the atexit handlers before ending with code 7.
TEST(OsDeathTest, ExitProcessRunsAtexitHandlers) {
    EXPECT_EXIT(
        {
            std::atexit([] { std::fputs("atexit ran\n", stderr); });
            std::printf("buffered");
            os::exit_process(7);
        },
        ::testing::ExitedWithCode(7), "atexit ran");
}

// A write to a pipe whose reading end has gone, as to the connection of an X
// server that has stopped: by default its signal ends the process without a
// word; with the signal ignored, as the program's start ignores it, the
// write fails with EPIPE and the process goes on to say so.
TEST(Os, BrokenPipeSignalIgnoredTurnsIntoAFailedWrite) {
    // The signal's action belongs to the whole process and one of the two runs is meant to die, so
    // each runs in a child of its own and only its outcome comes back.
    const auto write_to_gone_reader = [](bool ignore) {
        return testsupport::in_limited_child(
            RLIM_INFINITY,
            [&] {
                // (The default action, whatever the test's parent left.)
                if (ignore) os::ignore_broken_pipe_signal();
                else (void)std::signal(SIGPIPE, SIG_DFL);
                int fds[2] = {-1, -1};
                // 100 keeps a failure to make the pipe apart from the results 0 and 1 below.
                if (::pipe(fds) != 0) return 100;
                (void)::close(fds[0]);
                const char byte = 'x';
                // The reading end is closed by now. With the default action the child ends inside
                // this call and nothing after it runs.
                const ssize_t n = ::write(fds[1], &byte, 1);
                // Copied at once, because the close that follows may change errno.
                const int err = errno;
                (void)::close(fds[1]);
                return n < 0 && err == EPIPE ? 0 : 1;
            },
            /*keep_signal=*/true);
    };
    EXPECT_EQ(write_to_gone_reader(false), testsupport::killed_by(SIGPIPE));
    EXPECT_EQ(write_to_gone_reader(true), 0);
}

}  // namespace
