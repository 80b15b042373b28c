// The lines of formatted (ZVF) and the records of unformatted (ZVU) result
// files: header, continuation, short control and text lines, unformatted
// header and value records; and the data group definition records that the
// pointer-table routine writes into sequential files.
#include <algorithm>
#include <string>
#include <vector>

#include "ifile/ifile.hpp"
#include "ifile/internal.hpp"

namespace ifile::detail {

namespace fio = plat::fio;

// Writes one line: the name in 8 columns and up to four values, each 24 columns wide when
// wide(width) holds and 16 otherwise. Further values belong in zvf_put_cont. Returns the write
// status, 0 when all went well.
int zvf_put_header(int unit, std::string_view name, std::span<const float> v, int width) {
    return fio::write(unit, wide(width) ? "(A8,1P,4E24.16)" : "(A8,1P,4E16.8)", name8(name), v);
}
// The eight leading blanks put the values under those of the header line. An empty span writes no
// line at all and counts as success.
int zvf_put_cont(int unit, std::span<const float> v, int width) {
    if (v.empty()) return 0;
    return fio::write(unit, wide(width) ? "(8X,1P,4E24.16)" : "(8X,1P,4E16.8)", v);
}
// 8X and F8.2 together fill 16 columns, so each value ends where a 16-column field of a normal
// header ends.
int zvf_put_short(int unit, std::string_view name, std::span<const float> v) {
    return fio::write(unit, "(A8,4(8X,F8.2))", name8(name), v);
}
int zvf_put_text(int unit, std::string_view text) { return fio::write(unit, "(A)", text); }
// The record has a fixed length: missing values are filled with zero and any beyond the fourth are
// dropped.
int zvu_put_header(int unit, std::string_view name, std::span<const float> v4) {
    std::array<float, 4> v{};
    std::copy_n(v4.begin(), std::min<std::size_t>(4, v4.size()), v.begin());
    return fio::write_unf(unit, name8(name), v);
}
int zvu_put_reals(int unit, std::span<const float> v) { return fio::write_unf(unit, v); }
int zvu_put_text(int unit, std::string_view text) { return fio::write_unf(unit, text); }

// All four values are copied whatever the status, so v4 must have room for four. The ".0" in the
// format counts only for fields without a decimal point of their own.
int zvf_get_header(int unit, std::string& name, std::span<float> v4, int width) {
    name.assign(8, ' ');
    std::array<float, 4> v{};
    const int ios = fio::read(unit, wide(width) ? "(A8,4E24.0)" : "(A8,4E16.0)", name, v);
    std::copy(v.begin(), v.end(), v4.begin());
    return ios;
}
// An empty span must not read, or the next line of the file would be lost.
int zvf_get_cont(int unit, std::span<float> v, int width) {
    if (v.empty()) return 0;
    return fio::read(unit, wide(width) ? "(8X,4E24.0)" : "(8X,4E16.0)", v);
}
int zvf_get_text(int unit, std::string& text, bool after8) {
    return fio::read(unit, after8 ? "(8X,A)" : "(A)", text);
}
int zvu_get_header(int unit, std::string& name, std::span<float> v4) {
    name.assign(8, ' ');
    std::array<float, 4> v{};
    const int ios = fio::read_unf(unit, name, v);
    std::copy(v.begin(), v.end(), v4.begin());
    return ios;
}
int zvu_get_reals(int unit, std::span<float> v) { return fio::read_unf(unit, v); }
int zvu_get_text(int unit, std::string& text) { return fio::read_unf(unit, text); }

// Writes the definition record of a group. ntab holds the precision in its hundreds (below 200
// counts as 1) and the number of references in its last digit: 203 means precision 2 and 3
// references.
void seq_definition(ResultFile& out, std::string_view idgr, std::span<const int> itab, int ntab) {
    const int prec = std::max(1, ntab / 100);
    const int nref = ntab % 10;
    const bool fmt = out.is("FORMATTED");
    // In a formatted file, single precision groups listed in RTAB73 get no definition record.
    if (prec == 1 && fmt) {
        const std::string_view t = plat::trim(idgr);
        for (const auto& r : RTAB73)
            if (t == r.name) return;
    }
    // Example: ntab 203 gives n = 6 and the values -6, 203, three sizes and 24.16, four in the
    // header and two in the continuation. ntab 102 gives n = 4 and -4, 2 and two sizes.
    const int n = prec >= 2 ? std::max(nref + 3, 4) : std::max(nref + 2, 4);
    std::vector<float> v(static_cast<std::size_t>(n), 0.0f);
    v[0] = static_cast<float>(-n);
    v[1] = static_cast<float>(prec >= 2 ? ntab : ntab % 100);
    const int ns = std::max(nref, 1);
    for (int k = 0; k < ns && k < static_cast<int>(itab.size()); ++k)
        v[static_cast<std::size_t>(2 + k)] = static_cast<float>(itab[static_cast<std::size_t>(k)]);
    if (prec >= 2) v[static_cast<std::size_t>(nref + 2)] = 24.16f;
    const std::span<const float> sv(v);
    int ios = 0;
    if (fmt) {
        // The definition itself always goes out in 16-column fields, whatever width the file has.
        ios = zvf_put_header(out.unit, idgr, sv.first(4), 16);
        if (ios == 0 && n > 4) ios = zvf_put_cont(out.unit, sv.subspan(4), 16);
    } else {
        ios = zvu_put_header(out.unit, idgr, sv.first(4));
        if (ios == 0 && n > 4) ios = zvu_put_reals(out.unit, sv.subspan(4));
    }
    // The FORMAT24 record follows the definition, and the file's width is 24 from then on.
    if (ios == 0 && prec >= 2 && (out.width <= 16 || out.width == 24)) {
        const std::array<float, 4> f24{2.0f, 24.16f, 0.0f, 0.0f};
        if (fmt) ios = zvf_put_short(out.unit, "FORMAT24", std::span<const float>(f24).first(2));
        else ios = zvu_put_header(out.unit, "FORMAT24", f24);
        out.width = 24;
    }
    // A failed write is only printed here; the caller gets no status.
    if (ios != 0) pr("(A,I6)", fmt ? "     Error writing to formatted results file. Status" : "     Error writing to unformatted results file. Status", ios);
    if (RFTB73.iprint >= 2) {
        pr("(A,A8,I8,3I8)", "     Pointer table information stored. IDGR: ", name8(idgr), ntab,
           itab.size() > 0 ? itab[0] : 0, itab.size() > 1 ? itab[1] : 0, itab.size() > 2 ? itab[2] : 0);
    }
}

}  // namespace ifile::detail
