/*
 * Opens one file and tells how that went as an Opening: a code, a message on failure, or a command
 * for the caller to run in a terminal. OpenFile first rules out what cannot be reached, then lets
 * ExamineFile decide between program and document; programs go to StartProgram and documents to
 * OpenDocument. The flag `givenUp` is shared with whoever waits, and is read after the looks at
 * the file that may block, just before something would start. `path` must be absolute, since
 * FolderExists counts on a slash in it.
 */
#include "platform/shell/open/OpenFile.h"

#include "platform/shell/messages/Messages.h"
#include "platform/shell/open/Documents.h"
#include "platform/shell/open/Programs.h"
#include "platform/shell/process/Spawn.h"
#include "platform/shell/process/StartFolder.h"

#include <cerrno>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const Opening kDone{Opening::Done};

bool FolderExists(const std::string& path)
{
    const auto slash = path.rfind('/');
    // For "/a.clp" the slash is at 0 and the part before it is empty, so the root is named
    // outright.
    const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
    struct stat st;
    return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Why the file itself cannot be had, or nothing when it can: what stat
// failed with, or what a file that is no regular file or folder is.
std::optional<Opening> Unreachable(const std::string& path)
{
    struct stat st;
    if (stat(path.c_str(), &st) == 0) {
        if (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))
            return std::nullopt;
        return Opening{Opening::NoApplication, NotAFileMessage(path, st.st_mode)};
    }
    // Kept at once, because FolderExists calls stat itself and may overwrite errno.
    const int error = errno;
    // ENOTDIR means that something in the middle of the path is no folder, as in "/a.txt/b";
    // ENOENT alone does not say whether the file or its folder is missing.
    if (error == ENOTDIR || (error == ENOENT && !FolderExists(path)))
        return Opening{Opening::FolderNotFound, FolderNotFoundMessage(path)};
    return Opening{error == EACCES ? Opening::AccessDenied : Opening::NotFound,
                   FailureMessage(Stage::Look, path, error)};
}

Opening::Code CodeOf(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return Opening::AccessDenied;
    case ENOEXEC:
        return Opening::BadFormat;
    case ENOMEM:
        return Opening::OutOfMemory;
    default:
        return Opening::NotFound;
    }
}

std::vector<std::string> Arguments(const std::string& program, const char* parameters)
{
    std::vector<std::string> argv{program};
    if (!parameters || !*parameters)
        return argv;
    // Split the way a command line is read, quotes and all; nothing expands.
    gchar** words = nullptr;
    // The text -f "a b.clp" gives two arguments, the second with its blank kept. Text that cannot
    // be split, as with an unclosed quote, goes to the program whole, as one argument.
    if (g_shell_parse_argv(parameters, nullptr, &words, nullptr)) {
        for (gchar** w = words; *w; ++w)
            argv.emplace_back(*w);
        g_strfreev(words);
    } else {
        argv.emplace_back(parameters);
    }
    return argv;
}

// Given up: the user stopped waiting for the file's file system. Nothing
// starts after that, and nothing is told.
const Opening kGivenUp{Opening::GivenUp};

Opening StartProgram(const std::string& path, const FileLook& look, const char* parameters, const std::string& folder,
                     const std::atomic<bool>& givenUp)
{
    // What the kernel would refuse, told before any terminal opens: inside
    // one, the failure would flash by unread.
    if (const StartProblem& problem = look.problem; problem.kind != StartProblem::None) {
        // Kinds in neither group, such as a missing loader or interpreter, count as NotFound; the
        // message still tells the exact cause.
        const bool format = problem.kind == StartProblem::NotThisMachine || problem.kind == StartProblem::CutShort ||
                            problem.kind == StartProblem::NotAProgram || problem.kind == StartProblem::NoInterpreter ||
                            problem.kind == StartProblem::InterpreterCut;
        const bool denied = problem.kind == StartProblem::NoExecMount;
        return {format   ? Opening::BadFormat
                : denied ? Opening::AccessDenied
                         : Opening::NotFound,
                CannotStartMessage(path, problem)};
    }
    std::vector<std::string> argv = Arguments(path, parameters);
    if (givenUp)
        return kGivenUp;
    // Done here means only that the command is ready: the caller must still start `inTerminal`.
    if (look.kind == FileKind::ConsoleProgram)
        return {Opening::Done, {}, std::move(argv), folder};
    return Started(path, SpawnDetached(argv, folder.c_str()));
}

}  // namespace

Opening OpenFile(const std::string& path, const char* parameters, const char* directory,
                 const std::atomic<bool>& givenUp)
{
    if (const auto failure = Unreachable(path))
        return *failure;
    // Where a program would start: a relative interpreter is looked for there.
    const std::string folder = directory && *directory ? directory : StartFolder(path);
    const FileLook look = ExamineFile(path, folder);
    if (look.readError)
        return {CodeOf(look.readError), FailureMessage(Stage::Read, path, look.readError)};
    if (look.kind != FileKind::Document)
        return StartProgram(path, look, parameters, folder, givenUp);
    // ExamineFile does not count EACCES or EPERM as a read error, so a document the user may not
    // read is caught here, before an application opens only to fail on it.
    if (access(path.c_str(), R_OK) != 0)
        return {Opening::AccessDenied, AccessDeniedMessage(path)};
    if (givenUp)
        return kGivenUp;
    const DocumentResult opened = OpenDocument(path);
    switch (opened.outcome) {
    case DocumentResult::Opened:
        return kDone;
    case DocumentResult::NoApplication:
        return {Opening::NoApplication, NoApplicationMessage(path)};
    case DocumentResult::LaunchFailed:
        break;
    }
    // Without an errno CodeOf would answer NotFound, though the file was found and examined, so
    // NoApplication is given instead.
    return {opened.error ? CodeOf(opened.error) : Opening::NoApplication,
            LaunchFailedMessage(path, opened.application, opened.error, opened.reason)};
}

std::string AbsolutePath(const std::string& path)
{
    // An empty path stays empty rather than turning into the current folder.
    if (path.empty() || path[0] == '/')
        return path;
    gchar* here = g_get_current_dir();
    std::string absolute = std::string(here) + "/" + path;
    g_free(here);
    return absolute;
}

Opening Started(const std::string& path, int error)
{
    if (error == 0)
        return kDone;
    if (error == ENOEXEC)
        return {Opening::BadFormat, BadFormatMessage(path)};
    return {CodeOf(error), LaunchFailedMessage(path, {}, error, {})};
}
