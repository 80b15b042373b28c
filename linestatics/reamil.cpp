// REAMIL: choosing at most MXRLIN line numbers, any number, only listed ones
// or only unlisted ones, in a single-line or a multiple-line form.
#include "linestatics/reamil.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "dialogue/ask.hpp"
#include "dialogue/exitcodes.hpp"
#include "dialogue/decode.hpp"
#include "frame/dvkerr.hpp"
#include "linestatics/lookup.hpp"
#include "platform/fio.hpp"
#include "platform/ftext.hpp"
#include "model/run.hpp"

namespace linestatics {

namespace fio = plat::fio;

namespace {

// What the reader keeps from one call to the next.
struct ReamilState {
    // Serves as the proposal for a single unlisted number when every number up to MXLNO is listed.
    int last = 0;  // the last number dealt with
};
ReamilState g_reamil;
const bool g_reamil_kept = model::keep_for_run(g_reamil);

void write_numbers(int unit, std::span<const int> v) {
    for (std::size_t k = 0; k < v.size(); k += 16) {
        fio::List l;
        const std::size_t n = std::min(v.size(), k + 16);
        for (std::size_t j = k; j < n; ++j) l.out(v[j]);
        fio::write(unit, "(16(2X,I3))", l);
        // A blank line follows each full row: 20 numbers give a row of 16, a blank line and a row
        // of 4.
        if (n - k == 16) fio::write(unit, "(A)", "");
    }
}

void end_error(int unit) { frame::error_banner(unit, frame::Banner::routine, "REAMIL", {.before = 2, .indent = 12}); }

}  // namespace

// Checks the parameters, shows the list, then asks in one of two forms: one integer question when
// MXRLIN is 1, otherwise repeated text questions that fill LSEL from the front. Both forms test a
// number with the same passes and report a bad one through refuse.
void REAMIL(int MXLNO, int NLIST, std::span<const int> LLIST, int& NSEL, std::span<int> LSEL, int MXRLIN, int ILCHCK,
            int IUNIT, int& IERR) {
    NSEL = 0;
    // The comparison with LSEL.size() is what lets the code below write LSEL[NSEL] without a
    // further bounds check, as NSEL stays below MXRLIN at each write.
    if (MXRLIN < 1 || MXRLIN > MXLNO || ILCHCK < 0 || ILCHCK > 2 || static_cast<std::size_t>(MXRLIN) > LSEL.size()) {
        IERR = -1;
        end_error(IUNIT);
        fio::write(IUNIT, "(9X,A,/,9X,A,I3,A,I3)", "INPUT PARAMETERS OUT OF RANGE:", "MXRLIN = ", MXRLIN, " ILCHCK = ",
                   ILCHCK);
        (void)dialogue::pause();
        return;
    }
    const int nlist = std::clamp(NLIST, 0, static_cast<int>(LLIST.size()));
    const std::span<const int> list = LLIST.first(static_cast<std::size_t>(nlist));
    // Upper limit of the single-number question. It takes the last entry, not the maximum, so it
    // relies on an ascending list: 2, 5, 9 gives 9.
    const int largest = ILCHCK == 1 && nlist >= 1 ? list.back() : MXLNO;
    IERR = 0;
    // Only listed numbers are allowed and there are none, so no question is put and the result is
    // NSEL 0 with IERR 0.
    if (nlist < 1 && ILCHCK == 1) return;
    auto listed = [&](int n) {
        int ipos = 0;
        // IREP 0 keeps LINOK from writing its own message; the refusal is reported by refuse.
        LINOK(n, nlist, list, 0, IUNIT, ipos);
        return ipos != 0;
    };
    auto passes = [&](int n) { return ILCHCK == 0 || (ILCHCK == 1 ? listed(n) : !listed(n)); };
    // Only the first NSEL elements are searched, since the rest of LSEL still holds whatever the
    // caller left there.
    auto chosen = [&](int n) { return std::find(LSEL.begin(), LSEL.begin() + NSEL, n) != LSEL.begin() + NSEL; };
    const bool display = dialogue::display_on();
    bool refused = false;
    auto refuse = [&](int n) {
        if (display)
            frame::error_banner(IUNIT, frame::Banner::input_open, {}, {.indent = 9},
                                fio::format("(A,I3,A)", " LINE NUMBER = ", n, " NOT ACCEPTED"));
        // Stays set when a later answer is accepted; the closing block then reports the error and
        // returns IERR -1, with NSEL and LSEL still holding the accepted numbers.
        refused = true;
        // A batch run ends at the refused line number: its next answers were
        // meant for other questions.
        dialogue::refuse_answer("Line number");
    };
    if (nlist >= 1) {
        static const char* const kHead[] = {"The following line(s) is read, but any line no. can be selected:",
                                            "The following lines can be selected:",
                                            "The following lines can NOT be selected:"};
        dialogue::WRTEXT(1, 0, kHead[ILCHCK]);
        if (display) write_numbers(IUNIT, list);
    }

    if (MXRLIN == 1) {
        int proposal = 0;
        if (ILCHCK == 2) {
            proposal = g_reamil.last;
            // Proposes the lowest unlisted number: with 1, 2 and 4 listed it is 3.
            for (int n = 1; n <= MXLNO; ++n)
                if (!listed(n)) {
                    proposal = n;
                    break;
                }
        } else {
            proposal = nlist >= 1 ? list.front() : 1;
            if (proposal < 1 || proposal > MXLNO) proposal = 1;
        }
        for (;;) {
            // Reset on each round, because the question overwrites v and a refused number must not
            // become the next default.
            int v = proposal;
            if (int st = dialogue::ask("Line number", 0.0f, static_cast<float>(largest), v); st < 0) {
                IERR = st;
                return;
            }
            g_reamil.last = v;
            // Zero leaves at once with NSEL 0, past the closing error report even if an earlier
            // number was refused.
            if (v == 0) return;
            if (v >= 1 && v <= MXLNO && passes(v)) {
                LSEL[0] = v;
                NSEL = 1;
                break;
            }
            refuse(v);
        }
    } else {
        int last = 0;
        for (;;) {
            // A refused answer may have left last outside the range; the search for the next
            // proposal then starts again at 1.
            if (last < 0 || last >= MXLNO) last = 0;
            int next = 0;
            // The search runs upwards only. With MXLNO 10 and last 7 it tries 8 to 10, and if none
            // of them fits, "E" is proposed although a lower number may be free.
            for (int n = last + 1; n <= MXLNO; ++n)
                if (!chosen(n) && passes(n)) {
                    next = n;
                    break;
                }
            // The help comes before the first question and again after every 14 chosen numbers; it
            // is also repeated when a question is put again at such a count.
            if (NSEL % 14 == 0) {
                std::vector<std::string> help{"IL = integer  : Line number IL will be selected"};
                if (nlist > 0 && ILCHCK != 2) help.emplace_back("IL = A        : All (possible) lines selected");
                help.emplace_back("IL = E        : End of input");
                dialogue::wr(2, 0, help);
            }
            std::string ans = plat::pad(next > 0 ? fio::format("(I3)", next) : std::string("E"), 16);
            if (int st = dialogue::ask_text("Line number", ans); st < 0) {
                IERR = st;
                return;
            }
            const std::string a(plat::trim_both(ans));
            if ((a == "A" || a == "a") && nlist > 0 && ILCHCK != 2) {
                // Walks the numbers in ascending order and adds to those already chosen, stopping
                // quietly when MXRLIN is reached.
                for (int n = 1; n <= MXLNO && NSEL < MXRLIN; ++n)
                    if (listed(n) && !chosen(n)) LSEL[static_cast<std::size_t>(NSEL++)] = n;
                break;
            }
            if (a == "E" || a == "e") break;
            if (a.empty()) continue;
            float r = 0.0f;
            int iv = last, derr = 0;
            dialogue::VORNNUM(r, iv, ans, 16, derr);
            if (derr == 0 && iv >= 1 && iv <= MXLNO && !chosen(iv) && passes(iv)) {
                LSEL[static_cast<std::size_t>(NSEL++)] = iv;
                last = g_reamil.last = iv;
                if (NSEL >= MXRLIN) break;
                continue;
            }
            refuse(iv);
            // The refused number also moves the starting point, so after a refused 5 the next
            // proposal is looked for from 6.
            last = g_reamil.last = iv;
        }
        if (NSEL < 1) {
            dialogue::WRTEXT(1, 0, "No lines are selected");
        } else {
            dialogue::WRTEXT(1, 0, "The following lines are selected:");
            if (display) write_numbers(IUNIT, LSEL.first(static_cast<std::size_t>(NSEL)));
        }
    }
    if (IERR < 0 || refused) {
        end_error(IUNIT);
        IERR = -1;
        (void)dialogue::pause();
    }
}

}  // namespace linestatics
