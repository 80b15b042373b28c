// RDRACO_OLD: current force coefficients, linear current coefficients and
// damping of an old-generation KVETO file (three degrees of freedom).
#include "hydro/rdraco.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "dialogue/ask.hpp"
#include "frame/dvkerr.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"

namespace hydro {

namespace {

namespace fio = plat::fio;

constexpr float DEG2RAD = plat::fm::deg_to_rad_f;
constexpr float DEG2RAD2 = 0.00030461742f;

struct OldReader {
    int lun, msgunit;
    int last_id = 0;

    [[nodiscard]] int close_report() const {
        frame::error_banner(msgunit, frame::Banner::return_from_wide, "RDRACO_OLD", {.indent = 3});
        return 1;
    }
    [[nodiscard]] int wrong(int id, int wanted) const {
        fio::write(msgunit, "(//3X,A/3X,A,I4,A/3X,A,I7/3X,A,I5)", "ERROR READING CURRENT FORCE COEFFICIENTS FROM",
                   "INPUT FILE  ( UNIT = ", lun, ")", "IDENTIFIER =", id, "WANTED IDENTIFIER =", wanted);
        return close_report();
    }
    [[nodiscard]] int end() const {
        fio::write(msgunit, "(//3X,A/3X,A,I4,A,I6)", "ERROR CAUSED BY END OF INPUT FILE", "UNIT=", lun,
                   " LAST IDENTIFIER : ", last_id);
        return close_report();
    }
    [[nodiscard]] int read_error(int ios) const {
        fio::write(msgunit, "(//3X,A,I4,A,I5)", "UNIT=", lun, " IOSTAT=", std::abs(ios));
        return close_report();
    }
    [[nodiscard]] int fault(int ios) const { return ios == fio::IOS_END ? end() : read_error(ios); }

    // One free-form record: the identifier WANTED and the values of OUT.
    [[nodiscard]] int record(int wanted, std::vector<float>& out) {
        int id = 0;
        const int ios = fio::read(lun, "*", id, out);
        if (ios != 0) return fault(ios);
        last_id = id;
        return id == wanted ? 0 : wrong(id, wanted);
    }
    // A damping record of two or three values, told apart by the items on
    // its own line (blanks and commas separate them), never by a value.
    [[nodiscard]] int damping(int wanted, std::array<float, 3>& v) {
        std::string line;
        const int ios = fio::read_record(lun, line);
        if (ios != 0) return fault(ios);
        int items = 0;
        bool in_item = false;
        for (const char c : line) {
            const bool sep = c == ' ' || c == ',' || c == '\t';
            if (!sep && !in_item) ++items;
            in_item = !sep;
        }
        int id = 0;
        v = {0.0f, 0.0f, 0.0f};
        int rs = 0;
        if (items >= 4)
            rs = fio::read_str(line, "*", id, v[0], v[1], v[2]);
        else if (items == 3)
            rs = fio::read_str(line, "*", id, v[0], v[1]);
        else
            rs = fio::read_str(line, "*", id);
        if (rs != 0) return read_error(rs);
        last_id = id;
        if (id != wanted) return wrong(id, wanted);
        if (items < 3) return read_error(1);  // fewer than two values
        return 0;
    }
    // A coefficient table of N records FIRST + i: direction (degrees) and
    // three coefficients.
    [[nodiscard]] int table(int first, int n, std::span<float> dir, std::span<float> c1, std::span<float> c2, std::span<float> c3) {
        for (int i = 1; i <= n; ++i) {
            std::vector<float> v(4);
            if (const int e = record(first + i, v); e != 0) return e;
            const auto k = static_cast<std::size_t>(i - 1);
            dir[k] = v[0] * DEG2RAD;
            c1[k] = v[1];
            c2[k] = v[2];
            c3[k] = v[3];
        }
        return 0;
    }
};

}  // namespace

void RDRACO_OLD(int lun, int msgunit, OldCoefTable& current, OldCoefTable& linear, OldDamping& damping, int& ierr) {
    OldReader r{lun, msgunit};
    const auto fail = [&](int e) {
        if (e != 0) ierr = 1;
        return e != 0;
    };
    if (fio::rewind(lun) != 0) {
        ierr = 1;
        return;
    }
    // The title line, then the 23100 record by its identifier in columns 1-5.
    std::string line;
    int ios = fio::read_record(lun, line);
    if (ios != 0 && ios != fio::IOS_END) return (void)fail(r.read_error(ios));
    for (long n = 0; n < 999999; ++n) {
        ios = fio::read_record(lun, line);
        if (ios == fio::IOS_END) return (void)fail(r.end());
        if (ios != 0) continue;
        int id = 0;
        if (fio::read_str(line.substr(0, std::min<std::size_t>(5, line.size())), "(I5)", id) != 0) continue;
        r.last_id = id;
        if (id == 23100) break;
    }
    if (fio::backspace(lun) != 0) return (void)fail(r.read_error(1));
    std::vector<float> counts(2);
    if (fail(r.record(23100, counts))) return;
    // A count that is not a number or beyond any table is taken as too
    // large, so it is refused below with the table's limit.
    const auto to_count = [](float v) { return std::fabs(v) <= 1.0e6f ? static_cast<int>(std::trunc(v)) : 1000000; };
    current.n = to_count(counts[0]);
    linear.n = to_count(counts[1]);
    // The rows a table can take: its room, at most the length of its spans.
    const auto capacity = [](const OldCoefTable& t) {
        return std::min<int>(t.mx, static_cast<int>(std::min({t.dir.size(), t.c1.size(), t.c2.size(), t.c3.size()})));
    };
    const int cap_cu = capacity(current), cap_li = capacity(linear);
    if (current.n > cap_cu) {
        fio::write(msgunit, "(3X,A,I5,A,I5)", "NDIRCU =", current.n, "   MAX. NDIRCU =", cap_cu);
        return (void)fail(r.close_report());
    }
    if (linear.n > cap_li) {
        fio::write(msgunit, "(3X,A,I5,A,I5)", "NDIRLI=", linear.n, "   MAX. NDIRLI =", cap_li);
        return (void)fail(r.close_report());
    }
    if (fail(r.table(23100, current.n, current.dir, current.c1, current.c2, current.c3))) return;
    if (linear.n < 1) {
        if (cap_li < 2) {
            fio::write(msgunit, "(3X,A,I5,A,I5)", "NDIRLI=", 2, "   MAX. NDIRLI =", cap_li);
            return (void)fail(r.close_report());
        }
        linear.n = 2;
        linear.dir[0] = 0.0f;
        linear.dir[1] = plat::fm::pi_f;
        for (auto* c : {&linear.c1, &linear.c2, &linear.c3}) (*c)[0] = (*c)[1] = 0.0f;
    } else if (fail(r.table(23200, linear.n, linear.dir, linear.c1, linear.c2, linear.c3))) {
        return;
    }
    std::vector<float> d1(2);
    if (fail(r.record(23501, d1))) return;
    damping.q1 = d1[0];
    damping.l11 = d1[1];
    std::array<float, 3> d{};
    if (fail(r.damping(23502, d))) return;
    damping.q2 = d[0];
    damping.l22 = d[1];
    damping.l23 = d[2] / DEG2RAD;
    if (fail(r.damping(23503, d))) return;
    damping.q3 = d[0] / DEG2RAD2;
    damping.l33 = d[1] / DEG2RAD;
    damping.l32 = d[2];
    (void)dialogue::pause();
}

}  // namespace hydro
