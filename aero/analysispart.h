#pragma once

// The part of the design the CFD analysis owns. The analysis window stays
// open beside the other editors and edits a draft of the design
// (widgets/draftsession.h); these are the values it sets there: the run's
// settings (twist, profile alignment, smooth or inflated model) and the
// constants of the glide polar its polar window sets (the flying weight,
// the tow force, the pilot's area and drag coefficient, the lines' drag
// coefficient, Oswald's factor and the pilot's position).

class ParaStruct;

// Brings into `design` each of those values that `draft` changed since
// `base`; a value the draft left as it was stays as `design` holds it.
// Nothing is derived. Returns whether it brought any.
bool Merge_Analysis_Part(ParaStruct* design, const ParaStruct& draft, const ParaStruct& base);

// Whether `draft` holds any of those values other than `base` does.
bool Analysis_Part_Changed(const ParaStruct& draft, const ParaStruct& base);
