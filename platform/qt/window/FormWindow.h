// The Qt window behind a TForm. Only the library itself sees this header.
#pragma once

#include "platform/types/Types.h"

#include <QMainWindow>
#include <functional>

class ClassicMenuBar;
class FramePlacement;
class QScrollArea;

class FormWindow : public QMainWindow {
public:
    FormWindow(TPoint outerPosition, TSize outerSize);

    // The window's menu bar, made the first time it is asked for.
    ClassicMenuBar* MenuBar();
    // The widget that controls are placed on; it scrolls inside the client area.
    QWidget* ClientArea() const { return client_; }
    void SetColor(TColor color);
    void SetAutoScroll(bool on);
    // Grows the scrolled area to hold a control at `bottomRight`.
    void ExtendClientArea(QPoint bottomRight);
    // Places the window so that its outer frame covers the designed rectangle.
    void ShowAtDesignedPlace();

    std::function<void()> onClosed;
    // Once, just after the window's first frame is drawn: for work that
    // must not delay it.
    std::function<void()> onFirstFrame;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void FitFrameToDesign(QMargins frame);
    QRect Outer() const;  // the designed outer rectangle, kept on the screen

    // Before the child widgets: creating them already sends events here.
    bool painted_ = false;
    TPoint outerPosition_;
    TSize outerSize_;
    QScrollArea* scroller_;
    QWidget* client_;
    ClassicMenuBar* menuBar_ = nullptr;
    FramePlacement* placement_;
};

inline FormWindow* WindowFromHandle(HWND handle) { return reinterpret_cast<FormWindow*>(handle); }

// Has screen readers see the FormWindow as a window of ours (platform/qt/look/Accessibility.h).
void InstallFormWindowAccessible();
