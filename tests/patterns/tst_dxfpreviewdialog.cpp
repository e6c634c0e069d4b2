// The "Preview and export" dialog on the live design, offscreen: tabs,
// previews, zoom and pan, the buttons, and "Export all" with its report.

#include <QTest>
#include <QApplication>
#include <QColor>
#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QLatin1String>
#include <QLineF>
#include <QMap>
#include <QPair>
#include <QMouseEvent>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QScreen>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QStringLiteral>
#include <QTabWidget>
#include <QWheelEvent>

#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstring>
#include <iterator>

#include "core/designedit.h"
#include "tests/common/damagedsections.h"
#include "tests/common/dxfcheck.h"
#include "tests/common/recordimage.h"
#include "geom/sheet.h"
#include "graphics/piececolouring.h"
#include "shape/ui/datadialog.h"
#include "patterns/ui/dxfpreviewdialog.h"
#include "tests/common/scripteduser.h"
#include "tests/common/statewait.h"
#include "patterns/ui/patternarea.h"
#include "tests/patterns/patternfixture.h"
#include "tests/common/statewait.h"
#include "patterns/patterngeom.h"
#include "patterns/panelsheet.h"
#include "patterns/patternsheet.h"

class TestDxfPreviewDialog : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> out;
    std::unique_ptr<DxfPreviewDialog> dialog;
    std::unique_ptr<ScriptedUser> user;

    // What the user was told (warnings and information), in order.
    QStringList told() const
    {
        QStringList texts;
        for (const AskedEntry& e : user->asked)
            if (e.kind == QLatin1String("warning") || e.kind == QLatin1String("information"))
                texts << e.text;
        return texts;
    }
    QStringList kinds() const
    {
        QStringList k;
        for (const AskedEntry& e : user->asked)
            k << e.kind;
        return k;
    }

    QStringList outputFiles() const
    {
        return QDir(out->path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    }

    void useDesign(int cells)
    {
        *GetDataStruct() = *patternfixture::defaultDesign(cells);
    }

    void showFresh()
    {
        dialog->hide();
        dialog->resize(1000, 700);
        dialog->show();
        WAIT_FOR_EXPOSED(dialog.get());
    }

    PatternArea* view() const { return dialog->pattwidget; }

    // What the export page says: its line, and whether its progress bar
    // stands (hidden once an export wrote nothing); also while another tab
    // is on top.
    QString exportPage() const
    {
        return dialog->exportStatus->isHidden() ? QString() : dialog->exportStatus->text();
    }
    bool progressShown() const { return !dialog->progressBar->isHidden(); }

    // The whole window, saved under WL_SCREENSHOT_DIR when it is set: at the
    // form's size and maximized, to look at what the page says.
    void saveShots(const QString& name)
    {
        const QString dir = qEnvironmentVariable("WL_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        const QSize before = dialog->size();
        dialog->resize(dialog->minimumSize());
        WAIT_FOR_STATE(dialog->size() == dialog->minimumSize());
        dialog->grab().save(dir + QStringLiteral("/%1_form.png").arg(name));
        // The size a maximized window takes, whether or not a window
        // manager is there to maximize it.
        const QSize whole = dialog->screen()->availableGeometry().size();
        dialog->resize(whole);
        WAIT_FOR_STATE(dialog->size() == whole);
        dialog->grab().save(dir + QStringLiteral("/%1_maximized.png").arg(name));
        dialog->resize(before);
    }

    // "Export all" with the dialog at the size, wide spacing on or off: the
    // size of the preview then and every file's bytes.
    void exportAtSize(QSize size, bool wide, QPair<QSize, QMap<QString, QByteArray>>* got)
    {
        dialog->hide();
        dialog->resize(size);
        dialog->show();
        WAIT_FOR_EXPOSED(dialog.get());
        if (dialog->wide_spacing_on->isChecked() != wide)
            dialog->wide_spacing_on->click();
        dialog->dxf_tabWidget->setCurrentIndex(6);
        got->first = view()->size();
        for (const PatternWriter& w : Pattern_Writers()) {
            QFile f(out->filePath(w.fileName));
            got->second.insert(w.fileName, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
        }
    }

    void sendMouse(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent e(type, QPointF(pos), view()->mapToGlobal(QPointF(pos)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(view(), &e);
    }

    void wheel(int delta, QPointF pos = QPointF(200, 150))
    {
        QCursor::setPos(view()->mapToGlobal(pos.toPoint()));
        QWheelEvent e(pos, view()->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(view(), &e);
    }

private slots:
    void initTestCase()
    {
        useDesign(8);
        dialog = std::make_unique<DxfPreviewDialog>();
    }

    void init()
    {
        // A small wing keeps the previews quick; the tests of the default
        // design's sheet and export choose it themselves.
        useDesign(8);
        out = std::make_unique<QTemporaryDir>();
        GetGlobClass()->dxfDir = out->path();
        user = std::make_unique<ScriptedUser>();
        // "Export all" asks before it writes; this user says OK.
        user->answerQuestions(true);
    }

    // The dialog is modal: it does not stay open between the tests.
    void cleanup()
    {
        dialog->hide();
        user.reset();
        GetGlobClass()->prgPath.clear();
    }

    void cleanupTestCase() { dialog.reset(); }

    void formAsSpecified()
    {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Preview and export"));
        QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
        QCOMPARE(dialog->minimumSize(), QSize(823, 602));
        QCOMPARE(dialog->dxf_tabWidget->count(), 8);
        QCOMPARE(dialog->dxf_tabWidget->tabShape(), QTabWidget::Triangular);
        QCOMPARE(dialog->progressBar->parentWidget()->objectName(), QStringLiteral("Tab_7"));
        QCOMPARE(dialog->radioLineseg->parentWidget()->parentWidget(), view());
        QCOMPARE(dialog->radioLineseg->text(), QStringLiteral("line segments"));
        QCOMPARE(dialog->radioSplineseg->text(), QStringLiteral("spline seg."));
        QCOMPARE(dialog->wide_spacing_on->text(), QStringLiteral("wide spacing"));
        QCOMPARE(dialog->dataButton->text(), QStringLiteral("oversew data"));
        QCOMPARE(dialog->exitButton->text(), QStringLiteral("exit"));
        QVERIFY(view()->hasMouseTracking());
        QCOMPARE(dialog->lastPreview(), 0);
        // no slot ran while the form was built: no tab title was marked yet
        QCOMPARE(dialog->dxf_tabWidget->tabText(0), QStringLiteral("Patterns"));
        QCOMPARE(dialog->dxf_tabWidget->tabText(6), QStringLiteral("Export all"));
    }

    // The tabs the user sees, in their order: one for each kind the table
    // of writers previews, then "Export all" and the neutral tab. Each sheet
    // tab previews its row's kind; an empty one says its row's words.
    void tabsComeFromTheWriters()
    {
        QStringList titles;
        for (int i = 0; i < dialog->dxf_tabWidget->count(); ++i)
            titles << dialog->dxf_tabWidget->tabText(i).toLower();
        QCOMPARE(titles, (QStringList{"patterns", "ribs", "diagonals", "rear m. ribs", "front m. ribs", "straps",
                                      "export all", "start"}));
        QCOMPARE(dialog->dxf_tabWidget->widget(6)->objectName(), QStringLiteral("Tab_7"));
        QCOMPARE(dialog->dxf_tabWidget->widget(7)->objectName(), QStringLiteral("Tab_8"));
        ParaStruct* d = GetDataStruct();
        std::fill(std::begin(d->frontRibEnabled), std::end(d->frontRibEnabled), false);
        showFresh();
        QCOMPARE(dialog->dxf_tabWidget->currentWidget()->objectName(), QStringLiteral("Tab_8"));
        const QList<const PatternWriter*> rows = Previewed_Writers();
        QCOMPARE(rows.size(), 6);
        for (int tab = 0; tab < rows.size(); ++tab) {
            dialog->dxf_tabWidget->setCurrentIndex(tab);
            QCOMPARE(dialog->lastPreview(), int(rows[tab]->kind));
            QCOMPARE(view()->picture().isEmpty(), rows[tab]->kind == FrontMiniRibPatterns);
            if (view()->picture().isEmpty())
                QCOMPARE(view()->emptySheetNote(), rows[tab]->emptySheetText);
        }
        QVERIFY(outputFiles().isEmpty());
        QVERIFY(told().isEmpty());
    }

    // Showing selects the neutral tab and neither draws nor writes; the
    // view says what to choose, also when the neutral tab is chosen again
    // after a sheet was shown.
    void showWritesNothing()
    {
        showFresh();
        QCOMPARE(dialog->dxf_tabWidget->currentIndex(), 7);
        QCOMPARE(dialog->dxf_tabWidget->tabText(7), QStringLiteral("START"));
        QCOMPARE(dialog->dxf_tabWidget->tabText(0), QStringLiteral("patterns"));
        QVERIFY(view()->picture().isEmpty());
        auto darkPixels = [this] {
            const QImage shown = view()->grab().toImage();
            int dark = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    dark += shown.pixelColor(x, y).lightness() < 60;
            return dark;
        };
        QVERIFY2(darkPixels() > 50, "the hint is drawn");
        dialog->dxf_tabWidget->setCurrentIndex(RibPatterns);
        dialog->dxf_tabWidget->setCurrentIndex(7);
        QVERIFY(view()->picture().isEmpty());
        QVERIFY2(darkPixels() > 50, "the hint is drawn again");
        QVERIFY(outputFiles().isEmpty());
        QCOMPARE(dialog->progressBar->value(), 0);
        QVERIFY(told().isEmpty());
    }

    void panelTabPreviews()
    {
        useDesign(34);
        showFresh();
        dialog->dxf_tabWidget->setCurrentIndex(0);
        QCOMPARE(dialog->dxf_tabWidget->tabText(0), QStringLiteral("PATTERNS"));
        QCOMPARE(dialog->dxf_tabWidget->tabText(1), QStringLiteral("ribs"));
        QVERIFY(!view()->picture().isEmpty());
        QVERIFY(outputFiles().isEmpty());
        QVERIFY(told().isEmpty());
        // the rib and diagonal sheets of the default design (it has neither
        // mini-ribs nor straps)
        for (int tab : {RibPatterns, DiagonalPatterns}) {
            dialog->dxf_tabWidget->setCurrentIndex(tab);
            QVERIFY2(!view()->picture().isEmpty(), qPrintable(dialog->dxf_tabWidget->tabText(tab)));
            QCOMPARE(dialog->lastPreview(), tab);
        }
        QVERIFY(outputFiles().isEmpty());
        QVERIFY(told().isEmpty());
    }

    void zoomAndPan()
    {
        showFresh();
        dialog->dxf_tabWidget->setCurrentIndex(0);
        // A notch of the wheel zooms by the cube root of two about the
        // pointer: the sheet point under it stays there, here the middle of
        // the sheet's pieces.
        const double fitted = view()->zoom();
        const QPointF middle = view()->picture().controlPointRect().center();
        const QPointF pointer = view()->toView(middle);
        QVERIFY(view()->rect().contains(pointer.toPoint()));
        wheel(120, pointer);
        QVERIFY(std::abs(view()->zoom() / fitted - std::cbrt(2.0)) < 1e-12);
        QVERIFY(QLineF(view()->toView(middle), pointer).length() < 1e-9);
        // The wheel goes no lower than 0.5, or than the fit where that went
        // lower.
        for (int k = 0; k < 12; ++k)
            wheel(-120);
        QCOMPARE(view()->zoom(), std::min(0.5, fitted));
        // right button: a pixel a plan unit, the framed sheet's corner in
        // the view's, below the band of the cut-mode buttons
        sendMouse(QEvent::MouseButtonPress, QPoint(10, 10), Qt::RightButton, Qt::RightButton);
        QCOMPARE(view()->zoom(), 1.0);
        const QRectF whole = view()->picture().controlPointRect();
        const double margin = int(whole.height() / 20);
        QCOMPARE(view()->toView(whole.topLeft() - QPointF(margin, margin)), QPointF(0, 36));
        // left button: the picture framed by a twentieth of its height and
        // fitted into the view below the band of the cut-mode buttons, in
        // its middle
        sendMouse(QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton, Qt::LeftButton);
        const QRectF sheet = view()->picture().controlPointRect();
        const double m = int(sheet.height() / 20);
        const QRectF framed = view()->toView(sheet.adjusted(-m, -m, m, m));
        const QRectF area = QRectF(view()->rect()).adjusted(0, 36, 0, 0);
        QVERIFY(area.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(framed));
        QVERIFY(std::abs(framed.width() - area.width()) < 1e-6 || std::abs(framed.height() - area.height()) < 1e-6);
        QVERIFY(QLineF(framed.center(), area.center()).length() < 1e-6);
        QVERIFY(view()->followsPane());
        // middle button: the sheet follows the pointer
        sendMouse(QEvent::MouseButtonPress, QPoint(100, 100), Qt::MiddleButton, Qt::MiddleButton);
        const QPointF start = view()->offset();
        for (int k = 1; k <= 10; ++k) {
            sendMouse(QEvent::MouseMove, QPoint(100 + 5 * k, 100), Qt::NoButton, Qt::MiddleButton);
            QCOMPARE(view()->offset(), start + QPointF(5 * k, 0));
        }
        sendMouse(QEvent::MouseButtonRelease, QPoint(150, 100), Qt::MiddleButton, Qt::NoButton);
        // without the middle button, moves do not pan
        for (int k = 1; k <= 10; ++k)
            sendMouse(QEvent::MouseMove, QPoint(150 + k, 120), Qt::NoButton, Qt::NoButton);
        QCOMPARE(view()->offset(), start + QPointF(50, 0));
        QVERIFY(!view()->followsPane());
    }

    // Each tab's sheet opens whole the first time it is drawn after the
    // dialog was shown, at the form's size and in a large window alike; a
    // tab drawn before keeps the user's zoom; a click fits again, also after
    // the window was resized.
    void fitShowsTheWholeSheet_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("form's size") << QSize(823, 602);
        QTest::newRow("large") << QSize(1580, 960);
    }
    void fitShowsTheWholeSheet()
    {
        QFETCH(QSize, window);
        useDesign(34);
        dialog->hide();
        dialog->resize(window);
        dialog->show();
        WAIT_FOR_EXPOSED(dialog.get());
        auto wholeSheetShown = [this](int tab) {
            const QRectF shown = view()->toView(view()->picture().controlPointRect());
            const QRectF area = QRectF(view()->rect()).adjusted(0, 36, 0, 0);
            // inside, with a margin, and no postage stamp either: a side
            // spans most of the view
            return QTest::qVerify(area.contains(shown) && shown.top() > area.top() + 2
                                      && (shown.width() > 0.8 * area.width() || shown.height() > 0.8 * area.height()),
                                  "sheet shown whole", qPrintable(QStringLiteral("tab %1: %2 x %3 at %4, %5 in %6 x %7")
                                                                      .arg(tab)
                                                                      .arg(shown.width())
                                                                      .arg(shown.height())
                                                                      .arg(shown.x())
                                                                      .arg(shown.y())
                                                                      .arg(view()->width())
                                                                      .arg(view()->height())),
                                  __FILE__, __LINE__);
        };
        for (int tab : {PanelPatterns, RibPatterns, DiagonalPatterns}) {
            dialog->dxf_tabWidget->setCurrentIndex(tab);
            QVERIFY(!view()->picture().isEmpty());
            QVERIFY(wholeSheetShown(tab));
        }
        // the user's zoom stays when a tab drawn before is chosen again
        wheel(120);
        const ViewFit zoomed = view()->view();
        dialog->dxf_tabWidget->setCurrentIndex(RibPatterns);
        QCOMPARE(view()->zoom(), zoomed.zoom);
        QCOMPARE(view()->offset(), zoomed.offset);
        // a window resized: the click's fit takes the view's new size
        dialog->resize(window + QSize(150, 40));
        WAIT_FOR_STATE(view()->width() > window.width() + 100);
        sendMouse(QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton, Qt::LeftButton);
        QVERIFY(wholeSheetShown(RibPatterns));
    }

    // A sheet without pieces says so, in the view, instead of an empty grey
    // area; a sheet with pieces says nothing.
    void emptySheetSaysWhy()
    {
        ParaStruct* d = GetDataStruct();
        std::fill(std::begin(d->frontRibEnabled), std::end(d->frontRibEnabled), false);
        std::fill(std::begin(d->rearRibEnabled), std::end(d->rearRibEnabled), false);
        showFresh();
        dialog->dxf_tabWidget->setCurrentIndex(RearMiniRibPatterns);
        QVERIFY(view()->picture().isEmpty());
        QCOMPARE(view()->emptySheetNote(), QStringLiteral("no rear mini-ribs in this design"));
        dialog->dxf_tabWidget->setCurrentIndex(FrontMiniRibPatterns);
        QVERIFY(view()->picture().isEmpty());
        QCOMPARE(view()->emptySheetNote(), QStringLiteral("no front mini-ribs in this design"));
        const QImage shown = view()->grab().toImage();
        const QString shot = qEnvironmentVariable("WL_SCREENSHOT_DIR");
        if (!shot.isEmpty())
            dialog->grab().toImage().save(shot + QStringLiteral("/preview_empty_sheet.png"));
        int dark = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                dark += shown.pixelColor(x, y).lightness() < 60;
        QVERIFY2(dark > 50, qPrintable(QString::number(dark))); // the words are drawn
        dialog->dxf_tabWidget->setCurrentIndex(RibPatterns);
        QVERIFY(!view()->picture().isEmpty());
        QVERIFY(view()->emptySheetNote().isEmpty());
        QCOMPARE(Empty_Sheet_Text(StrapPatterns), QStringLiteral("no straps in this design"));
        QCOMPARE(Empty_Sheet_Text(Drawing3D), QString());
    }

    // Fitting an empty picture leaves the view as it is (there is nothing to
    // frame: the fit scale would be infinite).
    void fittingNothing()
    {
        for (bool& cell : GetDataStruct()->rearRibEnabled)
            cell = false;
        showFresh();
        dialog->dxf_tabWidget->setCurrentIndex(RearMiniRibPatterns); // none in the design: an empty sheet
        sendMouse(QEvent::MouseButtonPress, QPoint(10, 10), Qt::RightButton, Qt::RightButton);
        QVERIFY(view()->picture().isEmpty());
        sendMouse(QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton, Qt::LeftButton);
        QCOMPARE(view()->zoom(), 1.0);
        QCOMPARE(view()->offset(), QPointF(0, 0));
        wheel(-120);
        QVERIFY(std::abs(view()->zoom() - std::cbrt(0.5)) < 1e-12);
    }

    // "Export all" writes every pattern file into the project's output
    // directory and reports each; a later preview writes nothing.
    void exportAll()
    {
        useDesign(34);
        showFresh();
        dialog->dxf_tabWidget->setCurrentIndex(6);
        QCOMPARE(kinds(), (QStringList{"question", "information"}));
        QVERIFY(told().at(0).contains(QStringLiteral("    longpatt.dxf")));
        QVERIFY(!told().at(0).contains(QStringLiteral("Not written")));
        QCOMPARE(dialog->progressBar->value(), 100);
        QVERIFY(progressShown());
        QCOMPARE(exportPage(), QStringLiteral("%1 files written.").arg(Pattern_Writers().size()));
        saveShots(QStringLiteral("export_written"));
        QStringList all;
        for (const PatternWriter& w : Pattern_Writers()) {
            all << w.fileName;
            QVERIFY2(told().at(0).contains(QStringLiteral("    ") + w.fileName), qPrintable(w.fileName));
        }
        QStringList files = outputFiles();
        files.sort();
        all.sort();
        QCOMPARE(files, all);
        const QString path = out->filePath(QStringLiteral("longpatt.dxf"));
        const QJsonObject dxf = ReadDxfWithEzdxf(path);
        QVERIFY(dxf.value(QStringLiteral("ok")).toBool());
        QCOMPARE(dxf.value(QStringLiteral("audit_errors")).toInt(), 0);

        // Dated back, so that a rewrite would show however fast it came.
        const QDateTime written = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() - 86400, Qt::UTC);
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(written, QFileDevice::FileModificationTime));
        }
        const qint64 size = QFileInfo(path).size();
        dialog->dxf_tabWidget->setCurrentIndex(0);
        QVERIFY(!view()->picture().isEmpty());
        QCOMPARE(QFileInfo(path).lastModified().toUTC(), written);
        QCOMPARE(QFileInfo(path).size(), size);
        QCOMPARE(outputFiles().size(), all.size());
    }

    // Choosing "Export all" asks first, in a box that says what it writes
    // and where; Cancel writes nothing, neither new files nor over the
    // files of an earlier export, and tells nothing more: the page says so,
    // with no bar at 0 % as if the writing were yet to come, and the view
    // says it in place of the sheet shown before, as if that were written.
    void exportAllAsksFirst()
    {
        useDesign(34);
        showFresh();
        const QString earlier = out->filePath(QStringLiteral("ribs.dxf"));
        {
            QFile file(earlier);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("from an earlier export");
        }
        dialog->dxf_tabWidget->setCurrentIndex(RibPatterns);
        QVERIFY(!view()->picture().isEmpty());
        user->answerQuestions(false);
        dialog->dxf_tabWidget->setCurrentIndex(6);
        QCOMPARE(kinds(), QStringList{"question"});
        const AskedEntry& asked = user->asked.first();
        QVERIFY2(asked.title.startsWith(QStringLiteral("Export all")), qPrintable(asked.title));
        for (const PatternWriter& w : Pattern_Writers())
            QVERIFY2(asked.text.contains(w.fileName), qPrintable(w.fileName));
        QVERIFY2(asked.text.contains(QDir::toNativeSeparators(out->path())), qPrintable(asked.text));
        QCOMPARE(outputFiles(), QStringList{QStringLiteral("ribs.dxf")});
        QFile file(earlier);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("from an earlier export"));

        QCOMPARE(exportPage(), QStringLiteral("Nothing was written: Export all was cancelled."));
        QVERIFY(!progressShown());
        QVERIFY(view()->picture().isEmpty());
        QCOMPARE(view()->emptySheetNote(), QStringLiteral("Export all was cancelled: nothing was written into\n%1\n"
                                                          "The files there are as they were.")
                                               .arg(QDir::toNativeSeparators(out->path())));
        saveShots(QStringLiteral("export_cancelled"));

        // A sheet chosen next is drawn again; the page keeps what the
        // export did until the next export or show.
        dialog->dxf_tabWidget->setCurrentIndex(RibPatterns);
        QVERIFY(!view()->picture().isEmpty());
        QVERIFY(view()->emptySheetNote().isEmpty());
        QCOMPARE(exportPage(), QStringLiteral("Nothing was written: Export all was cancelled."));
        showFresh();
        QVERIFY(exportPage().isEmpty());
        QCOMPARE(dialog->progressBar->value(), 0);
        QVERIFY(progressShown());
    }

    // What "Export all" writes does not depend on the window: the dialog at
    // its size on a desktop that does not maximize it and at a large one
    // writes the same bytes into every file, with either spacing.
    void filesDoNotDependOnTheWindow_data()
    {
        QTest::addColumn<int>("cells");
        QTest::addColumn<bool>("wide");
        QTest::newRow("8 cells") << 8 << false;
        QTest::newRow("8 cells, wide spacing") << 8 << true;
        QTest::newRow("34 cells") << 34 << false;
    }
    void filesDoNotDependOnTheWindow()
    {
        QFETCH(int, cells);
        QFETCH(bool, wide);
        useDesign(cells);
        QPair<QSize, QMap<QString, QByteArray>> small, large;
        exportAtSize(QSize(801, 486), wide, &small);
        if (QTest::currentTestFailed())
            return;
        exportAtSize(QSize(1600, 900), wide, &large);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(small.first != large.first);
        QCOMPARE(dialog->wide_spacing_on->isChecked(), wide);
        for (auto it = small.second.cbegin(); it != small.second.cend(); ++it) {
            QVERIFY2(!it.value().isEmpty(), qPrintable(it.key()));
            QVERIFY2(it.value() == large.second.value(it.key()), qPrintable(it.key()));
        }
        if (dialog->wide_spacing_on->isChecked())
            dialog->wide_spacing_on->click();
    }

    // After a change of the cell count has erased the line plan, Export all
    // is no plain success: the report, under the dialog's title, says that
    // the 3-D drawing has no suspension lines because the design has none.
    void exportWithoutLinesSaysSo()
    {
        QVERIFY(Change_Cell_Count(GetDataStruct(), 10));
        showFresh();
        user->asked.clear();
        dialog->dxf_tabWidget->setCurrentIndex(6);
        QCOMPARE(kinds(), (QStringList{"question", "warning"}));
        QCOMPARE(user->asked.last().title, QStringLiteral("Preview and export"));
        const QString report = told().at(0);
        QVERIFY2(report.contains(QStringLiteral("    Wl9_3D.dxf")), qPrintable(report));
        QVERIFY2(report.contains(QStringLiteral("Left out:\n    Wl9_3D.dxf: the suspension lines, as the design has "
                                                "none (a change of the cell count erases them)")),
                 qPrintable(report));
        QVERIFY(outputFiles().contains(QStringLiteral("Wl9_3D.dxf")));
    }

    // A design whose airfoil was taken as written though its lower side
    // crosses the upper: Export all writes every file, the crossing pieces
    // as drawn, and warns, naming each of them under its file.
    void exportNamesCrossingPieces()
    {
        const std::unique_ptr<ParaStruct> damaged = damagedsections::designWith(
            damagedsections::figureEight(damagedsections::published(QStringLiteral("clarky.dat"))), 8);
        QVERIFY(damaged);
        *GetDataStruct() = *damaged;
        const ParaStruct* d = GetDataStruct();
        showFresh();
        user->asked.clear();
        dialog->dxf_tabWidget->setCurrentIndex(6);
        QCOMPARE(kinds(), (QStringList{"question", "warning"}));
        QCOMPARE(exportPage(), QStringLiteral("%1 files written.").arg(Pattern_Writers().size()));
        QStringList ribs;
        for (int r = d->centreRib ? 0 : d->firstRib; r <= d->lastRib; ++r)
            ribs << QStringLiteral("RIB.%1").arg(r);
        // Each name kept whole on a line of the box by word joiners, which
        // show nothing.
        QVERIFY(told().at(0).contains(QStringLiteral("RIB.") + QChar(0x2060) + QStringLiteral("0, RIB.")));
        const QString report = QString(told().at(0)).remove(QChar(0x2060));
        QVERIFY2(report.contains(QStringLiteral("Written with a cut line that crosses itself")), qPrintable(report));
        QVERIFY2(report.contains(QStringLiteral("\n    ribs.dxf: ") + ribs.join(QStringLiteral(", "))), qPrintable(report));
        QVERIFY(outputFiles().contains(QStringLiteral("ribs.dxf")));
    }

    // Clicking "wide spacing" on the export tab redraws the last preview;
    // the next show switches it off again.
    void wideSpacingRedrawsTheLastPreview()
    {
        showFresh();
        dialog->dxf_tabWidget->setCurrentIndex(0);
        const QRectF narrow = view()->picture().boundingRect();
        dialog->dxf_tabWidget->setCurrentIndex(6);
        user->asked.clear();
        dialog->wide_spacing_on->click();
        QVERIFY(dialog->sheetOptions().wideSpacing);
        // the pieces farther apart: a wider sheet
        QVERIFY(view()->picture().boundingRect().width() > narrow.width());
        QVERIFY(told().isEmpty());
        showFresh();
        QVERIFY(!dialog->sheetOptions().wideSpacing);
        QVERIFY(!dialog->wide_spacing_on->isChecked());
    }

    // The dialog's choices are its own: choosing redraws the preview and
    // leaves the design it shows as it was, byte for byte.
    void choicesLeaveTheDesign()
    {
        showFresh();
        dialog->dxf_tabWidget->setCurrentIndex(1);
        const QByteArray before = recordImage(*GetDataStruct());
        const int narrow = view()->picture().elementCount();
        dialog->wide_spacing_on->click();
        QVERIFY(view()->picture().elementCount() > narrow); // the ribs' seam lines
        QVERIFY(recordImage(*GetDataStruct()) == before);
        QTest::mouseClick(dialog->radioSplineseg, Qt::LeftButton);
        QVERIFY(recordImage(*GetDataStruct()) == before);
        QTest::mouseClick(dialog->radioLineseg, Qt::LeftButton);
        dialog->wide_spacing_on->click();
        QCOMPARE(view()->picture().elementCount(), narrow);
        QVERIFY(recordImage(*GetDataStruct()) == before);
    }

    // The cut mode the buttons show is the one "Export all" writes with, and
    // it stays as the user chose it: from one show to the next, and when the
    // design dialog's colouring (which cuts along the curves) was shown in
    // between.
    void cutModeIsTheDialogsOwn()
    {
        useDesign(34);
        ParaStruct* d = GetDataStruct();
        QVERIFY(!d->designSplines.isEmpty());
        showFresh();
        QVERIFY(dialog->radioLineseg->isChecked());

        const QString cnp = out->filePath(QStringLiteral("colours.cnp"));
        GetGlobClass()->cnpPath = cnp;
        PieceColouring(d).Show();
        GetGlobClass()->cnpPath.clear();
        showFresh();
        QVERIFY(dialog->radioLineseg->isChecked());
        QVERIFY(!dialog->radioSplineseg->isChecked());

        auto exported = [this] {
            dialog->dxf_tabWidget->setCurrentIndex(6);
            dialog->dxf_tabWidget->setCurrentIndex(7);
            QFile f(out->filePath(QStringLiteral("longpatt.dxf")));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        auto drawn = [this, d](bool lineSegments) {
            PatternSheet sheet;
            sheet.design = d;
            sheet.options.lineSegments = lineSegments;
            sheet.font = view()->font();
            return Sheet_Dxf_Bytes(Panel_Sheet(sheet));
        };
        const QByteArray straight = exported();
        QCOMPARE(straight, drawn(true));

        QTest::mouseClick(dialog->radioSplineseg, Qt::LeftButton);
        showFresh();
        QVERIFY(dialog->radioSplineseg->isChecked());
        const QByteArray curved = exported();
        QCOMPARE(curved, drawn(false));
        QVERIFY(curved != straight);
        QTest::mouseClick(dialog->radioLineseg, Qt::LeftButton);
    }

    void exitEmptiesThePreview()
    {
        showFresh();
        dialog->dxf_tabWidget->setCurrentIndex(0);
        QVERIFY(!view()->picture().isEmpty());
        QTest::mouseClick(dialog->exitButton, Qt::LeftButton);
        QVERIFY(view()->picture().isEmpty());
        QVERIFY(!dialog->isVisible());
        showFresh();
        QVERIFY(view()->picture().isEmpty());
    }

    void dataButtonShowsTheSeamAllowances()
    {
        showFresh();
        QTest::mouseClick(dialog->dataButton, Qt::LeftButton);
        QVERIFY(dialog->seamAllowanceDialog()->isVisible());
        QVERIFY(!dialog->seamAllowanceDialog()->parent());
        dialog->seamAllowanceDialog()->hide();
    }

    void noProjectNothingWritten()
    {
        GetGlobClass()->dxfDir.clear();
        showFresh();
        dialog->dxf_tabWidget->setCurrentIndex(6);
        QCOMPARE(kinds(), QStringList{"warning"});
        QVERIFY(told().at(0).startsWith(QStringLiteral("Nothing was exported. No project output directory")));
        QVERIFY(outputFiles().isEmpty());
        QCOMPARE(exportPage(), QStringLiteral("Nothing was written."));
        QVERIFY(!progressShown());
        QCOMPARE(view()->emptySheetNote(), told().at(0));
    }

    void failedFileIsReported()
    {
        QVERIFY(QDir(out->path()).mkdir(QStringLiteral("longpatt.dxf")));
        showFresh();
        dialog->dxf_tabWidget->setCurrentIndex(6);
        QCOMPARE(kinds(), (QStringList{"question", "warning"}));
        // The folder, the file and the system's reason; the set is not
        // written, and a folder in a file's place is no earlier file.
        QVERIFY2(told().at(0).startsWith(QStringLiteral("Nothing was written into %1: longpatt.dxf could not be "
                                                        "written: %2.")
                                             .arg(out->path(), QString::fromLocal8Bit(std::strerror(EISDIR)))),
                 qPrintable(told().at(0)));
        QVERIFY2(!told().at(0).contains(QStringLiteral("earlier")), qPrintable(told().at(0)));
        QCOMPARE(exportPage(), QStringLiteral("Nothing was written."));
        QVERIFY(!progressShown());
        QCOMPARE(view()->emptySheetNote(), told().at(0));
    }

    // Two projects whose names share the part before the first '.' export
    // into one folder. The first finds it without a mark, is asked as
    // before, writes and marks it; the second is asked instead whether to
    // write into the first's folder, naming it, before anything is written:
    // Cancel keeps the first's files, OK writes and marks the folder as the
    // second's.
    void anotherProjectsFolderIsAsked()
    {
        QTemporaryDir projects;
        const QString first = projects.filePath(QStringLiteral("des3.prg"));
        const QString second = projects.filePath(QStringLiteral("des3.PRG.prg"));
        for (const QString& p : {first, second}) {
            QFile f(p);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        auto filesNow = [this] {
            QMap<QString, QByteArray> files;
            for (const QString& name : QDir(out->path()).entryList(QDir::Files | QDir::Hidden)) {
                QFile f(out->filePath(name));
                files.insert(name, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
            }
            return files;
        };
        const QString mark = QStringLiteral(".wingloft-project");
        auto exportAll = [this] {
            user->asked.clear();
            dialog->dxf_tabWidget->setCurrentIndex(7);
            dialog->dxf_tabWidget->setCurrentIndex(6);
        };

        GetGlobClass()->prgPath = first;
        useDesign(3);
        showFresh();
        const QString plain = QStringLiteral("Export all: write every pattern file of the design?");
        const QString another = QStringLiteral("Write into the output folder of another project?");
        exportAll();
        QCOMPARE(kinds(), (QStringList{"question", "information"}));
        QCOMPARE(user->asked[0].title, plain);
        const QMap<QString, QByteArray> firsts = filesNow();
        QCOMPARE(firsts.size(), 8);
        QCOMPARE(firsts.value(mark), first.toUtf8() + '\n');

        GetGlobClass()->prgPath = second;
        useDesign(4);
        user->answerQuestions(false);
        exportAll();
        QCOMPARE(kinds(), QStringList{"question"});
        QCOMPARE(user->asked[0].title, another);
        QVERIFY2(user->asked[0].text.startsWith(QStringLiteral("The output folder\n%1\nholds the files of the "
                                                               "project\n%2\n\nThe project open,\n%3\nwrites its "
                                                               "cut files into the same folder")
                                                    .arg(out->path(), first, second)),
                 qPrintable(user->asked[0].text));
        QVERIFY(filesNow() == firsts);
        QCOMPARE(exportPage(), QStringLiteral("Nothing was written: Export all was cancelled."));
        QVERIFY(!progressShown());

        user->answerQuestions(true);
        exportAll();
        QCOMPARE(kinds(), (QStringList{"question", "information"}));
        QCOMPARE(user->asked[0].title, another);
        const QMap<QString, QByteArray> seconds = filesNow();
        QCOMPARE(seconds.keys(), firsts.keys());
        QCOMPARE(seconds.value(mark), second.toUtf8() + '\n');
        QCOMPARE(exportPage(), QStringLiteral("%1 files written.").arg(Pattern_Writers().size()));
        QVERIFY(progressShown());
        QVERIFY(seconds.value(QStringLiteral("ribs.dxf")) != firsts.value(QStringLiteral("ribs.dxf")));

        // Its own folder now: asked as before.
        exportAll();
        QCOMPARE(kinds(), (QStringList{"question", "information"}));
        QCOMPARE(user->asked[0].title, plain);
    }

    // An output folder that cannot be made is told at once, with the folder
    // and the reason, before the user is asked to wait.
    void outputFolderThatCannotBeMade()
    {
        const QString blocked = out->filePath(QStringLiteral("Dxfglider"));
        QFile file(blocked);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        GetGlobClass()->dxfDir = blocked;
        showFresh();
        dialog->dxf_tabWidget->setCurrentIndex(6);
        QCOMPARE(kinds(), QStringList{"warning"});
        QVERIFY2(told().at(0).contains(QStringLiteral("The project output folder could not be made:\n") + blocked),
                 qPrintable(told().at(0)));
        QVERIFY(told().at(0).contains(QString::fromLocal8Bit(std::strerror(EEXIST))));
        QVERIFY(!told().at(0).contains(QStringLiteral("make or open a project")));
        QVERIFY(QFileInfo(blocked).isFile());
    }

    void smallWingIsRefused()
    {
        useDesign(2);
        showFresh();
        dialog->dxf_tabWidget->setCurrentIndex(0);
        QVERIFY(view()->picture().isEmpty());
        QCOMPARE(told(), QStringList{QStringLiteral("Sewing patterns need a wing of at least 3 cells.")});
        QCOMPARE(kinds(), QStringList{"warning"});
        user->asked.clear();
        dialog->dxf_tabWidget->setCurrentIndex(6);
        QCOMPARE(told().size(), 1);
        QVERIFY(told().at(0).contains(QStringLiteral("at least 3 cells")));
        QVERIFY(outputFiles().isEmpty());
    }

    // The panel tab shows the pieces: their outlines in dark red on the grey
    // sheet, the seam allowance between the sewing line and the cutting line
    // filled white (a band of a pixel or two with the whole sheet in view,
    // thinner now that the pieces stand apart and the sheet is larger; the
    // grey sheet has no white of its own).
    void panelTabPicture()
    {
        useDesign(34);
        showFresh();
        dialog->dxf_tabWidget->setCurrentIndex(0);
        sendMouse(QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton, Qt::LeftButton);
        const QImage image = dialog->grab().toImage();
        const QString shot = qEnvironmentVariable("WL_SCREENSHOT_DIR");
        if (!shot.isEmpty())
            image.save(shot + QStringLiteral("/preview_panels.png"));
        const QImage sheet = view()->grab().toImage();
        int red = 0, white = 0;
        for (int y = 0; y < sheet.height(); y += 2)
            for (int x = 0; x < sheet.width(); x += 2) {
                const QColor c = sheet.pixelColor(x, y);
                red += c.red() > 100 && c.green() < 60 && c.blue() < 60;
                white += c == Qt::white;
            }
        QVERIFY2(red > 500, qPrintable(QString::number(red)));
        QVERIFY2(white > 40, qPrintable(QString::number(white)));
    }

    // Two design lines on the default design, one on each surface: the
    // panel tab shows the pieces they cut, more outlines than without them.
    void panelTabWithDesignLines()
    {
        useDesign(34);
        GetDataStruct()->designSplines.clear();
        showFresh();
        dialog->dxf_tabWidget->setCurrentIndex(0);
        const int plain = view()->picture().elementCount();
        dialog->dxf_tabWidget->setCurrentIndex(7);

        ParaStruct* d = GetDataStruct();
        d->designSplines = patternfixture::twoDesignLines(d);
        showFresh();
        dialog->dxf_tabWidget->setCurrentIndex(0);
        sendMouse(QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton, Qt::LeftButton);
        // zoomed out once: the whole sheet, both lines in view
        wheel(-120);
        const QString shot = qEnvironmentVariable("WL_SCREENSHOT_DIR");
        if (!shot.isEmpty())
            dialog->grab().toImage().save(shot + QStringLiteral("/preview_panels_design_lines.png"));
        const int lineCuts = view()->picture().elementCount();
        QVERIFY2(lineCuts > plain, qPrintable(QString("%1 %2").arg(lineCuts).arg(plain)));
        // "spline seg.": the pieces cut along arcs instead
        const QImage lines = view()->grab().toImage();
        QTest::mouseClick(dialog->radioSplineseg, Qt::LeftButton);
        QVERIFY(!dialog->sheetOptions().lineSegments);
        dialog->dxf_tabWidget->setCurrentIndex(7);
        dialog->dxf_tabWidget->setCurrentIndex(0);
        sendMouse(QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton, Qt::LeftButton);
        wheel(-120);
        if (!shot.isEmpty())
            dialog->grab().toImage().save(shot + QStringLiteral("/preview_panels_design_arcs.png"));
        QVERIFY(view()->grab().toImage() != lines);
        QTest::mouseClick(dialog->radioLineseg, Qt::LeftButton);
        d->designSplines.clear();
    }
};

QTEST_MAIN(TestDxfPreviewDialog)
#include "tst_dxfpreviewdialog.moc"
