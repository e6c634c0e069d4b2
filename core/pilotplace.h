#pragma once

// The pilot's place along the centre rib. The design stores it once, as the
// user gives it: pilotShiftPercent, the pilot's distance behind the centre
// rib's leading edge in percent of the centre chord, held to its range by
// the input table (core/designinputs.h) and kept as typed. In percent it
// stays where the user put it along the chord when the wing is scaled or
// given another span. The same distance in metres, legaX, is derived: the
// recompute takes it from the percent and the centre chord it has just
// computed (ParaStruct::Set_VHanging, core/calcul3d.cpp), before the hanging
// point, the lines, the bridle and the side views read it. The project file
// keeps both slots, legaX as derived; earlier versions kept the two apart,
// and their files are read for the place their lines were placed for
// (core/openfile.cpp).

class ParaStruct;

// The chord of the centre rib (slot firstRib) in metres, as the design's
// outline holds it.
double Centre_Chord(const ParaStruct& design);

// `percent` of a centre chord of `centreChord` metres, in metres.
double Pilot_Distance(double percent, double centreChord);
// The design's pilot in metres behind the centre rib's leading edge: what
// the recompute stores as legaX.
double Pilot_Distance(const ParaStruct& design);

// The percent of a centre chord of `centreChord` metres that `metres` is.
// Of the numbers next to the quotient it is one that Pilot_Distance takes
// back to `metres` exactly, where there is one, so that a place given in
// metres is derived again to the last bit. 0 for a chord of 0.
double Pilot_Shift_For(double metres, double centreChord);
