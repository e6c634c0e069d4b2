// What an announcement of a design tells: kept, or only shown while an
// editor that applies its edit as the user makes it holds the design. An
// edit applied outside any hold is kept; under a hold it is shown, and the
// hold's end announces it once more, as kept only when the editor keeps a
// change and no other hold of the design is open.

#include <QTest>
#include <QObject>

#include <memory>
#include <utility>

#include "core/designedit.h"
#include "core/parastruct.h"

namespace {

// The announcements a watch heard: which design, kept or shown.
struct Heard {
    QList<std::pair<const ParaStruct*, DesignChange>> all;
    DesignChangeWatch watch{[this](const ParaStruct* d, DesignChange how) { all.append({d, how}); }};
    QList<DesignChange> of(const ParaStruct* d) const
    {
        QList<DesignChange> hows;
        for (const auto& [design, how] : all)
            if (design == d)
                hows << how;
        return hows;
    }
};

using Hows = QList<DesignChange>;
constexpr DesignChange kKept = DesignChange::Kept;
constexpr DesignChange kShown = DesignChange::Shown;

} // namespace

class TestDesignEdit : public QObject
{
    Q_OBJECT
    std::unique_ptr<ParaStruct> design = std::make_unique<ParaStruct>();
    std::unique_ptr<ParaStruct> other = std::make_unique<ParaStruct>();

private slots:
    void anEditOutsideAHoldIsKept()
    {
        Heard heard;
        Apply_Edit(design.get(), DesignEdit::Marks);
        Announce_Design_Change(design.get());
        QCOMPARE(heard.of(design.get()), (Hows{kKept, kKept}));
    }

    // Under a hold every edit only shows; the end says what became of them.
    void aHoldShowsThenKeepsOrDrops_data()
    {
        QTest::addColumn<bool>("kept");
        QTest::newRow("kept") << true;
        QTest::newRow("dropped") << false;
    }
    void aHoldShowsThenKeepsOrDrops()
    {
        QFETCH(bool, kept);
        Heard heard;
        DesignEditHold hold(design.get());
        QCOMPARE(Design_Edit_Holds(design.get()), 1);
        Apply_Edit(design.get(), DesignEdit::Marks);
        Apply_Edit(design.get(), DesignEdit::Marks);
        // Another design is not held.
        Apply_Edit(other.get(), DesignEdit::Marks);
        QCOMPARE(heard.of(other.get()), Hows{kKept});
        QCOMPARE(heard.of(design.get()), (Hows{kShown, kShown}));
        hold.end(kept);
        QCOMPARE(Design_Edit_Holds(design.get()), 0);
        QCOMPARE(heard.of(design.get()), (Hows{kShown, kShown, kept ? kKept : kShown}));
        // Once only.
        hold.end(true);
        QCOMPARE(heard.of(design.get()).size(), 3);
    }

    // Holds nest: the outermost decides what is kept.
    void theOutermostHoldDecides()
    {
        Heard heard;
        DesignEditHold outer(design.get());
        {
            DesignEditHold inner(design.get());
            QCOMPARE(Design_Edit_Holds(design.get()), 2);
            Apply_Edit(design.get(), DesignEdit::Marks);
            inner.end(true);
        }
        QCOMPARE(heard.of(design.get()), (Hows{kShown, kShown}));
        outer.end(true);
        QCOMPARE(heard.of(design.get()), (Hows{kShown, kShown, kKept}));
    }

    // An editor going with the program ends its hold without a word.
    void aHoldDestroyedSaysNothing()
    {
        Heard heard;
        {
            DesignEditHold hold(design.get());
            Apply_Edit(design.get(), DesignEdit::Marks);
        }
        QCOMPARE(Design_Edit_Holds(design.get()), 0);
        QCOMPARE(heard.of(design.get()), Hows{kShown});
        Apply_Edit(design.get(), DesignEdit::Marks);
        QCOMPARE(heard.of(design.get()), (Hows{kShown, kKept}));
    }

    // A view draws whatever the change is.
    void aViewIsToldOfBoth()
    {
        int told = 0;
        DesignChangeWatch view([&told](const ParaStruct*) { ++told; });
        DesignEditHold hold(design.get());
        Apply_Edit(design.get(), DesignEdit::Marks);
        hold.end(true);
        QCOMPARE(told, 2);
    }
};

QTEST_GUILESS_MAIN(TestDesignEdit)
#include "tst_designedit.moc"
