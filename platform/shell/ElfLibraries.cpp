/*
 * Parses ELF data from a byte view or an open file with one set of templates, which ask of their
 * source only ReadAt and StringAt. The identification bytes choose between the 32-bit and 64-bit
 * structures, the program headers are read next, and the dynamic entries or the loader's name are
 * found through those. Section headers are not consulted, so a stripped file is read just as well.
 * A read that fails gives nullopt or CutShort, not a partial answer.
 */
#include "platform/shell/ElfLibraries.h"

#include "platform/shell/FileHead.h"

#include <cstring>
#include <elf.h>
#include <unistd.h>

namespace {

// Bounds on what a crafted file can make us read.
constexpr std::size_t kMaxSegments = 256;
constexpr std::size_t kMaxDynamicEntries = 4096;
constexpr std::size_t kMaxName = 4096;

// Bytes in memory, read the way a file is.
class ViewSource {
public:
    explicit ViewSource(std::string_view image) : image_(image) {}
    bool ReadAt(std::uint64_t offset, void* out, std::size_t size) const
    {
        // Subtracting after the first test keeps a huge offset from wrapping the sum. With 100
        // bytes, offset 96 and size 8, only 4 are left, so the read is refused.
        if (offset > image_.size() || image_.size() - offset < size)
            return false;
        std::memcpy(out, image_.data() + offset, size);
        return true;
    }
    bool StringAt(std::uint64_t offset, std::size_t limit, std::string& out) const
    {
        if (offset >= image_.size())
            return false;
        // The terminator has to lie within `limit` bytes and inside the image; a name that runs
        // past either is refused, not shortened.
        const std::string_view rest = image_.substr(offset, limit);
        const auto end = rest.find('\0');
        if (end == std::string_view::npos)
            return false;
        out.assign(rest.substr(0, end));
        return true;
    }

private:
    std::string_view image_;
};

#if defined(__x86_64__)
constexpr unsigned kMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr unsigned kMachine = EM_AARCH64;
#elif defined(__i386__)
constexpr unsigned kMachine = EM_386;
#elif defined(__arm__)
constexpr unsigned kMachine = EM_ARM;
#elif defined(__riscv)
constexpr unsigned kMachine = EM_RISCV;
#elif defined(__powerpc64__)
constexpr unsigned kMachine = EM_PPC64;
#elif defined(__s390x__)
constexpr unsigned kMachine = EM_S390;
#else
constexpr unsigned kMachine = EM_NONE;  // not checked
#endif
constexpr unsigned char kClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
constexpr unsigned char kData = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;

// Fields are later used as they lie in the file, with no byte swapping, so the other byte order
// has to be turned away here. The class is left for the caller to judge.
template <class Source> bool NativeOrder(const Source& source, unsigned char ident[EI_NIDENT])
{
    return source.ReadAt(0, ident, EI_NIDENT) && std::memcmp(ident, ELFMAG, SELFMAG) == 0 && ident[EI_DATA] == kData;
}

template <class Ehdr, class Phdr> struct Headers {
    Ehdr header;
    std::vector<Phdr> segments;
};

template <class Ehdr, class Phdr, class Source> std::optional<Headers<Ehdr, Phdr>> ReadHeaders(const Source& source)
{
    Headers<Ehdr, Phdr> h;
    // The table is stepped through by sizeof(Phdr), so a file that states another entry size
    // cannot be read with this structure.
    if (!source.ReadAt(0, &h.header, sizeof h.header) || h.header.e_phentsize != sizeof(Phdr) ||
        h.header.e_phnum > kMaxSegments)
        return std::nullopt;
    h.segments.resize(h.header.e_phnum);
    for (std::size_t i = 0; i < h.segments.size(); ++i)
        if (!source.ReadAt(h.header.e_phoff + i * sizeof(Phdr), &h.segments[i], sizeof(Phdr)))
            return std::nullopt;
    return h;
}

// A virtual address, mapped to a file offset through the loadable segments.
template <class Phdr> std::optional<std::uint64_t> FileOffset(const std::vector<Phdr>& segments, std::uint64_t address)
{
    // With p_vaddr 0x400000, p_offset 0x1000 and p_filesz 0x500, address 0x400200 gives offset
    // 0x1200. The file size is the bound, not the memory size: what lies beyond it is zero-filled
    // at load and has no bytes in the file.
    for (const Phdr& p : segments)
        if (p.p_type == PT_LOAD && address >= p.p_vaddr && address - p.p_vaddr < p.p_filesz)
            return p.p_offset + (address - p.p_vaddr);
    return std::nullopt;
}

template <class Ehdr, class Phdr, class Dyn, class Source>
std::optional<std::vector<std::string>> Needed(const Source& source)
{
    const auto h = ReadHeaders<Ehdr, Phdr>(source);
    if (!h)
        return std::nullopt;
    std::vector<std::string> libraries;
    for (const Phdr& p : h->segments) {
        if (p.p_type != PT_DYNAMIC)
            continue;
        // Names are kept as string table offsets until the loop ends, since the DT_STRTAB entry
        // may come after the DT_NEEDED ones.
        std::vector<std::uint64_t> names;
        std::optional<std::uint64_t> strtab;
        const std::uint64_t entries = std::min<std::uint64_t>(p.p_filesz / sizeof(Dyn), kMaxDynamicEntries);
        for (std::uint64_t i = 0; i < entries; ++i) {
            Dyn entry;
            if (!source.ReadAt(p.p_offset + i * sizeof(Dyn), &entry, sizeof entry))
                return std::nullopt;  // cut short: what is there may be only some of them
            if (entry.d_tag == DT_NULL)
                break;
            if (entry.d_tag == DT_NEEDED)
                names.push_back(entry.d_un.d_val);
            else if (entry.d_tag == DT_STRTAB)
                strtab = FileOffset(h->segments, entry.d_un.d_ptr);
        }
        // Without needed entries the string table does not matter, so a missing one is no failure
        // here.
        if (names.empty())
            return libraries;
        if (!strtab)
            return std::nullopt;
        for (std::uint64_t name : names) {
            std::string library;
            if (!source.StringAt(*strtab + name, kMaxName, library))
                return std::nullopt;
            libraries.push_back(std::move(library));
        }
    }
    // A file with no dynamic segment gets here with the list still empty, which is an answer,
    // unlike nullopt.
    return libraries;
}

template <class Source> std::optional<std::vector<std::string>> NeededOf(const Source& source)
{
    unsigned char ident[EI_NIDENT];
    if (!NativeOrder(source, ident))
        return std::nullopt;
    // Both classes are accepted whatever this build's own is; only CheckElfStart insists on the
    // same one.
    if (ident[EI_CLASS] == ELFCLASS64)
        return Needed<Elf64_Ehdr, Elf64_Phdr, Elf64_Dyn>(source);
    if (ident[EI_CLASS] == ELFCLASS32)
        return Needed<Elf32_Ehdr, Elf32_Phdr, Elf32_Dyn>(source);
    return std::nullopt;
}

template <class Ehdr, class Phdr> StartProblem CheckStart(const FileHead& file)
{
    const auto h = ReadHeaders<Ehdr, Phdr>(file);
    if (!h)
        return {StartProblem::CutShort, {}};
    if (kMachine != EM_NONE && h->header.e_machine != kMachine)
        return {StartProblem::NotThisMachine, {}};
    for (const Phdr& p : h->segments) {
        // A file that names no loader, such as a static executable, passes through the loop and
        // has no problem to report.
        if (p.p_type != PT_INTERP)
            continue;
        std::string loader;
        if (!file.StringAt(p.p_offset, std::min<std::uint64_t>(p.p_filesz, kMaxName), loader))
            return {StartProblem::CutShort, {}};
        // When the loader is absent, exec fails with the same "no such file" error as for an
        // absent program, so its path is returned to tell the two apart.
        if (access(loader.c_str(), X_OK) != 0)
            return {StartProblem::LoaderMissing, loader};
    }
    return {};
}

}  // namespace

std::optional<std::vector<std::string>> NeededLibraries(std::string_view image) { return NeededOf(ViewSource(image)); }

std::optional<std::vector<std::string>> NeededLibraries(const FileHead& file) { return NeededOf(file); }

StartProblem CheckElfStart(const FileHead& file)
{
    unsigned char ident[EI_NIDENT];
    if (!file.ReadAt(0, ident, EI_NIDENT))
        return {StartProblem::CutShort, {}};
    // Compared before any header is read, because the structures chosen below fit only this class
    // and byte order.
    if (ident[EI_CLASS] != kClass || ident[EI_DATA] != kData)
        return {StartProblem::NotThisMachine, {}};
    if constexpr (kClass == ELFCLASS64)
        return CheckStart<Elf64_Ehdr, Elf64_Phdr>(file);
    else
        return CheckStart<Elf32_Ehdr, Elf32_Phdr>(file);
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
    // Searching backwards from position 0 tests just the beginning: `libX11.so` matches
    // `libX11.so.6` whatever the version number, but not `libX11-xcb.so.1`.
    for (const std::string& library : libraries)
        for (const char* prefix : displayLibraries)
            if (library.rfind(prefix, 0) == 0)
                return true;
    return false;
}
