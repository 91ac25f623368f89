#include "platform/classic/ShellApi.h"

#include "platform/classic/ConsoleLaunch.h"
#include "platform/qt/messages/ShellMessageBox.h"
#include "platform/qt/messages/ShellWait.h"
#include "platform/shell/messages/Messages.h"
#include "platform/shell/open/Documents.h"
#include "platform/shell/open/Programs.h"
#include "platform/shell/process/Spawn.h"
#include "platform/shell/process/StartFolder.h"
#include "platform/shell/terminal/Terminal.h"

#include <atomic>
#include <cerrno>
#include <glib.h>
#include <memory>
#include <optional>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct Outcome {
    HINSTANCE code;
    std::string message;  // for the user, when it failed
    // A console program to start in a terminal, on the window's thread,
    // where its terminal is watched; in `folder`.
    std::optional<std::vector<std::string>> inTerminal = {};
    std::string folder = {};
};

const Outcome kDone{SHELL_EXECUTE_OK, {}};

std::string Absolute(const std::string& path)
{
    if (path.empty() || path[0] == '/')
        return path;
    gchar* here = g_get_current_dir();
    std::string absolute = std::string(here) + "/" + path;
    g_free(here);
    return absolute;
}

bool FolderExists(const std::string& path)
{
    const auto slash = path.rfind('/');
    const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
    struct stat st;
    return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Why the file itself cannot be had, or nothing when it can.
std::optional<Outcome> Unreachable(const std::string& path)
{
    struct stat st;
    if (stat(path.c_str(), &st) == 0)
        return std::nullopt;
    switch (errno) {
    case EACCES:
        return Outcome{SE_ERR_ACCESSDENIED, AccessDeniedMessage(path)};
    case ENAMETOOLONG:
        return Outcome{SE_ERR_FNF, NameTooLongMessage(path)};
    case ELOOP:
        return Outcome{SE_ERR_FNF, LinkLoopMessage(path)};
    case ENOTDIR:
        return Outcome{SE_ERR_PNF, FolderNotFoundMessage(path)};
    default:
        return FolderExists(path) ? Outcome{SE_ERR_FNF, NotFoundMessage(path)}
                                  : Outcome{SE_ERR_PNF, FolderNotFoundMessage(path)};
    }
}

HINSTANCE CodeOf(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return SE_ERR_ACCESSDENIED;
    case ENOEXEC:
        return ERROR_BAD_FORMAT;
    case ENOMEM:
        return SE_ERR_OOM;
    default:
        return SE_ERR_FNF;
    }
}

std::vector<std::string> Arguments(const std::string& program, const char* parameters)
{
    std::vector<std::string> argv{program};
    if (!parameters || !*parameters)
        return argv;
    // Split the way a command line is read, quotes and all; nothing expands.
    gchar** words = nullptr;
    if (g_shell_parse_argv(parameters, nullptr, &words, nullptr)) {
        for (gchar** w = words; *w; ++w)
            argv.emplace_back(*w);
        g_strfreev(words);
    } else {
        argv.emplace_back(parameters);
    }
    return argv;
}

// What starting `path` came to: `error` is errno, 0 when it started.
Outcome Started(const std::string& path, int error)
{
    if (error == 0)
        return kDone;
    if (error == ENOEXEC)
        return {ERROR_BAD_FORMAT, BadFormatMessage(path)};
    return {CodeOf(error), LaunchFailedMessage(path, {}, error, {})};
}

// Given up: the user stopped waiting for the file's file system. Nothing
// starts after that, and nothing is told.
const Outcome kGivenUp{SE_ERR_DDETIMEOUT, {}};

Outcome StartProgram(const std::string& path, const FileLook& look, const char* parameters, const std::string& folder,
                     const std::atomic<bool>& givenUp)
{
    // What the kernel would refuse, told before any terminal opens: inside
    // one, the failure would flash by unread.
    if (const StartProblem& problem = look.problem; problem.kind != StartProblem::None) {
        const bool format = problem.kind == StartProblem::NotThisMachine || problem.kind == StartProblem::CutShort ||
                            problem.kind == StartProblem::NotAProgram || problem.kind == StartProblem::NoInterpreter ||
                            problem.kind == StartProblem::InterpreterCut;
        const bool denied = problem.kind == StartProblem::NoExecMount;
        return {format   ? ERROR_BAD_FORMAT
                : denied ? SE_ERR_ACCESSDENIED
                         : SE_ERR_FNF,
                CannotStartMessage(path, problem)};
    }
    std::vector<std::string> argv = Arguments(path, parameters);
    if (givenUp)
        return kGivenUp;
    if (look.kind == FileKind::ConsoleProgram)
        return {SHELL_EXECUTE_OK, {}, std::move(argv), folder};
    return Started(path, SpawnDetached(argv, folder.c_str()));
}

Outcome Open(const std::string& path, const char* parameters, const char* directory, const std::atomic<bool>& givenUp)
{
    if (const auto failure = Unreachable(path))
        return *failure;
    // Where a program would start: a relative interpreter is looked for there.
    const std::string folder = directory && *directory ? directory : StartFolder(path);
    const FileLook look = ExamineFile(path, folder);
    if (look.kind != FileKind::Document)
        return StartProgram(path, look, parameters, folder, givenUp);
    if (access(path.c_str(), R_OK) != 0)
        return {SE_ERR_ACCESSDENIED, AccessDeniedMessage(path)};
    if (givenUp)
        return kGivenUp;
    const DocumentResult opened = OpenDocument(path);
    switch (opened.outcome) {
    case DocumentResult::Opened:
        return kDone;
    case DocumentResult::NoApplication:
        return {SE_ERR_NOASSOC, NoApplicationMessage(path)};
    case DocumentResult::LaunchFailed:
        break;
    }
    return {opened.error ? CodeOf(opened.error) : SE_ERR_NOASSOC,
            LaunchFailedMessage(path, opened.application, opened.error, opened.reason)};
}

std::string NameOf(const std::string& path) { return DisplayedName(path.substr(path.rfind('/') + 1)); }

void Tell(HWND owner, const std::string& path, const std::string& message)
{
    ShowShellMessage(owner, NameOf(path), message);
}

// A console program, checked already, in a terminal whose word the window's
// thread waits for.
Outcome StartConsoleProgram(HWND owner, const std::string& path, const Outcome& checked)
{
    const int error = StartInTerminal(owner, *checked.inTerminal, checked.folder);
    if (error < 0)
        return {SE_ERR_NOASSOC, NoTerminalMessage(path, TerminalNames())};
    return Started(path, error);
}

// Everything that asks the file's file system is done on a thread of its own
// (ShellWait.h), so that the windows keep answering when it hangs. The
// arguments are copied: the caller's may be gone before that thread is.
Outcome OpenAway(HWND owner, const std::string& path, const char* parameters, const char* directory)
{
    struct Work {
        std::string path;
        std::optional<std::string> parameters, directory;
        std::atomic<bool> givenUp = false;
        Outcome outcome = kGivenUp;
    };
    auto work = std::make_shared<Work>();
    work->path = path;
    if (parameters)
        work->parameters = parameters;
    if (directory)
        work->directory = directory;
    const bool done = WaitForShell(owner, NameOf(path), [work] {
        const auto text = [](const std::optional<std::string>& s) { return s ? s->c_str() : nullptr; };
        Outcome outcome = Open(work->path, text(work->parameters), text(work->directory), work->givenUp);
        work->outcome = std::move(outcome);
    });
    if (!done) {
        work->givenUp = true;
        return kGivenUp;
    }
    return work->outcome.inTerminal ? StartConsoleProgram(owner, path, work->outcome) : work->outcome;
}

}  // namespace

HINSTANCE ShellExecuteA(HWND owner, const char* operation, const char* file, const char* parameters,
                        const char* directory, int /*showCommand*/)
{
    const std::string path = Absolute(file ? file : "");
    Outcome outcome = kDone;
    if (operation && *operation && strcasecmp(operation, "open") != 0)
        outcome = {SE_ERR_NOASSOC, UnknownOperationMessage(path, operation)};
    else if (path.empty())
        outcome = {SE_ERR_FNF, NotFoundMessage(path)};
    else
        outcome = OpenAway(owner, path, parameters, directory);
    if (outcome.code <= 32 && !outcome.message.empty())
        Tell(owner, path, outcome.message);
    return outcome.code;
}
