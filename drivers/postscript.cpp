// The PostScript/EPSF driver: entry and control requests, output writers,
// document structure and prolog, paths, attributes, text, fills, pixel images,
// markers and arcs.
#include "drivers/postscript.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "drivers/textbuf.hpp"
#include "graphics/kernel/pltinf.hpp"
#include "platform/run.hpp"
#include "platform/fmath.hpp"

namespace drivers {

namespace {

// Turns device-independent drawing orders into a PostScript program whose pages are strings of
// calls to short procedures that the prolog defines. PSCDRV passes drawing orders to PSCORD and
// control requests to PSCCTL, and both work on the one shared state S. Line points gather in XPT
// and YPT until PSCPLY writes them, so code that writes anything else first calls PSCBRK to finish
// the open line, arc or pixel rows. Requested attributes (REQ) are kept apart from those last
// written (OUT), and PSCATT brings the file up to date. PSCOPN has to run first, because it sets
// the geometry and mode that the prolog depends on; page order 255 writes the trailer.
PsdstaArea& S = PSDSTA;

// The row is the colour index, 0 to 15. PSCOPN loads the values as they are in colour mode, or
// folded into one weighted grey value per index.
constexpr int kDefRGB[16][3] = {{255, 255, 255}, {0, 0, 0},       {255, 0, 0},    {0, 255, 0},
                                {0, 0, 255},     {0, 255, 255},   {255, 0, 255},  {255, 255, 0},
                                {219, 147, 112}, {35, 107, 142},  {255, 127, 0},  {219, 112, 219},
                                {204, 127, 50},  {204, 50, 50},   {142, 35, 107}, {165, 42, 42}};

// ---------------------------------------------------------------- fonts

struct FontDef {
    // Entries 0 to 17 end in a blank so that the font number can follow as the next operand.
    // Entries 7, 15 and 16 give only the new name, since PSCCHA adds the number of the base font.
    // Entries 18 and 19 are bare names for findfont.
    const char* text;   // definition text
    float m;            // glyph size to font size
    float k;            // extra spacing scale
};
// The index is the font number of the text orders. PSCCHA relies on this order: it treats 7, 15
// and 16 as variants of 4, 11 and 12, and 18 and 19 as fonts with their own encoding.
constexpr FontDef kFonts[20] = {
    {"/Courier /GfA ", 1.71526f, 0.87f},
    {"/Helvetica /GfB ", 1.37174f, 0.80f},
    {"/Times-Roman /GfC ", 1.51057f, 0.72f},
    {"/Times-Italic /GfD ", 1.51515f, 0.72f},
    {"/Helvetica-Bold /GfE ", 1.37174f, 0.80f},
    {"/Bookman-Light /GfF ", 1.46843f, 0.89f},
    {"/Times-Bold /GfG ", 1.46843f, 0.72f},
    {"/GfH ", 1.37174f, 0.80f},
    {"/AvantGarde-Book /GfI ", 1.35318f, 0.80f},
    {"/NewCenturySchlbk-Roman /GfJ ", 1.38504f, 0.80f},
    {"/Palatino-Roman /GfK ", 1.44092f, 0.72f},
    {"/Bookman-Demi /GfL ", 1.46843f, 0.94f},
    {"/AvantGarde-Demi /GfM ", 1.35318f, 0.80f},
    {"/NewCenturySchlbk-Bold /GfN ", 1.38504f, 0.81f},
    {"/Palatino-Bold /GfO ", 1.46413f, 0.72f},
    {"/GfP ", 1.46843f, 0.94f},
    {"/GfQ ", 1.35318f, 0.80f},
    {"/ZapfChancery-MediumItalic /GfR ", 1.70358f, 0.63f},
    {"/Symbol", 1.48588f, 0.71f},
    {"/ZapfDingbats", 1.33511f, 1.15f},
};

// National replacements (octal codes) of the characters 35 36 64 91 92 93 94
// 96 123 124 125 126 for the character sets 2-11; 0 keeps the character.
constexpr int kNatPos[12] = {35, 36, 64, 91, 92, 93, 94, 96, 123, 124, 125, 126};
// The row is the character set less 2 and the column matches kNatPos. For example, set 3 and
// character 91 lead to row 1, column 3, which is octal 0304, the A with dieresis of ISO Latin-1.
constexpr int kNat[10][12] = {
    {0, 0, 0, 0306, 0330, 0305, 0, 0, 0346, 0370, 0345, 0257},
    {0, 0244, 0, 0304, 0326, 0305, 0, 0, 0344, 0366, 0345, 0257},
    {0, 0, 0247, 0304, 0326, 0334, 0, 0, 0344, 0366, 0374, 0337},
    {0243, 0, 0340, 0260, 0347, 0247, 0, 0, 0351, 0371, 0350, 0250},
    {0243, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0257},
    {0243, 0, 0247, 0260, 0347, 0351, 0, 0371, 0340, 0362, 0350, 0354},
    {0243, 0, 0247, 0241, 0321, 0277, 0, 0, 0260, 0361, 0347, 0},
    {0, 0, 0247, 0303, 0307, 0325, 0, 0, 0343, 0347, 0365, 0260},
    {0247, 0, 0, 0306, 0330, 0305, 0, 0, 0346, 0370, 0345, 0},
    {0, 0244, 0311, 0304, 0326, 0305, 0334, 0351, 0344, 0366, 0345, 0374},
};

// ---------------------------------------------------------------- helpers

float round_tenth(float v) { return static_cast<float>(to_int(10.0f * v + 0.5f)) * 0.1f; }

// Grows the bounding box, held in plot units without margins; PSCPAG turns it into points for the
// trailer.
void widen_box(float x, float y)
{
    // An infinite bound would stay for the rest of the file and could not be converted to an
    // integer in the trailer.
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    if (x < S.BBXMIN) S.BBXMIN = x;
    if (x > S.BBXMAX) S.BBXMAX = x;
    if (y < S.BBYMIN) S.BBYMIN = y;
    if (y > S.BBYMAX) S.BBYMAX = y;
}

// Holds d to 0..9, so exactly one character is written. Unlike PSCINT it adds no blank, so the
// caller has to supply the separator.
void write_digit(int d)
{
    PSCCHR('0' + (d < 0 ? 0 : (d > 9 ? 9 : d)));
}

// Gives the direction in degrees from 0 up to 359.995. atan2 returns -180 to 180, so dy = -1 with
// dx = 0 gives -90 and becomes 270; values just under a full turn become 0.
float degrees_of(float dy, float dx)
{
    float a = std::atan2(dy, dx) * 180.0f / plat::fm::pi_f;
    if (a < 0.0f) a += 360.0f;
    if (a > 359.995f) a = 0.0f;
    return a;
}

// ---------------------------------------------------------------- prolog

constexpr const char* kLatinAscii =
    "ISO-Latin-1 32[/space/exclam/quotedbl/numbersign/dollar/percent/ampersand/quoteright^"
    "/parenleft/parenright/asterisk/plus/comma/hyphen/period/slash/zero/one/two/three/four^"
    "/five/six/seven/eight/nine/colon/semicolon/less/equal/greater/question/at/A/B/C/D/E/F/G^"
    "/H/I/J/K/L/M/N/O/P/Q/R/S/T/U/V/W/X/Y/Z/bracketleft/backslash/bracketright/asciicircum^"
    "/underscore/quoteleft/a/b/c/d/e/f/g/h/i/j/k/l/m/n/o/p/q/r/s/t/u/v/w/x/y/z/braceleft/bar^"
    "/braceright/asciitilde]putinterval^"
    "ISO-Latin-1 128[/dotlessi/dieresis/ring/grave/acute/circumflex/tilde/macron/breve^"
    "/dotaccent/cedilla]putinterval^"
    "ISO-Latin-1 160[/space/exclamdown/cent/sterling/currency/yen/brokenbar/section/dieresis^"
    "/copyright/ordfeminine/guillemotleft/logicalnot/hyphen/registered/macron/degree^"
    "/plusminus/twosuperior/threesuperior/acute/mu/paragraph/bullet/cedilla/onesuperior^"
    "/ordmasculine/guillemotright/onequarter/onehalf/threequarters/questiondown/Agrave^"
    "/Aacute/Acircumflex/Atilde/Adieresis/Aring/AE/Ccedilla/Egrave/Eacute/Ecircumflex^"
    "/Edieresis/Igrave/Iacute/Icircumflex/Idieresis/Eth/Ntilde/Ograve/Oacute/Ocircumflex^"
    "/Otilde/Odieresis/multiply/Oslash/Ugrave/Uacute/Ucircumflex/Udieresis/Yacute/Thorn^"
    "/germandbls/agrave/aacute/acircumflex/atilde/adieresis/aring/ae/ccedilla/egrave^"
    "/eacute/ecircumflex/edieresis/igrave/iacute/icircumflex/idieresis/eth/ntilde/ograve^"
    "/oacute/ocircumflex/otilde/odieresis/divide/oslash/ugrave/uacute/ucircumflex^"
    "/udieresis/yacute/thorn/ydieresis]putinterval^";

// Cfont copies a font without its FID entry and gives it the ISO-Latin-1 vector; MfO makes an
// outlined copy (PaintType 2) of a font that Cfont has already stored. NxtP saves the end of a
// text in the rotated coordinates of that text. This is why Gtx2 and Gax2 first rotate by the old
// angle, then move to the saved point, and only then rotate by the change in angle.
constexpr const char* kFontProcs =
    "/Fdict 20 dict def/FdB{Fdict begin}def Fdict/Gfont 20 array put^"
    "/Sfont{FdB Gfont exch get findfont exch makefont setfont end}def^"
    "/Cfont{/Fn exch def/Nn exch def findfont dup length dict begin^"
    "{1 index/FID ne{def}{pop pop}ifelse}forall/Encoding ISO-Latin-1 def/FontName Nn def^"
    "currentdict end Nn exch definefont pop FdB Gfont Fn Nn put end}def^"
    "/MfO{FdB Gfont exch get end findfont/Fb exch def/Fn exch def/Nn exch def^"
    "Fb length 1 add Fb/UniqueID known not{1 add}if dict begin^"
    "Fb{1 index/FID ne{def}{pop pop}ifelse}forall/FontName Nn def/PaintType 2 def^"
    "/StrokeWidth 50 def/UniqueID Fb/UniqueID known{Fb/UniqueID get 1 add}{1}ifelse def^"
    "currentdict end Nn exch definefont pop FdB Gfont Fn Nn put end}def^"
    "/NxtP{currentpoint/ynxt exch def/xnxt exch def grestore}def^"
    "/GtX{moveto gsave rotate show NxtP}def^"
    "/GaX{moveto gsave rotate 0 exch ashow NxtP}def^"
    "/Gtx2{gsave rotate xnxt ynxt moveto rotate show NxtP}def^"
    "/Gax2{gsave rotate xnxt ynxt moveto rotate 0 exch ashow NxtP}def^"
    "/GtxJ{moveto/XjF exch def gsave rotate dup stringwidth pop XjF mul neg 0 rmoveto^"
    "show grestore}def^"
    "/GaxJ{moveto/XjF exch def/XoF exch def gsave rotate dup stringwidth pop XoF add^"
    "XjF mul neg 0 rmoveto 0 exch ashow grestore}def^";

constexpr const char* kLineProcsA = "/SlW{setlinewidth}def/SlC{setlinecap}def/SmL{setmiterlimit}def^";
// Ldef takes the pattern number and a size and reads the current line width when it runs, so a
// later width change does not alter the dashes. With width 1.5, "3 30 Ldef" sets the dash array
// [1.5 28.5]: a mark as long as the line is wide, and a gap that fills up the size.
constexpr const char* kLineProcsB =
    "/SlJ{setlinejoin}def/Lt1{[] 0 setdash}def^"
    "/Ldef{/siz exch def/wid currentlinewidth def^"
    "dup 3 eq{[wid siz wid sub 0 max]}{dup 4 eq{[siz]}{dup 5 eq{[siz siz wid sub .5 mul^"
    "0 max dup wid exch]}{dup 7 eq{[siz siz wid 2 mul sub 3 div 0 max dup wid exch dup wid^"
    "exch]}{dup 8 eq{[siz .5 mul siz .25 mul siz .5 mul siz .75 mul]}{[siz 1.5 mul^"
    "siz .5 mul]}ifelse}ifelse}ifelse}ifelse}ifelse exch pop 0 setdash}def^";

constexpr const char* kPathProcs =
    "/DrS{newpath moveto}def/DrV{{rlineto}repeat 1 eq{stroke}if}def^"
    "/DrP{{rlineto}repeat 1 eq{closepath eofill}if}def^"
    "/DrR{rmoveto{rlineto}repeat 1 eq{stroke}if}def^"
    "/Dr2{{rmoveto 0 0 rlineto}repeat stroke}def/DrE{stroke}def^"
    "/GcA{1 eq{newpath}if 0 eq{arc}{arcn}ifelse}def^"
    "/Mark{gsave translate 2 div dup scale[]0 setdash .2 setlinewidth newpath^"
    "dup 8 gt{pop 8}if dup 0 lt{pop 8}if^"
    "[{1 setlinecap 2 setlinewidth 0 0 moveto 0 0 lineto}^"
    "{0 2 moveto -2 -2 lineto 2 -2 lineto closepath}^"
    "{0 -2 moveto 2 2 lineto -2 2 lineto closepath}^"
    "{2 0 moveto -2 0 lineto 0 2 moveto 0 -2 lineto}^"
    "{2 -2 moveto -2 2 lineto 2 2 moveto -2 -2 lineto}^"
    "{-2 -2 moveto 2 -2 lineto 2 2 lineto -2 2 lineto closepath}^"
    "{-2 0 moveto 0 -2 lineto 2 0 lineto 0 2 lineto closepath}^"
    "{-1 -2 moveto 1 -2 lineto 2 -1 lineto 2 1 lineto 1 2 lineto -1 2 lineto -2 1 lineto^"
    "-2 -1 lineto closepath}^"
    "{2 -2 moveto -2 2 lineto 2 2 moveto -2 -2 lineto 2 0 moveto -2 0 lineto 0 2 moveto^"
    "0 -2 lineto}]exch get exec stroke grestore}def^";

// Each entry is eight bytes, one per row of an 8 by 8 tile. The image operator asks for its data
// again until all rows are filled, so a tile repeats upwards. PSCFIL selects entries by position,
// with 24 and 25 kept for colour planes, so the order matters.
constexpr const char* kPpat[26] = {
    "77afddaf77ffddff", "0777777707fffdff", "efd7bb6dbbd7effe", "70afdfaf70777777", "f7f7c1dd1cddc1f7",
    "e3ddbe7f7f7fbedd", "e7dbbd7ee7dbbd7e", "77bbddeeeeddbb77", "e0eeeeee0eeeeeee", "007f7f7f00f7f7f7",
    "eef5fbf7efdfbf5f", "77afdfeff7fbfdfa", "8850225088002200", "f8888888f8000200", "1028449244281001",
    "8f5020508f888888", "08083e22e3223e08", "1c22418080804122", "1824428118244281", "8844221111224488",
    "1f111111f1111111", "ff808080ff080808", "110a0408102040a0", "8850201008040205", "0000000000000000",
    "ffffffffffffffff"};

// Writes the procedures that all page code calls. The names and operand orders here have to agree
// with the writers further down. The dictionaries are created with fixed sizes, and a Level 1
// interpreter refuses entries beyond them, so added definitions may need a larger dict. COLMOD,
// SHOWPG, the margins and PIXDEV are built into the text and must be set before the call.
void write_prolog()
{
    PSCTXT("save/Dr$Ps exch def/Dr$Sta{Dr$Dict begin}def^");
    PSCTXT("/Dr$Dict 52 dict def Dr$Dict begin/Dr$End{end}def^");
    // Page procedures.
    PSCTXT("/PgSta{/drag save def ");
    // After the move and the turn by -90 degrees, plot x runs down the sheet from YMARG + PLTWID
    // and plot y runs to the right from XMARG. PSCPAG uses the same mapping for the bounding box,
    // so the two have to change together.
    if (S.LANDSC) {
        PSCINT(S.XMARG);
        PSCINT(static_cast<long long>(S.PLTWID) + S.YMARG);
        PSCTXT("translate -90 rotate^");
    } else {
        PSCINT(S.XMARG);
        PSCINT(S.YMARG);
        PSCTXT("translate^");
    }
    // One plot unit is 1/300 inch, and 72 / 300 gives the 0.24 points of the scale. Without
    // showpage the file can be placed in another document.
    PSCTXT(S.SHOWPG ? "0.24 dup scale}def/PgEnd{drag restore showpage}def^" : "0.24 dup scale}def/PgEnd{drag restore}def^");
    // Encoding vector.
    PSCTXT("/ISO-Latin-1 256 array def 0 1 255{ISO-Latin-1 exch/.notdef put}for^");
    PSCTXT(kLatinAscii);
    // Fonts and texts.
    PSCTXT(kFontProcs);
    // Line attributes and colour.
    PSCTXT(kLineProcsA);
    // Just one of RGB and Gv is defined, and PSCATT chooses between them by the same COLMOD flag.
    PSCTXT(S.COLMOD ? "/RGB{setrgbcolor}def^" : "/Gv{setgray}def^");
    PSCTXT(kLineProcsB);
    PSCTXT(kPathProcs);
    // Patterns and pixels.
    PSCTXT("/Pdict 32 dict def/PdB{Pdict begin}def^/ClP{closepath gsave eoclip PdB}def^Pdict begin^");
    PSCTXT("/PxR 300 ");
    // Writes the pixel size as 300 divided by the whole resolution, so the interpreter does the
    // division. PIXDEV = 2 gives 150, and PxR becomes 2 units.
    PSCINT(static_cast<long long>(300.0f / S.PIXDEV + 0.5f));
    PSCTXT("div def^");
    PSCTXT("/Ppat[");
    for (int i = 0; i < 26; ++i) {
        PSCCHR('<');
        PSCTXT(kPpat[i]);
        PSCCHR('>');
        if (i == 2 || i == 6 || i == 10 || i == 14 || i == 18 || i == 22) PSCTXT("^");
    }
    PSCTXT("]def^");
    PSCTXT("/PmX[8 0 0 1 0 0]def/UmX[1 0 0 1 0 0]def/ImX[1 0 0 1 0 0]def/SmX matrix def^");
    // Five pattern slots of 1024 bytes each. In colour, slot ps keeps red at ps, green at ps + 5
    // and blue at ps + 10. The string length is the reason for the limit of 1024 pixels in
    // image_begin and pattern_cells.
    PSCTXT(S.COLMOD ? "/Urp 15 array def 0 1 14{Urp exch 1024 string put}for^"
                    : "/Urp 5 array def 0 1 4{Urp exch 1024 string put}for^");
    PSCTXT("/Upl[0 0 0 0 0]def/rpat 1024 string def/nx 1 def/ix 0 def^");
    // Decodes the colour form of pixel_codes. The three planes share one string, and each has its
    // own repeat counter, so a plane takes its next code only when its current run is used up. The
    // order red, green, blue has to match the loop in pixel_codes.
    if (S.COLMOD) {
        PSCTXT("/gpat 1024 string def/bpat 1024 string def/ncr 1 def/ncg 1 def/ncb 1 def^");
        PSCTXT("/lsr 0 def/lsg 0 def/lsb 0 def/GiM{true 3 colorimage}def^");
        PSCTXT("/Ucd{exch dup 1 gt{1 sub exch}{pop cs ci get/ci ci 1 add def dup 128 gt^");
        PSCTXT("{127 and exch}{exch pop 2 mul dup 128 gt{1 add}if 1 exch}ifelse}ifelse}def^");
        PSCTXT("/UnP{/cs exch def/ci 0 def 0 1 nx 1 sub{/ix exch def^");
        PSCTXT("ncr lsr Ucd/lsr exch def/ncr exch def rpat ix lsr put^");
        PSCTXT("ncg lsg Ucd/lsg exch def/ncg exch def gpat ix lsg put^");
        PSCTXT("ncb lsb Ucd/lsb exch def/ncb exch def bpat ix lsb put}for}def^");
    } else {
        PSCTXT("/lsv 0 def/GiM{image}def^");
        // Decodes the grey form of pixel_codes: a code below 128 is a value, doubled to reach
        // 0..255, and a larger code repeats the last value code - 128 times.
        PSCTXT("/UnP{/ix 0 def{dup 128 lt{2 mul dup 128 gt{1 add}if/lsv exch def^");
        PSCTXT("rpat ix lsv put/ix ix 1 add def}{127 and{rpat ix lsv put/ix ix 1 add def}repeat}^");
        PSCTXT("ifelse}forall}def^");
    }
    PSCTXT("end^");
    // Pattern fills and pixel blocks (in Dr$Dict).
    if (S.COLMOD) {
        // The fill procedures expect ClP to have done the gsave, the clip and the opening of
        // Pdict, and they undo all of it with their closing "end grestore". ClP must therefore be
        // followed by exactly one Fpdf or Fudf.
        PSCTXT("/Fpdf{/ph exch def/pb exch def/pg exch def/pr exch def translate PmX 3 ph put^");
        PSCTXT("8 PxR mul ph PxR mul scale{8 ph 1 PmX{Ppat pr get}{Ppat pg get}{Ppat pb get}^");
        PSCTXT("GiM 1 0 translate}repeat end grestore}def^");
        PSCTXT("/Fudf{/ph exch def/pw exch def/ps exch def translate UmX 0 pw put UmX 3 ph neg put^");
        PSCTXT("pw PxR mul ph PxR mul scale{pw ph 8 UmX{Urp ps get 0 Upl ps get getinterval}^");
        PSCTXT("{Urp ps 5 add get 0 Upl ps get getinterval}{Urp ps 10 add get 0 Upl ps get^");
        PSCTXT("getinterval}GiM 1 0 translate}repeat end grestore}def^");
        // Unpacks into the scratch strings first and then copies into the slot, noting the length
        // in Upl so that Fudf reads only the cells that were defined.
        PSCTXT("/UdP{PdB/nx exch def UnP/ps exch def Urp ps get 0 rpat 0 nx getinterval putinterval^");
        PSCTXT("Urp ps 5 add get 0 gpat 0 nx getinterval putinterval^");
        PSCTXT("Urp ps 10 add get 0 bpat 0 nx getinterval putinterval Upl ps nx put end}def^");
    } else {
        PSCTXT("/Fpdf{/ph exch def/pi exch def translate PmX 3 ph put^");
        PSCTXT("8 PxR mul ph PxR mul scale{8 ph 1 PmX{Ppat pi get}GiM 1 0 translate}repeat^");
        PSCTXT("end grestore}def^");
        PSCTXT("/Fudf{/ph exch def/pw exch def/ps exch def translate UmX 0 pw put UmX 3 ph neg put^");
        PSCTXT("pw PxR mul ph PxR mul scale{pw ph 8 UmX{Urp ps get 0 Upl ps get getinterval}^");
        PSCTXT("GiM 1 0 translate}repeat end grestore}def^");
        PSCTXT("/UdP{PdB/nx exch def UnP/ps exch def Urp ps get 0 rpat 0 nx getinterval putinterval^");
        PSCTXT("Upl ps nx put end}def^");
    }
    // PsS opens a save and Pdict for a group of single rows and keeps the matrix in SmX. PxW
    // returns to that matrix after each row, and PxE ends the group or an image.
    PSCTXT("/PxS{/PwS save def PdB}def/PxE{end PwS restore}def/PsS{PxS SmX currentmatrix pop}def^");
    // One data source per plane; the number has to match GiM, which expects three in colour and
    // one in grey.
    const char* rows = S.COLMOD ? "{rpat 0 nx getinterval}{gpat 0 nx getinterval}{bpat 0 nx getinterval}"
                                : "{rpat 0 nx getinterval}";
    PSCTXT("/PxW{/nx exch def UnP translate nx PxR mul PxR scale ImX 0 nx put nx 1 8 ImX^");
    PSCTXT(rows);
    PSCTXT("GiM SmX setmatrix}def^");
    PSCTXT("/PhP{UnP nx 1 8 ImX^");
    PSCTXT(rows);
    // After a row of an image the origin moves down by one row height, so the rows follow each
    // other from top to bottom without positions of their own.
    PSCTXT("GiM 0 -1 translate}def^");
    PSCTXT("/PhS{PxS/nx exch def translate scale ImX 0 nx put}def^");
    PSCTXT("end^Dr$Sta^%%EndProlog^");
}

// Writes LEAD and one item of text from PLTINF, cut to 40 characters. If the item is empty a "?"
// stands in its place, and any "^" is left out, since that character marks a line end in the
// driver's own texts.
void write_info_line(std::string_view lead, int kind)
{
    PSCTXT(lead);
    std::string t(40, ' ');
    int len = 0;
    graphics::PLTINF(kind, t, len);
    if (len < 1) t = "?", len = 1;
    if (len > 40) len = 40;
    t.resize(static_cast<std::size_t>(len));
    for (char c : t)
        if (c != '^') PSCCHR(static_cast<unsigned char>(c));
    PSCTXT("^");
}

/// Header comments and prolog.
void PSCHDR()
{
    PSCTXT("%!PS-Adobe-2.0 EPSF-1.2^%%Title: DRAK-F PostScript file^");
    write_info_line("%%Creator: ", 1);
    write_info_line("%%CreationDate: ", 5);
    write_info_line("%%For: ", 2);
    // The page count and the box are known only at the end, so the header defers both to the
    // trailer, where PSCPAG writes them.
    PSCTXT("%%Pages: (atend)^%%BoundingBox: (atend)^%%EndComments^");
    write_prolog();
}

/// Page control: N < 0 first page; 0-254 next page; 255 last page and trailer.
void PSCPAG(int n)
{
    // Ends the page before; a first page (n below 0) has none to end.
    if (n >= 0) PSCTXT("PgEnd^");
    if (n == 255) {
        PSCTXT("%%Trailer^Dr$End Dr$Ps restore^%%BoundingBox: ");
        long long llx = 0, lly = 0, urx = 0, ury = 0;
        // A file in which nothing was placed gets an empty box at the origin
        // of the plot area, not an inverted one.
        if (S.BBXMIN <= S.BBXMAX && S.BBYMIN <= S.BBYMAX) {
            // The lower corner is cut to whole points, and the upper one is cut and raised by 1 so
            // that it still covers the drawing. In portrait with XMARG = 20, a BBXMAX of 1001
            // units is 240.24 points and gives 240 + 20 + 1 = 261.
            const float f = 0.24f;
            auto tr = [](float v) { return static_cast<long long>(v); };
            if (!S.LANDSC) {
                llx = tr(f * S.BBXMIN) + S.XMARG;
                lly = tr(f * S.BBYMIN) + S.YMARG;
                urx = tr(f * S.BBXMAX) + S.XMARG + 1;
                ury = tr(f * S.BBYMAX) + S.YMARG + 1;
            } else {
                // The sheet is turned, so plot y gives the horizontal range, and the largest plot
                // x gives the lower edge.
                llx = tr(f * S.BBYMIN) + S.XMARG;
                lly = S.YMARG + S.PLTWID - tr(f * S.BBXMAX);
                urx = tr(f * S.BBYMAX) + S.XMARG + 1;
                ury = S.YMARG + S.PLTWID - tr(f * S.BBXMIN) + 1;
            }
        } else {
            llx = urx = S.XMARG;
            lly = ury = S.YMARG;
        }
        PSCINT(llx);
        PSCINT(lly);
        PSCINT(urx);
        PSCINT(ury);
        PSCTXT("^%%Pages: ");
        PSCINT(S.NPAGE);
        PSCTXT("^");
        PSCFLS();
        return;
    }
    S.NPAGE = n < 0 ? 1 : S.NPAGE + 1;
    PSCTXT("%%Page: ? ");
    PSCINT(S.NPAGE);
    PSCTXT("^PgSta^");
    // The restore in PgEnd drops the graphics state, so cap, join and miter limit have to be
    // written again for each page.
    write_digit(S.LCAP);
    PSCTXT(" SlC ");
    write_digit(S.LJOIN);
    PSCTXT(" SlJ ");
    PSCREL(S.MITLIM, 3);
    PSCTXT("SmL^");
    // Values that no request can equal, so the first colour, line type and width on the new page
    // are written even if they have not changed.
    S.COLOUT = -1;
    S.LTYOUT = 999;
    S.LWDOUT = -1.0f;
    S.DSHOUT = -1.0f;
    // Fonts and pattern lengths set up after the page's save are lost with its restore, so each
    // page has to define again what it uses.
    S.PATSET.fill(false);
    S.FNTDEF.fill(false);
    PSCFLS();
}

// Combines window and viewport into one scale and offset per axis, such that the window centre
// lands on the viewport centre. With the full viewport, WNW = 2 and WNX = 1, TRSX is UNITX / 2 and
// TROX is 0, so x = 2 maps to UNITX. The result is kept until TRNVAL is cleared.
void PSCTRN()
{
    if (S.TRNVAL) return;
    S.TRSX = S.VPW / S.WNW * S.UNITX;
    S.TRSY = S.VPH / S.WNH * S.UNITY;
    S.TROX = S.VPX * S.UNITX - S.WNX * S.TRSX;
    S.TROY = S.VPY * S.UNITY - S.WNY * S.TRSY;
    S.TRNVAL = true;
}

// ---------------------------------------------------------------- attributes

void PSCATT(int kind)
{
    // Writes colour (1), line type (2) or width (3) and records it as written. The caller has to
    // finish the open path first, because stroke uses the values in force when it runs.
    if (kind == 1) {
        S.COLOUT = S.COLREQ;
        const int c = S.COLREQ;
        if (S.COLMOD) {
            PSCREL(static_cast<float>(S.COLTBR(c)) / 255.0f, 2);
            PSCREL(static_cast<float>(S.COLTBG(c)) / 255.0f, 2);
            PSCREL(static_cast<float>(S.COLTBB(c)) / 255.0f, 2);
            PSCTXT("RGB^");
        } else {
            // In grey mode COLTBR holds 30 r + 59 g + 11 b, at most 25500 for white; full red is
            // 7650 and gives 0.3.
            PSCREL(static_cast<float>(S.COLTBR(c)) / 25500.0f, 3);
            PSCTXT("Gv^");
        }
    } else if (kind == 2) {
        // Dots are drawn as segments of no length, which leave a mark with round caps but not with
        // butt caps. Type 2 therefore switches to round caps, and leaving type 2 brings back the
        // chosen cap.
        if (S.LCAP != 1) {
            if (S.LTYOUT == 2) {
                write_digit(S.LCAP);
                PSCTXT(" SlC^");
            } else if (S.LTYREQ == 2) {
                PSCTXT("1 SlC^");
            }
        }
        if (S.LTYREQ <= 2) {
            // Types 1 and 2 both use an empty dash array, so Lt1 is needed only when a dashed
            // type, or the 999 of a new page, came before.
            if (!(S.LTYOUT == 1 || S.LTYOUT == 2)) PSCTXT("Lt1^");
        } else {
            int t = S.LTYREQ;
            float s = 30.0f * S.DSHREQ;
            // Type 6 is type 4 at half the size: with DSHREQ = 1 it is written as "4 15 Ldef" and
            // type 4 as "4 30 Ldef".
            if (t == 6) {
                t = 4;
                s = 15.0f * S.DSHREQ;
            }
            write_digit(t);
            PSCCHR(' ');
            PSCINT(static_cast<long long>(s + 0.5f));
            PSCTXT("Ldef^");
        }
        S.DSHOUT = S.DSHREQ;
        S.LTYOUT = S.LTYREQ;
    } else if (kind == 3) {
        S.LWDOUT = S.LWDREQ;
        PSCREL(S.LWDREQ, 2);
        PSCTXT("SlW^");
    }
}

// Loads COUNT colour triples from word 2 on, starting at index FIRST. Indices past 255 are
// dropped.
void PSCCTB(int first, int count)
{
    if (first > 255 || first < 0) return;
    int last = first + count - 1;
    if (last > 255) last = 255;
    for (int i = first, w = 2; i <= last; ++i, w += 3) {
        const int r = ord_int(w), g = ord_int(w + 1), b = ord_int(w + 2);
        if (S.COLMOD) {
            S.COLTBR(i) = r;
            S.COLTBG(i) = g;
            S.COLTBB(i) = b;
        } else {
            S.COLTBR(i) = 30 * r + 59 * g + 11 * b;
        }
    }
    // When the current colour is among those changed, the open path is stroked in the old colour
    // before the new one is written.
    if (S.COLOUT >= first && S.COLOUT <= last) {
        S.COLOUT = -1;
        PSCBRK();
        PSCATT(1);
        PSCFLS();
    }
    // Stored patterns hold values already looked up in the table, so they have to be sent again
    // with the new colours.
    S.PATSET.fill(false);
}

// ---------------------------------------------------------------- paths

void draw_point()
{
    // Inside an area the points form the outline. next_area_point is given PSCPLY(0), which writes
    // a piece without closing the path, because the fill needs the whole outline as one path.
    if (S.ARESTY > 0) {
        next_area_point(S, [] { PSCPLY(0); });
        // Points are held in tenths, the same precision in which PSCPLY writes the steps between
        // them, so rounding does not add up along a long path.
        S.XPT[static_cast<std::size_t>(S.NPT)] = round_tenth(S.XCUR);
        S.YPT[static_cast<std::size_t>(S.NPT)] = round_tenth(S.YCUR);
        S.XPEN = S.XCUR;
        S.YPEN = S.YCUR;
        // Only pattern fills need the extent, which tells PSCFIL how many tiles to lay; a solid
        // fill (1) does without.
        if (S.ARESTY > 1) {
            const float x = S.XPT[static_cast<std::size_t>(S.NPT)], y = S.YPT[static_cast<std::size_t>(S.NPT)];
            if (x < S.XFMIN) S.XFMIN = x;
            if (x > S.XFMAX) S.XFMAX = x;
            if (y < S.YFMIN) S.YFMIN = y;
            if (y > S.YFMAX) S.YFMAX = y;
        }
        return;
    }
    // The pen has moved without drawing. A waiting line is written, but its path stays open and
    // the next piece is joined by a relative move (state 2). Once the path has more than 500
    // points, or the line is dotted, it is stroked instead and the next piece starts afresh (state
    // 0).
    if (S.PTHBRK != 0) {
        if (S.NPT >= 2) {
            const bool fin = S.NPTPTH > 500 || S.LTYOUT == 2;
            PSCPLY(fin ? 1 : 0);
            S.PTHSTA = fin ? 0 : 2;
        } else {
            if (S.ARCOPN) {
                PSCTXT("DrE^");
                S.ARCOPN = false;
            } else if (S.PIXOPN) {
                PSCTXT("PxE^");
                S.PIXOPN = false;
            }
            S.PTHSTA = 0;
        }
        S.XPT[1] = round_tenth(S.XPEN);
        S.YPT[1] = round_tenth(S.YPEN);
        S.NPT = 1;
    } else if (S.ARCOPN) {
        S.ARCOPN = false;
        S.PTHSTA = 1;
        S.XPT[1] = round_tenth(S.XPEN);
        S.YPT[1] = round_tenth(S.YPEN);
        S.NPT = 1;
    } else if (S.NPT >= 100) {
        const float xr = S.XPT[100], yr = S.YPT[100];
        const bool fin = S.NPTPTH > 500 || S.LTYOUT == 2;
        PSCPLY(fin ? 1 : 0);
        S.PTHSTA = fin ? 0 : 1;
        S.XPT[1] = xr;
        S.YPT[1] = yr;
        S.NPT = 1;
    }
    ++S.NPT;
    S.XPT[static_cast<std::size_t>(S.NPT)] = round_tenth(S.XCUR);
    S.YPT[static_cast<std::size_t>(S.NPT)] = round_tenth(S.YCUR);
    S.PTHBRK = 0;
    S.XPEN = S.XCUR;
    S.YPEN = S.YCUR;
}

// ---------------------------------------------------------------- pixels

/// Writes the run-length codes of COUNT pixels whose colour indices are
/// given by CELL(i), i = 1..COUNT.
template <class Cell>
void pixel_codes(int count, Cell cell)
{
    auto index = [&](int i) {
        int c = cell(i);
        return (c > 255 || c < 0) ? 1 : c;
    };
    // IMGROW counts the pixels written, which tells PSCIMG_row when an image row is complete.
    auto after_pixel = [&]() {
        ++S.IMGROW;
        PSCLBR(70);
    };
    if (!S.COLMOD) {
        // A value is written once, followed by 128 plus the number of repeats. Three pixels of
        // value 5 give 05 82. The largest run is 127 (code 255); a longer one goes on in a new
        // code.
        int last = -1, r = 0;
        for (int i = 1; i <= count; ++i) {
            const int v = S.COLTBR(index(i)) / 200;
            if (v == last) {
                if (r == 127) {
                    PSCHEX(255);
                    ++S.PIXCNT;
                    r = 1;
                } else {
                    ++r;
                }
            } else {
                if (r > 0) {
                    PSCHEX(128 + r);
                    ++S.PIXCNT;
                    r = 0;
                }
                PSCHEX(v < 0 ? 0 : (v > 127 ? 127 : v));
                ++S.PIXCNT;
                last = v;
            }
            after_pixel();
        }
        // The last run has to be written before the caller closes the string. No run passes from
        // one call to the next, so each call can be decoded by itself.
        if (r > 0) {
            PSCHEX(128 + r);
            ++S.PIXCNT;
        }
        return;
    }
    // The planes are coded separately but interleaved, each code standing at the pixel where the
    // decoder first needs it. For red values 10, 10, 10 the codes are 05 at the first pixel and 82
    // at the second; rem is then 1, so the third pixel writes nothing for red.
    const plat::Array1<int>* tab[3] = {&S.COLTBR, &S.COLTBG, &S.COLTBB};
    int last[3] = {-1, -1, -1}, rem[3] = {0, 0, 0};
    for (int i = 1; i <= count; ++i) {
        for (int p = 0; p < 3; ++p) {
            const int v = (*tab[p])(index(i)) / 2;
            if (rem[p] > 0) {
                --rem[p];
                continue;
            }
            if (v == last[p]) {
                int n = 1;
                // Looks at most 126 pixels ahead, which keeps n at 127 or less and the code within
                // one byte.
                for (int j = i + 1; j <= count && j <= i + 126; ++j) {
                    if ((*tab[p])(index(j)) / 2 != v) break;
                    ++n;
                }
                PSCHEX(128 + n);
                rem[p] = n - 1;
            } else {
                PSCHEX(v < 0 ? 0 : (v > 127 ? 127 : v));
                last[p] = v;
            }
            ++S.PIXCNT;
        }
        after_pixel();
    }
}

// Defines pattern slot k, 1 to 5, which the PostScript side numbers from 0. The cells are turned
// into table values here, so the result depends on the colours in force at this moment.
void PSCIMG_pattern(int k)
{
    const int count = S.PATW[static_cast<std::size_t>(k)] * S.PATR[static_cast<std::size_t>(k)];
    S.IMGROW = 0;
    write_digit(k - 1);
    PSCTXT(" <");
    pixel_codes(count, [k](int i) { return S.PATDAT(i, k); });
    PSCTXT("> ");
    PSCINT(count);
    PSCTXT("UdP^");
}

void PSCIMG_row()
{
    // The order word and the two position words are part of the count, so the pixels are words 3
    // and up.
    int count = ord_cnt() - 3;
    if (count < 0) count = 0;
    auto cell = [](int i) { return ord_int(i + 2); };
    // In an open image a row may arrive in several orders. The first opens the string and PhP
    // follows once IMGNX pixels are there; the position words are not used.
    if (S.IMGOPN) {
        if (S.IMGROW == 0) PSCCHR('<');
        // A row never takes more pixels than the image row holds.
        const int room = S.IMGNX - S.IMGROW;
        if (count > room) count = room < 0 ? 0 : room;
        pixel_codes(count, cell);
        if (S.IMGROW >= S.IMGNX) {
            PSCTXT("> PhP^");
            S.IMGROW = 0;
        }
        return;
    }
    S.IMGROW = 0;
    // The hex strings take up interpreter memory until a restore, so a long group is closed and
    // reopened after 10000 codes.
    if (S.PIXOPN && S.PIXCNT > 10000) {
        PSCTXT("PxE PsS^");
        S.PIXCNT = 0;
    }
    // Rows that follow each other share one PsS. The matching PxE comes later, from PSCBRK or from
    // the next line or arc.
    if (!S.PIXOPN) {
        PSCBRK();
        PSCTXT("PsS^");
        S.PIXOPN = true;
        S.PIXCNT = 0;
    }
    const float x = static_cast<float>(ord_int(1)) * S.PIXDEV, y = static_cast<float>(ord_int(2)) * S.PIXDEV;
    PSCREL(x, 1);
    PSCREL(y, 1);
    PSCCHR('<');
    pixel_codes(count, cell);
    PSCTXT("> ");
    PSCINT(count);
    PSCTXT("PxW^");
    widen_box(x, y);
    widen_box(x + static_cast<float>(count) * S.PIXDEV, y + S.PIXDEV);
}

// Opens an image whose rows are then sent from top to bottom.
void image_begin()
{
    // PhS does a save that PxE later restores, so an open path or row group has to be finished
    // before it.
    PSCBRK();
    const int x = ord_int(1), y = ord_int(2), nx = ord_int(3), ny = ord_int(4), px = ord_int(5), py = ord_int(6);
    const float sy = static_cast<float>(py) * S.PIXDEV;
    const float y0 = static_cast<float>(y) * S.PIXDEV;
    const float y1 = static_cast<float>(ny) * sy + y0;
    const float sx = static_cast<float>(px * nx) * S.PIXDEV;
    const long long tx = static_cast<long long>(static_cast<float>(x) * S.PIXDEV + 0.5f);
    // The bottom of the top row, rounded. With PIXDEV = 2, y = 10, ny = 3 and py = 1 the image
    // spans 20 to 26 and ty is 24; PhP then steps down to 22 and 20.
    const long long ty = static_cast<long long>(0.5f - sy + y1);
    S.IMGOPN = true;
    S.IMGROW = 0;
    // The prolog's row strings hold 1024 pixels.
    S.IMGNX = nx < 1 ? 1 : (nx > 1024 ? 1024 : nx);
    PSCREL(sx, 3);
    PSCREL(sy, 3);
    PSCINT(tx);
    PSCINT(ty);
    PSCINT(S.IMGNX);
    PSCTXT("PhS^");
    widen_box(static_cast<float>(tx), y0);
    widen_box(static_cast<float>(tx) + sx, y1);
}

// ---------------------------------------------------------------- fills

void PSCFIL(float xmin, float xmax, float ymin, float ymax)
{
    // A solid fill needs no tiles: PSCPLY(1) writes the flag that makes DrP close and fill the
    // path. For a pattern PSCPLY(0) leaves the path open, and ClP turns it into the clip.
    if (S.ARESTY == 1) {
        PSCPLY(1);
        return;
    }
    PSCPLY(0);
    const bool slot = S.ARESTY >= 3 && S.ARESTY <= 7;
    const int k = S.ARESTY - 2;
    float w, h;
    if (slot) {
        w = static_cast<float>(S.PATW[static_cast<std::size_t>(k)]) * S.PIXDEV;
        h = static_cast<float>(S.PATR[static_cast<std::size_t>(k)]) * S.PIXDEV;
    } else {
        w = h = 8.0f * S.PIXDEV;
    }
    if (!(w > 0.0f) || !(h > 0.0f)) {
        // A pattern that was never defined has no tiles: the outline is
        // left unfilled.
        PSCTXT("newpath^");
        S.NPT = 0;
        S.PTHSTA = -1;
        S.NPTPTH = 0;
        return;
    }
    // Tiles start at multiples of their width, so patterns of neighbouring areas line up. With w =
    // 16, xmin = 100 and xmax = 150, x0 is 96 and n is 4, covering 96 to 160.
    const float x0 = static_cast<float>(static_cast<long long>(xmin / w)) * w;
    const long long n = static_cast<long long>((xmax + 1.0f - x0) / w) + 1;
    float y0;
    long long rows;
    if (slot) {
        // Slot patterns are laid from the top down, so y0 is the first tile edge above ymax. With
        // h = 16, PIXDEV = 2 and the range 100 to 150, y0 is 160 and rows is 31, counted in pixels
        // and not in tiles.
        y0 = static_cast<float>(static_cast<long long>(ymax / h + 1.0f)) * h;
        rows = static_cast<long long>((y0 - ymin) / S.PIXDEV) + 1;
    } else {
        y0 = static_cast<float>(static_cast<long long>(ymin / h)) * h;
        rows = static_cast<long long>((ymax + 1.0f - y0) / S.PIXDEV) + 1;
    }
    PSCTXT("ClP ");
    PSCINT(n);
    PSCREL(x0, 1);
    PSCREL(y0, 1);
    if (slot) {
        PSCINT(k - 1);
        PSCINT(S.PATW[static_cast<std::size_t>(k)]);
        PSCINT(rows);
        PSCTXT("Fudf^");
    } else {
        const int pat = S.ARESTY - 128;
        if (!S.COLMOD) {
            PSCINT(pat % 24);
        } else {
            // The number is split into one of 24 patterns and one of 28 colour pairs. Pattern
            // number 24 gives s = 0 and m = 2, the pair (2,0).
            const int s = pat % 24, m = pat / 24 + 1;
            // Pair m of (1,0), (2,0), (2,1), (3,0), ...: background a, foreground b.
            int a = 1, b = 0, cnt = 0;
            for (int aa = 1; aa <= 7 && cnt < m; ++aa)
                for (int bb = 0; bb < aa && cnt < m; ++bb) {
                    ++cnt;
                    a = aa;
                    b = bb;
                }
            static constexpr int comp[8][3] = {{1, 1, 1}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0},
                                               {0, 0, 1}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}};
            const int sc = s < 12 ? s + 12 : s - 12;
            // Chooses a tile per colour plane: 25 if both colours contain the plane, 24 if neither
            // does, s if only b does and sc if only a does. For s = 0 and the pair (2,0) this
            // writes 25 0 0.
            for (int c = 0; c < 3; ++c) {
                int v;
                if (comp[a][c]) v = comp[b][c] ? 25 : sc;
                else v = comp[b][c] ? s : 24;
                PSCINT(v);
            }
        }
        PSCINT(rows);
        PSCTXT("Fpdf^");
    }
}

void fill_style(int p)
{
    // Any fill order that arrives while an area is open ends it, whatever its number. An outline
    // of fewer than three points is dropped unless part of it has already been written (state 11).
    if (S.ARESTY > 0) {
        if (S.NPT > 2 || S.PTHSTA == 11) PSCFIL(S.XFMIN, S.XFMAX, S.YFMIN, S.YFMAX);
        S.PTHBRK = 2;
        S.ARESTY = 0;
        S.NPT = 0;
        return;
    }
    if (p == 1 || (p >= 3 && p <= 7)) {
        S.ARESTY = p;
    } else if (p >= 128) {
        S.ARESTY = p + 128 * S.FILDEN;
        // Numbers above the last pattern leave ARESTY at 0, so no area is opened and the points
        // are drawn as lines. In grey mode with FILDEN = 0, 151 is the last one accepted.
        if (S.ARESTY - 127 > S.NCOLMX) S.ARESTY = 0;
    }
    if (S.ARESTY > 0) {
        PSCBRK();
        S.NPT = 0;
        S.PTHSTA = 10;
        // The definition is sent before the outline begins, and once per page as long as neither
        // cells nor colours change.
        if (S.ARESTY >= 3 && S.ARESTY <= 7 && !S.PATSET[static_cast<std::size_t>(S.ARESTY - 2)]) {
            PSCIMG_pattern(S.ARESTY - 2);
            S.PATSET[static_cast<std::size_t>(S.ARESTY - 2)] = true;
        }
        // Starts with the bounds inside out, so the first point sets all four.
        S.XFMIN = 10.0f * S.UNITX;
        S.YFMIN = 10.0f * S.UNITY;
        S.XFMAX = S.YFMAX = 0.0f;
    }
}

// Collects the cells of pattern slots 3 to 7, stored as k = 1 to 5. The first word holds the slot
// plus 256 if more orders follow: 259 means slot 3 with more to come. PATIDX is 0 between patterns
// and otherwise the next cell to fill.
void pattern_cells()
{
    const int c0 = ord_int(1);
    const int s = c0 % 256;
    if (s < 3 || s > 7 || c0 < 0) return;
    const int k = s - 2;
    const int more = c0 / 256;
    if (S.PATIDX == 0) {
        const int w = ord_int(2);
        if (w < 1) return;
        S.PATW[static_cast<std::size_t>(k)] = w > 1024 ? 1024 : w;
        int h = ord_int(3);
        if (h < 0) h = 0;
        // Width times height must not pass the 1024 cells of a slot: with a width of 100 at most
        // 10 rows are kept.
        const int maxr = 1024 / S.PATW[static_cast<std::size_t>(k)];
        S.PATR[static_cast<std::size_t>(k)] = h < maxr ? h : maxr;
        S.PATSET[static_cast<std::size_t>(k)] = false;
        S.PATIDX = 1;
    }
    const int ncell = ord_cnt() - 4;
    // Orders that continue a pattern also carry words 2 and 3, so the cells start at word 4 each
    // time.
    for (int i = 1; i <= ncell && S.PATIDX <= 1024; ++i) {
        const int c = ord_int(3 + i);
        S.PATDAT(S.PATIDX, k) = c > 255 ? 1 : c;
        ++S.PATIDX;
    }
    // Only the order without a continuation mark ends the pattern; until then the next order adds
    // to it and its size words are not read.
    if (more == 0) S.PATIDX = 0;
}

// ---------------------------------------------------------------- text

void PSCCHA(int n)
{
    PSCBRK();
    // A text order holds at most two characters per data word.
    const int room = ord_text_room();
    if (n > room) n = room;
    const int f = (S.FONTRQ >= 0 && S.FONTRQ <= 19) ? S.FONTRQ : 0;
    bool forced = false;
    if (!S.FNTDEF[static_cast<std::size_t>(f)]) {
        // These fonts are outlined copies, so the filled base font has to be defined on the same
        // page first.
        if (f == 7 || f == 15 || f == 16) {
            const int base = f == 7 ? 4 : (f == 15 ? 11 : 12);
            if (!S.FNTDEF[static_cast<std::size_t>(base)]) {
                PSCTXT(kFonts[base].text);
                PSCINT(base);
                PSCTXT("Cfont ");
                S.FNTDEF[static_cast<std::size_t>(base)] = true;
            }
            PSCTXT(kFonts[f].text);
            PSCINT(f);
            PSCINT(base);
            PSCTXT("MfO^");
        } else if (f < 18) {
            PSCTXT(kFonts[f].text);
            PSCINT(f);
            PSCTXT("Cfont^");
        }
        S.FNTDEF[static_cast<std::size_t>(f)] = true;
        // A newly defined or changed font has no matrix in force, so it is written even if the
        // size is the same as before.
        forced = true;
    } else if (f != S.FONTOU) {
        forced = true;
    }
    // b runs along the base line from the pen to the end of the text, and u points to the upper
    // corner.
    const float bx = S.XTXE - S.XPEN, by = S.YTXE - S.YPEN;
    const float ux = S.XTXB - S.XPEN, uy = S.YTXB - S.YPEN;
    const float L = std::sqrt(bx * bx + by * by);
    S.FONTOU = f;
    float angle = S.LSTANG;
    // A text without characters or without a base line has no size: only
    // the pen moves.
    if (n >= 1 && L > 0.0f && std::isfinite(L)) {
        // Each character advances by a; w is the glyph width and h the height at right angles to
        // the base line. For b = (100,0), u = (5,20) and n = 5, a is 20, cross is 2000, h is 20
        // CBOXH and the slant sl is 0.25. A box mirrored against the base line makes cross
        // negative and writes no text.
        const float a = L / static_cast<float>(n);
        const float w = S.CBOXW * a;
        const float cross = bx * uy - by * ux;
        const float h = (cross / L) * S.CBOXH;
        if (w >= 1.0f && h >= 1.0f && cross != 0.0f) {
            const float sl = (bx * ux + by * uy) / cross;
            angle = degrees_of(by, bx);
            const float M = kFonts[f].m;
            if (forced || std::fabs(w - S.LSTW) >= 0.1f || std::fabs(h - S.LSTH) >= 0.1f ||
                std::fabs(sl - S.LSTS) >= 0.01f) {
                S.LSTW = w;
                S.LSTH = h;
                S.LSTS = sl;
                if (f >= 18) {
                    PSCTXT(kFonts[f].text);
                    PSCTXT(" findfont ");
                }
                const float fh = M * h;
                PSCCHR('[');
                PSCREL(w * M / 0.7f, 2);
                PSCTXT("0 ");
                PSCREL(fh * sl, 2);
                PSCREL(fh, 2);
                PSCTXT("0 0] ");
                if (f >= 18) {
                    PSCTXT("makefont setfont^");
                } else {
                    PSCINT(f);
                    PSCTXT("Sfont^");
                }
            }
            // Glyphs narrower or wider than 0.7 of the advance need an added gap e after each
            // character to fill the base line; near 0.7 the plain show procedures do.
            const bool extra = std::fabs(0.7f - S.CBOXW) > 0.01f;
            const float e = (0.7f - S.CBOXW) * a * M * kFonts[f].k;
            if (extra) PSCREL(e, 2);
            if (S.NCOLMN > 60 - n) PSCTXT("^");
            PSCCHR('(');
            const int set = S.CHRSET;
            for (int i = 1; i <= n; ++i) {
                const int c = ord_char(i);
                // A backslash at the end of a line continues a PostScript string without adding a
                // character to it.
                if (S.NCOLMN > 70) {
                    PSCCHR('\\');
                    PSCTXT("^");
                }
                int rep = 0;
                // Fonts 18 and 19 keep their own encoding, so the national codes do not apply to
                // them.
                if (set >= 2 && set <= 11 && f < 18) {
                    for (int j = 0; j < 12; ++j)
                        if (kNatPos[j] == c) rep = kNat[set - 2][j];
                }
                // Codes outside the printable ASCII range are written as
                // octal escapes, so the file stays plain ASCII.
                if (c > 126 || c < 32) rep = c;
                if (rep != 0 || c == 0) {
                    // Three octal digits, so that a following digit cannot be read as part of the
                    // code: 0304 is written as \304.
                    PSCCHR('\\');
                    PSCCHR('0' + ((rep >> 6) & 3));
                    PSCCHR('0' + ((rep >> 3) & 7));
                    PSCCHR('0' + (rep & 7));
                } else {
                    if (c == '\\' || c == '(' || c == ')') PSCCHR('\\');
                    PSCCHR(c);
                }
            }
            PSCTXT(") ");
            if (S.NCOLMN > 44) PSCTXT("^");
            // The text continues the one before. It starts where the interpreter ended that text,
            // which NxtP saved, and not at the computed pen position.
            if (S.PTHBRK == 1) {
                PSCREL(angle - S.LSTANG, 2);
                PSCREL(S.LSTANG, 2);
                PSCTXT(extra ? "Gax2^" : "Gtx2^");
            } else if (S.CHJUS == 0.0f) {
                PSCREL(angle, 1);
                PSCREL(S.XPEN, 1);
                PSCREL(S.YPEN, 1);
                PSCTXT(extra ? "GaX^" : "GtX^");
            } else {
                PSCREL(angle, 1);
                if (extra) PSCREL(static_cast<float>(n - 1) * e, 1);
                PSCREL(S.CHJUS, 2);
                // The length without the gap after the last character. With L = 100, a = 20 and w
                // = 14 it is 94, so centred text (0.5) is anchored 47 units along, and GtxJ moves
                // back by half the real string width.
                const float L2 = L - a + w;
                PSCREL(S.XPEN + S.CHJUS * bx * L2 / L, 1);
                PSCREL(S.YPEN + S.CHJUS * by * L2 / L, 1);
                PSCTXT(extra ? "GaxJ^" : "GtxJ^");
            }
            widen_box(S.XTXE, S.YTXE);
            widen_box(S.XTXB, S.YTXB);
            widen_box(S.XTXE + ux, S.YTXE + uy);
        }
    }
    // The pen goes to the end of the base line even if nothing was written.
    S.XPEN = S.XTXE;
    S.YPEN = S.YTXE;
    S.LSTANG = angle;
    // Only the left-aligned procedures save an end point, so justified text has to be followed by
    // one with a full position.
    S.PTHBRK = S.CHJUS == 0.0f ? 1 : 2;
}

// ---------------------------------------------------------------- markers and arcs

void PSCMRK(int m)
{
    PSCBRK();
    write_digit(m > 8 || m < 0 ? 0 : m);
    PSCCHR(' ');
    PSCREL(S.MRKHSZ, 1);
    PSCREL(S.XPEN, 1);
    PSCREL(S.YPEN, 1);
    PSCTXT("Mark^");
    // Mark clears the path, so a later line has to begin with a new start point.
    S.PTHBRK = 2;
}

void PSCARC(int d)
{
    // 0 draws counterclockwise (arc), anything else clockwise (arcn).
    d = d == 0 ? 0 : 1;
    int nw = 1;
    // An arc that follows a line or arc without a move joins the same path (nw = 0). After a move
    // the old path is stroked and the arc starts a new one.
    if (S.NPT >= 2) {
        if (S.PTHBRK == 2) {
            PSCPLY(1);
            nw = 1;
        } else {
            PSCPLY(0);
            nw = 0;
        }
    } else if (S.ARCOPN) {
        if (S.PTHBRK == 2) {
            PSCTXT("DrE^");
            nw = 1;
        } else {
            nw = 0;
        }
    } else {
        nw = 1;
        if (S.PIXOPN) {
            PSCTXT("PxE^");
            S.PIXOPN = false;
        }
    }
    const float zx = S.XTXB, zy = S.YTXB;
    const float sx = S.XPEN, sy = S.YPEN, ex = S.XTXE, ey = S.YTXE;
    const float dx = sx - zx, dy = sy - zy;
    // With a radius below about one unit no arc is written, but the pen still moves to the end
    // point.
    if (!(std::fabs(dx) < 1.0f && std::fabs(dy) < 1.0f)) {
        const float r = std::sqrt(dx * dx + dy * dy);
        const float a1 = degrees_of(dy, dx);
        float a2;
        // An end within 2 units of the start means a full circle; the two angles would otherwise
        // be nearly equal and give almost nothing.
        const bool full = std::fabs(ex - sx) <= 2.0f && std::fabs(ey - sy) <= 2.0f;
        if (full) a2 = d == 0 ? a1 + 360.0f : a1 - 360.0f;
        else a2 = degrees_of(ey - zy, ex - zx);
        PSCREL(zx, 1);
        PSCREL(zy, 1);
        PSCREL(r, 1);
        PSCREL(a1, 1);
        PSCREL(a2, 1);
        write_digit(d);
        PSCCHR(' ');
        write_digit(nw);
        PSCTXT(" GcA^");
        // An arc counts as one point per 5 degrees towards the path limit in draw_point, so a
        // circle adds 72.
        S.NPTPTH += static_cast<int>(std::fabs(a2 - a1) / 5.0f);
        if (full) {
            widen_box(zx - r, zy - r);
            widen_box(zx + r, zy + r);
        } else {
            // Besides its ends, an arc can reach furthest only at multiples of 90 degrees.
            // Clockwise arcs are swapped to run upwards, and 4 is added when the range passes 0.
            // From 300 to 45 degrees, k1 is 3 and k2 is 4, so only the rightmost point is added.
            float b1 = a1, b2 = a2;
            if (d == 1) std::swap(b1, b2);
            widen_box(sx, sy);
            widen_box(ex, ey);
            const int k1 = static_cast<int>(b1 / 90.0f);
            const int k2 = static_cast<int>(b2 / 90.0f) + (b1 > b2 ? 4 : 0);
            for (int k = k1 + 1; k <= k2; ++k) {
                switch (k % 4) {
                case 0: widen_box(zx + r, zy); break;
                case 1: widen_box(zx, zy + r); break;
                case 2: widen_box(zx - r, zy); break;
                default: widen_box(zx, zy - r); break;
                }
            }
        }
    }
    // The path stays open at the arc's end, so the next line or arc can go on from there.
    S.XPEN = ex;
    S.YPEN = ey;
    S.PTHBRK = 0;
    S.ARCOPN = true;
}

// ---------------------------------------------------------------- requests

void PSCOPN()
{
    const int opt1 = ord_opt(1);
    const int variant = ord_w(1) & 127;
    // The handle is option 1; the device variant stands in only when no
    // handle was given.
    S.IOUT = opt1 >= 1 ? opt1 : (variant >= 1 ? variant : 1);
    S.CHRSET = ord_w(3) & 255;
    if (S.CHRSET > 11) S.CHRSET = 11;
    set_ord_w(4, 0);
    set_ord_w(5, 0);
    set_ord_w(6, 683);
    S.SHOWPG = ord_opt(2) != 1;
    S.COLMOD = ord_opt(3) == 1;
    S.PAPER = ord_opt(4);
    if (S.PAPER > 3 || S.PAPER < 0) S.PAPER = 0;
    // Image resolutions below one pixel per inch count as the default.
    S.PIXDEV = ord_opt(5) >= 1 ? 300.0f / static_cast<float>(ord_opt(5)) : 2.0f;
    if (S.COLMOD) {
        for (int i = 0; i < 16; ++i) {
            S.COLTBR(i) = kDefRGB[i][0];
            S.COLTBG(i) = kDefRGB[i][1];
            S.COLTBB(i) = kDefRGB[i][2];
        }
        // 24 patterns times 28 colour pairs.
        S.NCOLMX = 672;
    } else {
        for (int i = 0; i < 16; ++i) S.COLTBR(i) = 30 * kDefRGB[i][0] + 59 * kDefRGB[i][1] + 11 * kDefRGB[i][2];
        S.NCOLMX = 24;
    }
    // Margins come in millimetres and are rounded to points: 10 mm is 28.35 and becomes 28.
    S.XMARG = ord_opt(8) >= 1 ? static_cast<int>(static_cast<float>(ord_opt(8)) / 25.4f * 72.0f + 0.5f) : 20;
    S.YMARG = ord_opt(9) >= 1 ? static_cast<int>(static_cast<float>(ord_opt(9)) / 25.4f * 72.0f + 0.5f) : 25;
    S.LANDSC = S.PAPER == 0 || S.PAPER == 2;
    if (ord_opt(6) >= 1 && ord_opt(7) >= 1) {
        S.PAPW = static_cast<float>(ord_opt(6));
        S.PAPH = static_cast<float>(ord_opt(7));
    } else {
        static constexpr float pw[4] = {297, 210, 420, 297}, ph[4] = {210, 297, 297, 420};
        S.PAPW = pw[S.PAPER];
        S.PAPH = ph[S.PAPER];
    }
    // PLTWID is measured along plot x, which runs up the sheet in landscape, so there YMARG comes
    // off it. Paper 0 with default margins gives 841 - 50 = 791 by 595 - 40 = 555 points; the
    // shorter side then sets UNITX to 2312 units.
    S.PLTWID = static_cast<int>(S.PAPW / 25.4f * 72.0f) - 2 * (S.LANDSC ? S.YMARG : S.XMARG);
    S.PLTHGT = static_cast<int>(S.PAPH / 25.4f * 72.0f) - 2 * (S.LANDSC ? S.XMARG : S.YMARG);
    // Margins that leave no plot area leave a plot area of one point.
    if (S.PLTWID < 1) S.PLTWID = 1;
    if (S.PLTHGT < 1) S.PLTHGT = 1;
    const int m = S.PLTWID < S.PLTHGT ? S.PLTWID : S.PLTHGT;
    // The extent of the plot area with its shorter side as 1: 791 / 555 is 1.43 for the default
    // sheet.
    S.CAPR[1] = static_cast<float>(S.PLTWID) / static_cast<float>(m);
    S.CAPR[2] = static_cast<float>(S.PLTHGT) / static_cast<float>(m);
    S.UNITX = static_cast<float>(static_cast<long long>(static_cast<float>(m) / 72.0f * 300.0f));
    S.UNITY = S.UNITX;
    S.CAPR[3] = 10000.0f;
    S.CAPR[6] = 5.0f;
    S.CAPR[4] = S.UNITX / 300.0f * 0.0254f;
    S.CAPR[5] = S.PIXDEV / (S.UNITX + 0.1f);
    S.VPW = 1.0f, S.VPX = 0.5f, S.VPH = 1.0f, S.VPY = 0.5f;
    S.WNW = 1.0f, S.WNX = 0.5f, S.WNH = 1.0f, S.WNY = 0.5f;
    S.TRNVAL = false;
    S.NPT = 0;
    S.PTHBRK = 0;
    S.ARESTY = 0;
    S.FILDEN = 0;   // a fill kind of an earlier device does not carry over
    S.CHJUS = 0.0f;
    S.NBUFMX = 300;
    S.NBUF = 0;
    S.NCOLMN = 0;
    S.LCAP = 0;
    S.LJOIN = 0;
    S.MITLIM = 2.613f;
    S.LWDNOM = 1.5f;
    // The box starts inside out; if it is still so at the end, PSCPAG knows that nothing was
    // placed.
    S.BBXMIN = S.BBYMIN = 10.0f * S.UNITX;
    S.BBXMAX = S.BBYMAX = 0.0f;
    S.ARCOPN = S.PIXOPN = S.IMGOPN = false;
    // Comes last because header and prolog use the mode, margins and resolution set above and go
    // through the output buffer reset just before.
    PSCHDR();
    PSCPAG(-1);
}

void PSCESC()
{
    PSCBRK();
    const int f = ord_escape_function();
    auto clamp02 = [](int v) { return v < 0 ? 0 : (v > 2 ? 2 : v); };
    // Cap, join and miter limit are written at once and also kept in S, from where PSCPAG repeats
    // them on each page.
    if (f == 2335 && ord_w(2) >= 1) {
        S.LCAP = clamp02(reply_int(1));
        write_digit(S.LCAP);
        PSCTXT(" SlC^");
    } else if (f == 2336 && ord_w(2) >= 1) {
        S.LJOIN = clamp02(reply_int(1));
        write_digit(S.LJOIN);
        PSCTXT(" SlJ^");
        if (ord_w(4) >= 1) {
            const float ml = ord_rda(1);
            // setmiterlimit refuses limits below 1.
            S.MITLIM = (std::isfinite(ml) && ml >= 1.0f) ? ml : 1.0f;
            PSCREL(S.MITLIM, 3);
            PSCTXT("SmL^");
        }
    }
}

void PSCCTL()
{
    switch (ord_request()) {
    case 0: PSCOPN(); break;
    case 1: {
        // Limits the reply to the entries that exist here, even if the caller asks for more.
        const int ni = ord_w(1) < 24 ? ord_w(1) : 24;
        const int nr = ord_w(3) < 6 ? ord_w(3) : 6;
        const int g = S.COLMOD ? 0 : 1;
        const int iw[25] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 33, 20, 1, 3, g, 255, 1, 2, 5, 0, 1, 0};
        for (int i = 1; i <= ni; ++i) set_reply_int(i, iw[i]);
        for (int i = 1; i <= nr; ++i) set_ord_rda(i, S.CAPR[static_cast<std::size_t>(i)]);
        break;
    }
    case 3: set_ord_w(1, 0); break;
    case 7:
        // Strokes what is waiting before the flush, so the file holds everything drawn so far.
        PSCBRK();
        S.PTHBRK = 2;
        PSCFLS();
        break;
    case 9: PSCESC(); break;
    default: break;
    }
}

void point_order(int sub)
{
    const float x = ord_real(1), y = ord_real(2);
    S.XCUR = x * S.TRSX + S.TROX;
    S.YCUR = y * S.TRSY + S.TROY;
    if (sub <= 3) {
        widen_box(S.XCUR, S.YCUR);
        // Bit 2 tells a draw from a move. A move only marks the break; draw_point then decides how
        // the next piece is joined. Within an area a move sets no break.
        if (sub & 2) {
            draw_point();
        } else {
            S.XPEN = S.XCUR;
            S.YPEN = S.YCUR;
            if (S.ARESTY == 0) S.PTHBRK = 2;
        }
    } else if (sub == 5) {
        S.XTXE = S.XCUR;
        S.YTXE = S.YCUR;
    } else if (sub == 9) {
        S.XTXB = S.XCUR;
        S.YTXB = S.YCUR;
    }
}

void PSCORD()
{
    // The order word holds the class in bits 0 to 3, the subcode in bits 4 to 7 and a parameter
    // above them. 792 is class 8, subcode 1 with parameter 3: line type 3.
    const int pak = ord_pak();
    const int cls = pak & 15;
    const int sub = (pak >> 4) & 15;
    const int p8 = static_cast<int>(static_cast<unsigned>(pak) >> 8);
    switch (cls) {
    case 4:
        switch (sub) {
        case 4: S.CHJUS = ord_real(1); break;
        case 6: {
            const float s = 0.5f * ord_real(1) * S.UNITX;
            // Half the marker size in plot units; sizes under 3 units or not finite become 14.7.
            S.MRKHSZ = (s < 3.0f || !std::isfinite(s)) ? 14.7f : s;
            break;
        }
        case 7:
            S.CBOXW = ord_real(1);
            S.CBOXH = ord_real(2);
            break;
        case 8:
        case 9:
        case 10:
        case 11:
            if (take_mapping_order(sub, S)) {
                S.TRNVAL = false;
                PSCTRN();
            }
            break;
        default: break;
        }
        break;
    case 5: point_order(sub); break;
    case 7:
        if (sub == 1) PSCCHA(pak >> 8);
        break;
    case 8:
        switch (sub) {
        case 0: PSCMRK(p8); break;
        case 1:
            S.LTYREQ = (p8 > 9 || p8 < 1) ? 1 : p8;
            // Only a real change ends the path, so repeated requests for the same type do not
            // break it up.
            if (S.LTYREQ != S.LTYOUT) {
                PSCBRK();
                PSCATT(2);
            }
            break;
        case 2:
            // 128 is the nominal width. Below it the width shrinks in proportion, above it it
            // grows to 12 at 255: with the nominal 1.5, 64 gives 0.75.
            S.LWDREQ = p8 < 128 ? std::max(S.LWDNOM * 0.0078125f * static_cast<float>(p8), 0.01f)
                                : S.LWDNOM + static_cast<float>(p8 - 128) * (12.0f - S.LWDNOM) / 127.0f;
            if (std::fabs(S.LWDREQ - S.LWDOUT) > 0.1f) {
                PSCBRK();
                PSCATT(3);
            }
            break;
        case 4: PSCPAG(p8 > 255 ? 255 : p8); break;
        case 8:
        case 9: PSCARC(p8); break;
        case 11: fill_style(p8); break;
        case 12: S.CHRSET = p8 > 11 ? 11 : p8; break;
        case 13: S.FONTRQ = p8 > 19 ? 0 : p8; break;
        default: break;
        }
        break;
    case 10: {
        const int p = static_cast<int>(static_cast<unsigned>(pak) >> 4);
        // A parameter of 1 or more starts a new run of orders with solid lines, nominal width and
        // colour 1. A parameter of 0 strokes what is open and flushes.
        if (p >= 1) {
            PSCTRN();
            S.LTYREQ = 1;
            S.LWDREQ = S.LWDNOM;
            S.DSHREQ = 1.0f;
            S.COLREQ = 1;
            if (S.COLOUT != 1) PSCATT(1);
            if (S.LTYOUT != 1) PSCATT(2);
            if (S.LWDOUT != S.LWDREQ) PSCATT(3);
            S.PTHSTA = -1;
            S.NPTPTH = 0;
        } else {
            PSCBRK();
            PSCFLS();
        }
        break;
    }
    case 11:
        switch (sub) {
        case 0: {
            const int c = ord_int(1);
            S.COLREQ = (c > 255 || c < 0) ? 1 : c;
            if (S.COLREQ != S.COLOUT) {
                PSCBRK();
                PSCATT(1);
            }
            break;
        }
        case 1: PSCCTB(ord_int(1), (ord_cnt() - 2) / 3); break;
        case 2: pattern_cells(); break;
        case 4: image_begin(); break;
        case 5:
            PSCTXT("PxE^");
            // PxE ends the save that PhS opened. The restore also brings back the earlier path
            // state, so drawing resumes with a new start point.
            S.IMGOPN = false;
            S.PTHBRK = 2;
            break;
        case 6: PSCIMG_row(); break;
        default: break;
        }
        break;
    case 12:
        switch (sub) {
        case 1: S.FILDEN = static_cast<int>(static_cast<unsigned>(pak) >> 10); break;
        case 2: {
            const float s = static_cast<float>(p8) / 10.0f;
            S.LWDREQ = s == 0.0f ? 0.01f : S.LWDNOM * s;
            if (S.LWDREQ != S.LWDOUT) {
                PSCBRK();
                PSCATT(3);
            }
            break;
        }
        case 3: {
            // Dash scale in tenths: 15 makes the dashes 1.5 times as long, and 0 stands for 1.
            // Types 1 and 2 have no dashes, so for them nothing is written.
            const float s = static_cast<float>(p8) / 10.0f;
            S.DSHREQ = s == 0.0f ? 1.0f : s;
            if (S.DSHREQ != S.DSHOUT && S.LTYREQ > 2) {
                PSCBRK();
                PSCATT(2);
            }
            break;
        }
        default: break;
        }
        break;
    default: break;
    }
}

}  // namespace

// ---------------------------------------------------------------- writers

void PSCCHR(int ch) { col_char(S, ch); }

void PSCTXT(std::string_view text) { col_text(S, text); }

// The trailing blank separates operands, so callers can write several numbers in a row.
void PSCINT(long long i)
{
    put_decimal(i, PSCCHR);
    PSCCHR(' ');
}

void PSCREL(float x, int n)
{
    // Magnitudes beyond any coordinate of a page are written as the largest
    // whole number the writer keeps.
    put_fixed(x, n, PSCCHR);
    PSCCHR(' ');
}

void PSCHEX(int b)
{
    static constexpr char hex[] = "0123456789abcdef";
    b &= 255;
    PSCCHR(hex[b >> 4]);
    PSCCHR(hex[b & 15]);
}

void PSCLBR(int n) { col_break(S, n); }

void PSCFLS() { buf_flush(S); }

// Writes the waiting points as one piece and empties the buffer. PTHSTA says how it begins: 0 and
// 10 with a start point (line, fill), 2 with a relative move from the last piece, and 1 and 11
// straight from the current point. FINAL = 1 ends the path, and 0 leaves it open for the next
// piece.
void PSCPLY(int final)
{
    const int N = S.NPT;
    if (N < 1) return;
    auto X = [](int i) -> float& { return S.XPT[static_cast<std::size_t>(i)]; };
    auto Y = [](int i) -> float& { return S.YPT[static_cast<std::size_t>(i)]; };
    // With butt caps a segment shorter than the line is wide looks like a sliver, so a single one
    // is lengthened to about the line width. For width 1.5, a point becomes a dash from 0.7 before
    // it to 0.8 after it, and a segment of length 1 grows by 0.2 at each end.
    if (S.LTYOUT == 1 && N == 2 && S.LCAP == 0 && (S.PTHSTA == 0 || S.PTHSTA == 2)) {
        const float dx = X(2) - X(1), dy = Y(2) - Y(1);
        const float w = S.LWDOUT;
        if (std::fabs(dx) < 0.09f && std::fabs(dy) < 0.09f) {
            const int a = static_cast<int>(5.0f * w), b = static_cast<int>(10.0f * w);
            X(1) = X(1) - static_cast<float>(a) * 0.1f;
            X(2) = X(1) + static_cast<float>(b) * 0.1f;
            Y(2) = Y(1);
        } else {
            const float L = std::sqrt(dx * dx + dy * dy);
            if (w > L) {
                const float f = 1.0f - w / L;
                const float d = static_cast<float>(static_cast<int>(5.0f * dx * f)) * 0.1f;
                const float e = static_cast<float>(static_cast<int>(5.0f * dy * f)) * 0.1f;
                X(1) += d;
                X(2) -= d;
                Y(1) += e;
                Y(2) -= e;
            }
        }
    }
    if (S.PTHSTA == 0 || S.PTHSTA == 10) {
        PSCREL(X(1), 1);
        PSCREL(Y(1), 1);
        PSCTXT("DrS^");
    }
    const bool fill = S.PTHSTA == 10 || S.PTHSTA == 11;
    // Dr2 always strokes, so dotted pieces carry no flag.
    const bool dots = S.PTHSTA != 2 && !fill && S.LTYOUT == 2;
    if (!dots) {
        write_digit(final);
        PSCCHR(' ');
    }
    // The steps are written last first, because DrV takes them from the top of the stack. The
    // points (0,0), (10,0), (10,5) give the step 0 5, then 10 0, then the count 2.
    for (int i = N; i >= 2; --i) {
        PSCREL(X(i) - X(i - 1), 1);
        PSCREL(Y(i) - Y(i - 1), 1);
        PSCLBR(63);
    }
    PSCINT(N - 1);
    // The move from the end of the last piece goes on top of the count, where DrR uses it before
    // the steps.
    if (S.PTHSTA == 2) {
        PSCLBR(60);
        PSCREL(X(1) - S.XLST, 1);
        PSCREL(Y(1) - S.YLST, 1);
    }
    if (S.PTHSTA == 2) PSCTXT("DrR^");
    else if (fill) PSCTXT("DrP^");
    else PSCTXT(dots ? "Dr2^" : "DrV^");
    // The end of this piece is kept as the origin of the relative move that a state 2 piece starts
    // with.
    S.XLST = X(N);
    S.YLST = Y(N);
    S.NPT = 0;
    if (final == 1) {
        S.PTHSTA = -1;
        S.NPTPTH = 0;
        S.PTHBRK = 2;
    } else {
        S.NPTPTH += N;
    }
}

// Finishes whatever is open, so that attributes, text, markers or images can be written. A waiting
// line comes first, since it may continue an arc in the same path and one stroke then draws both.
// With nothing open it writes nothing.
void PSCBRK()
{
    if (S.NPT >= 2) {
        PSCPLY(1);
    } else if (S.ARCOPN) {
        PSCTXT("DrE^");
        S.ARCOPN = false;
        S.PTHBRK = 2;
    } else if (S.PIXOPN) {
        PSCTXT("PxE^");
        S.PIXOPN = false;
    }
}

// Functions other than 2 (drawing orders) and 4 (control requests) have no effect.
void PSCDRV(int function)
{
    if (function == 2) PSCORD();
    else if (function == 4) PSCCTL();
}

// The driver's state, with the plot file it writes, outlives a run reset.
const bool PSDSTA_kept = plat::keep_for_process(PSDSTA);

}  // namespace drivers
