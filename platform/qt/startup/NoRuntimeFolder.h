// Qt asks for the session's runtime folder while it starts (to see whether
// it runs in a sandbox). Without XDG_RUNTIME_DIR it would make a folder of its
// own in the temporary folder, runtime-$USER, and leave it there, although
// this program keeps nothing. Our temporary folder is then /proc, where
// nothing can be made (PrepareEnvironment); while an object of this class
// lives, what Qt says about that is not shown.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <QtGlobal>

class NoRuntimeFolder {
public:
    NoRuntimeFolder();
    ~NoRuntimeFolder();
    NoRuntimeFolder(const NoRuntimeFolder&) = delete;
    NoRuntimeFolder& operator=(const NoRuntimeFolder&) = delete;

private:
    bool active_ = false;
    QtMessageHandler previous_ = nullptr;
};
