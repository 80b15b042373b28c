// The fairlead geometry of a line (FAIRGL) and LICONF, which hands a line's
// configuration to the method its characteristic asks for.
#include "linestatics/fairgl.hpp"

#include <cmath>

#include "frame/geom.hpp"
#include "linestatics/cablefe/cablefe.hpp"
#include "linestatics/catenary/catenary.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "model/moorsys.hpp"

namespace linestatics {

void FAIRGL(const std::array<float, 3>& FL, std::span<const float> POS, const std::array<float, 3>& ANC, float& XHOR,
            float& DIR, float& ZL, int& ISTAT) {
    frame::Vec3 f{};
    float fdepth = 0.0f;
    if (POS.size() == 6) {
        f = frame::TRPV2G(frame::Vec3{FL[0], FL[1], FL[2]}, POS[3], POS[4], POS[5]);
        f[0] += POS[0];
        f[1] += POS[1];
        fdepth = f[2] + POS[2];
    } else if (POS.size() == 3) {
        f = frame::ROTV2G(frame::Vec3{FL[0], FL[1], FL[2]}, POS[2]);
        f[0] += POS[0];
        f[1] += POS[1];
        fdepth = model::MOORING_PTRS.zref + FL[2];
    } else {
        ISTAT = -1;
        return;
    }
    const float dx = ANC[0] - f[0], dy = ANC[1] - f[1];
    XHOR = std::sqrt(dx * dx + dy * dy);
    DIR = frame::DIRANG(plat::fm::pi_f, dy, dx);
    ZL = ANC[2] - fdepth;
    ISTAT = 0;
}

void LICONF(int IL, int IBCOND, float DEPTH1, float DEPTH2, int IELMOD, int NCUR, std::span<const float> ZCUR,
            std::span<const float> VCUR1, std::span<const float> VCUR2, plat::Array2<float>& XNODE,
            plat::Array1<float>& TNODE, plat::Array1<float>& ANODE, plat::Array1<float>& FOURTH, float& XHOR,
            float& TTOP, float& THTOP, float& TY, float& TVTOP, float& SUSLEN, float& BOTLEN, float& TLOW, int IOPT,
            float& ATOP, int& IBTEL, int IUNIT, int& IERR) {
    using model::MOORSYS;
    const int ic = (IL >= 1 && IL <= model::MXLIN) ? MOORSYS.lichar(IL) : 0;
    const int linpty = (ic >= 1 && ic <= model::MXCHA) ? MOORSYS.linpty(ic) : 0;
    if (linpty == 2) {
        LICON1(IL, IBCOND, DEPTH1, DEPTH2, IELMOD, 0, NCUR, ZCUR, VCUR1, VCUR2, XNODE, TNODE, ANODE, FOURTH, XHOR, TTOP,
               THTOP, TVTOP, SUSLEN, BOTLEN, TLOW, IOPT, ATOP, IBTEL, IUNIT, IERR);
    } else if (linpty == 3) {
        LICON2(IL, IBCOND, DEPTH1, DEPTH2, NCUR, ZCUR, VCUR1, VCUR2, XNODE, TNODE, ANODE, FOURTH, XHOR, TTOP, THTOP, TY,
               TVTOP, SUSLEN, BOTLEN, TLOW, IOPT, ATOP, IBTEL, IUNIT, IERR);
    } else {
        plat::fio::write(IUNIT, "(A/7X,A,I3,A)", "", "***** Wrong value: LINPTY=", linpty, " *****");
        IERR = -1;
    }
}

}  // namespace linestatics
