#include "platform/shell/ElfLibraries.h"

#include <cstring>
#include <elf.h>

namespace {

template <class T> bool Read(std::string_view image, std::uint64_t offset, T& out)
{
    if (offset > image.size() || image.size() - offset < sizeof(T))
        return false;
    std::memcpy(&out, image.data() + offset, sizeof(T));
    return true;
}

// A virtual address, mapped to a file offset through the loadable segments.
template <class Phdr> std::optional<std::uint64_t> FileOffset(const std::vector<Phdr>& segments, std::uint64_t address)
{
    for (const Phdr& p : segments)
        if (p.p_type == PT_LOAD && address >= p.p_vaddr && address - p.p_vaddr < p.p_filesz)
            return p.p_offset + (address - p.p_vaddr);
    return std::nullopt;
}

template <class Ehdr, class Phdr, class Dyn> std::optional<std::vector<std::string>> Needed(std::string_view image)
{
    Ehdr header;
    if (!Read(image, 0, header) || header.e_phentsize != sizeof(Phdr))
        return std::nullopt;
    std::vector<Phdr> segments(header.e_phnum);
    for (std::size_t i = 0; i < segments.size(); ++i)
        if (!Read(image, header.e_phoff + i * sizeof(Phdr), segments[i]))
            return std::nullopt;

    std::vector<std::string> libraries;
    for (const Phdr& p : segments) {
        if (p.p_type != PT_DYNAMIC)
            continue;
        std::vector<std::uint64_t> names;
        std::optional<std::uint64_t> strtab;
        for (std::uint64_t at = p.p_offset; at + sizeof(Dyn) <= p.p_offset + p.p_filesz; at += sizeof(Dyn)) {
            Dyn entry;
            if (!Read(image, at, entry) || entry.d_tag == DT_NULL)
                break;
            if (entry.d_tag == DT_NEEDED)
                names.push_back(entry.d_un.d_val);
            else if (entry.d_tag == DT_STRTAB)
                strtab = FileOffset(segments, entry.d_un.d_ptr);
        }
        if (names.empty())
            return libraries;
        if (!strtab)
            return std::nullopt;
        for (std::uint64_t name : names) {
            const std::uint64_t at = *strtab + name;
            if (at >= image.size())
                return std::nullopt;
            const std::string_view rest = image.substr(at);
            const auto end = rest.find('\0');
            if (end == std::string_view::npos)
                return std::nullopt;
            libraries.emplace_back(rest.substr(0, end));
        }
    }
    return libraries;
}

}  // namespace

std::optional<std::vector<std::string>> NeededLibraries(std::string_view image)
{
    if (image.size() < EI_NIDENT || std::memcmp(image.data(), ELFMAG, SELFMAG) != 0)
        return std::nullopt;
    const bool little = image[EI_DATA] == ELFDATA2LSB;
    const bool nativeLittle = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
    if (little != nativeLittle)
        return std::nullopt;
    if (image[EI_CLASS] == ELFCLASS64)
        return Needed<Elf64_Ehdr, Elf64_Phdr, Elf64_Dyn>(image);
    if (image[EI_CLASS] == ELFCLASS32)
        return Needed<Elf32_Ehdr, Elf32_Phdr, Elf32_Dyn>(image);
    return std::nullopt;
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
    for (const std::string& library : libraries)
        for (const char* prefix : displayLibraries)
            if (library.rfind(prefix, 0) == 0)
                return true;
    return false;
}
