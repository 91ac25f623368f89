/*
 * Decides whether a file is a program or a document, whether a program wants a terminal, and what
 * would keep it from starting. ExamineFile reads the head of the file once and passes it, with the
 * native ELF image, to KindOf and StartProblemOf, so both judge the same bytes. CheckProgramStarts
 * answers only the last question, for an application's program.
 */
#include "platform/shell/open/Programs.h"

#include "platform/shell/desktop/DesktopEntries.h"
#include "platform/shell/program/ElfFile.h"
#include "platform/shell/program/ElfLibraries.h"
#include "platform/shell/program/FileHead.h"
#include "platform/shell/program/ProgramStart.h"
#include "platform/shell/program/ScriptLine.h"

#include <cerrno>
#include <elf.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

bool OnNoExecMount(const std::string& path)
{
    struct statvfs fs;
    return statvfs(path.c_str(), &fs) == 0 && (fs.f_flag & ST_NOEXEC);
}

// The program's image as its own loader reads it: in the layout of its
// class, which for this machine's programs is the one already read.
std::optional<ElfImage> ImageByClass(const FileHead& file, std::string_view head, const std::optional<ElfImage>& native)
{
    constexpr char kOrder = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;
    // The length is checked first because the order and class bytes are indexed next. For a
    // program of the other byte order there is no image, and KindOf then takes it for a window
    // program.
    if (head.size() < EI_NIDENT || head[EI_DATA] != kOrder)
        return std::nullopt;
    const bool wide = head[EI_CLASS] == ELFCLASS64;
    if (!wide && head[EI_CLASS] != ELFCLASS32)
        return std::nullopt;
    // In a 64-bit build a 32-bit program is read again here, since `native` was read in the 64-bit
    // layout.
    return wide == kNativeWide ? native : ReadElfImage(file, wide);
}

FileKind KindOf(const FileHead& file, std::string_view head, const std::optional<ElfImage>& native,
                const std::string& path)
{
    if (const auto terminal = DesktopEntryWantsTerminal(path))
        return *terminal ? FileKind::ConsoleProgram : FileKind::WindowProgram;
    if (IsScript(head))
        return FileKind::ConsoleProgram;
    const auto image = ImageByClass(file, head, native);
    const auto libraries = image ? NeededLibraries(file, *image) : std::nullopt;
    // A terminal is chosen only when the libraries are known and none is a display library; an
    // unknown list counts as a window program.
    return libraries && !LinksDisplayLibrary(*libraries) ? FileKind::ConsoleProgram : FileKind::WindowProgram;
}

StartProblem StartProblemOf(const FileHead& file, std::string_view head, const std::optional<ElfImage>& native,
                            const std::string& path, const std::string& directory)
{
    return CheckStart(file, head, native ? &*native : nullptr, path, directory);
}

std::optional<ElfImage> NativeImage(const FileHead& file, std::string_view head)
{
    return IsElf(head) ? ReadElfImage(file, kNativeWide) : std::nullopt;
}

}  // namespace

FileLook ExamineFile(const std::string& path, const std::string& directory)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    // Read whatever it is, so that a file its file system cannot give is
    // neither run nor opened as a document nobody can read.
    const FileHead file(path);
    const std::string head = file.IsOpen() ? file.Head(kProgramBuffer) : std::string();
    // Running a file needs no read permission, so these two refusals do not end the look; a
    // program that cannot be read is dealt with below.
    if (const int error = file.Error(); error && error != EACCES && error != EPERM)
        return {FileKind::Document, {}, error};
    if (!(st.st_mode & 0111))
        return {};
    const bool mayRun = access(path.c_str(), X_OK) == 0;
    if (!file.IsOpen())
        return mayRun ? FileLook{FileKind::ConsoleProgram, {}} : FileLook{};
    if (!IsElf(head) && !IsScript(head))
        return {};
    // On a noexec mount access refuses even a file whose execute bits are set, so the mount is
    // asked before this is put down to missing permission.
    if (!mayRun)
        return OnNoExecMount(path) ? FileLook{FileKind::ConsoleProgram, {StartProblem::NoExecMount, {}}} : FileLook{};
    const auto native = NativeImage(file, head);
    return {KindOf(file, head, native, path), StartProblemOf(file, head, native, path, directory)};
}

StartProblem CheckProgramStarts(const std::string& path)
{
    const FileHead file(path);
    const std::string head = file.Head(kProgramBuffer);
    if (!IsElf(head) && !IsScript(head))
        return {};  // unreadable, or not ours to judge
    return StartProblemOf(file, head, NativeImage(file, head), path, {});
}
