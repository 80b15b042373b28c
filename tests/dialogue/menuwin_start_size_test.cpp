// The menu window's start on screens of three sizes, each a private Xvfb
// (100 dots per inch): the window "DORVAK" starts where and as large as the
// screen device's first device window does with the menu window's
// initialisation options, x from 10 % to 120 % and y from 14 % to 99 % of
// the screen's smaller side (110 % by 85 % of it), and it has room for its
// graphics area once a plot switches GRAPHICS on where that start size
// holds the area (10 characters by 10 lines above 8 text lines and the two
// strips, beside a pick list 20 characters wide): on 1024 x 768 and more,
// not on 640 x 480, whose 408 pixels stay below the 442 that the area needs
// with characters of 5.3 mm (20 pixels).
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <unistd.h>

#include <string>

#include "dialogue/vornpar.hpp"
#include "dialogue/vornwin.hpp"
#include "graphics/devices/devices.hpp"
#include "graphics/devices/xscreen.hpp"
#include "graphics/kernel/devices.hpp"
#include "graphics/kernel/kstate.hpp"
#include "tests/graphics/devices/xserver.hpp"

namespace {

using namespace dialogue;

struct StartCase {
    const char* screen;
    int x, y, width, height;   // the window's client area on the screen
    bool graphics_room;        // the graphics area shows at that size
};

// The window's client area as the server has it.
struct Placed {
    int x = -1, y = -1, width = 0, height = 0;
};

Placed placed(unsigned long w) {
    Placed p;
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return p;
    XWindowAttributes a{};
    if (XGetWindowAttributes(d, w, &a) != 0) p = {a.x, a.y, a.width, a.height};
    XCloseDisplay(d);
    return p;
}

TEST(MenuWindowStart, TheWindowStartsAtTheScreenDevicesSizeAndHasGraphicsRoomWhereThatHoldsIt) {
    const StartCase cases[] = {
        {"640x480x24", 48, 4, 528, 408, false},
        {"1024x768x24", 76, 7, 844, 652, true},
        {"1600x1200x24", 120, 12, 1320, 1020, true},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.screen);
        XServer x(c.screen);
        if (!x.ok()) GTEST_SKIP() << x.reason();
        setenv("DISPLAY", x.display().c_str(), 1);
        alarm(150);   // a lost step ends the process instead of hanging it
        reset_dialogue();
        devices::register_devices();
        ASSERT_TRUE(graphics::DRAK());
        int st = 0;
        VORNGWS("DORVAK", "DORVAK", -10.0F, 8, 20, 0, st);
        ASSERT_TRUE(menu_window_open());
        XSync(devices::screen_device_state.display, False);
        const Placed p = placed(devices::screen_window_handle(1));
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.height, c.height);
        EXPECT_EQ(static_cast<int>(VORNWIN.ch), 20);
        // A plot switches the graphics area on.
        SWAREA("GRAPHICS", "ON", 0, 0, st);
        EXPECT_EQ(VORNWIN.area[7] > 0, c.graphics_room);
        SWAREA("GRAPHICS", "OFF", 0, 0, st);
        (void)graphics::RLSDEV(kScreenDevice);
        reset_dialogue();
        alarm(0);
        unsetenv("DISPLAY");   // the server goes: later tests see no display
    }
}

}  // namespace
