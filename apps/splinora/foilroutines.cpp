/*
 * Reads airfoil coordinate files into a unit-chord background contour, measures its thickness, and
 * indexes a contour of up to N_airfoil points for the editor. A read result passes through
 * Background_Airfoil, which applies Normalize_airfoil2 twice and refuses results with fewer than
 * three points. Set_NoseTopIndex writes the nose, top and bottom indices into the parameter record
 * and then builds its upper-to-lower pair list. FindUPIndex, FindDWIndex and Create_FoilPairList
 * read NoseIndex from GetDataStruct(), so that nose must be set before they run. The Fourier
 * routines evaluate a contour's series at 1000 angles crowded about pi.
 */
#include "apps/splinora/foilroutines.h"

#include "core/airfoilframe.h"
#include "core/mygsllib.h"
#include "core/userinteraction.h"
#include <QDebug>
#include <QFileInfo>
#include <QObject>
#include <QTextEdit>

#include <algorithm>
#include <cmath>
#include <vector>

#include "apps/splinora/shared_links.h"

namespace splinora {

namespace {
QPolygonF Background_Airfoil(const AirfoilRead& read, QString* why)
{
    const QPolygonF foil = Normalize_airfoil2(Normalize_airfoil2(read.points, 1), 1);
    // Counted after normalising, so only points whose x lies within the chord count towards the
    // three.
    if (read.points.isEmpty() || foil.size() < 3) {
        // why may be null; the reader's own refusal text is preferred, and the generic one is used
        // only when the reader gave none.
        if (why)
            *why = !read.refusal.isEmpty() ? read.refusal
                                           : QObject::tr("The points do not run from a trailing edge round a nose: "
                                                         "fewer than three of them lie within the chord.");
        return {};
    }
    return foil;
}
} // namespace

QPolygonF airfoil_Read(const QString& fileName, QString* why)
{
    return Background_Airfoil(Read_Airfoil(fileName), why);
}

QPolygonF airfoil_Read_Asking(const QString& fileName, const QString& title, QString* why, bool* declined)
{
    const AskedAirfoil asked = Ask_About_Airfoil(Read_Airfoil(fileName), QFileInfo(fileName).fileName(), title);
    *declined = asked.declined;
    // A declined read is not normalised and why is left untouched.
    return asked.declined ? QPolygonF() : Background_Airfoil(asked.read, why);
}

QPolygonF Normalize_airfoil2(const QPolygonF& poly, int rot)
{
    QPolygonF result;
    if (poly.isEmpty())
        return result;
    double xmin = 10000.0;
    double xmax = -10000.0;
    for (const QPointF& pt : poly) {
        if (pt.x() < xmin)
            xmin = pt.x();
        if (pt.x() > xmax)
            xmax = pt.x();
    }
    const double dx = xmax - xmin;
    // A single x value gives dx = 0, and NaN extents fail the test too; both give an empty result.
    if (!(dx > 0.0))
        return result;
    // The chord runs from the nose to the aftmost point, whichever end of
    // the contour that is: a trailing edge whose lower end lies ahead of
    // the upper one was cut off at the upper end when the file listed the
    // lower side first and its first point was taken for x = 1.
    // (Within the rounding of the sums: the nose may come a hair below 0.)
    const QPointF first(xmax / dx, rot * poly[0].y() / dx);
    constexpr double rounding = 1e-12;
    for (const QPointF& pt : poly) {
        // (x - xmax)/dx + 1 equals (x - xmin)/dx, so for x in 2..6 (dx = 4) x = 4 maps to 0.5; y
        // becomes rot * (y - first y) / dx.
        const QPointF q(pt.x() / dx - first.x() + 1.0, rot * pt.y() / dx - first.y());
        // The tolerance keeps endpoints that rounding puts a hair outside [0, 1].
        if (is_dbetween(-rounding, 1.0 + rounding, q.x()))
            result.append(q);
    }
    return result;
}

void FindThickness(const QPolygonF* foilpoly, QString* St)
{
    double ymin = 10000.0;
    double ymax = -10000.0;
    int imin = 0;
    int imax = 0;
    for (int i = 0; i < foilpoly->size(); ++i) {
        const double y = foilpoly->at(i).y();
        if (y < ymin) {
            ymin = y;
            imin = i;
        }
        if (y > ymax) {
            ymax = y;
            imax = i;
        }
    }
    // Checked after the scan, which does nothing on an empty polygon; both strings are then empty.
    if (foilpoly->isEmpty()) {
        St[0] = St[1] = QString();
        return;
    }
    const double thickness = ymax - ymin;
    const double xTop = foilpoly->at(imax).x();
    const double xBottom = foilpoly->at(imin).x();
    // Example: highest point (0.30, 0.06) and lowest (0.40, -0.04) give " Thickness: 10.00 at
    // 35.00 %", the mean of the two x positions, and St[1] reports 30.00 and 40.00.
    St[0] = QString(" Thickness: %1 at %2 %")
                .arg(100.0 * thickness, 0, 'f', 2)
                .arg(50.0 * (xTop + xBottom), 0, 'f', 2);
    St[1] = QString(" Top: at %1   Bottom: at %2 ")
                .arg(100.0 * xTop, 0, 'f', 2)
                .arg(100.0 * xBottom, 0, 'f', 2);
}

} // namespace splinora

// --- Airfoil helpers kept for the editor's own use -------------------------

namespace splinora {

namespace {

void airfoilMissing()
{
    User().warning(QStringLiteral("Airfoil"), "Airfoil not present yet - IMPORT first");
}

// The largest index that the nose, top and pair searches may use, however long the polygon is.
constexpr int lastFoilIndex = N_airfoil - 1;

} // namespace

void FillPolygon(const QPolygonF& polygon, QTextEdit* mytext)
{
    mytext->clear();
    for (const QPointF& pt : polygon)
        mytext->append(QString("%1  %2").arg(pt.x(), 0, 'f', 6).arg(pt.y(), 0, 'f', 6));
}

PntStruct NearPoint(const QPolygonF& polygon, QPointF n_point, char c)
{
    PntStruct result;
    result.pnt = QPointF(0, 0);
    result.pnt_index = -1;
    // An x beyond ±1000 is taken as 0.
    const double x = std::fabs(n_point.x()) > 1000 ? 0.0 : n_point.x();
    for (int i = 0; i < polygon.size() - 2; ++i) {
        double a = Airfoil_To_Frame(polygon[i]).x();
        double b = Airfoil_To_Frame(polygon[i + 1]).x();
        // For any side but 'D' the bounds are swapped, so the test matches segments whose x
        // decreases along the polygon.
        if (c != 'D')
            std::swap(a, b);
        if (a <= x && x <= b) {
            // The y returned is the frame y of the segment's first point, not interpolated; beyond
            // ±500 it becomes 0.
            double y = Airfoil_To_Frame(polygon[i]).y();
            if (std::fabs(y) > 500)
                y = 0;
            result.pnt = QPointF(x, y);
            result.pnt_index = i;
            return result;
        }
    }
    return result;
}

int f_ind(double t, const double* s, int len)
{
    // Example: s = {0, 1, 3, 6}, len 4: t = 2 gives 1, t = 7 gives 3, t = 0.5 gives 0; a t equal
    // to s[k+1] returns the lower k.
    for (int k = 1; k <= len - 2; ++k)
        if (s[k] <= t && t <= s[k + 1])
            return k;
    if (len >= 2 && t > s[len - 2])
        return len - 1;
    return 0;
}

QPolygonF Natur_Airfoil(int N, const QPolygonF& poly)
{
    QPolygonF result;
    if (poly.isEmpty() || N < 1)
        return result;
    const int n = poly.size();
    std::vector<double> s(n, 0.0);
    // Cumulative arc length, so s[n-1] is the length of the whole outline.
    for (int i = 1; i < n; ++i)
        s[i] = s[i - 1] + QLineF(poly[i - 1], poly[i]).length();
    result << poly[0];
    for (int j = 1; j < N; ++j) {
        // Example: N = 4 on an outline of length 8 places points at lengths 2, 4 and 6.
        const double t = s[n - 1] * j / N;
        int k = f_ind(t, s.data(), n);
        // f_ind may return n-1; clamping keeps k+1 a valid index.
        if (k >= n - 1)
            k = n - 2;
        // With a single point the clamp makes k = -1, so every output point is poly[0].
        if (k < 0 || n < 2) {
            result << poly[0];
            continue;
        }
        const double span = s[k + 1] - s[k];
        // A zero-length segment (a repeated point) gives f = 0 instead of a division by zero.
        const double f = span > 0 ? (t - s[k]) / span : 0.0;
        result << poly[k] + f * (poly[k + 1] - poly[k]);
    }
    result << poly[0];
    return result;
}

QPolygonF Zero_Airfoil(const QPolygonF& poly)
{
    QPolygonF result;
    for (const QPointF& pt : poly)
        result << QPointF(pt.x(), 0.0);
    return result;
}

void Set_NoseTopIndex(ParaStruct* p, const QPolygonF& poly)
{
    if (poly.isEmpty()) {
        airfoilMissing();
        // Without an airfoil the nose defaults to index 500 and the pair list is left as it was.
        p->NoseIndex = 500;
        return;
    }
    const int last = std::min<int>(poly.size() - 1, lastFoilIndex);
    // The nose is searched only among indices 450..549; a polygon of at most 450 points has its
    // last point as nose.
    int nose = std::min(450, last);
    for (int i = nose; i <= std::min(549, last); ++i)
        if (poly[i].x() < poly[nose].x())
            nose = i;
    p->NoseIndex = nose;
    int up = 0;
    // Top is the highest point before the nose and bottom the lowest from the nose to last; ties
    // keep the first index.
    for (int i = 0; i < nose; ++i)
        if (poly[i].y() > poly[up].y())
            up = i;
    p->TopIndexUp = up;
    int dw = nose;
    for (int i = nose; i <= last; ++i)
        if (poly[i].y() < poly[dw].y())
            dw = i;
    p->TopIndexDw = dw;
    // Create_FoilPairList reads NoseIndex from GetDataStruct(), so the list matches these indices
    // only when p is that record.
    Create_FoilPairList(poly);
}

int FindUPIndex(int dwindex, const QPolygonF& polygon)
{
    if (polygon.isEmpty()) {
        airfoilMissing();
        return 0;
    }
    if (dwindex < 0 || dwindex >= polygon.size())
        return 0;
    // Example: upper x values 1.0, 0.8, 0.6 and a lower point at x 0.7: the scan stops at index 2
    // and returns 1, the last upper point aft of it.
    const int nose = std::min<int>(GetDataStruct()->NoseIndex, polygon.size());
    const double x = polygon[dwindex].x();
    int k = 0;
    while (k < nose && polygon[k].x() > x)
        ++k;
    return k > 0 ? k - 1 : 0;
}

int FindDWIndex(int upindex, const QPolygonF& polygon)
{
    if (polygon.isEmpty()) {
        airfoilMissing();
        return upindex;
    }
    if (upindex < 0 || upindex >= polygon.size())
        return 0;
    const int nose = std::max(0, GetDataStruct()->NoseIndex);
    const int last = std::min<int>(polygon.size() - 1, lastFoilIndex);
    const double x = polygon[upindex].x();
    // Scans the lower side from the nose while x increases and returns the last point ahead of x,
    // or 0 (not the nose) when the nose itself is not ahead.
    int k = nose;
    while (k <= last && polygon[k].x() < x)
        ++k;
    return k > nose ? k - 1 : 0;
}

void Create_FoilPairList(const QPolygonF& poly)
{
    ParaStruct* p = GetDataStruct();
    p->FoilPairList.clear();
    // A fixed first entry, then each upper point with its lower partner, the nose with itself, and
    // each lower point with its upper partner; the third value is upper y minus lower y.
    p->FoilPairList.append(Foil_Pair{0, N_airfoil, 0.0});
    const int nose = p->NoseIndex;
    const int last = std::min<int>(poly.size() - 1, lastFoilIndex);
    for (int i = 1; i < nose && i <= last; ++i) {
        const int j = FindDWIndex(i, poly);
        p->FoilPairList.append(Foil_Pair{i, j, poly[i].y() - poly[j].y()});
    }
    p->FoilPairList.append(Foil_Pair{nose, nose, 0.0});
    for (int j = nose + 1; j <= last; ++j) {
        const int i = FindUPIndex(j, poly);
        p->FoilPairList.append(Foil_Pair{i, j, poly[i].y() - poly[j].y()});
    }
}

double f_theta(int k, int N)
{
    // Example for N = 1000: k = 0 gives 0, k = 250 about 2.642, k = 500 Pi, k = 750 about 3.641;
    // the square root of the sine flattens near its peak, so the angles lie closest about Pi.
    const double Pi = 3.141592653;
    if (k <= N / 2)
        return Pi * std::sqrt(std::sin(k * Pi / N));
    return Pi * (2.0 - std::sqrt(std::sin((N - k) * Pi / N)));
}

namespace {

// Every out buffer must hold this many values.
constexpr int kSeriesPoints = 1000;

// Coefficients a[0..n], b[0..n] of the 2n samples y (the core's fit, with pi
// at full precision so that a sampled harmonic comes back exactly), then
// out[k] = the series or its derivative at f_theta(k, 1000).
void Series_At_Theta(int n, const double* y, int derivative, double* out)
{
    // Zeros without calling the core routines.
    if (n < 1) {
        std::fill(out, out + kSeriesPoints, 0.0);
        return;
    }
    std::vector<double> a(size_t(n) + 1, 0.0), b(size_t(n) + 1, 0.0), theta(size_t(2 * n)), yy(size_t(2 * n));
    // The two core calls run in this order on the same buffers: a and b hold n + 1 coefficients,
    // theta and yy 2n samples.
    Init_fu_fields(n, a.data(), b.data(), theta.data(), yy.data(), y, true);
    Proc_A_bn(n, a.data(), b.data(), theta.data(), yy.data());
    for (int k = 0; k < kSeriesPoints; ++k)
        out[k] = Fourier_Series_Value(n, a.data(), b.data(), f_theta(k, kSeriesPoints), derivative);
}

} // namespace

void Fourier_Proc(int n, const double* in_file, double* ou_file)
{
    Series_At_Theta(n, in_file, 0, ou_file);
}

QPolygonF FourierInterpolationAirfoil(const QPolygonF& poly)
{
    // Fourier_Proc is passed as the per-coordinate expander, so each coordinate comes back as 1000
    // values.
    return Fourier_Contour(poly, &splinora::Fourier_Proc);
}

void Fourier_Polygon_D2(const QPolygonF& Poly, double* d2_file)
{
    // An odd count drops the last point: 7 points give n = 3 and six samples; fewer than two
    // points give zeros, which are still printed.
    const int n = int(Poly.size()) / 2;
    std::vector<double> y(size_t(2 * n));
    for (int j = 0; j < 2 * n; ++j)
        y[size_t(j)] = Poly[j].y();
    Series_At_Theta(n, y.data(), 2, d2_file);
    for (int k = 0; k < kSeriesPoints; ++k) {
        d2_file[k] = std::fabs(d2_file[k]);
        // Each magnitude is printed scaled by 1e7 with five decimals, one line per angle.
        qDebug().noquote() << QString("%1    d2: %2").arg(k).arg(d2_file[k] * 1e7, 0, 'f', 5);
    }
}

} // namespace splinora
