// The plot frame: the numbered plot files of a run and the device number
// offered next, the A4 page fitted on landscape and portrait surfaces, and
// the device question (refused codes, no display, an exhausted batch).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "dialogue/exitcodes.hpp"
#include "dialogue/vornpar.hpp"
#include "drivers/register.hpp"
#include "frame/prtcom.hpp"
#include "graphics/devices/devices.hpp"
#include "graphics/kernel/devices.hpp"
#include "graphics/kernel/kstate.hpp"
#include "presentation/plotframe.hpp"
#include "model/run.hpp"
#include "tests/support/graphics_recorder.hpp"
#include "tests/support/scratch_dialogue.hpp"

namespace {

namespace fs = std::filesystem;
using presentation::PlotPage;

class PlotFrame : public testsupport::ScratchDialogueTest {
protected:
    PlotFrame() : ScratchDialogueTest(kWithReport) {}
    void SetUp() override {
        ScratchDialogueTest::SetUp();
        model::reset();
        devices::register_devices();
        drivers::register_plot_drivers();
        (void)graphics::DRAK();
    }
    // One numbered plot on device number IDEV with nothing drawn; returns
    // the sequence number of the next file.
    int plot(int idev) {
        const std::span<const int> units = frame::UNITNO.unit_list();
        int nplot = -1;
        EXPECT_EQ(presentation::INIPLO(units, idev, nplot), 0);
        presentation::OPNDEV(std::abs(idev));
        PlotPage pg;
        std::array<float, 4> rd{};
        presentation::A4VIEW(rd, 4, pg, idev);
        presentation::TITLE(units[3], pg.tit, "TEST PLOT*.", pg.irot, 1);
        presentation::ENDPLO(idev, nplot, 1);
        return nplot;
    }
};

TEST_F(PlotFrame, NumberedFilesContinueTheirSequenceAndTheNextDeviceIsOffered) {
    struct Step {
        int device;          // the answer
        const char* file;    // the file written
        int next;            // the device number offered afterwards
    };
    const std::vector<Step> steps = {
        {-2190, "dvk021.ps", -2290},  // the default of a fresh run, rotated PostScript
        {-2290, "dvk022.ps", -2390},  // the offered default
        {-2190, "dvk023.ps", -2490},  // 21 lies in the sequence 21..23: it goes on, 021 is kept
        {595, "dvk005.ps", 695},      // outside: a new sequence at 5, SVG
        {4593, "dvk045.ps", 4693},    // and again, HP-GL/2
    };
    for (const Step& s : steps) {
        plot(s.device);
        EXPECT_TRUE(fs::exists(dir_ / s.file)) << s.device;
        EXPECT_GT(fs::file_size(dir_ / s.file), 100u) << s.device;
        EXPECT_EQ(frame::UNITNO.plot_device(), s.next) << s.device;
    }
    EXPECT_EQ(testsupport::read_file(dir_ / "dvk021.ps").substr(0, 4), "%!PS");
    EXPECT_NE(testsupport::read_file(dir_ / "dvk005.ps").find("<svg"), std::string::npos);
    // A fresh run: file number 1 lies in the initial range 0..1.
    model::reset();
    EXPECT_EQ(frame::UNITNO.plot_device(), -2190);
    plot(190);
    plot(190);
    EXPECT_TRUE(fs::exists(dir_ / "dvk000.ps"));
    EXPECT_TRUE(fs::exists(dir_ / "dvk001.ps"));
    EXPECT_EQ(presentation::plot_file_name(21), "dvk021.ps  ");
    EXPECT_EQ(presentation::plot_file_name(1000), "dvk***.ps  ");
}

TEST_F(PlotFrame, ReplacedPlotFileIsKeptAsBak) {
    testsupport::write_file(dir_ / "dvk021.ps", "old plot\n");
    plot(-2190);
    EXPECT_EQ(testsupport::read_file(dir_ / "dvk021.ps.bak"), "old plot\n");
    EXPECT_EQ(testsupport::read_file(dir_ / "dvk021.ps").substr(0, 4), "%!PS");
}

TEST(A4View, PageOnLandscapeAndPortraitSurfaces) {
    struct Case {
        float x, y;
        int idev;
        int irot;
        presentation::Viewport draw, run;
    };
    // Worked by hand from the page rules: 12 % margins, H : W = sqrt 2, three
    // quarters of the free width left of a portrait page, three quarters of
    // the free height below a rotated one.
    const std::vector<Case> cases = {
        {2.0f, 1.0f, 1, 0, {1.0333095f, 1.6555635f, 0.2069152f, 0.8291692f}, {1.0333095f, 1.6555635f, 0.9064930f, 0.94f}},
        {2.0f, 1.0f, -1, 1, {0.5344844f, 1.4144844f, 0.09f, 0.97f}, {0.3777461f, 0.4251321f, 0.09f, 0.97f}},
        {1.0f, 2.0f, -1, 0, {0.09f, 0.97f, 0.5855156f, 1.4655156f}, {0.09f, 0.97f, 1.5748679f, 1.6222539f}},
        {1.0f, 1.0f, -1, 1, {0.1708308f, 0.7930848f, 0.2833095f, 0.9055635f}, {0.06f, 0.0935070f, 0.2833095f, 0.9055635f}},
    };
    for (const Case& c : cases) {
        graphics_test::open_recorder();
        graphics_test::REC.caps = {c.x, c.y, 1.0f, 0.001f, 0.001f, 1.0f, 0.001f};
        PlotPage pg;
        std::array<float, 4> rd{};
        presentation::A4VIEW(rd, 4, pg, c.idev);
        EXPECT_EQ(pg.irot, c.irot) << c.x << " " << c.y << " " << c.idev;
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(pg.draw[static_cast<std::size_t>(k)], c.draw[static_cast<std::size_t>(k)], 2e-6f) << k;
            EXPECT_NEAR(pg.run[static_cast<std::size_t>(k)], c.run[static_cast<std::size_t>(k)], 2e-6f) << k;
        }
        // The four areas tile the page without gaps.
        if (pg.irot == 0) {
            EXPECT_FLOAT_EQ(pg.run[2], pg.tit[3]);
            EXPECT_FLOAT_EQ(pg.tit[2], pg.draw[3]);
            EXPECT_FLOAT_EQ(pg.draw[2], pg.fig[3]);
        } else {
            EXPECT_FLOAT_EQ(pg.run[1], pg.tit[0]);
            EXPECT_FLOAT_EQ(pg.tit[1], pg.draw[0]);
            EXPECT_FLOAT_EQ(pg.draw[1], pg.fig[0]);
        }
        (void)graphics::RLSDEV(graphics_test::REC_CODE);
    }
}

TEST_F(PlotFrame, DeviceQuestionRefusesCodesWithoutDriverAndTheScreenWithoutDisplay) {
    std::string text(72, ' ');
    input("77\n-2195\n");
    int idev = -2190;
    ASSERT_EQ(presentation::ASKDEV(text, idev), 0);
    EXPECT_EQ(idev, -2195);
    const std::string l = new_listing();
    EXPECT_NE(l.find("Plotting device (Negative value gives rotated plot)"), std::string::npos) << l;
    EXPECT_NE(l.find(" Device code 77 cannot be plotted on; give another"), std::string::npos) << l;

    // The screen without a display: said, and no plot.
    const char* display = std::getenv("DISPLAY");
    const std::string saved = display != nullptr ? display : "";
    unsetenv("DISPLAY");
    restart("72\n");
    idev = 72;
    EXPECT_EQ(presentation::ASKDEV(text, idev), -1);
    // ... with the reason on the next line.
    EXPECT_NE(new_listing().find(" The screen device needs a display: the plot is not drawn\n"
                                 " No X display is named: DISPLAY is not set\n"),
              std::string::npos);
    if (display != nullptr) setenv("DISPLAY", saved.c_str(), 1);
}

TEST_F(PlotFrame, ExhaustedAnswersEndABatchRunAtTheDeviceQuestion) {
    input("");
    int one = 2;
    dialogue::VORNSET(dialogue::vp::IBATCH, one);
    std::string text(72, ' ');
    int idev = -2190;
    EXPECT_EXIT((void)presentation::ASKDEV(text, idev), testing::ExitedWithCode(dialogue::EXIT_BATCH_STOP), "");
}

}  // namespace
