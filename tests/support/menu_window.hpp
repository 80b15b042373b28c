// Driving the dialogue's menu window on a private X server with xdotool:
// finding its device windows by their titles, typing answers, and clicking
// at a place of a device window.  Every xdotool call has a time limit, so a
// window that never comes makes the test fail instead of hang; the limit
// stands far above what a call takes on a loaded machine.
//
//     const std::string w = testsupport::menu_window(1);   // "DORVAK"
//     testsupport::type_answer(w, "Test run one");
//     testsupport::click(testsupport::menu_window(7), 30, 40);
#pragma once

#include <X11/Xlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace testsupport {

/// Runs xdotool with ARGS (at most 120 seconds); its standard output.
inline std::string xdotool(const std::string& args) {
    const std::string cmd = "timeout 120 xdotool " + args + " 2>/dev/null";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[256];
        while (fgets(buf, sizeof buf, p) != nullptr) out += buf;
        (void)pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

/// True when xdotool can be run.
inline bool xdotool_present() { return std::system("command -v xdotool >/dev/null 2>&1") == 0; }

/// The X window (decimal id) of device window K of the menu window: 1 is
/// the window titled "DORVAK", 2-8 its areas "DRAK-F 02" to "DRAK-F 08".
/// Waits for it to be mapped (within the time limit of an xdotool call);
/// empty when it never is.
inline std::string menu_window(int k) {
    const std::string name = k == 1 ? "^DORVAK$" : "^DRAK-F 0" + std::to_string(k) + "$";
    const std::string ids = xdotool("search --sync --onlyvisible --name '" + name + "'");
    return ids.substr(0, ids.find('\n'));
}

/// Puts the pointer over (X, Y) of window W (pixels from its top left), so
/// that keys go to the window (the server's focus follows the pointer).
inline void point_at(const std::string& w, int x, int y) {
    (void)xdotool("mousemove --window " + w + " " + std::to_string(x) + " " + std::to_string(y));
}

/// Types TEXT and Return.
inline void type_answer(const std::string& text) {
    if (!text.empty()) (void)xdotool("type --delay 20 -- '" + text + "'");
    (void)xdotool("key Return");
}

/// Clicks button 1 at (X, Y) of window W.
inline void click(const std::string& w, int x, int y) {
    point_at(w, x, y);
    (void)xdotool("click 1");
}

/// The menu window's character height in pixels on the display DPY, as the
/// window works it out: 5.3 mm of the screen's resolution, from the device
/// scale of its first device window (x from 10 % to 120 % and y from 14 % to
/// 99 % of the smaller screen extent).
inline int menu_character_height(Display* dpy) {
    const int scr = DefaultScreen(dpy);
    const int hres = DisplayWidth(dpy, scr), vres = DisplayHeight(dpy, scr), hmm = DisplayWidthMM(dpy, scr);
    const double m = std::min(hres, vres);
    const double s = std::min(std::trunc(1.1 * m), std::trunc(0.85 * m)) - 1.0;
    return static_cast<int>(5.3 * (0.1 + s) * (hres - 1) / (static_cast<double>(hmm) * s));
}

}  // namespace testsupport
