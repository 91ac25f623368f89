// What screen readers get from our menu bar: a menu bar whose children are
// its items, each named by its caption, a drop-down's item a menu that is
// expanded while it is down, placed where it is drawn (on any of
// the bar's rows), picked out and focused as the keyboard goes along it, and
// pressed to run it or drop it down.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

class ClassicMenuBar;
class QAccessibleInterface;
class QAction;

// The one interface of the bar's `item`, made the first time it is asked for.
QAccessibleInterface* MenuBarItemInterface(ClassicMenuBar* bar, QAction* item);

// Has screen readers see every ClassicMenuBar as told above, and the
// drop-downs of one as DropDownAccessible.h tells.
void InstallMenuBarAccessible();
