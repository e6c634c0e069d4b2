#pragma once

// The whole of a design record as bytes, to tell whether anything in it
// changed: the record's own bytes followed by the contents of its derived
// tables, which live outside it. Compare images of records whose padding is
// alike (the same record before and after, or records built alike).

#include <QByteArray>

#include "core/parastruct.h"

inline QByteArray recordImage(const ParaStruct& d)
{
    // Megabytes for every image: sized once, not grown table by table.
    auto bytes = [](const auto& table) { return qsizetype(sizeof(table.values())); };
    QByteArray image;
    image.reserve(qsizetype(sizeof(ParaStruct)) + bytes(d.airfoilArcLen) + bytes(d.ribCurves3D) + bytes(d.flatGrid)
                  + bytes(d.inflatedGrid) + bytes(d.patternOversize) + bytes(d.clothHalfOversize));
    image.append(reinterpret_cast<const char*>(&d), qsizetype(sizeof(ParaStruct)));
    auto add = [&image, &bytes](const auto& table) {
        image.append(reinterpret_cast<const char*>(&table.values()), bytes(table));
    };
    add(d.airfoilArcLen);
    add(d.ribCurves3D);
    add(d.flatGrid);
    add(d.inflatedGrid);
    add(d.patternOversize);
    add(d.clothHalfOversize);
    return image;
}
