// The mini-ribs and reinforcements editor on the default design: what
// showing it writes (nothing), the handles and their (lambda, mu) pairs,
// the resets, the cell selections, the twist, OK and Cancel.

#include <QTest>
#include <QRectF>
#include <QLineF>
#include <QSignalSpy>
#include <QByteArray>
#include <QEvent>
#include <QObject>
#include <QPointF>
#include <QString>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>

#include "core/parastruct.h"
#include "geom/ribunfold.h"
#include "structure/diagtables.h"
#include "geom/reinforce.h"
#include "structure/ui/miscport_dialog.h"
#include "structure/ui/miscport_edit.h"
#include "tests/common/scripteduser.h"
#include "tests/common/typednumbers.h"
#include "tests/structure/editorfixture.h"
#include "tests/common/recordimage.h"

#include <algorithm>
#include <cstring>
#include <memory>

using namespace editors;

namespace {

// A byte image of the whole design; two images that compare equal show that nothing in the design
// changed.
QByteArray bytesOf(const ParaStruct* d)
{
    return recordImage(*d);
}

// Compares each axis separately against tol, so the test is a square box and not a circle of
// radius tol.
bool near(QPointF a, QPointF b, double tol = 1e-9)
{
    return std::fabs(a.x() - b.x()) <= tol && std::fabs(a.y() - b.y()) <= tol;
}

} // namespace

// Before each test, init gives a fresh dialog on the live default design with reinforcements
// added, and cleanup destroys that dialog afterwards; user answers the dialog's questions as
// scripted and records what it was asked and told.
class TestMiniribEditor : public QObject
{
    Q_OBJECT

    ScriptedUser user;
    std::unique_ptr<MiscPortDialog> dialog;
    // Not owned; it points at the design from liveDefault, which the tests change directly and
    // then compare after OK or Cancel.
    ParaStruct* live = nullptr;

    // Finds a widget of type T by its object name among the dialog's children.
    template <class T>
    T* child(const char* name) const
    {
        return named<T>(dialog.get(), name);
    }
    CrossEdit* view() const { return dialog->editor(); }
    QTabWidget* tabs() const { return child<QTabWidget>("tabWidget"); }

    // A design with reinforcements to edit.
    void giveReinforcements(ParaStruct* d)
    {
        d->minirib.mylarStart = 30;
        d->minirib.mylarEnd = 20;
        for (int k = 0; k < 5; ++k) {
            d->minirib.mylarSplineA[k] = 0.15 * (k + 1);
            d->minirib.mylarSplineB[k] = 0.8;
        }
        d->rod1.index[0] = 120;
        d->rod1.index[1] = 80;
        d->rod2.index[0] = 60;
        d->rod2.index[1] = 90;
        for (int k = 0; k < 4; ++k) {
            Set_Rod_Shape_Pair(&d->rod1, k, QPointF(0.2 * (k + 1), 0.9));
            Set_Rod_Shape_Pair(&d->rod2, k, QPointF(0.2 * (k + 1), 0.7));
        }
        d->minirib.frontRibStart = 12;
        d->minirib.frontRibEnd = 8;
        d->minirib.rearRibPosition = 30;
        // Cells 2 to 5 are enabled on both sides, which the rear field shows as "( 2,3,4,5)".
        for (int c = 0; c < kStructSlots; ++c)
            d->frontRibEnabled[c] = d->rearRibEnabled[c] = c >= 2 && c < 6;
    }
    // Shows the dialog at 1100 by 900; the test fails if it does not appear.
    void open() { QVERIFY(showAt(dialog.get(), 1100, 900)); }
    // point is in drawing coordinates and by is in screen pixels; the move is sent with the left
    // button held, so the editor sees a drag and not a click.
    void dragHandle(QPointF point, QPointF by)
    {
        const QPointF at = view()->toScreen(point);
        press(view(), at);
        mouse(view(), QEvent::MouseMove, at + by, Qt::NoButton, Qt::LeftButton);
        release(view(), at + by);
    }

private slots:
    void init()
    {
        // A fresh live design for every test, so values stored by one test's edits never reach the
        // next.
        live = liveDefault();
        giveReinforcements(live);
        // The scripted answers and the recorded questions are cleared, but the recorded texts are
        // not; cavityField clears those itself.
        user.onQuestion = {};
        user.asked.clear();
        dialog = std::make_unique<MiscPortDialog>();
        open();
    }
    void cleanup() { dialog.reset(); }

    void opensOnTheRearTab()
    {
        QCOMPARE(dialog->windowTitle(), QString("Miniribs and reinforcements"));
        // The dialog opens on index 1, the rear tab, and not on the first tab.
        QCOMPARE(tabs()->currentIndex(), 1);
        QCOMPARE(tabs()->tabText(1), QString("Rear miniribs"));
        QCOMPARE(child<QSlider>("startmilarSlider")->value(), 30);
        QCOMPARE(child<QSlider>("upSlider")->value(), 120);
        QCOMPARE(child<QLabel>("upLabel")->text(), QString("120"));
        // This text comes from the cells giveReinforcements enabled.
        QCOMPARE(child<QLineEdit>("rearribsEdit")->text(), QString("( 2,3,4,5)"));
        QCOMPARE(child<QLineEdit>("rearrib_cavityEdit")->text(), QString("0.30"));
        QCOMPARE(live->maxTwistAngle, 3.0);
        QCOMPARE(view()->mylar().points.size(), 5);
        QCOMPARE(view()->upperRod().points.size(), 4);
        QCOMPARE(view()->lowerRod().points.size(), 4);
        QCOMPARE(view()->holePolygons().isEmpty(), false);
        keepPicture(dialog.get(), "miniribs_rear");
        const char* names[] = {"miniribs_milar", "miniribs_rear", "miniribs_front", "miniribs_upper", "miniribs_lower"};
        // Pictures of all five tabs, in the order given in names.
        for (int t = 0; t < 5; ++t) {
            tabs()->setCurrentIndex(t);
            keepPicture(dialog.get(), names[t]);
        }
    }

    // The default design as it is shipped: every slider, field and handle
    // shows the stored value as it stands (no slider limits it, no pair is
    // clamped), both mini-ribs are drawn on rib 1, and OK leaves every
    // setting as it was.
    void defaultDesignShownAsStored()
    {
        // The dialog is rebuilt without giveReinforcements, so it shows the design's own values.
        dialog.reset();
        live = liveDefault();
        const ParaStruct& shipped = fixture::defaultDesign();
        dialog = std::make_unique<MiscPortDialog>();
        open();
        const MiniribData& m = shipped.minirib;
        QCOMPARE(child<QSlider>("startmilarSlider")->value(), m.mylarStart);
        QCOMPARE(child<QSlider>("endmilarSlider")->value(), m.mylarEnd);
        QCOMPARE(child<QSlider>("rearribposSlider")->value(), m.rearRibPosition);
        QCOMPARE(child<QSlider>("startfrontSlider")->value(), m.frontRibStart);
        QCOMPARE(child<QSlider>("endfrontSlider")->value(), m.frontRibEnd);
        QCOMPARE(child<QSlider>("upSlider")->value(), shipped.rod1.index[0]);
        QCOMPARE(child<QSlider>("dwSlider")->value(), shipped.rod1.index[1]);
        QCOMPARE(child<QSlider>("leftSlider")->value(), shipped.rod2.index[0]);
        QCOMPARE(child<QSlider>("rightSlider")->value(), shipped.rod2.index[1]);
        QCOMPARE(child<QLineEdit>("rearrib_cavityEdit")->text().toDouble(), m.rearRibCavity);
        // Both cell fields must show the text Bfield_To_Edit makes from the stored flags.
        QCOMPARE(child<QLineEdit>("frontribsEdit")->text(), Bfield_To_Edit(&shipped, shipped.frontRibEnabled));
        QCOMPARE(child<QLineEdit>("rearribsEdit")->text(), Bfield_To_Edit(&shipped, shipped.rearRibEnabled));
        for (int k = 0; k < 5; ++k)
            QCOMPARE(view()->mylar().pairs.at(k), QPointF(m.mylarSplineA[k], m.mylarSplineB[k]));
        for (int k = 0; k < 4; ++k) {
            QCOMPARE(view()->upperRod().pairs.at(k), Rod_Shape_Pair(shipped.rod1, k));
            QCOMPARE(view()->lowerRod().pairs.at(k), Rod_Shape_Pair(shipped.rod2, k));
        }
        QVERIFY(view()->frontMiniribShape().size() > 10);
        QVERIFY(view()->rearMiniribShape().size() > 10);
        QVERIFY(!view()->mylarShape().isEmpty());
        QVERIFY(!view()->upperRodPath().isEmpty() && !view()->lowerRodPath().isEmpty());
        keepPicture(dialog.get(), "miniribs_default_design");

        // OK on an untouched dialog; each field compared below must keep its shipped value.
        QTest::mouseClick(child<QPushButton>("btnOK"), Qt::LeftButton);
        const MiniribData& after = live->minirib;
        QCOMPARE(after.mylarStart, m.mylarStart);
        QCOMPARE(after.mylarEnd, m.mylarEnd);
        QCOMPARE(after.frontRibStart, m.frontRibStart);
        QCOMPARE(after.frontRibEnd, m.frontRibEnd);
        QCOMPARE(after.rearRibPosition, m.rearRibPosition);
        QCOMPARE(after.rearRibCavity, m.rearRibCavity);
        for (int k = 0; k < 5; ++k) {
            QCOMPARE(after.mylarSplineA[k], m.mylarSplineA[k]);
            QCOMPARE(after.mylarSplineB[k], m.mylarSplineB[k]);
        }
        // Both rods are compared as raw bytes over the whole NoseRod.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(&live->rod1), sizeof(NoseRod)),
                 QByteArray(reinterpret_cast<const char*>(&shipped.rod1), sizeof(NoseRod)));
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(&live->rod2), sizeof(NoseRod)),
                 QByteArray(reinterpret_cast<const char*>(&shipped.rod2), sizeof(NoseRod)));
        QVERIFY(std::equal(std::begin(live->frontRibEnabled), std::end(live->frontRibEnabled),
                           std::begin(shipped.frontRibEnabled)));
        QVERIFY(std::equal(std::begin(live->rearRibEnabled), std::end(live->rearRibEnabled),
                           std::begin(shipped.rearRibEnabled)));
        QCOMPARE(live->maxTwistAngle, shipped.maxTwistAngle);
    }

    // The rear rib cavity follows its field from 0 to 0.5, read as the
    // other number fields read it (a decimal comma too). Any other text
    // leaves the cavity as it was; when the editing ends, or at OK, the
    // field shows it again and the user is told the range. Typed key by key,
    // the mini-ribs follow each cavity on the way ("0.4", "0.45" on the way
    // to "0.45e3"), but a text that ends as no cavity leaves the field and
    // the design as they were before the typing.
    void cavityField_data()
    {
        // text is what goes into the field; keyByKey types it key by key; taken says whether the
        // cavity accepts it, with value as the result; atOk ends the edit with OK instead of
        // editingFinished.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("keyByKey");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("atOk");
        // Texts that are no number at all; each is refused.
        for (const auto& [name, text] : noFieldNumbers())
            QTest::newRow(name) << text << false << false << 0.0 << false;
        QTest::newRow("deeper than half") << "0.7" << false << false << 0.0 << false;
        QTest::newRow("negative") << "-0.1" << false << false << 0.0 << false;
        // The refusal of "nan" is also checked when the edit ends through OK.
        QTest::newRow("nan, at OK") << "nan" << false << false << 0.0 << true;
        QTest::newRow("decimal comma") << "0,25" << false << true << 0.25 << false;
        QTest::newRow("half") << "0.5" << false << true << 0.5 << false;
        QTest::newRow("none") << "0" << false << true << 0.0 << true;
        // Partial numbers typed key by key; each ends with no accepted cavity.
        for (const auto& [name, text] : numbersOnTheWay())
            QTest::newRow(qPrintable("typed " + QString(name))) << text << true << false << 0.0 << false;
        QTest::newRow("typed 0.45e3") << "0.45e3" << true << false << 0.0 << false;
        QTest::newRow("typed just deeper than half") << "0.501" << true << false << 0.0 << false;
        QTest::newRow("typed just below none") << "-0.01" << true << false << 0.0 << false;
        QTest::newRow("typed half") << "0.5" << true << true << 0.5 << false;
        QTest::newRow("typed none") << "0" << true << true << 0.0 << false;
        QTest::newRow("typed decimal comma") << "0,25" << true << true << 0.25 << false;
    }
    void cavityField()
    {
        QFETCH(QString, text);
        QFETCH(bool, keyByKey);
        QFETCH(bool, taken);
        QFETCH(double, value);
        QFETCH(bool, atOk);
        QLineEdit* field = child<QLineEdit>("rearrib_cavityEdit");
        // The cavity starts at 0.3, shown with two decimals.
        QCOMPARE(field->text(), QString("0.30"));
        // The image from before the typing; every refused row except those ending at OK must leave
        // the design equal to it.
        const QByteArray before = bytesOf(live);
        // Only messages from this row may count in the checks below.
        user.texts.clear();
        if (keyByKey)
            typeKeyByKey(field, text);
        else
            field->setText(text);
        // The text is kept before the edit ends, because a refusal puts 0.30 back and the message
        // must mention what was typed.
        const QString typed = field->text();
        if (atOk)
            QTest::mouseClick(child<QPushButton>("btnOK"), Qt::LeftButton);
        else
            emit field->editingFinished();
        if (taken) {
            QVERIFY2(user.texts.isEmpty(), qPrintable(user.texts.join('\n')));
            QCOMPARE(live->minirib.rearRibCavity, value);
            return;
        }
        // The message must give the range, the typed text and the restored 0.30.
        const QString problem = refusalProblem(user, "from 0 to 0.5", typed, "0.30");
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(field->text(), QString("0.30"));
        // OK stores the dialog's other settings, so for those rows only the cavity is compared,
        // not the whole image.
        if (!atOk)
            QVERIFY(bytesOf(live) == before);
        QCOMPARE(live->minirib.rearRibCavity, 0.3);
    }

    // Values beyond a slider's range, a fractional rear position and a
    // cavity of three decimals stay as stored unless the user edits them.
    void showingWritesNothing()
    {
        // The dialog from init is cancelled first, so that reopening it shows the values changed
        // below.
        QTest::mouseClick(child<QPushButton>("btnCancel"), Qt::LeftButton);
        live->rod1.index[1] = 600;
        live->minirib.rearRibPosition = 12.7;
        live->minirib.rearRibCavity = 0.333;
        open();
        // The slider stops at 500, while the stored 600 survives OK; only a move by the user
        // writes the slider's value.
        QCOMPARE(child<QSlider>("dwSlider")->value(), 500);
        // 0.333 is shown as 0.33 but is stored unchanged, since the field was not edited.
        QCOMPARE(child<QLineEdit>("rearrib_cavityEdit")->text(), QString("0.33"));
        QTest::mouseClick(child<QPushButton>("btnOK"), Qt::LeftButton);
        QCOMPARE(live->rod1.index[1], 600);
        QCOMPARE(live->minirib.rearRibPosition, 12.7);
        QCOMPARE(live->minirib.rearRibCavity, 0.333);
        // Moved by the user, the slider's value is stored.
        open();
        // The value is stored at once, before OK.
        child<QSlider>("dwSlider")->setValue(450);
        QCOMPARE(live->rod1.index[1], 450);
        child<QLineEdit>("rearrib_cavityEdit")->setText("0,25");
        QCOMPARE(live->minirib.rearRibCavity, 0.25);
    }

    void rodResetAsksFirst()
    {
        // With the answer No, one question is asked and the first rod pair keeps (0.2, 0.9).
        user.answerQuestions(false);
        QTest::mouseClick(child<QPushButton>("resetrodsButton"), Qt::LeftButton);
        QCOMPARE(user.count("question"), 1);
        QCOMPARE(user.asked.last().title, QString("reset rod position"));
        QCOMPARE(user.asked.last().text, QString("OK resets it; Cancel keeps it."));
        QCOMPARE(Rod_Shape_Pair(live->rod1, 0), QPointF(0.2, 0.9));

        // Both rod resets answered Yes: each pair becomes (0.15(k+1), 1), so k = 0 gives (0.15,
        // 1).
        user.answerQuestions(true);
        QTest::mouseClick(child<QPushButton>("resetrodsButton"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>("resetrodsButton_2"), Qt::LeftButton);
        for (int k = 0; k < 4; ++k) {
            for (const NoseRod* rod : {&live->rod1, &live->rod2}) {
                const QPointF pair = Rod_Shape_Pair(*rod, k);
                QVERIFY(std::fabs(pair.x() - 0.15 * (k + 1)) < 1e-12);
                QVERIFY(std::fabs(pair.y() - 1.0) < 1e-9);
            }
            // On the chord between the ends.
            const ReinforceCurve& c = view()->upperRod();
            // The point lies on the straight chord from first to second at the fraction 0.15(k+1);
            // point 3 sits at 0.6 of the way.
            QVERIFY(near(c.points[k], (1 - 0.15 * (k + 1)) * c.first + 0.15 * (k + 1) * c.second));
        }
        QCOMPARE(live->minirib.mylarSplineB[0], 0.8);   // the mylar is not a rod
        user.answerQuestions(true);
        // The mylar reset also resets its pairs, for instance A[4] = 0.15 * 5 = 0.75 and B[4] = 1.
        QTest::mouseClick(child<QToolButton>("resetmilarButton"), Qt::LeftButton);
        QCOMPARE(user.asked.last().title, QString(" reset mylar in-spline ?"));
        QCOMPARE(user.asked.last().text, QString("OK resets it; Cancel keeps it."));
        QVERIFY(std::fabs(live->minirib.mylarSplineA[4] - 0.75) < 1e-12);
        QVERIFY(std::fabs(live->minirib.mylarSplineB[4] - 1.0) < 1e-9);
    }

    void draggingAHandleChangesItsPair()
    {
        const ReinforceCurve before = view()->upperRod();
        // Upper-rod point 1 is dragged 20 pixels right and 12 up; the editor numbers it handle 11.
        dragHandle(before.points[1], QPointF(20, -12));
        QCOMPARE(view()->selectedHandle(), 11);
        const ReinforceCurve& after = view()->upperRod();
        // Screen pixels turn into drawing units by dividing by 1024 * zoom; at zoom 1 the move is
        // (20, -12) / 1024.
        const QPointF moved = before.points[1] + QPointF(20, -12) / (1024 * view()->zoom());
        QVERIFY(near(after.points[1], moved, 1e-12));
        const QPointF pair = Rod_Shape_Pair(live->rod1, 1);
        QVERIFY(pair != QPointF(0.4, 0.9));
        // The stored pair gives the point back.
        QVERIFY(near(fun_T(after.first, after.reference, after.second, pair.x(), pair.y()), moved, 1e-9));
        // The other points keep theirs.
        QCOMPARE(Rod_Shape_Pair(live->rod1, 0), QPointF(0.2, 0.9));

        // Keys move the selected handle one pixel.
        QTest::keyClick(view(), Qt::Key_Down);
        // Down moves the selected handle by one pixel in y, that is 1 / (1024 * zoom) in drawing
        // units.
        QVERIFY(near(view()->upperRod().points[1], moved + QPointF(0, 1.0 / (1024 * view()->zoom())), 1e-12));

        // The lower rod takes a pair past its reference point as it is.
        const ReinforceCurve lower = view()->lowerRod();
        // The point lies on the far side of the reference at 1.5 times its distance; multiplying
        // by 1024 * zoom turns that into the pixels to drag.
        const QPointF beyond = lower.reference + 1.5 * (lower.reference - lower.points[3]);
        dragHandle(lower.points[3], (beyond - lower.points[3]) * 1024 * view()->zoom());
        QCOMPARE(view()->selectedHandle(), 23);
        // Lower-rod point 3 is handle 23, and a point past the reference stores a negative second
        // value.
        QVERIFY(Rod_Shape_Pair(live->rod2, 3).y() < 0);
        // A mylar handle.
        const ReinforceCurve mylar = view()->mylar();
        dragHandle(mylar.points[2], QPointF(-15, 0));
        QCOMPARE(view()->selectedHandle(), 2);
        // Mylar point 2 is handle 2; its pair started at (0.45, 0.8) and at least one part must
        // change.
        QVERIFY(live->minirib.mylarSplineA[2] != 0.45 || live->minirib.mylarSplineB[2] != 0.8);
    }

    void mylarWithoutExtentSitsOnTheNose()
    {
        // With a start and an end of 0, both ends and every point of the mylar curve fall on its
        // reference point.
        child<QSlider>("startmilarSlider")->setValue(0);
        child<QSlider>("endmilarSlider")->setValue(0);
        const ReinforceCurve& m = view()->mylar();
        QCOMPARE(m.first, m.reference);
        QCOMPARE(m.second, m.reference);
        for (const QPointF& p : m.points)
            QVERIFY(near(p, m.reference));
    }

    void cellSelections()
    {
        tabs()->setCurrentIndex(1);
        // The text is applied as soon as it is set: only cells 1, 2 and 5 stay enabled, up to and
        // including lastRib.
        child<QLineEdit>("rearribsEdit")->setText("( 1,2,5)");
        for (int c = 0; c <= live->lastRib; ++c)
            QCOMPARE(live->rearRibEnabled[c], c == 1 || c == 2 || c == 5);
        user.answerQuestions(true);
        // Answered Yes, the rear reset enables every cell below lastRib and sets the rear position
        // to 0.
        QTest::mouseClick(child<QPushButton>("resetrearButton"), Qt::LeftButton);
        QCOMPARE(user.asked.last().title, QString("resetting value"));
        QCOMPARE(user.asked.last().text, QString("are you going to do this ?"));
        for (int c = 0; c < live->lastRib; ++c)
            QVERIFY(live->rearRibEnabled[c]);
        QCOMPARE(live->minirib.rearRibPosition, 0.0);
        tabs()->setCurrentIndex(2);
        // The front reset enables every cell but keeps the start of 12 and the end of 8.
        QTest::mouseClick(child<QPushButton>("resetfrontButton"), Qt::LeftButton);
        for (int c = 0; c < live->lastRib; ++c)
            QVERIFY(live->frontRibEnabled[c]);
        QCOMPARE(live->minirib.frontRibStart, 12);
        QCOMPARE(live->minirib.frontRibEnd, 8);
    }

    void cancelRestoresEverything_data()
    {
        // Three ways to dismiss the dialog, each of which must undo every edit.
        QTest::addColumn<QString>("how");
        QTest::newRow("cancel") << "cancel";
        QTest::newRow("escape") << "escape";
        QTest::newRow("close") << "close";
    }

    void cancelRestoresEverything()
    {
        QFETCH(QString, how);
        // The dialog from init is closed first, so the image taken next is the design before this
        // opening.
        QTest::mouseClick(child<QPushButton>("btnCancel"), Qt::LeftButton);
        const QByteArray before = bytesOf(live);
        const double twist = live->maxTwistAngle;
        QCOMPARE(twist, 3.0);
        open();
        QCOMPARE(live->maxTwistAngle, twist);
        // A slider, the rear position, the front cells and a mylar handle are all changed before
        // dismissing.
        child<QSlider>("upSlider")->setValue(300);
        child<QSlider>("rearribposSlider")->setValue(40);
        child<QLineEdit>("frontribsEdit")->setText("( 7)");
        dragHandle(view()->mylar().points[0], QPointF(10, 10));
        if (how == "cancel")
            QTest::mouseClick(child<QPushButton>("btnCancel"), Qt::LeftButton);
        else if (how == "escape")
            QTest::keyClick(dialog.get(), Qt::Key_Escape);
        else
            dialog->close();
        QVERIFY(!dialog->isVisible());
        QCOMPARE(live->maxTwistAngle, twist);
        QVERIFY(bytesOf(live) == before);
    }

    void okRecomputesWithTheTwistAndRefreshesOnce()
    {
        // Counts each emission of toglwidget; OK must emit it exactly once.
        QSignalSpy refresh(dialog.get(), &MiscPortDialog::toglwidget);
        child<QSlider>("upSlider")->setValue(300);
        // The revision is read before OK, which must change it.
        const auto revision = live->geometryChanged.revision();
        QTest::mouseClick(child<QPushButton>("btnOK"), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(refresh.count(), 1);
        QCOMPARE(live->rod1.index[0], 300);
        QCOMPARE(live->maxTwistAngle, 3.0);
        QVERIFY(live->geometryChanged.revision() != revision);
        // Recomputed with the twist back: the canopy is the default design's.
        const ParaStruct& original = fixture::defaultDesign();
        // A sample point of the 3D rib curves must equal the default design's, which shows that
        // the curves were recomputed with the twist at 3.0.
        QCOMPARE(live->ribCurves3D[5][300], original.ribCurves3D[5][300]);
    }

    // Opened at the form's size and then maximized (or made smaller), the
    // view the user has not zoomed shows the whole rib centred in the new
    // pane and filling it, not at the old size.
    void followsTheWindowAfterOpening()
    {
        dialog->hide();
        // Shown first at the form's size, then resized to 1600 by 1000 and back; WAIT_FOR_EQUAL
        // waits until each new size applies.
        QVERIFY(showAt(dialog.get(), 925, 660));
        for (const QSize window : {QSize(1600, 1000), QSize(925, 660)}) {
            dialog->resize(window);
            WAIT_FOR_EQUAL(dialog->size(), window);
            // The rib's extent in view pixels, compared with the view rectangle less an 8-pixel
            // margin; it must fit within half a pixel, fill at least 95% of the pane's width or
            // height, and sit within 1 pixel of its centre.
            const QRectF shown = view()->toView(view()->drawingExtent());
            const QRectF pane = QRectF(view()->rect()).adjusted(8, 8, -8, -8);
            const QString where = QStringLiteral("%1,%2 %3x%4 in %5x%6")
                                      .arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())
                                      .arg(pane.width()).arg(pane.height());
            keepPicture(dialog.get(), QStringLiteral("miniribs-%1").arg(window.width()));
            QVERIFY2(pane.adjusted(-0.5, -0.5, 0.5, 0.5).contains(shown), qPrintable(where));
            QVERIFY2(shown.width() >= 0.95 * pane.width() || shown.height() >= 0.95 * pane.height(),
                     qPrintable(where));
            QVERIFY2(QLineF(shown.center(), pane.center()).length() < 1, qPrintable(where));
        }
    }

    // The view shows the whole rib centred, clear of every edge; the wheel
    // zooms about the pointer, the middle button pans; the next opening and
    // the right button show the whole rib again.
    void navigation()
    {
        // True when the centre of the drawing extent maps within 1e-6 of the centre of the view
        // less its 8-pixel margin.
        const auto centred = [this] {
            const QRectF d = view()->drawingExtent();
            const QPointF c = view()->toView(d.center());
            return QLineF(c, QRectF(view()->rect()).adjusted(8, 8, -8, -8).center()).length() < 1e-6;
        };
        const double fitted = view()->zoom();
        QVERIFY(centred());
        const QRectF shown = view()->toView(view()->drawingExtent());
        QVERIFY(QRectF(view()->rect()).contains(shown));
        QVERIFY(shown.left() >= 8); // the nose off the left edge
        const QPointF pointer(100, 100); // where the fixture turns the wheel
        const QPointF under = view()->toDrawing(pointer);
        // One wheel step of 360 doubles the zoom and keeps the drawing point under the pointer at
        // (100, 100).
        wheel(view(), 360);
        QCOMPARE(view()->zoom(), 2.0 * fitted);
        QVERIFY(QLineF(view()->toView(under), pointer).length() < 1e-9);
        const QPointF pan = view()->offset();
        // A middle-button drag from (100, 100) to (140, 90) shifts the offset by exactly (40,
        // -10).
        press(view(), QPointF(100, 100), Qt::MiddleButton);
        mouse(view(), QEvent::MouseMove, QPointF(140, 90), Qt::NoButton, Qt::MiddleButton);
        release(view(), QPointF(140, 90), Qt::MiddleButton);
        QCOMPARE(view()->offset(), pan + QPointF(40, -10));
        QTest::mouseClick(child<QPushButton>("btnCancel"), Qt::LeftButton);
        open();
        // After Cancel and reopening, the zoom and centring are back to the fitted ones.
        QCOMPARE(view()->zoom(), fitted);
        QVERIFY(centred());
        for (int i = 0; i < 30; ++i)
            wheel(view(), 360);
        // Thirty doubling steps stop at a zoom of 10.
        QCOMPARE(view()->zoom(), 10.0);
        // A right-button click gives back the fitted zoom and the centring.
        press(view(), QPointF(5, 5), Qt::RightButton);
        release(view(), QPointF(5, 5), Qt::RightButton);
        QCOMPARE(view()->zoom(), fitted);
        QVERIFY(centred());
    }
};

// Creates the application object the dialog and its widgets need.
QTEST_MAIN(TestMiniribEditor)
#include "tst_miniribeditor.moc"
