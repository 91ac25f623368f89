// Places a top-level window by its outer frame, which the window manager
// draws and reports only once the window is mapped.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <QMargins>
#include <QObject>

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
