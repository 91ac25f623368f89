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
