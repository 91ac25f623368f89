/*
 * Reads the ELF header through one template for both word sizes and widens the results into
 * ElfImage, so callers handle a single form. A bad program header table does not fail the read:
 * the image comes back with segmentsRead false.
 */
#include "platform/shell/program/ElfFile.h"

#include "platform/shell/program/FileHead.h"

#include <cstring>
#include <elf.h>

namespace {

// The most program header bytes the kernel reads (load_elf_phdrs).
constexpr std::uint64_t kMaxSegmentTable = 64 * 1024;

template <class Phdr> ElfSegment SegmentOf(const Phdr& p) { return {p.p_type, p.p_offset, p.p_vaddr, p.p_filesz}; }

template <class Phdr> bool ReadSegments(const FileHead& file, std::uint64_t at, std::size_t count, ElfImage& image)
{
    std::vector<Phdr> table(count);
    if (!file.ReadAt(at, table.data(), count * sizeof(Phdr)))
        return false;
    image.segments.reserve(count);
    for (const Phdr& p : table)
        image.segments.push_back(SegmentOf(p));
    return true;
}

template <class Ehdr, class Phdr> std::optional<ElfImage> Read(const FileHead& file)
{
    // The kernel takes the header from its buffer of the file's first bytes,
    // NUL-padded when the file is shorter.
    const std::string head = file.Head(sizeof(Ehdr));
    if (head.size() < SELFMAG || head.compare(0, SELFMAG, ELFMAG) != 0)
        return std::nullopt;
    // Zeroed first, so the fields a short file lacks stay 0.
    Ehdr header{};
    std::memcpy(&header, head.data(), head.size());
    ElfImage image;
    image.wide = sizeof(Ehdr) == sizeof(Elf64_Ehdr);
    image.type = header.e_type;
    image.machine = header.e_machine;
    const std::uint64_t table = std::uint64_t(header.e_phnum) * sizeof(Phdr);
    // The size is tested before ReadSegments allocates: at 56 bytes an entry, 1170 entries (65520
    // bytes) pass and 1171 (65576) do not.
    image.segmentsRead = header.e_phentsize == sizeof(Phdr) && table > 0 && table <= kMaxSegmentTable &&
                         ReadSegments<Phdr>(file, header.e_phoff, header.e_phnum, image);
    return image;
}

}  // namespace

std::optional<ElfImage> ReadElfImage(const FileHead& file, bool wide)
{
    return wide ? Read<Elf64_Ehdr, Elf64_Phdr>(file) : Read<Elf32_Ehdr, Elf32_Phdr>(file);
}

std::optional<std::uint64_t> FileOffset(const std::vector<ElfSegment>& segments, std::uint64_t address)
{
    // Subtracting avoids overflow in address + fileSize. With address 0x1000, offset 0x200 and
    // fileSize 0x300, 0x1100 maps to 0x300, while 0x1300 is past the file's bytes and has no
    // offset.
    for (const ElfSegment& s : segments)
        if (s.type == PT_LOAD && address >= s.address && address - s.address < s.fileSize)
            return s.offset + (address - s.address);
    return std::nullopt;
}
