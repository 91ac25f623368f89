// Places a top-level window by its outer frame, which the window manager
// draws and reports only once the window is mapped.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <QMargins>
#include <QObject>
#include <QPoint>

#include <functional>

class QWidget;

class FramePlacement : public QObject {
public:
    // `place` puts `window` where it belongs, given the frame around it. It is
    // called by PlaceNow and once more when the window manager first reports
    // the window's real frame.
    using Place = std::function<void(QMargins frame)>;
    FramePlacement(QWidget* window, Place place);

    void PlaceNow();

    // Puts the window's outer frame at `topLeft`. Once the window is shown it
    // goes by the frame the window manager last reported, not by the widget's
    // own copy of it, which lags until the next move arrives: moving by that
    // copy put the frame a title bar too high when the two crossed.
    void MoveFrameTo(QPoint topLeft);

    // The frame to reckon with: the window's own once known; until then the
    // one the window manager gave another window of ours (it frames alike
    // windows alike), or none.
    QMargins Frame() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    Place place_;
    bool placedInFrame_ = false;
};
