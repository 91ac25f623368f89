#include "platform/shell/open/Documents.h"

#include "platform/shell/desktop/Gio.h"
#include "platform/shell/open/Programs.h"
#include "platform/shell/process/Environment.h"
#include "platform/shell/process/ProgramOnPath.h"
#include "platform/shell/process/Spawn.h"

#include <cerrno>
#include <unistd.h>

namespace {

// In the child, before the application's program runs: a session of its
// own, and the document's folder to work in (what the file manager gives).
void SetUpChild(gpointer folder)
{
    DetachChild();
    if (folder)
        (void)!chdir(static_cast<const char*>(folder));
}

int ErrnoOf(const Gio& gio, const GError* error)
{
    if (error->domain == G_SPAWN_ERROR) {
        switch (error->code) {
        case G_SPAWN_ERROR_NOENT:
            return ENOENT;
        case G_SPAWN_ERROR_ACCES:
        case G_SPAWN_ERROR_PERM:
            return EACCES;
        case G_SPAWN_ERROR_NOMEM:
            return ENOMEM;
        case G_SPAWN_ERROR_NOEXEC:
            return ENOEXEC;
        default:
            return 0;
        }
    }
    if (error->domain == gio.io_error_quark() && error->code == G_IO_ERROR_NOT_FOUND)
        return ENOENT;
    return 0;
}

// Whether the application's program is installed and can start, as far as
// we can tell beforehand: GIO starts it through a helper of its own, so a
// program that fails to start would go unnoticed.
bool ProgramExists(const Gio& gio, GAppInfo* app)
{
    const char* executable = gio.app_info_get_executable(app);
    if (!executable || !*executable)
        return true;
    // GIO gives an Exec's first word as written: quoted, when the entry
    // quotes its program's path (as it must when the path holds a blank).
    gchar* unquoted = executable[0] == '"' ? g_shell_unquote(executable, nullptr) : g_strdup(executable);
    const auto found = unquoted ? ProgramOnPath(unquoted) : std::nullopt;
    g_free(unquoted);
    const bool exists = found && CheckProgramStarts(*found).kind == StartProblem::None;
    return exists;
}

bool Launch(const Gio& gio, GAppInfo* app, GFile* file, const std::string& path, GError** error)
{
    GAppLaunchContext* context = gio.app_launch_context_new();
    // GIO starts from our environment: what differs goes back to theirs.
    for (const auto& [name, theirs] : ChildDifferences())
        if (theirs)
            gio.app_launch_context_setenv(context, name.c_str(), theirs);
        else
            gio.app_launch_context_unsetenv(context, name.c_str());
    bool launched;
    if (gio.IsDesktopEntry(app)) {
        // Started the way the file manager starts it, but in a session of
        // its own and reaped by GLib's helper, never by us.
        auto* entry = reinterpret_cast<GDesktopAppInfo*>(app);
        gchar* uri = gio.file_get_uri(file);
        GList uris = {uri, nullptr, nullptr};
        // An entry's own Path= is GLib's to go to; otherwise the document's folder.
        gchar* own = gio.desktop_app_info_get_string(entry, "Path");
        gchar* folder = own ? nullptr : g_path_get_dirname(path.c_str());
        launched = gio.desktop_app_info_launch_uris_as_manager(entry, &uris, context, G_SPAWN_SEARCH_PATH, SetUpChild,
                                                               folder, nullptr, nullptr, error);
        g_free(own);
        g_free(folder);
        g_free(uri);
    } else {
        GList files = {file, nullptr, nullptr};
        launched = gio.app_info_launch(app, &files, context, error);
    }
    gio.object_unref(context);
    return launched;
}

}  // namespace

DocumentResult OpenDocument(const std::string& path)
{
    DocumentResult result{DocumentResult::Opened, {}, {}, 0};
    const Gio* gio = LoadGio();
    if (!gio) {
        // Without the library that knows the applications nothing can be
        // said of them: that is what failed, not the file's type.
        result.outcome = DocumentResult::LaunchFailed;
        result.reason = std::string("не загружается библиотека GIO, через которую рабочий стол находит приложения (") +
                        GioLoadError() + ")";
        return result;
    }
    GFile* file = gio->file_new_for_path(path.c_str());
    GError* error = nullptr;
    GAppInfo* app = gio->file_query_default_handler(file, nullptr, &error);
    if (!app) {
        // Only "nothing registered" means no application; any other failure
        // (the file's file system, the MIME database) is told as it was.
        const bool none = !error || error->domain != gio->io_error_quark() || error->code == G_IO_ERROR_NOT_SUPPORTED ||
                          error->code == G_IO_ERROR_NOT_FOUND;
        result.outcome = none ? DocumentResult::NoApplication : DocumentResult::LaunchFailed;
        if (!none)
            result.reason = error->message;
        g_clear_error(&error);
        gio->object_unref(file);
        return result;
    }
    result.application = gio->app_info_get_display_name(app);
    if (!ProgramExists(*gio, app)) {
        result.outcome = DocumentResult::LaunchFailed;
        result.error = ENOENT;
    } else if (!Launch(*gio, app, file, path, &error)) {
        result.outcome = DocumentResult::LaunchFailed;
        result.reason = error ? error->message : "";
        result.error = error ? ErrnoOf(*gio, error) : 0;
    }
    g_clear_error(&error);
    gio->object_unref(app);
    gio->object_unref(file);
    return result;
}
