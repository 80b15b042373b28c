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
#include "hydro/zvf_read.hpp"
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

namespace {

// The limits of the call: 0, or 116 with OUT's lines.
int check_call(const plat::Array3<cfloat>& wfm, const plat::Array1<float>& fre, const plat::Array1<float>& dir,
               int nfmax, int ndmax, ZvfLines& out) {
    if (nfmax < 1 || ndmax < 1 || wfm.extent(1) < 6 || wfm.extent(2) < nfmax || wfm.extent(3) < ndmax ||
        fre.extent(1) < nfmax || dir.extent(1) < ndmax) {
        out.reading(".", {"The arrays for the transfer functions are smaller than their limits.",
                          "Error flag: " + num(116)});
        return 116;
    }
    return 0;
}

// The water depth of the first WGLOBDEF record (file units times FL; 0 when
// the record gives none).  Returns 0, 1 without a record (DEPTH unchanged) or
// the toolkit's negative flag, with OUT's lines.
int water_depth(float fl, std::vector<float>& buf, ZvfLines& out, float& depth) {
    int nw = 0, e = 0;
    if (zvf_globdef(out, buf, nw, e) != 0) return 1;
    depth = 0.0f;
    if (e < 0) {
        zvf_globdef_lines(out, nw, e);
        return e;
    }
    const int kind = nw >= 4 ? nint(buf[3]) : -1;
    if (kind == 0) depth = INFINITE_DEPTH;
    else if (kind == 1 && nw >= 5) depth = buf[4] * fl;
    return 0;
}

// Whether the motion group can be read: 0, or its flag with OUT's lines.
int check_motion_group(ZvfLines& out) {
    int nrec = 0, nref = 0, e = 0;
    std::array<int, 3> ext{};
    ifile::GNRC73("W1MOTION", nrec, ext, nref, e);
    if (e != 0) {
        out.checking(type_tail("W1MOTION"), {"Rigid body motion. Data type empty, not found or contains error.",
                                             "Number of data type records: " + num(nrec),
                                             "Zorva error flag           : " + num(e)});
        return e;
    }
    return 0;
}

// The six motions V of the body (body axes, about its origin) in global axes
// about the global origin.  Rotations turn with the axes; translations too,
// and the global origin moves by the rigid-body lever arm: u - theta x p.
void to_global_origin(const ZvfBody& body, const std::array<cfloat, 6>& v, Vec3& u, Vec3& th) {
    const auto& o = body.origin;
    th = rotate(body.rot, {v[3], v[4], v[5]});
    const Vec3 ub = rotate(body.rot, {v[0], v[1], v[2]});
    u = {ub[0] - (th[1] * o[2] - th[2] * o[1]), ub[1] - (th[2] * o[0] - th[0] * o[2]),
         ub[2] - (th[0] * o[1] - th[1] * o[0])};
}

// The motion records of every heading, frequencies ascending.
struct MotionRead {
    plat::Array3<cfloat>& wfm;
    ZvfLines& out;
    const ZvfRefs& refs;
    const ZvfBody& body;
    std::array<float, 6> factor;
    std::vector<float>& buf;
    bool real_only = false;  // a record without complex components

    // The record of heading K, frequency I (result case RCASE) into WFM.
    int one_case(int k, int i, int rcase) {
        const std::array<int, 3> ref{body.ref, rcase, 0};
        int nw = 0, e = 0;
        ifile::GRES73("W1MOTION", nw, ref, 2, buf, NBUF, e);
        if (e != 0 || nw < 4) {
            // An unreadable or missing record: its motions are unknown.
            out.reading(type_tail("W1MOTION"), {"Wave forces for sorted frequency no.: " + num(i),
                                                "Internal result case reference no.  : " + num(rcase),
                                                "Zorva error flag                    : " + num(e)});
            return e < 0 ? e : 114;
        }
        const int cflag = nint(buf[3]);
        if (cflag == 0) {
            real_only = true;
            return 0;
        }
        if (cflag != 1) return 0;
        if (nw < 16) {
            out.reading(type_tail("W1MOTION"), {"Wave forces for sorted frequency no.: " + num(i),
                                                "Internal result case reference no.  : " + num(rcase),
                                                "Number of values found on record    : " + num(nw)});
            return 114;
        }
        std::array<cfloat, 6> v{};
        for (int c = 1; c <= 6; ++c)
            v[static_cast<std::size_t>(c - 1)] =
                cfloat(buf[static_cast<std::size_t>(2 + 2 * c)], buf[static_cast<std::size_t>(3 + 2 * c)]) *
                factor[static_cast<std::size_t>(c - 1)];
        Vec3 u{}, th{};
        to_global_origin(body, v, u, th);
        for (int c = 0; c < 3; ++c) {
            wfm(c + 1, i, k) = u[static_cast<std::size_t>(c)];
            wfm(c + 4, i, k) = th[static_cast<std::size_t>(c)];
        }
        return 0;
    }

    int all(int nfmax) {
        std::vector<int> rc;
        for (int k = 1; k <= refs.nh; ++k) {
            if (const int e = zvf_heading(refs, k, nfmax, out, rc); e != 0) return e;
            for (int i = 1; i <= refs.nf; ++i)
                if (const int e = one_case(k, i, rc[static_cast<std::size_t>(i - 1)]); e != 0) return e;
        }
        return 0;
    }
};

}  // namespace

void RWFMZVF(plat::Array3<cfloat>& wfm, plat::Array1<float>& fre, plat::Array1<float>& dir, int ibody, int nfmax,
             int ndmax, int& nfre, int& ndir, float& depth, int& ltxt, std::string& txt,
             std::array<std::string, 4>& msg, int& ierr) {
    ZvfLines out{"RWFMZVF", msg};
    for (auto& l : msg) l.assign(80, ' ');
    txt.assign(132, ' ');
    ltxt = 4;
    ierr = 0;
    if ((ierr = check_call(wfm, fre, dir, nfmax, ndmax, out)) != 0) return;
    wfm.fill(cfloat(0.0f, 0.0f));
    fre.fill(0.0f);
    dir.fill(0.0f);

    float fl = 1.0f, fm = 1.0f;
    zvf_units(fl, fm, msg, 60);
    const std::array<float, 6> factor{1.0f, 1.0f, 1.0f, 1.0f / fl, 1.0f / fl, 1.0f / fl};
    std::vector<float> buf(NBUF);
    if ((ierr = water_depth(fl, buf, out, depth)) != 0) return;

    ZvfRefs refs;
    if ((ierr = zvf_references(nfmax, ndmax, out, nfre, ndir, refs)) != 0) return;
    ZvfBody body;
    if ((ierr = zvf_body(ibody, fl, out, body)) != 0) return;
    if ((ierr = check_motion_group(out)) != 0) return;
    MotionRead motions{wfm, out, refs, body, factor, buf};
    if ((ierr = motions.all(nfmax)) != 0) return;

    zvf_store_lists(refs, fre, dir);
    nfre = refs.nf;
    ndir = refs.nh;
    if ((ierr = zvf_read_text(out, txt, ltxt)) != 0) return;

    if (motions.real_only) {
        ierr = 112;
        msg[0] = zvf_line("Reading Zorva Hydrodynamic Results File in RWFMZVF" + type_tail("W1MOTION"));
        msg[1] = zvf_line("Complex components of the wave motions are not contained on the ZVF file.");
        msg[2] = zvf_line("Error flag: " + num(112));
    }
}

}  // namespace hydro
