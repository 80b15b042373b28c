// The static mooring force printout of the mooring system computations.
#include "computations/mstatf.hpp"

#include <array>
#include <cmath>
#include <string>

#include "computations/fmmoor.hpp"
#include "dialogue/questions.hpp"
#include "frame/dvkerr.hpp"
#include "frame/geom.hpp"
#include "frame/prtcom.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "model/syssta.hpp"

namespace computations {

namespace fio = plat::fio;

namespace {

constexpr float kDeg = plat::fm::deg_to_rad_f;  // radians in one degree

// The printout on unit U; false when the force could not be formed.
bool print(int u, int msgunit, const std::array<float, 6>& pos, int& ierr) {
    // The heading goes out before the checks below, so it also appears when no mooring system
    // exists or the force fails, with no force row beneath it.
    fio::write(u, "(A)", "");
    fio::write(u, "(A)", "");
    fio::write(u, "(1X,A)", "            * STATIC MOORING FORCE *");
    fio::write(u, "(1X,A)", std::string(55, '-'));
    fio::write(u, "(A)", "");
    fio::write(u, "(1X,A)", std::string(79, '-'));
    fio::write(u, "(1X,2A)", "! Surge comp.! Sway comp. ! Heave comp.! Roll comp. ! Pitch comp.", "!  Yaw comp. !");
    fio::write(u, "(1X,2A)", "!    (kN)    !    (kN)    !    (kN)    !  (kNm)     !   (kNm)    ", "!   (kNm)    !");
    fio::write(u, "(1X,2A)", "!------------!------------!------------!------------!------------", "!------------!");
    // This exit leaves ierr as the caller set it, at 0: a missing mooring system ends the printout
    // and skips the file question, but is not returned as an error.
    if (model::SYSSTA(model::SS_MOORING) == 0) {
        dialogue::WRTEXT(1, 0, "  No mooring system exists");
        return false;
    }
    std::array<float, 6> f{};
    FMMOOR(pos, f, msgunit, ierr);
    if (ierr < 0) return false;
    fio::write(u, "(1X,A,6(G12.4,A))", "!", f[0] / 1000.0f, "!", f[1] / 1000.0f, "!", f[2] / 1000.0f, "!",
               f[3] / 1000.0f, "!", f[4] / 1000.0f, "!", f[5] / 1000.0f, "!");
    // Only the force is turned from vessel to global axes, since the resultant is given relative
    // to north and the vertical; the row above stays in vessel axes. Global components of 3000 N
    // and 4000 N print as a horizontal force of 5.0 kN.
    const frame::Vec3 g = frame::TRPV2G({f[0], f[1], f[2]}, pos[3], pos[4], pos[5]);
    fio::write(u, "(1X,A)", std::string(79, '-'));
    fio::write(u, "(A)", "");
    const float dir = frame::ANG2PI(frame::DIRANG(g[1], g[0]));
    fio::write(u, "(1X,A,G12.4,A,A,F5.1,A)", "Horizontal force component: ", std::sqrt(g[0] * g[0] + g[1] * g[1]) / 1000.0f,
               " kN", "   Direction rel. north: ", dir / kDeg, " deg");
    fio::write(u, "(1X,A,G12.4,A)", "Vertical component        : ", g[2] / 1000.0f, " kN");
    fio::write(u, "(A)", "");
    return true;
}

}  // namespace

void MOORING_STATIC_FORCE(std::span<const float> POSITION, int& IERR) {
    const int msgunit = frame::UNITNO.error_unit(), prtunit = frame::UNITNO.message_unit();
    const int repunit = frame::UNITNO.report_unit();
    std::array<float, 6> pos{};
    if (POSITION.size() == 6) {
        std::copy(POSITION.begin(), POSITION.end(), pos.begin());
    } else if (POSITION.size() == 3) {
        // The heading is the third value of a short position but the sixth of a full one, so (10,
        // 20, 0.5) becomes (10, 20, 0, 0, 0, 0.5).
        pos = {POSITION[0], POSITION[1], 0.0f, 0.0f, 0.0f, POSITION[2]};
    } else {
        frame::DVKERR("MOORING_STATIC_FORCE", 1,
                      fio::format("(A,I0)", "Wrong number of DOFs: ", static_cast<int>(POSITION.size())), 1, msgunit);
        IERR = -1;
        return;
    }
    IERR = 0;
    // Without a force on the print unit there is nothing to repeat, so the file question is not
    // asked.
    if (!print(prtunit, msgunit, pos, IERR)) return;
    int ifile = 0, iresu = 0, idef = 0, ians = 0, ist = 0;
    int iaux[2] = {0, 0};
    dialogue::YESNO(ifile, iresu, iaux, "Result to file ?", idef, ians, ist);
    if (ist < 0 || ians != 1) return;
    // The second pass forms the force again from the same position, and IERR then holds the status
    // of this pass.
    print(repunit, msgunit, pos, IERR);
}

}  // namespace computations
