/*
 * Loads GIO at run time and fills one table of function pointers, through which the other code
 * here calls it. LoadGio runs Load once and remembers its result, success or failure; GioLoadError
 * reads the reason Load left behind. The table is all or nothing: if one function is missing,
 * callers get null and never see a table filled in part.
 */
#include "platform/shell/desktop/Gio.h"

#include <dlfcn.h>
#include <string>

namespace {

// Written only inside Load, and points to a literal or to a static string, so it stays valid.
// Empty after a successful load.
const char* loadError = "";

template <typename Function> bool Find(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// Stops at the first name not found. A function added to struct Gio needs its own line here too,
// or its pointer stays null while the load still succeeds.
bool FindAll(void* library, Gio& gio)
{
    // This one lives in GObject, not GIO: dlsym on a library's handle also searches the libraries
    // it depends on.
    return Find(library, "g_object_unref", gio.object_unref) &&
           Find(library, "g_type_check_instance_is_a", gio.type_check_instance_is_a) &&
           Find(library, "g_io_error_quark", gio.io_error_quark) &&
           Find(library, "g_file_new_for_path", gio.file_new_for_path) &&
           Find(library, "g_file_get_uri", gio.file_get_uri) &&
           Find(library, "g_file_query_default_handler", gio.file_query_default_handler) &&
           Find(library, "g_app_info_get_all", gio.app_info_get_all) &&
           Find(library, "g_app_info_get_executable", gio.app_info_get_executable) &&
           Find(library, "g_app_info_get_display_name", gio.app_info_get_display_name) &&
           Find(library, "g_app_info_launch", gio.app_info_launch) &&
           Find(library, "g_app_launch_context_new", gio.app_launch_context_new) &&
           Find(library, "g_app_launch_context_setenv", gio.app_launch_context_setenv) &&
           Find(library, "g_app_launch_context_unsetenv", gio.app_launch_context_unsetenv) &&
           Find(library, "g_desktop_app_info_get_type", gio.desktop_app_info_get_type) &&
           Find(library, "g_desktop_app_info_get_string", gio.desktop_app_info_get_string) &&
           Find(library, "g_desktop_app_info_get_boolean", gio.desktop_app_info_get_boolean) &&
           Find(library, "g_desktop_app_info_launch_uris_as_manager", gio.desktop_app_info_launch_uris_as_manager) &&
           Find(library, "g_signal_connect_data", gio.signal_connect_data) &&
           Find(library, "g_app_info_monitor_get", gio.app_info_monitor_get) &&
           Find(library, "g_app_info_get_default_for_type", gio.app_info_get_default_for_type) &&
           Find(library, "g_content_type_guess", gio.content_type_guess) &&
           Find(library, "g_bus_get_sync", gio.bus_get_sync) &&
           Find(library, "g_dbus_connection_call_sync", gio.dbus_connection_call_sync) &&
           Find(library, "g_bus_get", gio.bus_get) && Find(library, "g_bus_get_finish", gio.bus_get_finish) &&
           Find(library, "g_dbus_connection_set_exit_on_close", gio.dbus_connection_set_exit_on_close) &&
           Find(library, "g_dbus_connection_signal_subscribe", gio.dbus_connection_signal_subscribe) &&
           Find(library, "g_dbus_connection_call", gio.dbus_connection_call) &&
           Find(library, "g_dbus_connection_call_finish", gio.dbus_connection_call_finish) &&
           Find(library, "g_settings_schema_source_get_default", gio.settings_schema_source_get_default) &&
           Find(library, "g_settings_schema_source_lookup", gio.settings_schema_source_lookup) &&
           Find(library, "g_settings_schema_has_key", gio.settings_schema_has_key) &&
           Find(library, "g_settings_schema_get_key", gio.settings_schema_get_key) &&
           Find(library, "g_settings_schema_key_get_value_type", gio.settings_schema_key_get_value_type) &&
           Find(library, "g_settings_schema_key_unref", gio.settings_schema_key_unref) &&
           Find(library, "g_settings_schema_unref", gio.settings_schema_unref) &&
           Find(library, "g_settings_new_full", gio.settings_new_full) &&
           Find(library, "g_settings_get_string", gio.settings_get_string);
}

const Gio* Load()
{
    // Its own modules link it by name, so it need not be global.
    void* library = dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!library) {
        // Kept: the loader's next call would overwrite its words.
        const char* why = dlerror();
        // Static, because loadError keeps a pointer into it after Load returns; dlerror may give
        // null, hence the spare text.
        static const std::string said = why ? why : "libgio-2.0.so.0 cannot be loaded";
        loadError = said.c_str();
        return nullptr;
    }
    // Static, since the address returned is used until the program ends.
    static Gio gio;
    if (FindAll(library, gio))
        return &gio;
    loadError = "libgio-2.0.so.0 lacks a function the shell calls";
    return nullptr;
}

}  // namespace

const Gio* LoadGio()
{
    // C++ initializes a local static once even when threads race: the others wait here for the
    // first. A failed load is not tried again.
    static const Gio* const gio = Load();
    return gio;
}

const char* GioLoadError()
{
    // Makes sure the load has been tried, so the reason is settled before it is read, whichever
    // function is called first.
    LoadGio();
    return loadError;
}
