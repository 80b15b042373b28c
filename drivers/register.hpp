// Entering the plot-file drivers in the graphics kernel's device table.
//
//     drivers::register_plot_drivers();   // once, before the first device opens
#pragma once

namespace drivers {

/// Enters PSCDRV (type 58), CGMDRV (56), SVGDRV (23), HG2DRV (62), VPFDRV
/// (14) and the pen-plotter entries HP7475 (5), HP7470 (10), HP7580 (18),
/// HP7550 (44) and HP7440 (47) as the drivers of their device types.
void register_plot_drivers();

}  // namespace drivers
