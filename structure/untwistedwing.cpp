#include "structure/untwistedwing.h"

#include "core/calcul3d.h"
#include "core/parastruct.h"

UntwistedWing::UntwistedWing() = default;
UntwistedWing::~UntwistedWing() = default;

const ParaStruct* UntwistedWing::view(const ParaStruct& design)
{
    if (!record) {
        record = std::make_unique<ParaStruct>(design);
        RecomputeParams flat;
        flat.twist = 0.0;
        Refresh_Calculations(record.get(), flat);
        return record.get();
    }
    // The wing stays this record's alone: a computation reading it through
    // the record then copies nothing.
    Assign_Keeping_Wing(record.get(), design);
    return record.get();
}

void UntwistedWing::forget()
{
    record.reset();
}
