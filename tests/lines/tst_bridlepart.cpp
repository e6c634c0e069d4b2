// A draft of the bridle manager follows the live design when another editor
// changes it. What the draft changed of the bridle since it last followed
// comes along, placed on the wing as it now is; what it left alone is taken
// from the live design, so that nothing another edit removed comes back; a
// value another editor kept after the draft changed it stands, and is named
// as replaced. The oracle: the live design edited the same way by hand, and
// the recompute's own placement (a design placed again stays as it is).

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

// What the draft's follow makes of the live design: the part merged and,
// where a value taken derives something, placed.
PartMerge follow(ParaStruct* live, const ParaStruct& draft, const ParaStruct& base)
{
    const PartMerge m = Merge_Part(Bridle_Part(), live, draft, base);
    if (m.derive)
        Bridle_Part().derive(live);
    return m;
}

QStringList replacedNames(const PartMerge& m)
{
    QStringList names;
    for (const ReplacedValue& r : m.replaced)
        names << r.name;
    return names;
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
        const PartMerge m = follow(live.get(), *draft, base);
        QCOMPARE(m.taken, 0);
        QVERIFY(m.replaced.isEmpty());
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

        const PartMerge m = follow(live.get(), *draft, base);
        QCOMPARE(m.taken, 2);
        QVERIFY(m.replaced.isEmpty());
        QCOMPARE(live->lineGroupShares[0], 0.4);
        QCOMPARE(live->lineGroupShares[1], 0.4);
        QCOMPARE(live->lineWeights[2], 17);
        QCOMPARE(bytesOf(*live), bytesOf(*expected));
        QVERIFY2(user.asked.isEmpty(), qPrintable(user.texts.join('\n')));
    }

    // The cell count changed under the draft: the groups the draft did not
    // touch stay erased without a word; a group the draft edited was erased
    // by the kept cell count after the draft drew it: erased it stays, and
    // it is named as replaced (the session tells the user). A group the
    // draft cleared (left with the frame nodes the bridle manager gives it)
    // has no lines, as the erased one: nothing of it was replaced.
    void groupsOfTheOldWingStayErased_data()
    {
        QTest::addColumn<QString>("group"); // what the draft did to L2
        QTest::newRow("a share typed") << "";
        QTest::newRow("L2 edited") << "edited";
        QTest::newRow("L2 cleared") << "cleared";
    }
    void groupsOfTheOldWingStayErased()
    {
        QFETCH(QString, group);
        const bool editGroup = group == "edited";
        const ParaStruct& base = *shipped;
        auto draft = std::make_unique<ParaStruct>(base);
        draft->lineGroupShares[0] = 0.45;
        if (editGroup)
            lengthen(draft.get(), 2);
        if (group == "cleared") {
            BridleGroup& g = draft->bridle.groups[2];
            Init_Line_Group(draft.get(), draft->bridle.frame, &g);
            QVERIFY(Store_Group_Lists(&g));
            QCOMPARE(g.lineCount, 0);
            QVERIFY(g.idCount > 0);
            QVERIFY(Pending_Values(Bridle_Part(), *draft, base).contains("line group L2"));
        }
        auto live = std::make_unique<ParaStruct>(base);
        QVERIFY(Change_Cell_Count(live.get(), 30));
        user.asked.clear();
        user.texts.clear();

        const PartMerge m = follow(live.get(), *draft, base);
        for (int slot = 0; slot < kLineGroupSlots; ++slot)
            QCOMPARE(linesOf(*live, slot), 0);
        QCOMPARE(live->cells, 30);
        QCOMPARE(live->lineGroupShares[0], 0.45);
        QCOMPARE(replacedNames(m), editGroup ? QStringList{"line group L2"} : QStringList());
        if (editGroup) {
            QCOMPARE(m.replaced.first().kept, QStringLiteral("no lines"));
            QVERIFY2(m.replaced.first().pending.startsWith(QStringLiteral("%1 lines, ").arg(linesOf(*draft, 2))),
                     qPrintable(m.replaced.first().pending));
        }
        QVERIFY2(user.asked.isEmpty(), qPrintable(user.texts.join('\n')));
        // What the recompute makes of it is what the merge made.
        auto again = std::make_unique<ParaStruct>(*live);
        Apply_Edit(again.get(), DesignEdit::Wing);
        QCOMPARE(bytesOf(*again), bytesOf(*live));
    }

    // A value both the draft and another editor changed: changed in the
    // draft first, then kept elsewhere, the kept value stands and is named;
    // kept elsewhere first (the draft followed it), the draft's change is
    // the draft's and comes along. Each kind of value of the part.
    void bothChangeAValue_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("draftFirst");
        const char* names[] = {"load share of L3", "line weight B", "brake relaxation at the middle",
                               "brakes' centre rib", "number of line groups", "line group L2", "riser tree"};
        for (const char* name : names)
            for (bool draftFirst : {true, false})
                QTest::addRow("%s, %s", name, draftFirst ? "the draft's change first" : "kept elsewhere first")
                    << QString(name) << draftFirst;
    }
    void bothChangeAValue()
    {
        QFETCH(QString, name);
        QFETCH(bool, draftFirst);
        // Two changes of the named value, as the bridle manager and another
        // editor would make them.
        auto change = [&name](ParaStruct* d, int k) {
            if (name == "load share of L3")
                d->lineGroupShares[2] = 0.2 + 0.05 * k;
            else if (name == "line weight B")
                d->lineWeights[1] = 40 + k;
            else if (name == "brake relaxation at the middle")
                d->brakeMiddleRelax = 0.1 + 0.05 * k;
            else if (name == "brakes' centre rib")
                d->brakeCentreRib = 5 + k;
            else if (name == "number of line groups")
                d->lineGroupCount = 4 - k;
            else if (name == "line group L2") {
                for (int i = 0; i <= k; ++i)
                    lengthen(d, 2);
            } else {
                d->bridle.riserFrames[0].pos += QPoint(5 * (k + 1), 0);
            }
        };
        const PartValue* value = nullptr;
        for (const PartValue& v : Bridle_Part().values)
            if (v.name == name)
                value = &v;
        QVERIFY2(value, qPrintable(name));

        auto base = std::make_unique<ParaStruct>(*shipped);
        auto draft = std::make_unique<ParaStruct>(*base);
        auto live = std::make_unique<ParaStruct>(*base);
        if (draftFirst) {
            change(draft.get(), 1);
            change(live.get(), 2);
        } else {
            // The draft followed the kept change, then changed the value.
            change(live.get(), 2);
            *base = *live;
            *draft = *live;
            change(draft.get(), 1);
        }
        QVERIFY(!value->same(*draft, *live));
        const QString pending = value->text(*draft), kept = value->text(*live);
        auto expected = std::make_unique<ParaStruct>(draftFirst ? *live : *draft);
        const PartMerge m = follow(live.get(), *draft, *base);
        QVERIFY(value->same(*live, *expected));
        if (draftFirst) {
            QCOMPARE(m.taken, 0);
            QCOMPARE(m.replaced.size(), 1);
            QCOMPARE(m.replaced.first().name, name);
            QCOMPARE(m.replaced.first().pending, pending);
            QCOMPARE(m.replaced.first().kept, kept);
            // Told as a difference: what stands and what the draft held, in
            // other words (a group lengthened reads longer), or saying that
            // the two differ where their words are alike (a riser frame moved).
            const QString told = Replaced_Values_Text(m.replaced);
            if (pending != kept)
                QCOMPARE(told, name + ": now " + kept + " (was " + pending + " here)");
            else
                QCOMPARE(told, name + ": now the one kept there, " + kept + " (here another one, also " + pending + ")");
            QCOMPARE(pending != kept, name != "riser tree");
        } else {
            QCOMPARE(m.taken, 1);
            QVERIFY(m.replaced.isEmpty());
        }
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
