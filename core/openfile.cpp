#include "core/openfile.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QVersionNumber>

#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <type_traits>

#include <sys/stat.h>
#include <unistd.h>

#include "core/calcul3d.h"
#include "core/designedit.h"
#include "core/designinputs.h"
#include "core/designvalues.h"
#include "core/filesave.h"
#include "core/notify.h"
#include "core/outputfolder.h"
#include "core/userinteraction.h"
#include "core/parastruct.h"
#include "core/pilotplace.h"
#include "core/projectsteps.h"

namespace {
using namespace projectfile;

constexpr QDataStream::Version kProjectStreamVersion = QDataStream::Qt_4_8; // 12
const QString kVersionTag = QStringLiteral("7.0.0.0");
constexpr int kLastStep = 40;
// The longest version tag taken for the start of a project file, in
// characters.
constexpr int kLongestTag = 64;

// How a version tag stands to the version this program reads and writes.
// The tag is compared as a version: "17.0.0.0" is not "7.0.0.0" with a
// digit before it but a later version, and a tag that is no version number
// at all names no version.
enum class TagAge { NotAVersion, Older, Supported, Newer };

TagAge tagAge(const QString& tag)
{
    static const QRegularExpression version(QStringLiteral("^\\d+(\\.\\d+)*$"));
    const QString t = tag.trimmed();
    if (!version.match(t).hasMatch())
        return TagAge::NotAVersion;
    // Digits beyond what a segment holds make no version either.
    qsizetype end = 0;
    const QVersionNumber v = QVersionNumber::fromString(t, &end).normalized();
    if (end != t.size())
        return TagAge::NotAVersion;
    const int c = QVersionNumber::compare(v, QVersionNumber::fromString(kVersionTag).normalized());
    return c < 0 ? TagAge::Older : c > 0 ? TagAge::Newer : TagAge::Supported;
}

// ---------------------------------------------------------------------------

class StreamWriter
{
public:
    // With `projectName`, the file holds that name in place of the record's.
    explicit StreamWriter(QDataStream& s, const QString* projectName = nullptr) : s(s), projectName(projectName) {}

    template <class T>
    void v(const T& value) { s << value; }
    template <class T>
    void v(const T& value, const Field&) { s << value; }
    void v(const QString& value, const Field& field)
    {
        s << (projectName && std::strcmp(field.path, kProjectNameField) == 0 ? *projectName : value);
    }
    void polygon(const QPolygonF& p, const Field&)
    {
        s << quint32(p.size());
        for (const QPointF& q : p)
            s << q;
    }
    bool versionAccepted(const QString&) { return true; }
    bool stepDone(int) { return s.status() == QDataStream::Ok; }

private:
    QDataStream& s;
    const QString* projectName;
};

// The value types of the field list: those made of floating-point numbers,
// which the reader checks, and the others. A new type must join one list.
template <class T>
constexpr bool kFloating = std::is_same_v<T, double> || std::is_same_v<T, QPointF> || std::is_same_v<T, QVector3D>;
template <class T>
constexpr bool kExact = std::is_same_v<T, int> || std::is_same_v<T, bool> || std::is_same_v<T, QString>
                     || std::is_same_v<T, QPoint>;

bool finite(int) { return true; }
bool finite(double x) { return std::isfinite(x); }
bool finite(const QPointF& p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }
bool finite(const QVector3D& p) { return std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z()); }

bool within(double x, Range r) { return r.holds(x); }
bool within(const QPointF& p, Range r) { return r.holds(p.x()) && r.holds(p.y()); }
bool within(const QVector3D& p, Range r) { return r.holds(p.x()) && r.holds(p.y()) && r.holds(p.z()); }

// A refused value is quoted with every digit it needs to be told from the
// bound it broke (10000.000000000002 is not 10000).
QString shown(int x) { return QString::number(x); }
QString shown(double x) { return Shortest_Number(x); }
QString shown(const QPointF& p)
{
    return QStringLiteral("(%1, %2)").arg(Shortest_Number(p.x()), Shortest_Number(p.y()));
}
QString shown(const QVector3D& p)
{
    return QStringLiteral("(%1, %2, %3)").arg(Shortest_Number(p.x()), Shortest_Number(p.y()), Shortest_Number(p.z()));
}

QString outsideRange(const QString& field, const QString& value, Range range, int part)
{
    return QStringLiteral("the field %1 holds %2, outside the plausible range %3 .. %4 (in part %5 of 40)")
        .arg(field, value, Shortest_Number(range.lo), Shortest_Number(range.hi))
        .arg(part);
}

// Open's reading brings a user's number that earlier versions wrote outside
// today's range into it; Save's check of the bytes it is about to write
// holds every number to its range.
enum class EarlierValues { BringIntoRange, Refuse };

int intoRange(int x, Range r) { return std::clamp(x, int(std::ceil(r.lo)), int(std::floor(r.hi))); }
double intoRange(double x, Range r) { return std::clamp(x, r.lo, r.hi); }

// Whether the first bytes of a file that ended inside its version tag are
// the start of a project file: the length of a short tag (its characters
// take two bytes each), then digits and points. Anything else, a text file
// or other bytes, is no project cut short.
bool startsAsProject(const QByteArray& head)
{
    if (head.size() < 4)
        return std::all_of(head.begin(), head.end(), [](char c) { return c == 0; });
    const quint32 length = qFromBigEndian<quint32>(head.constData());
    if (length == 0 || length % 2 != 0 || length > 2 * kLongestTag)
        return false;
    for (qsizetype k = 4; k + 1 < head.size() && k < 4 + qsizetype(length); k += 2) {
        const QChar c(qFromBigEndian<quint16>(head.constData() + k));
        if (!c.isDigit() && c != QLatin1Char('.'))
            return false;
    }
    return true;
}

bool printable(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
}

class StreamReader
{
public:
    StreamReader(QDataStream& s, EarlierValues earlier) : s(s), earlier(earlier)
    {
        // Kept to tell a file cut short in its version tag from one that
        // is no project at all.
        if (s.device())
            head = s.device()->peek(4 + 2 * kLongestTag);
    }

    template <class T>
    void v(T& value)
    {
        static_assert(kExact<T>, "a floating-point field names itself, so that a refusal can say which");
        s >> value;
    }

    // A number that is not finite, or far outside what any wing has, would
    // run through every computation, view and output file of the design:
    // the whole file is refused, naming the first such field. A number the
    // user gives that earlier versions wrote outside today's range is
    // brought into it and noted. A text that cannot be read is named too.
    template <class T>
    void v(T& value, const Field& field)
    {
        static_assert(kFloating<T> || std::is_same_v<T, int> || std::is_same_v<T, QString>,
                      "only numbers and texts are checked");
        s >> value;
        if constexpr (std::is_same_v<T, QString>) {
            if (s.status() == QDataStream::ReadCorruptData && unreadableText.isEmpty())
                unreadableText = field.text();
        } else {
            if (s.status() != QDataStream::Ok)
                return;
            if (!finite(value)) {
                refuseNumber(field.text(), shown(value));
            } else if (!within(value, field.range)) {
                // The user's numbers are single numbers.
                if constexpr (std::is_arithmetic_v<T>) {
                    if (earlier == EarlierValues::BringIntoRange && field.input && within(value, field.earlier)) {
                        bringIntoRange(value, field);
                        return;
                    }
                }
                refuseRange(field.text(), shown(value), field.range);
            }
        }
    }

    // Counts are checked before anything is allocated for the points.
    void polygon(QPolygonF& p, const Field& field)
    {
        p.clear();
        quint32 n = 0;
        s >> n;
        if (s.status() != QDataStream::Ok)
            return;
        if (n > quint32(kAirfoilPoints)) {
            fail(QStringLiteral("the field %1 holds a polygon of %2 points, where at most %3 fit (in part %4 of 40)")
                     .arg(field.text())
                     .arg(n)
                     .arg(kAirfoilPoints)
                     .arg(lastStep + 1));
            return;
        }
        p.reserve(int(n));
        for (quint32 k = 0; k < n && s.status() == QDataStream::Ok; ++k) {
            QPointF q;
            s >> q;
            if (s.status() == QDataStream::Ok && !finite(q)) {
                refuseNumber(QStringLiteral("%1 (point %2)").arg(field.text()).arg(k), shown(q));
                return;
            }
            if (s.status() == QDataStream::Ok && !within(q, field.range)) {
                refuseRange(QStringLiteral("%1 (point %2)").arg(field.text()).arg(k), shown(q), field.range);
                return;
            }
            p.append(q);
        }
    }

    bool versionAccepted(const QString& tag)
    {
        versionTag = tag;
        // A project file begins with its version tag: a file that does not,
        // a text among them, is no project, while one that ends inside the
        // tag was cut short.
        const bool readable = s.status() == QDataStream::Ok && !tag.isEmpty() && printable(tag);
        if (!readable) {
            if (s.status() == QDataStream::ReadPastEnd && startsAsProject(head)) {
                fail(head.isEmpty() ? QStringLiteral("the file is empty")
                                    : QStringLiteral("the file is cut short (in its version tag)"));
            } else {
                notAProject = true;
                fail(QStringLiteral("it is not a wingloft project: a project file begins with its version tag "
                                    "(\"%1\"), and this file does not")
                         .arg(kVersionTag));
            }
            return false;
        }
        switch (tagAge(tag)) {
        case TagAge::Supported:
            return true;
        case TagAge::NotAVersion:
            fail(QStringLiteral("its version tag \"%1\" is not a version number").arg(tag.left(40)));
            return false;
        case TagAge::Older:
        case TagAge::Newer:
            break;
        }
        wrongVersion = true;
        fail(QStringLiteral("its version tag \"%1\" is not of version %2").arg(tag.left(40), kVersionTag));
        return false;
    }

    bool stepDone(int step)
    {
        if (s.status() != QDataStream::Ok) {
            if (reason.isEmpty()) {
                if (s.status() == QDataStream::ReadPastEnd)
                    fail(QStringLiteral("the file is cut short (in part %1 of 40)").arg(step));
                else if (!unreadableText.isEmpty())
                    fail(QStringLiteral("the field %1 holds a text that cannot be read (in part %2 of 40)")
                             .arg(unreadableText)
                             .arg(step));
                else
                    fail(QStringLiteral("the file holds unreadable data (in part %1 of 40)").arg(step));
            }
            return false;
        }
        lastStep = step;
        // An older file ends cleanly after step 35; the later steps keep
        // their defaults.
        if (step == kOlderFileSteps && s.atEnd())
            return false;
        // Bytes after the last step are left unread, as they always were:
        // the version tag has stayed "7.0.0.0" while steps were appended, so
        // a later writer may append more, and copies padded by a transfer
        // must still open. Nothing in the record depends on them; a save
        // writes the forty steps only, so they are counted for the user.
        if (step == kLastStep && s.device())
            unread = s.device()->bytesAvailable();
        return true;
    }

    template <class T>
    void bringIntoRange(T& value, const Field& field)
    {
        const T was = value;
        value = intoRange(value, field.range);
        changed.append({field.text(), shown(was), shown(value), field.input, double(was)});
    }

    void refuseNumber(const QString& field, const QString& value)
    {
        if (!reason.isEmpty())
            return;
        notFinite = true;
        fail(QStringLiteral("the field %1 holds %2, not a finite number (in part %3 of 40)")
                 .arg(field, value).arg(lastStep + 1));
    }

    void refuseRange(const QString& field, const QString& value, Range range)
    {
        if (!reason.isEmpty())
            return;
        outOfRange = true;
        fail(outsideRange(field, value, range, lastStep + 1));
    }

    void fail(const QString& why)
    {
        if (reason.isEmpty())
            reason = why;
        if (s.status() == QDataStream::Ok)
            s.setStatus(QDataStream::ReadCorruptData);
    }

    QDataStream& s;
    const EarlierValues earlier;
    QByteArray head; // the first bytes, before anything was read
    QString reason;
    QString versionTag;
    QString unreadableText; // the first text field that could not be read
    QList<BroughtIntoRange> changed;
    bool wrongVersion = false;
    bool notAProject = false;
    bool notFinite = false;
    bool outOfRange = false;
    int lastStep = 0;
    qint64 unread = 0; // bytes after the last step
};

// ---------------------------------------------------------------------------
// What can only be checked with the whole record: the rib bookkeeping
// against the cell count, and the lines of a line group against its nodes.
// Every other stored number is held to its range as it is read.

// A wing with more ribs on a side than the per-rib tables hold.
bool tooManyRibs(const ParaStruct& d)
{
    return Rib_Layout(d.cells).lastRib > kRibSlots;
}

QString tooManyRibsText(const ParaStruct& d)
{
    return QStringLiteral("the field cells holds %1: a wing of %1 cells has %2 ribs on a side, where at most %3 fit "
                          "(in part 2 of 40)")
        .arg(d.cells)
        .arg(Rib_Layout(d.cells).lastRib)
        .arg(kRibSlots);
}

// The cell count is held to the editors' range once the record is read (it
// is stored in part 2, the ribs it makes in part 8): a wing with more ribs
// on a side than the tables hold is told as such first.
QString cellCountRefusal(const ParaStruct& d)
{
    const DesignNumber<int>& cells = designvalue::kCells;
    if (cells.input.range.holds(cells.at(d)))
        return QString();
    return outsideRange(QString::fromLatin1(cells.input.field), QString::number(cells.at(d)), cells.input.range, 2);
}

QString shown(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }

QString checkRecord(const ParaStruct& d)
{
    {
        // Stored in part 8, and made from the cell count.
        const RibLayout r = Rib_Layout(d.cells);
        auto differs = [&](const char* field, const QString& stored, const QString& made) {
            return QStringLiteral("the field %1 holds %2, where a wing of %3 cells has %4 (in part 8 of 40)")
                .arg(QLatin1String(field), stored)
                .arg(d.cells)
                .arg(made);
        };
        if (d.sideCells != r.sideCells)
            return differs("sideCells", shown(d.sideCells), shown(r.sideCells));
        if (d.firstRib != r.firstRib)
            return differs("firstRib", shown(d.firstRib), shown(r.firstRib));
        if (d.lastRib != r.lastRib)
            return differs("lastRib", shown(d.lastRib), shown(r.lastRib));
        if (d.lastCell != r.lastCell)
            return differs("lastCell", shown(d.lastCell), shown(r.lastCell));
        if (d.centreRib != r.centreRib)
            return differs("centreRib", shown(d.centreRib), shown(r.centreRib));
        if (d.centreCell != r.centreCell)
            return differs("centreCell", shown(d.centreCell), shown(r.centreCell));
    }

    // The nodes each line of a group joins, as far as the group has lines:
    // the entries past them are not used.
    const Range node{0, kLineEntries - 1};
    auto checkPairs = [&](const BridleGroup& g, const QString& group, bool riser) -> QString {
        for (int e = 0; e < g.pairCount; ++e) {
            const QPoint& p = g.pairArray[e];
            if (node.holds(p.x()) && node.holds(p.y()))
                continue;
            const int part = riser ? 33 : e < kStoredRiserLines ? 30 : 39;
            return outsideRange(QStringLiteral("%1.pairArray[%2]").arg(group).arg(e),
                                QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y()), node, part);
        }
        return QString();
    };
    for (int g = 0; g < kLineGroupSlots; ++g) {
        const QString why = checkPairs(d.bridle.groups[g], QStringLiteral("bridle.groups[%1]").arg(g), false);
        if (!why.isEmpty())
            return why;
    }
    return checkPairs(d.bridle.riserGroup, QStringLiteral("bridle.riserGroup"), true);
}

} // namespace

// ---------------------------------------------------------------------------

QDataStream& operator<<(QDataStream& stream, const ParaStruct& design)
{
    StreamWriter writer(stream);
    projectSteps(writer, design);
    return stream;
}

namespace {
using namespace projectfile;
enum class Refusal { None, NotAProject, WrongVersion, NotFinite, OutOfRange, TooManyRibs, Other };

// What a read found besides the record: why it refused the file and what
// kind of refusal that is, the version tag, the bytes left unread and the
// values it brought into their ranges.
struct ReadOutcome {
    QString reason;
    Refusal kind = Refusal::None;
    QString tag;
    qint64 unread = 0;
    QList<BroughtIntoRange> changed;
};

// Where the two forms of the pilot's place a file holds agree: the
// distance derived from the percent is the file's legaX up to rounding (a
// nanometre, far above a double's rounding of a wing's sizes and far below
// any place a user sets).
constexpr double kPilotPlaceRounding = 1e-9;

// The most decimals of a percent a notice shows to tell a place from the
// bound it was brought onto: 1e-6 % of a centre chord is some tens of
// nanometres.
constexpr int kPilotPlaceDecimalsTold = 6;

// The pilot's place. The design stores it as the percent of the centre
// chord and derives legaX (core/pilotplace.h); earlier versions kept both,
// the percent last typed beside the distance the lines were placed for, and
// the two could disagree (the span changed after, a percent never typed).
// Where they disagree, the file meant legaX: the percent is taken from it
// over the centre chord this version's outline gives the wing, so that the
// lines hang where they hung. A percent outside the range is brought onto
// the nearest bound and told, as any other value is, and the distance
// follows it. A file this version wrote holds legaX as derived from its
// percent and opens as it was saved.
void takePilotPlace(ParaStruct& d, QList<BroughtIntoRange>& changed)
{
    const DesignInput& input = designvalue::kPilotShift.input;
    double& percent = designvalue::kPilotShift.at(d);
    // Its value in the file, also where it was brought into the range.
    const auto brought = std::find_if(changed.begin(), changed.end(),
                                      [&input](const BroughtIntoRange& c) { return c.input == &input; });
    const double inFile = brought == changed.end() ? percent : brought->inFile;
    const double chord = Outline_Centre_Chord(d);
    const bool agree = std::fabs(d.legaX - Pilot_Distance(inFile, Centre_Chord(d))) <= kPilotPlaceRounding;
    if (agree || !(chord > 0) || !std::isfinite(chord)) {
        if (brought != changed.end())
            d.legaX = Pilot_Distance(percent, Centre_Chord(d));
        return;
    }
    const double meant = Pilot_Shift_For(d.legaX, chord);
    percent = std::clamp(meant, input.range.lo, input.range.hi);
    // Named and shown as Pilot position and the polar window show it (two
    // decimals), with the place in metres the file held, which no window
    // shows: the percent in the file is another. A place just beyond the
    // bound shows the decimals that tell it from the bound; one that no
    // decimal a user reads tells apart (a micrometre's millionth of the
    // chord) moves nothing anyone sees, and is not told.
    auto twoDecimals = [](double v) { return QString::number(v, 'f', 2); };
    QString was;
    for (int decimals = 2; was.isEmpty() && decimals <= kPilotPlaceDecimalsTold; ++decimals)
        if (QString::number(meant, 'f', decimals) != QString::number(percent, 'f', decimals))
            was = QString::number(meant, 'f', decimals);
    const bool seen = !was.isEmpty();
    const QString now = twoDecimals(percent);
    const BroughtIntoRange told{
        QStringLiteral("%1 (the pilot %2 m %3 the leading edge in the file)")
            .arg(QString::fromUtf8(input.name), twoDecimals(std::fabs(d.legaX)),
                 d.legaX < 0 ? QStringLiteral("ahead of") : QStringLiteral("behind")),
        was, now, &input, meant};
    if (percent != meant)
        d.legaX = Pilot_Distance(percent, Centre_Chord(d));
    if (brought == changed.end()) {
        if (percent != meant && seen)
            changed.append(told);
    } else if (percent != meant && seen) {
        *brought = told;
    } else {
        changed.erase(brought);
    }
}

bool readChecked(QDataStream& stream, ParaStruct& design, EarlierValues earlier, ReadOutcome* outcome = nullptr)
{
    ReadOutcome scratch;
    ReadOutcome& out = outcome ? *outcome : scratch;
    StreamReader reader(stream, earlier);
    projectSteps(reader, design);
    out.tag = reader.versionTag;
    out.unread = reader.unread;
    out.changed = reader.changed;
    out.kind = reader.notAProject  ? Refusal::NotAProject
             : reader.wrongVersion ? Refusal::WrongVersion
             : reader.notFinite    ? Refusal::NotFinite
             : reader.outOfRange   ? Refusal::OutOfRange
             : stream.status() != QDataStream::Ok ? Refusal::Other
                                                   : Refusal::None;
    if (stream.status() != QDataStream::Ok) {
        out.reason = reader.reason.isEmpty() ? QStringLiteral("the file cannot be read") : reader.reason;
        return false;
    }
    Refusal refusal = Refusal::Other;
    QString why;
    if (tooManyRibs(design)) {
        why = tooManyRibsText(design);
        refusal = Refusal::TooManyRibs;
    } else if (why = cellCountRefusal(design); !why.isEmpty()) {
        refusal = Refusal::OutOfRange;
    } else {
        why = checkRecord(design);
    }
    if (!why.isEmpty()) {
        stream.setStatus(QDataStream::ReadCorruptData);
        out.reason = why;
        out.kind = refusal;
        return false;
    }
    if (earlier == EarlierValues::BringIntoRange)
        takePilotPlace(design, out.changed);
    return true;
}

bool readProject(QIODevice* device, ParaStruct* into, ReadOutcome* outcome)
{
    QDataStream stream(device);
    stream.setVersion(kProjectStreamVersion);
    // A fresh record: working and derived members start from their defaults.
    auto fresh = std::make_unique<ParaStruct>();
    if (!readChecked(stream, *fresh, EarlierValues::BringIntoRange, outcome))
        return false;
    *into = *fresh;
    return true;
}
} // namespace

QDataStream& operator>>(QDataStream& stream, ParaStruct& design)
{
    readChecked(stream, design, EarlierValues::BringIntoRange);
    return stream;
}

bool Write_Project(QIODevice* device, const ParaStruct& design)
{
    QDataStream stream(device);
    stream.setVersion(kProjectStreamVersion);
    stream << design;
    return stream.status() == QDataStream::Ok;
}

bool Read_Project(QIODevice* device, ParaStruct* into, QString* reason, QList<BroughtIntoRange>* changed)
{
    ReadOutcome outcome;
    const bool read = readProject(device, into, &outcome);
    if (reason)
        *reason = outcome.reason;
    if (changed)
        *changed = outcome.changed;
    return read;
}

namespace {

QByteArray projectFileBytes(const ParaStruct& design, const QString* projectName)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream stream(&buffer);
    stream.setVersion(kProjectStreamVersion);
    StreamWriter writer(stream, projectName);
    projectSteps(writer, design);
    return stream.status() == QDataStream::Ok ? bytes : QByteArray();
}

// The bytes of a project file, read back as Open reads them; empty, with
// the reason, where Open would refuse them.
QByteArray checkedProjectFileBytes(QByteArray bytes, QString* refusal)
{
    QString why;
    if (bytes.isEmpty()) {
        why = QStringLiteral("the design could not be put into the file format");
    } else {
        // Read back as Open reads a file: the same steps, ranges and checks;
        // a value outside its range is not written, whatever an earlier
        // version wrote.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QDataStream stream(&buffer);
        stream.setVersion(kProjectStreamVersion);
        auto scratch = std::make_unique<ParaStruct>();
        ReadOutcome outcome;
        if (readChecked(stream, *scratch, EarlierValues::Refuse, &outcome))
            return bytes;
        why = outcome.reason;
    }
    if (refusal)
        *refusal = why;
    return QByteArray();
}

} // namespace

QByteArray Project_File_Bytes(const ParaStruct& design)
{
    return projectFileBytes(design, nullptr);
}

QByteArray Checked_Project_File_Bytes(const ParaStruct& design, QString* refusal)
{
    return checkedProjectFileBytes(projectFileBytes(design, nullptr), refusal);
}

QByteArray Checked_Project_File_Bytes(const ParaStruct& design, const QString& prg, QString* refusal)
{
    const QString name = Project_Name(prg);
    return checkedProjectFileBytes(projectFileBytes(design, &name), refusal);
}

QString Brought_Into_Range_Text(const QList<BroughtIntoRange>& changed)
{
    // Fields of one kind changed alike (the rounding of every cross-port
    // hole of a new design) make one line, with the indexes they span.
    struct Line {
        QString pattern; // the field with its indexes as "[]"
        QString was, now;
        const DesignInput* input;
        QStringList fields;
    };
    static const QRegularExpression index(QStringLiteral("\\[\\d+\\]"));
    QList<Line> lines;
    for (const BroughtIntoRange& c : changed) {
        QString pattern = c.field;
        pattern.replace(index, QStringLiteral("[]"));
        auto same = std::find_if(lines.begin(), lines.end(), [&](const Line& l) {
            return l.pattern == pattern && l.was == c.was && l.now == c.now;
        });
        if (same == lines.end())
            lines.append({pattern, c.was, c.now, c.input, {c.field}});
        else
            same->fields << c.field;
    }
    QStringList out;
    for (const Line& l : std::as_const(lines)) {
        QString unit;
        if (l.input && *l.input->unit)
            unit = QLatin1Char(' ') + QString::fromUtf8(l.input->unit);
        QString where = l.fields.first();
        if (l.fields.size() == 2)
            where += QStringLiteral(" and ") + l.fields.last();
        else if (l.fields.size() > 2)
            where += QStringLiteral(" and %1 more of its kind, up to %2").arg(l.fields.size() - 1).arg(l.fields.last());
        QString line = QStringLiteral("%1: %2%4, now %3%4").arg(where, l.was, l.now, unit);
        // A field the reader names as the windows do needs no second name.
        const QString name = l.input ? QString::fromUtf8(l.input->name) : QString();
        if (l.input && where.startsWith(name + QStringLiteral(" (")))
            line += QStringLiteral(" (%1)").arg(Input_Range_Text(*l.input));
        else if (l.input)
            line += QStringLiteral(" (the %1, %2)").arg(name, Input_Range_Text(*l.input));
        out << line;
    }
    return out.join(QLatin1Char('\n'));
}

bool Version_Tag_Is_Newer(const QString& tag)
{
    return tagAge(tag) == TagAge::Newer;
}

// ---------------------------------------------------------------------------

namespace {
const QString kProjectFilter = QStringLiteral("Files (*.prg)");

// Why the project cannot be saved under that name, or nothing when it can:
// a name longer than the folder takes. The system's own refusal ("File
// name too long") would come only once the save failed, after the design
// had been put into the file format. The design lines and the coloured
// pieces go beside it under names of the same length.
QString nameTooLong(const QString& path)
{
    const QFileInfo file(path);
    const long folderTakes = ::pathconf(QFile::encodeName(file.absolutePath()).constData(), _PC_NAME_MAX);
    const qsizetype most = folderTakes > 0 ? folderTakes : NAME_MAX;
    const qsizetype bytes = QFile::encodeName(file.fileName()).size();
    if (bytes <= most)
        return QString();
    const QString more = bytes == file.fileName().size()
                             ? QString()
                             : QStringLiteral(" (%1 characters: a letter outside English takes two bytes or more)")
                                   .arg(file.fileName().size());
    return QStringLiteral("This name is too long for a project:\n%1\n\nIt has %2 bytes%3, and this folder takes "
                          "names of at most %4 bytes, its ending included.\n\nChoose a shorter name. "
                          "Nothing was written.")
        .arg(file.fileName(), QString::number(bytes), more, QString::number(most));
}

QString chooseProjectFile(const QString& caption, const QString& dir, const QString& openProject,
                          const std::function<bool(const QString& path)>& mayWrite = {})
{
    // The caller's own refusal first (it words it for its case), then the
    // files of other projects, before any question about a file replaced.
    const auto mayWriteProject = [&](const QString& path) {
        if (mayWrite && !mayWrite(path))
            return false;
        const ProjectNameRefusal refusal = Project_Name_Refusal(path, openProject);
        if (!refusal.text.isEmpty())
            User().warning(refusal.title, refusal.text);
        return refusal.text.isEmpty();
    };
    const QString path = Choose_Save_File(caption, dir, kProjectFilter, ".prg", SaveEnding::Required,
                                          mayWriteProject, [](const QString& prg) {
                                              return Project_Written_Files(prg).mid(1);
                                          });
    if (path.isEmpty())
        return path;
    if (const QString why = nameTooLong(path); !why.isEmpty()) {
        User().warning(QStringLiteral("Name too long"), why);
        return QString();
    }
    return path;
}
} // namespace

myOpenFile::myOpenFile(QObject* parent) : QObject(parent) {}

myOpenFile::~myOpenFile() = default;

bool myOpenFile::WriteParaStream(const QString& path)
{
    return WriteParaStream(path, *GetDataStruct());
}

bool myOpenFile::WriteParaStream(const QString& path, const ParaStruct& design, Report)
{
    saveError = FileSaveResult();
    saveRefusal.clear();
    if (path.isEmpty())
        return false;
    // A design that Open would refuse is not written: the file on disk stays
    // the last one that can be opened.
    const QByteArray bytes = Checked_Project_File_Bytes(design, &saveRefusal);
    if (bytes.isEmpty())
        return false;
    saveError = Save_File(path, bytes);
    return saveError.ok();
}

QString myOpenFile::lastSaveFailure() const
{
    if (!saveRefusal.isEmpty())
        return QStringLiteral("the design could not be opened again from the file: %1. Nothing was written.")
            .arg(saveRefusal);
    return saveError.reason() + QStringLiteral(". ") + saveError.advice();
}

bool myOpenFile::WriteParaStream(const QString& path, const ParaStruct& design)
{
    const bool written = WriteParaStream(path, design, Report::Silently);
    if (!written && !path.isEmpty()) {
        Notify_User(path + QStringLiteral(" warning *** :the project could not be saved: %1 The file on disk is "
                                          "unchanged.")
                               .arg(lastSaveFailure()));
    }
    return written;
}

bool myOpenFile::ReadParaStream(const QString& path, ParaStruct* into)
{
    const bool ok = ReadParaStream(path, into, Report::Silently);
    if (!ok && !message.isEmpty())
        Notify_User(message);
    return ok;
}

bool myOpenFile::ReadParaStream(const QString& path, ParaStruct* into, Report)
{
    error.clear();
    message.clear();
    versionTag.clear();
    unreadBytes = 0;
    broughtIntoRange.clear();
    if (path.isEmpty()) {
        readStatus = EmptyPath;
        return false;
    }
    if (!QFileInfo::exists(path)) {
        readStatus = FileMissing;
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        readStatus = CannotOpen;
        error = QStringLiteral("the file cannot be opened: ") + file.errorString();
        message = path + QStringLiteral(" warning *** :file is missing ");
        return false;
    }
    ReadOutcome outcome;
    const bool read = readProject(&file, into, &outcome);
    versionTag = outcome.tag;
    unreadBytes = outcome.unread;
    if (!read) {
        const QString reason = outcome.reason;
        switch (outcome.kind) {
        case Refusal::NotAProject: readStatus = NotAProject; break;
        case Refusal::WrongVersion: readStatus = WrongVersion; break;
        case Refusal::NotFinite: readStatus = NotFinite; break;
        case Refusal::OutOfRange: readStatus = OutOfRange; break;
        case Refusal::TooManyRibs: readStatus = TooManyRibs; break;
        default: readStatus = Corrupt; break;
        }
        error = reason;
        message = path + QStringLiteral(" warning *** :the file was not opened: ") + reason;
        return false;
    }
    broughtIntoRange = outcome.changed;
    readStatus = ReadOk;
    return true;
}

QString myOpenFile::DialogReadFromFile(const QString& dir)
{
    return User().openFileName(QStringLiteral("Open File in work directory"), dir, kProjectFilter);
}

QString myOpenFile::DialogWriteToFile(const QString& dir, const QString& openProject,
                                      const std::function<bool(const QString& path)>& mayWrite)
{
    return chooseProjectFile(QStringLiteral("Save File [as .. select a name]"), dir, openProject, mayWrite);
}

QString myOpenFile::DialogNewFile(const QString& dir, const QString& openProject)
{
    return chooseProjectFile(QStringLiteral("Enter New file [name.prg] and Save "), dir, openProject);
}

QString Project_Companion_Path(const QString& prg, const QString& ending)
{
    QString path = prg;
    if (path.endsWith(QLatin1String(".prg"), Qt::CaseInsensitive))
        path.chop(4);
    return path + ending;
}

QString Project_Name(const QString& prg)
{
    return QFileInfo(prg).fileName();
}

QStringList Project_Files(const GlobClass& glob)
{
    return {glob.prgPath, glob.dsgPath, glob.cnpPath};
}

QStringList Project_Written_Files(const QString& prg)
{
    return {prg, Project_Companion_Path(prg, QStringLiteral(".dsg")), Project_Companion_Path(prg, QStringLiteral(".cnp"))};
}

QList<FileContent> Project_Save_Set(const QString& prg, const QByteArray& record, const QByteArray& lines,
                                    const std::optional<QByteArray>& pieces)
{
    const QStringList files = Project_Written_Files(prg);
    QList<FileContent> set = {{files[1], lines}};
    if (pieces)
        set.append({files[2], *pieces});
    set.append({files[0], record});
    return set;
}

namespace {

// The most links followed from one name: as many as the system follows.
constexpr int kMostLinks = 40;

// A name in a folder as the disk holds it: the folder with its links
// followed, and the name (a link is an entry of its own, as is each name of
// a file that has several).
struct DiskEntry {
    QString folder;
    QString name;
    bool there = false;
    dev_t device = 0;
    ino_t inode = 0;

    QString path() const { return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name; }
    // The same entry: the same name in the same folder, or two spellings of
    // one name on a disk that ignores letter case.
    bool operator==(const DiskEntry& o) const
    {
        if (folder != o.folder)
            return false;
        if (name == o.name)
            return true;
        return there && o.there && device == o.device && inode == o.inode
            && name.compare(o.name, Qt::CaseInsensitive) == 0;
    }
};

DiskEntry entryOf(const QString& path)
{
    const QFileInfo info(path);
    DiskEntry e;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    e.folder = folder.isEmpty() ? QDir::cleanPath(info.absolutePath()) : folder;
    e.name = info.fileName();
    struct stat st {};
    if (::lstat(QFile::encodeName(e.path()).constData(), &st) == 0) {
        e.there = true;
        e.device = st.st_dev;
        e.inode = st.st_ino;
    }
    return e;
}

// The entries a read of path passes: its own, then the one each link leads
// to, up to the file read, or to where a link leads to nothing.
QList<DiskEntry> readChain(const QString& path)
{
    QList<DiskEntry> chain = {entryOf(path)};
    QString at = path;
    for (int hop = 0; hop < kMostLinks && QFileInfo(at).isSymLink(); ++hop) {
        at = QFileInfo(at).symLinkTarget();
        const DiskEntry next = entryOf(at);
        if (at.isEmpty() || chain.contains(next))
            break; // a loop of links leads to no file
        chain << next;
    }
    return chain;
}

// The entry a save of path replaces (core/filesave.h): a rename onto it, so
// another name of the same file keeps the old content.
DiskEntry writtenEntry(const QString& path)
{
    return entryOf(Saved_File_Path(path));
}

// A project as Open meets it: for its project file, design lines and
// coloured pieces, the entries a read of each passes.
struct ProjectReach {
    QString path;
    QList<QList<DiskEntry>> files;

    // Another way to the same project: Open reads the same files.
    bool opensAs(const ProjectReach& o) const
    {
        for (int j = 0; j < files.size(); ++j)
            if (!(files[j].last() == o.files[j].last()))
                return false;
        return true;
    }
    // A link to a project file with no design lines nor coloured pieces
    // beside it is a way to the project it leads to, no project of its own.
    bool wayToAnother() const { return files[0].size() > 1 && !files[1].first().there && !files[2].first().there; }
};

ProjectReach reachOf(const QString& prg)
{
    ProjectReach reach{prg, {}};
    for (const QString& file : Project_Written_Files(prg))
        reach.files << readChain(file);
    return reach;
}

QString roleOf(int index)
{
    switch (index) {
    case 0: return QStringLiteral("the project file");
    case 1: return QStringLiteral("the design lines");
    default: return QStringLiteral("the coloured pieces");
    }
}

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

QString Shared_Project_File(const QString& prg, const QStringList& openFiles)
{
    for (const QString& file : Project_Written_Files(prg)) {
        const DiskEntry written = writtenEntry(file);
        for (const QString& open : openFiles)
            if (!open.isEmpty() && readChain(open).contains(written))
                return open;
    }
    return {};
}

ProjectNameRefusal Project_Name_Refusal(const QString& prg, const QString& openProject)
{
    const QStringList written = Project_Written_Files(prg);
    QList<DiskEntry> ours;
    for (const QString& file : written)
        ours << writtenEntry(file);

    // The projects that could read one of these files: those beside the
    // name, beside every file it writes through a link, and the project
    // open now. A folder reached by two paths is looked through once.
    QStringList folders, looked;
    auto look = [&](const QString& folder) {
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        const QString key = canonical.isEmpty() ? QDir::cleanPath(folder) : canonical;
        if (!looked.contains(key)) {
            looked << key;
            folders << folder;
        }
    };
    for (int i = 0; i < written.size(); ++i) {
        look(QFileInfo(written[i]).absolutePath());
        look(ours[i].folder);
    }
    std::optional<ProjectReach> open;
    if (!openProject.isEmpty()) {
        open = reachOf(openProject);
        look(QFileInfo(openProject).absolutePath());
    }

    struct Harmed {
        ProjectReach reach;
        bool isOpen;
        QString named; // its project file as the user knows it
    };
    QList<Harmed> harmed;
    QStringList lines;
    for (const QString& folder : std::as_const(folders)) {
        const QFileInfoList found = QDir(folder).entryInfoList(
            {QStringLiteral("*.prg")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        for (const QFileInfo& project : found) {
            const ProjectReach theirs = reachOf(project.absoluteFilePath());
            // Which of the files it reads the save replaces, and whether it
            // then reads the saved project whole: the name's own project. A
            // way to another project is that project's where its project
            // file is written, its own only by what is written beside it.
            const int first = theirs.wayToAnother() ? 1 : 0;
            QList<QPair<int, int>> shared; // (ours, theirs)
            bool itself = true;
            for (int j = 0; j < theirs.files.size(); ++j) {
                for (int i = 0; i < ours.size(); ++i) {
                    if (j < first || !theirs.files[j].contains(ours[i]))
                        continue;
                    shared.append({i, j});
                    if (i != j)
                        itself = false;
                }
                if (!theirs.files[j].contains(ours[j]))
                    itself = false;
            }
            if (shared.isEmpty() || itself)
                continue;
            // Reached again by another path (a link to its folder, a second
            // link to its files): named once.
            if (std::any_of(harmed.begin(), harmed.end(), [&](const Harmed& h) { return h.reach.opensAs(theirs); }))
                continue;
            const bool isOpen = open && open->opensAs(theirs);
            harmed.append({theirs, isOpen, native(isOpen ? open->path : theirs.path)});
            const QString whose = isOpen ? QStringLiteral("the project open now")
                                         : QStringLiteral("the project ") + harmed.last().named;
            for (const auto& [i, j] : std::as_const(shared)) {
                const QFileInfo mine(written[i]);
                QString line = mine.fileName();
                if (mine.isSymLink() && !(entryOf(written[i]) == ours[i]))
                    line += QStringLiteral(" leads to ") + native(ours[i].path()) + QLatin1Char(',');
                else
                    line += QStringLiteral(" is");
                if (!(theirs.files[j].first() == ours[i]))
                    line += QStringLiteral(" the file %1 leads to,")
                                .arg(QFileInfo(Project_Written_Files(theirs.path)[j]).fileName());
                lines << line + QLatin1Char(' ') + roleOf(j) + QStringLiteral(" of ") + whose;
            }
        }
    }
    if (harmed.isEmpty())
        return {};

    const bool openAmong = std::any_of(harmed.begin(), harmed.end(), [](const Harmed& h) { return h.isOpen; });
    const qsizetype others = harmed.size() - (openAmong ? 1 : 0);
    QStringList whose;
    if (openAmong)
        whose << QStringLiteral("the project open now");
    if (others == 1)
        whose << QStringLiteral("another project");
    else if (others > 1)
        whose << QStringLiteral("other projects");
    QString whoseNamed = whose.join(QStringLiteral(" and of "));
    if (harmed.size() == 1 && openAmong)
        whoseNamed += QStringLiteral(", ") + harmed.first().named;
    const QString notItsOwn = QStringLiteral(" would open with files that are not its own.");
    const QString after = harmed.size() > 1 ? QStringLiteral("each of those projects would open with files not its own.")
                        : openAmong         ? QStringLiteral("the project open now") + notItsOwn
                                            : harmed.first().named + notItsOwn;
    ProjectNameRefusal refusal;
    refusal.title = QStringLiteral("Files of ") + whose.join(QStringLiteral(" and of "));
    refusal.text = "No project can be written as\n" + native(QFileInfo(prg).absoluteFilePath())
                 + "\n\nIts files would replace those of " + whoseNamed + ":\n" + lines.join("\n")
                 + "\n\nA project's design lines and coloured pieces are the files of its name beside it, whatever "
                   "the letters of its ending, and a link writes the file it leads to: written under this name, "
                 + after + "\n\nChoose another name. Nothing was written.";
    return refusal;
}

void WriteLogFile(const QString& text)
{
    // Written whole, as every file is: the log as it was with the text after
    // it, or the log as it was.
    const QString path = GetGlobClass()->dxfDir + QStringLiteral("/wingloft.log");
    QFile old(path);
    QByteArray log = old.open(QIODevice::ReadOnly) ? old.readAll() : QByteArray();
    if (old.exists() && !old.isOpen())
        return;
    log += " \n" + text.toUtf8();
    Save_File(path, log);
}
