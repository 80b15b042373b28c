// List-directed ("*") transfers.
//
// Output follows the reference compiler: each record starts with a blank;
// every value other than a text is preceded by a blank, and a text that
// follows another text is not; integers, reals, logicals and complex values
// take fixed field widths.  The reference compiler never splits a list over
// records and fails when a record is too short; here a writer with a record
// length (a unit opened with RECL, an internal file) gets a new record
// instead, so a long list wraps where it would otherwise fail.
//
// Input: values separated by blanks, commas (or semicolons), slashes and
// record ends; r*value and r* repeats; null values leave their item alone;
// "/" ends the read; quoted texts with doubled quotes, unquoted texts up to a
// separator; complex as (re,im).  The rest of the last record is skipped.
#include <algorithm>

#include "fio_rt.hpp"

namespace plat::fio::rt {

namespace {

std::string trim_blanks(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(' ');
    return s.substr(b, e - b + 1);
}

/// The field of one non-text value.
std::string value_text(const Item& it) {
    using K = Item::Kind;
    switch (it.kind) {
    case K::L: return get_logical(it) ? "T" : "F";
    case K::R4: case K::R8: return list_real(get_real(it, 0), is_single(it.kind));
    case K::C4: case K::C8: {
        const bool single = is_single(it.kind);
        const std::string s = "(" + trim_blanks(list_real(get_real(it, 0), single)) + "," +
                              trim_blanks(list_real(get_real(it, 1), single)) + ")";
        const std::size_t w = single ? 35 : 53;
        return s.size() < w ? std::string(w - s.size(), ' ') + s : s;
    }
    default: return list_int(get_int(it), it.kind);
    }
}

}  // namespace

int list_write(std::span<const Item> items, RecordWriter& w) {
    std::string rec;
    bool prev_text = false;
    for (const Item& it : items) {
        const bool text = it.kind == Item::Kind::CHAR;
        const std::string v = text ? std::string(get_text(it)) : value_text(it);
        std::string_view rest = v;
        const bool joined = text && prev_text && !rec.empty();
        const std::size_t lim = w.limit();
        if (!rec.empty() && rec.size() + (joined ? 0 : 1) + v.size() > lim) {
            if (const int s = w.put(rec, true); s != 0) return s;
            rec.clear();
        }
        if (!(text && prev_text && !rec.empty())) rec.push_back(' ');
        if (rec.size() + rest.size() > lim) {
            if (!text || lim <= 1) return err::RECORD_OVERFLOW;
            // A text longer than a record continues on the next ones.
            while (rec.size() + rest.size() > lim) {
                const std::size_t room = lim > rec.size() ? lim - rec.size() : 0;
                rec.append(rest.substr(0, room));
                rest.remove_prefix(room);
                if (const int s = w.put(rec, true); s != 0) return s;
                rec.assign(1, ' ');
            }
        }
        rec.append(rest);
        prev_text = text;
    }
    return w.put(rec, true);
}

namespace {

/// A value read from the input: absent (null), plain text, quoted text or a
/// complex pair.
struct Value {
    enum class Kind : std::uint8_t { Null, Plain, Quoted, Complex } kind = Kind::Null;
    std::string a, b;
};

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_sep(char c) { return is_blank(c) || c == ',' || c == ';' || c == '/'; }

class Scanner {
public:
    Scanner(RecordReader& r, InState& st) : r_(r), st_(st) {}

    /// The next value; IOS_END at the end of the file, LIST_SYNTAX for a
    /// malformed value.  slash is set when "/" ends the list.
    int next(bool complex_item, Value& v, bool& slash) {
        slash = false;
        if (repeat_ > 0) {
            --repeat_;
            v = repeated_;
            return 0;
        }
        for (;;) {
            if (const int s = fill(); s != 0) return s;
            skip_blanks();
            if (at_end()) {
                st_.have = false;
                continue;
            }
            const char c = cur();
            if (c == ',' || c == ';') {
                ++st_.pos;
                if (!sep_done_) {
                    sep_done_ = true;
                    continue;
                }
                v = Value{};
                return 0;
            }
            if (c == '/') {
                ++st_.pos;
                slash = true;
                return 0;
            }
            break;
        }
        sep_done_ = false;
        // r*value or r*
        std::size_t p = st_.pos;
        while (p < st_.rec.size() && st_.rec[p] >= '0' && st_.rec[p] <= '9') ++p;
        if (p > st_.pos && p < st_.rec.size() && st_.rec[p] == '*') {
            long r = 0;
            for (std::size_t q = st_.pos; q < p; ++q) r = std::min(r * 10 + (st_.rec[q] - '0'), 1000000000L);
            if (r == 0) return err::LIST_SYNTAX;
            st_.pos = p + 1;
            Value one;
            if (at_end() || is_sep(cur())) {
                one.kind = Value::Kind::Null;
            } else if (const int s = value(complex_item, one); s != 0) {
                return s;
            }
            repeated_ = one;
            repeat_ = r - 1;
            v = one;
            return 0;
        }
        return value(complex_item, v);
    }

private:
    int fill() {
        if (st_.have) return 0;
        const int s = r_.next(st_.rec);
        if (s != 0) return s;
        st_.have = true;
        st_.pos = 0;
        return 0;
    }
    bool at_end() const { return st_.pos >= st_.rec.size(); }
    char cur() const { return st_.rec[st_.pos]; }
    void skip_blanks() {
        while (!at_end() && is_blank(cur())) ++st_.pos;
    }
    /// Skips blanks and record ends.
    int skip_all() {
        for (;;) {
            if (const int s = fill(); s != 0) return s;
            skip_blanks();
            if (!at_end()) return 0;
            st_.have = false;
        }
    }
    std::string plain() {
        const std::size_t b = st_.pos;
        while (!at_end() && !is_sep(cur())) ++st_.pos;
        return st_.rec.substr(b, st_.pos - b);
    }

    int value(bool complex_item, Value& v) {
        const char c = cur();
        if (c == '\'' || c == '"') return quoted(v);
        if (c == '(' && complex_item) return complex(v);
        v.kind = Value::Kind::Plain;
        v.a = plain();
        return 0;
    }

    int quoted(Value& v) {
        const char q = cur();
        ++st_.pos;
        v.kind = Value::Kind::Quoted;
        v.a.clear();
        for (;;) {
            if (at_end()) {
                // A text goes on over the end of a record.
                st_.have = false;
                if (const int s = fill(); s != 0) return s;
                continue;
            }
            const char c = cur();
            ++st_.pos;
            if (c == q) {
                if (!at_end() && cur() == q) {
                    v.a.push_back(q);
                    ++st_.pos;
                    continue;
                }
                break;
            }
            v.a.push_back(c);
        }
        if (!at_end() && !is_sep(cur())) return err::LIST_SYNTAX;
        return 0;
    }

    int complex(Value& v) {
        ++st_.pos;  // '('
        v.kind = Value::Kind::Complex;
        if (const int s = skip_all(); s != 0) return s;
        v.a = part_text();
        if (const int s = skip_all(); s != 0) return s;
        if (cur() != ',' && cur() != ';') return err::LIST_SYNTAX;
        ++st_.pos;
        if (const int s = skip_all(); s != 0) return s;
        v.b = part_text();
        if (const int s = skip_all(); s != 0) return s;
        if (cur() != ')') return err::LIST_SYNTAX;
        ++st_.pos;
        if (!at_end() && !is_sep(cur())) return err::LIST_SYNTAX;
        return 0;
    }
    std::string part_text() {
        const std::size_t b = st_.pos;
        while (!at_end() && !is_blank(cur()) && cur() != ',' && cur() != ';' && cur() != ')') ++st_.pos;
        return st_.rec.substr(b, st_.pos - b);
    }

    RecordReader& r_;
    InState& st_;
    bool sep_done_ = true;  // a comma first in the list is a null value
    long repeat_ = 0;
    Value repeated_;
};

int assign(const Item& it, const Value& v) {
    using K = Item::Kind;
    if (v.kind == Value::Kind::Null) return 0;
    if (it.kind == K::CHAR) {
        if (v.kind == Value::Kind::Complex) return err::LIST_SYNTAX;
        set_text(it, v.a);
        return 0;
    }
    if (is_complex(it.kind)) {
        if (v.kind != Value::Kind::Complex) return err::LIST_SYNTAX;
        // Both parts are checked before either is stored.
        double keep[2] = {get_real(it, 0), get_real(it, 1)};
        if (!parse_list_real(v.a, it, 0)) return err::LIST_SYNTAX;
        if (!parse_list_real(v.b, it, 1)) {
            set_real(it, 0, keep[0]);
            return err::LIST_SYNTAX;
        }
        return 0;
    }
    if (v.kind != Value::Kind::Plain) return err::LIST_SYNTAX;
    if (is_int(it.kind)) {
        long long x = 0;
        if (!parse_list_int(v.a, x) || !set_int(it, x)) return err::LIST_SYNTAX;
        return 0;
    }
    if (is_real(it.kind)) return parse_list_real(v.a, it, 0) ? 0 : err::LIST_SYNTAX;
    bool b = false;
    if (!parse_list_logical(v.a, b)) return err::LIST_SYNTAX;
    set_logical(it, b);
    return 0;
}

}  // namespace

int list_read(std::span<const Item> items, RecordReader& r, InState& st) {
    Scanner sc(r, st);
    int status = 0;
    if (!st.have) {
        // A read always takes at least one record, also with an empty list.
        const int s = r.next(st.rec);
        if (s != 0) return s;
        st.have = true;
        st.pos = 0;
    }
    for (const Item& it : items) {
        Value v;
        bool slash = false;
        status = sc.next(is_complex(it.kind), v, slash);
        if (status != 0 || slash) break;
        if ((status = assign(it, v)) != 0) break;
    }
    st.have = false;  // the rest of the last record is skipped
    return status;
}

}  // namespace plat::fio::rt
