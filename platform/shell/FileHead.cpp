/*
 * Reads parts of a file at absolute offsets with pread, so no call depends on a file position left
 * by another. The descriptor is opened once and held until destruction; if opening fails, errno is
 * kept and reads fail or come back empty.
 */
#include "platform/shell/FileHead.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

FileHead::FileHead(const std::string& path)
{
    // Non-blocking, so that a FIFO with no writer does not wait for one.
    fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd_ < 0)
        error_ = errno;
}

FileHead::~FileHead()
{
    if (fd_ >= 0)
        close(fd_);
}

bool FileHead::ReadAt(std::uint64_t offset, void* out, std::size_t size) const
{
    // Keeps the end of the read within a signed 64-bit offset.
    if (fd_ < 0 || offset > std::uint64_t(INT64_MAX) - size)
        return false;
    auto* at = static_cast<char*>(out);
    while (size > 0) {
        // pread may return less than asked, so the rest is fetched in further rounds. End of file
        // before `size` bytes is a failure, though `out` may be partly written by then.
        const ssize_t got = pread(fd_, at, size, off_t(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        at += got;
        size -= std::size_t(got);
        offset += std::uint64_t(got);
    }
    return true;
}

// A short file is no failure here: 10 bytes read with a limit of 4096 give a string of 10.
std::string FileHead::Head(std::size_t limit) const
{
    std::string bytes(limit, '\0');
    std::size_t have = 0;
    while (fd_ >= 0 && have < limit) {
        const ssize_t got = pread(fd_, bytes.data() + have, limit - have, off_t(have));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        have += std::size_t(got);
    }
    bytes.resize(have);
    return bytes;
}

bool FileHead::StringAt(std::uint64_t offset, std::size_t limit, std::string& out) const
{
    out.clear();
    // A 300-character name takes two rounds, 256 characters and then 44 with the terminator.
    char chunk[256];
    while (out.size() < limit) {
        const std::size_t want = std::min(sizeof chunk, limit - out.size());
        ssize_t got;
        do
            got = fd_ >= 0 && offset <= std::uint64_t(INT64_MAX) ? pread(fd_, chunk, want, off_t(offset)) : -1;
        while (got < 0 && errno == EINTR);
        if (got <= 0)
            return false;
        for (ssize_t i = 0; i < got; ++i) {
            if (chunk[i] == '\0')
                return true;
            out.push_back(chunk[i]);
        }
        offset += std::uint64_t(got);
    }
    return false;
}
