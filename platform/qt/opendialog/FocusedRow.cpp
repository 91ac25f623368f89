#include "platform/qt/opendialog/FocusedRow.h"

#include "platform/qt/opendialog/CurrentRow.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QEvent>
#include <QPointer>
#include <QTimer>

namespace {

// Tells readers the focus is on `view`'s current row, as the view itself
// does when that row changes under the focus.
void TellCurrentRow(QAbstractItemView* view)
{
    const QModelIndex current = view->currentIndex();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view);
    QAccessibleTableInterface* table = list ? list->tableInterface() : nullptr;
    QAccessibleInterface* cell = table ? table->cellAt(current.row(), current.column()) : nullptr;
    const int child = cell ? list->indexOfChild(cell) : -1;
    if (child < 0)
        return;
    QAccessibleEvent event(view, QAccessible::Focus);
    event.setChild(child);
    QAccessible::updateAccessibility(&event);
}

class FocusedRow : public QObject {
public:
    explicit FocusedRow(QAbstractItemView* view) : QObject(view), view_(view) { view->installEventFilter(this); }

protected:
    // After the focus event, which tells readers of the list: the row comes
    // after it, once the list has been named.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn && QAccessible::isActive())
            QTimer::singleShot(0, this, [this] { Name(); });
        else if (event->type() == QEvent::FocusIn)
            Name();
        return false;
    }

private:
    void Name()
    {
        if (!view_->hasFocus() || !view_->model() || view_->model()->rowCount(view_->rootIndex()) == 0)
            return;
        if (!view_->currentIndex().isValid())
            SetCurrentRow(view_, view_->model()->index(0, 0, view_->rootIndex()));  // told as it changes
        else if (QAccessible::isActive())
            TellCurrentRow(view_);
    }

    QAbstractItemView* view_;
};

}  // namespace

void NameCurrentRowOnFocus(QAbstractItemView* view) { new FocusedRow(view); }
