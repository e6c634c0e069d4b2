#include "core/airfoil.h"

#include "core/geomconst.h"
#include "core/gslsetup.h"
#include "core/mygsllib.h"
#include "core/notify.h"
#include "core/userinteraction.h"

#include <QObject>

#include <gsl/gsl_errno.h>
#include <gsl/gsl_spline.h>

#include <algorithm>
#include <memory>
#include <vector>

#include <cmath>

// --------------------------------------------------------------- geometry

double PolygonSquare(const QPolygonF& p)
{
    float sum = 0.0f;
    for (qsizetype i = 0; i + 1 < p.size(); ++i) {
        const float x0 = float(p[i].x()), y0 = float(p[i].y());
        const float x1 = float(p[i + 1].x()), y1 = float(p[i + 1].y());
        const float a = x0 * y1;
        const float b = y0 * x1;
        const float term = a - b;
        sum += term;
    }
    return sum;
}

QPolygonF Interpolated_poly(int n, QPolygonF* p)
{
    if (!p || n <= 0)
        return {};
    const int m = int(p->size());
    // The natural cubic spline needs three points at least.
    if (m < 3)
        return {};
    const int size = std::max(m, n);
    std::vector<double> t(m), x(size, 0.0), y(size, 0.0);
    for (int i = 0; i < m; ++i) {
        const QPointF& q = p->at(i);
        if (!std::isfinite(q.x()) || !std::isfinite(q.y()))
            return {};
        t[i] = double(i) / double(m - 1);
        x[i] = q.x();
        y[i] = q.y();
    }
    if (!interpol_Cubic(m, n, t.data(), x.data()) || !interpol_Cubic(m, n, t.data(), y.data()))
        return {};
    QPolygonF out;
    out.reserve(n);
    for (int j = 0; j < n; ++j)
        out.append(QPointF(x[j], y[j]));
    return out;
}

QPolygonF Normalize_airfoil_2X(QPolygonF* p)
{
    if (!p || p->isEmpty())
        return {};
    double xmin = 10000.0, xmax = -10000.0;
    for (const QPointF& q : *p) {
        xmin = std::min(xmin, q.x());
        xmax = std::max(xmax, q.x());
    }
    const double chord = xmax - xmin;
    if (!(chord > 0.0) || !std::isfinite(chord))
        return {};
    const QPointF first = p->first() / chord;
    const QPointF last = p->last() / chord;
    const QPointF te = (first + last) / 2.0;
    const QPointF shift(1.0 - te.x(), -te.y());
    QPolygonF out;
    out.reserve(p->size());
    for (const QPointF& q : *p)
        out.append(q / chord + shift);
    return out;
}

QPolygonF ReWrite_Airfoil(const QPolygonF& p)
{
    const int n = int(p.size());
    const double area = PolygonSquare(p);
    QPolygonF out;
    out.reserve(n + 1);
    out.append(QPointF(1.0, 0.0));
    if (area > 0) {
        for (int i = 1; i < n; ++i)
            if (p[i].x() < 0.99999)
                out.append(p[i]);
    } else {
        for (int i = n - 1; i >= 1; --i)
            if (p[i].x() < 0.99999)
                out.append(p[i]);
    }
    out.append(QPointF(1.0, 0.0));
    return out;
}

int f_ind(double t, const double* s, int n)
{
    if (!s || n < 2)
        return 0;
    if (n - 1 >= 2) {
        for (int i = 1; i <= n - 2; ++i)
            if (s[i] <= t && t < s[i + 1])
                return i;
    }
    return t > s[n - 2] ? n - 1 : 0;
}

namespace {

// f_ind on a non-decreasing table, by bisection: the only interval that can
// hold t is the one that starts at the last entry not above t.
int f_ind_sorted(double t, const double* s, int n)
{
    if (n < 2)
        return 0;
    if (n - 1 >= 2) {
        const double* last = std::upper_bound(s, s + n, t);
        const int i = int(last - s) - 1;
        if (i >= 1 && i <= n - 2)
            return i;
    }
    return t > s[n - 2] ? n - 1 : 0;
}

} // namespace

QPolygonF NaturPntCurve(QPointF first, QPointF last, const QPolygonF& p)
{
    const int n = int(p.size());
    if (n == 0)
        return p;
    std::vector<double> s(n, 0.0);
    for (int i = 1; i < n; ++i) {
        const QPointF d = p[i] - p[i - 1];
        s[i] = s[i - 1] + std::sqrt(d.x() * d.x() + d.y() * d.y());
    }
    const double length = s[n - 1];
    const int m = n / 2 < 256 ? 256 : n / 2;
    const double h = length / m;
    QPolygonF out;
    out.reserve(m);
    out.append(first);
    for (int j = 1; j <= m - 2; ++j) {
        const double t = j * h;
        const int k = f_ind_sorted(t, s.data(), n);
        if (k >= 0 && k < n - 1) {
            const double ds = s[k + 1] - s[k];
            if (ds != 0.0)
                out.append(p[k] + (t - s[k]) / ds * (p[k + 1] - p[k]));
        }
    }
    out.append(last);
    return out;
}

QPolygonF setStandFoil(QPolygonF* p)
{
    if (!p)
        return {};
    if (p->size() >= kStandardFoilPoints)
        return p->mid(0, kStandardFoilPoints);
    Notify_User(QStringLiteral("Warning !!!    ") + QLatin1Char('\n')
                + QStringLiteral(" Not standard airfoil 1000 points -size:%1").arg(p->size()));
    // Every rib table addresses 1000 points: a short airfoil is resampled
    // rather than stored short.
    const QPolygonF resampled = Interpolated_poly(kStandardFoilPoints, p);
    return resampled.isEmpty() ? *p : resampled;
}

QPolygonF prepareAirfoil(const QPolygonF& p, double scale, int dx, int dy)
{
    QPolygonF out;
    out.reserve(p.size());
    for (const QPointF& q : p) {
        const float sx = float(q.x() * scale);
        const float sy = float(q.y() * scale);
        const float x = sx + float(dx);
        const float y = float(dy) - sy;
        out.append(QPointF(x, y));
    }
    return out;
}

QPolygonF Edge_Tip_Airfoil(const QPolygonF& p, double factor)
{
    QPolygonF out;
    out.reserve(p.size());
    for (const QPointF& q : p)
        out.append(QPointF(q.x(), factor * q.y()));
    return out;
}

QString FindThickness(const QPolygonF& p)
{
    double thickness = 0.0, position = 0.0;
    if (!p.isEmpty()) {
        double ymin = 10000.0, ymax = -10000.0, xAtMin = 0.0, xAtMax = 0.0;
        for (const QPointF& q : p) {
            if (q.y() < ymin) {
                ymin = q.y();
                xAtMin = q.x();
            }
            if (q.y() > ymax) {
                ymax = q.y();
                xAtMax = q.x();
            }
        }
        thickness = (ymax - ymin) * 100.0;
        position = (xAtMax + xAtMin) / 2.0 * 100.0;
    }
    return QStringLiteral(" Thickness = %1  at  %2 %")
        .arg(thickness, 0, 'f', 2)
        .arg(position, 0, 'f', 2);
}

double FindArcLen(int i1, int i2, const QPolygonF& p)
{
    i1 = std::max(i1, 0);
    i2 = std::min(i2, int(p.size()) - 1);
    double length = 0.0;
    for (int k = i1; k < i2; ++k) {
        const QPointF d = p[k + 1] - p[k];
        length += std::sqrt(d.x() * d.x() + d.y() * d.y());
    }
    return length;
}

QPolygonF f_Morph_bychord(double w, QPolygonF* a, QPolygonF* b)
{
    if (!a || !b || a->size() != b->size() || a->isEmpty())
        return {};
    QPolygonF out;
    out.reserve(a->size());
    for (qsizetype i = 0; i < a->size(); ++i) {
        const QPointF& p = a->at(i);
        const QPointF& q = b->at(i);
        out.append(QPointF((1.0 - w) * p.x() + w * q.x(), (1.0 - w) * p.y() + w * q.y()));
    }
    return out;
}

QPolygonF f_Morph_bydistance(double s0, double s1, double s, QPolygonF* a, QPolygonF* b)
{
    if (!a || !b || a->size() != b->size() || s < s0 || s > s1)
        return {};
    // Two ribs at one position: the blend stays at a.
    const double w = s1 > s0 ? (s - s0) / (s1 - s0) : 0.0;
    return f_Morph_bychord(w, a, b);
}

int get_nose_index(const QPolygonF* p)
{
    if (!p)
        return 0;
    const int n = int(p->size());
    const int from = n / 2, to = 3 * n / 4; // to is excluded
    if (from >= to)
        return 0;
    int nose = from;
    for (int i = from + 1; i < to; ++i)
        if (p->at(i).x() < p->at(nose).x())
            nose = i;
    return nose;
}

QString Airfoil_Table_Text(const QString& title, const QPolygonF& airfoil)
{
    const auto line = [](double x, double y) { return QString("%1   %2 \t\n").arg(x, 7, 'f', 5).arg(y, 7, 'f', 5); };
    QString text = title + " \t\n";
    text += line(1.0, 0.0);
    qsizetype end = airfoil.size();
    if (end > 1 && airfoil.last() == QPointF(1.0, 0.0))
        --end;
    for (qsizetype i = 1; i < end; ++i)
        text += line(airfoil[i].x(), airfoil[i].y());
    text += line(1.0, 0.0);
    return text;
}

namespace {

template <typename T, void (*Free)(T*)>
struct GslFree {
    void operator()(T* p) const { Free(p); }
};
using SplinePtr = std::unique_ptr<gsl_spline, GslFree<gsl_spline, gsl_spline_free>>;

// A turn of the contour sharper than this (radians) behind mid-chord is a
// corner: the edge of a blunt trailing edge written as points.
constexpr double kCornerTurn = 60.0 * wl::FullPi / 180.0;

// A contour read from a file as a curve: x and y as natural cubic splines
// over the length of the polygon through its points, the curve the airfoil
// tools draw through a table, parted at corners so that a trailing edge
// written as a row of points keeps its corners. It passes through every
// point of the file; its first and last points are the file's.
class ContourCurve {
public:
    // False when fewer than three distinct points remain (a point that
    // repeats the one before it is one point).
    bool init(const QPolygonF& points)
    {
        Gsl_Errors_Off();
        double extent = 0.0;
        for (const QPointF& q : points)
            extent = std::max({extent, std::abs(q.x() - points.first().x()), std::abs(q.y() - points.first().y())});
        for (const QPointF& q : points) {
            const double step = s.empty() ? 0.0 : std::hypot(q.x() - x.back(), q.y() - y.back());
            if (!s.empty() && !(step > 1e-12 * extent))
                continue;
            s.push_back(s.empty() ? 0.0 : s.back() + step);
            x.push_back(q.x());
            y.push_back(q.y());
        }
        const size_t n = s.size();
        if (n < 3 || !std::isfinite(s.back()))
            return false;
        nosePoint = size_t(std::min_element(x.begin(), x.end()) - x.begin());
        const double middle = (x[nosePoint] + *std::max_element(x.begin(), x.end())) / 2.0;
        size_t from = 0;
        for (size_t i = 1; i < n; ++i) {
            if (i + 1 < n) {
                const double ax = x[i] - x[i - 1], ay = y[i] - y[i - 1];
                const double bx = x[i + 1] - x[i], by = y[i + 1] - y[i];
                const double turn = std::atan2(std::abs(ax * by - ay * bx), ax * bx + ay * by);
                if (!(turn > kCornerTurn && x[i] > middle))
                    continue;
                cornerAt.push_back(s[i]);
            }
            if (!addPiece(from, i))
                return false;
            from = i;
        }
        return true;
    }

    double length() const { return s.back(); }
    QPointF first() const { return QPointF(x.front(), y.front()); }
    QPointF last() const { return QPointF(x.back(), y.back()); }
    // Where the corners lie along the curve, in order.
    const std::vector<double>& corners() const { return cornerAt; }

    // The point at t, exact at both ends.
    QPointF at(double t) const
    {
        if (t <= 0.0)
            return first();
        if (t >= length())
            return last();
        const Piece& p = pieceAt(t);
        return QPointF(gsl_spline_eval(p.x.get(), t, nullptr), gsl_spline_eval(p.y.get(), t, nullptr));
    }

    // Where the curve reaches its smallest x: between the neighbours of the
    // point of smallest x, where dx/ds turns from falling to rising.
    double noseAt() const
    {
        const size_t k = nosePoint;
        const Piece& p = pieceAt(s[k]);
        double a = s[std::max(k, p.from + 1) - 1], b = s[std::min(k + 1, p.to)];
        const auto slope = [&p](double t) { return gsl_spline_eval_deriv(p.x.get(), t, nullptr); };
        if (!(slope(a) < 0.0 && slope(b) > 0.0))
            return s[k];
        for (int i = 0; i < 200 && b - a > 1e-15 * length(); ++i) {
            const double m = 0.5 * (a + b);
            (slope(m) < 0.0 ? a : b) = m;
        }
        return 0.5 * (a + b);
    }

private:
    // The curve between two corners (or an end): a straight line between
    // two points, else a natural cubic spline.
    struct Piece {
        size_t from = 0, to = 0;
        SplinePtr x, y;
    };

    bool addPiece(size_t from, size_t to)
    {
        const size_t n = to - from + 1;
        const gsl_interp_type* type = n < 3 ? gsl_interp_linear : gsl_interp_cspline;
        Piece p{from, to, SplinePtr(gsl_spline_alloc(type, n)), SplinePtr(gsl_spline_alloc(type, n))};
        if (!p.x || !p.y || gsl_spline_init(p.x.get(), &s[from], &x[from], n) != GSL_SUCCESS
            || gsl_spline_init(p.y.get(), &s[from], &y[from], n) != GSL_SUCCESS)
            return false;
        pieces.push_back(std::move(p));
        return true;
    }

    const Piece& pieceAt(double t) const
    {
        for (const Piece& p : pieces)
            if (t <= s[p.to])
                return p;
        return pieces.back();
    }

    std::vector<double> s, x, y;
    std::vector<Piece> pieces;
    std::vector<double> cornerAt;
    size_t nosePoint = 0;
};

// Twice the signed area of the closed contour: positive counter-clockwise.
double closedArea(const QPolygonF& p)
{
    double sum = 0.0;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QPointF& a = p[i];
        const QPointF& b = p[(i + 1) % p.size()];
        sum += a.x() * b.y() - b.x() * a.y();
    }
    return sum;
}

// Where count points lie along a curve of the given length: evenly along
// each stretch between two marks (the ends, the nose, the corners), every
// mark one of them, the stretches sharing the points by their lengths.
std::vector<double> samplesAlong(double length, std::vector<double> marks, int count)
{
    marks.push_back(0.0);
    marks.push_back(length);
    std::sort(marks.begin(), marks.end());
    marks.erase(std::unique(marks.begin(), marks.end()), marks.end());
    const int stretches = int(marks.size()) - 1;
    const int steps = count - 1;
    std::vector<int> n(size_t(stretches), 1);
    std::vector<double> share(size_t(stretches), 0.0);
    int given = 0;
    for (int j = 0; j < stretches; ++j) {
        share[j] = steps * (marks[j + 1] - marks[j]) / length;
        n[j] = std::max(1, int(share[j]));
        given += n[j];
    }
    // The steps left over go to the stretches that fell shortest of their
    // share, the earlier of two alike (a symmetric airfoil's nose is point
    // 500, as in every design airfoil); too many are taken back from those
    // that lie farthest over it.
    constexpr double alike = 1e-9;
    while (given != steps) {
        int pick = -1;
        for (int j = 0; j < stretches; ++j) {
            const bool can = given < steps || n[j] > 1;
            const double miss = share[j] - n[j];
            const double best = pick < 0 ? 0.0 : share[pick] - n[pick];
            if (can && (pick < 0 || (given < steps ? miss > best + alike : miss < best - alike)))
                pick = j;
        }
        if (pick < 0)
            break;
        const int d = given < steps ? 1 : -1;
        n[pick] += d;
        given += d;
    }
    std::vector<double> t;
    t.reserve(size_t(count));
    for (int j = 0; j < stretches; ++j)
        for (int i = 0; i < n[j]; ++i)
            t.push_back(marks[j] + (marks[j + 1] - marks[j]) * i / n[j]);
    t.push_back(length);
    return t;
}

// The standard airfoil of a contour read from a file (see
// Import_Airfoil_File); empty when the contour has no length along x.
//
// The curve runs through the file's own points and keeps both ends: the
// import once respaced the points along the polygon's chords, resampled
// them short of the last point and took the midpoint of the first point and
// that early sample as the trailing edge, which moved the airfoil 0.23 % of
// the chord aft and cut its upper side off at x = 1; a NACA 2412 came in
// with its zero-lift angle over a degree off.
QPolygonF standardAirfoil(QPolygonF contour)
{
    if (closedArea(contour) < 0.0)
        std::reverse(contour.begin(), contour.end());
    const QPointF te = (contour.first() + contour.last()) / 2.0;
    ContourCurve curve;
    if (!curve.init(contour))
        return {};
    const double nose = curve.noseAt();
    const double chord = te.x() - curve.at(nose).x();
    if (!(chord > 0.0) || !std::isfinite(chord))
        return {};
    // The corners are points of the airfoil as well, unless the contour is
    // rough enough to turn sharply everywhere.
    std::vector<double> marks = curve.corners();
    if (marks.size() > kStandardFoilPoints / 10)
        marks.clear();
    marks.push_back(nose);
    QPolygonF foil;
    foil.reserve(kStandardFoilPoints);
    for (double t : samplesAlong(curve.length(), marks, kStandardFoilPoints))
        foil.append((curve.at(t) - te) / chord + QPointF(1.0, 0.0));
    foil.first() = QPointF(1.0, 0.0);
    foil.last() = QPointF(1.0, 0.0);
    return foil;
}

} // namespace

QPolygonF Import_Airfoil_File(const QString& path, QString* why)
{
    const AirfoilRead read = Read_Airfoil(path);
    if (!read.refusal.isEmpty()) {
        if (why)
            *why = read.refusal;
        return {};
    }
    return Import_Airfoil_Contour(read.points, why);
}

QPolygonF Import_Airfoil_Contour(const QPolygonF& contour, QString* why)
{
    if (contour.size() < 3) {
        if (why)
            *why = QObject::tr("The file holds fewer than three airfoil points.");
        return {};
    }
    const QPolygonF foil = standardAirfoil(contour);
    if (foil.isEmpty() && why)
        *why = QObject::tr("The airfoil has no length along x.");
    return foil;
}

AskedAirfoil Ask_About_Airfoil(AirfoilRead read, const QString& fileName, const QString& title)
{
    AskedAirfoil asked;
    if (!read.askable || read.asWritten.isEmpty()) {
        asked.read = std::move(read);
        return asked;
    }
    // The check judged by shape alone: a section it has not met may be
    // sound, and the person who chose the file knows it.
    const bool asWritten = User().titledQuestion(
        title, QObject::tr("Read the airfoil \"%1\" as it is written?").arg(fileName),
        read.refusal + "\n\n"
            + QObject::tr("If the section is meant to run so, OK reads the file as written; Cancel reads nothing."));
    if (asWritten) {
        read.points = read.asWritten;
        read.refusal.clear();
    } else {
        asked.declined = true;
    }
    asked.read = std::move(read);
    return asked;
}
