// The launcher's half inside the terminal window: starts CLIPS there, given
// a batch that tells the user, in Russian and before CLIPS's banner, what
// was loaded and what comes next.
#pragma once

// Replaces this process with `clips`, in the current folder. With `file`,
// the knowledge base is loaded, in UTF-8 whatever it was written in,
// without writing anything to disk; without it, the user loads his own, and
// is told how a Windows-1251 one loads right. Returns only when CLIPS
// cannot start, with the exit status.
int RunClipsHere(const char* clips, const char* file);
