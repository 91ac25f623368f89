#include "platform/shell/desktop/DesktopEntries.h"

#include "platform/shell/desktop/Gio.h"
#include "platform/shell/process/ProgramOnPath.h"

#include <climits>
#include <cstdlib>

namespace {

std::string RealPath(const char* path)
{
    char resolved[PATH_MAX];
    return path && realpath(path, resolved) ? std::string(resolved) : std::string();
}

// A program named by an entry, as a file: a bare name is looked up in PATH.
std::string ProgramFile(const char* named)
{
    if (!named || !*named)
        return {};
    if (std::string(named).find('/') != std::string::npos)
        return RealPath(named);
    const auto found = ProgramOnPath(named);
    return found ? RealPath(found->c_str()) : std::string();
}

}  // namespace

std::optional<bool> EntryWantsTerminal(const Gio& gio, gpointer app, const std::string& target)
{
    if (!gio.IsDesktopEntry(app))
        return std::nullopt;
    auto* entry = static_cast<GDesktopAppInfo*>(app);
    gchar* tryExec = gio.desktop_app_info_get_string(entry, "TryExec");
    const bool names = ProgramFile(tryExec) == target ||
                       ProgramFile(gio.app_info_get_executable(static_cast<GAppInfo*>(app))) == target;
    g_free(tryExec);
    return names ? std::optional(bool(gio.desktop_app_info_get_boolean(entry, "Terminal"))) : std::nullopt;
}

std::optional<bool> DesktopEntryWantsTerminal(const std::string& path)
{
    const std::string target = RealPath(path.c_str());
    if (target.empty())
        return std::nullopt;
    const Gio* gio = LoadGio();
    if (!gio)
        return std::nullopt;
    std::optional<bool> answer;
    GList* all = gio->app_info_get_all();
    for (GList* it = all; it && !answer; it = it->next)
        answer = EntryWantsTerminal(*gio, it->data, target);
    g_list_free_full(all, gio->object_unref);
    return answer;
}
