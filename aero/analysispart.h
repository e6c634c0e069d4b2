#pragma once

// The part of the design the CFD analysis owns, named once. The analysis
// window stays open beside the other editors and edits a draft of the design
// (widgets/draftsession.h); these are the values it sets there: the run's
// settings (twist, profile alignment, smooth or inflated model) and the
// constants of the glide polar its polar window sets (the flying weight, the
// tow force, the pilot's area and drag coefficient, the lines' drag
// coefficient, Oswald's factor and the pilot's position). General data sets
// the twist, the alignment, the weight and the tow force too, and Pilot
// position the pilot's position: the draft's rule for a value both change is
// DraftSession's.

#include "core/designpart.h"

// The table of the part. Values the recompute reads (the twist, the
// alignment, the weight the lines carry, the pilot's position the lines
// hang from) are derived by the whole recompute; the polar's own constants
// derive nothing.
const DesignPart& Analysis_Part();
