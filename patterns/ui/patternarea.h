#pragma once

// The pattern preview: paints the sheet of one pattern kind through the one
// 2-D view (widgets/view2d.h: the wheel zooms about the pointer, the middle
// button pans), with a fit of the whole sheet to the view (left button) and
// the sheet at a pixel a plan unit from its corner, below the cut-mode
// buttons (right button). Each kind's sheet is fitted the first time it is
// drawn after the dialog was shown; later the user's zoom and pan stay when
// another kind is chosen. A sheet without pieces says why; before any kind
// is chosen the view says what to choose. The sheets themselves are drawn by
// the pattern writers (patterns/patternsheet.h) in plan units; the view only
// holds and paints what they drew, where the writers put it.

#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QSet>
#include <QString>

#include "patterns/patternsheet.h"
#include "widgets/view2d.h"

class GlobClass;
class ParaStruct;
class QMouseEvent;
class QPainter;
class QPaintEvent;

class PatternArea : public View2D
{
    Q_OBJECT

public:
    explicit PatternArea(QWidget* parent = nullptr);

    // A new showing of the dialog: each kind's sheet opens whole again.
    void initPatternArea();
    // Draws the sheet of a previewed pattern kind with the dialog's choices;
    // any other kind empties the view. Returns why the design has no patterns,
    // empty when it has.
    QString Create_Previews(int kind, const PatternOptions& options = {});
    // Says a note in place of any sheet (an export that wrote nothing says
    // so here, where the user looks); the next preview replaces it.
    void showNote(const QString& note);
    // The sheet with the frame a fit shows whole: its pieces and a margin
    // of a twentieth of its height (whole plan units).
    QRectF framedSheet() const;
    // The part of the view a fit puts the sheet in: below the cut-mode
    // buttons.
    QRectF fitArea() const;
    // Paints a path under the view's transform.
    void my_paint(QPainter* painter, const QPainterPath& path, const QPen& pen) const;

    const QPainterPath& picture() const { return patternPath; }
    // What the view says instead of an empty sheet, or the note it shows;
    // empty while it shows pieces (or no kind was chosen).
    const QString& emptySheetNote() const { return emptyNote; }
    // What the view says before a kind is chosen.
    static QString chooseHint();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    std::optional<ViewFit> fittedView() override;

private:
    const ParaStruct* design = nullptr;
    GlobClass* glob = nullptr;
    QPainterPath patternPath; // what is shown, plan units
    QString emptyNote;
    bool kindShown = false;   // a sheet of a pattern kind, or a note, is on the view
    QSet<int> fittedKinds;    // kinds fitted since the dialog was shown
};
