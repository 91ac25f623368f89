/*
 * Turns the programs a desktop entry names into real paths, so that two spellings of one file
 * compare equal. EntryPrograms checks the application's type and sends both names through
 * ProgramFile, where an unset, empty or unfound name becomes an empty string.
 */
#include "platform/shell/desktop/DesktopEntry.h"

#include "platform/shell/process/ProgramOnPath.h"

#include <climits>
#include <cstdlib>

namespace {

// A program named by an entry, as a file: a bare name is looked up in PATH.
std::string ProgramFile(const char* named)
{
    if (!named || !*named)
        return {};
    if (std::string(named).find('/') != std::string::npos)
        return ResolvedPath(named);
    const auto found = ProgramOnPath(named);
    return found ? ResolvedPath(found->c_str()) : std::string();
}

}  // namespace

std::string ResolvedPath(const char* path)
{
    char resolved[PATH_MAX];
    return path && realpath(path, resolved) ? std::string(resolved) : std::string();
}

std::pair<std::string, std::string> EntryPrograms(const Gio& gio, gpointer app)
{
    if (!gio.IsDesktopEntry(app))
        return {};
    // This string is the caller's to free, unlike the executable's name below, which belongs to
    // the application.
    gchar* tryExec = gio.desktop_app_info_get_string(static_cast<GDesktopAppInfo*>(app), "TryExec");
    std::pair<std::string, std::string> programs{ProgramFile(tryExec),
                                                 ProgramFile(gio.app_info_get_executable(static_cast<GAppInfo*>(app)))};
    g_free(tryExec);
    return programs;
}

bool EntryWantsTerminal(const Gio& gio, gpointer app)
{
    // The cast is unchecked: call this only for an application known to be a desktop entry.
    return gio.desktop_app_info_get_boolean(static_cast<GDesktopAppInfo*>(app), "Terminal");
}
