/*
 * Holds one folder's rows for a Qt table view and turns each cell into text, an icon or an
 * alignment when the view asks for it. Rows arrive already sorted and are never reordered here: a
 * listing is set whole, extended, has its details filled in, or is edited row by row. Each of
 * these changes tells the views through the begin/end calls or dataChanged, so the row vector must
 * not be altered outside them. Types are kept in a cache that outlives a new listing and goes only
 * with Clear.
 */
#include "platform/qt/opendialog/FolderModel.h"

#include "platform/qt/opendialog/FileNames.h"
#include "platform/qt/opendialog/FileTypes.h"
#include "platform/qt/opendialog/Sizes.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>

#include <algorithm>

FolderModel::FolderModel(const QIcon& folderIcon, const QIcon& fileIcon, QObject* parent)
    : QAbstractTableModel(parent), folderIcon_(folderIcon), fileIcon_(fileIcon)
{
}

void FolderModel::SetEntries(std::vector<FolderEntry> entries)
{
    // A reset makes views drop their selection and persistent indexes, since no old row is matched
    // to a new one.
    beginResetModel();
    entries_ = std::move(entries);
    endResetModel();
}

void FolderModel::Append(std::vector<FolderEntry> entries)
{
    // With nothing to add, the last row announced below would come before the first. With 100 rows
    // present and 50 added, the range is 100 to 149.
    if (entries.empty())
        return;
    const int first = int(entries_.size());
    beginInsertRows({}, first, first + int(entries.size()) - 1);
    entries_.insert(entries_.end(), std::make_move_iterator(entries.begin()), std::make_move_iterator(entries.end()));
    endInsertRows();
}

void FolderModel::SetDetails(int firstRow, const std::vector<FolderEntry>& entries)
{
    int last = -1;
    for (size_t i = 0; i < entries.size(); ++i) {
        const size_t row = size_t(firstRow) + i;
        // The rows may have shifted since these details were gathered, so a row takes them only if
        // it still has the same name. The negative test comes first because a negative firstRow
        // would have wrapped in the cast above.
        if (firstRow < 0 || row >= entries_.size() || entries_[row].name != entries[i].name)
            continue;
        FolderEntry& e = entries_[row];
        e.described = entries[i].described;
        e.looked = entries[i].looked;
        e.runs = entries[i].runs;
        e.lookAlike = entries[i].lookAlike;
        e.size = entries[i].size;
        e.modified = entries[i].modified;
        last = int(row);
    }
    // One signal spans firstRow to the last row changed, skipped rows included, which costs at
    // most a needless repaint. Details for rows 200 to 202 with 201 skipped still announce all
    // three.
    if (last >= 0)
        emit dataChanged(index(firstRow, NameColumn), index(last, ModifiedColumn));  // a program's type, a look-alike
}

void FolderModel::Clear()
{
    SetEntries({});
    entries_.shrink_to_fit();
    types_ = {};
}

void FolderModel::Apply(const std::vector<FolderEdit>& edits)
{
    // Each row number counts on the edits before it, so they are made and announced one at a time,
    // in order. With a, b, c, removing row 0 and then inserting x at row 2 gives b, c, x. An edit
    // out of range is skipped, and the rest still run.
    for (const FolderEdit& edit : edits) {
        const int row = edit.row;
        switch (edit.kind) {
        case FolderEdit::Remove:
            if (row < 0 || row >= int(entries_.size()))
                continue;
            beginRemoveRows({}, row, row);
            entries_.erase(entries_.begin() + row);
            endRemoveRows();
            break;
        case FolderEdit::Insert:
            // Unlike the other kinds, an insert may name the row just past the end, which appends.
            if (row < 0 || row > int(entries_.size()))
                continue;
            beginInsertRows({}, row, row);
            entries_.insert(entries_.begin() + row, edit.entry);
            endInsertRows();
            break;
        case FolderEdit::Update:
            if (row < 0 || row >= int(entries_.size()))
                continue;
            entries_[size_t(row)] = edit.entry;
            emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
            break;
        }
    }
}

FolderSort FolderModel::SortFor(int column, Qt::SortOrder order)
{
    FolderSort sort;
    // Any column not named here sorts by name.
    sort.key = column == SizeColumn       ? FolderSort::BySize
               : column == TypeColumn     ? FolderSort::ByType
               : column == ModifiedColumn ? FolderSort::ByModified
                                          : FolderSort::ByName;
    sort.descending = order == Qt::DescendingOrder;
    return sort;
}

namespace {

// Types are known by name; the folders all share one, known by "", and the
// programs one, known by "/", which no name holds.
QString TypeKey(const FolderEntry& e) { return e.isFolder ? QString() : e.runs ? QStringLiteral("/") : e.name; }

}  // namespace

// A row's type, looked up the first time a row of its name is shown.
QString FolderModel::TypeOf(const FolderEntry& e) const
{
    // A type already in the entry wins over the cache. Otherwise FileTypeOf runs once per key, so
    // all programs share the answer got for the first one shown.
    if (!e.type.isEmpty())
        return e.type;
    const QString key = TypeKey(e);
    auto known = types_.constFind(key);
    if (known == types_.constEnd())
        known = types_.insert(key, FileTypeOf(e.name, e.isFolder, e.runs));
    return *known;
}

const FolderEntry* FolderModel::Entry(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() >= int(entries_.size()))
        return nullptr;
    // The pointer is into the vector, so it holds only until the rows next change.
    return &entries_[index.row()];
}

int FolderModel::RowOf(const QString& name) const
{
    // This walks the rows from the top, so its cost grows with the folder.
    const auto found =
        std::find_if(entries_.begin(), entries_.end(), [&](const FolderEntry& e) { return e.name == name; });
    return found == entries_.end() ? -1 : int(found - entries_.begin());
}

// A valid parent is a cell, and cells have no children in a table.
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
            return role == Qt::DisplayRole ? ShownName(e->name, e->lookAlike) : e->name;
        case SizeColumn:
            return e->isFolder || !e->described ? QString() : SizeText(e->size);
        case TypeColumn:
            // Until it has been looked at, whether it would run is not known.
            return e->looked ? TypeOf(*e) : QString();
        case ModifiedColumn:
            // Without this, an unknown date would show as whatever number the entry holds, such as
            // 0 for the start of 1970.
            if (!e->described)
                return QString();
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
    // Row headers and other roles, such as fonts, keep Qt's defaults.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case NameColumn:
        // The context and the English text together are the key to the translation, so changing
        // either loses it and the text shows as written here.
        return QCoreApplication::translate("QFileSystemModel", "Name");
    case SizeColumn:
        return QCoreApplication::translate("QFileSystemModel", "Size");
    case TypeColumn:
        return QCoreApplication::translate("QFileSystemModel", "Type");
    case ModifiedColumn:
        return QCoreApplication::translate("QFileSystemModel", "Date Modified");
    }
    return {};
}
