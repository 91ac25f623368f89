// Starting a terminal window and watching until the program in it starts,
// so that a terminal that refuses its command line, fails, or never runs the
// program is told to the user rather than passed over in silence.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <string>
#include <vector>

// What became of a terminal window, as the watcher tells it.
struct TerminalVerdict {
    enum Kind : int {
        Started,  // the program in it runs
        TerminalFailed,  // the terminal ended with `status` before the program started
        NeverStarted,  // it ran, but the program never started in it
        ProgramFailed,  // the runner could not start the program: `error`
    } kind = Started;
    int status = 0;  // as waitpid gives it
    int error = 0;
    char said[480] = {};  // the terminal's first line on standard error
};

// The socket through which the runner in the terminal says whether the
// program started: an abstract one, named `name`, bound and listening.
// Returns its descriptor, or -1.
int ListenForRunner(std::string& name);

struct TerminalStart {
    int error = 0;  // why the terminal itself could not start, or 0
    int verdict = -1;  // when it did: where its TerminalVerdict will come
    bool lost = false;  // the watcher ended before it could tell either
};

// Starts `argv` (a terminal's command line) in `folder` in a session of its
// own, watched by a process of ours that is nobody's child to wait for: it
// passes the terminal's standard error on to ours, keeping its first line,
// takes the runner's word on `listener`, and writes one TerminalVerdict to
// `verdict` once it knows. A terminal that hands its window to a server and
// ends well is given a while for the program to start in it.
TerminalStart SpawnTerminal(const std::vector<std::string>& argv, const std::string& folder, int listener);

// Reads the verdict; false when the watcher ended without one.
bool ReadVerdict(int fd, TerminalVerdict& verdict);
