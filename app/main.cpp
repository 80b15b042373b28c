// The entry of the dorvak executable: the same sequence as the program's
// Windows entry, run from the process's ordinary start.
#include <string>

#include "app/appmain.hpp"
#include "frame/pgexit.hpp"
#include "platform/os.hpp"
#include "shell/keys.hpp"

int main(int argc, char** argv) {
    // A file-size limit makes a write fail (EFBIG) instead of killing the
    // run: the failure is then said and handled as a full disk is.
    plat::os::ignore_file_size_signal();
    // Likewise a write to a connection whose other end has gone: the X
    // server of the windows may stop while the program writes to it, and
    // the X library then finds the connection broken and the run ends in
    // order, with its words, instead of by the signal.
    plat::os::ignore_broken_pipe_signal();

    // Register the program's routines before the keys are evaluated.
    app::APPINI();

    // The keys: the built-in prefix "/NOHEADER /INTERFACE=PICK /NAME=DORVAK"
    // followed directly by the command line.  A command line whose first
    // word is not a key ("-L") gets a blank before it, so that it stays a
    // word of its own instead of lengthening the program name.  The key
    // evaluation creates the main window; its errors never stop the start,
    // but end the run with code 1 instead of 0.
    std::string command_line = shell::join_command_line(argc, argv);
    if (!command_line.empty() && command_line.front() != ' ' && command_line.front() != '/')
        command_line.insert(0, " ");
    const int keys = shell::eval_command_line("DORVAK", command_line);

    app::AppMain();
    frame::PGEXIT(keys == 0 ? 0 : 1);
}
