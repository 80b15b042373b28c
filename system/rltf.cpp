// RLTF: reads the line-tension transfer functions ("RAO - LINE" groups) of
// the system input file into LTFDAT.
#include "system/rltf.hpp"

#include <algorithm>

#include "files/filadm.hpp"
#include "platform/fio.hpp"
#include "platform/ftext.hpp"
#include "model/thrdat.hpp"
#include "system/sysinp.hpp"

namespace sysdef {

namespace fio = plat::fio;

namespace {
// One count record, then that many values (cut to MAXN) from the next records.
bool read_list(int lfu, plat::Array1<float>& list, int& count, int maxn) {
    int n = 0;
    if (fio::read(lfu, "*", n) != 0) return false;
    // A count of 12 with MAXN 10 becomes 10, and a negative count becomes 0, so the loop below
    // stays inside the list.
    count = std::clamp(n, 0, maxn);
    fio::List l;
    for (int i = 1; i <= count; ++i) l.in(list(i));
    return fio::read_items(fio::Ctl{.unit = lfu}, "*", l.items()) == 0;
}
bool skip_record(int lfu) {
    std::string dummy;
    return fio::read_record(lfu, dummy) == 0;
}
}  // namespace

void RLTF(int lfu, int iwunit, std::string& text, int& ierr) {
    auto& d = model::LTFDAT;
    ierr = 0;
    std::string rec(LREC, ' ');
    int ist = 0;
    // Records before the group heading are passed over; a read failure, such as the end of the
    // file, ends the search with IERR 1.
    for (;;) {
        read_record(lfu, rec, ist);
        if (ist != 0) {
            ierr = 1;
            return;
        }
        if (plat::sub(rec, 1, 10) == "RAO - LINE") break;
    }
    std::string desc;
    if (fio::read_record(lfu, desc) != 0) {
        ierr = 1;
        return;
    }
    plat::assign(text, desc);
    d.text = desc;

    // The four lists follow one another in the file, so their order here is fixed; the first
    // failure stops the chain.
    if (!read_list(lfu, d.tenlt, d.ntenlt, model::MXTENLT) || !read_list(lfu, d.sdlt, d.nsdlt, model::MXSDLT) ||
        !read_list(lfu, d.deplt, d.ndeplt, model::MXDEPLT) || !read_list(lfu, d.frlt, d.nfrlt, model::MXFRLT)) {
        ierr = 1;
        return;
    }
    int i = 0, j = 0, k = 0, l = 0;
    // One heading record stands before the whole table, apart from the one before each row.
    bool ok = skip_record(lfu);
    for (i = 1; ok && i <= d.ntenlt; ++i) {
        for (j = 1; ok && j <= d.nsdlt; ++j) {
            for (k = 1; ok && k <= d.ndeplt; ++k) {
                ok = skip_record(lfu);
                // Leaving by break skips the loop increments, so I, J and K still name the failing
                // row when the message below prints them. A changed loop exit must keep this.
                if (!ok) break;
                fio::List row;
                // The row collects places in the table for L = 1 to the frequency count, and a
                // single read then fills them all.
                for (l = 1; l <= d.nfrlt; ++l) row.in(d.raolt(i, j, k, l));
                ok = fio::read_items(fio::Ctl{.unit = lfu}, "*", row.items()) == 0;
                if (!ok) break;
            }
            if (!ok) break;
        }
        if (!ok) break;
    }
    if (!ok) {
        ierr = 1;
        fio::write(iwunit, "(A)", "");
        fio::write(iwunit, "(A)", "    ERROR IN READING");
        fio::write(iwunit, "(A)", "");
        fio::write(iwunit, "(A,I3,A,I3,A,I3,A,I3)", "  I =", i, "  J =", j, "  K =", k, "  L =", l);
        return;
    }
    skip_record(lfu);
    std::string name(LTXT, ' ');
    int iftyp = 1, nrec = 0, ierr2 = 0;
    files::FILADM(files::FILADM_CLOSE, files::FILE_EXTERNAL_READ, lfu, 0, name, iftyp, nrec, iwunit, ierr2);
}

}  // namespace sysdef
