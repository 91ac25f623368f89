// Reads folders on a thread of its own, so that a folder of many thousands
// of names, or one on a slow disk, never holds up the windows. The names come
// back sorted the way people count: folders first, then "file2" before
// "file10", letter case aside.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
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
};

struct FolderContents {
    QString folder;
    std::vector<FolderEntry> entries;
    // The same names sorted case aside, as the name line's completer looks
    // them up: sorted here, it finds a prefix by halving, and never sorts
    // or scans a folder of many thousands of names itself.
    QStringList completions;
    int error = 0;  // errno of opening the folder; 0 when it was read
};

// Puts `entries` in the order the listing delivers them in.
void SortFolderEntries(std::vector<FolderEntry>& entries);

// Reads `folder` at once, on the calling thread. Names that begin with a dot
// are left out unless `withHidden`. When `overtaken` turns true the reading
// stops, and what it has so far is of no use.
FolderContents ReadFolder(const QString& folder, bool withHidden, const std::function<bool()>& overtaken = {});

class FolderListing {
public:
    using Receiver = std::function<void(FolderContents)>;

    // `received` is called on the thread that made this object, with the
    // contents of the folder asked for last; a request overtaken by a newer
    // one is dropped unread.
    explicit FolderListing(Receiver received);
    ~FolderListing();

    void Request(const QString& folder, bool withHidden);

private:
    struct Job {
        QString folder;
        bool withHidden = false;
        std::uint64_t number = 0;
    };

    void Work();
    void Deliver(FolderContents contents, std::uint64_t number);

    // Touched on our thread only.
    Receiver received_;
    QObject context_;  // where the results are posted to, on our thread

    // Guarded by mutex_, and shared with the worker thread, which waits on
    // wake_ for them to change.
    std::mutex mutex_;
    std::condition_variable wake_;
    Job next_;
    bool pending_ = false;
    bool stopping_ = false;

    // The number of the newest request: written under mutex_, read by the
    // worker without it to see that its reading has been overtaken.
    std::atomic<std::uint64_t> latest_ = 0;
    std::thread worker_;  // last, so that it starts after everything it uses
};
