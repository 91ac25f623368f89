// What screen readers get from our windows, beyond what Qt gives them:
//  - the text of a message dialog through the Text interface too, so that a
//    reader can go through it line by line, character by character;
//  - the message and open dialogs reported modal, and every other window of
//    ours insensitive while one of them is up, as it takes no input then.
// Installed once, before the first window; each widget of ours registers
// its own interface (RegisterAccessible) beside it.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <QAccessible>

class QLabel;
class QWidget;

void InstallAccessibility();

// A top-level window of ours: a dialog says whether it is modal, and any
// window under a modal dialog is insensitive.
QAccessibleInterface* NewWindowAccessible(QWidget* window, QAccessible::Role role);

// Has readers see objects of class W through the interface `Make` gives.
// Our classes have no meta-object of their own, so they are told apart by
// their C++ type.
template <class W, QAccessibleInterface* (*Make)(W*)> void RegisterAccessible()
{
    QAccessible::installFactory([](const QString&, QObject* object) -> QAccessibleInterface* {
        auto* widget = dynamic_cast<W*>(object);
        return widget ? Make(widget) : nullptr;
    });
}

// Marks `label` as the one whose text a reader may go through.
void MakeReadableText(QLabel* label);

// Has readers see the windows of class W as windows of ours in `role`
// (NewWindowAccessible).
template <class W, QAccessible::Role role> QAccessibleInterface* NewWindowAccessibleIn(W* window)
{
    return NewWindowAccessible(window, role);
}
template <class W, QAccessible::Role role> void RegisterWindowAccessible()
{
    RegisterAccessible<W, NewWindowAccessibleIn<W, role>>();
}
