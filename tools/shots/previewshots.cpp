// Pictures of "Preview and export" as a user opens it on a design: the
// neutral tab and each sheet tab, at the size of its form and maximized; and
// the design's cut files beside them, to open in a CAD reader and compare.
//   wl_preview_shots OUTDIR [PROJECT]
// PROJECT defaults to "template.ini" of the application directory. Run it on
// a display of the size a user has (xvfb-run -s "-screen 0 1600x1000x24").

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QString>
#include <QWindow>

#include <cstdio>

#include "core/calcul3d.h"
#include "core/viewfit.h"
#include "core/openfile.h"
#include "core/parastruct.h"
#include "patterns/patternsheet.h"
#include "patterns/ui/dxfpreviewdialog.h"
#include "shell/model/installhooks.h"
#include "tools/shots/shotdesign.h"

namespace {

void settle()
{
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

void shoot(QWidget* window, const QString& file)
{
    settle();
    if (!window->grab().save(file))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
    else
        std::printf("%s\n", qPrintable(file));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QString outDir;
    if (const int failed = Open_Shot_Design(argc, argv, &outDir))
        return failed;
    ParaStruct* design = GetDataStruct();

    DxfPreviewDialog dialog;
    for (bool maximized : {false, true}) {
        if (maximized) {
            // A display without a window manager does not maximize: the size
            // a maximized window takes is given as well.
            dialog.showMaximized();
            dialog.resize(dialog.screen()->availableGeometry().size());
        } else {
            dialog.resize(dialog.minimumSize());
            dialog.show();
        }
        while (!dialog.windowHandle() || !dialog.windowHandle()->isExposed())
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        const QString suffix = maximized ? QStringLiteral("-max.png") : QStringLiteral(".png");
        shoot(&dialog, QDir(outDir).filePath(QStringLiteral("preview-start") + suffix));
        const QList<const PatternWriter*> rows = Previewed_Writers();
        for (int tab = 0; tab < rows.size(); ++tab) {
            dialog.dxf_tabWidget->setCurrentIndex(tab);
            const QString name = QFileInfo(rows[tab]->fileName).completeBaseName();
            shoot(&dialog, QDir(outDir).filePath(QStringLiteral("preview-") + name + suffix));
            // The sheet's first column of pieces close up, where its labels
            // read, maximized.
            if (maximized && !dialog.pattwidget->picture().isEmpty()) {
                const QRectF sheetRect = dialog.pattwidget->picture().controlPointRect();
                const QRectF part(sheetRect.topLeft(), QSizeF(sheetRect.width() / 16, sheetRect.height()));
                dialog.pattwidget->setView(Fit_In(part, dialog.pattwidget->fitArea()));
                shoot(dialog.pattwidget, QDir(outDir).filePath(QStringLiteral("preview-") + name + "-close.png"));
            }
        }
        dialog.hide();
    }

    // The files the preview shows, as "Export all" writes them.
    GetGlobClass()->dxfDir = QDir(outDir).filePath(QStringLiteral("dxf"));
    PatternSheet sheet;
    sheet.design = design;
    sheet.font = dialog.pattwidget->font();
    const ExportReport report = Export_All_Patterns(sheet);
    std::printf("%s\n", qPrintable(report.text()));
    return 0;
}
