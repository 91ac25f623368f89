#include "platform/shell/process/Environment.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <sys/stat.h>

extern char** environ;

namespace {

const char* const kBusAddress = "DBUS_SESSION_BUS_ADDRESS";
// A socket nothing listens on: connecting fails at once, and says nothing.
const char* const kNowhere = "unix:path=/dev/null";
const char* const kStartupId = "DESKTOP_STARTUP_ID";

bool keptOff = false;

struct Snapshot {
    std::vector<std::string> entries;
    std::vector<char*> table;  // into `entries`, ending in a null
    std::vector<std::pair<std::string, const char*>> differences;
};

Snapshot& Children()
{
    static Snapshot snapshot;
    return snapshot;
}

std::once_flag taken;

bool Names(const char* entry, const char* name)
{
    const size_t n = std::strlen(name);
    return std::strncmp(entry, name, n) == 0 && entry[n] == '=';
}

// The user's environment, as the programs we start get it.
void Take()
{
    Snapshot& s = Children();
    for (char** e = environ; *e; ++e)
        if (!Names(*e, kStartupId))
            s.entries.emplace_back(*e);
    for (std::string& entry : s.entries)
        s.table.push_back(entry.data());
    s.table.push_back(nullptr);
}

// Their value of `name`, from the snapshot, or null.
const char* Theirs(const char* name)
{
    for (char* entry : Children().table)
        if (entry && Names(entry, name))
            return entry + std::strlen(name) + 1;
    return nullptr;
}

// Sets ours, and notes what theirs is.
void SetOurs(const char* name, const char* value)
{
    Children().differences.emplace_back(name, Theirs(name));
    setenv(name, value, 1);
}

bool SessionBusThere()
{
    if (std::getenv(kBusAddress))
        return true;
    // Where the D-Bus library and GIO both look next.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat s;
    return runtime && *runtime && stat((std::string(runtime) + "/bus").c_str(), &s) == 0 && S_ISSOCK(s.st_mode);
}

std::string startupId;

// Kept for the window to end the notice with, and out of ours, so that Qt,
// which takes it out as it connects, finds nothing to write while our
// threads read.
void TakeStartupId()
{
    if (const char* id = std::getenv(kStartupId)) {
        startupId = id;
        unsetenv(kStartupId);
    }
}

}  // namespace

void PrepareEnvironment(bool busSilent)
{
    std::call_once(taken, Take);
    if (busSilent || !SessionBusThere()) {
        SetOurs(kBusAddress, kNowhere);
        keptOff = true;
    }
    if (!std::getenv("XDG_RUNTIME_DIR"))
        SetOurs("TMPDIR", "/proc");
    // Qt magnifies by QT_SCALE_FACTOR on top of the factor it takes from the
    // font resolution (QT_FONT_DPI, Xft.dpi): asked for both, text came out
    // at their product, four times its size for twice and twice. The factor
    // named is then the one scale, at the base resolution.
    if (const char* scale = std::getenv("QT_SCALE_FACTOR"); scale && *scale)
        SetOurs("QT_FONT_DPI", "96");
    TakeStartupId();
}

bool SessionBusKeptOff() { return keptOff; }

const std::string& StartupId() { return startupId; }

char* const* ChildEnvironment()
{
    std::call_once(taken, Take);
    return Children().table.data();
}

const std::vector<std::pair<std::string, const char*>>& ChildDifferences()
{
    std::call_once(taken, Take);
    return Children().differences;
}
