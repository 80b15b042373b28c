// The one reset of a run: every data area of the model and every work state
// of a subsystem, each registered beside its definition.
#include "model/run.hpp"

#include "model/curdat.hpp"
#include "model/fixforce.hpp"
#include "model/moorsys.hpp"
#include "model/syssta.hpp"
#include "model/thrdat.hpp"
#include "model/vessel_dat.hpp"

namespace model {

// The model's own data areas register themselves beside their definitions,
// as every subsystem's kept state does.
void reset() { plat::reset_run(); }

}  // namespace model
