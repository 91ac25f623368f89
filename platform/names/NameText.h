// File names are bytes, and not all of them are text in the user's encoding.
// Here they become text and back with nothing lost: each byte that does not
// decode stands for itself as the lone surrogate U+DC80 + byte (which no
// valid text contains), and turns back into that very byte. A name is
// decoded whole, never a character at a time through a converter that might
// drop what it takes for a byte-order mark.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <string>
#include <string_view>

// Bytes to a name: text in the locale's encoding (UTF-8, or an 8-bit one such
// as KOI8-R), with undecodable bytes kept as above. In an 8-bit encoding a
// byte is text only when no other byte means the same character and it does
// not mean an ASCII one, so that the way back is the same byte.
std::u32string DecodeName(std::string_view bytes);

// A name back to its bytes. Characters typed by the user are encoded in the
// locale's encoding; those it has no byte for, in UTF-8.
std::string EncodeName(std::u32string_view name);

// The name as the screen shows it, wherever it is shown: the open dialog's
// list and lines, and every message. What would not show as itself is
// written out: each byte kept as itself as \xE9, control characters as \n,
// \t, \r or \x1B, invisible and direction-changing characters (U+200B..200F,
// U+202A..202E, U+2066..2069, U+FEFF, ...) as \u202E, and a backslash as \\,
// and what would draw as another name does (a blank other than U+0020, a
// combining accent a composed letter could stand for, the letters of another
// script inside a word: Cyrillic "а" in "pаypal" as \u0430), so that no
// two names show alike. A name that draws as another of its folder though
// each is of one script (Cyrillic "сор" beside Latin "cop"; LookAlikes.h)
// is `apart`: all it has beyond ASCII is written out too.
std::u32string ShownText(std::u32string_view name, bool apart = false);
// Of bytes, in UTF-8.
std::string ShownName(std::string_view bytes);

// Typed text back to the name it shows: the escapes above are read, and a
// backslash that begins none stays itself.
std::u32string NameFromShownText(std::u32string_view shown);

// UTF-8 of a name's characters, lone surrogates and all.
std::string Utf8(std::u32string_view text);
