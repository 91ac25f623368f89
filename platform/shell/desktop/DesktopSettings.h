// A desktop's own settings, as GSettings holds them (MATE's and Cinnamon's
// chosen terminal, for one).
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <optional>
#include <string>

// The string `key` of the GSettings schema `schema`, or nullopt when GIO,
// the schema or the key is missing. The schema is looked up first: GIO
// aborts the program asked for one that is not installed.
std::optional<std::string> DesktopSetting(const char* schema, const char* key);
