// The dialogue library in one include: the parameter block and answer
// reading, the decoders, the question routines, the macro system, the
// time-series reader and the exit codes of the dialogue's own ends.
#pragma once

#include "dialogue/decode.hpp"
#include "dialogue/exitcodes.hpp"
#include "dialogue/macro.hpp"
#include "dialogue/questions.hpp"
#include "dialogue/rasciin.hpp"
#include "dialogue/vornpar.hpp"
