// Host, user and system information services.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/os.hpp"
#include "shell/hostsvc.hpp"
#include "tests/support/test_support.hpp"

namespace {

namespace fs = std::filesystem;

// The directory is emptied first, because the tests depend on what is absent: a settings file left
// by an earlier run would change the answer of the home directory lookup.
fs::path scratch(const std::string& test) {
    fs::path p = fs::path(TEST_SCRATCH_DIR) / test;
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

using testsupport::read_file;
using testsupport::write_file;

// Runs the test body in DIR as working directory with HOME set to HOMEDIR,
// and restores both afterwards.
class InDirectory {
public:
    // The working directory is saved in the initialiser list, before the body changes it.
    InDirectory(const fs::path& dir, const fs::path& home) : old_(fs::current_path()) {
        const char* h = std::getenv("HOME");
        // The value is copied into a string at once, since the pointer from getenv may no longer
        // be valid after setenv.
        if (h) old_home_ = h;
        fs::current_path(dir);
        setenv("HOME", home.c_str(), 1);
    }
    // Being a destructor, this also runs when a failed ASSERT leaves the test early, so later
    // tests do not inherit the directory.
    ~InDirectory() {
        fs::current_path(old_);
        setenv("HOME", old_home_.c_str(), 1);
    }

private:
    fs::path old_;
    std::string old_home_;
};

TEST(HostSvc, TextQueriesDeliverWithinTheRoom) {
    const std::string host = plat::os::computer_name().value_or(" ");
    std::string t;
    // The length works both ways: on entry it is the room the caller offers, on return the number
    // of characters delivered. It therefore has to be set again before each query.
    int len = 80;
    shell::computer_name(t, len);
    // The host name is cut at 50 characters even though the caller offers 80.
    EXPECT_EQ(t, host.substr(0, 50));
    EXPECT_EQ(len, static_cast<int>(t.size()));
    len = 3;
    shell::computer_name(t, len);
    // With room for 3, a host name of 8 characters gives its first 3, while one of 2 characters
    // comes back whole.
    EXPECT_EQ(len, static_cast<int>(std::min<std::size_t>(3, host.size())));
    EXPECT_EQ(t, host.substr(0, 3));

    len = 80;
    shell::user_name(t, len);
    // When the system knows no user name the result is a single blank, so the length is at least
    // 1.
    EXPECT_GE(len, 1);
    EXPECT_EQ(t, plat::os::user_name().value_or(" "));

    len = 80;
    shell::account_name(t, len);
    // The account name is delivered as empty, whatever room is offered.
    EXPECT_EQ(len, 0);

    len = 80;
    shell::processor_type(t, len);
    EXPECT_EQ(t, std::to_string(plat::os::processor_type()));

    len = 80;
    shell::os_version_text(t, len);
    EXPECT_GT(len, 0);
    EXPECT_NE(t.find(" ["), std::string::npos);  // "<system> <release> [<machine>]"
    len = 0;
    shell::os_version_text(t, len);
    EXPECT_EQ(len, 0);
    EXPECT_EQ(t, "");
}

TEST(HostSvc, EnvironmentValues) {
    setenv("DVK_TEST_VALUE", "abcdef", 1);
    setenv("DVK_TEST_EMPTY", "", 1);
    unsetenv("DVK_TEST_UNSET");
    std::string v;
    int len = 255;
    shell::env_value("DVK_TEST_VALUE", v, len);
    EXPECT_EQ(len, 6);
    EXPECT_EQ(v, "abcdef");
    // With room for 4 the value "abcdef" is cut to "abcd", and no error is reported.
    len = 4;
    shell::env_value("DVK_TEST_VALUE", v, len);
    EXPECT_EQ(v, "abcd");
    // An empty variable and an unset one both give length 0, so a caller cannot tell them apart.
    len = 255;
    shell::env_value("DVK_TEST_EMPTY", v, len);
    EXPECT_EQ(len, 0);
    len = 255;
    shell::env_value("DVK_TEST_UNSET", v, len);
    EXPECT_EQ(len, 0);
    // The variable does exist under its 80 letters, yet the query delivers nothing. A name cut to
    // 79 letters finds nothing either, as the last query shows.
    const std::string long_name(80, 'A');
    setenv(long_name.c_str(), "x", 1);
    len = 255;
    shell::env_value(long_name, v, len);
    EXPECT_EQ(len, 0);
    len = 255;
    shell::env_value(long_name.substr(0, 79), v, len);
    EXPECT_EQ(len, 0);  // not set under the shorter name
}

TEST(HostSvc, AdapterIdentifierByteOrderAndSignRule) {
    // From the high end the identifier takes bytes 3, 2, 5 and 4, counted from 0: 3C, 2B, 5E, 4D.
    // Bytes 0 and 1 do not enter it.
    const shell::AdapterAddress a{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
    EXPECT_EQ(shell::adapter_identifier(a), 0x3C2B5E4D);
    // The same order gives 9C010302 here. Clearing the top bit turns 9C into 1C and keeps the
    // identifier positive, which leaves the sign free for the rule below.
    const shell::AdapterAddress high{0x00, 0x00, 0x01, 0x9C, 0x02, 0x03};
    EXPECT_EQ(shell::adapter_identifier(high), 0x1C010302);  // top bit cleared
    // Only byte 0 is set, and that byte is not used, so this adapter's identifier is 0.
    const shell::AdapterAddress b{0x02, 0x00, 0x00, 0x00, 0x00, 0x00};
    using Opt = std::optional<shell::AdapterAddress>;

    const std::vector<Opt> one{a};
    EXPECT_EQ(shell::hostid_from_adapters(one), 0x3C2B5E4D);
    // When the last adapter gives no address, the result is the first adapter's identifier with a
    // minus sign. When the last one answers with a nonzero identifier, that one is returned as it
    // is.
    const std::vector<Opt> first_only{a, std::nullopt};
    EXPECT_EQ(shell::hostid_from_adapters(first_only), -0x3C2B5E4D);
    const std::vector<Opt> last_answers{a, high};
    EXPECT_EQ(shell::hostid_from_adapters(last_answers), 0x1C010302);
    const std::vector<Opt> none{};
    EXPECT_EQ(shell::hostid_from_adapters(none), 0);
    const std::vector<Opt> silent{std::nullopt, std::nullopt};
    EXPECT_EQ(shell::hostid_from_adapters(silent), 0);
    const std::vector<Opt> last_zero{a, b};  // the last identifier is 0: minus the first
    EXPECT_EQ(shell::hostid_from_adapters(last_zero), -0x3C2B5E4D);

    int id = -1;
    shell::adapter_hostid(id);
    // The expected value is built from the same system list, so the check holds on any machine,
    // including one without adapters.
    std::vector<Opt> mine;
    for (const auto& hw : plat::os::hardware_addresses()) mine.emplace_back(hw);
    EXPECT_EQ(id, shell::hostid_from_adapters(mine));
}

TEST(HostSvc, HomeDirectoryFromTheSettingsFiles) {
    const fs::path dir = scratch("HostSvcHome");
    const fs::path work = dir / "work";
    const fs::path home = dir / "home";
    fs::create_directories(work);
    fs::create_directories(home);
    InDirectory in(work, home);

    // The question marks show that the whole field is overwritten with blanks when nothing is
    // found.
    std::string value(80, '?');
    shell::home_directory(value);
    EXPECT_EQ(value, std::string(80, ' '));  // no settings file at all

    write_file(home / "zorva.ini", "[Zorva]\nZORVA_HOME=/opt/zorva\n");
    shell::home_directory(value);
    // Eleven characters cover the ten of the path and one blank, which checks the padding too.
    EXPECT_EQ(value.substr(0, 11), "/opt/zorva ");

    write_file(home / "tambriel.ini", "[General]\nTAMBRIEL_HOME=/opt/tambriel\n");
    shell::home_directory(value);
    // zorva.ini still exists in the home directory at this point, so tambriel.ini is seen to take
    // precedence over it.
    EXPECT_EQ(value.substr(0, 14), "/opt/tambriel ");

    // the working directory comes before the home directory
    write_file(work / "tambriel.ini", "[General]\nTAMBRIEL_HOME=C:\\zorva\\here\n");
    shell::home_directory(value);
    // The backslashes of the value are delivered as written; they are not turned into slashes
    // here.
    EXPECT_EQ(value.substr(0, 14), "C:\\zorva\\here ");

    // a value that is literally notfound counts as absent: zorva.ini is asked
    write_file(work / "tambriel.ini", "[General]\nTAMBRIEL_HOME=notfound\n");
    shell::home_directory(value);
    EXPECT_EQ(value.substr(0, 11), "/opt/zorva ");

    // an empty value is a value: blank, and zorva.ini is not consulted
    write_file(work / "tambriel.ini", "[General]\nTAMBRIEL_HOME=\n");
    shell::home_directory(value);
    EXPECT_EQ(value, std::string(80, ' '));

    // cut to the caller's length
    write_file(work / "tambriel.ini", "[General]\nTAMBRIEL_HOME=/a/long/directory\n");
    // There is no separate length argument: the size of the caller's string is the room, so six
    // characters receive "/a/lon".
    std::string shorter(6, ' ');
    shell::home_directory(shorter);
    EXPECT_EQ(shorter, "/a/lon");

    // A missing key gives no value at all, unlike a key with an empty value. The next query shows
    // that a full path is accepted in place of a bare file name.
    EXPECT_EQ(shell::profile_value("General", "NOKEY", "tambriel.ini"), std::nullopt);
    EXPECT_EQ(shell::profile_value("General", "TAMBRIEL_HOME", (work / "tambriel.ini").string()),
              "/a/long/directory");
}

TEST(HostSvc, FileRenameAndProcessId) {
    const fs::path dir = scratch("HostSvcRename");
    write_file(dir / "old.txt", "old");
    write_file(dir / "new.txt", "previous");
    // 9 is none of the statuses the rename gives, which are 0 for done, 1 for a missing source, -1
    // for a failed rename and -2 for a name that is too long.
    int st = 9;
    shell::file_rename((dir / "old.txt").string(), (dir / "new.txt").string(), st);
    EXPECT_EQ(st, 0);
    EXPECT_FALSE(fs::exists(dir / "old.txt"));
    // An existing target is replaced: "previous" is gone.
    EXPECT_EQ(read_file(dir / "new.txt"), "old");

    shell::file_rename((dir / "old.txt").string(), (dir / "new.txt").string(), st);
    EXPECT_EQ(st, 1);
    EXPECT_EQ(read_file(dir / "new.txt"), "old");  // left alone

    // a "\" in a name is a directory separator
    fs::create_directories(dir / "sub");
    shell::file_rename(dir.string() + "\\new.txt", dir.string() + "\\sub\\moved.txt", st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(read_file(dir / "sub" / "moved.txt"), "old");

    // A name of 256 characters is refused in either position.
    const std::string long_name(256, 'n');
    shell::file_rename(long_name, "x", st);
    EXPECT_EQ(st, -2);
    shell::file_rename("x", long_name, st);
    EXPECT_EQ(st, -2);

    // a target that cannot be written: the rename fails
    shell::file_rename((dir / "sub" / "moved.txt").string(), (dir / "nodir" / "x.txt").string(), st);
    EXPECT_EQ(st, -1);

    int pid = -1;
    shell::process_id(pid);
    EXPECT_GE(pid, 0);
    EXPECT_EQ(pid, static_cast<int>(getpid()));
}

TEST(HostSvc, ProcessExitEndsWithTheCode) {
    // The exit is run in a child process, so the test program itself survives it.
    EXPECT_EXIT(shell::process_exit(3), testing::ExitedWithCode(3), "");
    EXPECT_EQ(shell::os_path("a\\b\\c.txt"), "a/b/c.txt");
}

}  // namespace
