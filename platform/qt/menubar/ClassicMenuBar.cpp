/*
 * Lays out and draws the widget's own actions as a menu bar and works them by mouse and keyboard.
 * current_ is the caption picked out, open_ the drop-down showing, keyboardMode_ says that the bar
 * has taken the keyboard, and pressed_ is a command waiting for the button to be let go. The bar's
 * own handlers serve it while nothing is dropped down; the application-wide filter sees an open
 * drop-down's events first and otherwise watches for a lone Alt. A drop-down that closes comes
 * back through DropDownClosed(), which settles where the keyboard goes.
 */
#include "platform/qt/menubar/ClassicMenuBar.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionMenuItem>

ClassicMenuBar::ClassicMenuBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("clipsdocs_menubar"));
    // Without tracking, moves come only while a button is held, and captions would not light up
    // under the pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);  // the keyboard comes by Alt or F10, not by Tab
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    // A lone Alt is seen wherever the keyboard is in our window, and the open
    // drop-down's events before the drop-down has them.
    qApp->installEventFilter(this);
    // F10 in this window only, not in its dialogs.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    f10->setContext(Qt::WindowShortcut);
    connect(f10, &QShortcut::activated, this, &ClassicMenuBar::ToggleKeyboardMode);
}

QAction* ClassicMenuBar::AddCommand(const QString& caption)
{
    auto* action = new QAction(caption, this);
    // Adding an action sends ActionAdded, on which event() drops the old layout.
    addAction(action);
    return action;
}

QMenu* ClassicMenuBar::AddDropDown(const QString& caption)
{
    auto* menu = new QMenu(caption, this);
    // The menu is passed along so that DropDownClosed() can tell whether it is the one in open_.
    connect(menu, &QMenu::aboutToHide, this, [this, menu] { DropDownClosed(menu); });
    addAction(menu->menuAction());
    return menu;
}

// ---- Geometry

MenuBarSpacing ClassicMenuBar::Spacing() const
{
    const QStyle* s = style();
    return {s->pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, this),
            s->pixelMetric(QStyle::PM_MenuBarHMargin, nullptr, this),
            s->pixelMetric(QStyle::PM_MenuBarVMargin, nullptr, this),
            s->pixelMetric(QStyle::PM_MenuBarItemSpacing, nullptr, this)};
}

// Each caption's size in the bar's font, as the style frames it.
std::vector<QSize> ClassicMenuBar::ItemSizes() const
{
    std::vector<QSize> sizes;
    const QFontMetrics metrics = fontMetrics();
    for (const QAction* item : actions()) {
        QStyleOptionMenuItem option;
        InitItemOption(&option, item);
        // The flag leaves the mnemonic's ampersand out of the width: "&File" is measured as
        // "File".
        const QSize text = metrics.size(Qt::TextShowMnemonic, item->text());
        sizes.push_back(style()->sizeFromContents(QStyle::CT_MenuBarItem, &option, text, this));
    }
    return sizes;
}

std::vector<QRect> ClassicMenuBar::LayOut(int width) const { return LayOutMenuBar(ItemSizes(), width, Spacing()); }

// Laid out when first needed, for the width then, not as each item comes:
// before the bar has its own font, that would measure every caption in the
// default one, loading a font that is never drawn.
const std::vector<QRect>& ClassicMenuBar::Rects() const
{
    // A changed caption, font or style clears rectsValid_, while a changed width is noticed here
    // by comparing.
    if (!rectsValid_ || rectsWidth_ != width()) {
        rects_ = LayOut(width());
        rectsWidth_ = width();
        rectsValid_ = true;
    }
    return rects_;
}

void ClassicMenuBar::Invalidate()
{
    rectsValid_ = false;
    update();
}

QRect ClassicMenuBar::ItemRect(const QAction* item) const
{
    const int i = int(actions().indexOf(item));
    const std::vector<QRect>& rects = Rects();
    // Rectangles go by the index of the action, so both lists must keep one order. An action not
    // in the bar has index -1 and gets an empty rectangle.
    return i >= 0 && size_t(i) < rects.size() ? rects[size_t(i)] : QRect();
}

QAction* ClassicMenuBar::ItemAt(QPoint point) const
{
    const QList<QAction*> items = actions();
    const std::vector<QRect>& rects = Rects();
    for (size_t i = 0; i < rects.size() && i < size_t(items.size()); ++i)
        if (rects[i].contains(point))
            return items[qsizetype(i)];
    return nullptr;
}

int ClassicMenuBar::Rows() const { return MenuBarRows(Rects()); }

int ClassicMenuBar::heightForWidth(int width) const
{
    // Layouts are asked about widths the bar may never get, so this lays out afresh and leaves the
    // cached rectangles alone.
    const std::vector<QRect> rects = LayOut(width);
    const MenuBarSpacing spacing = Spacing();
    // With a panel of 1, a margin of 2 and two rows of 20, this comes to 2 + 4 + 40 = 46, plus the
    // style's space below. The first item's height stands for every row, and the style has the
    // last word on the sum.
    int height = 2 * spacing.panel + 2 * spacing.vMargin;
    if (!rects.empty())
        height += MenuBarRows(rects) * rects.front().height() +
                  style()->styleHint(QStyle::SH_MainWindow_SpaceBelowMenuBar, nullptr, this);
    QStyleOptionMenuItem option;
    option.initFrom(this);
    option.state = QStyle::State_None;
    option.menuRect = option.rect;
    option.menuItemType = QStyleOptionMenuItem::Normal;
    option.checkType = QStyleOptionMenuItem::NotCheckable;
    return style()->sizeFromContents(QStyle::CT_MenuBar, &option, QSize(0, height), this).height();
}

QSize ClassicMenuBar::sizeHint() const
{
    // As wide as one row of every item; as high as the width it has needs.
    const MenuBarSpacing spacing = Spacing();
    // One gap comes before the first item and one after each: gaps of 4 and items of 50 and 60
    // take 4 + 54 + 64 = 122, besides panel and margins.
    int width = 2 * spacing.panel + 2 * spacing.hMargin + spacing.itemSpacing;
    for (const QSize& item : ItemSizes())
        width += item.width() + spacing.itemSpacing;
    return {width, heightForWidth(this->width() > 0 ? this->width() : width)};
}

QSize ClassicMenuBar::minimumSizeHint() const
{
    // A minimum width of 0 lets the window become narrower than one row of captions; the height is
    // then that of the rows needed.
    return {0, heightForWidth(width() > 0 ? width() : sizeHint().width())};
}

// ---- Drawing

void ClassicMenuBar::InitItemOption(QStyleOptionMenuItem* option, const QAction* item) const
{
    option->initFrom(this);
    // initFrom() fills in the state of the whole bar, which must not show on every item, so the
    // flags are built anew for this one.
    option->state = QStyle::State_None;
    const bool enabled = item->isEnabled() && isEnabled();
    if (enabled)
        option->state |= QStyle::State_Enabled;
    else
        option->palette.setCurrentColorGroup(QPalette::Disabled);
    if (enabled && item == current_) {
        option->state |= QStyle::State_Selected;
        // Drawn pressed in while its drop-down is open or while the mouse button holds it.
        if ((open_ && open_->menuAction() == item) || item == pressed_)
            option->state |= QStyle::State_Sunken;
    }
    if (hasFocus() || current_)
        option->state |= QStyle::State_HasFocus;
    // The whole bar's rectangle; paintEvent() sets the item's own in `rect`.
    option->menuRect = rect();
    option->menuItemType = QStyleOptionMenuItem::Normal;
    option->checkType = QStyleOptionMenuItem::NotCheckable;
    option->text = item->text();
    option->icon = item->icon();
}

void ClassicMenuBar::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // What is left for the background: each caption drawn and then the border are taken away from
    // it. A caption outside the area being repainted stays in, which does no harm, as Qt clips the
    // painting to that area.
    QRegion emptyArea(rect());
    const QList<QAction*> items = actions();
    const std::vector<QRect>& rects = Rects();
    for (size_t i = 0; i < rects.size() && i < size_t(items.size()); ++i) {
        const QRect& r = rects[i];
        if (r.isEmpty() || !event->rect().intersects(r))
            continue;
        emptyArea -= r;
        QStyleOptionMenuItem option;
        InitItemOption(&option, items[qsizetype(i)]);
        option.rect = r;
        painter.setClipRect(r);
        style()->drawControl(QStyle::CE_MenuBarItem, &option, &painter, this);
    }
    if (const int panel = Spacing().panel) {
        // The bar less itself shrunk by the panel's width leaves a ring, and clipping to it keeps
        // the frame off the captions.
        const QRegion border = QRegion(rect()) - rect().adjusted(panel, panel, -panel, -panel);
        painter.setClipRegion(border);
        emptyArea -= border;
        QStyleOptionFrame frame;
        frame.rect = rect();
        frame.palette = palette();
        frame.state = QStyle::State_None;
        frame.lineWidth = panel;
        frame.midLineWidth = 0;
        style()->drawPrimitive(QStyle::PE_PanelMenuBar, &frame, &painter, this);
    }
    painter.setClipRegion(emptyArea);
    QStyleOptionMenuItem empty;
    empty.palette = palette();
    empty.state = QStyle::State_None;
    empty.menuItemType = QStyleOptionMenuItem::EmptyArea;
    empty.checkType = QStyleOptionMenuItem::NotCheckable;
    empty.rect = rect();
    empty.menuRect = rect();
    style()->drawControl(QStyle::CE_MenuBarEmptyArea, &empty, &painter, this);
}

// ---- What is picked out, and the keyboard

void ClassicMenuBar::SetCurrent(QAction* item)
{
    if (current_ == item)
        return;
    current_ = item;
    update();
    // Lighting up under the mouse is not focus, so readers hear of a caption only in keyboard
    // mode.
    if (keyboardMode_)
        TellReadersOfFocus();
}

void ClassicMenuBar::TellReadersOfFocus()
{
    const int i = int(actions().indexOf(current_.data()));
    // The index is -1 when nothing is picked out, and then there is no focus to tell of.
    if (i < 0 || !QAccessible::isActive())
        return;
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(i);
    QAccessible::updateAccessibility(&focus);
}

QAction* ClassicMenuBar::Neighbour(QAction* item, int step) const
{
    const QList<QAction*> items = actions();
    if (items.isEmpty())
        return nullptr;
    const qsizetype n = items.size();
    // An item that is null or not in the bar counts as the first place.
    const qsizetype from = std::max<qsizetype>(items.indexOf(item), 0);
    for (qsizetype k = 1; k <= n; ++k) {
        // The remainder of a negative number is negative in C++, hence the second one: from 0 with
        // step -1 among four, -1 + 4 gives 3. The last round comes back to the starting place.
        QAction* candidate = items[((from + step * k) % n + n) % n];
        if (candidate->isVisible() && candidate->isEnabled())
            return candidate;
    }
    return item;
}

void ClassicMenuBar::EnterKeyboardMode(QAction* item)
{
    if (!keyboardMode_) {
        QWidget* focus = QApplication::focusWidget();
        // Remembered on entering only, so that moving between captions does not overwrite it.
        // Focus in another window is not ours to give back.
        focusBefore_ = focus && focus != this && focus->window() == window() ? focus : nullptr;
        keyboardMode_ = true;
        setFocus(Qt::MenuBarFocusReason);
    }
    // SetCurrent() does nothing for the item already picked out, so it is cleared first; otherwise
    // a caption lit by the mouse would not be told to readers.
    current_ = nullptr;
    SetCurrent(item);
}

void ClassicMenuBar::LeaveKeyboardMode()
{
    if (keyboardMode_) {
        // Cleared before the focus moves: focusOutEvent() would otherwise find the mode still on
        // and leave it a second time.
        keyboardMode_ = false;
        // If the focus has already gone elsewhere, it stays there.
        if (hasFocus()) {
            if (focusBefore_)
                focusBefore_->setFocus(Qt::MenuBarFocusReason);
            else
                clearFocus();
        }
        focusBefore_ = nullptr;
    }
    SetCurrent(nullptr);
}

void ClassicMenuBar::ToggleKeyboardMode()
{
    if (open_) {
        QMenu* menu = open_;
        // Hiding runs DropDownClosed() at once, so open_ is already null on the next line.
        menu->hide();
        LeaveKeyboardMode();
    } else if (keyboardMode_) {
        LeaveKeyboardMode();
    } else if (QAction* first = Neighbour(actions().isEmpty() ? nullptr : actions().last(), 1)) {
        // The search began at the last caption and stepped forward, so it wrapped round to the
        // first one that is visible and enabled.
        EnterKeyboardMode(first);
    }
}

void ClassicMenuBar::Activate(QAction* item, bool fromKeyboard)
{
    if (!item || !item->isEnabled())
        return;
    if (item->menu()) {
        // The mode comes first, so that the focus to go back to is noted before the drop-down
        // shows.
        if (fromKeyboard)
            EnterKeyboardMode(item);
        DropDown(item, fromKeyboard);
        return;
    }
    // The keyboard goes back before the command runs: it may open a dialog.
    LeaveKeyboardMode();
    item->trigger();
}

void ClassicMenuBar::keyPressEvent(QKeyEvent* event)
{
    if (!keyboardMode_ || !current_) {
        event->ignore();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        SetCurrent(Neighbour(current_, event->key() == Qt::Key_Right ? 1 : -1));
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // On a caption without a drop-down, Up and Down do nothing but are still accepted below.
        if (current_->menu())
            DropDown(current_, true);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        Activate(current_, true);
        break;
    case Qt::Key_Escape:
        LeaveKeyboardMode();
        break;
    default:
        // An ignored key goes on to the parent widget, so the return must skip the accept() below.
        event->ignore();
        return;
    }
    event->accept();
}

void ClassicMenuBar::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // A drop-down takes the keyboard without taking the focus.
    if (keyboardMode_ && !open_ && event->reason() != Qt::PopupFocusReason) {
        // The focus has moved on by itself; forgetting the old place makes sure that leaving the
        // mode does not pull it back.
        focusBefore_ = nullptr;
        LeaveKeyboardMode();
    }
}

bool ClassicMenuBar::InOurWindow(const QObject* receiver) const
{
    // The filter also sees key events on their way to the native window, which is not a widget;
    // the cast leaves those out.
    const auto* widget = qobject_cast<const QWidget*>(receiver);
    return widget && widget->window() == window();
}

// Alt pressed and let go with nothing in between, in our window and not in a
// drop-down or a dialog, toggles the keyboard mode, as the style asks.
void ClassicMenuBar::WatchForLoneAlt(QEvent* event, QObject* receiver)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // A repeat of a held Alt must not raise the flag again after another key has lowered it.
        if (key->isAutoRepeat() && key->key() == Qt::Key_Alt)
            return;
        // Each key press sets the flag anew, so F in Alt+F lowers it, and Alt with Ctrl held does
        // not raise it.
        altAlone_ = key->key() == Qt::Key_Alt && !(key->modifiers() & ~Qt::AltModifier) && InOurWindow(receiver) &&
                    !open_ && style()->styleHint(QStyle::SH_MenuBar_AltKeyNavigation, nullptr, this);
        return;
    }
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (altAlone_ && key->key() == Qt::Key_Alt && InOurWindow(receiver)) {
            // Lowered before toggling: a release that no widget accepts is passed up to the
            // parents, and the filter sees it again for each, which would switch the mode straight
            // back.
            altAlone_ = false;
            ToggleKeyboardMode();
        }
        return;
    }
    case QEvent::MouseButtonPress:
    // A click, a move of the focus or a change of window while Alt is down means Alt was not meant
    // alone.
    case QEvent::FocusIn:
    case QEvent::WindowDeactivate:
        altAlone_ = false;
        return;
    default:
        return;
    }
}

// ---- Drop-downs

void ClassicMenuBar::DropDown(QAction* item, bool pickFirst)
{
    QMenu* menu = item->menu();
    if (!menu)
        return;
    // Set before the popup shows, since focusOutEvent() looks at it to tell a drop-down from a
    // real loss of focus.
    open_ = menu;
    SetCurrent(item);
    // SetCurrent() does not repaint an item already picked out, yet it must now be drawn pressed
    // in.
    update();
    const QRect r = ItemRect(item);
    // bottom() is the last row of pixels inside the rectangle, so one more puts the drop-down
    // right under the caption.
    QPoint at = mapToGlobal(QPoint(r.left(), r.bottom() + 1));
    const QSize size = menu->sizeHint();
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        // Goes above the caption when there is no room below: on a screen 1080 high, a caption
        // from 1000 to 1023 and a drop-down of 300 give 1024 + 300 > 1080, so it opens at 700. The
        // maximum keeps its top on the screen.
        if (at.y() + size.height() > area.bottom() + 1)
            at.setY(std::max(area.top(), mapToGlobal(r.topLeft()).y() - size.height()));
        if (at.x() + size.width() > area.right() + 1)
            at.setX(std::max(area.left(), area.right() + 1 - size.width()));
    }
    menu->popup(at);
    if (pickFirst && !menu->actions().isEmpty())
        menu->setActiveAction(menu->actions().first());
}

// Folds the open drop-down up and picks out `item`, dropping it down if it
// has one.
void ClassicMenuBar::SwitchTo(QAction* item, bool pickFirst)
{
    if (QMenu* menu = open_) {
        // Makes DropDownClosed() return at once; otherwise it would leave the keyboard mode
        // halfway through the switch. For the same reason open_ is cleared here by hand.
        switching_ = true;
        menu->hide();
        switching_ = false;
        open_ = nullptr;
    }
    if (item->menu())
        DropDown(item, pickFirst);
    else
        SetCurrent(item);
}

void ClassicMenuBar::DropDownClosed(QMenu* menu)
{
    if (menu != open_ || switching_)
        return;
    open_ = nullptr;
    if (escaped_) {
        // Esc folds the drop-down up and leaves its caption picked out.
        escaped_ = false;
        // Done for a drop-down opened by mouse too, so after Esc the arrow keys work along the
        // bar.
        EnterKeyboardMode(current_);
        update();
        return;
    }
    LeaveKeyboardMode();
}

// The open drop-down has the mouse and the keyboard; what concerns the bar
// is seen here first.
bool ClassicMenuBar::DropDownEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Only noted: the key goes on to the drop-down, which closes on it, and DropDownClosed()
        // then reads the flag.
        if (key == Qt::Key_Escape)
            escaped_ = true;
        if ((key == Qt::Key_Left || key == Qt::Key_Right) && current_) {
            if (!keyboardMode_)
                EnterKeyboardMode(current_);
            SwitchTo(Neighbour(current_, key == Qt::Key_Right ? 1 : -1), true);
            return true;
        }
        return false;
    }
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The drop-down receives the mouse even over the bar, so the point is taken from the
        // screen into the bar's coordinates.
        const QPoint at = mapFromGlobal(mouse->globalPosition().toPoint());
        QAction* item = rect().contains(at) ? ItemAt(at) : nullptr;
        if (!item)
            return false;
        const bool press = event->type() == QEvent::MouseButtonPress;
        if (item == current_) {
            if (press)
                open_->hide();  // a second press on its caption folds it up
            return press;
        }
        // Another caption: its drop-down instead, or the command picked out,
        // to run when the button that pressed it is let go.
        SwitchTo(item, false);
        if (press && !item->menu())
            pressed_ = item;
        // Taken here, because the drop-down it was sent to is already hidden.
        return true;
    }
    default:
        return false;
    }
}

// ---- The mouse

void ClassicMenuBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    QAction* item = ItemAt(event->position().toPoint());
    // The click ends the mode and gives the focus back before anything opens or runs.
    if (keyboardMode_)
        LeaveKeyboardMode();
    if (!item || !item->isEnabled())
        return;
    if (item->menu()) {
        DropDown(item, false);
        return;
    }
    // A command waits for the release, so sliding off its caption before letting go calls it off.
    pressed_ = item;
    SetCurrent(item);
    update();
}

void ClassicMenuBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    QAction* pressed = pressed_;
    // Cleared before the command runs, as that may open a dialog and be long in returning.
    pressed_ = nullptr;
    update();
    if (pressed && ItemAt(event->position().toPoint()) == pressed)
        Activate(pressed, false);
}

void ClassicMenuBar::mouseMoveEvent(QMouseEvent* event)
{
    // A mouse passing over must not take the pick away from the keyboard or from the open
    // drop-down.
    if (keyboardMode_ || open_)
        return;
    // No button is down, so the release went somewhere else and the press no longer counts.
    if (!(event->buttons() & Qt::LeftButton))
        pressed_ = nullptr;
    QAction* item = ItemAt(event->position().toPoint());
    // While a command is held, moving off the captions keeps it picked out; without a press, empty
    // space clears the pick.
    if (item || !pressed_)
        SetCurrent(item && item->isEnabled() ? item : nullptr);
}

void ClassicMenuBar::leaveEvent(QEvent*)
{
    if (!keyboardMode_ && !open_ && !pressed_)
        SetCurrent(nullptr);
}

// ---- Events

// Seen for every object of the application: the open drop-down's events,
// and the keys and clicks a lone Alt is told by.
bool ClassicMenuBar::eventFilter(QObject* watched, QEvent* event)
{
    // Every event in the application passes here, so those of no interest leave first.
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::FocusIn:
    case QEvent::WindowDeactivate:
        break;
    default:
        return false;
    }
    if (open_ && watched == open_)
        return DropDownEvent(event);
    WatchForLoneAlt(event, watched);
    return false;
}

bool ClassicMenuBar::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ActionAdded:
    case QEvent::ActionChanged:
    case QEvent::ActionRemoved:
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::Resize:
        Invalidate();
        // The height may have changed along with the captions or the width, so the parent's layout
        // must ask for the size hints again; Invalidate() alone only repaints.
        updateGeometry();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}
