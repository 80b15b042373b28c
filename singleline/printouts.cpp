// The characteristic printout (PRTCHA) and the line profile printout (PRTPRO):
// a table on the screen with pauses, copied on request to the report file.
#include <algorithm>
#include <cstddef>
#include <string>

#include "dialogue/questions.hpp"
#include "frame/prtcom.hpp"
#include "singleline/singleline.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"

namespace singleline {

namespace fio = plat::fio;

namespace {

// Element I (1-based) of an array, 0 beyond its end.
float at(std::span<const float> a, int i) {
    // The test for i >= 1 comes first because 0 or a negative index would turn into a huge
    // unsigned number in the casts.
    return i >= 1 && static_cast<std::size_t>(i) <= a.size() ? a[static_cast<std::size_t>(i - 1)] : 0.0f;
}

// The number of rows that every column can give.
int rows_available(int n, std::initializer_list<std::span<const float>> cols) {
    // A negative n is raised to 0 before the cast; converted as it stands, it would become a huge
    // count and only the columns would limit the rows. With n = 50 and one column of 40 values the
    // result is 40.
    std::size_t m = static_cast<std::size_t>(std::max(n, 0));
    for (const auto& c : cols) m = std::min(m, c.size());
    return static_cast<int>(m);
}

// "Results to file ?" with the default No; true for Yes.
bool results_to_file() {
    int ifile = 0, iresu = 0, idef = 0, ians = 0, ist = 0;
    int iaux[2] = {0, 0};
    dialogue::YESNO(ifile, iresu, iaux, "Results to file ?", idef, ians, ist);
    return ians == 1;
}

void pause() {
    int ifile = 0, iresu = 0, ist = 0;
    int iaux[2] = {0, 0};
    dialogue::CONTIN(ifile, iresu, iaux, 1, ist);
}

}  // namespace

void PRTCHA(int IL, std::span<const float> TX, std::span<const float> TY, std::span<const float> TZ,
            std::span<const float> SUSP, std::span<const float> TENS, std::span<const float> TENANC,
            std::span<const float> XL, std::span<const int> IUNIT, int NP) {
    const int screen = frame::UnitList{IUNIT}.screen(), report = frame::UnitList{IUNIT}.report();
    const int np = rows_available(NP, {TX, TY, TZ, SUSP, TENS, TENANC, XL});
    int u = screen;
    bool copied = false;
    // Runs at most twice: first to the screen, then, after a Yes, with the same rows to the report
    // unit.
    for (;;) {
        fio::write(u, "(////9X,A,I3,A/9X,A/)", "* LINE CHARACTERISTICS OF LINE NUMBER: ", IL, " *",
                   std::string(48, '-'));
        fio::write(u, "(4X,A,A/6X,A,A/)", "Distance    Tension    H.tens_X  H.tens_Y   ",
                   "Vert. tens   Suspl    Ten.anch", "(m)         (kN)        (kN)      (kN)       (kN)",
                   "       (m)       (kN)");
        for (int i = 1; i <= np; ++i) {
            // Pauses come before rows 15, 30 and so on, and only on the screen, so the copy in the
            // report runs through without waiting.
            if (u == screen && i % 15 == 0) pause();
            fio::write(u, "(3X,F8.2,F12.1,3F11.1,F12.1,F10.1)", at(XL, i), at(TENS, i) / 1000.0f, at(TX, i) / 1000.0f,
                       at(TY, i) / 1000.0f, at(TZ, i) / 1000.0f, at(SUSP, i), at(TENANC, i) / 1000.0f);
        }
        // The copy in the report file is written once, without a second question.
        if (u == report || copied || !results_to_file()) break;
        u = report;
        copied = true;
    }
}

// Prints the nodes from N down to 1, so the table starts at the fairlead and ends at the anchor,
// while the segments are taken from NSEG down to 1 to match. SEG holds LD integers for each
// segment. Tensions come in newtons and angles in radians; ITD is a node number.
void PRTPRO(std::span<const float> X, std::span<const float> LAT, std::span<const float> DEPTH,
            std::span<const float> T, std::span<const float> ANG, int N, float TENS, int NSEG, int LD,
            std::span<const int> SEG, int ITD, std::span<const int> IUNIT) {
    const float deg = plat::fm::rad_to_deg_f;
    const int screen = frame::UnitList{IUNIT}.screen(), report = frame::UnitList{IUNIT}.report();
    const int n = rows_available(N, {X, LAT, DEPTH, T, ANG});
    // Number of elements of segment S (word 2 of its record); 0 outside the table.
    const auto nel = [&](int s) {
        // The zero-based place of word 2: with LD = 5, segment 2 gives k = 6, the second integer
        // of the record that starts at 5.
        const long k = static_cast<long>(s - 1) * LD + 1;
        return LD >= 2 && s >= 1 && k >= 0 && static_cast<std::size_t>(k) < SEG.size()
                   ? std::max(SEG[static_cast<std::size_t>(k)], 0)
                   : 0;
    };
    int u = screen;
    bool copied = false;
    for (;;) {
        fio::write(u,
                   "(//3X,'Line profile for tension',F10.1,' kN'/3X,'-------------------------------------'//3X,"
                   "'Distance from  Depth (m)  Lateral   Tension (kN)   ','Angle from'/3X,"
                   "'fairlead (m)             displ. (m) in line plane  ','vertical (deg)'/)",
                   TENS / 1000.0f);
        // Starting at 7 puts the first pause before the 12th row, where the count reaches 19;
        // later ones follow every 19 rows.
        int count = 7;
        int p = n;
        for (int s = NSEG; s >= 1 && p >= 1; --s) {
            // Neighbouring segments share a node, which is printed once, as the last row of the
            // upper one; only the top segment has an extra row for its upper end. With 3 elements
            // in segment 1 and 2 in segment 2, segment 2 prints nodes 6, 5, 4 and segment 1 prints
            // 3, 2, 1.
            const int rows = nel(s) + (s == NSEG ? 1 : 0);
            for (int r = 1; r <= rows && p >= 1; ++r) {
                ++count;
                if (u == screen && count % 19 == 0) pause();
                std::string label;
                // The order of the tests matters: node 1 is normally also the last row of segment
                // 1 and must be labelled as the anchor. A touch-down that falls on a connection
                // shows only the connection label.
                if (p == 1)
                    label = " - Anchor";
                else if (r == rows)
                    label = " - Segm. connect.";
                else if (p == ITD)
                    label = " - Touch-down";
                fio::write(u, "(3X,F8.2,5X,F7.2,3X,F7.2,6X,F7.1,9X,F7.2,A)", at(X, p), at(DEPTH, p), at(LAT, p),
                           at(T, p) / 1000.0f, at(ANG, p) * deg, label);
                --p;
            }
        }
        // The copied flag ends the loop even if both units have the same number, when the test on
        // u alone would never do so.
        if (u != screen || copied || !results_to_file()) break;
        u = report;
        copied = true;
    }
}

}  // namespace singleline
