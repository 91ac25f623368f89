#include "platform/classic/ConsoleLaunch.h"

#include "platform/qt/messages/ShellMessageBox.h"
#include "platform/qt/waiting/VerdictWatch.h"
#include "platform/shell/desktop/ScreenReader.h"
#include "platform/shell/messages/Messages.h"
#include "platform/shell/terminal/Terminal.h"
#include "platform/shell/terminal/TerminalMessages.h"
#include "platform/shell/terminal/TerminalSpawn.h"

#include <unistd.h>

int StartInTerminal(HWND owner, const std::vector<std::string>& argv, const std::string& folder)
{
    std::string report;
    const int listener = ListenForRunner(report);
    const auto terminal = TerminalCommand(argv, folder, report, {}, ScreenReaderRunning());
    if (!terminal) {
        if (listener >= 0)
            close(listener);
        return -1;
    }
    const TerminalStart started = SpawnTerminal(terminal->argv, folder, listener);
    if (listener >= 0)
        close(listener);
    if (started.error)
        return started.error;
    if (started.lost)
        return kWatcherLost;
    const std::string path = argv[0], file = terminal->terminal;
    AwaitVerdict(started.verdict, [owner, path, file, fd = started.verdict] {
        TerminalVerdict verdict;
        const bool told = ReadVerdict(fd, verdict);
        close(fd);
        if (!told || verdict.kind != TerminalVerdict::Started)
            ShowShellMessage(owner, DisplayedName(path.substr(path.rfind('/') + 1)),
                             told ? TerminalMessage(path, file, verdict) : WatcherLostMessage(path, file));
    });
    return 0;
}
