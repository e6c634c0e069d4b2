// Reading airfoil coordinate files: the lines of a file, its heading, its
// table of points and the layout the table is written in. What the points
// must be to make an airfoil is the contour check's (core/airfoilcontour.h).

#include "core/airfoil.h"
#include "core/airfoilcontour.h"

#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// ------------------------------------------------------------ line text

// Punctuation removed from every line before it is split into numbers.
bool isStrayCharacter(QChar c)
{
    static const QString stray = QStringLiteral("?!'`_@#$%^&*(){}[]|;:/><~=+\u00AB\u00BB");
    return stray.contains(c);
}

bool isNumericChar(QChar c)
{
    return c.isDigit() || c == u'.' || c == u'-';
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Control characters alone (a DOS end-of-file mark, stray carriage returns)
// make a blank line.
bool isBlank(const QString& cleaned)
{
    for (QChar c : cleaned)
        if (!c.isSpace() && c.category() != QChar::Other_Control)
            return false;
    return true;
}

// A line of the file made ready to split into numbers: tabs become blanks,
// stray punctuation goes. A comma that a blank follows, or that ends the
// line, separates two numbers ("1.000000, 0.001260"), and so does every
// comma of a line that writes its numbers with decimal points
// ("1.0,0.5"); any other comma is a decimal comma ("1,5 2,5").
QString cleanTableLine(const QString& raw)
{
    QString s;
    s.reserve(raw.size());
    for (QChar c : raw) {
        if (c == u'\t')
            s.append(u' ');
        else if (!isStrayCharacter(c))
            s.append(c);
    }
    const bool decimalPoints = s.contains(u'.');
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] != u',')
            continue;
        const bool separates = decimalPoints || i + 1 == s.size() || s[i + 1].isSpace();
        s[i] = separates ? u' ' : u'.';
    }
    return s.trimmed();
}

// Every line is judged by its first words: a line of more is no point,
// whatever they are, and a line of megabytes is not split up further.
constexpr int kWordsLooked = 8;

// The words of a cleaned line, kWordsLooked at most; *more tells whether
// there are more.
QStringList splitWords(const QString& cleaned, bool* more)
{
    QStringList words;
    *more = false;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= cleaned.size(); ++i) {
        const bool space = i == cleaned.size() || cleaned[i].isSpace();
        if (!space && start < 0) {
            if (words.size() == kWordsLooked) {
                *more = true;
                break;
            }
            start = i;
        } else if (space && start >= 0) {
            words.append(cleaned.mid(start, i - start));
            start = -1;
        }
    }
    return words;
}

// A line of the file as a message shows it: what cannot be shown becomes
// '?', and a long line is cut.
QString shownLine(const QString& raw)
{
    QString shown;
    for (QChar c : raw)
        shown.append(c == u'\t' ? QChar(u' ') : c.isPrint() && c != QChar::ReplacementCharacter ? c : QChar(u'?'));
    shown = shown.simplified();
    constexpr int kLongest = 40;
    if (shown.size() > kLongest)
        shown = shown.left(kLongest - 3) + QStringLiteral("...");
    return shown;
}

// ---------------------------------------------------------------- numbers

// A word as a number: written as the tables write numbers (a sign, digits
// with at most one point, an exponent), or a word that reads as a number
// that is not finite ("nan", "inf").
struct Number {
    bool number = false;  // either
    bool written = false; // digits, a point, a sign, an exponent
    bool whole = false;   // written without a point or an exponent
    bool finite = false;
    double value = 0.0;
};

Number readNumber(const QString& word)
{
    Number n;
    qsizetype i = 0;
    const qsizetype end = word.size();
    if (i < end && word[i] == u'-')
        ++i;
    int digits = 0;
    bool point = false;
    for (; i < end; ++i) {
        if (isAsciiDigit(word[i]))
            ++digits;
        else if (word[i] == u'.' && !point)
            point = true;
        else
            break;
    }
    bool exponent = false;
    if (digits > 0 && i < end && (word[i] == u'e' || word[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < end && word[j] == u'-')
            ++j;
        const qsizetype first = j;
        while (j < end && isAsciiDigit(word[j]))
            ++j;
        if (j > first) {
            exponent = true;
            i = j;
        }
    }
    bool ok = false;
    if (digits > 0 && i == end) {
        n.number = n.written = true;
        n.whole = !point && !exponent;
        n.value = Repair_NumString(word).toDouble(&ok);
        n.finite = ok && std::isfinite(n.value);
        return n;
    }
    const double v = word.toDouble(&ok); // "nan", "inf", "-inf"
    n.number = ok && !std::isfinite(v);
    n.value = v;
    return n;
}

bool isNumber(const QString& word)
{
    return readNumber(word).number;
}

// True when a word starts as a number is written (a sign, then digits or a
// point before a digit), or is a number that is not finite.
bool beginsAsNumber(const QString& word)
{
    qsizetype i = 0;
    if (i < word.size() && word[i] == u'-')
        ++i;
    if (i < word.size() && word[i] == u'.')
        ++i;
    if (i < word.size() && isAsciiDigit(word[i]))
        return true;
    return isNumber(word);
}

// A word that is a number with letters glued to its front or its end
// ("x1.000000", "12abc"): the number, or nothing.
bool gluedNumber(const QString& word, double* value)
{
    qsizetype from = 0, to = word.size();
    while (from < to && word[from].isLetter())
        ++from;
    while (to > from && word[to - 1].isLetter())
        --to;
    if ((from == 0 && to == word.size()) || from == to)
        return false;
    const Number n = readNumber(word.mid(from, to - from));
    if (!n.written || !n.finite)
        return false;
    *value = n.value;
    return true;
}

// What a line of a table of `columns` numbers is not.
QString tableShape(int columns)
{
    return columns == 3 ? QObject::tr("is not three numbers, x, y and y2") : QObject::tr("is not two numbers, x and y");
}

// Why the words of a line (more: and more words after them) are not a
// line of a table of `columns` numbers (a point); empty when they are one. A
// number is written as the tables write numbers, finite, and within what
// single precision holds, which the drawing and the area of an airfoil are
// computed in.
QString lineProblem(const QStringList& words, bool more, int columns)
{
    for (const QString& written : words) {
        constexpr int kLongest = 24;
        const QString shown = written.size() > kLongest ? written.left(kLongest - 3) + QStringLiteral("...") : written;
        const Number n = readNumber(written);
        if (!n.number)
            return tableShape(columns);
        if (!n.finite)
            return QObject::tr("holds %1, which is not a finite number").arg(shown);
        if (std::fabs(n.value) > double(std::numeric_limits<float>::max()))
            return QObject::tr("holds %1, which is too large for a coordinate").arg(shown);
    }
    if (more || words.size() != columns)
        return tableShape(columns);
    return QString();
}

// ------------------------------------------------------------------ lines

struct TextLine {
    int number = 0; // in the file, from 1
    QString raw;
    QStringList words;
    bool more = false; // more words than kWordsLooked
    bool blank = true;
};

// The lines of a file: ended by a line feed, a carriage return and a line
// feed, or a carriage return alone (as old Mac files end them); the
// byte-order mark before the first goes.
QList<TextLine> splitLines(const QByteArray& bytes)
{
    QList<TextLine> lines;
    qsizetype start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const qsizetype size = bytes.size();
    int number = 0;
    while (start < size) {
        qsizetype end = start;
        while (end < size && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        TextLine line;
        line.number = ++number;
        line.raw = QString::fromUtf8(bytes.constData() + start, end - start);
        const QString cleaned = cleanTableLine(line.raw);
        line.blank = isBlank(cleaned);
        if (!line.blank)
            line.words = splitWords(cleaned, &line.more);
        lines.append(line);
        if (end < size && bytes[end] == '\r' && end + 1 < size && bytes[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

// A line that may be a point: two or three words, each a number.
bool pointShaped(const TextLine& line)
{
    return !line.blank && !line.more && (line.words.size() == 2 || line.words.size() == 3)
           && std::all_of(line.words.begin(), line.words.end(), isNumber);
}

QPointF pointOf(const TextLine& line)
{
    return QPointF(readNumber(line.words[0]).value, readNumber(line.words[1]).value);
}

// The points of the lines from `from` on that are points with finite
// numbers.
QPolygonF finitePoints(const QList<TextLine>& lines, qsizetype from)
{
    QPolygonF points;
    for (qsizetype i = from; i < lines.size(); ++i) {
        if (!pointShaped(lines[i]))
            continue;
        const QPointF q = pointOf(lines[i]);
        if (std::isfinite(q.x()) && std::isfinite(q.y()))
            points.append(q);
    }
    return points;
}

bool allWhole(const TextLine& line)
{
    return std::all_of(line.words.begin(), line.words.end(),
                       [](const QString& w) { return readNumber(w).whole; });
}

// The count of a heading line that is one whole number of at least 2
// ("21." or "21"); 0 for any other line.
int countOf(const TextLine& line)
{
    if (line.more || line.words.size() != 1)
        return 0;
    const Number n = readNumber(line.words[0]);
    if (!n.written || !n.finite || n.value < 2 || n.value > 1e7 || n.value != std::floor(n.value))
        return 0;
    return int(n.value);
}

// True for a line of the heading that is a point of the table damaged
// rather than a name or a comment. The heading holds names and comments,
// which may begin with a number ("4412 mod", "160 points", "64-212"), and
// the count line of a half contour; a point is known by its numbers:
// - every word, two at least, begins as a number ("12abc950000
//   12abc012345", "1.000000E00 0.000000E", four numbers);
// - it begins with two numbers ("1.000000 0.000000 upper side");
// - after the first line, it is one number with letters glued on
//   ("22.x": a count line damaged);
// - it is as many numbers as the table's lines, letters glued to some of
//   them ("x1.000000 0.001260"), that make a point among the table's: a
//   name such as "E61 5.8" makes one far from the points.
bool isDamagedHeading(const TextLine& line, bool firstLine, int columns, const MiddleBox& table)
{
    const QStringList& w = line.words;
    if (w.size() >= 2 && std::all_of(w.begin(), w.end(), beginsAsNumber))
        return true;
    if (w.size() >= 3 && isNumber(w[0]) && isNumber(w[1]))
        return true;
    if (!firstLine && w.size() == 1 && !line.more && beginsAsNumber(w[0]) && !isNumber(w[0]) && w[0].contains(u'.'))
        return true;
    if (line.more || w.size() != columns)
        return false;
    double values[3] = {0, 0, 0};
    bool glued = false;
    for (int i = 0; i < columns; ++i) {
        const Number n = readNumber(w[i]);
        if (n.written && n.finite)
            values[i] = n.value;
        else if (gluedNumber(w[i], &values[i]))
            glued = true;
        else
            return false;
    }
    return glued && !table.Far_Outside(QPointF(values[0], values[1]));
}

// ------------------------------------------------------------------ table

struct Row {
    double x = 0, y = 0, y2 = 0;
    int line = 0;
    int block = 0; // blank lines part the table into blocks
};

// One airfoil file as read: its points in contour order, the line each
// point comes from, or why it was not read.
struct AirfoilTable {
    QPolygonF points;
    QList<int> lines;
    QString refusal;
};

void append(AirfoilTable* t, double x, double y, int line)
{
    t->points.append(QPointF(x, y));
    t->lines.append(line);
}

// The two sides, each listed from the leading edge to the trailing edge,
// as one contour: the first side back from its trailing edge to the nose,
// then the second; a nose both list is taken once.
void appendSides(AirfoilTable* t, const QList<Row>& first, const QList<Row>& second)
{
    for (qsizetype k = first.size() - 1; k >= 0; --k)
        append(t, first[k].x, first[k].y, first[k].line);
    const bool sharedNose = !first.isEmpty() && !second.isEmpty() && first[0].x == second[0].x
                            && first[0].y == second[0].y;
    for (qsizetype k = sharedNose ? 1 : 0; k < second.size(); ++k)
        append(t, second[k].x, second[k].y, second[k].line);
}

// True when the rows run from the leading edge to the trailing edge: the
// first has the least x, the last the largest.
bool fromLeadingEdge(const QList<Row>& rows)
{
    if (rows.size() < 3)
        return false;
    for (const Row& r : rows)
        if (r.x < rows.first().x || r.x > rows.last().x)
            return false;
    return rows.last().x > rows.first().x;
}

// The table of two columns laid out as one contour. Besides the plain
// layout (the contour in file order) two are known: the two sides listed
// separately from the leading edge, after a line with their counts ("61.
// 61.") or as two blocks parted by a blank line; and the half contour of a
// symmetric airfoil from the nose, after a line with its count.
AirfoilTable layTwoColumns(const QList<Row>& rows, int halfCount, const TextLine* firstLine)
{
    AirfoilTable t;
    const qsizetype n = rows.size();
    if (n >= 1 && firstLine) {
        const Row& c = rows[0];
        const auto counted = [](double v) { return v >= 2 && v <= 1e7 && v == std::floor(v); };
        if (counted(c.x) && counted(c.y)) {
            const qsizetype upper = qsizetype(c.x), lower = qsizetype(c.y);
            if (upper + lower == n - 1) {
                appendSides(&t, rows.mid(1, upper), rows.mid(1 + upper));
                return t;
            }
            // Alone between blank lines it is no point but the counts.
            if (n == 1 || rows[1].block != c.block) {
                t.refusal = QObject::tr("Line %1 (\"%2\") gives the point counts of the two sides, %3 and %4, but "
                                        "%5 points follow.")
                                .arg(c.line)
                                .arg(shownLine(firstLine->raw))
                                .arg(upper)
                                .arg(lower)
                                .arg(n - 1);
                return t;
            }
        }
    }
    QList<QList<Row>> blocks;
    for (const Row& r : rows) {
        if (blocks.isEmpty() || blocks.last().last().block != r.block)
            blocks.append(QList<Row>());
        blocks.last().append(r);
    }
    if (blocks.size() == 2 && fromLeadingEdge(blocks[0]) && fromLeadingEdge(blocks[1])) {
        const double chord = std::max(blocks[0].last().x - blocks[0].first().x, blocks[1].last().x - blocks[1].first().x);
        const Row& a = blocks[0].first();
        const Row& b = blocks[1].first();
        if (std::hypot(a.x - b.x, a.y - b.y) <= 0.01 * chord) {
            appendSides(&t, blocks[0], blocks[1]);
            return t;
        }
    }
    if (halfCount == n && fromLeadingEdge(rows)) {
        for (qsizetype k = n - 1; k >= 0; --k)
            append(&t, rows[k].x, rows[k].y, rows[k].line);
        for (qsizetype k = 1; k < n; ++k)
            append(&t, rows[k].x, -rows[k].y, rows[k].line);
        return t;
    }
    for (const Row& r : rows)
        append(&t, r.x, r.y, r.line);
    return t;
}

// Three columns "x y1 y2", one station a line: the y2 side backwards, then
// the y1 side.
AirfoilTable layThreeColumns(const QList<Row>& rows)
{
    AirfoilTable t;
    for (qsizetype k = rows.size() - 1; k >= 0; --k)
        append(&t, rows[k].x, rows[k].y2, rows[k].line);
    for (const Row& r : rows)
        append(&t, r.x, r.y, r.line);
    return t;
}

AirfoilTable refused(const QString& why)
{
    AirfoilTable t;
    t.refusal = why;
    return t;
}

QString sizeRefusal(qint64 size)
{
    return QObject::tr("The file holds %1 MB; an airfoil file holds some kilobytes, and none of more than %2 MB is "
                       "read.")
        .arg(double(size) / (1 << 20), 0, 'f', 1)
        .arg(kLargestAirfoilFile >> 20);
}

// The bytes of a file, or why it cannot be read.
QByteArray fileBytes(const QString& path, QString* why)
{
    if (path.isEmpty()) {
        *why = QObject::tr("No file was named.");
        return {};
    }
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        *why = QObject::tr("The file cannot be opened.");
        return {};
    }
    if (file.size() > kLargestAirfoilFile) {
        *why = sizeRefusal(file.size());
        return {};
    }
    const QByteArray bytes = file.read(kLargestAirfoilFile + 1);
    if (bytes.size() > kLargestAirfoilFile) // grown since
        *why = sizeRefusal(bytes.size());
    return bytes;
}

// The whole reading: the heading, which names the airfoil and may give
// counts, then the table, every line of which is a point, laid out as one
// contour.
AirfoilTable readTable(const QString& path)
{
    QString why;
    const QByteArray bytes = fileBytes(path, &why);
    if (!why.isEmpty())
        return refused(why);
    const QList<TextLine> lines = splitLines(bytes);
    const qsizetype count = lines.size();

    qsizetype first = 0;
    while (first < count && !pointShaped(lines[first]))
        ++first;
    if (first == count)
        return refused(QObject::tr("The file holds no airfoil coordinates in a known layout."));

    // A first line of whole numbers far from the points below it is the
    // name ("4415 15", "2412 160"), not a point.
    qsizetype nameLine = -1;
    qsizetype firstWritten = 0;
    while (firstWritten < count && lines[firstWritten].blank)
        ++firstWritten;
    if (first == firstWritten && allWhole(lines[first])) {
        const QPolygonF below = finitePoints(lines, first + 1);
        if (below.size() >= 3 && MiddleBox::Of(below).Far_Outside(pointOf(lines[first]))) {
            nameLine = first;
            ++first;
            while (first < count && !pointShaped(lines[first]))
                ++first;
            if (first == count)
                return refused(QObject::tr("The file holds no airfoil coordinates in a known layout."));
        }
    }
    const int columns = int(lines[first].words.size());

    const MiddleBox tableBox = MiddleBox::Of(finitePoints(lines, first));
    int halfCount = 0;
    bool firstHeading = true;
    for (qsizetype i = 0; i < first; ++i) {
        const TextLine& line = lines[i];
        if (line.blank)
            continue;
        if (i != nameLine && isDamagedHeading(line, firstHeading, columns, tableBox)) {
            QString problem = lineProblem(line.words, line.more, columns);
            if (problem.isEmpty())
                problem = tableShape(columns);
            return refused(QObject::tr("Line %1 (\"%2\") %3.").arg(line.number).arg(shownLine(line.raw), problem));
        }
        firstHeading = false;
        halfCount = i == nameLine ? 0 : countOf(line);
    }

    QList<Row> rows;
    int block = 0;
    bool afterPoint = false;
    for (qsizetype i = first; i < count; ++i) {
        const TextLine& line = lines[i];
        if (line.blank) {
            if (afterPoint)
                ++block;
            afterPoint = false;
            continue;
        }
        const QString problem = lineProblem(line.words, line.more, columns);
        if (!problem.isEmpty())
            return refused(QObject::tr("Line %1 (\"%2\") %3.").arg(line.number).arg(shownLine(line.raw), problem));
        Row r;
        r.x = readNumber(line.words[0]).value;
        r.y = readNumber(line.words[1]).value;
        r.y2 = columns == 3 ? readNumber(line.words[2]).value : 0.0;
        r.line = line.number;
        r.block = block;
        rows.append(r);
        afterPoint = true;
    }

    AirfoilTable t = columns == 3 ? layThreeColumns(rows) : layTwoColumns(rows, halfCount, &lines[first]);
    if (!t.refusal.isEmpty())
        return t;
    if (t.points.size() < 3)
        return refused(Airfoil_Contour_Refusal(t.points, t.lines));
    return t;
}

// The lines of a file that hold numbers only, each as x, y and y2 (0 where
// a line holds fewer): what the layout readers take.
QList<Row> numberRows(const QString& path)
{
    QString why;
    const QByteArray bytes = fileBytes(path, &why);
    QList<Row> rows;
    if (!why.isEmpty())
        return rows;
    for (const TextLine& line : splitLines(bytes)) {
        if (line.blank || line.more || !std::all_of(line.words.begin(), line.words.end(), isNumber))
            continue;
        Row r;
        double* values[3] = {&r.x, &r.y, &r.y2};
        for (int i = 0; i < 3 && i < line.words.size(); ++i) {
            const Number n = readNumber(line.words[i]);
            *values[i] = n.finite ? n.value : 0.0;
        }
        r.line = line.number;
        rows.append(r);
    }
    return rows;
}

} // namespace

QString clean(const QString& line)
{
    QString out;
    out.reserve(line.size());
    for (QChar c : line) {
        if (c == u'\t')
            c = u' ';
        else if (c == u',')
            c = u'.';
        else if (isStrayCharacter(c))
            continue;
        out.append(c);
    }
    return out.trimmed();
}

bool isLatString(const QString& s)
{
    for (QChar c : s)
        if (c.isLetter())
            return true;
    return false;
}

void FindNumericSubStrings(const QString& line, QString* fields)
{
    for (int i = 0; i < 3; ++i)
        fields[i].clear();
    int slot = 0;
    bool separator = false;
    for (QChar c : line) {
        if (isNumericChar(c)) {
            if (slot < 3)
                fields[slot].append(c);
            separator = false;
        } else if (!separator) {
            ++slot;
            if (slot >= 3) // the fourth number on: nowhere to put it
                return;
            fields[slot].clear();
            separator = true;
        }
    }
}

QString Repair_NumString(const QString& s)
{
    QString r = s;
    if (r.startsWith(u'.'))
        r.replace(QStringLiteral("."), QStringLiteral("0."));
    else
        r.replace(QStringLiteral("-."), QStringLiteral("-0."));
    return r;
}

QPolygonF Read_Symetric(const QString& path)
{
    const QList<Row> rows = numberRows(path);
    const qsizetype n = rows.size();
    QPolygonF out;
    if (n < 2)
        return out;
    out.reserve(2 * n - 3);
    for (qsizetype k = n - 1; k >= 1; --k)
        out.append(QPointF(rows[k].x, rows[k].y));
    for (qsizetype k = 2; k < n; ++k)
        out.append(QPointF(rows[k].x, -rows[k].y));
    return out;
}

QPolygonF Read_Eppler(const QString& path)
{
    const QList<Row> rows = numberRows(path);
    QPolygonF out;
    out.reserve(2 * rows.size());
    for (qsizetype k = rows.size() - 1; k >= 0; --k)
        out.append(QPointF(rows[k].x, rows[k].y2));
    for (const Row& r : rows)
        out.append(QPointF(r.x, r.y));
    return out;
}

QPolygonF Read_Normal(const QString& path)
{
    QPolygonF out;
    for (const Row& r : numberRows(path))
        out.append(QPointF(r.x, r.y));
    return out;
}

QPolygonF Read_All_AirfoilTypes(const QString& path, QString* why)
{
    AirfoilTable t = readTable(path);
    if (why)
        *why = t.refusal;
    return t.refusal.isEmpty() ? t.points : QPolygonF();
}

QPolygonF Read_Airfoil_File(const QString& path, QString* why)
{
    AirfoilTable t = readTable(path);
    if (t.refusal.isEmpty())
        t.refusal = Airfoil_Contour_Refusal(t.points, t.lines);
    if (why)
        *why = t.refusal;
    return t.refusal.isEmpty() ? t.points : QPolygonF();
}
