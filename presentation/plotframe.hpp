// The plot frame: every result plot of the program is drawn on one A4 page of
// a plotting device, in a fixed order of calls:
//
//     int idev = screen ? frame::UnitList{IUNIT}.screen_device() : presentation::file_device();   // 72 or -2190
//     std::string text(80, ' ');
//     if (presentation::ASKDEV(text, idev) < 0) return;             // no usable device
//     int nplno = 0;
//     if (!screen) frame::LINCNT(IUNIT, 1, nplno);
//     int nplot = 0;
//     if (presentation::INIPLO(IUNIT, idev, nplot) < 0) return;     // plot file not opened
//     presentation::OPNDEV(std::abs(idev));
//     presentation::PlotPage pg;
//     std::array<float, 4> rdata{};
//     presentation::A4VIEW(rdata, 4, pg, idev);
//     presentation::RUNPL(pg.run, pg.irot);
//     presentation::TITLE(frame::UnitList{IUNIT}.report(), pg.tit, title, pg.irot, nplno);
//     ... the driver's drawing in pg.draw with pg.irot ...
//     presentation::FIGURE(pg.fig, PLOTXT.text, 64, 4, pg.irot);
//     presentation::ENDPLO(idev, nplot, nplno);
//
// Device numbers: |IDEV| below 100 is a device code of the graphics library
// (graphics::DEVICE_TYPES: 72 screen, 6 printer, 90 PostScript, 35 CGM, 93
// HP-GL/2, 95 SVG, 13 vector plot file, 8 command file, 4, 9, 18, 80, 83 HP-GL
// plotters, as the user answers them); 100 or more is
// a plot-file number times 100 plus a code; a negative number asks for the
// rotated page.  A numbered plot file is "dvk" + three digits + ".ps",
// whatever the device; its number continues a sequence (BASE, COUNT) kept
// for the run, so that an earlier file of the sequence is never overwritten.
// The device number offered for the next numbered plot is word 8 of the unit
// table (file_device()), rewritten by ENDPLO after every numbered plot.
//
// Beyond the plain frame: ASKDEV refuses a device code that the graphics
// library cannot draw on and says when the screen has no display or no
// printer is set up (the plot is then not drawn, and the run goes on);
// INIPLO reports a plot file that cannot be opened, and the plot is not
// drawn (the device would otherwise write to standard output), and for the
// command file (code 8) asks "Name of file where DRAK-F commands are to be
// stored:" through the dialogue ("drakf.cmd" first, then the name last
// given), so that the device never asks on the terminal; ENDPLO closes the
// plot file.  In a batch run a device answer that the question refuses or
// that does not come gives up the plot (under @BATCH 2 the dialogue ends the
// run); a code that cannot be plotted on ends the run: under @BATCH ON as a
// fatal error (exit code 7), under @BATCH 2 with the dialogue's batch
// failure exit.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "frame/prtcom.hpp"

namespace presentation {

/// A viewport (xmin, xmax, ymin, ymax) in the units of the drawing surface.
using Viewport = std::array<float, 4>;

/// The four page areas and the rotation flag set by A4VIEW.
struct PlotPage {
    int irot = 0;     ///< 1 rotated layout
    Viewport tit{};   ///< title box
    Viewport draw{};  ///< square drawing area
    Viewport fig{};   ///< figure caption
    Viewport run{};   ///< run identification
};

/// The device number offered for the next numbered plot (word 8 of the unit
/// table, -2190 at the start of a run).
[[nodiscard]] int file_device();

/// Asks "Plotting device (Negative value gives rotated plot)" with IDEV as
/// present value; TEXT (the caller's buffer) holds the prompt.  Returns 0
/// with the answer in IDEV, or -1 when no plot can be drawn: the answer
/// failed, the screen has no display, or no printer is set up (each said in
/// one line).  A code the graphics library cannot draw on is refused and
/// asked again; in a batch run it ends the run (above).
[[nodiscard]] int ASKDEV(std::string& TEXT, int& IDEV);

/// Plot start: uniplo.
[[nodiscard]] int INIPLO(std::span<const int> IUNIT, int& IDEV, int& NPLOT);

/// Splits IDEV into file number and device code, chooses the sequence number,
/// opens the numbered plot file and passes its handle as device option.  On
/// return IDEV is the code with the sign given and NPLOT the sequence number
/// of the next file (0 for a device without file).  Returns -1 (with a
/// message on the screen unit IUNIT(2)) when the plot file cannot be opened.
[[nodiscard]] int uniplo(std::span<const int> IUNIT, int& IDEV, int& NPLOT);

/// The name of numbered plot file N: "dvk" N(I3.3) ".ps" and two blanks.
[[nodiscard]] std::string plot_file_name(int n);

/// Opens device ICODE, or in the window interface the graphics area of the
/// menu window for the screen (72).
void OPNDEV(int ICODE);

/// Fits the A4 page onto the current device: RDATA receives NR real
/// capability words (width and height first); the layout is rotated for a
/// negative IDEV on a landscape surface.
void A4VIEW(std::span<float> RDATA, int NR, PlotPage& page, int IDEV);
/// The same with the page's boxes as separate arguments.
void A4VIEW(std::span<float> RDATA, int NR, int& IROT, Viewport& VTIT, Viewport& VDRAW, Viewport& VFIG,
            Viewport& VRUN, int IDEV);

/// The run identification (two halves of 50 characters) in VRUN.
void RUNPL(const Viewport& VRUN, int IROT);

/// The title box with TEXT (50 characters) and "PLOT NO:" NPLNO; a positive
/// NPLNO is also written in a box on the report unit IREP.
void TITLE(int IREP, const Viewport& VTIT, std::string_view TEXT, int IROT, int NPLNO);

/// The figure caption "DORVAK -  QUENTARO" and NLINES figure texts, NCH
/// characters filling one line.
void FIGURE(const Viewport& VFIG, std::span<const std::string> TEXTS, int NCH, int NLINES, int IROT);

/// Ends the plot: a numbered plot stores the next device number and releases
/// the device; a screen plot pauses and releases the screen window (line
/// interface) or switches the graphics area off (window interface).
void ENDPLO(int IDEV, int NPLOT, int NPLNO);

/// One plot on device IDEV once the device is chosen: INIPLO, OPNDEV,
/// A4VIEW, RUNPL, the title box (TITLE on the report unit IUNIT(4) with plot
/// number NPLNO), DRAW(page), the NLINES figure texts, ENDPLO.  Nothing is
/// drawn when INIPLO cannot open the plot file (it says why).
template <class Draw>
void draw_plot_page(std::span<const int> IUNIT, int IDEV, int NPLNO, std::string_view TITLE_TEXT,
                    std::span<const std::string> TEXTS, int NLINES, Draw draw);

/// The geometry of a drawing routine's area: the window is (0, w, 0, w r)
/// and the picture frame fw by fh, (w, w r), or (w r, w) when rotated.
struct AreaFrame {
    float r = 1.0f, fw = 1.0f, fh = 1.0f;
};
[[nodiscard]] AreaFrame area_frame(const Viewport& v, int irot, float w = 1.0f);
/// VPORT(V), WINDW(0, w, 0, w r) and, rotated, XLAT(w, 0) and ROTAD(90, 3).
void map_area(const Viewport& v, int irot, float w = 1.0f);
/// The three-sided frame: from the top-left corner down, right and up.
void frame_sides(const AreaFrame& f);

/// Widens a range of zero width before axis labels are chosen: 0..0 becomes
/// 0..1, a positive value v 0.99 v..1.01 v, a negative one 1.01 v..0.99 v.
void PRE_NICLAB(float& vmin, float& vmax);

/// True when no axis can be scaled for the data range VMIN..VMAX: it has no
/// width, or a width of at most 1.0E-4 of its largest magnitude.  Single
/// precision cannot place such values on a page (the page coordinates of
/// values a few units of their last digit apart differ by whole fractions of
/// the page), and labels of six significant digits would repeat; a range
/// without any value (VMIN above VMAX, as MIMATB leaves it for a table of
/// undefined values) has collapsed too.
[[nodiscard]] bool collapsed_range(float vmin, float vmax);

/// The data range VMIN..VMAX made fit for an axis: a collapsed range is
/// taken as the one value at its middle and widened as PRE_NICLAB widens a
/// range of zero width (a range without any value becomes 0 to 1); any other
/// range is left as it is.
void widen_range(float& vmin, float& vmax);

/// The smallest and largest of the first N values of T that a curve can
/// show: values at or above the presentation layer's undefined mark and
/// values that are not finite are left out; without any such value LO ends
/// above HI.  Unlike MIMATB it takes tables of any length.
void table_range(std::span<const float> T, int N, float& LO, float& HI);

/// DEFAXA(T, N, IAX) for a table whose range may collapse: a table with a
/// range fit for an axis goes to DEFAXA as it is; otherwise its range is
/// widened (widen_range) and rounded to about five intervals by NICLAB, and
/// the axis is defined with the rounded range and step (DEFAX), as DEFAXA
/// defines it; so is the axis of a table longer than DEFAXA takes (10000
/// values).  N < 0 gives a reversed axis, as for DEFAXA.
void axis_from_table(std::span<const float> T, int N, int IAX);

template <class Draw>
void draw_plot_page(std::span<const int> IUNIT, int IDEV, int NPLNO, std::string_view TITLE_TEXT,
                    std::span<const std::string> TEXTS, int NLINES, Draw draw) {
    int nplot = 0;
    if (INIPLO(IUNIT, IDEV, nplot) < 0) return;
    OPNDEV(IDEV < 0 ? -IDEV : IDEV);
    PlotPage page;
    std::array<float, 4> rdata{};
    A4VIEW(rdata, 4, page, IDEV);
    RUNPL(page.run, page.irot);
    TITLE(frame::UnitList{IUNIT}.report(), page.tit, TITLE_TEXT, page.irot, NPLNO);
    draw(static_cast<const PlotPage&>(page));
    FIGURE(page.fig, TEXTS, frame::PRTCOM.nchfig, NLINES, page.irot);
    ENDPLO(IDEV, nplot, NPLNO);
}

}  // namespace presentation
