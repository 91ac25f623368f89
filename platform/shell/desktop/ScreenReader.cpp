#include "platform/shell/desktop/ScreenReader.h"

#include "platform/shell/desktop/DesktopWatch.h"
#include "platform/shell/desktop/Gio.h"
#include "platform/workers/Workers.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <future>
#include <memory>
#include <mutex>

namespace {

// How long after the watch began a caller still waits for the first
// answer. GDBus waits without a limit for a session bus that takes the
// connection and never answers: no answer by then is no screen reader.
constexpr auto kPatience = std::chrono::seconds(2);

constexpr const char* kA11yBus = "org.a11y.Bus";
constexpr const char* kA11yPath = "/org/a11y/bus";
constexpr const char* kStatus = "org.a11y.Status";
constexpr const char* kEnabled = "ScreenReaderEnabled";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";

// What is known, shared by the watch and the callers; never freed, since
// the watch may still write to it as the program ends.
struct Known {
    std::mutex lock;
    std::condition_variable said;
    bool known = false;  // the bus has answered once (or was found missing)
    bool running = false;
    std::chrono::steady_clock::time_point since;  // when the watch began
    std::atomic<int> questions{0};
};

Known& State()
{
    static Known* const state = new Known;
    return *state;
}

void Tell(bool running)
{
    Known& state = State();
    {
        std::lock_guard hold(state.lock);
        state.known = true;
        state.running = running;
    }
    state.said.notify_all();
}

// The session bus, once connected; only the watch's thread uses it.
GDBusConnection* bus = nullptr;

// The state in the bus's reply to Get; no reply (an error) is no
// accessibility bus: none runs, or it went meanwhile.
bool RunningIn(GVariant* reply)
{
    bool running = false;
    if (reply) {
        GVariant* value = nullptr;
        g_variant_get(reply, "(v)", &value);
        running = g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value);
        g_variant_unref(value);
        g_variant_unref(reply);
    }
    return running;
}

GVariant* Question() { return g_variant_new("(ss)", kStatus, kEnabled); }

void Answered(GObject* source, GAsyncResult* result, gpointer)
{
    const Gio& gio = *LoadGio();
    Tell(RunningIn(gio.dbus_connection_call_finish(reinterpret_cast<GDBusConnection*>(source), result, nullptr)));
}

// Asks the accessibility bus for its state; the answer comes to Answered.
void Ask(const Gio& gio)
{
    ++State().questions;
    gio.dbus_connection_call(bus, kA11yBus, kA11yPath, kProperties, "Get", Question(), G_VARIANT_TYPE("(v)"),
                             G_DBUS_CALL_FLAGS_NO_AUTO_START, -1, nullptr, Answered, nullptr);
}

// For a program that asks once and soon ends (the knowledge-base launcher),
// which no watch would pay off for: one question, on a worker of its own
// (counted, so that the program's end need not wait for a bus that keeps
// it), answered within the patience or taken as no screen reader.
bool AskOnce(const Gio& gio)
{
    ++State().questions;
    auto answer = std::make_shared<std::promise<bool>>();
    std::future<bool> answered = answer->get_future();
    const bool asked = RunDetached([gio = &gio, answer] {
        GDBusConnection* connection = gio->bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        GVariant* reply = connection
                              ? gio->dbus_connection_call_sync(connection, kA11yBus, kA11yPath, kProperties, "Get",
                                                               Question(), G_VARIANT_TYPE("(v)"),
                                                               G_DBUS_CALL_FLAGS_NO_AUTO_START, 2000, nullptr, nullptr)
                              : nullptr;
        answer->set_value(RunningIn(reply));
        if (connection)
            gio->object_unref(connection);
    });
    return asked && answered.wait_for(kPatience) == std::future_status::ready && answered.get();
}

// The accessibility bus came (a new owner of its name) or went.
void OwnerChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                  gpointer)
{
    const gchar* name = nullptr;
    const gchar* before = nullptr;
    const gchar* after = nullptr;
    g_variant_get(parameters, "(&s&s&s)", &name, &before, &after);
    if (after && *after)
        Ask(*LoadGio());
    else
        Tell(false);
}

// The accessibility bus's properties changed: its new state, or, when it
// only says the value changed, asked for.
void PropertiesChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                       gpointer)
{
    const gchar* interface = nullptr;
    GVariant* changed = nullptr;
    const gchar** invalidated = nullptr;
    g_variant_get(parameters, "(&s@a{sv}^a&s)", &interface, &changed, &invalidated);
    bool running = false;
    if (g_variant_lookup(changed, kEnabled, "b", &running))
        Tell(running);
    else if (invalidated && g_strv_contains(invalidated, kEnabled))
        Ask(*LoadGio());
    g_variant_unref(changed);
    g_free(invalidated);
}

// Connected: listens first, then asks, so that no change between the two
// goes unheard. A bus that closes later is no screen reader; the program
// is not ended with it, as GIO would by default.
void Connected(GObject*, GAsyncResult* result, gpointer)
{
    const Gio& gio = *LoadGio();
    bus = gio.bus_get_finish(result, nullptr);
    if (!bus) {
        Tell(false);
        return;
    }
    gio.dbus_connection_set_exit_on_close(bus, false);
    gio.dbus_connection_signal_subscribe(bus, "org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged",
                                         "/org/freedesktop/DBus", kA11yBus, G_DBUS_SIGNAL_FLAGS_NONE, OwnerChanged,
                                         nullptr, nullptr);
    gio.dbus_connection_signal_subscribe(bus, kA11yBus, kProperties, "PropertiesChanged", kA11yPath, kStatus,
                                         G_DBUS_SIGNAL_FLAGS_NONE, PropertiesChanged, nullptr, nullptr);
    Ask(gio);
}

// Whether the watch was asked for, in this program.
std::atomic<bool> watchAsked{false};

// Starts the watch once; false when it cannot run at all.
bool Watching()
{
    watchAsked = true;
    static const bool watching = [] {
        State().since = std::chrono::steady_clock::now();
        return OnDesktopWatch([](const Gio& gio) { gio.bus_get(G_BUS_TYPE_SESSION, nullptr, Connected, nullptr); });
    }();
    return watching;
}

}  // namespace

void LearnScreenReader() { Watching(); }

bool ScreenReaderRunning()
{
    const Gio* gio = LoadGio();
    if (!gio)
        return false;
    if (!watchAsked)
        return AskOnce(*gio);
    if (!Watching())
        return false;
    Known& state = State();
    std::unique_lock hold(state.lock);
    state.said.wait_until(hold, state.since + kPatience, [&state] { return state.known; });
    return state.running;
}

int ScreenReaderQuestions() { return State().questions; }
