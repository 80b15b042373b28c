// Test helpers of the plot-file drivers: a feeder that plays the kernel's
// side of the order protocol (it fills ORDBLK as the kernel does and calls the
// driver entry with the function code), a standard test page sent as orders,
// and running the real readers of the plot languages.
//
//     Feed f(drivers::PSCDRV);
//     f.open(90, handle, {0, 0, 1});          // options 1.. after the handle
//     f.picture(1); f.move(0.1f, 0.1f); f.draw(0.9f, 0.9f); f.picture(0);
//     f.clear(255); f.entry(3);
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "frame/plotfile.hpp"
#include "graphics/kernel/devices.hpp"
#include "graphics/kernel/kstate.hpp"
#include "graphics/kernel/ordblk.hpp"
#include "../support/test_support.hpp"

namespace drvtest {

namespace fs = std::filesystem;
using graphics::ORDBLK;

using Entry = void (*)(int);

struct Feed {
    Entry drv;
    explicit Feed(Entry e) : drv(e) {}

    void entry(int f) { drv(f); }

    void clear_block()
    {
        ORDBLK.ORDER = 0;
        for (int k = 1; k <= 16; ++k) ORDBLK.INST(k) = 0;
        ORDBLK.STATUS = 0;
        ORDBLK.NWORDS = 0;
        for (int k = 1; k <= 120; ++k) ORDBLK.DATA(k) = 0;
    }

    /// Initialise and open request of device CODE (variant and slot in W1),
    /// options 1-10 in OPTS.
    void open(int code, std::vector<int> opts, int w1 = 0)
    {
        clear_block();
        drv(1);
        clear_block();
        ORDBLK.ORDER = 256 * 16 + 64 + 0;
        ORDBLK.INST(1) = w1;
        ORDBLK.INST(3) = code * 256 + 2;
        for (std::size_t i = 0; i < opts.size() && i < 10; ++i) ORDBLK.INST(7 + static_cast<int>(i)) = opts[i];
        drv(4);
        open_reply = {ORDBLK.INST(4), ORDBLK.INST(5), ORDBLK.INST(6)};
        graphics::clear_options();   // the device options hold for one open
        for (int k = 7; k <= 16; ++k) ORDBLK.INST(k) = 0;
        request(3);
        EXPECT_EQ(ORDBLK.INST(1), 0) << "status after open";
    }
    std::vector<int> open_reply;

    void request(int k, std::vector<int> w = {})
    {
        ORDBLK.ORDER = 64 + k;
        for (int i = 1; i <= 6; ++i) ORDBLK.INST(i) = i <= static_cast<int>(w.size()) ? w[static_cast<std::size_t>(i - 1)] : 0;
        drv(4);
    }

    /// Escape FN with integer and real data, packed as the kernel packs it.
    void escape(int fn, std::vector<int> ints, std::vector<float> reals)
    {
        clear_block();
        ORDBLK.ORDER = 5 * 256 + 64 + 9;
        ORDBLK.INST(1) = 256 * (fn / 100) + fn % 100;
        ORDBLK.INST(2) = static_cast<int>(ints.size());
        ORDBLK.INST(3) = 1;
        ORDBLK.INST(4) = static_cast<int>(reals.size());
        ORDBLK.INST(5) = 81;
        for (std::size_t i = 0; i < ints.size(); ++i) ORDBLK.DATA(1 + static_cast<int>(i)) = ints[i];
        ORDBLK.DATA(static_cast<int>(ints.size()) + 1) = 1;
        for (std::size_t i = 0; i < reals.size(); ++i) ORDBLK.set_data_real(81 + static_cast<int>(i), reals[i]);
        drv(4);
        request(3);
    }

    void order(std::int32_t pak, const std::vector<std::int32_t>& data = {})
    {
        ORDBLK.STATUS = 0;
        ORDBLK.DATA(1) = pak;
        for (std::size_t i = 0; i < data.size() && i < 119; ++i) ORDBLK.DATA(2 + static_cast<int>(i)) = data[i];
        ORDBLK.NWORDS = static_cast<int>(data.size()) + 1;
        drv(2);
        EXPECT_EQ(ORDBLK.STATUS, 0);
    }
    static std::int32_t bits(float v) { return std::bit_cast<std::int32_t>(v); }
    void reals(int cls, int sub, std::vector<float> r)
    {
        std::vector<std::int32_t> d;
        for (float v : r) d.push_back(bits(v));
        order(cls + 16 * sub + 256 * static_cast<int>(r.size()), d);
    }
    void point(int sub, float x, float y) { order(5 + 16 * sub, {bits(x), bits(y), bits(0.0f)}); }
    void move(float x, float y) { point(1, x, y); }
    void draw(float x, float y) { point(3, x, y); }
    void par(int cls, int sub, int p) { order(cls + 16 * sub + 256 * p); }
    void ints(int cls, int sub, std::vector<std::int32_t> d) { order(cls + 16 * sub + 256 * static_cast<int>(d.size()), d); }

    void picture(int n) { order(10 + 16 * n); }
    void clear(int mode) { par(8, 4, mode); }
    void linetype(int t) { par(8, 1, t); }
    void linewidth(int w) { par(8, 2, w); }
    void marker(int m) { par(8, 0, m); }
    void fill(int style) { par(8, 11, style); }
    void language(int l) { par(8, 12, l); }
    void font(int f) { par(8, 13, f); }
    void colour(int c) { ints(11, 0, {c}); }
    void viewport(float w, float x, float h, float y) { reals(4, 9, {w, x, h, y, 1.0f, 0.5f}); }
    void window(float w, float x, float h, float y) { reals(4, 11, {w, x, h, y, 1.0f, 0.5f}); }
    void justify(float h, float v) { reals(4, 4, {h, v}); }
    void marker_size(float s) { reals(4, 6, {s}); }
    void spacing(float w, float h) { reals(4, 7, {w, h}); }

    /// A device text as the kernel sends it: MOVETO, TXTUPP, TXTEND, CHRSPC,
    /// CHRJUS and DEVTXT, for a string at (X, Y) in window units with
    /// character height H and angle A (degrees), character step 0.7 H... as
    /// the kernel computes it (step = width of the character box).
    void text(float x, float y, float h, float adeg, const std::string& s, float step_factor = 0.7f)
    {
        const float a = adeg * 3.14159265f / 180.0f;
        const float c = std::cos(a), sn = std::sin(a);
        const float n = static_cast<float>(s.size());
        move(x, y);
        point(9, x - sn * h, y + c * h);
        point(5, x + c * h * step_factor * n, y + sn * h * step_factor * n);
        std::vector<std::int32_t> d;
        for (std::size_t i = 0; i < s.size(); i += 2) {
            const int c1 = static_cast<unsigned char>(s[i]);
            const int c2 = i + 1 < s.size() ? static_cast<unsigned char>(s[i + 1]) : 0;
            d.push_back(c1 * 256 + c2);
        }
        order(7 + 16 + 256 * static_cast<int>(s.size()), d);
    }

    /// Colour table entries from FIRST on.
    void colour_table(int first, const std::vector<std::array<int, 3>>& rgb)
    {
        std::vector<std::int32_t> d{first};
        for (auto& c : rgb) d.insert(d.end(), {c[0], c[1], c[2]});
        ints(11, 1, d);
    }
    /// An arc from the current point about (CX, CY) to (EX, EY).
    void arc(float cx, float cy, float ex, float ey, int dir)
    {
        point(9, cx, cy);
        point(5, ex, ey);
        par(8, 8 + dir, dir);
    }
};

/// The standard test page: polylines of every line type and several widths,
/// markers, texts in several fonts, sizes and angles, solid and pattern
/// fills, arcs and an image row, all inside the unit square.
inline void test_page(Feed& f, bool images = true)
{
    f.picture(1);
    f.colour_table(16, {{{10, 120, 200}}, {{200, 60, 20}}});
    for (int t = 1; t <= 9; ++t) {
        f.linetype(t);
        f.colour(t % 8);
        const float y = 0.05f + 0.04f * static_cast<float>(t);
        f.move(0.05f, y);
        f.draw(0.30f, y);
        f.draw(0.35f, y + 0.02f);
    }
    f.linetype(1);
    for (int w = 0; w < 4; ++w) {
        f.linewidth(40 * w + 10);
        f.move(0.40f + 0.03f * static_cast<float>(w), 0.05f);
        f.draw(0.40f + 0.03f * static_cast<float>(w), 0.35f);
    }
    f.linewidth(64);
    for (int m = 0; m <= 9; ++m) {
        f.marker_size(0.02f);
        f.move(0.55f + 0.04f * static_cast<float>(m % 5), 0.1f + 0.05f * static_cast<float>(m / 5));
        f.marker(m);
    }
    f.spacing(0.7f, 0.5f);
    f.justify(0.0f, 0.0f);
    const char* texts[] = {"Tension (kN)", "A<b>&c \"q\" 'x' (p) \\", "Mooring", "x^2 {#$@}", "Line 12"};
    for (int k = 0; k < 5; ++k) {
        f.language(k == 3 ? 4 : 2);
        f.font(k * 4);
        f.text(0.05f + 0.1f * static_cast<float>(k), 0.50f + 0.05f * static_cast<float>(k), 0.015f + 0.005f * static_cast<float>(k),
               static_cast<float>(k * 30), texts[k]);
    }
    f.justify(0.5f, 0.0f);
    f.text(0.7f, 0.95f, 0.03f, 0.0f, "Centred title");
    f.justify(0.0f, 0.0f);
    // Solid fill.
    f.colour(17);
    f.fill(1);
    f.move(0.60f, 0.40f);
    f.draw(0.80f, 0.40f);
    f.draw(0.80f, 0.55f);
    f.draw(0.60f, 0.55f);
    f.draw(0.60f, 0.40f);
    f.fill(0);
    // Pattern fill 3 with a 4 x 4 pixel pattern.
    f.colour(2);
    f.ints(11, 2, {3, 4, 4, 1, 0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1, 0, 0, 1});
    f.par(12, 1, 1);
    f.fill(3);
    f.move(0.82f, 0.40f);
    f.draw(0.95f, 0.40f);
    f.draw(0.95f, 0.55f);
    f.draw(0.82f, 0.40f);
    f.fill(0);
    // A user pattern (style 128 + 5).
    f.par(12, 1, 2);
    f.fill(133);
    f.move(0.60f, 0.60f);
    f.draw(0.75f, 0.60f);
    f.draw(0.75f, 0.70f);
    f.draw(0.60f, 0.70f);
    f.draw(0.60f, 0.60f);
    f.fill(0);
    // Arcs: a quarter and a full circle.
    f.colour(4);
    f.move(0.90f, 0.75f);
    f.arc(0.85f, 0.75f, 0.85f, 0.80f, 0);
    f.move(0.90f, 0.85f);
    f.arc(0.85f, 0.85f, 0.90f, 0.85f, 1);
    if (images) {
        // An image row of 40 pixels at image pixel (100, 100).
        std::vector<std::int32_t> row{100, 100};
        for (int i = 0; i < 40; ++i) row.push_back(i < 20 ? 2 : (i % 3) + 3);
        f.ints(11, 6, row);
    }
    f.colour(1);
    f.move(0.0f, 0.0f);
    f.draw(1.0f, 0.0f);
    f.draw(1.0f, 1.0f);
    f.picture(0);
}

/// Runs COMMAND through the shell; its exit status (-1 when it did not end).
inline int run(const std::string& command, std::string* out = nullptr)
{
    std::string full = command + " 2>&1";
    FILE* p = popen(full.c_str(), "r");
    if (p == nullptr) return -1;
    std::string text;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
    const int st = pclose(p);
    if (out != nullptr) *out = text;
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

/// Text options for the next open (as DEVOPT sets them).
inline void text_options(std::vector<std::string> t)
{
    graphics::DEVOPT({}, 0, {}, 0, t, static_cast<int>(t.size()));
}

inline std::string quote(const fs::path& p) { return "'" + p.string() + "'"; }

/// A plot file opened the way the kernel's OPNPLF opens it.
inline int open_plot(const fs::path& p)
{
    const auto w = frame::words_of_text(p.string());
    return frame::plotfile_open(w, static_cast<int>(w.size()));
}

/// The frame of a driver test: a scratch folder of its own as the working
/// folder, drivers opened on plot files there, and what they wrote read back.
struct DriverTest : ::testing::Test {
    fs::path dir;
    std::vector<int> handles;
    void SetUp() override
    {
        dir = testsupport::fresh_test_dir(TEST_SCRATCH_DIR);
        ASSERT_EQ(chdir(dir.c_str()), 0);
    }
    /// Opens NAME as a plot file and device CODE of driver E on it: option 1
    /// is the file's handle, OPTS are the options after it, W1 request word 1.
    Feed open_device(Entry e, int code, const std::string& name, std::vector<int> opts = {}, int w1 = 0)
    {
        const int h = open_plot(name);
        EXPECT_GT(h, 2);
        handles.push_back(h);
        opts.insert(opts.begin(), h);
        Feed f(e);
        f.open(code, opts, w1);
        return f;
    }
    /// Ends the drawing (the final clear unless CLEAR is false, then the
    /// release), closes every plot file opened and returns NAME's text.
    std::string finish(Feed& f, const std::string& name, bool clear = true)
    {
        if (clear) f.clear(255);
        f.entry(3);
        for (int h : handles) (void)frame::plotfile_close(h);
        handles.clear();
        return testsupport::read_file(name);
    }
};

}  // namespace drvtest
