#include "platform/shell/Terminal.h"

#include <cstdlib>
#include <sstream>
#include <unistd.h>

namespace {

struct Terminal {
    const char* name;
    const char* runOption;  // what comes before the command to run
};

constexpr Terminal kTerminals[] = {
    {"x-terminal-emulator", "-e"}, {"gnome-terminal", "--"}, {"konsole", "-e"},
    {"xfce4-terminal", "-x"},      {"xterm", "-e"},
};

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

std::optional<std::vector<std::string>> TerminalCommand(const std::vector<std::string>& argv)
{
    for (const Terminal& t : kTerminals)
        if (const auto found = FindInPath(t.name)) {
            std::vector<std::string> command{*found, t.runOption, "/bin/sh", "-c", "exec \"$0\" \"$@\""};
            command.insert(command.end(), argv.begin(), argv.end());
            return command;
        }
    return std::nullopt;
}
