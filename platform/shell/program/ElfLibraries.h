// The shared libraries an ELF program asks for (its DT_NEEDED entries), as
// the dynamic loader finds them, without running anything.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <optional>
#include <string>
#include <vector>

class FileHead;
struct ElfImage;

// The names of the libraries the program `image` of `file` needs, in order.
// A program linked statically needs none. Nullopt when they cannot be told:
// the file is cut short or malformed where they are, or they would take
// more than what is left of the file's read budget (FileHead.h).
std::optional<std::vector<std::string>> NeededLibraries(const FileHead& file, const ElfImage& image);

// Whether one of `libraries` draws windows: X11, XCB, Wayland, GTK, Qt's
// GUI, SDL, and the like.
bool LinksDisplayLibrary(const std::vector<std::string>& libraries);
