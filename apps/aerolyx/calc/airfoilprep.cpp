#include "apps/aerolyx/calc/airfoilprep.h"

#include "core/airfoil.h"
#include "apps/aerolyx/calc/conformalmap.h"
#include "apps/aerolyx/calc/numutil.h"
#include "apps/aerolyx/calc/flow.h"
#include "apps/aerolyx/calc/vectorstate.h"
#include "core/gslsetup.h"
#include "core/mygsllib.h"

#include <gsl/gsl_errno.h>
#include <gsl/gsl_spline.h>

#include <QDebug>
#include <QFileInfo>
#include <QObject>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>
#include <vector>

namespace aerolyx {

namespace {
// Natur_Airfoil into out, which must not be p, with arc for the length along
// p at each of its points: the load keeps both in its workspace.
void Resample_By_Arc(int n, const QPolygonF& p, QPolygonF* out, std::vector<double>* arc)
{
    out->clear();
    const int c = p.size();
    if (c < 1)
        return;
    std::vector<double>& s = *arc;
    s.resize(size_t(c));
    s[0] = 0;
    for (int i = 1; i < c; ++i)
        s[i] = s[i - 1] + std::hypot(p[i].x() - p[i - 1].x(), p[i].y() - p[i - 1].y());
    const double step = s[c - 1] / (n - 1);
    out->reserve(std::max(n, 2));
    *out << p[0];
    int k = 0;
    for (int j = 1; j <= n - 2; ++j) {
        const double d = j * step;
        while (k < c - 2 && !(d < s[k + 1]))
            ++k;
        if (c < 2 || !(s[k] <= d && d < s[k + 1])) {
            *out << p[c - 1];
            continue;
        }
        const double f = (d - s[k]) / (s[k + 1] - s[k]);
        *out << p[k] + f * (p[k + 1] - p[k]);
    }
    *out << p[c - 1];
}
} // namespace

QPolygonF Natur_Airfoil(int n, const QPolygonF& p)
{
    QPolygonF out;
    std::vector<double> arc;
    Resample_By_Arc(n, p, &out, &arc);
    return out;
}

namespace {
// Moves both ends of the outline onto (1, 0). Each side bends towards it
// over the last quarter of the chord, by a weight rising smoothly from 0 to
// 1: an end moved alone would leave a kink that the series smoothing and
// the map turn into ripples of the speed along the last few percent. The
// thickest part of an airfoil lies ahead of that quarter and keeps its
// thickness.
void Close_Trailing_Edge(QPolygonF* p)
{
    const int n = p->size();
    if (n < 2)
        return;
    // (on the points themselves: the outline has thousands)
    QPointF* q = p->data();
    const QPointF upper = q[0] - QPointF(1.0, 0.0);
    const QPointF lower = q[n - 1] - QPointF(1.0, 0.0);
    int nose = 0;
    for (int i = 1; i < n; ++i)
        if (q[i].x() < q[nose].x())
            nose = i;
    const double blend = 0.25;
    for (int i = 0; i < n; ++i) {
        const double u = std::clamp((q[i].x() - (1.0 - blend)) / blend, 0.0, 1.0);
        const double w = u * u * (3.0 - 2.0 * u);
        q[i] -= w * (i <= nose ? upper : lower);
    }
    q[0] = QPointF(1.0, 0.0);
    q[n - 1] = QPointF(1.0, 0.0);
}

// False, with p left as it is, when p has no x-extent.
bool Normalize_Once(QPolygonF* p)
{
    const int n = p->size();
    double hi = -1000, lo = 1000;
    for (const QPointF& q : std::as_const(*p)) {
        hi = std::max(hi, q.x());
        lo = std::min(lo, q.x());
    }
    const double chord = hi - lo;
    if (!(chord > 0) || !std::isfinite(chord))
        return false;
    QPointF* q = p->data();
    for (int i = 0; i < n; ++i)
        q[i] = q[i] / chord;
    // A blunt trailing edge has its two ends apart: the midpoint between
    // them is the trailing edge, and both ends move onto it. Putting the
    // first point there and leaving the last where it was would hang the
    // whole gap on the lower side, and the camber line would end off the
    // chord, which the zero-lift angle weighs heavily.
    const QPointF te = (q[0] + q[n - 1]) / 2.0;
    const QPointF shift(1.0 - te.x(), -te.y());
    for (int i = 0; i < n; ++i)
        q[i] += shift;
    Close_Trailing_Edge(p);
    return true;
}

// Normalize_airfoil in place: p is emptied when it has no x-extent.
void Normalize_In_Place(QPolygonF* p)
{
    if (!p->isEmpty() && !(Normalize_Once(p) && Normalize_Once(p)))
        p->clear();
}
} // namespace

QPolygonF Normalize_airfoil(const QPolygonF& p)
{
    QPolygonF out = p;
    Normalize_In_Place(&out);
    return out;
}

namespace {
// Where the outline turns round the nose, between samples: a parabola
// through the least x and its two neighbours. Samples spaced evenly along
// the outline trace x as a parabola there, so its vertex is the nose even
// when no sample hits it. Gives the sample index of the nose (fractional)
// and its x.
bool Find_Nose(int n, const double* x, double* index, double* noseX)
{
    int k = 0;
    for (int i = 1; i < n; ++i)
        if (x[i] < x[k])
            k = i;
    if (k < 1 || k > n - 2)
        return false;
    const double a = x[k - 1], b = x[k], c = x[k + 1];
    const double bend = a - 2.0 * b + c;
    *index = k;
    *noseX = b;
    if (bend > 0) {
        *index = k + (a - c) / (2.0 * bend);
        *noseX = b - (c - a) * (c - a) / (8.0 * bend);
    }
    return true;
}
} // namespace

bool Fill_ArcCos(int n, const double* x, double* t)
{
    if (n < 3)
        return false;
    // The parameter measures x from the nose itself, not from the sample
    // nearest to it: the two samples that straddle a nose no sample hits
    // would otherwise share one x, get nearly equal parameters for points
    // a whole sample apart, and throw the spline through them far off the
    // outline. The side of the nose, not the order of the arc-cosines,
    // decides the half of the range a point takes.
    double nose = 0, noseX = 0;
    if (!Find_Nose(n, x, &nose, &noseX))
        return false;
    const double span = x[0] - noseX;
    if (!(span > 0))
        return false;
    t[0] = 0;
    for (int i = 1; i < n; ++i) {
        // Points a hair outside the chord (rounding, a blunt trailing edge)
        // sit at the ends of the parameter range.
        const double c = std::acos(std::clamp(2.0 * (x[i] - noseX) / span - 1.0, -1.0, 1.0));
        t[i] = i < nose ? c : i > nose ? 2.0 * M_PI - c : M_PI;
    }
    t[n - 1] = 2.0 * M_PI;
    for (int i = 1; i <= n - 2; ++i)
        if (t[i - 1] >= t[i])
            t[i] = (t[i] + t[i + 1]) / 2.0;
    // Several points at one x (a vertical trailing edge, a wiggle in the
    // file) leave runs the averaging cannot separate, or steps too small for
    // the spline to take without swinging off the outline: spread each such
    // run evenly between the values that bound it. The spline still passes
    // through the points, only their parameter moves.
    const double least = 1e-3 * 2.0 * M_PI / (n - 1);
    for (int i = 1; i < n; ++i) {
        if (t[i] - t[i - 1] >= least)
            continue;
        const int a = i - 1;
        int b = i + 1;
        while (b < n && t[b] - t[a] < least * (b - a))
            ++b;
        if (b >= n)
            return false;
        for (int j = a + 1; j < b; ++j)
            t[j] = t[a] + (t[b] - t[a]) * (j - a) / (b - a);
        i = b;
    }
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(t[i]))
            return false;
    return true;
}

QPolygonF Finterpol(int n, const QPolygonF& p)
{
    AnalysisWorkspace work;
    return Finterpol(n, p, work);
}

QPolygonF Finterpol(int n, const QPolygonF& p, AnalysisWorkspace& work)
{
    const int N = p.size();
    if (N < 1)
        return QPolygonF();
    const int m = N / 2;
    std::vector<double>& x = work.x;
    std::vector<double>& y = work.y;
    std::vector<double>& t = work.t;
    x.resize(size_t(N));
    y.resize(size_t(N));
    t.resize(size_t(N));
    for (int i = 0; i < N; ++i) {
        x[i] = p[i].x();
        y[i] = p[i].y();
    }
    x[N - 1] = x[0];
    y[N - 1] = y[0];
    if (!Fill_ArcCos(N, x.data(), t.data()))
        return QPolygonF();
    // The series below takes its N samples as one period: sampled at 2pi j/N
    // the closed outline's mirror points stay mirror images, so a symmetric
    // airfoil keeps its symmetry through the smoothing.
    if (!Spline_Period_Samples(N, t.data(), x.data(), x.data(), y.data(), y.data(), work))
        return QPolygonF();
    std::vector<double> X(n), Y(n);
    if (!Fourier_Proc_XY(n, m, x.data(), y.data(), X.data(), Y.data(), work))
        return QPolygonF();
    QPolygonF out;
    out.reserve(n);
    for (int k = 0; k < n; ++k)
        out << QPointF(X[k], Y[k]);
    return Normalize_airfoil(out);
}

QString FindThickness(const QPolygonF& p)
{
    if (p.isEmpty())
        return QString("%1").arg(0.0, 0, 'f', 2);
    double hi = -1000, lo = 1000;
    for (const QPointF& q : p) {
        hi = std::max(hi, q.y());
        lo = std::min(lo, q.y());
    }
    return QString("%1").arg((hi - lo) * 100.0, 0, 'f', 2);
}

bool Fill_Natur_Param(int n, const double* x, const double*, double* t)
{
    return Fill_ArcCos(n, x, t);
}

bool fNatur_Airfoil(int n, QPolygonF* p)
{
    const int c = p->size();
    if (n < 2 || c < 3)
        return false;
    const size_t room = size_t(std::max(c, n));
    std::vector<double> x(room), y(room), t(static_cast<size_t>(c));
    for (int i = 0; i < c; ++i) {
        x[size_t(i)] = (*p)[i].x();
        y[size_t(i)] = (*p)[i].y();
    }
    if (!Fill_ArcCos(c, x.data(), t.data()) || !interpol_Linear(c, n, t.data(), x.data())
        || !interpol_Linear(c, n, t.data(), y.data()))
        return false;
    QPolygonF out;
    out.reserve(n);
    for (int i = 0; i < n; ++i)
        out << QPointF(x[size_t(i)], y[size_t(i)]);
    *p = out;
    return true;
}

QPolygonF Adjust_Polygon_Length(int n, const QPolygonF& p)
{
    QPolygonF out;
    if (p.isEmpty())
        return out;
    const int s = std::max(1, n > 0 ? int(p.size()) / n : 1);
    for (int i = 0; i < p.size(); i += s)
        out << p[i];
    out.last() = out.first();
    return out;
}

QPolygonF airfoil_Read(int n, const QString& path)
{
    return Normalize_airfoil(Adjust_Polygon_Length(n, Read_Airfoil_File(path)));
}

QString WriteAirfoilTable(const QPolygonF& p)
{
    QString text;
    for (int i = 0; i < p.size(); ++i)
        text += QString("%1  %2  %3 \n").arg(i).arg(p[i].x(), 0, 'f', 5).arg(p[i].y(), 0, 'f', 5);
    return text;
}

QString WriteFftTable(int n, int every, const double* v, bool withSum)
{
    // A step below 1 would divide by zero; every index is written then.
    const int step = std::max(1, every);
    QString text;
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        sum += v[i];
        if (i % step == 0)
            text += QString("%1  %2 \n").arg(i).arg(v[i], 0, 'f', 5);
    }
    if (withSum)
        text += QString(" SUMA = %1 \n").arg(sum, 0, 'f', 8);
    return text;
}

namespace {

// Earlier iterations the mixing below draws on.
constexpr int kMixMemory = 8;

bool Settled(double now, double before)
{
    return std::fabs(now - before) <= kSettled * std::fabs(now);
}

// Solves the small system a x = b (m unknowns) by elimination with row
// pivoting; false when it is singular.
bool Solve_Small(std::vector<std::vector<double>> a, std::vector<double> b, std::vector<double>* x)
{
    const int m = int(b.size());
    for (int i = 0; i < m; ++i) {
        int p = i;
        for (int r = i + 1; r < m; ++r)
            if (std::fabs(a[r][i]) > std::fabs(a[p][i]))
                p = r;
        std::swap(a[i], a[p]);
        std::swap(b[i], b[p]);
        if (!(std::fabs(a[i][i]) > 0))
            return false;
        for (int r = i + 1; r < m; ++r) {
            const double f = a[r][i] / a[i][i];
            for (int c = i; c < m; ++c)
                a[r][c] -= f * a[i][c];
            b[r] -= f * b[i];
        }
    }
    x->assign(m, 0.0);
    for (int i = m - 1; i >= 0; --i) {
        double v = b[i];
        for (int c = i + 1; c < m; ++c)
            v -= a[i][c] * (*x)[c];
        (*x)[i] = v / a[i][i];
    }
    for (double v : *x)
        if (!std::isfinite(v))
            return false;
    return true;
}

// The iteration left to itself converges slowly on most airfoils (a few
// smooth waves along the contour die away by about 1 % an iteration) and not
// at all on some (a symmetric airfoil with a closed trailing edge swings
// round the nose from one iteration to the next for ever). Mixing in the
// last iterations (Anderson's method) takes, instead of the plain corrected
// angles, the combination of the recent ones whose corrections cancel best;
// it reaches the same angles, the point where the correction vanishes, in a
// few dozen iterations. A mixed result whose angles would not increase
// strictly is dropped for the plain one, and the memory starts afresh.
class Mixing {
public:
    // start: the angles an iteration began with; data->theta: the angles it
    // corrected them to, which this replaces by the mixed ones.
    void Next(myData* data, const std::vector<double>& start)
    {
        const int n = kFoilPoints;
        std::vector<double> g(data->theta, data->theta + n), f(n);
        for (int k = 0; k < n; ++k)
            f[k] = g[k] - start[k];
        if (!corrections.empty()) {
            // The changes from the last iteration, and their products with
            // the changes before, which stay the same while they are
            // remembered: each is taken once.
            std::vector<double> fd(n), gd(n);
            for (int k = 0; k < n; ++k) {
                fd[k] = f[k] - corrections.back()[k];
                gd[k] = g[k] - results.back()[k];
            }
            std::vector<double> row(df.size() + 1);
            for (size_t j = 0; j < df.size(); ++j) {
                products[j].push_back(Dot(df[j], fd));
                row[j] = Dot(fd, df[j]);
            }
            row.back() = Dot(fd, fd);
            products.push_back(std::move(row));
            df.push_back(std::move(fd));
            dg.push_back(std::move(gd));
        }
        corrections.push_back(f);
        results.push_back(g);
        if (int(corrections.size()) > kMixMemory + 1) {
            corrections.pop_front();
            results.pop_front();
            df.pop_front();
            dg.pop_front();
            products.pop_front();
            for (std::vector<double>& row : products)
                row.erase(row.begin());
        }
        const int m = int(df.size());
        if (m < 1)
            return;
        // Least squares: the weights w that make f - df w smallest.
        std::vector<std::vector<double>> a(products.begin(), products.end());
        std::vector<double> b(m), w;
        for (int i = 0; i < m; ++i) {
            a[i][i] *= 1.0 + 1e-10;
            b[i] = Dot(df[i], f);
        }
        if (!Solve_Small(a, b, &w))
            return Forget();
        std::vector<double> mixed(g);
        for (int k = 1; k <= n - 2; ++k)
            for (int j = 0; j < m; ++j)
                mixed[k] -= w[j] * dg[j][k];
        for (int k = 1; k < n; ++k)
            if (!(mixed[k] > mixed[k - 1]))
                return Forget();
        std::copy(mixed.begin(), mixed.end(), data->theta);
    }

private:
    static double Dot(const std::vector<double>& u, const std::vector<double>& v)
    {
        double s = 0;
        for (size_t k = 0; k < u.size(); ++k)
            s += u[k] * v[k];
        return s;
    }
    void Forget()
    {
        corrections.clear();
        results.clear();
        df.clear();
        dg.clear();
        products.clear();
    }

    // The last corrections and corrected angles, the changes from each to
    // the next (df, dg) and the products of every two changes of the
    // corrections (products[i][j] = Dot(df[i], df[j])).
    std::deque<std::vector<double>> corrections, results, df, dg;
    std::deque<std::vector<double>> products;
};

} // namespace

bool Perform_Conform_Map(myData* data, AnalysisWorkspace& work, QString* why)
{
    if (data->zeroFoil.size() != kFoilPoints)
        return false;
    Clear_Upper_Vector_State();
    const int n = kFoilPoints;
    data->iterationCount = 0;
    double scale = std::nan(""), zeroLift = std::nan("");
    int settledRun = 0;
    Mixing mixing;
    std::vector<double> start(n);
    for (;;) {
        std::copy(data->theta, data->theta + n, start.begin());
        const double r = PerformIterations(data, 0.99999, n, work);
        ++data->iterationCount;
        if (!std::isfinite(r))
            break;
        // Settled when neither the size of the map nor its zero-lift angle,
        // which give the lift, move any more, over two iterations in a row
        // (one could be a chance meeting).
        settledRun = Settled(data->mapScale, scale) && std::fabs(data->zeroLiftAngle - zeroLift) <= kSettled
                         ? settledRun + 1
                         : 0;
        scale = data->mapScale;
        zeroLift = data->zeroLiftAngle;
        if (settledRun >= 2 || data->iterationCount >= kMaxIterations)
            break;
        mixing.Next(data, start);
    }
    const bool settled = settledRun >= 2;
    if (!settled)
        qDebug() << "mapping: not settled after" << data->iterationCount << "iterations";
    PerformIterations(data, 0.999999, n, work);
    const bool usable = settled && std::isfinite(data->mapScale) && data->mapScale > 0
                        && std::isfinite(data->mapShiftX) && std::isfinite(data->mapShiftY);
    // What follows at the angle of attack follows the map; what the flow
    // takes from the map is the same at every angle.
    if (usable) {
        Make_Map_Stations(data);
        Angle_Results(data);
    } else {
        data->attackOutline.clear();
        std::fill(data->stationCp, data->stationCp + kFlowStations, 0.0);
        data->cpPoints.clear();
        data->pressure = PressureResults();
        if (why)
            *why = QObject::tr("The conformal mapping does not settle on this outline: it turns somewhere more "
                               "sharply than the mapping's %1 points round the circle can follow.")
                       .arg(kFoilPoints - 1);
    }
    return usable;
}

namespace {
bool Refuse(QString* why, const QString& text)
{
    if (why)
        *why = text;
    return false;
}
} // namespace

namespace {
// Twice the area the outline encloses, closed from its last point to its
// first: positive when it runs counter-clockwise.
double Enclosed_Area(const QPolygonF& p)
{
    double sum = 0;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QPointF& a = p[i];
        const QPointF& b = p[(i + 1) % p.size()];
        sum += a.x() * b.y() - b.x() * a.y();
    }
    return sum;
}

// A file's points are samples of a smooth outline. Joined by straight lines,
// a coarse file (a few dozen points) loses the round of its nose and its
// camber between the points, and lift and zero-lift angle then depend on how
// many points the file has. A natural cubic spline through the points, over
// the length along them, gives the curve between; the arc-length resampling
// then walks that curve. Repeated points are dropped first; a file the
// spline cannot take is walked as it is. The curve goes into the
// workspace's outline; the result is either that or p.
const QPolygonF& Smooth_Outline(const QPolygonF& p, AnalysisWorkspace& work)
{
    QPolygonF& q = work.distinct;
    q.clear();
    for (const QPointF& v : p)
        if (q.isEmpty() || v != q.last())
            q << v;
    const int n = q.size();
    if (n < 4)
        return p;
    std::vector<double>& s = work.arc;
    std::vector<double>& x = work.x;
    std::vector<double>& y = work.y;
    s.resize(size_t(n));
    x.resize(size_t(n));
    y.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        x[i] = q[i].x();
        y[i] = q[i].y();
        s[i] = i ? s[i - 1] + std::hypot(x[i] - x[i - 1], y[i] - y[i - 1]) : 0.0;
        if (i && !(s[i] > s[i - 1]))
            return p;
    }
    // Dense files need no curve between their points.
    const int between = std::clamp(65536 / n, 1, 16);
    if (between == 1)
        return p;
    Gsl_Errors_Off();
    SplineTable& sx = work.outlineX;
    SplineTable& sy = work.outlineY;
    QPolygonF& out = work.outline;
    out.clear();
    if (sx.Ready(n, 0) && sy.Ready(n, 0) && gsl_spline_init(sx.spline, s.data(), x.data(), n) == GSL_SUCCESS
        && gsl_spline_init(sy.spline, s.data(), y.data(), n) == GSL_SUCCESS) {
        out.reserve((n - 1) * between + 1);
        for (int i = 0; i + 1 < n; ++i) {
            out << q[i];
            for (int k = 1; k < between; ++k) {
                const double t = s[i] + (s[i + 1] - s[i]) * k / between;
                out << QPointF(gsl_spline_eval(sx.spline, t, sx.acc), gsl_spline_eval(sy.spline, t, sy.acc));
            }
        }
        out << q.last();
    }
    for (const QPointF& v : std::as_const(out))
        if (!std::isfinite(v.x()) || !std::isfinite(v.y()))
            return p;
    return out.isEmpty() ? p : out;
}
} // namespace

namespace {
// How wide a trailing edge may be open, as a fraction of the chord, before
// the analysis tells that it closed it. The mapping needs a closed contour
// and closes an open edge at its middle; the flow leaving both corners of an
// open edge lifts otherwise, by up to about three times the opening times
// the lift on strongly loaded sections: beyond half a percent that can be
// more than 0.02.
constexpr double kOpenEdgeTold = 0.005;

// The sentence the analysis of an outline with its trailing edge open wider
// than that comes with; empty for a closed or nearly closed one.
QString Open_Edge_Notice(const QPolygonF& outline)
{
    double lo = outline.first().x(), hi = lo;
    for (const QPointF& p : outline) {
        lo = std::min(lo, p.x());
        hi = std::max(hi, p.x());
    }
    const QPointF gap = outline.first() - outline.last();
    const double open = std::hypot(gap.x(), gap.y()) / (hi - lo);
    if (!(open > kOpenEdgeTold))
        return QString();
    return QObject::tr("Its trailing edge is open by %1 % of the chord. The conformal mapping needs a closed "
                       "outline and closes it at its middle: the flow leaving both corners of an open edge is more "
                       "than it can resolve, and the lift may differ from that of the open edge by some "
                       "hundredths.")
        .arg(100.0 * open, 0, 'f', 2);
}

// How far the direction the trailing edge points in may turn over its last
// hundredth of the chord (degrees) before the analysis tells so. The
// mapping's points resolve the trailing edge to about a twentieth of a
// percent of the chord; a sharper bend there sets the flow's leaving
// direction, and with it the lift, by more than they follow.
constexpr double kTrailingTurnTold = 5.0;

// The sentence the analysis of the contour (the analysed points, the first
// and last at the trailing edge) comes with where its trailing edge bends
// within its last hundredth of the chord; empty otherwise.
QString Trailing_Turn_Notice(const QPolygonF& foil)
{
    const int n = foil.size();
    if (n < 7)
        return QString();
    const QPointF te = foil.first();
    const auto from = [&](int i) { return foil[i] - te; };
    const auto length = [](QPointF v) { return std::hypot(v.x(), v.y()); };
    // The direction half way between the two sides, at the points i and j.
    const auto pointing = [&](int i, int j) {
        const QPointF a = from(i) / length(from(i)), b = from(j) / length(from(j));
        return std::atan2(a.y() + b.y(), a.x() + b.x());
    };
    int up = 1, low = n - 2;
    while (up < n / 2 - 1 && length(from(up)) < 0.01)
        ++up;
    while (low > n / 2 + 1 && length(from(low)) < 0.01)
        --low;
    if (!(length(from(1)) > 0) || !(length(from(n - 2)) > 0) || up == 1)
        return QString();
    const double turn = std::fabs(std::remainder(pointing(1, n - 2) - pointing(up, low), 2 * M_PI)) * 180 / M_PI;
    if (!(turn > kTrailingTurnTold))
        return QString();
    return QObject::tr("The direction its trailing edge points in turns by %1 degrees over the last hundredth of "
                       "the chord, more sharply than the conformal mapping's points resolve: the lift may differ "
                       "from that of the outline by some hundredths.")
        .arg(turn, 0, 'f', 0);
}
} // namespace

bool Load_Airfoil_Points(myData* data, const QPolygonF& points, const QString& name, QString* why,
                         AnalysisWorkspace& work)
{
    if (points.isEmpty())
        return Refuse(why, QObject::tr("The file holds no airfoil coordinates in a known layout."));
    for (const QPointF& q : points)
        if (!std::isfinite(q.x()) || !std::isfinite(q.y()))
            return Refuse(why, QObject::tr("The file holds a coordinate that is not a number."));
    Clear_Upper_Vector_State();

    // The analysis goes round the outline from the trailing edge over the
    // upper side to the nose and back over the lower side: counter-clockwise,
    // as xfoil lists it. Points listed the other way round (from the lower
    // trailing edge) are taken in that order: mapped the way they came, the
    // lower side was analysed as the upper one, and the lift at every angle
    // but the zero-lift one came out wrong.
    QPolygonF counterClockwise;
    if (Enclosed_Area(points) < 0)
        counterClockwise = QPolygonF(points.rbegin(), points.rend());
    const QPolygonF& outline = counterClockwise.isEmpty() ? points : counterClockwise;

    // Resampled by arc length and normalised in the workspace's room.
    QPolygonF& normal = work.resampled;
    Resample_By_Arc(kResamplePoints, Smooth_Outline(outline, work), &normal, &work.arc);
    Normalize_In_Place(&normal);
    if (points.size() < 3 || normal.isEmpty())
        return Refuse(why, QObject::tr("The airfoil has too few points or no length along x."));
    const QPolygonF foil = Finterpol(kFoilPoints, normal, work);
    if (foil.size() != kFoilPoints)
        return Refuse(why, QObject::tr("The conformal mapping of this airfoil failed."));

    // Work on a copy so that a refused airfoil leaves the record untouched.
    myData next(*data);
    next.workFoil = foil;
    next.inputFoil = foil;
    next.foilName = name;
    if (!PrepareRotateAirfoil(&next, next.workFoil, work))
        return Refuse(why, QObject::tr("The conformal mapping cannot follow this outline: opened at its trailing "
                                       "edge, it does not run once round its middle."));
    QString unsettled;
    if (!Perform_Conform_Map(&next, work, &unsettled))
        return Refuse(why, unsettled);
    next.notice = QStringList{Open_Edge_Notice(outline), Trailing_Turn_Notice(foil)}.join(' ').trimmed();
    *data = next;
    return true;
}

void Prepare_Analysis(AnalysisWorkspace& work)
{
    // (Finterpol's series: kFoilPoints angles, half the resampled points
    // as terms)
    Prepare_Series(kFoilPoints, kResamplePoints / 2, work);
    Prepare_Mapping(work);
    Prepare_Flow();
}

void Take_Load(myData* data, const myData& loaded)
{
    // What a load keeps of the record it loads into: the angle and the grid
    // (Load_Airfoil_Points starts from a copy of the record and sets all
    // else).
    myData next(loaded);
    next.attackAngle = data->attackAngle;
    next.gridDensity = data->gridDensity;
    Angle_Results(&next);
    *data = next;
}

bool Load_Airfoil(myData* data, const QString& path, QString* why)
{
    AnalysisWorkspace work;
    return Load_Airfoil(data, path, why, work);
}

bool Load_Airfoil(myData* data, const QString& path, QString* why, AnalysisWorkspace& work)
{
    QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return Refuse(why, QObject::tr("The file cannot be opened."));
    QString reason;
    const QPolygonF points = Read_Airfoil_File(path, &reason);
    if (points.isEmpty() && !reason.isEmpty())
        return Refuse(why, reason);
    return Load_Airfoil_Points(data, points, info.fileName(), why, work);
}

bool Load_Airfoil_Bytes(myData* data, const QByteArray& bytes, const QString& name, QString* why,
                        AnalysisWorkspace& work)
{
    QString reason;
    const QPolygonF points = Read_Airfoil_Bytes(bytes, &reason);
    if (points.isEmpty() && !reason.isEmpty())
        return Refuse(why, reason);
    return Load_Airfoil_Points(data, points, name, why, work);
}

} // namespace aerolyx
