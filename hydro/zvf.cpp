// Opening of results interface files for the hydrodynamic readers (wzvfin,
// wzvfcr, wzvfdf) and the unit detection and reference lists they share.
#include "hydro/zvf.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <span>

#include "frame/files.hpp"
#include "frame/msg.hpp"
#include "frame/numutil.hpp"
#include "ifile/ifile.hpp"
#include "model/run.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"

namespace hydro {

namespace {

// The opening's state: the toolkit is started on the first call, and the
// data-area file number of the next opening.
struct ZvfState {
    // wzvfin clears this before it tries the start, so the start is attempted once per process,
    // whether or not it succeeds.
    bool first = true;
    // Handed by reference to wzvfcr, which sets it to 1 for each kind it knows, so successive
    // openings reuse the same number.
    int idaf = 1;
};
ZvfState Z;
// It mirrors the interface-file toolkit, which lives as long as the process:
// a run's reset leaves both as they are.
const bool Z_kept = plat::keep_for_process(Z);

// Record words hold whole numbers as reals. Rounding keeps a stored 2.9999 at 3, where a plain
// cast would give 2; halves go away from zero.
int nint(float x) { return static_cast<int>(std::lround(x)); }

// The result has exactly LEN characters: longer text is cut, shorter text gets trailing blanks,
// and a negative LEN counts as 0 and gives an empty string.
std::string fit(std::string_view text, int len) {
    std::string s(text.substr(0, std::min<std::size_t>(text.size(), static_cast<std::size_t>(std::max(len, 0)))));
    s.resize(static_cast<std::size_t>(std::max(len, 0)), ' ');
    return s;
}

// Removes trailing blanks and keeps leading ones; a string of blanks becomes empty. Blank-padded
// names and status words can then be compared with plain literals.
std::string trimmed(std::string_view s) {
    const auto e = s.find_last_not_of(' ');
    return e == std::string_view::npos ? std::string() : std::string(s.substr(0, e + 1));
}

// A failure of the opening: the lines issued as one message at severity 2.
void fail_message(std::initializer_list<std::string_view> lines, int& ierr) {
    // The lines are collected first and MSGUSE then issues them together. Setting the flag here
    // lets a void caller fail in one step with "return fail_message(...)".
    for (const std::string_view l : lines) frame::MSGPUT(l);
    frame::MSGUSE(2);
    ierr = -1;
}

// FILNAM writes the joined name into a buffer of 90 blanks; trimming removes the unused rest, so
// the result can go straight to the file system.
std::string file_name(std::string_view dir, std::string_view name, std::string_view ext) {
    std::string full(90, ' ');
    frame::FILNAM(dir, name, ext, full);
    return trimmed(full);
}

// NAME itself when it exists, else the one file of its folder whose name
// differs from it in the case of its extension only; NAME when there is none.
std::string existing_case(const std::string& name) {
    namespace fs = std::filesystem;
    // With an error code given, the existence test and the directory walk report trouble here
    // instead of throwing. A missing or unreadable folder thus ends the loop at once, and the name
    // comes back unchanged.
    std::error_code ec;
    std::string n = name;
    // Separators are changed in the copy, so a name that exists as given is returned with its own
    // separators, while a match found by the search comes back with forward slashes.
    std::replace(n.begin(), n.end(), '\\', '/');
    const fs::path p(n);
    if (fs::exists(p, ec)) return name;
    const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
    const std::string stem = p.stem().string();
    std::string ext = p.extension().string();
    // The cast to unsigned char matters: toupper is undefined for negative values, which a plain
    // char can hold for letters outside ASCII.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path f = it->path().filename();
        std::string e = f.extension().string();
        std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        // The stem must match exactly and the extension after upper-casing. For ship.ZVF the file
        // ship.zvf is accepted, while Ship.zvf is not.
        if (f.stem().string() == stem && e == ext)
            return (p.has_parent_path() ? (p.parent_path() / f) : f).string();
    }
    return name;
}

// Kind code of "HEAD" (1) or "FREQ" (2); 0 for anything else.
int kind_code(std::string_view kind) {
    const std::string k = trimmed(kind);
    if (k == "HEAD") return 1;
    if (k == "FREQ") return 2;
    return 0;
}

}  // namespace

int zvf_records(std::string_view type, int nwmax, std::vector<std::vector<float>>& records) {
    // Cleared before any return, so an early exit leaves an empty list. A read error part way
    // through returns its flag with the records read so far still in it.
    records.clear();
    int nrec = 0, nref = 0, e = 0;
    std::array<int, 3> ext{};
    ifile::GNRC73(type, nrec, ext, nref, e);
    if (e < 0) return e;
    if (e > 0 || nrec < 1) return 0;  // no table or no record
    // The factor is 64 bits wide, so a large count cannot overflow the product. With 10 records
    // the limit is 64 * 10 + 100000 = 100640, and an extent of 100641 is refused.
    if (ext[0] > 64LL * nrec + 100000) return ZVF_SPARSE;
    // GREC73 reads on from the current position, so the group is set back to its start before the
    // pass; an earlier reader may have left it elsewhere.
    ifile::REWD73(type, 0, e);
    if (e < 0) return e;
    if (e > 0) return 0;
    std::vector<float> buf(static_cast<std::size_t>(std::max(nwmax, 1)));
    // The count of records ends the pass at the last of them, not at the end
    // of the table.
    while (static_cast<int>(records.size()) < nrec) {
        // Name and lengths are set afresh on each pass, so nothing a call leaves in them can reach
        // the next read.
        std::string name(type);
        int nw = 0, nmax = static_cast<int>(buf.size());
        ifile::GREC73(name, nw, buf, nmax, e);
        if (e < 0) return e;
        if (e == 7303 || e == 7309 || e == 7321) break;  // the end of the group
        // The stored record has the smaller of its own length and the buffer's; a negative length
        // gives an empty record. Callers must therefore test the size before they index a word.
        records.emplace_back(buf.begin(), buf.begin() + std::clamp(nw, 0, nmax));
    }
    return 0;
}

std::string zvf_line(std::string_view text) { return fit(text, 80); }

// Padding lengthens short numbers and cuts none: -7390 becomes five characters and three blanks,
// while a number of more than 8 characters keeps its full width.
std::string zvf_num(int n, bool at_end) {
    std::string s = std::to_string(n);
    if (at_end && s.size() < 8) s.resize(8, ' ');
    return s;
}

std::string zvf_type_tail(std::string_view type) { return ". Data type " + fit(type, 8); }

void ZvfLines::put(std::string_view lead, std::string_view tail, std::initializer_list<std::string> rest) {
    msg[0] = zvf_line(std::string(lead) + std::string(routine) + std::string(tail));
    std::size_t k = 1;
    for (const std::string& l : rest)
        if (k < msg.size()) msg[k++] = zvf_line(l);
}

void wzvfdf(int& ierr) {
    static const std::array<std::pair<const char*, int>, 22> types{{
        {"WGLOBDEF", 0}, {"WBODCON", 1},  {"WDRESREF", 1}, {"WFKPOINT", 1}, {"WFLUIDKN", 2}, {"WBODY", 1},
        {"WSECTION", 2}, {"W1SFORCE", 3}, {"W1EXFORC", 2}, {"W1MOTION", 2}, {"W2HDRIFT", 2}, {"W2MDRIFT", 2},
        {"W1MATRIX", 1}, {"WGRESPON", 3}, {"WSCATTER", 2}, {"W2EXFDIF", 2}, {"W2EXFSUM", 2}, {"W1PANPRE", 3},
        {"WSURFACE", 2}, {"GCOORD", 1},   {"GELMNT1", 1},  {"GNODE", 1}}};
    static const std::array<int, 3> sizes{10, 10, 10};
    ierr = 0;
    for (const auto& [name, nref] : types) {
        int e = 0;
        ifile::PTAB73(name, sizes, nref, e);
        // A negative flag stops the registration at that type. A positive one is passed over and
        // leaves IERR at 0, so callers may treat any non-zero result as failure.
        if (e < 0) {
            ierr = e;
            return;
        }
    }
}

void wzvfin(int iw, std::array<int, 4>& iunit, std::string_view dirnam, std::string_view filnme,
            std::string_view ftype, int& ierr) {
    ierr = 0;
    if (Z.first) {
        Z.first = false;
        int nstars = 5, mstaru = 2;
        frame::MESSAG(iw, nstars, mstaru);
        frame::MSGDSU(2);
        int nslot = 10, flag = 0;
        // The first three units are used on the first call alone; later calls read just the
        // fourth, the one for the sequential file.
        const std::array<int, 2> cdu{iunit[0], iunit[1]};
        const std::array<int, 1> mdu{iunit[2]};
        ifile::ZVFTOL(iw, -1, nslot, cdu, 1, mdu, flag);
        if (flag != 0) {
            ierr = -1;
            return;
        }
    } else {
        int flag = 0;
        ifile::CLOS73(0, flag);  // the previous file's groups: nothing to keep
    }
    wzvfcr(dirnam, filnme, ftype, iunit[3], Z.idaf, ierr);
}

void wzvfcr(std::string_view dirnam_in, std::string_view filnme_in, std::string_view ftype, int& iunit4, int& idaf,
            int& ierr) {
    ierr = 0;
    int flag = 0;
    const std::string type = trimmed(ftype);
    // Local copies, because the search for the file's real case below may replace folder, name and
    // extension together, while FNAME keeps the requested spelling for the messages.
    std::string dirnam(dirnam_in), filnme(filnme_in), ext = "." + type;
    const std::string fname = file_name(dirnam, filnme, ext);
    // The kind comes upper-cased; the file keeps the case its name was given in.
    if (type == "ZVF" || type == "ZVU" || type == "ZVN") {
        const std::string actual = existing_case(fname);
        if (actual != fname) {
            const auto dot = actual.rfind('.');
            // The found name already contains its folder, so the folder argument is blanked to
            // keep it from being joined twice. For run/ship.zvf the name becomes run/ship and the
            // extension .zvf.
            dirnam = " ";
            filnme = actual.substr(0, dot);
            ext = actual.substr(dot);
        }
    }
    if (type == "ZVN") {
        idaf = 1;
        std::string status = "OLD";
        ifile::OPEN73(idaf, dirnam, filnme, ext, status);
        // OPEN73 reports through the string that carried the request "OLD"; it is trimmed before
        // the comparison. A file that turns out empty counts as a failure too, since there is
        // nothing to read.
        const std::string st = trimmed(status);
        if (st == "EMPTY" || st == "ERROR") return fail_message({"Cannot open Results Interface File", fname}, ierr);
        int isel = 0;
        ifile::CSEL73(isel, flag);
        if (flag != 0) return fail_message({"Cannot set current Result Interface File", fname}, ierr);
    } else if (type == "ZVF" || type == "ZVU") {
        // The same word is used twice, to open the sequential file and to tell the toolkit how to
        // read it, so the two cannot disagree.
        const std::string form = type == "ZVF" ? "FORMATTED" : "UNFORMATTED";
        frame::FILOPN(iunit4, dirnam, filnme, ext, "OLD", form, flag);
        if (flag != 0) return fail_message({"Cannot open Result Interface File", fname}, ierr);
        std::string status = "SCRATCH";
        idaf = 1;
        ifile::OPEN73(idaf, " ", " ", "ZVN", status);
        if (trimmed(status) == "ERROR") {
            frame::MSGPUT("Cannot open scratch zvn file");
            frame::MSGUSE(2);
        }
        int in = iunit4;
        // The sequential file becomes the input and the scratch file the output. This comes before
        // the types are registered and before MRES73 copies, since the copy runs between the two
        // current files.
        ifile::DRES73(in, form, idaf, "PERKAM", 0, flag);
        wzvfdf(flag);
        if (flag != 0) {
            (void)plat::fio::close(iunit4);  // read only: nothing is lost
            ierr = -1;
            return;
        }
        ifile::MRES73(0, flag);
        // The copy is complete (or failed): the sequential file is not read again.
        (void)plat::fio::close(iunit4);
        // A negative flag alone is a failure here; a positive one lets the opening go on with what
        // was copied.
        if (flag < 0) return fail_message({"Cannot transfer global Result data"}, ierr);
    } else {
        frame::MSGPUT("Result file $$$ type does not exist");
        frame::MSGTXT(type);
        frame::MSGUSE(2);
        ierr = -1;
        return;
    }
    // From here on the caller's unit names the direct-access file. A caller that opens again with
    // the same array hands this value on as the sequential unit unless it sets the unit anew.
    iunit4 = idaf;
    int md = idaf;
    // The same file number serves as input and output, which moves the current input from the
    // closed sequential file to its direct-access copy. Both routes above end here.
    ifile::DRES73(iunit4, "PERKAM", md, "PERKAM", 0, flag);
    if (flag < 0) return fail_message({"Cannot set current Result Interface File", fname}, ierr);
}

void gwunit(float& fl, float& fm, std::array<std::string, 2>& untxt, int& ierr, int linelen) {
    static const std::array<std::pair<float, const char*>, 5> lengths{{
        {1.0f, "Assumed length unit of ZVF data is meter (m)."},
        {0.01f, "Assumed length unit of ZVF data is centimeter (cm)."},
        {0.001f, "Assumed length unit of ZVF data is millimetre (mm)."},
        {0.3048f, "Assumed length unit of ZVF data is feet (ft)."},
        {0.0254f, "Assumed length unit of ZVF data is inch (in)."}}};
    static const std::array<std::pair<float, const char*>, 6> masses{{
        {1.0f, "Assumed mass unit of ZVF data is kilogramme (kg)."},
        {1000.0f, "Assumed mass unit of ZVF data is metric ton (tonne)."},
        {1016.0469f, "Assumed mass unit of ZVF data is UK long ton (ton)."},
        {0.45359237f, "Assumed mass unit of ZVF data is pound (lb)."},
        {453.59237f, "Assumed mass unit of ZVF data is kilopound (kips)."},
        {14.593903f, "Assumed mass unit of ZVF data is slug (slug)."}}};
    ierr = 0;
    // The SI factors and texts are set before anything is read, so each early return leaves
    // factors of 1 that a caller can apply without testing the flag.
    fl = 1.0f;
    fm = 1.0f;
    untxt[0] = fit(lengths[0].second, linelen);
    untxt[1] = fit(masses[0].second, linelen);

    // The first WGLOBDEF record of this file.
    int nrec = 0, nref = 0;
    std::array<int, 3> ext{};
    ifile::GNRC73("WGLOBDEF", nrec, ext, nref, ierr);
    if (nrec < 1) {
        ierr = 1;
        return;
    }
    ifile::REWD73("WGLOBDEF", 0, ierr);
    std::array<float, 16> buf{};
    std::string name = "WGLOBDEF";
    int nw = 0, nwmax = 16;
    ifile::GREC73(name, nw, buf, nwmax, ierr);
    if (ierr < 0) return;
    // Words that the record is too short to hold count as 0 and so end in the test for positive
    // values below.
    const float g = nw >= 2 ? buf[1] : 0.0f;
    const float rho = nw >= 3 ? buf[2] : 0.0f;
    // Written as a negated comparison so that a NaN, for which every comparison is false, is
    // rejected along with zero and negative values.
    if (!(g > 0.0f) || !(rho > 0.0f)) {
        ierr = -1;
        return;
    }
    // Gravity in file units is 9.80665 divided by the metres per unit, so this ratio is the length
    // unit itself: a file in feet with g = 32.174 gives 0.3048.
    const float l = 9.80665f / g;
    const float d = plat::fm::water_density_f / rho;
    // Takes the first unit whose value lies within 5 % of the ratio, bounds excluded; an index
    // equal to the table size means none did.
    std::size_t i = 0;
    while (i < lengths.size() && !(0.95f * lengths[i].first < l && l < 1.05f * lengths[i].first)) ++i;
    if (i == lengths.size()) {
        untxt[0] = fit("Unknown length unit of ZVF data.", linelen);
        untxt[1] = fit("Mass unit not tested.", linelen);
        ierr = -2;
        return;
    }
    // The factor is the table's value, not the measured ratio: g = 9.81 gives a ratio of 0.99966,
    // yet FL becomes exactly 1.
    fl = lengths[i].first;
    untxt[0] = fit(lengths[i].second, linelen);
    // The density ratio is kilogrammes per mass unit divided by the cube of metres per length
    // unit, so multiplying by FL cubed leaves the mass unit. In a metre file whose density is a
    // thousandth of the reference, d = 1000 and m = 1000, the metric ton. The length must
    // therefore be settled first.
    const float m = d * fl * fl * fl;
    std::size_t j = 0;
    while (j < masses.size() && !(0.95f * masses[j].first < m && m < 1.05f * masses[j].first)) ++j;
    if (j == masses.size()) {
        // The length factor is taken back so that data are not converted by one factor alone. The
        // first text line still names the length unit that was found.
        fl = 1.0f;
        untxt[1] = fit("Unknown mass unit of ZVF data.", linelen);
        ierr = -2;
        return;
    }
    // The 5 % windows of the two tons overlap, so the search alone cannot separate them. A ratio
    // of 1010 stops at the metric ton, the earlier entry; in a metre file it stays 1000, in a feet
    // file it becomes 1016.0469.
    if (j == 1 || j == 2) {
        // Metric and long tons lie 1.6 % apart: feet and inch files are taken
        // as British.
        const std::size_t k = (i == 3 || i == 4) ? 2 : 1;
        fm = masses[k].first;
        untxt[1] = fit(masses[k].second, linelen);
    } else {
        fm = masses[j].first;
        untxt[1] = fit(masses[j].second, linelen);
    }
}

void gwumsg(int ierr, const std::array<std::string, 2>& untxt, std::array<std::string, 4>& msg, int msglen) {
    const std::string header = "Reading WGLOBEDF record of the Zorva Hydrodynamic Results File (ZVF).";
    const std::string si = "SI units assumed. No conversion of ZVF data.";
    if (ierr == 1) {
        msg[0] = fit(header, msglen);
        msg[1] = fit("No WGLOBDEF record found. SI units assumed. No conversion of ZVF data.", msglen);
    } else if (ierr == -1) {
        msg[0] = fit(header, msglen);
        msg[1] = fit("Density of water or acceleration of gravity is non-positive.", msglen);
        msg[2] = fit(si, msglen);
    } else if (ierr == -2) {
        msg[0] = fit(header, msglen);
        msg[1] = fit(untxt[0], msglen);
        msg[2] = fit(untxt[1], msglen);
        msg[3] = fit(si, msglen);
    } else if (ierr < -2) {
        msg[0] = fit("Error reading WGLOBEDF record of the Zorva Hydrodynamic Results File (ZVF).", msglen);
        msg[1] = fit(si, msglen);
    } else {
        // Reached for flag 0 and for positive flags other than 1, where the factors found are in
        // force.
        msg[0] = fit(header, msglen);
        msg[1] = fit(untxt[0], msglen);
        msg[2] = fit(untxt[1], msglen);
        // The decision is read from the text, not from the factors. gwunit's wording must keep
        // these marks, and its LINELEN must be long enough not to cut them off. "(mm)" and "(cm)"
        // do not contain "(m)".
        const bool si_units = untxt[0].find("(m)") != std::string::npos && untxt[1].find("(kg)") != std::string::npos;
        msg[3] = fit(si_units ? "" : "ZVF data converted to SI units before being used in Dorvak.", msglen);
    }
}

void gwrlst(std::string_view kind, int nmax, int& n, std::vector<int>& irefs, std::vector<float>& values, int& ierr) {
    ierr = 0;
    const int want = kind_code(kind);
    irefs.assign(static_cast<std::size_t>(std::max(nmax, 0)), 0);
    values.assign(static_cast<std::size_t>(std::max(nmax, 0)), 0.0f);
    std::vector<std::vector<float>> records;
    // 200 words hold the 4 leading words and 65 complete triples; variables beyond those are not
    // looked at.
    if (const int e = zvf_records("WDRESREF", 200, records); e < 0) {
        ierr = e;
        return;
    }
    std::vector<int> seen;
    for (const std::vector<float>& buf : records) {
        const int nw = static_cast<int>(buf.size());
        if (nw < 4) continue;
        const int nvar = nint(buf[3]);
        // The count comes from the file, so the loop also stops when the triple's last word,
        // number 7 + 3 (k - 1), lies past the record's end. The second triple, for example, needs
        // 10 words.
        for (int k = 1; k <= nvar && 7 + 3 * (k - 1) <= nw; ++k) {
            // Zero-based position of the triple's kind word: 4 for the first variable, 7 for the
            // second; the index number and the value follow it.
            const std::size_t w = static_cast<std::size_t>(4 + 3 * (k - 1));
            if (nint(buf[w]) != want) continue;
            const int idx = nint(buf[w + 1]);
            if (std::find(seen.begin(), seen.end(), idx) == seen.end()) {
                seen.push_back(idx);
                // The list of seen numbers grows past the limit while the arrays do not, so N
                // tells the caller the size needed. With NMAX 2 and indices 5, 3, 5, 8 the arrays
                // hold 5 and 3, N is 3 and IERR 1.
                if (static_cast<int>(seen.size()) <= nmax) {
                    irefs[seen.size() - 1] = idx;
                    values[seen.size() - 1] = buf[w + 2];
                }
            }
            // The first variable of the wanted kind settles the record; later ones in the same
            // record are not examined.
            break;
        }
    }
    n = static_cast<int>(seen.size());
    if (n > nmax) ierr = 1;
}

void gw1ref(std::string_view kind, int iref, int nmax, int& n, std::vector<int>& ircref, std::vector<float>& values,
            int& ierr) {
    ierr = 0;
    const int k1 = kind_code(kind);
    const int k2 = k1 == 1 ? 2 : 1;
    ircref.assign(static_cast<std::size_t>(std::max(nmax, 0)), 0);
    values.assign(static_cast<std::size_t>(std::max(nmax, 0)), 0.0f);
    std::vector<std::vector<float>> records;
    // 24 words are ample here, since the two variables of an accepted record end at word 10.
    if (const int e = zvf_records("WDRESREF", 24, records); e < 0) {
        ierr = e;
        return;
    }
    int m = 0;
    for (const std::vector<float>& buf : records) {
        // Both triples must be complete, because words up to the tenth are read below without
        // further tests.
        if (buf.size() < 10) continue;
        if (nint(buf[2]) != 1 || nint(buf[3]) != 2) continue;
        bool match = false;
        float value = 0.0f;
        // The two variables may stand in either order. For heading 3, the triples (1, 3, 45) (2,
        // 5, 0.6) take the value from word 10, and (2, 5, 0.6) (1, 3, 45) take it from word 7;
        // both give 0.6.
        if (nint(buf[4]) == k1) {
            if (nint(buf[5]) != iref) continue;
            // A wanted variable paired with another of its own kind has no value to report, so the
            // whole search is given up rather than the record skipped.
            if (nint(buf[7]) != k2) {
                ierr = -1;
                return;
            }
            match = true;
            value = buf[9];
        } else if (nint(buf[7]) == k1 && nint(buf[8]) == iref) {
            if (nint(buf[4]) != k2) {
                ierr = -1;
                return;
            }
            match = true;
            value = buf[6];
        }
        if (!match) continue;
        // Tested before storing, so exactly NMAX matches still succeed and the next one raises the
        // flag. N is not set on this path.
        if (m == nmax) {
            ierr = 1;
            return;
        }
        ++m;
        ircref[static_cast<std::size_t>(m - 1)] = nint(buf[1]);
        values[static_cast<std::size_t>(m - 1)] = value;
    }
    n = m;
}

}  // namespace hydro

namespace hydro {

int zvf_body(int ibody, float fl, ZvfLines& out, ZvfBody& body) {
    std::vector<float> buf(36);
    int nrec = 0, nref = 0, e = 0;
    std::array<int, 3> ext{};
    ifile::GNRC73("WBODCON", nrec, ext, nref, e);
    // A positive flag ends the search here too, whereas zvf_records would turn it into an empty
    // list; the caller thus learns the toolkit's own flag instead of 113.
    if (e != 0) {
        out.checking(zvf_type_tail("WBODCON"), {"Body reference number. Data type empty, not found or contains error.",
                                                "Number of data type records: " + zvf_num(nrec),
                                                "Zorva error flag           : " + zvf_num(e)});
        return e;
    }
    // Writes the report and hands the flag back, so that each failing step can report and return
    // in one statement.
    const auto body_lines = [&](std::string_view type, int ref, int nw, int flag) {
        out.reading(zvf_type_tail(type), {"Body identification number: " + zvf_num(ibody, false) +
                                              ". Internal reference number: " + zvf_num(ref, false),
                                          "Number of values found on record   : " + zvf_num(nw),
                                          "Zorva error flag                   : " + zvf_num(flag)});
        return flag;
    };
    // Resets the reference number to -1, which marks "not found" below, and the matrix to identity
    // and zero origin, so nothing of a previously read body survives.
    body = ZvfBody{};
    std::vector<std::vector<float>> records;
    if (const int f = zvf_records("WBODCON", 36, records); f < 0) return body_lines("WBODCON", 0, 0, f);
    for (const std::vector<float>& rec : records) {
        // Word 3 is the body's identification number and word 2 the internal reference under which
        // WBODY is stored; the first match is taken.
        if (rec.size() >= 3 && nint(rec[2]) == ibody) {
            body.ref = nint(rec[1]);
            break;
        }
    }
    if (body.ref < 0) {
        out.reading(zvf_type_tail("WBODCON"),
                    {"Body identification number " + zvf_num(ibody, false) + " is not found on ZVF file"});
        return 113;
    }
    const std::array<int, 3> ref{body.ref, 0, 0};
    int nw = 0;
    ifile::GRES73("WBODY", nw, ref, 1, buf, 36, e);
    if (e < 0) return body_lines("WBODY", body.ref, nw, e);
    // The matrix fills words 17 to 32. With a shorter record or a positive flag the identity and
    // zero origin stay, and the body still counts as found.
    if (e == 0 && nw >= 32) {
        // Row and column are 1-based and the words run down the columns: t(1,1) is word 17, t(2,1)
        // word 18, t(1,2) word 21 and t(3,4) word 31. Reading by rows would transpose the
        // rotation.
        const auto t = [&](int r, int c) { return buf[static_cast<std::size_t>(16 + r + 4 * (c - 1) - 1)]; };
        for (int r = 1; r <= 3; ++r) {
            for (int c = 1; c <= 3; ++c)
                body.rot[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)] = t(r, c);
            // The fourth column is a length and is scaled to metres; the rotation terms have no
            // unit and are copied as they are.
            body.origin[static_cast<std::size_t>(r - 1)] = t(r, 4) * fl;
        }
    }
    return 0;
}

int zvf_references(int nfmax, int ndmax, ZvfLines& out, int& nfre, int& ndir, ZvfRefs& refs) {
    std::vector<int> frefs;
    std::vector<float> fvals;
    int eh = 0, ef = 0;
    gwrlst("HEAD", ndmax, refs.nh, refs.hrefs, refs.hvals, eh);
    gwrlst("FREQ", nfmax, refs.nf, frefs, fvals, ef);
    // The counts go out before the limits are judged, so a caller whose arrays are too small can
    // see how much is needed. After a toolkit error its variable is left untouched.
    if (eh >= 0) ndir = refs.nh;
    if (ef >= 0) nfre = refs.nf;
    if (ef == 1) {
        out.reading(zvf_type_tail("WDRESREF"),
                    {"Number of frequencies on ZVF file: " + zvf_num(refs.nf),
                     "Limit on frequencies array       : " + zvf_num(nfmax),
                     "Array is too small to contain all occurencies of frequencies on ZVF file."});
        return 1;
    }
    // When both lists failed, the frequency flag is the one reported.
    for (const int e : {ef, eh}) {
        if (e < 0) {
            out.reading(".", {"Reading frequency/heading records. Zorva error flag: " + zvf_num(e)});
            return e;
        }
    }
    if (eh == 1) {
        out.reading(zvf_type_tail("WDRESREF"),
                    {"Number of wave directions on ZVF file: " + zvf_num(refs.nh),
                     "Limit on wave directions array       : " + zvf_num(ndmax),
                     "Array is too small to contain all occurencies of wave directions on ZVF file."});
        return 1;
    }
    if (refs.nh < 1 || refs.nf < 1) {
        out.reading(zvf_type_tail("WDRESREF"), {"Number of wave directions on ZVF file: " + zvf_num(refs.nh),
                                                "Number of frequencies on ZVF file: " + zvf_num(refs.nf),
                                                "No results without headings and frequencies."});
        return 1;
    }
    // Headings ascending; each is asked for by its own index number later,
    // whatever order the file numbers them in.
    refs.p.assign(static_cast<std::size_t>(refs.nh), 0);
    // The over-limit cases have returned by now, so the count fits within the value array, which
    // has NDMAX entries. The headings themselves stay in file order; P alone carries the sorting.
    frame::SORT(refs.nh, std::span<const float>(refs.hvals.data(), static_cast<std::size_t>(refs.nh)), refs.p);
    std::vector<int> q(static_cast<std::size_t>(refs.nf));
    frame::SORT(refs.nf, std::span<const float>(fvals.data(), static_cast<std::size_t>(refs.nf)), q);
    // SORT yields 1-based positions, hence the minus 1 below. Frequencies 0.8, 0.4, 0.6 give the
    // order 2, 3, 1 and the sorted list 0.4, 0.6, 0.8.
    refs.fsorted.assign(static_cast<std::size_t>(refs.nf), 0.0f);
    for (int i = 0; i < refs.nf; ++i)
        refs.fsorted[static_cast<std::size_t>(i)] = fvals[static_cast<std::size_t>(q[static_cast<std::size_t>(i)] - 1)];
    return 0;
}

int zvf_heading(const ZvfRefs& refs, int k, int nfmax, ZvfLines& out, std::vector<int>& rcases) {
    // K is the 1-based rank among ascending headings and must lie between 1 and the number of
    // headings. With P = 2, 1 the first heading is the second one listed, and its index number is
    // looked up from there.
    const int pk = refs.p[static_cast<std::size_t>(k - 1)];
    std::vector<int> rc;
    std::vector<float> fv;
    int n = 0, e = 0;
    gw1ref("HEAD", refs.hrefs[static_cast<std::size_t>(pk - 1)], nfmax, n, rc, fv, e);
    if (e != 0) {
        out.reading(zvf_type_tail("WDRESREF"), {"Frequencies for sorted wave direction no.: " + zvf_num(pk),
                                                "Number of frequencies found on ZVF file  : " + zvf_num(n),
                                                "Zorva error flag                         : " + zvf_num(e)});
        return e;
    }
    // Kept at one element or more, so the sort gets a valid array even when the heading has no
    // results; the count test below then rejects the heading.
    std::vector<int> q(static_cast<std::size_t>(std::max(n, 1)));
    frame::SORT(n, std::span<const float>(fv.data(), static_cast<std::size_t>(std::max(n, 0))), q);
    // Every heading holds the file's frequencies: otherwise its values would
    // be stored under other frequencies.
    bool same = n == refs.nf;
    // The loop is skipped when the counts differ, which also keeps it inside the sorted list.
    // Values are compared exactly, so a heading whose frequency is off by the last digit is
    // refused.
    for (int i = 1; same && i <= n; ++i)
        same = fv[static_cast<std::size_t>(q[static_cast<std::size_t>(i - 1)] - 1)] ==
               refs.fsorted[static_cast<std::size_t>(i - 1)];
    if (!same) {
        out.checking(zvf_type_tail("WDRESREF"), {"Frequencies for sorted wave direction no.: " + zvf_num(pk),
                                                 "Its frequencies differ from the file's. Found: " + zvf_num(n),
                                                 "Error flag: " + zvf_num(115)});
        return 115;
    }
    // Filled on success alone. Result references 21, 22, 23 at frequencies 0.8, 0.4, 0.6 come out
    // as 22, 23, 21, in step with the ascending frequencies.
    rcases.assign(static_cast<std::size_t>(n), 0);
    for (int i = 1; i <= n; ++i)
        rcases[static_cast<std::size_t>(i - 1)] = rc[static_cast<std::size_t>(q[static_cast<std::size_t>(i - 1)] - 1)];
    return 0;
}

}  // namespace hydro
