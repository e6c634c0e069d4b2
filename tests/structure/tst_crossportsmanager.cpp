// The cross ports manager on the default design: selection and the three
// boxes, the limits of the hole count, the edge offset, "setup  group",
// switching tabs, the protocol of OK and Cancel, and the view's mouse.

#include <QTest>
#include <QLabel>
#include <QRectF>
#include <QSignalSpy>
#include <QEvent>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPolygonF>
#include <QString>

#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTabBar>
#include <QToolButton>

#include "core/openfile.h"
#include "core/parastruct.h"
#include "core/transf.h"
#include "structure/crossportview.h"
#include "structure/holefun.h"
#include "structure/ui/crosslab_dialog.h"
#include "structure/ui/crosslab_edit.h"
#include "tests/common/projectfields.h"
#include "tests/common/recordimage.h"
#include "tests/common/scripteduser.h"
#include "tests/structure/editorfixture.h"

#include <memory>

using namespace editors;

namespace {

// The three values a shape holds and the boxes show, in box order: hole count, offset in
// millimetres and corner count. operator== lets QCOMPARE match them singly or as lists.
struct Values {
    int count, offset, rounding;
    bool operator==(const Values& o) const
    {
        return count == o.count && offset == o.offset && rounding == o.rounding;
    }
};

// Reads a shape from either the triangles or the bands, depending on the kind Cross_Port_Triangles
// reports for the group.
Values valuesOf(const ParaStruct* d, int group, int slot)
{
    if (Cross_Port_Triangles(group)) {
        const Triang& t = d->crossPorts[group].triangles[slot];
        return {t.holeCount, t.offsetMm, t.cornerCount};
    }
    const Trap& t = d->crossPorts[group].traps[slot];
    return {t.holeCount, t.offsetMm, t.cornerCount};
}

QList<Values> groupValues(const ParaStruct* d, int group)
{
    QList<Values> all;
    // Triangle groups have 12 slots and band groups 16. In these tests groups 0 and 1 are
    // triangles, and groups 2 and 3 are bands.
    const int n = Cross_Port_Triangles(group) ? 12 : 16;
    for (int i = 0; i < n; ++i)
        all << valuesOf(d, group, i);
    return all;
}

} // namespace

// Each test function, and each data row, gets a new dialog on the live design; init shows it and
// cleanup destroys it.
class TestCrossPortsManager : public QObject
{
    Q_OBJECT

    ScriptedUser user;
    // Owned here so that cleanup can destroy the dialog before the next test; tabTitlesFit
    // replaces it with one of its own.
    std::unique_ptr<CrossLabDialog> dialog;
    // The design the dialog edits. Tests write it directly to set up shapes and read it to check
    // what the dialog wrote.
    ParaStruct* live = nullptr;

    template <class T>
    T* child(const char* name) const
    {
        // Looks up the dialog's child by its object name.
        return named<T>(dialog.get(), name);
    }
    QSpinBox* nBox() const { return child<QSpinBox>("n_Box"); }
    QSpinBox* offsetBox() const { return child<QSpinBox>("offsetBox"); }
    QSpinBox* cornerBox() const { return child<QSpinBox>("dcornerBox"); }
    QSpinBox* edgeBox() const { return child<QSpinBox>("edgeBox"); }
    QTabWidget* tabs() const { return child<QTabWidget>("tabWidget"); }
    Values boxes() const { return {nBox()->value(), offsetBox()->value(), cornerBox()->value()}; }

    // 1100 x 900 is the size the clicking tests work at; tabTitlesFit checks the dialog's own
    // opening size on its own.
    void open() { QVERIFY(showAt(dialog.get(), 1100, 900)); }
    // Clicks inside base shape `slot` of the tab's group.
    void clickShape(int tab, int slot)
    {
        CrossLab* e = dialog->editor(tab);
        // Aims at the centre of the shape as the design stores it. The later tests from
        // showingEveryPageWritesNothing on aim at the shape as the page lays it out, through
        // shownLayout().
        const QPolygonF outline = Cross_Port_Shape_Outline(live, tab, slot);
        const QPointF at = e->toView(Geometric_center(outline));
        // A press and a release at one point make a click with no drag.
        press(e, at);
        release(e, at);
    }

private slots:
    void init()
    {
        // live is set before the dialog is built, and the dialog is shown at once, so every test
        // starts with it open.
        live = liveDefault();
        dialog = std::make_unique<CrossLabDialog>();
        open();
    }
    void cleanup() { dialog.reset(); }

    // At the size the dialog opens with, and maximized, the five tab titles
    // stand whole in the tab bar, whichever tab is current (its title is
    // written in capitals, and so wider): none cut, none scrolled away.
    void tabTitlesFit_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("opening size") << QSize();
        QTest::newRow("maximized") << QSize(1600, 1000);
    }
    void tabTitlesFit()
    {
        QFETCH(QSize, size);
        // A dialog made here never goes through open(), so it keeps the size it opens with; an
        // invalid QSize leaves that size alone.
        dialog = std::make_unique<CrossLabDialog>();
        if (size.isValid())
            dialog->resize(size);
        dialog->show();
        WAIT_FOR_EXPOSED(dialog.get());
        QTabBar* bar = tabs()->tabBar();
        // Starts on tab 4, where the dialog opens, then makes each other tab current in turn.
        for (int current : {4, 0, 1, 2, 3}) {
            tabs()->setCurrentIndex(current);
            // Lets the tab bar lay itself out for the new current tab before its rects are read.
            QCoreApplication::processEvents();
            // The tab widget must lie wholly inside the dialog.
            QVERIFY(QRect(QPoint(), dialog->size()).contains(tabs()->geometry()));
            for (int i = 0; i < tabs()->count(); ++i) {
                const QRect tab = bar->tabRect(i);
                // A tab inside the bar's rect with x >= 0 is neither cut at the right nor scrolled
                // off at the left.
                QVERIFY2(bar->rect().contains(tab) && tab.x() >= 0,
                         qPrintable(QString("\"%1\" at %2..%3 in a bar of %4 (tab %5 current)")
                                        .arg(tabs()->tabText(i)).arg(tab.left()).arg(tab.right())
                                        .arg(bar->width()).arg(current)));
                const int needed = bar->fontMetrics().horizontalAdvance(tabs()->tabText(i));
                // The tab must be strictly wider than its title's text advance.
                QVERIFY2(tab.width() > needed, qPrintable(tabs()->tabText(i)));
            }
        }
        // The picture's name carries the width, so the two rows keep separate pictures.
        keepPicture(dialog.get(), QString("crossports-tabs-%1").arg(dialog->width()));
    }

    void opensOnTheNumberTab()
    {
        QCOMPARE(dialog->windowTitle(), QString("Cross ports manager"));
        QCOMPARE(tabs()->currentIndex(), 4);
        QCOMPARE(tabs()->tabText(4), QString("N"));
        // The page it opens on says what to do, on lines that are not cut.
        QLabel* hint = named<QLabel>(dialog.get(), "hintLabel");
        QVERIFY(hint && hint->isVisible());
        QVERIFY(hint->text().contains("tab"));
        // A label at least as high as heightForWidth at its width shows all of its wrapped lines.
        QVERIFY(hint->height() >= hint->heightForWidth(hint->width()));
        // It must be as wide as its text on one line, or at least half as wide as the tab widget
        // when the text is longer.
        QVERIFY(hint->width() >= std::min(hint->fontMetrics().horizontalAdvance(hint->text()), tabs()->width() / 2));
        // The box holds whole millimetres and shows 1 for the stored 1.5.
        QCOMPARE(edgeBox()->value(), 1);
        // Showing the box is no edit: the stored edge offset keeps its half
        // millimetre.
        QCOMPARE(live->holeEdgeFactor, 1.5);
        // The design keeps its twist while the dialog is open.
        QCOMPARE(live->maxTwistAngle, fixture::defaultDesign().maxTwistAngle);
        // Editor 1 serves group 1.
        QCOMPARE(dialog->editor(1)->groupType(), 1);
        tabs()->setCurrentIndex(0);
        // Tab 0's title is checked while tab 0 is current, in capitals, and tab 1's title, not
        // current, is in lower case.
        QCOMPARE(tabs()->tabText(0), QString("LOADED RIBS CROSS-PORTS"));
        QCOMPARE(tabs()->tabText(1), QString("intermediate ribs cross-ports"));
        keepPicture(dialog.get(), "crossports_loaded");
        tabs()->setCurrentIndex(1);
        keepPicture(dialog.get(), "crossports_intermediate");
        tabs()->setCurrentIndex(2);
        keepPicture(dialog.get(), "crossports_front");
        tabs()->setCurrentIndex(3);
        keepPicture(dialog.get(), "crossports_rear");
        tabs()->setCurrentIndex(4);
        keepPicture(dialog.get(), "crossports_n");
    }

    void selectingShowsTheShapeAndNChangesOnlyIt()
    {
        tabs()->setCurrentIndex(0);
        // Shape 4 of group 0 gets distinct values first, so the boxes can show 2, 17 and 3 only if
        // they read that shape.
        live->crossPorts[0].triangles[4].holeCount = 2;
        live->crossPorts[0].triangles[4].offsetMm = 17;
        live->crossPorts[0].triangles[4].cornerCount = 3;
        const QList<Values> before = groupValues(live, 0);
        clickShape(0, 4);
        QCOMPARE(dialog->editor(0)->selectedShape(), 4);
        QCOMPARE(boxes(), (Values{2, 17, 3}));
        // Choosing the shape changed nothing.
        QCOMPARE(groupValues(live, 0), before);
        // Edits in the boxes go into the selected shape only: slot 4 becomes 1, 22, 3, while every
        // other slot of group 0 and all of group 1 stay as they were.
        nBox()->setValue(1);
        offsetBox()->setValue(22);
        QList<Values> after = before;
        after[4] = {1, 22, 3};
        QCOMPARE(groupValues(live, 0), after);
        QCOMPARE(groupValues(live, 1), groupValues(&fixture::defaultDesign(), 1));
        // The working copy the holes are cut from follows.
        QCOMPARE(dialog->editor(0)->shownLayout().baseTriangles[4].offsetMm, 22);
        keepPicture(dialog.get(), "crossports_selected");
    }

    void holeCountLimits()
    {
        tabs()->setCurrentIndex(0);
        // The hole count's maximum follows the current group: 2 on tabs 0 and 1, at least 15 on
        // tab 3. QSpinBox clamps setValue(5) to 2.
        nBox()->setValue(5);
        QCOMPARE(nBox()->value(), 2);
        tabs()->setCurrentIndex(3);
        nBox()->setValue(15);
        QCOMPARE(nBox()->value(), 15);
        tabs()->setCurrentIndex(1);
        QCOMPARE(nBox()->maximum(), 2);
    }

    void roundingOneMakesOneHole_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("slot");
        QTest::newRow("triangles") << 0 << 2;
        QTest::newRow("bands") << 2 << 10;
    }

    // A corner count of 1 also limits the hole count to 1, so the 2 set next is clamped, on a
    // triangle and on a band alike.
    void roundingOneMakesOneHole()
    {
        QFETCH(int, tab);
        QFETCH(int, slot);
        tabs()->setCurrentIndex(tab);
        clickShape(tab, slot);
        QCOMPARE(dialog->editor(tab)->selectedShape(), slot);
        cornerBox()->setValue(1);
        // The corner box also writes the design's current corner value.
        QCOMPARE(live->crossPortCorner, 1.0);
        nBox()->setValue(2);
        QCOMPARE(nBox()->value(), 1);
        QCOMPARE(valuesOf(live, tab, slot).count, 1);
        QCOMPARE(valuesOf(live, tab, slot).rounding, 1);
    }

    // Changing the edge offset rewrites every shape of the current group with the design's current
    // values, the nose triangle with its 0 holes included, and moves the inner outline.
    void edgeOffsetResetsEveryShape()
    {
        tabs()->setCurrentIndex(0);
        const QPolygonF inner = dialog->editor(0)->innerOutline();
        QCOMPARE(live->crossPorts[0].triangles[0].holeCount, 0);   // the nose triangle has none
        edgeBox()->setValue(11);
        QCOMPARE(live->holeEdgeFactor, 11.0);
        // The current values are read after the change, and the corner value is truncated to
        // compare with cornerCount.
        const Values current{live->crossPortHoles, live->crossPortOffset, int(live->crossPortCorner)};
        for (const Values& v : groupValues(live, 0))
            QCOMPARE(v, current);
        // The inner outline moved inward.
        const QPolygonF moved = dialog->editor(0)->innerOutline();
        QCOMPARE(moved.size(), inner.size());
        // The point count stays the same and the area shrinks; fabs makes the comparison hold
        // whichever sign poly_area gives.
        QVERIFY(std::fabs(poly_area(int(moved.size()), moved)) < std::fabs(poly_area(int(inner.size()), inner)));
        // The other groups keep their values.
        QCOMPARE(groupValues(live, 1), groupValues(&fixture::defaultDesign(), 1));
    }

    // setupWholeGrup does nothing while no shape is selected. With slot 3 selected, it copies the
    // boxes to every shape of the group and then clears the selection.
    void setupGroupNeedsASelection()
    {
        tabs()->setCurrentIndex(1);
        const QList<Values> before = groupValues(live, 1);
        QTest::mouseClick(child<QToolButton>("setupWholeGrup"), Qt::LeftButton);
        QCOMPARE(groupValues(live, 1), before);
        clickShape(1, 3);
        // The selected shape takes 33 first, and the button then spreads it.
        offsetBox()->setValue(33);
        QTest::mouseClick(child<QToolButton>("setupWholeGrup"), Qt::LeftButton);
        QCOMPARE(dialog->editor(1)->selectedShape(), -1);
        for (const Values& v : groupValues(live, 1))
            QCOMPARE(v.offset, 33);
    }

    // Values shown on one tab must not be written into another tab's group when the current tab
    // changes.
    void eachTabKeepsItsOwnValues()
    {
        tabs()->setCurrentIndex(0);
        // Set before the click, so the click reads 12 into the boxes.
        live->crossPorts[0].triangles[2] .offsetMm = 12;
        clickShape(0, 2);
        const Values loaded = valuesOf(live, 0, 2);
        tabs()->setCurrentIndex(2);
        live->crossPorts[2].traps[12].offsetMm = 44;
        // Band 12 of group 2 gets values unlike slot 2 of group 0, so any leak between them would
        // show.
        live->crossPorts[2].traps[12].holeCount = 7;
        clickShape(2, 12);
        QCOMPARE(boxes(), valuesOf(live, 2, 12));
        // Back on the first tab (which shows its group afresh, without a
        // selection) the band's values go nowhere: the shape keeps its own,
        // and the boxes show the group's own first shape.
        tabs()->setCurrentIndex(0);
        QCOMPARE(dialog->editor(0)->selectedShape(), -1);
        QCOMPARE(valuesOf(live, 0, 2), loaded);
        QCOMPARE(boxes(), valuesOf(live, 0, 0));
        // The design's current offset follows the boxes to slot 0's value.
        QCOMPARE(live->crossPortOffset, valuesOf(live, 0, 0).offset);
        clickShape(0, 2);
        QCOMPARE(boxes(), loaded);
    }

    void openingAGroupShowsItsFirstShape()
    {
        dialog->hide();
        // Slot 0 of groups 1, 2 and 3 gets distinct values while the dialog is hidden; after
        // reopening, each tab's boxes must show its own group's first shape. Group 3's values make
        // a mix-up with group 2 visible.
        live->crossPorts[2].traps[0].holeCount = 3;
        live->crossPorts[2].traps[0].offsetMm = 21;
        live->crossPorts[3].traps[0].holeCount = 9;
        live->crossPorts[3].traps[0].offsetMm = 8;
        live->crossPorts[1].triangles[0].offsetMm = 27;
        open();
        tabs()->setCurrentIndex(2);
        QCOMPARE(nBox()->value(), 3);
        QCOMPARE(offsetBox()->value(), 21);
        tabs()->setCurrentIndex(1);
        QCOMPARE(offsetBox()->value(), 27);
    }

    void cancelRestoresTheDesign_data()
    {
        // Three ways to leave without OK: the Cancel button, Escape, and closing the window.
        QTest::addColumn<QString>("how");
        QTest::newRow("cancel") << "cancel";
        QTest::newRow("escape") << "escape";
        QTest::newRow("close") << "close";
    }

    void cancelRestoresTheDesign()
    {
        QFETCH(QString, how);
        const ParaStruct& original = fixture::defaultDesign();
        // Edits on two groups and on the edge offset must all be undone, whichever way the dialog
        // is left.
        tabs()->setCurrentIndex(0);
        clickShape(0, 6);
        nBox()->setValue(2);
        edgeBox()->setValue(21);
        tabs()->setCurrentIndex(3);
        clickShape(3, 9);
        offsetBox()->setValue(40);
        // Makes sure the edits did change the design before the dialog is left.
        QVERIFY(groupValues(live, 0) != groupValues(&original, 0));
        if (how == "cancel")
            QTest::mouseClick(child<QPushButton>("btnCancel"), Qt::LeftButton);
        else if (how == "escape")
            QTest::keyClick(dialog.get(), Qt::Key_Escape);
        else
            dialog->close();
        QVERIFY(!dialog->isVisible());
        // All four groups are compared, not only the two that were edited.
        for (int g = 0; g < 4; ++g)
            QCOMPARE(groupValues(live, g), groupValues(&original, g));
        QCOMPARE(live->holeEdgeFactor, original.holeEdgeFactor);
        QCOMPARE(live->maxTwistAngle, original.maxTwistAngle);
    }

    // Showing the dialog again after a cancelled edge offset changes nothing
    // by itself: no shape takes the current values, nothing to keep at OK.
    void showingChangesNothing()
    {
        const ParaStruct& original = fixture::defaultDesign();
        tabs()->setCurrentIndex(0);
        edgeBox()->setValue(6);
        // Written behind the dialog's back: if showing or OK made shapes take the current values,
        // group 0 would now hold 2 holes.
        live->crossPortHoles = 2;
        QTest::mouseClick(child<QPushButton>("btnCancel"), Qt::LeftButton);
        open();
        // Cancel undid the edge offset of 6.
        QCOMPARE(live->holeEdgeFactor, 1.5);
        QCOMPARE(groupValues(live, 0), groupValues(&original, 0));
        QTest::mouseClick(child<QPushButton>("btnOK"), Qt::LeftButton);
        QCOMPARE(groupValues(live, 0), groupValues(&original, 0));
        QCOMPARE(live->holeEdgeFactor, 1.5);
    }

    // Every page shown, at two sizes, and a shape picked on each, is no edit:
    // the design keeps every byte while the dialog is open and after OK, and
    // OK commits nothing. Each page lays its group out on the work rib's
    // inner outline for itself; the shipped design holds its shapes
    // elsewhere (on the rib's own outline), and a file may hold them
    // anywhere.
    void showingEveryPageWritesNothing()
    {
        // The snapshot is taken with the dialog closed: the byte image, the project file's bytes
        // and the geometry revision.
        QTest::mouseClick(child<QPushButton>("btnCancel"), Qt::LeftButton);
        const QByteArray record = recordImage(*live);
        const QByteArray file = Project_File_Bytes(*live);
        const auto revision = live->geometryChanged.revision();
        open();
        for (const QSize& size : {QSize(1100, 900), QSize(1600, 1000)}) {
            dialog->resize(size);
            // Tab 0 comes twice, so one page is shown again after the others.
            for (int tab : {0, 1, 2, 3, 4, 0}) {
                tabs()->setCurrentIndex(tab);
                // Tab 4 has no shapes to pick.
                if (tab == 4)
                    continue;
                CrossLab* e = dialog->editor(tab);
                // Slot 4 on the triangle tabs, slot 12 on the band tabs.
                const int slot = tab < 2 ? 4 : 12;
                // Aimed at the shape as the page lays it out, which may differ from where the
                // design stores it.
                const QPointF at = e->toView(Geometric_center(Cross_Port_Shape_Outline(e->shownLayout(), tab, slot)));
                press(e, at);
                release(e, at);
                QCOMPARE(e->selectedShape(), slot);
                QCOMPARE(boxes(), valuesOf(live, tab, slot));
            }
        }
        QVERIFY2(recordImage(*live) == record, "showing the pages wrote the design");
        QTest::mouseClick(child<QPushButton>("btnOK"), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        QVERIFY(Project_File_Bytes(*live) == file);
        QVERIFY(recordImage(*live) == record);
        // An unchanged revision means OK announced no change of geometry.
        QCOMPARE(live->geometryChanged.revision(), revision);
    }

    // The first change of a shape keeps the group where the page shows it:
    // the shapes the design then holds are those drawn and picked.
    void anEditKeepsTheGroupAsShown_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("slot");
        QTest::newRow("triangles") << 1 << 6;
        QTest::newRow("bands") << 3 << 11;
    }
    void anEditKeepsTheGroupAsShown()
    {
        QFETCH(int, tab);
        QFETCH(int, slot);
        tabs()->setCurrentIndex(tab);
        CrossLab* e = dialog->editor(tab);
        // Tab 1 pairs with group 0, and tab 3 with group 2, as the group whose page is left alone.
        const int other = tab == 1 ? 0 : 2;
        const QList<Values> before = groupValues(live, tab);
        const QList<Values> untouched = groupValues(live, other);
        const QPointF at = e->toView(Geometric_center(Cross_Port_Shape_Outline(e->shownLayout(), tab, slot)));
        press(e, at);
        release(e, at);
        QCOMPARE(e->selectedShape(), slot);
        // One step up from whatever the shape holds.
        offsetBox()->setValue(offsetBox()->value() + 3);
        // After the edit, every shape of the group is stored where the page draws it, not only the
        // one edited.
        for (int i = 0; i < Cross_Port_Shape_Count(tab); ++i)
            QCOMPARE(Cross_Port_Shape_Outline(live, tab, i), Cross_Port_Shape_Outline(e->shownLayout(), tab, i));
        QList<Values> after = before;
        // Only the edited slot's offset differs, by 3.
        after[slot].offset += 3;
        QCOMPARE(groupValues(live, tab), after);
        // The group of the other page stays as the design had it.
        QCOMPARE(groupValues(live, other), untouched);
        const ParaStruct& shipped = fixture::defaultDesign();
        for (int i = 0; i < Cross_Port_Shape_Count(other); ++i)
            QCOMPARE(Cross_Port_Shape_Outline(live, other, i), Cross_Port_Shape_Outline(&shipped, other, i));
    }

    // The shipped design holds its shapes where the manager lays them out:
    // dividing one shape anew writes its hole count, and nothing else, into
    // the project file.
    void aFirstEditWritesOnlyTheShapeEdited_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("field");
        QTest::newRow("loaded ribs") << 0 << 4 << "crossPorts[0].triangles[4].holeCount";
        QTest::newRow("intermediate ribs") << 1 << 7 << "crossPorts[1].triangles[7].holeCount";
        QTest::newRow("front mini-ribs") << 2 << 12 << "crossPorts[2].traps[12].holeCount";
        QTest::newRow("rear mini-ribs") << 3 << 9 << "crossPorts[3].traps[9].holeCount";
    }
    void aFirstEditWritesOnlyTheShapeEdited()
    {
        QFETCH(int, tab);
        QFETCH(int, slot);
        QFETCH(QString, field);
        // Snapshots every stored project field before and after one hole-count edit; exactly one
        // field may differ.
        const QList<projectfields::Stored> before = projectfields::of(*live);
        tabs()->setCurrentIndex(tab);
        CrossLab* e = dialog->editor(tab);
        const QPointF at = e->toView(Geometric_center(Cross_Port_Shape_Outline(e->shownLayout(), tab, slot)));
        press(e, at);
        release(e, at);
        QCOMPARE(e->selectedShape(), slot);
        // The box starts at 1, so the edit goes from 1 to 2.
        QCOMPARE(nBox()->value(), 1);
        nBox()->setValue(2);
        const QStringList written = projectfields::differences(before, projectfields::of(*live));
        // endsWith allows text before the field path on each line of differences.
        QVERIFY2(written.size() == 1 && written[0].endsWith(field + ": 1 -> 2"), qPrintable(written.join('\n')));
    }

    // OK commits the edit and emits to_glwidget exactly once, even after three earlier showings
    // that were cancelled.
    void okKeepsTheEditsAndRefreshesOnce()
    {
        QSignalSpy refresh(dialog.get(), &CrossLabDialog::to_glwidget);
        // The spy is already listening during the three cancel-and-reopen cycles, so any signal
        // they sent would push the count above 1.
        for (int shown = 0; shown < 3; ++shown) {
            QTest::mouseClick(child<QPushButton>("btnCancel"), Qt::LeftButton);
            open();
        }
        tabs()->setCurrentIndex(1);
        clickShape(1, 5);
        nBox()->setValue(2);
        const auto revision = live->geometryChanged.revision();
        QTest::mouseClick(child<QPushButton>("btnOK"), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(refresh.count(), 1);
        QCOMPARE(valuesOf(live, 1, 5).count, 2);
        QCOMPARE(live->maxTwistAngle, fixture::defaultDesign().maxTwistAngle);
        // geometryChanged reads true after OK, and its revision has moved.
        QVERIFY(live->geometryChanged);
        QVERIFY(live->geometryChanged.revision() != revision);
    }

    void solidAreaAndHoles()
    {
        tabs()->setCurrentIndex(0);
        CrossLab* e = dialog->editor(0);
        QVERIFY(!e->holePolygons().isEmpty());
        const double solid = e->Solid_Area();
        // The solid area of group 0 on tab 0 must lie strictly between 20 and 95.
        QVERIFY2(solid > 20 && solid < 95, qPrintable(QString::number(solid)));
        // Every hole lies inside the inner outline.
        for (const QPolygonF& h : e->holePolygons())
            QVERIFY(fixture::allInside(e->innerOutline(), h, 1e-6));
        tabs()->setCurrentIndex(3);
        QVERIFY(!dialog->editor(3)->holePolygons().isEmpty());
    }

    void miniRibsOverTheirBands()
    {
        // The dialog is closed first, so the mini-rib positions are taken up when it opens again.
        QTest::mouseClick(child<QPushButton>("btnCancel"), Qt::LeftButton);
        live->minirib.frontRibStart = 12;
        live->minirib.frontRibEnd = 8;
        live->minirib.rearRibPosition = 30;
        open();
        // Group 0's page draws no mini-rib.
        QVERIFY(dialog->editor(0)->miniribShape().isEmpty());
        tabs()->setCurrentIndex(2);
        const QPolygonF front = dialog->editor(2)->miniribShape();
        // The front shape has 5 x (12 + 8) = 100 points.
        QCOMPARE(int(front.size()), 5 * (12 + 8));
        // Around the nose of the rib drawn at 1024 per chord.
        for (const QPointF& p : front)
            QVERIFY(p.x() > -20 && p.x() < 0.3 * 1024);
        keepPicture(dialog.get(), "crossports_front_minirib");
        tabs()->setCurrentIndex(3);
        const QPolygonF rear = dialog->editor(3)->miniribShape();
        QVERIFY(!rear.isEmpty());
        double right = 0;
        for (const QPointF& p : rear)
            right = std::max(right, p.x());
        // The rear mini-rib reaches within 30 of x = 1024, the end of the chord.
        QVERIFY(std::fabs(right - 1024) < 30);
        keepPicture(dialog.get(), "crossports_rear_minirib");
    }

    void mouseAndWheel()
    {
        tabs()->setCurrentIndex(0);
        CrossLab* e = dialog->editor(0);
        // Wheel zoom stops at 10 and at 0.5; 40 notches up and 80 notches down are enough to reach
        // each limit.
        for (int i = 0; i < 40; ++i)
            wheel(e, 120);
        QCOMPARE(e->zoom(), 10.0);
        for (int i = 0; i < 80; ++i)
            wheel(e, -120);
        QCOMPARE(e->zoom(), 0.5);
        const QPointF pan = e->offset();
        press(e, QPointF(50, 50), Qt::MiddleButton);
        mouse(e, QEvent::MouseMove, QPointF(80, 70), Qt::NoButton, Qt::MiddleButton);
        release(e, QPointF(80, 70), Qt::MiddleButton);
        // A middle-button drag of (30, 20) pans by exactly that amount.
        QCOMPARE(e->offset(), pan + QPointF(30, 20));
        // The right button: the whole rib in the view again, below the
        // header line and off every edge, at the zoom that fits (at most 1).
        press(e, QPointF(5, 5), Qt::RightButton);
        release(e, QPointF(5, 5), Qt::RightButton);
        QVERIFY(e->zoom() <= 1.0);
        const QRectF d = e->drawingExtent();
        const QRectF shown = e->toView(d);
        // The margins are 7 on the left, the right and the bottom, and 29 at the top for the
        // header line.
        QVERIFY(QRectF(e->rect()).adjusted(7, 29, -7, -7).contains(shown));
        // The fit uses the room: more than 95% of the width less 16, or of the height less 38.
        QVERIFY(shown.width() > 0.95 * (e->width() - 16) || shown.height() > 0.95 * (e->height() - 38));
        // A click beside every shape selects nothing.
        press(e, QPointF(3, 3));
        release(e, QPointF(3, 3));
        // -1 means that no shape is selected.
        QCOMPARE(e->selectedShape(), -1);
    }
};

// QTEST_MAIN creates the application object that the dialog's widgets need.
QTEST_MAIN(TestCrossPortsManager)
#include "tst_crossportsmanager.moc"
