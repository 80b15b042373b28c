// The fairlead geometry of a line (FAIRGL) and LICONF, which hands a line's
// configuration to the method its characteristic asks for.
#include "linestatics/fairgl.hpp"

#include <cmath>

#include "frame/geom.hpp"
#include "linestatics/cablefe/cablefe.hpp"
#include "linestatics/catenary/catenary.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"

namespace linestatics {

// Brings the fairlead into global axes and takes the differences from there to the anchor, so
// XHOR, DIR and ZL all point from fairlead to anchor.
void FAIRGL(const std::array<float, 3>& FL, std::span<const float> POS, float ZREF, const std::array<float, 3>& ANC,
            float& XHOR, float& DIR, float& ZL, int& ISTAT) {
    frame::Vec3 f{};
    float fdepth = 0.0f;
    if (POS.size() == 6) {
        // The turned vector is still relative to the vessel's reference point, so the position is
        // added afterwards. Roll and pitch also move the fairlead vertically, hence the depth from
        // f[2].
        f = frame::TRPV2G(frame::Vec3{FL[0], FL[1], FL[2]}, POS[3], POS[4], POS[5]);
        f[0] += POS[0];
        f[1] += POS[1];
        fdepth = f[2] + POS[2];
    } else if (POS.size() == 3) {
        // A turn by heading alone leaves the depth as it was, so FL[2] is used directly.
        f = frame::ROTV2G(frame::Vec3{FL[0], FL[1], FL[2]}, POS[2]);
        f[0] += POS[0];
        f[1] += POS[1];
        fdepth = ZREF + FL[2];
    } else {
        ISTAT = -1;
        return;
    }
    // With dx = 300 and dy = 400, XHOR is 500.
    const float dx = ANC[0] - f[0], dy = ANC[1] - f[1];
    XHOR = std::sqrt(dx * dx + dy * dy);
    DIR = frame::DIRANG(dy, dx);
    // Positive when the anchor is the deeper end: 100 - 15 = 85.
    ZL = ANC[2] - fdepth;
    ISTAT = 0;
}

// The request is const, but its result members are references, so writing through them reaches the
// caller's variables.
void LICONF(const LineConfigCall& C) {
    if (C.line.linpty == 2) {
        LICON1({.line = C.line, .ibcond = C.ibcond, .depth2 = C.depth2, .ielmod = C.ielmod, .xnode = C.xnode,
                .tnode = C.tnode, .anode = C.anode, .botwrk = C.fourth, .xhor = C.xhor, .ttop = C.ttop,
                .thtop = C.thtop, .tvtop = C.tvtop, .suslen = C.suslen, .botlen = C.botlen, .tlow = C.tlow,
                .idefa = C.iopt, .atop = C.atop, .ibtel = C.ibtel, .iunit = C.iunit, .ierr = C.ierr,
                .rescue = true});
    } else if (C.line.linpty == 3) {
        LICON2({.line = C.line, .ibcond = C.ibcond, .depth2 = C.depth2, .xnode = C.xnode, .tnode = C.tnode,
                .anode = C.anode, .cnode = C.fourth, .xhor = C.xhor, .ttop = C.ttop, .thtop = C.thtop,
                .tytop = C.ty, .tvtop = C.tvtop, .suslen = C.suslen, .botlen = C.botlen, .tlow = C.tlow,
                .istart = C.iopt, .atop = C.atop, .ibtel = C.ibtel, .iunit = C.iunit, .ierr = C.ierr});
    } else {
        plat::fio::write(C.iunit, "(A/7X,A,I3,A)", "", "***** Wrong value: LINPTY=", C.line.linpty, " *****");
        C.ierr = -1;
    }
}

// The methods' queries take no line, so ask straight after the LICONF call concerned, before
// another line is computed.
bool LICONF_outside(const LineDefinition& line) {
    if (line.linpty == 2) return LICON1_outside();
    if (line.linpty == 3) return LICON2_outside();
    return false;
}

}  // namespace linestatics
