// Starts a program as a process of its own: a new session, our current or
// the given folder, standard input from /dev/null, no other descriptor of
// ours, and nobody left for us to wait for.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <string>
#include <vector>

// argv[0] is the program's path. Returns 0 once it runs, or the errno that
// kept it from starting.
int SpawnDetached(const std::vector<std::string>& argv, const char* directory);

// Detaches the calling process into a session of its own; for use between
// fork and exec of programs started by other means.
void DetachChild();

// For use between fork and exec (async-signal-safe): default signal
// handling and mask; descriptors 0 to 2 open, on /dev/null where ours were
// closed (or a descriptor opened later would land there, and the program's
// output, or a terminal's pty, with it), and standard input from /dev/null.
void ResetSignals();
void StandardDescriptorsOpen();
void StdinFromNull();
// Reports `error` on `pipe` and ends the child.
[[noreturn]] void FailChild(int pipe, int error);
