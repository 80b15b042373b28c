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
        const std::string s = "(" + trim_blanks(list_real(get_real(it, 0), single, true)) + "," +
                              trim_blanks(list_real(get_real(it, 1), single, true)) + ")";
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

constexpr int kEof = -1;
constexpr int kNone = -2;

bool is_blank(int c) { return c == ' ' || c == '\t'; }
bool is_sep(int c) { return is_blank(c) || c == ',' || c == ';' || c == '/' || c == '\n' || c == kEof; }

/// The input of a list-directed read as a stream of characters, with '\n'
/// for each record end and kEof at the end of the file (or on an error).
/// The separator logic follows the reference compiler's: after a value its
/// separator is taken up to one comma (with the blanks and a record end right
/// after it) or a record end; a separator met where a value should start
/// makes a null value, except that a comma after a record end that itself
/// ended a value (no comma before it) goes with that record end.
class ListReader {
public:
    ListReader(RecordReader& r, InState& st) : r_(r), st_(st) {}

    int read(std::span<const Item> items) {
        bool first = true;
        for (const Item& it : items) {
            if (first) {
                first = false;
                const int c = eat_spaces();
                if (c == kEof) return fail();
                if (is_sep(c)) {
                    eat_separator();
                    if (c != '\n') continue;  // a null value (or "/")
                    at_eol_ = true;
                    if (finish_separator() != 0) return fail();
                }
            } else {
                if (repeat_ > 0) {
                    --repeat_;
                    if (const int s = assign(it, repeated_); s != 0) return s;
                    continue;
                }
                if (input_complete_) break;
                // A "/" met here ends the list after this item, which still
                // takes a value (as the reference compiler reads it).
                if (at_eol_) {
                    if (finish_separator() != 0) return fail();
                } else {
                    eat_spaces();
                }
            }
            at_eol_ = false;
            Value v;
            long count = 1;
            if (const int s = value(it.kind, v, count); s != 0) return s;
            if (count > 1) {
                repeat_ = count - 1;
                repeated_ = v;
            }
            if (const int s = assign(it, v); s != 0) return s;
        }
        return 0;
    }

    /// After the read: the rest of the record is skipped.
    void finish() {
        if (pushed_ != kNone && pushed_ != '\n' && pushed_ != kEof) st_.have = false;
        if (pushed_ == kNone) st_.have = false;
        pushed_ = kNone;
    }

private:
    int fail() const { return status_ != 0 ? status_ : IOS_END; }

    int get() {
        if (pushed_ != kNone) {
            const int c = pushed_;
            pushed_ = kNone;
            return c;
        }
        if (status_ != 0) return kEof;
        if (!st_.have) {
            if (const int s = r_.next(st_.rec); s != 0) {
                status_ = s;
                return kEof;
            }
            st_.have = true;
            st_.pos = 0;
        }
        if (st_.pos < st_.rec.size()) return static_cast<unsigned char>(st_.rec[st_.pos++]);
        st_.have = false;
        return '\n';
    }
    void unget(int c) { pushed_ = c; }
    int eat_spaces() {
        int c;
        do c = get();
        while (is_blank(c));
        unget(c);
        return c;
    }

    /// The separator after a value.
    void eat_separator() {
        eat_spaces();
        comma_ = false;
        const int c = get();
        switch (c) {
        case ',':
        case ';': {
            // A comma takes the blanks after it and a record end right there.
            comma_ = true;
            eat_spaces();
            const int n = get();
            if (n == '\n') at_eol_ = true;
            else unget(n);
            break;
        }
        case '/': input_complete_ = true; break;
        case '\n': at_eol_ = true; break;
        default: unget(c); break;
        }
    }

    /// The separator after a record end that followed a value.
    int finish_separator() {
        for (;;) {
            eat_spaces();
            int c = get();
            switch (c) {
            case ',':
            case ';':
                if (comma_) {
                    unget(c);
                } else if (eat_spaces() == '\n') {
                    continue;
                }
                return 0;
            case '/': input_complete_ = true; return 0;
            case '\n': continue;
            case kEof: unget(c); return fail();
            default: unget(c); return 0;
            }
        }
    }

    /// Characters up to a separator (which is left in the input).
    std::string token(int c) {
        std::string t;
        while (!is_sep(c)) {
            t.push_back(static_cast<char>(c));
            c = get();
        }
        unget(c);
        return t;
    }

    /// A value for an item of kind k, with a repeat count r* before it.
    int value(Item::Kind k, Value& v, long& count) {
        int c = get();
        if (c == kEof) return fail();
        if (is_sep(c)) {
            unget(c);
            eat_separator();
            return 0;
        }
        std::string digits;
        while (c >= '0' && c <= '9') {
            digits.push_back(static_cast<char>(c));
            c = get();
        }
        if (!digits.empty() && c == '*') {
            count = 0;
            for (char d : digits) count = std::min(count * 10 + (d - '0'), 1000000000L);
            if (count == 0) return err::LIST_SYNTAX;
            digits.clear();
            c = get();
            if (is_sep(c)) {  // r* : r null values
                unget(c);
                eat_separator();
                return 0;
            }
        }
        if (digits.empty() && (c == '\'' || c == '"') && k == Item::Kind::CHAR) return quoted(c, v);
        if (digits.empty() && c == '(' && is_complex(k)) return complex(v);
        v.kind = Value::Kind::Plain;
        unget(c);
        v.a = digits + token(get());
        if (k == Item::Kind::L && v.a.size() > 1 && v.a[0] != '.') {
            // A logical written as a word ("true", "false") takes what follows
            // it its own way, as the reference compiler reads it: a slash there
            // is passed over; then a blank is taken alone (a comma after it is
            // a null value), a record end or a comma (with the blanks and a
            // record end after it) ends the value, and whether a comma was
            // seen stays as it was before the word.
            int t = get();
            while (t == '/') t = get();
            switch (t) {
            case ' ':
            case '\t': break;
            case '\n': at_eol_ = true; break;
            case ',':
            case ';': {
                eat_spaces();
                const int n = get();
                if (n == '\n') at_eol_ = true;
                else unget(n);
                break;
            }
            default: unget(t); break;
            }
            return 0;
        }
        eat_separator();
        return 0;
    }

    int quoted(int q, Value& v) {
        v.kind = Value::Kind::Quoted;
        for (;;) {
            int c = get();
            if (c == kEof) return fail();
            if (c == '\n') continue;  // a text goes on over the end of a record
            if (c == q) {
                c = get();
                if (c == q) {
                    v.a.push_back(static_cast<char>(q));
                    continue;
                }
                unget(c);
                break;
            }
            v.a.push_back(static_cast<char>(c));
        }
        const int c = get();
        unget(c);
        if (!is_sep(c)) return err::LIST_SYNTAX;
        eat_separator();
        return 0;
    }

    /// Skips blanks and record ends inside a complex value.
    int skip_inside() {
        int c;
        do c = get();
        while (is_blank(c) || c == '\n');
        return c;
    }
    /// One part of a complex value.
    std::string part(int& c) {
        std::string t;
        while (c != kEof && !is_blank(c) && c != '\n' && c != ',' && c != ';' && c != ')') {
            t.push_back(static_cast<char>(c));
            c = get();
        }
        return t;
    }
    int complex(Value& v) {
        v.kind = Value::Kind::Complex;
        int c = skip_inside();
        v.a = part(c);
        if (is_blank(c) || c == '\n') c = skip_inside();
        if (c != ',' && c != ';') return c == kEof ? fail() : err::LIST_SYNTAX;
        c = skip_inside();
        v.b = part(c);
        if (is_blank(c) || c == '\n') c = skip_inside();
        if (c != ')') return c == kEof ? fail() : err::LIST_SYNTAX;
        c = get();
        unget(c);
        if (!is_sep(c)) return err::LIST_SYNTAX;
        eat_separator();
        return 0;
    }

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
            // Both parts are checked before either is kept.
            const double keep = get_real(it, 0);
            if (!parse_list_real(v.a, it, 0)) return err::LIST_SYNTAX;
            if (!parse_list_real(v.b, it, 1)) {
                set_real(it, 0, keep);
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

    RecordReader& r_;
    InState& st_;
    int pushed_ = kNone;
    int status_ = 0;
    bool comma_ = false;           // the last separator held a comma
    bool at_eol_ = false;          // the last separator was a record end
    bool input_complete_ = false;  // a "/" ended the list
    long repeat_ = 0;
    Value repeated_;
};

}  // namespace

int list_read(std::span<const Item> items, RecordReader& r, InState& st) {
    if (!st.have) {
        // A read always takes at least one record, also with an empty list.
        const int s = r.next(st.rec);
        if (s != 0) return s;
        st.have = true;
        st.pos = 0;
    }
    ListReader lr(r, st);
    const int status = lr.read(items);
    lr.finish();
    return status;
}

}  // namespace plat::fio::rt
