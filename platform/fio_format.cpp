// FORMAT texts: parsing into a flat list of descriptors (cached by text) and
// the formatted transfer engine that walks a format against an I/O list,
// with repeat counts, nested groups, format reversion, positioning, scale
// factor, sign and blank control, and records of any writer/reader.
#include <algorithm>
#include <cctype>
#include <climits>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "fio_rt.hpp"
#include "platform/run.hpp"

namespace plat::fio::rt {

namespace {

constexpr int kMaxCount = 1000000;       // largest width, position or count in a format
constexpr int kMaxRepeat = 1000000000;   // largest repeat count
constexpr int kMaxDepth = 64;            // group nesting
constexpr std::size_t kMaxRecord = std::size_t{1} << 28;  // longest record built by one write
// Control steps (group entries and ends, control descriptors, records skipped
// by '/') allowed between two data items.  Large repeat counts of groups that
// hold no data descriptor, nested or not, would otherwise spin for minutes or
// years without transferring anything; no sensible format comes near this.
constexpr long long kMaxIdleSteps = 1LL << 20;

char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_data(Op op) { return op <= Op::A; }

class Parser {
public:
    explicit Parser(std::string_view s) : s_(s) {}

    Format run() {
        Format f;
        skip();
        if (!at('(')) return fail();
        ++i_;
        nodes_.push_back(FmtNode{Op::Begin});
        if (!list(1)) return fail();
        ++i_;  // the final ')'; anything after it is ignored
        FmtNode stop{Op::Stop};
        stop.match = 0;
        nodes_.push_back(stop);
        nodes_[0].match = static_cast<int>(nodes_.size()) - 1;
        f.nodes = std::move(nodes_);
        f.revert = last_top_group_ >= 0 ? last_top_group_ : 1;
        for (std::size_t k = static_cast<std::size_t>(f.revert); k < f.nodes.size(); ++k)
            if (is_data(f.nodes[k].op)) f.revert_has_data = true;
        return f;
    }

private:
    Format fail() {
        Format f;
        f.error = err::FORMAT_SYNTAX;
        return f;
    }
    void skip() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t')) ++i_;
    }
    bool at(char c) {
        skip();
        return i_ < s_.size() && upper(s_[i_]) == c;
    }
    char peek() {
        skip();
        return i_ < s_.size() ? upper(s_[i_]) : '\0';
    }
    /// An unsigned number (blanks between digits ignored); false when none.
    bool number(int& v, int limit) {
        skip();
        if (i_ >= s_.size() || !is_digit(s_[i_])) return false;
        long long acc = 0;
        while (i_ < s_.size() && (is_digit(s_[i_]) || s_[i_] == ' ')) {
            if (s_[i_] != ' ') acc = std::min<long long>(acc * 10 + (s_[i_] - '0'), 1LL << 40);
            ++i_;
        }
        if (acc > limit) return false;
        v = static_cast<int>(acc);
        return true;
    }

    /// The items of a group up to (not over) its ')'.
    bool list(int depth) {
        // Commas between items may be left out; a comma right before ')' is
        // taken, two in a row or one at the start are not.
        bool need_item = true;
        for (;;) {
            const char c = peek();
            if (c == '\0') return false;
            if (c == ')') return true;
            if (c == ',') {
                if (need_item) return false;
                ++i_;
                need_item = true;
                continue;
            }
            if (!item(depth)) return false;
            need_item = false;
        }
    }

    bool item(int depth) {
        const char c = peek();
        if (is_digit(c) || c == '+' || c == '-') {
            bool signed_ = false;
            bool neg = false;
            if (c == '+' || c == '-') {
                signed_ = true;
                neg = c == '-';
                ++i_;
            }
            int n = 0;
            if (!number(n, kMaxRepeat)) return false;
            const char c2 = peek();
            if (c2 == 'P') {
                ++i_;
                if (n > kMaxCount) return false;
                FmtNode p{Op::P};
                p.n = neg ? -n : n;
                nodes_.push_back(p);
                return true;
            }
            if (signed_ || n == 0) return false;
            switch (c2) {
            case 'X': {
                ++i_;
                if (n > kMaxCount) return false;
                FmtNode x{Op::X};
                x.n = n;
                nodes_.push_back(x);
                return true;
            }
            case 'H': {
                ++i_;  // Hollerith: the next n characters as they stand
                if (s_.size() - i_ < static_cast<std::size_t>(n)) return false;
                FmtNode l{Op::Lit};
                l.text = std::string(s_.substr(i_, static_cast<std::size_t>(n)));
                i_ += static_cast<std::size_t>(n);
                nodes_.push_back(l);
                return true;
            }
            case '(': return group(n, depth);
            case '/': {
                ++i_;
                FmtNode sl{Op::Slash};
                sl.rep = n;
                nodes_.push_back(sl);
                return true;
            }
            default: return data(n);
            }
        }
        switch (c) {
        case '(': return group(1, depth);
        case '*': {
            ++i_;
            if (!at('(')) return false;
            return group(-1, depth);
        }
        case '\'':
        case '"': return literal();
        case '/': ++i_; nodes_.push_back(FmtNode{Op::Slash}); return true;
        case ':': ++i_; nodes_.push_back(FmtNode{Op::Colon}); return true;
        case '$':
        case '\\': ++i_; nodes_.push_back(FmtNode{Op::Dollar}); return true;
        case 'X': {
            ++i_;
            FmtNode x{Op::X};
            x.n = 1;
            nodes_.push_back(x);
            return true;
        }
        case 'T': {
            ++i_;
            Op op = Op::T;
            const char c2 = peek();
            if (c2 == 'L' || c2 == 'R') {
                op = c2 == 'L' ? Op::TL : Op::TR;
                ++i_;
            }
            FmtNode t{op};
            if (!number(t.n, kMaxCount) || t.n == 0) return false;
            nodes_.push_back(t);
            return true;
        }
        case 'S': {
            ++i_;
            const char c2 = peek();
            Op op = Op::S;
            if (c2 == 'P') op = Op::SP;
            else if (c2 == 'S') op = Op::SS;
            if (op != Op::S) ++i_;
            nodes_.push_back(FmtNode{op});
            return true;
        }
        case 'B': {
            const std::size_t save = i_;
            ++i_;
            const char c2 = peek();
            if (c2 == 'N' || c2 == 'Z') {
                ++i_;
                nodes_.push_back(FmtNode{c2 == 'N' ? Op::BN : Op::BZ});
                return true;
            }
            i_ = save;
            return data(1);
        }
        default: return data(1);
        }
    }

    bool group(int rep, int depth) {
        if (depth >= kMaxDepth) return false;
        ++i_;  // '('
        const int begin = static_cast<int>(nodes_.size());
        FmtNode b{Op::Begin};
        b.rep = rep;
        nodes_.push_back(b);
        if (!list(depth + 1)) return false;
        ++i_;  // ')'
        FmtNode e{Op::End};
        e.match = begin;
        nodes_.push_back(e);
        nodes_[static_cast<std::size_t>(begin)].match = static_cast<int>(nodes_.size()) - 1;
        bool has_data = false;
        for (std::size_t k = static_cast<std::size_t>(begin); k < nodes_.size(); ++k)
            if (is_data(nodes_[k].op)) has_data = true;
        if (rep < 0 && !has_data) return false;  // *( ) without data would never end
        if (depth == 1) last_top_group_ = begin;
        return true;
    }

    bool literal() {
        const char q = s_[i_++];
        FmtNode l{Op::Lit};
        for (;;) {
            if (i_ >= s_.size()) return false;
            const char c = s_[i_++];
            if (c == q) {
                if (i_ < s_.size() && s_[i_] == q) {
                    l.text.push_back(q);
                    ++i_;
                    continue;
                }
                break;
            }
            l.text.push_back(c);
        }
        nodes_.push_back(l);
        return true;
    }

    /// w.d after F, E, D, G ...; d required.
    bool width_dot(FmtNode& n, bool need_d) {
        if (!number(n.w, kMaxCount)) return false;
        if (at('.')) {
            ++i_;
            if (!number(n.d, kMaxCount)) return false;
        } else if (need_d) {
            return false;
        }
        return true;
    }
    /// An optional Ee after Ew.d, ESw.d, ENw.d, Gw.d.
    bool exponent(FmtNode& n) {
        if (!at('E')) return true;
        const std::size_t save = i_;
        ++i_;
        skip();
        if (i_ < s_.size() && is_digit(s_[i_])) {
            if (!number(n.e, kMaxCount) || n.e == 0) return false;
            return true;
        }
        i_ = save;
        return true;
    }

    bool data(int rep) {
        const char c = peek();
        if (c == '\0') return false;
        ++i_;
        FmtNode n;
        n.rep = rep;
        switch (c) {
        case 'I': case 'B': case 'O': case 'Z':
            n.op = c == 'I' ? Op::I : c == 'B' ? Op::B : c == 'O' ? Op::O : Op::Z;
            if (!number(n.w, kMaxCount)) return false;
            if (at('.')) {
                ++i_;
                if (!number(n.m, kMaxCount)) return false;
                if (n.w > 0 && n.m > n.w) return false;  // more digits than the field holds
            }
            break;
        case 'F':
            n.op = Op::F;
            if (!width_dot(n, true)) return false;
            break;
        case 'E': {
            n.op = Op::E;
            const char c2 = peek();
            if (c2 == 'N' || c2 == 'S') {
                n.op = c2 == 'N' ? Op::EN : Op::ES;
                ++i_;
            }
            // E0.d (no field width) needs d digits.
            if (!width_dot(n, true) || (n.w == 0 && n.d == 0) || !exponent(n)) return false;
            break;
        }
        case 'D':
            n.op = Op::D;
            if (!width_dot(n, true) || (n.w == 0 && n.d == 0) || !exponent(n)) return false;
            break;
        case 'G':
            n.op = Op::G;
            if (!width_dot(n, false)) return false;
            if (n.d < 0 && n.w != 0) return false;
            if (n.d >= 0 && !exponent(n)) return false;
            break;
        case 'L':
            n.op = Op::L;
            if (!number(n.w, kMaxCount)) return false;
            break;
        case 'A':
            n.op = Op::A;
            if (number(n.w, kMaxCount)) {
                if (n.w == 0) return false;
            } else {
                n.w = -1;
            }
            break;
        default: return false;
        }
        nodes_.push_back(n);
        return true;
    }

    std::string_view s_;
    std::size_t i_ = 0;
    std::vector<FmtNode> nodes_;
    int last_top_group_ = -1;
};

/// Walks the descriptors of a format: enters and repeats groups, and stops
/// at each data or control descriptor and at the final ')'.
class Cursor {
public:
    explicit Cursor(const Format& f) : f_(f) {}

    const FmtNode& current() {
        for (;;) {
            const FmtNode& n = f_.nodes[pc_];
            if (n.op == Op::Begin || n.op == Op::End) {
                // groups of nothing but groups: hand the final node back, where
                // the caller sees the loop
                if (++idle_ > kMaxIdleSteps) return f_.nodes.back();
            }
            if (n.op == Op::Begin) {
                frames_.push_back({pc_, n.rep < 0 ? INT_MAX : n.rep});
                ++pc_;
                continue;
            }
            if (n.op == Op::End) {
                Frame& fr = frames_.back();
                if (--fr.left > 0) {
                    pc_ = fr.begin + 1;
                } else {
                    frames_.pop_back();
                    ++pc_;
                }
                continue;
            }
            return n;
        }
    }
    /// Past a control descriptor.
    void next() { ++pc_; }
    /// Counts `steps` more control steps (a '/' counts its records).
    void idle(long long steps) { idle_ += steps; }
    /// True once the format has walked too long without a data item: the
    /// transfer is ended as an endless format loop.
    bool spinning() const { return idle_ > kMaxIdleSteps; }
    /// One repetition of the current data descriptor used.
    void consume_data() {
        idle_ = 0;
        const FmtNode& n = f_.nodes[pc_];
        if (rep_left_ == 0) rep_left_ = n.rep;
        if (--rep_left_ == 0) ++pc_;
    }
    /// Format reversion.
    void revert() {
        frames_.clear();
        pc_ = static_cast<std::size_t>(f_.revert);
        rep_left_ = 0;
    }

private:
    struct Frame {
        std::size_t begin;
        int left;
    };
    const Format& f_;
    std::size_t pc_ = 1;
    int rep_left_ = 0;
    long long idle_ = 0;
    std::vector<Frame> frames_;
};

/// The scalar slots of an I/O list: a complex item holds two.
class Slots {
public:
    explicit Slots(std::span<const Item> items) : items_(items) {}
    bool done() const { return i_ >= items_.size(); }
    const Item& item() const { return items_[i_]; }
    int part() const { return part_; }
    void advance() {
        if (is_complex(items_[i_].kind) && part_ == 0) {
            part_ = 1;
        } else {
            ++i_;
            part_ = 0;
        }
    }

private:
    std::span<const Item> items_;
    std::size_t i_ = 0;
    int part_ = 0;
};

/// The record being written: its text from column 0, with the columns before
/// `base` emitted earlier by a non-advancing write.
class OutRecord {
public:
    OutRecord(RecordWriter& w, OutState& st) : w_(w), st_(st) {
        if (st.open) {
            buf_.assign(st.emitted, ' ');
            base_ = st.emitted;
            pos_ = st.pos;
            ltl_ = st.pos;
        }
    }
    int put(std::string_view s) {
        const std::size_t lim = w_.limit();
        if (pos_ + s.size() > lim || pos_ + s.size() > kMaxRecord) return err::RECORD_OVERFLOW;
        if (buf_.size() < pos_ + s.size()) buf_.resize(pos_ + s.size(), ' ');
        std::copy(s.begin(), s.end(), buf_.begin() + static_cast<std::ptrdiff_t>(pos_));
        pos_ += s.size();
        return 0;
    }
    void skip(int n) { pos_ = std::min(pos_ + static_cast<std::size_t>(n), kMaxRecord); }
    void tab(int n) { pos_ = ltl_ + static_cast<std::size_t>(n) - 1; }
    void tab_left(int n) { pos_ = pos_ - ltl_ > static_cast<std::size_t>(n) ? pos_ - static_cast<std::size_t>(n) : ltl_; }
    int end_record() {
        const int s = w_.put(std::string_view(buf_).substr(std::min(base_, buf_.size())), true);
        buf_.clear();
        base_ = pos_ = ltl_ = 0;
        st_ = OutState{};
        return s;
    }
    /// Ends the statement leaving the record open.  The next statement goes
    /// on where this one stopped; a position left of the text already out
    /// (a final T or TL) cannot be kept.
    int leave_open() {
        const int s = w_.put(std::string_view(buf_).substr(std::min(base_, buf_.size())), false);
        st_.emitted = std::max(buf_.size(), base_);
        st_.pos = std::max(pos_, st_.emitted);
        st_.open = true;
        return s;
    }

private:
    RecordWriter& w_;
    OutState& st_;
    std::string buf_;
    std::size_t base_ = 0, pos_ = 0, ltl_ = 0;
};

bool accepts(Op op, const Item& it) {
    const Item::Kind k = it.kind;
    switch (op) {
    case Op::I: return is_int(k);
    case Op::B: case Op::O: case Op::Z: return is_int(k) || is_real(k) || is_complex(k);
    case Op::F: case Op::E: case Op::EN: case Op::ES: case Op::D: return is_real(k) || is_complex(k);
    case Op::G: return true;
    case Op::L: return k == Item::Kind::L;
    case Op::A: return true;
    default: return false;
    }
}

int radix_bits(Op op) { return op == Op::B ? 1 : op == Op::O ? 3 : 4; }

struct Modes {
    int k = 0;
    bool plus = false;
    bool bz = false;
};

/// The output text of one slot under one data edit descriptor.
int edit_out(const FmtNode& n, const Item& it, int part, const Modes& m, std::string& out) {
    const Item::Kind k = it.kind;
    if (!accepts(n.op, it)) {
        out.assign(static_cast<std::size_t>(std::max(n.w, 1)), '*');
        return err::FORMAT_TYPE_MISMATCH;
    }
    switch (n.op) {
    case Op::I: out = edit_i(get_int(it), n.w, n.m, m.plus); return 0;
    case Op::B: case Op::O: case Op::Z: {
        int nbits = 0;
        const std::uint64_t bits = get_bits(it, part, nbits);
        out = edit_boz(bits, nbits, radix_bits(n.op), n.w, n.m);
        return 0;
    }
    case Op::L: out = edit_l(get_logical(it), n.w); return 0;
    case Op::A: {
        if (k == Item::Kind::CHAR) out = edit_a(get_text(it), n.w);
        else out = edit_a(raw_bytes(it, part), n.w);
        return 0;
    }
    case Op::G: {
        if (is_int(k)) {
            out = edit_i(get_int(it), n.w, -1, m.plus);
            return 0;
        }
        if (k == Item::Kind::L) {
            out = edit_l(get_logical(it), n.w == 0 ? 1 : n.w);
            return 0;
        }
        if (k == Item::Kind::CHAR) {
            out = edit_a(get_text(it), n.w == 0 ? -1 : n.w);
            return 0;
        }
        RealSpec s{n.w, n.d, n.e, m.k, m.plus, is_single(k)};
        return edit_g(get_real(it, part), s, out);
    }
    default: break;
    }
    RealSpec s{n.w, n.d, n.e, m.k, m.plus, is_single(k)};
    const double v = get_real(it, part);
    switch (n.op) {
    case Op::F: return edit_f(v, s, out);
    case Op::E: return edit_e(v, RealStyle::E, s, out);
    case Op::D: return edit_e(v, RealStyle::D, s, out);
    case Op::ES: return edit_e(v, RealStyle::ES, s, out);
    case Op::EN: return edit_e(v, RealStyle::EN, s, out);
    default: return err::FORMAT_SYNTAX;
    }
}

/// The record being read with its position; fields past its end read as
/// blanks, or end a non-advancing read.
class InRecord {
public:
    InRecord(RecordReader& r, InState& st, const XferOptions& o) : r_(r), st_(st), o_(o) {
        if (st.have) ltl_ = st.pos;
    }
    int ensure() {
        if (st_.have) return 0;
        const int s = r_.next(st_.rec);
        if (s != 0) return s;
        st_.have = true;
        st_.pos = 0;
        ltl_ = 0;
        return 0;
    }
    int next_record() {
        st_.have = false;
        return ensure();
    }
    /// Up to w characters from the position: a field ends early at the end of
    /// the record (it is not filled with blanks), and a numeric field
    /// (numeric) of a sequential file at a comma.
    std::string field(int w, bool numeric) {
        const bool comma_ends = numeric && o_.comma_ends;
        const std::size_t wz = static_cast<std::size_t>(w);
        const std::size_t avail = st_.pos < st_.rec.size() ? st_.rec.size() - st_.pos : 0;
        const std::size_t n = std::min(wz, avail);
        std::string_view v = n > 0 ? std::string_view(st_.rec).substr(st_.pos, n) : std::string_view();
        if (comma_ends) {
            const auto c = v.find(',');
            if (c != std::string_view::npos) {
                st_.pos += c + 1;
                count_ += static_cast<long>(c);
                return std::string(v.substr(0, c));
            }
        }
        st_.pos += wz;
        count_ += static_cast<long>(n);
        std::string f(v);
        if (n < wz && !o_.advance) eor_ = true;
        return f;
    }
    /// The rest of the record (A without width into a growable text).
    std::string rest() {
        std::string f;
        if (st_.pos < st_.rec.size()) f = st_.rec.substr(st_.pos);
        count_ += static_cast<long>(f.size());
        st_.pos = std::max(st_.pos, st_.rec.size());
        return f;
    }
    void skip(int n) { st_.pos += static_cast<std::size_t>(n); }
    void tab(int n) { st_.pos = ltl_ + static_cast<std::size_t>(n) - 1; }
    void tab_left(int n) {
        st_.pos = st_.pos - ltl_ > static_cast<std::size_t>(n) ? st_.pos - static_cast<std::size_t>(n) : ltl_;
    }
    bool eor() const { return eor_; }
    long count() const { return count_; }

private:
    RecordReader& r_;
    InState& st_;
    const XferOptions& o_;
    std::size_t ltl_ = 0;
    bool eor_ = false;
    long count_ = 0;
};

/// Reads one slot under one data edit descriptor.
int edit_in(const FmtNode& n, const Item& it, int part, const Modes& m, InRecord& in) {
    const Item::Kind k = it.kind;
    if (!accepts(n.op, it)) return err::FORMAT_TYPE_MISMATCH;
    if (n.op == Op::A || (n.op == Op::G && k == Item::Kind::CHAR)) {
        const bool text = k == Item::Kind::CHAR;
        const std::size_t len = text ? it.len : raw_bytes(it, part).size();
        const int w = n.w > 0 ? n.w : -1;
        std::string f;
        if (w < 0 && text && it.growable) f = in.rest();
        else f = in.field(w < 0 ? static_cast<int>(len) : w, false);
        std::string_view v = f;
        if (!(text && it.growable) && v.size() > len) v = v.substr(v.size() - len);
        if (text) set_text(it, v);
        else set_raw_bytes(it, part, v);
        return 0;
    }
    if (n.w <= 0) return err::FORMAT_SYNTAX;  // a zero width reads nothing
    const std::string f = in.field(n.w, true);
    switch (n.op) {
    case Op::I: return read_int_field(f, m.bz, it);
    case Op::B: case Op::O: case Op::Z: return read_boz_field(f, radix_bits(n.op), it, part);
    case Op::L: return read_logical_field(f, it);
    case Op::G:
        if (is_int(k)) return read_int_field(f, m.bz, it);
        if (k == Item::Kind::L) return read_logical_field(f, it);
        return read_real_field(f, std::max(n.d, 0), m.k, m.bz, it, part);
    default: return read_real_field(f, std::max(n.d, 0), m.k, m.bz, it, part);
    }
}

}  // namespace

namespace {

// The parsed formats by their text, made at the first parse.  A cache of
// values that depend on the text alone: a run reset leaves it.
using FormatMap = std::unordered_map<std::string, std::shared_ptr<const Format>>;
struct FormatCache {
    std::mutex mu;
    std::unique_ptr<FormatMap> parsed;
};
constinit FormatCache g_formats;
const bool g_formats_kept = keep_for_process(g_formats);

}  // namespace

std::shared_ptr<const Format> get_format(std::string_view text) {
    std::lock_guard<std::mutex> lock(g_formats.mu);
    if (!g_formats.parsed) g_formats.parsed = std::make_unique<FormatMap>();
    auto& cache = *g_formats.parsed;
    auto it = cache.find(std::string(text));
    if (it != cache.end()) return it->second;
    if (cache.size() >= 4096) cache.clear();  // formats built with changing texts: keep memory bounded
    auto f = std::make_shared<const Format>(Parser(text).run());
    cache.emplace(std::string(text), f);
    return f;
}

namespace {

/// How a walk over a format ended: its status, and whether that status came
/// from ending or beginning a record (a write gives it up as it stands).
struct WalkEnd {
    int status = 0;
    bool record = false;
};

/// The one walk over a format that a write and a read share: each data
/// descriptor takes the next slot of the list until the list is done (at a
/// data descriptor, a ':' or the final ')'), the final ')' with slots left
/// reverts the format on a new record, and the positioning and scale
/// descriptors move the record or the modes.  SIDE does the transfer:
///     int data(const FmtNode&, const Item&, int part, const Modes&)   one slot
///     int next_record()                                             '/', reversion
///     void skip(int), tab(int), tab_left(int)                       X/TR, T, TL
///     int control(const FmtNode&, Modes&)                           every other descriptor
/// A non-zero status of any of them ends the walk.
template <class Side>
WalkEnd walk_format(const Format& f, std::span<const Item> items, Modes& m, Side& side) {
    Cursor cur(f);
    Slots slots(items);
    for (;;) {
        const FmtNode& n = cur.current();
        if (is_data(n.op)) {
            if (slots.done()) return {};
            if (const int s = side.data(n, slots.item(), slots.part(), m); s != 0) return {s, false};
            slots.advance();
            cur.consume_data();
            continue;
        }
        cur.idle(n.op == Op::Slash ? n.rep : 1);
        if (cur.spinning()) return {err::INFINITE_FORMAT_LOOP, false};
        switch (n.op) {
        case Op::Stop:
            if (slots.done()) return {};
            if (!f.revert_has_data) return {err::INFINITE_FORMAT_LOOP, false};
            if (const int s = side.next_record(); s != 0) return {s, true};
            cur.revert();
            continue;
        case Op::Colon:
            if (slots.done()) return {};
            break;
        case Op::Slash:
            for (int r = 0; r < n.rep; ++r)
                if (const int s = side.next_record(); s != 0) return {s, true};
            break;
        case Op::X: case Op::TR: side.skip(n.n); break;
        case Op::T: side.tab(n.n); break;
        case Op::TL: side.tab_left(n.n); break;
        case Op::P: m.k = n.n; break;
        default:
            if (const int s = side.control(n, m); s != 0) return {s, false};
            break;
        }
        cur.next();
    }
}

/// The write's side of the walk: a slot that cannot be edited is written as
/// a field of '*'; literals are put, the sign modes set, '$' noted.
class WriteSide {
public:
    WriteSide(RecordWriter& w, OutState& st, const XferOptions& o) : rec(w, st), o_(o) {}
    int data(const FmtNode& n, const Item& it, int part, const Modes& m) {
        int status = edit_out(n, it, part, m, text_);
        if (status != 0) text_.assign(static_cast<std::size_t>(std::max(n.w, 1)), '*');
        const int ps = rec.put(text_);
        if (status == 0) status = ps;
        return status;
    }
    int next_record() { return rec.end_record(); }
    void skip(int n) { rec.skip(n); }
    void tab(int n) { rec.tab(n); }
    void tab_left(int n) { rec.tab_left(n); }
    int control(const FmtNode& n, Modes& m) {
        switch (n.op) {
        case Op::S: case Op::SS: m.plus = false; break;
        case Op::SP: m.plus = true; break;
        case Op::Lit: return rec.put(n.text);
        case Op::Dollar: dollar = o_.allow_dollar; break;
        default: break;
        }
        return 0;
    }

    OutRecord rec;
    bool dollar = false;

private:
    const XferOptions& o_;
    std::string text_;
};

/// The read's side of the walk: a field that runs past the end of a
/// non-advancing read's record ends it; the blank modes are set, a literal
/// is a format error.
class ReadSide {
public:
    explicit ReadSide(InRecord& in) : in_(in) {}
    int data(const FmtNode& n, const Item& it, int part, const Modes& m) {
        const int status = edit_in(n, it, part, m, in_);
        if (status != 0) return status;
        return in_.eor() ? IOS_EOR : 0;
    }
    int next_record() { return in_.next_record(); }
    void skip(int n) { in_.skip(n); }
    void tab(int n) { in_.tab(n); }
    void tab_left(int n) { in_.tab_left(n); }
    int control(const FmtNode& n, Modes& m) {
        switch (n.op) {
        case Op::BN: m.bz = false; break;
        case Op::BZ: m.bz = true; break;
        case Op::Lit: return err::FORMAT_SYNTAX;
        default: break;
        }
        return 0;
    }

private:
    InRecord& in_;
};

}  // namespace

int formatted_write(const Format& f, std::span<const Item> items, RecordWriter& w, OutState& st,
                    const XferOptions& o) {
    if (f.error != 0) return f.error;
    WriteSide side(w, st, o);
    Modes m;
    const WalkEnd end = walk_format(f, items, m, side);
    const int status = end.status;
    if (end.record) return status;
    if (status == err::RECORD_OVERFLOW) {
        // The record is not written; one continued from a non-advancing write
        // is ended where it stood.
        if (st.open) w.put({}, true);
        st = OutState{};
        return status;
    }
    const int s = (o.advance && !side.dollar) ? side.rec.end_record() : side.rec.leave_open();
    return status != 0 ? status : s;
}

int formatted_read(const Format& f, std::span<const Item> items, RecordReader& r, InState& st,
                   const XferOptions& o) {
    if (f.error != 0) return f.error;
    InRecord in(r, st, o);
    int status = in.ensure();
    if (status != 0) return status;
    ReadSide side(in);
    Modes m;
    m.bz = o.blank_zero;
    status = walk_format(f, items, m, side).status;
    if (o.size != nullptr) *o.size = static_cast<int>(in.count());
    if (o.advance || status != 0) st.have = false;
    return status;
}

}  // namespace plat::fio::rt
