#pragma once

// Files a user may choose where an airfoil is asked for, that are no airfoil
// or only part of one, and what every program must tell about each: the
// tables of the companions' tests open them through their windows. Header
// only.

#include "core/airfoil.h"
#include "tests/common/foilgen.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QRandomGenerator>
#include <QString>

namespace damagedairfoils {

struct Damaged {
    const char* row;
    QString path;
    QString told; // what the message says besides the file's name
};

// Writes the files into dir. The first half of a 2412 table then 2000
// random bytes (always the same ones); a coordinate "12abc" and one "nan" in
// an otherwise sound table; the same table with "12abc" written over the
// first 20 "0." (its first points, which a reader could take for a heading);
// an empty file and one of words; a file of 100 MB that starts as a sound
// table (so only its size refuses it).
inline QList<Damaged> files(const QString& dir)
{
    const QString table = foilgen::plainTable(foilgen::naca4({0.02, 0.4, 0.12, true}, 41));
    const QStringList lines = table.split('\n');
    const int half = int(lines.size()) / 2; // the name line and the first points
    QByteArray damaged = lines.mid(0, half).join('\n').toUtf8() + '\n';
    QRandomGenerator random(62);
    for (int i = 0; i < 2000; ++i)
        damaged.append(char(random.bounded(256)));

    QStringList withText = lines;
    withText[10] = QStringLiteral("0.5 12abc");
    QStringList withNan = lines;
    withNan[12] = QStringLiteral("0.7  nan");
    QString firstLettered = table;
    for (int k = 0; k < 20; ++k)
        firstLettered.replace(firstLettered.indexOf(QStringLiteral("0.")), 2, QStringLiteral("12abc"));

    QList<Damaged> all = {
        {"half a table, then random bytes", foilgen::writeFile(dir, "damaged.dat", damaged),
         QStringLiteral("Line %1 (").arg(half + 1)},
        {"a coordinate 12abc", foilgen::writeFile(dir, "letters.dat", withText.join('\n')),
         QStringLiteral("Line 11 (\"0.5 12abc\") is not two numbers, x and y.")},
        {"a coordinate nan", foilgen::writeFile(dir, "nan.dat", withNan.join('\n')),
         QStringLiteral("Line 13 (\"0.7 nan\") holds nan, which is not a finite number.")},
        {"first points 12abc", foilgen::writeFile(dir, "firstlettered.dat", firstLettered),
         QStringLiteral("Line 2 (\"%1\") is not two numbers, x and y.").arg(firstLettered.section(u'\n', 1, 1).simplified())},
        {"empty", foilgen::writeFile(dir, "empty.dat", QByteArray()),
         QStringLiteral("The file holds no airfoil coordinates in a known layout.")},
        {"words", foilgen::writeFile(dir, "words.txt", QByteArray("Not an airfoil.\nJust words, 12 of them.\n")),
         QStringLiteral("The file holds no airfoil coordinates in a known layout.")},
    };
    // A sparse file: it takes no room on the disk.
    const QString large = foilgen::writeFile(dir, "large.dat", table);
    QFile file(large);
    if (!file.resize(qint64(100) << 20))
        return {};
    all.append({"100 MB", large,
                QStringLiteral("The file holds 100.0 MB; an airfoil file holds some kilobytes, and none of more "
                               "than %1 MB is read.")
                    .arg(kLargestAirfoilFile >> 20)});
    return all;
}

} // namespace damagedairfoils
