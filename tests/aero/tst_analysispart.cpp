// The CFD analysis's part of the design, as its draft follows an edit kept
// elsewhere: each value the draft changed comes along unless another editor
// kept another value of it afterwards, which then stands and is named as
// replaced; a value kept elsewhere first and changed in the draft after is
// the draft's. Every value of the part, in both orders. The oracle: the
// value each record was given by hand.

#include <QTest>

#include <memory>

#include "aero/analysispart.h"
#include "core/designedit.h"
#include "core/parastruct.h"
#include "tests/common/scripteduser.h"
#include "tests/core/designfixture.h"

namespace {

// Gives every value of the part in `d` a value of its own, the k-th of two
// (the model has one other than the test wing's inflated one).
void changeAll(ParaStruct* d, int k)
{
    d->maxTwistAngle = 4.5 + k;
    d->profileAlignment = 30 + k;
    d->smoothModel = true;
    d->totalWeight = 85.125 + k;
    d->towForce = 12.345 + k;
    d->pilotArea = 0.5 + 0.1 * k;
    d->pilotCd = 0.6 + 0.1 * k;
    d->ropesCd = 1.1 + 0.1 * k;
    d->oswaldFactor = 1.1 + 0.1 * k;
    d->pilotShiftPercent = 30 + k;
}

} // namespace

class TestAnalysisPart : public QObject
{
    Q_OBJECT
    ScriptedUser user;
    std::unique_ptr<ParaStruct> wing;

private slots:
    void initTestCase()
    {
        wing = fixture::makeWing(8, false);
        wing->smoothModel = false;
    }

    // The part names what the CFD analysis and its polar window set, each
    // once, as the user reads it.
    void namesItsValues()
    {
        QStringList names;
        for (const PartValue& v : Analysis_Part().values)
            names << v.name;
        QCOMPARE(names, (QStringList{"twist angle", "profile alignment point", "model", "total weight", "tow force",
                                     "pilot's cross area", "pilot's drag coefficient", "lines' drag coefficient",
                                     "Oswald factor", "pilot displacement"}));
    }

    void bothChangeAValue_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("draftFirst");
        for (int k = 0; k < Analysis_Part().values.size(); ++k)
            for (bool draftFirst : {true, false})
                QTest::addRow("%s, %s", qPrintable(Analysis_Part().values[k].name),
                              draftFirst ? "the draft's change first" : "kept elsewhere first")
                    << k << draftFirst;
    }
    void bothChangeAValue()
    {
        QFETCH(int, value);
        QFETCH(bool, draftFirst);
        const PartValue& v = Analysis_Part().values[value];
        auto first = std::make_unique<ParaStruct>(*wing), second = std::make_unique<ParaStruct>(*wing);
        changeAll(first.get(), 0);
        changeAll(second.get(), 1);
        auto base = std::make_unique<ParaStruct>(*wing);
        auto draft = std::make_unique<ParaStruct>(*wing);
        auto live = std::make_unique<ParaStruct>(*wing);
        if (draftFirst) {
            v.take(draft.get(), *first);
            v.take(live.get(), *second);
        } else {
            v.take(live.get(), *second);
            *base = *live;
            *draft = *live;
            v.take(draft.get(), *first);
        }
        const PartMerge m = Merge_Part(Analysis_Part(), live.get(), *draft, *base);
        if (v.same(*first, *second)) {
            // Both changed it alike: nothing is replaced, nothing to bring.
            QVERIFY(v.same(*live, *first));
            QCOMPARE(m.taken, 0);
            QVERIFY(m.replaced.isEmpty());
        } else if (draftFirst) {
            QVERIFY(v.same(*live, *second));
            QCOMPARE(m.taken, 0);
            QCOMPARE(m.replaced.size(), 1);
            QCOMPARE(m.replaced.first().name, v.name);
            QCOMPARE(m.replaced.first().pending, v.text(*first));
            QCOMPARE(m.replaced.first().kept, v.text(*second));
        } else {
            QVERIFY(v.same(*live, *first));
            QCOMPARE(m.taken, 1);
            QVERIFY(m.replaced.isEmpty());
        }
        // Every other value stays as the live design holds it.
        for (const PartValue& other : Analysis_Part().values)
            if (&other != &v)
                QVERIFY2(other.same(*live, *wing), qPrintable(other.name));
    }

    // A value is told as it is held, not rounded, with its unit.
    void valuesInWords()
    {
        auto d = std::make_unique<ParaStruct>(*wing);
        changeAll(d.get(), 0);
        QStringList texts;
        for (const PartValue& v : Analysis_Part().values)
            texts << v.text(*d);
        QCOMPARE(texts, (QStringList{"4.5 degrees", "30 %", "smooth", "85.125 kg", "12.345 kg", "0.5 m²", "0.6",
                                     "1.1", "1.1", "30 %"}));
    }

    // The pilot's place is one value, his displacement: the distance in
    // metres the recompute derives from it is no value of the part.
    void pilotPlaceIsOneValue()
    {
        auto base = std::make_unique<ParaStruct>(*wing);
        auto draft = std::make_unique<ParaStruct>(*wing);
        draft->legaX += 0.1;
        QCOMPARE(Pending_Values(Analysis_Part(), *draft, *base), QStringList());
        draft->pilotShiftPercent += 1;
        QCOMPARE(Pending_Values(Analysis_Part(), *draft, *base), QStringList{"pilot displacement"});
    }

    // Only a value the recompute reads is derived again: a draft that
    // follows with the polar's constants alone recomputes nothing.
    void derivesOnlyWhatTheRecomputeReads()
    {
        QStringList derived;
        for (const PartValue& v : Analysis_Part().values)
            if (v.derives)
                derived << v.name;
        QCOMPARE(derived, (QStringList{"twist angle", "profile alignment point", "total weight", "pilot displacement"}));
    }
};

QTEST_MAIN(TestAnalysisPart)
#include "tst_analysispart.moc"
