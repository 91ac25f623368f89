#include "platform/shell/Programs.h"

#include "platform/shell/DesktopEntries.h"
#include "platform/shell/ElfLibraries.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The whole file, mapped read-only for as long as the object lives.
class MappedFile {
public:
    explicit MappedFile(const std::string& path)
    {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        struct stat st;
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
            void* data = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (data != MAP_FAILED) {
                data_ = static_cast<const char*>(data);
                size_ = static_cast<size_t>(st.st_size);
            }
        }
        close(fd);
    }
    ~MappedFile()
    {
        if (data_)
            munmap(const_cast<char*>(data_), size_);
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::string_view bytes() const { return {data_, size_}; }

private:
    const char* data_ = nullptr;
    size_t size_ = 0;
};

bool IsExecutableRegularFile(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The interpreter a "#!" script names, or empty for other files.
std::string ScriptInterpreter(const std::string& path)
{
    const MappedFile file(path);
    const std::string_view bytes = file.bytes();
    if (bytes.substr(0, 2) != "#!")
        return {};
    std::string_view line =
        bytes.substr(2, bytes.find('\n') == std::string_view::npos ? bytes.size() : bytes.find('\n') - 2);
    const auto start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return {};
    line = line.substr(start);
    return std::string(line.substr(0, line.find_first_of(" \t\r")));
}

}  // namespace

bool ScriptInterpreterMissing(const std::string& path)
{
    const std::string interpreter = ScriptInterpreter(path);
    return !interpreter.empty() && access(interpreter.c_str(), X_OK) != 0;
}

FileKind ClassifyFile(const std::string& path)
{
    if (!IsExecutableRegularFile(path))
        return FileKind::Document;
    const MappedFile file(path);
    const std::string_view bytes = file.bytes();
    const bool elf = bytes.substr(0, 4) == "\x7f"
                                           "ELF";
    const bool script = bytes.substr(0, 2) == "#!";
    if (!elf && !script)
        return FileKind::Document;

    if (const auto terminal = DesktopEntryWantsTerminal(path))
        return *terminal ? FileKind::ConsoleProgram : FileKind::WindowProgram;
    if (script)
        return FileKind::ConsoleProgram;
    const auto libraries = NeededLibraries(bytes);
    return libraries && !LinksDisplayLibrary(*libraries) ? FileKind::ConsoleProgram : FileKind::WindowProgram;
}
