#include "platform/shell/Programs.h"

#include "platform/shell/DesktopEntries.h"
#include "platform/shell/ElfLibraries.h"
#include "platform/shell/FileHead.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The kernel reads no more of a "#!" line than this (BINPRM_BUF_SIZE).
constexpr std::size_t kScriptLine = 256;

bool IsExecutableRegularFile(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

bool IsElf(std::string_view head)
{
    return head.substr(0, 4) == std::string_view("\x7f"
                                                 "ELF",
                                                 4);
}
bool IsScript(std::string_view head) { return head.substr(0, 2) == "#!"; }

// The interpreter of a "#!" line as the kernel reads it: the first word,
// ended by a blank or the end of the line (a CR is part of it); and whether
// the line ends in CR, as a script saved with Windows line ends does. Then
// even "#!/usr/bin/env sh" fails: env is asked for "sh\r".
struct Interpreter {
    std::string path;
    bool carriageReturn = false;
};

Interpreter ScriptInterpreter(std::string_view head)
{
    std::string_view line = head.substr(2);
    line = line.substr(0, line.find('\n'));
    line = line.substr(0, line.find('\0'));  // where the kernel's reading ends too
    Interpreter found;
    found.carriageReturn = !line.empty() && line.back() == '\r';
    const auto start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return found;
    line = line.substr(start);
    found.path = std::string(line.substr(0, line.find_first_of(" \t")));
    return found;
}

StartProblem CheckScript(std::string_view head)
{
    Interpreter interpreter = ScriptInterpreter(head);
    if (interpreter.carriageReturn) {
        if (!interpreter.path.empty() && interpreter.path.back() == '\r')
            interpreter.path.pop_back();
        return {StartProblem::CarriageReturn, interpreter.path};
    }
    if (interpreter.path.empty())
        return {StartProblem::NoInterpreter, {}};
    if (access(interpreter.path.c_str(), F_OK) != 0)
        return {StartProblem::InterpreterMissing, interpreter.path};
    if (access(interpreter.path.c_str(), X_OK) != 0)
        return {StartProblem::InterpreterNotExecutable, interpreter.path};
    return {};
}

}  // namespace

StartProblem CheckProgramStarts(const std::string& path)
{
    const FileHead file(path);
    if (!file.IsOpen())
        return {};  // executable but unreadable: only the kernel can tell
    const std::string head = file.Head(kScriptLine);
    if (IsScript(head))
        return CheckScript(head);
    return IsElf(head) ? CheckElfStart(file) : StartProblem{};
}

FileKind ClassifyFile(const std::string& path)
{
    if (!IsExecutableRegularFile(path))
        return FileKind::Document;
    const FileHead file(path);
    if (!file.IsOpen())
        return FileKind::ConsoleProgram;
    const std::string head = file.Head(kScriptLine);
    const bool elf = IsElf(head);
    const bool script = IsScript(head);
    if (!elf && !script)
        return FileKind::Document;

    if (const auto terminal = DesktopEntryWantsTerminal(path))
        return *terminal ? FileKind::ConsoleProgram : FileKind::WindowProgram;
    if (script)
        return FileKind::ConsoleProgram;
    const auto libraries = NeededLibraries(file);
    return libraries && !LinksDisplayLibrary(*libraries) ? FileKind::ConsoleProgram : FileKind::WindowProgram;
}
