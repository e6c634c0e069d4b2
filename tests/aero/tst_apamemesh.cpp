// The panel mesh on an arched rectangular wing made by formula (10 and 11
// cells, smooth and inflated) and on a recomputed design: stations, row
// counts, numbering, neighbours, wake, and panels that face outward.

#include "aero/apamemesh.h"
#include "tests/aero/aerofixture.h"
#include "tests/common/recordimage.h"

#include "core/parastruct.h"

#include <QTest>
#include <QLatin1String>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <QStringLiteral>
#include <QVector3D>

#include <algorithm>
#include <cmath>

namespace {

QVector3D nodeAt(const WingMeshData& m, int number)
{
    const NodeInfo& n = m.nodes.at(number - 1);
    return QVector3D(n.x, n.y, n.z);
}

// (p3 - p1) x (p4 - p2): twice the area, along the panel's normal.
QVector3D areaVector(const WingMeshData& m, const PanelInfo& p)
{
    return QVector3D::crossProduct(nodeAt(m, p.nodes[2]) - nodeAt(m, p.nodes[0]),
                                   nodeAt(m, p.nodes[3]) - nodeAt(m, p.nodes[1]));
}

QVector3D centroid(const WingMeshData& m, const PanelInfo& p)
{
    QVector3D c;
    for (int k = 0; k < 4; ++k)
        c += nodeAt(m, p.nodes[k]);
    return c / 4;
}

// Signed volume of a closed surface from its triangles (divergence theorem).
double triangleVolume(const QVector3D& a, const QVector3D& b, const QVector3D& c)
{
    return double(QVector3D::dotProduct(a, QVector3D::crossProduct(b, c))) / 6.0;
}

struct Mesh {
    std::unique_ptr<ParaStruct> design;
    int stations[kChordStations]{};
    int J = 0;
    int R = 0;
    WingMeshData mesh;
};

Mesh meshOf(std::unique_ptr<ParaStruct> design, bool smooth)
{
    Mesh m;
    m.design = std::move(design);
    m.J = f_CreateIndJ(m.design.get(), m.stations);
    const QString problem = Mesh_Input_Problem(m.design.get(), smooth, m.J, m.stations);
    if (!problem.isEmpty())
        qFatal("%s", qPrintable(problem));
    m.R = Build_Wing_Mesh(m.design.get(), smooth, m.J, m.stations, &m.mesh);
    return m;
}

// Closed volume of strip i: its panels, and the sections of its two rows as
// end caps facing away from the strip (fans from the section centroids).
// Positive exactly when the panels face outward.
double stripVolume(const Mesh& m, int i)
{
    const int J = m.J;
    double v = 0;
    for (int j = 0; j <= J; ++j) {
        const PanelInfo& p = m.mesh.panels.at(i * (J + 1) + j);
        const QVector3D a = nodeAt(m.mesh, p.nodes[0]), b = nodeAt(m.mesh, p.nodes[1]),
                        c = nodeAt(m.mesh, p.nodes[2]), d = nodeAt(m.mesh, p.nodes[3]);
        v += triangleVolume(a, b, c) + triangleVolume(a, c, d);
    }
    for (int row : {i, i + 1}) {
        QVector3D centre;
        for (int j = 0; j <= J; ++j)
            centre += nodeAt(m.mesh, row * (J + 1) + j + 1);
        centre /= float(J + 1);
        // The cap of row i faces toward row i - 1: the loop order over the
        // stations is reversed relative to row i + 1's cap.
        for (int j = 0; j <= J; ++j) {
            const QVector3D p = nodeAt(m.mesh, row * (J + 1) + j + 1);
            const QVector3D q = nodeAt(m.mesh, row * (J + 1) + (j + 1) % (J + 1) + 1);
            v += row == i ? triangleVolume(centre, p, q) : triangleVolume(centre, q, p);
        }
    }
    return v;
}

void checkOutward(const Mesh& m)
{
    const int J = m.J;
    for (int i = 0; i < m.R; ++i) {
        const double v = stripVolume(m, i);
        QVERIFY2(v > 0, qPrintable(QStringLiteral("strip %1 volume %2").arg(i).arg(v)));
        // Every panel faces away from a point inside its strip.
        QVector3D inside;
        for (int row : {i, i + 1})
            for (int j = 0; j <= J; ++j)
                inside += nodeAt(m.mesh, row * (J + 1) + j + 1);
        inside /= float(2 * (J + 1));
        for (int j = 0; j <= J; ++j) {
            const PanelInfo& p = m.mesh.panels.at(i * (J + 1) + j);
            const QVector3D n = areaVector(m.mesh, p);
            QVERIFY2(n.length() / 2 > 1e-6, qPrintable(QStringLiteral("panel %1 has no area").arg(p.id)));
            QVERIFY2(QVector3D::dotProduct(n, centroid(m.mesh, p) - inside) > 0,
                     qPrintable(QStringLiteral("panel %1 faces inward").arg(p.id)));
        }
    }
    for (int w = 0; w < m.R; ++w) {
        const PanelInfo& p = m.mesh.panels.at(m.R * (J + 1) + w);
        QVERIFY2(areaVector(m.mesh, p).length() / 2 > 1e-6, qPrintable(QStringLiteral("wake panel %1").arg(p.id)));
    }
}

// Whether segment pq passes through the inside of triangle abc, away from
// its edges and corners and from the segment's ends (Moller and Trumbore).
bool crossesInside(const QVector3D& p, const QVector3D& q, const QVector3D& a, const QVector3D& b,
                   const QVector3D& c)
{
    const double eps = 1e-6;
    const QVector3D d = q - p, e1 = b - a, e2 = c - a;
    const QVector3D h = QVector3D::crossProduct(d, e2);
    const double det = QVector3D::dotProduct(e1, h);
    if (std::fabs(det) < 1e-12 * e1.length() * e2.length() * d.length())
        return false; // parallel
    const QVector3D s = p - a;
    const double u = QVector3D::dotProduct(s, h) / det;
    const QVector3D k = QVector3D::crossProduct(s, e1);
    const double v = QVector3D::dotProduct(d, k) / det;
    const double t = QVector3D::dotProduct(e2, k) / det;
    return t > eps && t < 1 - eps && u > eps && v > eps && u + v < 1 - eps;
}

// The wake strips as flat parallelograms that cross neither themselves nor
// each other: each far edge runs the way its trailing-edge segment runs,
// both sides of a strip are of one length and direction, and no edge of a
// strip passes through another strip.
void checkWakes(const Mesh& m)
{
    struct Quad {
        QVector3D p[4];
        int nodes[4];
    };
    QList<Quad> strips;
    for (int w = 0; w < m.R; ++w) {
        const PanelInfo& p = m.mesh.panels.at(m.R * (m.J + 1) + w);
        Quad q;
        for (int k = 0; k < 4; ++k) {
            q.p[k] = nodeAt(m.mesh, p.nodes[k]);
            q.nodes[k] = p.nodes[k];
        }
        // p0, p1 on the trailing edge; p2 behind p1, p3 behind p0.
        const QVector3D edge = q.p[0] - q.p[1], far = q.p[3] - q.p[2];
        QVERIFY2(QVector3D::dotProduct(edge, far) > 0, qPrintable(QStringLiteral("wake strip %1 crosses itself").arg(w)));
        strips.append(q);
    }
    for (int a = 0; a < strips.size(); ++a)
        for (int b = 0; b < strips.size(); ++b) {
            if (a == b)
                continue;
            const Quad &s = strips[a], &t = strips[b];
            auto shared = [&t](int node) { return std::find(t.nodes, t.nodes + 4, node) != t.nodes + 4; };
            for (int e = 0; e < 4; ++e) {
                // Neighbours meet at their common side: an edge from a common
                // node only touches the other strip there (and, the nodes
                // being single precision, seems to graze it).
                if (shared(s.nodes[e]) || shared(s.nodes[(e + 1) % 4]))
                    continue;
                for (int tri = 0; tri < 2; ++tri) {
                    const bool through = crossesInside(s.p[e], s.p[(e + 1) % 4], t.p[0], t.p[1 + tri], t.p[2 + tri]);
                    QVERIFY2(!through, qPrintable(QStringLiteral("wake strips %1 and %2 cross").arg(a).arg(b)));
                }
            }
        }
    for (int w = 0; w < strips.size(); ++w) {
        const Quad& q = strips[w];
        const QVector3D edge = q.p[0] - q.p[1], far = q.p[3] - q.p[2];
        QVERIFY2((far - edge).length() < 1e-4f * (q.p[2] - q.p[1]).length(),
                 qPrintable(QStringLiteral("wake strip %1 is no parallelogram").arg(w)));
    }
}

} // namespace

class TestApameMesh : public QObject
{
    Q_OBJECT

private slots:
    void stationsAboutNose500()
    {
        auto d = aerofixture::archedWing(10);
        int stations[kChordStations];
        std::fill(stations, stations + kChordStations, -7);
        const QByteArray before = recordImage(*d);
        const int J = f_CreateIndJ(d.get(), stations);
        // Candidate 533 lands on 502, within two points of 500: dropped.
        const QList<int> expected = {0,   50,  120, 163, 196, 225, 250, 273, 294, 314, 332, 350, 367, 383,
                                     398, 413, 427, 441, 454, 467, 480, 492, 500, 507, 513, 522, 533, 547,
                                     563, 581, 601, 624, 649, 677, 706, 739, 773, 810, 848, 890};
        QCOMPARE(J, 40);
        // A query: the design stays as it was.
        QVERIFY(recordImage(*d) == before);
        for (int j = 0; j < 40; ++j)
            QCOMPARE(stations[j], expected.at(j));
        // The last station mirrors station 1 across the trailing edge on the
        // first design airfoil.
        const QPolygonF& foil = d->designAirfoils[0];
        const double d0 = std::hypot(foil[50].x() - foil[0].x(), foil[50].y() - foil[0].y());
        int mirror = 900;
        for (int k = 900; k < 1000; ++k) {
            const double dk = std::hypot(foil[k].x() - foil[0].x(), foil[k].y() - foil[0].y());
            const double dm = std::hypot(foil[mirror].x() - foil[0].x(), foil[mirror].y() - foil[0].y());
            if (std::fabs(dk - d0) < std::fabs(dm - d0))
                mirror = k;
        }
        QCOMPARE(stations[40], mirror);
        QVERIFY(std::fabs(std::hypot(foil[mirror].x() - 1, foil[mirror].y()) - d0) < 0.002);
        QCOMPARE(stations[41], 0);
    }

    void stationOnTheNose()
    {
        // 509 = 5 + 21 x 24 is a candidate: it takes the nose point itself.
        // Rib 1's own airfoil gives the nose, whatever nose index the
        // design's tables hold for it (rib 0's, inboard of a transition rib).
        auto d = aerofixture::archedWing(10);
        d->ribAirfoils[1] = fixture::standardAirfoil(0.15, 0.02, 509);
        const int tabled = d->noseIndex[1];
        QVERIFY(tabled != 509);
        int stations[kChordStations];
        const int J = f_CreateIndJ(d.get(), stations);
        QCOMPARE(d->noseIndex[1], tabled);
        QVERIFY(std::find(stations, stations + J, 509) != stations + J);
        for (int j = 1; j < J; ++j)
            QVERIFY(stations[j] > stations[j - 1] + 2);
    }

    void rowCountsAndTotals_data()
    {
        QTest::addColumn<int>("cells");
        QTest::addColumn<bool>("smooth");
        QTest::addColumn<int>("rows");
        // Rp = 5 ribs per half with a centre rib, 6 with a centre cell.
        QTest::newRow("10 cells smooth: 2 Rp + 1") << 10 << true << 11;
        QTest::newRow("11 cells smooth: 2 Rp") << 11 << true << 12;
        QTest::newRow("10 cells inflated: 8 Rp + 1") << 10 << false << 41;
        QTest::newRow("11 cells inflated: 8 Rp - 3") << 11 << false << 45;
    }
    void rowCountsAndTotals()
    {
        QFETCH(int, cells);
        QFETCH(bool, smooth);
        QFETCH(int, rows);
        const Mesh m = meshOf(aerofixture::archedWing(cells), smooth);
        const int J = m.J, R = m.R;
        QCOMPARE(R + 1, rows);
        QCOMPARE(int(m.mesh.nodes.size()), (R + 1) * (J + 1) + (R + 1));
        QCOMPARE(int(m.mesh.panels.size()), R * (J + 1) + R);
        QCOMPARE(m.mesh.panelCounter, int(m.mesh.panels.size()));
        for (int k = 0; k < m.mesh.nodes.size(); ++k)
            QCOMPARE(m.mesh.nodes.at(k).id, k + 1);
        for (int k = 0; k < m.mesh.panels.size(); ++k) {
            QCOMPARE(m.mesh.panels.at(k).id, k + 1);
            QCOMPARE(m.mesh.panels.at(k).type, k < R * (J + 1) ? 1 : 10);
        }
    }

    // Row r of either model stands at -half arc + r steps (a cell, or a
    // quarter cell for the inflated model), thickened by the bulge of its
    // place in the cell; z is the grid's negated.
    void nodesFollowTheWing_data() { rowCountsAndTotals_data(); }
    void nodesFollowTheWing()
    {
        QFETCH(int, cells);
        QFETCH(bool, smooth);
        const Mesh m = meshOf(aerofixture::archedWing(cells), smooth);
        const QPolygonF foil = aerofixture::unitAirfoil();
        const double cellArc = 2 * aerofixture::kHalfArc / cells;
        const double step = smooth ? cellArc : cellArc / 4;
        double worst = 0;
        for (int i = 0; i <= m.R; ++i) {
            const double phi = -aerofixture::kHalfArc + i * step;
            const double thicken = smooth ? 0 : aerofixture::kBulge * std::sin(aerofixture::kPi * (i % 4) / 4);
            for (int j = 0; j <= m.J; ++j) {
                const NodeInfo& n = m.mesh.nodes.at(i * (m.J + 1) + j);
                QCOMPARE(n.rowIndex, i);
                QCOMPARE(n.chordIndex, j);
                const QPointF f = foil.at(m.stations[j]);
                const QVector3D expected = aerofixture::archedPoint(phi, f.x(), f.y(), thicken);
                worst = std::max(worst, double((QVector3D(n.x, n.y, n.z) - expected).length()));
                QCOMPARE(m.mesh.at(i, j).z(), -n.z);
            }
        }
        QVERIFY2(worst < 2e-5, qPrintable(QString::number(worst)));
    }

    // Three mean chords straight downstream of the trailing edge.
    void wakeNodes_data() { rowCountsAndTotals_data(); }
    void wakeNodes()
    {
        QFETCH(int, cells);
        QFETCH(bool, smooth);
        const Mesh m = meshOf(aerofixture::archedWing(cells), smooth);
        const int S = (m.R + 1) * (m.J + 1);
        for (int i = 0; i <= m.R; ++i) {
            const NodeInfo& w = m.mesh.nodes.at(S + i);
            QCOMPARE(w.id, S + 1 + i);
            QCOMPARE(w.rowIndex, i);
            QCOMPARE(w.chordIndex, m.J);
            const QVector3D T = nodeAt(m.mesh, i * (m.J + 1) + 1);
            QCOMPARE(w.y, T.y());
            QCOMPARE(w.z, T.z());
            QVERIFY(std::fabs(w.x - T.x() - 3 * aerofixture::kChord) < 1e-4);
        }
        checkWakes(m);
    }

    void panelsAndNeighbours()
    {
        const Mesh m = meshOf(aerofixture::archedWing(11), true);
        const int J = m.J, R = m.R, S = (R + 1) * (J + 1);
        auto surface = [J](int i, int j) { return i * (J + 1) + j + 1; };
        auto panel = [&](int i, int j) { return m.mesh.panels.at(surface(i, j) - 1); };
        auto same = [](const PanelInfo& p, std::array<int, 4> nodes, std::array<int, 4> neighbours) {
            for (int k = 0; k < 4; ++k) {
                if (p.nodes[k] != nodes[k] || p.neighbours[k] != neighbours[k])
                    return false;
            }
            return true;
        };
        // Inner panel: nodes around the quad, four neighbours in order.
        QVERIFY(same(panel(3, 7), {surface(3, 7), surface(4, 7), surface(4, 8), surface(3, 8)},
                     {surface(3, 6), surface(4, 7), surface(3, 8), surface(2, 7)}));
        // Strip 0, station 0: strip 1 first, then station 1, then zeros.
        QVERIFY(same(panel(0, 0), {surface(0, 0), surface(1, 0), surface(1, 1), surface(0, 1)},
                     {surface(1, 0), surface(0, 1), 0, 0}));
        // The last panel of a strip closes across the trailing edge; stations
        // J and 0 are not neighbours of each other.
        QVERIFY(same(panel(3, J), {surface(3, J), surface(4, J), surface(4, 0), surface(3, 0)},
                     {surface(3, J - 1), surface(4, J), surface(2, J), 0}));
        QVERIFY(same(panel(R - 1, J), {surface(R - 1, J), surface(R, J), surface(R, 0), surface(R - 1, 0)},
                     {surface(R - 1, J - 1), surface(R - 2, J), 0, 0}));
        // A panel with two neighbours ends in two zeros.
        QVERIFY(same(panel(R - 1, 0), {surface(R - 1, 0), surface(R, 0), surface(R, 1), surface(R - 1, 1)},
                     {surface(R - 1, 1), surface(R - 2, 0), 0, 0}));
        // Wake panel of strip i: trailing edges of rows i + 1 and i, wake
        // nodes of rows i and i + 1; the two trailing-edge panels.
        for (int i = 0; i < R; ++i) {
            const PanelInfo& w = m.mesh.panels.at(R * (J + 1) + i);
            QCOMPARE(w.id, R * (J + 1) + i + 1);
            QVERIFY(same(w, {surface(i + 1, 0), surface(i, 0), S + 1 + i, S + 2 + i},
                         {surface(i, 0), surface(i, J), 0, 0}));
        }
        // Neighbour look-ups outside the grid.
        QCOMPARE(TopNeighbour(J, R, -1, 0), 0);
        QCOMPARE(TopNeighbour(J, R, J + 1, 0), 0);
        QCOMPARE(TopNeighbour(J, R, 0, R), 0);
        QCOMPARE(LeftNeighbour(J, R, S, J, R - 1), surface(R - 1, J));
        QVERIFY(InRectangle(3, 2, 5, 0, 2, 2));
        QVERIFY(!InRectangle(6, 2, 0, 5, 0, 2));
    }

    void panelsFaceOutward_data() { rowCountsAndTotals_data(); }
    void panelsFaceOutward()
    {
        QFETCH(int, cells);
        QFETCH(bool, smooth);
        const Mesh m = meshOf(aerofixture::archedWing(cells), smooth);
        checkOutward(m);
        // Strip volumes by Pappus: the section turned about the arc's axis.
        const QPolygonF foil = aerofixture::unitAirfoil();
        double area = 0, moment = 0;
        for (int p = 0; p < foil.size(); ++p) {
            const QPointF a = foil[p], b = foil[(p + 1) % foil.size()];
            const double cross = a.x() * b.y() - b.x() * a.y();
            area += cross / 2;
            moment += cross * (a.y() + b.y()) / 6;
        }
        const double c = aerofixture::kChord;
        const double step = 2 * aerofixture::kHalfArc / cells / (smooth ? 1 : 4);
        const double volume = step * (aerofixture::arcRadius() * std::fabs(area) * c * c + std::fabs(moment) * c * c * c);
        // The chords between stations cut about 1 %; the bulge of the inflated
        // strips (not in the estimate) adds up to 4 %.
        QVERIFY2(std::fabs(stripVolume(m, m.R / 2) - volume) < 0.05 * volume,
                 qPrintable(QStringLiteral("%1 against %2").arg(stripVolume(m, m.R / 2)).arg(volume)));
    }

    // The canopy as the recompute builds it, with a centre cell.
    void recomputedDesignFacesOutward_data()
    {
        QTest::addColumn<bool>("smooth");
        QTest::newRow("smooth") << true;
        QTest::newRow("inflated") << false;
    }
    void recomputedDesignFacesOutward()
    {
        QFETCH(bool, smooth);
        auto d = fixture::makeWing(11);
        QVERIFY(d->flatArea > 0);
        const Mesh m = meshOf(std::move(d), smooth);
        QCOMPARE(m.R + 1, smooth ? 2 * m.design->lastRib : 8 * m.design->lastRib - 3);
        checkOutward(m);
    }

    // The shipped default design (a centre rib), recomputed from its file.
    // The billowed trailing edge of its inflated model swings from row to
    // row: wakes along its bisector crossed there.
    void shippedDesignFacesOutward_data() { recomputedDesignFacesOutward_data(); }
    void shippedDesignFacesOutward()
    {
        QFETCH(bool, smooth);
        QString reason;
        auto d = aerofixture::shippedDesign(&reason);
        QVERIFY2(d, qPrintable(reason));
        QCOMPARE(d->firstRib, 0);
        const Mesh m = meshOf(std::move(d), smooth);
        QCOMPARE(m.R + 1, smooth ? 2 * m.design->lastRib + 1 : 8 * m.design->lastRib + 1);
        checkOutward(m);
        checkWakes(m);
    }

    // The station law's pieces: the two branches meet at the nose b with
    // slopes one half and zero, and the second ends at the trailing edge.
    void stationLawPieces_data()
    {
        QTest::addColumn<double>("b");
        QTest::newRow("nose at 0.2") << 0.2;
        QTest::newRow("nose at 0.5") << 0.5;
        QTest::newRow("nose at 0.61") << 0.61;
    }
    void stationLawPieces()
    {
        QFETCH(double, b);
        const double a = b / std::sqrt(b), c = 1 / (1 - b), h = 1e-6;
        QVERIFY(std::fabs(f_y1(a, b) - b) < 1e-12);
        QVERIFY(std::fabs(f_y2(c, b, b) - b) < 1e-12);
        QVERIFY(std::fabs(f_y2(c, b, 1) - 1) < 1e-12);
        QVERIFY(std::fabs(f_y1(a, 0)) < 1e-12);
        QVERIFY(std::fabs((f_y1(a, b) - f_y1(a, b - h)) / h - 0.5) < 1e-5);
        QVERIFY(std::fabs((f_y2(c, b, b + h) - f_y2(c, b, b)) / h) < 1e-5);
        QCOMPARE(f_x(999, 5), 5 / 999.0);
        QCOMPARE(f_x(4, 1), 0.25);
        // An empty range divides by nothing.
        QCOMPARE(f_x(0, 5), 0.0);
    }

    void oneArcWritesAnInflatedRow()
    {
        auto d = aerofixture::archedWing(10);
        int stations[kChordStations];
        const int J = f_CreateIndJ(d.get(), stations);
        WingMeshData mesh;
        const int R = Fill_3D_Inflated(d.get(), J, stations, &mesh);
        QCOMPARE(R, 40);
        QCOMPARE(mesh.grid.size(), qsizetype(R + 1) * (J + 1));
        const double scale = 0.25;
        OneArc(d.get(), J, stations, scale, 7, 4, 2, -1.0, &mesh);
        for (int j = 0; j <= J; ++j) {
            const QVector3D& p = d->inflatedGrid[4][2][stations[j]];
            const QVector3D& g = mesh.at(7, j);
            QCOMPARE(g.x(), float(p.x() * scale));
            QCOMPARE(g.y(), float(-p.y() * scale));
            QCOMPARE(g.z(), float(p.z() * scale));
        }
        // Whatever lies beyond the grid or the tables leaves the grid as it
        // was.
        const QVector3D mark(1, 2, 3);
        std::fill(mesh.grid.begin(), mesh.grid.end(), mark);
        int bad[kChordStations];
        std::copy(stations, stations + kChordStations, bad);
        bad[3] = kAirfoilPoints;
        OneArc(d.get(), J, stations, scale, R + 1, 4, 2, 1.0, &mesh);
        OneArc(d.get(), J, stations, scale, -1, 4, 2, 1.0, &mesh);
        OneArc(d.get(), J, stations, scale, 0, 9, 2, 1.0, &mesh);
        OneArc(d.get(), J, stations, scale, 0, 4, kRibSlots, 1.0, &mesh);
        OneArc(d.get(), kMeshStations, stations, scale, 0, 4, 2, 1.0, &mesh);
        OneArc(d.get(), J, bad, scale, 0, 4, 2, 1.0, &mesh);
        for (const QVector3D& g : mesh.grid)
            QCOMPARE(g, mark);
    }

    // The numbering and look-up helpers agree with the mesh a run builds.
    void numberingHelpers()
    {
        const Mesh m = meshOf(aerofixture::archedWing(10), true);
        const int J = m.J, R = m.R, S = (R + 1) * (J + 1);
        for (int k = 0; k < S; ++k) {
            const NodeInfo& n = m.mesh.nodes.at(k);
            QCOMPARE(setNode(J, n.chordIndex, n.rowIndex), n.id);
        }
        for (int i = -1; i <= R; ++i) {
            for (int j = -1; j <= J + 1; ++j) {
                const bool inside = i >= 0 && i < R && j >= 0 && j <= J;
                const int expected = inside ? m.mesh.panels.at(i * (J + 1) + j).id : 0;
                QCOMPARE(getSurfPanel(J, R, j, i), expected);
                QCOMPARE(TopNeighbour(J, R, j, i), expected);
                QCOMPARE(BottomNeighbour(J, R, j, i), expected);
                QCOMPARE(LeftNeighbour(J, R, S, j, i), expected);
                QCOMPARE(RightNeighbour(J, R, S, j, i), expected);
            }
        }
    }

    // The tip triangles: their nodes lie on the tip rows, and each neighbour
    // is a surface panel that shares an edge or a corner with them.
    void sidePanels_data()
    {
        QTest::addColumn<int>("cells");
        QTest::newRow("centre rib") << 10;
        QTest::newRow("centre cell") << 11;
    }
    void sidePanels()
    {
        QFETCH(int, cells);
        Mesh m = meshOf(aerofixture::archedWing(cells), true);
        const int J = m.J, R = m.R;
        const int before = int(m.mesh.panels.size());
        CreateSidePanels(R, J, &m.mesh);
        QCOMPARE(int(m.mesh.panels.size()), before + 2);
        QCOMPARE(m.mesh.panelCounter, before + 2);
        const int tipRow[2] = {0, R};
        for (int t = 0; t < 2; ++t) {
            const PanelInfo& p = m.mesh.panels.at(before + t);
            QCOMPARE(p.id, before + t + 1);
            QCOMPARE(p.type, 2);
            QCOMPARE(p.nodes[3], 0);
            QCOMPARE(p.neighbours[3], 0);
            for (int q = 0; q < 3; ++q) {
                QCOMPARE(m.mesh.nodes.at(p.nodes[q] - 1).rowIndex, tipRow[t]);
                const PanelInfo& n = m.mesh.panels.at(p.neighbours[q] - 1);
                QCOMPARE(n.type, 1);
                int shared = 0;
                for (int a = 0; a < 3; ++a)
                    shared += int(std::count(n.nodes, n.nodes + 4, p.nodes[a]));
                QVERIFY(shared >= 1);
            }
        }
        // The numbers as they stand, and the first triangle for row 0.
        PanelInfo p;
        SetupSidePanels(5, 0, 3, &p);
        const int nodes[3] = {19, 24, 20}, neighbours[3] = {18, 14, 13};
        QVERIFY(std::equal(nodes, nodes + 3, p.nodes));
        QVERIFY(std::equal(neighbours, neighbours + 3, p.neighbours));
        SetupSidePanels(5, 0, 0, &p);
        const int first[3] = {1, 2, 6};
        QVERIFY(std::equal(first, first + 3, p.nodes));
        QVERIFY(std::equal(first, first + 3, p.neighbours));
    }

    void inputTheMeshCannotTake()
    {
        auto d = aerofixture::archedWing(10);
        int stations[kChordStations];
        const int J = f_CreateIndJ(d.get(), stations);
        QVERIFY(Mesh_Input_Problem(d.get(), true, J, stations).isEmpty());
        QVERIFY(!Mesh_Input_Problem(d.get(), true, 5, stations).isEmpty());
        QVERIFY(!Mesh_Input_Problem(d.get(), true, kMeshStations, stations).isEmpty());
        int bad[kChordStations];
        std::copy(stations, stations + kChordStations, bad);
        bad[7] = 1000;
        QVERIFY(Mesh_Input_Problem(d.get(), true, J, bad).contains(QLatin1String("1000")));
        d->span = 0;
        QVERIFY(!Mesh_Input_Problem(d.get(), true, J, stations).isEmpty());
    }
};

QTEST_APPLESS_MAIN(TestApameMesh)
#include "tst_apamemesh.moc"
