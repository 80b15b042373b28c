// The plot frame: device question, numbered plot files, device opening, the
// A4 page with its four areas, run identification, title box, figure caption
// and the end of a plot.
#include "presentation/plotframe.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "dialogue/ask.hpp"
#include "dialogue/exitcodes.hpp"
#include "dialogue/vornwin.hpp"
#include "frame/files.hpp"
#include "frame/pgexit.hpp"
#include "frame/plotfile.hpp"
#include "frame/prtcom.hpp"
#include "graphics/devices/devices.hpp"
#include "graphics/devices/page.hpp"
#include "graphics/kernel/device_types.hpp"
#include "graphics/kernel/devices.hpp"
#include "graphics/kernel/output.hpp"
#include "graphics/kernel/pictures.hpp"
#include "graphics/presentation/plosta.hpp"
#include "platform/fio.hpp"
#include "platform/ftext.hpp"
#include "model/run.hpp"

namespace presentation {

namespace fio = plat::fio;

namespace {

constexpr int kScreen = graphics::device_code(graphics::Device::screen);
constexpr int kPrinter = graphics::device_code(graphics::Device::printer);
constexpr int kCommandFile = graphics::device_code(graphics::Device::command_file);

// The plot-file sequence of the run and the handle of the open plot file.
struct PlotSequence {
    int base = 0;
    int count = 0;
    int handle = -1;   // plot file of the plot under way, -1 none
};
PlotSequence g_sequence;
const bool g_sequence_kept = model::keep_for_run(g_sequence);
// The device number of the next numbered plot starts at -2190 in every run.
const bool g_units_kept = model::keep_for_run(frame::UNITNO, frame::UnitnoArea{});

// The name of the graphics command file of device code 8: asked before the
// device opens, the last name given offered as the default.
constexpr int kCommandNameLength = 40;
struct CommandFile {
    std::string name = plat::pad("drakf.cmd", kCommandNameLength);
};
CommandFile g_command_file;
const bool g_command_file_kept = model::keep_for_run(g_command_file);

int screen_unit(std::span<const int> iunit) { return frame::UnitList{iunit}.screen(); }

// One line on the screen unit and on standard error.
void say(std::span<const int> iunit, std::string_view line) {
    fio::write(screen_unit(iunit), "(1X,A)", line);
    fio::write(0, "(2A)", "DORVAK: ", line);
}

// True in the window interface, where the screen device is already open for
// the menu window and a screen plot goes to its graphics area.
bool window_interface() { return !dialogue::line_interface(); }

void close_plot_file() {
    if (g_sequence.handle >= 0) (void)frame::plotfile_close(g_sequence.handle);
    g_sequence.handle = -1;
}

}  // namespace

int file_device() { return frame::UNITNO.plot_device(); }

int ASKDEV(std::string& TEXT, int& IDEV) {
    const std::span<const int> units = frame::UNITNO.unit_list();
    for (int tries = 0;; ++tries) {
        plat::assign(TEXT, "Plotting device (Negative value gives rotated plot)");
        int dev = IDEV;
        const int ist = dialogue::ask(plat::trim(TEXT), -10000.0f, 10000.0f, dev);
        if (ist < 0) {
            // A failed answer in a batch run: no device can be had from the
            // answers, and asking again would read past them for ever.
            if (dialogue::batch() || tries >= 20) {
                dialogue::stop_if_batch("no plotting device was given");
                say(units, "No plotting device given: the plot is not drawn");
                return -1;
            }
            continue;
        }
        const int code = std::abs(dev) % 100;
        if (graphics::DEVCHK(code) != 0) {
            fio::write(screen_unit(units), "(1X,A,I3,A)", "Device code", code, " cannot be plotted on; give another");
            // A batch run ends here: its next answers were meant for other
            // questions (without the main program's end, no plot is drawn).
            dialogue::refuse_answer(plat::trim(TEXT));
            if (dialogue::batch()) return -1;
            continue;
        }
        // A device that is not there: the plot is not drawn, and a batch run
        // ends at the device's answer, since the plot's other questions are
        // not asked and their answers would go to the next one.
        if (std::string why; code == kScreen && !window_interface() && !devices::screen_display_for_plot(why)) {
            say(units, "The screen device needs a display: the plot is not drawn");
            say(units, why);
            dialogue::refuse_answer(plat::trim(TEXT));
            return -1;
        }
        if (code == kPrinter && !devices::printer_available()) {
            say(units, "No default printer is set up: the plot is not drawn");
            dialogue::refuse_answer(plat::trim(TEXT));
            return -1;
        }
        IDEV = dev;
        return 0;
    }
}

int INIPLO(std::span<const int> IUNIT, int& IDEV, int& NPLOT) { return uniplo(IUNIT, IDEV, NPLOT); }

std::string plot_file_name(int n) { return fio::format("(A,I3.3,A)", "dvk", n, ".ps  "); }

namespace {

// Asks the name of the command file (device code 8) through the dialogue and
// hands it to the graphics library, so that the device never asks on the
// terminal.  0, or -1 when no name was given.
int ask_command_file(std::span<const int> IUNIT) {
    constexpr std::string_view question = "Name of file where DRAK-F commands are to be stored:";
    std::string name = g_command_file.name;
    int ist = 0;
    // The graphics library takes a command file name of up to 40 characters:
    // a longer one, or one with a control character, is refused with the
    // limit and asked again (a batch run ends at it, and fails here when no
    // main program ends it), never cut.
    dialogue::FILEIN(dialogue::ASKW.ifile, dialogue::ASKW.iresu, dialogue::ASKW.iaux, question, kCommandNameLength,
                     kCommandNameLength, name, ist);
    if (ist < 0 || plat::is_blank(name)) {
        if (ist >= 0) dialogue::refuse_answer("Name of file where DRAK-F commands are to be stored:");
        say(IUNIT, "No command file name given: the plot is not drawn");
        return -1;
    }
    g_command_file.name = name;
    (void)graphics::OPNPLF(kCommandFile, name);
    return 0;
}

}  // namespace

int uniplo(std::span<const int> IUNIT, int& IDEV, int& NPLOT) {
    close_plot_file();
    const int a = std::abs(IDEV);
    if (a < 100) {
        NPLOT = 0;
        if (a == kScreen) {
            const std::array<std::int32_t, 9> opt{0, 0, 0, 0, 0, 0, 0, 0, 1};
            graphics::NITOPT(opt, 9);
        }
        if (a == kCommandFile) return ask_command_file(IUNIT);
        return 0;
    }
    const int k = a / 100;
    IDEV = IDEV < 0 ? -(a % 100) : a % 100;
    PlotSequence& s = g_sequence;
    int n = 0;
    if (k >= s.base && k <= s.base + s.count + 1) {
        n = s.base + s.count;
        ++s.count;
    } else {
        n = k;
        s.base = k;
        s.count = 1;
    }
    NPLOT = n;
    const std::string name = plot_file_name(n);
    const std::string file(plat::trim(name));
    // The plot file is opened by the frame's checked open, which keeps a
    // file that is replaced as ".bak" and refuses a name that must not be
    // written.
    const int fd = graphics::OPNPLF(IDEV, name);
    if (fd < 0) {
        say(IUNIT, "The plot file " + file + " cannot be opened: the plot is not drawn");
        // Why, in the words every writer uses for a name it refuses.
        for (const std::string& l : frame::broken_lines(frame::plotfile_open_failure_lines(file))) say(IUNIT, l);
        return -1;
    }
    NPLOT = n + 1;
    if (fd != 99) g_sequence.handle = fd;
    const std::array<std::int32_t, 5> opt{fd, 0, 1, 4, 0};
    graphics::NITOPT(opt, 5);
    return 0;
}

void OPNDEV(int ICODE) {
    if (ICODE == kScreen && window_interface()) {
        int st = 0;
        dialogue::SWAREA("GRAPHICS", "ON", 0, 0, st);
        graphics::SELDWI(8);
        graphics::CLRDWI(8);
        return;
    }
    graphics::NITDEV(ICODE);
}

void A4VIEW(std::span<float> RDATA, int NR, PlotPage& page, int IDEV) {
    // On the screen the window keeps the page, so that a new size of the
    // window lays it out again as this layout would lay it out there (and a
    // window that shows nothing of it lays it out on a stand-in surface,
    // which DATDEV gives).
    if (std::abs(IDEV) == kScreen) devices::screen_keep_page(IDEV < 0);
    std::array<std::int32_t, 1> idata{};
    graphics::DATDEV(idata, 0, RDATA, NR);
    const float x = RDATA[0], y = RDATA[1];
    const devices::PagePlace p = devices::place_page(x, y, IDEV < 0);
    if (p.rotated) {
        page.irot = 1;
        const float l = p.along, s = p.across;
        const float d = l - s, x0 = p.x0, y0 = p.y0, y1 = y0 + s;
        page.run = {x0, x0 + 0.13f * d, y0, y1};
        page.tit = {x0 + 0.13f * d, x0 + 0.43f * d, y0, y1};
        page.draw = {x0 + 0.43f * d, x0 + 0.43f * d + s, y0, y1};
        page.fig = {x0 + 0.43f * d + s, x0 + l, y0, y1};
        return;
    }
    page.irot = 0;
    const float h = p.along, w = p.across;
    const float d = h - w, x0 = p.x0, x1 = x0 + w, y0 = p.y0, y1 = y0 + h;
    page.run = {x0, x1, y1 - 0.13f * d, y1};
    page.tit = {x0, x1, y1 - 0.43f * d, y1 - 0.13f * d};
    page.draw = {x0, x1, y0 + 0.57f * d, y0 + 0.57f * d + w};
    page.fig = {x0, x1, y0, y0 + 0.57f * d};
}

void A4VIEW(std::span<float> RDATA, int NR, int& IROT, Viewport& VTIT, Viewport& VDRAW, Viewport& VFIG,
            Viewport& VRUN, int IDEV) {
    PlotPage p;
    A4VIEW(RDATA, NR, p, IDEV);
    IROT = p.irot;
    VTIT = p.tit;
    VDRAW = p.draw;
    VFIG = p.fig;
    VRUN = p.run;
}

AreaFrame area_frame(const Viewport& v, int irot, float w) {
    AreaFrame f;
    f.r = (v[3] - v[2]) / (v[1] - v[0]);
    f.fw = irot == 1 ? w * f.r : w;
    f.fh = irot == 1 ? w : w * f.r;
    return f;
}

void map_area(const Viewport& v, int irot, float w) {
    const AreaFrame f = area_frame(v, irot, w);
    graphics::VPORT(v);
    const std::array<float, 4> win{0.0f, w, 0.0f, w * f.r};
    graphics::WINDW(win);
    if (irot == 1) {
        graphics::XLAT(w, 0.0f);
        graphics::ROTAD(90.0f, 3);
    }
}

void frame_sides(const AreaFrame& f) {
    graphics::LINE(0.0f, f.fh, 0);
    graphics::LINE(0.0f, 0.0f, 1);
    graphics::LINE(f.fw, 0.0f, 1);
    graphics::LINE(f.fw, f.fh, 1);
}

void RUNPL(const Viewport& VRUN, int IROT) {
    const AreaFrame f = area_frame(VRUN, IROT);
    graphics::SOFCHA(1);
    const float ch = f.fh / 1.8f;
    graphics::CSIZES(f.fw / 50.0f, ch);
    map_area(VRUN, IROT);
    graphics::BGNPIC(4);
    const std::string_view id = frame::PRTCOM.runid.view();
    graphics::LINE(0.0f, 1.5f * ch, 0);
    graphics::CHARC(id.substr(0, 50));
    graphics::LINE(0.0f, 0.5f * ch, 0);
    graphics::CHARC(id.substr(50, 50));
    graphics::ENDPIC();
    graphics::IDEN();
}

void TITLE(int IREP, const Viewport& VTIT, std::string_view TEXT, int IROT, int NPLNO) {
    const AreaFrame f = area_frame(VTIT, IROT);
    map_area(VTIT, IROT);
    graphics::BGNPIC(1);
    graphics::LINE(0.0f, f.fh, 0);
    graphics::LINE(f.fw, f.fh, 1);
    graphics::LINE(f.fw, 0.0f, 1);
    graphics::LINE(0.0f, 0.0f, 1);
    graphics::LINE(0.0f, f.fh, 1);
    float cw = f.fw / 75.0f, ch = f.fh / 4.8f;
    graphics::CSIZES(cw, ch);
    graphics::LINE(f.fw - 10.0f * cw, f.fh - ch, 0);
    graphics::CHARC("PLOT NO:*.");
    graphics::LINE(f.fw - 10.0f * cw, f.fh - 2.3f * ch, 0);
    graphics::CHARI(NPLNO, 7);
    graphics::CSIZES(f.fw / 50.0f, f.fh / 2.8f);
    graphics::LINE(0.0f, 0.37f * f.fh, 0);
    graphics::CHARC(TEXT.substr(0, 50));
    graphics::ENDPIC();
    graphics::IDEN();
    if (NPLNO > 0)
        fio::write(IREP, "(//7X,'!---------------!'/7X,'! PLOT NO :',I4,' !'/7X,'!---------------!'//)", NPLNO);
}

void FIGURE(const Viewport& VFIG, std::span<const std::string> TEXTS, int NCH, int NLINES, int IROT) {
    const AreaFrame f = area_frame(VFIG, IROT, 10.0f);
    map_area(VFIG, IROT, 10.0f);
    graphics::BGNPIC(3);
    const float cw = f.fw / 40.0f, ch0 = f.fh / 5.0f;
    graphics::CSIZES(cw, ch0);
    graphics::LINE(0.0f, f.fh, 0);
    graphics::LINE(0.0f, 0.0f, 1);
    graphics::LINE(17.0f * cw, 0.0f, 1);
    graphics::LINE(37.3f * cw, 0.0f, 0);
    graphics::LINE(f.fw, 0.0f, 1);
    graphics::LINE(f.fw, f.fh, 1);
    graphics::LINE(18.0f * cw, -0.25f * ch0, 0);
    graphics::CHARC("DORVAK -  QUENTARO*. ");
    const int nch = NCH > 0 ? NCH : 64;
    const int nl = std::clamp(NLINES, 0, static_cast<int>(TEXTS.size()));
    const float ch = f.fh / static_cast<float>(2 * std::max(NLINES, 0) + 2);
    graphics::CSIZES(f.fw / static_cast<float>(nch), ch);
    graphics::CSHEA(0.3639f);
    for (int i = 1; i <= nl; ++i) {
        graphics::LINE(0.0f, f.fh - 2.0f * static_cast<float>(i) * ch, 0);
        graphics::CHARC(TEXTS[static_cast<std::size_t>(i - 1)]);
    }
    graphics::ENDPIC();
    graphics::CSHEA(0.0f);
    graphics::IDEN();
}

void ENDPLO(int IDEV, int NPLOT, int NPLNO) {
    const int code = std::abs(IDEV);
    if (NPLNO > 0) {
        const int next = NPLOT * 100 + code;
        frame::UNITNO.set_plot_device(IDEV < 0 ? -next : next);
        // In the window interface the screen belongs to the menu window:
        // OPNDEV opened nothing for it, so nothing is released.
        if (!(code == kScreen && window_interface())) (void)graphics::RLSDEV(code);
        close_plot_file();
        return;
    }
    if (NPLNO == 0) (void)dialogue::pause();
    if (!window_interface()) {
        (void)graphics::RLSDEV(code);
    } else {
        int st = 0;
        dialogue::SWAREA("GRAPHICS", "OFF", 0, 0, st);
        if (code != kScreen) (void)graphics::RLSDEV(code);
    }
    close_plot_file();
}

void PRE_NICLAB(float& vmin, float& vmax) {
    if (vmax != vmin) return;
    if (vmin == 0.0f) {
        vmin = 0.0f;
        vmax = 1.0f;
    } else if (vmin > 0.0f) {
        vmin *= 0.99f;
        vmax *= 1.01f;
    } else {
        vmin *= 1.01f;
        vmax *= 0.99f;
    }
}

bool collapsed_range(float vmin, float vmax) {
    if (!(vmin <= vmax)) return true;
    return vmax - vmin <= 1.0e-4f * std::max(std::fabs(vmin), std::fabs(vmax));
}

void widen_range(float& vmin, float& vmax) {
    if (!collapsed_range(vmin, vmax)) return;
    if (!(vmin <= vmax)) {
        vmin = 0.0f;
        vmax = 1.0f;
        return;
    }
    const float mid = vmin + 0.5f * (vmax - vmin);
    vmin = mid;
    vmax = mid;
    PRE_NICLAB(vmin, vmax);
}

void table_range(std::span<const float> T, int N, float& LO, float& HI) {
    const float undef = graphics::PLOSTA.UNDEF;
    LO = undef;
    HI = -undef;
    const auto n = static_cast<std::size_t>(std::clamp(N, 0, static_cast<int>(T.size())));
    for (const float v : T.first(n)) {
        if (!(v < undef) || !std::isfinite(v)) continue;
        LO = std::min(LO, v);
        HI = std::max(HI, v);
    }
}

void axis_from_table(std::span<const float> T, int N, int IAX) {
    const int n = std::min(std::abs(N), static_cast<int>(T.size()));
    float lo = 0.0f, hi = 0.0f;
    table_range(T, n, lo, hi);
    // DEFAXA takes the same range when no value is infinite (it would take
    // minus infinity in).
    bool finite = true;
    for (const float v : T.first(static_cast<std::size_t>(n))) finite = finite && !std::isinf(v);
    if (n >= 1 && n <= 10000 && finite && !collapsed_range(lo, hi)) {
        graphics::DEFAXA(T, N < 0 ? -n : n, IAX);
        return;
    }
    widen_range(lo, hi);
    float amin = 0.0f, amax = 0.0f, step = 0.0f;
    graphics::NICLAB(lo, hi, 5, amin, amax, step);
    if (N < 0) {
        graphics::DEFAX(amax, amin, -step, IAX);
    } else {
        graphics::DEFAX(amin, amax, step, IAX);
    }
}

}  // namespace presentation
