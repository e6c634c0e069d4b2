#include "core/designpart.h"

#include "core/parastruct.h"

#include <QLocale>
#include <QStringList>

namespace {

// A number as the record holds it, with its unit: the shortest text that
// reads back as that number, so that two values read apart whenever they
// differ, and a value typed reads as typed.
QString numberText(double v, const char* unit)
{
    const QString number = QString::number(v, 'g', QLocale::FloatingPointShortest);
    return *unit ? number + QLatin1Char(' ') + QString::fromUtf8(unit) : number;
}

// A value read and written through one accessor, `at(record)`, which
// gives the member of a record of either constness.
template <typename At>
PartValue numberValue(const QString& name, const char* unit, At at, bool derives)
{
    PartValue v;
    v.name = name;
    v.same = [at](const ParaStruct& a, const ParaStruct& b) { return at(a) == at(b); };
    v.take = [at](ParaStruct* into, const ParaStruct& from) { at(*into) = at(from); };
    v.text = [at, unit](const ParaStruct& d) { return numberText(double(at(d)), unit); };
    v.derives = derives;
    return v;
}

} // namespace

PartValue Part_Number(const DesignNumber<double>& n, bool derives)
{
    return numberValue(QString::fromUtf8(n.input.name), n.input.unit,
                       [&n](auto& d) -> decltype(auto) { return n.at(d); }, derives);
}

PartValue Part_Number(const DesignNumber<int>& n, bool derives)
{
    return numberValue(QString::fromUtf8(n.input.name), n.input.unit,
                       [&n](auto& d) -> decltype(auto) { return n.at(d); }, derives);
}

PartValue Part_Number(const DesignNumber<double, int>& n, int slot, const QString& name)
{
    return numberValue(name, n.input.unit, [&n, slot](auto& d) -> decltype(auto) { return n.at(d, slot); }, true);
}

PartValue Part_Number(const DesignNumber<int, int>& n, int slot, const QString& name)
{
    return numberValue(name, n.input.unit, [&n, slot](auto& d) -> decltype(auto) { return n.at(d, slot); }, true);
}

PartMerge Merge_Part(const DesignPart& part, ParaStruct* design, const ParaStruct& draft, const ParaStruct& base)
{
    PartMerge m;
    for (const PartValue& v : part.values) {
        if (v.same(draft, base))
            continue;
        // Kept elsewhere after the draft changed it: the kept value stands.
        if (!v.same(*design, base)) {
            if (!v.same(*design, draft))
                m.replaced.append({v.name, v.text(draft), v.text(*design)});
            continue;
        }
        v.take(design, draft);
        ++m.taken;
        m.derive = m.derive || v.derives;
    }
    return m;
}

QStringList Pending_Values(const DesignPart& part, const ParaStruct& draft, const ParaStruct& base)
{
    QStringList names;
    for (const PartValue& v : part.values)
        if (!v.same(draft, base))
            names << v.name;
    return names;
}

void Take_Part(const DesignPart& part, ParaStruct* into, const ParaStruct& from)
{
    for (const PartValue& v : part.values)
        v.take(into, from);
}

QString Replaced_Values_Text(const QList<ReplacedValue>& replaced)
{
    QStringList lines;
    for (const ReplacedValue& r : replaced)
        // Two drawings whose words are alike (as many lines, as long) still
        // differ: said so, not the same words twice.
        lines << (r.kept == r.pending
                      ? QStringLiteral("%1: now the one kept there, %2 (here another one, also %3)")
                      : QStringLiteral("%1: now %2 (was %3 here)"))
                     .arg(r.name, r.kept, r.pending);
    return lines.join(QLatin1Char('\n'));
}
