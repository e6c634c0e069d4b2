#include "core/pilotplace.h"

#include "core/parastruct.h"

#include <algorithm>
#include <cmath>

double Centre_Chord(const ParaStruct& design)
{
    const int rib = std::clamp(design.firstRib, 0, kRibSlots - 1);
    return design.R_X(design.chord[rib]);
}

double Pilot_Distance(double percent, double centreChord)
{
    return centreChord * percent / 100;
}

double Pilot_Distance(const ParaStruct& design)
{
    return Pilot_Distance(design.pilotShiftPercent, Centre_Chord(design));
}

double Pilot_Shift_For(double metres, double centreChord)
{
    if (centreChord == 0 || !std::isfinite(centreChord))
        return 0.0;
    const double quotient = 100 * metres / centreChord;
    if (!std::isfinite(quotient))
        return quotient;
    // The quotient is rounded, and so is the product that derives the
    // distance again: a few units of the last place either side find the
    // percent whose distance is `metres` itself.
    double best = quotient;
    double off = std::fabs(Pilot_Distance(quotient, centreChord) - metres);
    double up = quotient, down = quotient;
    for (int k = 0; k < 8 && off > 0; ++k) {
        up = std::nextafter(up, HUGE_VAL);
        down = std::nextafter(down, -HUGE_VAL);
        for (const double p : {up, down}) {
            const double e = std::fabs(Pilot_Distance(p, centreChord) - metres);
            if (e < off) {
                best = p;
                off = e;
            }
        }
    }
    return best;
}
