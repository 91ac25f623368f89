#include "platform/shell/program/ElfStart.h"

#include "platform/shell/program/ElfFile.h"
#include "platform/shell/program/FileHead.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <elf.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// This machine's processor, and those whose programs its kernel may run
// through an emulation that can be turned off (IA-32 on x86-64, 32-bit Arm
// on AArch64, ...): whether it is on cannot be told beforehand, so such a
// program is started and left to the kernel.
#if defined(__x86_64__)
constexpr unsigned kMachine = EM_X86_64;
constexpr unsigned kCompat[] = {EM_386, 6 /* EM_486 */};
#elif defined(__aarch64__)
constexpr unsigned kMachine = EM_AARCH64;
constexpr unsigned kCompat[] = {EM_ARM};
#elif defined(__powerpc64__)
constexpr unsigned kMachine = EM_PPC64;
constexpr unsigned kCompat[] = {EM_PPC};
#elif defined(__i386__)
constexpr unsigned kMachine = EM_386;
constexpr unsigned kCompat[] = {6};
#elif defined(__arm__)
constexpr unsigned kMachine = EM_ARM;
constexpr unsigned kCompat[] = {EM_ARM};
#elif defined(__riscv)
constexpr unsigned kMachine = EM_RISCV;
constexpr unsigned kCompat[] = {EM_RISCV};
#elif defined(__s390x__)
constexpr unsigned kMachine = EM_S390;
constexpr unsigned kCompat[] = {EM_S390};
#else
constexpr unsigned kMachine = EM_NONE;  // not known: every machine is left to the kernel
constexpr unsigned kCompat[] = {EM_NONE};
#endif

bool IsProgramType(unsigned type) { return type == ET_EXEC || type == ET_DYN; }

bool MayBeEmulated(unsigned machine)
{
    return kMachine == EM_NONE || std::find(std::begin(kCompat), std::end(kCompat), machine) != std::end(kCompat);
}

// Whether the kernel takes the file `path` as an ELF loader (open_exec and
// the interpreter's checks in load_elf_binary).
StartProblem CheckLoader(const std::string& name, const std::string& directory)
{
    const std::string path = InDirectory(name, directory);
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return {errno == ENOENT || errno == ENOTDIR ? StartProblem::LoaderMissing : StartProblem::LoaderNotExecutable,
                name};
    if (!S_ISREG(st.st_mode) || access(path.c_str(), X_OK) != 0)
        return {StartProblem::LoaderNotExecutable, name};
    const FileHead loader(path);
    if (!loader.IsOpen())
        return {};  // it may be run but not read: only the kernel can tell
    const auto image = ReadElfImage(loader, kNativeWide);
    if (!image || (kMachine != EM_NONE && image->machine != kMachine) || !image->segmentsRead)
        return {StartProblem::LoaderNotExecutable, name};
    return {};
}

}  // namespace

std::string InDirectory(const std::string& name, const std::string& directory)
{
    return name.empty() || name[0] == '/' || directory.empty() ? name : directory + "/" + name;
}

StartProblem CheckElfStart(const FileHead& file, const ElfImage* image, const std::string& directory)
{
    if (!image)
        return {StartProblem::CutShort, {}};
    // The emulation's loader checks the type as the native one does.
    if (!IsProgramType(image->type))
        return {StartProblem::NotAProgram, {}};
    if (kMachine == EM_NONE || image->machine != kMachine)
        return MayBeEmulated(image->machine) ? StartProblem{} : StartProblem{StartProblem::NotThisMachine, {}};
    if (!image->segmentsRead)
        return {StartProblem::CutShort, {}};
    // Only the first PT_INTERP counts: the kernel stops looking there.
    for (const ElfSegment& s : image->segments) {
        if (s.type != PT_INTERP)
            continue;
        std::string loader(std::size_t(std::clamp<std::uint64_t>(s.fileSize, 0, PATH_MAX)), '\0');
        if (s.fileSize > PATH_MAX || s.fileSize < 2 || !file.ReadAt(s.offset, loader.data(), loader.size()) ||
            loader.back() != '\0')
            return {StartProblem::CutShort, {}};
        loader.resize(loader.find('\0'));
        return CheckLoader(loader, directory);
    }
    return {};
}
