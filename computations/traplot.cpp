// The transient plots: the North-East track of a vessel point with heading
// arrows (PLTRMO, DTRAMO), three stacked time series (PLTRTI, DTRTIM) and the
// tension of one line against time (PLTRTE, DTRATE), each on a page of the
// plot frame, with their texts, time axis, ranges and arrow strokes.
#include "computations/traplot.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "frame/prtcom.hpp"
#include "graphics/kernel/output.hpp"
#include "graphics/kernel/pictures.hpp"
#include "graphics/presentation/plosta.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "presentation/plotframe.hpp"
#include "presentation/plotxt.hpp"

namespace computations {

namespace fio = plat::fio;
namespace pr = presentation;

namespace {

// The frame of a transient plot around DRAW(page): device (asked unless
// DEVICE_GIVEN), plot number, page, title, drawing, figure texts, end.
template <class Draw>
void transient_frame(std::span<const int> units, int idev, bool ask, const std::string& title,
                     std::span<const std::string> figtexts, int nlines, bool screen, Draw draw) {
    std::string text(80, ' ');
    // A negative answer leaves before a plot number is drawn from LINCNT and before a page is
    // begun. IDEV is a copy, so the caller's device number is not affected.
    if (ask && pr::ASKDEV(text, idev) < 0) return;
    int nplno = 0;
    // A screen plot does not go through LINCNT and keeps plot number 0.
    if (!screen) frame::LINCNT(units, 1, nplno);
    pr::draw_plot_page(units, idev, nplno, title, figtexts, nlines, draw);
}

// The common set-up of the drawings: viewport, window (0, 1, 0, a),
// character size, turn, picture N and the three-sided frame.
pr::AreaFrame begin_picture(int orient, const pr::Viewport& area, int picture) {
    // Each call must be matched by end_picture, which closes the picture and clears the shift and
    // turn made here.
    const pr::AreaFrame f = pr::area_frame(area, orient);
    graphics::VPORT(area);
    const std::array<float, 4> win{0.0f, 1.0f, 0.0f, f.r};
    graphics::WINDW(win);
    graphics::CSIZES(f.r / 70.0f, 1.0f / 40.0f);
    // For a turned page the origin moves to the lower right corner and the axes turn by 90
    // degrees, so the drawing's x runs up the page and its y to the left. The drawing routines can
    // then use the same coordinates for both orientations.
    if (orient == 1) {
        graphics::XLAT(1.0f, 0.0f);
        graphics::ROTAD(90.0f, 3);
    }
    graphics::BGNPIC(picture);
    pr::frame_sides(f);
    return f;
}

void end_picture() {
    graphics::ENDPIC();
    // The transformation is reset here because the next picture applies its own shift and turn, as
    // the strips of DTRTIM do one after another.
    graphics::IDEN();
}

// Axis step of a range: NICLAB's step for about N intervals.
float nice_step(float lo, float hi, int n) {
    float a = 0, b = 0, s = 0;
    // Only the step is kept; the rounded limits a and b are dropped, so the axes keep the range
    // the caller worked out.
    graphics::NICLAB(lo, hi, n, a, b, s);
    return s;
}

// The row count that all the given tables can supply: NT = 100 with a table of 50 gives 50, and a
// negative NT gives 0. The drawing routines index their tables up to this number without further
// checks.
int usable(int nt, std::initializer_list<std::size_t> sizes) {
    int n = nt;
    for (const std::size_t s : sizes) n = std::min(n, static_cast<int>(s));
    return std::max(n, 0);
}

// A curve of the graphics library takes at most 10000 points, and a
// transient may have a million rows: the rows drawn of a table of N rows
// are all of them up to that number, else every K-th row from the first and
// the last one, with K the smallest step that keeps them within it.
constexpr int kMaxCurvePoints = 10000;

// N must lie between 0 and the table's length. The rows chosen depend on N alone, so two tables
// thinned with the same N still pair up point by point.
std::vector<float> drawn_rows(std::span<const float> v, int n) {
    if (n <= kMaxCurvePoints) return {v.begin(), v.begin() + n};
    // This is (n - 1) / (kMaxCurvePoints - 1) rounded up, one point being held back for the last
    // row. For n = 25000 it is 34997 / 9999 = 3: rows 0, 3, ..., 24996 give 8333 points and the
    // last row makes 8334.
    const int k = (n - 1 + kMaxCurvePoints - 2) / (kMaxCurvePoints - 1);
    std::vector<float> out;
    out.reserve(static_cast<std::size_t>(kMaxCurvePoints));
    // Stopping before row n - 1 keeps the last row from being added twice.
    for (int r = 0; r < n - 1; r += k) out.push_back(v[static_cast<std::size_t>(r)]);
    out.push_back(v[static_cast<std::size_t>(n - 1)]);
    return out;
}

}  // namespace

// ARROWDT is only printed, so it must agree with the row spacing of the arrows that DTRAMO draws.
// FIRST is taken as it stands, while the other texts here carry their closing mark themselves.
TransientPlotTexts transient_motion_plot_texts(float arrowdt, const std::string& first) {
    TransientPlotTexts t;
    t.title = std::string(14, ' ') + "TRANSIENT MOTION*.";
    t.figure[0] = first;
    t.figure[1] = "  The arrows indicate the vessel heading.*.";
    t.figure[2] = fio::format("(2X,'Time interval between arrows :',F8.1,' seconds*.')", arrowdt);
    t.figure[3] = "*.";
    return t;
}

TransientPlotTexts transient_tension_plot_texts(int line) {
    TransientPlotTexts t;
    t.title = std::string(9, ' ') + "LINE TENSION DURING TRANSIENT*.";
    t.figure[0] = fio::format("(2X,'Tension in line no:',I4,'*.')", line);
    t.figure[1] = t.figure[2] = t.figure[3] = "*.";
    return t;
}

// The first element is time 0, matching the first row of the transient, which holds the start
// position.
void transient_time_axis(float dt, std::span<float> time) {
    float t = 0.0f;
    for (float& v : time) {
        v = t;
        t += dt;
    }
}

void PRE_NICLAB(float& vmin, float& vmax) { pr::PRE_NICLAB(vmin, vmax); }

// The arrow is centred on (X, Y), and its head strokes run back from the tip at 135 and 225
// degrees to the direction. At the origin with angle 0 and length 1 the shaft runs from (-0.5, 0)
// to (0.5, 0) and the strokes end near (0.394, 0.106) and (0.394, -0.106). ANGLE is
// counter-clockwise from the x axis, in radians.
std::array<std::array<float, 4>, 3> DARROW(float x, float y, float angle, float length) {
    const float h = length / 2.0f, head = 0.15f * length;
    const float ca = std::cos(angle), sa = std::sin(angle);
    const float tx = x + h * ca, ty = y + h * sa;
    const float a1 = angle + 0.75f * plat::fm::pi_f, a2 = angle + 1.25f * plat::fm::pi_f;
    return {{{x - h * ca, y - h * sa, tx, ty},
             {tx, ty, tx + head * std::cos(a1), ty + head * std::sin(a1)},
             {tx, ty, tx + head * std::cos(a2), ty + head * std::sin(a2)}}};
}

// Rounded up because row 0 has an arrow too: 25 rows with every tenth drawn give 3, for rows 0, 10
// and 20. This matches the arrow loop in DTRAMO.
int transient_arrow_count(int nt, int every) { return every > 0 && nt > 0 ? (nt + every - 1) / every : 0; }

void DTRAMO(int orient, const pr::Viewport& area, std::span<const float> north,
            std::span<const float> east, std::span<const float> yaw, int nt, int every, float fixnorth, float fixeast) {
    const int n = usable(nt, {north.size(), east.size(), yaw.size()});
    const pr::AreaFrame f = pr::area_frame(area, orient);
    const float a = (area[3] - area[2]) / (area[1] - area[0]);
    // The marker size in window units (the window is 1 wide).
    graphics::MSIZE(0.015f * a);
    (void)begin_picture(orient, area, 2);
    // A fixed point within 0.01 m of zero in both coordinates stands for no fixed point; it then
    // has no marker, no legend and no influence on the ranges.
    const bool fixed = std::abs(fixnorth) > 0.01f || std::abs(fixeast) > 0.01f;
    // Starting from the fixed point keeps it inside the plot even when the track stays far away
    // from it.
    float nmin = fixed ? fixnorth : (n > 0 ? north[0] : 0.0f), nmax = nmin;
    float emin = fixed ? fixeast : (n > 0 ? east[0] : 0.0f), emax = emin;
    for (int i = 0; i < n; ++i) {
        const auto u = static_cast<std::size_t>(i);
        nmin = std::min(nmin, north[u]);
        nmax = std::max(nmax, north[u]);
        emin = std::min(emin, east[u]);
        emax = std::max(emax, east[u]);
    }
    const float wn = nmax - nmin, we = emax - emin;
    nmin -= 0.05f * wn;
    nmax += 0.05f * wn;
    emin -= 0.05f * we;
    emax += 0.05f * we;
    // Both axes get the same span, so a metre is equally long in each direction and the arrows
    // show true headings. A track of 100 m north by 40 m east has spans of 110 and 44 with the
    // margins; the east range then grows by 33 m on each side.
    const float w = std::max(nmax - nmin, emax - emin);
    if (nmax - nmin < w) {
        const float d = (w - (nmax - nmin)) / 2.0f;
        nmin -= d;
        nmax += d;
    } else {
        const float d = (w - (emax - emin)) / 2.0f;
        emin -= d;
        emax += d;
    }
    // The two page ranges must stay equal, or the equal spans above would no longer give equal
    // scales.
    graphics::DEFPAG(0.15f, 0.85f, 1);
    graphics::DEFPAG(0.15f, 0.85f, 2);
    // A vessel that has not moved, with no fixed point, leaves both ranges at a single value, so
    // they are widened before a step is sought.
    pr::widen_range(emin, emax);
    pr::widen_range(nmin, nmax);
    graphics::DEFAX(emin, emax, nice_step(emin, emax, 6), 1);
    graphics::DEFAX(nmin, nmax, nice_step(nmin, nmax, 6), 2);
    graphics::AXIS(1, 1);
    graphics::AXALAB();
    graphics::AXTIT("X2 ;  Eastwards  (m)*.");
    graphics::AXIS(1, -1);
    graphics::AXIS(1, 2);
    graphics::AXALAB();
    graphics::AXTIT("X1 ;  Northwards  (m)*.");
    graphics::AXIS(1, -2);
    if (n > 0) {
        const std::vector<float> e = drawn_rows(east, n), no = drawn_rows(north, n);
        if (e.size() >= 2) graphics::PLOSMO(e, no, static_cast<int>(e.size()), 2, 1);
        graphics::PLOLIN(east[0], north[0], 0);
        graphics::MARKER(6);
    }
    if (fixed) {
        graphics::PLOLIN(fixeast, fixnorth, 0);
        graphics::MARKER(5);
    }
    // Taken from the axis range, the arrow length is in metres and keeps its size on paper: a span
    // of 110 m gives 3.3 m.
    const float length = 0.03f * (nmax - nmin);
    // The test on EVERY prevents an endless loop at 0. The arrows use the full tables, not the
    // thinned rows, so their time spacing does not depend on the length of the run.
    for (int i = 0; i < n && every > 0; i += every) {
        const auto u = static_cast<std::size_t>(i);
        graphics::PLOLIN(east[u], north[u], 0);
        // Yaw counts from north towards east, while DARROW counts from the east axis towards
        // north, hence the difference from 90 degrees: yaw 0 points up the page and yaw 90 degrees
        // to the right.
        for (const auto& s : DARROW(east[u], north[u], plat::fm::pi_f / 2.0f - yaw[u], length)) {
            graphics::PLOLIN(s[0], s[1], 0);
            graphics::PLOLIN(s[2], s[3], 1);
        }
    }
    // The character size set in begin_picture, repeated here to place the legend in columns and
    // rows; the two must change together.
    const float cw = f.r / 70.0f, ch = 1.0f / 40.0f;
    graphics::LINE(8.0f * cw, 3.0f * ch, 0);
    graphics::MARKER(6);
    graphics::LINE(10.0f * cw, 2.5f * ch, 0);
    graphics::CHARC("Start position*.");
    if (fixed) {
        graphics::LINE(8.0f * cw, 2.0f * ch, 0);
        graphics::MARKER(5);
        graphics::LINE(10.0f * cw, 1.5f * ch, 0);
        graphics::CHARC("Fixed point*.");
    }
    end_picture();
}

void DTRTIM(int orient, std::span<const std::string, 3> labels, int nt, std::span<const float> s1,
            std::span<const float> s2, std::span<const float> s3, std::span<float> time, float dt,
            const pr::Viewport& area) {
    const int n = usable(nt, {s1.size(), s2.size(), s3.size(), time.size()});
    // TIME is a work array of the caller that is overwritten here, as far as the rows in use.
    transient_time_axis(dt, time.first(static_cast<std::size_t>(n)));
    (void)begin_picture(orient, area, 2);
    // This picture holds the page frame alone. It is closed before the strips set their own
    // viewports, and it is drawn even when there are no rows.
    end_picture();
    if (n < 1) return;
    const float a = (area[3] - area[2]) / (area[1] - area[0]);
    const std::array<std::span<const float>, 3> series{s1, s2, s3};
    for (int k = 0; k < 3; ++k) {
        pr::Viewport strip = area;
        std::array<float, 4> win{};
        if (orient == 1) {
            const float wdt = (area[1] - area[0]) / 3.0f;
            // On a turned page the strips lie side by side from the left, which is the top once
            // the page is turned to be read, so the first series is uppermost in both
            // orientations.
            strip[0] = area[0] + static_cast<float>(k) * wdt;
            strip[1] = strip[0] + wdt;
            // The window shrinks in step with the viewport, which keeps one unit the same length
            // both ways. An area 0.6 wide and 0.9 high has a = 1.5; its turned strip of 0.2 by 0.9
            // with a window of 1/3 by 1.5 still gives 0.6 per unit.
            win = {0.0f, 1.0f / 3.0f, 0.0f, a};
        } else {
            const float h = (area[3] - area[2]) / 3.0f;
            strip[3] = area[3] - static_cast<float>(k) * h;
            strip[2] = strip[3] - h;
            win = {0.0f, 1.0f, 0.0f, a / 3.0f};
        }
        graphics::VPORT(strip);
        graphics::WINDW(win);
        if (orient == 1) {
            graphics::XLAT(1.0f / 3.0f, 0.0f);
            graphics::ROTAD(90.0f, 3);
        }
        graphics::BGNPIC(k == 0 ? 3 : 4);
        const float s = a / 3.0f;
        if (orient == 1) {
            // Time runs along the full height a of the area here, and the values have only the
            // strip's width of 1/3.
            graphics::DEFPAG(0.1f * a, 0.97f * a, 1);
            graphics::DEFPAG(0.04f, 0.3f, 2);
        } else {
            graphics::DEFPAG(0.06f, 0.95f, 1);
            graphics::DEFPAG(0.1f * s, 0.9f * s, 2);
        }
        pr::axis_from_table(time, n, 1);
        const std::span<const float> sk = series[static_cast<std::size_t>(k)].first(static_cast<std::size_t>(n));
        float lo = 0.0f, hi = 0.0f;
        pr::table_range(sk, n, lo, hi);
        // A series that stays constant has no span of its own, so the range is widened before the
        // step is sought.
        pr::widen_range(lo, hi);
        graphics::DEFAX(lo, hi, nice_step(lo, hi, 4), 2);
        graphics::AXIS(1, 1);
        graphics::AXALAB();
        if (k == 1) graphics::AXTIT("Time (seconds) *.");
        graphics::AXIS(1, 2);
        graphics::AXALAB();
        graphics::AXTIT(labels[static_cast<std::size_t>(k)]);
        graphics::AXIS(1, -2);
        const std::vector<float> t = drawn_rows(time, n), v = drawn_rows(sk, n);
        if (t.size() >= 2) graphics::PLOSMO(t, v, static_cast<int>(t.size()), 1, 1);
        end_picture();
    }
}

void DTRATE(int orient, int nt, std::span<const float> time, std::span<const float> tension, const pr::Viewport& area) {
    const int n = usable(nt, {time.size(), tension.size()});
    graphics::MSIZE(0.01f);
    (void)begin_picture(orient, area, 2);
    // The page range of the presentation layer at the start of a run, set
    // here: the range in force is the one the plot drawn before left (the
    // time series leave a strip of a third of the page), and the tension
    // would be drawn in it.
    graphics::DEFPAG(0.15f, 0.85f, 1);
    graphics::DEFPAG(0.15f, 0.85f, 2);
    if (n >= 1) {
        pr::axis_from_table(time, n, 1);
        // The values are plotted as they come, so the tensions must already be in kN to fit the
        // axis title.
        pr::axis_from_table(tension, n, 2);
        graphics::AXIS(1, 1);
        graphics::AXALAB();
        graphics::AXTIT("Time (seconds)*.");
        graphics::AXIS(1, -1);
        graphics::AXIS(1, 2);
        graphics::AXALAB();
        graphics::AXTIT("Tension (kN)*.");
        graphics::AXIS(1, -2);
        const std::vector<float> t = drawn_rows(time, n), v = drawn_rows(tension, n);
        if (t.size() >= 2) graphics::PLOSMO(t, v, static_cast<int>(t.size()), 1, 1);
    }
    end_picture();
}

void PLTRMO(std::span<const int> units, std::span<const float> north, std::span<const float> east,
            std::span<const float> yaw, std::span<const std::string, 4> figtexts, int nt, float dt, float fixnorth,
            float fixeast, bool screen) {
    // The factor 10 is the arrow spacing in rows handed to DTRAMO below; with DT = 2 s the text
    // gives 20.0 seconds. Only the first of the caller's figure texts is used.
    const TransientPlotTexts t = transient_motion_plot_texts(10.0f * dt, figtexts[0]);
    // PLOTXT is shared between plots, so it is blanked before the four lines are set; otherwise
    // texts of an earlier plot could remain.
    pr::PLOTXT.blank(64);
    for (int i = 1; i <= 4; ++i) pr::PLOTXT.set(i, t.figure[static_cast<std::size_t>(i - 1)]);
    const int idev = screen ? frame::UnitList{units}.screen_device() : pr::file_device();
    transient_frame(units, idev, true, plat::pad(t.title, 50), pr::PLOTXT.text, 4, screen, [&](const pr::PlotPage& pg) {
        DTRAMO(pg.irot, pg.draw, north, east, yaw, nt, 10, fixnorth, fixeast);
    });
}

void PLTRTI(int device, std::span<const int> units, const std::string& title, std::span<const std::string, 3> labels,
            std::span<const std::string, 4> figtexts, std::span<const float> s1, std::span<const float> s2,
            std::span<const float> s3, int nt, float dt, std::span<float> time, bool screen) {
    // The device comes from the caller and is not asked for, and the figure texts go straight to
    // the page without passing through PLOTXT. TIME is filled only when DTRTIM draws.
    transient_frame(units, device, false, plat::pad(title, 50), figtexts, 2, screen, [&](const pr::PlotPage& pg) {
        DTRTIM(pg.irot, labels, nt, s1, s2, s3, time, dt, pg.draw);
    });
}

void PLTRTE(std::span<const int> units, int nt, float dt, std::span<const float> tension, std::span<float> time,
            int line, bool screen) {
    const int n = usable(nt, {tension.size(), time.size()});
    // TIME is filled before the device question, so it is set even when the user leaves there.
    // DTRATE only reads it.
    transient_time_axis(dt, time.first(static_cast<std::size_t>(n)));
    const TransientPlotTexts t = transient_tension_plot_texts(line);
    pr::PLOTXT.blank(64);
    for (int i = 1; i <= 4; ++i) pr::PLOTXT.set(i, t.figure[static_cast<std::size_t>(i - 1)]);
    const int idev = screen ? frame::UnitList{units}.screen_device() : pr::file_device();
    transient_frame(units, idev, true, plat::pad(t.title, 50), pr::PLOTXT.text, 4, screen,
                    [&](const pr::PlotPage& pg) { DTRATE(pg.irot, n, time, tension, pg.draw); });
}

}  // namespace computations
