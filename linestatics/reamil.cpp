// REAMIL: reading a selection of at most MXRLIN line numbers, any number, only
// listed ones or only unlisted ones, with the list echoed on error.
#include "linestatics/reamil.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "dialogue/decode.hpp"
#include "platform/fio.hpp"
#include "dialogue/ask.hpp"
#include "platform/ftext.hpp"

namespace linestatics {

namespace fio = plat::fio;
using namespace dialogue;

namespace {

void write_numbers(int unit, std::span<const int> v) {
    for (std::size_t k = 0; k < v.size(); k += 16) {
        fio::List l;
        for (std::size_t j = k; j < std::min(v.size(), k + 16); ++j) l.out(v[j]);
        fio::write(unit, "(16(2X,I3))", l);
    }
}

}  // namespace

void REAMIL(int mxlin, int nlin, std::span<const int> ilin, int& nsel, std::span<int> isel, int mxrlin, int ilchck,
            int iunit, int& istat) {
    nsel = 0;
    if (mxrlin < 1 || mxrlin > mxlin || ilchck < 0 || ilchck > 2 || static_cast<std::size_t>(mxrlin) > isel.size()) {
        istat = -1;
        fio::write(iunit, "(//12X,A)", "*** ERROR IN ROUTINE REAMIL ***");
        fio::write(iunit, "(9X,A/9X,A,I3,A,I3)", "INPUT PARAMETERS OUT OF RANGE:", "MXRLIN = ", mxrlin, " ILCHCK = ",
                   ilchck);
        (void)pause();
        return;
    }
    istat = 0;
    // The list as given, inside 1..MXLIN, at most its own length.
    std::vector<int> list;
    const int nl = std::clamp(nlin, 0, static_cast<int>(ilin.size()));
    for (int k = 0; k < nl; ++k)
        if (ilin[static_cast<std::size_t>(k)] >= 1 && ilin[static_cast<std::size_t>(k)] <= mxlin)
            list.push_back(ilin[static_cast<std::size_t>(k)]);
    auto listed = [&](int n) { return std::find(list.begin(), list.end(), n) != list.end(); };
    auto acceptable = [&](int n) {
        if (n < 1 || n > mxlin) return false;
        return ilchck == 0 || (ilchck == 1 ? listed(n) : !listed(n));
    };
    auto chosen = [&](int n) { return std::find(isel.begin(), isel.begin() + nsel, n) != isel.begin() + nsel; };
    auto refuse = [&](int n) {
        if (display_on()) fio::write(iunit, "(9X,A,I3,A)", "**ERROR INPUT LINE NUMBER = ", n, " NOT ACCEPTED");
    };

    static const char* const kHead[] = {"The following line(s) is read, but any line no. can be selected:",
                                        "The following lines can be selected:",
                                        "The following lines can NOT be selected:"};
    if (display_on()) {
        wr(1, 0, {kHead[ilchck]});
        write_numbers(iunit, list);
    }

    if (mxrlin == 1) {
        int hi = mxlin;
        int def = list.empty() ? 0 : list.front();
        if (ilchck == 1) hi = list.empty() ? 0 : *std::max_element(list.begin(), list.end());
        if (ilchck == 2) {
            def = 0;
            for (int n = 1; n <= mxlin; ++n)
                if (!listed(n)) {
                    def = n;
                    break;
                }
        }
        for (;;) {
            int v = def;
            if ((istat = ask("Line number", 0.0f, static_cast<float>(hi), v)) < 0) return;
            istat = 0;
            if (v == 0) break;
            if (acceptable(v)) {
                isel[static_cast<std::size_t>(nsel++)] = v;
                break;
            }
            refuse(v);
        }
    } else {
        for (;;) {
            if (nsel >= mxrlin) break;
            if (nsel % 14 == 0) {
                std::vector<std::string> help = {"IL = integer  : Line number IL will be selected"};
                if (!(nlin == 0 || ilchck == 2)) help.emplace_back("IL = A        : All (possible) lines selected");
                help.emplace_back("IL = E        : End of input");
                wr(0, 0, help);
            }
            int next = 0;
            for (int n = 1; n <= mxlin; ++n)
                if (acceptable(n) && !chosen(n)) {
                    next = n;
                    break;
                }
            std::string ans = plat::pad(next > 0 ? plat::trim_both(plat::fio::format("(I3)", next)) : "E", 16);
            if ((istat = ask_text("Line number", ans)) < 0) return;
            istat = 0;
            const std::string a(plat::trim_both(ans));
            if (a == "A" || a == "a") {
                for (int n = 1; n <= mxlin && nsel < mxrlin; ++n)
                    if (acceptable(n) && !chosen(n)) isel[static_cast<std::size_t>(nsel++)] = n;
                break;
            }
            if (a == "E" || a == "e") break;
            float r = 0.0f;
            int iv = 0, ierr = 0;
            dialogue::VORNNUM(r, iv, ans, 16, ierr);
            if (ierr != 0) continue;
            if (acceptable(iv) && !chosen(iv))
                isel[static_cast<std::size_t>(nsel++)] = iv;
            else
                refuse(iv);
        }
    }
    if (nsel == 0) {
        wr(0, 0, {"No lines are selected"});
    } else {
        wr(0, 0, {"The following lines are selected:"});
        if (display_on()) write_numbers(iunit, isel.first(static_cast<std::size_t>(nsel)));
    }
}

}  // namespace linestatics
