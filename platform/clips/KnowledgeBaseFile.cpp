/*
 * Opens the path, turns away what is not a regular file, reads the bytes up to a bound and has
 * KnowledgeBaseToUtf8 convert them. Every way out returns a KnowledgeBaseFile whose outcome says
 * which of its other fields count. The size is tested twice, as fstat gives it and as the bytes
 * read add up.
 */
#include "platform/clips/KnowledgeBaseFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

std::string ReasonOf(int error)
{
    switch (error) {
    case ENOENT:
        return "нет такого файла";
    case EACCES:
    case EPERM:
        return "нет прав на чтение";
    case EISDIR:
        return "это папка, а не файл";
    case ENOTDIR:
        return "в пути есть не папка";
    case EIO:
        return "ошибка ввода-вывода";
    default:
        return std::strerror(error);
    }
}

KnowledgeBaseFile Unreadable(int error)
{
    // The outcome is left at its default, Unreadable, so only the reason needs filling in.
    KnowledgeBaseFile file;
    file.why = ReasonOf(error);
    return file;
}

// At most `largest` + 1 bytes, so that a file growing while it is read is
// still told too large.
bool ReadBounded(int fd, std::uint64_t largest, std::string& bytes, int& error)
{
    char buffer[65536];
    // At exactly `largest` bytes the loop reads once more: 0 means the file ends there, while
    // anything further takes the size past the bound, which the caller tests.
    while (bytes.size() <= largest) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = errno;
            return false;
        }
        if (got == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}

}  // namespace

KnowledgeBaseFile ReadKnowledgeBase(const std::string& path, std::uint64_t largest)
{
    // Not blocking on the open: a named pipe in place of a file would wait
    // for a writer that never comes.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return Unreadable(errno);
    struct stat info {};
    // Zero here means neither fstat failed nor is it a folder; a pipe or device then gets its own
    // wording below.
    const int statError = fstat(fd, &info) != 0 ? errno : S_ISDIR(info.st_mode) ? EISDIR : 0;
    if (statError != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        KnowledgeBaseFile file = Unreadable(statError);
        if (statError == 0)
            file.why = "это не обычный файл";
        return file;
    }
    KnowledgeBaseFile file;
    std::string bytes;
    int error = 0;
    const bool read = static_cast<std::uint64_t>(info.st_size) <= largest && ReadBounded(fd, largest, bytes, error);
    close(fd);
    // Tested before `read`, which is also false when the size alone ruled out reading and `error`
    // is still 0.
    if (static_cast<std::uint64_t>(info.st_size) > largest || bytes.size() > largest) {
        file.outcome = KnowledgeBaseFile::Outcome::TooLarge;
        file.size = std::max<std::uint64_t>(static_cast<std::uint64_t>(info.st_size), bytes.size());
        return file;
    }
    if (!read)
        return Unreadable(error);
    file.outcome = KnowledgeBaseFile::Outcome::Read;
    file.text = KnowledgeBaseToUtf8(bytes);
    return file;
}
