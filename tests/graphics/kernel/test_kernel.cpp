// Entry checks, error reports and device management of the graphics kernel,
// observed through a recording device and the print unit.
#include <gtest/gtest.h>

#include "graphics/kernel/devices.hpp"
#include "graphics/kernel/errors.hpp"
#include "graphics/kernel/kstate.hpp"
#include "graphics/kernel/orders.hpp"
#include "graphics/kernel/output.hpp"
#include "graphics/kernel/pictures.hpp"
#include "tests/support/graphics_fixture.hpp"

using namespace graphics;
using namespace graphics_test;
using ::testing::ExitedWithCode;

using Kernel = GraphicsTest;

// Drives the kernel's entry points and checks three traces they leave: orders and requests logged
// in REC by the recording driver, report lines on the print unit, and the fields of KSTATE and
// KOPT. The usual order of calls is DRAK, then NITDEV for a device, then BGNPIC before any
// drawing; many tests break that order on purpose. Milder errors are reported and the run goes on,
// so they are checked in-process, while fatal ones end the process with code 1 and are run inside
// EXPECT_EXIT, whose child process keeps the test's own state untouched.
TEST_F(Kernel, ErrorReportHasSevenLinesInTheLibrarysLayout) {
    open_recorder();   // DRAK (1 call), NITDEV (2 calls)
    LINE(5, 5, 0);     // no picture: error 008, severity 2
    const auto p = printed();
    ASSERT_EQ(p.size(), 7u);
    EXPECT_EQ(p[0], report_line("**DRAK ERROR", 8));
    EXPECT_EQ(p[1], report_line("* SEVERITY", 2));
    // The number counts library calls since the start, so another counted call inside
    // open_recorder would shift it.
    EXPECT_EQ(p[2], report_line("* CALL NO.", 3));
    EXPECT_EQ(p[3], report_line("* ROUTINE NO.", 106));
    EXPECT_EQ(p[4], report_line("* ARGUMENT NO.", 0));
    EXPECT_EQ(p[5], report_line("* VALUE", 0));
    EXPECT_EQ(p[6], report_line("**DRAK VERSION", 9408));
}

TEST_F(Kernel, NoPictureErrorIsReportedOnceUntilThePictureStateIsArmedAgain) {
    open_recorder();
    LINE(5, 5, 0);
    // The second LINE fails for the same reason but adds no report; the BGNPIC and ENDPIC pair
    // further down arms the report again, which brings the count to 2.
    LINE(6, 6, 1);
    EXPECT_EQ(reports(), 1);
    EXPECT_TRUE(REC.orders().empty());
    BGNPIC(1);
    ENDPIC();
    LINE(1, 1, 1);
    EXPECT_EQ(reports(), 2);
    // The user point moved even without a picture; BGNPIC resets it.
    BGNPIC(2);
    // Starting from -1 shows that DATUSR really wrote the zeros.
    float x = -1, y = -1, z = -1;
    DATUSR(x, y, z);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
}

TEST_F(Kernel, RoutineNeedingNoPictureEndsTheOpenPictureWithError007) {
    open_recorder();
    BGNPIC(7);
    // Drops what opening the picture logged, so that the orders counted below all come from VPORT.
    REC.log.clear();
    const float v[4] = {0.1f, 0.9f, 0.2f, 0.8f};
    VPORT(v);
    EXPECT_EQ(reports(), 1);
    EXPECT_EQ(printed()[0], report_line("**DRAK ERROR", 7));
    EXPECT_EQ(printed()[5], report_line("* VALUE", 7));
    // The picture was ended: end-picture order, then picture control.
    const auto o = REC.orders();
    ASSERT_EQ(o.size(), 1u);
    EXPECT_EQ(o[0][0], 10);
    EXPECT_EQ(count_requests(RQ_PICTURE), 1);
    EXPECT_EQ(KSTATE.PICTURE, 0);
    // VPORT still takes effect after ending the picture. The limits are x 0.1 to 0.9 and y 0.2 to
    // 0.8: x extent 0.9 - 0.1 = 0.8, y centre (0.2 + 0.8) / 2 = 0.5.
    EXPECT_FLOAT_EQ(KSTATE.VEXT(1), 0.8f);
    EXPECT_FLOAT_EQ(KSTATE.VCTR(2), 0.5f);
}

TEST_F(Kernel, TransformationStackHoldsTenLevelsAndRestoresModesInReverse) {
    open_recorder();
    // The eleventh BGNTRN finds the stack full: it reports error 16 and saves nothing. Its
    // MODTRN(1) has already changed the current mode, so the first ENDTRN below visibly brings
    // back level 10's mode, 0.
    for (int k = 1; k <= 11; ++k) {
        MODTRN(k % 2);
        BGNTRN();
    }
    EXPECT_EQ(reports(), 1);
    EXPECT_EQ(printed()[0], report_line("**DRAK ERROR", 16));
    EXPECT_EQ(KSTATE.TRDEPTH, 10);
    // Level k saved mode k % 2; popping gives them back newest first.
    for (int k = 10; k >= 1; --k) {
        ENDTRN();
        EXPECT_EQ(KSTATE.TRMODE, k % 2) << k;
    }
    // Popping an empty stack is reported too, but does not end the run.
    ENDTRN();
    EXPECT_EQ(reports(), 2);
}

TEST_F(Kernel, ArgumentOutOfRangeEndsTheRun) {
    // The empty pattern accepts any text on stderr, so these cases test the exit code alone.
    EXPECT_EXIT({ (void)DRAK(); CLICTL(2); }, ExitedWithCode(1), "");
    EXPECT_EXIT({ open_recorder(); VISDWI(1, 2); }, ExitedWithCode(1), "");
    EXPECT_EXIT({ (void)DRAK(); NITDEV(10000); }, ExitedWithCode(1), "");
}

TEST_F(Kernel, AbsentDriverPrintsItsLineAndTheOpenEndsTheRun) {
    EXPECT_EXIT(
        {
            (void)DRAK();
            NITDEV(91);
        },
        ExitedWithCode(1), "");
    // The stub's line is printed before the report (checked in-process on
    // the first step: the stub's initialise call).
    (void)DRAK();
    // Setting the type by hand bypasses NITDEV, which would end the run on the stub's failure
    // before its line could be checked.
    KSTATE.DEVTYPE = 61;
    DEVDSP(DRV_INIT);
    const auto p = printed();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0], " NDLA-Driver not impl. or at least not loaded          0");
    EXPECT_EQ(ORDBLK.INST(1), 133);
}

TEST_F(Kernel, StorageDeviceOpensWithClassOneAndRefusesAPicture) {
    (void)DRAK();
    NITDEV(0);
    // SLOTREC takes the field first and the slot second; all three checks read slot 1.
    EXPECT_EQ(KSTATE.SLOTREC(1, 1), 1);
    EXPECT_EQ(KSTATE.SLOTREC(2, 1), 0);
    EXPECT_EQ(KSTATE.SLOTREC(3, 1), 1);
    std::int32_t idata[1] = {};
    float r[6] = {};
    DATDEV(idata, 0, r, 6);
    const float want[6] = {1.0f, 1.0f, 10000.0f, 1.0f, 0.00001f, 1.0f};
    for (int k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(r[k], want[k]) << k;
    CLRDEV(0, 3);   // an order to the storage device is discarded, no error
    EXPECT_EQ(reports(), 0);
    // Unlike the clear above, a picture on the storage device is fatal.
    EXPECT_EXIT(BGNPIC(1), ExitedWithCode(1), "");
}

TEST_F(Kernel, DeviceCheckTellsUsableDevicesBeforeTheyAreOpened) {
    (void)DEVREG(REC_TYPE, &recorder_driver);
    struct Case { int number, want; };
    // The hundreds do not change the verdict: 108 is judged like 8, 300 like 0. Result 0 means
    // usable, 1 no such device, 2 a device whose driver is absent, 3 the storage device.
    const Case cases[] = {{8, 0}, {108, 0}, {1, 0}, {13, 0}, {0, 3}, {300, 3}, {91, 2}, {7, 1},
                          {17, 1}, {-1, 1}, {10000, 1}, {99, 1}};
    for (const Case& c : cases) EXPECT_EQ(DEVCHK(c.number), c.want) << c.number;
    (void)DEVREG(REC_TYPE, nullptr);
    // Taking the recorder's driver away turns the same number from usable (0) into driver absent
    // (2).
    EXPECT_EQ(DEVCHK(13), 2);
}

TEST_F(Kernel, OpenRequestCarriesSlotVariantCodeAndOptions) {
    REC = Recorder{};
    (void)DEVREG(REC_TYPE, &recorder_driver);
    (void)DRAK();
    // Occupying slot 1 first sends the recorder to slot 2. The null device does not go through the
    // recorder, so inst_log[0] below is still the recorder's own opening.
    NITDEV(1);   // null device in slot 1
    const std::int32_t opt[3] = {11, 12, 13};
    NITOPT(opt, 3);
    NITDEV(213);
    ASSERT_FALSE(REC.inst_log.empty());
    const auto& inst = REC.inst_log[0];
    EXPECT_EQ(inst[0], 4096 * 1 + 2);
    EXPECT_EQ(inst[2], 256 * 13 + 2);
    // The options start at index 6, so three of them fill 6 to 8 and index 9 stays 0.
    EXPECT_EQ(inst[6], 11);
    EXPECT_EQ(inst[8], 13);
    EXPECT_EQ(inst[9], 0);
    EXPECT_EQ(REC.log[0].function, DRV_INIT);
    // Options are cleared once used.
    EXPECT_EQ(KOPT.IOPT(1), 0);
    // Starts at -2 because -1 is itself an answer of DATDNO, the one for no current device.
    int code = -2;
    DATDNO(code);
    EXPECT_EQ(code, 13);
    EXPECT_EQ(RLSDEV(213), 200);
    DATDNO(code);
    EXPECT_EQ(code, -1);   // the released device was current
    EXPECT_EQ(REC.log.back().function, DRV_TERM);
    const auto o = REC.orders();
    ASSERT_EQ(o.size(), 1u);
    EXPECT_EQ(o[0][0], 8 + 16 * 4 + 256 * 255);   // the final clear
}

TEST_F(Kernel, DeviceFlagsGivePatternAndHatchLimits) {
    // F = 3 in bits 7-10, H = 15 in bits 11-14: limits 5 and "none".
    open_recorder(4, 0, 1 | (3 << 7) | (15 << 11));
    // The limit kept is two above the flag field, 3 + 2 = 5, while a field of all ones, 15,
    // becomes 127, which stands for no limit.
    EXPECT_EQ(KSTATE.SLOTREC(4, 1), 5);
    EXPECT_EQ(KSTATE.SLOTREC(5, 1), 127);
}

TEST_F(Kernel, SameDeviceTwiceOrAFifthDeviceEndsTheRun) {
    EXPECT_EXIT({ open_recorder(); NITDEV(REC_CODE); }, ExitedWithCode(1), "");
    // Five drivers are registered so that the fifth open fails for want of a slot, not of a
    // driver. The text on stderr proves that the first four opens succeeded.
    EXPECT_EXIT(
        {
            for (int t : {5, 10, 18, 23, 44}) (void)DEVREG(t, &recorder_driver);
            (void)DRAK();
            for (int code : {4, 9, 18, 95}) NITDEV(code);
            std::fputs("four open\n", stderr);
            NITDEV(80);
        },
        ExitedWithCode(1), "four open");
}

TEST_F(Kernel, CapabilityRealSevenAboveOneIsReplacedByRealFive) {
    open_recorder();
    // Capabilities can be changed after the open because DATDEV asks the driver again on each
    // call. With 1.0 in the seventh real the fifth, 0.004, is returned in its place; 0.5 comes
    // back unchanged.
    REC.caps = {2.0f, 1.5f, 3.0f, 0.25f, 0.004f, 6.0f, 1.0f};
    std::int32_t idata[2] = {-1, -1};
    float r[7] = {};
    DATDEV(idata, 2, r, 7);
    EXPECT_EQ(idata[0], 0);
    EXPECT_FLOAT_EQ(r[0], 2.0f);
    EXPECT_FLOAT_EQ(r[6], 0.004f);
    REC.caps[6] = 0.5f;
    DATDEV(idata, 0, r, 7);
    EXPECT_FLOAT_EQ(r[6], 0.5f);
}

TEST_F(Kernel, DeviceOptionsSetSingleEntriesAndKeepTheUpperIntegerOptions) {
    (void)DRAK();
    const std::int32_t i20[20] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    const float r1[1] = {2.5f};
    const std::string t3[3] = {"alpha  ", "beta", "gamma"};
    // A positive count sets that many entries from the first on, a negative one sets the single
    // entry of that number: -4 puts 2.5 into real option 4. The second call uses -2 to replace
    // "beta" by "delta", and its zero counts leave integers and reals alone.
    DEVOPT(i20, 20, r1, -4, t3, 3);
    const std::string t1[1] = {"delta   "};
    DEVOPT(i20, 0, r1, 0, t1, -2);
    const std::int32_t three[3] = {31, 32, 33};
    NITOPT(three, 3);
    std::int32_t io[20] = {};
    float ro[20] = {};
    std::int32_t tl[3] = {};
    std::string tx[3];
    DRVOPT(io, 20, ro, 20, tl, tx, 3);
    EXPECT_EQ(io[0], 31);
    EXPECT_EQ(io[2], 33);
    EXPECT_EQ(io[3], 0);    // 4-10 zeroed
    EXPECT_EQ(io[9], 0);
    EXPECT_EQ(io[10], 11);  // 11-20 untouched
    EXPECT_EQ(io[19], 20);
    EXPECT_EQ(ro[3], 2.5f);
    EXPECT_EQ(ro[0], 0.0f);
    // Lengths leave out trailing blanks, though the texts themselves come back padded to 40
    // characters.
    EXPECT_EQ(tl[0], 5);
    EXPECT_EQ(tl[1], 5);
    EXPECT_EQ(tx[1].substr(0, 6), "delta ");
    EXPECT_EQ(tx[1].size(), 40u);
    EXPECT_EQ(tx[2].substr(0, 5), "gamma");
}

TEST_F(Kernel, PlotFileNameEndsAtTheFirstBlankAndALongNameIsRefused) {
    (void)DRAK();
    const int h = OPNPLF(90, "abcdefg.ps rest of the text");
    ASSERT_GE(h, 0);
    EXPECT_TRUE(std::filesystem::exists(dir_ / "abcdefg.ps"));
    EXPECT_EQ(OPNPLF(90, std::string(80, 'x')), -1);
    // Nor may a file appear under the name cut to 79 characters.
    EXPECT_FALSE(std::filesystem::exists(dir_ / std::string(79, 'x')));
    // Leading blanks are skipped here instead of ending the name, which leaves "cmd.dat" with its
    // 7 characters.
    EXPECT_EQ(OPNPLF(8, "  cmd.dat  "), 99);
    EXPECT_EQ(KOPT.TLEN(1), 7);
}

TEST_F(Kernel, NullDeviceAcceptsEveryOrder) {
    (void)DRAK();
    NITDEV(1);
    BGNPIC(1);
    LINE(0, 0, 0);
    LINE(1, 1, 1);
    MARKER(3);
    CHARC("text");
    ENDPIC();
    EXPECT_EQ(reports(), 0);
    EXPECT_EQ(KSTATE.SLOTREC(3, 1), 1);
    EXPECT_EQ(KSTATE.SLOTREC(4, 1), 127);
}

TEST_F(Kernel, SendingWithoutADeviceReportsError004AndEndsTheRun) {
    EXPECT_EXIT({ (void)DRAK(); ORDPAR(OC_SET, S_LSTYLE, 1); }, ExitedWithCode(1), "");
    EXPECT_EXIT({ (void)DRAK(); BGNPIC(1); }, ExitedWithCode(1), "");
}

TEST_F(Kernel, DriverStatusAfterAnOrderEndsTheRun) {
    EXPECT_EXIT(
        {
            (void)DEVREG(REC_TYPE, [](int f) {
                recorder_driver(f);
                // The status is set after recorder_driver has run, so the recorder cannot
                // overwrite it, and for orders alone, so that the open itself gets through.
                if (f == DRV_ORDER) ORDBLK.STATUS = 1;
            });
            (void)DRAK();
            NITDEV(REC_CODE);
            CLRDEV(REC_CODE, 0);
        },
        ExitedWithCode(1), "");
}

TEST_F(Kernel, FatalShutdownClosesEveryDeviceOnceEvenWhenTheClearFails) {
    // The clear order of the shutdown itself fails: the run still ends with
    // code 1 (no second shutdown, no endless recursion).
    EXPECT_EXIT(
        {
            (void)DEVREG(REC_TYPE, [](int f) {
                recorder_driver(f);
                // Matches just the final clear, 8 + 64 + 65280 = 65352; the fatal error that
                // starts the shutdown comes from CLICTL(7).
                if (f == DRV_ORDER && ORDBLK.DATA(1) == 8 + 16 * 4 + 256 * 255) ORDBLK.STATUS = 5;
            });
            (void)DRAK();
            NITDEV(REC_CODE);
            CLICTL(7);
        },
        ExitedWithCode(1), "");
    // The part above ran in a child process, so recorder, driver and library are set up afresh
    // here.
    REC = Recorder{};
    (void)DEVREG(REC_TYPE, &recorder_driver);
    (void)DRAK();
    NITDEV(1);
    NITDEV(REC_CODE);
    BGNPIC(3);
    REC.log.clear();
    // With a picture open, CLSALL must end it before clearing and terminating the device; the
    // three checks on the log fix that order.
    CLSALL();
    EXPECT_FALSE(KSTATE.initialised);
    EXPECT_EQ(KSTATE.SLOT, 0);
    const auto o = REC.orders();
    ASSERT_EQ(o.size(), 2u);
    EXPECT_EQ(o[0][0], 10);                      // end picture
    EXPECT_EQ(o[1][0], 8 + 16 * 4 + 256 * 255);  // final clear
    EXPECT_EQ(REC.log.back().function, DRV_TERM);
}
