#pragma once

// The part of the design an editor that stays open beside the others owns
// (widgets/draftsession.h), named once: a table of its values. What the
// editor's draft brings along when it follows the design, whether an edit of
// it is pending, and which of its values another editor's kept edit
// replaced are all read from this one table, so a value is the editor's
// exactly when its part lists it.
//
// A value is compared as the user gave it: what the recompute derives from
// it (a line's placed ends, the group loads) is no value of the part.

#include <QList>
#include <QString>

#include <functional>

#include "core/designvalues.h"

class ParaStruct;

// One value of a part.
struct PartValue {
    // In the user's words, as a message names it ("twist angle").
    QString name;
    // Whether two records hold the same value.
    std::function<bool(const ParaStruct& a, const ParaStruct& b)> same;
    // Writes the value `from` holds into `into`.
    std::function<void(ParaStruct* into, const ParaStruct& from)> take;
    // The value as a record holds it, in words (not rounded).
    std::function<QString(const ParaStruct& d)> text;
    // Whether the recompute derives anything from it; a constant only the
    // polar reads derives nothing.
    bool derives = true;
};

struct DesignPart {
    QList<PartValue> values;
    // Brings up to date, in a design into which values of the part were
    // taken, what the recompute derives from them, on the wing as the design
    // now is (the whole recompute, or the step that reads them).
    std::function<void(ParaStruct* design)> derive;
    // Whether derive is the whole recompute, which writes every table of
    // the wing anew: a draft then derives in the tables it holds already
    // rather than in those it would share with the design (which it would
    // copy first, to overwrite them whole).
    bool derivesWing = false;
};

// A number of the input table as a value of a part, named as the table
// names it; the slot forms take the name, which says the slot.
PartValue Part_Number(const DesignNumber<double>& number, bool derives = true);
PartValue Part_Number(const DesignNumber<int>& number, bool derives = true);
PartValue Part_Number(const DesignNumber<double, int>& number, int slot, const QString& name);
PartValue Part_Number(const DesignNumber<int, int>& number, int slot, const QString& name);

// A value of the part that the draft changed and that another editor kept
// meanwhile as another value: the kept value stands, the pending one is
// replaced.
struct ReplacedValue {
    QString name;
    QString pending; // what the draft held
    QString kept;    // what stands
};

struct PartMerge {
    int taken = 0;        // the draft's values brought along
    bool derive = false;  // one of them derives something
    QList<ReplacedValue> replaced;
};

// The rule of a value both a draft and another editor change: brings into
// `design` (the design as another edit left it) each value of the part that
// `draft` changed since `base` (the design as the draft last took it),
// unless `design` too holds a value other than `base`'s: that value was
// kept after the draft's change and stands, and is listed as replaced. A
// value the draft left as it was stays as `design` holds it, so nothing
// another edit changed comes back. Derives nothing (DesignPart::derive).
PartMerge Merge_Part(const DesignPart& part, ParaStruct* design, const ParaStruct& draft, const ParaStruct& base);

// The names of the values of the part that `draft` holds other than `base`.
QStringList Pending_Values(const DesignPart& part, const ParaStruct& draft, const ParaStruct& base);

// Writes every value of the part from `from` into `into`.
void Take_Part(const DesignPart& part, ParaStruct* into, const ParaStruct& from);

// What the user is told when kept values replaced pending ones, one line a
// value: what stands and what the draft held, never the same words as if
// nothing had changed.
QString Replaced_Values_Text(const QList<ReplacedValue>& replaced);
