// Starting programs: one way for every program we start ourselves (the
// direct spawn, and the terminal with its watcher), so that a fault of
// spawning is mended in one place. Every program gets the environment of
// ChildEnvironment() (Environment.h), standard input from /dev/null, no
// other descriptor of ours, and a session of its own; nobody is left for us
// to wait for.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <functional>
#include <spawn.h>
#include <string>
#include <vector>

// argv[0] is the program's path. Returns 0 once it runs, or the errno that
// kept it from starting.
int SpawnDetached(const std::vector<std::string>& argv, const char* directory);

// How a program we start is set up between its clone and its exec: every
// signal handled by default and none blocked, descriptors 0 to 2 open (on
// /dev/null where ours are closed), standard input from /dev/null, standard
// error from `standardError` when one is given, in `folder` (or ours, when
// null), with no other descriptor of ours. Made before any fork, so that
// the process that starts the program allocates nothing; posix_spawn then
// clones without copying our memory, and tells exec's errno.
class SpawnPlan {
public:
    explicit SpawnPlan(const char* folder, int standardError = -1);
    ~SpawnPlan();
    SpawnPlan(const SpawnPlan&) = delete;
    SpawnPlan& operator=(const SpawnPlan&) = delete;
    // Async-signal-safe. Returns 0 once `args` runs, or the errno.
    int Spawn(pid_t* pid, char* const* args, char* const* environment) const;

private:
    posix_spawnattr_t attributes_;
    posix_spawn_file_actions_t actions_;
};

// Runs `middle` (async-signal-safe work that starts what is to outlive it)
// in a process in a session of its own, made by vfork, which copies none of
// our memory: what it starts is then nobody's child of ours. It ends once
// `middle` returns, with what that returns (0, or an errno), and is reaped
// here. Returns that, or vfork's errno.
int InDetachedSession(const std::function<int()>& middle);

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
