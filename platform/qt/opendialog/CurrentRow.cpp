#include "platform/qt/opendialog/CurrentRow.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QSignalBlocker>

void SetCurrentRow(QAbstractItemView* view, const QModelIndex& index)
{
    QItemSelectionModel* selection = view->selectionModel();
    const auto flags = QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    if (view->hasFocus()) {
        selection->setCurrentIndex(index, flags);
        return;
    }
    // The view learns of the change through these signals, and tells readers;
    // without them it only needs to be drawn again.
    const QSignalBlocker quiet(selection);
    if (index.isValid())
        selection->setCurrentIndex(index, flags);
    else
        selection->clear();
    view->viewport()->update();
}
