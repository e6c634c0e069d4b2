/*
 * Tests the binary design-line file: a 32-bit count followed by one fixed-size Spline record per
 * line, written with QDataStream, read back, checked for consistency, and loaded when a project
 * opens. The helpers build a Spline with every field filled, stream a list to bytes and parse it
 * back. That lets the tests probe the layout, a wrong count or a cut file without touching the
 * disk. The file tests go through GetGlobClass()->dsgPath, which init points at a fresh path
 * before each test function. Opening is observed through ScriptedUser, which collects the texts
 * shown to the user.
 */
#include <QTest>
#include <QByteArray>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "tests/common/scripteduser.h"
#include "core/parastruct.h"
#include "graphics/pattspline.h"
#include "core/notify.h"

namespace {

// Fills every field, including knot and point slots beyond the counts, so a round trip shows the
// whole arrays are stored. The counts follow a fixed rule: from 4 points on there are points + 2
// B-spline points and 4 more knots than that, so 5 points give 7 and 11. Below 4 points the
// B-spline count equals the point count and there are no knots.
Spline makeLine(int points, int side, double seed)
{
    Spline s;
    s.pointCount = points;
    s.bsplineCount = points >= 4 ? points + 2 : points;
    s.knotCount = points >= 4 ? s.bsplineCount + 4 : 0;
    s.degree = 3;
    s.order = 4;
    // Differs per seed: seed 2.0 gives 15, seed -2.0 gives -13.
    s.reserved = int(seed * 7) + 1;
    s.side = side;
    for (int k = 0; k < kSplineKnots; ++k)
        s.knots[k] = seed + k * 0.125;
    for (int i = 0; i < kSplinePoints; ++i) {   // unused slots too: all are stored
        s.points[i] = QPointF(seed + i, -seed * i);
        s.bsplinePoints[i] = QPointF(seed * 0.5 + i, seed + 2 * i);
    }
    // Non-empty derived curves, so the round trip can show they are not written.
    s.curve << QPointF(1, 2) << QPointF(3, 4);
    s.uvCurve << QPoint(5, 6);
    return s;
}

// Uses QDataStream's default settings: integers are big-endian and 4 bytes, doubles 8 bytes, which
// is what the layout offsets below assume.
QByteArray streamed(const QList<Spline>& list)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << list;
    return bytes;
}

// Reads through the stream operator that takes a list pointer, with no file involved.
QList<Spline> parsed(const QByteArray& bytes)
{
    QList<Spline> list;
    QDataStream in(bytes);
    in >> &list;
    return list;
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The big-endian 4-byte encoding of v, used to compare or overwrite integer fields byte for byte.
QByteArray int32(qint32 v)
{
    QByteArray b;
    QDataStream(&b, QIODevice::WriteOnly) << v;
    return b;
}

} // namespace

class TestPattSpline : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test function; the temporary folder is shared, so the default path is
    // restored after a test changed it and any file left there is removed.
    void init()
    {
        QVERIFY(dir.isValid());
        GetGlobClass()->dsgPath = dir.filePath("wing.dsg");
        QFile::remove(GetGlobClass()->dsgPath);
    }

    void recordLayout()
    {
        const Spline s = makeLine(5, 1, 2.0);
        const QByteArray b = streamed({s});
        // One 4-byte count plus one 1468-byte record.
        QCOMPARE(b.size(), 4 + 1468);
        QCOMPARE(b.left(4), int32(1));
        // reserved and side come first, then the counts.
        QCOMPARE(b.mid(4, 4), int32(s.reserved));
        // Then side 1, and pointCount 5, bsplineCount 7 and knotCount 11 as makeLine derives them
        // for 5 points.
        QCOMPARE(b.mid(8, 4), int32(1));
        QCOMPARE(b.mid(12, 4), int32(5));
        QCOMPARE(b.mid(16, 4), int32(7));
        QCOMPARE(b.mid(20, 4), int32(11));
        // Knot 1 at 28 + 8; control point 1 and B-spline point 1 interleaved from 508.
        QDataStream in(b.mid(4 + 36, 8));
        // The knots fill record offsets 28 to 508, 480 bytes or 60 doubles.
        double knot1 = 0;
        in >> knot1;
        QCOMPARE(knot1, s.knots[1]);
        // The 960 bytes from 508 to 1468 are 30 pairs of 16-byte points.
        QDataStream pts(b.mid(4 + 508 + 32, 32));
        QPointF p, q;
        pts >> p >> q;
        QCOMPARE(p, s.points[1]);
        QCOMPARE(q, s.bsplinePoints[1]);
    }

    void roundTripThroughFile()
    {
        const QList<Spline> lines = {makeLine(2, 0, 1.0), makeLine(7, 1, 3.5), makeLine(3, 0, -2.0)};
        QVERIFY(WriteSplineStream(lines));
        // Every record takes 1468 bytes whatever its point count, since unused slots are written
        // too.
        QCOMPARE(QFileInfo(GetGlobClass()->dsgPath).size(), qint64(4 + 3 * 1468));
        const QList<Spline> back = ReadSplineStream();
        QCOMPARE(back.size(), 3);
        for (int n = 0; n < 3; ++n) {
            const Spline& a = lines[n];
            const Spline& b = back[n];
            QCOMPARE(b.reserved, a.reserved);
            QCOMPARE(b.side, a.side);
            QCOMPARE(b.pointCount, a.pointCount);
            QCOMPARE(b.bsplineCount, a.bsplineCount);
            QCOMPARE(b.knotCount, a.knotCount);
            QCOMPARE(b.degree, a.degree);
            QCOMPARE(b.order, a.order);
            for (int k = 0; k < kSplineKnots; ++k)
                QCOMPARE(b.knots[k], a.knots[k]);
            for (int i = 0; i < kSplinePoints; ++i) {
                QCOMPARE(b.points[i], a.points[i]);
                QCOMPARE(b.bsplinePoints[i], a.bsplinePoints[i]);
            }
            QVERIFY(b.curve.isEmpty());     // derived curves are not stored
            QVERIFY(b.uvCurve.isEmpty());
        }
    }

    void emptyList()
    {
        QVERIFY(WriteSplineStream({}));
        // For an empty list only the count is written; reading it back gives no lines, and an
        // empty list passes the consistency check.
        QCOMPARE(QFileInfo(GetGlobClass()->dsgPath).size(), qint64(4));
        const QList<Spline> back = ReadSplineStream();
        QVERIFY(back.isEmpty());
        QVERIFY(Test_SplineList(&back));
    }

    // The header count is wrong in every row; the reader must return exactly the records present,
    // whether the count is smaller, larger or negative, even 2000000000 with no record at all.
    void storedCountIsNotTrusted_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("records");
        QTest::newRow("count 3, five records") << 3 << 5;
        QTest::newRow("count 5, two records") << 5 << 2;
        QTest::newRow("count -1, one record") << -1 << 1;
        QTest::newRow("huge count, no record") << 2000000000 << 0;
    }
    void storedCountIsNotTrusted()
    {
        QFETCH(int, stored);
        QFETCH(int, records);
        QList<Spline> list;
        for (int i = 0; i < records; ++i)
            list << makeLine(4, i % 2, i);
        QByteArray b = streamed(list);
        // Overwrites only the 4-byte count and leaves the records intact.
        b.replace(0, 4, int32(stored));
        QCOMPARE(parsed(b).size(), records);
    }

    void truncatedRecordIsDropped()
    {
        // Dropping the last 100 bytes cuts inside the second 1468-byte record, so only the first,
        // with 4 points, survives.
        const QByteArray b = streamed({makeLine(4, 0, 1), makeLine(5, 1, 2)});
        const QList<Spline> back = parsed(b.left(b.size() - 100));
        QCOMPARE(back.size(), 1);
        QCOMPARE(back[0].pointCount, 4);
    }

    void noPathOrNoFile()
    {
        QVERIFY(ReadSplineStream().isEmpty());          // no file yet
        // With no path, writing reports failure and reading gives an empty list.
        GetGlobClass()->dsgPath.clear();
        QVERIFY(!WriteSplineStream({makeLine(3, 0, 1)}));
        QVERIFY(ReadSplineStream().isEmpty());
    }

    void unwritableFileKeepsOldContent()
    {
        const QString sub = dir.filePath("locked");
        QVERIFY(QDir().mkpath(sub));
        GetGlobClass()->dsgPath = sub + "/a.dsg";
        QVERIFY(WriteSplineStream({makeLine(3, 0, 1)}));
        const QByteArray before = streamed({makeLine(3, 0, 1)});
        // Takes away write permission on the folder so the next write cannot replace the file.
        QFile::setPermissions(sub, QFile::ReadOwner | QFile::ExeOwner);
        const bool written = WriteSplineStream({});
        // Restored before any check or skip, so the temporary folder can still be removed if a
        // comparison fails.
        QFile::setPermissions(sub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (written)
            QSKIP("the folder stays writable (running as root)");
        QFile f(GetGlobClass()->dsgPath);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The failed write left the one-line file exactly as it was first written.
        QCOMPARE(f.readAll(), before);
    }

    void consistencyCheck_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("bspline");
        QTest::addColumn<int>("knots");
        QTest::addColumn<int>("side");
        QTest::addColumn<bool>("ok");
        // The rows probe the limits: up to 28 control points but not 0 or 29; up to 30 B-spline
        // points but not 0 or 31; no knot count of -1 or 61; and only sides 0 and 1.
        QTest::newRow("two points, top") << 2 << 2 << 0 << 0 << true;
        QTest::newRow("27 points, bottom") << 27 << 29 << 33 << 1 << true;
        QTest::newRow("side 2") << 5 << 7 << 11 << 2 << false;
        QTest::newRow("side -1") << 5 << 7 << 11 << -1 << false;
        QTest::newRow("no points") << 0 << 2 << 0 << 0 << false;
        QTest::newRow("30 points") << 30 << 29 << 0 << 0 << false;
        // 28 control points carry 30 B-spline points, all the record holds:
        // a line the editor can make loads again.
        QTest::newRow("28 points, 30 B-spline points") << 28 << 30 << 34 << 0 << true;
        QTest::newRow("29 points") << 29 << 29 << 33 << 0 << false;
        QTest::newRow("31 B-spline points") << 5 << 31 << 11 << 0 << false;
        QTest::newRow("no B-spline points") << 3 << 0 << 0 << 0 << false;
        QTest::newRow("knot count beyond the table") << 5 << 7 << 61 << 0 << false;
        QTest::newRow("negative knot count") << 5 << 7 << -1 << 0 << false;
    }
    void consistencyCheck()
    {
        QFETCH(int, points);
        QFETCH(int, bspline);
        QFETCH(int, knots);
        QFETCH(int, side);
        QFETCH(bool, ok);
        // A valid 4-point line whose counts and side are overwritten with the row's values; its
        // knots and points stay as makeLine filled them.
        Spline bad = makeLine(4, 0, 1);
        bad.pointCount = points;
        bad.bsplineCount = bspline;
        bad.knotCount = knots;
        bad.side = side;
        // One bad line makes the whole list fail.
        const QList<Spline> list = {makeLine(3, 1, 0), bad};
        QCOMPARE(Test_SplineList(&list), ok);
    }

    // Opening a project: what cannot be loaded is dropped, the user is told
    // once how many lines and why, and the file on disk is left alone.
    void openingDropsAndTells_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("loaded");
        QTest::addColumn<QString>("told");   // empty: nothing to tell
        // Two records: 4 + 2 × 1468 = 2940 bytes.
        const QByteArray two = streamed({makeLine(4, 0, 1), makeLine(5, 1, 2)});
        QByteArray fiveAnnounced = two;
        fiveAnnounced.replace(0, 4, int32(5));
        QByteArray oneAnnounced = streamed({makeLine(4, 0, 1), makeLine(5, 1, 2), makeLine(6, 1, 3)});
        oneAnnounced.replace(0, 4, int32(1));
        Spline bad = makeLine(3, 0, 4);
        bad.side = 2;
        const QByteArray withBad = streamed({makeLine(4, 0, 1), bad, makeLine(5, 1, 2)});

        // 2000 bytes hold the count and the first record and end 528 bytes into the second.
        QTest::newRow("two lines cut to 2000 bytes")
            << two.left(2000) << 1 << "The file ends inside design line 2, which was left out.";
        QTest::newRow("five announced, two held")
            << fiveAnnounced << 2
            << "The file ends after design line 2, though its header announces more lines: the file was cut short "
               "or its header is damaged.";
        // A damaged header gives any count: it is not quoted as one of lines.
        QByteArray damagedCount = two;
        // A count no file holds; the check at the end makes sure this number never appears in the
        // message.
        damagedCount.replace(0, 4, int32(973299546));
        QTest::newRow("a damaged count")
            << damagedCount << 2
            << "The file ends after design line 2, though its header announces more lines: the file was cut short "
               "or its header is damaged.";
        // The header announces one line while three are held and the last lacks its final byte, so
        // two load and only the cut is reported.
        QTest::newRow("one announced, cut inside the third")
            << oneAnnounced.left(oneAnnounced.size() - 1) << 2
            << "The file ends inside design line 3, which was left out.";
        // Only the offending line goes; the others load.
        QTest::newRow("an inconsistent line")
            << withBad << 2
            << "Design line 2 is inconsistent and was left out: its surface side is 2, neither top (0) nor "
               "bottom (1).";
        QTest::newRow("an inconsistent line, and cut")
            << withBad.left(withBad.size() - 8) << 1
            << "The file ends inside design line 3, which was left out.\nDesign line 2 is inconsistent and was "
               "left out: its surface side is 2, neither top (0) nor bottom (1).";
        Spline tooMany = makeLine(28, 1, 5);
        tooMany.pointCount = 29;
        const QByteArray withLong = streamed({makeLine(28, 0, 1), tooMany, makeLine(3, 1, 2), bad});
        QTest::newRow("28 points load, 29 do not")
            << withLong << 2
            << "Design line 2 is inconsistent and was left out: it has 29 control points where 1 to 28 fit.\n"
               "Design line 4 is inconsistent and was left out: its surface side is 2, neither top (0) nor "
               "bottom (1).";
        QTest::newRow("sound file") << two << 2 << "";
        QTest::newRow("empty list") << streamed({}) << 0 << "";
        // Three bytes cannot hold the count, so nothing loads and nothing is said.
        QTest::newRow("count only, cut") << int32(1).left(3) << 0 << "";
    }
    void openingDropsAndTells()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, loaded);
        QFETCH(QString, told);
        const QString path = GetGlobClass()->dsgPath;
        // A backup left by an earlier row would hide whether this opening made one.
        QFile::remove(path + ".bak");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        // Collects the texts shown while it lives; notes refers to them, so it sees what the
        // opening adds.
        ScriptedUser user;
        const QStringList& notes = user.texts;
        const QList<Spline> lines = Open_Design_Lines();

        QCOMPARE(lines.size(), loaded);
        // Opening must leave the damaged file's bytes unchanged.
        QCOMPARE(fileBytes(path), bytes);
        if (told.isEmpty()) {
            QVERIFY(notes.isEmpty());
            QVERIFY(!QFile::exists(path + ".bak"));
            return;
        }
        // One message under a title, naming the file, what was found and
        // what the project holds now; no number read from the file is quoted.
        QCOMPARE(notes.size(), 1);
        QCOMPARE(user.asked.last().title, QString("Open"));
        // The wording differs for one line: 1 gives "the 1 design line", 2 gives "the 2 design
        // lines".
        const QString opened = loaded == 1 ? QString("The project is open with the 1 design line that could be read.")
                                           : QString("The project is open with the %1 design lines that could be "
                                                     "read.").arg(loaded);
        QCOMPARE(notes[0], "The design-line file of this project is damaged:\n" + path + "\n\n" + told + "\n\n"
                               + opened + " The file stays as it is until the project is saved; a copy of it is "
                               "kept as\n" + path + ".bak");
        QVERIFY(!notes[0].contains("973299546"));
        // The backup is a byte-for-byte copy of the damaged file.
        QCOMPARE(fileBytes(path + ".bak"), bytes);
    }

    void openingWithoutFileTellsNothing()
    {
        ScriptedUser user;
        // A missing file is not treated as damage: no lines are loaded and no message is shown.
        QVERIFY(Open_Design_Lines().isEmpty());
        QVERIFY(user.texts.isEmpty());
    }

private:
    // One test object runs every test function, so this folder is shared by all of them.
    QTemporaryDir dir;
};

// Builds main without an application object.
QTEST_APPLESS_MAIN(TestPattSpline)
#include "tst_pattspline.moc"
