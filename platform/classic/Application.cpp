#include "platform/classic/Application.h"

#include "platform/classic/ApplicationTitle.h"
#include "platform/classic/FormImpl.h"
#include "platform/classic/Forms.h"
#include "platform/qt/look/Accessibility.h"
#include "platform/qt/look/ClassicStyle.h"
#include "platform/qt/look/HighContrast.h"
#include "platform/qt/look/LegacyWindowName.h"
#include "platform/qt/look/Resources.h"
#include "platform/qt/look/StartupNotice.h"
#include "platform/qt/menubar/MenuBarAccessible.h"
#include "platform/qt/messages/MessageDialog.h"
#include "platform/qt/opendialog/OpenFileDialog.h"
#include "platform/qt/startup/DisplayCheck.h"
#include "platform/qt/startup/FontWarmUp.h"
#include "platform/qt/startup/NoRuntimeFolder.h"
#include "platform/qt/startup/PlatformChoice.h"
#include "platform/qt/startup/SessionBusCheck.h"
#include "platform/shell/desktop/DesktopWatch.h"
#include "platform/shell/process/Environment.h"
#include "platform/workers/Workers.h"

#include <QApplication>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>

TApplication* Application = nullptr;

struct TApplication::Impl {
    explicit Impl(int argc, char** argv) : arguments(argc, argv), qt(arguments.Count(), arguments.Values()) {}
    PlatformArguments arguments;  // before `qt`, which keeps them
    QApplication qt;
    std::optional<FontWarmUp> fontDatabase;  // after `qt`, and gone before it
};

namespace {

void SetUpBeforeConnecting()
{
    // Should the display go away, a write to its connection would end the
    // program by SIGPIPE before Qt sees the connection lost and ends it in
    // order. Programs we start get every signal back at its default.
    std::signal(SIGPIPE, SIG_IGN);
    // Our menu bar always stays inside the window: asking the session bus for
    // a global menu service would only cost start-up time.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    // A screen a little denser than 96 dpi reaches our forms as its real
    // resolution, which their scaling rule adapts to; only at twice the
    // density and more does Qt magnify the whole window, by whole factors.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
    ChooseTheme();
}

}  // namespace

TApplication::TApplication(int& argc, char** argv) : TComponent(nullptr, "Application")
{
    SetUpBeforeConnecting();
    // The environment is decided once, before any thread starts: a bus
    // silent for seconds is kept off, and that run has no screen reader.
    PrepareEnvironment(SessionBusSilent(std::chrono::seconds(5)));
    {
        const NoRuntimeFolder runtime;
        const FontWarmUp configuration(FontWarmUp::ReadConfiguration);
        const DisplayCheck check(argc > 0 ? argv[0] : "");
        impl_ = std::make_unique<Impl>(argc, argv);
    }
    if (!SessionBusKeptOff())
        ConnectToSessionBusAway();
    impl_->fontDatabase.emplace(FontWarmUp::FillDatabase);
    Application = this;
    title_ = FormApplicationTitle(QCoreApplication::applicationFilePath().toStdString());
    UseClassicLook();
    QApplication::setWindowIcon(LoadIconResource("MAINICON"));
    QGuiApplication::setDesktopFileName(QStringLiteral(CLIPSDOCS_APP_ID));
    KeepLegacyWindowNamesRight();
    InstallAccessibility();
    InstallMessageDialogAccessible();
    InstallOpenDialogAccessible();
    InstallMenuBarAccessible();
    InstallFormWindowAccessible();
    QApplication::setQuitOnLastWindowClosed(false);
}

TApplication::~TApplication()
{
    // Forms go while the Qt application still exists.
    DestroyOwned();
    Application = nullptr;
}

// The desktop shell (GIO) needs nothing prepared before the first form.
void TApplication::Initialize() {}

void TApplication::SetMainForm(TForm* form)
{
    mainForm_ = form;
    form->impl().window->onClosed = [] { QCoreApplication::quit(); };
    // What a file chosen will be opened by is learnt once the window is up.
    form->impl().window->onFirstFrame = LearnTheDesktop;
}

void TApplication::FormDestroyed(TForm* form)
{
    if (mainForm_ == form)
        mainForm_ = nullptr;
}

void TApplication::Run()
{
    if (!mainForm_)
        return;
    mainForm_->Show();
    EndStartupNotice(StartupId());
    QApplication::exec();
    // A thread still stuck in a file system that hangs (Workers.h) may be
    // let go at any moment: the program ends here, its windows gone, before
    // anything such a thread could touch is taken down.
    if (DetachedAtWork() > 0) {
        std::fflush(nullptr);
        std::_Exit(0);
    }
}
