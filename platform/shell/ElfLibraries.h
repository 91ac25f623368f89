// Reads which shared libraries an ELF executable asks for, without running
// anything: the DT_NEEDED entries of its dynamic section.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The names of the libraries `image` (a whole ELF file) needs, in order. An
// executable linked statically needs none. Nullopt when the bytes are not
// an ELF file of this machine's byte order, or are cut short.
std::optional<std::vector<std::string>> NeededLibraries(std::string_view image);

// Whether one of `libraries` draws windows: X11, XCB, Wayland, GTK, Qt's
// GUI, SDL, and the like.
bool LinksDisplayLibrary(const std::vector<std::string>& libraries);
