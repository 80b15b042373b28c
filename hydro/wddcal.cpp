// The wave-drift damping estimate (WDDCAL) by Aranha's method.
#include "hydro/wddcal.hpp"

#include <cmath>

#include "dialogue/vornpar.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"

namespace hydro {
namespace fio = plat::fio;

// Estimates wave-drift damping from a drift table indexed by frequency, direction and component.
// Central differences give the slopes over frequency and heading, which are then combined with the
// coefficients themselves into x and y velocity columns, and a yaw-rate term is derived from the
// sway result. The output is reallocated on entry, so earlier contents are lost, and the report is
// printed only at a high enough output level.
void WDDCAL(plat::Array4<float>& wddc, const plat::Array3<float>& cwad, const plat::Array1<float>& dir,
            const plat::Array1<float>& fre, float charlen, int repunit) {
    constexpr float G = plat::fm::gravity_f;
    const int nfre = static_cast<int>(std::max(0L, cwad.extent(1)));
    const int ndir = static_cast<int>(std::max(0L, cwad.extent(2)));
    const int ncomp = static_cast<int>(std::max(0L, cwad.extent(3)));
    // A 6-column table has yaw in column 6, otherwise column 3 is used; with 6 columns, 3 to 5
    // stay zero in the result.
    const int y = ncomp == 6 ? 6 : 3;
    wddc.deallocate();
    wddc.allocate(nfre, ndir, ncomp, 3);  // zero-filled
    const int comps[3] = {1, 2, y};
    // When this test fails the caller gets an all-zero table and no status.
    if (ncomp >= 3 && dir.extent(1) >= ndir && fre.extent(1) >= nfre) {
        plat::Array3<float> dw(nfre, ndir, ncomp), db(nfre, ndir, ncomp);
        for (int k : comps)
            for (int j = 1; j <= ndir; ++j) {
                // One-sided differences serve the two end frequencies; with a single frequency the
                // slope stays zero.
                if (nfre >= 2) {
                    dw(1, j, k) = (cwad(2, j, k) - cwad(1, j, k)) / (fre(2) - fre(1));
                    dw(nfre, j, k) = (cwad(nfre, j, k) - cwad(nfre - 1, j, k)) / (fre(nfre) - fre(nfre - 1));
                }
                for (int i = 2; i <= nfre - 1; ++i)
                    dw(i, j, k) = (cwad(i + 1, j, k) - cwad(i - 1, j, k)) / (fre(i + 1) - fre(i - 1));
            }
        if (ndir >= 3)
            for (int k : comps)
                for (int i = 1; i <= nfre; ++i) {
                    // The first and last directions are the same heading a full turn apart, so the
                    // neighbour below slot 1 is ndir - 1. With headings 0, 90, 180, 270, 360
                    // degrees, slots 2 and 4 are differenced over 90 + 90 = 180.
                    db(i, 1, k) = (cwad(i, 2, k) - cwad(i, ndir - 1, k)) /
                                  ((dir(2) - dir(1)) + (dir(ndir) - dir(ndir - 1)));
                    db(i, ndir, k) = db(i, 1, k);
                    for (int j = 2; j <= ndir - 1; ++j)
                        db(i, j, k) = (cwad(i, j + 1, k) - cwad(i, j - 1, k)) / (dir(j + 1) - dir(j - 1));
                }
        for (int i = 1; i <= nfre; ++i)
            for (int j = 1; j <= ndir; ++j) {
                const float w = fre(i), b = dir(j), q = w / G;
                for (int k : comps) {
                    // For a coefficient growing as w squared, w * dw is 2C, so a is 6C.
                    const float a = w * dw(i, j, k) + 4.0f * cwad(i, j, k);
                    const float d = db(i, j, k);
                    wddc(i, j, k, 1) = q * (std::cos(b) * a - 2.0f * std::sin(b) * d);
                    wddc(i, j, k, 2) = q * (std::sin(b) * a + 2.0f * std::cos(b) * d);
                }
                // Needs the sway entry set in the loop above; L * L / 12 is the mean square
                // distance from midlength of a uniform line.
                wddc(i, j, y, 3) = wddc(i, j, 2, 2) * charlen * charlen / 12.0f;
            }
    }
    if (dialogue::VORNGET(dialogue::vp::IFILE) < 3) return;
    fio::write(repunit, "(1X,A)", "");
    fio::write(repunit, "(1X,A)", "Wave-drift damping coefficients");
    fio::write(repunit, "(1X,A)",
               ncomp == 6 ? "Freq  Dir. wddc11, wddc12, wddc13, wddc21, wddc22, wddc23, wddc61 , wddc62, wddc63"
                          : "Freq  Dir. wddc11, wddc12, wddc13, wddc21, wddc22, wddc23, wddc31 , wddc32, wddc33");
    // With fewer than 3 components only the headings are printed, since columns 2 and y may not
    // exist.
    if (ncomp >= 3)
        for (int j = 1; j <= ndir; ++j)
            for (int i = 1; i <= nfre; ++i)
                fio::write(repunit, "(2F10.3,9ES12.4)", fre(i), dir(j) * 180.0f / plat::fm::pi_f, wddc(i, j, 1, 1),
                           wddc(i, j, 1, 2), wddc(i, j, 1, 3), wddc(i, j, 2, 1), wddc(i, j, 2, 2), wddc(i, j, 2, 3),
                           wddc(i, j, y, 1), wddc(i, j, y, 2), wddc(i, j, y, 3));
    fio::write(repunit, "(1X,A)", "");
}

}  // namespace hydro
