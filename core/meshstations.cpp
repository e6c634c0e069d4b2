#include "core/meshstations.h"

#include "core/parastruct.h"
#include "core/transf.h"

#include <algorithm>
#include <cmath>

namespace {

// Candidates of the station law: every 24th airfoil point from 5 up to 941.
constexpr int kFirstCandidate = 5;
constexpr int kCandidateStep = 24;
constexpr int kCandidateEnd = 956;

} // namespace

int Airfoil_Nose_Index(const QPolygonF& foil)
{
    const int size = std::min<int>(foil.size(), kAirfoilPoints);
    if (size == 0)
        return -1;
    int nose = std::min(500, size - 1);
    double best = 1e6;
    for (int i = 300; i < std::min(600, size); ++i) {
        if (foil.at(i).x() < best) {
            best = foil.at(i).x();
            nose = i;
        }
    }
    return nose;
}

double f_x(double n, double i)
{
    // An empty range has no position along it.
    return n == 0 ? 0.0 : i / n;
}

double f_y1(double a, double t)
{
    return std::sqrt(t) * a;
}

double f_y2(double b, double c, double t)
{
    return (t - c) * (t - c) * b + c;
}

int f_J_DW_Index(const ParaStruct* d, int j)
{
    const QPolygonF& P = d->designAirfoils[0];
    int best = 900;
    if (P.isEmpty() || j < 0 || j >= P.size())
        return best;
    const double d0 = Dist2(P.at(0), P.at(j));
    double bestDiff = 1000000;
    for (int k = 900; k <= 999 && k < P.size(); ++k) {
        const double diff = std::fabs(Dist2(P.at(0), P.at(k)) - d0);
        if (diff < bestDiff) {
            best = k;
            bestDiff = diff;
        }
    }
    return best;
}

int f_CreateIndJ(const ParaStruct* d, int* stations)
{
    // Rib 1's own nose: with a transition rib further out, the design's
    // index tables carry rib 0's nose for it.
    const int own = Airfoil_Nose_Index(d->ribAirfoils[1]);
    const int m = own >= 0 ? own : d->noseIndex[1];
    const double b = m / 999.0;

    stations[0] = 0;
    int count = 1;
    for (int i = kFirstCandidate; i < kCandidateEnd; i += kCandidateStep) {
        const double t = f_x(999, i);
        double x;
        // The two branches meet at the nose with slopes one half and zero:
        // stations crowd about the nose and thin out toward the trailing edge.
        if (i < m)
            x = 999 * f_y1(b / std::sqrt(b), t);
        else if (i > m)
            x = 999 * f_y2(1 / (1 - b), b, t);
        else
            x = 999 * b;
        const int v = int(std::lround(x));
        if (v > stations[count - 1] + 2)
            stations[count++] = v;
    }
    const int J = count;
    stations[J] = f_J_DW_Index(d, stations[1]);
    stations[J + 1] = 0;
    return J;
}
