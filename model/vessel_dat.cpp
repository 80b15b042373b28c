// INIMOD: releases every table of the vessel's hydrodynamic data so that a
// new vessel file starts from nothing.
#include "model/vessel_dat.hpp"

namespace model {

void INIMOD() {
    auto& v = VESSEL_DAT;
    v.wfm.deallocate();
    v.wfm_dir.deallocate();
    v.wfm_fre.deallocate();
    v.wff1.deallocate();
    v.wff2.deallocate();
    v.wff_dir.deallocate();
    v.wff_fre.deallocate();
    v.cwad.deallocate();
    v.cwad_fre.deallocate();
    v.cwad_dir.deallocate();
    v.wddc.deallocate();
    v.cwin.deallocate();
    v.cwin_dir.deallocate();
    v.ccurl.deallocate();
    v.ccurl_dir.deallocate();
    v.ccurq.deallocate();
    v.ccurq_dir.deallocate();
    v.cdmpl.deallocate();
    v.cdmpq.deallocate();
    v.mass.deallocate();
    v.mass2.deallocate();
    v.mass6.deallocate();
    v.amass_w.deallocate();
    v.damp_w.deallocate();
}

}  // namespace model
