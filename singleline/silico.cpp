// The SINGLE LINE COMPUTATIONS menu: the characteristic of a chosen line
// printed and plotted, or its line data computed, and the jumps to the other
// branches of the main loop.
#include <algorithm>
#include <array>
#include <new>
#include <string>
#include <vector>

#include "computations/fmmoor.hpp"
#include "dialogue/exitcodes.hpp"
#include "dialogue/questions.hpp"
#include "model/curdat.hpp"
#include "frame/dvkerr.hpp"
#include "frame/pgexit.hpp"
#include "files/filadm.hpp"
#include "frame/prtcom.hpp"
#include "linestatics/characteristic/line_characteristic.hpp"
#include "linestatics/lookup.hpp"
#include "singleline/singleline.hpp"
#include "platform/farray.hpp"
#include "platform/fio.hpp"
#include "model/moorsys.hpp"
#include "model/run.hpp"

namespace singleline {

namespace fio = plat::fio;
using frame::UNITNO;
using model::MOORSYS;

namespace {

enum Item { CHARACTERISTICS = 1, LINE_DATA = 2, TO_SYSTEM = 3, TO_RESPONSE = 4, TO_MOORING = 5, TERMINATE = 99 };

// Lengthens the uppermost segment of a characteristic by the winch run for
// the time of one computation, and puts the kept length back when it goes
// out of scope, whichever way the computation ends.
class WinchRunEdit {
public:
    WinchRunEdit(int iseg, float run) : iseg_(iseg) {
        if (iseg_ < 1) return;
        kept_ = MOORSYS.sleng(iseg_);
        MOORSYS.sleng(iseg_) = kept_ + run;
    }
    ~WinchRunEdit() {
        if (iseg_ >= 1) MOORSYS.sleng(iseg_) = kept_;
    }
    WinchRunEdit(const WinchRunEdit&) = delete;
    WinchRunEdit& operator=(const WinchRunEdit&) = delete;

private:
    int iseg_ = 0;
    float kept_ = 0.0f;
};

// What the single-line menu keeps in the run: the work array of the
// characteristic plot, obtained at the first plot and kept until the run ends.
struct SilicoState {
    std::vector<float> plot_work;
};
SilicoState g_silico;
const bool g_silico_kept = model::keep_for_run(g_silico);

std::vector<float>& plot_work() { return g_silico.plot_work; }

void no_mooring_system(int u) {
    fio::write(u, "(//12X,A/7X,A//7X,A/7X,A)", "** WARNING **", "No mooring system exists", "Return to : SYSTEM READ",
               "       or : SYSTEM MODIFY");
}

void table_given(int u) {
    fio::write(u, "(//12X,A/7X,A/7X,A)", "** WARNING **", "The line chatacteristics table is given as direct input",
               "Not possible to compute line data");
}

void broken(int u, int il) { fio::write(u, "(//5X,A,I3,A//)", "Line", il, " is broken"); }

// A column (level 1) of a characteristic work table, NP points.
std::span<const float> level1(const plat::Array2<float>& a, int np) {
    return np > 0 && a.extent(2) >= 1 ? std::span<const float>(a.data(), static_cast<std::size_t>(np))
                                      : std::span<const float>();
}

// Item 1: the characteristic of line IL printed and plotted.  The work
// arrays live for the item only.
void characteristics(int il, std::span<const float, 6> pos, std::span<const int> units, std::string& prompt) {
    const int ic = MOORSYS.lichar(il);
    const int np = std::clamp(MOORSYS.npoint(il), 0, model::MXPOCH);
    const int nv = std::clamp(MOORSYS.nvl(ic), 0, model::MXLEV);
    plat::Array1<float> zl(nv);
    plat::Array2<float> xl(np, nv), tens(np, nv), tx(np, nv), ty(np, nv), tz(np, nv), tenanc(np, nv), susp(np, nv);
    linestatics::get_characteristic(il, &zl, &xl, &tens, &tx, &ty, &tz, &tenanc, &susp);
    const int npr = nv >= 1 ? np : 0;

    int ifile = 0, iresu = 0, idef = 1, ians = 0, ist = 0;
    int iaux[2] = {0, 0};
    dialogue::YESNO(ifile, iresu, iaux, "Print ?", idef, ians, ist);
    if (ians == 1)
        PRTCHA(il, level1(tx, npr), level1(ty, npr), level1(tz, npr), level1(susp, npr), level1(tens, npr),
               level1(tenanc, npr), level1(xl, npr), units, npr);

    // Always two questions, at most one plot of each kind.
    const float wdepth = MOORSYS.x3ganc(ic) - pos[2] - MOORSYS.tpx3(ic);
    for (const bool screen : {true, false}) {
        idef = 0;
        dialogue::YESNO(ifile, iresu, iaux, screen ? "Plot on screen ?" : "Plot to file ?", idef, ians, ist);
        if (ians != 1) continue;
        std::vector<float>& work = plot_work();
        if (work.empty()) work.assign(model::MXPOCH, 0.0f);
        PLTCHA(units, prompt, il, MOORSYS.linpty(ic), wdepth, level1(tens, npr), level1(tx, npr), level1(xl, npr), npr,
               work, screen);
    }
}

// Item 2: the line data of line IL, with the winch run added to the
// characteristic's uppermost segment for the time of the computation.
void line_data(int il, std::span<const float, 6> pos, int screen) {
    using model::CURDAT;
    const int ic = MOORSYS.lichar(il);
    const int nseg = MOORSYS.nseg(ic), first = MOORSYS.iseg1(ic);
    const int top = first + nseg - 1;
    const bool has_top = nseg >= 1 && first >= 1 && top <= model::MXSEG;
    const WinchRunEdit edit(has_top ? top : 0, MOORSYS.xwinch(il));

    const int nlcur = std::min(model::CURDAT.NLCUR, model::MXCUR);
    int ierr = 0;
    linestatics::CURLI1(nlcur, model::CURDAT.CURVEL.all(), model::CURDAT.CURDIR.all(), model::CURDAT.CURVLP.all(), MOORSYS.alfa(il), pos[5], screen,
           ierr);
    linestatics::CURLI2(nlcur, model::CURDAT.CURVEL.all(), model::CURDAT.CURDIR.all(), model::CURDAT.CURVLN.all(), MOORSYS.alfa(il), pos[5], screen,
           ierr);
    const int ncur = MOORSYS.icurli(ic) != 0 ? std::max(nlcur, 0) : 0;
    COLIDA(il, ncur, model::CURDAT.CURVLP.all(), model::CURDAT.CURVLN.all(), model::CURDAT.ZLEV.all(), MOORSYS.tens(il), MOORSYS.xhor(il),
           pos, ierr);
    // The computation failed (reported): a batch run ends, since the answers
    // of the questions not asked would go to the menu.
    if (ierr < 0) frame::batch_failure();
}

}  // namespace

void SILICO(std::span<const float, 6> POS, int& IBRANCH) {
    const int inunit = UNITNO.input_unit(), screen = UNITNO.screen_unit(), msgunit = UNITNO.menu_message_unit();
    const std::span<const int> units = UNITNO.unit_list();

    // Every line's stored tension becomes its tension at the present position.
    // When a line's table cannot give it (reported), the stored tensions stay
    // and the menu is offered all the same: its items work on one line each.
    {
        std::array<float, 6> force{};
        int istat = 0;
        computations::FMMOOR(POS, force, msgunit, istat, MOORSYS.linrea.span_at(model::MXLIN, 1, 2));
    }

    static const std::vector<std::string> options{plat::pad("CHARACTERISTICS ( Draw/Print )", 72),
                                                  plat::pad("COMPUTATION OF LINE DATA ( Draw/Print line profile )", 72),
                                                  plat::pad("  SYSTEM", 72), plat::pad("  VESSEL RESPONSE", 72),
                                                  plat::pad("  MOORING SYSTEM COMPUTATION", 72)};
    std::string prompt(72, ' ');
    int ifile = 0, iresu = 0;
    int iaux[2] = {0, 0};

    for (;;) {
        dialogue::WRTEXT(2, 0, "SINGLE LINE COMPUTATIONS" + std::string(29, ' ') + "DORVAK");
        int isel = -1, ist = 0;
        dialogue::MENU(ifile, iresu, iaux, "SINGLE LINE COMPUTATIONS", 5, options, dialogue::MENU_TERMINATE, isel, ist);
        // No answer in a batch run (the answers ran out or did not fit): the
        // branch code stays 3, and the main loop ends the run as a failure.
        if (isel < 0 || ist < 0) return;
        switch (isel) {
            case TO_SYSTEM: IBRANCH = 1; return;
            case TO_RESPONSE: IBRANCH = 2; return;
            case TO_MOORING: IBRANCH = 4; return;
            case TERMINATE: IBRANCH = 5; return;
            default: break;
        }
        // Any other answer takes the road of item 2.
        const int item = isel == CHARACTERISTICS ? CHARACTERISTICS : LINE_DATA;

        // Line selection.
        const int nlin = std::min(model::MOORING_PTRS.nlin, model::MXLIN);
        if (nlin <= 0) {
            no_mooring_system(screen);
            files::GRTC(inunit, screen, 1);
            dialogue::refuse_answer("SINGLE LINE COMPUTATIONS");
            continue;
        }
        const auto listed = [&](int k) { return MOORSYS.iline(k); };
        const auto computed = [](int il) { return linestatics::LINGEO(linestatics::line_definition(il)); };
        // A line number of the list that indexes the tables, with a characteristic that does.
        const auto valid = [](int il) {
            return il >= 1 && il <= model::MXLIN && MOORSYS.lichar(il) >= 1 && MOORSYS.lichar(il) <= model::MXCHA;
        };
        int il = 0;
        bool chosen = false;
        while (!chosen) {
            int candidate = 0;
            for (int k = 1; k <= nlin && candidate == 0; ++k)
                if (item == CHARACTERISTICS || computed(listed(k))) candidate = listed(k);
            if (candidate == 0) {
                table_given(screen);
                files::GRTC(inunit, screen, 1);
                // The item cannot be done: a batch run ends at its choice.
                dialogue::refuse_answer("SINGLE LINE COMPUTATIONS");
                break;
            }
            if (nlin == 1) {
                il = candidate;
                chosen = true;
                break;
            }
            dialogue::WRTEXT(2, 0, 0, {});
            int lo = listed(1), hi = listed(1);
            for (int k = 2; k <= nlin; ++k) {
                lo = std::min(lo, listed(k));
                hi = std::max(hi, listed(k));
            }
            il = candidate;
            int pst = 0;
            dialogue::PARIN(ifile, iresu, iaux, "Line number", static_cast<float>(lo), static_cast<float>(hi), il, pst);
            if (pst < 0) break;
            int ipos = 0;
            linestatics::LINOK(il, nlin, MOORSYS.iline.all(), 1, screen, ipos);
            // A line that is not in the list, or has no table for its line
            // data, is asked again; a batch run ends at it.
            if (ipos == 0) {
                dialogue::refuse_answer("Line number");
                continue;
            }
            if (item == LINE_DATA && !computed(il)) {
                table_given(screen);
                files::GRTC(inunit, screen, 1);
                dialogue::refuse_answer("Line number");
                continue;
            }
            if (valid(il) && MOORSYS.intact(il) == 0) {
                broken(screen, il);
                files::GRTC(inunit, screen, 1);
            }
            chosen = true;
        }
        if (!chosen) continue;
        if (!valid(il)) {
            frame::DVKERR("SILICO", std::nullopt,
                          fio::format("(A,I6,A)", "Line", il, " has no line characteristic in the tables"), 1, screen);
            dialogue::refuse_answer("Line number");
            continue;
        }

        try {
            if (item == CHARACTERISTICS)
                characteristics(il, POS, units, prompt);
            else
                line_data(il, POS, screen);
        } catch (const std::bad_alloc&) {
            // Back to the main loop, which shows this menu again; the
            // segment length edited for the line data is already restored.
            frame::ERRTXT("SILICO", fio::format("(A,I6)", "Allocation error, ISTAT=", -1), 1);
            return;
        }
    }
}

}  // namespace singleline
