/*
 * Tests the project file reader and writer end to end. Records are filled or altered, encoded with
 * Write_Project, then read back through Read_Project, the QDataStream operator or myOpenFile, and
 * each result, status and message is checked. A step table (stepSizes and stepOffset) predicts the
 * byte size of each of the forty steps, so a test can aim at a field's exact place in the file.
 * Visitor structs walk projectfile::projectSteps to fill every file field, to note where each
 * floating field starts, to list fields without a finite range and to mask the record bytes the
 * file carries. Records come from a pool of four reused slots, and the messages ScriptedUser
 * collects are cleared before each test function.
 */
#include <QTest>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QIODevice>
#include <QLatin1Char>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <QStringList>
#include <QStringLiteral>
#include <QVector>
#include <QVector3D>
#include <QVector4D>

#include <QBuffer>
#include <QMap>
#include <QDataStream>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <limits>
#include <cstring>
#include <new>
#include <vector>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

#include "tests/common/projectfields.h"
#include "tests/common/scripteduser.h"
#include "core/calcul3d.h"
#include "core/filesave.h"
#include "core/openfile.h"
#include "core/pilotplace.h"
#include "core/parastruct.h"
#include "core/projectsteps.h"
#include "tests/common/recordimage.h"

// Allocation hooks of the sanitizer runtime, present only in checked builds.
extern "C" {
// Both declarations are weak, so where no runtime defines them their addresses are null;
// damagedFiles tests both before installing the hooks, and builds without them skip the heap
// bound.
int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                              void (*)(const volatile void*)) __attribute__((weak));
size_t __sanitizer_get_allocated_size(const volatile void*) __attribute__((weak));
}

namespace {

// --- heap watermark ---------------------------------------------------------
std::atomic<long long> heapNow{0};
// Highest value of heapNow since a round last set it back to its base; heapNow counts only bytes
// allocated while the hooks are installed, not the whole heap.
std::atomic<long long> heapPeak{0};
// Adds the new block to the running total, then raises the peak by compare-and-swap: on failure
// compare_exchange_weak reloads peak, and the loop stops once the total no longer exceeds it or
// the swap succeeds.
void onMalloc(const volatile void*, size_t size)
{
    const long long now = heapNow += (long long)size;
    long long peak = heapPeak.load();
    while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) {
    }
}
// The free hook is given no size, so the block's size is asked of the runtime; the total thus
// drops by the same amount onMalloc added for that block.
void onFree(const volatile void* p)
{
    heapNow -= (long long)__sanitizer_get_allocated_size(p);
}

// --- sizes of the encoded values -------------------------------------------
constexpr qint64 I = 4, D = 8, B = 1, PF = 16, P = 8, V = 24;
// A text is a 4-byte length, then two bytes per UTF-16 character, so a 7-character tag takes 4 +
// 14 = 18 bytes; a null text is the length alone, 4 bytes.
qint64 S(const QString& s) { return 4 + (s.isNull() ? 0 : 2 * s.size()); }
// A polygon is a 4-byte point count, then 16 bytes per point (two doubles); an empty one is 4
// bytes, and 1000 points add 16000.
qint64 Poly(const QPolygonF& p) { return 4 + 16 * p.size(); }
// A bridle line's stored body: two QPoint of 8 bytes, two 3-D points of 24 bytes (three values of
// eight each) and three doubles, 16 + 48 + 24 = 88 bytes.
constexpr qint64 LINE = 2 * P + 2 * V + 3 * D;
// One frame slot holds a point and a 3-D point twice: 8 + 24 + 8 + 24 = 64 bytes.
constexpr qint64 FRAME = P + V + P + V;

// Size of every step of the file for the given record, from the step table.
QVector<qint64> stepSizes(const ParaStruct& d)
{
    // Index 0 stays unused, so z[k] is the size of step k for k from 1 to 40. Only steps 1, 11,
    // 12, 15 and 36 hold texts or polygons and depend on the record; every other step has a fixed
    // size.
    QVector<qint64> z(41, 0);
    // Step 1 is the version tag and then the project name; a tag of seven characters takes the 18
    // bytes that freshRecordSizeFollowsTheStepTable compares.
    z[1] = S(d.version) + S(d.projectName);
    z[2] = 8 * D + I;
    z[3] = I + D + V + 4 * D;
    z[4] = 4 * I;
    z[5] = 7 * D;
    z[6] = I + D + I;
    z[7] = 10 * D;
    z[8] = B + 4 * I + 2 * B;
    z[9] = D + I + 6 * I + D + 2 * I + B + 2 * I;
    z[10] = 7 * D + I + 8 * I;
    // Step 11 holds three design airfoils, each a name followed by its points; the fourth design
    // airfoil is stored only in step 36.
    for (int k = 0; k < 3; ++k)
        z[11] += S(d.designAirfoilNames[k]) + Poly(d.designAirfoils[k]);
    // Step 12 repeats one block for each of the 65 stored ribs: 176 bytes of numbers, the rib's
    // airfoil polygon, the D1 row (rib, connectNext, heightPercent and eight line indexes, 41
    // bytes), eight ints and three flags, so 252 bytes plus the polygon.
    for (int i = 0; i < 65; ++i)
        z[12] += 9 * D + 3 * I + 6 * D + 9 * I + D + Poly(d.ribAirfoils[i]) + (I + B + I + 8 * I) + 8 * I + 3 * B;
    z[13] = 8 * (PF + I) + 6 * (PF + I);
    // Step 14 has 390 entries of two points and two flags, 34 bytes each, 13260 bytes in all.
    z[14] = 390 * (PF + B + PF + B);
    // Step 15 has eight tables, each an int and three flags followed by five pairs of a double and
    // a name; the names make its size depend on the record.
    for (int k = 0; k < 8; ++k) {
        z[15] += I + 3 * B;
        for (int c = 0; c < 5; ++c)
            z[15] += D + S(d.reservedTableNames[k][c]);
    }
    z[16] = 9 * (D + PF + I);
    z[17] = 4 * D + 10 * D;
    z[18] = 24 * (PF + 5 * D + PF);
    z[19] = 2 * (4 * PF + 2 * I);
    z[20] = 12 * PF + 9 * D + 8 * B;
    z[21] = 4 * (6 * I + 24 * (PF + 5 * D + PF));
    z[22] = 65 * I + 13 * I;
    z[23] = 5 * (13 * D + 12 * (B + 3 * I + 2 * D + 3 * PF));
    z[24] = 2 * I + 16 * I + 2 * I;
    z[25] = 65 * (I + B + I + 8 * I);
    z[26] = 18 * I;
    z[27] = 5 * (I + 16 * (B + 3 * I + 2 * D + 4 * PF));
    z[28] = 12 * PF + 4 * B + 3 * I + 3 * PF + D;
    z[29] = 65 * 16 * I;
    // Step 30 has six line groups, each four counts and 600 lines of 4 + 8 + 8 + 88 = 108 bytes: 6
    // × (16 + 64800) = 388896 bytes.
    z[30] = 6 * (4 * I + 600 * (I + P + P + LINE));
    z[31] = 6 * 65 * FRAME;
    z[32] = 7 * I;
    // Step 33 is one more group of four counts and 600 lines, each an int, two points and a line
    // body, 108 bytes per line.
    z[33] = 4 * I + 600 * (I + 2 * P + LINE);
    z[34] = 5 * (P + V + V);
    z[35] = 6 * (I + 600 * (B + 4 * I));
    // Steps 36 to 40 are the ones an older file may leave out (see olderFileEndsAfterStep35); step
    // 36 carries the fourth design airfoil and four ints.
    z[36] = S(d.designAirfoilNames[3]) + Poly(d.designAirfoils[3]) + 4 * I;
    z[37] = 2 * 65 * FRAME;
    z[38] = 2 * I;
    // Step 39 continues each of the six groups with 570 more lines of 125 bytes, 427500 bytes in
    // all, so with step 30 a group holds 600 + 570 = 1170 lines.
    z[39] = 6 * 570 * (I + 2 * P + LINE + B + 4 * I);
    // Step 40 closes the file with 4 + 1 + 585 = 590 bytes.
    z[40] = I + B + 585 * B;
    return z;
}

// Sums the sizes of steps 1 to step − 1, so stepOffset(d, k) is where step k starts, stepOffset(d,
// 36) is where a file that stops after step 35 ends, and stepOffset(d, 41) is the whole file's
// length.
qint64 stepOffset(const ParaStruct& d, int step)
{
    const QVector<qint64> z = stepSizes(d);
    qint64 off = 0;
    for (int k = 1; k < step; ++k)
        off += z[k];
    return off;
}

// Encodes the record into memory with Write_Project; the bytes returned are what each test writes
// to disk or compares.
QByteArray encode(const ParaStruct& d)
{
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    // QVERIFY returns from the function it sits in, and a bare return cannot leave a function that
    // returns QByteArray; the lambda takes the failure, and whatever was written so far is still
    // returned.
    [&] { QVERIFY(Write_Project(&buf, d)); }();
    return buf.data();
}

// A handle on one of a few records that are reused, because a fresh
// record costs much more under the sanitizers than a copy into one.
struct Rec {
    // Points into validRecord's pool without owning it; the record behind it is overwritten once
    // four later validRecord calls come round to the same slot.
    ParaStruct* p;
    ParaStruct* operator->() const { return p; }
    ParaStruct& operator*() const { return *p; }
    ParaStruct* get() const { return p; }
};

// A new record with the bookkeeping of its 34 cells.
Rec validRecord()
{
    // Built once, with Reset_CellsNumber run so its bookkeeping fits the default 34 cells
    // (firstRib 0, sideCells 17, lastRib 17, lastCell 16), which the reader checks against the
    // cell count.
    static const std::unique_ptr<ParaStruct> base = [] {
        auto d = std::make_unique<ParaStruct>();
        d->Reset_CellsNumber();
        return d;
    }();
    // The four slots are taken in turn, so the fifth call returns the first slot again,
    // overwritten; a test can hold at most four records at once, and
    // earlierValuesAreBroughtIntoRange uses all four.
    static std::unique_ptr<ParaStruct> pool[4];
    static int next = 0;
    std::unique_ptr<ParaStruct>& slot = pool[next++ % 4];
    // A slot's first use copy-constructs from base; later uses assign base into the record already
    // there.
    if (!slot)
        slot = std::make_unique<ParaStruct>(*base);
    else
        *slot = *base;
    return Rec{slot.get()};
}

// Gives every file member a distinct value, then brings the values the
// reader checks into their ranges.
struct Filler {
    // Counter behind every value: each v call advances it before use, so members filled one after
    // another receive different numbers.
    quint32 n;
    explicit Filler(quint32 seed) : n(seed) {}
    void v(int& x) { x = int(++n); }
    // Distinct for every n, and within every field's plausible range.
    double small() const { return (n % 4) + n * 1e-6; }
    // Doubles take small() of the advanced counter; a counter of 1001 gives 1 + 0.001001 =
    // 1.001001.
    void v(double& x) { ++n; x = small(); }
    // Bools alternate with the counter's parity.
    void v(bool& x) { x = (++n % 2) != 0; }
    // Texts are "s" followed by the counter, such as "s1002", so no two filled texts are equal.
    void v(QString& x) { x = QStringLiteral("s%1").arg(++n); }
    // The x coordinate is shifted by 0.5 and y is negated, so the two coordinates of a point never
    // hold the same number.
    void v(QPointF& x) { ++n; x = QPointF(small() + 0.5, -small()); }
    void v(QPoint& x) { ++n; x = QPoint(int(n), -int(n)); }
    void v(QVector3D& x) { ++n; x = QVector3D(float(small()), float(small()) + 0.5f, -float(small())); }
    // A checked number outside its field's range is moved inside, keeping
    // it distinct.
    double inside(double x, const projectfile::Range& r) const
    {
        // A value outside the range is placed small()/5 of the way from lo to hi. While the
        // counter stays below a million small() is under 4, so the fraction is under 0.8 and the
        // value lands inside. With range 1 .. 50 and small() = 1.001001 the value becomes 1 + 49 ×
        // 0.2002002 ≈ 10.81.
        return r.holds(x) ? x : r.lo + (r.hi - r.lo) * small() / 5;
    }
    void v(double& x, const projectfile::Field& f) { v(x); x = inside(x, f.range); }
    // A whole number the user gives, within its range.
    void v(int& x, const projectfile::Field& f)
    {
        v(x);
        const int lo = int(f.range.lo), hi = int(f.range.hi);
        // Wraps the counter into lo .. hi by remainder: range 10 .. 900 with x = 1003 gives 10 +
        // 1003 % 891 = 122. The unsigned casts keep the remainder from going negative.
        x = lo + int(quint32(x) % quint32(hi - lo + 1));
    }
    void v(QPointF& x, const projectfile::Field& f)
    {
        v(x);
        x = QPointF(inside(x.x(), f.range), inside(x.y(), f.range));
    }
    void v(QVector3D& x, const projectfile::Field& f)
    {
        v(x);
        x = QVector3D(float(inside(x.x(), f.range)), float(inside(x.y(), f.range)), float(inside(x.z(), f.range)));
    }
    // Types without a ranged overload here, such as texts, bools and whole-number points, take the
    // plain value and ignore the field's range.
    template <class T>
    void v(T& x, const projectfile::Field&) { v(x); }
    void polygon(QPolygonF& p, const projectfile::Field&)
    {
        // Every seventh advance of the counter yields 1000 points, the most a polygon may hold
        // according to the refusal messages; other polygons get 0 to 4 points, 0.001 apart.
        const int count = int(++n % 7) == 0 ? 1000 : int(n % 5);
        p.clear();
        for (int k = 0; k < count; ++k)
            p.append(QPointF((n % 4) + k * 1e-3, -k * 1e-3));
    }
    // Accepts any version tag and every step, so nothing stops the walk while filling.
    bool versionAccepted(const QString&) { return true; }
    bool stepDone(int) { return true; }
};


// Writes the record like the project writer and notes, for the first value
// of every floating-point field (indexes left out of its name), where in the
// file it starts, its full name and whether it is stored as a float.
struct FieldCensus {
    // Where one floating field first starts in the file, its full name for the reader's message,
    // and whether it was written as float.
    struct Spot {
        qint64 offset;
        QString name;
        bool isFloat;
    };
    // Stream the census writes through; its device position just before a field is written is that
    // field's offset in the file.
    QDataStream& s;
    // Keyed by path and member names with indexes left out, so the first element of an array field
    // is the one kept; QMap iterates the entries in key order.
    QMap<QString, Spot> firsts;

    void note(const projectfile::Field& f, bool isFloat, const QString& suffix = QString())
    {
        // The key joins f.path with each non-null member name, separated by dots; only the first
        // value met under a key records its offset.
        QString key = QString::fromLatin1(f.path);
        for (const char* m : f.members)
            if (m)
                key += QLatin1Char('.') + QString::fromLatin1(m);
        if (!firsts.contains(key))
            firsts.insert(key, Spot{s.device()->pos(), f.text() + suffix, isFloat});
    }
    // Values written without a Field, such as counts, are written and not noted.
    template <class T>
    void v(const T& x) { s << x; }
    void v(int x, const projectfile::Field&) { s << x; }
    void v(const QString& x, const projectfile::Field&) { s << x; }
    // Doubles and 2-D points are noted as written in double precision; 3-D points are noted as
    // float, so the patch writes the same form back.
    void v(double x, const projectfile::Field& f) { note(f, false); s << x; }
    void v(const QPointF& x, const projectfile::Field& f) { note(f, false); s << x; }
    void v(const QVector3D& x, const projectfile::Field& f) { note(f, true); s << x; }
    // The count goes first and the note follows it, so the offset noted is point 0's; an empty
    // polygon holds no number to spoil and is not noted.
    void polygon(const QPolygonF& p, const projectfile::Field& f)
    {
        s << quint32(p.size());
        if (!p.isEmpty())
            note(f, false, QStringLiteral(" (point 0)"));
        for (const QPointF& q : p)
            s << q;
    }
    bool versionAccepted(const QString&) { return true; }
    bool stepDone(int) { return true; }
};

// The floating-point fields without a finite range, outside the kept
// spare fields (those whose names start with "reserved").
struct UnboundedFields {
    // Each unbounded field's text, once, in the order projectSteps meets them.
    QStringList unbounded;
    template <class T>
    void v(const T&) {}
    template <class T>
    void v(const T&, const projectfile::Field& f) { note(f); }
    void v(const QString&, const projectfile::Field&) {} // a text has no range
    void polygon(const QPolygonF&, const projectfile::Field& f) { note(f); }
    void note(const projectfile::Field& f)
    {
        const QString name = QString::fromLatin1(f.path);
        // A range with an infinite bound counts as none; spare fields whose path starts with
        // "reserved" are left out, and duplicates are dropped.
        if (!std::isfinite(f.range.lo) || !std::isfinite(f.range.hi))
            if (!name.startsWith(QLatin1String("reserved")) && !unbounded.contains(f.text()))
                unbounded << f.text();
    }
    bool versionAccepted(const QString&) { return true; }
    bool stepDone(int) { return true; }
};

// Fills every file member through Filler, then overwrites those that must agree with one another
// or index into tables, so the record passes the reader's checks and round-trips unchanged.
void fillFileMembers(ParaStruct& d, quint32 seed)
{
    Filler f(seed);
    projectfile::projectSteps(f, d);
    // The bookkeeping is set by hand to what Reset_CellsNumber gives for 35 cells, because the
    // reader refuses bookkeeping that disagrees with the cell count (see the lastRib row of
    // storedValuesMustFitTheRecord).
    d.version = QStringLiteral("7.0.0.0");
    d.cells = 35;
    d.firstRib = 1;
    d.sideCells = 17;
    d.lastRib = 18;
    d.lastCell = 17;
    d.centreCell = true;
    d.centreRib = false;
    // The pilot's place in metres is derived from his displacement, as this
    // version writes it.
    d.legaX = Pilot_Distance(d);
    // Filler's ints are the positive counter, so the remainder puts every index field into 0 ..
    // 999, the range the reader gives them.
    auto idx = [](int v) { return v % 1000; };
    for (int i = 0; i < kRibSlots; ++i) {
        d.noseIndex[i] = idx(d.noseIndex[i]);
        d.topIndex[i] = idx(d.topIndex[i]);
        d.bottomIndex[i] = idx(d.bottomIndex[i]);
        for (int r = 0; r < kLineRows; ++r)
            d.lineIndex[r][i] = idx(d.lineIndex[r][i]);
        // Diagonal rows take ribs 0 .. 65, inside their range of -1 .. 65.
        d.diagTableD1[i].rib = d.diagTableD1[i].rib % 66;
        d.diagTableD2[i].rib = d.diagTableD2[i].rib % 66;
    }
    for (int& v : d.rowCentreIndex)
        v = idx(v);
    for (int& v : d.upControlIndex)
        v = idx(v);
    d.billowLineIndex = idx(d.billowLineIndex);
    for (int k = 0; k < 2; ++k) {
        d.rod1.index[k] = idx(d.rod1.index[k]);
        d.rod2.index[k] = idx(d.rod2.index[k]);
    }
    for (int& v : d.skinControlIndex)
        v = idx(v);
    // These fields have wider ranges (0 .. 1000, -10000 .. 10000, -100000 .. 100000); values below
    // 1000 fit every one of them.
    for (int* v : {&d.minirib.frontRibStart, &d.minirib.frontRibEnd, &d.minirib.mylarStart, &d.minirib.mylarEnd,
                   &d.cellWidthStep, &d.diagStartIndexA, &d.diagStartIndexB})
        *v = idx(*v);
    for (int* table : {d.diagRowIndexA, d.diagRowIndexB, d.trapIndexA, d.trapIndexB, d.crossPortTriIndex})
        for (int k = 0; k < 8; ++k)
            table[k] = idx(table[k]);
    // Index 8 of trapIndexA and trapIndexB, and indexes 8 to 12 of crossPortTriIndex, lie beyond
    // the eight entries the loop above covers.
    d.trapIndexA[8] = idx(d.trapIndexA[8]);
    d.trapIndexB[8] = idx(d.trapIndexB[8]);
    for (int k = 8; k < 13; ++k)
        d.crossPortTriIndex[k] = idx(d.crossPortTriIndex[k]);
    for (int r = 0; r < 8; ++r)
        for (int i = 0; i < kRibSlots; ++i) {
            d.diagIndexTableA[r][i] = idx(d.diagIndexTableA[r][i]);
            d.diagIndexTableB[r][i] = idx(d.diagIndexTableB[r][i]);
        }
    // Each diagonal row's height and its line indexes are also index-like and brought under 1000.
    for (int i = 0; i < kStructSlots; ++i)
        for (DiagonalRow* row : {&d.diagTableD1[i], &d.diagTableD2[i]}) {
            row->heightPercent = idx(row->heightPercent);
            for (int& v : row->lineIndex)
                v = idx(v);
        }
    // brakeCentreRib becomes 0 .. 64 and chordStationCount 0 .. 69, their plausible ranges.
    d.brakeCentreRib %= 65;
    d.chordStationCount %= 70;
    // Counts go to 0 .. 1170 and pair nodes to 0 .. 1169, with qAbs first because Filler's QPoint
    // has a negative y; each attachment gets a rib 0 .. 64, frame slot 0 .. 8, side 0 .. 1 and
    // node 0 .. 1169.
    auto fixGroup = [](BridleGroup& g) {
        for (int* c : {&g.idCount, &g.pointCount, &g.lineCount, &g.pairCount, &g.attachmentCount})
            *c %= 1171;
        for (QPoint& p : g.pairArray)
            p = QPoint(qAbs(p.x()) % 1170, qAbs(p.y()) % 1170);
        for (origRLS& a : g.attachArray) {
            a.rib %= 65;
            a.row %= 9;
            a.side %= 2;
            a.node %= 1170;
        }
    };
    for (BridleGroup& g : d.bridle.groups)
        fixGroup(g);
    // The riser group is treated like each of the six line groups.
    fixGroup(d.bridle.riserGroup);
}

// Sets members that the file does not carry, so that a reader that kept them
// would show.
void spoilNonFileMembers(ParaStruct& d)
{
    // Every write below sets a member, or an element, that a read from the file must not bring in;
    // everyFileMemberRoundTrips expects the record read back to hold none of these values.
    d.geometryChanged.raise();
    d.linesOutdated = true;
    d.teLineIndex[3] = 999;
    d.resLineIndex[2][2] = 3.5;
    d.dynLineIndex[1][1] = 1;
    d.meanChord = 2;
    d.ribAirfoils[65] = QPolygonF({QPointF(1, 1)});
    d.noseIndex[66] = 5;
    d.flatArea = 20;
    d.airfoilArcLen[999][65] = 1;
    d.flatGrid[8][64][999] = QVector3D(1, 2, 3);
    d.inflatedGrid[0][0][0] = QVector3D(1, 2, 3);
    d.ribCurves3D[3][3] = QVector3D(1, 1, 1);
    d.foilPairs[2].append(Par12{1, 2, 0.5});
    d.reservedRibFlags[65] = d.rearRibEnabled[65] = d.frontRibEnabled[65] = true;
    d.chordStations[5] = 5;
    d.patternOversize[64][999] = 1;
    d.clothHalfOversize[1][1] = 1;
    d.relaxFactors[65] = 1;
    d.diagTableRows[3][65] = 9;
    d.diagTableD1[65].rib = 4;
    d.diagTableD2[65].rib = 4;
    d.diagTableD2[7].ribType = 3;
    d.diagonals.append(DiagonalData());
    d.ribTailPoints[65] = QPointF(1, 1);
    d.designSplines.append(Spline());
    d.lineGroupLoads[3] = 1;
    d.diagModelTriangle.outline.append(QPointF(1, 1));
    d.diagModelTriangle.cornerStep = 0.5;
    d.diagModelTriangle.expanded = true;
    d.diagModelTriangle.offset = 3;
    d.diagModelPolys.append(QPolygonF());
    d.reservedRecords[3].value = 9;
    d.riserHashes[4].append(QVector4D(1, 1, 1, 1));
    d.designWarnings.append(QStringLiteral("w"));
    d.billowReduction[64] = 1;
    d.bridle.frame[3][8].pos = QPoint(1, 1);
    d.bridle.groups[2].lines.append(LineProp());
    d.bridle.groups[2].lineArray[5].edge = 77;
    d.bridle.riserGroup.lineArray[700].length = 9;
    d.bridle.riserGroup.attachArray[3].rib = 2;
    d.crossPorts[1].triangles[2].outline.append(QPointF(1, 1));
    d.crossPorts[4].traps[15].outline.append(QPointF(1, 1));
}

template <class T, size_t N>
bool sameBytes(const T (&a)[N], const T (&b)[N])
{
    return std::memcmp(a, b, sizeof(a)) == 0;
}

// The bytes of a record that hold file fields, found by running the
// project file's field list over it: every other byte is a member the file
// does not carry.
class FileFieldMask
{
public:
    // Starts with no byte covered and lets projectSteps visit every field of d, each visit marking
    // the bytes that value occupies inside d.
    explicit FileFieldMask(const ParaStruct& d)
        : base(reinterpret_cast<const char*>(&d)), covered(sizeof(ParaStruct), false)
    {
        projectfile::projectSteps(*this, d);
    }
    template <class T>
    void v(const T& value) { mark(&value, sizeof(T)); }
    template <class T>
    void v(const T& value, const projectfile::Field&) { mark(&value, sizeof(T)); }
    // Only the QPolygonF object itself is marked; its points live in storage the vector allocates
    // outside the record.
    void polygon(const QPolygonF& p, const projectfile::Field&) { mark(&p, sizeof(p)); }
    bool versionAccepted(const QString&) { return true; }
    bool stepDone(int) { return true; }
    bool isFileByte(size_t offset) const { return covered[offset]; }

private:
    void mark(const void* field, size_t size)
    {
        // The distance from base is the byte offset to mark: a member 24 bytes into the record
        // marks bytes 24 onwards.
        const size_t offset = size_t(static_cast<const char*>(field) - base);
        for (size_t k = 0; k < size; ++k)
            covered[offset + k] = true;
    }
    const char* base;
    // One flag per byte of ParaStruct.
    std::vector<bool> covered;
};

// A record built in zeroed memory, so that the bytes between members are
// zero in every such record and whole records can be compared byte by byte.
struct ZeroedRecord
{
    // calloc hands over zeroed memory and the record is then built in it with placement new.
    ZeroedRecord() : memory(std::calloc(1, sizeof(ParaStruct))), record(new (memory) ParaStruct) {}
    ~ZeroedRecord()
    {
        // The destructor is called by hand, then the memory goes back to free, since the record
        // was not created by a plain new.
        record->~ParaStruct();
        std::free(memory);
    }
    void* memory;
    ParaStruct* record;
};

// Every member the project file does not carry is as in b: compared byte by
// byte outside the file fields. Containers that are not file fields are
// compared as bytes too, which holds for empty ones; a reader that filled one
// shows as a difference.
void compareNonFileMembers(const ParaStruct& a, const ParaStruct& b)
{
    // The mask is built on a; since both are ParaStruct, the same offsets hold file fields in b.
    const FileFieldMask mask(a);
    const auto* pa = reinterpret_cast<const unsigned char*>(&a);
    const auto* pb = reinterpret_cast<const unsigned char*>(&b);
    // QFAIL returns from this function, so only the first differing byte is reported.
    for (size_t k = 0; k < sizeof(ParaStruct); ++k)
        if (!mask.isFileByte(k) && pa[k] != pb[k])
            QFAIL(qPrintable(QStringLiteral("a member the file does not carry differs at byte %1").arg(k)));
}

// Returns the first index where the arrays differ, the shorter length when one is a prefix of the
// other, and -1 when they are equal; "abc" against "abd" gives 2, "ab" against "abc" also gives 2.
qint64 firstDifference(const QByteArray& a, const QByteArray& b)
{
    const qint64 n = qMin(a.size(), b.size());
    for (qint64 k = 0; k < n; ++k)
        if (a[k] != b[k])
            return k;
    return a.size() == b.size() ? -1 : n;
}

} // namespace

// Each test function writes its files into one temporary folder that lives for the whole run and
// reads back through myOpenFile or Read_Project.
class TestProjectFile : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir dir;
    ScriptedUser user;
    // Refers to the texts ScriptedUser collects; the tests count and read these as the messages
    // shown.
    QStringList& messages = user.texts;

    QString path(const QString& name) const { return dir.filePath(name); }
    // Fails the test when the file cannot be opened or when fewer bytes than given are written.
    void writeBytes(const QString& name, const QByteArray& bytes)
    {
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), bytes.size());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
    }
    // Cleared before each test function, so each one counts only its own messages.
    void init() { messages.clear(); }

    void everyFileMemberRoundTrips()
    {
        // Seed 1000 gives every file member its own value, and spoiling then sets members the file
        // does not carry, which must not come back through the read.
        auto source = validRecord();
        fillFileMembers(*source, 1000);
        spoilNonFileMembers(*source);
        const QByteArray bytes = encode(*source);
        // The encoded length equals the step table's total, so the per-step sizes hold for a fully
        // filled record as well.
        QCOMPARE(qint64(bytes.size()), stepOffset(*source, 41));

        // Read into a zeroed record and compared below with another zeroed one, so their padding
        // bytes agree and only member values can differ.
        ZeroedRecord zeroedRead;
        ParaStruct* read = zeroedRead.record;
        QBuffer buf;
        buf.setData(bytes);
        buf.open(QIODevice::ReadOnly);
        QString reason;
        QVERIFY2(Read_Project(&buf, read, &reason), qPrintable(reason));
        // every file member equal: the read record encodes to the same bytes
        QCOMPARE(encode(*read), bytes);
        // Spot checks at the far ends of arrays and of the file: the fourth design airfoil in step
        // 36, the last reserved table name, and the last line of the last group.
        QCOMPARE(read->designAirfoils[3], source->designAirfoils[3]);
        QCOMPARE(read->reservedTableNames[7][4], source->reservedTableNames[7][4]);
        QCOMPARE(read->bridle.groups[5].lineArray[1169].load, source->bridle.groups[5].lineArray[1169].load);
        // every other member as a new record has it
        ZeroedRecord fresh;
        // Any byte the reader changed outside the file fields shows here as a failure naming its
        // offset.
        compareNonFileMembers(*read, *fresh.record);
    }

    void freshRecordSizeFollowsTheStepTable()
    {
        auto d = validRecord();
        const QByteArray bytes = encode(*d);
        QCOMPARE(qint64(bytes.size()), stepOffset(*d, 41));
        // The first 18 bytes are the version tag as QDataStream writes a seven-character QString,
        // the size S gives it.
        QCOMPARE(bytes.left(18), QByteArray::fromHex("0000000e0037002e0030002e0030002e0030"));
        // a design airfoil of 1000 points adds its points
        d->designAirfoils[1] = QPolygonF(1000);
        // The count is written already for the empty polygon, so 1000 points add exactly 1000 × 16
        // = 16000 bytes.
        QCOMPARE(qint64(encode(*d).size()), qint64(bytes.size()) + 16000);
    }

    void fieldOrder_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("step");
        QTest::addColumn<qint64>("offset"); // within the step
        // Offsets are counted within the step: step 8 is a flag, four ints and two flags, so
        // centreRib sits at 1 + 16 = 17 and centreCell at 18.
        QTest::newRow("centreRib before centreCell") << 0 << 8 << B + 4 * I;
        QTest::newRow("centreCell last in step 8") << 1 << 8 << B + 4 * I + B;
        // In step 12, rib 0's block has 176 bytes of numbers, 4 bytes for its empty airfoil's
        // count and the D1 row's rib, so connectNext is at 184 and heightPercent at 185.
        QTest::newRow("D1 row: connectNext after rib") << 2 << 12 << (9 * D + 3 * I + 6 * D + 9 * I + D + 4 + I);
        QTest::newRow("D1 row: heightPercent after connectNext")
            << 3 << 12 << (9 * D + 3 * I + 6 * D + 9 * I + D + 4 + I + B);
        QTest::newRow("flags 3 before flags 2") << 4 << 15 << I + B;
        // Step 23 opens its first group with 13 doubles before the triangles, so the first
        // triangle's expanded flag sits at 104 and, after a flag and three ints, cornerStep at
        // 117.
        QTest::newRow("triangle: expanded first") << 5 << 23 << 13 * D;
        QTest::newRow("triangle: cornerStep before offset") << 6 << 23 << 13 * D + B + 3 * I;
        QTest::newRow("model triangle: offsetMm before cornerCount") << 7 << 28 << 12 * PF + 4 * B + I;
        // Step 30 opens with four counts; the first line's int and two points follow, then its
        // body's two points and two 3-D points, so the diameter, the second double, sits at 16 + 4
        // + 16 + 16 + 48 + 8 = 108.
        QTest::newRow("line: diameter before load") << 8 << 30 << 4 * I + I + 2 * P + 2 * P + 2 * V + D;
        // Rows with offset 0 only require the change to show within the first 8 bytes of the named
        // step, placing the field in the steps an older file may lack.
        QTest::newRow("fourth design airfoil late") << 9 << 36 << 0LL;
        QTest::newRow("line weight 7 late") << 10 << 38 << 0LL;
        QTest::newRow("strap 8 last") << 11 << 40 << 0LL;
        QTest::newRow("lines 600 onwards late") << 12 << 39 << 0LL;
        QTest::newRow("frame slots 6, 7 late") << 13 << 37 << 0LL;
        QTest::newRow("trap shape count") << 14 << 27 << 0LL;
    }

    void fieldOrder()
    {
        QFETCH(int, which);
        QFETCH(int, step);
        QFETCH(qint64, offset);
        // a stays as validRecord gives it; b differs from it in the one field the row chooses.
        auto a = validRecord();
        auto b = validRecord();
        switch (which) {
        case 0: b->centreRib = !b->centreRib; break;
        case 1: b->centreCell = !b->centreCell; break;
        case 2: b->diagTableD1[0].connectNext = true; break;
        case 3: b->diagTableD1[0].heightPercent = 100; break;
        case 4: b->reservedFlags3[0] = true; break;
        case 5: b->crossPorts[0].triangles[0].expanded = true; break;
        case 6: b->crossPorts[0].triangles[0].cornerStep = 0.5; break;
        case 7: b->diagModelTriangle.offsetMm = 3; break;
        case 8: b->bridle.groups[0].lineArray[0].diameter = 0.0125; break;
        case 9: b->designAirfoilNames[3] = QStringLiteral("tip"); break;
        case 10: b->lineWeights[7] = 1; break;
        case 11: b->strapWidth[8] = 1; break;
        case 12: b->bridle.groups[0].idArray[600] = 1; break;
        case 13: b->bridle.frame[0][6].pos = QPoint(0, 1); break;
        case 14: b->crossPorts[0].shapeCount = 1; break;
        }
        const qint64 expected = stepOffset(*a, step) + offset;
        const qint64 diff = firstDifference(encode(*a), encode(*b));
        // A changed value can leave the first bytes of its encoding equal, since two doubles may
        // share sign and exponent bytes; the 8-byte window, a double's width, accepts a first
        // difference anywhere inside that value.
        QVERIFY2(diff >= expected && diff < expected + 8,
                 qPrintable(QStringLiteral("difference at %1, expected at %2").arg(diff).arg(expected)));
    }

    // The tag is compared as a version: only this version opens; a later
    // one and an earlier one are called so, a tag that is no version
    // number is not taken for one, whatever digits it holds.
    void versionTag_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("newer");
        const int ok = myOpenFile::ReadOk, wrong = myOpenFile::WrongVersion, corrupt = myOpenFile::Corrupt;
        QTest::newRow("exact") << "7.0.0.0" << ok << false;
        // Places left out count as zeros, so "7.0" reads as this version.
        QTest::newRow("same version, fewer places") << "7.0" << ok << false;
        QTest::newRow("blanks around") << " 7.0.0.0 " << ok << false;
        QTest::newRow("ten versions later") << "17.0.0.0" << wrong << true;
        QTest::newRow("next") << "8.0.0.0" << wrong << true;
        QTest::newRow("later patch") << "7.0.0.1" << wrong << true;
        QTest::newRow("seventy") << "70.0.0.0" << wrong << true;
        QTest::newRow("older") << "6.0.0.0" << wrong << false;
        QTest::newRow("older short") << "5.1" << wrong << false;
        QTest::newRow("text around") << "WL 7.0.0.0 beta" << corrupt << false;
        QTest::newRow("version inside") << "x7.0.0.0-5" << corrupt << false;
        QTest::newRow("later, with text") << "WL 10.2 beta" << corrupt << false;
        QTest::newRow("no number") << "garbage" << corrupt << false;
        // Every project file begins with a tag.
        QTest::newRow("empty") << "" << int(myOpenFile::NotAProject) << false;
        // A segment of twenty digits is beyond what an integer holds, so the tag is taken as
        // corrupt rather than as a version near 7.99.
        QTest::newRow("beyond any segment") << "7.99999999999999999999" << corrupt << false;
    }

    void versionTag()
    {
        QFETCH(QString, tag);
        QFETCH(int, status);
        QFETCH(bool, newer);
        // Version_Tag_Is_Newer is checked on its own: only tags that read as a later version
        // answer true.
        QCOMPARE(Version_Tag_Is_Newer(tag), newer);
        auto d = validRecord();
        d->version = tag;
        // The file holds span 9.5 and the live record 3.0, so the span read back tells whether the
        // read took effect.
        d->span = 9.5;
        writeBytes("tag.prg", encode(*d));

        auto live = validRecord();
        live->span = 3.0;
        myOpenFile files;
        QCOMPARE(files.ReadParaStream(path("tag.prg"), live.get()), status == myOpenFile::ReadOk);
        QCOMPARE(int(files.lastReadStatus()), status);
        // The reader keeps the tag of a refused file for the message.
        QCOMPARE(files.lastVersionTag(), tag);
        if (status == myOpenFile::ReadOk) {
            QCOMPARE(live->version, tag);
            QCOMPARE(live->span, 9.5);
            QVERIFY(messages.isEmpty());
        } else {
            QCOMPARE(live->span, 3.0);
            QCOMPARE(messages.size(), 1);
            // A refusal is one message starting with the file's path; a tag that is no project
            // says so, and the other refusals quote the tag.
            QVERIFY(messages[0].startsWith(path("tag.prg")));
            if (status == myOpenFile::NotAProject)
                QVERIFY2(messages[0].contains(QStringLiteral("it is not a wingloft project")), qPrintable(messages[0]));
            else
                QVERIFY2(messages[0].contains(QStringLiteral("\"%1\"").arg(tag)), qPrintable(messages[0]));
        }
    }

    // A file that does not begin as a project file begins (a text, the
    // README, other bytes) is no project, and is called so; a project file
    // cut short, even inside its version tag, is called cut short.
    void notAProjectOrCutShort_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reason");
        const int no = myOpenFile::NotAProject, corrupt = myOpenFile::Corrupt;
        const QString notOne = "it is not a wingloft project: a project file begins with its version tag "
                               "(\"7.0.0.0\"), and this file does not";
        QTest::newRow("a text") << 0 << no << notOne;
        QTest::newRow("the README") << 1 << no << notOne;
        QTest::newRow("random bytes") << 2 << no << notOne;
        QTest::newRow("one letter") << 3 << no << notOne;
        QTest::newRow("bytes of 0xff") << 4 << no << notOne;
        QTest::newRow("an odd tag length") << 5 << no << notOne;
        QTest::newRow("a tag of control characters") << 6 << no << notOne;
        QTest::newRow("empty") << 10 << corrupt << "the file is empty";
        QTest::newRow("cut in the tag's length") << 11 << corrupt << "the file is cut short (in its version tag)";
        QTest::newRow("cut in the tag") << 12 << corrupt << "the file is cut short (in its version tag)";
        QTest::newRow("cut after the tag") << 13 << corrupt << "the file is cut short (in part 1 of 40)";
        QTest::newRow("cut in the rib tables") << 14 << corrupt << "the file is cut short (in part 12 of 40)";
    }
    void notAProjectOrCutShort()
    {
        QFETCH(int, which);
        QFETCH(int, status);
        QFETCH(QString, reason);
        const QByteArray project = encode(*validRecord());
        QByteArray bytes;
        switch (which) {
        case 0: bytes = "span 12.5\nhang height 7\n"; break;
        case 1: {
            // WL_SOURCE_DIR names the source tree, where README.md lies.
            QFile readme(qEnvironmentVariable("WL_SOURCE_DIR") + QStringLiteral("/README.md"));
            QVERIFY(readme.open(QIODevice::ReadOnly));
            bytes = readme.readAll();
            break;
        }
        case 2: {
            // A fixed seed, so each run reads the same 5000 bytes.
            QRandomGenerator random(62);
            for (int k = 0; k < 5000; ++k)
                bytes.append(char(random.bounded(256)));
            break;
        }
        case 3: bytes = "x"; break;
        case 4: bytes = QByteArray(100, '\xff'); break;
        // Cases 5 and 6 keep the remainder of a valid project after an altered 18-byte opening, so
        // only the tag's form makes them no project.
        case 5: bytes = QByteArray::fromHex("0000000d0037002e0030002e0030002e00") + project.mid(18); break;
        case 6: bytes = QByteArray::fromHex("00000004000100020000") + project.mid(18); break;
        case 10: break;
        // A cut at 3 bytes falls in the tag's 4-byte length, at 11 inside the 18-byte tag, at 20
        // in the project name of part 1, and at 3000 in the rib tables of part 12.
        case 11: bytes = project.left(3); break;
        case 12: bytes = project.left(11); break;
        case 13: bytes = project.left(20); break;
        case 14: bytes = project.left(3000); break;
        }
        writeBytes("what.prg", bytes);
        auto live = validRecord();
        live->span = 6.5;
        myOpenFile files;
        QVERIFY(!files.ReadParaStream(path("what.prg"), live.get()));
        QCOMPARE(int(files.lastReadStatus()), status);
        QCOMPARE(files.lastError(), reason);
        // The span is still 6.5: a refused read leaves the live design as it was.
        QCOMPARE(live->span, 6.5);
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages[0].endsWith(reason));
    }

    void olderFileEndsAfterStep35()
    {
        auto d = validRecord();
        // Fields of steps 36 to 40 get values unlike a fresh record's, so a read that took them
        // from a shorter file would show below; hangHeight lies in an earlier step and must be
        // read.
        d->designAirfoilNames[3] = QStringLiteral("tip");
        d->designAirfoils[3] = QPolygonF({QPointF(1, 0), QPointF(0, 0)});
        d->positionAirfoilIndex[2] = 3;
        d->lineWeights[7] = 5;
        d->strapWidth[8] = 120;
        d->bridle.groups[1].idArray[900] = 4;
        d->hangHeight = 6.25;
        const QByteArray bytes = encode(*d);
        // end35 is where step 36 starts, and so the length of a file that stops after step 35.
        const qint64 end35 = stepOffset(*d, 36);

        writeBytes("old.prg", bytes.left(end35));
        auto live = validRecord();
        myOpenFile files;
        QVERIFY(files.ReadParaStream(path("old.prg"), live.get()));
        QCOMPARE(live->hangHeight, 6.25);
        // Fields of the steps the file lacks stay as validRecord gave them.
        QVERIFY(live->designAirfoilNames[3].isEmpty());
        QVERIFY(live->designAirfoils[3].isEmpty());
        QCOMPARE(live->positionAirfoilIndex[2], 0);
        QCOMPARE(live->lineWeights[7], 0);
        QCOMPARE(live->strapWidth[8], 10); // a fresh record's: the narrowest strap
        QCOMPARE(live->bridle.groups[1].idArray[900], 0);

        // cut anywhere else: refused, and the design stays as it was
        for (qint64 cut : {end35 - 1, end35 + 2, stepOffset(*d, 40), qint64(bytes.size()) - 1, qint64(5)}) {
            writeBytes("cut.prg", bytes.left(cut));
            messages.clear();
            QVERIFY(!files.ReadParaStream(path("cut.prg"), live.get()));
            QCOMPARE(files.lastReadStatus(), myOpenFile::Corrupt);
            // hangHeight is still 6.25 from the successful read above, showing that each refusal
            // left the record alone.
            QCOMPARE(live->hangHeight, 6.25);
            QCOMPARE(messages.size(), 1);
            QVERIFY(messages[0].contains(QStringLiteral("cut short")));
        }
    }

    // A number that is not finite anywhere refuses the file, naming the
    // field; the receiving record stays exactly as it was.
    void nonFiniteNumberNamesItsField_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("field");
        QTest::newRow("span NaN") << 0 << "the field span holds nan";
        QTest::newRow("rib airfoil point") << 3 << "the field ribAirfoils[3] (point 5) holds (nan, 0)";
        QTest::newRow("3-D end of a late line") << 4 << "the field bridle.groups[2].lineArray[700].q2 holds (0, 0, inf)";
        QTest::newRow("trap corner") << 7 << "the field crossPorts[1].traps[2].corner[3] holds (0, nan)";
    }
    void nonFiniteNumberNamesItsField()
    {
        QFETCH(int, which);
        QFETCH(QString, field);
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        auto d = validRecord();
        // Rib airfoil 3 gets eight points so that point 5 exists for case 3.
        d->ribAirfoils[3] = QPolygonF(8);
        switch (which) {
        case 0: d->span = nan; break;
        case 3: d->ribAirfoils[3][5] = QPointF(nan, 0); break;
        case 4: d->bridle.groups[2].lineArray[700].q2 = QVector3D(0, 0, float(inf)); break;
        case 7: d->crossPorts[1].traps[2].corner[3] = QPointF(0, nan); break;
        }
        writeBytes("nan.prg", encode(*d));
        auto live = validRecord();
        live->span = 7.5;
        // Both the record's image and its encoding are kept, to check that the refused read left
        // every byte and every file value as they were.
        const QByteArray before = recordImage(*live);
        const QByteArray beforeFile = encode(*live);
        myOpenFile files;
        QVERIFY(!files.ReadParaStream(path("nan.prg"), live.get()));
        QCOMPARE(files.lastReadStatus(), myOpenFile::NotFinite);
        QVERIFY2(files.lastError().startsWith(field), qPrintable(files.lastError()));
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages[0].startsWith(path("nan.prg")));
        QVERIFY(messages[0].contains(field));
        QVERIFY(before == recordImage(*live));
        QCOMPARE(encode(*live), beforeFile);
    }

    // Every floating-point field of the list is checked: the first value of
    // each field spoilt in turn in the file, the reader names that value.
    void everyFloatingFieldIsChecked()
    {
        auto source = validRecord();
        fillFileMembers(*source, 5);
        QBuffer file;
        file.open(QIODevice::ReadWrite);
        QDataStream out(&file);
        // The census stream uses version Qt_4_8; the QCOMPARE below confirms its bytes equal
        // encode's, so its offsets hold for encode's file.
        out.setVersion(QDataStream::Qt_4_8);
        FieldCensus census{out, {}};
        projectfile::projectSteps(census, *source);
        const QByteArray good = file.data();
        QCOMPARE(good, encode(*source));

        // One record receives every read; each is expected to be refused and leave it unchanged,
        // so it is not renewed between fields.
        auto into = std::make_unique<ParaStruct>();
        int n = 0;
        // Each spot is one field: only its first value is spoilt, and the reader must refuse the
        // file and name that field.
        for (const FieldCensus::Spot& spot : census.firsts) {
            // NaN and minus infinity alternate over the fields in key order, so both kinds of
            // non-finite value are tried.
            const double bad = (n++ % 2) ? -std::numeric_limits<double>::infinity()
                                         : std::numeric_limits<double>::quiet_NaN();
            QByteArray bytes = good;
            QBuffer patch(&bytes);
            patch.open(QIODevice::ReadWrite);
            // The patch overwrites the eight bytes at the field's first value with a double, or
            // with a float for fields the census noted as float.
            patch.seek(spot.offset);
            QDataStream p(&patch);
            p.setVersion(QDataStream::Qt_4_8);
            if (spot.isFloat)
                p << float(bad);
            else
                p << bad;
            patch.close();
            QBuffer buf(&bytes);
            buf.open(QIODevice::ReadOnly);
            QString reason;
            QVERIFY2(!Read_Project(&buf, into.get(), &reason), qPrintable(spot.name));
            QVERIFY2(reason.startsWith(QStringLiteral("the field ") + spot.name + QStringLiteral(" holds ")),
                     qPrintable(reason + " / " + spot.name));
        }
    }

    // A finite number far outside what any wing has is refused too, naming
    // the field: it would run into every view and cut sheet.
    void wildValuesAreRefused_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("field");
        QTest::newRow("rib airfoil y") << 0 << "the field ribAirfoils[3] (point 5) holds (0.5, -4.4e+14), outside";
        QTest::newRow("design airfoil y") << 1 << "the field designAirfoils[2] (point 1) holds (0.5, 4e+118), outside";
        QTest::newRow("chord") << 2 << "the field chord[4] holds -1e+300, outside";
        QTest::newRow("span") << 3 << "the field span holds 1e+300, outside";
        QTest::newRow("rib position") << 4 << "the field ribSpanPos[7] holds 2e+07, outside";
        QTest::newRow("line end in 3-D") << 5 << "the field bridle.groups[1].lineArray[3].q1 holds (0, 1e+12, 0), outside";
        QTest::newRow("plan control point") << 6 << "the field planControlPoints[2] holds (300000, 0), outside";
        QTest::newRow("cross-port corner") << 7 << "the field crossPorts[0].traps[1].corner[2] holds (0, -1e+09), outside";
        QTest::newRow("rib angle") << 8 << "the field ribAngle[2] holds 1000, outside";
        // No wing: the least span and hang height a design may have.
        QTest::newRow("no span") << 9 << "the field span holds 0, outside the plausible range 1 .. 50";
        // (A span or hang height above 0 an earlier version wrote: see
        // earlierValuesAreBroughtIntoRange.)
        QTest::newRow("negative span") << 11 << "the field span holds -11, outside";
        QTest::newRow("negative hang height") << 12 << "the field hangHeight holds -1e-300, outside the plausible range 0.25 .. 40";
        // A value is quoted with the digits that tell it from the bound.
        QTest::newRow("just beyond what earlier versions wrote") << 13 << "the field span holds 10000.000000000002, outside the plausible range 1 .. 50";
        QTest::newRow("far beyond a bound") << 14 << "the field span holds 10000.000000000002, outside";
        QTest::newRow("chord just beyond") << 15 << "the field chord[4] holds 100000.00000000001, outside the plausible range -100000 .. 100000";
        QTest::newRow("3-D line end just beyond") << 16 << "the field bridle.groups[1].lineArray[3].q1 holds (0, 100000.01, 0), outside";
    }
    void wildValuesAreRefused()
    {
        QFETCH(int, which);
        QFETCH(QString, field);
        auto d = validRecord();
        // Polygons sized so that ribAirfoils[3] point 5 and designAirfoils[2] point 1 exist to be
        // set.
        d->ribAirfoils[3] = QPolygonF(8);
        d->designAirfoils[2] = QPolygonF(3);
        switch (which) {
        case 0: d->ribAirfoils[3][5] = QPointF(0.5, -4.4e14); break;
        case 1: d->designAirfoils[2][1] = QPointF(0.5, 4e118); break;
        case 2: d->chord[4] = -1e300; break;
        case 3: d->span = 1e300; break;
        case 4: d->ribSpanPos[7] = 2e7; break;
        case 5: d->bridle.groups[1].lineArray[3].q1 = QVector3D(0, 1e12f, 0); break;
        case 6: d->planControlPoints[2] = QPointF(3e5, 0); break;
        case 7: d->crossPorts[0].traps[1].corner[2] = QPointF(0, -1e9); break;
        case 8: d->ribAngle[2] = 1000; break;
        case 9: d->span = 0; break;
        case 11: d->span = -11; break;
        case 12: d->hangHeight = -1e-300; break;
        // nextafter gives the least double above 1e4, 10000.000000000002; case 14 writes the same
        // number as a literal.
        case 13: d->span = std::nextafter(1e4, 1e5); break;
        case 14: d->span = 10000.000000000002; break;
        // 100000.00000000001 is the least double above the chord's bound of 100000.
        case 15: d->chord[4] = std::nextafter(1e5, 1e6); break;
        // The float above 1e5 shows as 100000.01 in the message, the digits that tell it from the
        // bound.
        case 16: d->bridle.groups[1].lineArray[3].q1 = QVector3D(0, std::nextafter(1e5f, 1e6f), 0); break;
        }
        writeBytes("wild.prg", encode(*d));
        auto live = validRecord();
        live->span = 7.5;
        // The image of the live record before the read, to compare after the refusal.
        const QByteArray before = recordImage(*live);
        myOpenFile files;
        QVERIFY(!files.ReadParaStream(path("wild.prg"), live.get()));
        QCOMPARE(files.lastReadStatus(), myOpenFile::OutOfRange);
        QVERIFY2(files.lastError().startsWith(field), qPrintable(files.lastError()));
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages[0].contains(field));
        QVERIFY(before == recordImage(*live));
    }

    // Every floating-point field a computation uses carries a finite range;
    // only the kept spare fields take any finite number. A field added
    // without a range shows here.
    void everyUsedFieldHasARange()
    {
        UnboundedFields ranges;
        auto d = validRecord();
        // The walk only notes fields; validRecord's values do not matter here.
        projectfile::projectSteps(ranges, *d);
        QVERIFY2(ranges.unbounded.isEmpty(), qPrintable(ranges.unbounded.join(", ")));
    }

    // Wide enough for real wings: the default design and its outline at the
    // edges of every range's use.
    void defaultDesignFitsTheRanges()
    {
        auto live = validRecord();
        myOpenFile files;
        // WL_APP_DIR holds template.ini, the default design, read through the same reader as any
        // project file.
        QVERIFY2(files.ReadParaStream(qEnvironmentVariable("WL_APP_DIR") + QStringLiteral("/template.ini"), live.get()),
                 qPrintable(files.lastError()));
        // A tandem of 30 m span with a 4 m chord, drawn in plan units (half
        // the span is 1000), and the longest hang height a design may have.
        live->span = 30.0;
        // The longest hang height is the upper bound of its range.
        live->hangHeight = designinput::kHangHeight.range.hi;
        for (int i = 0; i < projectfile::kStoredRibs; ++i) {
            // Half of the 30 m span is 15 m, or 1000 plan units, so a 4 m chord is 4/15 × 1000 ≈
            // 266.7 units.
            live->chord[i] = 4.0 / 15.0 * 1000;
            // Rib positions spread from 0 towards 1000, the half span in plan units.
            live->ribSpanPos[i] = 1000.0 * i / projectfile::kStoredRibs;
        }
        writeBytes("tandem.prg", encode(*live));
        // The extreme but real values must all lie inside their ranges, so the file reopens.
        QVERIFY2(files.ReadParaStream(path("tandem.prg"), live.get()), qPrintable(files.lastError()));
    }


    // Bytes after the last step are not read (a later writer may append
    // steps under the same version tag) and saving writes the forty steps
    // only: the file opens, and the reader counts them for the user.
    void bytesAfterTheLastStepAreCounted()
    {
        auto d = validRecord();
        d->span = 8.5;
        const QByteArray bytes = encode(*d);
        // Tails of no bytes, one zero byte, 4096 bytes and eight bytes; each file opens, counts
        // its tail as unread, and reads to the same design.
        for (const QByteArray& tail : {QByteArray(), QByteArray(1, '\0'), QByteArray(4096, '\x1a'),
                                       QByteArray::fromHex("7ff8000000000000")}) {
            writeBytes("tail.prg", bytes + tail);
            auto live = validRecord();
            myOpenFile files;
            QVERIFY(files.ReadParaStream(path("tail.prg"), live.get()));
            QCOMPARE(files.lastUnreadBytes(), qint64(tail.size()));
            QCOMPARE(encode(*live), bytes);
        }
        QVERIFY(messages.isEmpty());
        // An older file ends before the last step: nothing is left unread.
        writeBytes("older.prg", bytes.left(stepOffset(*d, 36)));
        auto live = validRecord();
        myOpenFile files;
        QVERIFY(files.ReadParaStream(path("older.prg"), live.get()));
        QCOMPARE(files.lastUnreadBytes(), qint64(0));
    }

    // Every refusal of a stored value names its field as the file
    // description names it, with the value, the values it may take and the
    // part of the file: the reasons written out by hand.
    void storedValuesMustFitTheRecord_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reason");
        const int range = myOpenFile::OutOfRange, corrupt = myOpenFile::Corrupt;
        QTest::newRow("bookkeeping")
            << 1 << corrupt << "the field lastRib holds 20, where a wing of 34 cells has 17 (in part 8 of 40)";
        QTest::newRow("bookkeeping: centre cell")
            << 2 << corrupt << "the field centreCell holds true, where a wing of 34 cells has false (in part 8 of 40)";
        QTest::newRow("line index")
            << 3 << range << "the field lineIndex[4][60] holds 1000, outside the plausible range 0 .. 999 (in part 12 of 40)";
        QTest::newRow("line count")
            << 4 << range << "the field bridle.riserGroup.lineCount holds 1171, outside the plausible range 0 .. 1170 (in part 33 of 40)";
        QTest::newRow("id count, not a \"line group count\"")
            << 5 << range << "the field bridle.groups[2].idCount holds 1171, outside the plausible range 0 .. 1170 (in part 30 of 40)";
        QTest::newRow("attachment rib")
            << 6 << range << "the field bridle.groups[2].attachArray[1000].rib holds 65, outside the plausible range -1 .. 64 (in part 39 of 40)";
        QTest::newRow("pair node")
            << 7 << corrupt << "the field bridle.groups[3].pairArray[1] holds (0, -1), outside the plausible range 0 .. 1169 (in part 30 of 40)";
        QTest::newRow("nose index")
            << 8 << range << "the field noseIndex[0] holds -1, outside the plausible range 0 .. 999 (in part 12 of 40)";
        QTest::newRow("negative count")
            << 9 << range << "the field bridle.groups[0].attachmentCount holds -1, outside the plausible range 0 .. 1170 (in part 35 of 40)";
        QTest::newRow("nose rod")
            << 10 << range << "the field rod1.index[1] holds -2147483648, outside the plausible range -10000 .. 10000 (in part 19 of 40)";
        QTest::newRow("billow control")
            << 11 << range << "the field skinControlIndex[4] holds 50000, outside the plausible range -10000 .. 10000 (in part 13 of 40)";
        QTest::newRow("mini-rib extent")
            << 12 << range << "the field minirib.mylarEnd holds 2147483647, outside the plausible range 0 .. 1000 (in part 9 of 40)";
        QTest::newRow("top index")
            << 13 << range << "the field topIndex[64] holds 1000, outside the plausible range 0 .. 999 (in part 12 of 40)";
        QTest::newRow("brake centre rib")
            << 14 << range << "the field brakeCentreRib holds 65, outside the plausible range 0 .. 64 (in part 6 of 40)";
        QTest::newRow("diagonal index")
            << 15 << range << "the field diagIndexTableB[3][40] holds -900000, outside the plausible range -10000 .. 10000 (in part 29 of 40)";
        QTest::newRow("chord stations")
            << 16 << range << "the field chordStationCount holds 70, outside the plausible range 0 .. 69 (in part 6 of 40)";
        QTest::newRow("row index")
            << 17 << range << "the field rowCentreIndex[8] holds -2, outside the plausible range -1 .. 999 (in part 16 of 40)";
        QTest::newRow("diagonal row's rib")
            << 18 << range << "the field diagTableD2[7].rib holds 66, outside the plausible range -1 .. 65 (in part 25 of 40)";
        QTest::newRow("diagonal row's end")
            << 19 << range << "the field diagTableD1[3].lineIndex[5] holds 10001, outside the plausible range -10000 .. 10000 (in part 12 of 40)";
        QTest::newRow("diagonal row's height")
            << 20 << range << "the field diagTableD1[0].heightPercent holds 100001, outside the plausible range -100000 .. 100000 (in part 12 of 40)";
        QTest::newRow("cell width step")
            << 21 << range << "the field cellWidthStep holds -100001, outside the plausible range -100000 .. 100000 (in part 3 of 40)";
        QTest::newRow("cut-out index")
            << 22 << range << "the field trapIndexB[8] holds 20000, outside the plausible range -10000 .. 10000 (in part 26 of 40)";
        QTest::newRow("cross-port index")
            << 23 << range << "the field crossPortTriIndex[12] holds 20000, outside the plausible range -10000 .. 10000 (in part 22 of 40)";
        QTest::newRow("attachment side")
            << 24 << range << "the field bridle.groups[5].attachArray[3].side holds 2, outside the plausible range -1 .. 1 (in part 35 of 40)";
        QTest::newRow("attachment frame slot")
            << 25 << range << "the field bridle.groups[1].attachArray[0].row holds 9, outside the plausible range -1 .. 8 (in part 35 of 40)";
        QTest::newRow("attachment node")
            << 26 << range << "the field bridle.groups[4].attachArray[599].node holds 1170, outside the plausible range -1 .. 1169 (in part 35 of 40)";
        QTest::newRow("diagonal start index")
            << 27 << range << "the field diagStartIndexB holds 10001, outside the plausible range -10000 .. 10000 (in part 24 of 40)";
        QTest::newRow("billow line index")
            << 28 << range << "the field billowLineIndex holds 1000, outside the plausible range 0 .. 999 (in part 9 of 40)";
        QTest::newRow("upper control index")
            << 29 << range << "the field upControlIndex[7] holds -1, outside the plausible range 0 .. 999 (in part 13 of 40)";
        QTest::newRow("pair node of a late line")
            << 30 << corrupt << "the field bridle.groups[0].pairArray[700] holds (1170, 0), outside the plausible range 0 .. 1169 (in part 39 of 40)";
        QTest::newRow("ribs beyond the tables")
            << 31 << int(myOpenFile::TooManyRibs)
            << "the field cells holds 200: a wing of 200 cells has 100 ribs on a side, where at most 65 fit (in part 2 of 40)";
    }

    void storedValuesMustFitTheRecord()
    {
        QFETCH(int, which);
        QFETCH(int, status);
        QFETCH(QString, reason);
        auto d = validRecord();
        switch (which) {
        case 1: d->lastRib = 20; break;
        case 2: d->centreCell = true; break;
        case 3: d->lineIndex[4][60] = 1000; break;
        case 4: d->bridle.riserGroup.lineCount = 1171; break;
        case 5: d->bridle.groups[2].idCount = 1171; break;
        case 6: d->bridle.groups[2].attachArray[1000].rib = 65; break;
        // pairCount is raised so that pair 1 lies among the counted pairs; case 30 does the same
        // with 701 pairs, putting pair 700 in step 39.
        case 7: d->bridle.groups[3].pairCount = 2; d->bridle.groups[3].pairArray[1] = QPoint(0, -1); break;
        case 8: d->noseIndex[0] = -1; break;
        case 9: d->bridle.groups[0].attachmentCount = -1; break;
        case 10: d->rod1.index[1] = std::numeric_limits<int>::min(); break;
        case 11: d->skinControlIndex[4] = 50000; break;
        case 12: d->minirib.mylarEnd = std::numeric_limits<int>::max(); break;
        case 13: d->topIndex[64] = 1000; break;
        case 14: d->brakeCentreRib = 65; break;
        case 15: d->diagIndexTableB[3][40] = -900000; break;
        case 16: d->chordStationCount = 70; break;
        case 17: d->rowCentreIndex[8] = -2; break;
        case 18: d->diagTableD2[7].rib = 66; break;
        case 19: d->diagTableD1[3].lineIndex[5] = 10001; break;
        case 20: d->diagTableD1[0].heightPercent = 100001; break;
        case 21: d->cellWidthStep = -100001; break;
        case 22: d->trapIndexB[8] = 20000; break;
        case 23: d->crossPortTriIndex[12] = 20000; break;
        case 24: d->bridle.groups[5].attachArray[3].side = 2; break;
        case 25: d->bridle.groups[1].attachArray[0].row = 9; break;
        case 26: d->bridle.groups[4].attachArray[599].node = 1170; break;
        case 27: d->diagStartIndexB = 10001; break;
        case 28: d->billowLineIndex = 1000; break;
        case 29: d->upControlIndex[7] = -1; break;
        case 30: d->bridle.groups[0].pairCount = 701; d->bridle.groups[0].pairArray[700] = QPoint(1170, 0); break;
        // Reset_CellsNumber derives the bookkeeping for 200 cells, 100 ribs on a side, so only the
        // rib count is wrong and the refusal is of its own kind.
        case 31: d->cells = 200; d->Reset_CellsNumber(); break;
        }
        writeBytes("bad.prg", encode(*d));
        auto live = validRecord();
        // Span 4.0 shows after the refusal that the live record was left alone.
        live->span = 4.0;
        myOpenFile files;
        QVERIFY(!files.ReadParaStream(path("bad.prg"), live.get()));
        QCOMPARE(int(files.lastReadStatus()), status);
        QCOMPARE(files.lastError(), reason);
        QCOMPARE(live->span, 4.0);
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages[0].startsWith(path("bad.prg")));
        QVERIFY(messages[0].endsWith(reason));
    }

    // A refusal of the file's structure names its field too: a point count
    // beyond a polygon's room, a text that cannot be read.
    void structuralRefusalsNameTheirField_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("reason");
        QTest::newRow("design airfoil's points")
            << 0 << "the field designAirfoils[1] holds a polygon of 1001 points, where at most 1000 fit (in part 11 of 40)";
        QTest::newRow("rib airfoil's points")
            << 1 << "the field ribAirfoils[0] holds a polygon of 2147483647 points, where at most 1000 fit (in part 12 of 40)";
        QTest::newRow("project name")
            << 2 << "the field projectName holds a text that cannot be read (in part 1 of 40)";
        QTest::newRow("name of a design airfoil")
            << 3 << "the field designAirfoilNames[2] holds a text that cannot be read (in part 11 of 40)";
    }
    void structuralRefusalsNameTheirField()
    {
        QFETCH(int, which);
        QFETCH(QString, reason);
        auto d = validRecord();
        // Non-empty names, so each has a byte count that can be overwritten with an odd value.
        d->projectName = QStringLiteral("ab");
        d->designAirfoilNames[2] = QStringLiteral("cd");
        QByteArray bytes = encode(*d);
        // The count before the points, or the byte count before a text,
        // written over: an odd byte count is no text of two-byte characters.
        auto put = [&bytes](qint64 at, quint32 value) {
            // Writes the value big-endian into four bytes: its hex digits, padded to eight, turned
            // back into bytes.
            const QByteArray v = QByteArray::fromHex(QByteArray::number(value, 16).rightJustified(8, '0'));
            bytes.replace(at, 4, v);
        };
        switch (which) {
        // Past airfoil 0 and the name of airfoil 1 comes airfoil 1's point count.
        case 0: put(stepOffset(*d, 11) + S(d->designAirfoilNames[0]) + Poly(d->designAirfoils[0])
                        + S(d->designAirfoilNames[1]), 1001); break;
        // 176 bytes into step 12 is rib 0's airfoil point count.
        case 1: put(stepOffset(*d, 12) + 9 * D + 3 * I + 6 * D + 9 * I + D, 0x7fffffff); break;
        // The project name's byte count follows the tag directly; 3 is odd, so no whole number of
        // two-byte characters fits it.
        case 2: put(S(d->version), 3); break;
        // The byte count of designAirfoilNames[2], after design airfoils 0 and 1.
        case 3: put(stepOffset(*d, 11) + S(d->designAirfoilNames[0]) + Poly(d->designAirfoils[0])
                        + S(d->designAirfoilNames[1]) + Poly(d->designAirfoils[1]), 3); break;
        }
        writeBytes("structure.prg", bytes);
        auto live = validRecord();
        myOpenFile files;
        QVERIFY(!files.ReadParaStream(path("structure.prg"), live.get()));
        QCOMPARE(files.lastReadStatus(), myOpenFile::Corrupt);
        QCOMPARE(files.lastError(), reason);
    }

    // A number of the user's that an earlier version wrote outside today's
    // range opens, brought onto the nearest bound: the reader says which
    // field, the value in the file and the value now. Save writes the value
    // brought in, and that file opens without a change; the value from the
    // file itself Save does not write.
    void earlierValuesAreBroughtIntoRange_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("said");
        QTest::newRow("span just above 0")
            << 0 << "span: 1e-300 m, now 1 m (the span, from 1 to 50 m)";
        QTest::newRow("span just beyond its range")
            << 1 << "span: 50.00000000000001 m, now 50 m (the span, from 1 to 50 m)";
        QTest::newRow("hang height just above 0")
            << 2 << "hangHeight: 1e-300 m, now 0.25 m (the hang height, from 0.25 to 40 m)";
        QTest::newRow("strap 9 mm")
            << 3 << "strapWidth[2]: 9 mm, now 10 mm (the strap width, from 10 to 900 mm)";
        QTest::newRow("no strap in the last slot")
            << 4 << "strapWidth[8]: 0 mm, now 10 mm (the strap width, from 10 to 900 mm)";
        QTest::newRow("diagonal's holes not rounded")
            << 5 << "diagModelTriangle.cornerCount: 0, now 1 (the corner rounding of a diagonal's holes, from 1 to 10)";
        QTest::newRow("no cross-port triangle's holes rounded")
            << 6 << "crossPorts[0].triangles[0].cornerCount and 59 more of its kind, up to "
                    "crossPorts[4].triangles[11].cornerCount: 0, now 1 (the corner rounding of cross-port holes, from 1 "
                    "to 5)";
        QTest::newRow("twist")
            << 7 << "maxTwistAngle: -20 degrees, now -12 degrees (the twist angle, from -12 to 12 degrees)";
        QTest::newRow("light weight")
            << 8 << "totalWeight: 0.05 kg, now 0.1 kg (the total weight, from 0.1 to 1000 kg)";
        QTest::newRow("diagonals copied from rib 99")
            << 9 << "diagMask1: 99, now 64 (the first rib of the copied diagonals, from 0 to 64)";
        QTest::newRow("Oswald factor")
            << 10 << "oswaldFactor: 2, now 1.4 (the Oswald factor, from 0.9 to 1.4)";
        QTest::newRow("negative seam")
            << 11 << "seamAllowance[1]: -3 mm, now 0 mm (the seam allowance, from 0 to 100 mm)";
        // A line each, in the order of the file.
        QTest::newRow("two kinds")
            << 12 << "crossPorts[2].traps[5].cornerCount: 0, now 1 (the corner rounding of cross-port holes, from 1 to "
                     "5)\nstrapWidth[8]: 0 mm, now 10 mm (the strap width, from 10 to 900 mm)";
        QTest::newRow("two of a kind")
            << 13 << "crossPorts[0].traps[1].cornerCount and crossPorts[0].traps[2].cornerCount: 0, now 1 (the corner "
                     "rounding of cross-port holes, from 1 to 5)";
        QTest::newRow("pilot far ahead")
            << 14 << "pilotShiftPercent: -60 %, now -50 % (the pilot displacement, from -50 to 150 %)";

    }
    void earlierValuesAreBroughtIntoRange()
    {
        QFETCH(int, which);
        QFETCH(QString, said);
        auto d = validRecord();
        switch (which) {
        case 0: d->span = 1e-300; break;
        case 1: d->span = std::nextafter(50.0, 100.0); break;
        case 2: d->hangHeight = 1e-300; break;
        case 3: d->strapWidth[2] = 9; break;
        case 4: d->strapWidth[8] = 0; break;
        case 5: d->diagModelTriangle.cornerCount = 0; break;
        case 6:
            for (CrossPorts& g : d->crossPorts)
                for (auto& t : g.triangles)
                    t.cornerCount = 0;
            break;
        case 7: d->maxTwistAngle = -20; break;
        case 8: d->totalWeight = 0.05; break;
        case 9: d->diagMask1 = 99; break;
        case 10: d->oswaldFactor = 2; break;
        case 11: d->seamAllowance[1] = -3; break;
        case 12: d->strapWidth[8] = 0; d->crossPorts[2].traps[5].cornerCount = 0; break;
        case 13: d->crossPorts[0].traps[1].cornerCount = 0; d->crossPorts[0].traps[2].cornerCount = 0; break;
        case 14:
            // A wing of 2.5 m centre chord, its pilot 1.5 m ahead.
            d->span = 10;
            // 500 plan units of a 10 m span is 2.5 m (half the span, 5 m, is 1000 units); -60 % of
            // it puts the pilot 1.5 m ahead.
            d->chord[d->firstRib] = 500;
            d->pilotShiftPercent = -60;
            d->legaX = Pilot_Distance(*d);
            break;

        }
        // Save does not write what lies outside the range.
        QString refusal;
        // Checked_Project_File_Bytes refuses the record and returns no bytes, while encode writes
        // it unchecked, as a file of an earlier version would hold it.
        QVERIFY(Checked_Project_File_Bytes(*d, &refusal).isEmpty());
        QVERIFY2(refusal.contains(QStringLiteral("outside the plausible range")), qPrintable(refusal));
        const QByteArray written = encode(*d);
        writeBytes("earlier.prg", written);

        auto live = validRecord();
        myOpenFile files;
        QVERIFY2(files.ReadParaStream(path("earlier.prg"), live.get()), qPrintable(files.lastError()));
        QCOMPARE(Brought_Into_Range_Text(files.lastBroughtIntoRange()), said);
        QVERIFY(messages.isEmpty());
        // The reader of a device lists the same.
        QBuffer buffer;
        buffer.setData(written);
        buffer.open(QIODevice::ReadOnly);
        QList<BroughtIntoRange> changed;
        auto again = validRecord();
        // The reader on a buffer reports the same list through its last argument and reads to the
        // same design as the file reader.
        QVERIFY(Read_Project(&buffer, again.get(), nullptr, &changed));
        QCOMPARE(Brought_Into_Range_Text(changed), said);
        QCOMPARE(encode(*again), encode(*live));

        // The bound in the design, every other value as the file had it but
        // what derives from it: the pilot's place in metres from the
        // displacement.
        QStringList differences = projectfields::differences(*d, *live, 1000);
        if (which == 14) {
            // In case 14 the percent moves to -50, so legaX follows as that percent's distance,
            // 1.25 m ahead; this difference is removed before counting.
            QVERIFY(live->legaX == Pilot_Distance(*live));
            const QStringList place = differences.filter(QStringLiteral(" legaX: "));
            QCOMPARE(place.size(), 1);
            differences.removeAll(place.first());
        }
        QCOMPARE(differences.size(), int(files.lastBroughtIntoRange().size()));
        for (const BroughtIntoRange& c : files.lastBroughtIntoRange())
            QVERIFY2(differences.filter(QStringLiteral(" %1: ").arg(c.field.section(' ', 0, 0))).size() == 1,
                     qPrintable(c.field));

        // Saved, it holds valid values and opens without a change.
        QVERIFY(files.WriteParaStream(path("resaved.prg"), *live));
        auto back = validRecord();
        QVERIFY(files.ReadParaStream(path("resaved.prg"), back.get()));
        QVERIFY(files.lastBroughtIntoRange().isEmpty());
        QCOMPARE(encode(*back), encode(*live));
    }

    // Earlier versions kept the pilot's place twice, and the percent could
    // be one the file never meant: where the distance in metres and the
    // percent disagree, the file opens with the percent of its distance,
    // where its lines hang, and nothing is told; where they agree up to
    // rounding, the percent stays as typed. A distance beyond the range
    // brings the percent onto its bound, told as any value brought into its
    // range, and the distance follows: named and shown (two decimals) as
    // Pilot position and the polar window show the displacement, with the
    // distance the file held. Saved, each opens as saved.
    void earlierPilotPlaceOpensWhereItsLinesHang_data()
    {
        QTest::addColumn<double>("legaX");
        QTest::addColumn<double>("percent"); // that the design holds then
        QTest::addColumn<QString>("said");
        // With the 2.5 m chord set below, 0.8 m is 32 %, 0.625 m is 25 %, -0.25 m is -10 %, 4.0 m
        // is 160 % (brought to 150), 4.123456 m is 164.94 % and -1.5 m is -60 %.
        QTest::newRow("0.8 m beside 25 %") << 0.8 << 32.0 << "";
        QTest::newRow("25 %, rounded in metres") << 0.625 + 1e-12 << 25.0 << "";
        QTest::newRow("ahead of the leading edge") << -0.25 << -10.0 << "";
        QTest::newRow("far behind")
            << 4.0 << 150.0
            << "pilot displacement (the pilot 4.00 m behind the leading edge in the file): 160.00 %, now 150.00 % "
               "(from -50 to 150 %)";
        QTest::newRow("far behind, to the micrometre")
            << 4.123456 << 150.0
            << "pilot displacement (the pilot 4.12 m behind the leading edge in the file): 164.94 %, now 150.00 % "
               "(from -50 to 150 %)";
        QTest::newRow("far ahead")
            << -1.5 << -50.0
            << "pilot displacement (the pilot 1.50 m ahead of the leading edge in the file): -60.00 %, now -50.00 % "
               "(from -50 to 150 %)";
        // Just beyond the bound: two decimals would show the bound twice
        // ("150.00 %, now 150.00 %"); the notice shows the decimals that tell
        // the two apart, or nothing where no decimal a user reads moves.
        QTest::newRow("0.1 mm behind the range")
            << 3.7501 << 150.0
            << "pilot displacement (the pilot 3.75 m behind the leading edge in the file): 150.004 %, now 150.00 % "
               "(from -50 to 150 %)";
        QTest::newRow("0.1 mm ahead of the range")
            << -1.2501 << -50.0
            << "pilot displacement (the pilot 1.25 m ahead of the leading edge in the file): -50.004 %, now -50.00 % "
               "(from -50 to 150 %)";
        // 3.75 + 1e-9 m is 150.00000004 %, a change no shown decimal reveals, so the percent goes
        // to 150 with nothing told.
        QTest::newRow("a nanometre behind the range") << 3.75 + 1e-9 << 150.0 << "";
    }
    void earlierPilotPlaceOpensWhereItsLinesHang()
    {
        QFETCH(double, legaX);
        QFETCH(double, percent);
        QFETCH(QString, said);
        // A wing of 2.5 m centre chord.
        auto d = validRecord();
        d->span = 10;
        d->chord[d->firstRib] = 500;
        // The file holds 25 % in every row and only legaX varies, so each row shows how the reader
        // settles the two.
        d->pilotShiftPercent = 25;
        d->legaX = legaX;
        writeBytes("place.prg", encode(*d));
        auto live = validRecord();
        myOpenFile files;
        QVERIFY2(files.ReadParaStream(path("place.prg"), live.get()), qPrintable(files.lastError()));
        QCOMPARE(Brought_Into_Range_Text(files.lastBroughtIntoRange()), said);
        QVERIFY(live->pilotShiftPercent == percent);
        // A place the range held opens where the file had it; one beyond it
        // follows the bound, told or not.
        if (said.isEmpty() && percent > -50 && percent < 150) {
            // Inside the range and untold, the distance is kept to the bit, and the percent read
            // back gives it within 1e-11 m.
            QVERIFY(live->legaX == legaX);
            QVERIFY(std::fabs(Pilot_Distance(*live) - legaX) < 1e-11);
        } else {
            // Past the range, or told, legaX is the distance the stored percent gives.
            QVERIFY(live->legaX == Pilot_Distance(*live));
        }
        QVERIFY(files.WriteParaStream(path("resaved.prg"), *live));
        auto back = validRecord();
        QVERIFY(files.ReadParaStream(path("resaved.prg"), back.get()));
        QCOMPARE(encode(*back), encode(*live));
    }

    // Every project file an earlier version wrote opens: the fixtures of the
    // corpus, kept as those versions wrote them and never written again.
    // Each says which values it brought into today's ranges; saved again,
    // the file holds valid values and opens without a change.
    void earlierVersionsFilesOpen_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("said");
        const QString roundings =
            "crossPorts[0].triangles[0].cornerCount and 59 more of its kind, up to "
            "crossPorts[4].triangles[11].cornerCount: 0, now 1 (the corner rounding of cross-port holes, from 1 to 5)\n"
            "crossPorts[0].traps[0].cornerCount and 79 more of its kind, up to crossPorts[4].traps[15].cornerCount: 0, "
            "now 1 (the corner rounding of cross-port holes, from 1 to 5)\n"
            "diagModelTriangle.cornerCount: 0, now 1 (the corner rounding of a diagonal's holes, from 1 to 10)";
        const QMap<QString, QString> expected{
            // The default design of 2026-12-10, and its 35 cells ending after
            // part 35 as older files do (the last strap slot keeps a new
            // record's width).
            {"written-2026-12-10-template-34.prg",
             roundings + "\nstrapWidth[8]: 0 mm, now 10 mm (the strap width, from 10 to 900 mm)"},
            {"written-2026-12-10-older-35-cells-35-steps.prg", roundings},
            // The default design of 2026-12-12.
            {"template-34.prg", ""},
            {"older-35-cells-35-steps.prg", ""},
        };
        // The rows are the .prg files found in the corpus folder; a file without an entry in
        // expected gets "(no row)", which the test refuses, so each fixture added needs its line.
        const QDir corpus(qEnvironmentVariable("WL_SOURCE_DIR") + QStringLiteral("/tests/fuzz/corpus/prg"));
        const QStringList files = corpus.entryList({QStringLiteral("*.prg")}, QDir::Files);
        // At least the four fixtures listed in expected must be present.
        QVERIFY(files.size() >= 4);
        for (const QString& f : files)
            QTest::newRow(qPrintable(f)) << corpus.filePath(f) << expected.value(f, QStringLiteral("(no row)"));
    }
    void earlierVersionsFilesOpen()
    {
        QFETCH(QString, file);
        QFETCH(QString, said);
        QVERIFY2(said != QStringLiteral("(no row)"), "every project file of the corpus says what opening it changes");
        auto live = validRecord();
        myOpenFile files;
        QVERIFY2(files.ReadParaStream(file, live.get()), qPrintable(files.lastError()));
        QCOMPARE(Brought_Into_Range_Text(files.lastBroughtIntoRange()), said);
        QVERIFY(messages.isEmpty());
        // The pilot hangs where the file's lines were placed: its percent
        // gives the file's distance on the wing as this version builds it.
        QVERIFY(std::fabs(Pilot_Distance(live->pilotShiftPercent, Outline_Centre_Chord(*live)) - live->legaX) < 1e-12);
        // The opened design is kept so that the resaved file can be compared with it field by
        // field.
        const auto opened = std::make_unique<ParaStruct>(*live);
        QVERIFY(files.WriteParaStream(path("resaved.prg"), *live));
        auto back = validRecord();
        QVERIFY(files.ReadParaStream(path("resaved.prg"), back.get()));
        QVERIFY(files.lastBroughtIntoRange().isEmpty());
        QCOMPARE(projectfields::differences(*opened, *back), QStringList());
    }

    // More ribs on a side than the tables hold is a refusal of its own kind.
    void tooManyRibs()
    {
        auto d = validRecord();
        d->cells = 200;
        d->Reset_CellsNumber();
        // 200 cells give 100 ribs on a side, beyond the 65 the tables hold.
        QVERIFY(d->lastRib > 65);
        writeBytes("many.prg", encode(*d));
        auto live = validRecord();
        myOpenFile files;
        QVERIFY(!files.ReadParaStream(path("many.prg"), live.get()));
        QCOMPARE(files.lastReadStatus(), myOpenFile::TooManyRibs);
        QVERIFY2(files.lastError().contains(QStringLiteral("ribs on a side")), qPrintable(files.lastError()));
    }

    void largestWingIsAccepted()
    {
        auto d = validRecord();
        d->cells = 120;
        d->Reset_CellsNumber();
        // 120 cells, the most the cells range takes, give 60 ribs on a side, within the tables.
        QCOMPARE(d->lastRib, 60);
        writeBytes("big.prg", encode(*d));
        auto live = validRecord();
        myOpenFile files;
        QVERIFY(files.ReadParaStream(path("big.prg"), live.get()));
        QCOMPARE(live->lastRib, 60);
    }

    // Earlier versions gave a new design 10 mm straps: such a file opens.
    void earlierNewDesignStrapsAreAccepted()
    {
        auto d = validRecord();
        // Each of the strap slots is set to 10 mm, the lower bound of the strap range.
        for (int& width : d->strapWidth)
            width = 10;
        writeBytes("thin.prg", encode(*d));
        auto live = validRecord();
        myOpenFile files;
        QVERIFY2(files.ReadParaStream(path("thin.prg"), live.get()), qPrintable(files.lastError()));
        QCOMPARE(live->strapWidth[8], 10);
    }

    // A number or count the user gives (through a spin box too) is held to
    // the range the editors offer: just outside it, Open refuses the file,
    // naming the field and the value, and the design open stays as it was.
    // The editors' bounds, written out here as the forms offer them.
    void userNumbersOutsideTheirRange_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("said");
        // 126 cells would give 63 ribs on a side, which the tables hold; the cells range of 2 ..
        // 120 refuses it all the same.
        QTest::newRow("121 cells") << 0 << 121 << "the field cells holds 121, outside the plausible range 2 .. 120";
        QTest::newRow("126 cells, as the tables hold") << 0 << 126 << "the field cells holds 126, outside";
        QTest::newRow("one cell") << 0 << 1 << "the field cells holds 1, outside";
        // (Straps down to 0 mm an earlier version wrote: see
        // earlierValuesAreBroughtIntoRange.)
        QTest::newRow("strap -1 mm")
            << 1 << -1 << "the field strapWidth[2] holds -1, outside the plausible range 10 .. 900";
        QTest::newRow("strap 901 mm") << 1 << 901 << "the field strapWidth[2] holds 901, outside";
        QTest::newRow("strap -4 mm") << 1 << -4 << "the field strapWidth[2] holds -4, outside";
        QTest::newRow("airfoil of a position")
            << 2 << 4 << "the field positionAirfoilIndex[3] holds 4, outside the plausible range 0 .. 3";
        QTest::newRow("holes of a band")
            << 3 << 21 << "the field crossPorts[2].traps[5].holeCount holds 21, outside the plausible range 0 .. 20";
        QTest::newRow("holes of a triangle")
            << 4 << 3 << "the field crossPorts[1].triangles[4].holeCount holds 3, outside the plausible range 0 .. 2";
        QTest::newRow("transition rib") << 5 << 400 << "the field transitionRib2 holds 400, outside";
        QTest::newRow("one line group") << 6 << 1 << "the field lineGroupCount holds 1, outside the plausible range 2 .. 4";
        QTest::newRow("line weight") << 7 << 100 << "the field lineWeights[7] holds 100, outside the plausible range 0 .. 99";
        QTest::newRow("diagonal tab") << 8 << 100 << "the field diagBottomWidth holds 100, outside the plausible range 1 .. 99";
        QTest::newRow("hole rounding") << 9 << -1 << "the field diagModelTriangle.cornerCount holds -1, outside the plausible range 1 .. 10";
        QTest::newRow("hole rounding 11") << 9 << 11 << "the field diagModelTriangle.cornerCount holds 11, outside";
        QTest::newRow("cross-port rounding")
            << 11 << 6 << "the field crossPorts[3].traps[2].cornerCount holds 6, outside the plausible range 1 .. 5";
        QTest::newRow("copied diagonals") << 12 << 100 << "the field diagMask2 holds 100, outside the plausible range 0 .. 64";
        // The twist's editor never gave more than 12 degrees.
        QTest::newRow("twist") << 13 << 13 << "the field maxTwistAngle holds 13, outside the plausible range -12 .. 12";
        // A weight of nothing no version wrote.
        QTest::newRow("no weight") << 14 << 0 << "the field totalWeight holds 0, outside the plausible range 0.1 .. 1000";
        QTest::newRow("brake slack") << 10 << 1 << "the field brakeEdgeRelax holds 0.501, outside the plausible range 0 .. 0.5";
    }
    void userNumbersOutsideTheirRange()
    {
        QFETCH(int, which);
        QFETCH(int, value);
        QFETCH(QString, said);
        auto d = validRecord();
        switch (which) {
        case 0: d->cells = value; d->Reset_CellsNumber(); break;
        case 1: d->strapWidth[2] = value; break;
        case 2: d->positionAirfoilIndex[3] = value; break;
        case 3: d->crossPorts[2].traps[5].holeCount = value; break;
        case 4: d->crossPorts[1].triangles[4].holeCount = value; break;
        case 5: d->transitionRib2 = value; break;
        case 6: d->lineGroupCount = value; break;
        case 7: d->lineWeights[7] = value; break;
        case 8: d->diagBottomWidth = value; break;
        case 9: d->diagModelTriangle.cornerCount = value; break;
        // Case 10 ignores value: 0.501 sits just above the 0.5 bound.
        case 10: d->brakeEdgeRelax = 0.501; break;
        case 11: d->crossPorts[3].traps[2].cornerCount = value; break;
        case 12: d->diagMask2 = value; break;
        case 13: d->maxTwistAngle = value; break;
        case 14: d->totalWeight = value; break;
        }
        writeBytes("outside.prg", encode(*d));
        auto live = validRecord();
        live->span = 4.0;
        myOpenFile files;
        QVERIFY(!files.ReadParaStream(path("outside.prg"), live.get()));
        QCOMPARE(files.lastReadStatus(), myOpenFile::OutOfRange);
        QVERIFY2(files.lastError().startsWith(said), qPrintable(files.lastError()));
        QCOMPARE(live->span, 4.0);
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages[0].startsWith(path("outside.prg")));
    }

    void hugePolygonCountIsRefusedBeforeAllocating()
    {
        auto d = validRecord();
        QByteArray bytes = encode(*d);
        // the point count of the first design airfoil
        const qint64 at = stepOffset(*d, 11) + S(d->designAirfoilNames[0]);
        // A count of 2147483647 and one of 1001, one above the 1000 a polygon may hold; the second
        // replace writes over the first.
        for (const QByteArray& count : {QByteArray::fromHex("7fffffff"), QByteArray::fromHex("000003e9")}) {
            bytes.replace(at, 4, count);
            QBuffer buf;
            buf.setData(bytes);
            buf.open(QIODevice::ReadOnly);
            QString reason;
            // The reads go into d itself; being refused, they leave it as it was for the next
            // count.
            QVERIFY(!Read_Project(&buf, d.get(), &reason));
            QVERIFY2(reason.contains(QStringLiteral("at most 1000")), qPrintable(reason));
        }
    }

    void missingAndUnreadableFiles()
    {
        auto live = validRecord();
        myOpenFile files;
        // An empty path and a missing file are refused without a message; a folder given as the
        // file is refused with one.
        QVERIFY(!files.ReadParaStream(QString(), live.get()));
        QCOMPARE(files.lastReadStatus(), myOpenFile::EmptyPath);
        QVERIFY(!files.ReadParaStream(path("nothing.prg"), live.get()));
        QCOMPARE(files.lastReadStatus(), myOpenFile::FileMissing);
        QVERIFY(messages.isEmpty());
        // a folder exists but cannot be read as a file
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("folder.prg")));
        QVERIFY(!files.ReadParaStream(path("folder.prg"), live.get()));
        QVERIFY(!messages.isEmpty());
        QVERIFY(!files.WriteParaStream(QString()));
    }

    void liveDesignIsWrittenAndRead()
    {
        ParaStruct* live = GetDataStruct();
        // GetDataStruct's record is shared by the whole program; a copy is kept and assigned back
        // at the end so later tests find it unchanged.
        const auto keep = std::make_unique<ParaStruct>(*live);
        live->cells = 40;
        live->Reset_CellsNumber();
        live->span = 10.5;
        myOpenFile files;
        // WriteParaStream given only a path writes the record GetDataStruct returns.
        QVERIFY(files.WriteParaStream(path("live.prg")));
        live->span = 1.0;
        live->flatArea = 3.0; // derived: a read starts it again from zero
        QVERIFY(files.ReadParaStream(path("live.prg"), live));
        QCOMPARE(live->span, 10.5);
        QCOMPARE(live->flatArea, 0.0);
        *live = *keep;
    }

    void failedSaveKeepsTheOldFile()
    {
        auto d = validRecord();
        d->span = 8.0;
        myOpenFile files;
        const QString target = path("keep.prg");
        QVERIFY(files.WriteParaStream(target, *d));
        QFile f(target);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();

        // the disk fills up half-way through the new file
        d->span = 9.0;
        struct rlimit old;
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        struct rlimit small = old;
        // 200 KiB is far below the file's size: steps 30 and 39 alone take 388896 and 427500
        // bytes, so the write fails part way.
        small.rlim_cur = 200 * 1024;
        // Past the limit the system sends SIGXFSZ, which by default ends the process; ignored, the
        // write fails with EFBIG instead.
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        const bool saved = files.WriteParaStream(target, *d);
        // Limit and handler are restored before any check that could return early from the test.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        QVERIFY(!saved);
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages[0].startsWith(target));
        // The system's reason, not what the writer did after it.
        QVERIFY2(messages[0].contains(QString::fromLocal8Bit(std::strerror(EFBIG))), qPrintable(messages[0]));
        QVERIFY(!messages[0].contains(QStringLiteral("canceled")));
        QCOMPARE(files.lastSaveError().code, EFBIG);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        f.close();
        // Only keep.prg matches, hidden files included, so the failed save left no partial file
        // beside it.
        QCOMPARE(QDir(dir.path()).entryList(QStringList() << QStringLiteral("keep.prg*"), QDir::Files | QDir::Hidden).size(), 1);
    }

    void saveIntoReadOnlyFolder()
    {
        const QString folder = path("locked");
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("locked")));
        auto d = validRecord();
        myOpenFile files;
        const QString target = folder + QStringLiteral("/design.prg");
        QVERIFY(files.WriteParaStream(target, *d));
        QFile f(target);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();
        // The owner may still read and enter the folder but no longer write into it.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        QFile probe(folder + QStringLiteral("/probe"));
        // Some users, such as root, write regardless of permissions; the probe tells whether the
        // refusal can be observed at all.
        const bool writable = probe.open(QIODevice::WriteOnly);
        if (writable)
            probe.remove();
        if (!writable) {
            d->span = 3.0;
            messages.clear();
            QVERIFY(!files.WriteParaStream(target, *d));
            QCOMPARE(messages.size(), 1);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), before);
            f.close();
        }
        // Write permission goes back before QSKIP leaves the function, so the temporary folder can
        // still be removed.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (writable)
            QSKIP("this user may write into read-only folders");
    }

    void logFileAppendsEntries()
    {
        GlobClass* g = GetGlobClass();
        const QString keep = g->dxfDir;
        // The log is written into dxfDir; pointing it at the temporary folder keeps the entries
        // there.
        g->dxfDir = dir.path();
        QFile::remove(path("wingloft.log"));
        WriteLogFile(QStringLiteral("first"));
        WriteLogFile(QStringLiteral("second entry"));
        QFile f(path("wingloft.log"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Each entry is written as " \n" followed by its text: " \nfirst", then " \nsecond entry".
        QCOMPARE(f.readAll(), QByteArray(" \nfirst \nsecond entry"));
        g->dxfDir = dir.path() + QStringLiteral("/no/such/folder");
        WriteLogFile(QStringLiteral("lost")); // nothing happens
        g->dxfDir = keep;
    }

    void fileDialogsGoThroughTheInstalledFunction()
    {
        // With no dialog function installed the chooser returns an empty path.
        QCOMPARE(myOpenFile::DialogReadFromFile(QStringLiteral("/w")), QString());
        QStringList seen;
        // choose builds a callback that records the dialog's kind, title, folder and filter, and
        // answers /w/a.prg each time.
        auto choose = [&](const char* kind) {
            return [&seen, kind](const QString& title, const QString& d, const QString& filter) {
                seen << QStringLiteral("%1|%2|%3|%4").arg(kind, title, d, filter);
                return QStringLiteral("/w/a.prg");
            };
        };
        user.onOpenFile = choose("open");
        user.onSaveFile = choose("save");
        QCOMPARE(myOpenFile::DialogReadFromFile(QStringLiteral("/w")), QStringLiteral("/w/a.prg"));
        myOpenFile::DialogWriteToFile(QStringLiteral("/w"));
        myOpenFile::DialogNewFile(QStringLiteral("/w"));
        // Both callbacks are removed so later tests start without them.
        user.onOpenFile = nullptr;
        user.onSaveFile = nullptr;
        QCOMPARE(seen, QStringList({"open|Open File in work directory|/w|Files (*.prg)",
                                    "save|Save File [as .. select a name]|/w|Files (*.prg)",
                                    "save|Enter New file [name.prg] and Save |/w|Files (*.prg)"}));
    }

    // A project may have any name its folder takes (255 bytes with its
    // ending on the usual disks): a longer one is refused when it is
    // chosen, saying why and what the folder takes, and nothing is written.
    // The longest name taken saves; one byte more the system refuses (the
    // bound is the system's, not the program's).
    void projectNameTooLongForTheFolder_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("told"); // empty when the name is taken
        QTemporaryDir probe;
        // pathconf asks the folder's file system for its longest name, in bytes.
        const long most = ::pathconf(QFile::encodeName(probe.path()).constData(), _PC_NAME_MAX);
        if (most != 255)
            QSKIP("the rows are written for a folder that takes names of 255 bytes");
        const QString a252 = QString(252, 'a');
        // 252 characters plus ".prg" make 256 bytes, one more than the folder takes.
        QTest::newRow("252 characters, completed to 256")
            << a252
            << "This name is too long for a project:\n" + a252 + ".prg\n\nIt has 256 bytes, and this folder takes "
               "names of at most 255 bytes, its ending included.\n\nChoose a shorter name. Nothing was written.";
        QTest::newRow("one byte more than the folder takes") << QString(252, 'b') + ".prg" << "It has 256 bytes, and";
        // As the row counts them, 130 of these letters take 260 bytes, and with ".prg" the name
        // has 264 bytes in 134 characters.
        QTest::newRow("letters of two bytes")
            << QString(130, QChar(0xE9))
            << "It has 264 bytes (134 characters: a letter outside English takes two bytes or more), and this folder "
               "takes names of at most 255 bytes";
        // 251 + 4 = 255 bytes, the longest name taken.
        QTest::newRow("the longest name taken") << QString(251, 'c') + ".prg" << QString();
        QTest::newRow("252 characters with the ending") << QString(248, 'd') + ".prg" << QString();
        // 125 two-byte letters and "e.prg" make 250 + 5 = 255 bytes.
        QTest::newRow("letters of two bytes, 255 bytes") << QString(125, QChar(0xE9)) + "e.prg" << QString();
    }
    void projectNameTooLongForTheFolder()
    {
        QFETCH(QString, typed);
        QFETCH(QString, told);
        QTemporaryDir folder;
        // Both choosers receive the typed name in the same folder; a name without ".prg" is
        // completed with it.
        user.onSaveFile = [&](const QString&, const QString&, const QString&) { return folder.filePath(typed); };
        const QString chosen = myOpenFile::DialogWriteToFile(folder.path());
        const QString new_ = myOpenFile::DialogNewFile(folder.path());
        user.onSaveFile = nullptr;
        const QString completed = folder.filePath(typed.endsWith(".prg") ? typed : typed + ".prg");
        if (told.isEmpty()) {
            QCOMPARE(chosen, completed);
            QCOMPARE(new_, completed);
            QVERIFY(messages.isEmpty());
            myOpenFile files;
            QVERIFY2(files.WriteParaStream(chosen, *validRecord()), qPrintable(files.lastSaveFailure()));
            // Saved again over itself, and nothing left beside it.
            QVERIFY2(files.WriteParaStream(chosen, *validRecord()), qPrintable(files.lastSaveFailure()));
            QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList({QFileInfo(completed).fileName()}));
            // One byte more than the longest, and the save fails as the
            // chooser says.
            if (QFile::encodeName(QFileInfo(completed).fileName()).size() == 255)
                QCOMPARE(Save_File(folder.filePath("d" + QFileInfo(completed).fileName()), QByteArray("x")).code,
                         ENAMETOOLONG);
            return;
        }
        QVERIFY(chosen.isEmpty());
        QVERIFY(new_.isEmpty());
        // Each chooser refuses with the same message, two in all, and asks under the title "Name
        // too long".
        QCOMPARE(messages.size(), 2);
        QCOMPARE(user.asked.last().title, QString("Name too long"));
        QVERIFY2(messages[0].contains(told), qPrintable(messages[0]));
        QCOMPARE(messages[0], messages[1]);
        QVERIFY(messages[0].endsWith("Choose a shorter name. Nothing was written."));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        // The system refuses to save it too.
        QCOMPARE(Save_File(completed, QByteArray("x")).code, ENAMETOOLONG);
    }

    // Damaged files never crash the reader and never make it allocate much;
    // a refused file leaves the receiving record exactly as it was.
    void damagedFiles()
    {
        auto source = validRecord();
        fillFileMembers(*source, 77);
        for (QPolygonF& p : source->ribAirfoils)
            p.clear(); // keeps the file small, so that many damaged copies can be read
        const QByteArray good = encode(*source);

        auto live = validRecord();
        // A full polygon in the live record, part of what every refused whole read must leave
        // unchanged.
        live->designAirfoils[0] = QPolygonF(1000);
        const auto pristine = std::make_unique<ParaStruct>(*live);
        QByteArray snapshot = recordImage(*live);
        // Stream-only reads go into scratch; what they leave in it is never checked.
        auto scratch = std::make_unique<ParaStruct>();

        const bool hooks = __sanitizer_install_malloc_and_free_hooks && __sanitizer_get_allocated_size;
        if (hooks)
            __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree);

        // A fixed seed, so each run damages the same files in the same way.
        QRandomGenerator rng(20240611);
        int refused = 0, accepted = 0, wholeReads = 0;
        long long worst = 0;
        QByteArray work(good.size(), Qt::Uninitialized); // reused: no fresh memory per round
        for (int round = 0; round < 2000; ++round) {
            std::memcpy(work.data(), good.constData(), size_t(good.size()));
            QByteArray bytes;
            if (round % 2 == 0) {
                // Even rounds cut the file to a random length below its full size; fromRawData
                // shares work's bytes without copying them.
                bytes = QByteArray::fromRawData(work.constData(), int(rng.bounded(good.size())));
            } else {
                const int flips = 1 + int(rng.bounded(4));
                for (int k = 0; k < flips; ++k) {
                    // half of the flips go to the first part of the file, where counts and indexes are
                    const int at = int(rng.bounded(k % 2 ? good.size() : 40000));
                    // Each flip changes one random bit of the chosen byte.
                    work.data()[at] = char(work[at] ^ (1 << rng.bounded(8)));
                }
                bytes = QByteArray::fromRawData(work.constData(), work.size());
            }
            QBuffer buf(&bytes);
            buf.open(QIODevice::ReadOnly);
            // The peak is set back to the current total, so worst measures only what this round
            // allocated beyond what was already held.
            const long long base = heapNow.load();
            heapPeak = base;
            // 79 of every 80 rounds run the stream operator alone into scratch; rounds 0, 80, 160
            // and so on run the whole read, and as those are even each whole read gets a cut file.
            if (round % 80 != 0) {
                // the stream reader alone, into a record that is reused
                QDataStream stream(&buf);
                stream.setVersion(QDataStream::Qt_4_8);
                stream >> *scratch;
                worst = qMax(worst, heapPeak.load() - base);
                (stream.status() == QDataStream::Ok ? accepted : refused)++;
                continue;
            }
            // the whole read into a live record
            ++wholeReads;
            const bool ok = Read_Project(&buf, live.get());
            // The whole read's peak leaves out sizeof(ParaStruct), the fresh record the info line
            // below excludes.
            worst = qMax(worst, heapPeak.load() - base - qint64(sizeof(ParaStruct)));
            if (ok) {
                // An accepted read changes live, so it is set back to pristine and its image
                // retaken before the next whole read.
                ++accepted;
                *live = *pristine;
                snapshot = recordImage(*live);
            } else {
                ++refused;
                QVERIFY2(snapshot == recordImage(*live),
                         qPrintable(QStringLiteral("round %1 changed the record").arg(round)));
            }
        }
        if (hooks)
            __sanitizer_install_malloc_and_free_hooks(nullptr, nullptr);
        qInfo("%d refused, %d accepted (%d whole reads), peak heap beyond the fresh record %.2f MB", refused,
              accepted, wholeReads, worst / 1e6);
        // More than half of the 2000 damaged files must be refused.
        QVERIFY(refused > 1000);
        // The heap bound holds only where the hooks measured: under 50 MB beyond the base in any
        // round.
        if (hooks)
            QVERIFY(worst < 50LL * 1000 * 1000);
    }
};

// Runs without a GUI application; file dialogs and messages go through the functions ScriptedUser
// installs.
QTEST_GUILESS_MAIN(TestProjectFile)
#include "tst_projectfile.moc"
