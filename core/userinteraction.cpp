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

SilentUser g_silent;
UserInteraction* g_user = &g_silent;

} // namespace

UserInteraction& User()
{
    return *g_user;
}

UserInteraction* Install_User_Interaction(UserInteraction* user)
{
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
    static const QRegularExpression lists(QStringLiteral("\\(([^)]*)\\)"));
    for (auto m = lists.globalMatch(filter); m.hasNext();) {
        const QStringList patterns = m.next().captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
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
                         SaveEnding rule, const std::function<bool(const QString& path)>& mayWrite)
{
    const QString chosen = User().saveFileName(caption, dir, filter);
    if (chosen.isEmpty())
        return {};
    const bool asTyped =
        Matches_Filter(chosen, filter) || (rule == SaveEnding::Default && !QFileInfo(chosen).suffix().isEmpty());
    const QString path = asTyped ? chosen : chosen + ending;
    if (mayWrite && !mayWrite(path))
        return {};
    // A folder of that name is not replaced: the write fails and says so.
    const QFileInfo file(path);
    if ((!file.exists() && !file.isSymLink()) || file.isDir())
        return path;
    const QString where = asTyped ? QDir::toNativeSeparators(path)
                                  : "The name \"" + QFileInfo(chosen).fileName() + "\" is saved with its ending, as\n"
                                        + QDir::toNativeSeparators(path);
    const bool replace = User().question(file.fileName() + " already exists. Do you want to replace it?",
                                         where + "\nOK replaces that file, Cancel saves nothing.");
    return replace ? path : QString();
}
