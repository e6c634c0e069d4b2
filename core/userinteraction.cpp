/*
 * Holds the one user-interaction object the program talks through and builds the save chooser on
 * top of it. A silent implementation answers until another is installed: it cancels every question
 * and chooser and sends texts to the warning output. Install_User_Interaction swaps the pointer
 * that User() reads, so each call is answered by whatever is installed at that moment.
 * Choose_Save_File gets a name from that object and uses Matches_Filter and the SaveEnding rule to
 * decide whether to add the ending. It then lets the caller refuse the path, gathers every
 * existing file the save would replace and asks a single question naming them.
 */
#include "core/userinteraction.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace {

// Answers like a user who cancels everything; what it is told goes to the
// warning output, so headless runs still show it.
class SilentUser final : public UserInteraction
{
public:
    bool question(const QString& text, const QString& informative) override
    {
        qWarning().noquote() << "question (answered Cancel):" << text << informative;
        return false;
    }
    SaveAnswer saveChanges(const QString& text, const QString&) override
    {
        qWarning().noquote() << "save prompt (answered Cancel):" << text;
        return SaveAnswer::Cancel;
    }
    void warning(const QString& title, const QString& text) override
    {
        qWarning().noquote() << title << text;
    }
    void information(const QString& title, const QString& text) override
    {
        qWarning().noquote() << title << text;
    }
    void about(const QString& title, const QString& text, const QString&, const QImage&) override
    {
        qWarning().noquote() << title << text;
    }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<double> number(const QString&, const QString&, double, double, double, int) override
    {
        return std::nullopt;
    }
    std::optional<QString> text(const QString&, const QString&, const QString&) override { return std::nullopt; }
    QColor color(const QColor&, const QString&) override { return {}; }
    bool print(QPrinter*, const QString&) override { return false; }
    QAction* menu(QMenu*, const QList<QAction*>&, const QPoint&) override { return nullptr; }
};

// g_user starts at the silent object and Install_User_Interaction never sets it to null, so User()
// can always dereference it.
SilentUser g_silent;
UserInteraction* g_user = &g_silent;

} // namespace

UserInteraction& User()
{
    return *g_user;
}

UserInteraction* Install_User_Interaction(UserInteraction* user)
{
    // The silent object is reported as nullptr, so passing the returned value back in restores the
    // silent one through the null case below.
    UserInteraction* previous = g_user == &g_silent ? nullptr : g_user;
    g_user = user ? user : &g_silent;
    return previous;
}

bool Break_Question(const QString& text, const QString& informative)
{
    return User().question(text, informative);
}

namespace {

// Whether the file name of a path matches one of the patterns a chooser's
// filter lists in its parentheses ("Files (*.txt *.dat)"). An ending in
// capitals is the ending all the same: "des3.PRG" is not made
// "des3.PRG.prg".
bool Matches_Filter(const QString& path, const QString& filter)
{
    const QString name = QFileInfo(path).fileName();
    // Captures the text inside each pair of parentheses, so "Projects (*.prg);;Text (*.txt *.dat)"
    // gives "*.prg" and then "*.txt *.dat".
    static const QRegularExpression lists(QStringLiteral("\\(([^)]*)\\)"));
    for (auto m = lists.globalMatch(filter); m.hasNext();) {
        const QStringList patterns = m.next().captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Each pattern becomes an anchored wildcard expression matched case-insensitively against
        // the file name alone, without its folder.
        for (const QString& pattern : patterns)
            if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern),
                                   QRegularExpression::CaseInsensitiveOption)
                    .match(name)
                    .hasMatch())
                return true;
    }
    return false;
}

} // namespace

QString Choose_Save_File(const QString& caption, const QString& dir, const QString& filter, const QString& ending,
                         SaveEnding rule, const std::function<bool(const QString& path)>& mayWrite,
                         const std::function<QStringList(const QString& path)>& alsoWritten)
{
    const QString chosen = User().saveFileName(caption, dir, filter);
    if (chosen.isEmpty())
        return {};
    // With filter "(*.prg)" and ending ".prg": "des3" gets the ending under either rule; "tbl.txt"
    // stays as typed under Default but becomes "tbl.txt.prg" under Required.
    const bool asTyped =
        Matches_Filter(chosen, filter) || (rule == SaveEnding::Default && !QFileInfo(chosen).suffix().isEmpty());
    const QString path = asTyped ? chosen : chosen + ending;
    // The caller's refusal comes before any existence check, so no replace question is asked about
    // a path that would not be written.
    if (mayWrite && !mayWrite(path))
        return {};
    // A folder of that name is not replaced: the write fails and says so.
    if (QFileInfo(path).isDir())
        return path;
    QStringList written = {path};
    if (alsoWritten)
        written += alsoWritten(path);
    QStringList replaced;
    // A link that leads to no file has exists() false but isSymLink() true and is still listed;
    // folders and names given twice are left out.
    for (const QString& name : written) {
        const QFileInfo file(name);
        if ((file.exists() || file.isSymLink()) && !file.isDir() && !replaced.contains(name))
            replaced << name;
    }
    // Nothing would be replaced, so the path is returned without asking.
    if (replaced.isEmpty())
        return path;
    // When the ending was added, the text says so, so that the user sees why the name differs from
    // the one typed.
    const QString where = asTyped ? QDir::toNativeSeparators(path)
                                  : "The name \"" + QFileInfo(chosen).fileName() + "\" is saved with its ending, as\n"
                                        + QDir::toNativeSeparators(path);
    QStringList names, lines;
    for (const QString& name : replaced) {
        const QFileInfo file(name);
        names << file.fileName();
        QString line = QDir::toNativeSeparators(file.absoluteFilePath());
        // For a link, the text names the file it resolves to, because that file is the one
        // overwritten.
        if (file.isSymLink())
            line += file.exists() ? " (a link: what is replaced is " + QDir::toNativeSeparators(file.canonicalFilePath())
                                        + ")"
                                  : QStringLiteral(" (a link that leads to no file)");
        lines << line;
    }
    QString question, informative;
    // A single ordinary file gets the short question; otherwise the names are joined as "a, b and
    // c" and each full path is listed.
    if (replaced == QStringList{path} && !QFileInfo(path).isSymLink()) {
        question = names.first() + " already exists. Do you want to replace it?";
        informative = where + "\nOK replaces that file, Cancel saves nothing.";
    } else {
        const QString listed = names.size() == 1 ? names.first()
                                                 : names.mid(0, names.size() - 1).join(", ") + " and " + names.last();
        question = listed + (names.size() == 1 ? " already exists. Do you want to replace it?"
                                               : " already exist. Do you want to replace them?");
        informative = where + "\n\nWritten under this name, " + (names.size() == 1 ? "this file is" : "these files are")
                      + " replaced:\n" + lines.join("\n") + "\n\nOK replaces "
                      + (names.size() == 1 ? "that file" : "them all") + ", Cancel saves nothing.";
    }
    // Cancel gives the empty string, which callers take as saving nothing.
    return User().question(question, informative) ? path : QString();
}
