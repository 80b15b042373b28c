// Entering the plot-file drivers in the graphics kernel's device table.
//
//     drivers::register_plot_drivers();   // once, before the first device opens
#pragma once

namespace drivers {

/// Enters PSCDRV, CGMDRV, SVGDRV, HG2DRV, VPFDRV and the pen-plotter entries
/// HP7475, HP7470, HP7580, HP7550 and HP7440 as the drivers of their devices'
/// types (graphics::DEVICE_TYPES, graphics/kernel/device_types.hpp).
void register_plot_drivers();

}  // namespace drivers
