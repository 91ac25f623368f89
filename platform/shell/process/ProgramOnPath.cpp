/*
 * Checks a name against each absolute folder in turn with stat and access, so the first match in
 * PATH order wins.
 */
#include "platform/shell/process/ProgramOnPath.h"

#include <cstdlib>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

bool IsProgram(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::optional<std::string> ProgramOnPath(const std::string& name)
{
    if (name.empty())
        return std::nullopt;
    if (name.find('/') != std::string::npos)
        return IsProgram(name) ? std::optional(name) : std::nullopt;
    const char* path = std::getenv("PATH");
    // The built-in list serves only an unset PATH; one set but empty yields no folders, so nothing
    // is found.
    std::istringstream folders(path ? path : "/usr/local/bin:/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (folder.starts_with('/') && IsProgram(folder + "/" + name))
            return folder + "/" + name;
    return std::nullopt;
}
