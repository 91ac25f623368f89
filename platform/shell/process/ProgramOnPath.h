// Finding a program by name, one rule for every look-up: PATH's absolute
// folders only, since a relative one (".", "bin") would find a program by
// wherever we happen to be; and only a file we may run, never a folder.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <optional>
#include <string>

// Whether `path` is a regular file we may run.
bool IsProgram(const std::string& path);

// `name` in PATH, or nullopt; a name with a slash is taken as written.
std::optional<std::string> ProgramOnPath(const std::string& name);
