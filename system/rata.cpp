// RATA: reads the automatic thruster assistance or dynamic positioning group
// of the system input file into ATADAT.
#include "system/rata.hpp"

#include <array>

#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "platform/ftext.hpp"
#include "model/thrdat.hpp"
#include "system/sysinp.hpp"

namespace sysdef {

namespace fio = plat::fio;

namespace {
// One record of N values: 0 decoded, 1 no data, -1 failed, or the read status.
int record(int lfu, int iwunit, int inderr, std::string_view pat, std::span<const float> rng, std::span<float> r,
           std::span<int> iv) {
    std::string rec(LREC, ' ');
    int ist = 0;
    read_record(lfu, rec, ist);
    if (ist != 0) return ist < 0 ? ist : -1;
    std::array<std::string, 3> c;
    c.fill(std::string(LITEM, ' '));
    DECLIN(rec, inderr, iwunit, static_cast<int>(pat.size()), pat, rng, r, iv, c, ist);
    return ist;
}

// The optional record that may end the group: 2 when the group ended
// before it (the end of the file, or a record that begins another group or
// separates groups), so that no decoding fails on a record that is not
// the group's; otherwise as record().
int optional_record(int lfu, int iwunit, int inderr, std::string_view pat, std::span<const float> rng,
                    std::span<float> r, std::span<int> iv) {
    std::string rec(LREC, ' ');
    int ist = 0;
    read_record(lfu, rec, ist);
    if (ist != 0 || begins_group(rec)) return 2;
    std::array<std::string, 3> c;
    c.fill(std::string(LITEM, ' '));
    DECLIN(rec, inderr, iwunit, static_cast<int>(pat.size()), pat, rng, r, iv, c, ist);
    return ist;
}

void priority_note(int iwunit) {
    fio::write(iwunit, "(A)", "");
    fio::write(iwunit, "(A)", " **** Heading priority flag not read.");
    fio::write(iwunit, "(A)", " **** A value of 1.0 assumed (i.e. heading priority)");
}
}  // namespace

void RATA(int lfu, int iwunit, std::string& text, int& ierr) {
    auto& a = model::ATADAT;
    ierr = 0;
    std::string rec(LREC, ' ');
    int ist = 0;
    const auto fail = [&] {
        ierr = -1;
        fio::write(iwunit, "(A)", "");
        fio::write(iwunit, "(A)", "  Error during reading of ATA data");
        fio::write(iwunit, "(A)", "");
        (void)pause_reader();
    };

    for (;;) {
        read_record(lfu, rec, ist);
        if (ist != 0) {
            fio::write(iwunit, "(A)", "");
            fio::write(iwunit, "(A)", " No ATA data found in file");
            (void)pause_reader();
            return fail();
        }
        if (match_identifier(1, rec, 34, "AUTOMATIC THRUSTER ASSISTANCE DATA") == 1 ||
            match_identifier(1, rec, 24, "DYNAMIC POSITIONING DATA") == 1)
            break;
    }
    std::string desc(LTXT, ' ');
    read_record(lfu, desc, ist);
    if (ist != 0) return fail();
    plat::assign(text, desc);

    std::array<float, 3> r{};
    std::array<int, 3> iv{};
    const float big[] = {-1e20f, 1e20f, -1e20f, 1e20f, -1e20f, 1e20f};
    int inderr = 0;
    // Stiffness and damping, by rows.
    for (auto* mat : {&a.atastf, &a.atadmp}) {
        for (int i = 1; i <= 3; ++i) {
            r = {(*mat)(i, 1) / 1000.0f, (*mat)(i, 2) / 1000.0f, (*mat)(i, 3) / 1000.0f};
            if (record(lfu, iwunit, ++inderr, "RRR", big, r, iv) < 0) return fail();
            for (int j = 1; j <= 3; ++j) (*mat)(i, j) = r[static_cast<std::size_t>(j - 1)] * 1000.0f;
        }
    }
    // Global reference position: x, y (m) and heading (deg).
    {
        r = {a.atagrf[0], a.atagrf[1], a.atagrf[2] * plat::fm::rad_to_deg_f};
        const float rng[] = {-1000, 1000, -1000, 1000, -1000, 1000};
        if (record(lfu, iwunit, ++inderr, "RRR", rng, r, iv) < 0) return fail();
        a.atagrf = {r[0], r[1], r[2] / plat::fm::rad_to_deg_f};
    }
    // Reference position on the vessel.
    {
        std::array<float, 2> r2{a.atavrf[0], a.atavrf[1]};
        std::array<int, 2> i2{};
        const float rng[] = {-1e6f, 1e6f, -1e6f, 1e6f};
        if (record(lfu, iwunit, ++inderr, "RR", rng, r2, i2) < 0) return fail();
        a.atavrf = {r2[0], r2[1]};
    }
    // Static force surge, sway (kN) and yaw moment (kNm).
    {
        r = {a.atafst[0] / 1000.0f, a.atafst[1] / 1000.0f, a.atafst[2] / 1000.0f};
        const float rng[] = {-2e8f, 2e8f, -2e8f, 2e8f, -5e9f, 5e9f};
        if (record(lfu, iwunit, ++inderr, "RRR", rng, r, iv) < 0) return fail();
        a.atafst = {r[0] * 1000.0f, r[1] * 1000.0f, r[2] * 1000.0f};
    }
    // Control mask, optional: a group that ends before it, or a mask that
    // cannot be read, controls all motions with heading priority, and says so.
    {
        std::array<float, 3> rm{};
        std::array<int, 3> im{1, 1, 1};
        const float rng[] = {0, 1, 0, 1, 0, 1};
        const int st = optional_record(lfu, iwunit, ++inderr, "III", rng, rm, im);
        if (st < 0 || st == 2) {
            a.dpmask = {1, 1, 1};
            a.hdprio = 1;
            fio::write(iwunit, "(A)", "");
            fio::write(iwunit, "(A)", " **** DP control mask not read. ");
            fio::write(iwunit, "(2A)", " **** Control of all motions (surge, sway and yaw)", " assumed.");
            priority_note(iwunit);
            (void)pause_reader();
            return;
        }
        a.dpmask = {im[0], im[1], im[2]};
    }
    // Heading priority, optional.
    {
        std::array<float, 1> rh{};
        std::array<int, 1> ih{1};
        const float rng[] = {0, 1};
        const int st = optional_record(lfu, iwunit, ++inderr, "I", rng, rh, ih);
        if (st < 0 || st == 2) {
            a.hdprio = 1;
            priority_note(iwunit);
            (void)pause_reader();
            return;
        }
        a.hdprio = ih[0];
    }
}

}  // namespace sysdef
