#include "platform/shell/desktop/DesktopWatch.h"

#include "platform/shell/desktop/DesktopEntries.h"
#include "platform/shell/desktop/Gio.h"
#include "platform/shell/desktop/ScreenReader.h"
#include "platform/workers/Workers.h"

#include <glib.h>
#include <pthread.h>

namespace {

// The watch's loop, made once and never freed: the thread waits on it until
// the program ends. Null when no thread could be had.
GMainContext* Context()
{
    static GMainContext* const context = [] {
        GMainContext* made = g_main_context_new();
        const bool started = RunResident([made] {
            pthread_setname_np(pthread_self(), "desktop-watch");
            g_main_context_push_thread_default(made);
            GMainLoop* loop = g_main_loop_new(made, false);
            g_main_loop_run(loop);
        });
        if (started)
            return made;
        g_main_context_unref(made);
        return static_cast<GMainContext*>(nullptr);
    }();
    return context;
}

using Work = std::function<void(const Gio&)>;

gboolean RunWork(gpointer data)
{
    if (const Gio* gio = LoadGio())
        (*static_cast<Work*>(data))(*gio);
    return G_SOURCE_REMOVE;
}

void FreeWork(gpointer data) { delete static_cast<Work*>(data); }

// Learns, once it is asked for, what opening a document first reads: the
// MIME database and the default applications, GIO's file system layer.
void WarmUpDocuments(const Gio& gio)
{
    gio.object_unref(gio.file_new_for_path("/"));
    g_free(gio.content_type_guess("warm-up.txt", nullptr, 0, nullptr));
    if (GAppInfo* app = gio.app_info_get_default_for_type("text/plain", false))
        gio.object_unref(app);
}

}  // namespace

bool OnDesktopWatch(Work work)
{
    GMainContext* context = Context();
    if (!context)
        return false;
    g_main_context_invoke_full(context, G_PRIORITY_DEFAULT, RunWork, new Work(std::move(work)), FreeWork);
    return true;
}

void LearnTheDesktop()
{
    LearnScreenReader();
    IndexDesktopEntries();
    (void)OnDesktopWatch(WarmUpDocuments);
}
