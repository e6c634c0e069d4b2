// The CFD analysis's draft with a value of its own pending that shapes the
// wing (its twist) follows an edit kept elsewhere by deriving its wing again
// in the tables it holds already, which it shares with no other record: the
// same wing, to the bit, as a copy of the design with the draft's values
// taken in and recomputed; the design keeps its own wing, and nothing of it
// is copied.

#include <QTest>
#include <QDialog>
#include <QObject>

#include <cstring>
#include <memory>

#include "aero/analysispart.h"
#include "core/calcul3d.h"
#include "core/designedit.h"
#include "core/designpart.h"
#include "core/parastruct.h"
#include "tests/common/scripteduser.h"
#include "tests/core/designfixture.h"
#include "widgets/draftsession.h"

namespace {

template <typename Table>
bool sameTable(const Table& a, const Table& b)
{
    return std::memcmp(&a.values(), &b.values(), sizeof a.values()) == 0;
}

bool sameWing(const ParaStruct& a, const ParaStruct& b)
{
    return sameTable(a.ribCurves3D, b.ribCurves3D) && sameTable(a.clothHalfOversize, b.clothHalfOversize)
        && sameTable(a.patternOversize, b.patternOversize) && sameTable(a.flatGrid, b.flatGrid)
        && sameTable(a.inflatedGrid, b.inflatedGrid) && sameTable(a.airfoilArcLen, b.airfoilArcLen);
}

} // namespace

class TestAnalysisDraft : public QObject
{
    Q_OBJECT

private slots:
    void aDraftWithAWingOfItsOwnFollows()
    {
        ScriptedUser user;
        std::unique_ptr<ParaStruct> live = fixture::makeWing(9);
        QDialog dialog;
        DraftSession session(&dialog, Analysis_Part(), [](ParaStruct*) {}, live.get());
        dialog.show();
        ParaStruct* draft = session.design();
        // The twist typed in the analysis: a wing of the draft's own.
        draft->maxTwistAngle = live->maxTwistAngle + 4;
        Apply_Edit(draft, DesignEdit::Nothing);
        session.noteEdit();
        QVERIFY(session.pending());
        const ParaStruct& liveWing = *live;
        const ParaStruct& draftWing = *draft;
        QVERIFY(!draftWing.inflatedGrid.sharedWith(liveWing.inflatedGrid));

        // The span kept elsewhere.
        live->span -= 0.5;
        Apply_Edit(live.get(), DesignEdit::Wing);
        QCOMPARE(draft->span, live->span);
        QCOMPARE(draft->maxTwistAngle, live->maxTwistAngle + 4);

        // What the draft would be as a copy of the design with its twist
        // taken in and derived.
        auto oracle = std::make_unique<ParaStruct>(*live);
        oracle->maxTwistAngle = draft->maxTwistAngle;
        Apply_Edit(oracle.get(), DesignEdit::Nothing);
        QVERIFY(sameWing(draftWing, *oracle));
        QVERIFY(!sameWing(draftWing, liveWing));
        QVERIFY(!draftWing.inflatedGrid.sharedWith(liveWing.inflatedGrid));
        QVERIFY(!draftWing.flatGrid.sharedWith(liveWing.flatGrid));
        session.drop();
    }
};

QTEST_MAIN(TestAnalysisDraft)
#include "tst_analysisdraft.moc"
