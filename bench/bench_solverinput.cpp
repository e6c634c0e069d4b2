// Median times of writing the solver input "wings.inp" of the default design
// at a few cell counts, for the smooth and the inflated model, as RECALCULATE
// writes it before the solver starts, and of comparing it with the input
// found beside earlier results (what the CFD window does when it opens).
//   bench_solverinput [RUNS] [CELLS ...]   (default 15 runs; 20, 34 and 120 cells)

#include "aero/apameinput.h"
#include "aero/apameres.h"
#include "bench/benchtime.h"
#include "core/parastruct.h"
#include "tools/template/defaultdesign.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int runs = 15;
    std::vector<int> cellCounts;
    for (int k = 1; k < argc; ++k) {
        const int v = std::atoi(argv[k]);
        if (k == 1)
            runs = std::max(1, v);
        else
            cellCounts.push_back(v);
    }
    if (cellCounts.empty())
        cellCounts = {20, 34, 120};
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    GlobClass glob;
    glob.dxfDir = dir.path();
    std::printf("medians of %d runs, ms\n%-6s %-9s %8s %10s %10s\n", runs, "cells", "model", "panels", "write",
                "compare");
    bool ok = true;
    for (int cells : cellCounts) {
        std::unique_ptr<ParaStruct> design = Build_Default_Design(cells);
        for (bool smooth : {true, false}) {
            QString why;
            bool written = true;
            const double write = bench::medianMs(runs, [&] {
                written = written
                          && CreateApameInputFile(design.get(), &glob, kApameVelOrder, smooth,
                                                  design->chordStationCount, design->chordStations, &why);
            });
            if (!written) {
                std::fprintf(stderr, "%d cells: %s\n", cells, qPrintable(why));
                ok = false;
                continue;
            }
            // Results whose design is not known, beside the input just
            // written: the window compares that input with the design's.
            QFile res(QDir(glob.dxfDir).filePath(QStringLiteral("wings.res")));
            if (!res.open(QIODevice::WriteOnly))
                return 1;
            res.close();
            design->smoothModel = smooth;
            ApameRes results;
            results.caseNum = 1;
            results.source = Results_File_Identity(res.fileName());
            results.source.fileModified += 60000;
            bool adopted = true;
            const double compare = bench::medianMs(runs, [&] {
                ApameRes r = results;
                adopted = adopted && Adopt_Results_Of_Input(design.get(), &glob, &r);
            });
            apameinput::InputValues values;
            QFile inp(QDir(glob.dxfDir).filePath(QStringLiteral("wings.inp")));
            QString unread;
            const bool read = inp.open(QIODevice::ReadOnly)
                              && apameinput::Read_Input_File(inp.readAll(), &values, &unread);
            if (!read)
                std::fprintf(stderr, "%d cells: the input written does not read back: %s\n", cells,
                             qPrintable(unread));
            std::printf("%-6d %-9s %8lld %10.1f %10.1f%s\n", cells, smooth ? "smooth" : "inflated",
                        read ? (long long)values.panels.size() : -1LL, write, compare,
                        adopted ? "" : "  (not adopted!)");
        }
    }
    return ok ? 0 : 1;
}
