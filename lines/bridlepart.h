#pragma once

// The part of the design the bridle manager owns. The manager stays open
// beside the other editors and edits a draft of the design
// (widgets/draftsession.h); these say what of the draft is its own: the
// line plan (the frame, the line groups and the riser tree), the number of
// line groups with their load shares, the line-row weights and the brake
// settings, and what their placement derives from them (the group loads,
// the riser points, the brakes' relaxation).

class ParaStruct;

// Brings into `design` (the live design as it now is) the bridle values
// that `draft` changed since `base`: each load share, weight and brake
// setting, the group count, each line group and the riser tree, each as a
// whole. When it brought any, the line plan is placed on the wing of
// `design` (Place_Line_Plan), which erases, telling the user, a group
// drawn for a wing of another number of cells. A value the draft left as
// it was stays as `design` holds it, so nothing another edit changed or
// erased comes back. Returns whether it brought any.
bool Merge_Bridle_Part(ParaStruct* design, const ParaStruct& draft, const ParaStruct& base);

// Writes the bridle part of `draft`, what derives from it included, into
// `design`; the rest of `design` is left as it is.
void Take_Bridle_Part(ParaStruct* design, const ParaStruct& draft);
