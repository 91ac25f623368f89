#include "platform/shell/program/BinfmtMisc.h"

#include "platform/shell/program/FileHead.h"
#include "platform/shell/program/ScriptLine.h"

#include <dirent.h>
#include <memory>
#include <sstream>

namespace {

// An entry as its file under the folder shows it.
struct Entry {
    bool enabled = false;
    std::size_t offset = 0;
    std::string magic, mask;  // bytes; for an extension, the extension
    bool byExtension = false;
};

std::string Text(const std::string& path)
{
    const FileHead file(path, 4096);
    return file.IsOpen() ? file.Head(4096) : std::string();
}

std::string FromHex(const std::string& hex)
{
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(char(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

Entry ReadEntry(const std::string& text)
{
    Entry entry;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string key, value;
        words >> key >> value;
        if (key == "enabled")
            entry.enabled = true;
        else if (key == "offset")
            entry.offset = std::size_t(std::stoul(value));
        else if (key == "magic")
            entry.magic = FromHex(value);
        else if (key == "mask")
            entry.mask = FromHex(value);
        else if (key == "extension")
            entry.byExtension = true, entry.magic = value.substr(value.empty() ? 0 : 1);
    }
    return entry;
}

// As the kernel's check_file: the magic is compared within its buffer of
// the file's first bytes, NUL-padded; an extension is what follows the
// path's last dot, wherever that dot is.
bool Takes(const Entry& entry, std::string_view head, const std::string& path)
{
    if (!entry.enabled)
        return false;
    if (entry.byExtension) {
        const auto dot = path.rfind('.');
        return dot != std::string::npos && path.substr(dot + 1) == entry.magic;
    }
    std::string buffer(head.substr(0, kProgramBuffer));
    buffer.resize(kProgramBuffer, '\0');
    if (entry.magic.empty() || entry.offset + entry.magic.size() > buffer.size())
        return false;
    for (std::size_t i = 0; i < entry.magic.size(); ++i) {
        const char mask = i < entry.mask.size() ? entry.mask[i] : char(0xFF);
        if ((buffer[entry.offset + i] ^ entry.magic[i]) & mask)
            return false;
    }
    return true;
}

}  // namespace

bool TakenByBinfmtMisc(std::string_view head, const std::string& path, const std::string& folder)
{
    if (Text(folder + "/status").rfind("enabled", 0) != 0)
        return false;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
    if (!dir)
        return false;
    while (const dirent* e = readdir(dir.get())) {
        const std::string name = e->d_name;
        if (name == "." || name == ".." || name == "status" || name == "register")
            continue;
        try {
            if (Takes(ReadEntry(Text(folder + "/" + name)), head, path))
                return true;
        } catch (const std::exception&) {
            // An entry we cannot read is taken to claim the file: the kernel may know better than we.
            return true;
        }
    }
    return false;
}
