// The coloured pieces of a design written for a scaled copy of it: the
// copy's design lines cut the same pieces at another size, so each colour
// goes to its piece, with the outlines the copy's colouring lays out; a
// file that was not the design's own is passed on as it is.

#include <QTest>
#include <QByteArray>
#include <QColor>
#include <QList>
#include <QObject>
#include <QPolygonF>
#include <QString>

#include "core/designedit.h"
#include "core/designvalues.h"
#include "core/parastruct.h"
#include "graphics/canopyfile.h"
#include "graphics/piececolouring.h"
#include "tools/template/defaultdesign.h"

#include <memory>

class TestScaledColours : public QObject
{
    Q_OBJECT

    std::unique_ptr<ParaStruct> design;
    std::unique_ptr<ParaStruct> scaled;
    QList<QPolygonF> outlines;
    QList<QColor> colours;

    // The default design scaled by `factor` as the scaled model scales it.
    std::unique_ptr<ParaStruct> scaledBy(double factor) const
    {
        auto copy = std::make_unique<ParaStruct>(*design);
        designvalue::kSpan.at(*copy) *= factor;
        designvalue::kHangHeight.at(*copy) *= factor;
        designvalue::kDiagonalTabWidth.at(*copy) *= factor;
        Apply_Edit(copy.get(), DesignEdit::Wing);
        return copy;
    }

private slots:
    void initTestCase()
    {
        design = Build_Default_Design(kShippedCells);
        QVERIFY(!design->designSplines.isEmpty());
        outlines = Colouring_Outlines(*design);
        QVERIFY(outlines.size() > 2 * design->lastRib); // the design lines cut the cells
        for (int i = 0; i < outlines.size(); ++i)
            colours << (i % 3 ? QColor() : QColor(200, i % 256, 40, 200));
        scaled = scaledBy(1.7);
    }

    // The outlines are those the colouring shows and saves.
    void outlinesAreTheColouringsOwn()
    {
        auto shown = std::make_unique<ParaStruct>(*design);
        PieceColouring colouring(shown.get());
        colouring.Show();
        QCOMPARE(colouring.outlines, outlines);
    }

    // The design's colours, saved for its pieces: the copy's file holds
    // them piece by piece, and its outlines are the copy's own, so that its
    // colouring says nothing of other design lines. The outlines differ
    // from the design's (the points of a curve are sampled by the real
    // size), which is why the design's file as it is would not do.
    void coloursFollowTheScaling()
    {
        const QByteArray file = Canopy_File_Bytes(CreateCanopyList(colours, &outlines));
        const QList<QPolygonF> copyOutlines = Colouring_Outlines(*scaled);
        QVERIFY(!Canopy_Mismatch(Canopy_File_List(file), copyOutlines).isEmpty());

        CanopyFileReport report;
        const QList<Canopy> written = Canopy_File_List(Canopy_File_For(file, *design, *scaled), &report);
        QVERIFY(report.problem.isEmpty());
        QCOMPARE(written.size(), colours.size());
        for (int i = 0; i < written.size(); ++i)
            QCOMPARE(written[i].colour, colours[i]);
        QCOMPARE(Canopy_Mismatch(written, copyOutlines), QString());

        // Unscaled, the file is the design's own, byte for byte.
        QCOMPARE(Canopy_File_For(file, *design, *design), file);
    }

    // A file that is not the design's own goes to the copy as it is: the
    // copy's colouring then says of it what the design's says.
    void otherFilesAreKept_data()
    {
        QTest::addColumn<QByteArray>("file");
        QList<QPolygonF> fewer = outlines;
        fewer.removeLast();
        QList<QPolygonF> moved = outlines;
        moved[3].translate(5, 0);
        const QByteArray whole = Canopy_File_Bytes(CreateCanopyList(colours, &outlines));
        QTest::newRow("for fewer pieces") << Canopy_File_Bytes(CreateCanopyList(colours, &fewer));
        QTest::newRow("for another outline") << Canopy_File_Bytes(CreateCanopyList(colours, &moved));
        QTest::newRow("cut short") << whole.left(whole.size() - 7);
        QTest::newRow("no pieces") << Canopy_File_Bytes({});
        QTest::newRow("not a pieces file") << QByteArray("pieces");
    }
    void otherFilesAreKept()
    {
        QFETCH(QByteArray, file);
        QCOMPARE(Canopy_File_For(file, *design, *scaled), file);
    }
};

QTEST_GUILESS_MAIN(TestScaledColours)
#include "tst_scaledcolours.moc"
