#pragma once

// Everything the programs ask or tell the user goes through one object:
// questions, warnings, file choosers, number and text input, the colour
// picker and the print dialog. Computations call it without knowing about
// widgets; each program's main installs the widget implementation
// (widgets/widgetinteraction.h), and tests install one that answers from a
// script and records what was asked (tests/common/scripteduser.h).
//
// Until something is installed a silent implementation answers: questions
// with Cancel, choosers with nothing, and texts go to the warning output.

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QAction;
class QMenu;
class QPoint;
class QPrinter;

class UserInteraction
{
public:
    enum class SaveAnswer { Save, Discard, Cancel };

    virtual ~UserInteraction() = default;

    // An OK/Cancel question whose default is Cancel; true only for OK. Its
    // box carries the program's name as its title.
    virtual bool question(const QString& text, const QString& informative) = 0;
    // The same question asked within an action whose other boxes carry a
    // title of their own ("Import airfoil"): its box carries that title, so
    // that every box of the action reads as one. As question() where the
    // title does not show.
    virtual bool titledQuestion(const QString& title, const QString& text, const QString& informative)
    {
        return question(text, informative);
    }
    // The save-changes prompt before the project is closed.
    virtual SaveAnswer saveChanges(const QString& text, const QString& informative) = 0;
    // A message the user must acknowledge.
    virtual void warning(const QString& title, const QString& text) = 0;
    virtual void information(const QString& title, const QString& text) = 0;
    // The About box of a program, with an optional picture.
    virtual void about(const QString& title, const QString& text, const QString& informative,
                       const QImage& picture) = 0;
    // File choosers: the chosen path, or an empty string when cancelled.
    // The save chooser asks nothing about a file of the chosen name: the
    // file written may carry another name (Choose_Save_File adds an ending),
    // so the question comes after it, about the file written.
    virtual QString openFileName(const QString& caption, const QString& dir, const QString& filter) = 0;
    virtual QString saveFileName(const QString& caption, const QString& dir, const QString& filter) = 0;
    // Number and text input: nothing when cancelled.
    virtual std::optional<double> number(const QString& title, const QString& label, double value, double min,
                                         double max, int decimals) = 0;
    virtual std::optional<QString> text(const QString& title, const QString& label, const QString& value) = 0;
    // The colour picker: an invalid colour when cancelled.
    virtual QColor color(const QColor& initial, const QString& title) = 0;
    // The print dialog for the printer: true when the user chose to print.
    virtual bool print(QPrinter* printer, const QString& title) = 0;
    // A context menu with these entries at globalPos: the entry chosen
    // (already triggered), or null when the menu was closed without a
    // choice. Widget code calls it through Popup_Menu.
    virtual QAction* menu(QMenu* menu, const QList<QAction*>& entries, const QPoint& globalPos) = 0;
    // Work the user waits for (the recompute of an edit) begins or ends:
    // the wait cursor stands in between, and on until the windows have
    // drawn what the work changed. Calls nest. Nothing by default.
    virtual void waitBegins() {}
    virtual void waitEnds() {}
};

// The installed implementation (the silent one until a program installs its own).
UserInteraction& User();

// Installs an implementation, which the caller keeps alive, and returns the
// one it replaces; nullptr restores the silent one.
UserInteraction* Install_User_Interaction(UserInteraction* user);

// The user is shown that the program works for as long as it lives (the
// wait cursor): made around a piece of work the user may wait for, however
// short it turns out.
class UserWait
{
public:
    UserWait() { User().waitBegins(); }
    ~UserWait() { User().waitEnds(); }
    UserWait(const UserWait&) = delete;
    UserWait& operator=(const UserWait&) = delete;
};

// The modal OK/Cancel question of every program, default Cancel: true only
// when OK was pressed.
bool Break_Question(const QString& text, const QString& informative);

// Which chosen names get the ending: every name that matches none of the
// filter's patterns (a project: Open finds it by its ending), or only a
// bare name, one without a '.' ending of its own (a table, a spline: a file
// is known by what it holds, and "tbl.txt" is meant as typed).
enum class SaveEnding { Required, Default };

// The save chooser of a file that carries an ending: the path to write, or
// an empty string when the user cancelled. A chosen name gets `ending` added
// as `rule` says. When the file to write exists already, the user is asked
// about that file, by its name, before anything replaces it; Cancel gives
// the empty string. A caller that cannot take every name (a copy is not
// written over the open project's own files) gives `mayWrite`: it is asked
// about the path first and tells the user why it refuses one; a path it
// refuses gives the empty string with no question asked, so that no answer
// is given that would not be carried out. A name that writes more files than
// the one it names (a project writes its design lines and coloured pieces
// beside it) gives `alsoWritten`: the question then names every one of them
// that exists, and tells which are links and where they lead.
QString Choose_Save_File(const QString& caption, const QString& dir, const QString& filter, const QString& ending,
                         SaveEnding rule = SaveEnding::Required,
                         const std::function<bool(const QString& path)>& mayWrite = {},
                         const std::function<QStringList(const QString& path)>& alsoWritten = {});
