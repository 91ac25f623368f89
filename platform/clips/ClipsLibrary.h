// The CLIPS library (Debian's libclips), loaded when a knowledge-base window
// opens rather than linked: Debian ships it without the unversioned link a
// linker needs, and without it installed the window's program still runs,
// to hand the knowledge base over to CLIPS in a terminal.
// Only the calls the engine makes, declared with plain C types; the .cpp
// checks each against CLIPS's own header.
#pragma once

#include <cstddef>
#include <string>

struct ClipsLibrary {
    using Query = int (*)(void*, const char*);
    using Print = int (*)(void*, const char*, const char*);
    using Getc = int (*)(void*, const char*);
    using Ungetc = int (*)(void*, int, const char*);
    using Exit = int (*)(void*, int);
    using Function = int (*)(void*);

    void* (*CreateEnvironment)();
    int (*DestroyEnvironment)(void*);
    int (*EnvAddRouterWithContext)(void*, const char*, int, Query, Print, Getc, Ungetc, Exit, void*);
    int (*EnvDefineFunction2)(void*, const char*, int, Function, const char*, const char*);
    int (*OpenStringSource)(void*, const char*, const char*, std::size_t);
    int (*CloseStringSource)(void*, const char*);
    int (*LoadConstructsFromLogicalName)(void*, const char*);
    void (*EnvSetParsingFileName)(void*, const char*);
    void (*EnvClear)(void*);
    int (*RouteCommand)(void*, const char*, int);
    int (*CompleteCommand)(const char*);
    void (*SetHaltExecution)(void*, int);
    void (*EnvSetHaltRules)(void*, int);
    void (*SetEvaluationError)(void*, int);
    int (*EnvArgCountCheck)(void*, const char*, int, int);
    const char* (*EnvRtnLexeme)(void*, int);
};

// CLIPS's library, loaded once; null when it cannot be, with why in `why`.
const ClipsLibrary* LoadClipsLibrary(std::string* why = nullptr);
