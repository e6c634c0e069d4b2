// Saving a set of files as one: whole files or none, the old ones back after
// any failure, and the system's reason for it.

#include <QTest>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/filesave.h"
#include "core/savefailure.h"

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

void put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

mode_t modeOf(const QString& path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

QString systemText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace

class TestFileSave : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
    QStringList allFiles() const
    {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

private slots:
    void init()
    {
        QVERIFY(dir.isValid());
        for (const QString& f : allFiles())
            QFile::remove(path(f));
        Set_File_Save_Fault({});
    }
    void cleanup() { Set_File_Save_Fault({}); }

    void writesEveryFileWhole()
    {
        put(path("a.prg"), "old design");
        QVERIFY(::chmod(QFile::encodeName(path("a.prg")).constData(), 0640) == 0);
        const QByteArray big(3 * 1024 * 1024 + 17, 'x');
        const FileSaveResult r = Save_Files({{path("a.prg"), "new design"}, {path("a.dsg"), big}, {path("a.cnp"), {}}});
        QVERIFY(r.ok());
        QCOMPARE(bytesOf(path("a.prg")), QByteArray("new design"));
        QCOMPARE(bytesOf(path("a.dsg")), big);
        QCOMPARE(bytesOf(path("a.cnp")), QByteArray());
        // The file keeps its permissions; nothing else is left beside them.
        QCOMPARE(modeOf(path("a.prg")), mode_t(0640));
        QCOMPARE(allFiles(), QStringList({"a.cnp", "a.dsg", "a.prg"}));
    }

    // Each file of the set failing in turn, at its write or at its rename:
    // every file as it was (a file that was not there is not there), no
    // temporary left, and the failing file and reason told.
    void anyFailureLeavesEveryFile_data()
    {
        QTest::addColumn<int>("failing");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("code");
        const char* names[3] = {"first", "second", "new"};
        const int codes[3] = {ENOSPC, EROFS, EACCES};
        for (int f = 0; f < 3; ++f)
            for (int step : {int(FileSaveStep::Write), int(FileSaveStep::Replace)})
                QTest::addRow("%s file, %s", names[f], step ? "rename" : "write") << f << step << codes[f];
    }
    void anyFailureLeavesEveryFile()
    {
        QFETCH(int, failing);
        QFETCH(int, step);
        QFETCH(int, code);
        const QStringList files = {path("p.dsg"), path("p.prg"), path("p.cnp")};
        put(files[0], "lines as saved before");
        put(files[1], "design as saved before");
        const QStringList before = allFiles();
        Set_File_Save_Fault([&](FileSaveStep s, const QString& p) {
            return int(s) == step && p == files[failing] ? code : 0;
        });
        const FileSaveResult r = Save_Files({{files[0], "new lines"}, {files[1], "new design"}, {files[2], "pieces"}});
        QVERIFY(!r.ok());
        QCOMPARE(r.code, code);
        QCOMPARE(r.path, files[failing]);
        QVERIFY(r.notRestored.isEmpty());
        QCOMPARE(r.reason(), systemText(code));
        QCOMPARE(bytesOf(files[0]), QByteArray("lines as saved before"));
        QCOMPARE(bytesOf(files[1]), QByteArray("design as saved before"));
        QVERIFY(!QFile::exists(files[2]));
        QCOMPARE(allFiles(), before);
    }

    // The last rename fails and putting back the files replaced before it
    // fails too: every file that could not be put back is named with the
    // place of its old content, which stays on the disk; the others are
    // named as they were, and are.
    void rollbackThatFails_data()
    {
        QTest::addColumn<QStringList>("stuck"); // names whose undo fails
        QTest::newRow("one file") << QStringList{"q.dsg"};
        QTest::newRow("two files") << QStringList{"q.dsg", "q.cnp"};
        QTest::newRow("a file that was not there") << QStringList{"q.new"};
    }
    void rollbackThatFails()
    {
        QFETCH(QStringList, stuck);
        const QStringList names = {"q.dsg", "q.cnp", "q.new", "q.prg"};
        const QByteArray old[4] = {"old lines", "old pieces", "", "old design"};
        for (int i = 0; i < 4; ++i)
            if (names[i] != "q.new")
                put(path(names[i]), old[i]);
        Set_File_Save_Fault([&](FileSaveStep s, const QString& p) {
            if (s == FileSaveStep::Replace && p == path("q.prg"))
                return ENOSPC;
            if (s == FileSaveStep::Restore && stuck.contains(QFileInfo(p).fileName()))
                return EIO;
            return 0;
        });
        const FileSaveResult r = Save_Files({{path("q.dsg"), "new lines"}, {path("q.cnp"), "new pieces"},
                                             {path("q.new"), "new file"}, {path("q.prg"), "new design"}});
        Set_File_Save_Fault({});
        QVERIFY(!r.ok());
        QCOMPARE(r.code, ENOSPC);
        QCOMPARE(r.path, path("q.prg"));
        QVERIFY(!r.notRestored.isEmpty());
        const QString told = r.notRestored;
        const QStringList parts = told.split("; as they were: ");
        QCOMPARE(parts.size(), 2);
        const QStringList asBefore = parts[1].split(", ");
        for (int i = 0; i < 4; ++i) {
            const QString& name = names[i];
            if (stuck.contains(name)) {
                QVERIFY2(told.contains(path(name) + " holds the new content"), qPrintable(told));
                QVERIFY2(told.contains(systemText(EIO)), qPrintable(told));
                QVERIFY(!asBefore.contains(path(name)));
                if (name == "q.new") {
                    QVERIFY2(told.contains("there was no such file before"), qPrintable(told));
                    continue;
                }
                // the old content is where the message says
                const QRegularExpression kept(QRegularExpression::escape(path(name))
                                              + " holds the new content[^;]*; its old content is kept as ([^;]+)");
                const QRegularExpressionMatch m = kept.match(told);
                QVERIFY2(m.hasMatch(), qPrintable(told));
                QCOMPARE(bytesOf(m.captured(1)), old[i]);
                QCOMPARE(bytesOf(path(name)), QByteArray("new ") + QByteArray(old[i]).mid(4));
            } else {
                QVERIFY2(asBefore.contains(path(name)), qPrintable(told));
                QCOMPARE(bytesOf(path(name)), name == "q.new" ? QByteArray("<missing>") : old[i]);
            }
        }
        // nothing else beside them but the kept old contents told of
        int keptFiles = 0;
        for (const QString& f : allFiles())
            keptFiles += names.contains(f) ? 0 : 1;
        QCOMPARE(keptFiles, int(stuck.size() - stuck.count("q.new")));
    }

    // A real write the system refuses half-way (the file size limit of the
    // process): the file that fits is not replaced either.
    void systemRefusesAWrite()
    {
        put(path("s.dsg"), "small before");
        put(path("s.prg"), "large before");
        struct rlimit old;
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        struct rlimit small = old;
        small.rlim_cur = 100 * 1024;
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        const FileSaveResult r =
            Save_Files({{path("s.dsg"), QByteArray(1000, 'd')}, {path("s.prg"), QByteArray(400 * 1024, 'p')}});
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        QCOMPARE(r.code, EFBIG);
        QCOMPARE(r.path, path("s.prg"));
        QCOMPARE(bytesOf(path("s.dsg")), QByteArray("small before"));
        QCOMPARE(bytesOf(path("s.prg")), QByteArray("large before"));
        QCOMPARE(allFiles(), QStringList({"s.dsg", "s.prg"}));
    }

    // Content handed over piece by piece lands whole and in order; when the
    // system refuses a piece the writer hears why, stops, and the old file
    // stays with nothing left beside it.
    void piecesOfAStreamedSave()
    {
        auto pieces = [](int count, int* handed) {
            return [count, handed](const FilePiece& put) {
                for (int k = 0; k < count; ++k) {
                    const QByteArray piece(64 * 1024, char('a' + k % 26));
                    ++*handed;
                    if (const int code = put(piece.constData(), piece.size()))
                        return code;
                }
                return 0;
            };
        };
        QByteArray whole;
        for (int k = 0; k < 7; ++k)
            whole += QByteArray(64 * 1024, char('a' + k));
        int handed = 0;
        QVERIFY(Save_File(path("w.dxf"), pieces(7, &handed)).ok());
        QCOMPARE(bytesOf(path("w.dxf")), whole);
        QCOMPARE(handed, 7);

        struct rlimit old;
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        struct rlimit small = old;
        small.rlim_cur = 100 * 1024;
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        handed = 0;
        const FileSaveResult r = Save_File(path("w.dxf"), pieces(7, &handed));
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        QCOMPARE(r.code, EFBIG);
        QCOMPARE(handed, 2);
        QCOMPARE(bytesOf(path("w.dxf")), whole);
        QCOMPARE(allFiles(), QStringList({"w.dxf"}));
    }

    // A set written file by file as its contents are made: nothing on disk
    // changes before the commit, every file after it; a set left without
    // commit, or stopped by a failed write, leaves every file as it was and
    // nothing beside them, and takes no more files.
    void setOfFilesAddedOneByOne_data()
    {
        QTest::addColumn<int>("failing"); // the file whose write fails; -1 none
        QTest::addColumn<bool>("commit");
        QTest::newRow("committed") << -1 << true;
        QTest::newRow("dropped before the commit") << -1 << false;
        QTest::newRow("second write fails") << 1 << true;
        QTest::newRow("first write fails") << 0 << true;
    }
    void setOfFilesAddedOneByOne()
    {
        QFETCH(int, failing);
        QFETCH(bool, commit);
        const QStringList files = {path("a.dxf"), path("b.dxf"), path("c.dxf")};
        put(files[0], "earlier a");
        put(files[2], "earlier c");
        const QStringList before = allFiles();
        Set_File_Save_Fault([&](FileSaveStep s, const QString& p) {
            return s == FileSaveStep::Write && failing >= 0 && p == files[failing] ? ENOSPC : 0;
        });
        auto content = [](const QByteArray& bytes) {
            return FileWriter([bytes](const FilePiece& put) { return put(bytes.constData(), bytes.size()); });
        };
        FileSaveResult last;
        {
            FileSet set;
            for (int k = 0; k < files.size(); ++k) {
                const FileSaveResult added = set.add(files[k], content("new " + QByteArray(1, char('a' + k))));
                QCOMPARE(added.ok(), failing < 0 || k < failing);
                if (k == failing) {
                    QCOMPARE(added.code, ENOSPC);
                    QCOMPARE(added.path, files[k]);
                }
                // Nothing replaced yet.
                QCOMPARE(bytesOf(files[0]), QByteArray("earlier a"));
            }
            QCOMPARE(set.failed(), failing >= 0);
            if (commit)
                last = set.commit();
        }
        if (failing < 0 && commit) {
            QVERIFY(last.ok());
            QCOMPARE(bytesOf(files[0]), QByteArray("new a"));
            QCOMPARE(bytesOf(files[1]), QByteArray("new b"));
            QCOMPARE(bytesOf(files[2]), QByteArray("new c"));
            QCOMPARE(allFiles(), QStringList({"a.dxf", "b.dxf", "c.dxf"}));
            return;
        }
        if (commit) {
            QCOMPARE(last.code, ENOSPC);
            QCOMPARE(last.path, files[failing]);
        }
        QCOMPARE(bytesOf(files[0]), QByteArray("earlier a"));
        QCOMPARE(bytesOf(files[2]), QByteArray("earlier c"));
        QCOMPARE(allFiles(), before);
    }

    // A file its owner may not write is kept as it is, whoever saves (root
    // too: the mode bits count, not what the system would let through), and
    // the whole save with it: the other files of the set are not written
    // either, and no temporary is left. The file named is the read-only
    // one, and the reason says so; Save_Files names every read-only file
    // of the save, so that the user who makes them writable meets no
    // second refusal.
    void readOnlyFileIsKept_data()
    {
        QTest::addColumn<QStringList>("names");   // the files of the save
        QTest::addColumn<QList<int>>("modes");    // their modes before; 0: not there
        QTest::addColumn<int>("readOnly");        // the file the save names
        QTest::addColumn<bool>("asSet");          // through a FileSet, else Save_Files
        const QStringList pair = {"ro.dsg", "ro.prg"};
        QTest::newRow("one file, 444") << QStringList{"ro.prg"} << QList<int>{0444} << 0 << false;
        QTest::newRow("one file, 400") << QStringList{"ro.prg"} << QList<int>{0400} << 0 << false;
        QTest::newRow("owner may not, group may") << QStringList{"ro.prg"} << QList<int>{0464} << 0 << false;
        QTest::newRow("project file read-only") << pair << QList<int>{0644, 0444} << 1 << false;
        QTest::newRow("design lines read-only") << pair << QList<int>{0444, 0644} << 0 << false;
        QTest::newRow("read-only beside a new file") << pair << QList<int>{0, 0444} << 1 << false;
        QTest::newRow("set, second read-only") << pair << QList<int>{0644, 0444} << 1 << true;
        QTest::newRow("set, first read-only") << pair << QList<int>{0444, 0644} << 0 << true;
        QTest::newRow("both read-only") << pair << QList<int>{0444, 0444} << 0 << false;
        QTest::newRow("two of three read-only") << QStringList{"ro.dsg", "ro.cnp", "ro.prg"}
                                                << QList<int>{0444, 0644, 0400} << 0 << false;
    }
    void readOnlyFileIsKept()
    {
        QFETCH(QStringList, names);
        QFETCH(QList<int>, modes);
        QFETCH(int, readOnly);
        QFETCH(bool, asSet);
        QList<FileContent> files;
        for (int k = 0; k < names.size(); ++k) {
            if (modes[k]) {
                put(path(names[k]), "old " + names[k].toUtf8());
                QCOMPARE(::chmod(QFile::encodeName(path(names[k])).constData(), mode_t(modes[k])), 0);
            }
            files.append({path(names[k]), "new " + names[k].toUtf8()});
        }
        const QStringList before = allFiles();
        FileSaveResult r;
        if (asSet) {
            FileSet set;
            for (const FileContent& f : std::as_const(files)) {
                r = set.add(f.path, [bytes = f.bytes](const FilePiece& put) { return put(bytes.constData(), bytes.size()); });
                if (!r.ok())
                    break;
            }
            if (r.ok())
                r = set.commit();
        } else {
            r = Save_Files(files);
        }
        QVERIFY(!r.ok());
        // A set stops at the first read-only file it is given.
        QStringList named;
        for (int k = 0; k < names.size(); ++k)
            if (modes[k] && !(modes[k] & 0200) && !(asSet && !named.isEmpty()))
                named << path(names[k]);
        QCOMPARE(r.readOnly, named);
        QCOMPARE(r.code, EACCES);
        QCOMPARE(r.path, path(names[readOnly]));
        QVERIFY(r.fileWasThere);
        if (named.size() == 1) {
            QCOMPARE(r.reason(), QStringLiteral("The file is read-only"));
            QCOMPARE(r.advice(), QStringLiteral("To replace it, make it writable (chmod u+w) and try again."));
        } else {
            QCOMPARE(r.reason(), QStringLiteral("The files ro.dsg and ro.prg are read-only"));
            QCOMPARE(r.advice(), QStringLiteral("To replace them, make them writable (chmod u+w) and try again."));
        }
        for (int k = 0; k < names.size(); ++k) {
            if (!modes[k])
                continue;
            QCOMPARE(bytesOf(path(names[k])), "old " + names[k].toUtf8());
            QCOMPARE(modeOf(path(names[k])), mode_t(modes[k]));
        }
        QCOMPARE(allFiles(), before);
        QVERIFY(Is_Read_Only_File(path(names[readOnly])));
    }

    // Only the owner's write bit counts; a link is followed; a folder or a
    // missing file is no read-only file. A file the owner may write keeps
    // its mode when it is replaced.
    void whatIsReadOnly()
    {
        put(path("plain"), "x");
        QCOMPARE(::chmod(QFile::encodeName(path("plain")).constData(), 0604), 0);
        QVERIFY(!Is_Read_Only_File(path("plain")));
        QVERIFY(Save_File(path("plain"), "y").ok());
        QCOMPARE(modeOf(path("plain")), mode_t(0604));
        put(path("writeonly"), "x");
        QCOMPARE(::chmod(QFile::encodeName(path("writeonly")).constData(), 0200), 0);
        QVERIFY(!Is_Read_Only_File(path("writeonly")));
        put(path("kept"), "x");
        QCOMPARE(::chmod(QFile::encodeName(path("kept")).constData(), 0466), 0);
        QVERIFY(Is_Read_Only_File(path("kept")));
        QVERIFY(QFile::link(path("kept"), path("link")));
        QVERIFY(Is_Read_Only_File(path("link")));
        QCOMPARE(Save_File(path("link"), "y").readOnly, QStringList{path("link")});
        QCOMPARE(bytesOf(path("kept")), QByteArray("x"));
        QVERIFY(QDir(dir.path()).mkdir("folder"));
        QCOMPARE(::chmod(QFile::encodeName(path("folder")).constData(), 0555), 0);
        QVERIFY(!Is_Read_Only_File(path("folder")));
        QVERIFY(!Is_Read_Only_File(path("missing")));
        QVERIFY(!Is_Read_Only_File(QString()));
        QCOMPARE(::chmod(QFile::encodeName(path("folder")).constData(), 0755), 0);
        QDir(dir.path()).rmdir("folder");
    }

    void linkIsFollowed()
    {
        QVERIFY(QDir(dir.path()).mkpath("real"));
        put(path("real/target.prg"), "before");
        QVERIFY(QFile::link(path("real/target.prg"), path("link.prg")));
        QVERIFY(Save_File(path("link.prg"), "after").ok());
        QVERIFY(QFileInfo(path("link.prg")).isSymLink());
        QCOMPARE(bytesOf(path("real/target.prg")), QByteArray("after"));
        QCOMPARE(Saved_File_Path(path("link.prg")), QFileInfo(path("real/target.prg")).canonicalFilePath());
    }

    // The new content is renamed onto the name saved: a second name of the
    // same file (a hard link) keeps the old content, and a link that leads
    // to no file is replaced by the file.
    void savedNameIsReplacedByRename()
    {
        put(path("d3.prg"), "before");
        QCOMPARE(::link(QFile::encodeName(path("d3.prg")).constData(), QFile::encodeName(path("h.prg")).constData()),
                 0);
        QCOMPARE(Saved_File_Path(path("h.prg")), path("h.prg"));
        QVERIFY(Save_File(path("h.prg"), "after").ok());
        QCOMPARE(bytesOf(path("h.prg")), QByteArray("after"));
        QCOMPARE(bytesOf(path("d3.prg")), QByteArray("before"));
        QVERIFY(QFile::link(path("gone"), path("nowhere.prg")));
        QCOMPARE(Saved_File_Path(path("nowhere.prg")), path("nowhere.prg"));
        QVERIFY(Save_File(path("nowhere.prg"), "made").ok());
        QVERIFY(!QFileInfo(path("nowhere.prg")).isSymLink());
        QCOMPARE(bytesOf(path("nowhere.prg")), QByteArray("made"));
        QVERIFY(!QFile::exists(path("gone")));
    }

    void pathsThatCannotBeFiles()
    {
        QVERIFY(QDir(dir.path()).mkpath("folder.prg"));
        FileSaveResult r = Save_File(path("folder.prg"), "x");
        QCOMPARE(r.code, EISDIR);
        r = Save_File(path("no/such/folder/x.prg"), "x");
        QCOMPARE(r.code, ENOENT);
        QCOMPARE(Save_File(QString(), "x").code, ENOENT);
        put(path("plain"), "file");
        QCOMPARE(Save_File(path("plain/x.prg"), "x").code, ENOTDIR);
        QCOMPARE(allFiles(), QStringList({"plain"}));
    }

    // Every name the folder takes can be saved, by each way of saving: the
    // hidden names a save writes first beside a file (its new content, and
    // the old one kept until the save is done) stay within what the folder
    // takes however long the file's name is. One byte more the system
    // refuses: the user reads that the name is too long, by how much, and
    // what the folder takes, and the save writes nothing (the short file of
    // the set is as it was). Nothing is ever left beside the files.
    void longestNamesTheFolderTakes_data()
    {
        QTest::addColumn<int>("beyond");    // bytes over what the folder takes; 0: the longest it takes
        QTest::addColumn<QString>("tail");  // the name's end before its ending
        QTest::addColumn<int>("how");       // 0 Save_File, 1 Save_Files, 2 FileSet
        const char* ways[3] = {"Save_File", "Save_Files", "FileSet"};
        for (int how = 0; how < 3; ++how) {
            QTest::addRow("%s, one byte short", ways[how]) << -1 << QString() << how;
            QTest::addRow("%s, the longest", ways[how]) << 0 << QString() << how;
            QTest::addRow("%s, one byte over", ways[how]) << 1 << QString() << how;
        }
        const QString twoBytes(20, QChar(0xE9));
        QString fourBytes; // outside the basic plane: two QChars each
        for (int k = 0; k < 10; ++k)
            fourBytes += QString::fromUcs4(U"\U0001F600", 1);
        QTest::newRow("letters of two bytes, the longest") << 0 << twoBytes << 1;
        QTest::newRow("letters of two bytes, one byte over") << 1 << twoBytes << 0;
        QTest::newRow("letters of four bytes, the longest") << 0 << fourBytes << 2;
        QTest::newRow("letters of four bytes, one byte short") << -1 << fourBytes << 0;
    }
    void longestNamesTheFolderTakes()
    {
        QFETCH(int, beyond);
        QFETCH(QString, tail);
        QFETCH(int, how);
        const long most = ::pathconf(QFile::encodeName(dir.path()).constData(), _PC_NAME_MAX);
        QVERIFY(most > 20);
        // A name of exactly most + beyond bytes for each ending.
        const int fill = int(most) + beyond - int(QFile::encodeName(tail).size()) - 4;
        const QString stem = QString(fill, 'n') + tail;
        auto name = [&stem](const char* ending) { return stem + QLatin1String(ending); };
        QCOMPARE(QFile::encodeName(name(".prg")).size(), most + beyond);
        const QStringList files = how == 0 ? QStringList{path(name(".prg"))}
                                           : QStringList{path("s.cnp"), path(name(".dsg")), path(name(".prg"))};
        put(path("s.cnp"), "earlier pieces");

        auto save = [&](const QByteArray& content) {
            QList<FileContent> set;
            for (const QString& f : files)
                set.append({f, content + ' ' + QFileInfo(f).suffix().toUtf8()});
            if (how == 0)
                return Save_File(set[0].path, set[0].bytes);
            if (how == 1)
                return Save_Files(set);
            FileSet fileSet;
            for (const FileContent& f : std::as_const(set)) {
                const FileSaveResult added = fileSet.add(f.path, [bytes = f.bytes](const FilePiece& put) {
                    return put(bytes.constData(), bytes.size());
                });
                if (!added.ok())
                    return added;
            }
            return fileSet.commit();
        };
        auto contentOf = [&](const QByteArray& content) {
            QStringList seen;
            for (const QString& f : files)
                seen << QString::fromUtf8(bytesOf(f));
            QStringList wanted;
            for (const QString& f : files)
                wanted << QString::fromUtf8(content + ' ' + QFileInfo(f).suffix().toUtf8());
            return seen == wanted;
        };
        QStringList names;
        for (const QString& f : files)
            names << QFileInfo(f).fileName();
        names << "s.cnp";
        names.removeDuplicates();
        names.sort();

        if (beyond <= 0) {
            // Written new, then again over the files of the first save.
            for (const char* content : {"first", "second"}) {
                const FileSaveResult r = save(content);
                QVERIFY2(r.ok(), qPrintable(r.reason() + ": " + r.path));
                QVERIFY(contentOf(content));
                QCOMPARE(allFiles(), names);
            }
            return;
        }
        const FileSaveResult r = save("new");
        QCOMPARE(r.code, ENAMETOOLONG);
        QCOMPARE(r.path, files[how == 0 ? 0 : 1]);
        QVERIFY(r.notRestored.isEmpty());
        QCOMPARE(r.reason(), systemText(ENAMETOOLONG));
        const QString characters =
            tail.isEmpty() ? QString()
                           : QStringLiteral(" (%1 characters: a letter outside English takes two bytes or more)")
                                 .arg(QFileInfo(r.path).fileName().size());
        QCOMPARE(r.advice(), QStringLiteral("The file's name has %1 bytes%2, and this folder takes names of at most "
                                            "%3 bytes: choose a shorter name.")
                                 .arg(most + 1)
                                 .arg(characters)
                                 .arg(most));
        QCOMPARE(bytesOf(path("s.cnp")), QByteArray("earlier pieces"));
        QCOMPARE(allFiles(), QStringList({"s.cnp"}));
    }

    // A name too long is told apart from a path too long, and a folder's
    // name too long from the file's: each with its size and what the
    // system takes. Without the path the advice names both causes.
    void nameOrPathTooLong()
    {
        QString deep = dir.path();
        while (QFile::encodeName(deep).size() <= PATH_MAX)
            deep += '/' + QString(199, 'f');
        const QString longPath = deep + "/a.prg";
        FileSaveResult r = Save_File(longPath, "x");
        QCOMPARE(r.code, ENAMETOOLONG);
        QCOMPARE(r.advice(), QStringLiteral("The whole path has %1 bytes, more than the %2 bytes the system takes: "
                                            "choose a folder nearer the top, or a shorter name.")
                                 .arg(QFile::encodeName(longPath).size())
                                 .arg(PATH_MAX - 1));

        const long most = ::pathconf(QFile::encodeName(dir.path()).constData(), _PC_NAME_MAX);
        r = Save_File(path(QString(most + 45, 'g') + "/a.prg"), "x");
        QCOMPARE(r.code, ENAMETOOLONG);
        QCOMPARE(r.advice(), QStringLiteral("One of the folders in the path has a name of %1 bytes, and a name there "
                                            "may have at most %2 bytes: choose another folder.")
                                 .arg(most + 45)
                                 .arg(most));
        QCOMPARE(allFiles(), QStringList());

        const QString either = File_Error_Advice(ENAMETOOLONG);
        QCOMPARE(either, QStringLiteral("A name in the path is longer than its folder takes (255 bytes on most "
                                        "disks), or the whole path is longer than the system takes (%1 bytes): "
                                        "choose a shorter name, or a folder nearer the top if the path is that long.")
                             .arg(PATH_MAX - 1));
        // The path's own advice, where it tells neither: the same.
        QCOMPARE(File_Error_Advice(ENAMETOOLONG, path("short.prg")), either);
    }

    void adviceFitsTheReason_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("advice");
        QTest::newRow("disk full") << ENOSPC << "Free some space";
        QTest::newRow("quota") << EDQUOT << "used up";
        QTest::newRow("permission") << EACCES << "permissions";
        QTest::newRow("read-only disk") << EROFS << "read-only";
        QTest::newRow("folder gone") << ENOENT << "not there";
        QTest::newRow("file in the way") << EEXIST << "A file of that name stands";
        QTest::newRow("folder in the way") << EISDIR << "A folder stands";
        QTest::newRow("size limit") << EFBIG << "larger than";
    }
    void adviceFitsTheReason()
    {
        QFETCH(int, code);
        QFETCH(QString, advice);
        QCOMPARE(File_Error_Reason(code), systemText(code));
        QVERIFY2(File_Error_Advice(code).contains(advice), qPrintable(File_Error_Advice(code)));
        QVERIFY(File_Error_Reason(0).isEmpty());
    }

    // The end of the message of a failed save says what is on disk: a file
    // that was there is as it was; where there was none, none was made (a
    // failed save onto a new name never had "a file of that name").
    void failureSaysWhatIsOnDisk_data()
    {
        QTest::addColumn<QString>("before");  // "file", "folder", "read-only" or "" (nothing there)
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("fileAfter");
        QTest::newRow("a file there, the write fails") << "file" << ENOSPC << int(FileSaveStep::Write) << true;
        QTest::newRow("a file there, the rename fails") << "file" << EIO << int(FileSaveStep::Replace) << true;
        QTest::newRow("a read-only file there") << "read-only" << 0 << 0 << true;
        QTest::newRow("a new name, the write fails") << "" << ENOSPC << int(FileSaveStep::Write) << false;
        QTest::newRow("a new name, the rename fails") << "" << EIO << int(FileSaveStep::Replace) << false;
        QTest::newRow("a folder of that name") << "folder" << 0 << 0 << false;
    }
    void failureSaysWhatIsOnDisk()
    {
        QFETCH(QString, before);
        QFETCH(int, code);
        QFETCH(int, step);
        QFETCH(bool, fileAfter);
        const QString target = path("table.dat");
        if (before == "file" || before == "read-only")
            put(target, "the user's");
        if (before == "read-only")
            QCOMPARE(::chmod(QFile::encodeName(target).constData(), 0444), 0);
        if (before == "folder")
            QVERIFY(QDir(dir.path()).mkdir("table.dat"));
        if (code)
            Set_File_Save_Fault([&](FileSaveStep s, const QString&) { return int(s) == step ? code : 0; });
        const FileSaveResult r = Save_File(target, QByteArray("new"));
        Set_File_Save_Fault({});
        QVERIFY(!r.ok());
        const QString text = Save_Failure_Text(QStringLiteral("The airfoil table"), r);
        QCOMPARE(QFileInfo(target).isFile(), fileAfter);
        if (fileAfter) {
            QVERIFY2(text.endsWith("\n\nNothing was written: a file of that name is as it was."), qPrintable(text));
            QCOMPARE(bytesOf(target), QByteArray("the user's"));
        } else {
            QVERIFY2(text.endsWith("\n\nNothing was written, and no file of that name was made."), qPrintable(text));
        }
        ::chmod(QFile::encodeName(target).constData(), 0644);
        QFile::remove(target);
        QDir(dir.path()).rmdir("table.dat");
    }

    void makeFolder()
    {
        QCOMPARE(Make_Folder(path("out")), 0);
        QVERIFY(QFileInfo(path("out")).isDir());
        QCOMPARE(Make_Folder(path("out")), 0);
        put(path("blocked"), "a file");
        QCOMPARE(Make_Folder(path("blocked")), EEXIST);
        QCOMPARE(Make_Folder(path("missing/out")), ENOENT);
    }
};

QTEST_GUILESS_MAIN(TestFileSave)
#include "tst_filesave.moc"
