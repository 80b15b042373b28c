// RCURVE: reads the "CURVE DATA" groups of the system input file into CURVDAT.
#include "system/rcurve.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "frame/words.hpp"
#include "platform/fio.hpp"
#include "platform/ftext.hpp"
#include "model/thrdat.hpp"
#include "system/sysinp.hpp"

namespace sysdef {

namespace fio = plat::fio;

// Scans the file record by record, and for each group found decodes the header and then the points
// straight into the shared CURVDAT. Points of all curves lie packed one after another in xyzcur,
// and ifpcur and nptcur tell where each curve's run starts and how long it is. A curve counts only
// once its last point has been read.
void RCURVE(int lfu, int iwunit, int mxcurv, int& ncurv, int mxcupt, int& ierr) {
    auto& cd = model::CURVDAT;
    ierr = 0;
    // The caller may lower the limits but cannot raise them above what CURVDAT holds.
    const int maxc = std::min(mxcurv, model::MXCURV);
    const int maxp = std::min(mxcupt, model::MXCUPT);
    std::string rec(LREC, ' ');
    int ist = 0;
    int k = 0;   // curves read
    const auto fail = [&] {
        fio::write(iwunit, "(A)", "");
        fio::write(iwunit, "(A)", "  Error in reading CURVE DATA");
        fio::write(iwunit, "(A)", "");
        (void)pause_reader();
        ierr = -1;
        // Zero counts also drop the curves completed earlier in this call; points already stored
        // in xyzcur are not put back.
        ncurv = 0;
        cd.ncurv = 0;
    };

    for (;;) {
        read_record(lfu, rec, ist);
        if (ist != 0) {
            fio::write(iwunit, "(A)", "");
            fio::write(iwunit, "(A)", " No curve data found in file");
            (void)pause_reader();
            // Curves read before the end of the file are kept; none at all
            // is no curve data.
            if (k == 0) ierr = -1;
            break;
        }
        const bool end = match_identifier(1, rec, 20, "END") == 1;
        if (end) break;
        if (match_identifier(2, rec, 20, "CURVE DATA") != 1) continue;

        // One curve too many is no failure: ierr stays 0 and the curves already read are kept.
        if (k + 1 > maxc) {
            fio::write(iwunit, "(A)", "*****            WARNING               *****");
            fio::write(iwunit, "(A,I3,A)", "***** NUMBER OF CURVE DATA EXCEED ", maxc, " *****");
            fio::write(iwunit, "(A)", "***** NO MORE CURVE DATA WILL BE READ  *****");
            (void)pause_reader();
            break;
        }
        const int kc = k + 1;
        // k is still the previous curve here. If that one starts at 1 and has 4 points, this one
        // starts at 5.
        const int first = kc == 1 ? 1 : cd.ifpcur(k) + cd.nptcur(k);

        std::string desc(LTXT, ' ');
        read_record(lfu, desc, ist);
        if (ist != 0) return fail();
        read_record(lfu, rec, ist);
        if (ist != 0) return fail();
        std::array<float, 2> r{};
        std::array<int, 2> iv{0, 0};
        std::array<std::string, 2> c{std::string(LITEM, ' '), std::string(LITEM, ' ')};
        const float rng[] = {1, static_cast<float>(maxp - first + 1), 0, 0};
        DECLIN(rec, 1, iwunit, 2, "IC", rng, r, iv, c, ist);
        if (ist < 0) return fail();
        const int npt = iv[0];
        // With 500 points allowed and first = 5, up to 496 fit. Once the table is full the upper
        // bound is 0, so every count is refused, as is a count left at its initial 0.
        if (npt < 1 || npt > maxp - first + 1) {
            refuse_number(iwunit, "Number of curve points", npt, 1, std::max(maxp - first + 1, 0), rec);
            return fail();
        }
        std::string word = c[1];
        frame::CASCNV(word, "UPPER");
        int loc = 0;
        if (word.starts_with("GLOBAL")) loc = 0;
        else if (word.starts_with("LOCAL")) loc = 1;
        else return fail();

        int number = 0;
        for (int i = 1; i <= npt; ++i) {
            read_record(lfu, rec, ist);
            if (ist != 0) return fail();
            std::array<float, 4> rp{0.0f, 0.0f, 0.0f, 0.0f};
            std::array<int, 4> ip{0, 0, 0, 0};
            std::array<std::string, 4> cp;
            cp.fill(std::string(LITEM, ' '));
            const float rngp[] = {-1e9f, 1e9f, -1e10f, 1e10f, -1e10f, 1e10f, -1e10f, 1e10f};
            DECLIN(rec, i, iwunit, 4, "IRRR", rngp, rp, ip, cp, ist);
            if (ist < 0) return fail();
            // The first point may carry any number in range, but the rest must follow without
            // gaps: after 11 comes 12, and 13 there fails.
            if (i == 1) number = ip[0];
            else if (ip[0] != number + i - 1) {
                fio::write(iwunit, "(A,I6,A,I6)", "  Point number", ip[0], " read where expected", number + i - 1);
                return fail();
            }
            // The place in the table follows the reading order, not the point number in the file.
            const int q = first + i - 1;
            cd.xyzcur(1, q) = rp[1];
            cd.xyzcur(2, q) = rp[2];
            cd.xyzcur(3, q) = rp[3];
        }
        // Raised only now, so that a group that breaks off never counts as a curve.
        k = kc;
        cd.nptcur(k) = npt;
        cd.loccur(k) = loc;
        cd.ifpcur(k) = first;
        cd.nrpcur(k) = number;
        cd.txtcur[static_cast<std::size_t>(k - 1)] = desc;
    }
    ncurv = k;
    cd.ncurv = k;
}

}  // namespace sysdef
