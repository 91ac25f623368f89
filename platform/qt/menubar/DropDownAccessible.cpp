/*
 * Describes a drop-down and its items to screen readers. A query for a QMenu reaches
 * DropDownAccessibleIfOurs, which looks for a ClassicMenuBar among the users of the menu's action
 * and wraps the menu if it finds one. The wrapper hands out item interfaces through a cache keyed
 * by action, and its parent leads back up to the bar's item. Answers are read from the live QMenu
 * when asked.
 */
#include "platform/qt/menubar/DropDownAccessible.h"

#include "platform/qt/menubar/ClassicMenuBar.h"
#include "platform/qt/menubar/MenuBarAccessible.h"
#include "platform/qt/menubar/MenuItemAccessible.h"

#include <QAccessibleWidget>
#include <QMenu>
#include <QPointer>

namespace {

class DropDownItemAccessible : public MenuItemAccessible {
public:
    DropDownItemAccessible(QMenu* menu, QAction* item) : MenuItemAccessible(menu, item, Caption::WithoutMnemonic) {}

    QAccessible::Role role() const override
    {
        return item_ && item_->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid())
            return s;
        s.invisible = !Menu()->isVisible();
        s.disabled = !item_->isEnabled();
        // A separator reports only whether it is invisible or disabled, since it takes neither
        // focus nor a press.
        if (item_->isSeparator())
            return s;
        s.focusable = true;
        if (Menu()->activeAction() == item_) {
            // The active item has the focus only while the menu is on screen, so a folded-up menu
            // claims none.
            s.focused = Menu()->isVisible();
            s.hotTracked = true;
        }
        return s;
    }

    QStringList actionNames() const override
    {
        return isValid() && !item_->isSeparator() ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString& name) override
    {
        if (!isValid() || name != pressAction())
            return;
        // The menu folds up before the command runs, so a dialog the command opens does not find
        // it still down. This runs later, when either object may be gone, hence the guarded
        // pointers.
        PressLater([menu = QPointer<QMenu>(Menu()), item = item_] {
            if (menu)
                menu->hide();
            if (item)
                item->trigger();
        });
    }

private:
    QRect Drawn() const override { return Menu()->actionGeometry(item_); }
    QMenu* Menu() const { return static_cast<QMenu*>(owner_.data()); }
};

QAccessibleInterface* ItemInterface(QMenu* menu, QAction* item)
{
    return MenuItemInterface<DropDownItemAccessible>(menu, item);
}

// The children are the menu's actions in their order, separators too: the
// menu tells readers of its active item by that index.
class DropDownAccessible : public QAccessibleWidget {
public:
    DropDownAccessible(QMenu* menu, ClassicMenuBar* bar) : QAccessibleWidget(menu, QAccessible::PopupMenu), bar_(bar) {}

    QAccessibleInterface* parent() const override
    {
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
        // A child that stands for no action casts to null, which is not in the list, so the answer
        // is -1.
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
    // The bar is among these only once the menu's action has been added to it. ClassicMenuBar has
    // no Q_OBJECT, so dynamic_cast has to tell it apart.
    for (QObject* user : menu->menuAction()->associatedObjects())
        if (auto* bar = dynamic_cast<ClassicMenuBar*>(user))
            return new DropDownAccessible(menu, bar);
    return nullptr;
}
