/*
 * Puts one checkable command per column on the view and keeps the check marks in step with the
 * header, which holds the sort order. A command only moves the header's sort indicator; the
 * header's signal then sets the check mark, just as after a click on the header. The announced
 * order is read back from the header too.
 */
#include "platform/qt/opendialog/SortKeys.h"

#include "platform/qt/look/Announcer.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QHeaderView>
#include <QLocale>

namespace {

bool Russian() { return QLocale().language() == QLocale::Russian; }

QString Words(const char16_t* russian, const char* english)
{
    return Russian() ? QString::fromUtf16(russian) : QString::fromLatin1(english);
}

QString ColumnName(const QHeaderView* header, int column)
{
    return header->model() ? header->model()->headerData(column, Qt::Horizontal).toString() : QString();
}

}  // namespace

QString OrderSaid(const QHeaderView* header)
{
    const bool up = header->sortIndicatorOrder() == Qt::AscendingOrder;
    return Words(u"Порядок строк изменён: ", "Rows reordered: ") + ColumnName(header, header->sortIndicatorSection()) +
           QLatin1String(", ") + (up ? Words(u"по возрастанию", "ascending") : Words(u"по убыванию", "descending"));
}

void TellOrder(QWidget* window, const QHeaderView* header) { Announce(window, OrderSaid(header)); }

void SortFromTheKeyboard(QHeaderView* header)
{
    auto* view = qobject_cast<QAbstractItemView*>(header->parentWidget());
    // The columns are counted once, below, so the header needs its view and model beforehand;
    // otherwise no commands are made.
    if (!view || !header->model())
        return;
    auto* group = new QActionGroup(view);
    auto* separator = new QAction(view);
    separator->setSeparator(true);
    view->addAction(separator);
    for (int column = 0; column < header->count(); ++column) {
        auto* sort = new QAction(Words(u"Сортировать: ", "Sort by ") + ColumnName(header, column), group);
        sort->setCheckable(true);
        sort->setChecked(column == header->sortIndicatorSection());
        view->addAction(sort);
        QObject::connect(sort, &QAction::triggered, header, [header, column] {
            const bool again = header->sortIndicatorSection() == column;
            const bool up = header->sortIndicatorOrder() == Qt::AscendingOrder;
            // Sorted ascending by column 1, choosing 1 again gives descending; choosing column 2
            // starts ascending.
            header->setSortIndicator(column, again && up ? Qt::DescendingOrder : Qt::AscendingOrder);
        });
    }
    QObject::connect(header, &QHeaderView::sortIndicatorChanged, group, [group](int column) {
        // The separator is outside the group, so an action's place there is its column; a section
        // without one, such as -1, yields null.
        if (QAction* checked = group->actions().value(column))
            checked->setChecked(true);
    });
}
