// Packed text: a length word N*256 + M followed by the characters four to a
// word in storage order; the repair of packed items and of the text items of
// whole records read from a file of the other byte order.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dafiles/dafiles.hpp"
#include "dafiles/internal.hpp"
#include "platform/ftext.hpp"

namespace dafiles {

void TXPK01(std::string& text, int& n, std::span<std::int32_t> iw, int& m, int iop) {
    if (iop == 1) {
        n = static_cast<int>(std::min<std::size_t>(text.size(), 80));
        m = (n - 1) / 4 + 2;
        if (iw.empty()) return;
        iw[0] = n * 256 + m;
        std::string field(132, ' ');
        field.replace(0, static_cast<std::size_t>(n), text, 0, static_cast<std::size_t>(n));
        for (int k = 2; k <= m && static_cast<std::size_t>(k) <= iw.size(); ++k)
            std::memcpy(&iw[static_cast<std::size_t>(k - 1)], field.data() + 4 * (k - 2), 4);
        return;
    }
    if (iop != 2) return;
    const std::int32_t w1 = iw.empty() ? 0 : iw[0];
    m = w1 % 256;
    n = w1 / 256;
    // The characters must fit the 132-character field and the words given.
    const bool ok = m > 1 && n > 0 && m - 1 <= n && n <= 4 * (m - 1) && m - 1 <= 33 &&
                    static_cast<std::size_t>(m) <= iw.size();
    if (!ok) {
        std::fill(text.begin(), text.end(), ' ');
        n = 0;
        return;
    }
    std::string field(132, ' ');
    for (int k = 2; k <= m; ++k) std::memcpy(field.data() + 4 * (k - 2), &iw[static_cast<std::size_t>(k - 1)], 4);
    plat::assign(text, field);
}

int TXSW00(int ifile, std::span<std::int32_t> item) {
    if (SWFL00(0, ifile) <= 0 || item.empty()) return 0;
    const int m = item[0] % 256;
    const int last = std::min<int>(m, static_cast<int>(item.size()));
    for (int k = 2; k <= last; ++k) item[static_cast<std::size_t>(k - 1)] = detail::bswap(item[static_cast<std::size_t>(k - 1)]);
    return m;
}

void RCSW00_names(std::vector<std::string> names) {
    for (auto& s : names) s = std::string(plat::trim(s));
    detail::DASTATE.text_records = std::move(names);
}

void RCSW00(std::string_view name, int ifile, std::span<std::int32_t> rec, int nw) {
    if (SWFL00(0, ifile) <= 0) return;
    const std::string_view nm = plat::trim(name);
    int first = 0;
    if (nm == "TEXT" || nm == "DATE") first = 6;
    else if (std::ranges::find(detail::DASTATE.text_records, nm) != detail::DASTATE.text_records.end()) first = 5;
    if (first == 0) return;
    const int len = std::min<int>(nw, static_cast<int>(rec.size()));
    for (int k = first; k <= len;) {
        // An item reaching past the record is repaired only within it.
        const auto item = rec.subspan(static_cast<std::size_t>(k - 1), static_cast<std::size_t>(len - k + 1));
        const int m = TXSW00(ifile, item);
        if (m < 1) break;
        k += m;
    }
}

}  // namespace dafiles
