// Sequential result files (ZVU and ZVF) written record by record through the
// toolkit, not as the copy of a direct-access file: data groups with one, two
// and three reference values declared at the head of the file, records of
// every reference combination (one long enough for several unformatted
// records), then closed, reopened and read back record by record, read by a
// gfortran program that follows the file layout, and copied into a scratch
// direct-access file where every record is read by its reference values.
#include <map>
#include <sstream>

#include "fortran.hpp"
#include "ifile_fixture.hpp"

namespace ifile_test {

namespace fio = plat::fio;

namespace {

/// A data group of the test: name, type code (= number of reference values)
/// and sizes of the reference dimensions.
struct Group {
    const char* name;
    int nref;
    std::array<int, 3> sizes;
};

// "W1SFORCE" with three reference values as the hydrodynamic import declares
// it; "WBODY" and "W1MOTION" with one and two.
const std::array<Group, 3> kGroups{{{"WBODY", 1, {3, 0, 0}}, {"W1MOTION", 2, {2, 3, 0}}, {"W1SFORCE", 3, {2, 2, 3}}}};

struct Rec {
    std::string name;
    std::array<int, 3> ref;
    std::vector<float> v;
};

/// A record of group G for the reference values REF: RVAL(1) its length, the
/// reference values from RVAL(2) on, then values that are no integers.
Rec make(const Group& g, std::array<int, 3> ref) {
    const int i = ref[0], j = std::max(ref[1], 1), k = std::max(ref[2], 1);
    int len = 3 + g.nref + i + 2 * j + k;
    if (g.nref == 2 && i == 2 && j == 3) len = 2100;  // three records of 1024 reals and a rest
    if (g.nref == 2 && i == 1 && j == 1) len = 4;     // the header alone
    if (g.nref == 1 && i == 2) len = 1 + g.nref + 2;  // shorter than a header
    Rec r{plat::pad(g.name, 8), ref, std::vector<float>(static_cast<std::size_t>(len))};
    r.v[0] = static_cast<float>(len);
    for (int n = 0; n < g.nref; ++n) r.v[static_cast<std::size_t>(1 + n)] = static_cast<float>(ref[static_cast<std::size_t>(n)]);
    for (int n = 1 + g.nref; n < len; ++n)
        r.v[static_cast<std::size_t>(n)] = static_cast<float>(n) * 0.37f - static_cast<float>(i * 100 + j * 10 + k) * 1.0e-3f;
    return r;
}

std::vector<Rec> all_records() {
    std::vector<Rec> out;
    for (const Group& g : kGroups) {
        const int n2 = g.nref >= 2 ? g.sizes[1] : 1, n3 = g.nref >= 3 ? g.sizes[2] : 1;
        for (int i = 1; i <= g.sizes[0]; ++i)
            for (int j = 1; j <= n2; ++j)
                for (int k = 1; k <= n3; ++k)
                    out.push_back(make(g, {i, g.nref >= 2 ? j : 0, g.nref >= 3 ? k : 0}));
    }
    return out;
}

std::string bits_line(const std::string& name, std::span<const float> v) {
    std::ostringstream s;
    s << "REC " << name << ' ' << v.size();
    for (float f : v) s << ' ' << fw(f);
    return s.str();
}

/// gfortran reads the file the way its layout says: header records of a name
/// and four reals; IRECSIZE sets the record size; a negative first value is a
/// data group definition (from |NW| = 5 on with one further record); a counted
/// record goes on in records of the record size, or in line records of 8
/// characters and four reals when the file has none.  Each record is printed
/// with its values as bit patterns; after IEND the file must be at its end,
/// and the numbers of definitions and of IRECSIZE records are printed.
std::string fortran_reader(bool formatted, const std::string& file) {
    const std::string form = formatted ? "formatted" : "unformatted";
    const std::string hdr = formatted ? "(A8,4E16.0)" : "";
    auto rd = [&](const std::string& list, const std::string& fmt, bool iostat = false) {
        std::string s = "read(21";
        if (formatted) s += ",'" + fmt + "'";
        if (iostat) s += ", iostat=ios";
        return s + ") " + list;
    };
    return R"(program rd
  implicit none
  character(len=8) :: nm, ln
  real :: h(4), v(4000)
  integer :: s, nw, left, p, m, n, k, ios, ndef, nrs
  s = 0
  nrs = 0
  ndef = 0
  open(21, file=')" + file + "', status='old', form='" + form + R"(')
  do
    )" + rd("nm, h", "(A8,4E16.0)", true) + R"(
    if (ios /= 0) then
      print '(A)', 'NO IEND'
      stop
    end if
    nw = nint(h(1))
    if (nm == 'IRECSIZE') then
      s = nint(h(2))
      nrs = nrs + 1
      cycle
    end if
    v(1:4) = h
    if (nw < 0) then
      n = -nw
      if (n >= 5) )" + rd("v(5:n)", "(8X,4E16.0)") + R"(
      print '(A,A8,*(1X,I0))', 'DEF ', nm, (nint(v(k)), k = 1, n)
      ndef = ndef + 1
      cycle
    end if
    if (nm == 'IEND') exit
    left = nw - 4
    p = 5
    do while (left > 0)
      if (s > 0 .and. .not. )" + std::string(formatted ? ".true." : ".false.") + R"() then
        m = min(s, left)
        read(21) v(p:p+m-1)
      else
        m = min(4, left)
        )" + (formatted ? rd("v(p:p+m-1)", "(8X,4E16.0)") : rd("ln, v(p:p+3)", "")) + R"(
      end if
      p = p + m
      left = left - m
    end do
    print '(A,A8,1X,I0,*(1X,I0))', 'REC ', nm, nw, (transfer(v(k), 0), k = 1, nw)
  end do
  )" + rd("nm, h", "(A8,4E16.0)", true) + R"(
  if (ios == 0) then
    print '(A)', 'NOT AT END'
  else
    print '(A,I0,1X,I0)', 'END ', ndef, nrs
  end if
end program
)";
}

class SequentialDirect : public Toolkit, public ::testing::WithParamInterface<const char*> {
protected:
    bool zvf() const { return kind() == "FORMATTED"; }
    /// "UNFORMATTED", "FORMATTED", or "UNFORMATTED+IRECSIZE": the writer
    /// puts the record size first, as the copy does.
    std::string kind() const { return std::string(GetParam()).substr(0, std::string(GetParam()).find('+')); }
    bool told() const { return std::string(GetParam()).find("+IRECSIZE") != std::string::npos; }
    std::string file() const { return zvf() ? "DIRECT.ZVF" : "DIRECT.ZVU"; }
    fio::OpenSpec spec(int unit, const char* status) const {
        return {.unit = unit, .file = file(), .status = status, .form = zvf() ? "FORMATTED" : "UNFORMATTED"};
    }

    /// The file written as a client writes it: definitions, records, IEND.
    void write(const std::vector<Rec>& recs) {
        ASSERT_EQ(fio::open(spec(21, "NEW")), 0);
        int zero = 0, iu = 21, ierr = 0;
        DRES73(zero, "DEFAULT", iu, kind(), 0, ierr);
        ASSERT_EQ(ierr, 0);
        if (told()) {
            std::vector<float> rs{2.f, 1024.f, 0.f, 0.f};
            int nwmax = 4;
            PRES73("IRECSIZE", 4, rs, nwmax, ierr);
            ASSERT_EQ(ierr, 0);
        }
        for (const Group& g : kGroups) {
            PTAB73(g.name, g.sizes, g.nref, ierr);
            ASSERT_EQ(ierr, 0) << g.name;
        }
        for (const Rec& r : recs) {
            std::vector<float> v = r.v;
            int nwmax = static_cast<int>(v.size());
            PRES73(r.name, nwmax, v, nwmax, ierr);
            ASSERT_EQ(ierr, 0) << r.name << r.ref[0] << r.ref[1] << r.ref[2] << printed();
        }
        std::vector<float> e{0.f, 0.f, 0.f, 0.f};
        int nwmax = 4;
        PRES73("IEND", 4, e, nwmax, ierr);
        ASSERT_EQ(ierr, 0);
        ASSERT_EQ(fio::close(21), 0);
        CLOS73(0, ierr);
        ASSERT_EQ(ierr, 0);
    }
};

TEST_P(SequentialDirect, WrittenRecordByRecordIsReadBackAndCopiedForReadingByReference) {
    const std::vector<Rec> recs = all_records();
    write(recs);

    // Record after record through the toolkit.
    ASSERT_EQ(fio::open(spec(23, "OLD")), 0);
    int in = 23, zero = 0, ierr = 0;
    DRES73(in, kind(), zero, "DEFAULT", 0, ierr);
    ASSERT_EQ(ierr, 0);
    std::vector<float> r(4000);
    for (const Rec& want : recs) {
        std::string name(8, ' ');
        int nw = 0, nwmax = 4000;
        GREC73(name, nw, r, nwmax, ierr);
        ASSERT_GE(ierr, 0) << want.name << want.ref[0] << want.ref[1] << want.ref[2] << printed();
        ASSERT_NE(ierr, 7304);
        ASSERT_EQ(name, want.name);
        ASSERT_EQ(nw, static_cast<int>(want.v.size())) << want.name << want.ref[0] << want.ref[1] << want.ref[2];
        for (int k = 0; k < nw; ++k) ASSERT_EQ(fw(r[static_cast<std::size_t>(k)]), fw(want.v[static_cast<std::size_t>(k)])) << k;
    }
    {
        std::string name(8, ' ');
        int nw = 0, nwmax = 4000;
        GREC73(name, nw, r, nwmax, ierr);
        EXPECT_EQ(ierr, 7301) << printed();
        EXPECT_EQ(name, "IEND    ");
    }
    CLOS73(0, ierr);
    ASSERT_EQ(fio::close(23), 0);

    if (!zvf()) {
        // The record framing: 4-byte length markers around every record, of
        // the lengths the layout gives (the definitions, the record size
        // before the first record that needs it, headers of a name and four
        // reals, the rest of a counted record in records of 1024 reals).
        std::vector<long> want;
        if (told()) want.push_back(24);
        for (const Group& g : kGroups) {
            want.push_back(24);
            if (g.nref + 2 > 4) want.push_back(4L * (g.nref + 2 - 4));
        }
        bool size_told = told();
        for (const Rec& r : recs) {
            const long nw = static_cast<long>(r.v.size());
            if (nw > 4 && !size_told) {
                want.push_back(24);
                size_told = true;
            }
            want.push_back(24);
            for (long left = nw - 4; left > 0; left -= 1024) want.push_back(4 * std::min(left, 1024L));
        }
        want.push_back(24);
        const std::string bytes = testsupport::read_file(dir / file());
        std::vector<long> got;
        for (std::size_t at = 0; at + 4 <= bytes.size();) {
            std::int32_t head = 0, tail = -1;
            std::memcpy(&head, bytes.data() + at, 4);
            ASSERT_GE(head, 0);
            ASSERT_LE(at + 8 + static_cast<std::size_t>(head), bytes.size());
            std::memcpy(&tail, bytes.data() + at + 4 + head, 4);
            ASSERT_EQ(head, tail) << "record " << got.size();
            got.push_back(head);
            at += 8 + static_cast<std::size_t>(head);
        }
        EXPECT_EQ(got, want);
    }

    // An independent reader of the layout.
    // A formatted file carries no definition of a name that the toolkit
    // knows already (W1MOTION).
    std::string expect;
    int ndef = 0;
    for (const Group& g : kGroups) {
        if (zvf() && std::string(g.name) == "W1MOTION") continue;
        ++ndef;
        const int n = std::max(g.nref + 2, 4);
        std::ostringstream s;
        s << "DEF " << plat::pad(g.name, 8) << ' ' << -n << ' ' << g.nref;
        for (int k = 0; k < n - 2; ++k) s << ' ' << (k < std::max(g.nref, 1) ? g.sizes[static_cast<std::size_t>(k)] : 0);
        expect += s.str() + "\n";
    }
    for (const Rec& want : recs) expect += bits_line(want.name, want.v) + "\n";
    // One record size, put first by the writer or by the toolkit.
    expect += "END " + std::to_string(ndef) + (zvf() ? " 0" : " 1") + "\n";
    std::string got = run_fortran(dir, fortran_reader(zvf(), file()));
    ASSERT_EQ(got.rfind("<failed>", 0), std::string::npos) << got;
    EXPECT_EQ(got, expect);

    // Copied into a scratch direct-access file, as the import reads it.
    ASSERT_EQ(fio::open(spec(24, "OLD")), 0);
    std::string st = "SCRATCH";
    OPEN73(1, " ", " ", "ZVN", st);
    ASSERT_EQ(plat::trim(st), "EMPTY") << printed();
    int md = 1;
    in = 24;
    DRES73(in, kind(), md, "PERKAM", 0, ierr);
    ASSERT_EQ(ierr, 0);
    MRES73(0, ierr);
    ASSERT_EQ(ierr, 7301) << printed();
    DRES73(md, "PERKAM", md, "PERKAM", 0, ierr);
    ASSERT_EQ(ierr, 0) << printed();
    for (const Group& g : kGroups) {
        int nrec = 0, nref = 0;
        std::array<int, 3> ext{};
        GNRC73(g.name, nrec, ext, nref, ierr);
        EXPECT_EQ(ierr, 0) << g.name;
        EXPECT_EQ(nref, g.nref) << g.name;
        EXPECT_EQ(nrec, g.sizes[0] * std::max(g.sizes[1], 1) * std::max(g.sizes[2], 1)) << g.name;
    }
    for (const Rec& want : recs) {
        int nw = 0;
        const int nref = std::count_if(want.ref.begin(), want.ref.end(), [](int x) { return x > 0; });
        std::fill(r.begin(), r.end(), -1.0f);
        GRES73(want.name, nw, want.ref, nref, r, 4000, ierr);
        ASSERT_EQ(ierr, 0) << want.name << want.ref[0] << want.ref[1] << want.ref[2] << printed();
        ASSERT_EQ(nw, static_cast<int>(want.v.size()));
        for (int k = 0; k < nw; ++k) ASSERT_EQ(fw(r[static_cast<std::size_t>(k)]), fw(want.v[static_cast<std::size_t>(k)])) << k;
    }
    CLOS73(0, ierr);
    EXPECT_EQ(ierr, 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SequentialDirect, ::testing::Values("UNFORMATTED", "UNFORMATTED+IRECSIZE", "FORMATTED"),
                         [](const auto& info) {
                             std::string n = info.param;
                             std::replace(n.begin(), n.end(), '+', '_');
                             return n;
                         });

}  // namespace

}  // namespace ifile_test
