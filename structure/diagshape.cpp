/*
 * Provides the geometry of one diagonal panel. Polylines are parameterised by t in 0 .. 1 through
 * vertex positions. Around each line attachment on the bottom edge, a bisection finds the stretch
 * whose distance reaches half the tab width. Create_Diagonal_2D3D puts the flat and 3-D outlines
 * together from a top strip, four tab pieces and three trapezoid cut-outs, and maps the cross-port
 * hole model onto each tab quadrilateral. It expects the record's edge lines and flat edges to be
 * filled already; the flat outline needs the bottom controls before the strips are built.
 */
#include "structure/diagshape.h"

#include "core/parastruct.h"
#include "core/transf.h"
#include "structure/diagonals.h"
#include "structure/holefun.h"
#include "structure/trapmap.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTolT = 1e-7;     // bisection stops when the interval is this short
constexpr double kTolWidth = 1e-5; // metres
constexpr int kPieceSteps = 20;    // a tab piece has at most 21 samples

int rowAttach(const ParaStruct* d, int b, int rib)
{
    // Bottom rows b = 0 .. 3 read lineIndex rows 2 .. 5.
    return d->lineIndex[b + 2][rib];
}

// One bisection for the width: `grows` tells whether the distance to the
// attachment grows with t on this side.
template <class Dist>
double bisectWidth(double lo, double hi, double w, bool grows, Dist dist)
{
    // If the interval is already within kTolT, the loop never runs and lo is returned.
    double m = lo;
    while (std::fabs(hi - lo) > kTolT) {
        m = 0.5 * (lo + hi);
        const double d = dist(m);
        if (std::fabs(d - w) < kTolWidth)
            break;
        // With grows false, a distance above w moves lo up toward the attachment and one below w
        // moves hi down; with grows true, the moves are mirrored.
        if ((d > w) != grows)
            lo = m;
        else if (d != w)
            hi = m;
    }
    return m;
}

template <class Poly, class Point, class Eval, class Length>
bool findSegment(const ParaStruct* d, const Poly& poly, double w, Point P, double* t, double t0, Eval eval, Length len)
{
    t[0] = t[1] = 0;
    // An attachment at t ≤ 0 gives false with both parameters at 0.
    if (t0 <= 0)
        return false;
    // The distance is doubled and passed through R_X, then compared with the full width, so each
    // side stops at half the width.
    auto dist = [&](double m) { return 2 * d->R_X(len(eval(poly, m), P)); };
    // The left search runs over 0 .. t0 and the right one over t0 .. 0.999. Success is reported
    // even if a bisection never reaches the tolerance.
    t[0] = t[1] = bisectWidth(0.0, t0, w, false, dist);
    t[1] = bisectWidth(t0, 0.999, w, true, dist);
    return true;
}

double dist2D(QPointF a, QPointF b)
{
    return Dist2(a, b);
}

double dist3D(QVector3D a, QVector3D b)
{
    return Dist3(a, b);
}

QPolygonF reversed(QPolygonF p)
{
    std::reverse(p.begin(), p.end());
    return p;
}

QList<QVector3D> reversed(QList<QVector3D> p)
{
    std::reverse(p.begin(), p.end());
    return p;
}

bool isZero(QPointF p)
{
    return std::fabs(p.x()) < 1e-12 && std::fabs(p.y()) < 1e-12;
}

double tabWidth(const ParaStruct* d, int rib)
{
    return 0.01 * d->diagBottomWidth * d->rib_glob_factor(rib);
}

} // namespace

// ------------------------------------------------------------ polylines

QPointF param_Poly2D(const QPolygonF& poly, double t)
{
    const int n = int(poly.size());
    if (n < 2)
        return QPointF(0, 0);
    if (t <= 0)
        return poly[0];
    // Vertex k sits at t = k / (n - 2): with n = 5, t = 0.5 gives x = 1.5, halfway between poly[1]
    // and poly[2], and t = 1 gives poly[3]. This matches param_Poly2D_t_from_k.
    const double x = (n - 2) * t;
    const int i = int(std::floor(x));
    if (i >= n - 1)
        return poly[n - 1];
    return poly[i] + (x - i) * (poly[i + 1] - poly[i]);
}

QVector3D param_Poly3D(const QList<QVector3D>& poly, double t)
{
    const int n = int(poly.size());
    if (n == 0)
        return QVector3D();
    // An empty list gives the zero vector, and a single point gives that point for any t.
    if (n < 2 || t <= 0)
        return poly[0];
    const double x = (n - 2) * t;
    const int i = int(std::floor(x));
    if (i >= n - 1)
        return poly[n - 1];
    return poly[i] + float(x - i) * (poly[i + 1] - poly[i]);
}

double param_Poly2D_t_from_k(const QPolygonF& poly, int k)
{
    const int n = int(poly.size());
    // Negative k clamps to 0.
    if (k >= n - 1)
        return 1.0;
    if (n - 2 <= 0)
        return 0.0;
    return std::clamp(double(k) / (n - 2), 0.0, 1.0);
}

namespace {

// Index of the nearest vertex, the last of equally near ones; 0 when empty.
template <class Poly, class Point, class Length>
int nearestIndex(const Poly& poly, const Point& P, Length len)
{
    int best = 0;
    double bestD = 0;
    for (int i = 0; i < poly.size(); ++i) {
        const double d = len(poly[i], P);
        // Because of <=, ties move best to the later vertex.
        if (i == 0 || d <= bestD) {
            best = i;
            bestD = d;
        }
    }
    return best;
}

} // namespace

int near_pnt_index(const QPolygonF& poly, QPointF P)
{
    return nearestIndex(poly, P, dist2D);
}

int near_poly_pnt3d_index(const QList<QVector3D>& poly, QVector3D P)
{
    return nearestIndex(poly, P, dist3D);
}

double param_Poly2D_from_Point(const QPolygonF& poly, QPointF P)
{
    int k = -1;
    // An exact match within 1e-12 is preferred; otherwise the nearest vertex is used.
    for (int i = 0; i < poly.size() && k < 0; ++i)
        if (std::fabs(poly[i].x() - P.x()) < 1e-12 && std::fabs(poly[i].y() - P.y()) < 1e-12)
            k = i;
    if (k < 0)
        k = near_pnt_index(poly, P);
    return param_Poly2D_t_from_k(poly, k);
}

double param_Poly3D_from_Point(const QList<QVector3D>& poly, QVector3D P)
{
    // Lists of three or fewer points return 0 unless k is the last index.
    int k = int(poly.indexOf(P));
    if (k < 0)
        k = near_poly_pnt3d_index(poly, P);
    const int n = int(poly.size());
    if (k >= n - 1)
        return 1.0;
    if (n - 2 <= 1)
        return 0.0;
    return double(k) / (n - 2);
}

QPolygonF polyFromList(const QList<OrigPnt2D>& list)
{
    QPolygonF out;
    out.reserve(list.size());
    for (const OrigPnt2D& p : list)
        out.append(p.point);
    return out;
}

QList<QVector3D> polyFrom3DList(const QList<OrigPnt3D>& list)
{
    QList<QVector3D> out;
    out.reserve(list.size());
    for (const OrigPnt3D& p : list)
        out.append(p.point);
    return out;
}

QPolygonF Segment_FromList_UP(const QList<OrigPnt2D>& list, int a, int b)
{
    QPolygonF out;
    for (const OrigPnt2D& p : list)
        if (is_between(a, b, p.index))
            out.append(p.point);
    return out;
}

QList<QVector3D> Segment_From3DList_UP(const QList<OrigPnt3D>& list, int a, int b)
{
    QList<QVector3D> out;
    for (const OrigPnt3D& p : list)
        if (is_between(a, b, p.index))
            out.append(p.point);
    return out;
}

// ------------------------------------------------------------ tab search

bool find_seg2D_param(const ParaStruct* d, const QPolygonF& poly, double w, QPointF P, double* t)
{
    const double t0 = param_Poly2D_from_Point(poly, P);
    if (!findSegment(d, poly, w, P, t, t0, param_Poly2D, dist2D))
        return false;
    // An empty or reversed interval is logged and reported as failure.
    if (t[0] < t[1])
        return true;
    qDebug().noquote() << QStringLiteral(" find_seg2D_param ...ERROR.t1:%1   t2:%2")
                              .arg(t[0], 0, 'f', 4)
                              .arg(t[1], 0, 'f', 4);
    return false;
}

bool find_seg3D_param(const ParaStruct* d, const QList<QVector3D>& poly, double w, QVector3D P, double* t)
{
    const double t0 = param_Poly3D_from_Point(poly, P);
    if (!findSegment(d, poly, w, P, t, t0, param_Poly3D, dist3D))
        return false;
    // Unlike the 2-D search, equal parameters count as success.
    return t[0] <= t[1];
}

bool is_Inside_2D_Wid(const ParaStruct* d, const QPolygonF& poly, QPointF P, double w, double t)
{
    return 2 * d->R_X(Dist2(param_Poly2D(poly, t), P)) <= w;
}

bool is_Inside_3D_Wid(const ParaStruct* d, const QList<QVector3D>& poly, QVector3D P, double w, double t)
{
    return 2 * d->R_X(Dist3(param_Poly3D(poly, t), P)) <= w;
}

void set_param_Point(const ParaStruct* d, const QPolygonF& poly, int i1, int i2, QPointF* out, double w, QPointF P)
{
    double t[2];
    // On failure, out[i1] and out[i2] keep their previous values; t[0] goes to i1 and t[1] to i2.
    if (find_seg2D_param(d, poly, w, P, t)) {
        out[i1] = param_Poly2D(poly, t[0]);
        out[i2] = param_Poly2D(poly, t[1]);
    }
}

void set_param_3d_Point(const ParaStruct* d, const QList<QVector3D>& poly, int i1, int i2, QVector3D* out, double w,
                        QVector3D P)
{
    double t[2];
    if (find_seg3D_param(d, poly, w, P, t)) {
        out[i1] = param_Poly3D(poly, t[0]);
        out[i2] = param_Poly3D(poly, t[1]);
    }
}

void set_param_tpnt(const ParaStruct* d, const QList<OrigPnt2D>& E, int rib, QPointF* out8, QPointF* out4, double w)
{
    for (int b = 0; b < 4; ++b)
        out4[b] = QPointF(0, 0);
    // out4 is zeroed even when the rib is invalid; out8 is left untouched then.
    if (rib < 0 || rib >= kRibSlots)
        return;
    for (const OrigPnt2D& p : E) {
        for (int b = 0; b < 4; ++b) {
            // Indexes are compared exactly, and the first point matching a row's attachment claims
            // it.
            if (p.index == rowAttach(d, b, rib) && isZero(out4[b])) {
                out4[b] = p.point;
                break;
            }
        }
    }
    const QPolygonF poly = polyFromList(E);
    for (int b = 3; b >= 0; --b)
        set_param_Point(d, poly, 2 * b + 1, 2 * b, out8, 0.01 * w, out4[b]);
}

void set_param_3d_tpnt(const ParaStruct* d, const QList<OrigPnt3D>& E, int rib, QVector3D* out8, QVector3D* out4,
                       double w)
{
    for (int b = 0; b < 4; ++b)
        out4[b] = QVector3D(0, 0, 0);
    if (rib < 0 || rib >= kRibSlots)
        return;
    for (const OrigPnt3D& p : E) {
        for (int b = 0; b < 4; ++b) {
            if (p.index == rowAttach(d, b, rib) && out4[b] == QVector3D(0, 0, 0)) {
                // Stores the rib's fine point for row b + 2 rather than the edge point itself.
                out4[b] = d->fine_point(rib, b + 2);
                break;
            }
        }
    }
    const QList<QVector3D> poly = polyFrom3DList(E);
    for (int b = 3; b >= 0; --b)
        set_param_3d_Point(d, poly, 2 * b + 1, 2 * b, out8, 0.01 * w, out4[b]);
}

void Get_Diag_Controls(const ParaStruct* d, const QList<OrigPnt2D>& edge, int rib, double w, const int* idx,
                       QPointF* out8, QPointF* out4, int mode)
{
    // Mode 0 searches by width and fills out4; mode 1 matches the top indexes and leaves out4
    // unused; other modes write nothing.
    if (mode == 0)
        set_param_tpnt(d, edge, rib, out8, out4, w);
    else if (mode == 1)
        set_index_tpnt(edge, idx, out8);
}

void Get_3D_Diag_Controls(const ParaStruct* d, int mode, const QList<OrigPnt3D>& edge, int rib, double w,
                          const int* idx, QVector3D* out8, QVector3D* out4)
{
    if (mode == 0)
        set_param_3d_tpnt(d, edge, rib, out8, out4, w);
    else if (mode == 1)
        set_index_3d_tpnt(edge, idx, out8);
}

// ------------------------------------------------------------ edge pieces

namespace {

int bottomRib(const DiagonalData* D)
{
    // On equal heights, the first end's rib is taken.
    return D->first.heightPercent > D->second.heightPercent ? D->second.rib : D->first.rib;
}

} // namespace

namespace {

// The samples of the tab around P within the tab width, at most 21.
template <class Poly, class Point, class Find, class Eval, class Inside>
Poly tabPiece(const ParaStruct* d, const DiagonalData* D, const Poly& poly, const Point& P, Find find, Eval eval,
              Inside inside)
{
    Poly out;
    // The width comes from the bottom end's rib.
    const double w = tabWidth(d, bottomRib(D));
    double t[2];
    if (!find(d, poly, w, P, t) || !(t[0] < t[1]))
        return out;
    // Example: t 0.40 .. 0.50 gives a step of 0.005 and 21 samples, of which only those inside the
    // width are kept.
    const double step = (t[1] - t[0]) / kPieceSteps;
    for (int k = 0; k <= kPieceSteps; ++k) {
        const double s = t[0] + k * step;
        if (inside(d, poly, P, w, s))
            out.append(eval(poly, s));
    }
    return out;
}

} // namespace

QPolygonF Segment_FromList_DW(const ParaStruct* d, const DiagonalData* D, const QList<OrigPnt2D>& edge, QPointF P)
{
    return tabPiece(d, D, polyFromList(edge), P, find_seg2D_param, param_Poly2D, is_Inside_2D_Wid);
}

QList<QVector3D> Segment_From3DList_DW(const ParaStruct* d, const DiagonalData* D, const QList<OrigPnt3D>& edge,
                                       QVector3D P)
{
    return tabPiece(d, D, polyFrom3DList(edge), P, find_seg3D_param, param_Poly3D, is_Inside_3D_Wid);
}

QPolygonF Diagon_ubermuss(double dd, const QPolygonF& poly)
{
    // Fewer than two points are returned unchanged.
    if (poly.size() < 2)
        return poly;
    QPolygonF out;
    // Each segment contributes two offset points, so n points give 2(n - 1).
    out.reserve(2 * (poly.size() - 1));
    for (int i = 0; i + 1 < poly.size(); ++i) {
        out.append(uberLeft(dd, poly[i], poly[i + 1]));
        out.append(uberRight(dd, poly[i], poly[i + 1]));
    }
    return out;
}

QList<QPolygonF> Create_Dia_Seg_List(const ParaStruct* d, const DiagonalData* D, double sigma, const int* top,
                                     const QList<OrigPnt2D>& bottomEdge, const QList<OrigPnt2D>& topEdge)
{
    QList<QPolygonF> strips;
    // Strip 0 is the top edge from top[7] to top[0]; strips 1 .. 4 are the tabs around the bottom
    // attachments, reversed and offset.
    strips.append(Diagon_ubermuss(-sigma, Segment_FromList_UP(topEdge, top[7], top[0])));
    for (int b = 0; b < 4; ++b)
        strips.append(
            Diagon_ubermuss(-sigma, reversed(Segment_FromList_DW(d, D, bottomEdge, D->first.flatAttach[b]))));
    return strips;
}

QList<QList<QVector3D>> Create_Dia_3D_Seg_List(const ParaStruct* d, const DiagonalData* D, const int* top,
                                               const QList<OrigPnt3D>& bottomLine, const QList<OrigPnt3D>& topLine)
{
    QList<QList<QVector3D>> pieces;
    pieces.append(Segment_From3DList_UP(topLine, top[7], top[0]));
    for (int b = 0; b < 4; ++b)
        pieces.append(reversed(Segment_From3DList_DW(d, D, bottomLine, D->first.spaceAttach[b])));
    return pieces;
}

// ------------------------------------------------------------ cut-outs and holes

QPolygonF create_Poly_Trap(const QPointF* q)
{
    QPolygonF out;
    out.append(q[0]);
    // The trapezoid opens from q[0] to q[3], with the corner points from Around_Open_Trap between
    // them.
    out += Around_Open_Trap(4, 30, q, 0.5);
    out.append(q[3]);
    return out;
}

QList<QVector3D> create_Poly_Trap3D(const QVector3D* q)
{
    QList<QVector3D> out;
    out.append(q[0]);
    out += Around_3D_Trap(4, 60, q, 0.5);
    out.append(q[3]);
    return out;
}

HoleModel Hole_Model(const ParaStruct* d)
{
    HoleModel model;
    if (!d)
        return model;
    for (const QPolygonF& hole : d->diagModelPolys) {
        QList<TrapWeights> places;
        places.reserve(hole.size());
        for (const QPointF& p : hole)
            places.append(Trap_Weights(p, d->diagModelOutline));
        model.append(places);
    }
    return model;
}

QList<QPolygonF> create_wHList_PolyList(const HoleModel& holes, const QPointF* q)
{
    QList<QPolygonF> out;
    for (const QList<TrapWeights>& hole : holes) {
        QPolygonF mapped;
        mapped.reserve(hole.size());
        for (const TrapWeights& p : hole)
            mapped.append(mapTrapPnt(p, q));
        out.append(mapped);
    }
    return out;
}

QList<QList<QVector3D>> create_wHList_Poly3DList(const HoleModel& holes, const QVector3D* q)
{
    // Closed loops: the 3-D view draws each list as one line strip.
    QList<QList<QVector3D>> out;
    for (const QList<TrapWeights>& hole : holes) {
        QList<QVector3D> mapped;
        mapped.reserve(hole.size() + 1);
        for (const TrapWeights& p : hole)
            mapped.append(mapTrap3DPnt(p, q));
        // The first point is repeated to close the strip; an empty hole stays empty.
        if (!mapped.isEmpty())
            mapped.append(mapped.first());
        out.append(mapped);
    }
    return out;
}

QList<QPolygonF> create_wHList_PolyList(const ParaStruct* d, const QPointF* q)
{
    return create_wHList_PolyList(Hole_Model(d), q);
}

QList<QList<QVector3D>> create_wHList_Poly3DList(const ParaStruct* d, const QVector3D* q)
{
    return create_wHList_Poly3DList(Hole_Model(d), q);
}

void Diagonal_Top_Indexes(const ParaStruct* d, int rib, int* top)
{
    for (int j = 0; j < 8; ++j) {
        const int row = j / 2 + 2;
        // Example: diagRowIndexA[0] 120, lineIndex[2][rib] 305 and rowCentreIndex[2] 300 give a
        // shift of 5 and a top index of 115; an out-of-range rib gives shift 0.
        const int shift = rib >= 0 && rib < kRibSlots ? d->lineIndex[row][rib] - d->rowCentreIndex[row] : 0;
        top[j] = d->diagRowIndexA[j] - shift;
    }
}

// ------------------------------------------------------------ one diagonal

void Create_Diagonal_2D3D(const ParaStruct& design, DiagonalData* D)
{
    if (!D)
        return;
    // Builds the hole model on each call; the overload below accepts a model that has already been
    // built.
    Create_Diagonal_2D3D(design, D, Hole_Model(&design));
}

void Create_Diagonal_2D3D(const ParaStruct& design, DiagonalData* D, const HoleModel& holes)
{
    if (!D)
        return;
    const ParaStruct* d = &design;
    const bool firstIsBottom = D->first.heightPercent < D->second.heightPercent;
    const int rb = firstIsBottom ? D->first.rib : D->second.rib;
    const int rt = firstIsBottom ? D->second.rib : D->first.rib;
    const QList<OrigPnt2D>& Fb = firstIsBottom ? D->flatEdgeA : D->flatEdgeB;
    const QList<OrigPnt2D>& Ft = firstIsBottom ? D->flatEdgeB : D->flatEdgeA;
    const QList<OrigPnt3D>& Lb = firstIsBottom ? D->edgeLineA : D->edgeLineB;
    const QList<OrigPnt3D>& Lt = firstIsBottom ? D->edgeLineB : D->edgeLineA;
    const double W = d->diagBottomWidth;
    const double s = d->MmToScreen(d->seamAllowance[3]);
    // The seam offset's sign flips with which end is the bottom one.
    const double sigma = firstIsBottom ? s : -s;
    int topB[8], topT[8];
    Diagonal_Top_Indexes(d, rb, topB);
    Diagonal_Top_Indexes(d, rt, topT);

    // Flat.
    Get_Diag_Controls(d, Fb, rb, d->rib_glob_factor(rb) * W, topB, D->first.flatPoints, D->first.flatAttach, 0);
    Get_Diag_Controls(d, Ft, rt, 0, topT, D->second.flatPoints, nullptr, 1);
    const QList<QPolygonF> strip = Create_Dia_Seg_List(d, D, sigma, topT, Fb, Ft);
    const QPointF* B = D->first.flatPoints;
    const QPointF* T = D->second.flatPoints;
    D->flatHoles.clear();
    QList<QPolygonF> cutOuts;
    for (int b = 0; b < 4; ++b) {
        // Each tab quadrilateral joins its two bottom points to its two top points, and the hole
        // model is mapped into all four.
        const QPointF tab[4] = {B[2 * b], B[2 * b + 1], T[2 * b + 1], T[2 * b]};
        D->flatHoles += create_wHList_PolyList(holes, tab);
    }
    for (int b = 0; b < 3; ++b) {
        // Cut-out b lies between tab b and tab b + 1.
        const QPointF cut[4] = {B[2 * b + 2], T[2 * b + 2], T[2 * b + 1], B[2 * b + 1]};
        cutOuts.append(create_Poly_Trap(cut));
    }
    // Starts with the top strip and tab 1, then appends cut-out 1, tab 2, cut-out 2 and tab 3.
    QPolygonF outline = strip[0] + strip[1];
    for (int b = 0; b < 2; ++b)
        outline += reversed(cutOuts[b]) + strip[b + 2];
    // The fourth tab and the cut-out before it join the flat outline only when diagModelFlags[0]
    // is set.
    if (d->diagModelFlags[0])
        outline += reversed(cutOuts[2]) + strip[4];
    D->flatOutline = outline;

    // 3-D.
    Get_3D_Diag_Controls(d, 0, Lb, rb, d->rib_glob_factor(rb) * W, topB, D->first.spacePoints,
                         D->first.spaceAttach);
    Get_3D_Diag_Controls(d, 1, Lt, rt, 0, topT, D->second.spacePoints, nullptr);
    const QList<QList<QVector3D>> piece = Create_Dia_3D_Seg_List(d, D, topT, Lb, Lt);
    // With an invalid bottom rib, bottomRange3D keeps its previous value.
    if (rb >= 0 && rb < kRibSlots)
        D->bottomRange3D = Segment_From3DList_UP(Lb, d->diagIndexTableA[7][rb], d->diagIndexTableA[0][rb]);
    D->topRange3D = Segment_From3DList_UP(Lt, topT[7], topT[0]);
    const QVector3D* S = D->first.spacePoints;
    const QVector3D* U = D->second.spacePoints;
    D->spaceHoles.clear();
    QList<QList<QVector3D>> cuts;
    for (int b = 0; b < 4; ++b) {
        const QVector3D tab[4] = {S[2 * b], S[2 * b + 1], U[2 * b + 1], U[2 * b]};
        D->spaceHoles += create_wHList_Poly3DList(holes, tab);
    }
    for (int b = 0; b < 3; ++b) {
        const QVector3D cut[4] = {S[2 * b + 2], U[2 * b + 2], U[2 * b + 1], S[2 * b + 1]};
        cuts.append(create_Poly_Trap3D(cut));
    }
    // Unlike the flat outline, the 3-D outline always has all four tabs and is closed by repeating
    // the top piece.
    QList<QVector3D> space = piece[0] + piece[1];
    for (int b = 0; b < 3; ++b)
        space += reversed(cuts[b]) + piece[b + 2];
    space += piece[0];
    D->spaceOutline = space;
}
