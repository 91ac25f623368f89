/*
 * Builds the Russian sentences that tell the user why a file could not be opened or a program
 * started. A path enters them through Quoted, which puts DisplayedName's result in «», so that
 * line breaks or right-to-left letters in a name cannot disturb the sentence around it.
 * LaunchFailedMessage also turns an errno into words through Reason. Nothing here keeps state
 * between calls.
 */
#include "platform/shell/Messages.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Unicode's first strong isolate and pop directional isolate.
const char* const kIsolate = "\u2068";
const char* const kEndIsolate = "\u2069";

std::string Quoted(const std::string& path) { return "«" + DisplayedName(path) + "»"; }

// Why a program could not start, in words for the user.
std::string Reason(int error)
{
    switch (error) {
    case ENOENT:
        return "файл программы или нужная ей библиотека не найдены";
    case EACCES:
    case EPERM:
        return "нет прав на запуск";
    case ENOEXEC:
        return "это не программа для этого компьютера";
    case ENOMEM:
        return "недостаточно памяти";
    case ETXTBSY:
        return "файл сейчас изменяется другой программой";
    default:
        // The returned string is copied at once, so a later strerror call may reuse its buffer.
        return std::strerror(error);
    }
}

}  // namespace

std::string DisplayedName(const std::string& path)
{
    // Without the isolate, a right-to-left name could reorder the punctuation and words that
    // follow it.
    std::string shown = kIsolate;
    // Unsigned matters: as negative chars, the UTF-8 bytes of a Russian name would pass the test
    // for c < 0x20 and be escaped.
    for (unsigned char c : path) {
        switch (c) {
        case '\n':
            shown += "\\n";
            break;
        case '\t':
            shown += "\\t";
            break;
        case '\r':
            shown += "\\r";
            break;
        default:
            if (c < 0x20 || c == 0x7f) {
                char escape[8];
                // Two hex digits always suffice for one byte: 0x1b gives \x1b, four characters and
                // the NUL, within the eight.
                std::snprintf(escape, sizeof escape, "\\x%02x", c);
                shown += escape;
            } else {
                shown += static_cast<char>(c);
            }
        }
    }
    return shown + kEndIsolate;
}

std::string NotFoundMessage(const std::string& path)
{
    return "Не удаётся найти " + Quoted(path) + ". Проверьте, правильно ли указано имя, и повторите попытку.";
}

std::string FolderNotFoundMessage(const std::string& path)
{
    return "Не удаётся найти папку файла " + Quoted(path) + ". Проверьте, правильно ли указан путь.";
}

std::string AccessDeniedMessage(const std::string& path)
{
    return "Нет доступа к " + Quoted(path) + ": недостаточно прав на чтение или запуск этого файла.";
}

std::string NoApplicationMessage(const std::string& path)
{
    return "Для файла " + Quoted(path) +
           " не назначено приложение, которое его открывает. Назначьте его в настройках рабочего стола.";
}

std::string NoTerminalMessage(const std::string& path)
{
    return "Программе " + Quoted(path) +
           " нужно окно терминала, но терминал не установлен. Установите, например, пакет xterm.";
}

std::string BadFormatMessage(const std::string& path)
{
    return "Не удаётся запустить " + Quoted(path) + ": это не программа для этого компьютера.";
}

std::string LaunchFailedMessage(const std::string& path, const std::string& application, int error,
                                const std::string& detail)
{
    std::string text = "Не удаётся открыть " + Quoted(path);
    if (!application.empty())
        text += " в приложении «" + application + "»";
    text += ": ";
    // A nonzero errno wins over `detail`; with 0, `detail` is shown, and the general phrase only
    // when that is empty too.
    text += error ? Reason(error) : detail.empty() ? "приложение не запустилось" : detail;
    return text + ".";
}

std::string UnknownOperationMessage(const std::string& path, const std::string& operation)
{
    return "Действие «" + operation + "» для " + Quoted(path) + " не поддерживается.";
}
