// The frame's checked open: every open that creates, replaces or extends a
// file refuses, before anything is renamed, a name that is open in this run
// (by the file's identity: another spelling, a hard link), a data file the
// run has read, and a name that is not an ordinary file (directory, device,
// FIFO, symbolic link, dangling or not); an ordinary file that is replaced
// is kept as ".bak".  Each refused name is checked to be exactly as it was
// afterwards, and no ".bak" of it may appear.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/files.hpp"
#include "frame/plotfile.hpp"
#include "platform/fio.hpp"
#include "test_status_helpers.hpp"

namespace {

using namespace frametest;
namespace fio = plat::fio;

constexpr int kUnit = 30;        // the unit of the open under test
constexpr int kHolder = 31;      // a unit that holds a file open

// Plot files held open by a case, closed when the case is done.
std::vector<int> g_plot_handles;

void release_held_files() {
    (void)fio::close(kUnit);
    (void)fio::close(kHolder);
    for (const int h : g_plot_handles) (void)frame::plotfile_close(h);
    g_plot_handles.clear();
    frame::forget_input_files();
}

// What a path is on the disk, without following links: its kind and, for an
// ordinary file, its content; for a link its target.
std::string state_of(const fs::path& p) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) return "missing";
    if (S_ISLNK(st.st_mode)) return "link to " + fs::read_symlink(p).string();
    if (S_ISDIR(st.st_mode)) {
        std::string names;
        for (const auto& e : fs::directory_iterator(p)) names += " " + e.path().filename().string();
        return "directory:" + names;
    }
    if (S_ISCHR(st.st_mode)) return "character device " + std::to_string(major(st.st_rdev)) + "," + std::to_string(minor(st.st_rdev));
    if (S_ISFIFO(st.st_mode)) return "fifo";
    if (S_ISREG(st.st_mode)) return "file: " + read_file(p);
    return "other";
}

// One kind of name that must be refused.
struct Refused {
    const char* label;
    // Makes the name in DIR and returns the spelling to open with; nullopt
    // when the kind cannot be made here (the case is then skipped).
    std::function<std::optional<std::string>(const fs::path& dir)> make;
    int ios;                  // the refusal status
    const char* why;          // words of the reason
};

std::vector<Refused> refused_names() {
    return {
        {"directory",
         [](const fs::path& d) -> std::optional<std::string> {
             write_file(d / "adir" / "inside.txt", "kept\n");
             return (d / "adir").string();
         },
         frame::IOS_NOT_A_FILE, "is a directory"},
        {"device like /dev/null",
         [](const fs::path& d) -> std::optional<std::string> {
             // A node of the null device of its own, so that nothing outside
             // the test could ever be touched.
             if (::mknod((d / "devnull").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) return std::nullopt;
             return (d / "devnull").string();
         },
         frame::IOS_NOT_A_FILE, "is a device"},
        {"fifo",
         [](const fs::path& d) -> std::optional<std::string> {
             if (::mkfifo((d / "pipe").c_str(), 0666) != 0) return std::nullopt;
             return (d / "pipe").string();
         },
         frame::IOS_NOT_A_FILE, "is a FIFO (named pipe)"},
        {"dangling link",
         [](const fs::path& d) -> std::optional<std::string> {
             fs::create_symlink("nowhere", d / "dangling");
             return (d / "dangling").string();
         },
         frame::IOS_NOT_A_FILE, "is a symbolic link to nothing"},
        {"link to an ordinary file",
         [](const fs::path& d) -> std::optional<std::string> {
             write_file(d / "target", "target text\n");
             fs::create_symlink("target", d / "link");
             return (d / "link").string();
         },
         frame::IOS_NOT_A_FILE, "is a symbolic link"},
        {"file open on a unit",
         [](const fs::path& d) -> std::optional<std::string> {
             write_file(d / "ANSWERS.INP", "N\n3\n");
             int ios = -1;
             frame::FILOPN(kHolder, "", (d / "ANSWERS.INP").string(), "", "READ", "FORMATTED", ios);
             if (ios != 0) return std::nullopt;
             return (d / "ANSWERS.INP").string();
         },
         frame::IOS_FILE_IN_USE, "is open in this run"},
        {"open file spelled another way",
         [](const fs::path& d) -> std::optional<std::string> {
             write_file(d / "LISTING.LIS", "listing so far\n");
             int ios = -1;
             frame::FILOPN(kHolder, "", (d / "LISTING.LIS").string(), "", "APPEND", "FORMATTED", ios);
             if (ios != 0) return std::nullopt;
             return (d / "." / "LISTING.LIS").string();
         },
         frame::IOS_FILE_IN_USE, "is open in this run"},
        {"hard link to an open file",
         [](const fs::path& d) -> std::optional<std::string> {
             write_file(d / "REPORT.DAT", "report so far\n");
             int ios = -1;
             frame::FILOPN(kHolder, "", (d / "REPORT.DAT").string(), "", "UNKNOWN", "FORMATTED", ios);
             if (ios != 0) return std::nullopt;
             fs::create_hard_link(d / "REPORT.DAT", d / "other-name");
             return (d / "other-name").string();
         },
         frame::IOS_FILE_IN_USE, "is open in this run"},
        {"open plot file",
         [](const fs::path& d) -> std::optional<std::string> {
             const std::string name = (d / "dvk021.ps").string();
             const auto w = frame::words_of_text(name);
             const int h = frame::plotfile_open(w, static_cast<int>(w.size()));
             if (h < 0) return std::nullopt;
             g_plot_handles.push_back(h);
             return name;
         },
         frame::IOS_FILE_IN_USE, "is open in this run"},
        {"data file read in this run",
         [](const fs::path& d) -> std::optional<std::string> {
             write_file(d / "INFILE.DAT", " LINE DATA\n END\n");
             frame::note_input_file((d / "INFILE.DAT").string());
             return (d / "INFILE.DAT").string();
         },
         frame::IOS_FILE_IN_USE, "is a data file read in this run"},
    };
}

// Each test works in its own directory, with names relative to it (a plot
// file's name has at most 79 characters).
class CheckedOpen : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testsupport::fresh_test_dir(TEST_SCRATCH_DIR);
        in_dir_ = std::make_unique<InDirectory>(dir_);
    }
    void TearDown() override {
        release_held_files();
        in_dir_.reset();
    }
    fs::path dir_;
    std::unique_ptr<InDirectory> in_dir_;
};

// Every writing status of FILOPN, FILOPD's NEW and UNKNOWN, and the plot-file
// open refuse each kind of name and leave it, and its neighbours, as it was.
TEST_F(CheckedOpen, RefusedNamesAreLeftAsTheyAre) {
    int count = 0;
    for (const Refused& r : refused_names()) {
        using Open = std::function<int(const std::string&)>;
        const std::vector<std::pair<const char*, Open>> opens = {
            {"FILOPN NEW", [](const std::string& n) { int ios = 0; frame::FILOPN(kUnit, "", n, "", "NEW", "FORMATTED", ios); return ios; }},
            {"FILOPN PRINT", [](const std::string& n) { int ios = 0; frame::FILOPN(kUnit, "", n, "", "PRINT", "FORMATTED", ios); return ios; }},
            {"FILOPN UNKNOWN", [](const std::string& n) { int ios = 0; frame::FILOPN(kUnit, "", n, "", "UNKNOWN", "FORMATTED", ios); return ios; }},
            {"FILOPN APPEND", [](const std::string& n) { int ios = 0; frame::FILOPN(kUnit, "", n, "", "APPEND", "FORMATTED", ios); return ios; }},
            {"FILOPD NEW", [](const std::string& n) { int ios = 0; frame::FILOPD(kUnit, "", n, "", "NEW", 16, "UNFORMATTED", ios); return ios; }},
            {"FILOPD UNKNOWN", [](const std::string& n) { int ios = 0; frame::FILOPD(kUnit, "", n, "", "UNKNOWN", 16, "UNFORMATTED", ios); return ios; }},
            {"plot file", [](const std::string& n) {
                 const auto w = frame::words_of_text(n);
                 const int h = frame::plotfile_open(w, static_cast<int>(w.size()));
                 if (h >= 0) (void)frame::plotfile_close(h);
                 return h < 0 ? -1 : 0;
             }},
        };
        for (const auto& [how, open] : opens) {
            SCOPED_TRACE(std::string(r.label) + ", " + how);
            const fs::path d = "case" + std::to_string(++count);
            fs::create_directories(d);
            const std::optional<std::string> name = r.make(d);
            if (!name) {
                std::cout << "skipped: " << r.label << " cannot be made here\n";
                continue;
            }
            std::map<std::string, std::string> before;
            for (const auto& e : fs::directory_iterator(d)) before[e.path().filename().string()] = state_of(e.path());
            const int got = open(*name);
            EXPECT_EQ(got, std::string(how) == "plot file" ? -1 : r.ios);
            std::map<std::string, std::string> after;
            for (const auto& e : fs::directory_iterator(d)) after[e.path().filename().string()] = state_of(e.path());
            EXPECT_EQ(after, before) << "the refused name or its neighbours changed";
            release_held_files();
        }
    }
}

// The reason is said in words; "/dev/null" itself is looked at only.
TEST_F(CheckedOpen, TheReasonNamesWhatTheNameIs) {
    EXPECT_EQ(frame::check_output_file("/dev/null"), frame::IOS_NOT_A_FILE);
    EXPECT_EQ(frame::open_failure_lines(frame::IOS_NOT_A_FILE, "/dev/null"),
              (std::vector<std::string>{"The file /dev/null is a device, not an ordinary file.",
                                        "It is neither replaced nor renamed."}));
    int count = 0;
    for (const Refused& r : refused_names()) {
        SCOPED_TRACE(r.label);
        const fs::path d = "case" + std::to_string(++count);
        fs::create_directories(d);
        const std::optional<std::string> name = r.make(d);
        if (!name) continue;
        EXPECT_EQ(frame::check_output_file(*name), r.ios);
        const std::vector<std::string> lines = frame::open_failure_lines(r.ios, *name);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], "The file " + *name + " " + r.why + (r.ios == frame::IOS_NOT_A_FILE ? ", not an ordinary file." : "."));
        EXPECT_EQ(lines[1], "It is neither replaced nor renamed.");
        release_held_files();
    }
    // Any other status: the I/O error text.
    EXPECT_EQ(frame::open_failure_lines(29, "gone.dat"),
              (std::vector<std::string>{"The file gone.dat cannot be opened:", "    29:FILE NOT FOUND"}));
}

// An ordinary file is replaced only after it is kept as ".bak"; when the
// ".bak" itself is open in the run or is no ordinary file, nothing happens.
TEST_F(CheckedOpen, TheCopyKeptMustBeAnOrdinaryFileNotInUse) {
    const fs::path plain = dir_ / "plain.dvk";
    write_file(plain, "old system\n");
    write_file(dir_ / "plain.dvk.bak", "older system\n");
    int ios = -1;
    frame::FILOPN(kUnit, "", plain.string(), "", "NEW", "FORMATTED", ios);
    ASSERT_EQ(ios, 0);
    (void)fio::close(kUnit);
    EXPECT_EQ(read_file(dir_ / "plain.dvk.bak"), "old system\n");
    EXPECT_EQ(read_file(plain), "");

    // The name's ".bak" is a directory.
    write_file(dir_ / "x.dvk", "x\n");
    write_file(dir_ / "x.dvk.bak" / "inside", "in\n");
    EXPECT_EQ(frame::prepare_new_file((dir_ / "x.dvk").string()), frame::IOS_NOT_A_FILE);
    frame::FILOPN(kUnit, "", (dir_ / "x.dvk").string(), "", "NEW", "FORMATTED", ios);
    EXPECT_EQ(ios, frame::IOS_NOT_A_FILE);
    EXPECT_EQ(state_of(dir_ / "x.dvk"), "file: x\n");
    EXPECT_EQ(state_of(dir_ / "x.dvk.bak"), "directory: inside");
    EXPECT_EQ(frame::open_failure_lines(ios, (dir_ / "x.dvk").string())[0],
              "The file " + (dir_ / "x.dvk").string() + ".bak, where " + (dir_ / "x.dvk").string() +
                  " would be kept, is a directory, not an ordinary file.");
    // Writing on at its end or in place is no replacement: the ".bak" does not matter.
    frame::FILOPN(kUnit, "", (dir_ / "x.dvk").string(), "", "APPEND", "FORMATTED", ios);
    EXPECT_EQ(ios, 0);
    (void)fio::close(kUnit);

    // The name's ".bak" is the report the run writes.
    write_file(dir_ / "y.dat", "y\n");
    write_file(dir_ / "y.dat.bak", "report\n");
    frame::FILOPN(kHolder, "", (dir_ / "y.dat.bak").string(), "", "APPEND", "FORMATTED", ios);
    ASSERT_EQ(ios, 0);
    frame::FILOPN(kUnit, "", (dir_ / "y.dat").string(), "", "NEW", "FORMATTED", ios);
    EXPECT_EQ(ios, frame::IOS_FILE_IN_USE);
    EXPECT_EQ(state_of(dir_ / "y.dat"), "file: y\n");
    EXPECT_EQ(state_of(dir_ / "y.dat.bak"), "file: report\n");
}

// A file connected to the unit that opens it keeps its connection; on any
// other unit the same file is refused.
TEST_F(CheckedOpen, TheUnitOfTheFileItselfKeepsItsConnection) {
    const fs::path f = dir_ / "RES.DAT";
    int ios = -1;
    frame::FILOPN(kUnit, "", f.string(), "", "UNKNOWN", "FORMATTED", ios);
    ASSERT_EQ(ios, 0);
    fio::write(kUnit, "(A)", "first");
    frame::FILOPN(kUnit, "", f.string(), "", "UNKNOWN", "FORMATTED", ios);
    EXPECT_EQ(ios, 0);
    frame::FILOPN(kHolder, "", f.string(), "", "UNKNOWN", "FORMATTED", ios);
    EXPECT_EQ(ios, frame::IOS_FILE_IN_USE);
    frame::FILOPN(kHolder, "", f.string(), "", "NEW", "FORMATTED", ios);
    EXPECT_EQ(ios, frame::IOS_FILE_IN_USE);
    // Replacing a file under the unit that writes it would lose what it holds.
    frame::FILOPN(kUnit, "", f.string(), "", "NEW", "FORMATTED", ios);
    EXPECT_EQ(ios, frame::IOS_FILE_IN_USE);
    (void)fio::close(kUnit);
    EXPECT_EQ(read_file(f), "first\n");
    EXPECT_FALSE(fs::exists(dir_ / "RES.DAT.bak"));
}

// A plot file or direct-access file that is closed, and a data file after a
// new run started, may be written again.
TEST_F(CheckedOpen, ClosedFilesAndANewRunFreeTheirNames) {
    const std::string plot = "dvk022.ps";
    const auto w = frame::words_of_text(plot);
    const int h = frame::plotfile_open(w, static_cast<int>(w.size()));
    ASSERT_GE(h, 0);
    EXPECT_EQ(frame::check_output_file(plot), frame::IOS_FILE_IN_USE);
    EXPECT_EQ(frame::plotfile_close(h), 0);
    EXPECT_EQ(frame::check_output_file(plot), 0);

    write_file(dir_ / "ENV.DAT", "env\n");
    frame::note_input_file((dir_ / "ENV.DAT").string());
    EXPECT_EQ(frame::check_output_file((dir_ / "ENV.DAT").string()), frame::IOS_FILE_IN_USE);
    frame::forget_input_files();
    EXPECT_EQ(frame::check_output_file((dir_ / "ENV.DAT").string()), 0);
}

}  // namespace
