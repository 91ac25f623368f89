// Sorting the file list from the keyboard: the list's menu (the Menu key or
// Shift+F10) offers a command for each column, checked for the one it is
// sorted by; choosing it sorts by that column, choosing the checked one again
// the other way up, as clicking the header does. A reader is told the new
// order once the rows are in it (Announcer.h).
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

class QHeaderView;
class QString;
class QWidget;

// For as long as `header`'s view lives; the commands go on the view's menu.
void SortFromTheKeyboard(QHeaderView* header);

// What a reader is told of the list sorted as `header` shows.
QString OrderSaid(const QHeaderView* header);

// Tells readers the list is sorted as `header` shows, as from `window`.
void TellOrder(QWidget* window, const QHeaderView* header);
