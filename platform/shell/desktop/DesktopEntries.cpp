#include "platform/shell/desktop/DesktopEntries.h"

#include "platform/shell/desktop/DesktopEntry.h"
#include "platform/shell/desktop/DesktopWatch.h"
#include "platform/shell/desktop/Gio.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace {

// Each program's Terminal key, by its real path, from the first entry that
// names it.
using Index = std::unordered_map<std::string, bool>;

// The index last made, shared by the watch and the callers; never freed,
// since the watch may still make one as the program ends.
struct Indexed {
    std::mutex lock;
    std::condition_variable made;
    std::shared_ptr<const Index> index;
    std::atomic<int> readings{0};
};

Indexed& Entries()
{
    static Indexed* const entries = new Indexed;
    return *entries;
}

std::shared_ptr<const Index> ReadEntries(const Gio& gio)
{
    auto index = std::make_shared<Index>();
    GList* all = gio.app_info_get_all();
    for (GList* it = all; it; it = it->next) {
        const auto [tryExec, exec] = EntryPrograms(gio, it->data);
        if (!tryExec.empty() || !exec.empty()) {
            const bool terminal = EntryWantsTerminal(gio, it->data);
            for (const std::string& program : {tryExec, exec})
                if (!program.empty())
                    index->emplace(program, terminal);
        }
    }
    g_list_free_full(all, gio.object_unref);
    return index;
}

// Reads the entries again. GIO watches their folders only until it has told
// a change, and again from the next reading on: this one.
void Reindex(const Gio& gio)
{
    Indexed& entries = Entries();
    ++entries.readings;
    auto index = ReadEntries(gio);
    {
        std::lock_guard hold(entries.lock);
        entries.index = std::move(index);
    }
    entries.made.notify_all();
}

void EntriesChanged(GAppInfoMonitor*, gpointer) { Reindex(*LoadGio()); }

// Starts the index once; false when it cannot be made on the watch.
bool Indexing()
{
    static const bool indexing = OnDesktopWatch([](const Gio& gio) {
        // Told on this thread, whose loop the monitor's signal comes to.
        gio.signal_connect_data(gio.app_info_monitor_get(), "changed", G_CALLBACK(EntriesChanged), nullptr, nullptr,
                                GConnectFlags(0));
        Reindex(gio);
    });
    return indexing;
}

}  // namespace

void IndexDesktopEntries() { Indexing(); }

int DesktopEntryReadings() { return Entries().readings; }

std::optional<bool> DesktopEntryWantsTerminal(const std::string& path)
{
    const std::string target = ResolvedPath(path.c_str());
    if (target.empty())
        return std::nullopt;
    const Gio* gio = LoadGio();
    if (!gio)
        return std::nullopt;
    std::shared_ptr<const Index> index;
    if (Indexing()) {
        Indexed& entries = Entries();
        std::unique_lock hold(entries.lock);
        entries.made.wait(hold, [&entries] { return entries.index != nullptr; });
        index = entries.index;
    } else {
        index = ReadEntries(*gio);  // without the watch: read here and now
    }
    const auto found = index->find(target);
    return found == index->end() ? std::nullopt : std::optional(found->second);
}
