#include "platform/shell/desktop/ScreenReader.h"

#include "platform/shell/desktop/Gio.h"
#include "platform/workers/Workers.h"

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <pthread.h>

namespace {

// How long the asker waits for the answer. GDBus waits without a limit for
// a session bus that takes the connection and never answers (a hung bus
// daemon, or one starved on a loaded machine): the question is asked on a
// thread of its own, and no answer in time is no screen reader.
constexpr auto kPatience = std::chrono::seconds(2);

// The question still waiting for its answer, if any, and when it was asked:
// a later caller waits for that one rather than asking the same bus again,
// and not at all once it has waited longer than anyone would (a silent bus).
std::mutex pendingLock;
std::shared_future<bool> pending;
std::chrono::steady_clock::time_point pendingSince;

// What the bus said last, late answers included: gone by when a question
// finds no answer in time on a loaded machine, since a screen reader does
// not come and go between two questions. -1 before any answer.
std::atomic<int> lastAnswer{-1};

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

// The question to wait for: the one asked already, or a new one asked on a
// worker. Its answer goes into lastAnswer whenever it comes. Invalid when
// no worker could be had, or the one asked has waited too long already.
std::shared_future<bool> Question()
{
    const Gio* gio = LoadGio();
    if (!gio)
        return {};
    std::lock_guard lock(pendingLock);
    const auto now = std::chrono::steady_clock::now();
    if (pending.valid() && pending.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return now - pendingSince < kPatience ? pending : std::shared_future<bool>();
    auto answer = std::make_shared<std::promise<bool>>();
    std::shared_future<bool> answered = answer->get_future().share();
    const bool asked = RunDetached([gio, answer] {
        pthread_setname_np(pthread_self(), "screen-reader");
        const bool running = Ask(*gio);
        lastAnswer = running;
        answer->set_value(running);
    });
    if (!asked)
        return {};
    pending = answered;
    pendingSince = now;
    return answered;
}

bool LastAnswer() { return lastAnswer == 1; }

}  // namespace

void LearnScreenReader() { Question(); }

bool ScreenReaderRunning()
{
    const std::shared_future<bool> answered = Question();
    if (!answered.valid() || answered.wait_for(kPatience) != std::future_status::ready)
        return LastAnswer();
    return answered.get();
}
