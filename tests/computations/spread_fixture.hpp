// Mooring systems for the computation tests: lines whose characteristic
// table the look-ups reproduce exactly (the horizontal tension is quadratic
// in the distance, and both look-ups interpolate through three points), and
// the symmetric spread of identical radial lines whose stiffness has a
// closed form.  A line-mode dialogue runs in the test's own directory.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "frame/dvkerr.hpp"
#include "platform/fmath.hpp"
#include "files/ltssav.hpp"
#include "model/moorsys.hpp"
#include "model/run.hpp"
#include "model/syssta.hpp"
#include "model/thrdat.hpp"
#include "tests/support/scratch_dialogue.hpp"

namespace spread {

using model::MOORSYS;

// Horizontal tension of every table, its slope, and the other columns; the
// tables of lines added while SCALE is set are that many times stronger.
inline double g_scale = 1.0;
inline double th(double x) { return g_scale * (1000.0 + x * x / 100.0); }
inline double dth(double x) { return g_scale * x / 50.0; }
inline constexpr double kVert = 0.5;  // vertical / horizontal tension
inline double tension(double x) { return th(x) * std::sqrt(1.0 + kVert * kVert); }
inline constexpr int kPoints = 37;    // distances 100, 125, ... 1000 m
inline double table_x(int i) { return 100.0 + 25.0 * (i - 1); }

struct Line {
    int il;
    float px, py;  // fairlead, vessel axes
    float ax, ay;  // anchor, global
    int intact = 1;
    int iwirun = 0;
    float xwinch = 0.0f;
};

inline void clear() {
    model::reset();
    frame::ERRCLR();
    g_scale = 1.0;
}

// Line L with characteristic L: fairlead 10 m deep, anchor 200 m deep.
inline void add(const Line& l) {
    const int k = ++model::MOORDIM.nlin();
    MOORSYS.iline(k) = l.il;
    MOORSYS.lichar(l.il) = l.il;
    MOORSYS.intact(l.il) = l.intact;
    MOORSYS.iwirun(l.il) = l.iwirun;
    MOORSYS.tpx1(l.il) = l.px;
    MOORSYS.tpx2(l.il) = l.py;
    MOORSYS.x1ganc(l.il) = l.ax;
    MOORSYS.x2ganc(l.il) = l.ay;
    MOORSYS.xwinch(l.il) = l.xwinch;
    MOORSYS.brklin(l.il) = 3.0e6f;
    const int ic = l.il;
    MOORSYS.linpty(ic) = 1;
    MOORSYS.npocha(ic) = kPoints;
    MOORSYS.nvl(ic) = 1;
    MOORSYS.tpx3(ic) = 10.0f;
    MOORSYS.x3ganc(ic) = 200.0f;
    MOORSYS.zllc(1, ic) = 190.0f;
    for (int i = 1; i <= kPoints; ++i) {
        const double x = table_x(i);
        MOORSYS.xllc(i, 1, l.il) = static_cast<float>(x);
        MOORSYS.txlc(i, 1, l.il) = static_cast<float>(th(x));
        MOORSYS.tylc(i, 1, l.il) = 0.0f;
        MOORSYS.tzlc(i, 1, l.il) = static_cast<float>(kVert * th(x));
        MOORSYS.tenslc(i, 1, l.il) = static_cast<float>(tension(x));
        MOORSYS.susplc(i, 1, l.il) = static_cast<float>(x + 100.0);
        MOORSYS.tenalc(i, 1, l.il) = static_cast<float>(0.9 * tension(x));
    }
    model::MOORDIM.ncha() = std::max(model::MOORDIM.ncha(), ic);
    model::MOOPTR();
    model::SYSSTA(model::SS_MOORING) = 1;
}

// N identical radial lines, numbered 1..N: fairleads at radius R around
// the vessel origin, anchors X further out, the first line along the vessel
// heading HEAD (vessel at the global origin).
inline void radial(int n, float r, float x, float head = 0.0f) {
    for (int k = 0; k < n; ++k) {
        const double a = plat::fm::two_pi * k / n;
        const double g = a + head;
        add({k + 1, static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a)),
             static_cast<float>((r + x) * std::cos(g)), static_cast<float>((r + x) * std::sin(g))});
    }
}

// A thruster of type ITYPE (1 azimuth, 2 fixed) at (X, Y).
inline void thruster(int itype, float x, float y, float thrust, float dir, float fmax, int idp = 1) {
    auto& t = model::THRDAT;
    const int k = ++t.nthr;
    t.ithrty(k) = itype;
    t.ttpx1(k) = x;
    t.ttpx2(k) = y;
    t.tforce(k) = thrust;
    t.tdir(k) = dir;
    t.ftmax(k) = fmax;
    t.ithrdp(k) = idp;
    model::SYSSTA(model::SS_THRUSTERS) = 1;
}

// Writes and runs a gfortran program in DIR/oracle that reads the float32
// values V (stream file "vals.bin", read into v(1:n)) and writes with BODY;
// returns the file NAME it wrote, "" without gfortran.
inline std::string gfortran(const std::filesystem::path& dir, const std::vector<float>& v, const std::string& body,
                            const std::string& name) {
    const std::string fc = GFORTRAN_EXECUTABLE;
    if (fc.empty() || fc.find("NOTFOUND") != std::string::npos || !std::filesystem::exists(fc)) return {};
    const auto ora = dir / "oracle";
    std::filesystem::create_directories(ora);
    {
        std::ofstream b(ora / "vals.bin", std::ios::binary);
        b.write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size() * sizeof(float)));
        std::ofstream src(ora / "o.f90");
        src << "program o\n  implicit none\n  integer :: n, i, k\n  real :: v(" << std::max<std::size_t>(v.size(), 1)
            << ")\n  n = " << v.size() << "\n"
            << "  open(10, file='vals.bin', access='stream', form='unformatted')\n  read(10) v(1:n)\n  close(10)\n"
            << body << "end program o\n";
    }
    const std::string q = "'";
    const std::string cmd = "cd " + q + ora.string() + q + " && " + q + fc + q +
                            " -O0 -o o o.f90 2>compile.log && ./o >stdout.txt";
    if (std::system(cmd.c_str()) != 0) return "<gfortran failed>";
    return testsupport::read_file(ora / name);
}

}  // namespace spread
