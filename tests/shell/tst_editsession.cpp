#include <QTest>
#include <QObject>
#include <QStringLiteral>

#include <QDialog>
#include <QLineEdit>
#include <QVector3D>

#include <utility>

#include "core/designedit.h"
#include "core/designpart.h"
#include "core/parastruct.h"
#include "tests/common/statewait.h"
#include "widgets/draftsession.h"
#include "widgets/editsession.h"

namespace {

// What a watch heard of the design: kept or shown, in order.
struct Heard {
    const ParaStruct* design;
    QList<DesignChange> hows;
    DesignChangeWatch watch{[this](const ParaStruct* d, DesignChange how) {
        if (d == design)
            hows << how;
    }};
    explicit Heard(const ParaStruct* design) : design(design) {}
    int kept() const { return int(hows.count(DesignChange::Kept)); }
};

// A part of one value, the span, that derives nothing.
const DesignPart& spanPart()
{
    static const DesignPart part = [] {
        DesignPart p;
        p.values = {Part_Number(designvalue::kSpan, false)};
        p.derive = [](ParaStruct*) {};
        return p;
    }();
    return part;
}

} // namespace

// The editing protocol: the copy of the design exists only while the
// dialog is shown; OK keeps the edit, every other way of hiding the dialog
// writes the copy back.
class TestEditSession : public QObject
{
    Q_OBJECT
    std::unique_ptr<ParaStruct> design = std::make_unique<ParaStruct>();

private slots:
    void copyLivesWhileShown()
    {
        QDialog dialog;
        EditSession session(&dialog, design.get());
        QVERIFY(!session.isOpen());
        design->span = 5.0;
        dialog.show();
        QVERIFY(session.isOpen());
        design->span = 11.5;
        QCOMPARE(session.backup()->span, 5.0);
        QVERIFY(session.keep());        // OK: the edit stays
        QVERIFY(!session.isOpen());
        dialog.hide();
        QCOMPARE(design->span, 11.5);
    }

    // Hidden without OK (Cancel, Escape, the window's close button): the
    // design as the dialog found it, the views told.
    void hidingWithoutKeepingDropsTheEdit()
    {
        design->span = 6.0;
        int told = 0;
        DesignChangeWatch watch([&told](const ParaStruct*) { ++told; });
        QDialog dialog;
        EditSession session(&dialog, design.get());
        dialog.show();
        design->span = 13.0;
        dialog.hide();
        QVERIFY(!session.isOpen());
        QCOMPARE(design->span, 6.0);
        QCOMPARE(told, 1);
    }

    // OK without a change of the project's files gives back the design as
    // it was found, byte for byte, also what was derived on the way.
    void keepingNoChangeGivesTheDesignBack()
    {
        design->span = 8.0;
        design->flatGrid[1][2][3] = QVector3D(4, 5, 6);
        QDialog dialog;
        EditSession session(&dialog, design.get());
        dialog.show();
        design->flatGrid[1][2][3] = QVector3D(9, 9, 9);
        QVERIFY(!session.keep());
        QCOMPARE(std::as_const(*design).flatGrid[1][2][3], QVector3D(4, 5, 6));
        // A design line is part of the project.
        dialog.hide();
        dialog.show();
        design->designSplines.append(Spline{});
        QVERIFY(session.keep());
        QCOMPARE(design->designSplines.size(), 1);
        dialog.hide();
    }

    // A text still in its field when the edit is dropped stores nothing,
    // however the field would store it when it loses the focus; the text
    // in the field at OK is stored.
    void typingDroppedOrTaken_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::newRow("dropped") << false;
        QTest::newRow("kept") << true;
    }
    void typingDroppedOrTaken()
    {
        QFETCH(bool, keep);
        design->span = 10.0;
        QDialog dialog;
        auto* field = new QLineEdit(&dialog);
        EditSession session(&dialog, design.get());
        connect(field, &QLineEdit::editingFinished, this, [this, field] { design->span = field->text().toDouble(); });
        dialog.show();
        dialog.activateWindow();
        WAIT_FOR_STATE(dialog.isActiveWindow());
        field->setFocus();
        QTest::keyClicks(field, "12.5");
        if (keep)
            QVERIFY(session.keep());
        else
            session.revert();
        dialog.hide();
        QCOMPARE(design->span, keep ? 12.5 : 10.0);
    }

    void cancelRestoresTheDesignAsShown()
    {
        design->span = 9.0;
        design->projectName = QStringLiteral("before");
        QDialog dialog;
        EditSession session(&dialog, design.get());
        dialog.show();
        design->span = 14.0;
        design->projectName = QStringLiteral("edited");
        session.revert();
        dialog.hide();
        QCOMPARE(design->span, 9.0);
        QCOMPARE(design->projectName, QStringLiteral("before"));
        // Outside a session there is nothing to restore.
        design->span = 3.0;
        session.revert();
        QCOMPARE(design->span, 3.0);
    }

    // The copy holds the design's inputs; the derived tables are shared
    // with the live design, and a recompute during the session does not
    // reach the copy: Cancel brings back the tables as shown.
    void cancelBringsBackTheDerivedTables()
    {
        design->flatGrid[2][10][300] = QVector3D(1, 1, 1);
        QDialog dialog;
        EditSession session(&dialog, design.get());
        dialog.show();
        QVERIFY(session.backup()->flatGrid.sharedWith(design->flatGrid));
        design->flatGrid[2][10][300] = QVector3D(7, 7, 7);
        QCOMPARE(session.backup()->flatGrid[2][10][300], QVector3D(1, 1, 1));
        session.revert();
        dialog.hide();
        QCOMPARE(std::as_const(*design).flatGrid[2][10][300], QVector3D(1, 1, 1));
    }

    // What the editor applies while open is only shown: its OK announces
    // the edit once as kept, every other end none.
    void keptOnceWhenKept_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("kept");
        QTest::newRow("apply") << "apply" << true << 1;
        QTest::newRow("keep") << "keep" << true << 1;
        QTest::newRow("apply, nothing changed") << "apply" << false << 0;
        QTest::newRow("revert") << "revert" << true << 0;
        QTest::newRow("hidden") << "hide" << true << 0;
    }
    void keptOnceWhenKept()
    {
        QFETCH(QString, end);
        QFETCH(bool, changed);
        QFETCH(int, kept);
        design->span = 10.0;
        QDialog dialog;
        EditSession session(&dialog, design.get());
        dialog.show();
        Heard heard(design.get());
        // Applied while open, as a preview.
        design->span = 12.0;
        Apply_Edit(design.get(), DesignEdit::Marks);
        if (!changed)
            design->span = 10.0;
        if (end == "apply")
            QCOMPARE(session.apply(DesignEdit::Marks), changed);
        else if (end == "keep")
            QCOMPARE(session.keep(), changed);
        else if (end == "revert")
            session.revert();
        dialog.hide();
        QCOMPARE(heard.kept(), kept);
        // The last word is the design as it now is.
        QVERIFY(heard.hows.size() >= 2);
        QCOMPARE(Design_Edit_Holds(design.get()), 0);
    }

    // An editor that keeps what it applied however it closes: kept once,
    // when it closes with the design changed.
    void appliedEditKeptWhenClosed_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::newRow("changed") << true;
        QTest::newRow("typed and taken back") << false;
    }
    void appliedEditKeptWhenClosed()
    {
        QFETCH(bool, changed);
        design->span = 10.0;
        QDialog dialog;
        new AppliedEditHold(&dialog, design.get());
        Heard heard(design.get());
        dialog.show();
        for (double span : {11.0, 11.5, changed ? 11.5 : 10.0}) {
            design->span = span;
            Apply_Edit(design.get(), DesignEdit::Marks);
        }
        QCOMPARE(heard.kept(), 0);
        dialog.hide();
        QCOMPARE(heard.kept(), changed ? 1 : 0);
        QCOMPARE(Design_Edit_Holds(design.get()), 0);
    }

    // The draft of an editor open beside the others follows what another
    // editor keeps, not what it shows; one taken while an edit was shown
    // takes the design again when that editor has closed, however it
    // closed.
    void draftFollowsWhatIsKept_data()
    {
        QTest::addColumn<bool>("takenWhileShown");
        QTest::addColumn<bool>("kept");
        for (bool taken : {false, true})
            for (bool kept : {true, false})
                QTest::addRow("%s, %s", taken ? "taken while shown" : "taken before", kept ? "kept" : "dropped")
                    << taken << kept;
    }
    void draftFollowsWhatIsKept()
    {
        QFETCH(bool, takenWhileShown);
        QFETCH(bool, kept);
        design->span = 10.0;
        design->maxTwistAngle = 2.0;
        QDialog modeless;
        DraftSession draft(&modeless, spanPart(), [](ParaStruct*) {}, design.get());
        QDialog editor;
        EditSession session(&editor, design.get());
        if (!takenWhileShown)
            modeless.show();
        editor.show();
        design->maxTwistAngle = 4.0;
        Apply_Edit(design.get(), DesignEdit::Marks);
        if (takenWhileShown)
            modeless.show();
        // The draft's own edit, pending.
        draft.design()->span = 9.0;
        design->maxTwistAngle = 6.0;
        Apply_Edit(design.get(), DesignEdit::Marks);
        QCOMPARE(draft.design()->maxTwistAngle, takenWhileShown ? 4.0 : 2.0);
        if (kept)
            QVERIFY(session.apply(DesignEdit::Marks));
        else
            session.revert();
        editor.hide();
        QCOMPARE(draft.design()->maxTwistAngle, kept ? 6.0 : 2.0);
        QCOMPARE(draft.design()->span, 9.0);
        QVERIFY(draft.pending());
        draft.drop();
    }

    void showingAgainWhileOpenKeepsTheFirstCopy()
    {
        design->span = 10.0;
        QDialog dialog;
        EditSession session(&dialog, design.get());
        dialog.show();
        design->span = 12.0;
        dialog.show();   // raised again: still the same session
        session.revert();
        QCOMPARE(design->span, 10.0);
    }

    void everyShowIsANewSession()
    {
        QDialog dialog;
        EditSession session(&dialog, design.get());
        design->span = 7.0;
        dialog.show();
        design->span = 8.0;
        session.keep();  // accepted
        dialog.hide();
        dialog.show();
        design->span = 9.0;
        session.revert();
        QCOMPARE(design->span, 8.0);
    }
};

QTEST_MAIN(TestEditSession)
#include "tst_editsession.moc"
