// Output held back on a scratch unit until its writer passes it on or drops it.
#include <string>
#include <vector>

#include "fio.hpp"
#include "fio_rt.hpp"
#include "platform/run.hpp"

namespace plat::fio {

namespace {

// The scratch units of holds that have ended, emptied, for the next holds.
struct SpareUnits {
    std::vector<int> units;
};
SpareUnits g_spare;
const bool g_spare_kept = keep_for_process(g_spare);

// The first unit from 900 on that is connected to nothing; 0 when all are.
int free_unit() {
    for (int u = 900; u <= 999; ++u) {
        Inquiry q;
        if (inquire(u, q) == 0 && !q.opened) return u;
    }
    return 0;
}

// A hold's scratch file is empty at its start and after every pass-on and
// drop, each of which leaves it at its start: it holds records exactly when
// its unit stands past its start.  Most holds hold nothing (the computation
// they wait for succeeds without a word), and this asks nothing of the
// system, where emptying the file takes three system calls.
bool holds_records(int unit) { return rt::unit_offset(unit) != 0; }

}  // namespace

HeldUnit::HeldUnit(int unit) : to_(unit), unit_(unit) {
    while (!g_spare.units.empty()) {
        const int u = g_spare.units.back();
        g_spare.units.pop_back();
        // A spare that the runtime closed in between (its close of every
        // unit) is made anew below.
        if (rt::unit_offset(u) == 0) {
            unit_ = u;
            held_ = true;
            return;
        }
    }
    const int u = free_unit();
    if (u > 0 && open({.unit = u, .status = "SCRATCH"}) == 0) {
        unit_ = u;
        held_ = true;
    }
}

HeldUnit::~HeldUnit() {
    // Emptied, the scratch file serves the next hold.
    drop();
    if (held_) g_spare.units.push_back(unit_);
}

void HeldUnit::pass_on() {
    if (!held_ || !holds_records(unit_)) return;
    if (rewind(unit_) == 0) {
        std::string rec;
        while (read_record(unit_, rec) == 0) write(to_, "(A)", rec);
    }
    drop();
}

void HeldUnit::drop() {
    if (!held_ || !holds_records(unit_)) return;
    if (rewind(unit_) != 0 || endfile(unit_) != 0 || rewind(unit_) != 0) {
        // A scratch file that cannot be emptied holds nothing more: the
        // output from now on goes straight to its unit.
        (void)close(unit_, "DELETE");
        held_ = false;
        unit_ = to_;
    }
}

}  // namespace plat::fio
