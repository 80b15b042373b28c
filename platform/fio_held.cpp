// Output held back on a scratch unit until its writer passes it on or drops it.
#include <string>

#include "fio.hpp"

namespace plat::fio {

namespace {

// The first unit from 900 on that is connected to nothing; 0 when all are.
int free_unit() {
    for (int u = 900; u <= 999; ++u) {
        Inquiry q;
        if (inquire(u, q) == 0 && !q.opened) return u;
    }
    return 0;
}

}  // namespace

HeldUnit::HeldUnit(int unit) : to_(unit), unit_(unit) {
    const int u = free_unit();
    if (u > 0 && open({.unit = u, .status = "SCRATCH"}) == 0) {
        unit_ = u;
        held_ = true;
    }
}

HeldUnit::~HeldUnit() {
    if (held_) (void)close(unit_, "DELETE");
}

void HeldUnit::pass_on() {
    if (!held_) return;
    if (rewind(unit_) == 0) {
        std::string rec;
        while (read_record(unit_, rec) == 0) write(to_, "(A)", rec);
    }
    drop();
}

void HeldUnit::drop() {
    if (!held_) return;
    if (rewind(unit_) != 0 || endfile(unit_) != 0 || rewind(unit_) != 0) {
        // A scratch file that cannot be emptied holds nothing more: the
        // output from now on goes straight to its unit.
        (void)close(unit_, "DELETE");
        held_ = false;
        unit_ = to_;
    }
}

}  // namespace plat::fio
