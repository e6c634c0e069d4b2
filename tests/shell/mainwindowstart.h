#pragma once

// The main window as a user first meets it on a desktop of its own: HOME a
// new empty folder, the default design beside the program, the terms of use
// accepted. Every file chooser gives the next path queued in `fileAnswers`
// (nothing once the queue is empty), so that New, Open and Save as go where
// the test says; questions are answered OK, the save-changes prompt with
// Discard. For the tests of this folder that link the main program.

#include <QApplication>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTest>

#include "shell/mainwindow.h"
#include "shell/termsdialog.h"
#include "tests/common/scripteduser.h"
#include "tests/common/statewait.h"
#include "tests/shell/shellfixture.h"
#include "ui_termsdialog.h"

struct MainWindowStart {
    ScriptedUser user;
    QStringList fileAnswers;
    QString home;
    MainWindow* window = nullptr;

    MainWindowStart() = default;
    MainWindowStart(const MainWindowStart&) = delete;
    MainWindowStart& operator=(const MainWindowStart&) = delete;
    ~MainWindowStart() { stop(); }

    // Where New and Save as put projects on that desktop.
    QString projects() const { return home + "/Desktop/WL9work/Paragliders"; }

    // Shows the window (at `size` when given) and accepts the terms.
    void start(QSize size = QSize())
    {
        qApp->setQuitOnLastWindowClosed(false);
        home = useFreshHome();
        QVERIFY(writeTemplate());
        auto chooser = [this](const QString&, const QString&, const QString&) {
            return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
        };
        user.onOpenFile = chooser;
        user.onSaveFile = chooser;
        user.answerQuestions(true);
        user.onSaveChanges = [](const QString&) { return UserInteraction::SaveAnswer::Discard; };
        window = new MainWindow;
        if (size.isValid())
            window->resize(size);
        window->show();
        WAIT_FOR_EXPOSED(window);
        QTest::mouseClick(window->termsDialog()->form()->wingloftButton, Qt::LeftButton);
    }

    void stop()
    {
        delete window;
        window = nullptr;
    }
};
