/*
 * Asks the session bus for one accessibility property, blocking until the answer or the timeout.
 * No GIO, no bus, an error or an unexpected type all read as false.
 */
#include "platform/shell/ScreenReader.h"

#include "platform/shell/Gio.h"

bool ScreenReaderRunning()
{
    const Gio* gio = LoadGio();
    GDBusConnection* bus = gio ? gio->bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr) : nullptr;
    if (!bus)
        return false;
    // Waits at most 2000 ms; on failure the reply is null.
    GVariant* reply =
        gio->dbus_connection_call_sync(bus, "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Get",
                                       g_variant_new("(ss)", "org.a11y.Status", "ScreenReaderEnabled"),
                                       G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, 2000, nullptr, nullptr);
    bool running = false;
    if (reply) {
        // The "v" format hands out a new reference, released separately from the reply.
        GVariant* value = nullptr;
        g_variant_get(reply, "(v)", &value);
        running = g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value);
        g_variant_unref(value);
        g_variant_unref(reply);
    }
    gio->object_unref(bus);
    return running;
}
