// The printer driver WPRDRV: the screen driver's orders drawn with cairo on
// PDF pages, each page a print job of the default CUPS printer.
#include <cairo-pdf.h>
#include <cairo.h>
#include <cups/cups.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "graphics/devices/devices.hpp"
#include "graphics/devices/drvcore.hpp"
#include "graphics/kernel/ordblk.hpp"
#include "platform/fio.hpp"
#include "platform/run.hpp"

namespace devices {
namespace {

using graphics::ORDBLK;

constexpr double k_dpi = 600.0;   // dots of the PDF page per inch

// The printer window layer's state.
struct PrinterDeviceState {
    // Looked up once by open_printer and kept until the next open; end_document sends each page to
    // this name. Empty means there is no default printer, and opening then fails.
    std::string printer;        // name of the default printer
    // The surface's stream writes here through append_pdf, so the string must stay at this address
    // while the surface lives. It holds a complete file only after cairo_surface_finish.
    std::string pdf;            // the PDF of the current page
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    // Set by the drawing functions below and reset by start_document. end_document sends a job
    // only when it is true, so an untouched page costs no sheet.
    bool page_drawn = false;
    int hdots = 0, vdots = 0;   // page in dots, before the orientation
    double hmm = 210.0, vmm = 297.0;
    // to_page adds one of these on each axis, which leaves a margin of one millimetre: about 23.6
    // dots at 600 dots per inch.
    double dpmx = 1.0, dpmy = 1.0;   // dots per mm (the margin)
    // 0 leaves the drawing upright; 1 and -1 turn it by a quarter. Both to_page and printer_text
    // apply it, and they must agree or text would stand across its lines.
    int orientation = 0;
    int pen_factor = 1;
    std::array<Rgb, 256> table{};
};
PrinterDeviceState pds;
const bool pds_kept = plat::keep_for_process(pds);  // with the printer job it holds

struct PrinterDriverState {
    DriverCore core;
    int xmax = 0, ymax = 0;
    // The page as the orders see it: set by new_page and dropped by order when core_order reports
    // drawing. It keeps a second clear in a row from ending the page again.
    bool page_empty = false;
    // True from a successful open to DRV_TERM. new_page checks it, so that a clear after a failed
    // open starts no document.
    bool open = false;
    std::array<float, 6> caps{};
};
PrinterDriverState pdv;
const bool pdv_kept = plat::keep_for_process(pdv);

// Cairo calls this for each piece of PDF output, in order; CLOSURE is the string given to
// start_document.
cairo_status_t append_pdf(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// The default printer of the print service, empty when there is none.
std::string default_printer() {
    cups_dest_t* dests = nullptr;
    const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    std::string name;
    // With neither a name nor an instance, cupsGetDest picks the default destination. The name is
    // copied because D points into the list freed on the next line.
    if (cups_dest_t* d = cupsGetDest(nullptr, nullptr, n, dests); d != nullptr && d->name != nullptr) name = d->name;
    cupsFreeDests(n, dests);
    return name;
}

void report(const std::string& what) {
    plat::fio::write(0, "(A)", "DRAK Printer: " + what);
}

// Starts a document: an empty PDF page.
void start_document() {
    pds.pdf.clear();
    // PDF surfaces are measured in points, 72 to the inch: 210 mm becomes about 595.3 points and
    // 297 mm about 841.9.
    const double wpt = pds.hmm / 25.4 * 72.0, hpt = pds.vmm / 25.4 * 72.0;
    pds.surface = cairo_pdf_surface_create_for_stream(&append_pdf, &pds.pdf, wpt, hpt);
    pds.cr = cairo_create(pds.surface);
    // From here on one drawing unit is one dot: the factor is 72 / 600 = 0.12, so 4961 dots cover
    // the 595.3 points of an A4 page's width.
    cairo_scale(pds.cr, 72.0 / k_dpi, 72.0 / k_dpi);
    pds.page_drawn = false;
}

// Ends the document: when something was drawn on its page, the page goes to
// the printer as a print job of its own.  False when the job could not be
// created or sent; that is said in one line on standard error.
bool end_document() {
    // Without an open document there is nothing to send, and that counts as success; open_printer
    // relies on it at the very first open.
    if (pds.cr == nullptr) return true;
    cairo_destroy(pds.cr);
    pds.cr = nullptr;
    // Finishing writes the rest of the PDF through append_pdf, so it has to come before the job is
    // sent. The context goes first because it draws on this surface.
    cairo_surface_finish(pds.surface);
    cairo_surface_destroy(pds.surface);
    pds.surface = nullptr;
    bool ok = true;
    if (pds.page_drawn) {
        const char* name = pds.printer.c_str();
        const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name, "DRAK Printer", 0, nullptr);
        if (job <= 0) {
            report("no print job could be created on printer " + pds.printer + ": " + cupsLastErrorString());
            ok = false;
        } else {
            // The last argument marks this as the only document of the job. HTTP_STATUS_CONTINUE
            // means that the service is now waiting for the data.
            ok = cupsStartDocument(CUPS_HTTP_DEFAULT, name, job, "DRAK Printer", CUPS_FORMAT_PDF, 1) ==
                 HTTP_STATUS_CONTINUE;
            if (ok)
                ok = cupsWriteRequestData(CUPS_HTTP_DEFAULT, pds.pdf.data(), pds.pdf.size()) == HTTP_STATUS_CONTINUE;
            // The call stands left of the && so that it runs even after a failed write: a started
            // document must be finished either way.
            ok = (cupsFinishDocument(CUPS_HTTP_DEFAULT, name) == IPP_STATUS_OK) && ok;
            if (!ok) {
                // The error text is fetched before the job is cancelled, since cancelling is a
                // request of its own and would replace the last error.
                report("the page could not be sent to printer " + pds.printer + ": " + cupsLastErrorString());
                (void)cupsCancelJob2(CUPS_HTTP_DEFAULT, name, job, 0);
            }
        }
    }
    pds.pdf.clear();
    return ok;
}

// True when the print service answers and names PRINTER as a printer that
// accepts jobs.
bool printer_reachable(const std::string& printer) {
    cups_dest_t* dests = nullptr;
    const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    bool ok = false;
    if (cups_dest_t* d = cupsGetDest(printer.c_str(), nullptr, n, dests); d != nullptr) {
        const char* accepting = cupsGetOption("printer-is-accepting-jobs", d->num_options, d->options);
        // A destination that does not state the option counts as accepting; only an explicit
        // "false" refuses.
        ok = accepting == nullptr || std::string(accepting) != "false";
    }
    cupsFreeDests(n, dests);
    return ok;
}

// A point of the drawable page (dots, y upwards) on the PDF page (y down).
Pixel to_page(double x, double y) {
    // The drawing's origin lies one margin inside a corner: bottom left for 0, bottom right for 1
    // with x running up, top left for -1 with x running down. On upright A4 (4961 by 7016 dots)
    // the point (0, 0) lands near (23.6, 6992.4). The page sizes used are those before the
    // orientation.
    switch (pds.orientation) {
        case 1: return {pds.hdots - y - pds.dpmx, pds.vdots - x - pds.dpmy};
        case -1: return {y + pds.dpmx, x + pds.dpmy};
        default: return {x + pds.dpmx, pds.vdots - y - pds.dpmy};
    }
}

std::vector<Pixel> page_points(std::span<const int> x, std::span<const int> y, int count) {
    std::vector<Pixel> p;
    // COUNT is cut to the shorter of the two spans, so neither is read past its end; a negative
    // count gives no points.
    const int n = std::min({count, static_cast<int>(x.size()), static_cast<int>(y.size())});
    for (int i = 0; i < n; ++i) p.push_back(to_page(x[static_cast<std::size_t>(i)], y[static_cast<std::size_t>(i)]));
    return p;
}

Rgb printer_colour(int index) {
    // Negative indices name fixed colours that printer_set_colours cannot change: black, white
    // and, from -3 down, light grey. Indices above 255 take the last table entry.
    if (index == -1) return rgb(0, 0, 0);
    if (index == -2) return rgb(255, 255, 255);
    if (index <= -3) return rgb(192, 192, 192);
    return pds.table[static_cast<std::size_t>(std::min(index, 255))];
}

void printer_polyline(std::span<const int> x, std::span<const int> y, int count, int colour, int style, int width) {
    if (pds.cr == nullptr) return;
    Painter p(pds.cr);
    p.set_pen_factor(pds.pen_factor);
    p.polyline(page_points(x, y, count), printer_colour(colour), style, width);
    pds.page_drawn = true;
}

void printer_fill(std::span<const int> x, std::span<const int> y, int count, int colour, int mode) {
    if (pds.cr == nullptr) return;
    // The second colour equals the first only in mode 1; in other modes it is table entry 0, white
    // unless the table was changed.
    Painter(pds.cr).polygon(page_points(x, y, count), printer_colour(colour), printer_colour(mode == 1 ? colour : 0));
    pds.page_drawn = true;
}

void printer_pixel_row(int x, int y, std::span<const int> colours, int count) {
    if (pds.cr == nullptr) return;
    Painter p(pds.cr);
    for (int i = 0; i < std::min(count, static_cast<int>(colours.size())); ++i) {
        // Each pixel is placed on its own, so the row follows the page's orientation: with -1 it
        // runs down the page instead of to the right.
        const Pixel q = to_page(x + i, y);
        p.rectangle(static_cast<int>(q.x), static_cast<int>(q.y), 1, 1, printer_colour(colours[static_cast<std::size_t>(i)] & 255));
    }
    pds.page_drawn = true;
}

void printer_set_colours(int first, std::span<const int> rgbs, int count) {
    // RGBS holds three values per colour; an incomplete last triple is ignored. Indices outside
    // the table are skipped without ending the loop: FIRST 254 with COUNT 4 sets 254 and 255 only.
    for (int i = 0; i < count && 3 * i + 2 < static_cast<int>(rgbs.size()); ++i) {
        const int k = first + i;
        if (k < 0 || k > 255) continue;
        const auto j = static_cast<std::size_t>(3 * i);
        pds.table[static_cast<std::size_t>(k)] = rgb(rgbs[j], rgbs[j + 1], rgbs[j + 2]);
    }
}

int printer_text(std::string_view text, const TextBlock& tb, int angle, bool draw) {
    cairo_surface_t* scratch = nullptr;
    cairo_t* cr = pds.cr;
    // Measuring must work without a document too, so a one-pixel image stands in as the text's
    // surface, and nothing is drawn.
    if (cr == nullptr) {
        scratch = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
        cr = cairo_create(scratch);
        draw = false;
    }
    // Angles are in tenths of a degree, so a quarter turn of the page adds or takes 900. A
    // negative angle counts as 0: with orientation -1 it gives -900.
    const int a = angle < 0 ? 900 * pds.orientation : angle + 900 * pds.orientation;
    const double w = Painter(cr).text(text, to_page(tb.x, tb.y), tb.face, 2.0 * tb.height, tb.skew != 0, a, tb.align,
                                      printer_colour(tb.colour), draw, tb.cell_width);
    if (draw) pds.page_drawn = true;
    if (scratch != nullptr) {
        cairo_destroy(cr);
        cairo_surface_destroy(scratch);
    }
    return static_cast<int>(w);
}

// The core code draws through this table, whose entries go by position. The screen driver fills a
// sixth one, for lines at fractional positions.
const Canvas k_canvas = {&printer_polyline, &printer_fill, &printer_pixel_row, &printer_set_colours, &printer_text};

void set_up_output() {
    // The mapping is rebuilt only when it is no longer valid, while the pen attributes below start
    // afresh with every output.
    if (!WDVSTA.VALID) make_mapping(pdv.core);
    pdv.core.lstyle = 1;
    pdv.core.lwidth = 0;
    pdv.core.colour = 1;
}

void open_printer() {
    ORDBLK.INST(4) = 4;
    ORDBLK.INST(5) = 289 | 2;   // draws its own text strings as well
    ORDBLK.INST(6) = 35;
    std::array<std::int32_t, 15> io{};
    std::array<float, 1> ro{};
    std::array<std::int32_t, 1> tl{};
    std::array<std::string, 1> tx{};
    graphics::DRVOPT(io, 15, ro, 0, tl, tx, 0);
    // A document still open from an earlier open is ended next, while pds holds its printer,
    // surface and PDF; resetting pds before that would lose the page and leak the cairo objects.
    pdv = PrinterDriverState{};
    (void)end_document();
    pds = PrinterDeviceState{};
    // The print service is looked up afresh at every open (CUPS_SERVER, the
    // client configuration, the local service).
    cupsSetServer(nullptr);
    pds.printer = default_printer();
    // A4 unless the printer's default medium is letter.
    pds.hmm = 210.0;
    pds.vmm = 297.0;
    if (!pds.printer.empty()) {
        cups_dest_t* dests = nullptr;
        const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
        if (cups_dest_t* d = cupsGetDest(pds.printer.c_str(), nullptr, n, dests); d != nullptr) {
            const char* media = cupsGetOption("media", d->num_options, d->options);
            // The first letter is left out so that "Letter" and "na_letter_8.5x11in" both match.
            if (media != nullptr && (std::string(media).find("etter") != std::string::npos)) {
                pds.hmm = 215.9;
                pds.vmm = 279.4;
            }
        }
        cupsFreeDests(n, dests);
    }
    // A4 gives 4961 by 7016 dots, letter 5100 by 6600.
    pds.hdots = static_cast<int>(std::lround(pds.hmm / 25.4 * k_dpi));
    pds.vdots = static_cast<int>(std::lround(pds.vmm / 25.4 * k_dpi));
    if (pds.printer.empty() || !printer_reachable(pds.printer)) {
        // The failure is fetched later with RQ_ERROR. No document exists then, so the drawing
        // functions return at once.
        pdv.core.error = 234;
        return;
    }
    start_document();
    pdv.open = true;
    int hd = pds.hdots, vd = pds.vdots;
    double hmm = pds.hmm, vmm = pds.vmm;
    // A4 has about 23.6 dots per mm; divided by 10 and times 1.5 that is 3.5, so the factor is 3.
    pds.pen_factor = std::max(1, static_cast<int>(hd / hmm / 10.0 * 1.5));
    const int req = io[8];
    // The drawing is turned only when the page does not already have the requested shape. For A4
    // and request 2, HD and VD become 7016 and 4961; just these local copies are swapped, because
    // to_page needs the page's own sizes.
    if ((req == 1 && hd > vd) || (req == 2 && vd > hd)) {
        pds.orientation = req == 1 ? 1 : -1;
        std::swap(hd, vd);
        std::swap(hmm, vmm);
    }
    pds.dpmx = pds.hdots / pds.hmm;
    pds.dpmy = pds.vdots / pds.vmm;
    // Both margins come off each side: upright A4 leaves 4913 by 6968 dots, so xmax is 4912 and
    // ymax 6967.
    const int wdots = static_cast<int>(hd - 2 * pds.dpmx), hdots = static_cast<int>(vd - 2 * pds.dpmy);
    const double wmm = hmm - 2.0;
    int colours = 256;
    if (io[9] > 0) colours = std::min(io[9] + 1, 256);
    // Entries without a colour of their own draw in black; entry 0 is the white of the paper.
    pds.table.fill(rgb(0, 0, 0));
    pds.table[0] = rgb(255, 255, 255);
    pds.table[1] = rgb(0, 0, 0);
    DriverCore& c = pdv.core;
    pdv.xmax = wdots - 1;
    pdv.ymax = hdots - 1;
    // Coordinates are scaled by the shorter side, so 0 to 1 spans it. On upright A4 S is 4912, the
    // caps begin with 1.0 and about 1.418, and one unit is 0.208 m.
    c.S = static_cast<float>(std::min(pdv.xmax, pdv.ymax));
    c.ncol = std::max(colours - 1, 1);
    c.npatterns = pattern_count(c.ncol);
    c.metres_per_unit = static_cast<float>(wmm * c.S / pdv.xmax / 1000.0);
    pdv.caps = {pdv.xmax / c.S, pdv.ymax / c.S, 10000.0f, c.metres_per_unit, 1.0f / c.S, 0.1f};
    WDVSTA = WdvstaArea{};
    if (c.ncol >= 2) {
        static constexpr int k[14][3] = {{255, 0, 0},     {0, 255, 0},    {0, 0, 255},   {0, 255, 255}, {255, 0, 255},
                                         {255, 255, 0},   {219, 147, 112}, {35, 107, 142}, {255, 127, 0}, {219, 112, 219},
                                         {204, 127, 50},  {204, 50, 50},  {142, 35, 107}, {165, 42, 42}};
        for (int i = 2; i <= std::min(c.ncol, 15); ++i)
            pds.table[static_cast<std::size_t>(i)] = rgb(k[i - 2][0], k[i - 2][1], k[i - 2][2]);
    }
    pdv.page_empty = false;
}

void new_page(int p) {
    DriverCore& c = pdv.core;
    // Buffered output belongs to the page that is about to end, so it is drawn before the document
    // is closed.
    flush_output(c, k_canvas);
    if (p < 255 && !pdv.page_empty && pdv.open) {
        // After a failed job the error is kept for RQ_ERROR and a new page is started all the
        // same, so drawing can go on.
        if (!end_document()) c.error = 234;
        start_document();
    }
    c.bcolour = 1;
    c.bstyle = 1;
    pdv.page_empty = true;
}

void order() {
    DriverCore& c = pdv.core;
    const std::int32_t w = ORDBLK.DATA(1);
    const int cls = graphics::order_class(w), sub = graphics::order_subcode(w);
    if (cls == graphics::OC_DWIN) return;
    if (cls == graphics::OC_PIC) {
        const int p = graphics::order_value(w);
        if (p > 0) {
            c.output = p;
            set_up_output();
        } else {
            // Ending an output only empties the buffer. The page stays open and goes to the
            // printer at the next effective clear, at DRV_TERM or at a new open.
            flush_output(c, k_canvas);
            c.output = 0;
        }
        return;
    }
    if (cls == graphics::OC_SET && sub == graphics::S_CLEAR) {
        new_page(graphics::order_parameter(w));
        return;
    }
    // Reset before every order, so that afterwards it tells whether this very order drew
    // something.
    c.drawn = false;
    (void)core_order(c, k_canvas);
    if (c.drawn) pdv.page_empty = false;
}

void request() {
    DriverCore& c = pdv.core;
    switch (ORDBLK.ORDER & 63) {
        case graphics::RQ_OPEN: open_printer(); break;
        case graphics::RQ_CAPS: {
            const int ncol = c.ncol;
            const std::array<int, 25> iw = {0, 0, 10, 0, 0, 0, 0, 4, 1, 1, 1, 0, 33, 16, 1, 3, ncol + 1 == 2 ? 1 : 0,
                                            ncol, ncol + 1 == 2 ? 0 : 2, 2, 0, 0, 1, 4095, 1};
            // The caller asks for as many values as it has room for; the limits are the 25
            // integers and 6 reals that exist here.
            const int ni = std::clamp(static_cast<int>(ORDBLK.INST(1)), 0, 25);
            const int nr = std::clamp(static_cast<int>(ORDBLK.INST(3)), 0, 6);
            for (int k = 1; k <= ni; ++k) ORDBLK.DATA(k) = iw[static_cast<std::size_t>(k - 1)];
            for (int k = 1; k <= nr; ++k) ORDBLK.set_data_real(80 + k, pdv.caps[static_cast<std::size_t>(k - 1)]);
            break;
        }
        case graphics::RQ_ERROR:
            // Reading the error also clears it, so each one is reported once and a later error
            // overwrites an unread one.
            ORDBLK.INST(1) = c.error;
            c.error = 0;
            break;
        case graphics::RQ_FLUSH: flush_output(c, k_canvas); break;
        case graphics::RQ_ESCAPE:
            if (c.output > 0) flush_buffer(c, k_canvas);
            break;
        case graphics::RQ_TEXTEXT: {
            // The text's length comes as a negative number; for zero or a positive one the block
            // is left unchanged.
            const int n = -ORDBLK.INST(1);
            if (n <= 0) break;
            const float S = c.S;
            const float bx = ORDBLK.inst_real(2) * S, by = ORDBLK.inst_real(3) * S;
            const int width = measure_text(c, k_canvas, n, bx, by, ORDBLK.inst_real(4) * S, ORDBLK.inst_real(5) * S);
            // The width is laid along the base vector and scaled back to units: 491 dots along a
            // horizontal base with S 4912 give about (0.1, 0).
            const double a = std::atan2(by, bx);
            ORDBLK.set_inst_real(2, static_cast<float>(width * std::cos(a)) / S);
            ORDBLK.set_inst_real(3, static_cast<float>(width * std::sin(a)) / S);
            break;
        }
        default: break;
    }
}

}  // namespace

void WPRDRV(int function) {
    switch (function) {
        case graphics::DRV_ORDER:
            ORDBLK.STATUS = 0;
            order();
            break;
        case graphics::DRV_REQ: request(); break;
        case graphics::DRV_TERM:
            // The buffer is drawn before the document ends, or the last lines would be missing
            // from the final page.
            flush_output(pdv.core, k_canvas);
            if (!end_document()) pdv.core.error = 234;
            pdv.open = false;
            break;
        default: break;
    }
}

// Says only that a default printer is known. Opening can still fail with error 234 when that
// printer refuses jobs.
bool printer_available() { return !default_printer().empty(); }

}  // namespace devices
