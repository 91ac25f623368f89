// What the items of our menu bar and of its drop-downs share as screen
// readers get them: an item is its action, a child of the widget it is drawn
// on, named by its caption, placed where that widget draws it, and pressed
// later, from the event loop. The bar's items and the drop-downs' each say
// the rest: where the item is drawn, its role, its state and its actions.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <QAccessibleInterface>
#include <QAction>
#include <QPointer>
#include <QWidget>

#include <functional>

class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    bool isValid() const override { return owner_ && item_; }
    QObject* object() const override { return item_; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;

    void* interface_cast(QAccessible::InterfaceType type) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

protected:
    // How the caption is read out: as it is written, or without the "&" that
    // marks its mnemonic.
    enum class Caption { AsWritten, WithoutMnemonic };
    MenuItemAccessible(QWidget* owner, QAction* item, Caption caption) : owner_(owner), item_(item), caption_(caption)
    {
    }

    // Where the owner draws the item, in the owner's coordinates; asked only
    // while both are there.
    virtual QRect Drawn() const = 0;
    // Runs `press` later, from the event loop, as a click would: a command
    // may open a modal dialog, and the reader that asked waits for the answer
    // until the call returns.
    void PressLater(std::function<void()> press) const;

    const QPointer<QWidget> owner_;
    const QPointer<QAction> item_;

private:
    const Caption caption_;
};

// The caption as a reader says it: "&&" is an ampersand, any other "&" marks
// the mnemonic and is left out.
QString WithoutMnemonic(QString caption);

// One interface per item for as long as it lives, made as `Item(owner, item)`
// the first time it is asked for: readers know an object by the identity the
// cache gives it.
template <class Item, class Owner> QAccessibleInterface* MenuItemInterface(Owner* owner, QAction* item)
{
    if (QAccessibleInterface* known = QAccessible::queryAccessibleInterface(item))
        return known;
    auto* made = new Item(owner, item);
    QAccessible::registerAccessibleInterface(made);
    return made;
}
