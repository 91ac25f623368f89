// Work that may hang (a file system that stopped answering, a session bus
// that takes a call and never answers) runs on a thread nobody waits for:
// the caller goes on, and the program can end whatever such a thread is
// stuck in, since nothing ever joins it. Every such thread of the program
// starts here, so that the exit guard knows how many are still at work.
// No Qt: the shell's rooms use it as the Qt rooms do.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <functional>

// At most this many at work at once: each one stuck in a hung share holds a
// thread (and, for a folder, an inotify instance) until the share answers.
constexpr int kMostWorkersAtWork = 32;

// Starts `work` on a thread of its own, which no one waits for. False, and
// `work` never runs, when the system gives no thread or kMostWorkersAtWork
// are at work already.
[[nodiscard]] bool RunDetached(std::function<void()> work);

// How many threads RunDetached started are still at work: stuck, some of
// them, in a file system or on a bus.
int DetachedAtWork();

// Starts `work` on a thread of its own for the rest of the program: one that
// waits on a loop of its own between short pieces of work. It is not counted
// at work, so the program ends in order beside it: whatever it touches must
// never be taken down (kept on the heap, never freed). False, and `work`
// never runs, when the system gives no thread.
[[nodiscard]] bool RunResident(std::function<void()> work);
