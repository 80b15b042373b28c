/*
 * Resets wind and current data by assigning freshly initialised records.
 */
#include "environment/curdat.hpp"

namespace environment {

void reset_environment_data() {
    WINDAT = WindatArea{};
    CURDAT = CurdatArea{};
}

}  // namespace environment
