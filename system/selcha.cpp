// REAMIC and REAMIB: choosing the line characteristics or buoys a modification
// dialogue works on, as one number, existing numbers, or new ones.
#include "system/selcha.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "dialogue/decode.hpp"
#include "dialogue/exitcodes.hpp"
#include "frame/dvkerr.hpp"
#include "platform/fio.hpp"
#include "system/modsys_util.hpp"

namespace sysdef {

namespace fio = plat::fio;
using namespace dialogue;

namespace {

/// The texts in which the two selections differ.
struct SelTexts {
    // Routine name shown in the error headings.
    const char* routine;
    // Label printed before the value of MXR when the arguments are refused.
    const char* argname;
    const char* things;       // "line characteristics" / "buoys"
    const char* upto;         // "You may select up to " / "You may select upto "
    // The first text ends the line with the selectable count, the next two are whole lines, and
    // the last is completed with the first new numbers.
    const char* oldnew[4];
    const char* noold;
    const char* help[3];
    const char* refused;      // after "**ERROR INPUT"
    const char* nonew;
    // Serves both as the question and as the name passed on when the answer is refused.
    const char* countnew;
    const char* none;
    const char* some;
};

// The initialisers are positional and nearly all plain strings, so two swapped texts would still
// compile; keep the order of the fields. Leading blanks matter where a text follows a number.
const SelTexts kCha{"REAMIC",
                    "MXRCHA = ",
                    " line characteristics",
                    "You may select up to ",
                    {" new or old line characteristic", "First you select among the OLD line characteristics,",
                     "afterwards specify how many NEW line charateristics you want,",
                     "and they will automatically be given numbers "},
                    "No OLD line characteristic exist",
                    {"IC = integer  : Line characteristic No. IC will be selected",
                     "IC = A        : All (possible) line characteristics selected",
                     "IC = E        : End of input (of old line characteristics)"},
                    " LINE CHARACTERISTIC NUMBER = ",
                    "It is not possible to select any NEW line characteristic numbers",
                    "How many NEW line characteristics ?",
                    "No line characteristics have been selected",
                    "The following line characteristics have been selected:"};

const SelTexts kBuo{"REAMIB",
                    "MXRBUO = ",
                    " buoys",
                    "You may select upto ",
                    {" new or old buoys", "First you select among the OLD buoys,",
                     "afterwards specify how many NEW buoys you want,", "and they will automatic be given no. "},
                    "No OLD buoys exist",
                    {"IB = integer  : Buoy no. IB will be selected", "IB = A        : All (possibles) buoys selected",
                     "IB = E        : End of input (of old buoys)"},
                    " BUOY NUMBER = ",
                    "It is not possible to select any NEW buoy numbers",
                    "How many NEW buoy numbers ?",
                    "No buoys are selected",
                    "The following buoys are selected:"};

void error_heading(const SelTexts& t, int unit) {
    frame::error_banner(unit, frame::Banner::routine, t.routine, {.before = 2, .indent = 12});
}

// Common body of both selections. With MXR 1 it asks for a single number; otherwise it collects
// old numbers one by one and then, if ICCHCK is 0, asks how many new ones to append. ICCHCK 1
// limits the choice to existing numbers. NSEL counts the entries filled in ISEL, and ISTAT is 0 or
// the negative status of the failed question.
void select(const SelTexts& t, int mxnum, int nold, int mxr, int icchck, int& nsel, std::span<int> isel,
            std::string_view prompt, int unit, int& istat) {
    nsel = 0;
    // Since MXR may not exceed the size of ISEL, and each later step stops at MXR entries, the
    // selection can't run past the span. NOLD 0 is valid.
    if (mxr < 1 || mxr > mxnum || icchck < 0 || icchck > 1 || static_cast<std::size_t>(mxr) > isel.size() || nold < 0 ||
        nold > mxnum) {
        istat = -1;
        error_heading(t, unit);
        fio::write(unit, "(9X,A/9X,A,I3,A,I3)", "INPUT PARAMETERS OUT OF RANGE:", t.argname, mxr, " ICCHCK = ", icchck);
        (void)pause();
        return;
    }
    istat = 0;
    // Makes no bounds test of its own; callers must first make sure that NSEL is below MXR.
    auto take = [&](int n) { isel[static_cast<std::size_t>(nsel++)] = n; };

    std::vector<std::string> intro = {"There exist " + i3(nold) + t.things};
    if (mxr == 1) {
        // With new numbers allowed, the next free one may be chosen too: NOLD 5 gives an upper
        // limit of 6, unless MXNUM is 5.
        const int n = icchck == 1 ? nold : std::min(nold + 1, mxnum);
        intro.push_back("You may select ONE of the " + i3(n) + t.things);
        wr(1, 0, intro);
        // Reached only when NOLD is 0 and new numbers are not allowed; it returns with ISTAT 0 and
        // NSEL 0.
        if (n < 1) {
            wr(0, 0, {t.none});
            return;
        }
        int v = 1;
        if ((istat = ask(prompt, 1.0f, static_cast<float>(n), v)) < 0) {
            error_heading(t, unit);
            (void)pause();
            return;
        }
        // Any non-negative status of the question counts as success.
        istat = 0;
        // The range check may be off: never hand on a number outside 1..N
        // (a batch run ends at it).
        if (v >= 1 && v <= n)
            take(v);
        else
            dialogue::refuse_answer(prompt);
    } else {
        if (icchck == 1) {
            intro.push_back(t.upto + i3(mxr) + " of these");
        } else {
            intro.push_back("You may select " + i3(mxr) + t.oldnew[0]);
            intro.push_back(t.oldnew[1]);
            intro.push_back(t.oldnew[2]);
            intro.push_back(t.oldnew[3] + i3(nold + 1) + ", " + i3(nold + 2) + " and so on.");
        }
        wr(1, 0, intro);
        // Old numbers.
        if (nold == 0) {
            wr(0, 0, {t.noold});
        } else {
            int next = 1;
            while (nsel < mxr) {
                // The help comes at the start and after every 14 accepted numbers, and again after
                // a refused answer while NSEL is still at such a multiple.
                if (nsel % 14 == 0) wr(0, 0, {t.help[0], t.help[1], t.help[2]});
                // The preset answer is the number after the last one accepted, or E once that
                // passes NOLD: with NOLD 5, accepting 5 presets E. The width of 16 matches the
                // length given to VORNNUM below.
                std::string ans = plat::pad(next > nold ? "E" : plat::trim_both(i3(next)), 16);
                // A negative status leaves the loop, skips the new numbers and is reported at the
                // end; numbers already taken stay in ISEL.
                if ((istat = ask_text(prompt, ans)) < 0) break;
                istat = 0;
                const std::string a(plat::trim_both(ans));
                if (a == "A" || a == "a") {
                    // Stops at MXR: as the first answer, with NOLD 8 and MXR 5, it takes 1 to 5.
                    for (int k = 1; k <= nold && nsel < mxr; ++k) take(k);
                    break;
                }
                // Ends only the old numbers; the question about new ones still follows when ICCHCK
                // is 0.
                if (a == "E" || a == "e") break;
                float r = 0.0f;
                int iv = 0, ierr = 0;
                dialogue::VORNNUM(r, iv, ans, 16, ierr);
                if (ierr == 0 && iv >= 1 && iv <= nold) {
                    take(iv);
                    next = iv + 1;
                    continue;
                }
                // Only a readable number outside 1 to NOLD gets this message; text that is no
                // number goes straight to the refusal.
                if (ierr == 0 && display_on())
                    frame::error_banner(unit, frame::Banner::input_open, {}, {.indent = 9},
                                        fio::format("(A,I3,A)", t.refused, iv, " NOT ACCEPTED"));
                // Asked again; a batch run ends at the answer.
                dialogue::refuse_answer(prompt);
            }
        }
        // New numbers.
        if (istat >= 0 && icchck == 0) {
            // Limited by the places left in the selection and by the unused numbers: MXR 10 with 3
            // taken, MXNUM 20 and NOLD 15 give min(7, 5) = 5.
            const int most = std::min(mxr - nsel, mxnum - nold);
            if (most < 1) {
                wr(0, 0, {t.nonew});
            } else {
                int cnt = 0;
                if ((istat = ask(t.countnew, 0.0f, static_cast<float>(most), cnt)) >= 0) {
                    istat = 0;
                    if (cnt < 0 || cnt > most) dialogue::refuse_answer(t.countnew);  // the range check off
                    // Keeps the loop below within ISEL and MXNUM whatever was answered; with a
                    // limit of 5, an answer of 9 becomes 5.
                    cnt = std::clamp(cnt, 0, most);
                    // New numbers follow directly on the old ones: NOLD 15 and a count of 3 add
                    // 16, 17 and 18.
                    for (int k = 1; k <= cnt; ++k) take(nold + k);
                }
            }
        }
    }
    // Also reached after a negative status, so the numbers taken before it are still listed.
    if (nsel == 0) {
        wr(0, 0, {t.none});
    } else {
        wr(0, 0, {t.some});
        if (display_on())
            for (int k = 0; k < nsel; k += 16) {
                // A fresh list for each row of up to 16, matching the format: 20 numbers print as
                // 16 and 4.
                plat::fio::List l;
                for (int j = k; j < std::min(nsel, k + 16); ++j) l.out(isel[static_cast<std::size_t>(j)]);
                fio::write(unit, "(16(2X,I3))", l);
            }
    }
    // Covers both the old and the new number questions; the single-number branch reports its own
    // failure and returns early.
    if (istat < 0) {
        error_heading(t, unit);
        (void)pause();
    }
}

}  // namespace

void REAMIC(int mxnum, int nold, int mxr, int icchck, int& nsel, std::span<int> isel, std::string_view prompt, int unit,
            int& istat) {
    select(kCha, mxnum, nold, mxr, icchck, nsel, isel, prompt, unit, istat);
}

// Unlike REAMIC, which takes the prompt from its caller, the buoy selection has a fixed one.
void REAMIB(int mxnum, int nold, int mxr, int icchck, int& nsel, std::span<int> isel, int unit, int& istat) {
    select(kBuo, mxnum, nold, mxr, icchck, nsel, isel, "Buoy number", unit, istat);
}

}  // namespace sysdef
