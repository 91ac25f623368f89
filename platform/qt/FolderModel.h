// The entries of one folder as the open dialog lists them: name, size and
// the time of the last change. Only the rows on screen are ever formatted.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include "platform/qt/FolderListing.h"

#include <QAbstractTableModel>
#include <QIcon>

class FolderModel : public QAbstractTableModel {
public:
    enum Column { NameColumn, SizeColumn, ModifiedColumn, ColumnCount };

    FolderModel(const QIcon& folderIcon, const QIcon& fileIcon, QObject* parent);

    void SetEntries(std::vector<FolderEntry> entries);
    const FolderEntry* Entry(const QModelIndex& index) const;
    int RowOf(const QString& name) const;  // -1 when there is none

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<FolderEntry> entries_;
    QIcon folderIcon_;
    QIcon fileIcon_;
};
