// The ELF check and the needed-library list, on a file as the shell reads a
// program: whatever the headers claim, the reading stays within the file's
// budget, and the libraries kept are no more than what was read.
#include "platform/shell/program/ElfFile.h"
#include "platform/shell/program/ElfLibraries.h"
#include "platform/shell/program/FileHead.h"
#include "platform/shell/program/ProgramStart.h"
#include "platform/shell/program/ScriptLine.h"
#include "tests/fuzz/FuzzFile.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& path = InputAsFile(data, size);
    const FileHead file(path);
    const std::string head = file.Head(kProgramBuffer);
    const auto native = ReadElfImage(file, kNativeWide);
    if (IsElf(head))
        CheckStart(file, head, native ? &*native : nullptr, path, "/nonexistent");
    for (const bool wide : {true, false}) {
        const auto image = ReadElfImage(file, wide);
        if (!image)
            continue;
        FUZZ_ASSERT(!image->segmentsRead || image->segments.size() * (wide ? 56 : 32) <= 64 * 1024);
        if (const auto libraries = NeededLibraries(file, *image)) {
            std::size_t kept = 0;
            for (const std::string& library : *libraries)
                kept += library.size();
            FUZZ_ASSERT(kept <= kReadBudget);
            LinksDisplayLibrary(*libraries);
        }
    }
    FUZZ_ASSERT(file.Left() <= kReadBudget);
    return 0;
}
