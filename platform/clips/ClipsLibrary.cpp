#include "platform/clips/ClipsLibrary.h"

#include <dlfcn.h>

#include <cstdlib>
#include <type_traits>

// CLIPS's header, for the declarations to check ours against. It names
// things in the global namespace freely (TRUE, Run, Reset...), so no other
// file of ours sees it.
extern "C" {
#include <clips/clips.h>
}

namespace {

// The library's name as its package installs it: Debian 12's libclips.
const char* const kSoname = "libclips.so.6";

// `Theirs` is the header's declaration, named only in decltype: taking the
// function's address would have the linker look for CLIPS's library.
template <class Theirs, class Ours> bool Resolve(void* library, const char* name, Ours& into)
{
    static_assert(std::is_same_v<Ours, Theirs>, "a CLIPS call declared unlike CLIPS's own header");
    into = reinterpret_cast<Ours>(dlsym(library, name));
    return into != nullptr;
}

#define CLIPSDOCS_RESOLVE(name) ok = Resolve<decltype(&::name)>(library, #name, api.name) && ok

bool ResolveAll(void* library, ClipsLibrary& api)
{
    bool ok = true;
    CLIPSDOCS_RESOLVE(CreateEnvironment);
    CLIPSDOCS_RESOLVE(DestroyEnvironment);
    CLIPSDOCS_RESOLVE(EnvAddRouterWithContext);
    CLIPSDOCS_RESOLVE(EnvDefineFunction2);
    CLIPSDOCS_RESOLVE(OpenStringSource);
    CLIPSDOCS_RESOLVE(CloseStringSource);
    CLIPSDOCS_RESOLVE(LoadConstructsFromLogicalName);
    CLIPSDOCS_RESOLVE(EnvSetParsingFileName);
    CLIPSDOCS_RESOLVE(EnvClear);
    CLIPSDOCS_RESOLVE(RouteCommand);
    CLIPSDOCS_RESOLVE(CompleteCommand);
    CLIPSDOCS_RESOLVE(SetHaltExecution);
    CLIPSDOCS_RESOLVE(EnvSetHaltRules);
    CLIPSDOCS_RESOLVE(SetEvaluationError);
    CLIPSDOCS_RESOLVE(EnvArgCountCheck);
    CLIPSDOCS_RESOLVE(EnvRtnLexeme);
    return ok;
}

#undef CLIPSDOCS_RESOLVE

struct Loaded {
    ClipsLibrary api{};
    std::string why;
    bool ok = false;
};

Loaded Load()
{
    Loaded loaded;
    // Another build of the library may be named instead (and a name that
    // is not there stands for a system without it).
    const char* override = std::getenv("CLIPSDOCS_CLIPS_LIBRARY");
    const char* name = override && *override ? override : kSoname;
    void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* error = dlerror();
        loaded.why = error ? error : name;
        return loaded;
    }
    if (!ResolveAll(library, loaded.api)) {
        loaded.why = std::string(name) + ": not the CLIPS 6.30 library (a call is missing)";
        return loaded;
    }
    loaded.ok = true;
    return loaded;
}

}  // namespace

const ClipsLibrary* LoadClipsLibrary(std::string* why)
{
    static const Loaded loaded = Load();
    if (!loaded.ok && why)
        *why = loaded.why;
    return loaded.ok ? &loaded.api : nullptr;
}
