// A window's menu bar as the classic desktop draws and drives it. Unlike
// Qt's, it keeps the user's font size and, when its items do not fit in one
// row, wraps them onto more, taking the height from the window's client area;
// Qt's would hide them behind an overflow button.
//  - The mouse: a click on a command runs it; a press on a drop-down's caption
//    drops it down, and a second one folds it up; while one is down, pointing
//    at another caption opens that one instead.
//  - The keyboard: a lone Alt or F10 picks out the first item; Left and Right
//    go round the items, and from an open drop-down to the next; Down, Up,
//    Enter or Space open a drop-down; Enter or Space run a command; Esc folds
//    a drop-down up and, on the bar, gives the keyboard back.
// Its items are its actions, in order: a command's own, or a drop-down's
// menuAction().
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include "platform/qt/menubar/MenuBarLayout.h"

#include <QMenu>
#include <QPointer>
#include <QWidget>

class QStyleOptionMenuItem;

class ClassicMenuBar : public QWidget {
public:
    explicit ClassicMenuBar(QWidget* parent);

    QAction* AddCommand(const QString& caption);
    QMenu* AddDropDown(const QString& caption);

    // In the bar's own coordinates; empty for an action not on the bar.
    QRect ItemRect(const QAction* item) const;
    QAction* ItemAt(QPoint point) const;
    int Rows() const;

    // The item picked out: under the pointer, chosen with the keyboard, or
    // the one whose drop-down is down.
    QAction* CurrentItem() const { return current_; }
    bool InKeyboardMode() const { return keyboardMode_; }
    QMenu* OpenDropDown() const { return open_; }

    // What a lone Alt and F10 do: the keyboard on the bar with its first item
    // picked out or, when it is there already, back where it was.
    void ToggleKeyboardMode();
    // What a click on the item does, or Enter when `fromKeyboard`: a command
    // runs; a drop-down drops down, its first item picked out from the keyboard.
    void Activate(QAction* item, bool fromKeyboard);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    MenuBarSpacing Spacing() const;
    std::vector<QSize> ItemSizes() const;
    std::vector<QRect> LayOut(int width) const;
    const std::vector<QRect>& Rects() const;
    void Invalidate();
    void InitItemOption(QStyleOptionMenuItem* option, const QAction* item) const;
    bool InOurWindow(const QObject* receiver) const;
    void WatchForLoneAlt(QEvent* event, QObject* receiver);
    bool DropDownEvent(QEvent* event);

    void SetCurrent(QAction* item);
    QAction* Neighbour(QAction* item, int step) const;
    void EnterKeyboardMode(QAction* item);
    void LeaveKeyboardMode();
    void DropDown(QAction* item, bool pickFirst);
    void SwitchTo(QAction* item, bool pickFirst);
    void DropDownClosed(QMenu* menu);
    void TellReadersOfFocus();

    mutable std::vector<QRect> rects_;  // of actions(), in order, for rectsWidth_
    mutable int rectsWidth_ = 0;
    mutable bool rectsValid_ = false;
    QPointer<QAction> current_;
    QPointer<QAction> pressed_;  // a command under a press, run on its release
    QPointer<QMenu> open_;
    QPointer<QWidget> focusBefore_;  // given the keyboard back when the bar lets go of it
    bool keyboardMode_ = false;
    bool altAlone_ = false;  // Alt is down and nothing else has happened since
    bool switching_ = false;  // a drop-down folds up only for another to open
    bool escaped_ = false;  // the open drop-down is folding up for Esc
};
