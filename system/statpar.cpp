// MODSTA, the SET STATISTICAL PARAMETERS menu: statistics duration, peak
// distributions of LF motions and WF tensions, and the kind of maxima.
#include "system/statpar.hpp"

#include <string>
#include <vector>

#include "system/modsys_util.hpp"

namespace sysdef {

using namespace dialogue;

// Shows the present settings once, then repeats the menu until Return is chosen or a question
// fails. Each item writes its change at once into the caller's variables, so changes made by
// earlier items stay in force even when a later question ends the menu with a negative status.
void MODSTA(std::span<int, 14> iswi, float& quant, float& durat, int& istat) {
    istat = 0;
    // References into the caller's switches, not copies: assigning to them is what stores the
    // setting. Index 11 is word 12 of the 14 switches.
    int& lfray = iswi[11];
    int& wfray = iswi[12];
    int& maxkind = iswi[13];

    wr(2, 0, {"As default DORVAK assumes NON-Rayleigh distr. LF MOTIONS",
              lfray == 1 ? "At present, Rayleigh distr. LF MOTIONS are calculated"
                         : "At present, NON-Rayleigh distr. LF MOTIONS are calculated"});
    wr(1, 0, {"As default DORVAK assumes NON-Rayleigh distr. WF TENSIONS",
              wfray == 1 ? "At present, Rayleigh distr. WF TENSIONS are calculated"
                         : "At present, NON-Rayleigh distr. WF TENSIONS are calculated"});
    std::vector<std::string> l3 = {"DORVAK may calculate EXPECTED maxima (default),",
                                   "MOST PROBABLE or MAXIMA based on QUANTILES."};
    // A kind other than 0, 1 or 2 adds no line about the present setting.
    if (maxkind == 0) l3.emplace_back("At present, EXPECTED maxima are calculated");
    if (maxkind == 1) l3.emplace_back("At present, MOST PROBABLE maxima are calculated");
    if (maxkind == 2) l3.push_back("Present quantile value:" + fmt("(F5.1)", quant));
    wr(1, 0, l3);

    // The order must follow the case numbers of the switch below, since the menu returns the
    // position of the item chosen, counted from 1.
    static const std::vector<std::string> kOpts = {"DURATION;   Short term statistics",
                                                   "LF MOTION;  Rayleigh/Non-Rayleigh extremes",
                                                   "WF TENSION; Rayleigh/Non-Rayleigh extremes",
                                                   "EXPECTED MAXIMA should be calculated",
                                                   "MOST PROBABLE MAXIMA should be calculated",
                                                   "QUANTILE used to calculate maxima",
                                                   "Value of QUANTILE"};
    for (;;) {
        int isel = 0;
        if ((istat = menu("SET STATISTICAL PARAMETERS", kOpts, dialogue::MENU_RETURN, isel)) < 0) return;
        if (isel == 0) return;
        // After this a number outside the menu counts as item 1, so the default label below can
        // only be reached by item 7.
        if (isel < 1 || isel > 7) isel = 1;
        int ist = 0;
        switch (isel) {
            case 1: {
                // The duration is asked in minutes but kept in seconds: 10800 s is offered as 180
                // min, and an answer of 60 is stored as 3600.
                float m = within(durat / 60.0f, 1.0f, 1200.0f, 180.0f);
                ist = ask("Duration short-term stat. (min)", 1.0f, 1200.0f, m);
                durat = m * 60.0f;
                break;
            }
            case 2: {
                wr(2, 0, {"Calculation of maximum LF offset can be based on the",
                          "assumption that the motion peaks are Rayleigh-distributed", "or non-Rayleigh distributed"});
                int ians = 0;
                ist = yesno("Assume Rayleigh-distributed peaks ?", lfray, ians);
                // The answer goes through a local variable, so a failed question leaves the switch
                // as it was.
                if (ist >= 0) lfray = ians;
                break;
            }
            case 3: {
                wr(2, 0, {"For calculation of maximum WF tension, a non-Rayleigh method is",
                          "available if the Simplified Dynamic Model is used. Otherwise,",
                          "Rayleigh-based extremes are calculated."});
                int ians = 0;
                ist = yesno("Assume Rayleigh-distributed WF tension peaks?", wfray, ians);
                if (ist >= 0) wfray = ians;
                break;
            }
            case 4:
                maxkind = 0;
                wr(1, 0, {"Expected maxima will be calculated"});
                break;
            case 5:
                maxkind = 1;
                wr(1, 0, {"Most probable maxima will be calculated"});
                break;
            // Selects the quantile method but keeps the value; item 7 changes the value but not
            // the kind of maxima. Both are needed to switch to maxima at a new quantile.
            case 6:
                maxkind = 2;
                wr(1, 0, {"MAXIMA will be based on the" + fmt("(F5.3)", quant) + " quantile"});
                break;
            default: {
                float q = within(quant, 0.1f, 0.999f, 0.9f);
                ist = ask("QUANTILE for calc. of maxima. (0.1 - 0.999)", 0.1f, 0.999f, q);
                quant = q;
                break;
            }
        }
        // Items 4 to 6 ask nothing and leave the status 0, so only a failed question ends the menu
        // here.
        if (ist < 0) {
            istat = ist;
            return;
        }
    }
}

}  // namespace sysdef
