#pragma once

// What the program takes from the airfoil library and the geometry core.

#include "core/airfoil.h"
#include "core/transf.h"

namespace splinora {

// The airfoil reader of every program, with its contour check; why
// receives the reason of a refusal.
inline QPolygonF airfoil_Read_All(const QString& path, QString* why = nullptr)
{
    return Read_Airfoil_File(path, why);
}

} // namespace splinora
