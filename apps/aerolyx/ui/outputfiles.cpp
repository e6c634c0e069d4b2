/*
 * Builds the airfoil table and the pressure-results text as strings, then writes each through
 * Write_Text, which encodes it in the system's encoding and hands the bytes to Save_File. The save
 * result is passed back unchanged.
 */
#include "apps/aerolyx/ui/outputfiles.h"

#include "apps/aerolyx/calc/flow.h"

#include <QDir>
#include <QStringEncoder>

#include <cerrno>

namespace aerolyx {

namespace {

QString Table_Line(double x, double y)
{
    return QString("%1   %2 \t\n").arg(x, 7, 'f', 5).arg(y, 7, 'f', 5);
}

// Plain text, one line feed per line, in the system's encoding; written
// whole or not at all.
FileSaveResult Write_Text(const QString& path, const QString& text)
{
    // An empty path fails at once with ENOENT, before anything is encoded or saved.
    if (path.isEmpty())
        return {path, ENOENT, {}};
    QStringEncoder encode(QStringConverter::System);
    const QByteArray bytes = encode(text);
    return Save_File(path, bytes);
}

} // namespace

QString Airfoil_Table_Text(const myData* data, const QString& path)
{
    QString text = path + " \t\n";
    text += Table_Line(1.0, 0.0);
    // Takes only the odd circle stations: with stations up to 127 that gives 64 rows, plus the
    // path line and the trailing edge (1, 0), so 66 lines in all.
    for (int i = 1; i < kFoilPoints; i += 2)
        text += Table_Line(data->circleX[i], data->circleY[i]);
    return text;
}

FileSaveResult Write_Airfoil_Table(const myData* data, const QString& path)
{
    return Write_Text(path, Airfoil_Table_Text(data, path));
}

QString Dcp_Polar_Text(const DcpResults& r)
{
    // The first line ends with a space after its line feed, so the "Att" line starts with that
    // space.
    QString text = QString("%1 %2 \t\n ").arg(QStringLiteral("filename:"), QString(kDcpPolarName));
    const struct {
        const char* label;
        double value;
    } lines[] = {{"Att", r.effAngle},
                 {"C_P", r.cpPosition},
                 {"A_C", r.acPosition},
                 {"C1_P", r.cp1Position},
                 {"C2_P", r.cp2Position}};
    for (const auto& line : lines)
        text += QString("%1 %2 \t\n").arg(QString(line.label), Dcp_Value_Text(line.value));
    return text;
}

FileSaveResult Write_Dcp_Polar(const QString& dir, const DcpResults& results)
{
    return Write_Text(QDir(dir).filePath(kDcpPolarName), Dcp_Polar_Text(results));
}

} // namespace aerolyx
