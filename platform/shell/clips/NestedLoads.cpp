/*
 * Scans CLIPS source once, left to right, without parsing it fully: comments and strings are
 * stepped over, and the word after each "(" is compared with the reader names. A match hands the
 * position to ReadArgument, which records the file and returns where the scan goes on. So (load
 * "a.clp") (batch ?f) gives files {"a.clp"} and unnamed true.
 */
#include "platform/shell/clips/NestedLoads.h"

#include <array>
#include <cctype>

namespace {

constexpr std::array<std::string_view, 4> kReaders = {"load", "load*", "batch", "batch*"};

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// Where CLIPS's symbol ends: at a blank or one of its delimiters.
bool EndsSymbol(char c)
{
    return Blank(c) || c == '(' || c == ')' || c == '"' || c == ';' || c == '&' || c == '|' || c == '~' || c == '<';
}

size_t SkipBlanks(std::string_view text, size_t at)
{
    while (at < text.size() && Blank(text[at]))
        ++at;
    return at;
}

// A string literal from its opening quote: its value, and where it ends.
size_t ReadString(std::string_view text, size_t at, std::string* value)
{
    for (++at; at < text.size() && text[at] != '"'; ++at) {
        // A backslash is dropped and the character after it taken as it is, so an escaped quote
        // does not end the string.
        if (text[at] == '\\' && at + 1 < text.size())
            ++at;
        if (value)
            *value += text[at];
    }
    // One past the closing quote; for a string never closed this is size() + 1, so callers must
    // compare with < before indexing.
    return at + 1;
}

size_t SymbolEnd(std::string_view text, size_t at)
{
    while (at < text.size() && !EndsSymbol(text[at]))
        ++at;
    return at;
}

// The argument of a reader's call at `at`: a literal name, or a note that
// it is computed.
size_t ReadArgument(std::string_view text, size_t at, NestedLoads& loads)
{
    at = SkipBlanks(text, at);
    if (at >= text.size())
        return at;
    if (text[at] == '"') {
        std::string name;
        at = ReadString(text, at, &name);
        loads.files.push_back(name);
        return at;
    }
    // The position stays on this character, so the main loop still scans a nested call such as
    // (load (str-cat ...)).
    if (text[at] == '(' || text[at] == '?' || text[at] == '$') {
        loads.unnamed = true;
        return at;
    }
    const size_t end = SymbolEnd(text, at);
    if (end > at)
        loads.files.emplace_back(text.substr(at, end - at));
    return end;
}

}  // namespace

NestedLoads NestedLoadsOf(std::string_view text)
{
    NestedLoads loads;
    for (size_t at = 0; at < text.size();) {
        const char c = text[at];
        if (c == ';') {
            const size_t line = text.find('\n', at);
            at = line == std::string_view::npos ? text.size() : line + 1;
        } else if (c == '"') {
            at = ReadString(text, at, nullptr);
        } else if (c == '(') {
            // Always ends beyond the "(", even when no word follows, so the scan moves on.
            const size_t from = SkipBlanks(text, at + 1), end = SymbolEnd(text, from);
            const std::string_view word = text.substr(from, end - from);
            at = end;
            for (const std::string_view reader : kReaders)
                if (word == reader)
                    at = ReadArgument(text, end, loads);
        } else {
            ++at;
        }
    }
    return loads;
}
