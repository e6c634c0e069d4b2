#pragma once
// What the picture tools do first: read OUTDIR [PROJECT] from their
// arguments, make OUTDIR, and open the project (by default "template.ini"
// of the application directory) as the program makes an opened design
// current. Returns 0, or the exit code after saying what went wrong.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>

#include "core/calcul3d.h"
#include "core/openfile.h"
#include "core/parastruct.h"
#include "shell/model/installhooks.h"

inline int Open_Shot_Design(int argc, char** argv, QString* outDir)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTDIR [PROJECT]\n", argv[0]);
        return 2;
    }
    *outDir = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(*outDir)) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    const QString project = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                     : QCoreApplication::applicationDirPath() + "/../bin/template.ini";
    Install_Recompute_Hooks();
    ParaStruct* design = GetDataStruct();
    QFile file(project);
    QString reason;
    if (!file.open(QIODevice::ReadOnly) || !Read_Project(&file, design, &reason)) {
        std::fprintf(stderr, "cannot read %s %s\n", qPrintable(project), qPrintable(reason));
        return 1;
    }
    design->Repair_Airfoils();
    Refresh_Calculations(design);
    return 0;
}
