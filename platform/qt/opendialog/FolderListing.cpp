#include "platform/qt/opendialog/FolderListing.h"

#include "platform/names/LookAlikes.h"
#include "platform/qt/opendialog/FileNames.h"
#include "platform/qt/opendialog/FileTypes.h"
#include "platform/qt/threads/Detached.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <mutex>
#include <new>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

bool IsDotOrDotDot(const char* name) { return name[0] == '.' && (!name[1] || (name[1] == '.' && !name[2])); }

// What the entry is, following a link to what it points at; a broken link
// is shown as the link itself. False when it cannot be looked at (gone, or
// its file system refuses), and `entry` has only its name.
bool LookUp(int folder, const char* name, FolderEntry& entry)
{
    entry.looked = true;
    struct stat st {};
    if (fstatat(folder, name, &st, 0) != 0 && fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        entry.described = false;
        return false;
    }
    entry.described = true;
    entry.isFolder = S_ISDIR(st.st_mode);
    // What opening would run shows as a program, whatever its name claims.
    entry.runs = S_ISREG(st.st_mode) && ((st.st_mode & 0111) || entry.name.endsWith(QLatin1String(".desktop")));
    entry.size = st.st_size;
    entry.modified = st.st_mtime;
    return true;
}

bool Describe(int folder, const char* name, FolderEntry& entry)
{
    entry.name = NameFromBytes(name);
    return LookUp(folder, name, entry);
}

// Under the C locale Qt collates by code point, capitals first and "file10"
// before "file2"; the common order of the languages is better.
QCollator NameCollator()
{
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

template <class T> int Compare(const T& a, const T& b) { return a < b ? -1 : b < a ? 1 : 0; }

// The order within folders and within files: `byKey` compares what is
// sorted by; names, in `byName`'s order and then code point by code point,
// break ties; descending turns it all round.
int Within(const FolderEntry& a, const FolderEntry& b, FolderSort sort, int byKey, int byName)
{
    int order = byKey != 0 ? byKey : byName != 0 ? byName : Compare(a.name, b.name);
    return sort.descending ? -order : order;
}

int KeyOrder(const FolderEntry& a, const FolderEntry& b, FolderSort::Key key, const QCollator& collator)
{
    switch (key) {
    case FolderSort::BySize:
        return a.isFolder ? 0 : Compare(a.size, b.size);  // folders show no size
    case FolderSort::ByType:
        return collator.compare(a.type, b.type);
    case FolderSort::ByModified:
        return Compare(a.modified, b.modified);
    case FolderSort::ByName:
        break;
    }
    return 0;
}

// The listing's order, one pair at a time, for placing an entry that came.
class EntryOrder {
public:
    explicit EntryOrder(FolderSort sort) : sort_(sort), collator_(NameCollator()) {}
    bool operator()(const FolderEntry& a, const FolderEntry& b) const
    {
        if (a.isFolder != b.isFolder)
            return a.isFolder;
        return Within(a, b, sort_, KeyOrder(a, b, sort_.key, collator_), collator_.compare(a.name, b.name)) < 0;
    }

private:
    FolderSort sort_;
    QCollator collator_;
};

// In CompletionOrder: each name's case folded once, not at every comparison.
// Which names draw as another of the folder's: shown apart in every row.
void MarkLookAlikes(std::vector<FolderEntry>& entries)
{
    std::vector<std::u16string_view> names;
    names.reserve(entries.size());
    for (const FolderEntry& e : entries)
        names.emplace_back(reinterpret_cast<const char16_t*>(e.name.utf16()), std::size_t(e.name.size()));
    const std::vector<bool> alike = LookAlikeNames(names);
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i].lookAlike = alike[i];
}

QStringList Completions(const std::vector<FolderEntry>& entries)
{
    struct Folded {
        QString folded;
        const QString* name;
    };
    std::vector<Folded> folded;
    folded.reserve(entries.size());
    for (const FolderEntry& e : entries)
        folded.push_back({e.name.toCaseFolded(), &e.name});
    std::sort(folded.begin(), folded.end(), [](const Folded& a, const Folded& b) { return a.folded < b.folded; });
    QStringList names;
    names.reserve(qsizetype(entries.size()));
    for (const Folded& f : folded)
        names.append(*f.name);
    // Folding a whole name can differ from folding as the comparison does
    // (letters beyond the first plane, folds into several letters): checked,
    // and sorted the slow way should it differ.
    if (!std::is_sorted(names.begin(), names.end(), CompletionOrder))
        std::sort(names.begin(), names.end(), CompletionOrder);
    return names;
}

void LookUpTypes(std::vector<FolderEntry>& entries, const std::function<bool()>& overtaken)
{
    QString folderType;  // the folders all share one
    for (FolderEntry& e : entries) {
        if (overtaken && overtaken())
            return;
        if (!e.type.isEmpty())
            continue;
        if (e.isFolder && folderType.isEmpty())
            folderType = FileTypeOf({}, true);
        e.type = e.isFolder ? folderType : FileTypeOf(e.name, false, e.runs);
    }
}

}  // namespace

void SortFolderEntries(std::vector<FolderEntry>& entries, FolderSort sort, const std::function<bool()>& overtaken)
{
    SortFolderEntries(entries, sort, overtaken, 0, {});
}

void SortFolderEntries(std::vector<FolderEntry>& entries, FolderSort sort, const std::function<bool()>& overtaken,
                       size_t head, const std::function<void(const std::vector<FolderEntry*>&)>& headReady)
{
    if (sort.key == FolderSort::ByType)
        LookUpTypes(entries, overtaken);
    const QCollator collator = NameCollator();
    // Comparing sort keys is a plain byte comparison; making one per name
    // costs far less than collating every pair the sort looks at. Types are
    // few: each gets its rank once.
    QHash<QString, int> typeRank;
    if (sort.key == FolderSort::ByType) {
        QStringList types;
        for (const FolderEntry& e : entries)
            if (!typeRank.contains(e.type)) {
                typeRank.insert(e.type, 0);
                types << e.type;
            }
        std::sort(types.begin(), types.end(),
                  [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
        for (int i = 0; i < types.size(); ++i)
            typeRank[types[i]] = i;
    }
    struct Keyed {
        QCollatorSortKey key;
        int typeRank;
        FolderEntry* entry;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(entries.size());
    for (FolderEntry& e : entries)
        keyed.push_back({collator.sortKey(e.name), typeRank.value(e.type), &e});
    // Names are never the same twice, so this is a total order, and sorting
    // the first rows apart from the rest gives the order sorting all does.
    const auto before = [&](const Keyed& a, const Keyed& b) {
        if (a.entry->isFolder != b.entry->isFolder)
            return a.entry->isFolder;
        const int byKey = sort.key == FolderSort::ByType ? Compare(a.typeRank, b.typeRank)
                                                         : KeyOrder(*a.entry, *b.entry, sort.key, collator);
        return Within(*a.entry, *b.entry, sort, byKey, a.key.compare(b.key)) < 0;
    };
    auto rest = keyed.begin();
    if (head > 0 && head < keyed.size()) {
        rest = keyed.begin() + std::ptrdiff_t(head);
        std::partial_sort(keyed.begin(), rest, keyed.end(), before);
        std::vector<FolderEntry*> first;
        first.reserve(head);
        for (auto k = keyed.begin(); k != rest; ++k)
            first.push_back(k->entry);
        if (headReady && !(overtaken && overtaken()))
            headReady(first);
    }
    std::sort(rest, keyed.end(), before);
    std::vector<FolderEntry> sorted;
    sorted.reserve(entries.size());
    for (Keyed& k : keyed)
        sorted.push_back(std::move(*k.entry));
    entries = std::move(sorted);
}

namespace {

// The names of `folder` and which of them are folders, as the directory
// itself tells (d_type), read in large batches; only links, and names on a
// file system that does not tell, are looked at now. The rest stay to be
// looked at (FolderEntry::looked).
std::vector<FolderEntry> ListNames(const QString& folder, bool withHidden, const std::function<bool()>& overtaken,
                                   int& error)
{
    std::vector<FolderEntry> entries;
    const int dir = open(BytesFromName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        error = errno;
        return entries;
    }
    // linux_dirent64: inode (8 bytes), offset (8), record length (2), type (1), name.
    constexpr size_t kLengthAt = 16, kTypeAt = 18, kNameAt = 19;
    std::vector<char> buffer(size_t(1) << 20);
    for (;;) {
        const long got = syscall(SYS_getdents64, dir, buffer.data(), buffer.size());
        // A folder whose reading fails (an I/O error, a share gone) is
        // told, with what was read before.
        if (got < 0)
            error = errno;
        if (got <= 0 || (overtaken && overtaken()))
            break;
        for (long at = 0; at < got;) {
            const char* record = buffer.data() + at;
            unsigned short length = 0;
            std::memcpy(&length, record + kLengthAt, sizeof length);
            at += length;
            const char* name = record + kNameAt;
            if (IsDotOrDotDot(name) || (name[0] == '.' && !withHidden))
                continue;
            FolderEntry& entry = entries.emplace_back();
            const unsigned char type = static_cast<unsigned char>(record[kTypeAt]);
            if (type == DT_LNK || type == DT_UNKNOWN) {
                Describe(dir, name, entry);  // gone since it was listed, it is still listed by its name
                continue;
            }
            entry.name = NameFromBytes(QByteArray::fromRawData(name, qsizetype(std::strlen(name))));
            entry.isFolder = type == DT_DIR;
            entry.described = false;
            entry.looked = false;
        }
    }
    close(dir);
    return entries;
}

// Looks at the entries of `folder` not looked at yet, from `from` to `to`.
// False when nothing was left to look at there.
bool LookAt(int folder, std::vector<FolderEntry>& entries, size_t from, size_t to)
{
    bool any = false;
    for (size_t i = from; i < to && i < entries.size(); ++i)
        if (!entries[i].looked) {
            LookUp(folder, BytesFromName(entries[i].name).constData(), entries[i]);
            any = true;
        }
    return any;
}

void LookAtAll(const QString& folder, std::vector<FolderEntry>& entries)
{
    const int dir = open(BytesFromName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return;
    LookAt(dir, entries, 0, entries.size());
    close(dir);
}

// The longest of the names, by length: the ones worth measuring for the
// room the name column needs.
QStringList Longest(const std::vector<FolderEntry>& entries)
{
    constexpr size_t kLongest = 64;
    std::vector<const QString*> names;
    names.reserve(entries.size());
    for (const FolderEntry& e : entries)
        names.push_back(&e.name);
    const auto byLength = [](const QString* a, const QString* b) { return a->size() > b->size(); };
    if (names.size() > kLongest) {
        std::nth_element(names.begin(), names.begin() + kLongest, names.end(), byLength);
        names.resize(kLongest);
    }
    QStringList longest;
    for (const QString* name : names)
        longest << *name;
    return longest;
}

}  // namespace

FolderContents ReadFolder(const QString& folder, bool withHidden, const std::function<bool()>& overtaken,
                          FolderSort sort)
{
    FolderContents contents;
    contents.folder = folder;
    contents.entries = ListNames(folder, withHidden, overtaken, contents.error);
    LookAtAll(folder, contents.entries);
    SortFolderEntries(contents.entries, sort, overtaken);
    contents.completions = Completions(contents.entries);
    return contents;
}

namespace {

// What one folder's thread keeps: the listing the receiver was given, changed
// as the folder changes.
struct Shown {
    FolderSort sort;
    std::vector<FolderEntry> entries;
    std::uint64_t number = 0;  // of the request it answers; 0 while none is answered
    size_t nextLook = 0;  // where the rows still to be looked at may begin
    int watch = -1;  // its inotify watch
    bool whole = false;  // every change is to be read again: too many, or the folder itself went
    QSet<QByteArray> changed;  // names that changed since the last changes were sent
    std::chrono::steady_clock::time_point sendAt;

    bool HasChanges() const { return whole || !changed.isEmpty(); }
};

// Changes are gathered for this long before they are sent, so that a burst
// of them comes as one: well inside the second in which a change must show.
constexpr std::chrono::milliseconds kGathering{100};
// More changes than this at once are sent as the folder read again.
constexpr qsizetype kMostChanges = 500;
// A folder of more names than this comes in parts (FolderContents::Part):
// its first rows, looked at, sorted before the rest, so that they show at
// once; the rest and their sizes and dates after them.
constexpr size_t kWholeUpTo = 5000;
constexpr size_t kFirstRows = 1000;
constexpr size_t kLookedAtOnce = 4096;

// Sorting by these needs every entry looked at first: a type is a
// program's when the file would run.
bool NeedsLooks(FolderSort sort) { return sort.key != FolderSort::ByName; }

}  // namespace

// One folder, read and then watched on a thread of its own (Detached.h)
// until it is stopped; it is then left to end when its file system lets it.
// Its requests after the first only sort it anew.
class FolderListing::Session {
public:
    Session(FolderListing* owner, std::shared_ptr<Mailbox> mailbox, std::shared_ptr<std::atomic<std::uint64_t>> latest,
            const Job& first)
        : owner_(owner), mailbox_(std::move(mailbox)), latest_(std::move(latest)),
          holdBeforeSending_(owner->holdBeforeSending_), folder_(first.folder), withHidden_(first.withHidden),
          wake_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), changes_(inotify_init1(IN_CLOEXEC | IN_NONBLOCK)),
          next_(first), pending_(true)
    {
        Wake();  // for the first request
    }
    ~Session()
    {
        close(wake_);
        if (changes_ >= 0)
            close(changes_);
    }

    bool Reads(const QString& folder, bool withHidden) const { return folder == folder_ && withHidden == withHidden_; }
    void Give(const Job& job);
    void Stop();
    // The thread's own, until the session is stopped.
    void Run();

private:
    bool Overtaken(std::uint64_t number) const { return stopping_ || *latest_ != number; }
    void Wake();
    bool TakeWaiting();
    void Take(const Job& job);
    void Read(std::uint64_t number);
    void DeliverSorted(std::uint64_t number, int error, bool withCompletions);
    bool LookFurther();
    void Watch();
    void ReadChanges();
    void SendChanges();
    void Deliver(FolderContents contents, std::uint64_t number);

    // Set when made; `owner_` is touched only by what the mailbox delivers,
    // which it drops once the owner has gone.
    FolderListing* const owner_;
    const std::shared_ptr<Mailbox> mailbox_;
    const std::shared_ptr<std::atomic<std::uint64_t>> latest_;
    const std::function<void()> holdBeforeSending_;
    const QString folder_;
    const bool withHidden_;
    const int wake_;  // an eventfd, written when a request comes or the session stops
    const int changes_;  // the inotify instance that watches the folder
    std::atomic<bool> stopping_ = false;

    std::mutex mutex_;  // guards the request waiting
    Job next_;
    bool pending_;

    Shown shown_;  // the thread's own
};

FolderListing::FolderListing(Receiver received)
    : received_(std::move(received)), mailbox_(std::make_shared<Mailbox>(&context_)),
      latest_(std::make_shared<std::atomic<std::uint64_t>>(0))
{
}

FolderListing::~FolderListing()
{
    mailbox_->Close();
    Stop();
}

void FolderListing::Request(const QString& folder, bool withHidden, FolderSort sort, bool reread)
{
    const Job job{folder, withHidden, sort, ++*latest_};
    if (session_ && !reread && session_->Reads(folder, withHidden)) {
        session_->Give(job);
        return;
    }
    EndSession();
    session_ = std::make_shared<Session>(this, mailbox_, latest_, job);
    // With no thread to spare the folder is one that does not answer.
    (void)RunDetached([session = session_] { session->Run(); });
}

void FolderListing::Stop()
{
    EndSession();
    ++*latest_;  // what it sent and is not delivered yet is dropped, and freed
}

void FolderListing::EndSession()
{
    if (session_)
        session_->Stop();
    session_.reset();
}

void FolderListing::Session::Give(const Job& job)
{
    {
        std::lock_guard lock(mutex_);
        next_ = job;
        pending_ = true;
    }
    Wake();
}

void FolderListing::Session::Stop()
{
    stopping_ = true;
    Wake();
}

void FolderListing::Session::Wake()
{
    const std::uint64_t one = 1;
    (void)!write(wake_, &one, sizeof one);
}

// Out of memory, as a folder of millions of names under a limit may leave
// it, the listing tells so and the session ends; the program goes on.
void FolderListing::Session::Run()
{
    // Named, so that a stack of the program's threads, or a test, can find it.
    pthread_setname_np(pthread_self(), "folder-reader");
    try {
        while (!stopping_) {
            // Rows still to be looked at are looked at between events.
            const bool toLook = shown_.number != 0 && shown_.nextLook < shown_.entries.size();
            int timeout = toLook ? 0 : -1;
            if (shown_.HasChanges() && !toLook) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    shown_.sendAt - std::chrono::steady_clock::now());
                timeout = int(std::max<std::int64_t>(0, left.count()));
            }
            pollfd fds[2] = {{wake_, POLLIN, 0}, {changes_, POLLIN, 0}};
            poll(fds, changes_ >= 0 ? 2 : 1, timeout);
            if ((fds[0].revents & POLLIN) && TakeWaiting())
                continue;
            if (changes_ >= 0 && (fds[1].revents & POLLIN))
                ReadChanges();
            if (shown_.HasChanges() && std::chrono::steady_clock::now() >= shown_.sendAt) {
                if (holdBeforeSending_)
                    holdBeforeSending_();
                SendChanges();
            }
            if (toLook && !LookFurther())
                shown_.nextLook = shown_.entries.size();
        }
        // What the folder held goes back to the system once the listing
        // has been dropped on the window's thread too: posted after
        // everything this sent, it runs after each has been freed there.
        shown_ = {};
        mailbox_->Post([] { malloc_trim(0); });
    } catch (const std::bad_alloc&) {
        shown_ = {};
        FolderContents failed;
        failed.folder = folder_;
        failed.error = ENOMEM;
        Deliver(std::move(failed), stopping_ ? 0 : std::uint64_t(*latest_));
    }
}

// True when a request was waiting and has been carried out.
bool FolderListing::Session::TakeWaiting()
{
    std::uint64_t count;
    (void)!read(wake_, &count, sizeof count);
    Job job;
    {
        std::lock_guard lock(mutex_);
        if (!pending_)
            return false;
        job = std::move(next_);
        pending_ = false;
    }
    if (!stopping_)
        Take(job);
    return true;
}

// A request: the folder read and watched, or what was read sorted anew.
void FolderListing::Session::Take(const Job& job)
{
    shown_.sort = job.sort;
    if (shown_.number == 0) {
        Read(job.number);
        return;
    }
    // The completions stay those of the same names.
    DeliverSorted(job.number, 0, shown_.entries.size() <= kWholeUpTo);
}

void FolderListing::Session::Read(std::uint64_t number)
{
    shown_.number = number;
    shown_.changed.clear();
    shown_.whole = false;
    // Watched before it is read, so that no change is missed; one made while
    // it is read is made again to the listing, to no harm.
    Watch();
    int error = 0;
    shown_.entries = ListNames(
        folder_, withHidden_, [&] { return Overtaken(number); }, error);
    DeliverSorted(number, error, true);
}

// The listing sorted and sent: whole when it is small; else its first rows,
// looked at, as soon as they are known, then the rest, then the completions.
// What is still to be looked at is looked at later (LookFurther).
void FolderListing::Session::DeliverSorted(std::uint64_t number, int error, bool withCompletions)
{
    const auto overtaken = [&] { return Overtaken(number); };
    if (overtaken()) {
        shown_.number = 0;
        return;
    }
    std::vector<FolderEntry>& entries = shown_.entries;
    shown_.nextLook = 0;
    const bool large = entries.size() > kWholeUpTo;
    if ((!large || NeedsLooks(shown_.sort)) && !overtaken())
        LookAtAll(folder_, entries);
    const QStringList longest = Longest(entries);
    bool headSent = false;
    SortFolderEntries(entries, shown_.sort, overtaken, large ? kFirstRows : 0,
                      [&](const std::vector<FolderEntry*>& head) {
                          FolderContents first;
                          first.folder = folder_;
                          first.complete = false;
                          first.longest = longest;
                          const int dir = open(BytesFromName(folder_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                          for (FolderEntry* e : head) {
                              if (!e->looked && dir >= 0)
                                  LookUp(dir, BytesFromName(e->name).constData(), *e);
                              first.entries.push_back(*e);
                          }
                          if (dir >= 0)
                              close(dir);
                          Deliver(std::move(first), number);
                          headSent = true;
                      });
    if (overtaken()) {
        // Cut short: the order is no longer known, nor the listing of use.
        shown_.number = 0;
        return;
    }
    shown_.number = number;
    // After a large folder's first screen, which it would hold up (0.14 s at
    // 200,000 names with one not of ASCII); its first rows learn theirs with
    // their details.
    if (withCompletions)
        MarkLookAlikes(entries);
    FolderContents contents;
    contents.folder = folder_;
    contents.error = error;
    if (headSent) {
        contents.part = FolderContents::Rest;
        contents.firstRow = int(kFirstRows);
        contents.entries.assign(entries.begin() + std::ptrdiff_t(kFirstRows), entries.end());
    } else {
        contents.entries = entries;
        contents.longest = longest;
        if (!large)
            contents.completions = Completions(entries);
    }
    Deliver(std::move(contents), number);
    if (large && withCompletions) {
        FolderContents completions;
        completions.folder = folder_;
        completions.part = FolderContents::Completions;
        completions.completions = Completions(entries);
        if (!overtaken())
            Deliver(std::move(completions), number);
    }
}

// The next rows not looked at yet, looked at and their sizes and dates
// sent. False when the folder can no longer be opened.
bool FolderListing::Session::LookFurther()
{
    if (Overtaken(shown_.number))
        return true;  // the request waiting comes first
    const int dir = open(BytesFromName(folder_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return false;
    std::vector<FolderEntry>& entries = shown_.entries;
    const size_t from = shown_.nextLook, to = std::min(entries.size(), from + kLookedAtOnce);
    shown_.nextLook = to;
    const bool any = LookAt(dir, entries, from, to);
    close(dir);
    if (!any)
        return true;
    FolderContents details;
    details.folder = folder_;
    details.part = FolderContents::Details;
    details.firstRow = int(from);
    details.entries.assign(entries.begin() + std::ptrdiff_t(from), entries.begin() + std::ptrdiff_t(to));
    Deliver(std::move(details), shown_.number);
    return true;
}

void FolderListing::Session::Watch()
{
    if (changes_ < 0)
        return;
    if (shown_.watch >= 0)
        inotify_rm_watch(changes_, shown_.watch);
    shown_.watch = inotify_add_watch(changes_, BytesFromName(folder_).constData(),
                                     IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB | IN_CLOSE_WRITE |
                                         IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR);
}

void FolderListing::Session::ReadChanges()
{
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        const ssize_t got = read(changes_, buffer, sizeof buffer);
        if (got <= 0)
            break;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += ssize_t(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                shown_.whole = true;
            } else if (event->wd == shown_.watch && shown_.watch >= 0) {
                if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED))
                    shown_.whole = true;
                else if (event->len > 0)
                    shown_.changed.insert(QByteArray(event->name));
            } else {
                continue;
            }
            if (shown_.sendAt < std::chrono::steady_clock::now())
                shown_.sendAt = std::chrono::steady_clock::now() + kGathering;
        }
    }
    if (shown_.changed.size() > kMostChanges)
        shown_.whole = true;
}

// What changed, looked at now, made to the worker's listing and sent as the
// same changes; when too much changed, the folder read again and sent whole.
void FolderListing::Session::SendChanges()
{
    if (shown_.number == 0) {
        // Nothing shown to change: the reading was cut short.
        shown_.changed.clear();
        shown_.whole = false;
        return;
    }
    if (Overtaken(shown_.number))
        return;  // kept for the request waiting, which sorts the same folder anew
    if (shown_.whole) {
        Read(shown_.number);
        return;
    }
    const QByteArray folder = BytesFromName(folder_);
    const int dir = open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        shown_.whole = true;
        return;
    }
    const EntryOrder order(shown_.sort);
    FolderContents contents;
    contents.folder = folder_;
    contents.changesOnly = true;
    for (const QByteArray& name : std::as_const(shown_.changed)) {
        const QString shownName = NameFromBytes(name);
        const auto old = std::find_if(shown_.entries.begin(), shown_.entries.end(),
                                      [&](const FolderEntry& e) { return e.name == shownName; });
        FolderEntry entry;
        const bool there = (name[0] != '.' || withHidden_) && Describe(dir, name.constData(), entry);
        if (old != shown_.entries.end()) {
            const int row = int(old - shown_.entries.begin());
            FolderEntry gone = std::move(*old);
            shown_.entries.erase(old);
            contents.edits.push_back({FolderEdit::Remove, row, std::move(gone)});
        }
        if (!there)
            continue;
        if (shown_.sort.key == FolderSort::ByType)
            entry.type = FileTypeOf(entry.name, entry.isFolder, entry.runs);
        const auto at = std::upper_bound(shown_.entries.begin(), shown_.entries.end(), entry, order);
        const int row = int(at - shown_.entries.begin());
        shown_.entries.insert(at, entry);
        // Out and back in at the same row is a change to that row.
        if (!contents.edits.empty() && contents.edits.back().kind == FolderEdit::Remove &&
            contents.edits.back().row == row)
            contents.edits.back() = {FolderEdit::Update, row, std::move(entry)};
        else
            contents.edits.push_back({FolderEdit::Insert, row, std::move(entry)});
    }
    close(dir);
    shown_.changed.clear();
    if (!contents.edits.empty()) {
        shown_.nextLook = 0;  // rows moved: those still to be looked at are looked for again
        Deliver(std::move(contents), shown_.number);
    }
}

// The receiver runs on our own thread, and only for the newest request: one
// made after this reading began has the last word.
void FolderListing::Session::Deliver(FolderContents contents, std::uint64_t number)
{
    auto delivered = std::make_shared<FolderContents>(std::move(contents));
    mailbox_->Post([owner = owner_, latest = latest_, number, delivered] {
        if (*latest == number)
            owner->received_(std::move(*delivered));
    });
}
