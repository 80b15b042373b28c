// A single-line dialogue run in a scratch directory of its own: the answers
// are written to DORVAK.INP there, unit 6 carries the listing (screen) and
// unit 20 the report, and every data area starts as at program start.  The
// mooring models are built straight into MOORSYS; their characteristics are
// computed by the mooring-system initialisation.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "dialogue/vornpar.hpp"
#include "model/curdat.hpp"
#include "frame/dvkerr.hpp"
#include "files/ltssav.hpp"
#include "linestatics/cablefe/cablefe.hpp"
#include "linestatics/characteristic/inimoor.hpp"
#include "dialogue/ask.hpp"
#include "platform/fio.hpp"
#include "model/moorsys.hpp"
#include "tests/support/scratch_dialogue.hpp"
#include "tests/support/test_support.hpp"
#include "model/run.hpp"

namespace sltest {

namespace fs = std::filesystem;
using model::MOORSYS;

using testsupport::lines_of;
using testsupport::read_file;

using testsupport::count_of;

inline void reset_areas() {
    model::reset();
    frame::ERRCLR();
}

// ------------------------------------------------------------ model builder

struct Seg {
    float length;
    int nel;
    float uwiw = 1100.0f;  // N/m in water
    float ea = 6.0e8f;     // N
    float dia = 0.076f;
};

/// A chain, wire and chain line of 300, 400 and 100 m.
inline std::vector<Seg> chain_wire_chain() {
    return {{300.0f, 6}, {400.0f, 8, 350.0f, 7.0e8f, 0.088f}, {100.0f, 2}};
}

/// Characteristic IC with method LINPTY, its segments appended to the
/// segment table; fairlead 10 m below the reference point, anchor at 300 m.
inline void add_char(int ic, int linpty, const std::vector<Seg>& segs, int npocha = 20, int ibotco = 1) {
    auto& ms = MOORSYS;
    ms.linpty(ic) = linpty;
    ms.npocha(ic) = npocha;
    ms.nvl(ic) = 1;
    ms.nseg(ic) = static_cast<int>(segs.size());
    ms.iseg1(ic) = model::MOORDIM.nsegus() + 1;
    ms.ibotco(ic) = ibotco;
    ms.fric(ic) = 0.5f;
    ms.tpx3(ic) = 10.0f;
    ms.x3ganc(ic) = 300.0f;
    ms.tmax(ic) = 3.0e6f;
    ms.icompu(ic) = linpty == 1 ? 0 : 1;
    int nelt = 0;
    for (std::size_t k = 0; k < segs.size(); ++k) {
        const int is = ms.iseg1(ic) + static_cast<int>(k);
        const Seg& s = segs[k];
        ms.sleng(is) = s.length;
        ms.nel(is) = s.nel;
        ms.dia(is) = s.dia;
        ms.emfact(is) = 1.0f;
        ms.emod(is) = s.ea / (0.7853982f * s.dia * s.dia);
        ms.uwiw(is) = s.uwiw;
        ms.watfac(is) = 0.87f;
        ms.nea(is) = 1;
        ms.istrain(is) = 2;
        ms.brkstr(is) = 5.0e6f;
        nelt += s.nel;
    }
    ms.nelt(ic) = nelt;
    model::MOORDIM.nsegus() += static_cast<int>(segs.size());
    model::MOORDIM.ncha() = std::max(model::MOORDIM.ncha(), ic);
}

/// A table given in the input for characteristic IC, held by line HOLDER:
/// distances 600 + 10 i m, tension 1e5 i N.
inline void add_table_char(int ic, int holder, int np = 10) {
    auto& ms = MOORSYS;
    ms.linpty(ic) = 1;
    ms.npocha(ic) = np;
    ms.nvl(ic) = 1;
    ms.nseg(ic) = 1;
    ms.iseg1(ic) = ++model::MOORDIM.nsegus();
    ms.sleng(ms.iseg1(ic)) = 800.0f;
    ms.nel(ms.iseg1(ic)) = 1;
    ms.tpx3(ic) = 10.0f;
    ms.x3ganc(ic) = 300.0f;
    ms.icompu(ic) = 0;
    ms.zllc(1, ic) = 290.0f;
    for (int i = 1; i <= np; ++i) {
        const float f = static_cast<float>(i);
        ms.xllc(i, 1, holder) = 600.0f + 10.0f * f;
        ms.tenslc(i, 1, holder) = 1.0e5f * f;
        ms.txlc(i, 1, holder) = 0.9e5f * f;
        ms.tzlc(i, 1, holder) = 0.4e5f * f;
        ms.susplc(i, 1, holder) = 500.0f + f;
        ms.tenalc(i, 1, holder) = 0.5e5f * f;
    }
    ms.lcflag(holder) = 1;
    model::MOORDIM.ncha() = std::max(model::MOORDIM.ncha(), ic);
}

/// Line IL on characteristic IC, pretension TENS N at the angle ALFA (rad),
/// fairlead (40, 0) in vessel axes; appended to the line list.
inline void add_line(int il, int ic, float alfa = 0.0f, float tens = 8.0e5f) {
    auto& ms = MOORSYS;
    const int k = ++model::MOORDIM.nlin();
    ms.iline(k) = il;
    ms.lichar(il) = ic;
    ms.inilin(il) = 1;
    ms.intact(il) = 1;
    ms.iniflg(il) = 1;
    ms.alfa(il) = alfa;
    ms.tens(il) = tens;
    ms.tpx1(il) = 40.0f;
    ms.tpx2(il) = 0.0f;
    model::MOOPTR();
}

/// Computes the characteristics and initial states; true on success.
inline bool initialise(const std::array<float, 6>& pos) {
    int istat = 0;
    dialogue::UserPort user(dialogue::UserPort::PauseWords::keep);
    linestatics::INIMOOR(istat, pos, 0, user);
    model::MOOPTR();
    return istat >= 0;
}

class DialogueRun : public testsupport::ScratchDialogueTest {
protected:
    DialogueRun() : ScratchDialogueTest(kWithReport) {}
    void SetUp() override {
        reset_areas();
        ScratchDialogueTest::SetUp();
    }
    void TearDown() override {
        ScratchDialogueTest::TearDown();
        reset_areas();
    }
    /// Everything written on the listing since the last call.
    std::string listing() { return new_listing(); }
};

}  // namespace sltest
