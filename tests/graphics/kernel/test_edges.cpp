// Edge cases of the device and picture states: pictures ended by opening
// another device, routines after the last device is released, a command
// file that cannot be opened, a device that lost its display, and text
// measured by the device.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "frame/pgexit.hpp"
#include "graphics/kernel/devices.hpp"
#include "graphics/kernel/errors.hpp"
#include "graphics/kernel/input.hpp"
#include "graphics/kernel/kstate.hpp"
#include "graphics/kernel/output.hpp"
#include "graphics/kernel/pictures.hpp"
#include "tests/support/graphics_fixture.hpp"

using namespace graphics;
using namespace graphics_test;
using ::testing::ExitedWithCode;

using Edges = GraphicsTest;

TEST_F(Edges, OpeningADeviceEndsThePictureOpenOnAnother) {
    open_recorder();
    BGNPIC(4);
    NITDEV(1);
    EXPECT_EQ(reports(), 1);
    EXPECT_EQ(printed()[0], report_line("**DRAK ERROR", 7));
    EXPECT_EQ(KSTATE.PICTURE, 0);
    EXPECT_EQ(REC.orders().back(), (std::vector<std::int32_t>{10}));
    int code = 0;
    DATDNO(code);
    EXPECT_EQ(code, 1);
    SELDEV(REC_CODE);
    DATDNO(code);
    EXPECT_EQ(code, REC_CODE);
}

TEST_F(Edges, RoutineNeedingADeviceAfterTheLastWasReleasedEndsTheRun) {
    auto released = [] {
        open_recorder();
        (void)RLSDEV(REC_CODE);
        std::int32_t idata[1];
        float rdata[1];
        DATDEV(idata, 0, rdata, 0);
    };
    EXPECT_EXIT(released(), ExitedWithCode(1), "");
}

TEST_F(Edges, CommandFileThatCannotBeOpenedEndsTheOpen) {
    auto bad = [] {
        (void)DRAK();
        (void)OPNPLF(8, "no-such-dir/cmd.dat");
        NITDEV(8);
    };
    EXPECT_EXIT(bad(), ExitedWithCode(1), "");
}

// With an application's end entered in the frame, a fatal error ends the run
// through it, after the report and the close of the devices.
TEST_F(Edges, AFatalErrorEndsThroughTheApplicationsEnd) {
    auto fatal = [] {
        frame::set_library_fatal_end([](std::string_view library) {
            std::fprintf(stderr, "devices closed: %d; ended after the %s\n", KSTATE.initialised ? 0 : 1,
                         std::string(library).c_str());
            frame::PGEXIT(9);
        });
        open_recorder();
        BGNPIC(1);
        NITDEV(10000);
    };
    EXPECT_EXIT(fatal(), ExitedWithCode(9), "^devices closed: 1; ended after the graphics library\n$");
}

// A device that lost its display ends the run through the application's end
// after a lost display, handed the display's name, once every device is
// closed: the recorder was told to end (its driver's last call is the
// termination) and the library is no longer initialised.  Without such an
// end the library's own code ends the run, naming the display.
TEST_F(Edges, ALostDisplayClosesTheDevicesAndEndsThroughTheApplicationsEnd) {
    auto lost = [] {
        frame::set_display_lost_end([](std::string_view display) {
            const bool terminated = !REC.log.empty() && REC.log.back().function == DRV_TERM;
            std::fprintf(stderr, "devices closed: %d; recorder ended: %d; lost %s\n", KSTATE.initialised ? 0 : 1,
                         terminated ? 1 : 0, std::string(display).c_str());
            frame::PGEXIT(10);
        });
        open_recorder();
        BGNPIC(1);
        display_lost(":42");
    };
    EXPECT_EXIT(lost(), ExitedWithCode(10), "^devices closed: 1; recorder ended: 1; lost :42\n$");
    auto alone = [] {
        frame::set_display_lost_end(nullptr);
        open_recorder();
        display_lost(":42");
    };
    EXPECT_EXIT(alone(), ExitedWithCode(1), "^The display \":42\" was lost\n$");
}

TEST_F(Edges, DeviceMeasuresTextWhenItCanAndDeviceCharactersAreOn) {
    // The recorder measures 0.5 NDC per string, whatever it holds.
    REC = Recorder{};
    (void)DEVREG(REC_TYPE, [](int f) {
        recorder_driver(f);
        if (f == DRV_REQ && (ORDBLK.ORDER & 63) == RQ_TEXTEXT) {
            ORDBLK.set_inst_real(2, 0.5f);
            ORDBLK.set_inst_real(3, 0.0f);
        }
    });
    REC.mask = 256;
    (void)DRAK();
    NITDEV(REC_CODE);
    const float w[4] = {0, 10, 0, 10};
    WINDW(w);
    BGNPIC(1);
    SOFCHA(0);
    float wmax = 0;
    int nl = 0;
    DATCXC("ABC*NDEFG", wmax, nl);
    EXPECT_EQ(nl, 2);
    EXPECT_FLOAT_EQ(wmax, 5.0f);   // 0.5 NDC = 5 window units
    EXPECT_EQ(count_requests(RQ_TEXTEXT), 2);
    // With stroke characters the kernel measures itself: 5 x 0.125.
    SOFCHA(1);
    DATCXC("ABCDE", wmax, nl);
    EXPECT_FLOAT_EQ(wmax, 0.625f);
    EXPECT_EQ(count_requests(RQ_TEXTEXT), 2);
    (void)DEVREG(REC_TYPE, &recorder_driver);
}

TEST_F(Edges, EscapeRequestsCarryTheFunctionAndTheData) {
    open_recorder();
    std::int32_t idata[2] = {7, 9};
    float rdata[1] = {2.5f};
    WRITOL(801, idata, 2, rdata, 1);
    ASSERT_EQ(REC.inst_log.size(), 2u);   // the escape, then the error status
    EXPECT_EQ(REC.inst_log[0][0], 2049);
    EXPECT_EQ(REC.inst_log[0][1], 2);
    EXPECT_EQ(REC.inst_log[0][3], 1);
    EXPECT_EQ(REC.log[0].words[0], 7);
    EXPECT_EQ(REC.log[0].words[2], 1);   // the word after the integers
    EXPECT_EQ(REC.log[0].request, RQ_ESCAPE);
    EXPECT_EQ(REC.log[1].request, RQ_ERROR);
}
