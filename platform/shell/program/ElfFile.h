// An ELF file's header and program headers, in one form for both word sizes.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

class FileHead;

struct ElfSegment {
    std::uint32_t type = 0;
    std::uint64_t offset = 0;
    std::uint64_t address = 0;
    std::uint64_t fileSize = 0;
};

struct ElfImage {
    bool wide = false;  // read in the 64-bit layout
    std::uint16_t type = 0;  // ET_EXEC, ET_DYN, ...
    std::uint16_t machine = 0;
    // Whether the kernel takes the program header table: entries of the
    // layout's size, at least one and at most 64 KiB of them, all there.
    bool segmentsRead = false;
    std::vector<ElfSegment> segments;
};

// The layout this machine's kernel reads a program in.
constexpr bool kNativeWide = sizeof(void*) == 8;

// The ELF header and program headers of `file` read in the 64-bit layout
// (`wide`) or the 32-bit one, in this machine's byte order, or nullopt when
// it has no ELF magic. A header cut short reads as if NUL-padded, as the
// kernel reads it. The class and data bytes
// of the identification are not looked at: the kernel does not either.
std::optional<ElfImage> ReadElfImage(const FileHead& file, bool wide);

// A virtual address, mapped to a file offset through the loadable segments.
std::optional<std::uint64_t> FileOffset(const std::vector<ElfSegment>& segments, std::uint64_t address);
