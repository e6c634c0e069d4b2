#pragma once

// A file the airfoil check refuses by the shape of its points alone, and
// what a window that reads airfoil files makes of one: it asks the person
// (Ask_About_Airfoil, core/airfoil.h), and reads nothing on Cancel, the
// file as written on OK. Each program's window test runs it through its own
// load path. Header only.

#include "core/airfoil.h"
#include "tests/common/foilgen.h"
#include "tests/common/publishedtables.h"
#include "tests/common/scripteduser.h"
#include "widgets/widgetinteraction.h"

#include <QList>
#include <QPolygonF>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>

namespace askedairfoil {

// A published table with one point of its first side, about 30 % of the
// chord (where the section is thickest), raised by 2 % of the chord: a
// number mistyped, or a bump a designer meant. The file, the words the
// question names its line with, and the vertical extent of its points as
// written, in percent of their x extent.
struct Unusual {
    QString path;
    QString line;
    double thickness = 0;
};

inline Unusual unusualFile(const QString& dir, const QString& name = QStringLiteral("clarky.dat"))
{
    const publishedtables::Table t = publishedtables::load(name);
    Unusual u;
    if (t.points.size() < 20)
        return u;
    const int k = t.nearX(0, t.nose(), t.points[t.nose()].x() + 0.3 * t.chord);
    const publishedtables::Damaged d = publishedtables::damaged(t, k, k, publishedtables::Kind::Raised, 0.02);
    u.path = foilgen::writeFile(dir, QStringLiteral("raised-") + name, d.text);
    u.line = publishedtables::linesNamed(d.firstLine, d.lastLine);
    QPolygonF written = t.points;
    written[k].ry() += 0.02 * t.chord;
    const QRectF box = written.boundingRect();
    u.thickness = 100.0 * box.height() / box.width();
    return u;
}

// The questions asked, in turn.
inline QStringList questions(const QList<AskedEntry>& asked)
{
    QStringList all;
    for (const AskedEntry& e : asked)
        if (e.kind == QLatin1String("question"))
            all << e.title + QLatin1Char('\n') + e.text;
    return all;
}

// The titles of their boxes, in turn (empty: the program's name).
inline QStringList questionTitles(const QList<AskedEntry>& asked)
{
    QStringList all;
    for (const AskedEntry& e : asked)
        if (e.kind == QLatin1String("question"))
            all << e.boxTitle;
    return all;
}

// The answers a person gives the question: "OK", "Cancel", or "Escape",
// which gives what the question's own box gives for the key (its escape
// button), built as the program builds it but not shown.
inline std::function<bool(const QString&, const QString&)> answer(const QString& how)
{
    return [how](const QString& text, const QString& informative) {
        if (how == QLatin1String("Escape")) {
            const auto box = WidgetInteraction::questionBox(nullptr, text, informative);
            return box->escapeButton() != nullptr && box->escapeButton() == box->button(QMessageBox::Ok);
        }
        return how == QLatin1String("OK");
    };
}

// The refusal a question gives: its informative text up to the paragraph
// the question adds.
inline QString refusalAsked(const QString& question)
{
    const QString informative = question.section(QLatin1Char('\n'), 1);
    const qsizetype end = informative.lastIndexOf(QStringLiteral("\n\n"));
    return end < 0 ? informative : informative.left(end);
}

// What a window told of a refused file of the airfoil table
// (airfoilfiletable.h): where the refusal rests on the points' shape alone,
// the one question it asked, answered Cancel, and no warning after it; for
// any other, the one warning (warnings: their texts), after heading. Empty
// when the window told it otherwise.
inline QString toldInWindow(const QList<AskedEntry>& asked, const QStringList& warnings, const QString& path,
                            const QString& heading)
{
    const QStringList put = questions(asked);
    if (Read_Airfoil(path).askable)
        return put.size() == 1 && warnings.isEmpty() ? refusalAsked(put[0]) : QString();
    if (!put.isEmpty() || warnings.size() != 1 || !warnings[0].startsWith(heading))
        return QString();
    return warnings[0].mid(heading.size());
}

} // namespace askedairfoil
