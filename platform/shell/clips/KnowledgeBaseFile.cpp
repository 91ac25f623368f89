/*
 * Reads knowledge bases within a byte limit and tells their encoding. The descriptor overload of
 * ReadKnowledgeBase does the reading for both roads: the path overload takes the whole file and
 * converts it to UTF-8, while EncodingOfFile takes only a head and converts nothing.
 * Windows1251KnowledgeBasesIn runs the latter over a folder's files.
 */
#include "platform/shell/clips/KnowledgeBaseFile.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <glib.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool KnowledgeBaseName(const std::string& name)
{
    // The name needs something before the extension: "a.CLP" counts, ".clp" alone does not.
    return name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".clp") == 0;
}

}  // namespace

bool ReadKnowledgeBase(int fd, size_t limit, KnowledgeBaseBytes& read, int* error)
{
    int ignored = 0;
    int& why = error ? *error : ignored;
    struct stat st;
    if (fstat(fd, &st) != 0) {
        why = errno;
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        why = S_ISDIR(st.st_mode) ? EISDIR : 0;
        return false;
    }
    // Read in pieces up to the limit, not to the size fstat told: a file
    // growing meanwhile is still cut at the limit, and known not whole.
    read.bytes.clear();
    // Set only when a read returns 0, so a file of exactly `limit` bytes is reported as not whole.
    read.whole = false;
    read.bytes.reserve(std::min<size_t>(limit, size_t(st.st_size) + 1));
    char buffer[65536];
    while (read.bytes.size() < limit) {
        const ssize_t got = ::read(fd, buffer, std::min(sizeof buffer, limit - read.bytes.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            why = errno;
            return false;
        }
        if (got == 0) {
            read.whole = true;
            break;
        }
        read.bytes.append(buffer, size_t(got));
    }
    return true;
}

KnowledgeBaseFile ReadKnowledgeBase(const std::string& path, std::uint64_t largest, int* kept)
{
    KnowledgeBaseFile file;
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat st {};
    int error = fd < 0 ? errno : 0;
    KnowledgeBaseBytes read;
    if (fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && std::uint64_t(st.st_size) > largest) {
        file.outcome = KnowledgeBaseFile::Outcome::TooLarge;
        file.size = std::uint64_t(st.st_size);
    } else if (fd >= 0 && ReadKnowledgeBase(fd, size_t(largest) + 1, read, &error) && !read.whole) {
        // The one byte beyond `largest` tells the cases apart: with 16777216 allowed, a file of
        // that size reaches its end and is whole, while one that has grown to 16777217 fills the
        // limit first.
        file.outcome = KnowledgeBaseFile::Outcome::TooLarge;
        file.size = read.bytes.size();
    } else if (fd >= 0 && read.whole) {
        file.outcome = KnowledgeBaseFile::Outcome::Read;
        file.text = KnowledgeBaseToUtf8(read.bytes);
    } else {
        // An error of 0 here means the file opened but is neither regular nor a folder, as with a
        // pipe.
        file.why = error != 0 ? g_strerror(error) : "это не обычный файл";
    }
    // The caller owns the kept descriptor, still close-on-exec; in other outcomes `*kept` is left
    // untouched, so it needs a value beforehand.
    if (kept && file.outcome == KnowledgeBaseFile::Outcome::Read && lseek(fd, 0, SEEK_SET) == 0)
        *kept = fd;
    else if (fd >= 0)
        close(fd);
    return file;
}

KnowledgeBaseEncoding EncodingOfFile(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return KnowledgeBaseEncoding::Utf8;
    KnowledgeBaseBytes head;
    const bool read = ReadKnowledgeBase(fd, kKnowledgeBaseHead, head);
    close(fd);
    // A head cut short may end inside a UTF-8 character, say after 0xD0; EncodingOf must know, or
    // it would answer Windows-1251.
    return read ? EncodingOf(head.bytes, !head.whole) : KnowledgeBaseEncoding::Utf8;
}

std::vector<std::string> Windows1251KnowledgeBasesIn(const std::string& folder, size_t most)
{
    std::vector<std::string> found;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return found;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        // The cheap tests come first, so no file is opened once `most` are found. Those kept are
        // the first in readdir's order, not in the alphabet's.
        if (found.size() < most && KnowledgeBaseName(name) &&
            EncodingOfFile(folder + "/" + name) == KnowledgeBaseEncoding::Windows1251)
            found.push_back(name);
    }
    closedir(dir);
    std::sort(found.begin(), found.end());
    return found;
}
