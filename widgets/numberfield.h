#pragma once

// A number field that gives the design one of its numbers (an entry of
// core/designinputs.h): it reads its text as every number field reads, and
// refuses a text that is no value of that number, telling the user the range.
// A spin box that gives one takes its range from the same entry.

#include <QString>

class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;
struct DesignInput;

// Takes the field's text as the input's value: stores it in *value and
// returns true. A text that is no value of the input leaves *value as it
// was: the field shows `kept` again (the text of the value it keeps, put
// back without a change signal, before the message takes the focus), the
// user is told the range, and the result is false.
bool Take_Input(QLineEdit* field, const DesignInput& input, double* value, const QString& kept);

// For a field whose values are taken as they are typed (half-typed text is
// passed over): when the editing ends on a text that is no value of the
// input, `kept` is put back and the user told, as above, and the result is
// false. A field holding a value is left as it is. `kept` is the value the
// field held before the typing began: the caller puts the design back to it
// too, so that a refused text leaves nothing of the values typed on the way
// ("1", "10", "100" on the way to "100000").
bool Settle_Input(QLineEdit* field, const DesignInput& input, const QString& kept);

// The box offers exactly the input's range, whatever its form file says; a
// box that counts in steps of `unit` (4 mm a step) offers the range divided
// by it. Setting the range changes no value of the design (the box's signals
// are blocked).
void Set_Input_Range(QSpinBox* box, const DesignInput& input, double unit = 1);
void Set_Input_Range(QDoubleSpinBox* box, const DesignInput& input);
