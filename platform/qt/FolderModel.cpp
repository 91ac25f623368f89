/*
 * Presents a folder's entries to a Qt view as a flat table with a row per entry. SetEntries
 * replaces the whole list, and the view then asks for sizes and cells as it needs them. A row
 * number is a position in entries_, so rows keep the order in which the entries were given.
 */
#include "platform/qt/FolderModel.h"

#include "platform/qt/FileNames.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>

FolderModel::FolderModel(const QIcon& folderIcon, const QIcon& fileIcon, QObject* parent)
    : QAbstractTableModel(parent), folderIcon_(folderIcon), fileIcon_(fileIcon)
{
}

void FolderModel::SetEntries(std::vector<FolderEntry> entries)
{
    // The reset makes views drop their indexes into the old list. Pointers obtained from Entry are
    // no longer valid afterwards either.
    beginResetModel();
    entries_ = std::move(entries);
    endResetModel();
}

const FolderEntry* FolderModel::Entry(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() >= int(entries_.size()))
        return nullptr;
    return &entries_[index.row()];
}

// Scans from the front for an exact match with the real name, not with its escaped display form.
int FolderModel::RowOf(const QString& name) const
{
    const auto found =
        std::find_if(entries_.begin(), entries_.end(), [&](const FolderEntry& e) { return e.name == name; });
    return found == entries_.end() ? -1 : int(found - entries_.begin());
}

// Entries have no children, so a valid parent has no rows or columns.
int FolderModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(entries_.size()); }

int FolderModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant FolderModel::data(const QModelIndex& index, int role) const
{
    const FolderEntry* e = Entry(index);
    if (!e)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        switch (index.column()) {
        case NameColumn:
            // The list shows bytes that are no text as \xE9 (FileNames.h);
            // the edit role is the name itself.
            return role == Qt::DisplayRole ? ShownName(e->name) : e->name;
        // Folders get an empty text instead of a size.
        case SizeColumn:
            return e->isFolder ? QString() : QLocale().formattedDataSize(e->size);
        // Shown in local time. An entry whose details couldn't be read has 0 here and is dated at
        // the epoch.
        case ModifiedColumn:
            return QLocale().toString(QDateTime::fromSecsSinceEpoch(e->modified), QLocale::ShortFormat);
        }
        break;
    case Qt::DecorationRole:
        if (index.column() == NameColumn)
            return e->isFolder ? folderIcon_ : fileIcon_;
        break;
    case Qt::TextAlignmentRole:
        if (index.column() == SizeColumn)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        break;
    }
    return {};
}

// The column names are Qt's own, so its translations serve.
QVariant FolderModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Qt's default numbers the rows from 1 and answers the other roles.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case NameColumn:
        return QCoreApplication::translate("QFileSystemModel", "Name");
    case SizeColumn:
        return QCoreApplication::translate("QFileSystemModel", "Size");
    case ModifiedColumn:
        return QCoreApplication::translate("QFileSystemModel", "Date Modified");
    }
    return {};
}
