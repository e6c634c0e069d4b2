// The analyser's two text files: exact layout and number format, and values
// equal to those recomputed from the analysis record.

#include "apps/aerolyx/calc/airfoilprep.h"
#include "apps/aerolyx/calc/flow.h"
#include "tests/common/paintcounter.h"
#include "tests/common/foilgen.h"
#include "apps/aerolyx/ui/mainwindow.h"
#include "apps/aerolyx/ui/outputfiles.h"
#include "apps/aerolyx/calc/conformalmap.h"
#include "core/transf.h"
#include "tests/common/statewait.h"
#include "widgets/screenroom.h"

#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QIODevice>
#include <QObject>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <memory>

using namespace aerolyx;

namespace {
QByteArray Bytes_Of(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList Lines_Of(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    QStringList lines = text.split('\n');
    return lines;
}
} // namespace

class TestOutput : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void airfoilTableGolden()
    {
        auto d = std::make_unique<myData>();
        for (int i = 0; i < kFoilPoints; ++i) {
            d->circleX[i] = 0.5;
            d->circleY[i] = 0.0;
        }
        d->circleX[1] = 0.5;
        d->circleY[1] = -0.25;
        d->circleX[3] = 12.5;
        d->circleY[3] = -0.0625;
        d->circleX[127] = 1.0;
        const QString text = Airfoil_Table_Text(d.get(), "/x/foil.dat");
        const QStringList lines = text.split('\n');
        QCOMPARE(lines.size(), 67); // 66 lines, each ending in a line feed
        QCOMPARE(lines.last(), QString());
        QCOMPARE(lines[0], QString("/x/foil.dat \t"));
        QCOMPARE(lines[1], QString("1.00000   0.00000 \t"));
        QCOMPARE(lines[2], QString("0.50000   -0.25000 \t"));
        QCOMPARE(lines[3], QString("12.50000   -0.06250 \t"));
        QCOMPARE(lines[4], QString("0.50000   0.00000 \t"));
        QCOMPARE(lines[65], QString("1.00000   0.00000 \t"));
    }

    void airfoilTableOfAnEmptyRecord()
    {
        auto d = std::make_unique<myData>();
        const QString path = dir.filePath("empty.dat");
        QVERIFY(Write_Airfoil_Table(d.get(), path).ok());
        const QStringList lines = Lines_Of(path);
        QCOMPARE(lines.size(), 67);
        for (int i = 2; i < 66; ++i)
            QCOMPARE(lines[i], QString("0.00000   0.00000 \t"));
    }

    void airfoilTableOfALoadedAirfoil()
    {
        auto d = std::make_unique<myData>();
        const QString foil = foilgen::writeFile(dir.path(), "naca2412.dat",
                                              foilgen::plainTable(foilgen::naca4({0.02, 0.4, 0.12, true}, 81)));
        QString why;
        QVERIFY2(Load_Airfoil(d.get(), foil, &why), qPrintable(why));
        const QString path = dir.filePath("table.dat");
        QVERIFY(Write_Airfoil_Table(d.get(), path).ok());
        // Saving again replaces the file.
        QVERIFY(Write_Airfoil_Table(d.get(), path).ok());
        const QStringList lines = Lines_Of(path);
        QCOMPARE(lines.size(), 67);
        QCOMPARE(lines[0], path + " \t");
        QCOMPARE(lines[1], QString("1.00000   0.00000 \t"));
        for (int k = 0; k < 64; ++k) {
            const int i = 2 * k + 1;
            const QString expected = QString::asprintf("%7.5f   %7.5f \t", d->circleX[i], d->circleY[i]);
            QCOMPARE(lines[k + 2], expected);
        }
        // The last point is the trailing edge again.
        QVERIFY(std::fabs(d->circleX[127] - 1.0) < 1e-3 && std::fabs(d->circleY[127]) < 1e-3);
    }

    void dcpPolarGolden()
    {
        const DcpResults r{-0.0349, 0.25124, 0.2496, 0.1, std::nan("")};
        QCOMPARE(Dcp_Polar_Text(r), QString("filename: dcppolar.txt \t\n Att -0.035 \t\nC_P 0.251 \t\n"
                                            "A_C 0.250 \t\nC1_P 0.100 \t\nC2_P n/a \t\n"));
    }

    void dcpPolarFromTheWindow()
    {
        const QString foil = foilgen::writeFile(dir.path(), "naca4412.dat",
                                              foilgen::plainTable(foilgen::naca4({0.04, 0.4, 0.12, true}, 81)));
        MainWindow window;
        // Nothing is written before an airfoil is loaded.
        QVERIFY(!window.Save_Dcp_Polar(dir.path()));
        QVERIFY(!QFile::exists(dir.filePath("dcppolar.txt")));

        QVERIFY(window.Open_Airfoil(foil));
        window.attangleEdit->setText("4");
        emit window.attangleEdit->editingFinished();
        QVERIFY(window.Save_Dcp_Polar(dir.path()));

        const myData* d = GetMyData();
        const double beta = M_PI * 4.0 / 180.0 - d->zeroLiftAngle;
        const double cp = C_P_position(d, beta, 0.0, 1.0, nullptr);
        const double ac = AC_Position(d, 4.0);
        const double cp1 = C_P_position(d, beta, 0.0, ac, nullptr);
        const double cp2 = C_P_position(d, beta, ac, 1.0, nullptr);
        const QStringList lines = Lines_Of(dir.filePath("dcppolar.txt"));
        QCOMPARE(lines.size(), 7);
        QCOMPARE(lines[0], QString("filename: dcppolar.txt \t"));
        QCOMPARE(lines[1], QString::asprintf(" Att %.3f \t", beta));
        QCOMPARE(lines[2], QString::asprintf("C_P %.3f \t", cp));
        QCOMPARE(lines[3], QString::asprintf("A_C %.3f \t", ac));
        QCOMPARE(lines[4], QString::asprintf("C1_P %.3f \t", cp1));
        QCOMPARE(lines[5], QString::asprintf("C2_P %.3f \t", cp2));
        QCOMPARE(lines[6], QString());
        // A cambered airfoil at 4 degrees: the centre of pressure lies behind
        // the aerodynamic centre, near the quarter chord.
        QVERIFY(ac > 0.2 && ac < 0.3);
        QVERIFY(cp > ac && cp < 0.5);

        // At zero incidence the angle is minus the zero-lift angle.
        window.attangleEdit->setText("0");
        emit window.attangleEdit->editingFinished();
        QVERIFY(window.Save_Dcp_Polar(dir.path()));
        QCOMPARE(Lines_Of(dir.filePath("dcppolar.txt"))[1], QString::asprintf(" Att %.3f \t", -d->zeroLiftAngle));
    }

    // What the saves write comes from the analysis, not from the views: the
    // airfoil table and "dcppolar.txt" are the same bytes whether no view
    // was ever drawn or every view was drawn, at the window's form size and
    // maximized; so are the pressure differences along the chord, which
    // are those of their definition at the angle of attack, and the
    // pressure results, those recomputed from the record.
    void savesDoNotDependOnTheViews()
    {
        const QString foil = foilgen::writeFile(dir.path(), "naca4415.dat",
                                              foilgen::plainTable(foilgen::naca4({0.04, 0.4, 0.15, true}, 81)));
        QTemporaryDir out;
        const QString table = out.filePath("table.dat");
        MainWindow window;
        PaintCounter painted;
        for (QWidget* view : window.findChildren<QWidget*>())
            view->installEventFilter(&painted);
        QVERIFY(window.Open_Airfoil(foil));
        window.attangleEdit->setText("6");
        emit window.attangleEdit->editingFinished();
        auto save = [&] {
            return QList<QByteArray>{window.Save_Airfoil_Table(table) ? Bytes_Of(table) : QByteArray(),
                                     window.Save_Dcp_Polar(out.path()) ? Bytes_Of(out.filePath("dcppolar.txt"))
                                                                       : QByteArray()};
        };
        const myData* d = GetMyData();
        const QList<QByteArray> unpainted = save();
        const QPolygonF points = d->cpPoints;
        QCOMPARE(painted.paints, 0);
        QVERIFY(!unpainted[0].isEmpty() && !unpainted[1].isEmpty());

        // The form's size, then as large as the screen leaves it.
        QList<QSize> drawnAt;
        for (const bool maximized : {false, true}) {
            if (maximized) {
                Show_Maximized_In_Screen(&window);
                WAIT_FOR_STATE(window.width() > drawnAt.first().width());
            } else {
                window.show(); // at the form's size
            }
            WAIT_FOR_EXPOSED(&window);
            drawnAt << window.size();
            const int before = painted.paints;
            for (int tab = 0; tab < window.tabWidget->count(); ++tab) {
                window.tabWidget->setCurrentIndex(tab);
                (void)window.tabWidget->currentWidget()->grab();
            }
            QVERIFY(painted.paints > before + window.tabWidget->count());
            QCOMPARE(save(), unpainted);
            // (bit for bit)
            QCOMPARE(d->cpPoints.size(), points.size());
            QVERIFY(std::equal(points.begin(), points.end(), d->cpPoints.begin(), [](QPointF a, QPointF b) {
                return a.x() == b.x() && a.y() == b.y();
            }));
        }

        QVERIFY(drawnAt[1].width() > drawnAt[0].width() + 200);

        // The pressure differences by their definition: the outline at the
        // angle of attack (the map's image of the circle at i pi/64, y up,
        // turned about the trailing edge); its leftmost point among 3 ..
        // 125 the nose; each upper station i = 1 .. nose - 2 against the
        // last lower-side outline point, from nose + 2 on, of the run lying
        // before its x; lower side less upper side, behind the leading edge.
        // (The upper stations end at 64.)
        QPolygonF outline;
        for (int i = 0; i <= 128; ++i) {
            const QPointF m = f_conform(d, kMapCoefs, 1.0, i * M_PI / 64.0, d->mapShiftX, d->mapShiftY, d->mapScale,
                                        d->mapCoefA, d->mapCoefB);
            outline << RotFix(M_PI * 6.0 / 180.0, 1.0, 0.0, QPointF(m.x(), -m.y()));
        }
        int nose = 3;
        for (int i = 3; i <= 125; ++i)
            if (outline[i].x() < outline[nose].x())
                nose = i;
        double x1[129], x2[129], cp1[129], cp2[129];
        f_CP_Polar(d, M_PI * 6.0 / 180.0 - d->zeroLiftAngle, x1, x2, cp1, cp2);
        QPolygonF expected;
        for (int i = 1; i <= std::min(nose - 2, 64); ++i) {
            int k = nose;
            for (int j = nose + 2; j <= 128 && outline[j].x() < outline[i].x(); ++j)
                k = j;
            if (k >= 64 && x1[i] > 0)
                expected << QPointF(x1[i], cp2[k] - cp1[i]);
        }
        QVERIFY(expected.size() > 40);
        QCOMPARE(points, expected);

        // The pressure results recomputed.
        const double beta = M_PI * 6.0 / 180.0 - d->zeroLiftAngle;
        const double ac = AC_Position(d, 6.0);
        const QStringList lines = QString::fromUtf8(unpainted[1]).split('\n');
        QCOMPARE(lines.size(), 7);
        QCOMPARE(lines[1], QString::asprintf(" Att %.3f \t", beta));
        QCOMPARE(lines[2], QString::asprintf("C_P %.3f \t", C_P_position(d, beta, 0.0, 1.0, nullptr)));
        QCOMPARE(lines[3], QString::asprintf("A_C %.3f \t", ac));
        QCOMPARE(lines[4], QString::asprintf("C1_P %.3f \t", C_P_position(d, beta, 0.0, ac, nullptr)));
        QCOMPARE(lines[5], QString::asprintf("C2_P %.3f \t", C_P_position(d, beta, ac, 1.0, nullptr)));
    }

    void unwritablePlaces()
    {
        auto d = std::make_unique<myData>();
        QCOMPARE(Write_Airfoil_Table(d.get(), QString()).code, ENOENT);
        QCOMPARE(Write_Airfoil_Table(d.get(), dir.filePath("no/such/folder/table.dat")).code, ENOENT);
        QCOMPARE(Write_Dcp_Polar(dir.filePath("no/such/folder"), DcpResults{0, 0, 0, 0, 0}).code, ENOENT);
    }
};

QTEST_MAIN(TestOutput)
#include "tst_aerolyxoutput.moc"
