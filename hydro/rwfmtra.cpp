// The motion transfer-function import (RWFMTRA): WAMIT tables brought to the
// program's direction convention and signs and completed to the full circle.
#include "hydro/rwfmtra.hpp"

#include <algorithm>

#include "dialogue/ask.hpp"
#include "frame/dvkerr.hpp"
#include "frame/geom.hpp"
#include "frame/numutil.hpp"
#include "hydro/symmetry.hpp"
#include "hydro/wamit.hpp"
#include "platform/fio.hpp"

namespace hydro {
namespace fio = plat::fio;

namespace {
constexpr float PI = 3.1415927f;
constexpr float HALFPI = 1.5707964f;
constexpr float TWOPI = 6.2831855f;
constexpr int PARUNIT = 50;

void error(int number, std::string_view line, int msgunit) {
    frame::DVKERR("RWFMTRA", number, line.substr(0, std::min<std::size_t>(line.size(), 80)), 1, msgunit);
}
}  // namespace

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
    if (kind != 3) {
        fio::write(msgunit, "(1X,A)", "Motion transfer functions of this file kind are not in this build");
        status = -1;
        return;
    }

    // Run log: gravity, length scale, depth, density.
    const std::string outname = wamit_out_name(fname);
    if (fio::open({.unit = PARUNIT, .file = outname, .status = "OLD", .action = "READ"}) != 0) {
        std::string f(fname);
        while (!f.empty() && f.back() == ' ') f.pop_back();
        error(6, "Could not open Wamit file " + f, msgunit);
        status = -1;
        return;
    }
    float grav = 0.0f, lscale = 1.0f, depth = 0.0f, rho = 0.0f;
    bool have_depth = false;
    {
        float d0 = -1.0f;
        depth = d0;
        WAMPAR(PARUNIT, grav, lscale, depth, rho, msgunit, status);
        have_depth = depth != d0;
    }
    (void)fio::close(PARUNIT);  // read only: nothing is lost by a failed close
    if (status < 0) return;
    if (grav > 9.9f || grav < 9.7f) {
        const std::string l1 = fio::format("(A,F13.3,A)", " Value of ", grav,
                                           " was found for the gravitational acceleration ");
        std::string l2 = "in file " + outname + " Not SI unit";
        if (l2.size() > 79) l2.resize(79);
        const std::string lines[] = {l1, l2};
        frame::DVKERR("RWFMTRA", 6, lines, 3, msgunit);
        if (dialogue::pause() < 0) {
            status = -1;
            return;
        }
    }
    if (!(lscale > 0.0f)) {
        fio::write(msgunit, "(5X,A)", "WAMIT file NOT read: the length scale is not positive");
        status = -1;
        return;
    }

    // Scan, allocate, read.
    int ititle = 0, nfre = 0, ndir = 0, iordf = 1, iordd = 1;
    plat::Array3<std::complex<float>> work;
    plat::Array1<float> dw;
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
    int nd1 = ndir + 1;
    RWFMWAM(iunit, msgunit, 2, lscale, ititle, nfre, nd1, iordf, iordd, fre, dw, work, idtext, status);
    if (status != 0) {
        (void)dialogue::pause();
        return;
    }
    watdep = have_depth ? depth : INFINITE_DEPTH;

    // Common processing.
    {
        std::string t(idtext);
        while (!t.empty() && t.back() == ' ') t.pop_back();
        dialogue::wr(1, 1, {t});
        if (dialogue::pause() < 0) {
            status = -1;
            return;
        }
    }
    const float d = dw(ndir);
    if (frame::EQTOL(d, PI)) {
        isympr = 1;
    } else if (frame::EQTOL(d, HALFPI)) {
        isympr = 2;
    } else if (frame::EQTOL(d, TWOPI)) {
        isympr = 0;
    } else if (ndir >= 2 && d > PI && d < TWOPI) {
        for (int f = 1; f <= nfre; ++f)
            for (int j = 1; j <= 6; ++j) work(j, f, ndir + 1) = work(j, f, 1);
        dw(ndir + 1) = TWOPI;
        ++ndir;
        isympr = 0;
    } else {
        error(2, fio::format("(A,1X,G15.7)", "Largest direction angle of transfer functions is", d), msgunit);
        status = 1;
        return;
    }
    values.allocate(nfre, ndir, 6);
    dir.allocate(ndir);
    if (isympr == 0) {
        for (int i = 1; i <= ndir; ++i) dir(i) = frame::ANG2PI(TWOPI - dw(i));
        if (frame::EQTOL(dir(1), 0.0f)) dir(1) = TWOPI;
        if (frame::EQTOL(dir(ndir), TWOPI)) dir(ndir) = 0.0f;
        plat::Array1<int> index(ndir);
        SORTIX(dir, index);
        plat::Array1<float> sorted(ndir);
        for (int k = 1; k <= ndir; ++k) sorted(k) = dir(index(k));
        dir = std::move(sorted);
        for (int j = 1; j <= 6; ++j) {
            const float s = (j == 1 || j == 4) ? -1.0f : 1.0f;
            for (int k = 1; k <= ndir; ++k)
                for (int f = 1; f <= nfre; ++f) values(f, k, j) = s * work(j, f, index(k));
        }
    } else {
        for (int j = 1; j <= 6; ++j) {
            const float s = (j == 1 || j == 2 || j == 6) ? -1.0f : 1.0f;
            for (int k = 1; k <= ndir; ++k)
                for (int f = 1; f <= nfre; ++f) values(f, k, j) = s * work(j, f, k);
        }
        for (int k = 1; k <= ndir; ++k) dir(k) = dw(k);
    }
    WFMSYM(values, dir, fre, isympr);
}

}  // namespace hydro
