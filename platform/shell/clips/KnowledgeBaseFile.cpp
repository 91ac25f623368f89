#include "platform/shell/clips/KnowledgeBaseFile.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool KnowledgeBaseName(const std::string& name)
{
    return name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".clp") == 0;
}

}  // namespace

bool ReadKnowledgeBase(int fd, size_t limit, KnowledgeBaseBytes& read)
{
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    read.bytes.assign(std::min<size_t>(limit, size_t(st.st_size) + 1), '\0');
    size_t size = 0;
    for (ssize_t got;
         size < read.bytes.size() && (got = ::read(fd, read.bytes.data() + size, read.bytes.size() - size)) != 0;)
        if (got > 0)
            size += size_t(got);
        else if (errno != EINTR)
            return false;
    read.whole = size < limit;
    read.bytes.resize(std::min(size, limit));
    return true;
}

KnowledgeBaseEncoding EncodingOfFile(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return KnowledgeBaseEncoding::Utf8;
    KnowledgeBaseBytes head;
    const bool read = ReadKnowledgeBase(fd, kKnowledgeBaseHead, head);
    close(fd);
    return read ? EncodingOf(head.bytes, !head.whole) : KnowledgeBaseEncoding::Utf8;
}

std::vector<std::string> Windows1251KnowledgeBasesIn(const std::string& folder, size_t most)
{
    std::vector<std::string> found;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return found;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (found.size() < most && KnowledgeBaseName(name) &&
            EncodingOfFile(folder + "/" + name) == KnowledgeBaseEncoding::Windows1251)
            found.push_back(name);
    }
    closedir(dir);
    std::sort(found.begin(), found.end());
    return found;
}
