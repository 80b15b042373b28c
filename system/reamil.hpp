// The line-selection dialogue, kept with the line statics
// (linestatics/reamil.hpp), under the SYSTEM menu's name as well.
#pragma once

#include "linestatics/reamil.hpp"

namespace sysdef {
using linestatics::REAMIL;
}  // namespace sysdef
