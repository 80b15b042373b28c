// RWFMZVF: the motion transfer functions of one body from the current results
// interface file, in SI units, global axes and at the global origin.
#include "hydro/rwfmzvf.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "frame/files.hpp"
#include "frame/numutil.hpp"
#include "hydro/wamit.hpp"
#include "hydro/zvf.hpp"
#include "ifile/ifile.hpp"

namespace hydro {

namespace {

using cfloat = std::complex<float>;
constexpr int NBUF = 36;

int nint(float x) { return static_cast<int>(std::lround(x)); }

std::string num(int n, bool at_end = true) { return zvf_num(n, at_end); }
std::string type_tail(std::string_view type) { return zvf_type_tail(type); }

using Mat3 = std::array<std::array<float, 3>, 3>;
using Vec3 = std::array<cfloat, 3>;

Vec3 rotate(const Mat3& r, const Vec3& v) {
    Vec3 out{};
    for (int i = 0; i < 3; ++i)
        out[static_cast<std::size_t>(i)] = r[static_cast<std::size_t>(i)][0] * v[0] +
                                           r[static_cast<std::size_t>(i)][1] * v[1] +
                                           r[static_cast<std::size_t>(i)][2] * v[2];
    return out;
}

}  // namespace

void zvf_text(std::string& txt, int& ltxt, int& ierr) {
    txt.assign(132, ' ');
    ltxt = 4;
    std::array<std::string, 3> lines;
    for (auto& l : lines) l.assign(80, ' ');
    std::string tname(80, ' ');
    int ntitl = 0, nl = 0;
    const std::array<int, 3> ref{1, 0, 0};
    ifile::GTXT73("TEXT", ref, 1, tname, ntitl, 3, lines, nl, ierr);
    if (ierr < 0) return;
    ierr = 0;
    std::string joined;
    for (int i = 0; i < std::min(nl, 3); ++i) {
        const std::string& l = lines[static_cast<std::size_t>(i)];
        const int len = frame::LENTXT(l);
        if (i > 0) joined += ' ';
        if (static_cast<int>(joined.size()) + len <= 69) {
            joined += l.substr(0, static_cast<std::size_t>(len));
        } else {
            joined += l.substr(0, static_cast<std::size_t>(std::max(0, 71 - static_cast<int>(joined.size()))));
            break;
        }
    }
    if (joined.size() > 72) joined.resize(72);
    txt.replace(0, joined.size(), joined);
    ltxt = std::clamp(frame::LENTXT(txt), 4, 72);
}

void RWFMZVF(plat::Array3<cfloat>& wfm, plat::Array1<float>& fre, plat::Array1<float>& dir, int ibody, int nfmax,
             int ndmax, int& nfre, int& ndir, float& depth, int& ltxt, std::string& txt,
             std::array<std::string, 4>& msg, int& ierr) {
    // 1. Clear.
    ZvfLines out{"RWFMZVF", msg};
    for (auto& l : msg) l.assign(80, ' ');
    txt.assign(132, ' ');
    ltxt = 4;
    ierr = 0;
    if (nfmax < 1 || ndmax < 1 || wfm.extent(1) < 6 || wfm.extent(2) < nfmax || wfm.extent(3) < ndmax ||
        fre.extent(1) < nfmax || dir.extent(1) < ndmax) {
        ierr = 116;
        out.reading(".", {"The arrays for the transfer functions are smaller than their limits.",
                          "Error flag: " + num(116)});
        return;
    }
    wfm.fill(cfloat(0.0f, 0.0f));
    fre.fill(0.0f);
    dir.fill(0.0f);

    // 2. Units.
    float fl = 1.0f, fm = 1.0f;
    std::array<std::string, 2> untxt;
    int e = 0;
    gwunit(fl, fm, untxt, e, 60);
    gwumsg(e, untxt, msg, 80);
    ierr = 0;
    const std::array<float, 6> factor{1.0f, 1.0f, 1.0f, 1.0f / fl, 1.0f / fl, 1.0f / fl};

    // 3. Water depth.
    std::vector<float> buf(NBUF);
    {
        int nrec = 0, nref = 0;
        std::array<int, 3> ext{};
        ifile::GNRC73("WGLOBDEF", nrec, ext, nref, e);
        const auto globdef_lines = [&](int nw, int flag) {
            out.reading(type_tail("WGLOBDEF"), {"Reading global hydrodynamic data.",
                                                "Number of values found on record : " + num(nw),
                                                "Zorva error flag                 : " + num(flag)});
        };
        if (nrec < 1) {
            ierr = 1;
            globdef_lines(nrec, 1);
            return;
        }
        depth = 0.0f;
        ifile::REWD73("WGLOBDEF", 0, e);
        std::string name = "WGLOBDEF";
        int nw = 0, nwmax = NBUF;
        ifile::GREC73(name, nw, buf, nwmax, e);
        if (e < 0) {
            ierr = e;
            globdef_lines(nw, e);
            return;
        }
        const int kind = nw >= 4 ? nint(buf[3]) : -1;
        if (kind == 0) depth = INFINITE_DEPTH;
        else if (kind == 1 && nw >= 5) depth = buf[4] * fl;
    }

    // 4-5. Reference lists, headings ascending.
    ZvfRefs refs;
    ierr = zvf_references(nfmax, ndmax, out, nfre, ndir, refs);
    if (ierr != 0) return;
    const int nh = refs.nh, nf = refs.nf;

    // 6-7. The body and its transformation.
    ZvfBody body;
    ierr = zvf_body(ibody, fl, out, body);
    if (ierr != 0) return;

    // 8. The motion records.
    int nrec = 0, nref = 0;
    std::array<int, 3> ext{};
    ifile::GNRC73("W1MOTION", nrec, ext, nref, e);
    if (e != 0) {
        ierr = e;
        out.checking(type_tail("W1MOTION"), {"Rigid body motion. Data type empty, not found or contains error.",
                                             "Number of data type records: " + num(nrec),
                                             "Zorva error flag           : " + num(e)});
        return;
    }

    // 9. Each heading, its frequencies ascending.
    bool real_only = false;
    std::vector<int> rc;
    for (int k = 1; k <= nh; ++k) {
        ierr = zvf_heading(refs, k, nfmax, out, rc);
        if (ierr != 0) return;
        for (int i = 1; i <= nf; ++i) {
            const int rcase = rc[static_cast<std::size_t>(i - 1)];
            const std::array<int, 3> ref{body.ref, rcase, 0};
            int nw = 0;
            ifile::GRES73("W1MOTION", nw, ref, 2, buf, NBUF, e);
            if (e != 0 || nw < 4) {
                // An unreadable or missing record: its motions are unknown.
                ierr = e < 0 ? e : 114;
                out.reading(type_tail("W1MOTION"), {"Wave forces for sorted frequency no.: " + num(i),
                                                    "Internal result case reference no.  : " + num(rcase),
                                                    "Zorva error flag                    : " + num(e)});
                return;
            }
            const int cflag = nint(buf[3]);
            if (cflag == 0) {
                real_only = true;
                continue;
            }
            if (cflag != 1) continue;
            if (nw < 16) {
                ierr = 114;
                out.reading(type_tail("W1MOTION"), {"Wave forces for sorted frequency no.: " + num(i),
                                                    "Internal result case reference no.  : " + num(rcase),
                                                    "Number of values found on record    : " + num(nw)});
                return;
            }
            std::array<cfloat, 6> v{};
            for (int c = 1; c <= 6; ++c)
                v[static_cast<std::size_t>(c - 1)] =
                    cfloat(buf[static_cast<std::size_t>(2 + 2 * c)], buf[static_cast<std::size_t>(3 + 2 * c)]) *
                    factor[static_cast<std::size_t>(c - 1)];
            // Rotations turn with the axes; translations too, and the global
            // origin moves by the rigid-body lever arm: u - theta x p.
            const auto& o = body.origin;
            const Vec3 th = rotate(body.rot, {v[3], v[4], v[5]});
            const Vec3 ub = rotate(body.rot, {v[0], v[1], v[2]});
            const Vec3 u{ub[0] - (th[1] * o[2] - th[2] * o[1]), ub[1] - (th[2] * o[0] - th[0] * o[2]),
                         ub[2] - (th[0] * o[1] - th[1] * o[0])};
            for (int c = 0; c < 3; ++c) {
                wfm(c + 1, i, k) = u[static_cast<std::size_t>(c)];
                wfm(c + 4, i, k) = th[static_cast<std::size_t>(c)];
            }
        }
    }

    // 10. Directions and frequencies ascending.
    for (int k = 1; k <= nh; ++k)
        dir(k) = refs.hvals[static_cast<std::size_t>(refs.p[static_cast<std::size_t>(k - 1)] - 1)];
    for (int i = 1; i <= nf; ++i) fre(i) = refs.fsorted[static_cast<std::size_t>(i - 1)];
    nfre = nf;
    ndir = nh;

    // 11. The identification text.
    zvf_text(txt, ltxt, e);
    if (e < 0) {
        ierr = e;
        out.reading(".", {"Reading text record. Zorva error flag: " + num(e)});
        return;
    }

    // 12. Real values only.
    if (real_only) {
        ierr = 112;
        msg[0] = zvf_line("Reading Zorva Hydrodynamic Results File in RWFMZVF" + type_tail("W1MOTION"));
        msg[1] = zvf_line("Complex components of the wave motions are not contained on the ZVF file.");
        msg[2] = zvf_line("Error flag: " + num(112));
        return;
    }
    ierr = 0;
}

}  // namespace hydro
