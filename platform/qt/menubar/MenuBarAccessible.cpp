/*
 * Describes the menu bar to screen readers and registers the makers of these interfaces. The bar's
 * interface finds an item by index or by point and gets its interface from MenuBarItemInterface,
 * which makes it once and then returns it from Qt's cache. An item with a drop-down has that menu
 * as its single child, and the menu's own interface names the item as its parent, so the two
 * directions must agree. State comes from the bar itself, and presses go back to it through
 * Activate.
 */
#include "platform/qt/menubar/MenuBarAccessible.h"

#include "platform/qt/look/Accessibility.h"

#include "platform/qt/menubar/ClassicMenuBar.h"
#include "platform/qt/menubar/DropDownAccessible.h"
#include "platform/qt/menubar/MenuItemAccessible.h"

#include <QAccessibleWidget>
#include <QMenu>
#include <QPointer>

namespace {

class MenuBarItemAccessible : public MenuItemAccessible {
public:
    // Because the cache makes one interface per item, the connections below are made once; a
    // second interface for the same item would announce each change twice. They end with the
    // drop-down, which is both sender and context.
    MenuBarItemAccessible(ClassicMenuBar* bar, QAction* item) : MenuItemAccessible(bar, item, Caption::AsWritten)
    {
        // A reader hears «expanded» and «collapsed» as the drop-down comes and goes.
        if (QMenu* dropDown = item->menu())
            for (auto signal : {&QMenu::aboutToShow, &QMenu::aboutToHide})
                QObject::connect(dropDown, signal, dropDown, [item] {
                    // The flag says which state changed, not its new value, so the same event
                    // serves for opening and for closing; the value itself is read from state().
                    QAccessible::State changed;
                    changed.expanded = true;
                    QAccessibleStateChangeEvent event(item, changed);
                    QAccessible::updateAccessibility(&event);
                });
    }

    int childCount() const override { return item_ && item_->menu() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override
    {
        // The query goes through the factory that InstallMenuBarAccessible registers for QMenu,
        // which gives the drop-down an interface whose parent is this item.
        return index == 0 && childCount() ? QAccessible::queryAccessibleInterface(item_->menu()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && childCount() && child->object() == item_->menu() ? 0 : -1;
    }

    QAccessible::Role role() const override { return QAccessible::MenuItem; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid())
            return s;
        s.focusable = true;
        s.disabled = !item_->isEnabled() || !Bar()->isEnabled();
        s.invisible = !Bar()->isVisible();
        // Being picked out is not yet having the focus: an item under the pointer is hot-tracked
        // only, and becomes focused as well when the bar is in keyboard mode.
        if (Bar()->CurrentItem() == item_) {
            s.hotTracked = true;
            s.focused = Bar()->InKeyboardMode();
        }
        if (QMenu* dropDown = item_->menu()) {
            // Qt's bridge passes has-popup on to no reader; expandable it
            // does, and Orca then says the item is collapsed or expanded.
            // Nor does any role come out as AT-SPI's menu, which Orca would
            // name: Qt 6.4 maps each through one table, none to that.
            s.hasPopup = true;
            s.expandable = true;
            s.expanded = Bar()->OpenDropDown() == dropDown;
        }
        return s;
    }

    QStringList actionNames() const override
    {
        if (!isValid())
            return {};
        return item_->menu() ? QStringList{showMenuAction(), pressAction()} : QStringList{pressAction()};
    }
    void doAction(const QString& name) override
    {
        if (!isValid() || (name != pressAction() && name != showMenuAction()))
            return;
        // Both action names end in the same Activate call. Passing false makes it act as a click,
        // so a drop-down opens without its first item picked out.
        PressLater([bar = QPointer<ClassicMenuBar>(Bar()), item = item_] {
            if (bar && item)
                bar->Activate(item, false);
        });
    }

private:
    QRect Drawn() const override { return Bar()->ItemRect(item_); }
    ClassicMenuBar* Bar() const { return static_cast<ClassicMenuBar*>(owner_.data()); }
};

class MenuBarAccessible : public QAccessibleWidget {
public:
    explicit MenuBarAccessible(ClassicMenuBar* bar) : QAccessibleWidget(bar, QAccessible::MenuBar) {}

    int childCount() const override { return int(Bar()->actions().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const QList<QAction*> items = Bar()->actions();
        return index >= 0 && index < items.size() ? MenuBarItemInterface(Bar(), items[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // An item of a drop-down passes the role test too, but its action is not among the bar's,
        // so it still gives -1.
        return child && child->role() == QAccessible::MenuItem
                   ? int(Bar()->actions().indexOf(qobject_cast<QAction*>(child->object())))
                   : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        QAction* item = Bar()->ItemAt(Bar()->mapFromGlobal(QPoint(x, y)));
        return item ? MenuBarItemInterface(Bar(), item) : nullptr;
    }

private:
    ClassicMenuBar* Bar() const { return static_cast<ClassicMenuBar*>(widget()); }
};

QAccessibleInterface* NewMenuBarAccessible(ClassicMenuBar* bar) { return new MenuBarAccessible(bar); }

}  // namespace

QAccessibleInterface* MenuBarItemInterface(ClassicMenuBar* bar, QAction* item)
{
    return MenuItemInterface<MenuBarItemAccessible>(bar, item);
}

void InstallMenuBarAccessible()
{
    // The second registration is asked about every QMenu in the program, so its maker must return
    // null for menus that do not belong to a ClassicMenuBar.
    RegisterAccessible<ClassicMenuBar, NewMenuBarAccessible>();
    RegisterAccessible<QMenu, DropDownAccessibleIfOurs>();
}
