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
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// ------------------------------------------------------------ line text
//
// A file is read as bytes, each line once: its words and what each word is
// as a number are found as the line is split, and every question asked of
// the line later looks them up. Lines of ASCII text, as tables are, are
// taken byte by byte; a line with any other character is decoded and taken
// character by character, by the same rules.

// Punctuation removed from every line before it is split into numbers:
// these, and the guillemets.
constexpr char kStrayAscii[] = "?!'`_@#$%^&*(){}[]|;:/><~=+";

bool isStrayCharacter(QChar c)
{
    static const QString stray = QLatin1String(kStrayAscii) + QStringLiteral("\u00AB\u00BB");
    return stray.contains(c);
}

// The same for a byte of an ASCII line.
struct StrayBytes {
    bool stray[128] = {};
    constexpr StrayBytes()
    {
        for (const char* c = kStrayAscii; *c; ++c)
            stray[int(*c)] = true;
    }
};
constexpr StrayBytes kStrayBytes;

bool isStrayByte(char c)
{
    return c >= 0 && kStrayBytes.stray[int(c)];
}

bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

// What QChar::isSpace() is for an ASCII character.
bool isAsciiSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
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

// cleanTableLine for a line of ASCII bytes, into s; its trimmed part is
// s[*from, *to).
void cleanAsciiLine(const char* raw, qsizetype size, std::string* s, size_t* from, size_t* to)
{
    s->clear();
    for (qsizetype i = 0; i < size; ++i) {
        const char c = raw[i];
        if (c == '\t')
            s->push_back(' ');
        else if (!isStrayByte(c))
            s->push_back(c);
    }
    const bool decimalPoints = s->find('.') != std::string::npos;
    const size_t n = s->size();
    for (size_t i = 0; i < n; ++i) {
        if ((*s)[i] != ',')
            continue;
        const bool separates = decimalPoints || i + 1 == n || isAsciiSpace((*s)[i + 1]);
        (*s)[i] = separates ? ' ' : '.';
    }
    size_t b = 0, e = n;
    while (b < e && isAsciiSpace((*s)[b]))
        ++b;
    while (e > b && isAsciiSpace((*s)[e - 1]))
        --e;
    *from = b;
    *to = e;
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

// A word (UTF-8) as a number. A written number is read from its characters
// as they stand, rounded correctly as every reader of decimals rounds; one
// beyond a double's range (overflowing to infinity, or so small that it
// comes to zero) and a word that is no written number go through Qt's
// reading of numbers, which tells the words that name numbers that are not
// finite.
Number readNumber(std::string_view word)
{
    Number n;
    size_t i = 0;
    const size_t end = word.size();
    if (i < end && word[i] == '-')
        ++i;
    int digits = 0;
    bool point = false;
    for (; i < end; ++i) {
        if (isAsciiDigit(word[i]))
            ++digits;
        else if (word[i] == '.' && !point)
            point = true;
        else
            break;
    }
    bool exponent = false;
    if (digits > 0 && i < end && (word[i] == 'e' || word[i] == 'E')) {
        size_t j = i + 1;
        if (j < end && word[j] == '-')
            ++j;
        const size_t first = j;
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
        const char* last = word.data() + end;
        const std::from_chars_result read = std::from_chars(word.data(), last, n.value);
        if (read.ec == std::errc() && read.ptr == last) {
            n.finite = std::isfinite(n.value);
        } else {
            n.value = Repair_NumString(QString::fromLatin1(word.data(), qsizetype(end))).toDouble(&ok);
            n.finite = ok && std::isfinite(n.value);
        }
        return n;
    }
    const double v = QString::fromUtf8(word.data(), qsizetype(end)).toDouble(&ok); // "nan", "inf", "-inf"
    n.number = ok && !std::isfinite(v);
    n.value = v;
    return n;
}

Number readNumber(const QString& word)
{
    const QByteArray utf8 = word.toUtf8();
    return readNumber(std::string_view(utf8.constData(), size_t(utf8.size())));
}

// ------------------------------------------------------------------ lines

// A word of a line: its text (in FileLines::text) and what it is as a
// number.
struct Word {
    qsizetype from = 0, size = 0;
    Number n;
};

struct TextLine {
    int number = 0;                  // in the file, from 1
    qsizetype rawFrom = 0, rawSize = 0; // its bytes in the file
    qsizetype firstWord = 0;         // in FileLines::words
    int wordCount = 0;               // kWordsLooked at most
    bool more = false;               // more words than kWordsLooked
    bool blank = true;
};

// The lines of a file: ended by a line feed, a carriage return and a line
// feed, or a carriage return alone (as old Mac files end them); the
// byte-order mark before the first goes.
class FileLines
{
public:
    explicit FileLines(const QByteArray& bytes);

    qsizetype size() const { return qsizetype(lines.size()); }
    const TextLine& operator[](qsizetype i) const { return lines[size_t(i)]; }

    // The words of a line, and each word's text.
    const Word* begin(const TextLine& line) const { return words.data() + line.firstWord; }
    const Word* end(const TextLine& line) const { return begin(line) + line.wordCount; }
    const Word& word(const TextLine& line, int k) const { return words[size_t(line.firstWord + k)]; }
    std::string_view textOf(const Word& w) const { return std::string_view(text.data() + w.from, size_t(w.size)); }
    QString stringOf(const Word& w) const { return QString::fromUtf8(text.data() + w.from, w.size); }
    // The line as the file has it, for a message.
    QString raw(const TextLine& line) const
    {
        return QString::fromUtf8(bytes.constData() + line.rawFrom, line.rawSize);
    }

private:
    void addWord(TextLine* line, const char* from, qsizetype size);

    QByteArray bytes;
    std::vector<TextLine> lines;
    std::vector<Word> words;
    std::string text; // the words one after the other, UTF-8
};

void FileLines::addWord(TextLine* line, const char* from, qsizetype size)
{
    Word w;
    w.from = qsizetype(text.size());
    w.size = size;
    text.append(from, size_t(size));
    w.n = readNumber(std::string_view(from, size_t(size)));
    words.push_back(w);
    ++line->wordCount;
}

FileLines::FileLines(const QByteArray& file)
    : bytes(file)
{
    const char* data = bytes.constData();
    qsizetype start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const qsizetype size = bytes.size();
    int number = 0;
    std::string cleaned;
    while (start < size) {
        qsizetype end = start;
        bool ascii = true;
        while (end < size && data[end] != '\n' && data[end] != '\r') {
            ascii = ascii && static_cast<unsigned char>(data[end]) < 0x80;
            ++end;
        }
        TextLine line;
        line.number = ++number;
        line.rawFrom = start;
        line.rawSize = end - start;
        line.firstWord = qsizetype(words.size());
        if (ascii) {
            size_t b = 0, e = 0;
            cleanAsciiLine(data + start, end - start, &cleaned, &b, &e);
            // Blank: blanks and control characters alone.
            line.blank = std::all_of(cleaned.begin() + std::ptrdiff_t(b), cleaned.begin() + std::ptrdiff_t(e),
                                     [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == '\x7F'; });
            for (size_t i = b; !line.blank && i < e;) {
                if (isAsciiSpace(cleaned[i])) {
                    ++i;
                    continue;
                }
                if (line.wordCount == kWordsLooked) {
                    line.more = true;
                    break;
                }
                const size_t first = i;
                while (i < e && !isAsciiSpace(cleaned[i]))
                    ++i;
                addWord(&line, cleaned.data() + first, qsizetype(i - first));
            }
        } else {
            const QString cleanedText = cleanTableLine(QString::fromUtf8(data + start, end - start));
            line.blank = isBlank(cleanedText);
            if (!line.blank)
                for (const QString& w : splitWords(cleanedText, &line.more)) {
                    const QByteArray utf8 = w.toUtf8();
                    addWord(&line, utf8.constData(), utf8.size());
                }
        }
        lines.push_back(line);
        if (end < size && data[end] == '\r' && end + 1 < size && data[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
}

// True when a word starts as a number is written (a sign, then digits or a
// point before a digit), or is a number that is not finite.
bool beginsAsNumber(const FileLines& file, const Word& word)
{
    const std::string_view w = file.textOf(word);
    size_t i = 0;
    if (i < w.size() && w[i] == '-')
        ++i;
    if (i < w.size() && w[i] == '.')
        ++i;
    if (i < w.size() && isAsciiDigit(w[i]))
        return true;
    return word.n.number;
}

// A word that is a number with letters glued to its front or its end
// ("x1.000000", "12abc"), at most mostLetters of them: the number, or
// nothing.
bool gluedNumber(const QString& word, double* value, qsizetype mostLetters = std::numeric_limits<qsizetype>::max())
{
    qsizetype from = 0, to = word.size();
    while (from < to && word[from].isLetter())
        ++from;
    while (to > from && word[to - 1].isLetter())
        --to;
    if ((from == 0 && to == word.size()) || from == to || from + word.size() - to > mostLetters)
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

// Why a line (its words, and more words after them) is not a line of a
// table of `columns` numbers (a point); empty when it is one. A number is
// written as the tables write numbers, finite, and within what single
// precision holds, which the drawing and the area of an airfoil are
// computed in.
QString lineProblem(const FileLines& file, const TextLine& line, int columns)
{
    for (const Word* w = file.begin(line); w != file.end(line); ++w) {
        const Number& n = w->n;
        if (n.number && n.finite && std::fabs(n.value) <= double(std::numeric_limits<float>::max()))
            continue;
        if (!n.number)
            return tableShape(columns);
        constexpr int kLongest = 24;
        const QString written = file.stringOf(*w);
        const QString shown = written.size() > kLongest ? written.left(kLongest - 3) + QStringLiteral("...") : written;
        if (!n.finite)
            return QObject::tr("holds %1, which is not a finite number").arg(shown);
        return QObject::tr("holds %1, which is too large for a coordinate").arg(shown);
    }
    if (line.more || line.wordCount != columns)
        return tableShape(columns);
    return QString();
}

// The refusal of a file for a line that is no point of its table.
QString lineRefusal(const FileLines& file, const TextLine& line, int columns)
{
    QString problem = lineProblem(file, line, columns);
    if (problem.isEmpty())
        problem = tableShape(columns);
    return QObject::tr("Line %1 (\"%2\") %3.").arg(line.number).arg(shownLine(file.raw(line)), problem);
}

// A line that may be a point: two or three words, each a number.
bool pointShaped(const FileLines& file, const TextLine& line)
{
    return !line.blank && !line.more && (line.wordCount == 2 || line.wordCount == 3)
           && std::all_of(file.begin(line), file.end(line), [](const Word& w) { return w.n.number; });
}

QPointF pointOf(const FileLines& file, const TextLine& line)
{
    return QPointF(file.word(line, 0).n.value, file.word(line, 1).n.value);
}

// The points with finite numbers of the lines from `from` on that are
// points: of any number of columns, or of `columns`.
QPolygonF finitePoints(const FileLines& lines, qsizetype from, int columns = 0)
{
    QPolygonF points;
    for (qsizetype i = from; i < lines.size(); ++i) {
        if (!pointShaped(lines, lines[i]) || (columns > 0 && lines[i].wordCount != columns))
            continue;
        const QPointF q = pointOf(lines, lines[i]);
        if (std::isfinite(q.x()) && std::isfinite(q.y()))
            points.append(q);
    }
    return points;
}

bool allWhole(const FileLines& file, const TextLine& line)
{
    return std::all_of(file.begin(line), file.end(line), [](const Word& w) { return w.n.whole; });
}

// The count of a heading line that is one whole number of at least 2
// ("21." or "21"); 0 for any other line.
int countOf(const FileLines& file, const TextLine& line)
{
    if (line.more || line.wordCount != 1)
        return 0;
    const Number& n = file.word(line, 0).n;
    if (!n.written || !n.finite || n.value < 2 || n.value > 1e7 || n.value != std::floor(n.value))
        return 0;
    return int(n.value);
}

// True for a line that is as many numbers as the table's lines, letters
// glued to some of them (mostLetters at most to a word), that make a point
// among the table's ("x1.000000 0.001260").
bool gluedPoint(const FileLines& file, const TextLine& line, int columns, const MiddleBox& table,
                qsizetype mostLetters = std::numeric_limits<qsizetype>::max())
{
    if (line.more || line.wordCount != columns)
        return false;
    const Word* w = file.begin(line);
    double values[3] = {0, 0, 0};
    bool glued = false;
    for (int i = 0; i < columns; ++i) {
        const Number& n = w[i].n;
        if (n.written && n.finite)
            values[i] = n.value;
        else if (gluedNumber(file.stringOf(w[i]), &values[i], mostLetters))
            glued = true;
        else
            return false;
    }
    return glued && !table.Far_Outside(QPointF(values[0], values[1]));
}

// True for a line that is one letter set before as many numbers as the
// table's lines, not all whole, that make a point among the table's
// ("l  1.000000  0.001260": the digit 1 typed as a letter, a blank after
// it).
bool letterBeforePoint(const FileLines& file, const TextLine& line, int columns, const MiddleBox& table)
{
    const Word* w = file.begin(line);
    const int count = line.wordCount;
    return !line.more && count == columns + 1 && file.textOf(w[0]).size() == 1
           && std::isalpha(static_cast<unsigned char>(file.textOf(w[0])[0]))
           && std::all_of(w + 1, w + count, [](const Word& word) { return word.n.written && word.n.finite; })
           && !std::all_of(w + 1, w + count, [](const Word& word) { return word.n.whole; })
           && !table.Far_Outside(QPointF(w[1].n.value, w[2].n.value));
}

// True for the line before the first point of a file in the layout of the
// MSES programs: the box of their flow domain, "xmin xmax ymin ymax"
// ("-2.0 3.0 -2.5 3.5"), around the points.
bool isDomainBox(const FileLines& file, const TextLine& line, const MiddleBox& table)
{
    if (line.more || line.wordCount != 4)
        return false;
    double v[4];
    for (int k = 0; k < 4; ++k) {
        const Number& n = file.word(line, k).n;
        if (!n.written || !n.finite)
            return false;
        v[k] = n.value;
    }
    return v[0] < table.xlo && table.xhi < v[1] && v[2] < table.ylo && table.yhi < v[3];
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
//   them (gluedPoint): a name such as "E61 5.8" makes a point far from the
//   points;
// - as the line before the first point, it is one letter set before a
//   point (letterBeforePoint); a name such as "E 387 9.1" makes one far
//   from the points.
bool isDamagedHeading(const FileLines& file, const TextLine& line, bool firstLine, bool besideTable, int columns,
                      const MiddleBox& table)
{
    const Word* w = file.begin(line);
    const int count = line.wordCount;
    const auto begins = [&file](const Word& word) { return beginsAsNumber(file, word); };
    if (count >= 2 && std::all_of(w, w + count, begins))
        return true;
    if (count >= 3 && w[0].n.number && w[1].n.number)
        return true;
    if (!firstLine && count == 1 && !line.more && begins(w[0]) && !w[0].n.number
        && file.textOf(w[0]).find('.') != std::string_view::npos)
        return true;
    return (besideTable && letterBeforePoint(file, line, columns, table)) || gluedPoint(file, line, columns, table);
}

// True for a line of text (no control characters, nothing undecodable).
bool isText(const QString& raw)
{
    for (QChar c : raw)
        if (c == QChar::ReplacementCharacter || (!c.isPrint() && c != u'\t'))
            return false;
    return true;
}

// True for a line that is a point of the table written with a character
// gone wrong: as many numbers as the table's lines, one letter glued to
// some of them ("x1.000000 0.001260", "1.000000E00 0.000000E"), or one
// letter set before them (letterBeforePoint), that make a point among the
// table's. Notes hold words and figures of every kind ("Momentenbeiwert(cm0):
// -0.091", "25/09/2007", "(15%)", "400,000 and more.", an edit
// "0.12048 -0.03012->030119"), but not such a line.
bool isPointWrittenWrong(const FileLines& file, const TextLine& line, int columns, const MiddleBox& table)
{
    return gluedPoint(file, line, columns, table, 1) || letterBeforePoint(file, line, columns, table);
}

// True for a line that is one number written with a point or an exponent
// within the chord the table spans: right after the table, its last line
// cut short ("0.99").
bool isNumberWithin(const FileLines& file, const TextLine& line, double xlo, double xhi)
{
    if (line.more || line.wordCount != 1)
        return false;
    const Number& n = file.word(line, 0).n;
    return n.written && n.finite && !n.whole && n.value >= xlo && n.value <= xhi;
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
    // Of two sides listed from the leading edge whose first points, the
    // nose both give, lie apart: the table as listed (every point it holds,
    // in file order), the contour being the first side's nose on into the
    // second side.
    QPolygonF listed;
    // Where that contour goes without the second side's first point, which
    // the table as written holds there: its place in points, it and its line.
    int secondNoseAt = -1;
    QPointF secondNose;
    int secondNoseLine = 0;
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

// The least and the largest x of the rows (of one row at least).
std::pair<double, double> xRange(const QList<Row>& rows)
{
    const auto [lo, hi] =
        std::minmax_element(rows.cbegin(), rows.cend(), [](const Row& a, const Row& b) { return a.x < b.x; });
    return {lo->x, hi->x};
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

// True when x rises along at least three of every four steps of the rows:
// a side listed from the leading edge, some of its lines written wrong
// (x and y exchanged, an x mistyped), which may then end or begin where
// no edge is. A contour's side listed back from the trailing edge falls.
bool mostlyRising(const QList<Row>& rows)
{
    if (rows.size() < 3)
        return false;
    qsizetype rising = 0;
    for (qsizetype k = 1; k < rows.size(); ++k)
        rising += rows[k].x > rows[k - 1].x ? 1 : 0;
    return 4 * rising >= 3 * (rows.size() - 1);
}

// The table of two columns laid out as one contour. Besides the plain
// layout (the contour in file order) two are known: the two sides listed
// separately from the leading edge, after a line with their counts ("61.
// 61.") or as two blocks parted by a blank line; and the half contour of a
// symmetric airfoil from the nose, after a line with its count.
// firstLine: the table's first line, which may give the counts.
AirfoilTable layTwoColumns(const QList<Row>& rows, int halfCount, const FileLines& file, const TextLine& firstLine)
{
    AirfoilTable t;
    const qsizetype n = rows.size();
    if (n >= 1) {
        const Row& c = rows[0];
        const auto counted = [](double v) { return v >= 2 && v <= 1e7 && v == std::floor(v); };
        if (counted(c.x) && counted(c.y)) {
            const qsizetype upper = qsizetype(c.x), lower = qsizetype(c.y);
            if (upper + lower == n - 1) {
                // The sides as the counts part them, each from the leading
                // edge. Where the table parts its sides into two blocks,
                // they tell what the sides hold, however their lines are
                // written (lines written wrong are the contour check's to
                // name); without blocks, where the sides do not run from the
                // leading edge, the points up to where x falls back tell
                // what the counts should have been.
                const QList<Row> first = rows.mid(1, upper), second = rows.mid(1 + upper);
                qsizetype held = 0, parts = 1;
                for (qsizetype k = 2; k < n; ++k)
                    if (rows[k].block != rows[k - 1].block) {
                        ++parts;
                        held = k - 1;
                    }
                if (parts != 2) {
                    held = 0;
                    if (!fromLeadingEdge(first) || !fromLeadingEdge(second))
                        for (qsizetype k = 2; k < n && held == 0; ++k)
                            if (rows[k].x < rows[k - 1].x)
                                held = k - 1;
                }
                if (held == 0 || held == upper) {
                    appendSides(&t, first, second);
                    return t;
                }
                t.refusal = QObject::tr("Line %1 (\"%2\") gives the point counts of the two sides, %3 and %4, but "
                                        "the sides below it hold %5 and %6 points.")
                                .arg(c.line)
                                .arg(shownLine(file.raw(firstLine)))
                                .arg(upper)
                                .arg(lower)
                                .arg(held)
                                .arg(n - 1 - held);
                return t;
            }
            // Alone between blank lines it is no point but the counts.
            if (n == 1 || rows[1].block != c.block) {
                t.refusal = QObject::tr("Line %1 (\"%2\") gives the point counts of the two sides, %3 and %4, but "
                                        "%5 points follow.")
                                .arg(c.line)
                                .arg(shownLine(file.raw(firstLine)))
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
    // Two blocks are the two sides from the leading edge where both run so
    // and begin at one nose. A block with lines written wrong may no longer
    // run from its least x to its largest, nor begin at the other's nose:
    // the layout stands where the other of the two holds (where they begin
    // at one nose, one of them runs so, or x rises along most of both), and
    // the contour check names the lines.
    if (blocks.size() == 2) {
        const bool edgeToEdge = fromLeadingEdge(blocks[0]) && fromLeadingEdge(blocks[1]);
        const auto [xlo, xhi] = xRange(rows);
        const Row& a = blocks[0].first();
        const Row& b = blocks[1].first();
        const bool oneNose = std::hypot(a.x - b.x, a.y - b.y) <= 0.01 * (xhi - xlo);
        const bool sides = fromLeadingEdge(blocks[0]) || fromLeadingEdge(blocks[1])
                           || (mostlyRising(blocks[0]) && mostlyRising(blocks[1]));
        if (edgeToEdge || (oneNose && sides)) {
            appendSides(&t, blocks[0], oneNose ? blocks[1] : blocks[1].mid(1));
            if (!oneNose) {
                for (const Row& r : rows)
                    t.listed.append(QPointF(r.x, r.y));
                t.secondNoseAt = int(blocks[0].size());
                t.secondNose = QPointF(b.x, b.y);
                t.secondNoseLine = b.line;
            }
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

// Three columns "x y1 y2", one station a line, from the nose to the
// trailing edge or the other way: the y2 side from the trailing edge to
// the nose, then the y1 side back, whichever way x runs.
AirfoilTable layThreeColumns(QList<Row> rows)
{
    if (rows.size() > 1 && rows.first().x > rows.last().x)
        std::reverse(rows.begin(), rows.end());
    AirfoilTable t;
    for (qsizetype k = rows.size() - 1; k >= 0; --k)
        append(&t, rows[k].x, rows[k].y2, rows[k].line);
    for (const Row& r : rows)
        append(&t, r.x, r.y, r.line);
    return t;
}

// How far x of a table of stations may run back, in parts of the chord:
// none of it does, beyond rounding.
constexpr double kTurnBackStations = 0.05;

// How far apart the two sides of a three-column table may end, in parts of
// the chord: at the nose they meet, and a trailing edge, blunt as it may
// be, is thinner than the sides are apart over most of the chord.
constexpr double kSidesEndApart = 0.05;

// Why a table of three columns is cut short, or nothing: its last row, at
// the nose or at the trailing edge whichever way x runs, is where its two
// sides meet; a table cut after any other row ends them as far apart as the
// section is thick there, and its end would make a trailing edge of the
// whole thickness.
QString threeColumnsCutShort(const QList<Row>& rows)
{
    if (rows.size() < 2)
        return QString();
    const auto [xlo, xhi] = xRange(rows);
    const double chord = xhi - xlo;
    const Row& last = rows.last();
    const double apart = std::fabs(last.y - last.y2);
    if (!(chord > 0) || apart <= kSidesEndApart * chord)
        return QString();
    return QObject::tr("The points do not run from a trailing edge round a nose and back: the table of three "
                       "columns ends at line %1 with its two sides %2 % of the chord apart, at neither a nose nor a "
                       "trailing edge. Its sides are cut short.")
        .arg(last.line)
        .arg(QString::number(apart / chord * 100.0, 'f', 1));
}

// Why a table of three columns is no table of stations, or nothing: its
// x runs one way, from the nose to the trailing edge or back, one station
// a line. Where x runs to the nose and back the first two columns are the
// whole contour, and the third no second side.
QString threeColumnsNoStations(const QList<Row>& rows)
{
    if (rows.size() < 3)
        return QString();
    const auto [xlo, xhi] = xRange(rows);
    const double turn = kTurnBackStations * (xhi - xlo);
    // Follow x: the first turn by more than a good part of the chord.
    qsizetype extreme = 0;
    int direction = 0;
    for (qsizetype k = 1; k < rows.size(); ++k) {
        const double x = rows[k].x, at = rows[extreme].x;
        if (direction == 0) {
            if (std::fabs(x - rows[0].x) > turn) {
                direction = x > rows[0].x ? 1 : -1;
                extreme = k;
            }
            continue;
        }
        if (direction > 0 ? x >= at : x <= at)
            extreme = k;
        else if (std::fabs(x - at) > turn)
            return QObject::tr("The lines hold three numbers, x, y and y2, one station a line, but x runs to the %1 "
                               "at line %2 and back: its first two numbers are the whole contour, and the third "
                               "column is no second side.")
                .arg(direction > 0 ? QObject::tr("trailing edge") : QObject::tr("nose"))
                .arg(rows[extreme].line);
    }
    return QString();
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
    const qint64 size = file.size();
    if (size > kLargestAirfoilFile) {
        *why = sizeRefusal(size);
        return {};
    }
    // Room for the file as it is and a byte more, which shows whether it
    // has grown since; a file that grew is read on up to the largest read.
    // (Room for the largest at every read made and dropped megabytes of
    // memory for a file of kilobytes.)
    QByteArray bytes = file.read(size + 1);
    if (bytes.size() > size)
        bytes += file.read(kLargestAirfoilFile + 1 - bytes.size());
    if (bytes.size() > kLargestAirfoilFile) // grown since
        *why = sizeRefusal(bytes.size());
    return bytes;
}

// The whole reading of a file's bytes: the heading, which names the
// airfoil and may give counts, then the table, every line of which is a
// point, laid out as one contour, then the author's notes.
AirfoilTable readTable(const QByteArray& bytes)
{
    if (bytes.size() > kLargestAirfoilFile)
        return refused(sizeRefusal(bytes.size()));
    const FileLines lines(bytes);
    const qsizetype count = lines.size();

    qsizetype first = 0;
    while (first < count && !pointShaped(lines, lines[first]))
        ++first;
    if (first == count)
        return refused(QObject::tr("The file holds no airfoil coordinates in a known layout."));

    // A first line of whole numbers far from the points below it is the
    // name ("4415 15", "2412 160"), not a point.
    qsizetype nameLine = -1;
    qsizetype firstWritten = 0;
    while (firstWritten < count && lines[firstWritten].blank)
        ++firstWritten;
    if (first == firstWritten && allWhole(lines, lines[first])) {
        const QPolygonF below = finitePoints(lines, first + 1);
        if (below.size() >= 3 && MiddleBox::Of(below).Far_Outside(pointOf(lines, lines[first]))) {
            nameLine = first;
            ++first;
            while (first < count && !pointShaped(lines, lines[first]))
                ++first;
            if (first == count)
                return refused(QObject::tr("The file holds no airfoil coordinates in a known layout."));
        }
    }
    const int columns = lines[first].wordCount;

    const MiddleBox tableBox = MiddleBox::Of(finitePoints(lines, first, columns));
    qsizetype lastHeading = first - 1;
    while (lastHeading >= 0 && lines[lastHeading].blank)
        --lastHeading;
    int halfCount = 0;
    bool firstHeading = true;
    for (qsizetype i = 0; i < first; ++i) {
        const TextLine& line = lines[i];
        if (line.blank)
            continue;
        const bool box = i == lastHeading && isDomainBox(lines, line, tableBox);
        if (i != nameLine && !box && isDamagedHeading(lines, line, firstHeading, i == lastHeading, columns, tableBox))
            return refused(lineRefusal(lines, line, columns));
        firstHeading = false;
        halfCount = i == nameLine || box ? 0 : countOf(lines, line);
    }

    // The table runs from its first point over points and blank lines (which
    // part it into blocks); every line of it is a point.
    qsizetype end = first;
    QList<Row> rows;
    int block = 0;
    bool afterPoint = false;
    for (; end < count && (lines[end].blank || pointShaped(lines, lines[end])); ++end) {
        const TextLine& line = lines[end];
        if (line.blank) {
            if (afterPoint)
                ++block;
            afterPoint = false;
            continue;
        }
        if (!lineProblem(lines, line, columns).isEmpty())
            return refused(lineRefusal(lines, line, columns));
        Row r;
        r.x = lines.word(line, 0).n.value;
        r.y = lines.word(line, 1).n.value;
        r.y2 = columns == 3 ? lines.word(line, 2).n.value : 0.0;
        r.line = line.number;
        r.block = block;
        rows.append(r);
        afterPoint = true;
    }

    // The first line that is no point ends it: the lines from there on are
    // the author's notes, whatever words and figures they hold. A line there
    // is refused where the notes are no notes: where it is no text; where it
    // ends the table as its last point damaged, written wrong or cut short;
    // and where the table goes on after a note, at a point of its columns
    // among its points, written wrong or not (the line that ended the table
    // is then named). Numbers far from the airfoil are a note (a date, a
    // count), and so are lines of another number of columns (a polar).
    for (qsizetype i = end; i < count; ++i) {
        const TextLine& line = lines[i];
        if (line.blank)
            continue;
        const bool point = pointShaped(lines, line)
                               ? line.wordCount == columns && !tableBox.Far_Outside(pointOf(lines, line))
                               : isPointWrittenWrong(lines, line, columns, tableBox);
        if (!isText(lines.raw(line)))
            return refused(lineRefusal(lines, line, columns));
        if (i == end) {
            const auto [xlo, xhi] = xRange(rows);
            if (point || isNumberWithin(lines, line, xlo, xhi))
                return refused(lineRefusal(lines, line, columns));
        } else if (point) {
            return refused(lineRefusal(lines, lines[end], columns));
        }
    }

    if (columns == 3) {
        const QString stations = threeColumnsNoStations(rows);
        if (!stations.isEmpty())
            return refused(stations);
        const QString cut = threeColumnsCutShort(rows);
        if (!cut.isEmpty())
            return refused(cut);
    }
    AirfoilTable t = columns == 3 ? layThreeColumns(rows) : layTwoColumns(rows, halfCount, lines, lines[first]);
    if (!t.refusal.isEmpty())
        return t;
    if (t.points.size() < 3)
        return refused(Airfoil_Contour_Refusal(t.points, t.lines));
    return t;
}

// A contour closed by writing its first point again at its end: where the
// stretch to that last point runs across the chord and the one from the
// first point does not, the last stretch closes a blunt trailing edge from
// one end to the other, and the contour is the one without the repeat;
// where the first stretch runs across and the last does not, the file began
// with the closing stretch, and the contour is the one without the first
// point. (A closed trailing edge is the first and the last point of its
// contour alike, the stretches to it and from it alike; a contour that
// starts in the middle of a blunt trailing edge written as a row of points
// runs across the chord at both ends.)
void openClosedOutline(AirfoilTable* t)
{
    QPolygonF& p = t->points;
    const qsizetype n = p.size();
    if (n < 4 || p[n - 1] != p[0] || p[n - 2] == p[0] || p[1] == p[0])
        return;
    qsizetype front = 0;
    for (qsizetype i = 1; i < n; ++i)
        if (p[i].x() < p[front].x())
            front = i;
    const QPointF chord = p[0] - p[front];
    // Across: within some 15 degrees of square to the chord. A closed
    // trailing edge, the last point of a blunt one moved onto the middle of
    // its edge, is reached at a steeper angle than its sides meet at, yet
    // never so steeply.
    const auto across = [&chord](const QPointF& stretch) {
        return std::fabs(stretch.x() * chord.y() - stretch.y() * chord.x())
               > 4.0 * std::fabs(QPointF::dotProduct(stretch, chord));
    };
    const bool first = across(p[1] - p[0]), last = across(p[n - 1] - p[n - 2]);
    if (last && !first) {
        p.removeLast();
        t->lines.removeLast();
    } else if (first && !last) {
        p.removeFirst();
        t->lines.removeFirst();
    }
}

AirfoilTable readTable(const QString& path)
{
    QString why;
    const QByteArray bytes = fileBytes(path, &why);
    if (!why.isEmpty())
        return refused(why);
    return readTable(bytes);
}

// The contour check on the table. Where its two sides list the nose apart,
// either one of their first points is written wrong (the lines written
// wrong run on from the first side's nose into either side, which the
// contour through it shows) or one side is listed without the nose, from
// the station after it: where the contour through the first side's nose is
// sound, the second side's own first point is judged with it, so that a
// sound table is read with every point it holds.
ContourJudgement contourJudgement(AirfoilTable* t)
{
    const ContourJudgement j = Airfoil_Contour_Judgement(t->points, t->lines);
    if (!j.refusal.isEmpty() || t->secondNoseAt < 0)
        return j;
    t->points.insert(t->secondNoseAt, t->secondNose);
    t->lines.insert(t->secondNoseAt, t->secondNoseLine);
    t->secondNoseAt = -1;
    return Airfoil_Contour_Judgement(t->points, t->lines);
}

// The contour check on what was read, as it was written: a point beside
// the trailing edge moved off the contour makes the stretch to the closing
// point look like one across a blunt trailing edge, and is judged beside
// that edge only where it is kept.
QPolygonF checkedContour(AirfoilTable t, QString* why)
{
    if (t.refusal.isEmpty()) {
        t.refusal = contourJudgement(&t).refusal;
        if (t.refusal.isEmpty())
            openClosedOutline(&t);
    }
    if (why)
        *why = t.refusal;
    return t.refusal.isEmpty() ? t.points : QPolygonF();
}

} // namespace

QString Repair_NumString(const QString& s)
{
    QString r = s;
    if (r.startsWith(u'.'))
        r.replace(QStringLiteral("."), QStringLiteral("0."));
    else
        r.replace(QStringLiteral("-."), QStringLiteral("-0."));
    return r;
}

QPolygonF Read_All_AirfoilTypes(const QString& path, QString* why)
{
    AirfoilTable t = readTable(path);
    if (why)
        *why = t.refusal;
    // Every point the file holds, both sides' first points among them.
    if (!t.listed.isEmpty())
        t.points = t.listed;
    return t.refusal.isEmpty() ? t.points : QPolygonF();
}

QPolygonF Read_Airfoil_File(const QString& path, QString* why)
{
    return checkedContour(readTable(path), why);
}

QPolygonF Read_Airfoil_Bytes(const QByteArray& bytes, QString* why)
{
    return checkedContour(readTable(bytes), why);
}

namespace {

AirfoilRead judged(AirfoilTable t)
{
    AirfoilRead r;
    if (!t.refusal.isEmpty()) {
        r.refusal = t.refusal;
        return r;
    }
    const ContourJudgement j = contourJudgement(&t);
    openClosedOutline(&t);
    r.refusal = j.refusal;
    r.lines = t.lines;
    if (r.refusal.isEmpty()) {
        r.points = t.points;
    } else if (j.byShape) {
        r.askable = true;
        r.asWritten = t.points;
        // Read as written, the second side begins at its own first point
        // too: nothing the file holds is left out. Written so, the contour
        // is judged again for what is certainly no airfoil (two noses that
        // cross), which no question offers to read.
        if (t.secondNoseAt >= 0 && t.secondNoseAt <= r.asWritten.size()) {
            r.asWritten.insert(t.secondNoseAt, t.secondNose);
            r.lines.insert(t.secondNoseAt, t.secondNoseLine);
            const ContourJudgement written = Airfoil_Contour_Judgement(r.asWritten, r.lines);
            if (!written.refusal.isEmpty() && !written.byShape) {
                r.refusal = written.refusal;
                r.askable = false;
                r.asWritten.clear();
                r.lines.clear();
            }
        }
    } else {
        r.lines.clear();
    }
    return r;
}

} // namespace

AirfoilRead Read_Airfoil(const QString& path)
{
    return judged(readTable(path));
}

AirfoilRead Read_Airfoil_From_Bytes(const QByteArray& bytes)
{
    return judged(readTable(bytes));
}
