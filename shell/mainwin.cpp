// The main window's title, the message box (one line to stderr), and the
// line-mode text-window hooks, which this build leaves empty.
#include "shell/mainwin.hpp"

#include <cstdio>
#include <string>

#include "platform/run.hpp"

namespace shell {
namespace {
// The main window, made by the key evaluation at the program's start; it
// lives as long as the process.
struct MainWindow {
    std::string title;
};
MainWindow g_window;
const bool g_window_kept = plat::keep_for_process(g_window);
}  // namespace

long Velmain(long instance, std::string_view program) {
    (void)instance;
    std::string title(program);
    title += ": Batch mode";
    if (title.size() > 39) title.resize(39);
    g_window.title = title;
    return 1;  // the stand-in window's handle
}

const std::string& main_window_title() { return g_window.title; }

void msgbox_show(int code, std::string_view text) {
    std::size_t n = text.size();
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\0' || text[n - 1] == '\t' || text[n - 1] == '\r' ||
                     text[n - 1] == '\n'))
        --n;
    const char* caption = "";
    switch (code) {
        case MB_INFORMATION: caption = "Information"; break;
        case MB_WARNING: caption = "Warning"; break;
        case MB_ERROR: caption = "Error"; break;  // the beep of an error box has no stand-in
        case MB_HELP: caption = "Help"; break;
        default: break;
    }
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %.*s\n", caption, static_cast<int>(n), text.data());
    std::fflush(stderr);
}

void textwin_is_open(int& flag) { flag = 0; }

void textwin_write(std::string_view) {}

}  // namespace shell
