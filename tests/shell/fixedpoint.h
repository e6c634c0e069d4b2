#pragma once

// What a saved project file is judged by in the editors' tests: it opens,
// and opening it, recomputing the design and saving it again writes the
// same bytes (nothing stale was saved beside the values it derives from).

#include <QBuffer>
#include <QByteArray>
#include <QString>

#include <memory>

#include "core/designedit.h"
#include "core/openfile.h"
#include "core/parastruct.h"

namespace fixedpoint {

inline std::unique_ptr<ParaStruct> opened(const QByteArray& file)
{
    QBuffer in;
    in.setData(file);
    in.open(QIODevice::ReadOnly);
    auto read = std::make_unique<ParaStruct>();
    QString why;
    if (!Read_Project(&in, read.get(), &why)) {
        qWarning("the saved design does not open: %s", qPrintable(why));
        return nullptr;
    }
    return read;
}

// What opening the file, recomputing the design and saving it writes.
inline QByteArray reopenedAndSaved(const QByteArray& file)
{
    std::unique_ptr<ParaStruct> read = opened(file);
    if (!read)
        return {};
    read->Repair_Airfoils();
    Apply_Edit(read.get(), DesignEdit::Wing);
    return Checked_Project_File_Bytes(*read, nullptr);
}

} // namespace fixedpoint
