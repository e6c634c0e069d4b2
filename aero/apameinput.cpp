/*
 * Converts the solver input between InputValues and bytes, and ties results on disk to the design
 * that produced them. The one layout, inputFile in the header, runs against Writer, which appends
 * each line as Latin-1 text, or against Reader, which checks each line in turn and parses its
 * numbers; fillPattern and matchPattern are the two sides of the %n placeholders, both built on
 * placeholderAt. Apame_Input_Bytes meshes a design into those values, CreateApameInputFile saves
 * the bytes as "wings.inp", and Adopt_Results_Of_Input compares the saved input with the one the
 * design gives now.
 */
#include "aero/apameinput.h"

#include "aero/apameres.h"

#include "core/filesave.h"
#include "core/outputfolder.h"
#include "core/parastruct.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>

namespace apameinput {

namespace {

// A placeholder at `at` ("%" and one or two digits): its number, or 0.
int placeholderAt(const QString& pattern, int at, int* length)
{
    // Only "%" followed by a digit opens a placeholder, and at most two digits are taken: "%10 "
    // gives 10 with length 3, "%123" gives 12 and leaves "3" as text, and "%0" returns 0, which
    // callers treat as a literal. The caller must pass an `at` inside the pattern.
    if (pattern.at(at) != QLatin1Char('%') || at + 1 >= pattern.size() || !pattern.at(at + 1).isDigit())
        return 0;
    int n = pattern.at(at + 1).digitValue();
    int len = 2;
    if (at + 2 < pattern.size() && pattern.at(at + 2).isDigit()) {
        n = 10 * n + pattern.at(at + 2).digitValue();
        len = 3;
    }
    *length = len;
    return n;
}

// The pattern cut into literal pieces and the placeholder numbers between
// them: literals.size() == numbers.size() + 1.
void splitPattern(const QString& pattern, QStringList* literals, QList<int>* numbers)
{
    // Example: the node pattern " %1   %2   %3      node ID: %4 " splits into the literals " ", "
    // ", "   ", "      node ID: ", " " and the numbers 1, 2, 3, 4.
    QString literal;
    for (int at = 0; at < pattern.size();) {
        int length = 0;
        const int n = placeholderAt(pattern, at, &length);
        if (n > 0) {
            literals->append(literal);
            numbers->append(n);
            literal.clear();
            at += length;
        } else {
            literal += pattern.at(at++);
        }
    }
    literals->append(literal);
}

struct Writer {
    // The file so far; each text line ends with a line feed, and only what last appends does not.
    QByteArray out;

    void text(const QString& line)
    {
        out += line.toLatin1();
        out += '\n';
    }
    // Numbers are written with realText and integerText, the same forms Reader::toReal and toInt
    // demand back, so every number written reads back.
    void real(const char* pattern, double v) { text(fillPattern(pattern, {realText(v)})); }
    void integer(const char* pattern, int v) { text(fillPattern(pattern, {integerText(v)})); }
    void nodes(const char* pattern, const QList<NodeInfo>& list)
    {
        integer(pattern, int(list.size()));
        for (const NodeInfo& n : list)
            text(nodeLine(n));
    }
    void panels(const char* pattern, const QList<PanelInfo>& list)
    {
        // Panels of a kind the solver has no line for still count.
        integer(pattern, int(list.size()));
        // position counts every panel, with or without a line, so each written line carries its
        // panel's place in the list from 1.
        int position = 0;
        for (const PanelInfo& p : list) {
            const QString line = panelLine(p, ++position);
            if (!line.isEmpty())
                text(line);
        }
    }
    // No line feed: the file ends on this line, and Reader::last requires that no line follows it.
    void last(const char* line) { out += line; }
};

struct Reader {
    QStringList lines;
    // Index of the next line; after next() it is also the 1-based number of the line just read,
    // which fail reports.
    int at = 0;
    // Cleared by the first failure and never set again: every later call then returns at once, so
    // inputFile needs no checks of its own.
    bool ok = true;
    QString problem;

    void fail(const QString& why)
    {
        // Only the first problem is kept; later ones come from lines read after the layout has
        // already departed.
        if (ok)
            problem = QStringLiteral("line %1: %2").arg(at).arg(why);
        ok = false;
    }
    bool next(QString* line)
    {
        if (!ok)
            return false;
        if (at >= lines.size()) {
            ++at;
            fail(QStringLiteral("the file ends early"));
            return false;
        }
        *line = lines.at(at++);
        return true;
    }
    // The numbers of one line of the pattern, each written the way the
    // writer writes it: a real with six decimals or a plain integer.
    bool fields(const QString& pattern, QStringList* f)
    {
        QString line;
        if (!next(&line))
            return false;
        if (!matchPattern(pattern, line, f)) {
            fail(QStringLiteral("\"%1\" does not follow \"%2\"").arg(line, pattern));
            return false;
        }
        return true;
    }
    bool toInt(const QString& s, int* v)
    {
        bool good = false;
        *v = s.toInt(&good);
        // The text must be exactly what integerText writes for the parsed value: "7" passes, while
        // "07" or "+7" parse to 7 and fail.
        if (!good || integerText(*v) != s)
            fail(QStringLiteral("\"%1\" is not an integer as written").arg(s));
        return ok;
    }
    bool toReal(const QString& s, double* v)
    {
        // Likewise "1.5" parses but fails, since the writer would have written "1.500000".
        bool good = false;
        *v = s.toDouble(&good);
        // A coordinate just below zero is written "-0.000000", which the
        // value read from it writes without its sign.
        if (!good || (realText(*v) != s && s != QLatin1String("-0.000000")))
            fail(QStringLiteral("\"%1\" is not a real with six decimals").arg(s));
        return ok;
    }

    void text(const QString& expected)
    {
        QString line;
        if (next(&line) && line != expected)
            fail(QStringLiteral("\"%1\" where \"%2\" belongs").arg(line, expected));
    }
    void real(const char* pattern, double& v)
    {
        QStringList f;
        if (fields(pattern, &f))
            toReal(f.at(0), &v);
    }
    void integer(const char* pattern, int& v)
    {
        QStringList f;
        if (fields(pattern, &f))
            toInt(f.at(0), &v);
    }
    void nodes(const char* pattern, QList<NodeInfo>& list)
    {
        int count = 0;
        // A failed count leaves count at 0 and ok false ends the loop; the list is emptied first,
        // so after a failure it holds only the nodes read before it.
        integer(pattern, count);
        list.clear();
        for (int k = 0; ok && k < count; ++k) {
            QStringList f;
            if (!fields(kNodeLine, &f))
                return;
            // Read as double so the written form can be checked, then stored through float as the
            // node coordinates.
            double x = 0, y = 0, z = 0;
            NodeInfo n;
            if (toReal(f.at(0), &x) && toReal(f.at(1), &y) && toReal(f.at(2), &z) && toInt(f.at(3), &n.id)) {
                n.x = float(x);
                n.y = float(y);
                n.z = float(z);
                list.append(n);
            }
        }
    }
    void panels(const char* pattern, QList<PanelInfo>& list)
    {
        int count = 0;
        integer(pattern, count);
        list.clear();
        for (int k = 0; ok && k < count; ++k) {
            QString line;
            if (!next(&line))
                return;
            QStringList f;
            PanelInfo p;
            int position = 0;
            const bool quad = matchPattern(kQuadLine, line, &f);
            if (quad || matchPattern(kTriangleLine, line, &f)) {
                // Fields run type, corners, neighbours, position: for a quadrilateral f[1..4] are
                // corners, f[5..8] neighbours and f[9] the position; for a triangle f[1..3],
                // f[4..6] and f[7].
                const int corners = quad ? 4 : 3;
                bool good = toInt(f.at(0), &p.type);
                for (int c = 0; good && c < corners; ++c)
                    good = toInt(f.at(1 + c), &p.nodes[c]) && toInt(f.at(1 + corners + c), &p.neighbours[c]);
                if (good && toInt(f.last(), &position)) {
                    // The id is the position written on the line, not a count of the panels read.
                    p.id = position;
                    list.append(p);
                }
            } else {
                fail(QStringLiteral("\"%1\" is no panel line").arg(line));
            }
        }
    }
    void last(const char* expected)
    {
        QString line;
        if (!next(&line))
            return;
        // The closing line must match and be the very last: bytes ending in a line feed split into
        // one more, empty, line and fail here.
        if (line != QLatin1String(expected))
            fail(QStringLiteral("\"%1\" where \"%2\" belongs").arg(line, QLatin1String(expected)));
        else if (at != lines.size())
            fail(QStringLiteral("the file goes on after its last line"));
    }
};

} // namespace

QString fillPattern(const QString& pattern, const QStringList& fields)
{
    QString out;
    for (int at = 0; at < pattern.size();) {
        int length = 0;
        const int n = placeholderAt(pattern, at, &length);
        // A number beyond the fields, or %0, is copied as text; fillPattern("MAC  %1    ",
        // {"2.500000"}) gives "MAC  2.500000    ".
        if (n > 0 && n <= fields.size()) {
            out += fields.at(n - 1);
            at += length;
        } else {
            out += pattern.at(at++);
        }
    }
    return out;
}

bool matchPattern(const QString& pattern, const QString& line, QStringList* fields)
{
    QStringList literals;
    QList<int> numbers;
    splitPattern(pattern, &literals, &numbers);
    // One empty slot per placeholder, so %n lands at index n - 1 only when n is at most their
    // count; a larger n fails the match.
    fields->clear();
    for (int k = 0; k < numbers.size(); ++k)
        fields->append(QString());

    if (!line.startsWith(literals.first()))
        return false;
    int at = int(literals.first().size());
    for (int k = 0; k < numbers.size(); ++k) {
        const QString& after = literals.at(k + 1);
        // A field is one run of non-blank characters.
        int end = at;
        while (end < line.size() && line.at(end) != QLatin1Char(' '))
            ++end;
        // Since a field takes every non-blank character, the literal after it has to start with a
        // blank or be the end of the line.
        if (end == at || line.mid(end, after.size()) != after)
            return false;
        const int n = numbers.at(k);
        if (n > fields->size())
            return false;
        (*fields)[n - 1] = line.mid(at, end - at);
        at = end + int(after.size());
    }
    // Text left after the last literal is a mismatch too.
    return at == line.size();
}

QString realText(double v)
{
    // QString::number ignores the locale, so the point is "." and -0.5 gives "-0.500000".
    return QString::number(v, 'f', 6);
}

QString integerText(int v)
{
    return QString::number(v);
}

QString nodeLine(const NodeInfo& n)
{
    return fillPattern(kNodeLine, {realText(n.x), realText(n.y), realText(n.z), integerText(n.id)});
}

QString panelLine(const PanelInfo& p, int position)
{
    QStringList f;
    int corners = 0;
    const char* pattern = nullptr;
    // Types 1 and 10, the surface and wake quadrilaterals the mesh builds, share the quad line; 2
    // takes the triangle line; any other type gets none.
    if (p.type == 1 || p.type == 10) {
        corners = 4;
        pattern = kQuadLine;
    } else if (p.type == 2) {
        corners = 3;
        pattern = kTriangleLine;
    } else {
        return QString();
    }
    f << integerText(p.type);
    for (int c = 0; c < corners; ++c)
        f << integerText(p.nodes[c]);
    for (int c = 0; c < corners; ++c)
        f << integerText(p.neighbours[c]);
    // The position comes last, the %10 of a quad line or the %8 of a triangle line.
    f << integerText(position);
    return fillPattern(pattern, f);
}

QByteArray Input_File_Bytes(const InputValues& values)
{
    Writer w;
    inputFile(w, values);
    return w.out;
}

bool Read_Input_File(const QByteArray& bytes, InputValues* values, QString* problem)
{
    Reader r;
    // Lines are split on line feeds only; a carriage return stays in its line and makes the first
    // text() mismatch.
    r.lines = QString::fromLatin1(bytes).split(QLatin1Char('\n'));
    // values is filled in place: after a failure it holds whatever was read before the first
    // departure.
    inputFile(r, *values);
    // Set on success too, then to the empty string.
    if (problem)
        *problem = r.problem;
    return r.ok;
}

} // namespace apameinput

QByteArray Apame_Input_Bytes(const ParaStruct* design, int velOrder, bool smooth, int J, const int* stations,
                             QString* problem)
{
    WingMeshData mesh;
    // Checked_Wing_Mesh has set problem and emptied the mesh; the empty bytes signal the failure.
    if (!Checked_Wing_Mesh(design, smooth, J, stations, &mesh, problem))
        return QByteArray();
    apameinput::InputValues values;
    values.span = design->span;
    // Mean chord as area over span: 25 m2 over a 10 m span gives 2.5 m. Checked_Wing_Mesh has
    // already refused a span or area that is not above zero.
    values.mac = design->flatArea / design->span;
    values.surface = design->flatArea;
    values.velOrder = velOrder;
    // The local mesh is moved from, not copied; it is not used again.
    values.nodes = std::move(mesh.nodes);
    values.panels = std::move(mesh.panels);
    return apameinput::Input_File_Bytes(values);
}

bool CreateApameInputFile(const ParaStruct* design, const GlobClass* glob, int velOrder, bool smooth, int J,
                          const int* stations, QString* problem)
{
    auto refuse = [problem](const QString& why) {
        if (problem)
            *problem = why;
        return false;
    };
    QString why;
    const QByteArray bytes = Apame_Input_Bytes(design, velOrder, smooth, J, stations, &why);
    // The reason, not the bytes, tells a failure apart: a design that cannot be meshed leaves why
    // set.
    if (!why.isEmpty())
        return refuse(why);
    if (!glob || glob->dxfDir.isEmpty())
        return refuse(QStringLiteral("The project has no output directory for the solver input."));

    // Written aside and moved into place, in one save with the folder's
    // mark naming the project: a failed write never leaves a half-written
    // input for the solver, and the results the run puts beside it are
    // known as that project's.
    const QString path = QDir(glob->dxfDir).filePath(QStringLiteral("wings.inp"));
    QList<FileContent> files{{path, bytes}};
    // The folder's mark is written only when the project has a path for it to name.
    if (!glob->prgPath.isEmpty())
        files.append({Output_Folder_Stamp_Path(glob->dxfDir), Output_Folder_Stamp(glob->prgPath)});
    const FileSaveResult saved = Save_Files(files);
    // Save_Files names the file it failed on; any path other than the input's is the mark,
    // reported with its own wording.
    if (!saved.ok() && saved.path != path)
        return refuse(QStringLiteral("The solver input was not written: the mark %1, which names the project "
                                     "that the folder's files belong to, could not be written: %2. %3")
                          .arg(saved.path, saved.reason(), saved.advice()));
    if (!saved.ok())
        return refuse(QStringLiteral("The solver input %1 cannot be written: %2. %3")
                          .arg(path, saved.reason(), saved.advice()));
    if (problem)
        problem->clear();
    return true;
}

bool Adopt_Results_Of_Input(const ParaStruct* design, const GlobClass* glob, ApameRes* res)
{
    // Without results there is nothing to adopt; results whose design is already known stay as
    // they are.
    if (!res->hasResults())
        return false;
    if (res->source.known)
        return true;
    if (!glob || glob->dxfDir.isEmpty() || res->source.file.isEmpty())
        return false;
    // Results of another project are not taken, even of a design that gives
    // the same input: the user is told whose they are.
    if (!res->source.project.isEmpty() && !Same_Project_File(res->source.project, glob->prgPath))
        return false;
    const QDir dir(glob->dxfDir);
    const QFileInfo results(res->source.file);
    // Only the "wings.res" of this project's output folder qualifies, compared as absolute paths
    // so different spellings of the same file agree.
    if (results.absoluteFilePath() != QFileInfo(dir.filePath(QStringLiteral("wings.res"))).absoluteFilePath())
        return false;
    // The solver writes its results after reading its input: an input
    // newer than the results was written for a run that made none.
    QFile input(dir.filePath(QStringLiteral("wings.inp")));
    const QFileInfo inputInfo(input);
    // Example: an input modified at 5000 ms beside results recorded at 4000 ms is refused.
    if (!inputInfo.exists() || inputInfo.lastModified().toMSecsSinceEpoch() > res->source.fileModified)
        return false;
    if (!input.open(QIODevice::ReadOnly))
        return false;
    const QByteArray solved = input.readAll();
    // The input is rebuilt with kApameVelOrder and the model and stations the design holds now; a
    // design that can no longer be meshed gives empty bytes and adopts nothing.
    const QByteArray now = Apame_Input_Bytes(design, kApameVelOrder, design->smoothModel, design->chordStationCount,
                                             design->chordStations);
    // Byte for byte: any change of the design that reaches the mesh or the reference values
    // refuses the results.
    if (now.isEmpty() || solved != now)
        return false;
    // The file's identity is kept aside, since the next line replaces the whole source; it is put
    // back with the current project.
    const AnalysisSource file = res->source;
    res->source = Analysis_Source_Of(*design);
    res->source.project = glob->prgPath;
    res->source.file = file.file;
    res->source.fileSize = file.fileSize;
    res->source.fileModified = file.fileModified;
    return true;
}
