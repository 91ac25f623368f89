#include "platform/classic/ShellApi.h"

#include "platform/classic/ConsoleLaunch.h"
#include "platform/qt/messages/ShellMessageBox.h"
#include "platform/qt/waiting/ShellWait.h"
#include "platform/shell/desktop/ScreenReader.h"
#include "platform/shell/messages/Messages.h"
#include "platform/shell/open/OpenFile.h"
#include "platform/shell/terminal/Terminal.h"

#include <atomic>
#include <memory>
#include <optional>
#include <strings.h>

namespace {

// The classic return value for each way opening can end.
HINSTANCE CodeOf(Opening::Code code)
{
    switch (code) {
    case Opening::Done:
        return SHELL_EXECUTE_OK;
    case Opening::NotFound:
        return SE_ERR_FNF;
    case Opening::FolderNotFound:
        return SE_ERR_PNF;
    case Opening::AccessDenied:
        return SE_ERR_ACCESSDENIED;
    case Opening::OutOfMemory:
        return SE_ERR_OOM;
    case Opening::BadFormat:
        return ERROR_BAD_FORMAT;
    case Opening::GivenUp:
        return SE_ERR_DDETIMEOUT;
    case Opening::NoApplication:
        return SE_ERR_NOASSOC;
    }
    return SE_ERR_NOASSOC;
}

std::string NameOf(const std::string& path) { return DisplayedName(FileNameIn(path)); }

void Tell(HWND owner, const std::string& path, const std::string& message)
{
    ShowShellMessage(owner, NameOf(path), message);
}

// A console program, checked already, in a terminal whose word the window's
// thread waits for.
Opening StartConsoleProgram(HWND owner, const std::string& path, const Opening& checked, bool screenReader)
{
    std::string refused;
    const int error = StartInTerminal(owner, *checked.inTerminal, checked.folder, screenReader, refused);
    if (error == kWatcherLost)
        return {Opening::NoApplication, WatcherLostMessage(path, {})};
    if (error < 0)
        return {Opening::NoApplication, refused.empty() ? NoTerminalMessage(path, TerminalNames()) : refused};
    return Started(path, error);
}

// Everything that asks the file's file system is done on a thread of its own
// (ShellWait.h), so that the windows keep answering when it hangs. The
// arguments are copied: the caller's may be gone before that thread is.
Opening OpenAway(HWND owner, const std::string& path, const char* parameters, const char* directory)
{
    struct Work {
        std::string path;
        std::optional<std::string> parameters, directory;
        std::atomic<bool> givenUp = false;
        Opening outcome{Opening::GivenUp};
        bool screenReader = false;  // asked for a console program only
    };
    auto work = std::make_shared<Work>();
    work->path = path;
    if (parameters)
        work->parameters = parameters;
    if (directory)
        work->directory = directory;
    const bool done = WaitForShell(owner, NameOf(path), [work] {
        const auto text = [](const std::optional<std::string>& s) { return s ? s->c_str() : nullptr; };
        Opening outcome = OpenFile(work->path, text(work->parameters), text(work->directory), work->givenUp);
        // Which terminal depends on it; the bus may be slow to say.
        if (outcome.inTerminal && !work->givenUp)
            work->screenReader = ScreenReaderRunning();
        work->outcome = std::move(outcome);
    });
    if (!done) {
        work->givenUp = true;
        return {Opening::GivenUp};
    }
    return work->outcome.inTerminal ? StartConsoleProgram(owner, path, work->outcome, work->screenReader)
                                    : work->outcome;
}

}  // namespace

HINSTANCE ShellExecuteA(HWND owner, const char* operation, const char* file, const char* parameters,
                        const char* directory, int /*showCommand*/)
{
    const std::string path = AbsolutePath(file ? file : "");
    Opening outcome;
    if (operation && *operation && strcasecmp(operation, "open") != 0)
        outcome = {Opening::NoApplication, UnknownOperationMessage(path, operation)};
    else if (path.empty())
        outcome = {Opening::NotFound, NotFoundMessage(path)};
    else
        outcome = OpenAway(owner, path, parameters, directory);
    const HINSTANCE code = CodeOf(outcome.code);
    if (code <= 32 && !outcome.message.empty())
        Tell(owner, path, outcome.message);
    return code;
}
