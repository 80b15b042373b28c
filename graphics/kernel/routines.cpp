// The table of routine numbers and names of the graphics library (constant
// data; numbers missing from it stay reserved).
#include "graphics/kernel/kstate.hpp"

#include <algorithm>
#include <utility>

namespace graphics {
namespace {

// Maps a routine number of the library to its name, for example 17 to DRAK. The pairs sit in one
// constant table, so lookups share no changing state and need no set-up call beforehand. The
// lookup walks the table from the front, compares each number with the one asked for and returns
// the name of the first match. A number without an entry gives six blanks in place of an error, so
// the caller gets text to print in either case.
struct RoutineName {
    // The search key, compared for equality. It is not the position in the table: the numbers have
    // gaps, for example 47 is followed by 50, so the table cannot be indexed by it.
    int number;
    // A view of a string literal, which lives as long as the program, so copies of the view stay
    // valid. The name is held without padding: LINE has length 4, MARKER has length 6.
    std::string_view name;
};

// The entries stand in ascending order, which makes a gap easy to find, but the search does not
// rely on it. A number must occur once, because the first match wins and a second entry with the
// same number would not be reached. The array takes its length from the list, so an entry can be
// added without changing a count. Names have at most six characters, the width of the blank text
// for an unknown number.
constexpr RoutineName k_routines[] = {
    {1, "NITDEV"}, {2, "RLSDEV"}, {3, "SELDEV"}, {4, "CLRDEV"}, {5, "INQDRV"}, {6, "NITBUF"},
    {7, "RLSBUF"}, {8, "SELBUF"}, {9, "ALOBUF"}, {10, "NITLIB"}, {11, "RLSLIB"}, {12, "SELLIB"},
    {13, "CLRLIB"}, {14, "NITOPT"}, {15, "UPDAT"}, {16, "DEFER"}, {17, "DRAK"}, {18, "REDRAW"},
    {19, "DEVOPT"}, {20, "WINDW"}, {21, "WINDW3"}, {22, "CLICTL"}, {23, "MODTRN"}, {24, "TRAN"},
    {25, "COMP"}, {26, "IDEN"}, {27, "XLAT"}, {28, "XLAT3"}, {29, "ROTA"}, {30, "SCAL"},
    {31, "SHEA"}, {32, "VANS"}, {33, "ROTAD"}, {34, "SAVTRN"}, {35, "BGNTRN"}, {36, "ENDTRN"},
    {37, "PERS"}, {38, "AXON"}, {39, "SAVMOD"}, {40, "VPORT"}, {41, "VPORT3"}, {42, "VXLAT"},
    {43, "VXLAT3"}, {44, "VTRAN"}, {45, "VTRAN3"}, {46, "VTYPE"}, {47, "VIDEN"}, {50, "MSGLEV"},
    {51, "ERFILE"}, {52, "SETFNU"}, {53, "INQGPV"}, {54, "ERRMSG"}, {60, "BGNPIC"}, {61, "ENDPIC"},
    {62, "PRIPIC"}, {63, "BLIPIC"}, {64, "DELPIC"}, {65, "VISPIC"}, {66, "LPSPIC"}, {67, "SAVPIC"},
    {68, "RESPIC"}, {69, "HGHPIC"}, {80, "INWAIT"}, {81, "REATOL"}, {82, "WRITOL"}, {90, "SOFCHA"},
    {91, "CESCAP"}, {93, "AUTOX"}, {94, "AUTOX3"}, {96, "SOFCIR"}, {97, "CIRAPR"}, {100, "LINI3"},
    {101, "LINIR3"}, {102, "LINI"}, {103, "LINIR"}, {104, "LINE3"}, {105, "LINER3"}, {106, "LINE"},
    {107, "LINER"}, {108, "CIRC3"}, {109, "CIRCR3"}, {110, "CIRC"}, {111, "CIRCR"}, {112, "CIRD3"},
    {113, "CIRDR3"}, {114, "CIRD"}, {115, "CIRDR"}, {120, "TABI3"}, {121, "TABIR3"}, {122, "TABI"},
    {123, "TABIR"}, {124, "TABL3"}, {125, "TABLR3"}, {126, "TABL"}, {127, "TABLR"}, {128, "CURV3"},
    {129, "CURVR3"}, {130, "CURV"}, {131, "CURVR"}, {132, "POLY3"}, {133, "POLYR3"}, {134, "POLY"},
    {135, "POLYR"}, {140, "CHARS"}, {141, "CHARA"}, {142, "CHARI"}, {143, "CHARE"}, {144, "CHARF"},
    {145, "CHARC"}, {146, "MARKER"}, {160, "REFER"}, {161, "INSERT"}, {162, "INSLIB"}, {163, "INSCOL"},
    {166, "RETAIN"}, {167, "BGNBTC"}, {168, "ENDBTC"}, {170, "BACDEV"}, {171, "BACVPT"}, {172, "BACDRW"},
    {180, "LPSCTL"}, {181, "BLICTL"}, {182, "DEPCTL"}, {183, "INTENS"}, {184, "COLOUR"}, {185, "NAME"},
    {186, "BGNNAM"}, {187, "ENDNAM"}, {188, "LINWID"}, {189, "LPSCAL"}, {190, "CSIZES"}, {191, "CSIZEL"},
    {192, "CSHEA"}, {193, "CROTA"}, {194, "CROTAD"}, {195, "CJUST"}, {196, "CFONT"}, {197, "CLANG"},
    {198, "MSIZE"}, {199, "CFPROP"}, {200, "COTIND"}, {201, "COTRGB"}, {202, "COTHLS"}, {203, "COTHSV"},
    {208, "SOFPOL"}, {209, "PATDEF"}, {210, "HTCDEF"}, {211, "PITYP"}, {212, "PISIZ"}, {213, "PIREF"},
    {214, "SOFPIX"}, {215, "PIXARR"}, {216, "PRCIND"}, {218, "HITPOL"}, {219, "NXTHIT"}, {220, "REQTXC"},
    {221, "REQHIT"}, {222, "REQVAL"}, {223, "REQLOC"}, {224, "REQBUT"}, {225, "SMPTXC"}, {226, "SMPHIT"},
    {227, "SMPVAL"}, {228, "SMPLOC"}, {229, "SMPBUT"}, {230, "GETTXC"}, {231, "GETHIT"}, {232, "GETVAL"},
    {233, "GETLOC"}, {234, "GETBUT"}, {235, "HITPOS"}, {236, "ENABLE"}, {237, "DSABLE"}, {238, "AWAIT"},
    {239, "FLUSHE"}, {240, "INPDEV"}, {241, "ECHCTL"}, {242, "ECHTOL"}, {243, "ECHTXC"}, {244, "ECHVP"},
    {245, "READWI"}, {247, "NDCWIN"}, {248, "WINNDC"}, {249, "WINUSR"}, {250, "USRWIN"}, {260, "NITHID"},
    {261, "HIDCTL"}, {262, "INSHID"}, {263, "BFACEV"}, {270, "LPPATT"}, {271, "LPDRAK"}, {272, "LPPARA"},
    {273, "LPOFFS"}, {274, "LPHOTD"}, {275, "LPSET"}, {280, "ELIP"}, {300, "DATDEV"}, {301, "DATDNO"},
    {302, "DATPNO"}, {303, "DATBUF"}, {304, "DATLIB"}, {305, "DATVP"}, {306, "DATWIN"}, {310, "DATATR"},
    {311, "DATCIR"}, {312, "DATCLI"}, {313, "DATCHR"}, {314, "DATCXA"}, {315, "DATCXS"}, {316, "DATCXC"},
    {317, "DATCBX"}, {318, "DATMAR"}, {319, "DATPOS"}, {320, "DATUSR"}, {321, "DATPIX"}, {322, "DATHID"},
    {323, "DATPAR"}, {324, "DATFNU"}, {400, "NITDWI"}, {401, "RLSDWI"}, {402, "CLRDWI"}, {403, "SELDWI"},
    {404, "VISDWI"}, {405, "RDRDWI"}, {406, "POPDWI"}, {407, "MOVDWI"}, {408, "RSZDWI"}, {409, "RPADWI"},
    {410, "INQDWI"}, {411, "DATDWI"}, {412, "INPDWI"}, {600, "DEFPAG"}, {601, "DEFAX"}, {602, "DEFAXI"},
    {603, "SELAX"}, {605, "AXANOT"}, {606, "AXTPOS"}, {608, "AXREXP"}, {609, "PAGSIZ"}, {610, "AXIS"},
    {611, "AXLAB"}, {612, "AXILAB"}, {613, "AXGLAB"}, {614, "AXTIT"}, {615, "AXTIC"}, {616, "AXGTIC"},
    {617, "AXGRD"}, {618, "AXGGRD"}, {619, "AXDLAB"}, {620, "AXMLAB"}, {621, "PLOTAB"}, {622, "PLOSMO"},
    {623, "PLOCUR"}, {624, "PLOMAR"}, {625, "PLOLIN"}, {626, "PLOBAR"}, {627, "HACBAR"}, {628, "AUTIND"},
    {629, "AUTINC"}, {630, "HEADNG"}, {631, "TABLEG"}, {632, "BARLEG"}, {633, "FRAME"}, {634, "LEGBOX"},
    {635, "FILLEG"}, {636, "PFRAME"}, {637, "PLOCSP"}, {638, "LSQFIT"}, {639, "PLOFX"}, {640, "MIMATB"},
    {641, "MIMACV"}, {642, "NICLAB"}, {643, "NIGLAB"}, {644, "NICFMT"}, {645, "NIGFMT"}, {646, "UNDEF"},
    {647, "FILTAB"}, {648, "HACTAB"}, {649, "FATLIN"}, {650, "PLOPAG"}, {651, "PAGPLO"}, {652, "PLOTRN"},
    {653, "BLNKNG"}, {654, "BLGID"}, {655, "BLONOF"}, {656, "BLAREC"}, {657, "BLAPOL"}, {658, "BLACIR"},
    {659, "BLAARC"}, {660, "DEFPIE"}, {661, "PIESEG"}, {662, "FILREC"}, {663, "BLAFRM"}, {664, "BLDEL"},
    {665, "PIEDEF"}, {666, "PIESET"}, {667, "HACSEG"}, {668, "FILSEG"}, {669, "DATSEG"}, {670, "DEFAXA"},
    {671, "DEFAXX"}, {672, "AXALAB"}, {673, "AXXLAB"}, {674, "PLBAR"}, {675, "PLHIS"}, {676, "PLOREC"},
    {677, "PLOSTP"}, {678, "BARGRP"}, {679, "HACDEN"}, {680, "FLBAR"}, {681, "FLHIS"}, {682, "FILBAR"},
    {683, "BAR3D"}, {684, "BARSET"}, {685, "HIGSET"}, {686, "CLPPLO"}, {687, "HIGDAT"}, {688, "PLOBAK"},
    {689, "HACREP"}, {690, "TABCHA"}, {691, "SMOCHA"}, {692, "HISCHA"}, {693, "PIECHA"}, {694, "PLARRW"},
    {695, "PLTEXT"}, {696, "DATBLA"}, {699, "MMLENG"}, {700, "PLOMA3"}, {701, "M3BOX"}, {702, "M3CON"},
    {703, "M3PTS"}, {704, "PLOMAC"}, {705, "PLOMA4"}, {706, "M3TRN"}, {707, "M3DRW"}, {708, "M3LIN"},
    {709, "M3CON4"}, {710, "AXIS3"}, {711, "AXES3"}, {712, "AXGRD3"}, {713, "M3GRID"}, {714, "M3WALL"},
    {715, "M3MRK"}, {720, "VUFOC"}, {721, "VUAXO"}, {722, "VUPER"}, {723, "VUANG"}, {724, "VUAND"},
    {725, "VUSCA"}, {726, "P3DUSR"}, {727, "USRP3D"}, {728, "PTSVIS"}, {730, "PTSMAT"}, {731, "IRRMAT"},
    {740, "PLOCON"}, {741, "SMOCON"}, {742, "PLOPOL"}, {743, "PLODCN"}, {744, "SMODCN"}, {745, "LEGTXT"},
    {746, "LEGCOL"}, {747, "POLCON"}, {748, "POLDCN"}, {750, "SETOPT"}, {751, "SRFSET"}, {752, "CONSET"},
    {759, "PLOSUP"}, {760, "PLOPOC"}, {761, "PLOPO4"}, {762, "PLOPOD"}, {770, "PLOMAD"}, {771, "M3BOXD"},
    {772, "M3COND"}, {773, "M3DRWD"}, {774, "M3GRDD"}, {775, "M3LIND"}, {776, "M3SPLD"}, {777, "M3WALD"},
    {778, "M3MRKD"}, {790, "P3TEXT"},
};

}  // namespace

// Takes any int, zero and negative numbers included, since the argument is compared and not used
// as an index. The caller does not own or free the result, and must go by its size, as short names
// come back unpadded.
std::string_view routine_name(int number) {
    // The scan is linear: the cost grows with the position of the entry, and a missing number is
    // known to be missing only after the last one.
    const auto* it = std::find_if(std::begin(k_routines), std::end(k_routines),
                                  [number](const RoutineName& r) { return r.number == number; });
    // The end test must come before the dereference, since the end pointer refers to no entry.
    // Number 48, in the gap between 47 and 50, reaches the end and gives the blanks.
    return it == std::end(k_routines) ? std::string_view("      ") : it->name;
}

}  // namespace graphics
