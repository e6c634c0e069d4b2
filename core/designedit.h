#pragma once

// How an edit reaches the design: every editor that changes the design
// record hands the change over here, so that the derived data, the rebuild
// revision the views and the analysis results compare against, and the
// flags other editors read follow the same rules whichever editor made it.

#include <functional>

class ParaStruct;

// The rib bookkeeping of a wing of `cells` cells (both halves together).
// An odd count has a centre cell (rib 0 is its middle, rib 1 its side), an
// even count a centre rib (rib 0).
struct RibLayout {
    int firstRib = 0;  // 1 with a centre cell, 0 with a centre rib
    int sideCells = 0; // whole cells on one side beside the centre cell
    int lastRib = 0;   // the tip rib
    int lastCell = 0;  // the tip cell
    bool centreCell = false;
    bool centreRib = false;
};
RibLayout Rib_Layout(int cells);

// What an edit touched. It decides what follows:
//
//                 recompute   new revision   risers to update
//   Wing              x             x               x
//   Parts             x             x
//   Lines                           x               x
//   Marks                           x
//   Nothing           x
//
// Wing: what the lines hang from (outline, airfoils, attachment rows,
//   billow, pilot position, cell count).
// Parts: what sits in or on the wing without moving the attachment points
//   (diagonals, ports, mini-ribs, line lengths).
// Lines: the line plan, already placed by its editor.
// Marks: what is only drawn from stored values (seam allowances, stripes,
//   hole shapes); nothing derived depends on it.
// Nothing: no edit to commit (a record built by hand that no view has seen
//   yet): the derived data follow the record, and views and results keep
//   counting it as the design they know. A design read from its file is a
//   change of everything (Wing).
//
// After every edit applied here the derived data are current: a further
// recompute would derive every table as it stands. Views and editors read
// the design as they find it and recompute nothing to be sure.
enum class DesignEdit { Wing, Parts, Lines, Marks, Nothing };

// Applies an edit made to `design`: the recompute (whose last step places
// the lines on the wing as it now is) where the edit needs one, shown to the
// user as a wait (UserWait, core/userinteraction.h), then a new
// rebuild revision for the views and results, the flag that tells the
// riser editor the lines moved, and the change announced (as kept, or only
// shown while a hold on the design is open: below).
void Apply_Edit(ParaStruct* design, DesignEdit what);

// Every change of a design is announced to the views that draw it, so that
// each of them draws it again as it now is, without waiting for the user to
// click in it. Views draw when they paint and rebuild what they draw from
// the design they find then: what they are told is only that a paint is due.
// Apply_Edit announces every edit (Nothing is none), and so does an editor
// writing its backup back on Cancel; a project opened or made new reaches
// the design through Apply_Edit.
//
// An announcement also says whether the change is kept. Some editors apply
// their edit to the design while they are open, for the views to show it
// (General data's cell count, Scale's preview, Billow compensation, Pilot
// position key by key), and may still take it back (Cancel). Such an editor
// holds the design while it is open (DesignEditHold): what is announced of
// the design meanwhile is only shown. When it closes keeping a change, one
// announcement keeps it; when it takes its edit back, the design is once
// more what the last kept announcement told. The drafts of the editors that
// stay open beside the others (widgets/draftsession.h) follow only what is
// kept; the views draw both.
enum class DesignChange {
    Shown, // applied under a hold: the editor may still take it back
    Kept,  // an editor's OK or a close that keeps, a project opened or made
};

using DesignChangeListener = std::function<void(const ParaStruct* design, DesignChange how)>;

// Told of every change announced while it lives; the view that holds it
// compares the design with its own. Neither copied nor moved: a view owns
// exactly one.
class DesignChangeWatch
{
public:
    explicit DesignChangeWatch(DesignChangeListener listener);
    // For a listener that draws whatever the change is.
    explicit DesignChangeWatch(std::function<void(const ParaStruct* design)> listener);
    ~DesignChangeWatch();
    DesignChangeWatch(const DesignChangeWatch&) = delete;
    DesignChangeWatch& operator=(const DesignChangeWatch&) = delete;

private:
    friend void Announce_Design_Change(const ParaStruct* design);
    friend class DesignEditHold;
    static void announce(const ParaStruct* design, DesignChange how);
    DesignChangeListener listener;
};

// Tells every live watch that `design` changed: as kept, unless a hold on
// it is open.
void Announce_Design_Change(const ParaStruct* design);

// A hold on a design for as long as an editor that applies its edit while
// open is open (widgets/editsession.h takes one for each session). Holds of
// one design nest: the outermost decides what is kept.
class DesignEditHold
{
public:
    explicit DesignEditHold(const ParaStruct* design);
    // Ends the hold, if still open, without a word: the editor is going
    // with the program.
    ~DesignEditHold();
    DesignEditHold(const DesignEditHold&) = delete;
    DesignEditHold& operator=(const DesignEditHold&) = delete;

    // Ends the hold and announces the design once more: as kept when
    // `kept` (the editor closed keeping a change) and no other hold of it
    // is open, else as shown (the edit was taken back, or an outer hold
    // still decides). Nothing the second time.
    void end(bool kept);

private:
    const ParaStruct* design;
};

// The holds open on `design` now. A draft taken while a hold was open took
// a design that was only shown: it takes the design again once that hold
// has ended, however it ended.
int Design_Edit_Holds(const ParaStruct* design);

// Gives a design being built the cell count `cells`: the rib bookkeeping,
// a rib layout of its own (no cell-width step, no rib shifts, the line
// attachment indexes reset) and the transition ribs of the new tip. Nothing
// is recomputed.
void Set_Cell_Count(ParaStruct* design, int cells);

// The user's change of the cell count, once the user has agreed to lose the
// line groups: Set_Cell_Count, every line group erased (its nodes and canopy
// ends name cells and ribs of the old count), and the edit applied as a
// change of the wing. The riser tree, which hangs from the groups' roots
// and not from the ribs, stays. Counts outside the range of the number of
// cells (core/designinputs.h) and the count the design has change nothing.
// Returns whether the design changed.
bool Change_Cell_Count(ParaStruct* design, int cells);
