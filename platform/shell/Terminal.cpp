#include "platform/shell/Terminal.h"

#include <cstdlib>
#include <sstream>
#include <unistd.h>

namespace {

struct Terminal {
    const char* name;
    const char* titleOption;  // null when it has none that takes a word
    const char* runOption;  // what comes before the command to run
};

// x-terminal-emulator must take -T and -e, as Debian's policy asks of it.
constexpr Terminal kTerminals[] = {
    {"x-terminal-emulator", "-T", "-e"},
    {"gnome-terminal", "--title", "--"},
    {"konsole", nullptr, "-e"},
    {"xfce4-terminal", "-T", "-x"},
    {"xterm", "-T", "-e"},
};

// By hand rather than with GLib's g_find_program_in_path: that one also
// takes a name with a "/" in it relative to our current folder, and none of
// ours has one.
std::optional<std::string> FindInPath(const char* name)
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/local/bin:/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (folder.empty())
            continue;
        const std::string candidate = folder + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
}

}  // namespace

const char* const kTerminalScript =
    "\"$0\" \"$@\"; status=$?; [ $status -eq 0 ] && exit 0; "
    "printf '\\n[Программа завершилась с кодом %s. Нажмите Enter, чтобы закрыть окно.]\\n' \"$status\"; "
    "read -r _; exit $status";

std::vector<std::string> TerminalNames()
{
    std::vector<std::string> names;
    for (const Terminal& t : kTerminals)
        names.emplace_back(t.name);
    return names;
}

std::optional<std::vector<std::string>> TerminalCommand(const std::vector<std::string>& argv, const std::string& title)
{
    for (const Terminal& t : kTerminals)
        if (const auto found = FindInPath(t.name)) {
            std::vector<std::string> command{*found};
            if (t.titleOption && !title.empty())
                command.insert(command.end(), {t.titleOption, title});
            command.insert(command.end(), {t.runOption, "/bin/sh", "-c", kTerminalScript});
            command.insert(command.end(), argv.begin(), argv.end());
            return command;
        }
    return std::nullopt;
}
