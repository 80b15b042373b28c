// Tests of the results-interface-file sources: files written through the
// interface-file toolkit (formatted and unformatted), opened
// as SYSTEM READ opens them and read back by the motion transfer function
// reader; the unit detection per file; the transfer of a body's motions to
// the global origin against the rigid-body closed form; the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <functional>
#include <string>
#include <vector>

#include "dafiles/dafiles.hpp"
#include "frame/msg.hpp"
#include "hydro/rmass.hpp"
#include "hydro/rmaszvf.hpp"
#include "hydro/rwdczvf.hpp"
#include "hydro/rwfmzvf.hpp"
#include "hydro/wamit.hpp"
#include "hydro/zvf.hpp"
#include "ifile/ifile.hpp"
#include "platform/fio.hpp"
#include "platform/ftext.hpp"
#include "tests/support/rigid_body.hpp"
#include "tests/support/test_support.hpp"

namespace fs = std::filesystem;
namespace fio = plat::fio;
using cfloat = std::complex<float>;

namespace {

constexpr int PRINT = 41;  // print unit of the toolkit and message module

// One motion result: heading index and value, frequency index and value, six
// complex motions in the body's axes (file units).
struct Motion {
    int ih;
    float head;
    int ifr;
    float freq;
    std::array<cfloat, 6> v;
    int cflag = 1;
};

// A body file: units, depth, the body's 4 x 4 matrix, its motions.
struct BodyFile {
    float g = 9.80665f, rho = 1025.0f;
    int depth_kind = 1;
    float depth = 150.0f;
    int body_id = 1;
    std::array<std::array<float, 3>, 3> rot{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    std::array<float, 3> origin{};
    std::vector<Motion> motions;
    // W1MATRIX records: kind, result reference, 6 x 6 values (i, j) at
    // [6 (j - 1) + i - 1].
    struct Matrix {
        int kind, rc;
        std::array<float, 36> v;
    };
    std::vector<Matrix> matrices;
    bool drift = false;  // W2MDRIFT, W2HDRIFT and W2WDDMAT records with the motions
    bool damping_records = true;  // the W2WDDMAT records of the drift
    // Six drift values (file units) for each motion, in its order; empty:
    // drift_of.
    std::vector<std::array<float, 6>> drift_values;
    int rc_step = 1;     // result references rc_step, 2 rc_step, ...
};

// Drift values of heading ih, frequency ifr: six components (file units),
// W2HDRIFT holding the same surge, sway and yaw; damping B(r, c).
std::array<float, 6> drift_of(int ih, int ifr) {
    std::array<float, 6> d{};
    for (int c = 0; c < 6; ++c) d[static_cast<std::size_t>(c)] = static_cast<float>((c + 1) * 100 + ih * 10 + ifr) * (c % 2 ? -1.0f : 1.0f);
    return d;
}
float damping_of(int ih, int ifr, int r, int c) { return static_cast<float>(1000 * r + 100 * c + 10 * ih + ifr); }

// The distinct motions of heading ih, frequency ifr: chosen so that no two
// values are alike.
std::array<cfloat, 6> motion_of(int ih, int ifr) {
    std::array<cfloat, 6> v{};
    for (int c = 0; c < 6; ++c)
        v[static_cast<std::size_t>(c)] = cfloat(0.1f * static_cast<float>(c + 1) + 0.01f * static_cast<float>(ih) +
                                                    0.001f * static_cast<float>(ifr),
                                                -0.05f * static_cast<float>(c + 1) + 0.002f * static_cast<float>(ifr * ih));
    return v;
}

// Headings given out of order and numbered against their order of
// appearance: (index 3, pi), (index 1, 0), (index 2, pi/2); frequencies in
// descending order.
BodyFile standard_file() {
    BodyFile f;
    const std::array<std::pair<int, float>, 3> heads{{{3, 3.1415927f}, {1, 0.0f}, {2, 1.5707964f}}};
    const std::array<std::pair<int, float>, 4> freqs{{{4, 1.2f}, {2, 0.6f}, {3, 0.9f}, {1, 0.3f}}};
    for (const auto& [ih, h] : heads)
        for (const auto& [ifr, w] : freqs) f.motions.push_back({ih, h, ifr, w, motion_of(ih, ifr)});
    return f;
}

void put(std::string_view name, std::vector<float> r) {
    r[0] = static_cast<float>(r.size());
    int nwmax = static_cast<int>(r.size()), ierr = 0;
    ifile::PRES73(name, static_cast<int>(r.size()), r, nwmax, ierr);
    ASSERT_GE(ierr, 0) << name;
}

// The records of F into the current output result file.
void put_records(const BodyFile& f) {
    put("WGLOBDEF", {0, f.g, f.rho, static_cast<float>(f.depth_kind), f.depth, 0, 0, 0});
    // Another body first: the reader must pick by identification number.
    put("WBODCON", {0, 1, 7.0f});
    put("WBODCON", {0, 2, static_cast<float>(f.body_id)});
    std::vector<float> wb(32, 0.0f);
    wb[1] = 2;
    for (int r = 1; r <= 3; ++r) {
        for (int s = 1; s <= 3; ++s)
            wb[static_cast<std::size_t>(16 + r + 4 * (s - 1) - 1)] =
                f.rot[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(s - 1)];
        wb[static_cast<std::size_t>(16 + r + 12 - 1)] = f.origin[static_cast<std::size_t>(r - 1)];
    }
    wb[31] = 1.0f;
    put("WBODY", wb);
    int nm = 0;
    for (const auto& m : f.matrices) {
        std::vector<float> w(42, 0.0f);
        w[1] = static_cast<float>(++nm);
        w[2] = 2;
        w[3] = 2;
        w[4] = static_cast<float>(m.rc);
        w[5] = static_cast<float>(m.kind);
        for (int k = 0; k < 36; ++k) w[static_cast<std::size_t>(6 + k)] = m.v[static_cast<std::size_t>(k)];
        put("W1MATRIX", w);
    }
    int rc = 0;
    std::size_t nmot = 0;
    for (const Motion& m : f.motions) {
        rc += f.rc_step;
        const std::size_t im = nmot++;
        put("WDRESREF", {0, static_cast<float>(rc), 1, 2, 1, static_cast<float>(m.ih), m.head, 2,
                         static_cast<float>(m.ifr), m.freq});
        std::vector<float> w(16, 0.0f);
        w[1] = 2;
        w[2] = static_cast<float>(rc);
        w[3] = static_cast<float>(m.cflag);
        for (int c = 1; c <= 6; ++c) {
            w[static_cast<std::size_t>(2 + 2 * c)] = m.v[static_cast<std::size_t>(c - 1)].real();
            w[static_cast<std::size_t>(3 + 2 * c)] = m.v[static_cast<std::size_t>(c - 1)].imag();
        }
        put("W1MOTION", w);
        if (!f.drift) continue;
        const auto d = f.drift_values.empty() ? drift_of(m.ih, m.ifr) : f.drift_values[im];
        put("W2MDRIFT", {0, 2, static_cast<float>(rc), d[0], d[1], d[2], d[3], d[4], d[5]});
        put("W2HDRIFT", {0, 2, static_cast<float>(rc), d[0], d[1], d[5]});
        if (!f.damping_records) continue;
        std::vector<float> b(12, 0.0f);
        b[1] = 2;
        b[2] = static_cast<float>(rc);
        for (int c = 1; c <= 3; ++c)
            for (int r = 1; r <= 3; ++r) b[static_cast<std::size_t>(3 + 3 * (c - 1) + r - 1)] = damping_of(m.ih, m.ifr, r, c);
        put("W2WDDMAT", b);
    }
}

// The damping group is not among the hydrodynamic types the import
// registers: a file holding it carries its definition (two references).
void define_damping() {
    const std::array<int, 3> sizes{10, 10, 10};
    int ierr = 0;
    ifile::PTAB73("W2WDDMAT", sizes, 2, ierr);
    ASSERT_GE(ierr, 0);
}

class Zvf : public ::testing::Test {
protected:
    fs::path dir_, cwd_ = fs::current_path();
    void SetUp() override {
        dir_ = testsupport::fresh_test_dir(TEST_SCRATCH_DIR);
        fs::current_path(dir_);  // file names as SYSTEM READ gives them: relative
        setenv("TMPDIR", dir_.c_str(), 1);
        ASSERT_EQ(fio::open({.unit = PRINT, .file = (dir_ / "print.txt").string(), .status = "REPLACE"}), 0);
        // The message module and the toolkit as SYSTEM READ starts them (a
        // later start of the toolkit returns at once).
        int nstars = 5, mstaru = 2;
        frame::MESSAG(PRINT, nstars, mstaru);
        int nslot = 10, ierr = 0;
        const std::array<int, 2> cdu{30, 31};
        const std::array<int, 1> mdu{32};
        ifile::ZVFTOL(PRINT, -1, nslot, cdu, 1, mdu, ierr);
        ASSERT_EQ(ierr, 0);
        ifile::CLOS73(0, ierr);
    }
    void TearDown() override {
        int ierr = 0;
        ifile::CLOS73(0, ierr);
        (void)fio::close(PRINT);
        fs::current_path(cwd_);
    }
    std::string printed() {
        (void)fio::close(PRINT);
        const std::string s = testsupport::read_file(dir_ / "print.txt");
        EXPECT_EQ(fio::open({.unit = PRINT, .file = (dir_ / "print.txt").string(), .status = "OLD",
                             .position = "APPEND"}),
                  0);
        return s;
    }

    // Writes F as NAME.KIND through the toolkit: ZVF record by record, ZVN
    // as a direct-access file with its results directory, ZVU as the copy of
    // a direct-access file written first.
    void write(const BodyFile& f, const std::string& name, const std::string& kind, bool damping_defined = true) {
        int ierr = 0, zero = 0;
        ifile::CLOS73(0, ierr);  // the file read last
        if (kind == "ZVN") {
            std::string st = "NEW";
            ifile::OPEN73(1, "", name, ".ZVN", st);
            ASSERT_EQ(plat::trim(st), "EMPTY");
            hydro::wzvfdf(ierr);
            ASSERT_EQ(ierr, 0);
            if (damping_defined) define_damping();
            put_records(f);
            ifile::PDIR73(1, ierr);
            ASSERT_EQ(ierr, 0) << printed();
        } else if (kind == "ZVU") {
            std::string st = "NEW";
            ifile::OPEN73(1, "", name + "_src", ".ZVN", st);
            hydro::wzvfdf(ierr);
            ASSERT_EQ(ierr, 0);
            if (damping_defined) define_damping();
            put_records(f);
            int md = 1, iu = 21;
            ifile::DRES73(md, "PERKAM", md, "PERKAM", 0, ierr);
            ASSERT_EQ(fio::open({.unit = 21, .file = name + ".ZVU", .status = "NEW", .form = "UNFORMATTED"}), 0);
            ifile::DRES73(md, "PERKAM", iu, "UNFORMATTED", 0, ierr);
            ASSERT_EQ(ierr, 0);
            ifile::MRES73(0, ierr);
            ASSERT_GE(ierr, 0);
            ASSERT_EQ(fio::close(21), 0);
        } else {
            ASSERT_EQ(fio::open({.unit = 21, .file = name + "." + kind, .status = "NEW"}), 0);
            int iu = 21;
            ifile::DRES73(zero, "DEFAULT", iu, "FORMATTED", 0, ierr);
            hydro::wzvfdf(ierr);  // the groups' definitions head the file
            ASSERT_EQ(ierr, 0);
            if (damping_defined) define_damping();
            put_records(f);
            put("IEND", {0, 0, 0, 0});
            ASSERT_EQ(fio::close(21), 0);
        }
        ifile::CLOS73(0, ierr);
    }

    // Opens NAME.KIND as SYSTEM READ does.
    int open(const std::string& name, const std::string& kind) {
        std::array<int, 4> units{30, 31, 32, 33};
        int ierr = 0;
        hydro::wzvfin(PRINT, units, " ", name, kind, ierr);
        if (ierr == 0) {
            EXPECT_EQ(units[3], 1);
        }
        return ierr;
    }

    struct Read {
        plat::Array3<cfloat> wfm;
        plat::Array1<float> fre, dir;
        int nfre = 0, ndir = 0, ltxt = 0, ierr = 99;
        float depth = -1.0f;
        std::string txt;
        std::array<std::string, 4> msg;
    };
    Read read(int body, int nfmax, int ndmax) {
        Read r;
        r.wfm.allocate(6, nfmax, ndmax);
        r.fre.allocate(nfmax);
        r.dir.allocate(ndmax);
        hydro::RWFMZVF(r.wfm, r.fre, r.dir, body, nfmax, ndmax, r.nfre, r.ndir, r.depth, r.ltxt, r.txt, r.msg, r.ierr);
        return r;
    }
};

// The rigid-body closed form: motions u (translations) and t (rotations) in
// body axes at the body origin p, seen in global axes at the global origin:
// R t and R u - (R t) x p.
std::array<cfloat, 6> global_motion(const BodyFile& f, const std::array<cfloat, 6>& v, float fl) {
    std::array<cfloat, 6> out{};
    const auto& r = f.rot;
    std::array<cfloat, 3> t{}, u{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            t[static_cast<std::size_t>(i)] += r[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] * v[static_cast<std::size_t>(j + 3)] / fl;
            u[static_cast<std::size_t>(i)] += r[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] * v[static_cast<std::size_t>(j)];
        }
    const std::array<float, 3> p{f.origin[0] * fl, f.origin[1] * fl, f.origin[2] * fl};
    out[0] = u[0] - (t[1] * p[2] - t[2] * p[1]);
    out[1] = u[1] - (t[2] * p[0] - t[0] * p[2]);
    out[2] = u[2] - (t[0] * p[1] - t[1] * p[0]);
    for (int i = 0; i < 3; ++i) out[static_cast<std::size_t>(i + 3)] = t[static_cast<std::size_t>(i)];
    return out;
}

// Every stored value against the closed form, at the sorted positions.
void expect_table(const BodyFile& f, const auto& r, float fl) {
    const std::array<float, 3> heads{0.0f, 1.5707964f, 3.1415927f};
    const std::array<float, 4> freqs{0.3f, 0.6f, 0.9f, 1.2f};
    ASSERT_EQ(r.ndir, 3);
    ASSERT_EQ(r.nfre, 4);
    for (int k = 1; k <= 3; ++k) EXPECT_FLOAT_EQ(r.dir(k), heads[static_cast<std::size_t>(k - 1)]);
    for (int i = 1; i <= 4; ++i) EXPECT_FLOAT_EQ(r.fre(i), freqs[static_cast<std::size_t>(i - 1)]);
    for (const Motion& m : f.motions) {
        int k = 0, i = 0;
        while (heads[static_cast<std::size_t>(k)] != m.head) ++k;
        while (freqs[static_cast<std::size_t>(i)] != m.freq) ++i;
        const auto want = global_motion(f, m.v, fl);
        for (int c = 1; c <= 6; ++c) {
            const cfloat got = r.wfm(c, i + 1, k + 1);
            EXPECT_NEAR(got.real(), want[static_cast<std::size_t>(c - 1)].real(), 2e-5f * (1.0f + std::abs(want[static_cast<std::size_t>(c - 1)])))
                << "head " << m.head << " freq " << m.freq << " dof " << c;
            EXPECT_NEAR(got.imag(), want[static_cast<std::size_t>(c - 1)].imag(), 2e-5f * (1.0f + std::abs(want[static_cast<std::size_t>(c - 1)])))
                << "head " << m.head << " freq " << m.freq << " dof " << c;
        }
    }
}

/// The same body in both sequential file kinds: sorted headings and
/// frequencies, every motion transferred from the offset, turned body to the
/// global origin by the closed form; a probe first returns the counts.
TEST_F(Zvf, EachFileKindReadBackThroughTheToolkitWithTheLeverArm) {
    BodyFile f = standard_file();
    f.origin = {12.0f, -5.0f, 3.0f};
    const float c = std::cos(0.4f), s = std::sin(0.4f);
    f.rot = {{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
    for (const std::string kind : {"ZVF", "ZVU", "ZVN"}) {
        SCOPED_TRACE(kind);
        write(f, "hull" + kind, kind);
        ASSERT_EQ(open("hull" + kind, kind), 0) << printed();
        const Read probe = read(1, 1, 1);
        EXPECT_EQ(probe.ierr, 1);
        EXPECT_EQ(probe.nfre, 4);
        EXPECT_EQ(probe.ndir, 3);
        EXPECT_EQ(plat::trim(probe.msg[3]), "Array is too small to contain all occurencies of frequencies on ZVF file.");
        const Read r = read(1, 4, 4);
        ASSERT_EQ(r.ierr, 0) << r.msg[0] << "\n" << r.msg[1] << "\n" << r.msg[2] << "\n" << r.msg[3];
        expect_table(f, r, 1.0f);
        EXPECT_FLOAT_EQ(r.depth, 150.0f);
        EXPECT_EQ(plat::trim(r.msg[1]), "Assumed length unit of ZVF data is meter (m).");
        EXPECT_EQ(plat::trim(r.msg[3]), "");
        EXPECT_EQ(r.ltxt, 4);
    }
}

/// A pure offset: rotations unchanged, translations u - t x p (surge gets
/// pitch times the height, sway gets yaw times the length, ...), not the
/// offset added to the values.
TEST_F(Zvf, OffsetBodyMotionsFollowTheLeverArm) {
    BodyFile f;
    f.origin = {100.0f, 0.0f, 0.0f};
    std::array<cfloat, 6> v{};
    v[5] = cfloat(0.001f, 0.002f);  // yaw only
    f.motions.push_back({1, 0.0f, 1, 0.5f, v});
    write(f, "yaw", "ZVF");
    ASSERT_EQ(open("yaw", "ZVF"), 0) << printed();
    const Read r = read(1, 1, 1);
    ASSERT_EQ(r.ierr, 0);
    // The global origin lies 100 m aft of the body origin: yaw moves it by
    // -100 * yaw to the side.
    EXPECT_FLOAT_EQ(r.wfm(2, 1, 1).real(), -0.1f);
    EXPECT_FLOAT_EQ(r.wfm(2, 1, 1).imag(), -0.2f);
    EXPECT_EQ(r.wfm(1, 1, 1), cfloat(0.0f, 0.0f));
    EXPECT_EQ(r.wfm(6, 1, 1), v[5]);
}

/// A file in feet (g 32.17, rho 1.99 slug/ft3): rotations per foot become
/// per metre, the depth and the body origin are turned into metres; the next
/// file, in metres, is detected again (units belong to the file).
TEST_F(Zvf, UnitsAreDetectedForEveryFile) {
    BodyFile f = standard_file();
    f.g = 32.17f;
    f.rho = 1.99f;
    f.depth = 100.0f;
    f.origin = {10.0f, 2.0f, -3.0f};
    write(f, "feet", "ZVF");
    ASSERT_EQ(open("feet", "ZVF"), 0) << printed();
    const Read r = read(1, 4, 3);
    ASSERT_EQ(r.ierr, 0);
    EXPECT_EQ(plat::trim(r.msg[1]), "Assumed length unit of ZVF data is feet (ft).");
    EXPECT_EQ(plat::trim(r.msg[2]), "Assumed mass unit of ZVF data is slug (slug).");
    EXPECT_EQ(plat::trim(r.msg[3]), "ZVF data converted to SI units before being used in Dorvak.");
    EXPECT_NEAR(r.depth, 30.48f, 1e-4f);
    expect_table(f, r, 0.3048f);

    const BodyFile m = standard_file();
    write(m, "metre", "ZVF");
    ASSERT_EQ(open("metre", "ZVF"), 0);
    const Read r2 = read(1, 4, 3);
    ASSERT_EQ(r2.ierr, 0);
    EXPECT_EQ(plat::trim(r2.msg[1]), "Assumed length unit of ZVF data is meter (m).");
    expect_table(m, r2, 1.0f);
}

/// Infinite depth is stored with the program's one convention.
TEST_F(Zvf, InfiniteDepthIsTheProgramsInfiniteDepth) {
    BodyFile f = standard_file();
    f.depth_kind = 0;
    f.depth = 77.0f;
    write(f, "deep", "ZVF");
    ASSERT_EQ(open("deep", "ZVF"), 0);
    const Read r = read(1, 4, 3);
    ASSERT_EQ(r.ierr, 0);
    EXPECT_EQ(r.depth, hydro::INFINITE_DEPTH);
    EXPECT_GE(r.depth, 100000.0f);  // what the store reads as infinite
}

/// The refusals: a body that is not on the file, a heading short of a
/// frequency (its values would land under other frequencies), real values
/// only, no WGLOBDEF record.
TEST_F(Zvf, RefusalsWithTheirFlagsAndLines) {
    {
        write(standard_file(), "nobody", "ZVF");
        ASSERT_EQ(open("nobody", "ZVF"), 0);
        const Read r = read(3, 4, 3);
        EXPECT_EQ(r.ierr, 113);
        EXPECT_EQ(plat::trim(r.msg[1]), "Body identification number 3 is not found on ZVF file");
        EXPECT_EQ(plat::trim(r.msg[0]), "Error reading Zorva Hydrodynamic Results File in RWFMZVF. Data type WBODCON");
    }
    {
        BodyFile f = standard_file();
        f.motions.pop_back();  // heading pi/2 lacks 0.3 rad/s
        write(f, "short", "ZVF");
        ASSERT_EQ(open("short", "ZVF"), 0);
        const Read r = read(1, 4, 3);
        EXPECT_EQ(r.ierr, 115);
        EXPECT_EQ(plat::trim(r.msg[3]), "Error flag: 115");
    }
    {
        BodyFile f = standard_file();
        f.motions[5].cflag = 0;
        write(f, "real", "ZVF");
        ASSERT_EQ(open("real", "ZVF"), 0);
        const Read r = read(1, 4, 3);
        EXPECT_EQ(r.ierr, 112);
        EXPECT_EQ(plat::trim(r.msg[1]), "Complex components of the wave motions are not contained on the ZVF file.");
    }
}

/// Opening: an unknown kind, a missing file and a direct-access file
/// without its results directory give one warning each and -1.
TEST_F(Zvf, OpeningFailures) {
    EXPECT_EQ(open("hull", "ZVX"), -1);
    EXPECT_EQ(open("missing", "ZVF"), -1);
    EXPECT_EQ(open("missing", "ZVN"), -1);
    {
        std::string st = "NEW";
        int ierr = 0;
        ifile::OPEN73(1, "", "nodir", ".ZVN", st);
        hydro::wzvfdf(ierr);
        ASSERT_EQ(ierr, 0);
        put_records(standard_file());
        ifile::CLOS73(0, ierr);
    }
    EXPECT_EQ(open("nodir", "ZVN"), -1);
    const std::string p = printed();
    EXPECT_NE(p.find("Cannot set current Result Interface File"), std::string::npos) << p;
    EXPECT_NE(p.find("nodir.ZVN"), std::string::npos) << p;
    EXPECT_NE(p.find("Result file ZVX type does not exist"), std::string::npos) << p;
    EXPECT_NE(p.find("Cannot open Result Interface File"), std::string::npos) << p;
    EXPECT_NE(p.find("missing.ZVF"), std::string::npos) << p;
    EXPECT_NE(p.find("Cannot open Results Interface File"), std::string::npos) << p;
}

/// gwunit against its unit tables (gravity and density of the file).
TEST_F(Zvf, UnitDetectionTable) {
    struct Case {
        float g, rho, fl, fm;
        int ierr;
        const char* l1;
        const char* l2;
    };
    const std::vector<Case> cases{
        {9.80665f, 1025.0f, 1.0f, 1.0f, 0, "meter (m).", "kilogramme (kg)."},
        {9.81f, 1.025f, 1.0f, 1000.0f, 0, "meter (m).", "metric ton (tonne)."},
        {32.17f, 1.99f, 0.3048f, 14.593903f, 0, "feet (ft).", "slug (slug)."},
        {32.17f, 0.0286f, 0.3048f, 1016.0469f, 0, "feet (ft).", "UK long ton (ton)."},
        {981.0f, 0.5f, 1.0f, 1.0f, -2, "centimeter (cm).", "Unknown mass unit of ZVF data."},
        {4.9f, 1025.0f, 1.0f, 1.0f, -2, "Unknown length unit of ZVF data.", "Mass unit not tested."},
        {9.81f, 500.0f, 1.0f, 1.0f, -2, "meter (m).", "Unknown mass unit of ZVF data."},
        {0.0f, 1025.0f, 1.0f, 1.0f, -1, "meter (m).", "kilogramme (kg)."},
    };
    int n = 0;
    for (const Case& c : cases) {
        BodyFile f = standard_file();
        f.g = c.g;
        f.rho = c.rho;
        const std::string name = "u" + std::to_string(n++);
        write(f, name, "ZVF");
        ASSERT_EQ(open(name, "ZVF"), 0);
        float fl = 0, fm = 0;
        std::array<std::string, 2> t;
        int ierr = 99;
        hydro::gwunit(fl, fm, t, ierr, 80);
        SCOPED_TRACE(name);
        EXPECT_EQ(ierr, c.ierr);
        EXPECT_FLOAT_EQ(fl, c.ierr == 0 ? c.fl : 1.0f);
        EXPECT_FLOAT_EQ(fm, c.ierr == 0 ? c.fm : 1.0f);
        EXPECT_NE(t[0].find(c.l1), std::string::npos) << t[0];
        EXPECT_NE(t[1].find(c.l2), std::string::npos) << t[1];
        EXPECT_EQ(t[0].size(), 80u);
    }
}

// A matrix of distinct elements: (i, j) -> KIND * 1000 + 10 i + j.
std::array<float, 36> matrix_of(int kind) {
    std::array<float, 36> v{};
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) v[static_cast<std::size_t>(6 * (j - 1) + i - 1)] = static_cast<float>(kind * 1000 + 10 * i + j);
    return v;
}

/// Mass data: body mass, added mass of the lowest frequency of heading 1 (the
/// record of another frequency and of another body pair passed over),
/// damping and restoring, each element times m L^(a_i + a_j); in metres and
/// tonnes (every element times 1000) and in feet and slugs; six and three
/// degrees of freedom (file freedoms 1, 2 and 6).
TEST_F(Zvf, MassDataInTheFilesUnits) {
    struct Case {
        float g, rho, fl, fm;
        int n;
    };
    const std::vector<Case> cases{{9.81f, 1.025f, 1.0f, 1000.0f, 6}, {32.17f, 1.99f, 0.3048f, 14.593903f, 6},
                                  {9.81f, 1.025f, 1.0f, 1000.0f, 3}};
    int count = 0;
    for (const Case& c : cases) {
        BodyFile f = standard_file();
        f.g = c.g;
        f.rho = c.rho;
        // Heading index 1 holds result references 5..8 with the frequencies
        // 1.2, 0.6, 0.9 and 0.3: the lowest is reference 8.
        f.matrices = {{11, 0, matrix_of(11)}, {12, 6, matrix_of(99)}, {12, 8, matrix_of(12)},
                      {22, 0, matrix_of(22)}, {31, 0, matrix_of(31)}};
        const std::string name = "mass" + std::to_string(count++);
        write(f, name, "ZVF");
        ASSERT_EQ(open(name, "ZVF"), 0);
        const int n = c.n;
        plat::Array2<float> m(n, n), a(n, n), d(n, n), k(n, n);
        std::string txt;
        std::array<std::string, 4> msg;
        int ltxt = 0, ierr = 99;
        hydro::RMASZVF(m, a, d, k, 1, 200, n, ltxt, txt, msg, ierr);
        ASSERT_EQ(ierr, 0) << msg[0] << "\n" << msg[1];
        const std::array<int, 6> map = n == 6 ? std::array<int, 6>{1, 2, 3, 4, 5, 6} : std::array<int, 6>{1, 2, 6};
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) {
                const int fi = map[static_cast<std::size_t>(i - 1)], fj = map[static_cast<std::size_t>(j - 1)];
                const float fac = c.fm * std::pow(c.fl, static_cast<float>((fi >= 4) + (fj >= 4)));
                const auto want = [&](int kind) { return static_cast<float>(kind * 1000 + 10 * fi + fj) * fac; };
                EXPECT_FLOAT_EQ(m(i, j), want(11)) << i << j;
                EXPECT_FLOAT_EQ(a(i, j), want(12)) << i << j;
                EXPECT_FLOAT_EQ(d(i, j), want(22)) << i << j;
                EXPECT_FLOAT_EQ(k(i, j), want(31)) << i << j;
            }
    }
}

/// Mass data refusals: degrees of freedom, a body without matrices, a body
/// that is not on the file.
TEST_F(Zvf, MassDataRefusals) {
    BodyFile f = standard_file();
    write(f, "nomat", "ZVF");
    ASSERT_EQ(open("nomat", "ZVF"), 0);
    std::string txt;
    std::array<std::string, 4> msg;
    int ltxt = 0, ierr = 0;
    plat::Array2<float> m(6, 6), a(6, 6), d(6, 6), k(6, 6);
    hydro::RMASZVF(m, a, d, k, 1, 200, 4, ltxt, txt, msg, ierr);
    EXPECT_EQ(ierr, 116);
    EXPECT_EQ(plat::trim(msg[1]),
              "The number of degrees of freedom of system must be 3 or 6. Current value is: 4");
    hydro::RMASZVF(m, a, d, k, 1, 200, 6, ltxt, txt, msg, ierr);
    EXPECT_EQ(ierr, 114);
    EXPECT_EQ(plat::trim(msg[1]), "Body is not found among the hydrodynamic matrix records on file.");
    hydro::RMASZVF(m, a, d, k, 3, 200, 6, ltxt, txt, msg, ierr);
    EXPECT_EQ(ierr, 113);
    EXPECT_EQ(plat::trim(msg[1]), "Body identification number 3 is not found on ZVF file");
}

/// Drift coefficients of an offset, turned body: forces R F (times M/L),
/// moments R M + p x R F (times M), in six and three degrees of freedom; the
/// damping of each heading and frequency, scaled per column (w/g, w/g, 1/w
/// in metres and kilogrammes) and transferred so that, for any velocity of
/// the global origin, its force is the body's damping force at the body's
/// velocity moved to the global origin.
TEST_F(Zvf, DriftCoefficientsAndDampingMovedToTheGlobalOrigin) {
    BodyFile f = standard_file();
    f.drift = true;
    f.origin = {20.0f, -6.0f, 4.0f};
    const float co = std::cos(0.3f), si = std::sin(0.3f);
    f.rot = {{{co, -si, 0}, {si, co, 0}, {0, 0, 1}}};
    for (const std::string kind : {"ZVF", "ZVN"}) {
        SCOPED_TRACE(kind);
        write(f, "drift" + kind, kind);
        ASSERT_EQ(open("drift" + kind, kind), 0) << printed();
        const std::array<float, 3> heads{0.0f, 1.5707964f, 3.1415927f};
        const std::array<float, 4> freqs{0.3f, 0.6f, 0.9f, 1.2f};
        const auto& R = f.rot;
        const auto rot = [&](std::array<double, 3> v) {
            std::array<double, 3> o{};
            for (std::size_t i = 0; i < 3; ++i) o[i] = R[i][0] * v[0] + R[i][1] * v[1] + R[i][2] * v[2];
            return o;
        };
        const std::array<double, 3> p{f.origin[0], f.origin[1], f.origin[2]};
        for (const int ndof : {6, 3}) {
            SCOPED_TRACE(ndof);
            plat::Array3<float> c(3, 4, ndof);
            plat::Array4<float> w(3, 4, ndof, 3);
            plat::Array1<float> fre(4), dir(3);
            int iwdd = 9, nfre = 0, ndir = 0, ltxt = 0, ierr = 99;
            std::string txt;
            std::array<std::string, 4> msg;
            hydro::RWDCZVF(c, w, iwdd, fre, dir, 1, 4, 3, ndof, nfre, ndir, ltxt, txt, msg, ierr);
            ASSERT_EQ(ierr, 0) << msg[0] << "\n" << msg[1] << "\n" << msg[2];
            EXPECT_EQ(iwdd, 1);
            for (const Motion& m : f.motions) {
                int k = 0, i = 0;
                while (heads[static_cast<std::size_t>(k)] != m.head) ++k;
                while (freqs[static_cast<std::size_t>(i)] != m.freq) ++i;
                const auto d = drift_of(m.ih, m.ifr);
                std::array<double, 3> fb{d[0], d[1], ndof == 6 ? d[2] : 0.0}, mb{ndof == 6 ? d[3] : 0.0, ndof == 6 ? d[4] : 0.0, d[5]};
                const auto fg = rot(fb);
                const auto rm = rot(mb);
                const std::array<double, 3> mg{rm[0] + p[1] * fg[2] - p[2] * fg[1], rm[1] + p[2] * fg[0] - p[0] * fg[2],
                                               rm[2] + p[0] * fg[1] - p[1] * fg[0]};
                std::vector<double> want = ndof == 6 ? std::vector<double>{fg[0], fg[1], fg[2], mg[0], mg[1], mg[2]}
                                                     : std::vector<double>{fg[0], fg[1], mg[2]};
                for (int q = 1; q <= ndof; ++q)
                    EXPECT_NEAR(c(k + 1, i + 1, q), want[static_cast<std::size_t>(q - 1)],
                                1e-5 * (1.0 + std::fabs(want[static_cast<std::size_t>(q - 1)])))
                        << m.head << " " << m.freq << " " << q;

                // Damping: a velocity (u, v, r) of the global origin.
                const double u = 0.7, v = -0.4, r = 0.02, om = m.freq, g = 9.80665;
                const std::array<double, 3> col{om / g, om / g, 1.0 / om};
                // The body origin's velocity in body axes: R^T (u - r py, v + r px).
                const double ug = u - r * p[1], vg = v + r * p[0];
                const std::array<double, 3> vb{R[0][0] * ug + R[1][0] * vg, R[0][1] * ug + R[1][1] * vg, r};
                std::array<double, 3> fbd{};
                for (int a = 0; a < 3; ++a)
                    for (int b = 0; b < 3; ++b)
                        fbd[static_cast<std::size_t>(a)] += damping_of(m.ih, m.ifr, a + 1, b + 1) * col[static_cast<std::size_t>(b)] * vb[static_cast<std::size_t>(b)];
                // ... its force moved to the global origin.
                const double fx = R[0][0] * fbd[0] + R[0][1] * fbd[1], fy = R[1][0] * fbd[0] + R[1][1] * fbd[1];
                const std::array<double, 3> fwant{fx, fy, fbd[2] + p[0] * fy - p[1] * fx};
                const std::array<int, 3> rows = ndof == 6 ? std::array<int, 3>{1, 2, 6} : std::array<int, 3>{1, 2, 3};
                for (int a = 0; a < 3; ++a) {
                    const double got = w(k + 1, i + 1, rows[static_cast<std::size_t>(a)], 1) * u +
                                       w(k + 1, i + 1, rows[static_cast<std::size_t>(a)], 2) * v +
                                       w(k + 1, i + 1, rows[static_cast<std::size_t>(a)], 3) * r;
                    EXPECT_NEAR(got, fwant[static_cast<std::size_t>(a)], 2e-5 * (1.0 + std::fabs(fwant[static_cast<std::size_t>(a)])))
                        << m.head << " " << m.freq << " row " << a;
                }
            }
        }
    }
}

/// Result references that leave gaps are read; references far beyond the
/// records (a file whose one result case was numbered 16 million made every
/// reader walk 16 million empty numbers, minutes a read) refuse the file as
/// damaged, with the flag in the reader's lines.
TEST_F(Zvf, ReferenceNumbersFarBeyondTheRecordsAreRefused) {
    BodyFile gaps = standard_file();
    gaps.rc_step = 4000;  // 12 cases up to 48000
    write(gaps, "gaps", "ZVF");
    ASSERT_EQ(open("gaps", "ZVF"), 0) << printed();
    expect_table(gaps, read(1, 4, 3), 1.0f);

    BodyFile far = standard_file();
    far.rc_step = 200000;  // 12 cases up to 2.4 million
    write(far, "far", "ZVF");
    ASSERT_EQ(open("far", "ZVF"), 0) << printed();
    const Read r = read(1, 4, 3);
    EXPECT_EQ(r.ierr, hydro::ZVF_SPARSE);
    EXPECT_EQ(plat::trim(r.msg[0]), "Error reading Zorva Hydrodynamic Results File in RWFMZVF.");
    EXPECT_EQ(plat::trim(r.msg[1]), "Reading frequency/heading records. Zorva error flag: -7390");
    int n = 0, ierr = 0;
    std::vector<int> refs;
    std::vector<float> values;
    hydro::gw1ref("HEAD", 1, 10, n, refs, values, ierr);
    EXPECT_EQ(ierr, hydro::ZVF_SPARSE);
}

template <class A>
std::vector<typename A::value_type> all_of(const A& a) {
    return std::vector<typename A::value_type>(a.begin(), a.end());
}

/// One body with motions, drift, damping and matrices written as ZVF, ZVU
/// and ZVN: each reader gives the same tables from the three, bit for bit,
/// and the direct-access file needs no copy to be read.
TEST_F(Zvf, TheThreeKindsGiveTheSameTables) {
    BodyFile f = standard_file();
    f.drift = true;
    f.origin = {8.0f, 3.0f, -2.0f};
    const float co = std::cos(0.2f), si = std::sin(0.2f);
    f.rot = {{{co, -si, 0}, {si, co, 0}, {0, 0, 1}}};
    f.g = 9.81f;
    f.rho = 1.025f;  // metres and tonnes: every matrix element times 1000
    f.matrices = {{11, 0, matrix_of(11)}, {12, 8, matrix_of(12)}, {22, 0, matrix_of(22)}, {31, 0, matrix_of(31)}};
    struct Tables {
        std::vector<cfloat> wfm;
        std::vector<float> fre, dir, cwad, wdd, cfre, cdir, m, a, d, k;
        float depth = 0.0f;
        int iwdd = 0;
        std::string txt;
    };
    std::vector<Tables> got;
    for (const std::string kind : {"ZVF", "ZVU", "ZVN"}) {
        SCOPED_TRACE(kind);
        write(f, "same" + kind, kind);
        ASSERT_EQ(open("same" + kind, kind), 0) << printed();
        Tables t;
        const Read r = read(1, 4, 3);
        ASSERT_EQ(r.ierr, 0) << r.msg[0] << "\n" << r.msg[1];
        t.wfm = all_of(r.wfm);
        t.fre = all_of(r.fre);
        t.dir = all_of(r.dir);
        t.depth = r.depth;
        t.txt = r.txt;
        plat::Array3<float> c(3, 4, 6);
        plat::Array4<float> w(3, 4, 6, 3);
        plat::Array1<float> fre(4), dir(3);
        int nfre = 0, ndir = 0, ltxt = 0, ierr = 99;
        std::string txt;
        std::array<std::string, 4> msg;
        hydro::RWDCZVF(c, w, t.iwdd, fre, dir, 1, 4, 3, 6, nfre, ndir, ltxt, txt, msg, ierr);
        ASSERT_EQ(ierr, 0) << msg[0] << "\n" << msg[1];
        EXPECT_EQ(t.iwdd, 1);
        t.cwad = all_of(c);
        t.wdd = all_of(w);
        t.cfre = all_of(fre);
        t.cdir = all_of(dir);
        plat::Array2<float> m(6, 6), a(6, 6), d(6, 6), k(6, 6);
        hydro::RMASZVF(m, a, d, k, 1, 200, 6, ltxt, txt, msg, ierr);
        ASSERT_EQ(ierr, 0) << msg[0] << "\n" << msg[1];
        t.m = all_of(m);
        t.a = all_of(a);
        t.d = all_of(d);
        t.k = all_of(k);
        // The values written, moved to the global axes and origin: seen from
        // the body again (G^T K G), they are the body's own.
        namespace rb = testsupport::rigid;
        rb::Mat3d rot{};
        for (std::size_t i = 0; i < 3; ++i)
            for (std::size_t j = 0; j < 3; ++j) rot[i][j] = f.rot[i][j];
        const rb::Mat6 g = rb::body_to_global(rot, {f.origin[0], f.origin[1], f.origin[2]});
        for (const auto& [read_back, kind] : {std::pair{&m, 11}, std::pair{&a, 12}}) {
            rb::Mat6 km{};
            double largest = 0.0;
            for (std::size_t i = 0; i < 6; ++i)
                for (std::size_t j = 0; j < 6; ++j) {
                    km[i][j] = (*read_back)(static_cast<int>(i + 1), static_cast<int>(j + 1));
                    largest = std::max(largest, std::fabs(km[i][j]));
                }
            const rb::Mat6 back = rb::seen_by_body(km, g);
            for (std::size_t i = 0; i < 6; ++i)
                for (std::size_t j = 0; j < 6; ++j)
                    EXPECT_NEAR(back[i][j], (kind * 1000.0 + 10.0 * static_cast<double>(i + 1) + static_cast<double>(j + 1)) * 1000.0,
                                1e-6 * largest)
                        << kind << " " << i + 1 << j + 1;
        }
        got.push_back(std::move(t));
    }
    ASSERT_EQ(got.size(), 3u);
    for (std::size_t n = 1; n < got.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(got[n].wfm, got[0].wfm);
        EXPECT_EQ(got[n].fre, got[0].fre);
        EXPECT_EQ(got[n].dir, got[0].dir);
        EXPECT_EQ(got[n].depth, got[0].depth);
        EXPECT_EQ(got[n].txt, got[0].txt);
        EXPECT_EQ(got[n].cwad, got[0].cwad);
        EXPECT_EQ(got[n].wdd, got[0].wdd);
        EXPECT_EQ(got[n].cfre, got[0].cfre);
        EXPECT_EQ(got[n].cdir, got[0].cdir);
        EXPECT_EQ(got[n].m, got[0].m);
        EXPECT_EQ(got[n].a, got[0].a);
        EXPECT_EQ(got[n].d, got[0].d);
        EXPECT_EQ(got[n].k, got[0].k);
    }
    // Not merely equal: the values written, the damping not all zero.
    EXPECT_NE(std::count(got[0].wdd.begin(), got[0].wdd.end(), 0.0f), static_cast<long>(got[0].wdd.size()));
}

/// The damping group is none of the registered types: a file that holds its
/// records without defining it (with its two reference values, body and
/// result case) has them keyed by the body alone, one record for all result
/// cases.  The reader says so instead of taking that record for every
/// frequency; the drift coefficients are not stored from such a file.
TEST_F(Zvf, DampingWithoutItsDefinitionIsRefusedWithTheReason) {
    BodyFile f = standard_file();
    f.drift = true;
    for (const std::string kind : {"ZVF", "ZVN"}) {
        SCOPED_TRACE(kind);
        write(f, "nodef" + kind, kind, false);
        ASSERT_EQ(open("nodef" + kind, kind), 0) << printed();
        plat::Array3<float> c(3, 4, 3);
        plat::Array4<float> w(3, 4, 3, 3);
        plat::Array1<float> fre(4), dir(3);
        int iwdd = 9, nfre = 0, ndir = 0, ltxt = 0, ierr = 0;
        std::string txt;
        std::array<std::string, 4> msg;
        hydro::RWDCZVF(c, w, iwdd, fre, dir, 1, 4, 3, 3, nfre, ndir, ltxt, txt, msg, ierr);
        EXPECT_EQ(ierr, 117);
        EXPECT_EQ(iwdd, -1);
        EXPECT_EQ(plat::trim(msg[0]), "Error reading Zorva Hydrodynamic Results File in RWDCZVF. Data type W2WDDMAT");
        EXPECT_EQ(plat::trim(msg[1]),
                  "Wave drift damping coefficients: data type W2WDDMAT is not defined on the file");
        EXPECT_EQ(plat::trim(msg[2]), "with two reference values (body, result case). Reference values: 1");
        EXPECT_EQ(plat::trim(msg[3]), "Error flag: 117");
    }
}

using namespace testsupport::rigid;

/// The body's WBODY matrix and origin from a rotation and an origin.
void place(BodyFile& f, const Mat3d& r, const Vec3d& p) {
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t j = 0; j < 3; ++j) f.rot[i][j] = static_cast<float>(r[i][j]);
        f.origin[i] = static_cast<float>(p[i]);
    }
}

/// A 6 x 6 matrix by columns, as a W1MATRIX record holds it.
std::array<float, 36> by_columns(const Mat6& m) {
    std::array<float, 36> v{};
    for (std::size_t i = 0; i < 6; ++i)
        for (std::size_t j = 0; j < 6; ++j) v[6 * j + i] = static_cast<float>(m[i][j]);
    return v;
}

/// The hydrostatic restoring (the file's signs: z up, C34 = rho g Sy, C35 =
/// -rho g Sx, C45 = -rho g Sxy) of a rectangular waterplane LEN x WID whose
/// centre lies at (XC, YC) from the origin with its long side at ANGLE
/// (degrees) to the x axis; displacement VOL, weight equal to buoyancy, the
/// centres of buoyancy and gravity on one vertical at heights ZB and ZG above
/// the origin.
Mat6 waterplane_restoring(double rhog, double len, double wid, double xc, double yc, double angle, double vol,
                          double zb, double zg) {
    const double a = len * wid, ixi = wid * len * len * len / 12.0, ieta = len * wid * wid * wid / 12.0;
    const double c = std::cos(angle * M_PI / 180.0), s = std::sin(angle * M_PI / 180.0);
    const double sx = a * xc, sy = a * yc;
    const double sxx = a * xc * xc + c * c * ixi + s * s * ieta, syy = a * yc * yc + s * s * ixi + c * c * ieta;
    const double sxy = a * xc * yc + (ixi - ieta) * s * c;
    const double gm = rhog * vol * (zb - zg);  // buoyancy and weight moments
    Mat6 k{};
    k[2][2] = rhog * a;
    k[2][3] = k[3][2] = rhog * sy;
    k[2][4] = k[4][2] = -rhog * sx;
    k[3][3] = rhog * syy + gm;
    k[3][4] = k[4][3] = -rhog * sxy;
    k[4][4] = rhog * sxx + gm;
    return k;
}

/// Whether matrix G (N x N, freedoms MAP of the six) equals W within TOL
/// times the geometric mean of the diagonal terms of W.
void expect_matrix(const plat::Array2<float>& g, const Mat6& w, int n, double tol, const char* what) {
    const std::array<int, 6> map = n == 6 ? std::array<int, 6>{1, 2, 3, 4, 5, 6} : std::array<int, 6>{1, 2, 6};
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            const auto fi = static_cast<std::size_t>(map[static_cast<std::size_t>(i - 1)] - 1),
                       fj = static_cast<std::size_t>(map[static_cast<std::size_t>(j - 1)] - 1);
            const double scale = std::sqrt(std::fabs(w[fi][fi] * w[fj][fj])) + std::fabs(w[fi][fj]);
            EXPECT_NEAR(g(i, j), w[fi][fj], tol * scale + 1e-6) << what << " (" << i << ", " << j << ")";
        }
}

/// Mass and restoring of a body with axes of its own, moved to the global
/// axes and origin.  The mass against the rigid-body closed form (mass,
/// centre of gravity and inertia expressed in either axes), for a body turned
/// 30 degrees about the vertical and one also upside down; the restoring
/// against the waterplane moments of a rectangular waterplane taken about
/// either origin (its buoyancy and weight moments the same about both): the
/// heave-roll and heave-pitch couplings gain the lever arm, roll and pitch
/// turn with the body.  Three freedoms take surge, sway and yaw of the six.
TEST_F(Zvf, MassAndRestoringOfATurnedOffsetBodyMoveToTheGlobalOrigin) {
    const double m = 5.0e6, rhog = 1025.0 * 9.80665, vol = m / 1025.0;
    const Vec3d cog{3.0, -1.5, 2.0};
    const Mat3d inertia{{{2.0e9, 1.0e8, -5.0e7}, {1.0e8, 3.0e9, 2.0e7}, {-5.0e7, 2.0e7, 4.0e9}}};
    const Vec3d p{20.0, -6.0, 4.0};
    const Mat3d upside_down{{{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}};
    int count = 0;
    for (const Mat3d& r : {turn_about_vertical(30.0), product(turn_about_vertical(30.0), upside_down)}) {
        const bool upright = r[2][2] > 0.0;
        SCOPED_TRACE(upright ? "turned" : "turned and upside down");
        BodyFile f = standard_file();
        place(f, r, p);
        const Mat3d rt = transposed(r);
        // The body's own view: its centre of gravity and inertia in its axes.
        const Vec3d cog_b = rotated(rt, Vec3d{cog[0] - p[0], cog[1] - p[1], cog[2] - p[2]});
        const Mat6 mass_b = rigid_body(m, cog_b, product(rt, product(inertia, r)));
        const Mat6 mass_g = rigid_body(m, cog, inertia);
        // The waterplane 100 x 20 m at (5, 2), its long side at 10 degrees;
        // buoyancy at -3 m, gravity at +2 m (global heights).
        const Vec3d wc_b = rotated(rt, Vec3d{5.0 - p[0], 2.0 - p[1], 0.0});
        const Mat6 rest_g = waterplane_restoring(rhog, 100.0, 20.0, 5.0, 2.0, 10.0, vol, -3.0, 2.0);
        const Mat6 rest_b =
            waterplane_restoring(rhog, 100.0, 20.0, wc_b[0], wc_b[1], 10.0 - 30.0, vol, -3.0 - p[2], 2.0 - p[2]);
        f.matrices = {{11, 0, by_columns(mass_b)}};
        if (upright) f.matrices.push_back({31, 0, by_columns(rest_b)});
        const std::string name = "own" + std::to_string(count++);
        write(f, name, "ZVF");
        ASSERT_EQ(open(name, "ZVF"), 0) << printed();
        for (const int n : {6, 3}) {
            SCOPED_TRACE(n);
            plat::Array2<float> mm(n, n), a(n, n), d(n, n), k(n, n);
            std::string txt;
            std::array<std::string, 4> msg;
            int ltxt = 0, ierr = 99;
            hydro::RMASZVF(mm, a, d, k, 1, 200, n, ltxt, txt, msg, ierr);
            ASSERT_EQ(ierr, 0) << msg[0] << "\n" << msg[1];
            expect_matrix(mm, mass_g, n, 2e-6, "mass");
            if (upright && n == 6) {
                expect_matrix(k, rest_g, n, 2e-6, "restoring");
            }
        }
        // Not merely the body's own values: the lever arm and the turn show.
        EXPECT_GT(std::fabs(mass_g[1][5] - mass_b[1][5]), 1e7);
        if (upright) {
            EXPECT_GT(std::fabs(rest_g[2][3] - rest_b[2][3]), 1e6);
        }
    }
}

/// A file that defines the wave-drift damping group but holds no damping
/// record has no damping: its drift coefficients are read, and the reader
/// says that no damping record was found.
TEST_F(Zvf, AnEmptyDampingGroupLeavesTheDriftWithoutDamping) {
    BodyFile f = standard_file();
    f.drift = true;
    f.damping_records = false;
    for (const std::string kind : {"ZVF", "ZVN"}) {
        SCOPED_TRACE(kind);
        write(f, "nodamp" + kind, kind);
        ASSERT_EQ(open("nodamp" + kind, kind), 0) << printed();
        plat::Array3<float> c(3, 4, 6);
        plat::Array4<float> w(3, 4, 6, 3);
        plat::Array1<float> fre(4), dir(3);
        int iwdd = 9, nfre = 0, ndir = 0, ltxt = 0, ierr = 99;
        std::string txt;
        std::array<std::string, 4> msg;
        hydro::RWDCZVF(c, w, iwdd, fre, dir, 1, 4, 3, 6, nfre, ndir, ltxt, txt, msg, ierr);
        ASSERT_EQ(ierr, 0) << msg[0] << "\n" << msg[1] << "\n" << msg[2] << "\n" << msg[3];
        EXPECT_EQ(iwdd, 0);
        EXPECT_EQ(plat::trim(msg[1]), "Wave drift damping coefficients, data type W2WDDMAT. No record found.");
        // The body sits at the global origin in global axes: every value as
        // written, heading (sorted) by frequency (sorted).
        const std::array<int, 3> ih{1, 2, 3};  // index numbers of the headings 0, pi/2, pi
        const std::array<int, 4> ifr{1, 2, 3, 4};
        for (int k = 1; k <= 3; ++k)
            for (int i = 1; i <= 4; ++i) {
                const auto d = drift_of(ih[static_cast<std::size_t>(k - 1)], ifr[static_cast<std::size_t>(i - 1)]);
                for (int q = 1; q <= 6; ++q) EXPECT_FLOAT_EQ(c(k, i, q), d[static_cast<std::size_t>(q - 1)]) << k << i << q;
            }
        for (const float v : w) EXPECT_EQ(v, 0.0f);
    }
}

/// One vessel by two routes: the tanker's WAMIT output (its run log with a
/// mass matrix and with heave-roll and roll-pitch restoring, its motion and
/// drift tables) read by the WAMIT readers, and written by the test into a
/// results interface file as a body turned 30 degrees about the vertical
/// with its origin at (20, -6, 4) m: each value seen from the body's axes
/// and origin, and read back by the interface-file readers.  Mass, added
/// mass and restoring in the program's axes, the motion transfer functions
/// and the drift coefficients agree within the rounding of the files.  The
/// file defines the drift-damping group without a record: its drift is read
/// without damping.
TEST_F(Zvf, OneVesselByTheWamitAndTheInterfaceFileRoutes) {
    const fs::path tanker = fs::path(TEST_DATA_DIR) / "wamit" / "tanker";
    const double rho = 1025.0, rhog = 1025.0 * 9.80665;
    const std::string log = tanker_log_with_couplings(tanker / "tanker.out");
    ASSERT_NE(log.find("Gravity:     9.80665"), std::string::npos);
    ASSERT_NE(log.find("Water density:     1025.00000"), std::string::npos);
    ASSERT_NE(log.find("Length scale:        1.00000"), std::string::npos);
    testsupport::write_file(dir_ / "tanker.out", log);
    fs::copy_file(tanker / "tanker.4", dir_ / "tanker.4");
    fs::copy_file(tanker / "tanker.9", dir_ / "tanker.9");
    constexpr int LOG = 62, TAB = 63;

    // The WAMIT route: mass data in the program's axes, the raw tables.
    plat::Array2<float> wmass, wsmass, wrest(3, 3);
    std::array<float, 3> mref{};
    std::array<float, 2> sref{};
    std::string mid(132, ' '), sid(132, ' ');
    int ierr = 0;
    ASSERT_EQ(fio::open({.unit = LOG, .file = "tanker.out", .status = "OLD", .action = "READ"}), 0);
    hydro::RMASS(3, LOG, true, wmass, wsmass, mref, wrest, sref, mid, sid, PRINT, ierr);
    (void)fio::close(LOG);
    ASSERT_EQ(ierr, 0) << printed();
    // Heave and pitch point the other way in the program's axes: the
    // heave-roll and roll-pitch couplings change sign, heave-pitch keeps it.
    EXPECT_NEAR(wrest(1, 2), -500.0 * rhog, 1e-6 * 500.0 * rhog);
    EXPECT_NEAR(wrest(2, 3), -2000.0 * rhog, 1e-6 * 2000.0 * rhog);
    EXPECT_NEAR(wrest(1, 3), 31916.0 * rhog, 1e-6 * 31916.0 * rhog);
    EXPECT_EQ(wrest(2, 1), wrest(1, 2));
    EXPECT_EQ(wrest(3, 2), wrest(2, 3));

    plat::Array1<float> wfre, wdir;
    plat::Array3<cfloat> wtf;
    int ititle = 0, nfre = 0, ndir = 0, iordf = 1, iordd = 1;
    std::string id(132, ' ');
    ASSERT_EQ(fio::open({.unit = TAB, .file = "tanker.4", .status = "OLD", .action = "READ"}), 0);
    hydro::RWFMWAM(TAB, PRINT, 1, 1.0f, ititle, nfre, ndir, iordf, iordd, wfre, wdir, wtf, id, ierr);
    ASSERT_EQ(ierr, 0);
    wtf.allocate(6, nfre, ndir + 1);
    wdir.allocate(ndir + 1);
    wfre.allocate(nfre);
    int nd1 = ndir + 1;
    hydro::RWFMWAM(TAB, PRINT, 2, 1.0f, ititle, nfre, nd1, iordf, iordd, wfre, wdir, wtf, id, ierr);
    (void)fio::close(TAB);
    ASSERT_EQ(ierr, 0) << printed();
    ASSERT_EQ(nfre, 58);
    ASSERT_EQ(ndir, 19);

    plat::Array1<float> dfre, ddir;
    plat::Array3<float> wdrift;
    int dnfre = 0, dndir = 0, nlblk = 0;
    ASSERT_EQ(fio::open({.unit = TAB, .file = "tanker.9", .status = "OLD", .action = "READ"}), 0);
    hydro::RWDCWAM(TAB, PRINT, 1, 1.0f, 9.80665f, 1025.0f, ititle, dnfre, dndir, nlblk, iordf, iordd, 6, dfre, ddir,
                   wdrift, id, ierr);
    ASSERT_EQ(ierr, 0);
    wdrift.allocate(dndir + 1, dnfre, 6);
    ddir.allocate(dndir + 1);
    dfre.allocate(dnfre);
    nd1 = dndir + 1;
    hydro::RWDCWAM(TAB, PRINT, 2, 1.0f, 9.80665f, 1025.0f, ititle, dnfre, nd1, nlblk, iordf, iordd, 6, dfre, ddir,
                   wdrift, id, ierr);
    (void)fio::close(TAB);
    ASSERT_EQ(ierr, 0) << printed();

    // The interface file, written from the WAMIT files by the test.
    const Mat3d r = turn_about_vertical(30.0), rt = transposed(r);
    const Vec3d p{20.0, -6.0, 4.0};
    const Mat6 g = body_to_global(r, p);
    BodyFile f;
    f.g = 9.80665f;
    f.rho = 1025.0f;
    f.depth_kind = 0;
    f.drift = true;
    f.damping_records = false;
    place(f, r, p);
    std::map<std::pair<std::string, std::string>, std::array<double, 6>> drift_lines;
    {
        std::ifstream in(dir_ / "tanker.9");
        std::string per, b1, b2;
        double mod = 0, ph = 0, re = 0, im = 0;
        int mode = 0;
        while (in >> per >> b1 >> b2 >> mode >> mod >> ph >> re >> im)
            if (mode >= 1 && mode <= 6 && b1 == b2)
                drift_lines[{per, b1}][static_cast<std::size_t>(mode - 1)] = re * rhog;
    }
    std::vector<std::string> periods, headings;
    std::map<std::pair<std::string, std::string>, std::array<std::complex<double>, 6>> motion_lines;
    {
        std::ifstream in(dir_ / "tanker.4");
        std::string per, head;
        double mod = 0, ph = 0, re = 0, im = 0;
        int mode = 0;
        while (in >> per >> head >> mode >> mod >> ph >> re >> im) {
            if (std::find(periods.begin(), periods.end(), per) == periods.end()) periods.push_back(per);
            if (std::find(headings.begin(), headings.end(), head) == headings.end()) headings.push_back(head);
            motion_lines[{per, head}][static_cast<std::size_t>(mode - 1)] = {re, im};
        }
    }
    ASSERT_EQ(periods.size(), 58u);
    ASSERT_EQ(headings.size(), 19u);
    int lowest_case = 0;  // the result case of the lowest frequency of heading index 1
    double lowest = 1e9;
    for (std::size_t h = 0; h < headings.size(); ++h)
        for (std::size_t q = 0; q < periods.size(); ++q) {
            const auto key = std::make_pair(periods[q], headings[h]);
            const auto& v = motion_lines.at(key);
            // The body origin's motion in body axes: R^T w and R^T (u + w x p).
            std::array<std::complex<double>, 3> u{v[0], v[1], v[2]}, w{v[3], v[4], v[5]};
            const auto wxp = cross(w, std::array<std::complex<double>, 3>{p[0], p[1], p[2]});
            const auto ub = rotated(rt, std::array<std::complex<double>, 3>{u[0] + wxp[0], u[1] + wxp[1], u[2] + wxp[2]});
            const auto wb = rotated(rt, w);
            Motion mo{static_cast<int>(h + 1), static_cast<float>(std::stod(headings[h]) * M_PI / 180.0),
                      static_cast<int>(q + 1), static_cast<float>(2.0 * M_PI / std::stod(periods[q])), {}};
            for (std::size_t c = 0; c < 3; ++c) {
                mo.v[c] = cfloat(static_cast<float>(ub[c].real()), static_cast<float>(ub[c].imag()));
                mo.v[c + 3] = cfloat(static_cast<float>(wb[c].real()), static_cast<float>(wb[c].imag()));
            }
            f.motions.push_back(mo);
            if (h == 0 && mo.freq < lowest) {
                lowest = mo.freq;
                lowest_case = static_cast<int>(f.motions.size());
            }
            // The drift force and moment about the body origin in body axes:
            // R^T F and R^T (M - p x F).
            ASSERT_TRUE(drift_lines.count(key)) << periods[q] << " " << headings[h];
            const auto& d = drift_lines.at(key);
            const Vec3d fg{d[0], d[1], d[2]}, mg{d[3], d[4], d[5]};
            const Vec3d pxf = cross(p, fg);
            const Vec3d fb = rotated(rt, fg), mb = rotated(rt, Vec3d{mg[0] - pxf[0], mg[1] - pxf[1], mg[2] - pxf[2]});
            f.drift_values.push_back({static_cast<float>(fb[0]), static_cast<float>(fb[1]), static_cast<float>(fb[2]),
                                      static_cast<float>(mb[0]), static_cast<float>(mb[1]), static_cast<float>(mb[2])});
        }
    const Mat6 added = added_mass_of_log(log, rho), rest = restoring_of_log(log, rhog);
    f.matrices = {{11, 0, by_columns(seen_by_body(kTankerMass, g))},
                  {12, lowest_case, by_columns(seen_by_body(added, g))},
                  {31, 0, by_columns(seen_by_body(rest, g))}};
    write(f, "tanker", "ZVF");
    ASSERT_EQ(open("tanker", "ZVF"), 0) << printed();

    // Mass data: the interface file's in the program's axes.
    plat::Array2<float> zm(6, 6), za(6, 6), zd(6, 6), zk(6, 6);
    std::string txt;
    std::array<std::string, 4> msg;
    int ltxt = 0;
    hydro::RMASZVF(zm, za, zd, zk, 1, 200, 6, ltxt, txt, msg, ierr);
    ASSERT_EQ(ierr, 0) << msg[0] << "\n" << msg[1];
    const std::array<float, 6> sg{1, -1, -1, 1, -1, -1};
    const auto near = [](double got, double want, double di, double dj, const char* what, int i, int j) {
        EXPECT_NEAR(got, want, 1e-6 * std::sqrt(std::fabs(di * dj)) + 1e-5 * std::fabs(want))
            << what << " (" << i << ", " << j << ")";
    };
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) {
            const float s = sg[static_cast<std::size_t>(i - 1)] * sg[static_cast<std::size_t>(j - 1)];
            near(s * zm(i, j), wsmass(i, j), wsmass(i, i), wsmass(j, j), "structural mass", i, j);
            near(s * (zm(i, j) + za(i, j)), wmass(i, j), wmass(i, i), wmass(j, j), "mass", i, j);
        }
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            near(sg[static_cast<std::size_t>(i + 1)] * sg[static_cast<std::size_t>(j + 1)] * zk(i + 2, j + 2),
                 wrest(i, j), wrest(i, i), wrest(j, j), "restoring", i, j);

    // Motion transfer functions, matched by frequency and heading.
    Read zr = read(1, 1, 1);
    ASSERT_EQ(zr.nfre, 58);
    ASSERT_EQ(zr.ndir, 19);
    zr = read(1, 58, 20);
    ASSERT_EQ(zr.ierr, 0) << zr.msg[0] << "\n" << zr.msg[1];
    const auto index_of = [](const plat::Array1<float>& list, int n, float v) {
        for (int k = 1; k <= n; ++k)
            if (std::fabs(list(k) - v) <= 1e-5f * (1.0f + std::fabs(v))) return k;
        return 0;
    };
    int compared = 0;
    for (int q = 1; q <= nfre; ++q)
        for (int h = 1; h <= ndir; ++h) {
            const int zq = index_of(zr.fre, 58, wfre(q)), zh = index_of(zr.dir, 19, wdir(h));
            ASSERT_GT(zq, 0);
            ASSERT_GT(zh, 0);
            double scale = 0.0;  // translations and the rotations' lever arms
            for (int c = 1; c <= 6; ++c) scale = std::max(scale, std::abs(wtf(c, q, h)) * (c <= 3 ? 1.0 : 25.0));
            for (int c = 1; c <= 6; ++c) {
                const double tol = 1e-5 * scale * (c <= 3 ? 1.0 : 1.0 / 25.0) + 1e-9;
                EXPECT_NEAR(zr.wfm(c, zq, zh).real(), wtf(c, q, h).real(), tol) << q << " " << h << " " << c;
                EXPECT_NEAR(zr.wfm(c, zq, zh).imag(), wtf(c, q, h).imag(), tol) << q << " " << h << " " << c;
            }
            ++compared;
        }
    EXPECT_EQ(compared, 58 * 19);

    // Drift coefficients, matched alike; no damping.
    plat::Array3<float> zc(20, 58, 6);
    plat::Array4<float> zw(20, 58, 6, 3);
    plat::Array1<float> zfre(58), zdir(20);
    int iwdd = 9, znfre = 0, zndir = 0;
    hydro::RWDCZVF(zc, zw, iwdd, zfre, zdir, 1, 58, 20, 6, znfre, zndir, ltxt, txt, msg, ierr);
    ASSERT_EQ(ierr, 0) << msg[0] << "\n" << msg[1] << "\n" << msg[2];
    EXPECT_EQ(iwdd, 0);
    compared = 0;
    for (int q = 1; q <= dnfre; ++q)
        for (int h = 1; h <= dndir; ++h) {
            const int zq = index_of(zfre, znfre, dfre(q)), zh = index_of(zdir, zndir, ddir(h));
            ASSERT_GT(zq, 0);
            ASSERT_GT(zh, 0);
            double scale = 0.0;  // forces and their moments about the body origin
            for (int c = 1; c <= 6; ++c) scale = std::max(scale, std::fabs(wdrift(h, q, c)) * (c <= 3 ? 25.0 : 1.0));
            for (int c = 1; c <= 6; ++c)
                EXPECT_NEAR(zc(zh, zq, c), wdrift(h, q, c), 1e-5 * scale * (c <= 3 ? 1.0 / 25.0 : 1.0) + 1e-6)
                    << q << " " << h << " " << c;
            ++compared;
        }
    EXPECT_EQ(compared, 58 * 19);
}

}  // namespace
