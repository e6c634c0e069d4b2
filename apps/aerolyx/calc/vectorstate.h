#pragma once

// aerolyx: the analysis runs on the 128-bit vector instructions of the
// build's baseline processor. Code that ran before it on the same thread and
// left the upper halves of the 256-bit registers in use (the window's
// toolkit does, on starting and between events) makes each of those
// instructions wait on the upper half it does not touch: measured in the
// window, an analysis then took 1.6 times the processor time it takes
// otherwise, whatever work space it had. The analysis clears that state
// before it starts.

namespace aerolyx {

// Clears the upper halves of the vector registers where the processor has
// 256-bit ones; does nothing elsewhere.
void Clear_Upper_Vector_State();

} // namespace aerolyx
