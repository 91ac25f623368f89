// Opening a document in the default application for its type, from the
// freedesktop MIME database (mimeapps.list and the installed desktop
// entries), as the desktop's file manager does.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <string>

struct DocumentResult {
    enum Outcome { Opened, NoApplication, LaunchFailed } outcome;
    std::string application;  // the application's name, when one was found
    std::string reason;  // why the launch failed
    int error = 0;  // the errno behind it, when known
};

// Starts the default application for `path` with exactly that file and
// returns without waiting for it.
DocumentResult OpenDocument(const std::string& path);
