/*
 * Wraps a console program in a terminal command, spawns it and returns while the outcome is still
 * open; the verdict descriptor goes to a callback that shows a message unless it reads that the
 * program started.
 */
#include "platform/classic/ConsoleLaunch.h"

#include "platform/qt/messages/ShellMessageBox.h"
#include "platform/qt/waiting/VerdictWatch.h"
#include "platform/shell/clips/ClipsRoad.h"
#include "platform/shell/messages/Messages.h"
#include "platform/shell/terminal/Terminal.h"
#include "platform/shell/terminal/TerminalMessages.h"
#include "platform/shell/terminal/TerminalSpawn.h"

#include <unistd.h>

int StartInTerminal(HWND owner, const std::vector<std::string>& argv, const std::string& folder, bool screenReader,
                    std::string& refused)
{
    std::string report;
    const int listener = ListenForRunner(report);
    // The CLIPS interpreter starts through the knowledge-base launcher, which
    // says before its banner how a Windows-1251 knowledge base loads right.
    std::vector<std::string> command = argv;
    // Needs a non-empty `argv`. With the launcher in front, {clips, a.clp} becomes {launcher,
    // kInTerminal, clips, a.clp}; if it can't be executed, the command stays as given.
    if (const std::string launcher = HelperPath("clipsdocs-clips");
        IsClipsInterpreter(argv[0]) && access(launcher.c_str(), X_OK) == 0)
        command.insert(command.begin(), {launcher, kInTerminal});
    // Taken from `argv`, not `command`, so the title names the program even behind the launcher.
    const std::string title = FileNameIn(argv[0]);
    const auto terminal = TerminalCommand(command, folder, report, title, screenReader);
    if (!terminal || !terminal->refused.empty()) {
        if (listener >= 0)
            close(listener);
        // Empty when no terminal was found; the caller then words the message itself.
        refused = terminal ? terminal->refused : std::string();
        return -1;
    }
    const TerminalStart started = SpawnTerminal(terminal->argv, folder, listener);
    // Closed before the error returns below, so no path keeps our descriptor open.
    if (listener >= 0)
        close(listener);
    if (started.error)
        return started.error;
    if (started.lost)
        return kWatcherLost;
    const std::string path = argv[0], file = terminal->terminal;
    // Captures copies, as `owner`'s call may have returned by then; the callback closes the
    // descriptor.
    AwaitVerdict(started.verdict, [owner, path, file, fd = started.verdict] {
        TerminalVerdict verdict;
        const bool told = ReadVerdict(fd, verdict);
        close(fd);
        if (!told || verdict.kind != TerminalVerdict::Started)
            ShowShellMessage(owner, DisplayedName(FileNameIn(path)),
                             told ? TerminalMessage(path, file, verdict) : WatcherLostMessage(path, file));
    });
    return 0;
}
