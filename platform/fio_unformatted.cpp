// Unformatted records: the bytes of an I/O list (in either byte order) and
// the sequential record layout of the reference compiler, a 4-byte record
// length before and after the data of each record.
#include <algorithm>
#include <cstring>

#include "fio_file.hpp"
#include "fio_rt.hpp"

namespace plat::fio::rt {

namespace {

/// Appends n bytes of one element, reversed when swap.
void put_elem(std::string& out, const char* p, std::size_t n, bool swap) {
    // A single byte has no order, so it takes the plain append even when swapping.
    if (!swap || n == 1) {
        out.append(p, n);
        return;
    }
    // The test comes before the decrement, so the unsigned index ends at 0 without wrapping; bytes
    // 1 2 3 4 go out as 4 3 2 1.
    for (std::size_t i = n; i-- > 0;) out.push_back(p[i]);
}

void get_elem(char* dst, const char* src, std::size_t n, bool swap) {
    if (!swap || n == 1) {
        std::memcpy(dst, src, n);
        return;
    }
    for (std::size_t i = 0; i < n; ++i) dst[i] = src[n - 1 - i];
}

std::uint32_t marker_value(const unsigned char* b, bool swap) {
    std::uint32_t v;
    char t[4];
    // Copied byte by byte through t, so b needs no alignment.
    get_elem(t, reinterpret_cast<const char*>(b), 4, swap);
    std::memcpy(&v, t, 4);
    return v;
}

std::string marker_bytes(std::uint32_t v, bool swap) {
    std::string s;
    put_elem(s, reinterpret_cast<const char*>(&v), 4, swap);
    return s;
}

}  // namespace

// Appends to out without clearing it. No item lengths are stored, so a reader has to pass a
// matching item list.
int pack_items(std::span<const Item> items, bool swap, std::string& out) {
    for (const Item& it : items) {
        const char* p = static_cast<const char*>(it.p);
        switch (it.kind) {
        case Item::Kind::CHAR: out.append(p, it.len); break;
        case Item::Kind::L: {
            // Stored as a 4-byte 0 or 1; unpack_items takes any nonzero value as true.
            const std::int32_t v = get_logical(it) ? 1 : 0;
            put_elem(out, reinterpret_cast<const char*>(&v), 4, swap);
            break;
        }
        case Item::Kind::C4:
        case Item::Kind::C8: {
            // Each half is swapped on its own: reversing the whole element would also exchange the
            // two parts.
            const std::size_t half = item_bytes(it.kind) / 2;
            put_elem(out, p, half, swap);
            put_elem(out, p + half, half, swap);
            break;
        }
        default: put_elem(out, p, item_bytes(it.kind), swap); break;
        }
    }
    return 0;
}

// Bytes left over after the last item are ignored. When the data runs out, the items before the
// failing one keep their new values.
int unpack_items(std::span<const Item> items, bool swap, std::string_view data) {
    std::size_t at = 0;
    for (const Item& it : items) {
        char* p = const_cast<char*>(static_cast<const char*>(it.p));
        // Cannot wrap, because at moves only past bytes already checked to be there.
        const std::size_t left = data.size() - at;
        if (it.kind == Item::Kind::CHAR) {
            // A growable text takes all that remains, so a later item that needs bytes gets
            // TOO_MUCH_DATA.
            if (it.growable && it.str != nullptr) {
                it.str->assign(data.substr(at));
                at = data.size();
                continue;
            }
            if (left < it.len) return err::TOO_MUCH_DATA;
            if (it.len > 0) std::memcpy(p, data.data() + at, it.len);
            at += it.len;
            continue;
        }
        const std::size_t n = item_bytes(it.kind);
        if (left < n) return err::TOO_MUCH_DATA;
        if (it.kind == Item::Kind::L) {
            std::int32_t v;
            get_elem(reinterpret_cast<char*>(&v), data.data() + at, 4, swap);
            set_logical(it, v != 0);
        } else if (is_complex(it.kind)) {
            get_elem(p, data.data() + at, n / 2, swap);
            get_elem(p + n / 2, data.data() + at + n / 2, n / 2, swap);
        } else {
            get_elem(p, data.data() + at, n, swap);
        }
        at += n;
    }
    return 0;
}

int unf_write_record(File& f, std::string_view payload, bool swap) {
    // The same bound as in unf_read_record and unf_backspace, so no record is written that they
    // would refuse for its length.
    if (payload.size() > 0x7fffffffu) return err::WRITE_ERROR;
    const std::string m = marker_bytes(static_cast<std::uint32_t>(payload.size()), swap);
    if (!f.write(m) || !f.write(payload) || !f.write(m)) return err::WRITE_ERROR;
    return 0;
}

int unf_read_record(File& f, bool swap, std::string& payload) {
    unsigned char head[4];
    const long long n = f.read(head, 4);
    if (n < 0) return err::READ_ERROR;
    // No bytes at a record boundary is the regular end; one to three bytes are a marker cut short.
    if (n == 0) return IOS_END;
    if (n < 4) return err::BAD_UNFORMATTED;
    const std::uint32_t len = marker_value(head, swap);
    if (len > 0x7fffffffu) return err::BAD_UNFORMATTED;
    if (f.seekable()) {
        // A length beyond the end of the file is a broken marker, not a reason
        // to allocate that much.
        const long long here = f.tell();
        const long long size = f.size();
        // Needs room for the data and the closing marker: with here 4 and size 20, a length of 12
        // fits and 13 does not. An unknown (negative) size skips the check.
        if (size >= 0 && here + static_cast<long long>(len) + 4 > size) return err::BAD_UNFORMATTED;
    }
    payload.resize(len);
    if (len > 0 && f.read(payload.data(), len) != static_cast<long long>(len)) return err::BAD_UNFORMATTED;
    unsigned char tail[4];
    // Both markers must agree, which also catches a wrong length that happened to fit in the file.
    if (f.read(tail, 4) != 4 || marker_value(tail, swap) != len) return err::BAD_UNFORMATTED;
    return 0;
}

// Works backwards from the closing marker of the record before the position; at the start of the
// file it does nothing.
int unf_backspace(File& f, bool swap) {
    const long long here = f.tell();
    if (here == 0) return 0;
    // The shortest record is 8 bytes, two markers around no data.
    if (here < 8 || !f.seek(here - 4)) return err::BAD_UNFORMATTED;
    unsigned char tail[4];
    if (f.read(tail, 4) != 4) return err::BAD_UNFORMATTED;
    const std::uint32_t len = marker_value(tail, swap);
    // With here 28 and a length of 12, the record starts at 28 - 8 - 12 = 8.
    const long long start = here - 8 - static_cast<long long>(len);
    if (len > 0x7fffffffu || start < 0 || !f.seek(start)) return err::BAD_UNFORMATTED;
    unsigned char head[4];
    if (f.read(head, 4) != 4 || marker_value(head, swap) != len) return err::BAD_UNFORMATTED;
    // Checking the opening marker moved the position 4 bytes on; the next transfer must begin at
    // the marker itself.
    f.seek(start);
    return 0;
}

}  // namespace plat::fio::rt
