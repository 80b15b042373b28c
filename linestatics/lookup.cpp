// Look-ups of one mooring line: its place in the line list, whether it has a
// geometry, and the current profile resolved into its vertical plane.
#include "linestatics/lookup.hpp"

#include <algorithm>
#include <cmath>

#include "frame/dvkerr.hpp"
#include "platform/fio.hpp"

namespace linestatics {

namespace fio = plat::fio;

// Finds a line's place in a list, tests its type and projects a current profile on the line's
// vertical plane. LINOK gives the 1-based place of the first match; CURLI1 and CURLI2 both go
// through resolve, which checks the level count and then forms the in-plane or the normal
// component.
void LINOK(int IL, int NLIN, std::span<const int> ILINE, int IREP, int IUNIT, int& IPOS) {
    // Cutting NLIN to the size of the span keeps the search inside the list; a zero or negative
    // count finds nothing.
    const int n = std::min<int>(NLIN, static_cast<int>(ILINE.size()));
    for (int k = 1; k <= n; ++k) {
        if (ILINE[static_cast<std::size_t>(k - 1)] == IL) {
            IPOS = k;
            return;
        }
    }
    IPOS = 0;
    if (IREP == 1) fio::write(IUNIT, "(A/A/5X,A,I3,A/A)", "", "", "* Line", IL, " does not exist", "");
}

bool LINGEO(const LineDefinition& line) { return line.linpty == 2 || line.linpty == 3; }

namespace {
void resolve(bool normal, int NLCUR, std::span<const float> SPEED, std::span<const float> DIR, std::span<float> COMP,
             float A1, float A2, int IUNIT, int& IERR) {
    if (NLCUR < 0) {
        // IERR is written only on this failure; a good call leaves it untouched, so the caller has
        // to clear it first.
        IERR = -1;
        fio::write(IUNIT, "(5X,A,I6,A)", "NLCUR = ", NLCUR, " MUST BE >= 0 ");
        frame::error_banner(IUNIT, normal ? frame::Banner::routine_lower : frame::Banner::routine,
                            normal ? "CURLI2" : "CURLI1", {.indent = 5}, fio::format("(A,I2)", ", IERR= ", -1));
        return;
    }
    const float a = A1 + A2;
    const int n = std::min<int>(NLCUR, static_cast<int>(std::min({SPEED.size(), DIR.size(), COMP.size()})));
    for (int i = 0; i < n; ++i) {
        const auto u = static_cast<std::size_t>(i);
        // Angles are in radians. With SPEED 2, a = 0 and DIR = pi/2 the in-plane part is about 0
        // and the normal part 2.
        COMP[u] = normal ? SPEED[u] * std::sin(DIR[u] - a) : SPEED[u] * std::cos(a - DIR[u]);
    }
}
}  // namespace

void CURLI1(int NLCUR, std::span<const float> SPEED, std::span<const float> DIR, std::span<float> COMP, float A1,
            float A2, int IUNIT, int& IERR) {
    resolve(false, NLCUR, SPEED, DIR, COMP, A1, A2, IUNIT, IERR);
}

void CURLI2(int NLCUR, std::span<const float> SPEED, std::span<const float> DIR, std::span<float> COMP, float A1,
            float A2, int IUNIT, int& IERR) {
    resolve(true, NLCUR, SPEED, DIR, COMP, A1, A2, IUNIT, IERR);
}

}  // namespace linestatics
