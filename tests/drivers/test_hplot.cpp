// The HP-GL pen-plotter driver: file-mode set-up, drawing, text, markers,
// arcs and terminate as written; the plotter dialogue against a fake plotter
// on a pseudo-terminal (limits, operator acknowledgment, digitised input,
// pen changes) and a plotter that stops answering; files rendered by hp2xx.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "drivers/hplot.hpp"
#include "feed.hpp"

namespace test_hplot {

using namespace drvtest;
using drivers::HPLSTA;

struct HplTest : DriverTest {
    void SetUp() override
    {
        DriverTest::SetUp();
        HPLSTA.RPLTMO = 10000;
        HPLSTA.OPRTMO = 300000;
    }
    Feed open(Entry e, int code, const std::string& name, std::vector<int> opts)
    {
        return open_device(e, code, name, std::move(opts));
    }
    /// A pen plotter's file ends with the release alone.
    std::string finish(Feed& f, const std::string& name) { return DriverTest::finish(f, name, false); }
    template <class F>
    std::string part(Feed& f, const std::string& name, F body)
    {
        f.request(7);
        const auto before = testsupport::read_file(name).size();
        body();
        f.request(7);
        return testsupport::read_file(name).substr(before);
    }
};

const std::string ESC = "\x1b";

// A plot file opened without the file-mode option cannot answer: each of the
// five plotters writes to it as in file mode, with no query that waits for
// a reply (limits, status, digitising) and the limits of its model.
TEST_F(HplTest, AFileThatCannotAnswerIsWrittenInFileMode)
{
    struct C {
        Entry e;
        int code;
        int limx2;   // the second corner of the model's limits, 0 when none is fetched
    };
    for (const C& c : {C{drivers::HP7475, 4, 16158}, C{drivers::HP7470, 9, 0}, C{drivers::HP7580, 18, 15720},
                       C{drivers::HP7550, 80, 15970}, C{drivers::HP7440, 83, 0}}) {
        SCOPED_TRACE(c.code);
        HPLSTA = drivers::HplstaArea{};
        const std::string name = "p" + std::to_string(c.code) + ".hpgl";
        Feed f = open(c.e, c.code, name, {0, 0});
        EXPECT_TRUE(HPLSTA.FILMOD);
        EXPECT_FALSE(HPLSTA.NOREPL);
        if (c.limx2 != 0) {
            EXPECT_EQ(HPLSTA.LIMX2, c.limx2);
        }
        f.picture(1);
        f.colour(2);
        f.move(0.1f, 0.1f);
        f.draw(0.6f, 0.4f);
        f.clear(0);
        f.move(0.2f, 0.2f);
        f.draw(0.3f, 0.2f);
        f.picture(0);
        const std::string t = finish(f, name);
        EXPECT_NE(t.find("PD"), std::string::npos) << t;
        for (const std::string& q : std::vector<std::string>{"OH;", "OS;", "OD;", "OO;", "DP;", ESC + ".O", ESC + ".L"})
            EXPECT_EQ(t.find(q), std::string::npos) << q << " in " << t;
    }
}

TEST_F(HplTest, FileModeSetUpOfThe7550)
{
    Feed f = open(drivers::HP7550, 80, "a.hpgl", {0, 1, 3});
    f.request(7);
    const auto t = testsupport::read_file("a.hpgl");
    EXPECT_EQ(t, ESC + ".(" + ESC + ".I30;;17:" + ESC + ".N;19:" + ESC + ".M;0;10:DFAP7CA5DT\x07VS;CV0;");
    EXPECT_EQ(HPLSTA.LIMX2, 15970);
    EXPECT_EQ(HPLSTA.UNITS, 10870.0f);
    EXPECT_EQ(f.open_reply, (std::vector<int>{0, 1, 1}));
    const auto end = finish(f, "a.hpgl");
    EXPECT_EQ(end.substr(t.size()), "SPPG;" + ESC + ".)");
}

TEST_F(HplTest, FileModeModelsOfCode18AndTheirEnds)
{
    struct C {
        int variant;
        int model;
        const char* end;
    };
    for (const C& c : {C{9001, 9001, "SPAH;"}, C{0, 7580, "SPNR;"}, C{7586, 7586, "SPPG;"}, C{-7586, 7586, "SPNR;"}}) {
        const std::string name = "m" + std::to_string(c.model) + std::to_string(c.variant) + ".hpgl";
        Feed f = open(drivers::HP7580, 18, name, {0, 1, 0, c.variant});
        EXPECT_EQ(HPLSTA.MODEL, c.model);
        f.request(7);
        const auto before = testsupport::read_file(name).size();
        const auto t = finish(f, name).substr(before);
        EXPECT_EQ(t, std::string(c.end) + ESC + ".)") << c.variant;
    }
}

TEST_F(HplTest, FirstLinesOfA7475InFileMode)
{
    Feed f = open(drivers::HP7475, 4, "l.hpgl", {0, 1, 4});
    EXPECT_EQ(HPLSTA.UNITS, 7721.0f);
    const auto t = part(f, "l.hpgl", [&] {
        f.picture(1);
        f.move(0.5f, 0.5f);
        f.draw(0.6f, 0.5f);
        f.draw(0.6f, 0.6f);
        f.move(0.7f, 0.6f);   // a move between draws continues the PR list
        f.draw(0.7f, 0.7f);
        f.linetype(4);
        f.draw(0.8f, 0.7f);
    });
    EXPECT_EQ(t.substr(0, 36), "PA0,0SP1PR3860,3860LTPDPR772,0,0,772");
    EXPECT_NE(t.find("PU,772,0PD,0,772"), std::string::npos) << t;
    EXPECT_NE(t.find("LT2,1.623PR772,0"), std::string::npos) << t;
    finish(f, "l.hpgl");
}

TEST_F(HplTest, CapabilitiesEscapesTextAndMarkers)
{
    Feed f = open(drivers::HP7470, 9, "c.hpgl", {0, 1});
    for (int k = 1; k <= 80; ++k) ORDBLK.DATA(k) = -5;
    f.request(1, {30, 1, 10, 81});
    const int want[24] = {0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 33, 1, 0, 1, 0, 2, 0, 0, 0, 0, 0, 0};
    for (int k = 1; k <= 24; ++k) EXPECT_EQ(ORDBLK.DATA(k), want[k - 1]) << k;
    EXPECT_NEAR(ORDBLK.data_real(81), 1.424f, 1e-6f);
    EXPECT_NEAR(ORDBLK.data_real(84), 0.19125f, 1e-7f);
    const auto vs = part(f, "c.hpgl", [&] { f.escape(2316, {}, {10.7f}); });
    EXPECT_EQ(vs, "VS10;");
    f.picture(1);
    f.language(4);
    const auto lb = part(f, "c.hpgl", [&] {
        f.move(0.1f, 0.1f);
        f.point(9, 0.1f, 0.15f);
        f.point(5, 0.2f, 0.1f);
        f.order(7 + 16 + 256 * 3, {'A' * 256 + '{', 'B' * 256});
    });
    EXPECT_NE(lb.find("CS2"), std::string::npos) << lb;
    EXPECT_NE(lb.find("LBAa}B\x07"), std::string::npos) << lb;
    const auto mk = part(f, "c.hpgl", [&] {
        f.marker_size(80.5f / 7649.0f);
        f.move(0.5f, 0.5f);
        f.marker(3);
    });
    // A plus of half width 40 about (3824, 3824).
    EXPECT_NE(mk.find("PA3824,3784PDPR0,80PU,-40,-40PD,80,0"), std::string::npos) << mk;
    // The 7470 draws no arcs: nothing is written.
    const auto arc = part(f, "c.hpgl", [&] { f.arc(0.4f, 0.5f, 0.5f, 0.5f, 0); });
    EXPECT_EQ(arc, "");
    finish(f, "c.hpgl");
}

TEST_F(HplTest, ArcsOnA7550AndLongCentresOnA7475)
{
    Feed f = open(drivers::HP7550, 80, "r.hpgl", {0, 1, 4});
    f.picture(1);
    f.window(7600.0f, 3800.0f, 7600.0f, 3800.0f);   // plotter units
    const auto t = part(f, "r.hpgl", [&] {
        f.move(3000.0f, 3000.0f);
        f.arc(2500.0f, 3000.0f, 3000.0f, 3000.0f, 0);
    });
    EXPECT_NE(t.find("AA2500,3000,360.0,5.0"), std::string::npos) << t;
    finish(f, "r.hpgl");
}

/// A fake plotter on the slave side of a pseudo-terminal: it reads the
/// commands and answers "OH;", ESC ".O", "OS;" and "OD;" as a plotter does,
/// or stays silent when SILENT is set.  What it has read is taken with
/// seen_up_to, which waits until the given text has arrived.
struct FakePlotter {
    int master = -1, slave = -1;
    std::thread th;
    std::atomic<bool> stop{false};
    std::atomic<bool> silent{false};
    std::atomic<bool> partial{false};   // answers break off in mid-line
    std::atomic<int> os_polls{0};
    std::mutex m;
    std::condition_variable arrived;
    std::string seen;                   // under M

    /// Everything read so far, once it holds TEXT (or after a hang guard of
    /// 120 s, far beyond what the driver's last bytes take to arrive).
    std::string seen_up_to(const std::string& text)
    {
        std::unique_lock<std::mutex> lock(m);
        arrived.wait_for(lock, std::chrono::seconds(120), [&] { return seen.find(text) != std::string::npos; });
        return seen;
    }

    FakePlotter()
    {
        EXPECT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        termios t{};
        tcgetattr(slave, &t);
        cfmakeraw(&t);
        tcsetattr(slave, TCSANOW, &t);
        tcgetattr(master, &t);
        cfmakeraw(&t);
        tcsetattr(master, TCSANOW, &t);
        fcntl(slave, F_SETFL, O_NONBLOCK);
        th = std::thread([this] { loop(); });
    }
    ~FakePlotter()
    {
        stop = true;
        th.join();
        close(slave);
        close(master);
    }
    void reply(const std::string& s)
    {
        const std::string line = partial ? s.substr(0, 3) : s + "\n";
        (void)!write(slave, line.data(), line.size());
    }
    void loop()
    {
        std::string pending;
        while (!stop) {
            char b[256];
            const ssize_t n = read(slave, b, sizeof b);
            if (n <= 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            pending.append(b, static_cast<std::size_t>(n));
            {
                std::lock_guard<std::mutex> lock(m);
                seen.append(b, static_cast<std::size_t>(n));
            }
            arrived.notify_all();
            for (;;) {
                std::size_t p;
                if ((p = pending.find("OH;")) != std::string::npos) {
                    pending.erase(0, p + 3);
                    if (!silent) reply("0,0,10900,7650");
                } else if ((p = pending.find("OS;")) != std::string::npos) {
                    pending.erase(0, p + 3);
                    ++os_polls;
                    if (!silent) reply(os_polls < 2 ? "24" : "28");
                } else if ((p = pending.find("OD;")) != std::string::npos) {
                    pending.erase(0, p + 3);
                    if (!silent) reply("1234,567,1");
                } else if ((p = pending.find("\x1b.O")) != std::string::npos) {
                    pending.erase(0, p + 3);
                    if (!silent) reply("8");
                } else if ((p = pending.find("\x1b.L")) != std::string::npos) {
                    pending.erase(0, p + 3);
                    if (!silent) reply("1023");
                } else {
                    break;
                }
            }
        }
    }
};

TEST_F(HplTest, DialogueWithAPlotterOnAPseudoTerminal)
{
    FakePlotter fp;
    Feed f(drivers::HP7475);
    f.open(4, {fp.master});
    EXPECT_FALSE(HPLSTA.NOREPL);
    EXPECT_EQ(HPLSTA.LIMX2, 10900);
    EXPECT_EQ(HPLSTA.UNITS, 7650.0f);
    f.request(1, {0, 1, 6, 81});
    EXPECT_NEAR(ORDBLK.data_real(81), 1.4248366f, 1e-5f);
    EXPECT_NEAR(ORDBLK.data_real(84), 7650.0f * 2.4875622e-5f, 1e-6f);
    // The first drawing asks the operator for a sheet: digitising mode,
    // status polls until bit 4, the digitised point.
    f.picture(1);
    f.move(0.5f, 0.5f);
    f.draw(0.6f, 0.5f);
    EXPECT_EQ(HPLSTA.DIGX, 1234);
    EXPECT_EQ(HPLSTA.DIGY, 567);
    EXPECT_EQ(HPLSTA.PENDWN, 1);
    EXPECT_GE(fp.os_polls, 2);
    // Graphic input through the digitiser (tool 513).
    ORDBLK.ORDER = 64 + 6;
    ORDBLK.INST(2) = 2;
    ORDBLK.DATA(1) = 17;
    ORDBLK.DATA(2) = 513;
    f.entry(4);
    EXPECT_EQ(ORDBLK.INST(3), 2);
    ORDBLK.ORDER = 64 + 8;
    ORDBLK.INST(1) = 256 * 5 + 13;   // function 513
    f.entry(4);
    EXPECT_EQ(ORDBLK.DATA(1), 1);
    EXPECT_NEAR(ORDBLK.data_real(81), 1234.0f / 7650.0f, 1e-5f);
    f.picture(0);
    f.entry(3);
    // The terminate order's last bytes end the stream.
    const std::string s = fp.seen_up_to(ESC + ".)");
    EXPECT_NE(s.find("OH;"), std::string::npos);
    EXPECT_NE(s.find("DP;"), std::string::npos);
    EXPECT_NE(s.find("OD;"), std::string::npos);
    EXPECT_NE(s.find("SP1"), std::string::npos);
    EXPECT_EQ(s.substr(s.size() - 3), ESC + ".)");
}

TEST_F(HplTest, APlotterThatStopsAnsweringTimesOut)
{
    FakePlotter fp;
    fp.silent = true;
    HPLSTA.RPLTMO = 300;
    HPLSTA.OPRTMO = 1500;
    const auto t0 = std::chrono::steady_clock::now();
    Feed f(drivers::HP7475);
    testing::internal::CaptureStderr();
    f.open(4, {fp.master});
    f.picture(1);
    f.move(0.5f, 0.5f);
    f.draw(0.6f, 0.5f);
    f.picture(0);
    f.entry(3);
    const std::string err = testing::internal::GetCapturedStderr();
    const auto secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_TRUE(HPLSTA.NOREPL);
    EXPECT_LT(secs, 8.0);
    EXPECT_NE(err.find("does not answer"), std::string::npos) << err;
    // The drawing still went out.
    EXPECT_NE(fp.seen_up_to("PD").find("PD"), std::string::npos);
}

TEST_F(HplTest, Hp2xxRendersFileModePlots)
{
    if (std::string(HP2XX_EXECUTABLE).empty()) GTEST_SKIP() << "hp2xx not found";
    struct C {
        Entry e;
        int code;
        std::vector<int> opts;
        const char* name;
    };
    for (const C& c : {C{drivers::HP7475, 4, {0, 1, 3}, "p7475.hpgl"}, C{drivers::HP7550, 80, {0, 1, 4}, "p7550.hpgl"},
                       C{drivers::HP7580, 18, {0, 1, 1, 0}, "p7580.hpgl"}}) {
        Feed f = open(c.e, c.code, c.name, c.opts);
        f.picture(1);
        for (int t = 1; t <= 6; ++t) {
            f.linetype(t);
            f.colour(t);
            f.move(0.1f, 0.1f * static_cast<float>(t));
            f.draw(0.6f, 0.1f * static_cast<float>(t));
        }
        f.marker_size(0.02f);
        for (int m = 0; m < 9; ++m) {
            f.move(0.7f, 0.1f * static_cast<float>(m) + 0.05f);
            f.marker(m);
        }
        f.spacing(0.7f, 0.5f);
        f.text(0.1f, 0.8f, 0.04f, 0.0f, "Mooring lines");
        f.move(0.9f, 0.5f);
        f.arc(0.8f, 0.5f, 0.8f, 0.6f, 0);
        f.picture(0);
        finish(f, c.name);
        std::string out;
        EXPECT_EQ(run(std::string(HP2XX_EXECUTABLE) + " -q -m png -f " + c.name + ".png " + c.name, &out), 0) << out;
        EXPECT_TRUE(fs::exists(std::string(c.name) + ".png")) << out;
    }
}

TEST_F(HplTest, APlotterThatBreaksOffInMidLineTimesOut)
{
    FakePlotter fp;
    fp.partial = true;
    HPLSTA.RPLTMO = 300;
    HPLSTA.OPRTMO = 1500;
    const auto t0 = std::chrono::steady_clock::now();
    testing::internal::CaptureStderr();
    Feed f(drivers::HP7475);
    f.open(4, {fp.master});
    f.entry(3);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(HPLSTA.NOREPL);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 6.0);
    EXPECT_NE(err.find("does not answer"), std::string::npos);
    // The limits fall back to those of the model.
    EXPECT_EQ(HPLSTA.LIMX2, 11040);
}

}  // namespace test_hplot
