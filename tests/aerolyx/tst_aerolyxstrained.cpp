// Outlines that strain the flow analyser's conformal mapping, made in the
// test run from published sections (tests/aerolyx/data: Clark Y, FX 80-080,
// Dayton-Wright 6 and LRN 1007 as the public collections list them)
// changed as hand-edited files are: both trailing-edge points moved
// together, one of them moved aft, a point at the nose moved a little; and
// sections that strain nothing, published or drawn from their formulas
// finely, analysed without a notice. Each goes through
// aerolyx's load path (the file's bytes, then the analysis). Where it is
// analysed, its lift at 0 and 4 degrees is set beside Debian's xfoil's
// inviscid lift of the same points, at every angle where xfoil's two
// panellings (the points themselves, and panelled anew) agree within 0.01:
// within 0.02 of it, or told with a notice whose figure reaches the
// distance. Where it is refused, the refusal names the line or the place
// on the outline. Without xfoil the lifts are not compared.

#include "apps/aerolyx/calc/airfoilprep.h"
#include "apps/aerolyx/calc/flow.h"
#include "apps/aerolyx/calc/workspace.h"
#include "core/airfoil.h"
#include "tests/common/foilgen.h"
#include "tests/common/xfoilrun.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QObject>
#include <QPolygonF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace aerolyx;

namespace {

// A point of a published file moved by (dx, dy) times its chord: the
// point'th of the table, counted from its first point (from its last where
// negative, -1 the last).
struct Move {
    int point = 0;
    double dx = 0, dy = 0;
};

QByteArray Published(const QString& name)
{
    QFile file(qEnvironmentVariable("WL_SOURCE_DIR") + "/tests/aerolyx/data/" + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether a line of a table holds a point: two numbers.
bool Is_Point(const QByteArray& line, double* x, double* y)
{
    const QList<QByteArray> words = line.simplified().split(' ');
    bool okX = false, okY = false;
    if (words.size() != 2)
        return false;
    *x = words[0].toDouble(&okX);
    *y = words[1].toDouble(&okY);
    return okX && okY;
}

// The published file with its points moved, written as the file writes
// its numbers (seven decimals).
QByteArray Moved(const QByteArray& bytes, const QList<Move>& moves)
{
    QList<QByteArray> lines = bytes.split('\n');
    QList<int> points;
    double lo = 1e300, hi = -1e300;
    for (int i = 0; i < lines.size(); ++i) {
        double x = 0, y = 0;
        if (Is_Point(lines[i], &x, &y)) {
            points << i;
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
    }
    for (const Move& m : moves) {
        const int line = points[m.point < 0 ? points.size() + m.point : m.point];
        double x = 0, y = 0;
        Is_Point(lines[line], &x, &y);
        lines[line] = QByteArray::number(x + m.dx * (hi - lo), 'f', 7) + ' '
                      + QByteArray::number(y + m.dy * (hi - lo), 'f', 7);
    }
    return lines.join('\n');
}

// A refusal that says where: a line of the file, or a place on the outline.
bool Names_Where(const QString& why)
{
    return why.contains(QRegularExpression(QStringLiteral("line \\d+")))
           || why.contains(QStringLiteral("% of the chord")) || why.contains(QStringLiteral("at its nose"))
           || why.contains(QStringLiteral("at its trailing edge"));
}

} // namespace

Q_DECLARE_METATYPE(QList<Move>)

class TestAerolyxStrained : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    AnalysisWorkspace work;

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        for (const char* name : {"clarky.dat", "fx80080.dat", "daytonwright6.dat", "lrn1007.dat", "fxs21158.dat"})
            QVERIFY2(!Published(name).isEmpty(), name);
    }

    void againstXfoil_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QList<Move>>("moves");
        QTest::addColumn<bool>("mayRefuse");
        const auto row = [](const char* name, const char* source, const QList<Move>& moves, bool mayRefuse) {
            QTest::newRow(name) << QString(source) << moves << mayRefuse;
        };
        // Both trailing-edge points moved together, a spike or a hook of 5
        // to 15 % of the chord: refused, where refused, naming the line or
        // the place (before, three of them only "The conformal mapping of
        // this airfoil failed.").
        const struct {
            const char* row;
            double dx, dy;
        } tails[] = {{"clarky, tail spike of 5 %", 0.05, 0},
                     {"clarky, tail spike of 15 %", 0.15, 0},
                     {"clarky, tail bent up by 5 %", 0, 0.05},
                     {"clarky, tail bent up by 15 %", 0, 0.15},
                     {"clarky, tail bent down by 10 %", 0, -0.10},
                     {"clarky, tail hooked 3 % aft, 10 % up", 0.03, 0.10}};
        for (const auto& t : tails)
            row(t.row, "clarky.dat", {{0, t.dx, t.dy}, {-1, t.dx, t.dy}}, true);
        // One trailing-edge point moved 2 % of the chord aft: read as an
        // open trailing edge (told before that the lift may differ by some
        // hundredths, where it differs by 0.05; now told without a figure).
        row("clarky, upper trailing-edge point 2 % aft", "clarky.dat", {{0, 0.02, 0}}, true);
        row("clarky, lower trailing-edge point 2 % aft", "clarky.dat", {{-1, 0.02, 0}}, true);
        // The lower trailing-edge point 0.8 % of the chord down: an edge
        // open by less than a percent, told with a word on the lift (told
        // before of the opening alone).
        row("clarky, trailing edge opened 0.8 %", "clarky.dat", {{-1, 0, -0.008}}, false);
        // A point at the nose moved by a few tenths of a percent of the
        // chord, less than the contour check takes for damage: analysed
        // (refused before: "opened at its trailing edge, it does not run
        // once round its middle").
        row("clarky, nose point 0.3 % up", "clarky.dat", {{60, 0, 0.003}}, false);
        row("clarky, point below the nose 0.3 % down", "clarky.dat", {{61, 0, -0.003}}, false);
        row("clarky, point above the nose 0.2 % up", "clarky.dat", {{59, 0, 0.002}}, false);
        // Published, with a trailing edge that turns more sharply than the
        // mapping resolves (told before that the lift may differ by some
        // hundredths, where it differs by 0.10).
        row("fx80080 as published", "fx80080.dat", {}, false);
        // A coarse table whose tail the mapping rounds off (0.10 from xfoil
        // before, without a word).
        row("daytonwright6, tail bent up by 5 %", "daytonwright6.dat", {{0, 0, 0.05}, {-1, 0, 0.05}}, false);
        row("clarky as published", "clarky.dat", {}, false);
        // Its trailing edge turning by 6 degrees moves the lift by 0.0196
        // mapped straightened; the map passing its points and the curve
        // between them, each too little to be mapped again, add past 0.02
        // (told before with no notice at all).
        row("fxs21158 as published", "fxs21158.dat", {}, false);
    }

    void againstXfoil()
    {
        QFETCH(QString, source);
        QFETCH(QList<Move>, moves);
        QFETCH(bool, mayRefuse);
        const QByteArray bytes = Moved(Published(source), moves);
        QString why;
        const QPolygonF points = Read_Airfoil_Bytes(bytes, &why);
        auto d = std::make_unique<myData>();
        if (!Load_Airfoil_Bytes(d.get(), bytes, source, &why, work)) {
            QVERIFY2(mayRefuse || points.isEmpty(), qPrintable("refused: " + why));
            QVERIFY2(Names_Where(why), qPrintable(why));
            return;
        }
        // A notice states a figure, or says it has none.
        QVERIFY2(d->notice.isEmpty() == (d->liftUncertainty == 0), qPrintable(d->notice));
        if (xfoilrun::program().isEmpty())
            QSKIP("xfoil is not installed");
        QFile file(dir.filePath("section.dat"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(xfoilrun::sectionFile(points));
        file.close();
        QString log;
        QVERIFY2(xfoilrun::runFileAsListed(dir.path(), "section.dat", "listed.pol", {0.0, 4.0}, &log),
                 qPrintable(log.right(2000)));
        QVERIFY2(xfoilrun::runFile(dir.path(), "section.dat", "panelled.pol", {0.0, 4.0}, &log),
                 qPrintable(log.right(2000)));
        const QList<xfoilrun::PolarPoint> listed = xfoilrun::readPolar(dir.filePath("listed.pol"));
        const QList<xfoilrun::PolarPoint> panelled = xfoilrun::readPolar(dir.filePath("panelled.pol"));
        for (const xfoilrun::PolarPoint& a : listed)
            for (const xfoilrun::PolarPoint& b : panelled) {
                if (a.alpha != b.alpha || std::fabs(a.cl - b.cl) > 0.01)
                    continue;
                const double cl = f_Clift(d.get(), a.alpha - d->zeroLiftAngle * 180 / M_PI);
                const double off = std::min(std::fabs(cl - a.cl), std::fabs(cl - b.cl));
                // Farther off, the notice says that the lift may differ,
                // and a figure it states reaches the distance.
                QVERIFY2(off <= 0.02
                             || (d->notice.contains("may differ")
                                 && (std::isnan(d->liftUncertainty) || off <= d->liftUncertainty)),
                         qPrintable(QString("CL %1 at %2, xfoil %3 and %4; told: %5")
                                        .arg(cl)
                                        .arg(a.alpha)
                                        .arg(a.cl)
                                        .arg(b.cl)
                                        .arg(d->notice.isEmpty() ? "nothing" : d->notice)));
            }
    }

    // What strains the mapping is told where it may move the lift by 0.02
    // or more, the strains too small to be mapped again counted in with
    // their bounds: the FX S 02-158 as published (its trailing edge's turn
    // moves the lift by 0.0196, the rest by a few thousandths more) is told
    // with a figure of 0.03. A trailing edge open by half a percent to a
    // percent of the chord is told in any case, and where the opening may
    // move the lift by 0.02 (about three times the opening times the lift at
    // 10 degrees) the notice says that the lift may differ: a cambered
    // section, not a thin symmetric one that lifts little.
    void smallStrainsAddUp_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("told");
        QTest::addColumn<double>("figure");
        QTest::newRow("fxs21158 as published") << Published("fxs21158.dat") << QString("turns by 6 degrees") << 0.03;
        const QString mayDiffer = "that of the open outline may differ from it";
        for (const double open : {0.006, 0.008})
            QTest::addRow("NACA 4415 open by %.1f %%", 100 * open)
                << foilgen::plainTable(foilgen::opened(foilgen::naca4({0.04, 0.4, 0.15, true}, 121), open)).toLatin1()
                << mayDiffer << std::nan("");
        QTest::newRow("NACA 0006 open by 0.5 %")
            << foilgen::plainTable(foilgen::opened(foilgen::naca4({0, 0, 0.06, true}, 121), 0.005)).toLatin1()
            << QString("open by 0.50 % of the chord; the conformal mapping needs a closed outline and closes it at its "
                       "middle.")
            << std::nan("");
    }

    void smallStrainsAddUp()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, told);
        QFETCH(double, figure);
        auto d = std::make_unique<myData>();
        QString why;
        QVERIFY2(Load_Airfoil_Bytes(d.get(), bytes, "section.dat", &why, work), qPrintable(why));
        QVERIFY2(d->notice.contains(told), qPrintable(d->notice));
        if (std::isnan(figure)) {
            QVERIFY(std::isnan(d->liftUncertainty));
            QCOMPARE(d->notice.contains("may differ"), told.contains("may differ"));
        } else {
            QCOMPARE(d->liftUncertainty, figure);
        }
    }

    // Published sections whose map passes within a few hundredths of a
    // percent of the chord of each of their points carry no notice: the
    // LRN 1007, whose points at the nose lie a twentieth of a percent apart
    // on either side (each point of the lower side is looked for where the
    // map passes it on that side, not round the nose on the upper one,
    // where a walk from the upper side's last point stayed), and the Clark
    // Y.
    void closelyMappedSectionsTellNothing_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("lrn1007") << "lrn1007.dat";
        QTest::newRow("clarky") << "clarky.dat";
    }

    void closelyMappedSectionsTellNothing()
    {
        QFETCH(QString, source);
        auto d = std::make_unique<myData>();
        QString why;
        QVERIFY2(Load_Airfoil_Bytes(d.get(), Published(source), source, &why, work), qPrintable(why));
        QVERIFY2(d->notice.isEmpty(), qPrintable(d->notice));
    }

    // Nothing strains the mapping of a smooth section however finely it is
    // drawn: NACA 2412 and 4415 from their formulas, with 81 points a side
    // up to 50,001 (a table of 100,001 points, where the points are walked
    // one after another along the map's image), analysed without a notice
    // and with the lift of the section drawn with 161 points a side.
    void fineTablesStrainNothing_data()
    {
        QTest::addColumn<double>("camber");
        QTest::addColumn<double>("thickness");
        QTest::addColumn<int>("perSide");
        for (const int perSide : {81, 1001, 50001}) {
            QTest::addRow("2412, %d a side", perSide) << 0.02 << 0.12 << perSide;
            QTest::addRow("4415, %d a side", perSide) << 0.04 << 0.15 << perSide;
        }
    }

    void fineTablesStrainNothing()
    {
        QFETCH(double, camber);
        QFETCH(double, thickness);
        QFETCH(int, perSide);
        const foilgen::Naca4 section{camber, 0.4, thickness, true};
        auto reference = std::make_unique<myData>();
        auto d = std::make_unique<myData>();
        QString why;
        QVERIFY2(Load_Airfoil_Points(reference.get(), foilgen::naca4(section, 161), "reference", &why, work),
                 qPrintable(why));
        QVERIFY2(Load_Airfoil_Points(d.get(), foilgen::naca4(section, perSide), "section", &why, work),
                 qPrintable(why));
        QVERIFY2(d->notice.isEmpty(), qPrintable(d->notice));
        QCOMPARE(d->liftUncertainty, 0.0);
        for (const double alpha : {0.0, 8.0}) {
            const double cl = f_Clift(d.get(), alpha - d->zeroLiftAngle * 180 / M_PI);
            const double expected = f_Clift(reference.get(), alpha - reference->zeroLiftAngle * 180 / M_PI);
            QVERIFY2(std::fabs(cl - expected) <= 0.005, qPrintable(QString("%1 against %2").arg(cl).arg(expected)));
        }
    }
};

QTEST_GUILESS_MAIN(TestAerolyxStrained)
#include "tst_aerolyxstrained.moc"
