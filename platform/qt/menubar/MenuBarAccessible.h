// What screen readers get from our menu bar: a menu bar whose children are
// its items, each named by its caption, placed where it is drawn (on any of
// the bar's rows), picked out and focused as the keyboard goes along it, and
// pressed to run it or drop it down.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

class ClassicMenuBar;
class QAccessibleInterface;

QAccessibleInterface* NewMenuBarAccessible(ClassicMenuBar* bar);

// Has screen readers see every ClassicMenuBar through its interface above.
void InstallMenuBarAccessible();
