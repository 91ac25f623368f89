#include "platform/shell/process/Environment.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

extern char** environ;

namespace {

const char* const kBusAddress = "DBUS_SESSION_BUS_ADDRESS";
// A socket nothing listens on: connecting fails at once, and says nothing.
const char* const kNowhere = "unix:path=/dev/null";

bool keptOff = false;

bool SessionBusThere()
{
    if (std::getenv(kBusAddress))
        return true;
    // Where the D-Bus library and GIO both look next.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat s;
    return runtime && *runtime && stat((std::string(runtime) + "/bus").c_str(), &s) == 0 && S_ISSOCK(s.st_mode);
}

bool Names(const char* entry, const char* name)
{
    const size_t n = std::strlen(name);
    return std::strncmp(entry, name, n) == 0 && entry[n] == '=';
}

}  // namespace

void PrepareEnvironment()
{
    if (!SessionBusThere()) {
        setenv(kBusAddress, kNowhere, 1);
        keptOff = true;
    }
    MoveToEndOfEnvironment("DESKTOP_STARTUP_ID");
}

bool SessionBusKeptOff() { return keptOff; }

const char* AddedVariable() { return keptOff ? kBusAddress : nullptr; }

std::vector<char*> ChildEnvironment()
{
    std::vector<char*> entries;
    for (char** e = environ; *e; ++e)
        if (!keptOff || !Names(*e, kBusAddress))
            entries.push_back(*e);
    entries.push_back(nullptr);
    return entries;
}

void MoveToEndOfEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    if (!value)
        return;
    // A variable set anew goes at the end.
    const std::string kept = value;
    unsetenv(name);
    setenv(name, kept.c_str(), 1);
}
