// Reads folders on a thread of its own, so that a folder of many thousands
// of names, or one on a slow disk, never holds up the windows. The names come
// back sorted the way people count: folders first, then "file2" before
// "file10", letter case aside; or by size, type or date, either way up. The
// folder read last is watched, and what changes in it is sent as changes to
// the listing, not as the whole folder again.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

struct FolderEntry {
    QString name;
    bool isFolder = false;
    std::int64_t size = 0;
    std::int64_t modified = 0;  // seconds since the epoch
    QString type;  // the desktop's description, once looked up (FileTypes.h)
};

// The order of a listing: by which column, and which way. Folders come
// first either way, and names break ties in the order people count.
struct FolderSort {
    enum Key { ByName, BySize, ByType, ByModified };
    Key key = ByName;
    bool descending = false;
    bool operator==(const FolderSort&) const = default;
};

// One change to a listing, at a row of the listing as it stands when the
// change before it has been made.
struct FolderEdit {
    enum Kind { Remove, Insert, Update };
    Kind kind = Update;
    int row = 0;
    FolderEntry entry;  // what is inserted, what the row becomes, or what was removed
};

struct FolderContents {
    QString folder;
    std::vector<FolderEntry> entries;
    // The same names sorted case aside, as the name line's completer looks
    // them up: sorted here, it finds a prefix by halving, and never sorts
    // or scans a folder of many thousands of names itself.
    QStringList completions;
    int error = 0;  // errno of opening the folder; 0 when it was read
    // Set when these are changes to the listing delivered last, in `edits`,
    // instead of a whole listing.
    bool changesOnly = false;
    std::vector<FolderEdit> edits;
};

// The order of FolderContents::completions: letter case aside.
inline bool CompletionOrder(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; }

// Puts `entries` in `sort`'s order, the one the listing delivers them in.
// Sorting by type looks up the types not known yet, and stops looking when
// `overtaken` turns true.
void SortFolderEntries(std::vector<FolderEntry>& entries, FolderSort sort = {},
                       const std::function<bool()>& overtaken = {});

// Reads `folder` at once, on the calling thread. Names that begin with a dot
// are left out unless `withHidden`. When `overtaken` turns true the reading
// stops, and what it has so far is of no use.
FolderContents ReadFolder(const QString& folder, bool withHidden, const std::function<bool()>& overtaken = {},
                          FolderSort sort = {});

class FolderListing {
public:
    using Receiver = std::function<void(FolderContents)>;

    // `received` is called on the thread that made this object, with the
    // contents of the folder asked for last; a request overtaken by a newer
    // one is dropped unread.
    explicit FolderListing(Receiver received);
    ~FolderListing();

    // Reads `folder` and goes on watching it; or, when it is the folder read
    // last and `reread` is not set, sorts what was read anew.
    void Request(const QString& folder, bool withHidden, FolderSort sort = {}, bool reread = true);

private:
    struct Job {
        QString folder;
        bool withHidden = false;
        FolderSort sort;
        bool reread = true;
        std::uint64_t number = 0;
    };
    // The folder read last, as the worker keeps it: the same listing the
    // receiver was given, changed as the folder changes.
    struct Shown;

    void Wake();
    void Work();
    void Take(Job job, Shown& shown);
    void Watch(Shown& shown);
    void ReadChanges(Shown& shown);
    void SendChanges(Shown& shown);
    void Deliver(FolderContents contents, std::uint64_t number);

    // Touched on our thread only.
    Receiver received_;
    QObject context_;  // where the results are posted to, on our thread

    // Guarded by mutex_, and shared with the worker thread, which is woken
    // through wake_ (an eventfd) when they change.
    std::mutex mutex_;
    int wake_ = -1;
    Job next_;
    bool pending_ = false;
    bool stopping_ = false;

    // The number of the newest request: written under mutex_, read by the
    // worker without it to see that its reading has been overtaken.
    std::atomic<std::uint64_t> latest_ = 0;
    // The worker's own: the inotify instance that watches the shown folder.
    int changes_ = -1;
    std::thread worker_;  // last, so that it starts after everything it uses
};
