// Enters the plot-file drivers in the kernel's device table.
#include "drivers/register.hpp"

#include "drivers/cgm.hpp"
#include "drivers/hpgl2.hpp"
#include "drivers/hplot.hpp"
#include "drivers/postscript.hpp"
#include "drivers/svg.hpp"
#include "drivers/vplot.hpp"
#include "graphics/kernel/ordblk.hpp"

namespace drivers {

void register_plot_drivers()
{
    struct Entry {
        int type;
        graphics::DriverEntry entry;
    };
    static constexpr Entry table[] = {{58, PSCDRV}, {56, CGMDRV}, {23, SVGDRV}, {62, HG2DRV}, {14, VPFDRV},
                                      {5, HP7475},  {10, HP7470}, {18, HP7580}, {44, HP7550}, {47, HP7440}};
    for (const Entry& e : table) (void)graphics::DEVREG(e.type, e.entry);
}

}  // namespace drivers
