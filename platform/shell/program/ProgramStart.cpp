#include "platform/shell/program/ProgramStart.h"

#include "platform/shell/program/BinfmtMisc.h"
#include "platform/shell/program/ElfFile.h"
#include "platform/shell/program/ElfStart.h"
#include "platform/shell/program/FileHead.h"
#include "platform/shell/program/ScriptLine.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How many times the kernel hands a program on to its interpreter before it
// gives up with ELOOP (exec_binprm).
constexpr int kMaxInterpreters = 5;

StartProblem Check(const FileHead& file, std::string_view head, const ElfImage* elf, const std::string& path,
                   const std::string& directory, int depth);

// Whether the interpreter `path` is a program the kernel would go on to load.
bool Loadable(const std::string& path, const std::string& directory, int depth)
{
    const FileHead file(path);
    if (!file.IsOpen())
        return true;  // it may be run but not read: only the kernel can tell
    const std::string head = file.Head(kProgramBuffer);
    const auto elf = IsElf(head) ? ReadElfImage(file, kNativeWide) : std::nullopt;
    if (!IsElf(head) && !IsScript(head) && !TakenByBinfmtMisc(head, path))
        return false;
    return Check(file, head, elf ? &*elf : nullptr, path, directory, depth).kind == StartProblem::None;
}

StartProblem CheckScript(std::string_view head, const std::string& directory, int depth)
{
    const ScriptLine line = ReadScriptLine(head);
    if (line.status == ScriptLine::NameCut)
        return {StartProblem::InterpreterCut, {}};
    // An empty name (a NUL right after the blanks) the kernel looks for and does not find.
    if (line.status == ScriptLine::NoName || line.interpreter.empty())
        return {StartProblem::NoInterpreter, {}};
    const std::string& name = line.interpreter;
    const std::string path = InDirectory(name, directory);
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        if (errno != ENOENT && errno != ENOTDIR)
            return {StartProblem::InterpreterNotExecutable, name};
        // Saved with Windows line ends, the CR is part of the name.
        if (name.back() == '\r')
            return {StartProblem::CarriageReturn, name.substr(0, name.size() - 1)};
        return {StartProblem::InterpreterMissing, name};
    }
    // A folder passes access(X_OK), but the kernel opens only regular files.
    if (!S_ISREG(st.st_mode) || access(path.c_str(), X_OK) != 0 || depth >= kMaxInterpreters ||
        !Loadable(path, directory, depth + 1))
        return {StartProblem::InterpreterNotExecutable, name};
    return {};
}

StartProblem Check(const FileHead& file, std::string_view head, const ElfImage* elf, const std::string& path,
                   const std::string& directory, int depth)
{
    if (TakenByBinfmtMisc(head, path))
        return {};
    if (IsScript(head))
        return CheckScript(head, directory, depth);
    return CheckElfStart(file, elf, directory);
}

}  // namespace

StartProblem CheckStart(const FileHead& file, std::string_view head, const ElfImage* elf, const std::string& path,
                        const std::string& directory)
{
    return Check(file, head, elf, path, directory, 0);
}
