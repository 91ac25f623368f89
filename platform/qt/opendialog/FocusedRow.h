// A list that gets the keyboard focus names its current row, as GTK's do:
// Qt tells a reader of the list alone, and the first Down then skips a row
// the user never heard. A list with no current row gets its first.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

class QAbstractItemView;

// For as long as `view` lives.
void NameCurrentRowOnFocus(QAbstractItemView* view);
