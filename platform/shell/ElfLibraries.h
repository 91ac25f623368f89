// Reads what the kernel and the dynamic loader would look at in an ELF
// executable, without running anything: its class and machine, the loader it
// names, and the shared libraries it asks for (its DT_NEEDED entries).
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include "platform/shell/StartProblem.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class FileHead;

// The names of the libraries an ELF file needs, in order. An executable
// linked statically needs none. Nullopt when the bytes are not an ELF file of
// this machine's byte order, or are cut short. Only the headers, the dynamic
// section and the names are read, a few kilobytes whatever the file's size.
std::optional<std::vector<std::string>> NeededLibraries(std::string_view image);
std::optional<std::vector<std::string>> NeededLibraries(const FileHead& file);

// Whether the kernel would start the ELF file at all: None, NotThisMachine
// (another class, byte order or processor), CutShort or LoaderMissing.
StartProblem CheckElfStart(const FileHead& file);

// Whether one of `libraries` draws windows: X11, XCB, Wayland, GTK, Qt's
// GUI, SDL, and the like.
bool LinksDisplayLibrary(const std::vector<std::string>& libraries);
