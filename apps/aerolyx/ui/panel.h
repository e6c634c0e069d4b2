#pragma once

// The window's panel (the file's name, its numbers, the angle's field and
// slider). A field of it that changes, at each angle, is drawn over what
// lies beneath it, which the toolkit draws again first: with a panel that
// says it paints all of itself, that is the panel alone, not the window and
// its central widget beneath the panel as well.

#include <QBrush>
#include <QFrame>
#include <QLineEdit>

namespace aerolyx {

// A frame that paints every pixel of itself: its style's background (its
// style sheet's colour, which fills it) and then its frame, where what is
// painted reaches beyond its contents.
class Panel : public QFrame {
    Q_OBJECT
public:
    explicit Panel(QWidget* parent = nullptr);

    // What lies beneath a widget of the panel: the panel's style sheet's
    // background, where that is one opaque colour, the widget lies within
    // the panel's frame and no other widget of it reaches beneath; no brush
    // otherwise.
    QBrush Ground_Beneath(const QWidget* child) const;

protected:
    void paintEvent(QPaintEvent* e) override;
};

class KeptFrameStyle;

// A field of the panel. Its frame (a rounded path, antialiased) depends on
// its size, state, palette and pixel ratio and on the panel's ground beneath
// it, never on its text, which changes at every angle: the style draws it
// once for what it depends on, and each paint after that copies it. The
// text, cursor and selection are drawn as ever.
class PanelField : public QLineEdit {
    Q_OBJECT
public:
    explicit PanelField(QWidget* parent = nullptr);

    // How many times the style has drawn the frame to keep it.
    int Frames_Made() const;

private:
    KeptFrameStyle* frameStyle;
};

} // namespace aerolyx
