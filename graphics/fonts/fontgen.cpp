// drak_fontgen: writes the stroke-font tables of the graphics kernel (the
// C++ source graphics/kernel/font_tables.cpp) to standard output.
//
//     drak_fontgen /usr/share/hershey-fonts graphics/fonts/font0.txt > font_tables.cpp
//
// Fonts 1-7 come from the public-domain Hershey fonts (Debian
// hershey-fonts-data, ".jhf" files): each glyph's strokes are put on the
// kernel's grid (left edge of the step at x = 0, baseline at y = 0, capitals
// 21 units high) and stored as 16-bit stroke words.  The national letters
// of fonts 1-4 (languages 2-4) and their Latin-1 codes are composed from the
// Hershey letters with marks (dots, ring, stroke, joined AE).  Font 0 is
// packed into stroke bytes from its own description file.  The output
// depends only on the inputs, so running the tool again reproduces the
// checked-in file byte for byte.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Point {
    int pen;   // 1 draw, 0 move
    int x, y;  // grid units, origin at the left edge of the step on the baseline
};
struct Glyph {
    int width = 0;
    std::vector<Point> pts;
};

// The glyphs of one Hershey file, in file order.
std::vector<Glyph> read_jhf(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<std::string> recs;
    std::string line, cur;
    bool have = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (have && static_cast<int>(cur.size()) < 8 + 2 * std::stoi(cur.substr(5, 3))) {
            cur += line;
            continue;
        }
        if (have) recs.push_back(cur);
        have = !line.empty();
        cur = line;
    }
    if (have) recs.push_back(cur);
    std::vector<Glyph> out;
    for (const std::string& r : recs) {
        const int n = std::stoi(r.substr(5, 3));
        const int left = r[8] - 'R', right = r[9] - 'R';
        Glyph g;
        g.width = right - left;
        int pen = 0;
        for (int k = 1; k < n; ++k) {
            const char a = r[static_cast<std::size_t>(8 + 2 * k)], b = r[static_cast<std::size_t>(9 + 2 * k)];
            if (a == ' ' && b == 'R') {
                pen = 0;
                continue;
            }
            g.pts.push_back({pen, (a - 'R') - left, 9 - (b - 'R')});
            pen = 1;
        }
        out.push_back(g);
    }
    return out;
}

Glyph shifted(const Glyph& g, int dx) {
    Glyph r = g;
    for (Point& p : r.pts) p.x += dx;
    return r;
}

void add_dots(Glyph& g, int top) {
    const int cx = g.width / 2;
    for (int dx : {-3, 3}) {
        g.pts.push_back({0, cx + dx, top + 3});
        g.pts.push_back({1, cx + dx, top + 4});
    }
}

void add_ring(Glyph& g, int centre) {
    const int cx = g.width / 2;
    const int ring[9][2] = {{-1, -2}, {1, -2}, {2, -1}, {2, 1}, {1, 2}, {-1, 2}, {-2, 1}, {-2, -1}, {-1, -2}};
    for (int k = 0; k < 9; ++k) g.pts.push_back({k == 0 ? 0 : 1, cx + ring[k][0], centre + ring[k][1]});
}

void add_slash(Glyph& g, int top) {
    g.pts.push_back({0, 2, -1});
    g.pts.push_back({1, g.width - 2, top + 1});
}

Glyph joined(const Glyph& a, const Glyph& e, int overlap) {
    overlap = std::max(overlap, a.width + e.width - 48);   // keep the pair on the grid
    Glyph r = a;
    const Glyph s = shifted(e, a.width - overlap);
    r.pts.insert(r.pts.end(), s.pts.begin(), s.pts.end());
    r.width = a.width - overlap + e.width;
    return r;
}

// The composed national letters of a Hershey text font, by Latin-1 code.
std::map<int, Glyph> national_letters(const std::vector<Glyph>& f) {
    auto g = [&](char c) { return f[static_cast<std::size_t>(c - 32)]; };
    std::map<int, Glyph> m;
    Glyph x;
    x = g('A'); add_dots(x, 21); m[196] = x;      // A diaeresis
    x = g('A'); add_ring(x, 24); m[197] = x;      // A ring
    m[198] = joined(g('A'), g('E'), 7);           // AE
    x = g('O'); add_dots(x, 21); m[214] = x;      // O diaeresis
    x = g('O'); add_slash(x, 21); m[216] = x;     // O stroke
    x = g('U'); add_dots(x, 21); m[220] = x;      // U diaeresis
    x = g('a'); add_dots(x, 14); m[228] = x;      // a diaeresis
    x = g('a'); add_ring(x, 18); m[229] = x;      // a ring
    m[230] = joined(g('a'), g('e'), 5);           // ae
    x = g('o'); add_dots(x, 14); m[246] = x;      // o diaeresis
    x = g('o'); add_slash(x, 14); m[248] = x;     // o stroke
    x = g('u'); add_dots(x, 14); m[252] = x;      // u diaeresis
    return m;
}

constexpr std::array<int, 12> k_national = {35, 36, 64, 91, 92, 93, 94, 96, 123, 124, 125, 126};
// National letters of languages 2-4 at the positions of [ \ ] { | }
// (positions 4, 5, 6, 9, 10, 11).
const std::map<int, std::array<int, 6>> k_lang_letters = {
    {2, {198, 216, 197, 230, 248, 229}},
    {3, {196, 214, 197, 228, 246, 229}},
    {4, {196, 214, 220, 228, 246, 252}},
};
constexpr std::array<int, 6> k_lang_positions = {4, 5, 6, 9, 10, 11};

struct Tables {
    std::vector<int> strokes;                   // all fonts, 1-based positions = index + 1
    std::array<std::array<int, 4>, 7> info{};   // group, highest, stroke base, glyph base
    std::vector<int> gstart, gwidth;            // 1122 each
    std::vector<int> nstart, nwidth;            // 4 x 11 x 12
};

// Stores one glyph in the font's part of the stroke table; returns its
// start (counted from the font's stroke base).
int store(Tables& t, int base, const Glyph& g) {
    if (g.pts.size() > 68) throw std::runtime_error("glyph with more than 68 points");
    const int start = static_cast<int>(t.strokes.size()) - base + 2;
    for (const Point& p : g.pts) {
        // The script capitals' tails reach one unit below the grid's lowest
        // row: they are lifted onto it.
        const int sx = p.x + 10, sy = std::max(p.y + 11, 0);
        if (sx < 0 || sx > 63 || sy < 0 || sy > 63)
            throw std::runtime_error("glyph point outside the grid: " + std::to_string(p.x) + "," + std::to_string(p.y));
        t.strokes.push_back((p.pen == 1 ? 2 : 3) * 4096 + sx * 64 + sy);
    }
    t.strokes.push_back(0);
    if (static_cast<int>(t.strokes.size()) - base + 1 > 4095) throw std::runtime_error("font part beyond 4095 words");
    return start;
}

void build_font(Tables& t, int font, int group, int highest, const std::vector<Glyph>& glyphs_by_number,
                const std::map<int, Glyph>& letters) {
    const int base = static_cast<int>(t.strokes.size()) + 1;
    const int gbase = static_cast<int>(t.gstart.size()) + 1;
    t.info[static_cast<std::size_t>(font - 1)] = {group, highest, base, gbase};
    std::vector<int> starts;
    for (const Glyph& g : glyphs_by_number) {
        starts.push_back(store(t, base, g));
        t.gwidth.push_back(g.width);
    }
    for (int s : starts) t.gstart.push_back(s);
    if (group == 0) return;
    // National positions: the glyph entries of the twelve codes refer to
    // the national tables.
    std::map<int, std::pair<int, int>> letter_entry;
    for (const auto& [code, g] : letters) letter_entry[code] = {store(t, base, g), g.width};
    for (int k = 1; k <= 12; ++k) {
        const int code = k_national[static_cast<std::size_t>(k - 1)];
        const std::size_t e = static_cast<std::size_t>(gbase - 1 + code - 31 - 1);
        const int ascii_start = t.gstart[e], ascii_width = t.gwidth[e];
        t.gstart[e] = -k;
        t.gwidth[e] = -k;
        for (int lang = 1; lang <= 11; ++lang) {
            int s = ascii_start, w = ascii_width;
            const auto it = k_lang_letters.find(lang);
            if (it != k_lang_letters.end()) {
                for (std::size_t p = 0; p < 6; ++p)
                    if (k_lang_positions[p] == k) {
                        const auto le = letter_entry.at(it->second[p]);
                        s = le.first;
                        w = le.second;
                    }
            }
            const std::size_t ni = static_cast<std::size_t>(((group - 1) * 11 + lang - 1) * 12 + k - 1);
            t.nstart[ni] = s;
            t.nwidth[ni] = w;
        }
    }
    // The Latin-1 letters at codes 160-255 (glyph numbers code - 63).
    for (const auto& [code, entry] : letter_entry) {
        const std::size_t e = static_cast<std::size_t>(gbase - 1 + code - 63 - 1);
        t.gstart[e] = entry.first;
        t.gwidth[e] = entry.second;
    }
}

// Font 0 ------------------------------------------------------------------

std::vector<Point> parse_strokes(std::istringstream& is) {
    std::vector<Point> pts;
    std::string tok;
    while (is >> tok) {
        if (tok.size() < 4 || (tok[0] != 'M' && tok[0] != 'D')) throw std::runtime_error("bad stroke " + tok);
        const std::size_t comma = tok.find(',');
        pts.push_back({tok[0] == 'D' ? 1 : 0, std::stoi(tok.substr(1, comma - 1)), std::stoi(tok.substr(comma + 1))});
    }
    return pts;
}

int enc(int v) {
    if (v < -5 || v > 10) throw std::runtime_error("font-0 value outside -5..10");
    return v >= 0 ? v : 10 - v;
}

int encode_glyph(std::vector<int>& bytes, const std::vector<Point>& pts) {
    const int start = static_cast<int>(bytes.size());
    int cx = 0, cy = 0;
    for (const Point& p : pts) {
        const int pen = p.pen << 4;
        if (p.y == cy) {
            bytes.push_back(32 | pen | enc(p.x));
        } else if (p.x == cx) {
            bytes.push_back(64 | pen | enc(p.y));
        } else {
            bytes.push_back(96 | pen | enc(p.y));
            bytes.push_back(enc(p.x));
        }
        cx = p.x;
        cy = p.y;
    }
    bytes.push_back(0);
    return start;
}

struct Font0 {
    std::vector<int> start;      // codes 32-223 (element code - 32)
    std::vector<int> national;   // 11 x 12
    std::vector<int> bytes;
};

Font0 build_font0(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    Font0 f;
    f.start.assign(192, 0);
    f.national.assign(132, 0);
    f.bytes.push_back(0);   // byte 0: the blank glyph
    std::map<int, int> ascii, by_code;
    std::map<std::pair<int, int>, int> lang;
    std::vector<std::pair<int, std::pair<int, int>>> aliases;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream is(line);
        std::string head;
        is >> head;
        if (head[0] == 'L') {
            int code = 0;
            is >> code;
            lang[{std::stoi(head.substr(1)), code}] = encode_glyph(f.bytes, parse_strokes(is));
            continue;
        }
        const int code = std::stoi(head);
        std::string eq;
        const auto pos = is.tellg();
        if (is >> eq && eq == "=") {
            std::string l;
            int c = 0;
            is >> l >> c;
            aliases.push_back({code, {std::stoi(l.substr(1)), c}});
            continue;
        }
        is.clear();
        is.seekg(pos);
        const std::vector<Point> pts = parse_strokes(is);
        ascii[code] = pts.empty() ? 0 : encode_glyph(f.bytes, pts);
    }
    for (const auto& [code, s] : ascii) f.start[static_cast<std::size_t>(code - 32)] = s;
    for (const auto& [code, l] : aliases) f.start[static_cast<std::size_t>(code - 32 - 32)] = lang.at(l);
    for (int k = 1; k <= 12; ++k) {
        const int code = k_national[static_cast<std::size_t>(k - 1)];
        for (int l = 1; l <= 11; ++l) {
            const auto it = lang.find({l, code});
            f.national[static_cast<std::size_t>((l - 1) * 12 + k - 1)] =
                it != lang.end() ? it->second : f.start[static_cast<std::size_t>(code - 32)];
        }
        f.start[static_cast<std::size_t>(code - 32)] = -k;
    }
    if (f.bytes.size() % 2 != 0) f.bytes.push_back(0);
    if (f.bytes.size() / 2 > 4095 * 128) throw std::runtime_error("font-0 byte table too long");
    return f;
}

void print_array(const char* type, const char* name, const std::vector<int>& v) {
    std::printf("constexpr %s %s[%zu] = {\n", type, name, v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        std::printf(i % 12 == 0 ? "    %d," : " %d,", v[i]);
        if (i % 12 == 11 || i + 1 == v.size()) std::printf("\n");
    }
    std::printf("};\n\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: drak_fontgen HERSHEY-DIR FONT0-FILE\n");
        return 2;
    }
    try {
        const std::string dir = argv[1];
        auto font = [&](const char* name) { return read_jhf(dir + "/" + name + ".jhf"); };
        Tables t;
        t.nstart.assign(4 * 11 * 12, 0);
        t.nwidth.assign(4 * 11 * 12, 0);
        // Fonts 1-4: 192 glyphs, codes 32-127 and 160-255 (blank but for the
        // composed national letters).
        const char* text_fonts[4] = {"rowmans", "rowmand", "timesr", "timesi"};
        for (int f = 1; f <= 4; ++f) {
            std::vector<Glyph> g = font(text_fonts[f - 1]);
            if (g.size() != 96) throw std::runtime_error("expected 96 glyphs");
            const Glyph blank = g[0];
            const std::map<int, Glyph> letters = national_letters(g);
            g.resize(192, blank);
            build_font(t, f, f, 255, g, letters);
        }
        // Font 5: Greek; font 6: sans serif with mathematical signs (codes
        // 128-175) and markers (codes 224-241); font 7: script.
        build_font(t, 5, 0, 127, font("greeks"), {});
        std::vector<Glyph> f6 = font("futural");
        const std::vector<Glyph> math = font("mathlow"), marks = font("markers");
        f6.insert(f6.end(), math.begin(), math.begin() + 48);
        f6.insert(f6.end(), marks.begin(), marks.begin() + 18);
        build_font(t, 6, 0, 241, f6, {});
        build_font(t, 7, 0, 127, font("scripts"), {});
        const Font0 f0 = build_font0(argv[2]);

        std::printf("// The stroke-font tables of the graphics kernel.  Generated by drak_fontgen\n");
        std::printf("// from the Hershey fonts (hershey-fonts-data) and graphics/fonts/font0.txt:\n");
        std::printf("// do not edit; run the tool again.\n");
        std::printf("#include \"graphics/kernel/fonts.hpp\"\n\nnamespace graphics {\nnamespace {\n\n");
        print_array("std::uint16_t", "k_strokes", t.strokes);
        print_array("std::int16_t", "k_gstart", t.gstart);
        print_array("std::int16_t", "k_gwidth", t.gwidth);
        print_array("std::int16_t", "k_nstart", t.nstart);
        print_array("std::int16_t", "k_nwidth", t.nwidth);
        print_array("std::int32_t", "k_f0start", f0.start);
        print_array("std::int32_t", "k_f0national", f0.national);
        std::vector<int> words;
        for (std::size_t i = 0; i < f0.bytes.size(); i += 2) words.push_back(f0.bytes[i] * 256 + f0.bytes[i + 1]);
        print_array("std::int32_t", "k_f0bytes", words);
        std::printf("}  // namespace\n\nconst std::array<StrokeFontInfo, 7> FONT_INFO = {{\n");
        for (const auto& i : t.info) std::printf("    {%d, %d, %d, %d},\n", i[0], i[1], i[2], i[3]);
        std::printf("}};\n");
        std::printf("const std::span<const std::uint16_t> FONT_STROKES(k_strokes);\n");
        std::printf("const std::span<const std::int16_t> FONT_GSTART(k_gstart);\n");
        std::printf("const std::span<const std::int16_t> FONT_GWIDTH(k_gwidth);\n");
        std::printf("const std::span<const std::int16_t> FONT_NSTART(k_nstart);\n");
        std::printf("const std::span<const std::int16_t> FONT_NWIDTH(k_nwidth);\n");
        std::printf("const std::span<const std::int32_t> FONT0_START(k_f0start);\n");
        std::printf("const std::span<const std::int32_t> FONT0_NATIONAL(k_f0national);\n");
        std::printf("const std::span<const std::int32_t> FONT0_BYTES(k_f0bytes);\n\n");
        std::printf("}  // namespace graphics\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "drak_fontgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
