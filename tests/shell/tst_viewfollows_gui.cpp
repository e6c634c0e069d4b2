// The 3-D view of the main window shows the design as it is after every
// change, without a click in it: after General data OK (the cell count, the
// span, the hang height), a base-line edit, Open and New. What the view
// shows is read from the frame it last drew (its framebuffer as the window
// composes it, read without drawing); a freshly drawn frame of the view is
// the oracle. The events the change posted are delivered (no click, no
// time): the frame shown must then be the fresh one, and differ from the
// frame shown before the change.

#include <QTest>
#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QObject>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QString>
#include <QStringList>
#include <QTableWidget>

#include <functional>

#include "core/parastruct.h"
#include "shape/frontview.h"
#include "shape/ui/datadialog.h"
#include "shape/ui/frontviewdialog.h"
#include "shell/glwidget.h"
#include "tests/common/viewdrag.h"
#include "tests/shell/mainwindowstart.h"

namespace {

// The frame the view last drew, as the window shows it: read from the
// view's framebuffer without drawing.
QImage shownFrame(glWidget* view)
{
    view->makeCurrent();
    QOpenGLFunctions* gl = QOpenGLContext::currentContext()->functions();
    const qreal ratio = view->devicePixelRatioF();
    const int w = int(view->width() * ratio), h = int(view->height() * ratio);
    QImage image(w, h, QImage::Format_RGBA8888);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, view->defaultFramebufferObject());
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    gl->glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
    view->doneCurrent();
    return image.mirrored().convertToFormat(QImage::Format_RGB32);
}

// A frame the view draws now, of the design as it is.
QImage freshFrame(glWidget* view)
{
    return view->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
}

// Delivers every event posted so far and those they post in turn (an
// update of a widget is one): what the window shows after a change once
// the program is back in its event loop, with no input.
void deliverPosted()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
}

} // namespace

class TestViewFollows : public QObject
{
    Q_OBJECT

    MainWindowStart desk;
    MainWindow* w = nullptr;
    int projectsMade = 0;

    QString projects() const { return desk.projects(); }
    glWidget* view() const { return w->openglwidget; }

    // A new project of the default design, drawn by the view.
    void newProject()
    {
        desk.fileAnswers << projects() + QStringLiteral("/view%1.prg").arg(++projectsMade);
        w->actionNew->trigger();
        QVERIFY(w->isProjectOpen());
        deliverPosted();
    }

    // General data: `typed` into row `row` of the table, then OK.
    void generalData(int row, const QString& typed)
    {
        DataDialog* data = w->dataDialog();
        w->actionGeneral_data_2->trigger();
        WAIT_FOR_EXPOSED(data);
        data->tableWidget->item(row, 1)->setText(typed);
        QTest::mouseClick(data->okButton, Qt::LeftButton);
        QVERIFY(!data->isVisible());
    }

    void generalDataCells(int cells)
    {
        DataDialog* data = w->dataDialog();
        w->actionGeneral_data_2->trigger();
        WAIT_FOR_EXPOSED(data);
        data->cellsspinBox->setValue(cells);
        // The erased line groups are agreed to (the scripted user says yes).
        QTest::mouseClick(data->acceptButton, Qt::LeftButton);
        QCOMPARE(GetDataStruct()->cells, cells);
        QTest::mouseClick(data->okButton, Qt::LeftButton);
        QVERIFY(!data->isVisible());
    }

    // The base line's tip node dragged and the editor accepted.
    void baseLine()
    {
        FrontViewDialog* dialog = w->frontViewDialog();
        w->actionBase_line_face_view->trigger();
        WAIT_FOR_EXPOSED(dialog);
        FaceWidget* face = dialog->faceWidget();
        const QPoint from = face->mapFromScene(face->node(3)->scenePos());
        dragInViewport(face->viewport(), from, from + QPoint(-60, 80));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("acceptButton")), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
    }

private slots:
    void initTestCase()
    {
        desk.start(QSize(1200, 900));
        w = desk.window;
    }

    void cleanupTestCase() { desk.stop(); }

    void showsEveryChange_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("general data: cells 34 -> 30") << "cells";
        QTest::newRow("general data: span 11.6 -> 9") << "span";
        QTest::newRow("general data: hang height") << "hang height";
        QTest::newRow("general data: hang height, twice") << "hang height twice";
        QTest::newRow("base line") << "base line";
        QTest::newRow("open") << "open";
        QTest::newRow("new") << "new";
    }
    void showsEveryChange()
    {
        QFETCH(QString, change);
        newProject();
        // Set up: the design a change leaves is another one.
        QString other;
        if (change == "open") {
            generalData(0, "9.00");
            other = projects() + "/other.prg";
            desk.fileAnswers << other;
            w->actionSave_as->trigger();
            newProject();
        } else if (change == "new") {
            generalData(1, "5.50");
        }
        deliverPosted();
        QVERIFY(view()->isVisible());
        const QImage before = freshFrame(view());
        QCOMPARE(shownFrame(view()), before);

        if (change == "cells") {
            QCOMPARE(GetDataStruct()->cells, 34);
            generalDataCells(30);
        } else if (change == "span") {
            generalData(0, "9.00");
        } else if (change == "hang height") {
            generalData(1, "5.50");
        } else if (change == "hang height twice") {
            // Each edit is shown as it is made, never one behind.
            generalData(1, "5.50");
            deliverPosted();
            QCOMPARE(shownFrame(view()), freshFrame(view()));
            generalData(1, "9.50");
        } else if (change == "base line") {
            baseLine();
        } else if (change == "open") {
            desk.fileAnswers << other;
            w->actionOpen->trigger();
            QCOMPARE(GetDataStruct()->span, 9.0);
        } else if (change == "new") {
            newProject();
        }
        deliverPosted();

        const QImage shown = shownFrame(view());
        const QImage fresh = freshFrame(view());
        if (qEnvironmentVariableIsSet("WL_VIEW_SHOTS"))
            shown.save(qEnvironmentVariable("WL_VIEW_SHOTS") + "/"
                       + QString::fromLatin1(QTest::currentDataTag()).replace(QRegularExpression("[^a-z0-9]+"), "-")
                       + ".png");
        QVERIFY2(shown != before, "the view still shows the design as it was before the change");
        QVERIFY2(shown == fresh, "the view shows another picture than a fresh drawing of the design");
    }
};

QTEST_MAIN(TestViewFollows)
#include "tst_viewfollows_gui.moc"
