// A draft of the bridle manager follows the live design when another editor
// changes it. What the draft changed of the bridle since it last followed
// comes along, placed on the wing as it now is; what it left alone is taken
// from the live design, so that nothing another edit removed comes back.
// The oracle: the live design edited the same way by hand, and the
// recompute's own placement (a design placed again stays as it is).

#include <QTest>

#include <memory>

#include "core/designedit.h"
#include "core/openfile.h"
#include "core/parastruct.h"
#include "lines/bridlepart.h"
#include "lines/lineplan.h"
#include "lines/linetree.h"
#include "tests/common/scripteduser.h"
#include "tests/lines/linesfixture.h"

using linesfixture::bytesOf;

namespace {

int linesOf(const ParaStruct& d, int slot)
{
    return d.bridle.groups[slot].lineCount;
}

// A line of group `slot` made longer, as the tree editor's length dialog
// does, and the group placed again.
void lengthen(ParaStruct* d, int slot)
{
    BridleGroup& g = d->bridle.groups[slot];
    Rebuild_Group_Lists(&g);
    g.lines[0].length *= 1.1;
    Place_Line_Group(d, slot, &g, d->bridle.frame);
    Store_Group_Lists(&g);
}

} // namespace

class TestBridlePart : public QObject
{
    Q_OBJECT
    std::unique_ptr<ParaStruct> shipped;
    ScriptedUser user;

private slots:
    void initTestCase()
    {
        shipped = linesfixture::defaultDesign(34);
        QVERIFY(shipped);
        for (int slot = 1; slot <= 4; ++slot)
            QVERIFY(linesOf(*shipped, slot) > 0);
    }

    void init()
    {
        user.asked.clear();
        user.texts.clear();
    }

    // Nothing of the bridle changed in the draft: nothing is brought, the
    // live design stays as another edit left it.
    void untouchedDraftBringsNothing()
    {
        const ParaStruct& base = *shipped;
        auto draft = std::make_unique<ParaStruct>(base);
        auto live = std::make_unique<ParaStruct>(base);
        live->span *= 0.8;
        Apply_Edit(live.get(), DesignEdit::Wing);
        const QByteArray before = bytesOf(*live);
        QVERIFY(!Merge_Bridle_Part(live.get(), *draft, base));
        QCOMPARE(bytesOf(*live), before);
    }

    // A share and a weight typed in the draft, the span changed in the live
    // design: the merged design is the live one with that share and weight,
    // its lines placed on the new span and loaded with the new share, as
    // the same edits made on the live design and a recompute give it.
    void valuesComeAlongOntoTheNewWing()
    {
        const ParaStruct& base = *shipped;
        auto draft = std::make_unique<ParaStruct>(base);
        draft->lineGroupShares[0] = 0.4;
        draft->lineWeights[2] = 17;
        auto live = std::make_unique<ParaStruct>(base);
        live->span *= 0.8;
        live->lineGroupShares[1] = 0.4; // another value changed elsewhere stays
        Apply_Edit(live.get(), DesignEdit::Wing);

        auto expected = std::make_unique<ParaStruct>(*live);
        expected->lineGroupShares[0] = 0.4;
        expected->lineWeights[2] = 17;
        Apply_Edit(expected.get(), DesignEdit::Wing);

        QVERIFY(Merge_Bridle_Part(live.get(), *draft, base));
        QCOMPARE(live->lineGroupShares[0], 0.4);
        QCOMPARE(live->lineGroupShares[1], 0.4);
        QCOMPARE(live->lineWeights[2], 17);
        QCOMPARE(bytesOf(*live), bytesOf(*expected));
        QVERIFY2(user.asked.isEmpty(), qPrintable(user.texts.join('\n')));
    }

    // The cell count changed under the draft: the groups the draft did not
    // touch stay erased without a word; a group the draft edited was drawn
    // for the old wing and is erased too, and the user is told its name.
    void groupsOfTheOldWingStayErased_data()
    {
        QTest::addColumn<bool>("editGroup");
        QTest::newRow("a share typed") << false;
        QTest::newRow("L2 edited") << true;
    }
    void groupsOfTheOldWingStayErased()
    {
        QFETCH(bool, editGroup);
        const ParaStruct& base = *shipped;
        auto draft = std::make_unique<ParaStruct>(base);
        draft->lineGroupShares[0] = 0.45;
        if (editGroup)
            lengthen(draft.get(), 2);
        auto live = std::make_unique<ParaStruct>(base);
        QVERIFY(Change_Cell_Count(live.get(), 30));
        user.asked.clear();
        user.texts.clear();

        QVERIFY(Merge_Bridle_Part(live.get(), *draft, base));
        for (int slot = 0; slot < kLineGroupSlots; ++slot)
            QCOMPARE(linesOf(*live, slot), 0);
        QCOMPARE(live->cells, 30);
        QCOMPARE(live->lineGroupShares[0], 0.45);
        if (editGroup) {
            QCOMPARE(user.texts.size(), 1);
            QVERIFY2(user.texts.first().contains("group L2 was drawn for a wing of another number of cells"),
                     qPrintable(user.texts.first()));
        } else {
            QVERIFY2(user.asked.isEmpty(), qPrintable(user.texts.join('\n')));
        }
        // What the recompute makes of it is what the merge made.
        auto again = std::make_unique<ParaStruct>(*live);
        Apply_Edit(again.get(), DesignEdit::Wing);
        QCOMPARE(bytesOf(*again), bytesOf(*live));
    }

    // The part as the bridle manager's OK commits it: every value of it and
    // what its placement derived, nothing else.
    void takingThePart()
    {
        auto draft = std::make_unique<ParaStruct>(*shipped);
        draft->lineGroupShares[2] = 0.2;
        lengthen(draft.get(), 3);
        draft->span = 99; // not the bridle's
        auto live = std::make_unique<ParaStruct>(*shipped);
        Take_Bridle_Part(live.get(), *draft);
        draft->span = shipped->span;
        QCOMPARE(bytesOf(*live), bytesOf(*draft));
    }
};

QTEST_MAIN(TestBridlePart)
#include "tst_bridlepart.moc"
