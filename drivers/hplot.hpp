// The HP-GL pen-plotter driver: five entries (7475, 7470, 7580 with its
// 7585, 7586 and 9001 variants, 7550, 7440) sharing one body.
//
// The output handle is either a plain file that nobody answers (file mode,
// option 3 not 0: no reads, no waits; the model details come from the
// options) or a serial line to a plotter that answers queries (interactive
// mode: the driver reads reply lines and paces itself with waits).  A
// handle whose line cannot carry a reply (the output, or the input the
// replies come from, is not a terminal line: a file, a pipe, /dev/null, a
// batch run's standard output) is written in file mode as well.  Every
// reply read and every status poll has a time limit: a plotter that stops
// answering ends the dialogue with one message line on standard error, and
// the driver goes on as in file mode.
//
//     graphics::DEVREG(10, drivers::HP7470);
//
// Options: 1 handle, 3 file mode, 4 paper code (7475, 7550: 3 or 4; 7580
// family: paper size), 5 model variant of code 18 (7585, 7586, -7586,
// 9001), 6 = 0 line patterns follow the sheet size.
#pragma once

#include <array>

namespace drivers {

struct HplstaArea {
    int IOUT = 1;
    int NBUF = 0, NBUFMX = 228;
    std::array<int, 81> RPLBUF{};
    int RPLMAX = 80, RPLLEN = 0;
    int MODEL = 0, NPENS = 0, PAPER = 0;
    bool FILMOD = true, AUTOLT = true, EXTFNC = false, ROLLFD = false, PLTONL = false;
    int CHLANG = 2;
    std::array<int, 12> CSTAB{};          // [1..11]
    float UNITX = 7649.0f, UNITY = 7649.0f, UNITS = 7649.0f;
    float XORG = 0.0f, YORG = 0.0f;
    int LIMX1 = 0, LIMY1 = 0, LIMX2 = 0, LIMY2 = 0;
    float DSHLEN = 2.0f;
    std::array<float, 7> CAPR{};
    int COORDM = 1;
    bool SYNREQ = false, PENCHG = false;
    int PAGREQ = 0;
    int PICNO = 0;
    bool PENNA = false, ALTSET = false;
    // Dialogue.
    int DIGX = 0, DIGY = 0, DIGPEN = 0;
    int PENDWN = 0;
    int PENREQ = 1, PENOUT = -1;
    int POSPND = 0;
    int RPLTMO = 10000;      // ms a reply line may take
    int OPRTMO = 300000;     // ms the operator and the ready polls may take
    bool NOREPL = false;     // the plotter stopped answering
    // Drawing.
    float VPW = 1.0f, VPX = 0.5f, VPH = 1.0f, VPY = 0.5f;
    float WNW = 1.0f, WNX = 0.5f, WNH = 1.0f, WNY = 0.5f;
    float TRSX = 0.0f, TRSY = 0.0f, TROX = 0.0f, TROY = 0.0f;
    bool TRNVAL = false;
    float XPOS = 0.0f, YPOS = 0.0f;
    int IXPOS = 0, IYPOS = 0, IXNEW = 0, IYNEW = 0;
    float XENDP = 0.0f, YENDP = 0.0f, XCENP = 0.0f, YCENP = 0.0f;
    int IXDEV = 0, IYDEV = 0;
    int LTYREQ = 1, LTYOUT = -1;
    float DSHREQ = 1.0f, DSHOUT = 1.0f;
    float MRKDEV = 0.0f;
    float CHWFAC = 0.67f, CHHFAC = 0.5f;
    float SIWOUT = 0.0f, SIHOUT = 0.0f, DIXOUT = -1.0f, DIYOUT = -1.0f, ESSOUT = 0.0f, ESLOUT = 0.0f, SLOUT = 0.0f;
    int CSOUT = -1;
};
inline HplstaArea HPLSTA;

/// The entries of the five plotter families (function codes 1-4).
void HP7475(int function);
void HP7470(int function);
void HP7580(int function);
void HP7550(int function);
void HP7440(int function);

/// The status of one reply line (empty or ACK-led lines give 0; see the
/// driver); exposed for the tests.
[[nodiscard]] int hpl_parse_reply(const int* chars, int n);

}  // namespace drivers
