// Reads parts of a file the shell looks at to tell what it is. Everything is
// read with pread into buffers of our own, a few kilobytes at most: the file
// is never mapped, so a file cut short or grown meanwhile, however large, can
// neither fault us nor hold the window up.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class FileHead {
public:
    // Opened for reading; !IsOpen() when that is not allowed or possible.
    explicit FileHead(const std::string& path);
    ~FileHead();
    FileHead(const FileHead&) = delete;
    FileHead& operator=(const FileHead&) = delete;

    bool IsOpen() const { return fd_ >= 0; }

    // `size` bytes at `offset`, all of them, or false.
    bool ReadAt(std::uint64_t offset, void* out, std::size_t size) const;
    // Up to `limit` bytes from the start (fewer when the file is shorter).
    std::string Head(std::size_t limit) const;
    // The NUL-terminated string at `offset`, if it ends within `limit` bytes.
    bool StringAt(std::uint64_t offset, std::size_t limit, std::string& out) const;

private:
    // Up to `size` bytes at `offset`; fewer at the end of the file.
    std::size_t ReadSome(std::uint64_t offset, char* out, std::size_t size) const;

    int fd_ = -1;
};
