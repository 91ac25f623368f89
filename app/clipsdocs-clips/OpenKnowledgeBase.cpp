// clipsdocs-clips FILE: opens a CLIPS knowledge base the way the desktop
// opens a document. The desktop entry of the knowledge bases' MIME type
// names this launcher: CLIPS starts in a terminal window, in the file's
// folder with the file loaded, so that (reset) and (run) come next, as the
// help says, and the help's own (load doc.CLP) works there too.
//
// A knowledge base that is not UTF-8 is taken to be Windows-1251, as the
// office's came from Windows: CLIPS then runs under luit, which shows its
// Russian right in the terminal and hands it what is typed in CP1251, so
// that answers match the rules.
//
// What keeps CLIPS from starting (no CLIPS, no terminal, a file that cannot
// be read, a terminal that refuses) is told in our message box.
#include "platform/classic/StandaloneMessage.h"
#include "platform/shell/clips/KnowledgeBaseText.h"
#include "platform/shell/desktop/ScreenReader.h"
#include "platform/shell/messages/Messages.h"
#include "platform/shell/terminal/Terminal.h"
#include "platform/shell/terminal/TerminalMessages.h"
#include "platform/shell/terminal/TerminalSpawn.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How much of the knowledge base is read to tell its encoding: far more
// than any knowledge base holds, and a Windows-1251 one gives itself away
// in its first Russian word.
constexpr size_t kHead = 1 << 20;

// Whether the file's head reads as UTF-8 (or cannot be read, when CLIPS will
// say so). Only a regular file is read, and only its head: a FIFO would wait
// for a writer, and a huge or endless file would take its whole size.
bool Utf8(const std::string& file)
{
    const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0)
            close(fd);
        return true;
    }
    std::string head(kHead, '\0');
    size_t size = 0;
    for (ssize_t got; size < head.size() && (got = read(fd, head.data() + size, head.size() - size)) != 0;)
        if (got > 0)
            size += size_t(got);
        else if (errno != EINTR)
            break;
    close(fd);
    return EncodingOf(std::string_view(head.data(), size), size == head.size()) == KnowledgeBaseEncoding::Utf8;
}

std::vector<std::string> ClipsCommand(const std::string& clips, const std::string& file)
{
    const std::vector<std::string> direct{clips, "-l", file};
    if (Utf8(file))
        return direct;
    const auto luit = ProgramOnPath("luit");
    if (!luit) {
        std::fprintf(stderr, "clipsdocs-clips: luit is not installed; Russian in %s may show wrong\n", file.c_str());
        return direct;
    }
    return {*luit, "-encoding", "CP1251", "--", clips, "-l", file};
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: clipsdocs-clips KNOWLEDGE-BASE\n");
        return 2;
    }
    // The desktop starts us apart from any window, and what we write goes
    // where nobody reads it: a failure is shown in our message box too,
    // captioned with the knowledge base's name.
    const std::string given = argv[1];
    const auto fail = [&](const std::string& message) {
        std::fprintf(stderr, "clipsdocs-clips: %s\n", message.c_str());
        ShowStandaloneMessage(argc, argv, DisplayedName(given.substr(given.rfind('/') + 1)), message);
        return 1;
    };
    char resolved[PATH_MAX];
    if (!realpath(argv[1], resolved))
        return fail(NotFoundMessage(given));
    const std::string file = resolved, folder = file.substr(0, file.rfind('/'));
    if (access(file.c_str(), R_OK) != 0)
        return fail(AccessDeniedMessage(file));
    const auto clips = ProgramOnPath("clips");
    if (!clips)
        return fail(NoClipsMessage(file));
    std::string report;
    const int listener = ListenForRunner(report);
    // Titled after the knowledge base, whichever program runs it; a
    // terminal that speaks while a screen reader runs, as for any program.
    const auto terminal = TerminalCommand(ClipsCommand(*clips, file), folder, report, file.substr(file.rfind('/') + 1),
                                          ScreenReaderRunning());
    if (!terminal)
        return fail(NoTerminalMessage(*clips, TerminalNames()));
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
