/*
 * Gives screen readers interfaces for a menu that drops from a ClassicMenuBar and for the actions
 * in it. DropDownAccessibleIfOurs picks the menus that qualify, and the menu's interface then
 * hands out item interfaces through ItemInterface, which asks Qt's accessibility cache before
 * making one. Items hold their menu and action through guarded pointers and check them when
 * queried, since a reader may keep an interface longer than the menu lives. A press is queued to
 * the event loop, not run inside the reader's call.
 */
#include "platform/qt/menubar/DropDownAccessible.h"

#include "platform/qt/menubar/ClassicMenuBar.h"
#include "platform/qt/menubar/MenuBarAccessible.h"

#include <QAccessibleWidget>
#include <QMenu>
#include <QPointer>

namespace {

// A doubled ampersand stands for a real one, so it is parked as \x01 while the single ones go:
// "Save && E&xit" becomes "Save \x01 E&xit", then "Save \x01 Exit", then "Save & Exit". Removing
// the single ones first would lose the real one too.
QString WithoutMnemonic(QString caption)
{
    caption.replace(QLatin1String("&&"), QLatin1String("\x01"));
    caption.remove(u'&');
    caption.replace(u'\x01', u'&');
    return caption;
}

class DropDownItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    DropDownItemAccessible(QMenu* menu, QAction* item) : menu_(menu), item_(item) {}

    bool isValid() const override { return menu_ && item_; }
    QObject* object() const override { return item_; }
    QWindow* window() const override { return menu_ ? menu_->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(menu_.data()); }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && item_ ? WithoutMnemonic(item_->text()) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        // actionGeometry answers in the menu's own coordinates, while a reader expects the
        // screen's, so the corner is mapped and the size kept.
        const QRect r = menu_->actionGeometry(item_);
        return {menu_->mapToGlobal(r.topLeft()), r.size()};
    }
    QAccessible::Role role() const override
    {
        return item_ && item_->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid())
            return s;
        s.invisible = !menu_->isVisible();
        s.disabled = !item_->isEnabled();
        // A separator leaves here with visibility and enabledness only, so it is never offered as
        // something to focus.
        if (item_->isSeparator())
            return s;
        s.focusable = true;
        if (menu_->activeAction() == item_) {
            // The active action can outlast the menu's being open; a hidden menu's item is then
            // still hot-tracked but not focused.
            s.focused = menu_->isVisible();
            s.hotTracked = true;
        }
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast matters: with two base classes the action part lies at its own address, and a
        // plain `this` turned into void* would point to the wrong one.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override
    {
        return isValid() && !item_->isSeparator() ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString& name) override
    {
        if (!isValid() || name != pressAction())
            return;
        // Later, from the event loop, as a click would: the command may open
        // a modal dialog, and the reader that asked waits for the answer.
        QMetaObject::invokeMethod(
            menu_.data(),
            [menu = menu_, item = item_] {
                // Both pointers are guarded copies because either object may go before the event
                // loop gets here. The item is checked after the menu is hidden, as what runs on
                // hiding could delete it.
                if (menu)
                    menu->hide();
                if (item)
                    item->trigger();
            },
            Qt::QueuedConnection);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QMenu> menu_;
    QPointer<QAction> item_;
};

// One interface per item for as long as it lives: readers know an object by
// the identity the cache gives it.
QAccessibleInterface* ItemInterface(QMenu* menu, QAction* item)
{
    if (QAccessibleInterface* known = QAccessible::queryAccessibleInterface(item))
        return known;
    auto* made = new DropDownItemAccessible(menu, item);
    // Registering puts the interface in the cache, which then owns it; without this the query
    // above would miss and the next call would make a second one.
    QAccessible::registerAccessibleInterface(made);
    return made;
}

// The children are the menu's actions in their order, separators too: the
// menu tells readers of its active item by that index.
class DropDownAccessible : public QAccessibleWidget {
public:
    DropDownAccessible(QMenu* menu, ClassicMenuBar* bar) : QAccessibleWidget(menu, QAccessible::PopupMenu), bar_(bar) {}

    QAccessibleInterface* parent() const override
    {
        // The bar's item for this menu is the menu's own menuAction, so going up from here reaches
        // the same interface that the bar lists as its child. Once the bar is gone, the ordinary
        // widget parent serves.
        if (bar_)
            return MenuBarItemInterface(bar_, Menu()->menuAction());
        return QAccessibleWidget::parent();
    }
    int childCount() const override { return int(Menu()->actions().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const QList<QAction*> items = Menu()->actions();
        return index >= 0 && index < items.size() ? ItemInterface(Menu(), items[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // An interface of something other than an action casts to null, which is not in the list,
        // so it gives -1 just as another menu's item does.
        return child ? int(Menu()->actions().indexOf(qobject_cast<QAction*>(child->object()))) : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        QAction* item = Menu()->actionAt(Menu()->mapFromGlobal(QPoint(x, y)));
        return item ? ItemInterface(Menu(), item) : nullptr;
    }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? WithoutMnemonic(Menu()->title()) : QAccessibleWidget::text(t);
    }

private:
    QMenu* Menu() const { return static_cast<QMenu*>(widget()); }
    QPointer<ClassicMenuBar> bar_;
};

}  // namespace

QAccessibleInterface* DropDownAccessibleIfOurs(QMenu* menu)
{
    // An action knows the objects it was added to, and a menu in a bar is there through its
    // menuAction. Other users of the action are passed over, and the first ClassicMenuBar found
    // becomes the parent's bar.
    for (QObject* user : menu->menuAction()->associatedObjects())
        if (auto* bar = dynamic_cast<ClassicMenuBar*>(user))
            return new DropDownAccessible(menu, bar);
    return nullptr;
}
