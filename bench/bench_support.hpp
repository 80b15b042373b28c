// What the benchmarks share: the output units of those that run the
// program's computations, and the iteration count of those whose count is
// fixed.
#pragma once

#include <cstdlib>
#include <string_view>

#include "model/moorsys.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"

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
