// clipsdocs-clips FILE: opens a CLIPS knowledge base the way the desktop
// opens a document. The desktop entry of the knowledge bases' MIME type
// names this launcher: CLIPS starts in a terminal window, in the file's
// folder with the file loaded, so that (reset) and (run) come next, as the
// help says, and the help's own (load doc.CLP) works there too.
//
// Inside the terminal the launcher runs again (--in-terminal), and there
// starts CLIPS itself: the knowledge base reaches CLIPS in UTF-8 whatever
// the office wrote it in (CLIPS misreads Windows-1251's «ш» to «я»), and
// the user is told, in Russian, what was loaded and what to type next.
//
// What keeps CLIPS from starting (no CLIPS, no terminal, a file that cannot
// be read, a terminal that refuses) is told in our message box, shown by a
// program of its own (app/clipsdocs-message) this launcher becomes only
// then: on its way to CLIPS it loads no toolkit, inside the terminal or out.
#include "ClipsInTerminal.h"
#include "platform/shell/clips/ClipsRoad.h"
#include "platform/shell/desktop/ScreenReader.h"
#include "platform/shell/messages/Messages.h"
#include "platform/shell/process/ProgramOnPath.h"
#include "platform/shell/terminal/BitmapFonts.h"
#include "platform/shell/terminal/Terminal.h"
#include "platform/shell/terminal/TerminalMessages.h"
#include "platform/shell/terminal/TerminalSpawn.h"

#include <algorithm>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <unistd.h>

namespace {

// The terminal's command: this launcher again, to start CLIPS in there.
std::vector<std::string> ClipsCommand(const std::string& clips, const std::string& file)
{
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    return {std::string(self, size_t(std::max<ssize_t>(n, 0))), kInTerminal, clips, file};
}

// Becomes our message box, in this process (the desktop, and a test, see the
// box as the launcher's); returns only when the box's program cannot run.
void ShowMessage(const std::string& caption, const std::string& text)
{
    const std::string box = HelperPath("clipsdocs-message");
    char* const argv[] = {const_cast<char*>(box.c_str()), const_cast<char*>(caption.c_str()),
                          const_cast<char*>(text.c_str()), nullptr};
    execv(box.c_str(), argv);
    std::perror(box.c_str());
}

// A terminal whose characters are UTF-8, which CLIPS is handed: under a
// locale of another encoding only the characters' category changes.
void Utf8Characters()
{
    std::setlocale(LC_ALL, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0)
        return;
    if (const char* all = std::getenv("LC_ALL"); all && *all) {
        setenv("LANG", all, 1);
        unsetenv("LC_ALL");
    }
    setenv("LC_CTYPE", "C.UTF-8", 1);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && argc <= 4 && std::strcmp(argv[1], kInTerminal) == 0)
        return RunClipsHere(argv[2], argc == 4 ? argv[3] : nullptr);
    if (argc != 2) {
        std::fprintf(stderr,
                     "usage: clipsdocs-clips KNOWLEDGE-BASE\n       clipsdocs-clips %s CLIPS [KNOWLEDGE-BASE]\n",
                     kInTerminal);
        return 2;
    }
    // The desktop starts us apart from any window, and what we write goes
    // where nobody reads it: a failure is shown in our message box too,
    // captioned with the knowledge base's name.
    const std::string given = argv[1];
    const auto fail = [&](const std::string& message) {
        std::fprintf(stderr, "clipsdocs-clips: %s\n", message.c_str());
        ShowMessage(DisplayedName(FileNameIn(given)), message);
        return 1;
    };
    char resolved[PATH_MAX];
    if (!realpath(argv[1], resolved))
        return fail(NotFoundMessage(given));
    const std::string file = resolved, folder = file.substr(0, file.rfind('/'));
    if (access(file.c_str(), R_OK) != 0)
        return fail(AccessDeniedMessage(file));
    // Whether xterm needs a scalable font, asked of the X server while the
    // bus is asked of a screen reader.
    LearnUnicodeBitmapFont();
    const auto clips = ProgramOnPath("clips");
    if (!clips)
        return fail(NoClipsMessage(file));
    Utf8Characters();
    std::string report;
    const int listener = ListenForRunner(report);
    // Titled after the knowledge base, whichever program runs it; a
    // terminal that speaks while a screen reader runs, as for any program.
    const auto terminal =
        TerminalCommand(ClipsCommand(*clips, file), folder, report, FileNameIn(file), ScreenReaderRunning());
    if (!terminal || !terminal->refused.empty())
        return fail(terminal ? terminal->refused : NoTerminalMessage(*clips, TerminalNames()));
    const TerminalStart started = SpawnTerminal(terminal->argv, folder, listener);
    close(listener);
    // The terminal's own errno, not an exit status it never had.
    if (started.error)
        return fail(LaunchFailedMessage(*clips, DisplayedName(terminal->terminal), started.error, {}));
    TerminalVerdict verdict;
    if (started.lost || !ReadVerdict(started.verdict, verdict))
        return fail(WatcherLostMessage(*clips, terminal->terminal));
    const std::string message = TerminalMessage(*clips, terminal->terminal, verdict);
    return message.empty() ? 0 : fail(message);
}
