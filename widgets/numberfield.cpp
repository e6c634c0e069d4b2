#include "widgets/numberfield.h"

#include "core/designinputs.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

#include <cmath>

bool Settle_Input(QLineEdit* field, const DesignInput& input, const QString& kept)
{
    const QString typed = field->text();
    if (Input_From_Text(input, typed))
        return true;
    {
        // The message box takes the focus, which ends the editing once more:
        // by then the field holds a value again.
        const QSignalBlocker quiet(field);
        field->setText(kept);
    }
    Refuse_Input(input, typed, kept);
    return false;
}

bool Take_Input(QLineEdit* field, const DesignInput& input, double* value, const QString& kept)
{
    if (!Settle_Input(field, input, kept))
        return false;
    *value = *Input_From_Text(input, field->text());
    return true;
}

void Set_Input_Range(QSpinBox* box, const DesignInput& input, double unit)
{
    // Whole steps inside the range: a bound between two steps is not offered.
    const QSignalBlocker quiet(box);
    box->setRange(int(std::ceil(input.range.lo / unit)), int(std::floor(input.range.hi / unit)));
}

void Set_Input_Range(QDoubleSpinBox* box, const DesignInput& input)
{
    const QSignalBlocker quiet(box);
    box->setRange(input.range.lo, input.range.hi);
}
