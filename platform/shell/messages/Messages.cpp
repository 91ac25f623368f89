/*
 * Builds the Russian sentences that tell the user why a file could not be looked at, opened, read,
 * listed or started. FailureMessage turns a stage and an errno into one of the specific messages
 * or a general sentence; CannotStartMessage does the same for a StartProblem, and
 * LaunchFailedMessage for a launch. Each message puts its path through Quoted and so through
 * DisplayedName, which isolates it from the surrounding text and marks where it may wrap. The
 * functions share no changing state and only return text.
 */
#include "platform/shell/messages/Messages.h"

#include "platform/names/NameText.h"

#include <cerrno>
#include <glib.h>
#include <sys/stat.h>

namespace {

// Unicode's first strong isolate and pop directional isolate.
const char* const kIsolate = "\u2068";
const char* const kEndIsolate = "\u2069";

// Why a program could not start, in words for the user.
std::string Reason(int error)
{
    // These phrases follow a colon and the caller adds the full stop, so they start in lower case
    // and carry no closing punctuation. ENOENT names a library as well, because exec also reports
    // it when the file is there but its loader or interpreter is not.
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
    case ENAMETOOLONG:
        return "имя файла слишком длинное";
    case ELOOP:
        return "в пути слишком много уровней символических ссылок";
    default:
        return SystemReason(error);
    }
}

// What each stage failed to do, in front of the name.
const char* Verb(Stage stage)
{
    switch (stage) {
    case Stage::Look:
        return "Не удаётся получить сведения о файле ";
    case Stage::Open:
        return "Не удаётся открыть ";
    case Stage::Read:
        return "Не удаётся прочитать ";
    case Stage::List:
        return "Не удаётся прочитать содержимое папки ";
    case Stage::Start:
        return "Не удаётся запустить ";
    }
    // Every enumerator returns above; this line keeps the function from ending without a value for
    // a Stage cast from some other number.
    return "Не удаётся открыть ";
}

}  // namespace

std::string Quoted(const std::string& path) { return "«" + DisplayedName(path) + "»"; }

// Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole string comes back;
// "a/b.clp" gives "b.clp" and "a/" gives an empty string.
std::string FileNameIn(const std::string& path) { return path.substr(path.rfind('/') + 1); }

std::string DisplayedName(const std::string& path)
{
    // A zero-width space lets a line break after each "/" and inside a name
    // of more than kRun characters, so that a long path wraps in the box.
    // (A zero-width space of the name's own is written out by ShownName.)
    constexpr int kRun = 40;
    const char* const kBreak = "\u200B";
    std::string shown = kIsolate;
    int run = 0;
    for (const unsigned char c : ShownName(path)) {
        // UTF-8 continuation bytes lie between 0x80 and 0xBF, so only a first byte passes: "я" is
        // D1 8F, and D1 counts while 8F does not. A break can therefore never fall inside a
        // character, and `run` counts characters, not bytes.
        const bool startsCharacter = c < 0x80 || c >= 0xC0;
        // The break goes in front of the 41st character, once that is known to exist, so a run of
        // exactly 40 ends without one.
        if (startsCharacter && run >= kRun) {
            shown += kBreak;
            run = 0;
        }
        run += startsCharacter;
        shown += char(c);
        // Starting the count anew here means that a slash in the 40th place is followed by one
        // break and not two.
        if (c == '/') {
            shown += kBreak;
            run = 0;
        }
    }
    return shown + kEndIsolate;
}

std::string SystemReason(int error) { return g_strerror(error); }

std::string FailureMessage(Stage stage, const std::string& path, int error)
{
    // Start comes first and takes its words from Reason, since ENOENT from starting a program need
    // not mean that `path` is missing, which is what NotFoundMessage would say.
    if (stage == Stage::Start)
        return Verb(stage) + Quoted(path) + ": " + Reason(error) + ".";
    // A folder's listing skips this table, whose messages are worded for opening a file; it gets
    // the folder verb and the system's words.
    if (stage != Stage::List) {
        switch (error) {
        case ENOENT:
            return NotFoundMessage(path);
        case ENOTDIR:
            return FolderNotFoundMessage(path);
        case EACCES:
        case EPERM:
            return AccessDeniedMessage(path);
        case ENAMETOOLONG:
            return NameTooLongMessage(path);
        case ELOOP:
            return LinkLoopMessage(path);
        default:
            break;
        }
    }
    return Verb(stage) + Quoted(path) + ": " + SystemReason(error) + ".";
}

std::string NotAFileMessage(const std::string& path, unsigned mode)
{
    // The macros look only at the file type bits, so `mode` may still carry its permissions.
    const char* what = S_ISFIFO(mode)   ? "именованный канал (FIFO)"
                       : S_ISSOCK(mode) ? "сокет"
                       : S_ISCHR(mode)  ? "символьное устройство"
                       : S_ISBLK(mode)  ? "блочное устройство"
                       : S_ISDIR(mode)  ? "папка"
                                        : "особый файл";
    return Quoted(path) + " — не обычный файл, а " + what + ": его нельзя открыть как документ или запустить.";
}

std::string WatcherLostMessage(const std::string& path, const std::string& terminal)
{
    return "Не удаётся узнать, запустилась ли " + Quoted(path) + " в окне терминала" +
           (terminal.empty() ? "" : " " + Quoted(terminal)) +
           ": процесс, следивший за ним, завершился, ничего не сообщив.";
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

std::string NoClipsMessage(const std::string& path)
{
    return "Базу знаний " + Quoted(path) +
           " нечем открыть: интерпретатор CLIPS (программа clips) не найден в каталогах PATH. Установите пакет clips.";
}

std::string NoTerminalMessage(const std::string& path, const std::vector<std::string>& terminals)
{
    std::string names;
    // {"xterm", "konsole"} becomes "xterm, konsole": the separator is added only once something
    // stands before it.
    for (const std::string& t : terminals)
        names += (names.empty() ? "" : ", ") + t;
    return "Программе " + Quoted(path) + " нужно окно терминала, но ни один терминал (" + names +
           ") не найден в каталогах PATH. Установите, например, пакет xterm или проверьте PATH.";
}

std::string NameTooLongMessage(const std::string& path)
{
    return "Не удаётся открыть " + Quoted(path) + ": имя файла или пути слишком длинное.";
}

std::string LinkLoopMessage(const std::string& path)
{
    return "Не удаётся открыть " + Quoted(path) +
           ": в пути слишком много уровней символических ссылок (возможно, ссылка указывает сама на себя).";
}

std::string CannotStartMessage(const std::string& path, const StartProblem& problem)
{
    const std::string start = "Не удаётся запустить " + Quoted(path) + ": ";
    switch (problem.kind) {
    // None has no reason to give and falls to the last line; StartProgram calls this only for
    // other kinds.
    case StartProblem::None:
        break;
    case StartProblem::NotThisMachine:
        return start + "это программа для другого типа компьютера.";
    case StartProblem::CutShort:
        return start + "файл программы повреждён или обрезан.";
    case StartProblem::NotAProgram:
        return start + "это не готовая программа, а файл другого рода (объектный файл или снимок памяти).";
    case StartProblem::LoaderNotExecutable:
        return start + "её загрузчик " + Quoted(problem.detail) + " нельзя запустить.";
    case StartProblem::InterpreterCut:
        return start + "имя интерпретатора в строке «#!» длиннее, чем система читает, и обрезано.";
    case StartProblem::NoExecMount:
        return start + "файл лежит на томе, где запуск программ запрещён (том подключён с параметром noexec). "
                       "Скопируйте программу в другое место или подключите том иначе.";
    case StartProblem::LoaderMissing:
        return start + "не найден её загрузчик " + Quoted(problem.detail) + " (программа собрана для другой системы).";
    case StartProblem::NoInterpreter:
        return start + "в её строке «#!» не назван интерпретатор.";
    case StartProblem::InterpreterMissing:
        return start + "не найден её интерпретатор " + Quoted(problem.detail) + ", названный в строке «#!».";
    case StartProblem::InterpreterNotExecutable:
        return start + "её интерпретатор " + Quoted(problem.detail) + " нельзя запустить.";
    case StartProblem::CarriageReturn:
        return start + "строка «#!» оканчивается символом возврата каретки: файл сохранён с концами строк Windows (CR "
                       "LF). Сохраните его с концами строк Unix (LF).";
    }
    return start + "неизвестная причина.";
}

std::string BadFormatMessage(const std::string& path)
{
    return "Не удаётся запустить " + Quoted(path) + ": это не программа для этого компьютера.";
}

std::string LaunchFailedMessage(const std::string& path, const std::string& application, int error,
                                const std::string& detail)
{
    std::string text = "Не удаётся открыть " + Quoted(path);
    // Started passes no application, and then this phrase is dropped.
    if (!application.empty())
        text += " в приложении «" + application + "»";
    text += ": ";
    // A known errno wins over `detail`, and the generic words come only when both are missing.
    // OpenDocument sets ENOENT without a reason when its check of the application's program fails,
    // which reads here as a missing file or library; a GIO error with no matching errno shows
    // GIO's own text.
    text += error ? Reason(error) : detail.empty() ? "приложение не запустилось" : detail;
    return text + ".";
}

std::string UnknownOperationMessage(const std::string& path, const std::string& operation)
{
    return "Действие «" + operation + "» для " + Quoted(path) + " не поддерживается.";
}
