// The motion transfer-function import (RWFMTRA): WAMIT tables brought to the
// program's direction convention and signs and completed to the full circle.
#include "hydro/rwfmtra.hpp"

#include <algorithm>
#include <array>

#include "dialogue/ask.hpp"
#include "dialogue/vornpar.hpp"
#include "frame/dvkerr.hpp"
#include "frame/files.hpp"
#include "frame/geom.hpp"
#include "frame/numutil.hpp"
#include "hydro/rwfmkvt.hpp"
#include "hydro/rwfmzvf.hpp"
#include "hydro/symmetry.hpp"
#include "hydro/wamit.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "platform/ftext.hpp"

namespace hydro {
namespace fio = plat::fio;

namespace {
// Brings a table of motion transfer functions from one of three file kinds into the program's
// directions and signs, then hands it to WFMSYM. Interface files and WAMIT tables are each read
// twice, first for the counts and then into work(6, nfre, ndir + 1), and meet in common. The KVETO
// route fills values(nfre, ndir, 6) directly and turns its own directions. A failed step sets
// status and returns early, so the turning steps can rely on at least one frequency and one
// direction.
constexpr float PI = plat::fm::pi_f;
constexpr float HALFPI = plat::fm::half_pi_f;
constexpr float TWOPI = plat::fm::two_pi_f;
constexpr int PARUNIT = 50;

void error(int number, std::string_view line, int msgunit) {
    frame::DVKERR("RWFMTRA", number, line.substr(0, std::min<std::size_t>(line.size(), 80)), 1, msgunit);
}

// Common processing of a working table work(6, nfre, ndir + 1) over the
// directions dw (radians): identification shown, symmetry code from the last
// direction, the program's direction convention and signs, completion.
void common(plat::Array3<std::complex<float>>& work, plat::Array1<float>& dw, int nfre, int ndir,
            const std::string& idtext, plat::Array3<std::complex<float>>& values, plat::Array1<float>& fre,
            plat::Array1<float>& dir, int& isympr, int msgunit, int& status) {
    {
        std::string t(idtext);
        while (!t.empty() && t.back() == ' ') t.pop_back();
        dialogue::wr(1, 1, {t});
        if (dialogue::pause() < 0) {
            status = -1;
            return;
        }
    }
    // The last direction, taken as the largest, tells the symmetry: 180 degrees gives code 1, 90
    // gives 2, 360 gives 0.
    const float d = dw(ndir);
    if (frame::EQTOL(d, PI)) {
        isympr = 1;
    } else if (frame::EQTOL(d, HALFPI)) {
        isympr = 2;
    } else if (frame::EQTOL(d, TWOPI)) {
        isympr = 0;
    } else if (ndir >= 2 && d > PI && d < TWOPI) {
        // The spare column closes the circle: 12 directions from 0 to 330 degrees become 13, the
        // last at 360 with the values of the first. work and dw must therefore arrive with room
        // for ndir + 1 directions.
        for (int f = 1; f <= nfre; ++f)
            for (int j = 1; j <= 6; ++j) work(j, f, ndir + 1) = work(j, f, 1);
        dw(ndir + 1) = TWOPI;
        ++ndir;
        isympr = 0;
    } else {
        std::string line(80, ' ');
        (void)fio::write_str(line, "*", "Largest direction angle of transfer functions is", d);  // list-directed
        error(2, line, msgunit);
        status = 1;
        return;
    }
    values.allocate(nfre, ndir, 6);
    dir.allocate(ndir);
    if (isympr == 0) {
        // The sense of rotation is reversed: 90 degrees becomes 270, and 0 and 360 swap places.
        // Whichever end ANG2PI returns for those two, the next lines set the first to 360 and the
        // last to 0, so that they stay apart in the sort.
        for (int i = 1; i <= ndir; ++i) dir(i) = frame::ANG2PI(TWOPI - dw(i));
        if (frame::EQTOL(dir(1), 0.0f)) dir(1) = TWOPI;
        if (frame::EQTOL(dir(ndir), TWOPI)) dir(ndir) = 0.0f;
        plat::Array1<int> index(ndir);
        SORTIX(dir, index);
        plat::Array1<float> sorted(ndir);
        // The values below are fetched through the same index as the directions, so each column
        // stays with its direction.
        for (int k = 1; k <= ndir; ++k) sorted(k) = dir(index(k));
        dir = std::move(sorted);
        for (int j = 1; j <= 6; ++j) {
            const float s = (j == 1 || j == 4) ? -1.0f : 1.0f;
            for (int k = 1; k <= ndir; ++k)
                for (int f = 1; f <= nfre; ++f) values(f, k, j) = s * work(j, f, index(k));
        }
    } else {
        // The directions are kept here, so the reversal is made by mirroring about the x axis,
        // which changes the sign of freedoms 2, 4 and 6. Combined with the full-circle signs (1
        // and 4 negative) this leaves 1, 2 and 6 negative, because freedom 4 changes sign twice.
        for (int j = 1; j <= 6; ++j) {
            const float s = (j == 1 || j == 2 || j == 6) ? -1.0f : 1.0f;
            for (int k = 1; k <= ndir; ++k)
                for (int f = 1; f <= nfre; ++f) values(f, k, j) = s * work(j, f, k);
        }
        for (int k = 1; k <= ndir; ++k) dir(k) = dw(k);
    }
    WFMSYM(values, dir, fre, isympr);
}

// Kind 2: the body number asked, a probe for the table's size, the read.
// Returns 0, or the reader's status (its message lines written on MSGUNIT).
[[nodiscard]] int read_interface_file(plat::Array3<std::complex<float>>& work, plat::Array1<float>& fre, plat::Array1<float>& dw,
                        int& nfre, int& ndir, std::string& idtext, float& watdep, int msgunit, int& status) {
    int ibody = 1;
    dialogue::VORNSET(dialogue::vp::NWCK, 2);
    (void)dialogue::ask("Body number", 1.0f, 10.0f, ibody);  // an abandoned answer keeps body 1
    dialogue::VORNSET(dialogue::vp::NWCK, 5);
    std::array<std::string, 4> msg;
    int ltxt = 0;
    float depth = watdep;
    {
        // One-element arrays are enough for this call, which is made for the counts. Its status is
        // dropped afterwards: nfre and ndir decide whether there is a table to read.
        plat::Array3<std::complex<float>> w1(6, 1, 1);
        plat::Array1<float> f1(1), d1(1);
        RWFMZVF(w1, f1, d1, ibody, 1, 1, nfre, ndir, depth, ltxt, idtext, msg, status);
    }
    status = 0;
    if (nfre < 1 || ndir < 1) {
        for (const std::string& l : msg)
            if (!plat::trim(l).empty()) fio::write(msgunit, "*", plat::trim(l));
        fio::write(msgunit, "(5X,A)", "Interface file NOT read: no frequency or no direction found");
        status = -1;
        return status;
    }
    work.allocate(6, nfre, ndir + 1);
    fre.allocate(nfre);
    dw.allocate(ndir + 1);
    RWFMZVF(work, fre, dw, ibody, nfre, ndir + 1, nfre, ndir, depth, ltxt, idtext, msg, status);
    watdep = depth;
    if (status != 0) {
        for (const std::string& l : msg) fio::write(msgunit, "*", plat::trim(l));
        (void)dialogue::pause();  // the failure is the reader's status
        return status;
    }
    return 0;
}

// Kind 1: the KVETO table, rotations made per unit wave amplitude with the
// wave number, and the directions and signs of its symmetry code brought to
// the program's convention.
void kveto(plat::Array3<std::complex<float>>& values, plat::Array1<float>& fre, plat::Array1<float>& dir,
           std::string& idtext, int& isympr, float& watdep, int iunit, int msgunit, int& status) {
    RWFMKVT(values, fre, dir, watdep, idtext, isympr, iunit, msgunit, status);
    if (status < 0) return;
    const int ndir = static_cast<int>(dir.extent(1)), nfre = static_cast<int>(fre.extent(1));
    if (ndir < 1 || nfre < 1) {
        error(3, "Wave-to-motion transfer function: no direction or no frequency given.", msgunit);
        status = -1;
        return;
    }
    if (!frame::EQTOL(dir(1), 0.0f)) {
        error(3, "Wave-to-motion transfer function: First direction must be 0.", msgunit);
        status = -1;
        return;
    }
    for (int i = 1; i <= nfre; ++i) {
        // At zero frequency the wave number is 0 and would wipe out the rotations, so they stay as
        // read.
        if (fre(i) == 0.0f) continue;
        int e = 0;
        const float k = frame::WAVN(fre(i), plat::fm::gravity_f, watdep, e);
        if (e != 0) {
            error(7, "Wave number not found for a frequency of the transfer functions", msgunit);
            status = -1;
            return;
        }
        for (int d = 4; d <= 6; ++d)
            for (int j = 1; j <= ndir; ++j) values(i, j, d) *= k;
    }
    // Directions turned, sorted, and the values with them (SIGNS per freedom).
    const auto reorder = [&](const std::array<float, 6>& signs) {
        // index refers to the old positions in dir and values, so the result is built in new
        // arrays and moved in when complete.
        plat::Array1<int> index(ndir);
        SORTIX(dir, index);
        plat::Array1<float> d2(ndir);
        plat::Array3<std::complex<float>> v2(nfre, ndir, 6);
        for (int k = 1; k <= ndir; ++k) {
            d2(k) = dir(index(k));
            for (int j = 1; j <= 6; ++j)
                for (int f = 1; f <= nfre; ++f) v2(f, k, j) = signs[static_cast<std::size_t>(j - 1)] * values(f, index(k), j);
        }
        dir = std::move(d2);
        values = std::move(v2);
    };
    if (isympr == 0) {
        if (!frame::EQTOL(dir(ndir), TWOPI)) {
            error(4, "Wave-to-motion transfer function: Last direction must be 360.", msgunit);
            status = -1;
            return;
        }
        bool has_pi = false;
        // The column at 180 degrees becomes the new 0 below and also supplies the new 360, so the
        // circle cannot be closed without it.
        for (int i = 1; i <= ndir; ++i) has_pi = has_pi || frame::EQTOL(dir(i), PI);
        if (!has_pi) {
            error(5, "Wave-to-motion transfer function: Direction 180 deg is missing.", msgunit);
            status = -1;
            return;
        }
        // Turning by 180 degrees takes 0, 90, 180, 270, 360 to 180, 270, 0, 90, 180.
        for (int i = 1; i <= ndir; ++i) {
            dir(i) = frame::ANG2PI(dir(i) + PI);
            if (frame::EQTOL(dir(i), TWOPI)) dir(i) = 0.0f;
        }
        int a = 0, b = 0;
        for (int i = 1; i <= ndir; ++i) {
            if (a == 0 && frame::EQTOL(dir(i), PI)) a = i;
            if (b == 0 && frame::EQTOL(dir(i), 0.0f)) b = i;
        }
        // The old 0 and 360 now both stand at 180. The first of them, a, becomes the new 360 with
        // the values of b, the new 0, and the sorted list again runs 0, 90, 180, 270, 360. Both
        // indices are found because directions 0 and 180 were checked above.
        dir(a) = TWOPI;
        for (int f = 1; f <= nfre; ++f)
            for (int j = 1; j <= 6; ++j) values(f, a, j) = values(f, b, j);
        reorder({1, 1, 1, 1, 1, 1});
    } else if (isympr == 1) {
        for (int i = 1; i <= ndir; ++i) {
            // A turn by 180 degrees followed by mirroring about the x axis gives 180 minus the
            // direction: 0, 60, 180 become 180, 120, 0, still on the half circle. The mirroring is
            // why freedoms 2, 4 and 6 change sign in reorder.
            dir(i) = frame::ANG2PI(PI - dir(i));
            if (frame::EQTOL(dir(i), TWOPI)) dir(i) = 0.0f;
        }
        reorder({1, -1, 1, -1, 1, -1});
    } else if (isympr == 2) {
        // With two planes of symmetry, a wave from the opposite side gives the same motion turned
        // by 180 degrees. The directions can therefore stay between 0 and 90, and only the
        // freedoms along and about x and y (1, 2, 4, 5) change sign.
        for (const int j : {1, 2, 4, 5})
            for (int k = 1; k <= ndir; ++k)
                for (int f = 1; f <= nfre; ++f) values(f, k, j) = -values(f, k, j);
    }
    WFMSYM(values, dir, fre, isympr);
}
}  // namespace

// Names the run log after the table's stem. The part after the last slash is cut at its first dot,
// so runs.v2/tanker.4 gives runs.v2/tanker.out; a name without a dot, data/tanker, gives data/out.
std::string wamit_out_name(std::string_view fname) {
    std::string name(fname);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    std::replace(name.begin(), name.end(), '\\', '/');
    const std::size_t slash = name.rfind('/');
    const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = name.find('.', base);
    if (dot == std::string::npos) return name.substr(0, base) + "out";
    return name.substr(0, dot + 1) + "out";
}

void RWFMTRA(std::string_view fname, int kind, plat::Array3<std::complex<float>>& values, plat::Array1<float>& fre,
             plat::Array1<float>& dir, std::string& idtext, int& isympr, float& watdep, int iunit, int msgunit,
             int& status) {
    status = 0;
    frame::SETTOL(1.0e-5f);
    values.deallocate();
    dir.deallocate();
    fre.deallocate();
    int ititle = 0, nfre = 0, ndir = 0, iordf = 1, iordd = 1;
    plat::Array3<std::complex<float>> work;
    plat::Array1<float> dw;
    // Kind 2 a results interface file, kind 3 WAMIT output; any other name is
    // a KVETO file (kind 1).
    if (kind != 2 && kind != 3) return kveto(values, fre, dir, idtext, isympr, watdep, iunit, msgunit, status);
    if (kind == 2) {
        if (read_interface_file(work, fre, dw, nfre, ndir, idtext, watdep, msgunit, status) != 0) return;
        return common(work, dw, nfre, ndir, idtext, values, fre, dir, isympr, msgunit, status);
    }

    // Run log: gravity, length scale, depth, density.
    const std::string outname = wamit_out_name(fname);
    int ios = 0;
    frame::FILOPN(PARUNIT, "", outname, "", "READ", "FORMATTED", ios);
    if (ios != 0) {
        std::string f(fname);
        while (!f.empty() && f.back() == ' ') f.pop_back();
        error(6, "Could not open Wamit file " + f, msgunit);
        status = -1;
        return;
    }
    float grav = 0.0f, lscale = 1.0f, depth = 0.0f, rho = 0.0f;
    bool have_depth = false;
    {
        // A depth still at -1 after WAMPAR counts as not given, and watdep then becomes
        // INFINITE_DEPTH once the table has been read.
        float d0 = -1.0f;
        depth = d0;
        WAMPAR(PARUNIT, grav, lscale, depth, rho, msgunit, status);
        have_depth = depth != d0;
    }
    (void)fio::close(PARUNIT);  // read only: nothing is lost by a failed close
    // Tested only after the close, so that a failure in WAMPAR does not leave PARUNIT open.
    if (status < 0) return;
    // The gravity plays no part in the transfer functions: one of other
    // units is noted in one line, without a pause, so that the next answer
    // is still read by the question it was given for.
    if (grav > 9.9f || grav < 9.7f)
        fio::write(msgunit, "(1X,A,F13.3,3A)", "Note: gravitational acceleration", grav, " in file ", outname,
                   ", not in SI units");
    // The negated test refuses NaN as well as zero and negative scales.
    if (!(lscale > 0.0f)) {
        fio::write(msgunit, "(5X,A)", "WAMIT file NOT read: the length scale is not positive");
        status = -1;
        return;
    }

    // Scan, allocate, read.
    RWFMWAM(iunit, msgunit, 1, lscale, ititle, nfre, ndir, iordf, iordd, fre, dw, work, idtext, status);
    if (status != 0) {
        (void)dialogue::pause();
        return;
    }
    if (nfre < 1 || ndir < 1) {
        fio::write(msgunit, "(5X,A)", "WAMIT file NOT read: no frequency or no direction in the table");
        status = -1;
        return;
    }
    work.allocate(6, nfre, ndir + 1);
    dw.allocate(ndir + 1);
    fre.allocate(nfre);
    // The read is told the room in the arrays, one direction more than the scan found. A separate
    // variable keeps ndir at the scanned count, by which common finds the last direction.
    int nd1 = ndir + 1;
    RWFMWAM(iunit, msgunit, 2, lscale, ititle, nfre, nd1, iordf, iordd, fre, dw, work, idtext, status);
    if (status != 0) {
        (void)dialogue::pause();
        return;
    }
    watdep = have_depth ? depth : INFINITE_DEPTH;
    common(work, dw, nfre, ndir, idtext, values, fre, dir, isympr, msgunit, status);
}

}  // namespace hydro
