// The element method on a few dozen generated lines against a recorded file
// of every output bit for bit: a guard that work on the method's speed or on
// the shape of its code changes no result.  The lines have one to three
// segments of chain, wire or fibre rope (linear or tabulated axial
// stiffness), buoys at the segment joints, a part resting on the seabed with
// and without bottom contact (codes 0, 1 and 2), current or none, a vessel
// table of several directions and frequencies, and a wave spectrum on an
// equidistant or uneven grid; both the Rayleigh statistics and the second
// pass for non-Rayleigh peaks run, with each kind of maximum.  Every result
// of every node (standard deviation, significant value, extreme, period) is
// kept as its bit pattern, with the error flag and a hash of what the method
// wrote on its message unit.
//
// A second table takes a few small lines through the steps of the sea-state
// solution at the highest print level, with the wave loads on and off and
// with lumped and consistent masses, and keeps a hash of the printed
// diagnostics and of the bits of the displacement transfer functions, the
// displacement spectra, the velocity statistics, the linearisation
// coefficients and the tension response.
//
// To record the files afresh (only when a result is meant to change):
//   DORVAK_FDLINES_GOLDEN_WRITE=1 ./fdlines_tests --gtest_filter='ElementMethodGolden*'
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dialogue/ask.hpp"
#include "fdlines/fdlines.hpp"
#include "fdlines/sea.hpp"
#include "platform/fio.hpp"
#include "model/run.hpp"
#include "model/syssta.hpp"
#include "tension/freadm.hpp"
#include "tests/support/test_support.hpp"

namespace {

namespace fs = std::filesystem;

const std::string kGolden = std::string(TEST_SOURCE_DIR) + "/data/fdlines_golden.txt";
const std::string kGoldenSteps = std::string(TEST_SOURCE_DIR) + "/data/fdlines_steps_golden.txt";
constexpr float kPi = 3.14159265f;

// A small linear congruential generator: the same cases on every platform.
struct Lcg {
    std::uint64_t s;
    std::uint32_t next() {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(s >> 33);
    }
    float uni(float a, float b) { return a + (b - a) * static_cast<float>(next() % 100000u) / 100000.0f; }
    int pick(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
};

// A 64-bit FNV-1a hash of bytes.
struct Hash {
    std::uint64_t h = 1469598103934665603ULL;
    void bytes(const void* p, std::size_t n) {
        const auto* c = static_cast<const unsigned char*>(p);
        for (std::size_t k = 0; k < n; ++k) {
            h ^= c[k];
            h *= 1099511628211ULL;
        }
    }
    void text(const std::string& s) { bytes(s.data(), s.size()); }
    template <class T>
    void values(const T* p, std::size_t n) {
        bytes(p, n * sizeof(T));
    }
    std::string hex() const {
        std::ostringstream o;
        o << std::hex << h;
        return o.str();
    }
};

std::string hex(float f) {
    std::ostringstream o;
    o << std::hex << std::bit_cast<std::uint32_t>(f);
    return o.str();
}

// ---------------------------------------------------------------------------
// A generated line, its vessel and its sea state, in the form the dynamic
// line tension hands them to FREADM.
struct GenLine {
    int nseg = 0, nel = 0, ibotco = 0;
    std::vector<int> iseg;     // (5, nseg)
    std::vector<float> rseg;   // (29, nseg)
    std::vector<int> ibuo;     // (2, 20)
    std::vector<float> rbuo;   // (17, 20)
    plat::Array2<float> xnod, vcur;
    std::vector<float> tnod;
    std::vector<float> voff;
    float wdir = 0.0f, dur = 10800.0f, watdep = 100.0f, zanc = 100.0f;
    plat::Array3<std::complex<float>> wfm;
    plat::Array1<float> fre, dir;
    std::vector<float> freq, swav;
    int rayleigh = 1, maxkind = 0;
    float quantile = 0.9f;
};

// One segment record: its kind (0 chain, 1 wire, 2 fibre rope) sets the
// ranges of its data.
void make_segment(Lcg& g, GenLine& l, int s, int nel) {
    int* si = &l.iseg[static_cast<std::size_t>(5 * s)];
    float* sr = &l.rseg[static_cast<std::size_t>(29 * s)];
    const int kind = g.pick(3);
    float dia = 0, ea = 0, uwiw = 0, watfac = 0, cdn = 0, cdl = 0, emfact = 1.0f;
    if (kind == 0) {
        dia = g.uni(0.06f, 0.12f);
        ea = g.uni(4.0e8f, 9.0e8f);
        uwiw = g.uni(800.0f, 2500.0f);
        watfac = 0.87f;
        cdn = g.uni(2.0f, 2.6f);
        cdl = g.uni(0.8f, 1.2f);
        emfact = g.pick(2) == 0 ? 1.0f : 2.0f;
    } else if (kind == 1) {
        dia = g.uni(0.05f, 0.1f);
        ea = g.uni(5.0e8f, 1.0e9f);
        uwiw = g.uni(200.0f, 450.0f);
        watfac = 0.82f;
        cdn = 1.2f;
        cdl = 0.008f;
    } else {
        dia = g.uni(0.12f, 0.2f);
        ea = g.uni(1.0e8f, 3.0e8f);
        uwiw = g.uni(20.0f, 80.0f);
        watfac = g.uni(0.2f, 0.3f);
        cdn = 1.4f;
        cdl = g.uni(0.02f, 0.1f);
    }
    const float area = 0.7853982f * dia * dia;
    si[0] = 0;    // ieltyp
    si[1] = nel;  // nel
    si[2] = 0;    // ibuoy
    si[3] = 1;    // nea
    si[4] = 2;    // istrain
    sr[0] = g.uni(100.0f, 800.0f);
    sr[1] = dia;
    sr[2] = ea / (area * emfact);
    sr[3] = emfact;
    sr[4] = uwiw;
    sr[5] = watfac;
    sr[6] = cdn;
    sr[7] = cdl;
    sr[8] = g.uni(5.0e6f, 1.2e7f);
    // A tabulated force-strain curve (stresses over the nominal area, then
    // strains, packed), stiffening with the strain as a fibre rope does.
    if (kind == 2 ? g.pick(3) != 0 : g.pick(6) == 0) {
        const int nea = 2 + g.pick(4);
        si[3] = nea;
        for (int k = 0; k < nea; ++k) {
            const float strain = 0.004f * k * k + 0.01f * k;
            const float force = ea * strain * (1.0f + 0.3f * k);
            sr[9 + k] = force / area;
            sr[9 + nea + k] = strain;
        }
    }
}

GenLine generate(int icase) {
    Lcg g{static_cast<std::uint64_t>(icase) * 104729u + 31u};
    GenLine l;
    l.nseg = 1 + g.pick(3);
    l.iseg.assign(static_cast<std::size_t>(5 * l.nseg), 0);
    l.rseg.assign(static_cast<std::size_t>(29 * l.nseg), 0.0f);
    l.ibuo.assign(2 * 20, 0);
    l.rbuo.assign(17 * 20, 0.0f);
    for (int s = 0; s < l.nseg; ++s) {
        const int nel = 1 + g.pick(s == 0 ? 10 : 7);
        make_segment(g, l, s, nel);
        l.nel += nel;
    }
    // Buoys at the lower ends of the upper segments; their numbers need not
    // be consecutive (the model is sized by the largest).
    for (int s = 1; s < l.nseg; ++s) {
        if (g.pick(3) != 0) continue;
        const int b = 1 + g.pick(4);
        l.iseg[static_cast<std::size_t>(5 * s + 2)] = b;
        const int nfz = 1 + g.pick(4);
        int* bi = &l.ibuo[static_cast<std::size_t>(2 * (b - 1))];
        float* br = &l.rbuo[static_cast<std::size_t>(17 * (b - 1))];
        bi[0] = nfz;
        bi[1] = 1;
        const float bmass = g.uni(2.0e3f, 4.0e4f);
        const float f0 = g.pick(4) == 0 ? g.uni(0.1f, 0.9f) * 9.81f * bmass : -g.uni(2.0e4f, 4.0e5f);
        for (int k = 0; k < nfz; ++k) {
            br[k] = 60.0f * k * k + 10.0f * k;                          // depths
            br[nfz + k] = f0 - (f0 < 0.0f ? 1.0f : -0.1f) * 300.0f * k;  // net downward forces
        }
        br[2 * nfz] = g.uni(0.5f, 1.5f);      // cdh
        br[2 * nfz + 1] = g.uni(0.5f, 1.5f);  // cdv
        br[2 * nfz + 2] = bmass;
        br[2 * nfz + 3] = g.uni(0.0f, 1.0f);  // cmh
        br[2 * nfz + 4] = g.uni(0.0f, 1.0f);  // cmv
    }
    l.ibotco = g.pick(3);

    // The static shape: from the anchor on the seabed, a part resting on the
    // bottom, then a parabola up to the fairlead; turned by an azimuth in the
    // vessel's axes (depths positive downward).
    float total = 0.0f;
    for (int s = 0; s < l.nseg; ++s) total += l.rseg[static_cast<std::size_t>(29 * s)];
    const float depth = g.uni(0.25f, 0.6f) * total;
    const float dfair = g.uni(5.0f, 25.0f);
    const float onbottom = g.pick(4) == 0 ? 0.0f : g.uni(0.05f, 0.5f);
    const float sb = onbottom * total, rise = depth - dfair;
    const float span = std::sqrt(std::max((total - sb) * (total - sb) - rise * rise, 1.0f)) * g.uni(0.85f, 0.99f);
    const float az = g.uni(-kPi, kPi), ca = std::cos(az), sa = std::sin(az);
    const float fx = g.uni(-120.0f, 120.0f), fy = g.uni(-30.0f, 30.0f);
    const float lateral = g.pick(2) == 0 ? 0.0f : g.uni(-8.0f, 8.0f);
    const int nnode = l.nel + 1;
    l.xnod.allocate(3, nnode);
    l.vcur.allocate(3, nnode);
    l.tnod.assign(static_cast<std::size_t>(nnode), 0.0f);
    const float t0 = g.uni(1.0e5f, 1.0e6f), wavg = g.uni(100.0f, 1500.0f);
    const float cur0 = g.pick(2) == 0 ? 0.0f : g.uni(0.2f, 1.5f), cdir = g.uni(-kPi, kPi);
    std::vector<float> along(1, 0.0f);
    for (int s = 0; s < l.nseg; ++s) {
        const int ne = l.iseg[static_cast<std::size_t>(5 * s + 1)];
        const float len = l.rseg[static_cast<std::size_t>(29 * s)];
        for (int e = 0; e < ne; ++e) along.push_back(along.back() + len / static_cast<float>(ne));
    }
    for (int n = 1; n <= nnode; ++n) {
        const float sn = along[static_cast<std::size_t>(n - 1)];
        float x = 0.0f, z = depth, y = 0.0f;
        if (sn > sb) {
            const float t = (sn - sb) / (total - sb);
            x = (sb > 0.0f ? sb * 0.999f : 0.0f) + span * t;
            z = depth - rise * t * t;
            y = lateral * t;
        } else {
            x = sn * 0.999f;
        }
        // From the fairlead at (fx, fy), turned by the azimuth.
        const float dx = x - (sb * 0.999f + span);
        l.xnod(1, n) = fx + ca * dx - sa * y;
        l.xnod(2, n) = fy + sa * dx + ca * y;
        l.xnod(3, n) = z;
        l.tnod[static_cast<std::size_t>(n - 1)] = t0 + wavg * (depth - z);
        const float u = cur0 * (1.0f - 0.5f * z / depth);
        l.vcur(1, n) = u * std::cos(cdir);
        l.vcur(2, n) = u * std::sin(cdir);
        l.vcur(3, n) = 0.0f;
    }
    l.watdep = depth;
    l.zanc = depth;
    l.voff = {g.uni(-5.0f, 5.0f), g.uni(-5.0f, 5.0f), g.pick(3) == 0 ? g.uni(-1.0f, 1.0f) : 0.0f, 0.0f, 0.0f, 0.0f};
    l.wdir = g.uni(-kPi, kPi);
    l.dur = g.uni(3600.0f, 21600.0f);

    // The vessel: surge and sway from the wave direction, heave, roll,
    // pitch and yaw, a low-pass amplitude and a phase lag, on directions of
    // a half or a whole circle.
    const int nvfre = 6 + g.pick(12), nvdir = 1 + g.pick(6);
    const bool whole = g.pick(2) == 0;
    l.fre.allocate(nvfre);
    l.dir.allocate(nvdir);
    for (int f = 1; f <= nvfre; ++f) l.fre(f) = 0.05f + 2.4f * static_cast<float>(f - 1) / static_cast<float>(nvfre - 1);
    for (int d = 1; d <= nvdir; ++d)
        l.dir(d) = nvdir == 1 ? 0.0f
                              : (whole ? 2.0f * kPi * static_cast<float>(d - 1) / static_cast<float>(nvdir)
                                       : kPi * static_cast<float>(d - 1) / static_cast<float>(nvdir - 1));
    l.wfm.allocate(nvfre, nvdir, 6);
    float amp[6], lag[6];
    for (int k = 0; k < 6; ++k) {
        amp[k] = k < 3 ? g.uni(0.2f, 1.2f) : g.uni(0.002f, 0.03f);
        lag[k] = g.uni(-2.0f, 2.0f);
    }
    const float wc = g.uni(0.4f, 0.9f);
    for (int f = 1; f <= nvfre; ++f)
        for (int d = 1; d <= nvdir; ++d) {
            const float w = l.fre(f), r = 1.0f / (1.0f + std::pow(w / wc, 4.0f)), cd = std::cos(l.dir(d)),
                        sd = std::sin(l.dir(d));
            const float dirf[6] = {cd, sd, 1.0f, sd, cd, sd * cd};
            for (int k = 0; k < 6; ++k)
                l.wfm(f, d, k + 1) = std::polar(amp[k] * r * dirf[k], lag[k] * w);
        }

    // The sea: a JONSWAP-like spectrum at the analysis frequencies, on an
    // equidistant grid or an uneven one; the second column is zero.
    const int nf = 6 + g.pick(20);
    const float f0 = g.uni(0.15f, 0.35f), df = g.uni(0.03f, 0.09f);
    const bool uneven = g.pick(3) == 0;
    const float hs = g.uni(1.0f, 10.0f), tp = g.uni(6.0f, 16.0f), gamma = g.pick(2) == 0 ? 1.0f : 3.3f;
    const float wp = 2.0f * kPi / tp;
    float w = f0;
    for (int i = 0; i < nf; ++i) {
        l.freq.push_back(w);
        const float sig = w <= wp ? 0.07f : 0.09f;
        const float pk = std::pow(gamma, std::exp(-(w - wp) * (w - wp) / (2.0f * sig * sig * wp * wp)));
        l.swav.push_back(0.3125f * hs * hs * std::pow(wp, 4.0f) / std::pow(w, 5.0f) *
                         std::exp(-1.25f * std::pow(wp / w, 4.0f)) * pk);
        w += uneven ? df * g.uni(0.6f, 1.4f) : df;
    }
    l.swav.resize(2 * l.freq.size(), 0.0f);
    l.rayleigh = g.pick(2);
    l.maxkind = g.pick(3);
    l.quantile = g.pick(2) == 0 ? 0.9f : g.uni(0.5f, 0.99f);
    return l;
}

// The line's definition made from the generated records, as the store's
// reader makes it: the segments' words in the order of their records (the
// stress-strain pairs: the stresses, then the strains), the twenty buoys,
// the anchor's depth and the bottom contact.
linestatics::LineDefinition definition_of(const GenLine& l) {
    linestatics::LineDefinition d;
    d.nseg = l.nseg;
    d.ibotco = l.ibotco;
    d.x3ganc = l.zanc;
    for (int s = 0; s < l.nseg; ++s) {
        const int* si = &l.iseg[static_cast<std::size_t>(5 * s)];
        const float* sr = &l.rseg[static_cast<std::size_t>(29 * s)];
        linestatics::SegmentDefinition g;
        g.ieltyp = si[0], g.nel = si[1], g.ibuoy = si[2], g.nea = si[3], g.istrain = si[4];
        g.sleng = sr[0], g.dia = sr[1], g.emod = sr[2], g.emfact = sr[3], g.uwiw = sr[4], g.watfac = sr[5];
        g.cdn = sr[6], g.cdl = sr[7], g.brkstr = sr[8];
        for (int k = 0; k < g.nea; ++k) {
            g.stresses[static_cast<std::size_t>(k)] = sr[9 + k];
            g.strains[static_cast<std::size_t>(k)] = sr[9 + g.nea + k];
        }
        d.segments.push_back(g);
    }
    for (int b = 0; b < linestatics::kMaxBuoys; ++b) {
        linestatics::BuoyDefinition& y = d.buoys[static_cast<std::size_t>(b)];
        y.nfz = l.ibuo[static_cast<std::size_t>(2 * b)];
        y.ibdty = l.ibuo[static_cast<std::size_t>(2 * b + 1)];
        for (int k = 0; k < linestatics::kBuoyReals; ++k)
            y.rea[static_cast<std::size_t>(k)] = l.rbuo[static_cast<std::size_t>(17 * b + k)];
    }
    return d;
}

struct Result {
    int ierr = 0;
    std::vector<float> sd, sig, xmax, tz;
    std::string messages;
};

Result run_freadm(const GenLine& l, int icase, const fs::path& dir) {
    const std::string file = (dir / ("case" + std::to_string(icase) + ".txt")).string();
    constexpr int unit = 47;
    EXPECT_EQ(plat::fio::open({.unit = unit, .file = file, .status = "REPLACE"}), 0);
    model::SYSSTA(model::SS_WF_RAYLEIGH) = l.rayleigh;
    model::SYSSTA(model::SS_MAXKIND) = l.maxkind;
    model::SYSSTA.quantile = l.quantile;
    Result r;
    const std::size_t nn = static_cast<std::size_t>(l.nel + 1);
    r.sd.assign(nn, 0.0f), r.sig.assign(nn, 0.0f), r.xmax.assign(nn, 0.0f), r.tz.assign(nn, 0.0f);
    const linestatics::LineDefinition def = definition_of(l);
    const tension::ElementMethodLine line{.definition = def,
                                          .xnod = l.xnod,
                                          .tnod = l.tnod,
                                          .vcur = l.vcur,
                                          .voff = {l.voff[0], l.voff[1], l.voff[2], l.voff[3], l.voff[4], l.voff[5]},
                                          .wfm_count = 1000 + icase,
                                          .wfm = l.wfm,
                                          .fre = l.fre,
                                          .dir = l.dir,
                                          .wdir = l.wdir,
                                          .freq = l.freq,
                                          .swav = l.swav,
                                          .watdep = l.watdep,
                                          .dur = l.dur};
    dialogue::UserPort user;
    r.ierr = tension::FREADM(line, {r.sd, r.sig, r.xmax, r.tz}, unit, user);
    (void)plat::fio::close(unit);
    r.messages = testsupport::read_file(file);
    return r;
}

std::string record(int icase, const GenLine& l, const Result& r) {
    Hash m;
    m.text(r.messages);
    std::ostringstream o;
    o << "case " << icase << " nel " << l.nel << " nseg " << l.nseg << " ibotco " << l.ibotco << " nf "
      << l.freq.size() << " rayleigh " << l.rayleigh << " ierr " << r.ierr << " messages " << m.hex() << '\n';
    const std::pair<const char*, const std::vector<float>*> cols[] = {
        {"sd", &r.sd}, {"sig", &r.sig}, {"max", &r.xmax}, {"tz", &r.tz}};
    for (const auto& [name, v] : cols) {
        o << ' ' << name;
        for (float f : *v) o << ' ' << hex(f);
        o << '\n';
    }
    return o.str();
}

std::vector<std::string> read_records(const std::string& file) {
    std::ifstream in(file);
    std::vector<std::string> rec;
    std::string cur;
    for (std::string l; std::getline(in, l);) {
        if (l.rfind("case ", 0) == 0 && !cur.empty()) {
            rec.push_back(cur);
            cur.clear();
        }
        cur += l + '\n';
    }
    if (!cur.empty()) rec.push_back(cur);
    return rec;
}

void compare_or_record(const std::string& file, const std::vector<std::string>& now) {
    if (std::getenv("DORVAK_FDLINES_GOLDEN_WRITE") != nullptr) {
        std::ofstream out(file);
        for (const auto& r : now) out << r;
        GTEST_SKIP() << "recorded " << file;
    }
    const std::vector<std::string> rec = read_records(file);
    ASSERT_EQ(rec.size(), now.size()) << file;
    int bad = 0;
    for (std::size_t k = 0; k < now.size(); ++k)
        if (rec[k] != now[k] && ++bad <= 5) ADD_FAILURE() << "recorded:\n" << rec[k] << "now:\n" << now[k];
    EXPECT_EQ(bad, 0);
}

constexpr int kCases = 48;

TEST(ElementMethodGolden, EveryNodeResultOfGeneratedLinesMatchesTheRecordedBits) {
    model::reset();
    const auto dir = testsupport::fresh_test_dir(TEST_SCRATCH_DIR);
    std::vector<std::string> now;
    int solved = 0, second = 0, contact = 0, buoys = 0, tables = 0, current = 0;
    for (int c = 1; c <= kCases; ++c) {
        const GenLine l = generate(c);
        const Result r = run_freadm(l, c, dir);
        now.push_back(record(c, l, r));
        if (r.ierr == 0) {
            ++solved;
            second += l.rayleigh == 0;
        }
        contact += l.ibotco > 0;
        for (int s = 0; s < l.nseg; ++s) {
            buoys += l.iseg[static_cast<std::size_t>(5 * s + 2)] > 0;
            tables += l.iseg[static_cast<std::size_t>(5 * s + 3)] > 1;
        }
        current += l.vcur(1, 1) != 0.0f;
    }
    model::reset();
    // The cases exercise what they are meant to: solutions of both passes,
    // bottom contact, buoys, tabulated stiffness and current.
    EXPECT_GT(solved, kCases * 3 / 4);
    EXPECT_GT(second, kCases / 4);
    EXPECT_GT(contact, kCases / 2);
    EXPECT_GT(buoys, 5);
    EXPECT_GT(tables, 5);
    EXPECT_GT(current, kCases / 4);
    compare_or_record(kGolden, now);
}

// ---------------------------------------------------------------------------
// The steps of the sea-state solution at print level 5, with the internal
// arrays hashed after each pass.

template <class T>
void add(Hash& h, const plat::Array1<T>& a) {
    h.values(a.data(), a.size());
}

std::string hash_sea(const fdlines::SeaWork& w) {
    std::ostringstream o;
    const std::pair<const char*, const plat::Array1<double>*> arrays[] = {
        {"zdisp", &w.zdisp}, {"sauto", &w.sauto}, {"scross", &w.scross}, {"varr", &w.varr},
        {"covru", &w.covru}, {"pvar", &w.pvar},   {"rel", &w.rel},       {"cmean", &w.cmean},
        {"resp", &w.resp},   {"nw1", &w.nw1},     {"nw2", &w.nw2},       {"nw3", &w.nw3},
        {"up", &w.up},       {"att", &w.att},     {"wavnum", &w.wavnum}, {"ucur", &w.ucur}};
    for (const auto& [name, a] : arrays) {
        Hash h;
        add(h, *a);
        o << ' ' << name << ' ' << h.hex();
    }
    return o.str();
}

std::string run_steps(int icase) {
    Lcg g{static_cast<std::uint64_t>(icase) * 7u + 3u};
    GenLine l = generate(200 + icase);
    const int wavekin = icase % 2;
    const int lumped = (icase / 2) % 2;
    const auto dir = testsupport::fresh_test_dir(TEST_SCRATCH_DIR);
    const std::string file = (dir / "steps.txt").string();
    constexpr int iw = 48;
    EXPECT_EQ(plat::fio::open({.unit = iw, .file = file, .status = "REPLACE"}), 0);
    model::SYSSTA(model::SS_WF_RAYLEIGH) = 0;
    model::SYSSTA(model::SS_MAXKIND) = 0;

    // The model as FREADM builds it, with the mass switch and the wave
    // loads of the case.
    fdlines::FdModel m;
    int nb = 0, nss = 0;
    for (int s = 0; s < l.nseg; ++s) {
        nb = std::max(nb, l.iseg[static_cast<std::size_t>(5 * s + 2)]);
        const int nea = l.iseg[static_cast<std::size_t>(5 * s + 3)];
        nss += nea == 1 ? 1 : 2 * nea;
    }
    m.allocate(l.nel, l.nseg, nb);
    fdlines::FdControl& c = m.IFDCTL;
    c.nseg = l.nseg;
    c.ealen = nss;
    c.nbuoy = nb;
    c.nnod = l.nel + 1;
    c.bottom_contact = l.ibotco > 0 ? 1 : 0;
    c.mass_switch = lumped ? 0 : 1;
    c.nel = l.nel;
    c.nfree = 3 * l.nel - 3;
    fdlines::VesselTrf trf;
    fdlines::SETTRF(trf, l.wfm, l.fre, l.dir);
    // An equidistant grid as the solution builds it, so that the spectrum
    // needs no carrying over.
    const int nf = static_cast<int>(l.freq.size());
    const float step = (l.freq.back() - l.freq.front()) / static_cast<float>(nf - 1);
    for (int i = 1; i < nf; ++i) l.freq[static_cast<std::size_t>(i)] = l.freq[static_cast<std::size_t>(i - 1)] + step;
    fdlines::FEMCTL(m, l.freq, l.watdep);
    m.IFDDIM.wavekin = wavekin;
    std::vector<float> pts(static_cast<std::size_t>(3 * (l.nel + 1))), cur(pts.size());
    for (int n = 1; n <= l.nel + 1; ++n)
        for (int j = 1; j <= 3; ++j) {
            pts[static_cast<std::size_t>(3 * (n - 1) + j - 1)] = l.xnod(j, n);
            cur[static_cast<std::size_t>(3 * (n - 1) + j - 1)] = l.vcur(j, n);
        }
    dialogue::UserPort user;
    fdlines::INISYS(m, definition_of(l), pts, l.tnod, cur, l.voff, l.watdep, user);
    std::ostringstream o;
    o << "case " << icase << " nel " << l.nel << " nf " << nf << " wavekin " << wavekin << " lumped " << lumped;
    int ierr = fdlines::BUILDFEM(m, iw);
    if (ierr == 0) ierr = fdlines::BUILDSYS(m, iw);
    o << " build " << ierr << '\n';
    if (ierr == 0) {
        const int iprint = 5;
        fdlines::SeaWork w;
        EXPECT_TRUE(w.allocate(m, trf.nvdir, trf.nvfre));
        std::vector<double> om(l.freq.begin(), l.freq.end()), sea(l.swav.begin(), l.swav.end());
        for (std::size_t i = 0; i < l.freq.size(); ++i) sea[l.freq.size() + i] = 0.2 * sea[i];
        const float heading = l.wdir < 0.0f ? l.wdir + 2.0f * kPi : l.wdir;
        fdlines::GENKIN(iprint, m, w, om, iw, ierr);
        if (ierr == 0)
            fdlines::TRANOM(iprint, trf.nvdir, trf.nvfre, nf, trf.dir, trf.fre, om, trf.trf, w.vtf.all(), iw, ierr);
        w.dirang(1) = heading;
        w.dirwgt(1) = 1.0;
        if (ierr == 0) fdlines::TRADIR(iprint, m, w, trf, om, iw, ierr);
        fdlines::WAVKIN(m, w);
        std::vector<float> sd(static_cast<std::size_t>(l.nel + 1)), sig(sd), xmax(sd), tz(sd);
        for (int pass = 1; pass <= 2 && ierr == 0; ++pass) {
            int iter = 0;
            fdlines::FD1SEA(iprint, m, w, om, sea, wavekin, iter, iw, ierr);
            o << " pass " << pass << " iter " << iter << " ierr " << ierr;
            if (ierr == 0) fdlines::PRINFD_DVK(m, w, sd, sig, xmax, tz, l.dur, 1, om, sea, iw, ierr);
            o << hash_sea(w);
            Hash r;
            r.values(sd.data(), sd.size()), r.values(sig.data(), sig.size()), r.values(xmax.data(), xmax.size()),
                r.values(tz.data(), tz.size());
            o << " results " << r.hex() << '\n';
            const double k = 0.5 * (g.uni(1.5f, 4.0f));
            for (double& v : sea) v *= k;
        }
    }
    (void)plat::fio::close(iw);
    Hash t;
    const std::string text = testsupport::read_file(file);
    t.text(text);
    o << " printed " << text.size() << ' ' << t.hex() << '\n';
    return o.str();
}

TEST(ElementMethodGolden, DiagnosticsAndInternalArraysOfTheSolutionStepsMatchTheRecordedBits) {
    model::reset();
    std::vector<std::string> now;
    for (int c = 1; c <= 6; ++c) now.push_back(run_steps(c));
    model::reset();
    compare_or_record(kGoldenSteps, now);
}

}  // namespace
