#pragma once

// The part of the design the bridle manager owns, named once. The manager
// stays open beside the other editors and edits a draft of the design
// (widgets/draftsession.h); this is what of the draft is its own: the number
// of line groups with their load shares, the line-row weights, the brake
// settings, each line group and the riser tree (with its frame), each group
// compared as the user drew it (its nodes, lines, lengths, diameters and
// canopy ends; without lines, nothing is drawn), not as its placement on the
// wing left it. A new cell count
// erases the line groups: the draft's rule for a value both change is
// DraftSession's.

#include "core/designpart.h"

// The table of the part. Its values are derived by placing the line plan on
// the wing as it now is (Place_Line_Plan), which erases, telling the user, a
// group drawn for a wing of another number of cells.
const DesignPart& Bridle_Part();

// Writes the bridle part of `draft`, what its placement derived included (the
// frame, the placed groups, the group loads, the risers' points, the brakes'
// relaxation), into `design`; the rest of `design` is left as it is.
void Take_Bridle_Part(ParaStruct* design, const ParaStruct& draft);
