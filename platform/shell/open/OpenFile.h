// Opening a file the way the desktop's file manager would: a program starts,
// a console program is handed back to be started in a terminal, anything
// else opens in its default application. Without windows: the caller shows
// the message and runs this where a hung file system cannot hold it up.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <vector>

struct Opening {
    enum Code {
        Done,
        NotFound,  // the file does not exist
        FolderNotFound,  // nor does its folder
        AccessDenied,  // no permission
        OutOfMemory,
        BadFormat,  // not a program this machine can run
        GivenUp,  // the user stopped waiting: nothing started, nothing told
        NoApplication,  // no application for this kind of file
    } code = Done;
    std::string message = {};  // for the user, when it failed
    // A console program to start in a terminal, on the window's thread,
    // where its terminal is watched; in `folder`.
    std::optional<std::vector<std::string>> inTerminal = {};
    std::string folder = {};
};

// `path` made absolute against our current folder.
std::string AbsolutePath(const std::string& path);

// Opens `path` (absolute) with `parameters` for a program, in `directory`
// or the folder the program starts in. Nothing starts once `givenUp` is set.
Opening OpenFile(const std::string& path, const char* parameters, const char* directory,
                 const std::atomic<bool>& givenUp);

// What starting `path` came to: `error` is errno, 0 when it started.
Opening Started(const std::string& path, int error);
