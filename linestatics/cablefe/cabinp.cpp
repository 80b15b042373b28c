// The input data of one cable-system analysis, written as a labelled printout
// and as a generated keyword input file of the cable solver.
#include <algorithm>
#include <string>
#include <vector>

#include "linestatics/cablefe/cablefe.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"

namespace linestatics::fe {

namespace fio = plat::fio;

namespace {

// A text right-aligned in a field of width n (cut to its first n characters).
std::string ra(std::string_view s, std::size_t n) {
    // The size test comes first because n - s.size() is unsigned: for a name longer than the field
    // it would wrap round to a huge count of blanks. A shorter name is padded, so "nel" in width 6
    // gets three blanks in front.
    if (s.size() >= n) return std::string(s.substr(0, n));
    return std::string(n - s.size(), ' ') + std::string(s);
}

// A name line: "**", then the names in the given field widths, two blanks apart.
void name_line(int unit, std::initializer_list<std::pair<const char*, int>> names) {
    // The two asterisks fill the columns that the data formats skip with their leading 2X, so each
    // name ends where its number ends. With widths 6 and 6 the names end in columns 8 and 16, as
    // the values do under (2(2X,I6)).
    std::string l = "**";
    bool first = true;
    for (const auto& [s, w] : names) {
        // These blanks stand for the 2X between data fields; a change here has to go with the
        // formats of the data lines.
        if (!first) l += "  ";
        l += ra(s, static_cast<std::size_t>(w));
        first = false;
    }
    fio::write(unit, "(A)", l);
}

// Prints one labelled integer. The edit descriptor is pasted into the format, so the caller can
// widen the field; the default I3 has room for values up to 999.
void label(int unit, std::string_view text, int value, std::string_view fmt = "I3") {
    fio::write(unit, std::string("(5X,A,") + std::string(fmt) + ")", text, value);
}
// The type of the value picks between the two overloads. A double converts equally well to int and
// to float, so the call would be ambiguous and not compile: double data has to be cast first.
void label(int unit, std::string_view text, float value) { fio::write(unit, "(5X,A,G10.4)", text, value); }

// A list-directed line of the generated file.
template <class... A> void listed(int unit, A... items) { fio::write(unit, "*", items...); }

// The model with the counts that both outputs show.
struct ModelView {
    // Held by reference, so a view must not outlive the model it was made from, and a change of
    // the model after view_of leaves the counts below out of date.
    const CableModel& M;
    // ncrsmt, nsdnod and ncol have no counterpart in the model and are derived in view_of; nel and
    // nnod are copies.
    int nel = 0, nnod = 0, ncrsmt = 0, nsdnod = 0, ncol = 0;

    // Status code of direction k (1 to 3 for x, y, z) at node n, both counted from 1: node 2,
    // direction 3 reads entry 3 * 1 + 3 = 6. A model without the array counts as having every
    // freedom free, so callers need no test of their own.
    int status(int n, int k) const { return M.IDOFST.allocated() ? M.IDOFST(3 * (n - 1) + k) : 0; }
    // The arguments are node then direction, the reverse of the order in COORD. The narrowing to
    // float costs nothing in print, as G10.4 shows four significant digits.
    float xyz(int n, int k) const { return static_cast<float>(M.COORD(k, n)); }
};

// Gathers the derived counts in one pass, so that the printout and the generated file show the
// same numbers.
ModelView view_of(const CableModel& M) {
    ModelView v{M, M.nel, M.nnod};
    // The number of cross-section types is taken as the highest type number in use: elements of
    // types 1, 3 and 3 give 3. Type 2 is then written too, so ea and CRSDAT need an entry for
    // every number up to the highest. Without elements the count stays 0.
    for (int e = 1; e <= v.nel; ++e) v.ncrsmt = std::max(v.ncrsmt, M.icrsmt(e));
    // A node counts once however many of its freedoms are suppressed: codes 1, 1, 0 add 1 to
    // nsdnod, not 2. Summing the three codes works because each is 0 or 1.
    for (int n = 1; n <= v.nnod; ++n)
        if (v.status(n, 1) + v.status(n, 2) + v.status(n, 3) > 0) ++v.nsdnod;
    // Number of load cases, that is of columns used in ICNTRL, RCNTRL and RINC: one without a
    // bottom, two for every other bottom code. The arrays have two columns by default.
    v.ncol = M.ibot == 0 ? 1 : 2;
    return v;
}

void print_key_parameters(const ModelView& v, int unit) {
    const CableModel& M = v.M;
    fio::write(unit, "(/5X,A/5X,A)", "Key system Parameters :", "----------------------");
    label(unit, "Number of elements .......................: ", v.nel);
    label(unit, "Number of nodes...........................: ", v.nnod);
    label(unit, "Number of cross section types.............: ", v.ncrsmt);
    label(unit, "Number of nodes with supressed dofs ......: ", v.nsdnod);
    label(unit, "Number of springs ........................: ", M.nspri);
    label(unit, "Number of spring types ...................: ", M.nsprit);
    label(unit, "Number of bodies .........................: ", M.nbody);
    label(unit, "Number of body types .....................: ", M.nbtyp);
}

// The T positions in the row formats set the columns under the fixed headings, so headings and
// formats have to be changed together.
void print_elements(const ModelView& v, int unit) {
    const CableModel& M = v.M;
    fio::write(unit, "(/5X,A/5X,A/5X,A/5X,A/)", "Element data :", "------------- ", "Element  Cross section   Element",
               "number   type number     length");
    for (int e = 1; e <= v.nel; ++e) fio::write(unit, "(T7,I3,T17,I3,T31,G10.4)", e, M.icrsmt(e), M.eleng(e));
    fio::write(unit, "(/5X,A/5X,A)", "Cross section material type data :", "---------------------------------- ");
    // Runs over type numbers, not over elements, so a number below the highest that no element
    // uses is listed as well.
    for (int c = 1; c <= v.ncrsmt; ++c) {
        fio::write(unit, "(A)", "");
        label(unit, "Cross section type number.................: ", c, "I5");
        label(unit, "Axial stiffness...........................: ", M.ea(c));
        label(unit, "Weight....................................: ", M.CRSDAT(1, c));
        label(unit, "Buoyancy .................................: ", M.CRSDAT(2, c));
        label(unit, "Drag coefficient,Normal direction.........: ", M.CRSDAT(3, c));
        label(unit, "Drag coefficient,Tangential direction.....: ", M.CRSDAT(4, c));
    }
}

// Takes the model and not the view, since its counts are all stored there. The type tables depend
// on their own counts and are printed even when no spring or body refers to them.
void print_springs_and_bodies(const CableModel& M, int unit) {
    if (M.nspri > 0) {
        fio::write(unit, "(/5X,A/5X,A/5X,A/5X,A/)", "Spring data :", "------------ ", "Dof      Spring      ",
                   "number   type number ");
        // The freedom is printed as its global number, 3(n-1)+k; the generated file splits the
        // same number into node and direction.
        for (int s = 1; s <= M.nspri; ++s) fio::write(unit, "(T7,I3,T15,I3)", M.ISPR(1, s), M.ISPR(2, s));
    }
    for (int t = 1; t <= M.nsprit; ++t) {
        fio::write(unit, "(/5X,A,I3/5X,A/5X,A/5X,A/)", "Data for spring type number :", t, "---------------------------- ",
                   "Spring         Coordinate  ", "Force                      ");
        // The points of a type lie in SPRDAT as n forces followed by n coordinates, from the
        // 1-based position pos. With n = 3 and pos = 7 the forces are entries 7 to 9 and the
        // coordinates 10 to 12, so point i pairs pos + i with pos + n + i.
        const int n = M.ISPRTD(1, t), pos = M.ISPRTD(2, t);
        for (int i = 0; i < n; ++i)
            fio::write(unit, "(T7,G10.4,T21,G10.4)", M.SPRDAT(pos + i), M.SPRDAT(pos + n + i));
    }
    if (M.nbody > 0) {
        fio::write(unit, "(/5X,A/5X,A/5X,A/5X,A/)", "Body data :", "---------- ", "Node     Body      ",
                   "number   type number ");
        for (int b = 1; b <= M.nbody; ++b) fio::write(unit, "(T7,I3,T15,I3)", M.IBODY(1, b), M.IBODY(2, b));
    }
    if (M.nbtyp > 0) {
        fio::write(unit, "(/5X,A/5X,A)", "Body type data :", "---------------- ");
        for (int t = 1; t <= M.nbtyp; ++t) {
            fio::write(unit, "(A)", "");
            label(unit, "Body type number..........................: ", t, "I5");
            label(unit, "Weight....................................: ", M.BTYDAT(1, t));
            label(unit, "Buoyancy .................................: ", M.BTYDAT(2, t));
            label(unit, "Drag coefficient..........................: ", M.BTYDAT(3, t));
        }
    }
}

// Coordinates are printed as the model holds them, z upward from the water surface, so a node 100
// below the surface shows as -100.
void print_nodes(const ModelView& v, int unit) {
    const CableModel& M = v.M;
    fio::write(unit, "(/5X,A/5X,A/5X,A/5X,A/)", "Nodal data, Static initial coordinates :",
               "--------------------------------------- ", "Node      X-coord        Y-coord        Z-coord",
               "number                          ");
    for (int n = 1; n <= v.nnod; ++n)
        fio::write(unit, "(T7,I3,T15,G10.4,T30,G10.4,T45,G10.4)", n, v.xyz(n, 1), v.xyz(n, 2), v.xyz(n, 3));
    fio::write(unit, "(/5X,A/5X,A/5X,A/5X,A/)", "Status code for degrees of freedom :",
               "----------------------------------- ", "Node      X-dof          Y-dof          Z-dof  ",
               "number                          ");
    for (int n = 1; n <= v.nnod; ++n)
        fio::write(unit, "(T7,I3,T15,I3,T30,I3,T45,I3)", n, v.status(n, 1), v.status(n, 2), v.status(n, 3));
    fio::write(unit, "(/5X,A/5X,A/5X,A/5X,A/)", "Element/node correspodense :", "--------------------------- ",
               "Element   Node,          Node, ", "number    end 1          end 2  ");
    for (int e = 1; e <= v.nel; ++e) fio::write(unit, "(T7,I3,T15,I3,T30,I3)", e, M.INODE(1, e), M.INODE(2, e));
}

void print_bottom_and_loads(const CableModel& M, int unit) {
    if (M.ibot > 0) {
        fio::write(unit, "(A)", "");
        label(unit, "Code for bottom contact...................: ", M.ibot);
        // The names follow the order of BOTDAT, and the loop pairs them by index: k = 3 puts the
        // x-component of the normal beside BOTDAT[3]. BOTDAT is a std::array and counts from 0,
        // unlike the 1-based model arrays.
        const char* names[9] = {"X-coord of arbitrary bottom point.........: ", "Y-coord of arbitrary bottom point.........: ",
                                "Z-coord of arbitrary bottom point.........: ", "X-component of bottom normal vector.......: ",
                                "Y-component of bottom normal vector.......: ", "Z-component of bottom normal vector.......: ",
                                "Normal bottom spring stiffness............: ", "Normal load reduction factor .............: ",
                                "Clutch distance for bottom stiffness......: "};
        for (int k = 0; k < 9; ++k) label(unit, names[k], M.BOTDAT[static_cast<std::size_t>(k)]);
    }
    // A single current level is printed as two labelled velocities without its z-coordinate; two
    // or more make a table with the level of each. The middle branch takes zero and negative
    // counts.
    if (M.ncur == 1) {
        fio::write(unit, "(A/A/5X,A/5X,A)", "", "", "Current data", "------------");
        label(unit, "Current velocity in x-direction ..........: ", M.cuxvel(1));
        label(unit, "Current velocity in y-direction ..........: ", M.cuyvel(1));
    } else if (M.ncur < 1) {
        fio::write(unit, "(5X,A)", "No current profile specified ");
    } else {
        fio::write(unit, "(A/A/5X,A/5X,A/5X,A/5X,A/)", "", "", "Current data", "------------",
                   "    X-velocity          Y-velocity          Level", "                                  (z-coordinate)");
        for (int i = 1; i <= M.ncur; ++i)
            fio::write(unit, "(5X,F14.4,5X,F14.4,5X,F14.4,/)", M.cuxvel(i), M.cuyvel(i), M.curlev(i));
    }
    if (M.nforc > 0) {
        fio::write(unit, "(/5X,A/5X,A/5X,A/5X,A/)", "Specified forces :", "----------------- ", "Dof      Force   ",
                   "number          ");
        // As with the springs, the loaded freedom appears under its global number.
        for (int i = 1; i <= M.nforc; ++i) fio::write(unit, "(T7,I3,T15,G10.4)", M.IFORC(i), M.FORCE(i));
    }
}

void print_analysis_parameters(const ModelView& v, int unit) {
    const CableModel& M = v.M;
    const int ncol = v.ncol;
    fio::write(unit, "(/5X,A/5X,A/5X,A/)", std::string(41, '-'), "---         Analysis parameters      ----",
               std::string(41, '-'));
    fio::write(unit, "(/5X,A/5X,A)", "Iteration parameters :", "---------------------- ");
    label(unit, "Relative accuracy, element calculations...: ", M.RELTOL);
    label(unit, "Norm type.................................: ", M.inorm);
    label(unit, "Norm code (Displacement/Force)............: ", M.icon, "I5");
    label(unit, "Norm limit ...............................: ", M.tolnor);
    label(unit, "Print flag for Global iteration...........: ", M.IPRINT);
    fio::write(unit, "(/5X,A/5X,A)", "Iteration convergense control parameters :",
               "------------------------------------------ ");
    // Each pass prints one column of ICNTRL and RCNTRL, a load case of its own. The case number is
    // shown when there are two, where it is needed to tell the blocks apart.
    for (int lc = 1; lc <= ncol; ++lc) {
        fio::write(unit, "(A)", "");
        if (ncol == 2) label(unit, "Load case number : ", lc);
        label(unit, "Code for convergence control..............: ", M.ICNTRL(2, lc));
        // This code is an integer kept in a float array. Rounding to the nearest integer, not
        // truncating, keeps a value such as 1.9999999 from turning into 1, and the int result
        // selects the integer overload of label.
        label(unit, "Reduction code parameter..................: ", plat::fm::nint(M.RCNTRL(3, lc)));
        label(unit, "Constant scaling factor...................: ", M.RCNTRL(1, lc));
        label(unit, "Initial variable scaling factor...........: ", M.RCNTRL(2, lc));
        label(unit, "Reduction parameter.......................: ", M.RCNTRL(4, lc));
        label(unit, "Artificial spring stiffness...............: ", M.RCNTRL(5, lc));
    }
    fio::write(unit, "(/5X,A/5X,A)", "Incrementation parameters :", "--------------------------- ");
    for (int lc = 1; lc <= ncol; ++lc) {
        fio::write(unit, "(A)", "");
        if (ncol == 2) label(unit, "Load case number : ", lc);
        // The rows are printed in reading order, not in storage order: RINC holds basis increment,
        // tolerance, minimum and maximum, hence the indices 1, 3, 4, 2. ICNTRL likewise has the
        // iteration limit first and the incrementation code third.
        label(unit, "Code for Incrementation ..................: ", M.ICNTRL(3, lc));
        label(unit, "Maximun number of iterations..............: ", M.ICNTRL(1, lc));
        label(unit, "Basis increment...........................: ", M.RINC(1, lc));
        label(unit, "Minimum increment.........................: ", M.RINC(3, lc));
        label(unit, "Maximum increment.........................: ", M.RINC(4, lc));
        label(unit, "Tolerance during incrementation...........: ", M.RINC(2, lc));
    }
}

// The labelled printout of the model and the analysis parameters.
void print_model(const ModelView& v, int unit) {
    print_key_parameters(v, unit);
    print_elements(v, unit);
    print_springs_and_bodies(v.M, unit);
    print_nodes(v, unit);
    print_bottom_and_loads(v.M, unit);
    print_analysis_parameters(v, unit);
}

// Key data, elements, cross sections and the line system of the generated file.
void write_elements(const ModelView& v, int nlin, int nlino, std::span<const int> line_nodes,
                    std::span<const int> line_elements, int unit) {
    const CableModel& M = v.M;
    listed(unit, "Generated input file");
    listed(unit, "KEY DATA");
    name_line(unit, {{"nel", 6}, {"nnod", 6}});
    // The 2X,I6 pairs match the names of width 6 above; the G10.4 fields further down match those
    // of width 10.
    fio::write(unit, "(2(2X,I6))", v.nel, v.nnod);
    listed(unit, "ELEMENT AND CONNECTIVITY DATA");
    name_line(unit, {{"iel", 6}, {"icrsmt", 6}, {"eleng", 10}, {"inod1", 6}, {"inod2", 6}});
    for (int e = 1; e <= v.nel; ++e)
        fio::write(unit, "(2X,I6,2X,I6,2X,G10.4,2X,I6,2X,I6)", e, M.icrsmt(e), M.eleng(e), M.INODE(1, e), M.INODE(2, e));
    listed(unit, "CROSS SECTION DATA");
    listed(unit, "** ncrsmt");
    listed(unit, v.ncrsmt);
    name_line(unit, {{"icrsmt", 6}, {"ea", 10}, {"w", 10}, {"b", 10}, {"cdn", 10}, {"cdt", 10}});
    for (int c = 1; c <= v.ncrsmt; ++c)
        fio::write(unit, "(2X,I6,5(2X,G10.4))", c, M.ea(c), M.CRSDAT(1, c), M.CRSDAT(2, c), M.CRSDAT(3, c), M.CRSDAT(4, c));
    // Without lines or line nodes the whole section is left out and the two spans are not read, so
    // they may then be empty.
    if (nlin > 0 && nlino > 0) {
        listed(unit, "LINE SYSTEM DEFINITION");
        listed(unit, "** nlin   nlino");
        listed(unit, nlin, nlino);
        name_line(unit, {{"ilin", 6}, {"iel1", 6}, {"iel2", 6}, {"lino1", 6}, {"lino2", 6}});
        for (int l = 1; l <= nlin; ++l) {
            const auto i = static_cast<std::size_t>(2 * (l - 1));
            // The element pair is written before the node pair, the reverse of the order of the
            // parameters.
            fio::write(unit, "(5(2X,I6))", l, line_elements[i], line_elements[i + 1], line_nodes[i], line_nodes[i + 1]);
        }
    }
}

// Springs, spring types, bodies and body types of the generated file.
void write_springs_and_bodies(const CableModel& M, int unit) {
    if (M.nspri > 0) {
        listed(unit, "SPRING DATA");
        listed(unit, "** nspri");
        listed(unit, M.nspri);
        name_line(unit, {{"ispr", 6}, {"inod", 6}, {"idof", 6}, {"isprit", 6}});
        for (int s = 1; s <= M.nspri; ++s) {
            // Splits the global freedom into node and direction. For g = 8, inod = 7 / 3 + 1 = 3
            // and the direction is 8 - 6 = 2. Taking 1 off before the integer division keeps the
            // third freedom with its own node: g = 9 gives node 3, direction 3, not node 4.
            const int g = M.ISPR(1, s), inod = (g - 1) / 3 + 1;
            fio::write(unit, "(4(2X,I6))", s, inod, g - 3 * (inod - 1), M.ISPR(2, s));
        }
    }
    if (M.nsprit > 0) {
        listed(unit, "SPRING TYPE DATA");
        listed(unit, "** nsprit");
        listed(unit, M.nsprit);
        listed(unit, "** Spring : ityp nsp / force(i),/co(i) i=1,nsp ");
        for (int t = 1; t <= M.nsprit; ++t) {
            const int n = M.ISPRTD(1, t), pos = M.ISPRTD(2, t);
            // The point count goes ahead of the values, so the length of the two lists that follow
            // is known.
            listed(unit, t, n);
            // The values are collected first because each write makes a record of its own: one
            // write per list keeps all forces of the type together, then all coordinates. Declared
            // inside the loop, the lists start empty for every type.
            fio::List f, c;
            for (int i = 0; i < n; ++i) {
                f.out(M.SPRDAT(pos + i));
                c.out(M.SPRDAT(pos + n + i));
            }
            // Forces go out before coordinates, the order that the name line above announces and
            // that SPRDAT has.
            fio::write(unit, "*", f);
            fio::write(unit, "*", c);
        }
    }
    if (M.nbody > 0) {
        listed(unit, "BODY DATA");
        listed(unit, "** nbody");
        listed(unit, M.nbody);
        name_line(unit, {{"ibody", 6}, {"inod", 6}, {"ibtyp", 6}});
        for (int b = 1; b <= M.nbody; ++b) fio::write(unit, "(3(2X,I6))", b, M.IBODY(1, b), M.IBODY(2, b));
    }
    if (M.nbtyp > 0) {
        listed(unit, "BODY TYPE DATA");
        listed(unit, "** nbtyp");
        listed(unit, M.nbtyp);
        name_line(unit, {{"ibtyp", 6}, {"w", 10}, {"b", 10}, {"cd", 10}});
        for (int t = 1; t <= M.nbtyp; ++t)
            fio::write(unit, "(2X,I6,3(2X,G10.4))", t, M.BTYDAT(1, t), M.BTYDAT(2, t), M.BTYDAT(3, t));
    }
}

// Initial coordinates, boundary conditions, forces, current and bottom of
// the generated file.
void write_conditions(const ModelView& v, int unit) {
    const CableModel& M = v.M;
    listed(unit, "INITIAL COORDINATES");
    name_line(unit, {{"inod", 6}, {" x-coord ", 10}, {" y-coord ", 10}, {" z-coord ", 10}});
    for (int n = 1; n <= v.nnod; ++n) fio::write(unit, "(2X,I6,3(2X,G10.4))", n, v.xyz(n, 1), v.xyz(n, 2), v.xyz(n, 3));
    listed(unit, "BOUNDARY CONDITIONS");
    listed(unit, "** nsdnod");
    listed(unit, v.nsdnod);
    name_line(unit, {{"inod", 6}, {"idof1", 6}, {"idof2", 6}, {"idof3", 6}});
    // The condition has to stay the same as the one that counts nsdnod in view_of; otherwise the
    // number of rows would differ from the count just written. Nodes with all three freedoms free
    // get no row.
    for (int n = 1; n <= v.nnod; ++n)
        if (v.status(n, 1) + v.status(n, 2) + v.status(n, 3) > 0)
            fio::write(unit, "(4(2X,I6))", n, v.status(n, 1), v.status(n, 2), v.status(n, 3));
    if (M.nforc > 0) {
        listed(unit, " SPECIFIED FORCES");
        name_line(unit, {{"** nforc", 6}});
        fio::write(unit, "(2X,I6)", M.nforc);
        name_line(unit, {{"inod", 6}, {"idof", 6}, {"force", 10}});
        for (int i = 1; i <= M.nforc; ++i) {
            // The same split as for the springs: g = 4 gives node 3 / 3 + 1 = 2 and direction 4 -
            // 3 = 1.
            const int g = M.IFORC(i), inod = (g - 1) / 3 + 1;
            fio::write(unit, "(2X,I6,2X,I6,2X,G10.4)", inod, g - 3 * (inod - 1), M.FORCE(i));
        }
    }
    // One table serves any number of levels here, so a single level is written with its
    // z-coordinate, which the printout leaves out.
    if (M.ncur > 0) {
        listed(unit, "   CURRENT DATA");
        listed(unit, "** ncur");
        listed(unit, M.ncur);
        name_line(unit, {{"cuxvel", 10}, {"cuyvel", 10}, {"curlev", 10}});
        for (int i = 1; i <= M.ncur; ++i)
            fio::write(unit, "(3(2X,G10.4))", M.cuxvel(i), M.cuyvel(i), M.curlev(i));
    }
    if (M.ibot > 0) {
        listed(unit, " BOTTOM DATA");
        listed(unit, "** ibot");
        listed(unit, M.ibot);
        name_line(unit, {{"xb", 10}, {"yb", 10}, {"zb", 10}, {"an", 10}, {"bn", 10}, {"cn", 10}});
        // The point on the bottom plane and its normal make the first row, the stiffness and the
        // reduction factor the second. The ninth value of BOTDAT appears in the printout alone.
        fio::write(unit, "(6(2X,G10.4))", M.BOTDAT[0], M.BOTDAT[1], M.BOTDAT[2], M.BOTDAT[3], M.BOTDAT[4], M.BOTDAT[5]);
        name_line(unit, {{"bostif", 10}, {"redfac", 10}});
        fio::write(unit, "(2(2X,G10.4))", M.BOTDAT[6], M.BOTDAT[7]);
    }
}

// Accuracy, norm, iteration and incrementation parameters of the generated
// file, and its end.
void write_solution_parameters(const ModelView& v, int unit) {
    const CableModel& M = v.M;
    listed(unit, "SOLUTION ACCURACY");
    listed(unit, "** tolnor");
    listed(unit, M.tolnor);
    listed(unit, "NORM DEFINITION");
    name_line(unit, {{"inorm", 6}, {"icon", 6}});
    fio::write(unit, "(2(2X,I6))", M.inorm, M.icon);
    listed(unit, "ITERATION CONTROL PARAMETERS");
    name_line(unit, {{"idiag", 6}, {"ipred", 6}, {"cofac", 10}, {"vafac", 10}, {"pred", 10}, {"astif", 10}});
    // One row per load case, in order and without a case number, so the position of the row tells
    // which case it belongs to. The columns follow the name line, not the storage: ipred comes
    // from RCNTRL row 3, ahead of rows 1, 2, 4 and 5.
    for (int lc = 1; lc <= v.ncol; ++lc)
        fio::write(unit, "(2X,I6,2X,I6,4(2X,G10.4))", M.ICNTRL(2, lc), plat::fm::nint(M.RCNTRL(3, lc)), M.RCNTRL(1, lc),
                   M.RCNTRL(2, lc), M.RCNTRL(4, lc), M.RCNTRL(5, lc));
    listed(unit, "INCREMENTATION PARAMETERS");
    name_line(unit, {{"incmet", 6}, {"maxit", 6}, {"ds", 10}, {"dsmin", 10}, {"dsmax", 10}, {"tolinc ", 10}});
    // Again one row per case, with the tolerance moved from row 2 of RINC to the last column.
    for (int lc = 1; lc <= v.ncol; ++lc)
        fio::write(unit, "(2X,I6,2X,I6,4(2X,G10.4))", M.ICNTRL(3, lc), M.ICNTRL(1, lc), M.RINC(1, lc), M.RINC(3, lc),
                   M.RINC(4, lc), M.RINC(2, lc));
    listed(unit, "ANALYSE");
    listed(unit, "END");
}

}  // namespace

// Writes the printout, the generated file or both, one after the other, to the same unit. Each
// flag acts on the value 1 alone; with neither set nothing is written. The model is only read.
void CABINP(const CableModel& M, int nlin, int nlino, std::span<const int> line_nodes,
            std::span<const int> line_elements, int printout, int generated, int unit) {
    const ModelView v = view_of(M);
    if (printout == 1) print_model(v, unit);
    if (generated != 1) return;
    // The ruled title separates the two outputs, so it is written when a printout stands before
    // the generated file. Alone, the generated file starts directly with its own first line.
    if (printout == 1)
        fio::write(unit, "(/5X,A/5X,A/5X,A/)", std::string(46, '-'), "---  Input file for cable system analysis ----",
                   std::string(46, '-'));
    // The four calls write one continuous file, so their order is the order of its sections.
    // write_solution_parameters has to come last, as it ends with the END line.
    write_elements(v, nlin, nlino, line_nodes, line_elements, unit);
    write_springs_and_bodies(M, unit);
    write_conditions(v, unit);
    write_solution_parameters(v, unit);
}

}  // namespace linestatics::fe
