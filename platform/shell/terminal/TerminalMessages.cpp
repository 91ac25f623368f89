/*
 * Turns a terminal's verdict into the Russian text shown to the user: a shared opening that names
 * terminal and program, then the cause, then the terminal's own words if it left some.
 */
#include "platform/shell/terminal/TerminalMessages.h"

#include "platform/shell/messages/Messages.h"

#include <sys/wait.h>

namespace {

std::string HowItEnded(int status)
{
    // The signal test comes first because WEXITSTATUS has meaning only after a normal exit: on
    // Linux a raw status of 9 reads as signal 9, 256 as code 1.
    if (WIFSIGNALED(status))
        return "он был прерван сигналом " + std::to_string(WTERMSIG(status));
    return "он завершился с кодом " + std::to_string(WEXITSTATUS(status));
}

std::string Said(const TerminalVerdict& verdict)
{
    // An empty `said` adds nothing, not even the leading blank.
    return verdict.said[0] ? " Терминал сообщил: " + Quoted(verdict.said) + "." : "";
}

}  // namespace

std::string TerminalMessage(const std::string& path, const std::string& terminal, const TerminalVerdict& verdict)
{
    const std::string start = "Терминал " + Quoted(terminal) + " не запустил " + Quoted(path) + ": ";
    switch (verdict.kind) {
    case TerminalVerdict::Started:
        return {};
    case TerminalVerdict::TerminalFailed:
        return start + HowItEnded(verdict.status) + ", не открыв окна с программой." + Said(verdict);
    case TerminalVerdict::NeverStarted:
        return start + "программа так и не начала работу в его окне." + Said(verdict);
    case TerminalVerdict::ProgramFailed:
        // The terminal did its part here, so the opening that blames it is left out and the errno
        // in `verdict.error` explains the failure.
        return LaunchFailedMessage(path, DisplayedName(terminal), verdict.error, {});
    }
    return {};
}

std::string UnreadableTerminalMessage(const std::string& path, const std::string& terminal, const std::string& package)
{
    return "Программе " + Quoted(path) +
           " нужно окно терминала, которое может читать программа экранного доступа, но установлен только терминал " +
           Quoted(terminal) + ", в котором она ничего не скажет. Установите пакет " + package +
           " (от имени администратора: apt-get install " + package + ") и откройте файл снова.";
}
