#include "platform/shell/desktop/ScreenReader.h"

#include "platform/shell/desktop/Gio.h"
#include "platform/workers/Workers.h"

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <pthread.h>

namespace {

// How long the asker waits for the answer. GDBus waits without a limit for
// a session bus that takes the connection and never answers (a hung bus
// daemon, or one starved on a loaded machine): the question is asked on a
// thread of its own, and no answer in time is no screen reader.
constexpr auto kPatience = std::chrono::seconds(2);

// Set while a question goes unanswered: the next one is not asked of the
// same silent bus (it would only wait behind the first), until it answers.
std::atomic<bool> unanswered{false};

bool Ask(const Gio& gio)
{
    GDBusConnection* bus = gio.bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!bus)
        return false;
    GVariant* reply =
        gio.dbus_connection_call_sync(bus, "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Get",
                                      g_variant_new("(ss)", "org.a11y.Status", "ScreenReaderEnabled"),
                                      G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, 2000, nullptr, nullptr);
    bool running = false;
    if (reply) {
        GVariant* value = nullptr;
        g_variant_get(reply, "(v)", &value);
        running = g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value);
        g_variant_unref(value);
        g_variant_unref(reply);
    }
    gio.object_unref(bus);
    return running;
}

}  // namespace

bool ScreenReaderRunning()
{
    const Gio* gio = LoadGio();
    if (!gio || unanswered)
        return false;
    auto answer = std::make_shared<std::promise<bool>>();
    std::future<bool> answered = answer->get_future();
    unanswered = true;
    const bool asked = RunDetached([gio, answer] {
        pthread_setname_np(pthread_self(), "screen-reader");
        const bool running = Ask(*gio);
        unanswered = false;
        answer->set_value(running);
    });
    if (!asked) {
        unanswered = false;
        return false;
    }
    return answered.wait_for(kPatience) == std::future_status::ready && answered.get();
}
