// Starting programs: one way for every program we start ourselves (the
// direct spawn, and the terminal with its watcher), so that a fault of
// spawning is mended in one place. Every program gets the environment of
// ChildEnvironment() (Environment.h), standard input from /dev/null, no
// other descriptor of ours, and a session of its own; nobody is left for us
// to wait for.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <functional>
#include <string>
#include <vector>

// argv[0] is the program's path. Returns 0 once it runs, or the errno that
// kept it from starting.
int SpawnDetached(const std::vector<std::string>& argv, const char* directory);

// Runs `grandchild` (async-signal-safe work, which should not return) in a
// process in a session of its own that is nobody's child of ours: forked
// twice, the one between ending at once and reaped here. Should that one
// fail to fork, it writes the errno to `report`. Returns fork's errno here,
// or 0.
int ForkDetached(int report, const std::function<void()>& grandchild);

// In a forked child: runs `args` in `folder` (or ours, when null) with
// `environment`; on failure writes the errno to `report` and ends.
[[noreturn]] void ExecProgram(char* const* args, const char* folder, char* const* environment, int report);

// A command line as execve takes it: pointers into `argv`, ending in a null.
std::vector<char*> ArgumentTable(const std::vector<std::string>& argv);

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
