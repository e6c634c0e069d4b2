#pragma once

// When a view fits its drawing into its pane by itself: once in each session
// of its window, when it is first shown there (a window shown again after it
// was closed starts a new session; one restored from the task bar goes on
// as it was), and again on a resize, a new drawing or a tab chosen again for
// as long as the user has not zoomed or panned since that fit, so that a
// window maximized after it opened shows its whole drawing too. A fit that
// finds nothing to fit stays owed until the view has a drawing. The view
// keeps the numbers (core/viewfit.h gives them); the session only says when.
//
// The session follows its view's show, hide and resize events itself, as
// the edit session follows its dialog (widgets/editsession.h). It sees a
// show before the view's own showEvent: a view that builds its drawing
// there says so with drawingReady() once it has.

#include <QObject>

#include <functional>

class QShowEvent;
class QWidget;

class FitSession : public QObject
{
public:
    // `fit` fits the view and says whether it had a drawing to fit. The
    // session follows `view` from now on.
    FitSession(QWidget* view, std::function<bool()> fit);
    // A session whose view hands it its events (shown, hidden, resized).
    explicit FitSession(std::function<bool()> fit);

    // The view took a new drawing: fitted now unless the user moved it.
    void drawingReady();
    // Fitted now, whatever the user did; resizes follow again. False when
    // there is nothing to fit.
    bool fitNow();
    // The user zoomed, panned or reset the view: resizes leave it alone.
    void userMoved() { following = false; }

    bool fitOwed() const { return owed; }
    // The view is as the last fit left it.
    bool followsPane() const { return following; }

    // For a session whose view hands it its events: from the view's
    // showEvent, once it took what it shows; from its hideEvent (a window
    // that is no longer shown ends the session); from its resizeEvent (true
    // when it fitted the view); after a new drawing.
    void shown(const QWidget* view, const QShowEvent* event);
    void hidden(const QWidget* view);
    bool resized(const QWidget* view);
    void drawingReady(const QWidget* view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* view = nullptr;  // the view followed, if any
    std::function<bool()> fit;
    bool owed = true;        // this session has not been fitted yet
    bool following = false;  // the view is as the last fit left it
};
