#include "platform/shell/process/StartFolder.h"

#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The folders the system's own programs live under.
constexpr const char* kSystemFolders[] = {"/usr",    "/bin", "/sbin", "/lib",  "/lib32", "/lib64",
                                          "/libx32", "/opt", "/etc",  "/snap", "/nix"};

bool Under(const std::string& path, const std::string& folder)
{
    return path == folder || (path.starts_with(folder) && path[folder.size()] == '/');
}

bool IsFolder(const std::string& path)
{
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A folder of the system's: under one of those, or one that root owns and
// we may not write.
bool SystemFolder(const std::string& folder)
{
    for (const char* system : kSystemFolders)
        if (Under(folder, system))
            return true;
    struct stat st;
    return stat(folder.c_str(), &st) == 0 && st.st_uid == 0 && access(folder.c_str(), W_OK) != 0;
}

}  // namespace

std::string HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && IsFolder(home))
        return home;
    if (const passwd* entry = getpwuid(getuid()); entry && IsFolder(entry->pw_dir))
        return entry->pw_dir;
    return "/";
}

std::string StartFolder(const std::string& path)
{
    const std::string folder = path.rfind('/') == 0 ? "/" : path.substr(0, path.rfind('/'));
    return SystemFolder(folder) ? HomeFolder() : folder;
}
