// The contour check on one large table, to be counted under callgrind:
//
//   valgrind --tool=callgrind --toggle-collect='Airfoil_Contour_Refusal*'
//            airfoil_contour [POINTS_PER_SIDE]
//
// A NACA 2412 of 2 N - 1 points, cosine-spaced (N = 50001 by default: the
// 100 001-point table the tests read), checked once; prints the points and
// the verdict. The instructions of the check grow with the points by little
// more than their number (the sorts for repeated points and crossings).

#include "core/airfoilcontour.h"
#include "tests/common/foilgen.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const int perSide = argc > 1 ? std::atoi(argv[1]) : 50001;
    if (perSide < 3) {
        std::fprintf(stderr, "usage: airfoil_contour [POINTS_PER_SIDE >= 3]\n");
        return 2;
    }
    const QPolygonF points = foilgen::naca4({0.02, 0.4, 0.12, false}, perSide);
    const QString why = Airfoil_Contour_Refusal(points);
    std::printf("%lld points: %s\n", static_cast<long long>(points.size()),
                why.isEmpty() ? "read" : qPrintable(why));
    return 0;
}
