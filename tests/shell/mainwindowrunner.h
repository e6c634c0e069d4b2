/*
 * Splits TestMainWindow's test functions between two programs and runs one half.
 * unlistedMainWindowTests reads the class's private slots from Qt's meta-object, leaves out the
 * fixture and _data slots, and checks them against both halves in both directions.
 * runMainWindowTests runs nothing while that check finds a problem; otherwise it hands QTest the
 * half it was given, or the names on the command line.
 */
#include "tests/shell/mainwindowtests.h"

#include <QMetaMethod>
#include <cstdio>

// The main-window tests run in two programs side by side, each taking one of
// these halves. Every test function must be in one of them: a test that no
// program runs fails both.
inline const QStringList kStartupTests = {
    "startUp", "termsDialogForm", "menusAndToolbar", "iconsLoad", "openWithTermsRefused",
    "companionProgramIsAwaited", "scaledModel", "scaledModelNameKeepsFolders",
    "saveWithoutProjectAsksForAName", "failedScaledSaveIsOneMessage", "scaledModelTakesOnlyAreasOfAWing",
    "homeSiteWithoutABrowserSaysSo", "aboutNamesEveryProgram", "scaledModelTypedKeyByKey", "scaledModelWritesAWholeProject",
    "scaledModelLeavesTheOpenProject"};
// A name listed in both halves passes the check below and runs in both programs.
inline const QStringList kProjectTests = {
    "newProject", "newCancelledChangesNothing", "templateWithoutDesignLines", "newWithoutTemplateWarns",
    "openAcceptedProject", "openWaitsForTheDrawing", "openAfterSaveAs", "openTellsOfUnreadBytes", "openRefusals", "openRefusesNonFiniteNumbers", "openUnreadableKeepsProgram",
    "inconsistentDesignLinesStayOnDisk", "cutDesignLinesAreReported", "saveAsMovesTheProject",
    "saveAsWithUnreadablePieces",
    "failedSaveIsReported", "exitFollowsThePrompt", "saveIsAllOrNothing", "failedSaveAsKeepsEveryFile",
    "damagedProjectSaysWhy", "statusBarDoesNotGrow", "failedNewIsOneMessage", "nextProjectStartsClean",
    "saveRefusesWhatOpenWouldRefuse", "openingAStaleLinePlan", "statusSaysWhetherSaved",
    "savedProjectLeavesWithoutAQuestion", "openWithoutDesignLineFile", "noProjectWrittenOverUnasked",
    "readOnlyProjectIsKept", "newWritesTheProjectAsOneSet", "newLeavesNoColoursOfAnOlderProject",
    "openNotAProject", "openEarlierVersionsProject", "projectNamedInCapitals",
    "otherProjectsFilesAreNotReplaced", "ownProjectsFilesAreAllNamed"};

// Test functions of TestMainWindow that neither half names (and names in a
// half that are no test function).
inline QStringList unlistedMainWindowTests()
{
    const QStringList fixtures = {"initTestCase", "cleanupTestCase", "init", "cleanup"};
    QStringList functions;
    const QMetaObject& meta = TestMainWindow::staticMetaObject;
    // methodOffset skips the methods TestMainWindow inherits from QObject, so only the slots it
    // declares itself are read.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod m = meta.method(i);
        // QTest runs private slots as test functions. The four fixtures run around each test, and
        // a _data slot only feeds rows to the function of its name, so neither belongs in a half.
        if (m.methodType() == QMetaMethod::Slot && m.access() == QMetaMethod::Private
            && !fixtures.contains(QString::fromLatin1(m.name())) && !m.name().endsWith("_data"))
            functions << QString::fromLatin1(m.name());
    }
    QStringList problems;
    const QStringList listed = kStartupTests + kProjectTests;
    for (const QString& f : functions)
        if (!listed.contains(f))
            problems << f + " (runs nowhere)";
    // A slot renamed without its list entry shows up twice: the new name as runs nowhere, the old
    // as no such test.
    for (const QString& f : listed)
        if (!functions.contains(f))
            problems << f + " (no such test)";
    return problems;
}

// Runs the named test functions of TestMainWindow.
inline int runMainWindowTests(int argc, char** argv, const QStringList& functions)
{
    QApplication app(argc, argv);
    const QStringList unlisted = unlistedMainWindowTests();
    if (!unlisted.isEmpty()) {
        std::fprintf(stderr, "FAIL: main-window test lists out of date: %s\n",
                     qPrintable(unlisted.join(", ")));
        // Returning before qExec makes each program fail at once while the lists are out of date.
        return 1;
    }
    TestMainWindow tests;
    QStringList args = {app.arguments().value(0)};
    // Arguments after the program name replace the half, so one function can be run by name, as in
    // "prog openRefusals".
    args += app.arguments().mid(1).isEmpty() ? functions : app.arguments().mid(1);
    return QTest::qExec(&tests, args);
}
