/*
 * Escapes bytes one at a time, strictly for words that must be decoded again, and only where
 * needed for titles that people read.
 */
#include "platform/shell/terminal/TerminalWords.h"

#include <cstdio>
#include <glib.h>

namespace {

bool Plain(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '.';
}

std::string Escaped(unsigned char c, const char* format)
{
    char escape[8];
    std::snprintf(escape, sizeof escape, format, c);
    return escape;
}

bool Control(gunichar c) { return c < 0x20 || (c >= 0x7f && c < 0xa0); }

}  // namespace

std::string TerminalWord(const std::string& bytes)
{
    if (bytes.empty())
        return "_";
    std::string word;
    // Escaping "_" too keeps decoding unambiguous: "a b_" becomes "a_20b_5f".
    for (unsigned char c : bytes)
        word += Plain(c) ? std::string(1, char(c)) : Escaped(c, "_%02x");
    return word;
}

std::string TerminalTitle(const std::string& name)
{
    std::string title = name.starts_with('-') ? "./" : "";
    for (size_t at = 0; at < name.size();) {
        const gunichar c = g_utf8_get_char_validated(name.data() + at, gssize(name.size() - at));
        // Stepping one byte on, not a whole character, leaves the rest of a control character to
        // be escaped as invalid: U+0085, bytes C2 85, becomes "\xC2\x85".
        if (c == gunichar(-1) || c == gunichar(-2) || Control(c)) {
            title += Escaped(static_cast<unsigned char>(name[at]), "\\x%02X");
            ++at;
            continue;
        }
        const size_t length = g_utf8_skip[static_cast<unsigned char>(name[at])];
        title.append(name, at, length);
        at += length;
    }
    return title;
}
