#include "core/designedit.h"

#include "core/calcul3d.h"
#include "core/designvalues.h"
#include "core/parastruct.h"
#include "core/userinteraction.h"

#include <QList>

#include <utility>

namespace {
// The watches alive now, in the order they were made.
QList<DesignChangeWatch*>& watches()
{
    static QList<DesignChangeWatch*> all;
    return all;
}

// The designs held now, one entry a hold.
QList<const ParaStruct*>& held()
{
    static QList<const ParaStruct*> all;
    return all;
}
} // namespace

DesignChangeWatch::DesignChangeWatch(DesignChangeListener listener)
    : listener(std::move(listener))
{
    watches().append(this);
}

DesignChangeWatch::DesignChangeWatch(std::function<void(const ParaStruct* design)> listener)
    : DesignChangeWatch([draw = std::move(listener)](const ParaStruct* design, DesignChange) {
        if (draw)
            draw(design);
    })
{
}

DesignChangeWatch::~DesignChangeWatch()
{
    watches().removeOne(this);
}

void DesignChangeWatch::announce(const ParaStruct* design, DesignChange how)
{
    // A listener may make or drop a watch (a view built or closed on the
    // way): the list is walked as it stood, skipping those gone since.
    const QList<DesignChangeWatch*> now = watches();
    for (DesignChangeWatch* watch : now)
        if (watches().contains(watch) && watch->listener)
            watch->listener(design, how);
}

void Announce_Design_Change(const ParaStruct* design)
{
    DesignChangeWatch::announce(design, held().contains(design) ? DesignChange::Shown : DesignChange::Kept);
}

DesignEditHold::DesignEditHold(const ParaStruct* design) : design(design)
{
    held().append(design);
}

DesignEditHold::~DesignEditHold()
{
    if (design)
        held().removeOne(design);
}

void DesignEditHold::end(bool kept)
{
    if (!design)
        return;
    const ParaStruct* d = std::exchange(design, nullptr);
    held().removeOne(d);
    DesignChangeWatch::announce(d, kept && !held().contains(d) ? DesignChange::Kept : DesignChange::Shown);
}

int Design_Edit_Holds(const ParaStruct* design)
{
    return int(held().count(design));
}

RibLayout Rib_Layout(int cells)
{
    RibLayout r;
    r.firstRib = cells % 2; // remainder with the sign of cells
    r.sideCells = (cells - r.firstRib) / 2;
    r.lastRib = r.sideCells + r.firstRib;
    r.lastCell = r.lastRib - 1;
    r.centreCell = r.firstRib == 1;
    r.centreRib = r.firstRib == 0;
    return r;
}

void Apply_Edit(ParaStruct* design, DesignEdit what)
{
    if (!design)
        return;
    const bool recompute = what == DesignEdit::Wing || what == DesignEdit::Parts || what == DesignEdit::Nothing;
    if (recompute) {
        // A recompute of a large wing takes a good part of a second.
        const UserWait wait;
        Refresh_Calculations(design);
    }
    // The revision is renewed after the recompute: whatever a view or a
    // result reads under the new number is what the recompute left.
    if (what != DesignEdit::Nothing)
        design->geometryChanged.raise();
    if (what == DesignEdit::Wing || what == DesignEdit::Lines)
        design->linesOutdated = true;
    if (what != DesignEdit::Nothing)
        Announce_Design_Change(design);
}

void Set_Cell_Count(ParaStruct* design, int cells)
{
    if (!design)
        return;
    designvalue::kCells.at(*design) = cells;
    design->Reset_CellsNumber();
    // Before any recompute: the rib airfoils are morphed between the
    // transition ribs, which must be those of the new tip.
    design->Setup_TransitionRibs();
}

bool Change_Cell_Count(ParaStruct* design, int cells)
{
    const DesignNumber<int>& count = designvalue::kCells;
    if (!design || !count.input.range.holds(cells) || cells == count.at(*design))
        return false;
    Set_Cell_Count(design, cells);
    // Erased here, at the change the user agreed to, and not when some editor
    // is next shown: until then a save, an export or a view would carry lines
    // ending off the new ribs or on ribs the wing no longer has.
    for (BridleGroup& group : design->bridle.groups)
        Erase_Line_Group(&group);
    Apply_Edit(design, DesignEdit::Wing);
    return true;
}
