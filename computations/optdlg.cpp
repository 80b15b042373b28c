// The settings dialogues of the positioning-force optimisation: thruster
// weight factors, line capacities and weight factors, wanted tension levels.
#include "computations/optdlg.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "dialogue/ask.hpp"
#include "dialogue/exitcodes.hpp"
#include "dialogue/questions.hpp"
#include "frame/prtcom.hpp"
#include "linestatics/lookup.hpp"
#include "platform/fio.hpp"
#include "model/run.hpp"

namespace computations {

namespace fio = plat::fio;

namespace {

// What the dialogue keeps from one call to the next.
struct OptdlgState {
    // Held in kN, while the LEVEL array of WTENLV is in N. It is 0 until a common level has been
    // answered.
    float common_level = 0.0f;  // the last level given to all lines at once, kN
};
OptdlgState g_optdlg;
// The flag exists so that the call runs during static initialisation. The state is defined above
// it and is therefore constructed first.
const bool g_optdlg_kept = model::keep_for_run(g_optdlg);

}  // namespace

// A call with THRUSTERS starts again from weight 1, so weights given in an earlier call are lost.
// The loop shows the table, asks for a number and changes weights until status 10 leaves it. A
// negative status is passed on in ISTAT and returns at once, which skips both the zeroing of the
// thrusters with ITHRDP 2 and the line dialogues.
void THRWGT(bool LINES, bool THRUSTERS, std::span<float> TWGHT, int NT, std::span<const int> ITHRTY,
            std::span<const int> ITHRDP, int NLOPT, std::span<const int> LIST, std::span<float> WLIN,
            std::span<float> CAP, std::span<const float> BRK, std::span<const int> IFLAG, std::span<const int> IUNIT,
            int& ISTAT) {
    ISTAT = 0;
    // Limits the work to the entries TWGHT really has; a negative NT counts as none. ITHRTY and
    // ITHRDP are read with the same index and must be at least this long.
    const auto nt = static_cast<std::size_t>(std::clamp(NT, 0, static_cast<int>(TWGHT.size())));
    if (THRUSTERS) {
        std::fill(TWGHT.begin(), TWGHT.begin() + static_cast<std::ptrdiff_t>(nt), 1.0f);
        auto dp = [&](std::size_t i) { return ITHRDP[i] == 2; };
        for (;;) {
            std::vector<std::string> rows{"                        WEIGHT FACTOR", "THRUSTER     TYPE       OF THRUSTERS"};
            for (std::size_t i = 0; i < nt; ++i) {
                if (dp(i)) continue;
                // The name is printed in two halves of four characters. It needs at least four,
                // because substr(4, 4) throws std::out_of_range on a shorter string.
                const std::string type = frame::PRTCOM.thruster_type(ITHRTY[i]).str();
                rows.push_back(fio::format("(2X,I3,5X,A4,A4,F14.3)", static_cast<int>(i + 1), type.substr(0, 4),
                                           type.substr(4, 4), TWGHT[i]));
            }
            dialogue::wr_rows(rows);
            dialogue::wr_rows({"Neg. number => CONTINUE", "          0 => All thrusters are given the same weight",
                  fio::format("(6X,A,I3,A)", " >", NT, " => All thrust weights are modified")});
            int k = -1;
            // The upper limit leaves room for numbers above NT, which select all thrusters in
            // turn. With NT = 4, the answers 1 to 4 pick one thruster and 5 to 20 pick all.
            const int st = dialogue::ask("Thruster number", -1.0f, 5.0f * static_cast<float>(NT), k);
            if (st < 0) {
                ISTAT = st;
                return;
            }
            // Leaves only the loop, not the routine, because the zeroing below and the line
            // dialogues must still follow.
            if (st == 10) break;
            if (k < 0) continue;
            if (k == 0) {
                float v = nt > 0 ? TWGHT[0] : 1.0f;
                const int s = dialogue::ask("Thruster weight", 0.0f, 100.0f, v);
                if (s < 0) {
                    ISTAT = s;
                    return;
                }
                for (std::size_t i = 0; i < nt; ++i)
                    if (!dp(i)) TWGHT[i] = v;
                continue;
            }
            // A thruster under ATA control is not in the table: asked again;
            // a batch run ends at it.
            if (k <= NT && dp(static_cast<std::size_t>(k - 1))) {
                dialogue::refuse_answer("Thruster number");
                continue;
            }
            // Here k is at least 1, so k - 1 cannot wrap round. With NT = 4, k = 3 gives the range
            // 2 to 3, thus thruster 3 alone, and k = 7 gives 0 to 4.
            const std::size_t first = k > NT ? 0 : static_cast<std::size_t>(k - 1);
            const std::size_t last = k > NT ? nt : static_cast<std::size_t>(k);
            for (std::size_t i = first; i < last; ++i) {
                if (dp(i)) continue;
                // The answer goes into a copy first, so a failed question leaves the old weight in
                // place.
                float v = TWGHT[i];
                const int s = dialogue::ask(fio::format("(A,I3)", "Weight of thruster", static_cast<int>(i + 1)), 0.0f,
                                       100.0f, v);
                if (s < 0) {
                    ISTAT = s;
                    return;
                }
                TWGHT[i] = v;
            }
        }
        // Inside the loop these thrusters still hold the starting value 1, since each branch there
        // passes them over. They get their 0 only here, after the dialogue has ended normally.
        for (std::size_t i = 0; i < nt; ++i)
            if (dp(i)) TWGHT[i] = 0.0f;
    }
    if (!LINES) return;
    // An intact line starts at weight 1 and a broken one at 0. CAP gets no such start: its present
    // values are what the first WMOD call shows and changes.
    for (int k = 0; k < NLOPT; ++k) WLIN[static_cast<std::size_t>(k)] = static_cast<float>(IFLAG[static_cast<std::size_t>(k)]);
    WMOD(IUNIT, NLOPT, LIST, 1, IFLAG, CAP, BRK, ISTAT);
    if (ISTAT < 0) return;
    WMOD(IUNIT, NLOPT, LIST, 2, IFLAG, WLIN, BRK, ISTAT);
}

// One loop serves both modes; only the headings, the prompts and the scale differ. Changes go
// straight into VAL, so those made before a negative status remain. Status 10 is the normal way
// out, with ISTAT left at 0.
void WMOD(std::span<const int> IUNIT, int NLOPT, std::span<const int> LIST, int MODE, std::span<const int> IFLAG,
          std::span<float> VAL, std::span<const float> BRK, int& ISTAT) {
    ISTAT = 0;
    const auto n = static_cast<std::size_t>(std::max(NLOPT, 0));
    // Taken as the highest line number, which holds only while LIST is in ascending order. Numbers
    // above it select all lines in turn.
    const int last = n > 0 ? LIST[n - 1] : 0;
    // Capacities are stored in N and asked in kN; weight factors have no unit and pass unchanged.
    const float scale = MODE == 1 ? 1000.0f : 1.0f;
    auto brk = [&](int il) { return il >= 1 && static_cast<std::size_t>(il) <= BRK.size() ? BRK[static_cast<std::size_t>(il - 1)] : 0.0f; };
    for (;;) {
        std::vector<std::string> rows;
        if (MODE == 1) {
            rows = {"MODIFICATION OF CAPACITIES OF MOORING LINES", "",
                    "               CAPACITY (kN )             BREAKING",
                    "  LINE      ( maximum tension )         STRENGTH (kN)"};
        } else {
            rows = {"MODIFICATION OF WEIGHT FACTORS OF MOORING LINES", "", "               Rel. weight factor",
                    "  LINE     to be used in allocation"};
        }
        for (std::size_t k = 0; k < n; ++k) {
            const int il = LIST[k];
            if (IFLAG[k] != 1) {
                rows.push_back(fio::format("(I5,12X,A)", il, "BROKEN"));
            } else if (MODE == 1) {
                rows.push_back(fio::format("(I5,F19.1,10X,F16.1)", il, VAL[k] / 1000.0f, brk(il) / 1000.0f));
            } else {
                rows.push_back(fio::format("(I5,F19.3)", il, VAL[k]));
            }
        }
        dialogue::wr_rows(rows);
        dialogue::wr_rows({"Neg. number => CONTINUE", "          0 => All lines are given the same value",
              fio::format("(7X,A,I3,A)", ">", last, " => All lines are modified")});
        int num = -1;
        const int st = dialogue::ask("Line Number", -1.0f, 5.0f * static_cast<float>(last), num);
        if (st < 0) {
            ISTAT = st;
            return;
        }
        if (st == 10) return;
        if (num == 0) {
            float v = n > 0 ? VAL[0] / scale : 0.0f;
            const int s = dialogue::ask(MODE == 1 ? "Line capacities ( kN )" : "Line weight factors", 0.0f, 10000.0f, v);
            if (s < 0) {
                ISTAT = s;
                return;
            }
            // The flag keeps broken lines at 0. In MODE 1 an answer of 3000 stores 3000000 N for a
            // line with flag 1 and 0 for one with flag 0.
            for (std::size_t k = 0; k < n; ++k) VAL[k] = static_cast<float>(IFLAG[k]) * v * scale;
            continue;
        }
        // The range covers all lines unless a number up to the last one narrows it. LINOK returns
        // a position in LIST counted from 1, or 0 when the line is not there. With LIST 2, 5, 7
        // the answer 5 gives position 2, hence element 1, while 9 keeps all three.
        std::size_t first = 0, end = n;
        if (num <= last) {
            int ipos = 0;
            linestatics::LINOK(num, NLOPT, LIST, 1, frame::UnitList{IUNIT}.screen(), ipos);
            if (ipos == 0) {
                // Not a winch line: asked again; a batch run ends at it.
                dialogue::refuse_answer("Line Number");
                continue;
            }
            first = static_cast<std::size_t>(ipos - 1);
            end = first + 1;
        }
        for (std::size_t k = first; k < end; ++k) {
            const int il = LIST[k];
            // This is a notice only: the question still follows, and its answer is stored without
            // the flag as a factor.
            if (IFLAG[k] == 0) dialogue::WRTEXT(0, 0, fio::format("(A,I3,A)", "Line", il, " is BROKEN !"));
            float v = VAL[k] / scale;
            const std::string prompt = MODE == 1 ? fio::format("(A,I3,A)", "Capacity of line", il, " ( kN )")
                                                 : fio::format("(A,I3)", "Weight factor of line", il);
            const int s = dialogue::ask(prompt, 0.0f, 10000.0f, v);
            if (s < 0) {
                ISTAT = s;
                return;
            }
            VAL[k] = v * scale;
        }
    }
}

// Levels from an earlier call are overwritten by the starting value before the first table. Only
// the level last given to all lines together outlives the call, in g_optdlg. A negative status
// returns through ISTAT and leaves the levels changed so far.
void WTENLV(int NLOPT, std::span<const int> LIST, std::span<const int> INTACT, std::span<float> LEVEL,
            std::span<const int> IUNIT, int& ISTAT) {
    ISTAT = 0;
    const auto n = static_cast<std::size_t>(std::max(NLOPT, 0));
    const int last = n > 0 ? LIST[n - 1] : 0;
    std::fill(LEVEL.begin(), LEVEL.begin() + static_cast<std::ptrdiff_t>(n), 600000.0f);
    // INTACT is looked up by line number, not by position in LIST. A number outside the array
    // counts as broken.
    auto intact = [&](int il) {
        return il >= 1 && static_cast<std::size_t>(il) <= INTACT.size() && INTACT[static_cast<std::size_t>(il - 1)] != 0;
    };
    // The table is shown at the start and after a change of all lines, but not after a change of a
    // single line.
    bool table = true;
    for (;;) {
        if (table) {
            std::vector<std::string> rows{"Line number     Wanted tension (kN)"};
            for (std::size_t k = 0; k < n; ++k) {
                const int il = LIST[k];
                rows.push_back(intact(il) ? fio::format("(5X,I3,17X,F7.1)", il, LEVEL[k] / 1000.0f)
                                          : fio::format("(5X,I3,A,F7.1)", il, "    BROKEN       ", LEVEL[k] / 1000.0f));
            }
            dialogue::wr_rows(rows);
            table = false;
        }
        dialogue::wr_rows({"Neg. number => CONTINUE", "          0 => New level in all lines",
              fio::format("(A,I2,A)", "       > ", last, " => All lines are given the same value")});
        int num = -1;
        const int st = dialogue::ask("Give line number", -1.0f, 5.0f * static_cast<float>(last), num);
        if (st < 0) {
            ISTAT = st;
            return;
        }
        // As num starts at -1, an answer that leaves it untouched ends the dialogue too.
        if (num < 0) return;
        // Asks for the level of element k, with hi as the upper limit in kN, and stores it in N
        // only when the status is not negative. The caller has to pass a failure on to ISTAT.
        auto one = [&](std::size_t k, float hi) {
            float v = LEVEL[k] / 1000.0f;
            const int s = dialogue::ask(fio::format("(A,I3,A)", "Wanted tension level in line", LIST[k], " ( kN )"), 0.0f,
                                   hi, v);
            if (s >= 0) LEVEL[k] = v * 1000.0f;
            return s;
        };
        // The meanings are swapped compared with WMOD: 0 asks for each line in turn, and a number
        // above the last line sets one common value.
        if (num == 0) {
            for (std::size_t k = 0; k < n; ++k) {
                const int s = one(k, 100000.0f);
                if (s < 0) {
                    ISTAT = s;
                    return;
                }
            }
            table = true;
        } else if (num > last) {
            float v = g_optdlg.common_level;
            const int s = dialogue::ask("Wanted tension level (kN)", 0.0f, 10000.0f, v);
            if (s < 0) {
                ISTAT = s;
                return;
            }
            // Remembered only after a good answer, so a failed question does not change the next
            // default.
            g_optdlg.common_level = v;
            for (std::size_t k = 0; k < n; ++k) LEVEL[k] = v * 1000.0f;
            table = true;
        } else {
            int ipos = 0;
            linestatics::LINOK(num, NLOPT, LIST, 1, frame::UnitList{IUNIT}.screen(), ipos);
            if (ipos == 0) {
                // Not a winch line: asked again; a batch run ends at it.
                dialogue::refuse_answer("Give line number");
                continue;
            }
            const int s = one(static_cast<std::size_t>(ipos - 1), 10000.0f);
            if (s < 0) {
                ISTAT = s;
                return;
            }
        }
    }
}

}  // namespace computations
