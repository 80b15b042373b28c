// What the benchmarks share: the output units of those that run the
// program's computations, the iteration count of those whose count is
// fixed, and the reading of a system file of bench/data.
#pragma once

#include <cstdlib>
#include <string>
#include <string_view>

#include "dialogue/vornpar.hpp"
#include "frame/dvkerr.hpp"
#include "model/moorsys.hpp"
#include "model/run.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "system/rmoor.hpp"

namespace benchsupport {

/// Connects the listing (unit 6) to the null device and the report (unit
/// 20) to a scratch file, which the I/O layer deletes when the unit is
/// closed or the program ends.  They need files of their own: the I/O layer
/// connects a file to one unit only, so the null device cannot take both.
/// False when one cannot be opened.
inline bool quiet_output_units() {
    return plat::fio::open({.unit = 6, .file = "/dev/null", .status = "OLD"}) == 0 &&
           plat::fio::open({.unit = 20, .status = "SCRATCH"}) == 0;
}

/// N, the fixed iteration count of a benchmark; 1 when the environment sets
/// DORVAK_BENCH_ONCE (to anything but 0): the run of the tests, which checks
/// that every benchmark works, not how fast.
inline int iterations(int n) {
    const char* e = std::getenv("DORVAK_BENCH_ONCE");
    return e != nullptr && *e != '\0' && std::string_view(e) != "0" ? 1 : n;
}

/// Reads the system file NAME of bench/data (DATA, the folder) into the
/// model's store, after the run's reset, and connects the output units.
/// "" when read, else what failed.
inline std::string read_system(const std::string& data, const std::string& name) {
    const int iaux[2] = {0, 0};
    dialogue::VORNINI(0, 1, 1, 1, iaux, 0, 3, 11, 5, 6);
    if (!quiet_output_units()) return "the listing and report units cannot be opened";
    const std::string path = data + "/" + name;
    if (plat::fio::open({.unit = 10, .file = path, .status = "OLD"}) != 0) return "cannot open " + path;
    float x1 = 0, x2 = 0, x3 = 0, head = 0;
    std::string text(72, ' ');
    int ierr = 0;
    model::MOORSYS = model::MoorsysArea{};
    model::MOORDIM = model::MoordimArea{};
    model::reset();
    frame::ERRCLR();
    sysdef::RMOOR(10, 6, x1, x2, x3, head, text, ierr);
    (void)plat::fio::close(10);
    return ierr == 0 ? std::string() : path + " was not read";
}

/// Segment IS of the system's store: length LEN (m), diameter DIA (m),
/// axial stiffness EA (N; the modulus follows from the diameter), weight in
/// water UWIW (N/m), its ratio WATFAC to the weight in air, the normal and
/// longitudinal drag coefficients, NEL elements, the breaking load MBL (N)
/// and the buoy IBUOY at its lower end (0 none).
inline void segment(int is, float len, float dia, float ea, float uwiw, float watfac, float cdn, float cdl, int nel,
                    float mbl, int ibuoy) {
    model::MoorsysArea& m = model::MOORSYS;
    m.sleng(is) = len;
    m.dia(is) = dia;
    m.emfact(is) = 1.0f;
    m.emod(is) = ea / (plat::fm::quarter_pi_f * dia * dia);
    m.uwiw(is) = uwiw;
    m.watfac(is) = watfac;
    m.cdn(is) = cdn;
    m.cdl(is) = cdl;
    m.nel(is) = nel;
    m.nea(is) = 1;
    m.brkstr(is) = mbl;
    m.ibuoy(is) = ibuoy;
}

}  // namespace benchsupport
