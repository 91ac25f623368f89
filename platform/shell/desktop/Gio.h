// GIO, which knows the desktop's applications and file types, loaded once
// the window is drawn, on the desktop watch's thread (DesktopWatch.h), or
// the first time something needs it, rather than when the program starts:
// it and the libraries it pulls in would add a megabyte and several
// milliseconds to the way to the first window.
//
// Only what the shell calls is here. GLib itself is always loaded with Qt,
// so its functions are called directly.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

struct Gio {
    decltype(&::g_object_unref) object_unref;
    decltype(&::g_type_check_instance_is_a) type_check_instance_is_a;
    decltype(&::g_io_error_quark) io_error_quark;
    decltype(&::g_file_new_for_path) file_new_for_path;
    decltype(&::g_file_get_uri) file_get_uri;
    decltype(&::g_file_query_default_handler) file_query_default_handler;
    decltype(&::g_app_info_get_all) app_info_get_all;
    decltype(&::g_app_info_get_executable) app_info_get_executable;
    decltype(&::g_app_info_get_display_name) app_info_get_display_name;
    decltype(&::g_app_info_launch) app_info_launch;
    decltype(&::g_app_launch_context_new) app_launch_context_new;
    decltype(&::g_app_launch_context_setenv) app_launch_context_setenv;
    decltype(&::g_app_launch_context_unsetenv) app_launch_context_unsetenv;
    decltype(&::g_desktop_app_info_get_type) desktop_app_info_get_type;
    decltype(&::g_desktop_app_info_get_string) desktop_app_info_get_string;
    decltype(&::g_desktop_app_info_get_boolean) desktop_app_info_get_boolean;
    decltype(&::g_desktop_app_info_launch_uris_as_manager) desktop_app_info_launch_uris_as_manager;
    decltype(&::g_signal_connect_data) signal_connect_data;
    decltype(&::g_app_info_monitor_get) app_info_monitor_get;
    decltype(&::g_app_info_get_default_for_type) app_info_get_default_for_type;
    decltype(&::g_content_type_guess) content_type_guess;
    decltype(&::g_bus_get_sync) bus_get_sync;
    decltype(&::g_dbus_connection_call_sync) dbus_connection_call_sync;
    decltype(&::g_bus_get) bus_get;
    decltype(&::g_bus_get_finish) bus_get_finish;
    decltype(&::g_dbus_connection_set_exit_on_close) dbus_connection_set_exit_on_close;
    decltype(&::g_dbus_connection_signal_subscribe) dbus_connection_signal_subscribe;
    decltype(&::g_dbus_connection_call) dbus_connection_call;
    decltype(&::g_dbus_connection_call_finish) dbus_connection_call_finish;
    decltype(&::g_settings_schema_source_get_default) settings_schema_source_get_default;
    decltype(&::g_settings_schema_source_lookup) settings_schema_source_lookup;
    decltype(&::g_settings_schema_has_key) settings_schema_has_key;
    decltype(&::g_settings_schema_get_key) settings_schema_get_key;
    decltype(&::g_settings_schema_key_get_value_type) settings_schema_key_get_value_type;
    decltype(&::g_settings_schema_key_unref) settings_schema_key_unref;
    decltype(&::g_settings_schema_unref) settings_schema_unref;
    decltype(&::g_settings_new_full) settings_new_full;
    decltype(&::g_settings_get_string) settings_get_string;

    // Whether the application is described by a desktop entry.
    bool IsDesktopEntry(gpointer app) const
    {
        return app && type_check_instance_is_a(static_cast<GTypeInstance*>(app), desktop_app_info_get_type());
    }
};

// The loaded library, or null when it cannot be loaded. Loaded once, on the
// first call, and never unloaded.
const Gio* LoadGio();
// Why LoadGio gave null: the loader's words.
const char* GioLoadError();
