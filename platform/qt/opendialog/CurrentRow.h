// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

class QAbstractItemView;
class QModelIndex;

// Makes `index` (or no row, for an invalid one) the view's current row, picked
// out. Screen readers hear of it only when the view has the keyboard focus:
// Qt's lists tell readers their new current row as a change of focus even
// when the keyboard is elsewhere, and a reader then names the list while the
// user types in a field.
void SetCurrentRow(QAbstractItemView* view, const QModelIndex& index);
