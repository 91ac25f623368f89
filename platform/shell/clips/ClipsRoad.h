// How CLIPS is started in a terminal window: through the knowledge-base
// launcher, which, run again inside the terminal with kInTerminal, starts
// CLIPS there with what the user is to be told before its banner.
#pragma once

#include <string>

inline constexpr const char* kInTerminal = "--in-terminal";

// Whether `program` is the CLIPS interpreter: the very file `clips` on PATH
// leads to.
bool IsClipsInterpreter(const std::string& program);
