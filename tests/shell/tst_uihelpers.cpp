#include <QTest>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QLocale>
#include <QObject>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <QLineEdit>
#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTabWidget>
#include <QLabel>
#include <QTabBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>

#include "widgets/widgetinteraction.h"
#include "widgets/screenroom.h"
#include "tests/common/printtopdf.h"
#include "tests/common/scripteduser.h"
#include "tests/common/statewait.h"
#include "tests/shell/shellfixture.h"
#include "widgets/textdraw.h"
#include "widgets/uihelpers.h"
#include <QImage>
#include <QTransform>

class TestUiHelpers : public QObject
{
    Q_OBJECT
    ScriptedUser user;
private slots:
    void init()
    {
        user.asked.clear();
        user.onPrint = nullptr;
    }

    void numbersFromFields_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("comma") << "3,5" << 3.5;
        QTest::newRow("negative comma") << "-0,25" << -0.25;
        QTest::newRow("point") << "1.25" << 1.25;
        QTest::newRow("two separators") << "1.000,5" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("text") << "abc" << 0.0;
    }
    void numbersFromFields()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QLocale::setDefault(QLocale(QLocale::German));   // the locale must not matter
        QLineEdit edit(text);
        QCOMPARE(doubleFromEdit(&edit), value);
        QLocale::setDefault(QLocale::c());
        QCOMPARE(CheckDoubleStr(text), QString(text).replace(',', '.'));
    }

    void questionGoesThroughTheSeam()
    {
        user.answerQuestions(true);
        QVERIFY(Break_Question("text", "more"));
        user.answerQuestions(false);
        QVERIFY(!Break_Question("text", "more"));
        QCOMPARE(user.count("question"), 2);
        QCOMPARE(user.asked[0].title, QString("text"));
        QCOMPARE(user.asked[0].text, QString("more"));
        Show_Warning("title", "message");
        QCOMPARE(user.all("warning"), QString("title message"));
    }

    // The chooser asks nothing about replacing a file: the file written,
    // the name as typed or completed with its ending, is asked about by its
    // own name when it is there already, and Cancel writes nothing. A file
    // of the name as typed is not asked about when another is written.
    void saveChooserAsksAboutTheFileWritten_data()
    {
        QTest::addColumn<QString>("typed");       // in a scratch folder; empty: the chooser cancelled
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QStringList>("present"); // files there before; "->x" a link to nowhere
        QTest::addColumn<bool>("replace");        // the answer to a question
        QTest::addColumn<QString>("written");     // what comes back; empty: nothing to write
        QTest::addColumn<QString>("askedAbout");  // the file a question names; empty: none asked
        QTest::addColumn<bool>("defaultEnding");  // only a bare name gets the ending (SaveEnding::Default)

        const QString prg = "Files (*.prg)";
        const QString table = "Files (airfoil.txt *.out *.txt *.dat)";
        QTest::newRow("bare name of a project there, Cancel")
            << "des3" << prg << ".prg" << QStringList{"des3.prg"} << false << "" << "des3.prg" << false;
        QTest::newRow("bare name of a project there, OK")
            << "des3" << prg << ".prg" << QStringList{"des3.prg"} << true << "des3.prg" << "des3.prg" << false;
        QTest::newRow("bare name and a file of that name, Cancel")
            << "des3" << prg << ".prg" << QStringList{"des3", "des3.prg"} << false << "" << "des3.prg" << false;
        QTest::newRow("bare name of a new project")
            << "des3" << prg << ".prg" << QStringList{"des3"} << false << "des3.prg" << "" << false;
        QTest::newRow("full name of a project there, Cancel")
            << "des3.prg" << prg << ".prg" << QStringList{"des3.prg"} << false << "" << "des3.prg" << false;
        QTest::newRow("full name of a project there, OK")
            << "des3.prg" << prg << ".prg" << QStringList{"des3.prg"} << true << "des3.prg" << "des3.prg" << false;
        QTest::newRow("full name of a new project") << "des3.prg" << prg << ".prg" << QStringList{} << false
                                                    << "des3.prg" << "" << false;
        QTest::newRow("a project's name with another ending")
            << "des3.v2" << prg << ".prg" << QStringList{"des3.v2"} << false << "des3.v2.prg" << "" << false;
        // An ending typed in capitals is the ending: nothing is added, and
        // nothing is asked about a file of the added name.
        QTest::newRow("ending in capitals")
            << "des3.PRG" << prg << ".prg" << QStringList{"des3.PRG.prg"} << false << "des3.PRG" << "" << false;
        QTest::newRow("ending in mixed case, a new project")
            << "Des3.Prg" << prg << ".prg" << QStringList{} << false << "Des3.Prg" << "" << false;
        QTest::newRow("table ending in capitals")
            << "FOIL.DAT" << table << ".txt" << QStringList{"FOIL.DAT.txt"} << false << "FOIL.DAT" << "" << false;
        QTest::newRow("ending in a folder's name only")
            << "set.prg.d/kite" << prg << ".prg" << QStringList{"set.prg.d/kite.prg"} << false << "" << "kite.prg" << false;
        QTest::newRow("a folder under the completed name: the write says why")
            << "des3" << prg << ".prg" << QStringList{"des3.prg/x"} << false << "des3.prg" << "" << false;
        QTest::newRow("link to nowhere under the completed name")
            << "des3" << prg << ".prg" << QStringList{"->des3.prg"} << false << "" << "des3.prg" << false;
        QTest::newRow("table without ending, Cancel")
            << "foil" << table << ".txt" << QStringList{"foil.txt"} << false << "" << "foil.txt" << false;
        QTest::newRow("table with another ending of the filter")
            << "foil.dat" << table << ".txt" << QStringList{"foil.dat", "foil.dat.txt"} << false << "" << "foil.dat"
            << false;
        // A table is any text file: a name typed with an ending keeps it.
        QTest::newRow("table with an ending of its own")
            << "t3.csv" << table << ".txt" << QStringList{"t3.csv.txt"} << false << "t3.csv" << "" << true;
        QTest::newRow("table with an ending of its own there, OK")
            << "t3.csv" << table << ".txt" << QStringList{"t3.csv"} << true << "t3.csv" << "t3.csv" << true;
        QTest::newRow("table without ending beside a file of the bare name")
            << "zz" << "Files (*.dat)" << ".dat" << QStringList{"zz"} << false << "zz.dat" << "" << true;
        QTest::newRow("table without ending, a table there, Cancel")
            << "zz" << "Files (*.dat)" << ".dat" << QStringList{"zz", "zz.dat"} << false << "" << "zz.dat" << true;
        QTest::newRow("table with an ending in a folder's name only")
            << "set.d/tbl" << "Files (*.dat)" << ".dat" << QStringList{"set.d/x"} << false << "set.d/tbl.dat" << ""
            << true;
        QTest::newRow("spline without ending, OK")
            << "wing" << "Files (*.spl)" << ".spl" << QStringList{"wing.spl"} << true << "wing.spl" << "wing.spl" << false;
        QTest::newRow("chooser cancelled")
            << "" << prg << ".prg" << QStringList{"des3.prg"} << true << "" << "" << false;
    }
    void saveChooserAsksAboutTheFileWritten()
    {
        QFETCH(QString, typed);
        QFETCH(QString, filter);
        QFETCH(QString, ending);
        QFETCH(QStringList, present);
        QFETCH(bool, replace);
        QFETCH(QString, written);
        QFETCH(QString, askedAbout);
        QFETCH(bool, defaultEnding);
        QTemporaryDir dir;
        for (const QString& name : present) {
            const QString path = dir.filePath(QString(name).remove("->"));
            QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
            if (name.startsWith("->")) {
                QVERIFY(QFile::link(dir.filePath("gone"), path));
                continue;
            }
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("kept");
        }
        QString shownFilter;
        user.onSaveFile = [&](const QString&, const QString&, const QString& f) {
            shownFilter = f;
            return typed.isEmpty() ? QString() : dir.filePath(typed);
        };
        user.answerQuestions(replace);
        const QString chosen = Choose_Save_File("Save", dir.path(), filter, ending,
                                                defaultEnding ? SaveEnding::Default : SaveEnding::Required);
        user.onSaveFile = nullptr;
        user.onQuestion = nullptr;

        QCOMPARE(shownFilter, filter);
        QCOMPARE(chosen, written.isEmpty() ? QString() : dir.filePath(written));
        QCOMPARE(user.count("question"), askedAbout.isEmpty() ? 0 : 1);
        if (!askedAbout.isEmpty()) {
            // The question names the file, and says where it is.
            QVERIFY2(user.asked.last().title.startsWith(askedAbout + " "), qPrintable(user.asked.last().title));
            const QString whole = QDir::toNativeSeparators(QFileInfo(dir.filePath(typed)).absolutePath() + "/"
                                                           + askedAbout);
            QVERIFY2(user.asked.last().text.contains(whole), qPrintable(user.asked.last().text));
        }
        // Asking writes nothing.
        for (const QString& name : present)
            if (!name.startsWith("->"))
                QCOMPARE(fileBytes(dir.filePath(name)), QByteArray("kept"));
    }

    // The real boxes behind the seam, inspected without being shown.
    void questionBoxDefaultsToCancel()
    {
        const auto box = WidgetInteraction::questionBox(nullptr, "text", "more");
        QCOMPARE(box->text(), QString("text"));
        // The default answer is shown by the default button alone: the text is
        // the program's words, with nothing added.
        QCOMPARE(box->informativeText(), QString("more"));
        // No box stands with an empty title bar: the program's name, or the
        // title given.
        QVERIFY(!QCoreApplication::applicationName().isEmpty());
        QCOMPARE(box->windowTitle(), QGuiApplication::applicationDisplayName());
        QCOMPARE(WidgetInteraction::boxTitle(QString()), QGuiApplication::applicationDisplayName());
        QCOMPARE(WidgetInteraction::boxTitle("  "), QGuiApplication::applicationDisplayName());
        QCOMPARE(WidgetInteraction::boxTitle("Load share"), QString("Load share"));
        QCOMPARE(box->standardButtons(), QMessageBox::Ok | QMessageBox::Cancel);
        // Escape and the title bar's close button answer Cancel.
        QCOMPARE(box->escapeButton(), box->button(QMessageBox::Cancel));
        // A question asked within an action carries the title of the
        // action's other boxes; through the seam as well.
        const auto titled = WidgetInteraction::questionBox(nullptr, "text", "more", "Import airfoil");
        QCOMPARE(titled->windowTitle(), QString("Import airfoil"));
        QCOMPARE(titled->text(), QString("text"));
        QCOMPARE(titled->escapeButton(), titled->button(QMessageBox::Cancel));
        QCOMPARE(static_cast<QAbstractButton*>(titled->defaultButton()), titled->button(QMessageBox::Cancel));
        {
            ScriptedUser user;
            user.answerQuestions(true);
            QVERIFY(User().titledQuestion("Import airfoil", "text", "more"));
            QVERIFY(Break_Question("plain", "more"));
            QCOMPARE(user.asked.size(), 2);
            QCOMPARE(user.asked[0].boxTitle, QString("Import airfoil"));
            QCOMPARE(user.asked[0].title, QString("text"));
            QCOMPARE(user.asked[1].boxTitle, QString());
        }
        // The save chooser leaves the question about replacing a file to
        // Choose_Save_File, which asks about the file written.
        QVERIFY(WidgetInteraction::saveDialogOptions().testFlag(QFileDialog::DontConfirmOverwrite));
        QCOMPARE(static_cast<QAbstractButton*>(box->defaultButton()), box->button(QMessageBox::Cancel));

        const auto prompt = WidgetInteraction::savePromptBox(nullptr, "changed", "save?");
        QCOMPARE(prompt->standardButtons(), QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        QCOMPARE(static_cast<QAbstractButton*>(prompt->defaultButton()), prompt->button(QMessageBox::Save));
        QCOMPARE(prompt->informativeText(), QString("save?"));
        QCOMPARE(prompt->windowTitle(), QGuiApplication::applicationDisplayName());
    }

    // A message naming a file of 252 characters shows it whole: the box
    // breaks the name where a line ends, within the screen, and shows the
    // text as it was given.
    void longNamesBreakWithinTheBox()
    {
        const QString text = "The new project could not be written:\n/home/pilot/Desktop/WL9work/Paragliders/"
                           + QString(248, 'a') + ".prg\n\nChoose a shorter name.";
        const QChar zeroWidthSpace(0x200B);
        auto shown = [&](QString t) { return t.remove(zeroWidthSpace); };
        const auto warning = WidgetInteraction::messageBox(nullptr, QMessageBox::Warning, "New", text);
        const auto question = WidgetInteraction::questionBox(nullptr, text, text);
        const auto prompt = WidgetInteraction::savePromptBox(nullptr, text, text);
        QCOMPARE(shown(warning->text()), text);
        QCOMPARE(warning->windowTitle(), QString("New"));
        QCOMPARE(shown(question->text()), text);
        QCOMPARE(shown(question->informativeText()), text);
        QCOMPARE(shown(prompt->informativeText()), text);
        for (QMessageBox* box : {warning.get(), question.get(), prompt.get()}) {
            box->show();
            box->adjustSize();
            box->layout()->activate();
            const QRect screen = box->screen()->availableGeometry();
            QVERIFY2(box->width() <= screen.width(), qPrintable(QString::number(box->width())));
            int labels = 0;
            for (const QLabel* label : box->findChildren<QLabel*>()) {
                if (!shown(label->text()).startsWith(text))
                    continue;
                ++labels;
                // Laid out by lines as wide as the label, as the label lays
                // it out, no line runs past the label's edge.
                QString lines = label->text();
                lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
                QTextLayout layout(lines, label->font());
                QTextOption wrap;
                wrap.setWrapMode(QTextOption::WordWrap);
                layout.setTextOption(wrap);
                qreal widest = 0;
                layout.beginLayout();
                for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                    line.setLineWidth(label->width());
                    widest = std::max(widest, line.naturalTextWidth());
                }
                layout.endLayout();
                QVERIFY2(widest <= label->width(),
                         qPrintable(QString("a line of %1 px in a label of %2 px").arg(widest).arg(label->width())));
            }
            QVERIFY(labels >= 1);
            box->hide();
        }
        // Texts with nothing long in them are left as they are.
        QCOMPARE(Breakable_Text("The span takes a number from 1 to 50 m."),
                 QString("The span takes a number from 1 to 50 m."));
        QCOMPARE(Breakable_Text("/home/pilot/WL9work/a.prg"), QString("/home/pilot/WL9work/a.prg"));
    }

    // A report taller than the screen (Export all of a damaged design with
    // many cells names hundreds of pieces) scrolls within its box: the box
    // and its OK button stand inside the screen's room, and the text is the
    // one given, whole. A short text is shown as it was.
    void tallTextScrollsWithinTheScreen()
    {
        QStringList lines{"Written into /tmp/out:"};
        for (int k = 0; k < 300; ++k)
            lines << QString("    RIB.%1, Dia.%1.%2, Rear.%1.%2").arg(k).arg(k + 1);
        const QString text = lines.join('\n');
        const auto tall = WidgetInteraction::messageBox(nullptr, QMessageBox::Warning, "Export all", text);
        const auto shortBox = WidgetInteraction::messageBox(nullptr, QMessageBox::Warning, "Export all", lines[0]);
        tall->show();
        shortBox->show();
        WAIT_FOR_EXPOSED(tall.get());
        WAIT_FOR_EXPOSED(shortBox.get());
        const QRect room = tall->screen()->availableGeometry();
        QVERIFY2(tall->height() + kTitleBarRoom <= room.height(),
                 qPrintable(QString("a box of %1 px on a screen of %2").arg(tall->height()).arg(room.height())));
        QAbstractButton* ok = tall->button(QMessageBox::Ok);
        QVERIFY(tall->rect().contains(QRect(ok->mapTo(tall.get(), QPoint(0, 0)), ok->size())));
        auto* label = tall->findChild<QLabel*>("qt_msgbox_label");
        QVERIFY(label);
        QCOMPARE(label->text(), text);
        auto* scroll = tall->findChild<QScrollArea*>();
        QVERIFY(scroll && scroll->widget() == label);
        QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
        QCOMPARE(shortBox->findChild<QScrollArea*>(), nullptr);
        QCOMPARE(shortBox->text(), lines[0]);
    }

    void tabSelect()
    {
        QTabWidget tabs;
        auto* page = new QLabel("set light gray color");
        tabs.addTab(page, "Bridle model");
        tabs.addTab(new QWidget, "Riser");
        QFont f;
        f.setBold(false);
        Tab_Select(1, f, &tabs);
        QCOMPARE(tabs.tabText(0), QString("bridle model"));
        QCOMPARE(tabs.tabText(1), QString("RISER"));
        QVERIFY(tabs.tabBar()->font().bold());
        QVERIFY(!page->font().bold());   // the pages keep their own font

        QTabWidget other;
        other.addTab(new QWidget, "Aa");
        Tab_Select(5, f, &other);
        QCOMPARE(other.tabText(0), QString("aa"));
        QVERIFY(!other.tabBar()->font().bold());
    }

    void fileNameOfPath()
    {
        QCOMPARE(strippedName("/a/b/alpha.prg"), QString("alpha.prg"));
        QCOMPARE(strippedName("alpha.prg"), QString("alpha.prg"));
    }

    void printOnALandscapePage()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath("page.pdf");
        bool asked = false;
        user.onPrint = [&](QPrinter* printer) {
            asked = true;
            EXPECT_LANDSCAPE(printer);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            return true;
        };
        QWidget w;
        w.resize(400, 300);
        Print_Widget(&w);
        QVERIFY(asked);
        QVERIFY(fileBytes(pdf).startsWith("%PDF"));

        user.onPrint = [&](QPrinter* printer) {
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(dir.filePath("none.pdf"));
            return false;
        };
        Print_Widget(&w);
        QVERIFY(!QFile::exists(dir.filePath("none.pdf")));
    }

    // A drawing is printed scaled to the page and centred on its own middle,
    // whatever the size of the screen: marks at its left and right edge land
    // equally far from the page's edges (read back with poppler's pdftotext).
    void printedDrawingIsCentred()
    {
        if (!QFileInfo::exists(kPdfToText))
            QSKIP("poppler-utils is not installed");
        QTemporaryDir dir;
        const QString pdf = dir.filePath("centred.pdf");
        printToPdf(user, pdf);
        Print_Drawing(QSize(2000, 300), [](QPainter* p) {
            p->drawText(QPointF(0, 150), "LEFTMARK");
            p->drawText(QRectF(1500, 140, 500, 20), Qt::AlignRight, "RIGHTMARK");
        });
        QProcess poppler;
        poppler.start(kPdfToText, {"-bbox", pdf, "-"});
        QVERIFY(poppler.waitForFinished(-1));
        const QString html = QString::fromUtf8(poppler.readAllStandardOutput());
        auto number = [&](const QString& pattern) {
            const QRegularExpressionMatch m = QRegularExpression(pattern).match(html);
            return m.hasMatch() ? m.captured(1).toDouble() : -1.0;
        };
        const double pageWidth = number(R"re(<page width="([\d.]+)")re");
        const double left = number(R"re(xMin="([\d.]+)"[^>]*>LEFTMARK)re");
        const double right = number(R"re(xMax="([\d.]+)"[^>]*>RIGHTMARK)re");
        QVERIFY2(pageWidth > 800 && left >= 0 && right > 0, qPrintable(html));
        QVERIFY2(qAbs(left - (pageWidth - right)) < 3.0,
                 qPrintable(QString("%1 %2 %3").arg(left).arg(right).arg(pageWidth)));
    }

private:
    static void EXPECT_LANDSCAPE(QPrinter* printer)
    {
        QCOMPARE(printer->pageLayout().orientation(), QPageLayout::Landscape);
        QCOMPARE(printer->pageLayout().pageSize().id(), QPageSize::A4);
        QCOMPARE(printer->colorMode(), QPrinter::GrayScale);
    }

    void textDrawing()
    {
        QImage image(200, 200, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QFont font = painter.font();
        font.setPixelSize(20);
        painter.setFont(font);
        const QTransform before = painter.transform();
        DrawVerticalText(&painter, "WWWWWW", QPointF(100, 190));
        QCOMPARE(painter.transform(), before);
        DrawAngledText(&painter, "x", QPointF(0, 0), QPointF(10, 10));
        DrawDirectedText(&painter, "x", QPointF(0, 0), 30);
        QCOMPARE(painter.transform(), before);
        painter.end();

        // Text turned by -90 degrees runs upward from the anchor: its ink
        // is taller than wide and lies above the anchor.
        QRect ink;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 30; x < image.width(); ++x)
                if (image.pixelColor(x, y) != Qt::white)
                    ink |= QRect(x, y, 1, 1);
        QVERIFY(!ink.isEmpty());
        QVERIFY2(ink.height() > 2 * ink.width(), qPrintable(QString("%1x%2").arg(ink.width()).arg(ink.height())));
        QVERIFY(ink.bottom() <= 190 && ink.right() <= 100);
    }
};

QTEST_MAIN(TestUiHelpers)
#include "tst_uihelpers.moc"
