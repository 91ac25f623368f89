/*
 * Wraps a model of names so that display and edit text pass through ShownName at each read, other
 * roles unchanged.
 */
#include "platform/qt/opendialog/ShownNames.h"

#include "platform/qt/opendialog/FileNames.h"

ShownNames::ShownNames(QAbstractItemModel* names, QObject* parent) : QIdentityProxyModel(parent)
{
    setSourceModel(names);
}

QVariant ShownNames::data(const QModelIndex& index, int role) const
{
    const QVariant value = QIdentityProxyModel::data(index, role);
    return role == Qt::DisplayRole || role == Qt::EditRole ? QVariant(ShownName(value.toString())) : value;
}
