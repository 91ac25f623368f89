// Reads parts of a file the shell looks at to tell what it is. Everything is
// read with pread into buffers of our own: the file is never mapped, so a
// file cut short or grown meanwhile, however large, can neither fault us nor
// hold the window up. All reads of one FileHead draw on one budget, so that
// whatever a file's headers claim (counts, sizes, offsets that repeat), the
// work spent on it and the memory kept from it stay within kReadBudget.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Room for the largest program header table the kernel takes (64 KiB) and
// a long list of libraries, well under a millisecond of reading.
constexpr std::size_t kReadBudget = 256 * 1024;

class FileHead {
public:
    // Opened for reading; !IsOpen() when that is not allowed or possible.
    explicit FileHead(const std::string& path, std::size_t budget = kReadBudget);
    ~FileHead();
    FileHead(const FileHead&) = delete;
    FileHead& operator=(const FileHead&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    // The errno of opening, or of the first read the file system failed
    // (an I/O error, a share gone); 0 while none failed.
    int Error() const { return error_; }
    // What is left of the budget; a read asking for more fails.
    std::size_t Left() const { return left_; }

    // `size` bytes at `offset`, all of them, or false.
    bool ReadAt(std::uint64_t offset, void* out, std::size_t size) const;
    // Up to `limit` bytes from the start (fewer when the file is shorter).
    std::string Head(std::size_t limit) const;
    // The NUL-terminated string at `offset`, if it ends within `limit` bytes.
    bool StringAt(std::uint64_t offset, std::size_t limit, std::string& out) const;

private:
    // Up to `size` bytes at `offset`; fewer at the end of the file, none
    // when the budget has not that much left.
    std::size_t ReadSome(std::uint64_t offset, char* out, std::size_t size) const;

    int fd_ = -1;
    mutable int error_ = 0;
    mutable std::size_t left_;
};
