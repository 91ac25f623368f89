// The open dialog: the places a user goes to (Places.h) beside a folder's
// entries in a list that sorts by any column and follows the folder as it
// changes, a line for the file's name, and buttons to go back, forward and
// up. Folders are read on a thread of their own (FolderListing), so the
// dialog shows at once and keeps answering however many names a folder
// holds. It remembers nothing on disk.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include "platform/qt/opendialog/FolderListing.h"
#include "platform/qt/opendialog/Places.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class FolderModel;
class Mailbox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QStringListModel;
class QTimer;
class QToolButton;
class QTreeView;

// What a typed name stands for, seen from `folder`: "~" is `home`, and a
// relative name is taken inside `folder`. A ".." after a link is taken where
// the system takes it when `askTheSystem`, which looks in the file system.
QString ResolveTypedName(const QString& folder, const QString& typed, const QString& home, bool askTheSystem = true);

// What a name turned out to be.
struct FoundName {
    QString path;
    bool exists = false;
    bool isFolder = false;
};

class OpenFileDialog : public QDialog {
public:
    explicit OpenFileDialog(QWidget* owner);
    ~OpenFileDialog() override;

    // Shows `path`'s folder with its name filled in, when that folder is
    // there; otherwise the whole path is filled in.
    void SelectFile(const QString& path);

    // When set, only a file that is there can be chosen.
    void SetMustExist(bool mustExist) { mustExist_ = mustExist; }
    // Added to a chosen name that has no extension of its own.
    void SetDefaultSuffix(const QString& suffix) { defaultSuffix_ = suffix; }

    // The file chosen; until one is, what the name line stands for as written.
    QString SelectedFile() const;
    QString Folder() const { return folder_; }

    // Shows `folder`, a relative one taken inside the folder shown now, and
    // remembers the one shown before for Back.
    void GoTo(const QString& folder, bool remember = true);

    // Reads the folder shown again, as it is now.
    void Refresh();

    // True once the folder shown has been read.
    bool Listed() const { return listed_; }

    void setVisible(bool visible) override;

protected:
    // The list's columns keep room for the names as it is resized.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Look(const QString& path, std::function<FoundName()> find, std::function<void(const FoundName&)> then);
    void LookAt(const QString& path, std::function<void(const FoundName&)> then);
    void StopWaiting();
    void Chosen(const FoundName& found);
    void BuildWidgets();
    void SetUpView();
    void KeepRoomForNames();
    int NameNeed(const QString& name) const;
    int NamesNeed(const QStringList& names) const;
    void GrowForNames();
    void FillPlaces();
    void AddPlace(const Place& place);
    void PlaceChosen(const QListWidgetItem* item);
    void MarkPlace();
    void SortBy(int column, Qt::SortOrder order);
    void BuildShortcuts();
    void Back();
    void Forward();
    void Up();
    void ShowContents(FolderContents contents);
    void ShowChanges(const FolderContents& changes);
    void ShowRest(FolderContents rest);
    void MakeCurrent(int row);
    void Confirm();
    void Activated(const QModelIndex& index);
    void CurrentChanged(const QModelIndex& index);
    void FolderTyped();
    void ToggleHidden();
    void UpdateButtons();

    QString folder_;
    QString toSelect_;
    QString select_;  // the name to make current when the rest of the folder comes
    QList<QString> back_, forward_;
    QString defaultSuffix_;
    bool mustExist_ = false;
    bool withHidden_ = false;
    bool listed_ = false;
    bool orderToTell_ = false;  // the rows are to come in a new order, which readers are then told
    FolderSort sort_;
    int namesNeed_ = 0;  // the room the widest name shown needs
    QString chosen_;  // the file chosen, once it is
    std::vector<Place> placesListed_;  // the places as last filled in, volumes still to answer and all
    std::shared_ptr<Mailbox> looks_;  // where answers about names come
    std::uint64_t look_ = 0;  // the number of the newest look
    QString lookingAt_;  // and what it is at
    QTimer* waiting_;  // shows that the dialog waits, when a look takes a while

    FolderModel* model_;
    QStringListModel* completions_;  // the names, sorted for the name line's completer
    QLineEdit* folderEdit_;
    QToolButton* backButton_;
    QToolButton* forwardButton_;
    QToolButton* upButton_;
    QListWidget* places_;
    QTreeView* view_;
    QLabel* problem_;
    QLineEdit* nameEdit_;
    std::unique_ptr<FolderListing> listing_;
};

// Has screen readers see the OpenFileDialog as a window of ours (platform/qt/look/Accessibility.h).
void InstallOpenDialogAccessible();
