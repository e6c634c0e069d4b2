#pragma once

// What the program takes from the airfoil library and the geometry core.

#include "core/airfoil.h"
#include "core/transf.h"

namespace splinora {

// The program's copy of the layout-detecting airfoil reader: the main
// program's reader with its checks; why receives the reason of a refusal.
inline QPolygonF airfoil_Read_All(const QString& path, QString* why = nullptr)
{
    return Read_All_AirfoilTypes(path, AirfoilReader::Splinora, why);
}

} // namespace splinora
