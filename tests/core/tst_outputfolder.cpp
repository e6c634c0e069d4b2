// Whose output folder a folder is: the mark that names the project, read
// back whatever stands in its place, and the question asked before a
// project writes into another's folder.

#include <QTest>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include "core/outputfolder.h"
#include "tests/common/scripteduser.h"

namespace {

void put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

} // namespace

class TestOutputFolder : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    QString out() const { return dir->filePath("Dxfdes3"); }
    QString stamp() const { return Output_Folder_Stamp_Path(out()); }
    QString project(const QString& name) const { return dir->filePath(name); }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir(dir->path()).mkdir("Dxfdes3"));
    }

    // The mark is the project's whole path and a newline, in UTF-8, in a
    // hidden file of the folder.
    void stampFormat()
    {
        QCOMPARE(Output_Folder_Stamp_Path("/w/Dxfdes3"), QStringLiteral("/w/Dxfdes3/.wingloft-project"));
        QCOMPARE(Output_Folder_Stamp("/home/ana/Flügel/des3.PRG.prg"),
                 QByteArray("/home/ana/Fl\xc3\xbcgel/des3.PRG.prg\n"));
    }

    // What the mark says, seen from the project des3.prg: whatever does not
    // name a project is no mark of ours and is said to be unreadable.
    void owner_data()
    {
        QTest::addColumn<QByteArray>("bytes");   // the mark's content; "<none>": no mark
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("named");      // the project named, relative to the test folder
        QTest::addColumn<QString>("problem");
        const QByteArray none("<none>");
        QTest::newRow("no mark") << none << int(OutputFolderOwner::Unstamped) << "" << "";
        QTest::newRow("this project") << QByteArray("@des3.prg\n") << int(OutputFolderOwner::ThisProject)
                                      << "des3.prg" << "";
        QTest::newRow("this project, another spelling")
            << QByteArray("@sub/../des3.prg\n") << int(OutputFolderOwner::ThisProject) << "sub/../des3.prg" << "";
        QTest::newRow("capitals") << QByteArray("@des3.PRG.prg\n") << int(OutputFolderOwner::OtherProject)
                                  << "des3.PRG.prg" << "";
        QTest::newRow("blank before the ending")
            << QByteArray("@des3.prg .prg\n") << int(OutputFolderOwner::OtherProject) << "des3.prg .prg" << "";
        QTest::newRow("another folder") << QByteArray("@old/des3.prg\n") << int(OutputFolderOwner::OtherProject)
                                        << "old/des3.prg" << "";
        const QString noPath = "it does not hold the path of a project";
        QTest::newRow("empty") << QByteArray() << int(OutputFolderOwner::Unreadable) << "" << noPath;
        QTest::newRow("no newline") << QByteArray("@des3.prg") << int(OutputFolderOwner::Unreadable) << "" << noPath;
        QTest::newRow("two lines") << QByteArray("@des3.prg\n@x.prg\n") << int(OutputFolderOwner::Unreadable) << ""
                                   << noPath;
        QTest::newRow("relative path") << QByteArray("des3.prg\n") << int(OutputFolderOwner::Unreadable) << ""
                                       << noPath;
        QTest::newRow("not UTF-8") << QByteArray("@des\xff.prg\n") << int(OutputFolderOwner::Unreadable) << ""
                                   << noPath;
        QTest::newRow("a zero byte") << QByteArray("@des3\0.prg\n", 11) << int(OutputFolderOwner::Unreadable) << ""
                                     << noPath;
        QTest::newRow("far too large") << QByteArray(70000, '/') + '\n' << int(OutputFolderOwner::Unreadable) << ""
                                       << "it is far larger than a project's path";
        QTest::newRow("a folder in its place") << QByteArray("<folder>") << int(OutputFolderOwner::Unreadable) << ""
                                               << "a folder stands where the mark should be";
    }
    void owner()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, kind);
        QFETCH(QString, named);
        QFETCH(QString, problem);
        QVERIFY(QDir(dir->path()).mkdir("sub"));
        if (bytes == "<folder>")
            QVERIFY(QDir(out()).mkdir(".wingloft-project"));
        else if (bytes != "<none>")
            put(stamp(), bytes.replace('@', (dir->path() + "/").toUtf8()));
        const OutputFolderOwner o = Output_Folder_Owner(out(), project("des3.prg"));
        QCOMPARE(int(o.kind), kind);
        QCOMPARE(o.project, named.isEmpty() ? QString() : project(named));
        QCOMPARE(o.problem, problem);
    }

    // The same project through a link to its file is this project.
    void linkedProject()
    {
        put(project("des3.prg"), "design");
        QVERIFY(QFile::link(project("des3.prg"), project("alias.prg")));
        put(stamp(), Output_Folder_Stamp(project("alias.prg")));
        QCOMPARE(int(Output_Folder_Owner(out(), project("des3.prg")).kind), int(OutputFolderOwner::ThisProject));
        QVERIFY(Same_Project_File(project("alias.prg"), project("des3.prg")));
        QVERIFY(!Same_Project_File(project("des3.prg"), project("des3.PRG.prg")));
        QVERIFY(!Same_Project_File(QString(), QString()));
    }

    // A folder of this project or without a mark is written without a
    // question; another project's, or one whose mark cannot be read, asks:
    // the question names the folder, the other project and the project
    // open, and only OK lets the write go on.
    void question_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("asked");   // the question's text; empty: none asked
        const QString other = "Write into the output folder of another project?";
        const QString unreadable = "Write into an output folder that may be another project's?";
        QTest::newRow("no mark") << QByteArray("<none>") << false << "";
        QTest::newRow("this project") << QByteArray("@des3.prg\n") << false << "";
        QTest::newRow("another project, Cancel") << QByteArray("@des3.PRG.prg\n") << false << other;
        QTest::newRow("another project, OK") << QByteArray("@des3.PRG.prg\n") << true << other;
        QTest::newRow("unreadable mark, Cancel") << QByteArray("des3") << false << unreadable;
        QTest::newRow("unreadable mark, OK") << QByteArray("des3") << true << unreadable;
    }
    void question()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, answer);
        QFETCH(QString, asked);
        if (bytes != "<none>")
            put(stamp(), bytes.replace('@', (dir->path() + "/").toUtf8()));
        put(project("des3.PRG.prg"), "the other project");
        ScriptedUser user;
        user.answerQuestions(answer);
        const bool agreed = Output_Folder_Agreed(out(), project("des3.prg"), "cut files");
        QCOMPARE(agreed, asked.isEmpty() || answer);
        QCOMPARE(user.count("question"), asked.isEmpty() ? 0 : 1);
        QCOMPARE(user.asked.size(), user.count("question"));
        if (asked.isEmpty())
            return;
        QCOMPARE(user.asked[0].title, asked);
        const QString text = user.asked[0].text;
        QVERIFY2(text.contains("The output folder\n" + out() + "\n"), qPrintable(text));
        QVERIFY2(text.contains("The project open,\n" + project("des3.prg") + "\nwrites its cut files into the same "
                               "folder (the folder is named after the part of the file name before the first \".\") "
                               "and would replace the files of the same names there.\n\n"),
                 qPrintable(text));
        QVERIFY2(text.endsWith("OK writes them and marks the folder as this project's; Cancel writes nothing."),
                 qPrintable(text));
        if (asked.startsWith("Write into the output folder of"))
            QVERIFY2(text.contains("holds the files of the project\n" + project("des3.PRG.prg") + "\n\n"),
                     qPrintable(text));
        else
            QVERIFY2(text.contains("but the mark\n" + stamp() + "\ncannot be read: it does not hold the path of a "
                                   "project."),
                     qPrintable(text));
        // Asking writes nothing.
        QCOMPARE(QDir(out()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{".wingloft-project"});
    }

    // A project file that is gone is said to be gone; without a project
    // nothing is asked.
    void goneProjectAndNoProject()
    {
        put(stamp(), Output_Folder_Stamp(project("gone.prg")));
        ScriptedUser user;
        QVERIFY(!Output_Folder_Agreed(out(), project("des3.prg"), "solver input and results"));
        QVERIFY2(user.asked[0].text.contains(project("gone.prg") + " (no file of that name is there any more)\n"),
                 qPrintable(user.asked[0].text));
        QVERIFY(user.asked[0].text.contains("writes its solver input and results into the same folder"));
        user.asked.clear();
        QVERIFY(Output_Folder_Agreed(out(), QString(), "cut files"));
        QVERIFY(user.asked.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestOutputFolder)
#include "tst_outputfolder.moc"
