#include "apps/aerolyx/calc/airfoilprep.h"

#include "core/airfoil.h"
#include "apps/aerolyx/calc/conformalmap.h"
#include "apps/aerolyx/calc/numutil.h"
#include "apps/aerolyx/calc/outlineplace.h"
#include "apps/aerolyx/calc/flow.h"
#include "apps/aerolyx/calc/vectorstate.h"
#include "core/gslsetup.h"
#include "core/mygsllib.h"

#include <gsl/gsl_errno.h>
#include <gsl/gsl_fft_complex.h>
#include <gsl/gsl_spline.h>

#include <QFile>
#include <QFileInfo>
#include <QLineF>
#include <QObject>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <utility>
#include <limits>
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
    Room(s, size_t(c));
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
// thickness. nose: the point of least x (the first such), which parts the
// sides.
void Close_Trailing_Edge(QPolygonF* p, int nose)
{
    const int n = p->size();
    if (n < 2)
        return;
    // (on the points themselves: the outline has thousands)
    QPointF* q = p->data();
    const QPointF upper = q[0] - QPointF(1.0, 0.0);
    const QPointF lower = q[n - 1] - QPointF(1.0, 0.0);
    const double blend = 0.25;
    // A point ahead of the last quarter takes a weight of 0: moved by
    // nothing, it stays as it is (but for the sign of a coordinate 0,
    // which the move by nothing makes that of an addition: such a point
    // is moved as the rest).
    const bool finite = std::isfinite(upper.x()) && std::isfinite(upper.y()) && std::isfinite(lower.x())
                        && std::isfinite(lower.y());
    for (int i = 0; i < n; ++i) {
        if (finite && q[i].x() <= 1.0 - blend && q[i].x() != 0 && q[i].y() != 0)
            continue;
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
    // A blunt trailing edge has its two ends apart: the midpoint between
    // them is the trailing edge, and both ends move onto it. Putting the
    // first point there and leaving the last where it was would hang the
    // whole gap on the lower side, and the camber line would end off the
    // chord, which the zero-lift angle weighs heavily.
    const QPointF te = (q[0] / chord + q[n - 1] / chord) / 2.0;
    const QPointF shift(1.0 - te.x(), -te.y());
    // Each point scaled and moved in one pass, which finds the nose too.
    int nose = 0;
    for (int i = 0; i < n; ++i) {
        q[i] = q[i] / chord;
        q[i] += shift;
        if (q[i].x() < q[nose].x())
            nose = i;
    }
    Close_Trailing_Edge(p, nose);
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

namespace {
// The cosine parameter taken along the outline instead of along x: u, each
// side's length from the trailing edge over the side's whole length, at
// acos(1 - 2u), the lower side's mirrored onto pi .. 2 pi. It spaces the
// samples closely at both ends of each side as the parameter by x does, and
// it rises wherever the outline goes on: also where the outline turns back
// in x or runs along x at an end (a tail bent up or down at the trailing
// edge, a spike behind it), where the parameter by x cannot be made to
// rise. The nose is the point of least x.
bool Fill_Side_Arcs(int n, const double* x, const double* y, double* t)
{
    if (n < 3)
        return false;
    int nose = 0;
    for (int i = 1; i < n; ++i)
        if (x[i] < x[nose])
            nose = i;
    if (nose < 1 || nose > n - 2)
        return false;
    std::vector<double> s(static_cast<size_t>(n));
    s[0] = 0;
    for (int i = 1; i < n; ++i)
        s[size_t(i)] = s[size_t(i - 1)] + std::hypot(x[i] - x[i - 1], y[i] - y[i - 1]);
    const double upper = s[size_t(nose)], whole = s[size_t(n - 1)];
    if (!(upper > 0) || !(whole > upper) || !std::isfinite(whole))
        return false;
    for (int i = 0; i < n; ++i) {
        const double u = i <= nose ? s[size_t(i)] / upper : (whole - s[size_t(i)]) / (whole - upper);
        const double c = std::acos(std::clamp(1.0 - 2.0 * u, -1.0, 1.0));
        t[i] = i <= nose ? c : 2.0 * M_PI - c;
    }
    t[0] = 0;
    t[nose] = M_PI;
    t[n - 1] = 2.0 * M_PI;
    for (int i = 1; i < n; ++i)
        if (!(t[i] > t[i - 1]))
            return false;
    return true;
}
} // namespace

namespace {
// Finterpol, its series summed term by term (Fourier_Proc_XY) or, where
// folded, by its folded terms (Fourier_Folded_XY): the same smoothing but
// for rounding.
QPolygonF Smoothed(int n, const QPolygonF& p, AnalysisWorkspace& work, bool folded);
} // namespace

QPolygonF Finterpol(int n, const QPolygonF& p)
{
    AnalysisWorkspace work;
    return Finterpol(n, p, work);
}

QPolygonF Finterpol(int n, const QPolygonF& p, AnalysisWorkspace& work)
{
    return Smoothed(n, p, work, false);
}

namespace {
QPolygonF Smoothed(int n, const QPolygonF& p, AnalysisWorkspace& work, bool folded)
{
    const int N = p.size();
    if (N < 1)
        return QPolygonF();
    const int m = N / 2;
    std::vector<double>& x = work.x;
    std::vector<double>& y = work.y;
    std::vector<double>& t = work.t;
    Room(x, size_t(N));
    Room(y, size_t(N));
    Room(t, size_t(N));
    for (int i = 0; i < N; ++i) {
        x[i] = p[i].x();
        y[i] = p[i].y();
    }
    x[N - 1] = x[0];
    y[N - 1] = y[0];
    if (!Fill_ArcCos(N, x.data(), t.data()) && !Fill_Side_Arcs(N, x.data(), y.data(), t.data()))
        return QPolygonF();
    // The series below takes its N samples as one period: sampled at 2pi j/N
    // the closed outline's mirror points stay mirror images, so a symmetric
    // airfoil keeps its symmetry through the smoothing.
    if (!Spline_Period_Samples(N, t.data(), x.data(), x.data(), y.data(), y.data(), work))
        return QPolygonF();
    std::vector<double> X(n), Y(n);
    if (!(folded ? Fourier_Folded_XY : Fourier_Proc_XY)(n, m, x.data(), y.data(), X.data(), Y.data(), work))
        return QPolygonF();
    QPolygonF out;
    out.reserve(n);
    for (int k = 0; k < n; ++k)
        out << QPointF(X[k], Y[k]);
    return Normalize_airfoil(out);
}
} // namespace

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

bool Settled(double now, double before, double settled = kSettled)
{
    return std::fabs(now - before) <= settled * std::fabs(now);
}

// A mapping measured for its lift alone (set beside the analysis's own, for
// a notice that states the change to a hundredth) settles this much more
// loosely: its lift then lies within a ten-thousandth of where it settles.
constexpr double kSettledAside = 100.0;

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

namespace {
// The point of the contour that circle angle j reaches now: the one whose
// polar angle in the near circle lies nearest to theta[j].
int Contour_Point_Of(const myData* data, int j)
{
    const double* begin = data->nearAngle;
    const double* end = data->nearAngle + kFoilPoints;
    const double* at = std::lower_bound(begin, end, data->theta[j]);
    if (at == end)
        return kFoilPoints - 1;
    if (at > begin && data->theta[j] - at[-1] < *at - data->theta[j])
        --at;
    return int(at - begin);
}
} // namespace

bool Perform_Conform_Map(myData* data, AnalysisWorkspace& work, QString* why, int* unsettledAt, bool flow)
{
    if (data->zeroFoil.size() != kFoilPoints)
        return false;
    Clear_Upper_Vector_State();
    const int n = kFoilPoints;
    data->iterationCount = 0;
    double scale = std::nan(""), zeroLift = std::nan("");
    int settledRun = 0;
    const double settledBy = flow ? kSettled : kSettled * kSettledAside;
    Mixing mixing;
    std::vector<double> start(n);
    for (;;) {
        std::copy(data->theta, data->theta + n, start.begin());
        const double r = PerformIterations(data, 0.99999, n, work, false);
        ++data->iterationCount;
        if (!std::isfinite(r))
            break;
        // Settled when neither the size of the map nor its zero-lift angle,
        // which give the lift, move any more, over two iterations in a row
        // (one could be a chance meeting).
        settledRun = Settled(data->mapScale, scale, settledBy) && std::fabs(data->zeroLiftAngle - zeroLift) <= settledBy
                         ? settledRun + 1
                         : 0;
        scale = data->mapScale;
        zeroLift = data->zeroLiftAngle;
        if (settledRun >= 2 || data->iterationCount >= kMaxIterations)
            break;
        mixing.Next(data, start);
    }
    const bool settled = settledRun >= 2;
    if (!settled && unsettledAt) {
        int moved = 0;
        for (int j = 1; j < n; ++j)
            if (std::fabs(data->thetaStep[j]) > std::fabs(data->thetaStep[moved]))
                moved = j;
        *unsettledAt = Contour_Point_Of(data, moved);
    }
    PerformIterations(data, 0.999999, n, work, false);
    // The map's table at the circle angles is for the views: made once, of
    // the map the run ends with, and not at all for a map measured for its
    // lift alone.
    if (flow)
        Map_Table(data, n, work);
    const bool usable = settled && std::isfinite(data->mapScale) && data->mapScale > 0
                        && std::isfinite(data->mapShiftX) && std::isfinite(data->mapShiftY);
    // What follows at the angle of attack follows the map; what the flow
    // takes from the map is the same at every angle.
    if (usable) {
        if (flow) {
            Make_Map_Stations(data);
            Angle_Results(data);
        }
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

// How far a stretch of the outline taken d (chord) away from where it lies,
// E (chord) from the trailing edge, can move the lift: about 4 d / sqrt(E)
// (a hump of height d and width E there turns the mean line by about d / E
// over a stretch E, which thin-airfoil theory weighs by 2 / sqrt(E));
// within the last tenth of a percent as though it lay there. Where no
// stretch of an outline can move it by a figure shown, the analysis does
// not measure it.
double Stray_Weighs(double d, double e)
{
    return 4.0 * d / std::sqrt(std::max(e, 0.001));
}

// A file's points are samples of a smooth outline. Joined by straight lines,
// a coarse file (a few dozen points) loses the round of its nose and its
// camber between the points, and lift and zero-lift angle then depend on how
// many points the file has. A natural cubic spline through the points, over
// the length along them, gives the curve between; the arc-length resampling
// then walks that curve. Repeated points are dropped first; a file the
// spline cannot take is walked as it is. The curve goes into *curve (the
// workspace's outline for the file's own points); the result is either
// that or p. departs, when given, receives how far the curve strays from
// the straight lines between the points, in chords, each stray weighed by
// what it can move the lift (Stray_Weighs; 0 where it takes no curve).
// Whatever else looks at the curve (the bounds of what strains the
// mapping) takes it from there rather than making it again.
const QPolygonF& Smooth_Outline(const QPolygonF& p, AnalysisWorkspace& work, QPolygonF* curve,
                                double* departs = nullptr)
{
    if (departs)
        *departs = 0;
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
    Room(s, size_t(n));
    Room(x, size_t(n));
    Room(y, size_t(n));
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
    QPolygonF& out = *curve;
    out.clear();
    const int per = between - 1;
    std::vector<double>& bx = work.between[0];
    std::vector<double>& by = work.between[1];
    Room(bx, size_t((n - 1) * per));
    Room(by, size_t((n - 1) * per));
    if (Splines_Between_Knots(n, s.data(), x.data(), y.data(), between, 1, bx.data(), by.data(), work)) {
        // (written in place: the curve has thousands of points)
        out.resize((n - 1) * between + 1);
        QPointF* o = out.data();
        double lo = x[0], hi = x[0];
        for (int i = 1; i < n; ++i) {
            lo = std::min(lo, x[i]);
            hi = std::max(hi, x[i]);
        }
        const QPointF te = (q.first() + q.last()) / 2.0;
        double most = 0;
        for (int i = 0; i + 1 < n; ++i) {
            *o++ = q[i];
            const QPointF chord = q[i + 1] - q[i];
            const double length = s[i + 1] - s[i];
            for (int k = 1; k < between; ++k) {
                const QPointF v(bx[size_t(i * per + k - 1)], by[size_t(i * per + k - 1)]);
                *o++ = v;
                if (!departs)
                    continue;
                const QPointF off = v - q[i];
                const double stray = std::fabs(chord.x() * off.y() - chord.y() * off.x()) / length / (hi - lo);
                // A point lies no nearer to the trailing edge than along
                // either axis: one whose weight cannot reach the largest
                // yet even so goes without its distance from the edge.
                const double near = std::max(std::fabs(v.x() - te.x()), std::fabs(v.y() - te.y())) / (hi - lo);
                if (16.0 * stray * stray < 0.999 * most * most * std::max(near, 0.001))
                    continue;
                most = std::max(most, Stray_Weighs(stray, QLineF(v, te).length() / (hi - lo)));
            }
        }
        *o = q.last();
        if (departs)
            *departs = most;
    }
    for (const QPointF& v : std::as_const(out))
        if (!std::isfinite(v.x()) || !std::isfinite(v.y())) {
            if (departs)
                *departs = 0;
            return p;
        }
    return out.isEmpty() ? p : out;
}
} // namespace

namespace {
// Where the mapping cannot follow the contour (its near circle turns back
// on itself, or its iteration does not settle), the contour is smoothed
// there, a little further at each round, and mapped again; a contour still
// not followed after this many rounds, or only by moving a point of it
// farther than kReliefMost (chord: beyond that the smoothing would change
// the airfoil rather than ease its mapping), is refused, naming the place.
constexpr int kReliefRounds = 8;
constexpr double kReliefMost = 0.005;

// One smoothing of the contour around its point at: each point within
// reach moved half way towards the middle of its two neighbours (the
// trailing edge's ends stay).
struct Relief {
    int at = 0;
    int reach = 0;
};
void Relieve(QPolygonF* contour, const Relief& r)
{
    const QPolygonF before = *contour;
    const int n = before.size();
    for (int i = std::max(1, r.at - r.reach); i <= std::min(n - 2, r.at + r.reach); ++i)
        (*contour)[i] = 0.5 * before[i] + 0.25 * (before[i - 1] + before[i + 1]);
}

// How one mapping of a contour went.
struct Mapping {
    bool mapped = false;
    int failedAt = -1;      // not mapped: where it could not follow (-1: nowhere in particular)
    bool turnsBack = false; // ... because the near circle turns back there; else the iteration did not settle
    std::vector<Relief> reliefs; // where the contour was smoothed, in turn
    double relievedBy = 0;  // how far that moved a point of the contour at most (chord)
    int relievedAt = -1;    // ... which point
};

// The square of the distance of c from the segment from a to b; along,
// when given, receives the fraction of the way from a to b where the
// segment comes nearest to c.
double Segment_Apart2(QPointF a, QPointF b, QPointF c, double* along = nullptr)
{
    const QPointF ab = b - a, ac = c - a;
    const double length2 = ab.x() * ab.x() + ab.y() * ab.y();
    const double f = length2 > 0 ? std::clamp((ac.x() * ab.x() + ac.y() * ab.y()) / length2, 0.0, 1.0) : 0.0;
    const QPointF off = ac - f * ab;
    if (along)
        *along = f;
    return off.x() * off.x() + off.y() * off.y();
}

bool Rising(const double* v, int n)
{
    for (int k = 1; k < n; ++k)
        if (!(v[k] > v[k - 1]))
            return false;
    return true;
}

// How far a curve may move the lift from the curve analysed, by the
// distance of each of its points from the analysed curve (both run the same
// way round through the same points), each weighed by what it can move the
// lift (Stray_Weighs): a bound had for the cost of a walk along both, where
// measuring the change takes another analysis. Each point is looked for
// from the piece of the analysed curve its predecessor lies nearest to,
// onwards until the distance has grown over several pieces in a row (a
// piece missed so only makes the bound larger). Asked only whether the
// bound passes enough (a caller that measures the change where it does),
// the walk ends at the first point whose weight passes it: the bound
// only grows from there, and what it grows to is not taken.
double Curve_Apart(const QPolygonF& analysed, const QPolygonF& other, double ofChord = 0,
                   double enough = std::numeric_limits<double>::infinity())
{
    const int n = analysed.size();
    if (n < 2 || other.isEmpty())
        return std::numeric_limits<double>::infinity();
    double lo = analysed[0].x(), hi = lo;
    for (const QPointF& v : analysed) {
        lo = std::min(lo, v.x());
        hi = std::max(hi, v.x());
    }
    // (a piece of a curve is measured in the chord of the whole, given)
    const double chord = ofChord > 0 ? ofChord : hi - lo;
    if (!(chord > 0))
        return std::numeric_limits<double>::infinity();
    const QPointF te = (analysed.first() + analysed.last()) / 2.0;
    // Each piece of the analysed curve, from its start, and the square of
    // its length, taken once: a piece is measured against a dozen points
    // of the other curve (Segment_Apart2 piece by piece, to the last bit).
    struct Piece {
        QPointF from, along;
        double length2;
    };
    std::vector<Piece> pieces(size_t(n - 1));
    for (int i = 0; i + 1 < n; ++i) {
        const QPointF ab = analysed[i + 1] - analysed[i];
        pieces[size_t(i)] = {analysed[i], ab, ab.x() * ab.x() + ab.y() * ab.y()};
    }
    const auto apart2 = [&](int i, QPointF c) {
        const Piece& p = pieces[size_t(i)];
        const QPointF ac = c - p.from;
        const double f =
            p.length2 > 0 ? std::clamp((ac.x() * p.along.x() + ac.y() * p.along.y()) / p.length2, 0.0, 1.0) : 0.0;
        const QPointF off = ac - f * p.along;
        return off.x() * off.x() + off.y() * off.y();
    };
    const int beyond = 8;
    int at = 0;
    double most = 0;
    for (const QPointF& c : other) {
        int found = std::max(0, at - 2);
        double best = apart2(found, c);
        for (int i = found + 1, worse = 0; i <= n - 2 && worse < beyond; ++i) {
            const double d2 = apart2(i, c);
            if (d2 <= best) {
                best = d2;
                found = i;
                worse = 0;
            } else {
                ++worse;
            }
        }
        at = found;
        // A point lies no nearer to the trailing edge than along either
        // axis: one whose weight cannot reach the largest yet even so goes
        // without its distance from the edge.
        const double near = std::max(std::fabs(c.x() - te.x()), std::fabs(c.y() - te.y())) / chord;
        if (16.0 * best / (chord * chord) < 0.999 * most * most * std::max(near, 0.001))
            continue;
        most = std::max(most, Stray_Weighs(std::sqrt(best) / chord, QLineF(c, te).length() / chord));
        if (most > enough)
            break;
    }
    return most;
}

// Prepares and maps foil into next, smoothing it where the mapping cannot
// follow it (first by the reliefs of replay, when given, which a mapping
// made before). Next's analysed contour is the one mapped. A contour mapped
// near another (a variant measured for its lift alone) goes without what
// the flow takes from the map.
bool Map_Contour(myData* next, const QPolygonF& foil, AnalysisWorkspace& work, Mapping* m,
                 const std::vector<Relief>* replay = nullptr, const myData* near = nullptr)
{
    QPolygonF contour = foil;
    if (replay)
        for (const Relief& r : *replay)
            Relieve(&contour, r);
    const int n = contour.size();
    for (int round = 0;; ++round) {
        next->workFoil = contour;
        next->inputFoil = contour;
        int at = -1;
        const bool prepared = PrepareRotateAirfoil(next, contour, work, &at);
        // A contour that differs little from one mapped already (a variant
        // of the outline analysed) starts from where that mapping settled,
        // not from the near circle: it settles in a few iterations.
        if (prepared && near && Rising(near->theta, kFoilPoints))
            std::copy(near->theta, near->theta + kFoilPoints, next->theta);
        if (!prepared)
            m->turnsBack = true;
        else if (!Perform_Conform_Map(next, work, nullptr, &at, near == nullptr))
            m->turnsBack = false;
        else
            break;
        if (round >= kReliefRounds || at < 1 || at > n - 2) {
            m->failedAt = at;
            return false;
        }
        const Relief r{at, 2 + round / 4};
        QPolygonF eased = contour;
        Relieve(&eased, r);
        for (int i = 0; i < n; ++i)
            if (QLineF(eased[i], foil[i]).length() > kReliefMost) {
                m->failedAt = at;
                return false;
            }
        contour = eased;
        m->reliefs.push_back(r);
    }
    m->mapped = true;
    for (int i = 0; i < n; ++i) {
        const double by = QLineF(contour[i], foil[i]).length();
        if (by > m->relievedBy) {
            m->relievedBy = by;
            m->relievedAt = i;
        }
    }
    return true;
}

// The analysis of an outline (counter-clockwise) up to its map in next,
// from the curve through its points (Smooth_Outline; an outline that is a
// curve already, that itself): resampled by arc length, normalised,
// smoothed to the contour's points and mapped. False, with why, when it
// has no contour to map; else m tells how the mapping went and foil
// receives the contour before any relief.
bool Analyse_Outline(const QPolygonF& curve, myData* next, AnalysisWorkspace& work, Mapping* m, QPolygonF* foil,
                     QString* why, const myData* near = nullptr)
{
    QPolygonF& normal = work.resampled;
    Resample_By_Arc(kResamplePoints, curve, &normal, &work.arc);
    Normalize_In_Place(&normal);
    if (curve.size() < 3 || normal.isEmpty())
        return Refuse(why, QObject::tr("The airfoil has too few points or no length along x."));
    // (a variant measured for its lift alone takes the smoothing's series
    // by its folded terms: to rounding the same, for a fraction of the cost)
    *foil = Smoothed(kFoilPoints, normal, work, near != nullptr);
    if (foil->size() != kFoilPoints)
        return Refuse(why, QObject::tr("The conformal mapping cannot follow this outline: it cannot be traced from "
                                       "its trailing edge round a nose and back."));
    Map_Contour(next, *foil, work, m, nullptr, near);
    return true;
}
} // namespace

namespace {
// How far the lift shown may lie from that of the outline, the analysis
// measures where the mapping is strained: it maps the outline again with
// what strains it taken another way, and the lift changes by as much as
// the way taken decides. Each way is one the mapping could as well have
// taken; where several strain it, their changes add.

// The angles of incidence (degrees) over which a change of the lift is
// measured: the range where an airfoil's lift is of use.
constexpr double kMeasuredIncidence = 10.0;

// A trailing edge open by kOpenEdgeTold of the chord or more is told with
// the analysis, which closes it at its middle: the user sees that the
// outline analysed is not quite the one given. How far that moves the lift
// is not stated: against xfoil's inviscid analysis of the open outline
// itself, the mapping of the outline closed by a tail behind the edge (the
// measure once stated) lay above three times the real distance for 13 of
// 15 sections of the public collections open by a percent or more
// (bench/aerolyx_opentrail). Below kOpenEdgeUnbounded the notice says that
// the lift may differ where the opening may move it by kLiftTold or more
// with what else strains the mapping (Load_Points); from kOpenEdgeUnbounded
// on, where the lift shown lies a few hundredths from that of the open
// outline, it says so in any case and states no figure at all: one for the
// rest of what strains the mapping would not bound it. (Each as the notice
// shows the opening, in percent to two decimals.)
constexpr double kOpenEdgeTold = 0.00495;
constexpr double kOpenEdgeUnbounded = 0.00995;

// Turning by less than this (degrees) over the last hundredth of the chord,
// the direction of a trailing edge moves the lift by less than 0.015 (a flap
// of a hundredth of the chord deflected by 1 degree moves it by 8 sqrt(0.01)
// times the angle in radians): no need to measure.
constexpr double kTurnMeasured = 1.0;

// A strain that cannot move the lift by this much is not measured; one
// that moves it by less than kStrainNamed is not named in the notice (but
// the one that moves it most); a lift that may differ by no more than
// kLiftTold goes without a notice (the accuracy the analysis holds to on
// sound sections).
constexpr double kStrainMeasured = 0.005;
constexpr double kStrainNamed = 0.01;
constexpr double kLiftTold = 0.02;

// The lift of a mapped record at incidence alpha (degrees), per unit of a
// chord scale times the record's own.
double Lift_At(const myData& d, double alpha, double scale)
{
    return scale * 8.0 * M_PI * d.mapScale * std::sin(alpha * M_PI / 180.0 - d.zeroLiftAngle);
}

// How far the lift of the record analysed from outline moves over the
// measured incidences when the outline is mapped as variant instead, from
// the curve through the variant's points (variantCurve; a variant that is
// a curve already, sampled finely, is walked as it is: a curve through its
// points again would take sixteen times its points for nothing); NaN when
// the variant cannot be mapped.
double Lift_Change(const myData& analysed, const QPolygonF& outline, const QPolygonF& variant,
                   const QPolygonF& variantCurve, AnalysisWorkspace& work)
{
    auto other = std::make_unique<myData>();
    Mapping m;
    QPolygonF foil;
    if (!Analyse_Outline(variantCurve, other.get(), work, &m, &foil, nullptr, &analysed) || !m.mapped)
        return std::nan("");
    const double scale = variant.boundingRect().width() / outline.boundingRect().width();
    double most = 0;
    for (double alpha = -kMeasuredIncidence; alpha <= kMeasuredIncidence; alpha += 1.0)
        most = std::max(most, std::fabs(Lift_At(*other, alpha, scale) - Lift_At(analysed, alpha, 1.0)));
    return most;
}

// Lift_Change of a variant, unless the curve the analysis takes through it
// (variantCurve) lies so near the one it took through the outline
// (analysedCurve) that it cannot move the lift by kStrainMeasured
// (Curve_Apart): then it counts as moving it by as much as that bound,
// without another analysis. (On the public collection the bound lies above
// the change measured for nine in ten of the variants; the changes of
// those it passes over stayed below 0.006.)
double Bounded_Lift_Change(const myData& analysed, const QPolygonF& outline, const QPolygonF& variant,
                           const QPolygonF& variantCurve, const QPolygonF& analysedCurve, AnalysisWorkspace& work)
{
    if (variant.isEmpty())
        return std::nan("");
    const double apart = Curve_Apart(analysedCurve, variantCurve, 0, kStrainMeasured);
    if (apart <= kStrainMeasured)
        return apart;
    return Lift_Change(analysed, outline, variant, variantCurve, work);
}

// The point of the side that starts at index from (and runs by step) where
// it first lies reach or more from te; the side's last point (at the nose)
// when none does.
int Side_Point_Beyond(const QPolygonF& p, int from, int step, QPointF te, double reach)
{
    const int last = step > 0 ? p.size() / 2 : (p.size() - 1) / 2;
    int i = from;
    while (i != last && QLineF(p[i], te).length() < reach)
        i += step;
    return i;
}

// The outline without its last hundredth of the chord (or its opening,
// where wider) at the trailing edge: both sides joined straight to the
// middle of the edge from where they lie that far from it.
QPolygonF Without_Trailing_Turn(const QPolygonF& outline, double chord)
{
    const QPointF te = (outline.first() + outline.last()) / 2.0;
    const double reach = std::max(0.01 * chord, QLineF(outline.first(), outline.last()).length());
    const int upper = Side_Point_Beyond(outline, 0, 1, te, reach);
    const int lower = Side_Point_Beyond(outline, outline.size() - 1, -1, te, reach);
    if (!(upper < lower))
        return QPolygonF();
    QPolygonF p;
    p.reserve(lower - upper + 3);
    p << te;
    for (int i = upper; i <= lower; ++i)
        p << outline[i];
    p << te;
    return p;
}

// The outline through its points by another curve as smooth as the one the
// analysis takes: a natural cubic spline over the square roots of the
// distances between the points (centripetal) instead of over the length
// along them, which bends less beyond a point where the outline turns
// sharply or the points' spacing changes; sampled finely enough that the
// analysis follows it. Empty where the spline cannot be had.
QPolygonF Centripetal_Curve(const QPolygonF& outline, AnalysisWorkspace& work)
{
    QPolygonF q;
    for (const QPointF& v : outline)
        if (q.isEmpty() || v != q.last())
            q << v;
    const int n = q.size();
    if (n < 4)
        return QPolygonF();
    std::vector<double> s(static_cast<size_t>(n)), x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        x[size_t(i)] = q[i].x();
        y[size_t(i)] = q[i].y();
        s[size_t(i)] = i ? s[size_t(i - 1)] + std::sqrt(QLineF(q[i - 1], q[i]).length()) : 0.0;
    }
    const int pieces = 16;
    std::vector<double> cx(size_t((n - 1) * pieces)), cy(size_t((n - 1) * pieces));
    QPolygonF out;
    if (Splines_Between_Knots(n, s.data(), x.data(), y.data(), pieces, 0, cx.data(), cy.data(), work)) {
        out.reserve((n - 1) * pieces + 1);
        for (size_t j = 0; j < cx.size(); ++j)
            out << QPointF(cx[j], cy[j]);
        out << q.last();
    }
    for (const QPointF& v : std::as_const(out))
        if (!std::isfinite(v.x()) || !std::isfinite(v.y()))
            return QPolygonF();
    return out;
}

// The outline with its last piece at each end of the trailing edge taken
// straight: so finely divided there that the curve through the points
// follows the straight lines. How a curve through the points runs between
// the point at the trailing edge and its neighbour, its end condition
// decides rather than the points, and there the lift is most sensitive.
QPolygonF Straight_Ends(const QPolygonF& outline)
{
    const int n = outline.size();
    if (n < 4)
        return QPolygonF();
    const int pieces = 16;
    QPolygonF p;
    p.reserve(n + 2 * pieces);
    for (int k = 0; k < pieces; ++k)
        p << outline[0] + (outline[1] - outline[0]) * (double(k) / pieces);
    for (int i = 1; i < n - 1; ++i)
        p << outline[i];
    for (int k = 1; k <= pieces; ++k)
        p << outline[n - 2] + (outline[n - 1] - outline[n - 2]) * (double(k) / pieces);
    return p;
}

// How far the outline straightened over its last hundredth at the trailing
// edge (Without_Trailing_Turn) may move the lift: twice the distance of its
// curve from the one analysed, weighed (Curve_Apart). Each point is weighed
// as though it alone moved, but the whole stretch from it to the edge moves
// with it, and the weight of a stretch, growing towards the edge as
// thin-airfoil theory weighs the mean line there, adds up to twice that of
// its first point (on the public collection every change measured lay
// within it, the nearest at nine tenths). Both curves are taken closed as
// the analysis closes them, and only over the last twentieth of the chord:
// ahead of that they run together. Each is given as the curve through its
// points (Smooth_Outline). Unbounded where there is no such outline.
double Straightened_Bound(const QPolygonF& curve, const QPolygonF& straightenedCurve)
{
    if (straightenedCurve.isEmpty())
        return std::numeric_limits<double>::infinity();
    const auto aft = [](const QPolygonF& closed) {
        QPolygonF p;
        for (const QPointF& v : closed)
            if (v.x() >= 0.95)
                p << v;
        return p;
    };
    return 2.0 * Curve_Apart(aft(Normalize_airfoil(curve)), aft(Normalize_airfoil(straightenedCurve)), 1.0);
}

// The curve the map makes of the unit circle at kImagePoints + 1 points
// from the trailing edge round and back: the airfoil the lift belongs to,
// in the frame of the analysed points. On the unit circle the map is
// x0 + i y0 + lambda (e^(it) + sum over k of (A_k + i B_k) e^(-ikt)): at
// kImagePoints angles evenly spaced, one complex transform of its
// coefficients gives it, for a fraction of the cost of the sums taken at
// each angle (the image sizes the notice alone, not the lift).
constexpr int kImagePoints = 1024;

// The transform's factors and work area, made once in the workspace.
bool Image_Transform_Ready(AnalysisWorkspace& work)
{
    Gsl_Errors_Off();
    if (!work.imageFactors)
        work.imageFactors = gsl_fft_complex_wavetable_alloc(size_t(kImagePoints));
    if (!work.imageRoom)
        work.imageRoom = gsl_fft_complex_workspace_alloc(size_t(kImagePoints));
    return work.imageFactors && work.imageRoom;
}

QPolygonF Map_Image(const myData& d, AnalysisWorkspace& work)
{
    std::vector<double>& z = work.image;
    z.assign(2 * kImagePoints, 0.0);
    for (int k = 1; k < kMapCoefs; ++k) {
        z[size_t(2 * k)] = d.mapCoefA[k];
        z[size_t(2 * k + 1)] = d.mapCoefB[k];
    }
    // (e^(it) as the coefficient of e^(-i (n - 1) t))
    z[size_t(2 * (kImagePoints - 1))] += 1.0;
    if (!Image_Transform_Ready(work)
        || gsl_fft_complex_forward(z.data(), 1, size_t(kImagePoints), work.imageFactors, work.imageRoom)
               != GSL_SUCCESS)
        return QPolygonF();
    // (turned about the trailing edge as the flow turns the map's image)
    const Complex turn = C_set_P(1.0, -d.foilTurn);
    QPolygonF image(kImagePoints + 1);
    QPointF* out = image.data();
    for (int j = 0; j <= kImagePoints; ++j) {
        const size_t at = size_t(2 * (j % kImagePoints));
        const double x = d.mapShiftX + d.mapScale * z[at], y = d.mapShiftY + d.mapScale * z[at + 1];
        const Complex w = C_sum(C_set(1, 0), C_mul(turn, C_sub(C_set(x, y), C_set(1, 0))));
        out[j] = QPointF(w.real(), w.imag());
    }
    return image;
}

// The outline closed as the analysis closes it, each of its points pushed
// on beyond where the map's image passes it, by as far again: mapped, that
// gives an image nearer to the outline itself, since the mapping rounds off
// what its points do not resolve by about as much again. weighs receives
// the largest of the distances the image passes from the outline's points,
// each weighed by what it can move the lift (Stray_Weighs), distance that
// distance (chord) and at the fraction of the way round the image (0 .. 1
// from the trailing edge over the upper side) where it passes there.
QPolygonF Pushed_Beyond_Image(const QPolygonF& outline, const QPolygonF& image, double* weighs, double* distance,
                              double* at)
{
    *weighs = 0;
    *distance = 0;
    *at = 0;
    const QPolygonF closed = Normalize_airfoil(outline);
    QPolygonF pushed;
    pushed.reserve(closed.size());
    // The points run round as the image does, from the trailing edge over
    // the upper side and back: each point is looked for from the piece of
    // the image its predecessor lies nearest to, onwards until the distance
    // has grown over several pieces in a row; the lower side's from the
    // image's nose on, not from round the nose behind it. (Of a thin
    // section the other side may lie nearer than the point's own; the walk
    // meets it only past the nose.) A file of a hundred thousand points is
    // so walked a few pieces a point, where a look over each side took a
    // hundred.
    const auto foremost = [](const QPolygonF& p) {
        int at = 0;
        for (int i = 1; i < p.size(); ++i)
            if (p[i].x() < p[at].x())
                at = i;
        return at;
    };
    const int nose = foremost(closed), imageNose = foremost(image);
    const int pieces = int(image.size()) - 1;
    const int beyond = 8;
    int from = 0;
    for (qsizetype k = 0; k < closed.size() && pieces > 0; ++k) {
        const QPointF c = closed[k];
        if (k == nose + 1)
            from = std::max(from, imageNose);
        int found = std::clamp(from - 2, 0, pieces - 1);
        double f = 0;
        double best = Segment_Apart2(image[found], image[found + 1], c, &f), along = f;
        for (int i = found + 1, worse = 0; i < pieces && worse < beyond; ++i) {
            const double d2 = Segment_Apart2(image[i], image[i + 1], c, &f);
            if (d2 < best) {
                best = d2;
                along = f;
                found = i;
                worse = 0;
            } else {
                ++worse;
            }
        }
        from = found;
        const QPointF nearest = image[found] + along * (image[found + 1] - image[found]);
        const double where = found + along;
        pushed << c + (c - nearest);
        const double d = std::sqrt(best);
        const double weight = Stray_Weighs(d, QLineF(c, QPointF(1.0, 0.0)).length());
        if (weight > *weighs) {
            *weighs = weight;
            *distance = d;
            *at = where / (image.size() - 1);
        }
    }
    return pushed;
}

// How far the direction the trailing edge of the contour (the analysed
// points, the first and last at the trailing edge) points in turns over
// its last hundredth of the chord, in degrees: between the direction half
// way between its two sides at the points beside the edge and at the
// points a hundredth of the chord from it.
double Trailing_Turn(const QPolygonF& foil)
{
    const int n = foil.size();
    if (n < 7)
        return 0;
    const QPointF te = foil.first();
    const auto from = [&](int i) { return foil[i] - te; };
    const auto length = [](QPointF v) { return std::hypot(v.x(), v.y()); };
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
        return 0;
    return std::fabs(std::remainder(pointing(1, n - 2) - pointing(up, low), 2 * M_PI)) * 180 / M_PI;
}

// One thing that strains the mapping of an outline: the sentence that
// names it, how far taking it another way moves the lift, and whether that
// could be measured (the outline taken the other way mapped too). Measuring
// takes another analysis: a strain with a cheap bound of the change (a
// distance weighed by what it can move the lift) is measured only where
// the bounds leave open whether the lift may move past kLiftTold
// (Measure_Strains).
struct Strain {
    QString told;
    std::function<QString()> tell; // makes told where it is named (a strain the bounds pass over)
    double by = 0;
    bool measured = true;
    bool smoothed = false;  // the mapping smoothed the outline: told whatever it moves
    bool always = false;    // told in any case, without a figure of its own
    bool unbounded = false; // ... and no figure is stated beside it
    double bound = std::numeric_limits<double>::infinity();
    std::function<double()> measure; // still to be measured: the change, NaN where unmapped
};

// The strain a variant of the outline measures: its change, or unmeasured
// where the variant cannot be mapped.
void Take_Measure(Strain* s, double change)
{
    s->measured = std::isfinite(change);
    s->by = s->measured ? change : 0.0;
    s->measure = nullptr;
}

Strain Measured(const QString& told, double change)
{
    Strain s;
    s.told = told;
    Take_Measure(&s, change);
    return s;
}

// A strain whose bound lies so low (no higher than kStrainMeasured) that it
// is not measured: it counts as moving the lift by as much as its bound, so
// that several such add up where one alone would not be told. The sentence
// that names it is made where it is named.
Strain Passed_Over(std::function<QString()> tell, double bound)
{
    Strain s;
    s.tell = std::move(tell);
    s.by = bound;
    s.bound = bound;
    return s;
}

// A strain measured when asked (Measure_Strains), whose change is known to
// lie no higher than bound.
Strain To_Measure(const QString& told, double bound, std::function<double()> measure)
{
    Strain s;
    s.told = told;
    s.bound = bound;
    s.measure = std::move(measure);
    return s;
}

// Measures the strains still to be measured, the one with the largest
// bound first (those without one before all), until the changes measured,
// the bounds of those passed over and the bounds of the rest together
// cannot move the lift past kLiftTold: the rest then go unmeasured, counted
// as moving it by nothing, and are not named. Where a strain states that no figure is stated, nothing is
// measured: the notice names what the bounds do not show to move the lift
// by less than kStrainNamed.
void Measure_Strains(std::vector<Strain>* strains)
{
    bool figure = true;
    for (const Strain& s : *strains)
        figure = figure && !s.unbounded;
    for (;;) {
        double sure = 0, open = 0;
        Strain* next = nullptr;
        for (Strain& s : *strains) {
            if (!s.measure) {
                sure += s.by;
                continue;
            }
            open += s.bound;
            if (!next || s.bound > next->bound)
                next = &s;
        }
        if (!next || !figure || !(sure + open > kLiftTold))
            break;
        Take_Measure(next, next->measure());
    }
    for (Strain& s : *strains) {
        if (!s.measure) {
            // (without a figure, one the bounds pass over is not named)
            if (!figure && s.tell)
                s.by = 0;
            continue;
        }
        s.measure = nullptr;
        s.by = 0;
        s.always = !figure && s.bound >= kStrainNamed;
    }
}

// A sentence whose first word is a place ("near 40.0 % of the chord ..."),
// begun with a capital.
QString Sentence(const QString& text)
{
    return text.left(1).toUpper() + text.mid(1);
}

// The notice an analysis comes with: what strains the mapping and how far
// that may move the lift (the changes added); empty where all together
// move it by no more than kLiftTold and nothing was smoothed, left
// unmeasured or is told in any case. A notice of what is told in any case
// alone, or of a strain no figure bounds, states no figure. size receives
// the figure stated (NaN where none is), 0 without a notice.
QString Strain_Notice(const std::vector<Strain>& strains, double* size)
{
    *size = 0;
    double total = 0, most = 0, mostMeasured = 0;
    bool measured = true, smoothed = false, always = false, unbounded = false;
    for (const Strain& s : strains) {
        total += s.by;
        most = std::max(most, s.by);
        if (!s.tell)
            mostMeasured = std::max(mostMeasured, s.by);
        measured = measured && s.measured;
        smoothed = smoothed || s.smoothed;
        always = always || s.always;
        unbounded = unbounded || s.unbounded;
    }
    if (!(total > kLiftTold) && measured && !smoothed && !always)
        return QString();
    // What strains it most is named in any case, the rest where it counts;
    // one the bounds pass over only where its bound is part of a figure
    // stated.
    if (!(total > kLiftTold))
        most = mostMeasured;
    QStringList told;
    for (const Strain& s : strains)
        if (s.by >= kStrainNamed || (s.by > 0 && s.by == most && (!s.tell || total > kLiftTold)) || !s.measured
            || s.smoothed || s.always)
            told << (s.tell ? s.tell() : s.told);
    if (unbounded || (measured && !smoothed && !(total > kLiftTold))) {
        *size = std::nan("");
        return told.join(' ');
    }
    if (!measured) {
        *size = std::nan("");
        told << QObject::tr("How far that moves its lift the analysis could not measure (the outline taken another "
                            "way there could not be mapped): the lift shown may differ from that of the outline by "
                            "more than the analysis holds to elsewhere.");
        return told.join(' ');
    }
    // Stated up to the next hundredth, and never below one.
    *size = std::max(0.01, std::ceil(total * 100.0 - 1e-9) / 100.0);
    told << QObject::tr("Mapped with that taken another way, its lift changes by up to %1 at angles of incidence "
                        "within %2 degrees: the lift shown may differ from that of the outline by as much.")
                .arg(*size, 0, 'f', 2)
                .arg(kMeasuredIncidence, 0, 'f', 0);
    return told.join(' ');
}
} // namespace

namespace {
bool Load_Points(myData* data, const QPolygonF& points, const QString& name, const OutlineSource& source,
                 QString* why, AnalysisWorkspace& work)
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

    // Work on a copy so that a refused airfoil leaves the record untouched.
    myData next(*data);
    next.foilName = name;
    Mapping m;
    QPolygonF foil;
    // The curve through the points: analysed, and set beside the curves of
    // the outline taken another way.
    double departs = 0;
    const QPolygonF& curve = Smooth_Outline(outline, work, &work.outline, &departs);
    if (!Analyse_Outline(curve, &next, work, &m, &foil, why))
        return false;
    if (!m.mapped) {
        const QString place =
            source.refusalPlaced ? Place_On_Outline(next.workFoil, m.failedAt, points, source) : QString();
        if (m.turnsBack)
            return Refuse(why, place.isEmpty()
                                   ? QObject::tr("The conformal mapping cannot follow this outline: opened at its "
                                                 "trailing edge, it does not run once round its middle.")
                                   : QObject::tr("The conformal mapping cannot follow this outline: opened at its "
                                                 "trailing edge, it does not run once round its middle, but turns "
                                                 "back on itself %1.")
                                         .arg(place));
        return Refuse(why, place.isEmpty()
                               ? QObject::tr("The conformal mapping does not settle on this outline: it turns "
                                             "somewhere more sharply than the mapping's %1 points round the circle "
                                             "can follow.")
                                     .arg(kFoilPoints - 1)
                               : QObject::tr("The conformal mapping does not settle on this outline: it turns %1 "
                                             "more sharply than the mapping's %2 points round the circle can follow.")
                                     .arg(place)
                                     .arg(kFoilPoints - 1));
    }

    // What strains the mapping, and how far each moves the lift.
    const double chord = outline.boundingRect().width();
    std::vector<Strain> strains;
    const double open = QLineF(outline.first(), outline.last()).length() / chord;
    const QString opened = QObject::tr("Its trailing edge is open by %1 % of the chord; the conformal mapping needs a "
                                       "closed outline and closes it at its middle.")
                               .arg(100.0 * open, 0, 'f', 2);
    const QString liftMayDiffer =
        QObject::tr("The lift shown is that of the outline so closed; that of the open outline may differ from it.");
    if (open >= kOpenEdgeTold) {
        Strain closed;
        closed.told = opened;
        closed.always = true;
        closed.unbounded = open >= kOpenEdgeUnbounded;
        if (closed.unbounded)
            closed.told += ' ' + liftMayDiffer;
        strains.push_back(closed);
    }
    const double turn = Trailing_Turn(foil);
    const QPolygonF straightened = turn > kTurnMeasured ? Without_Trailing_Turn(outline, chord) : QPolygonF();
    QPolygonF straightenedRoom;
    const QPolygonF& straightenedCurve =
        straightened.isEmpty() ? straightened : Smooth_Outline(straightened, work, &straightenedRoom);
    if (turn > kTurnMeasured)
        strains.push_back(To_Measure(
            std::round(turn) == 1.0
                ? QObject::tr("The direction its trailing edge points in turns by 1 degree over the last hundredth of "
                              "the chord, more sharply than the conformal mapping's points resolve.")
                : QObject::tr("The direction its trailing edge points in turns by %1 degrees over the last hundredth "
                              "of the chord, more sharply than the conformal mapping's points resolve.")
                      .arg(turn, 0, 'f', 0),
            Straightened_Bound(curve, straightenedCurve),
            [&] { return Lift_Change(next, outline, straightened, straightenedCurve, work); }));
    const QString between = QObject::tr("Its %1 points leave open how the outline runs between them, and the "
                                        "conformal mapping takes one smooth curve through them of several.")
                                .arg(outline.size());
    if (departs > 0 && !(departs > kStrainMeasured))
        strains.push_back(Passed_Over([between] { return between; }, departs));
    if (departs > kStrainMeasured) {
        // Two other curves through the points: one as smooth, and one
        // straight at the ends; each measured only where it lies far enough
        // from the curve analysed to move the lift. How far the curve
        // analysed strays from the straight lines bounds what another curve
        // moves (on the public collection all but one measured within it,
        // that one by a tenth above).
        strains.push_back(To_Measure(between, departs, [&] {
                                         const QPolygonF centripetal = Centripetal_Curve(outline, work);
                                         const double other = Bounded_Lift_Change(next, outline, centripetal,
                                                                                  centripetal, curve, work);
                                         const QPolygonF straightEnds = Straight_Ends(outline);
                                         QPolygonF room;
                                         const double ends = Bounded_Lift_Change(
                                             next, outline, straightEnds, Smooth_Outline(straightEnds, work, &room),
                                             curve, work);
                                         return std::isfinite(other) && std::isfinite(ends) ? std::max(other, ends)
                                                                                            : std::nan("");
                                     }));
    }
    double strayWeighs = 0, stray = 0, strayAt = 0;
    const QPolygonF image = Map_Image(next, work);
    const QPolygonF pushed =
        image.size() < 2 ? QPolygonF() : Pushed_Beyond_Image(outline, image, &strayWeighs, &stray, &strayAt);
    const auto passes = [&, strayAt, stray] {
        const int near = int(std::lround(strayAt * (kFoilPoints - 1)));
        return QObject::tr("%1 the outline turns more sharply than the conformal mapping's %2 points follow: its map "
                           "passes %3 % of the chord from it.")
            .arg(Sentence(Place_On_Outline(next.workFoil, near, points, source)))
            .arg(kFoilPoints - 1)
            .arg(100.0 * stray, 0, 'f', 2);
    };
    if (strayWeighs > 0 && !(strayWeighs > kStrainMeasured))
        strains.push_back(Passed_Over(passes, strayWeighs));
    if (strayWeighs > kStrainMeasured) {
        // (the distance weighed bounds the change: on the public
        // collection all but one measured well within it)
        strains.push_back(To_Measure(passes(), strayWeighs, [&] {
                                         QPolygonF room;
                                         return Lift_Change(next, pushed, pushed, Smooth_Outline(pushed, work, &room),
                                                            work);
                                     }));
    }
    if (!m.reliefs.empty()) {
        // Smoothed once more by as much, the contour moves its lift about
        // as far again as the smoothing did.
        auto again = std::make_unique<myData>(next);
        Mapping twice;
        double change = std::nan("");
        if (Map_Contour(again.get(), next.workFoil, work, &twice, &m.reliefs, &next)) {
            change = 0;
            for (double alpha = -kMeasuredIncidence; alpha <= kMeasuredIncidence; alpha += 1.0)
                change = std::max(change, std::fabs(Lift_At(*again, alpha, 1.0) - Lift_At(next, alpha, 1.0)));
        }
        Strain smoothed = Measured(QObject::tr("%1 the outline turns more sharply than the conformal mapping can "
                                               "follow; it smooths the outline there, moving it by up to %2 % of the "
                                               "chord.")
                                       .arg(Sentence(Place_On_Outline(foil, m.relievedAt, points, source)))
                                       .arg(100.0 * m.relievedBy, 0, 'f', 2),
                                   change);
        smoothed.smoothed = true;
        strains.push_back(smoothed);
    }
    Measure_Strains(&strains);
    if (open >= kOpenEdgeTold && open < kOpenEdgeUnbounded) {
        // The flow leaving both corners of an open edge lifts otherwise, by
        // up to about three times the opening times the lift (against
        // xfoil's analysis of the open outline, the sections of the public
        // collection lay within twice that, but one whose mapping other
        // things strain too): where that and what else strains the mapping
        // may move the lift by kLiftTold or more, the notice says so,
        // without a figure.
        double lift = 0, rest = 0;
        for (const double alpha : {-kMeasuredIncidence, kMeasuredIncidence})
            lift = std::max(lift, std::fabs(Lift_At(next, alpha, 1.0)));
        for (const Strain& s : strains)
            rest += s.by;
        if (3.0 * open * lift + rest >= kLiftTold)
            strains.front().told += ' ' + liftMayDiffer;
    }
    next.notice = Strain_Notice(strains, &next.liftUncertainty);
    *data = next;
    return true;
}
} // namespace

bool Load_Airfoil_Points(myData* data, const QPolygonF& points, const QString& name, QString* why,
                         AnalysisWorkspace& work)
{
    return Load_Points(data, points, name, OutlineSource(), why, work);
}

namespace {
// A read file analysed: its refusal, or its points with the lines the
// reader gives them.
bool Load_Read(myData* data, const AirfoilRead& read, const QString& name, OutlineSource source, QString* why,
               AnalysisWorkspace& work)
{
    if (!read.refusal.isEmpty())
        return Refuse(why, read.refusal);
    source.lines = read.lines;
    return Load_Points(data, read.points, name, source, why, work);
}
} // namespace

bool Load_Airfoil_As_Written(myData* data, const AirfoilRead& read, const QByteArray& bytes, const QString& name,
                             QString* why, AnalysisWorkspace& work)
{
    OutlineSource source;
    source.bytes = &bytes;
    source.lines = read.lines;
    source.refusalPlaced = false;
    QString cannot;
    if (Load_Points(data, read.asWritten, name, source, &cannot, work))
        return true;
    return Refuse(why, read.refusal + '\n' + QObject::tr("Read as it is written, it cannot be analysed either.") + ' '
                           + cannot);
}

void Prepare_Analysis(AnalysisWorkspace& work)
{
    // (Finterpol's series: kFoilPoints angles, half the resampled points
    // as terms)
    Prepare_Series(kFoilPoints, kResamplePoints / 2, work);
    Prepare_Transform(kResamplePoints, work);
    Prepare_Mapping(work);
    Prepare_Flow();
    Image_Transform_Ready(work);
    // The arrays every load takes at the resampling's size (the samples,
    // their parameter and transform, the splines' systems and values, the
    // curve through a file's points, which for a file of up to 256 points,
    // as most are, takes no more), given that room now: grown by the first
    // load, they made it fault in their pages one after another.
    for (std::vector<double>* v : {&work.arc, &work.x, &work.y, &work.t, &work.transform, &work.between[0],
                                   &work.between[1], &work.splineDiag, &work.splineOffdiag, &work.splineAlpha,
                                   &work.splineGamma, &work.splineRight, &work.splineReciprocal, &work.splineC[0],
                                   &work.splineC[1], &work.splineB[0], &work.splineB[1], &work.splineD[0],
                                   &work.splineD[1], &work.splineValues[0], &work.splineValues[1]})
        Room(*v, size_t(kResamplePoints));
    for (std::vector<double>* v : {&work.ax, &work.bx, &work.ay, &work.by})
        Room(*v, size_t(kResamplePoints / 2));
    for (QPolygonF* p : {&work.distinct, &work.outline, &work.resampled})
        p->reserve(kResamplePoints);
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
    OutlineSource source;
    source.path = path;
    return Load_Read(data, Read_Airfoil(path), info.fileName(), source, why, work);
}

bool Load_Airfoil_Bytes(myData* data, const QByteArray& bytes, const QString& name, QString* why,
                        AnalysisWorkspace& work)
{
    return Load_Airfoil_Read(data, Read_Airfoil_From_Bytes(bytes), bytes, name, why, work);
}

bool Load_Airfoil_Read(myData* data, const AirfoilRead& read, const QByteArray& bytes, const QString& name,
                       QString* why, AnalysisWorkspace& work)
{
    OutlineSource source;
    source.bytes = &bytes;
    return Load_Read(data, read, name, source, why, work);
}

} // namespace aerolyx
