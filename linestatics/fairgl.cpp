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
    DIR = frame::DIRANG(dy, dx);
    ZL = ANC[2] - fdepth;
    ISTAT = 0;
}

void LICONF(const LineConfigCall& C) {
    using model::MOORSYS;
    const int ic = (C.il >= 1 && C.il <= model::MXLIN) ? MOORSYS.lichar(C.il) : 0;
    const int linpty = (ic >= 1 && ic <= model::MXCHA) ? MOORSYS.linpty(ic) : 0;
    if (linpty == 2) {
        LICON1({.il = C.il, .ibcond = C.ibcond, .depth1 = C.depth1, .depth2 = C.depth2, .ielmod = C.ielmod,
                .ncur = C.ncur, .zcur = C.zcur, .vcur1 = C.vcur1, .vcur2 = C.vcur2, .xnode = C.xnode,
                .tnode = C.tnode, .anode = C.anode, .botwrk = C.fourth, .xhor = C.xhor, .ttop = C.ttop,
                .thtop = C.thtop, .tvtop = C.tvtop, .suslen = C.suslen, .botlen = C.botlen, .tlow = C.tlow,
                .idefa = C.iopt, .atop = C.atop, .ibtel = C.ibtel, .iunit = C.iunit, .ierr = C.ierr});
    } else if (linpty == 3) {
        LICON2({.il = C.il, .ibcond = C.ibcond, .depth1 = C.depth1, .depth2 = C.depth2, .ncur = C.ncur,
                .zcur = C.zcur, .vcur1 = C.vcur1, .vcur2 = C.vcur2, .xnode = C.xnode, .tnode = C.tnode,
                .anode = C.anode, .cnode = C.fourth, .xhor = C.xhor, .ttop = C.ttop, .thtop = C.thtop,
                .tytop = C.ty, .tvtop = C.tvtop, .suslen = C.suslen, .botlen = C.botlen, .tlow = C.tlow,
                .istart = C.iopt, .atop = C.atop, .ibtel = C.ibtel, .iunit = C.iunit, .ierr = C.ierr});
    } else {
        plat::fio::write(C.iunit, "(A/7X,A,I3,A)", "", "***** Wrong value: LINPTY=", linpty, " *****");
        C.ierr = -1;
    }
}

void LICONF(int IL, int IBCOND, float DEPTH1, float DEPTH2, int IELMOD, int NCUR, std::span<const float> ZCUR,
            std::span<const float> VCUR1, std::span<const float> VCUR2, plat::Array2<float>& XNODE,
            plat::Array1<float>& TNODE, plat::Array1<float>& ANODE, plat::Array1<float>& FOURTH, float& XHOR,
            float& TTOP, float& THTOP, float& TY, float& TVTOP, float& SUSLEN, float& BOTLEN, float& TLOW, int IOPT,
            float& ATOP, int& IBTEL, int IUNIT, int& IERR) {
    LICONF({.il = IL, .ibcond = IBCOND, .depth1 = DEPTH1, .depth2 = DEPTH2, .ielmod = IELMOD, .ncur = NCUR,
            .zcur = ZCUR, .vcur1 = VCUR1, .vcur2 = VCUR2, .xnode = XNODE, .tnode = TNODE, .anode = ANODE,
            .fourth = FOURTH, .xhor = XHOR, .ttop = TTOP, .thtop = THTOP, .ty = TY, .tvtop = TVTOP, .suslen = SUSLEN,
            .botlen = BOTLEN, .tlow = TLOW, .iopt = IOPT, .atop = ATOP, .ibtel = IBTEL, .iunit = IUNIT, .ierr = IERR});
}

}  // namespace linestatics
