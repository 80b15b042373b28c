// Frame start and stop (PGSTRT, PGSTOP), the opening of the input and log
// files on a free unit (INPOPN, LOGOPN), and the lock on the run's folder.
#include "frame/start.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "frame/banner.hpp"
#include "frame/files.hpp"
#include "frame/install.hpp"
#include "frame/pgexit.hpp"
#include "frame/status.hpp"
#include "platform/fio.hpp"
#include "platform/ftext.hpp"
#include "platform/run.hpp"
#include "shell/mainwin.hpp"

namespace frame {
namespace {

namespace fio = plat::fio;

// Shows that FILE could not be opened (I/O status IOS) and ends the run.
// TEXT is the message text of the caller's length.
[[noreturn]] void open_failure(std::string text, std::string_view file, int ios) {
    plat::assign(text, "Error opening " + std::string(plat::trim(file)));
    shell::msgbox_show(shell::MB_ERROR, text);
    // The I/O error text with the system's reason when the system refused
    // the open (a folder without write permission, a missing folder), or
    // for a name that must not be written (open in this run, not an
    // ordinary file) what the name is.
    IOERRT(ios, text);
    if (const int err = last_open_errno(); err != 0 && !refused_open(ios)) {
        const std::string said = std::string(plat::trim(text)) + ": " + std::strerror(err);
        text.assign(std::max(text.size(), said.size()), ' ');
        plat::assign(text, said);
    }
    if (refused_open(ios)) {
        // What the name is, or why the old file could not be kept (with the
        // system's reason for the failed rename).
        const std::vector<std::string> lines = open_failure_lines(ios, file);
        std::string why = lines.front();
        if ((ios == IOS_NOT_KEPT || ios == IOS_TAKEN) && lines.size() > 1) why += " " + lines[1];
        text.assign(std::max(text.size(), why.size()), ' ');
        plat::assign(text, why);
    }
    if (!BATCHM()) shell::msgbox_show(shell::MB_ERROR, text);
    PGEXIT(1);
}

// The lock on the run's folder: the descriptor of the folder that holds it
// and the folder's identity, while held.
struct FolderLock {
    int fd = -1;
    dev_t dev = 0;
    ino_t ino = 0;
};
FolderLock g_folder_lock;
const bool g_folder_lock_kept = plat::keep_for_process(g_folder_lock);

bool open_on_some_unit(std::string_view file) {
    fio::Inquiry q;
    if (fio::inquire(plat::trim(file), q) != 0) return false;
    return q.opened;
}

}  // namespace

void LOGOPN(std::string_view name, int prunit) {
    std::string outname(90, ' ');
    STASTO("GET", "OUTNAME", outname);
    std::string file(255, ' ');
    if (plat::is_blank(outname)) {
        FILNAM(" ", name, ".MLG", file);
    } else if (plat::text_eq(outname, "NOOPEN")) {
        return;
    } else {
        plat::assign(file, outname);
    }
    // A listing already open (a second start of the frame) stays as it is.
    if (open_on_some_unit(file)) return;
    int ios = 0;
    FILOPN(prunit, "", file, "", "PRINT", "FORMATTED", ios);
    if (ios != 0) open_failure(std::string(90, ' '), file, ios);
}

int lock_run_folder() {
    struct stat here {};
    if (::stat(".", &here) != 0) return 0;
    FolderLock& l = g_folder_lock;
    if (l.fd >= 0) {
        if (l.dev == here.st_dev && l.ino == here.st_ino) return 0;  // held already
        unlock_run_folder();
    }
    const int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return 0;
    int r = 0;
    do {
        r = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    if (r != 0) {
        const int err = errno;
        ::close(fd);
        return err == EWOULDBLOCK ? EWOULDBLOCK : 0;
    }
    l = FolderLock{fd, here.st_dev, here.st_ino};
    return 0;
}

void unlock_run_folder() {
    FolderLock& l = g_folder_lock;
    if (l.fd < 0) return;
    (void)::close(l.fd);  // closing the descriptor gives the lock up
    l = FolderLock{};
}

void INPOPN(int inunit) {
    std::string inpname(256, ' ');
    STASTO("GET", "INPNAME", inpname);
    if (plat::is_blank(inpname)) return;
    int ios = 0;
    FILOPN(inunit, "", inpname, "", "READ", "FORMATTED", ios);
    if (ios != 0) open_failure(std::string(256, ' '), inpname, ios);
}

void PGSTRT(std::string_view name, std::string_view title, std::string_view version, std::string_view field4,
            std::string_view field5, std::string_view date, std::string_view style, bool& started) {
    int inunit = 0, prunit = 0;
    IOUNIT(2, inunit, prunit);
    std::string pname(name);
    PGNAME("PUT", pname);
    int cfgstat = 0;
    CFGRED(99, name, cfgstat);  // a run without any configuration file starts normally
    LOGOPN(name, prunit);
    INPOPN(inunit);
    BANNER(prunit, name, title, version, field4, field5, date, style);

    // the installation text: the configured values joined by one blank
    std::vector<std::string> values(40, std::string(132, ' '));
    int nval = 0;
    CFGITM("GET", "INSTALLATION", values, 40, nval);
    std::string inst = plat::pad(values[0], 80);
    for (int k = 2; k <= nval; ++k) {
        const std::size_t start = plat::len_trim(inst) + 2;
        if (start > 80) break;
        plat::set_sub(inst, start, 80, plat::trim(values[static_cast<std::size_t>(k - 1)]));
    }
    if (!plat::is_blank(inst)) STASTO("PUT", "INSTALLATION", inst);
    started = true;
}

void PGSTOP() {
    int inunit = 0, prunit = 0;
    IOUNIT(2, inunit, prunit);
    (void)fio::close(prunit);
    std::string inpfile(80, ' ');
    STASTO("GET", "INPFILE", inpfile);
    if (!plat::is_blank(inpfile)) (void)fio::close(inunit);
}

}  // namespace frame
