/*
 * Follows an ELF image from its dynamic segment to the DT_NEEDED entries, then through the string
 * table to the library names, which LinksDisplayLibrary compares with known prefixes. An empty
 * list and nullopt mean different things throughout: the first says the program needs no
 * libraries, the second that this could not be found out. Reads are bounded by what is left of the
 * file's budget.
 */
#include "platform/shell/program/ElfLibraries.h"

#include "platform/shell/program/ElfFile.h"
#include "platform/shell/program/FileHead.h"

#include <algorithm>
#include <cstring>
#include <elf.h>

namespace {

// Wide enough for both layouts, so the code after DynamicEntries need not know which was read.
struct DynamicEntry {
    std::int64_t tag;
    std::uint64_t value;
};

// The dynamic section's entries up to DT_NULL, or nullopt when the budget
// stopped the reading before that end.
std::optional<std::vector<DynamicEntry>> DynamicEntries(const FileHead& file, const ElfSegment& dynamic, bool wide)
{
    const std::size_t entrySize = wide ? sizeof(Elf64_Dyn) : sizeof(Elf32_Dyn);
    // Cut to whole entries: with 16-byte entries, a 480-byte section and 100 bytes left, 96 are
    // read. If those hold no DT_NULL, 96 differs from 480 and the result is nullopt.
    const std::uint64_t size = std::min<std::uint64_t>(dynamic.fileSize, file.Left()) / entrySize * entrySize;
    std::string bytes(size, '\0');
    if (!file.ReadAt(dynamic.offset, bytes.data(), bytes.size()))
        return std::nullopt;
    std::vector<DynamicEntry> entries;
    for (std::size_t at = 0; at < bytes.size(); at += entrySize) {
        DynamicEntry entry;
        if (wide) {
            Elf64_Dyn d;
            std::memcpy(&d, bytes.data() + at, sizeof d);
            entry = {d.d_tag, d.d_un.d_val};
        } else {
            Elf32_Dyn d;
            std::memcpy(&d, bytes.data() + at, sizeof d);
            entry = {d.d_tag, d.d_un.d_val};
        }
        if (entry.tag == DT_NULL)
            return entries;
        entries.push_back(entry);
    }
    // The section ended without DT_NULL: the loader stops there too, unless
    // the budget cut it.
    return size == dynamic.fileSize / entrySize * entrySize ? std::optional(entries) : std::nullopt;
}

}  // namespace

std::optional<std::vector<std::string>> NeededLibraries(const FileHead& file, const ElfImage& image)
{
    // Without the segments, a missing PT_DYNAMIC would prove nothing, so this must not pass for a
    // static program.
    if (!image.segmentsRead)
        return std::nullopt;
    // The loader takes the last dynamic segment, as it does the kernel's
    // table: one pass, each PT_DYNAMIC replacing the one before.
    const auto dynamic = std::find_if(image.segments.rbegin(), image.segments.rend(),
                                      [](const ElfSegment& s) { return s.type == PT_DYNAMIC; });
    if (dynamic == image.segments.rend())
        return std::vector<std::string>{};
    const auto entries = DynamicEntries(file, *dynamic, image.wide);
    if (!entries)
        return std::nullopt;
    // Kept as string table offsets until the loop ends, since DT_STRTAB may come after the
    // DT_NEEDED entries that depend on it.
    std::vector<std::uint64_t> names;
    std::optional<std::uint64_t> strtab;
    for (const DynamicEntry& e : *entries) {
        if (e.tag == DT_NEEDED)
            names.push_back(e.value);
        else if (e.tag == DT_STRTAB)
            strtab = FileOffset(image.segments, e.value);
    }
    if (names.empty())
        return std::vector<std::string>{};
    if (!strtab)
        return std::nullopt;
    std::vector<std::string> libraries;
    for (std::uint64_t name : names) {
        std::string library;
        // The first test catches a sum that wraps past 64 bits, which would otherwise point back
        // to an unrelated place in the file. One unreadable name discards the whole list.
        if (*strtab + name < *strtab || !file.StringAt(*strtab + name, file.Left(), library))
            return std::nullopt;
        libraries.push_back(std::move(library));
    }
    return libraries;
}

bool LinksDisplayLibrary(const std::vector<std::string>& libraries)
{
    // Matched at the start of the library's file name.
    static const char* const displayLibraries[] = {
        "libX11.so", "libxcb.so",    "libwayland-client.so", "libgtk-",       "libgtk4.so",
        "libgdk-",   "libQt5Gui.so", "libQt6Gui.so",         "libQtGui.so",   "libSDL2",
        "libSDL-",   "libSDL3",      "libglfw.so",           "libfltk",       "libwx_gtk",
        "libXm.so",  "libXt.so",     "libsfml-window.so",    "liballegro.so", "libraylib.so",
    };
    // Prefixes leave the version open: "libgtk-" matches libgtk-3.so.0, while "libX11.so" matches
    // libX11.so.6 but not libX11-xcb.so.1.
    for (const std::string& library : libraries)
        for (const char* prefix : displayLibraries)
            if (library.rfind(prefix, 0) == 0)
                return true;
    return false;
}
