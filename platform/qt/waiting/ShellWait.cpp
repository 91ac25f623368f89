#include "platform/qt/waiting/ShellWait.h"

#include "platform/qt/look/WaitingText.h"
#include "platform/qt/threads/Detached.h"
#include "platform/qt/window/FormWindow.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

namespace {

// What answers at once is done before this returns, with no event handled
// meanwhile.
constexpr std::chrono::milliseconds kPatience{150};
// After that, until the note shows, the windows answer the window manager
// and redraw, but take no input: a second command cannot start meanwhile.
constexpr int kNoteAfterMs = 250;

}  // namespace

bool WaitForShell(HWND owner, const std::string& name, std::function<void()> work)
{
    QObject context;
    const auto mailbox = std::make_shared<Mailbox>(&context);
    QEventLoop loop;
    bool done = false;
    const auto finished = [&](bool) {
        done = true;
        loop.quit();
    };
    const auto job = [work = std::move(work)] {
        work();
        return true;
    };
    if (RunAwayWaiting<bool>(mailbox, kPatience, job, finished))
        return true;
    QTimer::singleShot(kNoteAfterMs, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!done) {
        // Captioned with the file's name, as the shell's messages are.
        const QString shown = QString::fromStdString(name);
        QProgressDialog note(WaitingText(shown), StopWaitingText(), 0, 0, WindowFromHandle(owner));
        note.setWindowTitle(shown);
        note.setWindowModality(Qt::ApplicationModal);
        note.setMinimumDuration(0);
        QObject::connect(&note, &QProgressDialog::canceled, &loop, &QEventLoop::quit);
        note.show();
        // Ends when the work is done, when the user stops waiting, and when
        // the program ends (quitting ends every event loop).
        loop.exec();
    }
    mailbox->Close();
    return done;
}
