// What screen readers get from the menu bar's drop-downs: a menu whose parent
// is the bar item that drops it down (so a reader going down into it stays
// inside the menu bar and says nothing of the window again), whose children
// are its items, named by their captions, placed where they are drawn, the
// active one focused, each pressed to run it.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

class QAccessibleInterface;
class QMenu;

// The interface of `menu` when it drops down from a ClassicMenuBar; null for
// any other menu, which keeps Qt's.
QAccessibleInterface* DropDownAccessibleIfOurs(QMenu* menu);
