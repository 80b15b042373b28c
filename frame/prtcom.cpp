// The line counter of the print control: LINCNT counts printed lines and writes
// the page header and run identification on the report unit.
#include "frame/prtcom.hpp"

#include "platform/fio.hpp"
#include "platform/ftext.hpp"
#include "platform/run.hpp"

namespace frame {

void LINCNT(std::span<const int> units, int n, int& count) {
    PRTCOM.linecount += n;
    count = PRTCOM.linecount;
    if (n == 1 || units.size() < 4) return;
    const int iu = UnitList{units}.report();
    plat::fio::write(iu, "(5X,A)", PRTCOM.header);
    // The run's text as the listing shows it: a control byte typed into it
    // is written in its caret form, never sent to what prints the report.
    plat::fio::write(iu, "(15X,A)", plat::caret_form(PRTCOM.runid.sub(1, 50)));
    plat::fio::write(iu, "(15X,A)", plat::caret_form(PRTCOM.runid.sub(51, 100)));
    plat::fio::write(iu, "(A)", "");
}

// PRTCOM is built by the program's start for the whole process; the unit
// list starts again with each run.
const bool PRTCOM_kept = plat::keep_for_process(PRTCOM);
const bool UNITNO_kept = plat::keep_for_run(UNITNO);  // word 8 changes in a run

}  // namespace frame
