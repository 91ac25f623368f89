// The entries of one folder as the open dialog lists them: name, size, type
// and the time of the last change. Only the rows on screen are ever
// formatted, and only their types are looked up (FileTypes.h), when first shown.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include "platform/qt/opendialog/FolderListing.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>

class FolderModel : public QAbstractTableModel {
public:
    enum Column { NameColumn, SizeColumn, TypeColumn, ModifiedColumn, ColumnCount };

    FolderModel(const QIcon& folderIcon, const QIcon& fileIcon, QObject* parent);

    void SetEntries(std::vector<FolderEntry> entries);
    // The rest of a listing that came in parts, after the rows there are.
    void Append(std::vector<FolderEntry> entries);
    // Rows from `firstRow` on as they now are described: their sizes and
    // dates, and whether each draws as another name does, where they are
    // still the rows of those names.
    void SetDetails(int firstRow, const std::vector<FolderEntry>& entries);
    // Drops the rows and every type looked up, giving their memory back.
    void Clear();
    // Makes the changes the listing sent, one after the other.
    void Apply(const std::vector<FolderEdit>& edits);
    const FolderEntry* Entry(const QModelIndex& index) const;
    int RowOf(const QString& name) const;  // -1 when there is none

    // The order the listing is in, by column.
    static FolderSort SortFor(int column, Qt::SortOrder order);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QString TypeOf(const FolderEntry& e) const;

    std::vector<FolderEntry> entries_;
    QIcon folderIcon_;
    QIcon fileIcon_;
    // Types looked up so far, by name ("" for a folder).
    mutable QHash<QString, QString> types_;
};
