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
#include "platform/shell/ScreenReader.h"
#include "platform/shell/Terminal.h"
#include "platform/shell/TerminalMessages.h"
#include "platform/shell/TerminalSpawn.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <glib.h>
#include <iterator>
#include <unistd.h>

namespace {

// Whether the file reads as UTF-8 (or cannot be read, when CLIPS will say so).
bool Utf8(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return g_utf8_validate(text.data(), gssize(text.size()), nullptr);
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
    char resolved[PATH_MAX];
    if (argc != 2 || !realpath(argv[1], resolved)) {
        std::fprintf(stderr, "usage: clipsdocs-clips KNOWLEDGE-BASE\n");
        return 2;
    }
    const std::string file = resolved, folder = file.substr(0, file.rfind('/'));
    const auto clips = ProgramOnPath("clips");
    if (!clips) {
        std::fprintf(stderr, "clipsdocs-clips: the CLIPS interpreter (clips) is not installed\n");
        return 1;
    }
    std::string report;
    const int listener = ListenForRunner(report);
    // Titled after the knowledge base, whichever program runs it; a
    // terminal that speaks while a screen reader runs, as for any program.
    const auto terminal = TerminalCommand(ClipsCommand(*clips, file), folder, report, file.substr(file.rfind('/') + 1),
                                          ScreenReaderRunning());
    if (!terminal) {
        std::fprintf(stderr, "clipsdocs-clips: no terminal found on PATH\n");
        return 1;
    }
    const TerminalStart started = SpawnTerminal(terminal->argv, folder, listener);
    close(listener);
    TerminalVerdict verdict;
    if (started.error)
        verdict.kind = TerminalVerdict::TerminalFailed, verdict.status = 127 << 8;
    else if (!ReadVerdict(started.verdict, verdict))
        return 0;
    const std::string message = TerminalMessage(*clips, terminal->terminal, verdict);
    if (message.empty())
        return 0;
    std::fprintf(stderr, "clipsdocs-clips: %s\n", message.c_str());
    return 1;
}
