// A SYSTEM.MODIFY dialogue run in a scratch directory of its own: the
// answers are written to DORVAK.INP there, unit 6 carries the listing and
// unit 20 the report, and every data area starts as at program start.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "dialogue/vornpar.hpp"
#include "model/curdat.hpp"
#include "frame/dvkerr.hpp"
#include "model/vessel_dat.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "tests/support/scratch_dialogue.hpp"
#include "tests/support/test_support.hpp"
#include "model/fixforce.hpp"
#include "model/moorsys.hpp"
#include "model/syssta.hpp"
#include "model/thrdat.hpp"
#include "system/modcha.hpp"
#include "system/modlin.hpp"
#include "system/modsys_util.hpp"
#include "system/wddmod.hpp"
#include "model/run.hpp"

namespace modtest {

namespace fs = std::filesystem;
using namespace sysdef;
using namespace model;

using testsupport::read_file;

using testsupport::count_of;

/// Every data area as at program start.
inline void reset_areas() {
    model::reset();
    frame::ERRCLR();
}

class ModRun : public testsupport::ScratchDialogueTest {
protected:
    ModRun() : ScratchDialogueTest(kWithReport) {}
    void SetUp() override {
        reset_areas();
        ScratchDialogueTest::SetUp();
    }
    /// Batch mode: a failed answer returns a negative status.
    void batch() { dialogue::VORNSET(dialogue::vp::IBATCH, 1); }
    /// Everything written on the listing since the last call.
    std::string listing() { return new_listing(); }
};

// ------------------------------------------------------------ model builder

/// A catenary characteristic IC with NSEG segments placed at the end of the
/// segment table; segment k gets length 100 k m and breaking load BRK k kN.
inline void add_cat_char(int ic, int nseg, float brk = 1000.0f) {
    auto& ms = MOORSYS;
    ms.linpty(ic) = 2;
    ms.npocha(ic) = 20;
    ms.nvl(ic) = 1;
    ms.nseg(ic) = nseg;
    ms.iseg1(ic) = MOORDIM.nsegus() + 1;
    ms.icompu(ic) = 1;
    ms.x3ganc(ic) = 100.0f;
    ms.tmax(ic) = 4.0e6f;
    int nelt = 0;
    for (int k = 1; k <= nseg; ++k) {
        const int s = ms.iseg1(ic) + k - 1;
        ms.ieltyp(s) = 0;
        ms.nel(s) = 10 * k;
        ms.nea(s) = 1;
        ms.istrain(s) = 2;
        ms.sleng(s) = 100.0f * static_cast<float>(k);
        ms.dia(s) = 0.1f;
        ms.emod(s) = 1.0e11f;
        ms.emfact(s) = 1.0f;
        ms.uwiw(s) = 1000.0f;
        ms.watfac(s) = 0.87f;
        ms.brkstr(s) = brk * 1000.0f * static_cast<float>(k);
        nelt += 10 * k;
    }
    ms.nelt(ic) = nelt;
    MOORDIM.nsegus() += nseg;
    MOORDIM.ncha() = std::max(MOORDIM.ncha(), ic);
    MOORDIM.mxelem() = std::max(MOORDIM.mxelem(), nelt);
}

/// A directly given characteristic IC of NP points held by line HOLDER (the
/// tables of that line); it takes one segment entry with breaking load BRK kN.
inline void add_direct_char(int ic, int np, int holder, float brk = 2000.0f) {
    auto& ms = MOORSYS;
    ms.linpty(ic) = 1;
    ms.npocha(ic) = np;
    ms.nvl(ic) = 1;
    ms.nseg(ic) = 1;
    ms.iseg1(ic) = ++MOORDIM.nsegus();
    ms.brkstr(ms.iseg1(ic)) = brk * 1000.0f;
    ms.icompu(ic) = 0;
    for (int p = 1; p <= np && holder > 0; ++p) {
        ms.xllc(p, 1, holder) = 100.0f * static_cast<float>(p);
        ms.tenslc(p, 1, holder) = 1.0e5f * static_cast<float>(p);
        ms.txlc(p, 1, holder) = 0.9e5f * static_cast<float>(p);
        ms.susplc(p, 1, holder) = 50.0f * static_cast<float>(p);
        ms.tenalc(p, 1, holder) = 0.5e5f * static_cast<float>(p);
    }
    if (holder > 0) ms.lcflag(holder) = 1;
    MOORDIM.ncha() = std::max(MOORDIM.ncha(), ic);
}

/// Line IL using characteristic IC, initialised by INILIN, at ALFA degrees
/// with a fairlead tension of TENS kN; appended to the list.
inline void add_line(int il, int ic, int inilin = 1, float alfa = 0.0f, float tens = 800.0f) {
    auto& ms = MOORSYS;
    const int k = ++MOORDIM.nlin();
    ms.iline(k) = il;
    ms.lichar(il) = ic;
    ms.inilin(il) = inilin;
    ms.iwirun(il) = 1;
    ms.intact(il) = 1;
    ms.iniflg(il) = 0;
    ms.alfa(il) = alfa / plat::fm::rad_to_deg_f;
    ms.tens(il) = tens * 1000.0f;
    ms.xhor(il) = 800.0f;
    MOORING_PTRS.nlin = MOORDIM.nlin();
    SYSSTA(SS_MOORING) = 1;
}

}  // namespace modtest
