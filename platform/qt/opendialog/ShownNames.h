// A list of names seen as the screen shows them (ShownName, FileNames.h):
// for the name line's completions, which must read as the list does and be
// typed back the same way. Rows are shown on demand: the names themselves
// are not copied.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <QIdentityProxyModel>

class ShownNames : public QIdentityProxyModel {
public:
    ShownNames(QAbstractItemModel* names, QObject* parent);
    QVariant data(const QModelIndex& index, int role) const override;
};
