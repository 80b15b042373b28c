// READ5: a list of reals from consecutive numbered five-value KVETO records,
// each read from its own line.
#include "hydro/read5.hpp"

#include <algorithm>
#include <array>

#include "frame/dvkerr.hpp"
#include "frame/numutil.hpp"
#include "platform/fio.hpp"
#include "platform/ftext.hpp"

namespace hydro {

namespace fio = plat::fio;

namespace {

// Cuts the text to 80 characters before passing it on and sets IERR to -1. It returns nothing, so
// the reader can leave with "return report(...)" and keep message, status and exit in one
// statement.
void report(int msgunit, std::string text, int& ierr) {
    if (text.size() > 80) text.resize(80);
    frame::DVKERR("READ5", 1, text, 1, msgunit);
    ierr = -1;
}

}  // namespace

// The list length is the extent VALUES already has, 0 when it is not allocated. Reading goes
// through the vector overload, and only the values it delivered are copied, so after a failure the
// later elements keep their former contents.
void READ5(plat::Array1<float>& values, int base, std::string_view list_name, int lun, int msgunit, int& ierr) {
    const int n = values.allocated() ? static_cast<int>(values.extent(1)) : 0;
    std::vector<float> read;
    READ5(read, n, base, list_name, lun, msgunit, ierr);
    for (std::size_t i = 0; i < read.size(); ++i) values(static_cast<int>(i) + 1) = read[i];
}

void READ5(std::vector<float>& values, int n, int base, std::string_view list_name, int lun, int msgunit, int& ierr) {
    ierr = 0;
    values.clear();
    n = std::max(n, 0);  // a length below 0 is an empty list
    // At most 1000 values are reserved ahead; a longer list grows through the insert below.
    values.reserve(static_cast<std::size_t>(std::min(n, 1000)));
    // Rounded up: N = 12 gives 2 + 1 = 3 records holding 5, 5 and 2 values.
    const int nrec = n / 5 + (n % 5 != 0 ? 1 : 0);
    for (int k = 1; k <= nrec; ++k) {
        // For N = 12 the third record wants min(5, 12 - 10) = 2 values. The result stays within 1
        // to 5, so the default case below means five.
        const int want = std::min(5, n - 5 * (k - 1));
        std::string line;
        int ios = fio::read_record(lun, line);
        if (ios == fio::IOS_END) {
            return report(msgunit, "Unexpected end of KVETO-file encountered& reading " + std::string(plat::trim(list_name)),
                          ierr);
        }
        int id = 0;
        std::array<float, 5> v{};
        if (ios == 0) {
            // The record's own line only: identifier and the values wanted.
            if (line.find_first_not_of(' ') == std::string::npos) {
                // A blank line has no identifier to report, so it is given a positive status and
                // ends as a read error.
                ios = 1;
            } else if (frame::NWORDS(plat::trim(line)) < want + 1) {
                // The line is short of words. If its identifier can be read, the message names the
                // record; otherwise it falls to the general read error.
                if (fio::read_str(line, "*", id) == 0) {
                    return report(msgunit, fio::format("(A,I5,A)", "ERROR KVETO record ", id,
                                                       " holds fewer values than expected"),
                                  ierr);
                }
                ios = 1;
            } else {
                switch (want) {
                    case 1: ios = fio::read_str(line, "*", id, v[0]); break;
                    case 2: ios = fio::read_str(line, "*", id, v[0], v[1]); break;
                    case 3: ios = fio::read_str(line, "*", id, v[0], v[1], v[2]); break;
                    case 4: ios = fio::read_str(line, "*", id, v[0], v[1], v[2], v[3]); break;
                    default: ios = fio::read_str(line, "*", id, v[0], v[1], v[2], v[3], v[4]); break;
                }
                if (ios < 0) ios = 1;   // the line ended inside the record: a read error
            }
        }
        if (ios != 0) return report(msgunit, fio::format("(A,I5)", "ERROR reading KVETO-file, IOSTAT: ", ios), ierr);
        // Stored before the identifier is checked, so a record with a wrong number still leaves
        // its values in the list.
        values.insert(values.end(), v.begin(), v.begin() + want);
        // With a base of 100 the third record must carry 103; this catches skipped, repeated or
        // misplaced records.
        if (id != base + k) {
            return report(msgunit, fio::format("(A,I5,A,I5)", "ERROR wrong identifier - Expected ", base + k, " got ", id),
                          ierr);
        }
    }
}

}  // namespace hydro
