// The line-number selection of the SYSTEM.MODIFY dialogues: REAMIL of the
// line statics, under the SYSTEM branch's namespace.
#pragma once

#include "linestatics/reamil.hpp"

namespace sysdef {

using linestatics::REAMIL;

}  // namespace sysdef
