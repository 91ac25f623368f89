#include "platform/qt/clipswindow/KnowledgeBaseProgram.h"

#include "platform/clips/ClipsLibrary.h"
#include "platform/qt/clipswindow/ClipsWindow.h"
#include "platform/qt/clipswindow/TerminalAccessible.h"
#include "platform/qt/look/Accessibility.h"
#include "platform/qt/look/ClassicStyle.h"
#include "platform/qt/look/Resources.h"
#include "platform/qt/look/StartupNotice.h"
#include "platform/qt/startup/DisplayCheck.h"
#include "platform/qt/startup/FontWarmUp.h"
#include "platform/qt/startup/NoRuntimeFolder.h"
#include "platform/qt/startup/PlatformChoice.h"
#include "platform/qt/startup/SessionBusCheck.h"
#include "platform/shell/process/Environment.h"
#include "platform/shell/terminal/Terminal.h"

#include <QApplication>

#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// A CLIPS that ignores its halt flag (one long call of its own) is waited
// for this long once its window has closed; then the program ends all the
// same, as nothing of the window is left.
constexpr std::chrono::seconds kEndPatience(5);

// How long the window waits for CLIPS to load the knowledge base before it
// shows without the load's end: a knowledge base of the office's kind loads
// well before the window is built; a large one is then told as it goes.
constexpr std::chrono::milliseconds kLoadPatience(200);

// CLIPS in a terminal, through the launcher installed beside this program
// (in the build tree, built beside it).
int HandOverToTerminal(char** argv, const std::string& why)
{
    std::fprintf(stderr, "clipsdocs-kb: CLIPS's library is not here (%s); opening CLIPS in a terminal\n", why.c_str());
    const std::string launcher = HelperPath("clipsdocs-clips");
    char* const arguments[] = {const_cast<char*>(launcher.c_str()), argv[1], nullptr};
    execv(launcher.c_str(), arguments);
    std::perror(launcher.c_str());
    return 1;
}

// CLIPS works in the knowledge base's folder, as it does in the terminal:
// the files its rules open, batch or dribble to are found and made there.
// The window is this process's alone, so its folder is too.
std::string EnterFolderOf(const std::string& file)
{
    std::string path = file;
    if (path.empty() || path[0] != '/') {
        char here[4096];
        if (getcwd(here, sizeof here))
            path = std::string(here) + "/" + path;
    }
    const std::string folder = path.substr(0, path.rfind('/'));
    if (chdir(folder.empty() ? "/" : folder.c_str()) != 0)
        std::perror(folder.c_str());
    return path;
}

void SetUpBeforeConnecting()
{
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
    ChooseTheme();
}

}  // namespace

int RunKnowledgeBaseWindow(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: clipsdocs-kb KNOWLEDGE-BASE.clp\n");
        return 2;
    }
    std::string why;
    const ClipsLibrary* clips = LoadClipsLibrary(&why);
    if (!clips)
        return HandOverToTerminal(argv, why);

    SetUpBeforeConnecting();
    // Decided once, before any thread (Environment.h): without a session bus,
    // or with one silent for seconds, none is started or waited for.
    PrepareEnvironment(SessionBusSilent(std::chrono::seconds(5)));
    // CLIPS starts first, on its thread, and loads the knowledge base while
    // Qt connects to the display and the window is built. The user's locale,
    // which Qt would set as it starts, is set before CLIPS's thread exists;
    // that thread itself works in the C locale (ClipsEngine.cpp).
    std::setlocale(LC_ALL, "");
    const std::string path = EnterFolderOf(argv[1]);
    std::unique_ptr<ClipsEngine> engine = ClipsWindow::StartEngine(*clips, path);

    PlatformArguments arguments(argc, argv);
    std::unique_ptr<QApplication> application;
    {
        const NoRuntimeFolder runtime;
        // Fonts are readied beside Qt's own start, as for the main window.
        const FontWarmUp configuration(FontWarmUp::ReadConfiguration);
        const DisplayCheck check(argv[0]);
        application = std::make_unique<QApplication>(arguments.Count(), arguments.Values());
    }
    // Done by the time the window is: its thread joins before Qt ends.
    const FontWarmUp fontDatabase(FontWarmUp::FillDatabase);
    if (!SessionBusKeptOff())
        ConnectToSessionBusAway();
    UseClassicLook();
    QApplication::setWindowIcon(LoadIconResource("MAINICON"));
    QGuiApplication::setDesktopFileName(QStringLiteral(CLIPSDOCS_APP_ID ".Clips"));
    InstallAccessibility();
    InstallTranscriptAccessible();
    // A window of ours, as readers know a program's main window.
    RegisterWindowAccessible<ClipsWindow, QAccessible::Window>();

    auto window = std::make_unique<ClipsWindow>(std::move(engine), path);
    window->ShowWhenSettled(kLoadPatience);
    EndStartupNotice(StartupId());
    QApplication::exec();
    if (!window->Engine().WaitEnded(kEndPatience)) {
        std::fflush(nullptr);
        std::_Exit(0);
    }
    window.reset();
    return 0;
}
