/*
 * Tests how the two display colours are stored in colors.ini and how the colours dialog uses that
 * file. Each test sets the canopy and background colours in the shared record from
 * GetColorClass(), then calls WriteColorsStream or ReadColorsStream, or drives a ColorDialog with
 * mouse clicks, and checks the file's bytes, the record or the dialog's widgets. init must run
 * before each test: it points the application directory at the temporary folder and starts every
 * test from a missing file and two invalid colours. The scripted user answers each colour picker
 * through onColor and collects each message shown in texts.
 */
#include <QTest>
#include <QByteArray>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cerrno>

#include "core/filesave.h"
#include "widgets/colorclass.h"
#include "shell/colordialog.h"
#include "tests/common/scripteduser.h"
#include "core/parastruct.h"
#include "tests/shell/shellfixture.h"
#include "ui_colordialog.h"

class TestColors : public QObject
{
    Q_OBJECT
    ScriptedUser user;
private slots:
    void init()
    {
        QVERIFY(dir.isValid());
        // The colours file follows appDir, so every write and read in these tests lands in the
        // temporary folder unless appDir is cleared.
        GetGlobClass()->appDir = dir.path();
        // The temporary folder lives as long as the test object, so a file written by one test
        // would otherwise still be there for the next.
        QFile::remove(path());
        // A default QColor is invalid, so each test starts with no colour chosen.
        GetColorClass()->canopyColor = QColor();
        GetColorClass()->backgroundColor = QColor();
        // Without a handler a test that opens no picker cannot be answered by one left over from
        // an earlier test.
        user.onColor = nullptr;
    }

    void fileBytesOfAKnownPair()
    {
        GetColorClass()->canopyColor = QColor(255, 0, 128);
        GetColorClass()->backgroundColor = QColor(1, 2, 3);
        WriteColorsStream();
        // Each colour takes 11 bytes, one group of 1 byte followed by five groups of 2 bytes, so
        // the pair makes 22 bytes.
        const QByteArray expected = QByteArray::fromHex(
            "01" "ffff" "ffff" "0000" "8080" "0000"
            "01" "ffff" "0101" "0202" "0303" "0000");
        QCOMPARE(fileBytes(path()), expected);
    }

    void invalidColourBytes()
    {
        WriteColorsStream();
        // Two invalid colours are still written in full, 11 bytes each.
        QCOMPARE(fileBytes(path()), QByteArray::fromHex("00ffff0000000000000000" "00ffff0000000000000000"));
    }

    void readBack()
    {
        GetColorClass()->canopyColor = QColor(10, 20, 30);
        GetColorClass()->backgroundColor = QColor(200, 210, 220);
        WriteColorsStream();
        GetColorClass()->canopyColor = Qt::red;
        GetColorClass()->backgroundColor = Qt::red;
        // Setting both colours to red first shows that the read replaced them and did not just
        // leave them as they were.
        ReadColorsStream();
        QCOMPARE(GetColorClass()->canopyColor, QColor(10, 20, 30));
        QCOMPARE(GetColorClass()->backgroundColor, QColor(200, 210, 220));
    }

    // Before the main window has noted its directories the colours still
    // come from the application directory.
    void applicationDirectoryBeforeTheWindowKnowsIt()
    {
        const QString own = QCoreApplication::applicationDirPath() + "/colors.ini";
        // With appDir empty the file goes beside the executable, so the test removes it there
        // itself.
        GetGlobClass()->appDir.clear();
        GetColorClass()->canopyColor = QColor(10, 20, 30);
        WriteColorsStream();
        QVERIFY(QFile::exists(own));
        GetColorClass()->canopyColor = Qt::red;
        ReadColorsStream();
        QFile::remove(own);
        QCOMPARE(GetColorClass()->canopyColor, QColor(10, 20, 30));
    }

    void shortFileGivesInvalidBackground()
    {
        GetColorClass()->canopyColor = QColor(10, 20, 30);
        GetColorClass()->backgroundColor = QColor(200, 210, 220);
        WriteColorsStream();
        QFile f(path());
        // Cutting the file to 11 bytes keeps only the first colour's record: the canopy is read
        // back and the background becomes invalid.
        QVERIFY(f.resize(11));
        ReadColorsStream();
        QCOMPARE(GetColorClass()->canopyColor, QColor(10, 20, 30));
        QVERIFY(!GetColorClass()->backgroundColor.isValid());
    }

    // Damaged files: nothing of them reaches the record, both colours become
    // invalid (the views then use their defaults), and no colour with a spec
    // Qt does not define is ever made (the sanitizers would stop the test).
    void damagedFileInvalidatesBoth_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray shipped = QByteArray::fromHex("01" "ffff" "ffff" "9696" "3232" "0000"
                                                       "01" "ffff" "1414" "1e1e" "3c3c" "0000");
        QByteArray spec9 = shipped;
        // Byte 0 is the spec of the canopy's record.
        spec9[0] = 0x09;
        QByteArray backgroundSpec6 = shipped;
        // Byte 11 starts the second 11-byte record, the background's, so this changes its spec.
        backgroundSpec6[11] = 0x06;
        QTest::newRow("canopy spec 9") << spec9;
        QTest::newRow("background spec 6") << backgroundSpec6;
        // Cuts at 15 and 21 bytes end inside the second record, and a cut at 5 bytes ends inside
        // the first. In each case both colours are expected to be dropped, not only the cut one.
        QTest::newRow("cut to 15 bytes") << shipped.left(15);
        QTest::newRow("cut to 21 bytes") << shipped.left(21);
        QTest::newRow("cut to 5 bytes") << shipped.left(5);
        QTest::newRow("22 bytes of 0xff") << QByteArray(22, '\xff');
        // 23 bytes, one more than two records, is also rejected as a whole.
        QTest::newRow("one byte too many") << shipped + '\0';
        QTest::newRow("empty") << QByteArray();
    }
    void damagedFileInvalidatesBoth()
    {
        QFETCH(QByteArray, bytes);
        QFile f(path());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        // Valid colours before the read show that a damaged file clears them rather than keeping
        // them.
        GetColorClass()->canopyColor = Qt::green;
        GetColorClass()->backgroundColor = Qt::blue;
        ReadColorsStream();
        QVERIFY(!GetColorClass()->canopyColor.isValid());
        QVERIFY(!GetColorClass()->backgroundColor.isValid());
    }

    // Every spec Qt defines is taken as stored.
    void otherSpecsAreKept()
    {
        GetColorClass()->canopyColor = QColor::fromHsv(120, 200, 100);
        GetColorClass()->backgroundColor = QColor::fromCmyk(10, 20, 30, 40);
        WriteColorsStream();
        GetColorClass()->canopyColor = Qt::red;
        ReadColorsStream();
        QCOMPARE(GetColorClass()->canopyColor, QColor::fromHsv(120, 200, 100));
        QCOMPARE(GetColorClass()->backgroundColor, QColor::fromCmyk(10, 20, 30, 40));
    }

    void missingFileKeepsColours()
    {
        GetColorClass()->canopyColor = Qt::green;
        // No file at all leaves the colours as they were. This is unlike a damaged or unreadable
        // file, which invalidates both.
        ReadColorsStream();
        QCOMPARE(GetColorClass()->canopyColor, QColor(Qt::green));
    }

    void unreadableFileInvalidatesBoth()
    {
        // The folder sits at the file's own path and is removed again after the read, before the
        // checks, so a failed check cannot leave it behind.
        QVERIFY(QDir().mkpath(path()));   // a folder in place of the file cannot be read as one
        GetColorClass()->canopyColor = Qt::green;
        GetColorClass()->backgroundColor = Qt::blue;
        ReadColorsStream();
        QDir().rmdir(path());
        QVERIFY(!GetColorClass()->canopyColor.isValid());
        QVERIFY(!GetColorClass()->backgroundColor.isValid());
    }

    void dialogOkWritesCancelKeepsSaved()
    {
        ColorDialog dialog;
        QString askedTitle;
        user.onColor = [&](const QColor&, const QString& title) {
            askedTitle = title;
            return QColor(12, 34, 56);
        };
        dialog.show();
        // A click on the canopy swatch asks the picker with its title and puts the answer into the
        // shared record at once, before OK.
        QTest::mouseClick(dialog.form()->canopy_widget, Qt::LeftButton);
        QCOMPARE(askedTitle, QString("set canopy color"));
        QCOMPARE(GetColorClass()->canopyColor, QColor(12, 34, 56));
        QTest::mouseClick(dialog.form()->okButton, Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        // OK writes the file: 22 bytes, two 11-byte records.
        QCOMPARE(QFileInfo(path()).size(), qint64(22));

        // Pick another colour, cancel: the dialog opens again with the saved one.
        user.onColor = [](const QColor&, const QString&) { return QColor(99, 99, 99); };
        dialog.show();
        QTest::mouseClick(dialog.form()->canopy_widget, Qt::LeftButton);
        QCOMPARE(GetColorClass()->canopyColor, QColor(99, 99, 99));
        // pushButton is Cancel, as dialogForm checks. It drops the unsaved 99,99,99, and the
        // dialog shown again shows the colour last written.
        QTest::mouseClick(dialog.form()->pushButton, Qt::LeftButton);
        dialog.show();
        QCOMPARE(dialog.form()->canopy_widget->color(), QColor(12, 34, 56));
        dialog.hide();
    }

    // A colour file that cannot be saved is told, in the system's words;
    // the file there stays as it was, no file is left beside it, and the
    // colours chosen stay in use.
    void failedSaveIsTold_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("step");
        QTest::newRow("read-only folder") << EACCES << int(FileSaveStep::Write);
        QTest::newRow("full disk") << ENOSPC << int(FileSaveStep::Write);
        QTest::newRow("replace fails") << EIO << int(FileSaveStep::Replace);
    }
    void failedSaveIsTold()
    {
        QFETCH(int, code);
        QFETCH(int, step);
        GetColorClass()->canopyColor = QColor(1, 2, 3);
        // A first file is written so the failed save has one to leave as it was.
        QVERIFY(WriteColorsStream().ok());
        const QByteArray before = fileBytes(path());
        ColorDialog dialog;
        user.onColor = [](const QColor&, const QString&) { return QColor(12, 34, 56); };
        dialog.show();
        QTest::mouseClick(dialog.form()->canopy_widget, Qt::LeftButton);
        user.texts.clear();
        // The fault hook makes only the chosen step fail, with the given errno, and lets every
        // other step pass with 0. It is cleared right after OK so later saves are not hit by it.
        Set_File_Save_Fault([&](FileSaveStep s, const QString&) { return int(s) == step ? code : 0; });
        QTest::mouseClick(dialog.form()->okButton, Qt::LeftButton);
        Set_File_Save_Fault(nullptr);

        // Exactly one message is shown, made of the file name and path, the reason and advice for
        // the errno, and the closing sentence.
        QCOMPARE(user.texts.size(), 1);
        const QString text = user.texts.first();
        QVERIFY2(text.startsWith("The display colours could not be saved: colors.ini could not be written.\n" + path()),
                 qPrintable(text));
        QVERIFY2(text.contains(File_Error_Reason(code) + ". " + File_Error_Advice(code)), qPrintable(text));
        QVERIFY2(text.endsWith("The views show the colours chosen until the program ends."), qPrintable(text));
        QCOMPARE(fileBytes(path()), before);
        // Listing hidden files and folders too shows that nothing but colors.ini is left in the
        // folder after the failure.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList{"colors.ini"});
        // The colour picked stays in use even though it was not saved.
        QCOMPARE(GetColorClass()->canopyColor, QColor(12, 34, 56));
    }

    void cancelledPickerKeepsTheColour()
    {
        GetColorClass()->backgroundColor = QColor(1, 100, 200);
        WriteColorsStream();
        ColorDialog dialog;
        dialog.show();
        // An invalid colour is what a cancelled picker returns. Both the swatch and the record
        // keep the colour they had.
        user.onColor = [](const QColor&, const QString&) { return QColor(); };
        QTest::mouseClick(dialog.form()->background_widget, Qt::LeftButton);
        QCOMPARE(dialog.form()->background_widget->color(), QColor(1, 100, 200));
        QCOMPARE(GetColorClass()->backgroundColor, QColor(1, 100, 200));
        dialog.hide();
    }

    void dialogForm()
    {
        ColorDialog dialog;
        QCOMPARE(dialog.windowTitle(), QString("COLORS"));
        QCOMPARE(dialog.maximumSize(), QSize(452, 181));
        QCOMPARE(dialog.windowModality(), Qt::ApplicationModal);
        // The canopy label ends in 37 spaces, which the test requires as part of the text.
        QCOMPARE(dialog.form()->label->text(), QString("Canopy") + QString(37, ' '));
        QCOMPARE(dialog.form()->label_2->text(), QString("Background"));
        QCOMPARE(dialog.form()->canopy_widget->minimumSize(), QSize(72, 92));
        QCOMPARE(dialog.form()->background_widget->maximumSize(), QSize(72, 92));
        QCOMPARE(dialog.form()->okButton->text(), QString("Ok"));
        QCOMPARE(dialog.form()->pushButton->text(), QString("Cancel"));
    }

private:
    // Each test uses the same file name in the one temporary folder.
    QString path() const { return dir.path() + "/colors.ini"; }
    QTemporaryDir dir;
};

// Creates the application that QTest needs and runs every private slot in order, with init before
// each one.
QTEST_MAIN(TestColors)
#include "tst_colors.moc"
