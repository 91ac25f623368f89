// Starts a candidate program and ends it again.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

struct Started {
    pid_t pid = -1;
    double execAt = 0;  // NowMs() just before the program's exec
};

// Starts argv in the folder given, with `environment` (NAME=value) added to
// ours, its output thrown away. Throws when it cannot.
Started Launch(const std::vector<std::string>& argv, const std::string& folder,
               const std::vector<std::string>& environment = {});

// Ends the process (SIGTERM, then SIGKILL after a second) and reaps it.
void Stop(pid_t pid);

// Reaps the process once it ends by itself: NowMs() then, or a negative
// number when it had not ended after `timeoutMs` (it is left running).
double Reaped(pid_t pid, double timeoutMs);

struct Memory {
    double residentMiB = 0;
    double anonymousMiB = 0;
};
// From /proc: the resident set and its anonymous part.
Memory MemoryOf(pid_t pid);

// From /proc: the CPU time the process has used so far, every thread's, in
// ms (counted in clock ticks, so in steps of 10 ms or so).
double CpuMsOf(pid_t pid);
