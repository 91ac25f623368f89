// Qt asks for the session's runtime folder while it starts (to see whether
// it runs in a sandbox). Without XDG_RUNTIME_DIR it would make a folder of its
// own in the temporary folder, runtime-$USER, and leave it there, although
// this program keeps nothing. While an object of this class lives, that
// folder cannot be made: the temporary folder is, to Qt, one where nothing can
// be made, and what Qt says about it is not shown. Programs started later see
// the environment as it was.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <QtGlobal>

#include <optional>
#include <string>

class NoRuntimeFolder {
public:
    NoRuntimeFolder();
    ~NoRuntimeFolder();
    NoRuntimeFolder(const NoRuntimeFolder&) = delete;
    NoRuntimeFolder& operator=(const NoRuntimeFolder&) = delete;

private:
    bool active_ = false;
    std::optional<std::string> tmpdir_;  // TMPDIR as it was
    QtMessageHandler previous_ = nullptr;
};
