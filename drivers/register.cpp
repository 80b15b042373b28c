// Enters the plot-file drivers in the kernel's device table.
#include "drivers/register.hpp"

#include "drivers/cgm.hpp"
#include "drivers/hpgl2.hpp"
#include "drivers/hplot.hpp"
#include "drivers/postscript.hpp"
#include "drivers/svg.hpp"
#include "drivers/vplot.hpp"
#include "graphics/kernel/device_types.hpp"
#include "graphics/kernel/ordblk.hpp"

namespace drivers {

// Fills the kernel's device table from one fixed list that pairs each plot-file device with its
// driver entry, turning the device into its numeric type through graphics::device_type. It has to
// run before the first of these devices opens.
void register_plot_drivers()
{
    using graphics::Device;
    struct Entry {
        Device device;
        graphics::DriverEntry entry;
    };
    // A further driver needs a row here and its header above; the loop below picks it up.
    static constexpr Entry table[] = {{Device::postscript, PSCDRV}, {Device::cgm, CGMDRV},
                                      {Device::svg, SVGDRV},        {Device::hpgl2, HG2DRV},
                                      {Device::vector_file, VPFDRV}, {Device::hp7475, HP7475},
                                      {Device::hp7470, HP7470},     {Device::hp7580, HP7580},
                                      {Device::hp7550, HP7550},     {Device::hp7440, HP7440}};
    for (const Entry& e : table) (void)graphics::DEVREG(graphics::device_type(e.device), e.entry);
}

}  // namespace drivers
