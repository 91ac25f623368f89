#include "platform/shell/program/ScriptLine.h"

#include <cstring>

namespace {

// The kernel's helpers, which look at both ends of the range they are given.
bool Blank(char c) { return c == ' ' || c == '\t'; }

const char* NextNonBlank(const char* first, const char* last)
{
    for (; first <= last; ++first)
        if (!Blank(*first))
            return first;
    return nullptr;
}

const char* NextTerminator(const char* first, const char* last)
{
    for (; first <= last; ++first)
        if (Blank(*first) || !*first)
            return first;
    return nullptr;
}

}  // namespace

ScriptLine ReadScriptLine(std::string_view head)
{
    std::string buffer(head.substr(0, kProgramBuffer));
    buffer.resize(kProgramBuffer, '\0');
    const char* const start = buffer.data();
    const char* const last = start + kProgramBuffer - 1;
    ScriptLine line;
    // The kernel looks for the line end with strnchr, which stops at a NUL.
    const char* end = start + std::strcspn(start, "\n");
    if (end > last || *end != '\n') {
        // No line end: the name must end within the buffer, or it was cut.
        const char* name = NextNonBlank(start + 2, last);
        if (!name)
            return line;
        if (!NextTerminator(name, last)) {
            line.status = ScriptLine::NameCut;
            return line;
        }
        end = last;  // the buffer's last byte is not part of the line
    }
    while (Blank(end[-1]))
        --end;
    const char* name = NextNonBlank(start + 2, end);
    if (!name || name == end)
        return line;
    const char* separator = NextTerminator(name, end);
    const char* nameEnd = separator && separator < end ? separator : end;
    line.status = ScriptLine::Named;
    line.interpreter.assign(name, nameEnd);
    if (separator && separator < end && *separator != '\0')
        if (const char* argument = NextNonBlank(separator, end); argument && argument < end)
            line.argument.assign(argument, end);
    // Each is a C string to the kernel: it ends at the first NUL.
    line.interpreter.resize(std::strlen(line.interpreter.c_str()));
    line.argument.resize(std::strlen(line.argument.c_str()));
    return line;
}
