// The one reset of a run: every data area of the model and every work state
// of a subsystem, each registered beside its definition.
#include "model/run.hpp"

#include <vector>

#include "model/curdat.hpp"
#include "model/fixforce.hpp"
#include "model/moorsys.hpp"
#include "model/syssta.hpp"
#include "model/thrdat.hpp"
#include "model/vessel_dat.hpp"

namespace model {

namespace {

// The registered restores.  Built on first use, so that a registration made
// while another file's variables are initialised finds it ready.
std::vector<std::function<void()>>& restores() {
    static std::vector<std::function<void()>> list;
    return list;
}

}  // namespace

void on_reset(std::function<void()> restore) { restores().push_back(std::move(restore)); }

// The model's own data areas register themselves beside their definitions,
// as every subsystem's kept state does.
void reset() {
    for (const auto& restore : restores()) restore();
}

}  // namespace model
