/*
 * Opens a file once and serves reads at given offsets, all through ReadSome, which draws on the
 * budget and repeats short or interrupted reads. ReadAt needs the full size, Head takes what there
 * is, and StringAt gathers chunks up to a NUL. After a failed open, reads yield no bytes.
 */
#include "platform/shell/program/FileHead.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

FileHead::FileHead(const std::string& path, std::size_t budget) : left_(budget)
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

std::size_t FileHead::ReadSome(std::uint64_t offset, char* out, std::size_t size) const
{
    if (size > left_)
        return 0;
    // Charged in full even if fewer bytes arrive: a 5-byte string that StringAt finds in a
    // 256-byte chunk costs 256.
    left_ -= size;
    std::size_t have = 0;
    while (fd_ >= 0 && have < size && offset + have <= std::uint64_t(INT64_MAX)) {
        const ssize_t got = pread(fd_, out + have, size - have, off_t(offset + have));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && !error_)
            error_ = errno;
        if (got <= 0)
            break;
        have += std::size_t(got);
    }
    return have;
}

bool FileHead::ReadAt(std::uint64_t offset, void* out, std::size_t size) const
{
    // Subtracting avoids the wrap-around that offset + size could have with a huge offset.
    return offset <= std::uint64_t(INT64_MAX) - size && ReadSome(offset, static_cast<char*>(out), size) == size;
}

std::string FileHead::Head(std::size_t limit) const
{
    std::string bytes(limit, '\0');
    bytes.resize(ReadSome(0, bytes.data(), limit));
    return bytes;
}

bool FileHead::StringAt(std::uint64_t offset, std::size_t limit, std::string& out) const
{
    out.clear();
    char chunk[256];
    while (out.size() < limit) {
        const std::size_t got = ReadSome(offset, chunk, std::min(sizeof chunk, limit - out.size()));
        // End of file, a read error or too little budget; out keeps what was gathered.
        if (got == 0)
            return false;
        for (std::size_t i = 0; i < got; ++i) {
            if (chunk[i] == '\0')
                return true;
            out.push_back(chunk[i]);
        }
        offset += got;
    }
    return false;
}
