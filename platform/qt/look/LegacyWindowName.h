// Older window managers, task bars and tools read a window's caption from
// its WM_NAME property, in the encoding the property's type names. Qt writes
// the caption's UTF-8 bytes there as if they were the locale's own text, so
// under the C locale or an 8-bit one they read it as garbage (_NET_WM_NAME,
// which newer ones read, is right). On X11 every top-level window of ours
// gets its WM_NAME written anew as COMPOUND_TEXT, the form the ICCCM asks
// for, whenever its caption is set.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <QString>

#include <optional>
#include <string>

// Installs that on the application; does nothing on other window systems.
void KeepLegacyWindowNamesRight();

// `caption` as COMPOUND_TEXT: ASCII as it is, other letters from the right
// halves of ISO 8859-1 (Western) and ISO 8859-5 (Cyrillic), each announced by
// its escape sequence. Nullopt when a character is in neither.
std::optional<std::string> CompoundText(const QString& caption);
