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
#include <memory>
#include <vector>

struct FolderEntry {
    QString name;
    bool isFolder = false;
    bool runs = false;  // opening it would run it: an execute bit, or a desktop entry
    bool lookAlike = false;  // it draws as another name of the folder does (LookAlikes.h)
    std::int64_t size = 0;
    std::int64_t modified = 0;  // seconds since the epoch
    QString type;  // the desktop's description, once looked up (FileTypes.h)
    bool described = true;  // false when it could not be looked at: its size and date are not known
    // False while it is still to be looked at: a large folder's names come
    // first, its sizes and dates after (FolderContents::Details).
    bool looked = true;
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
    int error = 0;  // errno of opening or reading the folder; 0 when it was read
    // Set when these are changes to the listing delivered last, in `edits`,
    // instead of a whole listing.
    bool changesOnly = false;
    std::vector<FolderEdit> edits;
    // A large folder comes in parts, so that its first screen shows at once:
    // the first rows sorted (Whole, with `complete` false), then the rest of
    // them after those (Rest), then the sizes and dates of rows from
    // `firstRow` on (Details), and the completions (Completions). A small
    // folder comes whole and complete, all described, with its completions.
    enum Part { Whole, Rest, Details, Completions };
    Part part = Whole;
    bool complete = true;
    int firstRow = 0;
    // The longest names of the whole folder, with a Whole part: the room the
    // name column needs is known from the first screen on.
    QStringList longest;
};

// The order of FolderContents::completions: letter case aside.
inline bool CompletionOrder(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; }

// Puts `entries` in `sort`'s order, the one the listing delivers them in.
// Sorting by type looks up the types not known yet, and stops looking when
// `overtaken` turns true.
void SortFolderEntries(std::vector<FolderEntry>& entries, FolderSort sort = {},
                       const std::function<bool()>& overtaken = {});

// The order a listing's first rows come in before the rest: `head` of
// them are put in `sort`'s order first and handed to `headReady`, which may
// change them (describe them) but not their order; then the rest are
// sorted after them. `head` 0 sorts them all at once.
void SortFolderEntries(std::vector<FolderEntry>& entries, FolderSort sort, const std::function<bool()>& overtaken,
                       size_t head, const std::function<void(const std::vector<FolderEntry*>&)>& headReady);

// Reads `folder` at once, on the calling thread. Names that begin with a dot
// are left out unless `withHidden`. When `overtaken` turns true the reading
// stops, and what it has so far is of no use.
FolderContents ReadFolder(const QString& folder, bool withHidden, const std::function<bool()>& overtaken = {},
                          FolderSort sort = {});

class Mailbox;

class FolderListing {
public:
    using Receiver = std::function<void(FolderContents)>;

    // `received` is called on the thread that made this object, with the
    // contents of the folder asked for last; a request overtaken by a newer
    // one is dropped unread.
    explicit FolderListing(Receiver received);
    // Waits for nothing: a reading stuck in a file system that hangs stays
    // stuck on its own, and its answer goes unread.
    ~FolderListing();

    // Reads `folder` and goes on watching it; or, when it is the folder read
    // last and `reread` is not set, sorts what was read anew. Each folder is
    // read and watched on a thread of its own, so that one whose file system
    // hangs holds up no other.
    void Request(const QString& folder, bool withHidden, FolderSort sort = {}, bool reread = true);

    // Stops reading and watching until the next request.
    void Stop();

    // For tests: `hold` is called on the folder's thread of each request
    // after this, whenever it is about to send the changes it gathered and
    // has found no request waiting. A test that holds it there and makes a
    // request meanwhile has the changes meet a request not yet taken.
    void HoldBeforeSendingChanges(std::function<void()> hold) { holdBeforeSending_ = std::move(hold); }

private:
    struct Job {
        QString folder;
        bool withHidden = false;
        FolderSort sort;
        std::uint64_t number = 0;
    };
    class Session;
    void EndSession();

    Receiver received_;
    QObject context_;  // where the results are posted to, on our thread
    std::shared_ptr<Mailbox> mailbox_;
    // The number of the newest request, read by the sessions' threads to
    // see that their reading has been overtaken.
    std::shared_ptr<std::atomic<std::uint64_t>> latest_;
    std::shared_ptr<Session> session_;  // the one reading or watching the folder shown
    std::function<void()> holdBeforeSending_;
};
