// The "#!" check: the line as the kernel reads it, and the whole check on a
// file. What the kernel takes is a part of its buffer: the interpreter's
// name has no blank or NUL in it, the argument does not start with a blank
// (it may end with one: the kernel trims blanks only before a line end), and
// both lie within the buffer's first 255 bytes.
#include "platform/shell/program/FileHead.h"
#include "platform/shell/program/ProgramStart.h"
#include "platform/shell/program/ScriptLine.h"
#include "tests/fuzz/FuzzFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool Blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string bytes = "#!" + std::string(reinterpret_cast<const char*>(data), size);
    const ScriptLine line = ReadScriptLine(bytes);
    const std::string_view buffer = std::string_view(bytes).substr(0, kProgramBuffer - 1);
    if (line.status == ScriptLine::Named) {
        FUZZ_ASSERT(line.interpreter.find_first_of(std::string(" \t\0", 3)) == std::string::npos);
        FUZZ_ASSERT(line.argument.find('\0') == std::string::npos);
        FUZZ_ASSERT(line.argument.empty() || !Blank(line.argument.front()));
        FUZZ_ASSERT(line.interpreter.empty() || buffer.find(line.interpreter) != std::string_view::npos);
        FUZZ_ASSERT(line.argument.empty() || buffer.find(line.argument) != std::string_view::npos);
    } else {
        FUZZ_ASSERT(line.interpreter.empty() && line.argument.empty());
    }
    const std::string& path = InputAsFile(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    const FileHead file(path);
    CheckStart(file, file.Head(kProgramBuffer), nullptr, path, "/nonexistent");
    return 0;
}
