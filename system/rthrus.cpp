// RTHRUS: reads the "THRUSTER DATA" group of the system input file into THRDAT.
#include "system/rthrus.hpp"

#include <algorithm>
#include <array>

#include "dialogue/decode.hpp"
#include "frame/dvkerr.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "platform/ftext.hpp"
#include "model/thrdat.hpp"
#include "system/sysinp.hpp"

namespace sysdef {

namespace fio = plat::fio;

// Scans forward to the thruster group, reads a description, a count and one record per thruster,
// and stores each record converted to N and rad in THRDAT at its position in the sequence. Each
// record's item count selects a layout, which then fixes the decode pattern, the limits and
// defaults, and the order of storing, so these must stay in step. NTHR gets the count only once
// the record loop has finished; failures set it to 0, although records stored before the failure
// remain in THRDAT. The identifier must still lie ahead of the file's present position.
void RTHRUS(int lfu, int iwunit, int maxcnt, int& nthr, int nw, std::string& text, int& ierr) {
    auto& t = model::THRDAT;
    ierr = 0;
    std::string rec(LREC, ' ');
    int ist = 0;

    // The group identifier.
    for (;;) {
        read_record(lfu, rec, ist);
        if (ist != 0) {
            fio::write(iwunit, "(A)", "");
            fio::write(iwunit, "(A)", " No thruster data found in file");
            (void)pause_reader();
            // Nothing read is no thruster data: the caller marks them absent.
            nthr = 0;
            // A negative read status is handed on unchanged, while a positive one becomes -1, so
            // the caller can test for IERR below 0.
            ierr = ist < 0 ? ist : -1;
            return;
        }
        if (match_identifier(1, rec, 20, "THRUSTER DATA") == 1) break;
    }

    // Shared exit for read and decode failures. Being void, it can stand in a return statement.
    const auto fail = [&] {
        fio::write(iwunit, "(A)", "");
        fio::write(iwunit, "(A)", "  Error in reading THRUSTER DATA");
        ierr = -1;
        nthr = 0;
    };

    std::string desc(LTXT, ' ');
    read_record(lfu, desc, ist);
    if (ist != 0) return fail();
    // TEXT is set here already, so it keeps the new description even if a later record fails.
    plat::assign(text, desc);

    read_record(lfu, rec, ist);
    if (ist != 0) return fail();
    // DECLIN is given MAXCNT as its limit, but the tables may hold fewer; the smaller of the two
    // decides below whether the count is accepted.
    const int room = std::min(maxcnt, model::MXTHR);
    int count = 0;
    {
        std::array<float, 1> r{};
        std::array<int, 1> iv{0};
        std::array<std::string, 1> c{std::string(LITEM, ' ')};
        const float rng[] = {1, static_cast<float>(maxcnt)};
        DECLIN(rec, 1, iwunit, 1, "I", rng, r, iv, c, ist);
        if (ist < 0) return fail();
        count = iv[0];
    }
    // A count of zero or less ends the read with NTHR 0 and IERR still 0: an empty group is no
    // failure.
    if (count < 1) {
        nthr = count < 0 ? 0 : count;
        return;
    }
    if (count > room) {
        refuse_number(iwunit, "Number of thrusters", count, 1, room, rec);
        return fail();
    }

    bool number_fault = false;
    for (int k = 1; k <= count; ++k) {
        read_record(lfu, rec, ist);
        if (ist != 0) return fail();
        auto items = dialogue::blank_items(9, LITEM);
        int nit = 0, nn = std::min(nw, LREC);
        dialogue::VORNITM(rec, nn, items, nit, 9);

        // The layout follows from the number of items and, for 8 items, from
        // the eighth: 1 or 2 is the ATA switch, anything else a capacity.
        bool with_z = false, with_dp = false;
        // Seven items need neither flag, but the branch must stay, or such records would fall
        // through to the refusal below.
        if (nit == 7) {
        } else if (nit == 8) {
            float r8 = 0.0f;
            int i8 = 0, e8 = 0;
            dialogue::VORNNUM(r8, i8, std::string_view(items[7]), LITEM, e8);
            const int v8 = plat::fm::to_int(r8);
            // For example, an eighth item 2 gives the layout without z but with the switch, and
            // 800 gives the one with z; an item that can't be decoded also counts as a capacity.
            if (e8 == 0 && (v8 == 1 || v8 == 2)) with_dp = true;
            else with_z = true;
        } else if (nit == 9) {
            with_z = true;
            with_dp = true;
        } else {
            frame::DVKERR("RTHRUS", std::nullopt,
                          std::string("Obscure data specification for thruster number ") +
                              std::string(plat::trim(items[0])),
                          1, iwunit);
            ierr = -1;
            nthr = 0;
            return;
        }
        const std::string pat = with_z ? (with_dp ? "IRRRRRIRI" : "IRRRRRIR") : (with_dp ? "IRRRRIRI" : "IRRRRIR");
        // Values by item: thruster, x, y, [z], force, direction, type, capacity, [ATA].
        std::array<float, 9> r{};
        std::array<int, 9> iv{};
        std::array<std::string, 9> c;
        c.fill(std::string(LITEM, ' '));
        std::array<float, 18> rng{};
        const float big = 1e12f;
        std::size_t q = 0;
        // Appends the limits and default of the next item. The calls must follow the pattern's
        // order: without z, the capacity is the seventh call, so its limits land in rng[12] and
        // rng[13] and its default in r[6].
        const auto put = [&](float lo, float hi, float rdef, int idef) {
            rng[2 * q] = lo;
            rng[2 * q + 1] = hi;
            r[q] = rdef;
            iv[q] = idef;
            ++q;
        };
        put(1, static_cast<float>(maxcnt), 0.0f, k);
        put(-big, big, 0.0f, 0);
        put(-big, big, 0.0f, 0);
        if (with_z) put(-big, big, 0.0f, 0);
        put(-big, big, 0.0f, 0);
        put(-360, 360, 0.0f, 0);
        put(1, 2, 0.0f, 2);
        put(-big, big, 800.0f, 0);
        if (with_dp) put(1, 2, 0.0f, 1);
        DECLIN(rec, k, iwunit, static_cast<int>(pat.size()), pat, rng, r, iv, c, ist);
        if (ist < 0) return fail();

        // The type names the thruster in the printouts and the dialogues
        // (one name per type): no other type is stored, whatever the
        // dialogue's range-check switch.
        const int ithrty = iv[with_z ? 6 : 5];
        // Tested before anything of this record is stored.
        if (ithrty < 1 || ithrty > 2) {
            refuse_number(iwunit, "Thruster type ITHRTY", ithrty, 1, 2, rec);
            return fail();
        }

        // Walks the items in record order; r and iv share one index, so p advances by one
        // whichever array is read. A missing z takes no step and is stored as 0.
        std::size_t p = 0;
        const int ithrus = iv[p++];
        t.ttpx1(k) = r[p++];
        t.ttpx2(k) = r[p++];
        t.ttpx3(k) = with_z ? r[p++] : 0.0f;
        // From kN to N: 800 becomes 800000. The capacity below is scaled alike.
        t.tforce(k) = r[p++] * 1000.0f;
        t.tdir(k) = r[p++] * plat::fm::pi_f / 180.0f;
        t.ithrty(k) = iv[p++];
        t.ftmax(k) = r[p++] * 1000.0f;
        t.ithrdp(k) = with_dp ? iv[p] : 1;
        if (ithrus != k) {
            fio::write(iwunit, "(5X,A)", "Error in reading THRUSTER DATA. The thrusters must ");
            fio::write(iwunit, "(5X,A)", "must be given in increasing order and begin with 1.");
            fio::write(iwunit, "(5X,A,I3,A,I3)", "Expected thruster number = ", k, "  Read number = ", ithrus);
            (void)pause_reader();
            // Only noted here, so that the remaining records are still read and each misnumbered
            // one is reported before the read fails.
            number_fault = true;
        }
    }
    nthr = count;
    if (number_fault) {
        ierr = -1;
        nthr = 0;
    }
}

}  // namespace sysdef
