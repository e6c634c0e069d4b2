#pragma once

// The window's panel (the file's name, its numbers, the angle's field and
// slider). A field of it that changes, at each angle, is drawn over what
// lies beneath it, which the toolkit draws again first: with a panel that
// says it paints all of itself, that is the panel alone, not the window and
// its central widget beneath the panel as well.

#include <QFrame>

namespace aerolyx {

// A frame that paints every pixel of itself: its style's background (its
// style sheet's colour, which fills it) and then its frame, where what is
// painted reaches beyond its contents.
class Panel : public QFrame {
    Q_OBJECT
public:
    explicit Panel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* e) override;
};

} // namespace aerolyx
