// PLOTXT: the figure texts of the plot frame, one area for the whole run.
// A plot driver blanks the four lines at its start (64 characters each, 66
// for the vertical projection), writes the lines it uses, each ended by the
// graphics library's text terminator "*.", and hands them to FIGURE.  The
// texts stay until the next driver blanks them; nothing else reads them.
//
//     presentation::PLOTXT.blank(64);
//     presentation::PLOTXT.set(1, "    Heading of vessel =   30.00   deg. rel. North *.");
//     presentation::FIGURE(page.fig, presentation::PLOTXT.text, 64, 4, page.irot);
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/ftext.hpp"
#include "model/run.hpp"

namespace presentation {

struct PlotxtArea {
    std::array<std::string, 4> text{std::string(64, ' '), std::string(64, ' '), std::string(64, ' '),
                                    std::string(64, ' ')};
    /// All four lines LEN blanks.
    void blank(std::size_t len) {
        for (auto& t : text) t.assign(len, ' ');
    }
    /// Line I (1-4) set to VALUE, blank-padded or cut to the line length.
    void set(int i, std::string_view value) {
        std::string& t = text[static_cast<std::size_t>(i - 1)];
        plat::assign(t, value);
    }
};
inline PlotxtArea PLOTXT;
inline const bool PLOTXT_kept = model::keep_for_run(PLOTXT);

}  // namespace presentation
