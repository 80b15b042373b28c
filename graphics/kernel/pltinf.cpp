// Plot-file header texts: creator name and clock texts for the drivers.
#include "graphics/kernel/pltinf.hpp"

#include <array>
#include <cstdint>

#include "frame/plotfile.hpp"

namespace graphics {

// Fills the caller's string in place with a short text for a plot-file header: the clock text for
// KIND if there is one, else the creator name for kind 1, else a question mark.
void PLTINF(int kind, std::string& text, int& length) {
    length = 0;
    std::array<std::int32_t, 24> work{};
    int n = 0;
    frame::date_time_text(kind, work, n);
    auto put = [&](std::string_view s) {
        // The string keeps its size here, so a longer text is cut to fit.
        const std::size_t m = std::min(s.size(), text.size());
        for (std::size_t k = 0; k < m; ++k) text[k] = s[k];
        length = static_cast<int>(m);
    };
    if (n >= 1) {
        std::string s;
        for (int k = 0; k < n; ++k) s.push_back(static_cast<char>(work[static_cast<std::size_t>(k)] & 255));
        put(s);
    }
    if (kind == 1 && length == 0) put("ZORVA(DRAK-F)");
    if (length < 1) {
        if (text.empty()) text.resize(1);
        text[0] = '?';
        length = 1;
    }
}

}  // namespace graphics
