#include "platform/qt/FolderListing.h"

#include "platform/qt/FileNames.h"

#include <QCollator>
#include <QFile>
#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

bool IsDotOrDotDot(const char* name) { return name[0] == '.' && (!name[1] || (name[1] == '.' && !name[2])); }

// What the entry is, following a link to what it points at; a broken link
// is shown as the link itself.
FolderEntry Describe(int folder, const char* name)
{
    FolderEntry entry;
    entry.name = NameFromBytes(name);
    struct stat st {};
    if (fstatat(folder, name, &st, 0) != 0 && fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return entry;
    entry.isFolder = S_ISDIR(st.st_mode);
    entry.size = st.st_size;
    entry.modified = st.st_mtime;
    return entry;
}

}  // namespace

void SortFolderEntries(std::vector<FolderEntry>& entries)
{
    // Under the C locale Qt collates by code point, capitals first and
    // "file10" before "file2"; the common order of the languages is better.
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Comparing sort keys is a plain byte comparison; making one per name
    // costs far less than collating every pair the sort looks at.
    struct Keyed {
        QCollatorSortKey key;
        FolderEntry* entry;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(entries.size());
    for (FolderEntry& e : entries)
        keyed.push_back({collator.sortKey(e.name), &e});
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.entry->isFolder != b.entry->isFolder)
            return a.entry->isFolder;
        const int order = a.key.compare(b.key);
        return order != 0 ? order < 0 : a.entry->name < b.entry->name;
    });
    std::vector<FolderEntry> sorted;
    sorted.reserve(entries.size());
    for (Keyed& k : keyed)
        sorted.push_back(std::move(*k.entry));
    entries = std::move(sorted);
}

FolderContents ReadFolder(const QString& folder, bool withHidden, const std::function<bool()>& overtaken)
{
    FolderContents contents;
    contents.folder = folder;
    DIR* dir = opendir(BytesFromName(folder).constData());
    if (!dir) {
        contents.error = errno;
        return contents;
    }
    while (const dirent* d = readdir(dir)) {
        if (overtaken && overtaken())
            break;
        if (IsDotOrDotDot(d->d_name) || (d->d_name[0] == '.' && !withHidden))
            continue;
        contents.entries.push_back(Describe(dirfd(dir), d->d_name));
    }
    closedir(dir);
    SortFolderEntries(contents.entries);
    contents.completions.reserve(qsizetype(contents.entries.size()));
    for (const FolderEntry& e : contents.entries)
        contents.completions.append(e.name);
    std::sort(contents.completions.begin(), contents.completions.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return contents;
}

FolderListing::FolderListing(Receiver received) : received_(std::move(received)), worker_([this] { Work(); }) {}

FolderListing::~FolderListing()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        ++latest_;
    }
    wake_.notify_one();
    worker_.join();
}

void FolderListing::Request(const QString& folder, bool withHidden)
{
    {
        std::lock_guard lock(mutex_);
        next_ = {folder, withHidden, ++latest_};
        pending_ = true;
    }
    wake_.notify_one();
}

void FolderListing::Work()
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return pending_ || stopping_; });
            if (stopping_)
                return;
            job = std::move(next_);
            pending_ = false;
        }
        const auto overtaken = [this, &job] { return latest_ != job.number; };
        FolderContents contents = ReadFolder(job.folder, job.withHidden, overtaken);
        if (!overtaken())
            Deliver(std::move(contents), job.number);
    }
}

// The receiver runs on our own thread, and only for the newest request: one
// made after this reading began has the last word.
void FolderListing::Deliver(FolderContents contents, std::uint64_t number)
{
    QMetaObject::invokeMethod(
        &context_,
        [this, number, contents = std::move(contents)]() mutable {
            if (latest_ == number)
                received_(std::move(contents));
        },
        Qt::QueuedConnection);
}
