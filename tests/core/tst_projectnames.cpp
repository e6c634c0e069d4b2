// Which names a project may be written under: a name is refused where the
// files its save writes, as the save really writes them, would leave another
// project reading files that are not its own, and each such project is named
// once, the one open now as such. Every case is checked against the disk
// itself: the save is carried out after the question, and what each project
// then reads is compared with what it read before.

#include <QTest>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include "core/filesave.h"
#include "core/openfile.h"

namespace {

const QStringList kEndings = {".prg", ".dsg", ".cnp"};

void put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(f.write(bytes), bytes.size());
}

// What a read of the file gives, through every link: "<none>" where no file
// is.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

bool isThere(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

} // namespace

class TestProjectNames : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    QString at(const QString& relative) const { return dir->filePath(relative); }

    // A project of the user's own: its three files, each with content of
    // its own.
    void project(const QString& stem)
    {
        for (const QString& ending : kEndings)
            put(at(stem + ending), (QFileInfo(stem).fileName() + ending).toUtf8());
    }
    void symlink(const QString& target, const QString& name)
    {
        QVERIFY2(QFile::link(at(target), at(name)), qPrintable(name));
    }
    void hardLink(const QString& target, const QString& name)
    {
        QCOMPARE(::link(QFile::encodeName(at(target)).constData(), QFile::encodeName(at(name)).constData()), 0);
    }

    void makeLayout(const QString& layout)
    {
        QVERIFY(QDir(dir->path()).mkpath("real"));
        project("real/d3");
        if (layout == "hard link") {
            hardLink("real/d3.prg", "real/h.prg"); // ln d3.prg h.prg
        } else if (layout == "hard-linked copy") {
            for (const QString& ending : kEndings)
                hardLink("real/d3" + ending, "real/k" + ending);
        } else if (layout == "linked project file") {
            // a.prg leads to d3.prg, with design lines and pieces of its own
            symlink("real/d3.prg", "real/a.prg");
            put(at("real/a.dsg"), "a.dsg");
            put(at("real/a.cnp"), "a.cnp");
        } else if (layout == "link alone") {
            symlink("real/d3.prg", "real/alias.prg");
        } else if (layout == "all three linked") {
            for (const QString& ending : kEndings)
                symlink("real/d3" + ending, "real/via" + ending);
        } else if (layout == "folder link") {
            symlink("real", "lnk");
        } else if (layout == "lines beside the link lead nowhere") {
            symlink("real/d3.prg", "real/g.prg");
            symlink("real/gone.dsg", "real/g.dsg");
        } else {
            QFAIL(qPrintable("no layout " + layout));
        }
    }

    // Every project file of the layout, by the path the test names it.
    QStringList projectFiles() const
    {
        QStringList found;
        for (const QString& folder : {QString("real"), QString("lnk")})
            for (const QString& f : QDir(at(folder)).entryList({"*.prg"}, QDir::Files | QDir::System, QDir::Name))
                found << folder + "/" + f;
        return found;
    }

    // What Open of the project reads: its project file, design lines and
    // coloured pieces.
    QList<QByteArray> reads(const QString& prg) const
    {
        QList<QByteArray> read;
        for (const QString& file : Project_Written_Files(at(prg)))
            read << readBytes(file);
        return read;
    }
    // The files Open of the project reads, as the disk resolves them: two
    // paths that read these are one project.
    QStringList resolved(const QString& prg) const
    {
        QStringList files;
        for (const QString& file : Project_Written_Files(at(prg))) {
            const QFileInfo info(file);
            const QString canonical = info.canonicalFilePath();
            files << (canonical.isEmpty() ? QFileInfo(info.absolutePath()).canonicalFilePath() + "/" + info.fileName()
                                          : canonical);
        }
        return files;
    }
    // A link to a project file with neither design lines nor coloured pieces
    // beside it: only a way to the project it leads to.
    bool wayToAnother(const QString& prg) const
    {
        const QStringList files = Project_Written_Files(at(prg));
        return QFileInfo(files[0]).isSymLink() && !isThere(files[1]) && !isThere(files[2]);
    }

private slots:
    void init() { dir = std::make_unique<QTemporaryDir>(); }

    // Each layout of projects reached through links, each name given, and
    // the project open (or none): the projects the refusal names, each
    // once ("open now" for the project open now), or none.
    void refusedWhereTheSaveLeavesAProjectMixed_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("open");        // the project open, or empty
        QTest::addColumn<QStringList>("named");   // the projects the refusal names
        const QStringList none;
        const QStringList d3 = {"real/d3.prg"};
        const QStringList openNow = {"open now"};
        // ln d3.prg h.prg: a save renames onto the name it writes, so the
        // other name keeps its bytes, and nothing of d3 is written.
        QTest::newRow("hard link, its own name") << "hard link" << "real/h.prg" << "" << none;
        QTest::newRow("hard link, d3") << "hard link" << "real/d3" << "" << none;
        QTest::newRow("hard link, d3 open, h") << "hard link" << "real/h" << "real/d3.prg" << none;
        QTest::newRow("hard link, d3.PRG") << "hard link" << "real/d3.PRG" << "" << d3;
        // h.prg has no design lines: "h.PRG" would give it d3's copy some.
        QTest::newRow("hard link, h.PRG") << "hard link" << "real/h.PRG" << "" << QStringList{"real/h.prg"};
        QTest::newRow("hard-linked copy, d3.PRG: d3 once") << "hard-linked copy" << "real/d3.PRG" << "" << d3;
        QTest::newRow("hard-linked copy, k") << "hard-linked copy" << "real/k" << "" << none;
        // a.prg leads to d3.prg and has lines and pieces of its own: a
        // project like any other.
        QTest::newRow("linked project file, a.PRG") << "linked project file" << "real/a.PRG" << ""
                                                    << QStringList{"real/a.prg"};
        QTest::newRow("linked project file, a.PRG, a open") << "linked project file" << "real/a.PRG"
                                                            << "real/a.prg" << openNow;
        QTest::newRow("linked project file, a: d3's file") << "linked project file" << "real/a" << "" << d3;
        QTest::newRow("linked project file, d3: a's file") << "linked project file" << "real/d3" << ""
                                                           << QStringList{"real/a.prg"};
        QTest::newRow("linked project file, d3, a open") << "linked project file" << "real/d3" << "real/a.prg"
                                                         << openNow;
        QTest::newRow("linked project file, d3.PRG") << "linked project file" << "real/d3.PRG" << "" << d3;
        // A link alone is a way to d3, no project of its own.
        QTest::newRow("link alone, d3") << "link alone" << "real/d3" << "" << none;
        QTest::newRow("link alone, alias: d3's file") << "link alone" << "real/alias" << "" << d3;
        QTest::newRow("link alone, alias.PRG: lines beside the link")
            << "link alone" << "real/alias.PRG" << "" << QStringList{"real/alias.prg"};
        // via.* lead to d3.*: one project by two paths.
        QTest::newRow("all three linked, via") << "all three linked" << "real/via" << "" << none;
        QTest::newRow("all three linked, d3, via open") << "all three linked" << "real/d3" << "real/via.prg" << none;
        QTest::newRow("all three linked, via.PRG: once") << "all three linked" << "real/via.PRG" << "" << d3;
        QTest::newRow("all three linked, d3.PRG, d3 open: once") << "all three linked" << "real/d3.PRG"
                                                                 << "real/d3.prg" << openNow;
        // The folder reached by a link and by its own path.
        QTest::newRow("folder link, d3") << "folder link" << "lnk/d3" << "" << none;
        QTest::newRow("folder link, d3.PRG: once") << "folder link" << "lnk/d3.PRG" << ""
                                                   << QStringList{"lnk/d3.prg"};
        QTest::newRow("folder link, d3.PRG, d3 open by the other path")
            << "folder link" << "lnk/d3.PRG" << "real/d3.prg" << openNow;
        QTest::newRow("folder link, d3.PRG by its own path, open through the link")
            << "folder link" << "real/d3.PRG" << "lnk/d3.prg" << openNow;
        // g.dsg leads nowhere: a save of "g" replaces the link itself, which
        // g.prg, a way to d3.prg, reads as its design lines.
        QTest::newRow("lines lead nowhere, g: d3's file") << "lines beside the link lead nowhere" << "real/g" << ""
                                                          << d3;
        QTest::newRow("lines lead nowhere, gone: g's lines")
            << "lines beside the link lead nowhere" << "real/gone" << "" << QStringList{"real/g.prg"};
    }
    void refusedWhereTheSaveLeavesAProjectMixed()
    {
        QFETCH(QString, layout);
        QFETCH(QString, name);
        QFETCH(QString, open);
        QFETCH(QStringList, named);
        makeLayout(layout);
        const QString prg = at(name + (name.endsWith(".prg", Qt::CaseInsensitive) ? "" : ".prg"));
        const ProjectNameRefusal refusal = Project_Name_Refusal(prg, open.isEmpty() ? QString() : at(open));

        // The projects named, each once.
        QStringList owners;
        const int from = refusal.text.indexOf(":\n") + 2;
        const int to = refusal.text.indexOf("\n\n", from);
        for (const QString& line : refusal.text.mid(from, to - from).split('\n', Qt::SkipEmptyParts)) {
            const QString owner = line.mid(line.lastIndexOf(" of the project ") + 16);
            if (!owners.contains(owner))
                owners << owner;
        }
        QStringList expected;
        for (const QString& n : named)
            expected << (n == "open now" ? n : QDir::toNativeSeparators(at(n)));
        QCOMPARE(owners, expected);
        if (named.isEmpty()) {
            QVERIFY(refusal.title.isEmpty());
            QVERIFY(refusal.text.isEmpty());
        } else {
            QCOMPARE(refusal.title, QString(named == QStringList{"open now"} ? "Files of the project open now"
                                                                             : "Files of another project"));
            QVERIFY2(refusal.text.endsWith("Choose another name. Nothing was written."), qPrintable(refusal.text));
        }

        // The disk's own answer: the save carried out, each project left
        // reading files that are not its own (some replaced, not all three
        // by those of the name) is one the refusal names; a way to another
        // project counts only by its own design lines and pieces.
        const QStringList projects = projectFiles();
        QMap<QString, QList<QByteArray>> before;
        QMap<QString, bool> way;
        for (const QString& p : projects) {
            before[p] = reads(p);
            way[p] = wayToAnother(p);
        }
        QVERIFY(Save_Files(Project_Save_Set(prg, "saved.prg", "saved.dsg", QByteArray("saved.cnp"))).ok());
        const QList<QByteArray> saved = {"saved.prg", "saved.dsg", "saved.cnp"};
        QSet<QStringList> mixed;
        QStringList mixedPaths;
        for (const QString& p : projects) {
            const QList<QByteArray> now = reads(p);
            const int first = way[p] ? 1 : 0;
            bool changed = false;
            for (int k = first; k < 3; ++k)
                changed = changed || now[k] != before[p][k];
            if (changed && now != saved) {
                mixed.insert(resolved(p));
                mixedPaths << p;
            }
        }
        QVERIFY2(mixed.size() == named.size(), qPrintable(mixedPaths.join(", ") + " left mixed; named: "
                                                          + owners.join(", ")));
        for (const QString& n : named)
            if (n != "open now")
                QVERIFY2(mixed.contains(resolved(n)), qPrintable(n + " named, but whole after the save"));
            else
                QVERIFY2(mixed.contains(resolved(open)), qPrintable(open + " named, but whole after the save"));
    }

    // The words: which file of the name is which file of whose, through
    // which link.
    void refusalSaysWhichFileIsWhose()
    {
        makeLayout("linked project file");
        const QString real = QDir::toNativeSeparators(QFileInfo(at("real")).canonicalFilePath());
        ProjectNameRefusal r = Project_Name_Refusal(at("real/a.PRG"), at("real/a.prg"));
        QVERIFY2(r.text.contains("Its files would replace those of the project open now, "
                                 + QDir::toNativeSeparators(at("real/a.prg")) + ":\na.dsg is the design lines of the "
                                 "project open now\na.cnp is the coloured pieces of the project open now\n\n"),
                 qPrintable(r.text));
        QVERIFY2(r.text.contains("written under this name, the project open now would open with files that are not "
                                 "its own."),
                 qPrintable(r.text));
        r = Project_Name_Refusal(at("real/d3.prg"), at("real/a.prg"));
        QVERIFY2(r.text.contains("\nd3.prg is the file a.prg leads to, the project file of the project open now\n"),
                 qPrintable(r.text));
        r = Project_Name_Refusal(at("real/a.prg"), QString());
        QCOMPARE(r.title, QString("Files of another project"));
        QVERIFY2(r.text.contains("\na.prg leads to " + real + "/d3.prg, the project file of the project "
                                 + QDir::toNativeSeparators(at("real/d3.prg")) + "\n"),
                 qPrintable(r.text));
        QVERIFY2(r.text.contains(QDir::toNativeSeparators(at("real/d3.prg"))
                                 + " would open with files that are not its own."),
                 qPrintable(r.text));

        // A name that writes into two projects: the one open now and another.
        project("real/b");
        symlink("real/b.dsg", "real/two.dsg");
        r = Project_Name_Refusal(at("real/two.prg"), at("real/d3.prg"));
        QCOMPARE(r.title, QString("Files of another project"));
        symlink("real/d3.cnp", "real/two.cnp");
        r = Project_Name_Refusal(at("real/two.prg"), at("real/d3.prg"));
        QCOMPARE(r.title, QString("Files of the project open now and of another project"));
        QVERIFY2(r.text.contains("Its files would replace those of the project open now and of another project:\n"
                                 "two.dsg leads to " + real + "/b.dsg, the design lines of the project "
                                 + QDir::toNativeSeparators(at("real/b.prg")) + "\ntwo.cnp leads to " + real
                                 + "/d3.cnp, the coloured pieces of the project open now\n\n"),
                 qPrintable(r.text));
        QVERIFY2(r.text.contains("each of those projects would open with files not its own."), qPrintable(r.text));
    }

    // The open project's own file, and a file a name shares with it, as
    // New and the scaled model ask about them: a hard link's other name is
    // no file of the project.
    void sharedFileOfTheOpenProject()
    {
        makeLayout("hard link");
        const QStringList open = Project_Written_Files(at("real/d3.prg"));
        QCOMPARE(Shared_Project_File(at("real/d3.prg"), open), open[0]);
        QCOMPARE(Shared_Project_File(at("real/d3.PRG"), open), open[1]);
        QCOMPARE(Shared_Project_File(at("real/h.prg"), open), QString());
        symlink("real/d3.prg", "real/a.prg");
        QCOMPARE(Shared_Project_File(at("real/a.prg"), open), open[0]);
        symlink("real", "lnk");
        QCOMPARE(Shared_Project_File(at("lnk/d3.prg"), open), open[0]);
        QCOMPARE(Shared_Project_File(at("lnk/e3"), open), QString());
    }

    // A save writes the design lines, the pieces where given, and the
    // project file last, each under the name of the project's own.
    void saveSetOfAProject()
    {
        const QList<FileContent> set = Project_Save_Set("/w/D3.PRG", "p", "l", QByteArray("c"));
        QCOMPARE(set.size(), 3);
        QCOMPARE(set[0].path, QString("/w/D3.dsg"));
        QCOMPARE(set[0].bytes, QByteArray("l"));
        QCOMPARE(set[1].path, QString("/w/D3.cnp"));
        QCOMPARE(set[1].bytes, QByteArray("c"));
        QCOMPARE(set[2].path, QString("/w/D3.PRG"));
        QCOMPARE(set[2].bytes, QByteArray("p"));
        const QList<FileContent> withoutPieces = Project_Save_Set("/w/d3.prg", "p", "l");
        QCOMPARE(withoutPieces.size(), 2);
        QCOMPARE(withoutPieces[0].path, QString("/w/d3.dsg"));
        QCOMPARE(withoutPieces[1].path, QString("/w/d3.prg"));
        QCOMPARE(Project_Name("/w/set.prg.d/D3.PRG"), QString("D3.PRG"));
    }
};

QTEST_GUILESS_MAIN(TestProjectNames)
#include "tst_projectnames.moc"
