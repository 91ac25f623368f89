// The desktop-entry lookup: an entry, as GIO reads it from a file, read for
// the programs its TryExec and Exec keys name and for its Terminal key.
#include "platform/shell/desktop/DesktopEntry.h"
#include "tests/fuzz/FuzzFile.h"

#include <cstdio>
#include <cstdlib>
#include <gio/gdesktopappinfo.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Gio* gio = LoadGio();
    FUZZ_ASSERT(gio);
    // GIO wants the ".desktop" ending; the memory file's name has none.
    static const std::string entry = [] {
        // In the run's own folder (scripts/fuzz.sh sets TMPDIR), gone with it
        // even when a crash skips the clean-up below.
        const char* folder = std::getenv("TMPDIR");
        std::string name = std::string(folder && *folder ? folder : "/tmp") + "/clipsdocs-fuzz-XXXXXX.desktop";
        const int fd = mkstemps(name.data(), 8);
        FUZZ_ASSERT(fd >= 0);
        close(fd);
        std::atexit([] { unlink(entry.c_str()); });
        return name;
    }();
    FILE* out = std::fopen(entry.c_str(), "wb");
    FUZZ_ASSERT(out && std::fwrite(data, 1, size, out) == size);
    std::fclose(out);
    GDesktopAppInfo* app = g_desktop_app_info_new_from_filename(entry.c_str());
    if (!app)
        return 0;
    const auto [tryExec, exec] = EntryPrograms(*gio, app);
    if (!tryExec.empty() || !exec.empty())
        EntryWantsTerminal(*gio, app);
    g_object_unref(app);
    return 0;
}
