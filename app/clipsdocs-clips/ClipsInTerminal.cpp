#include "ClipsInTerminal.h"

#include "platform/names/NameText.h"
#include "platform/shell/clips/KnowledgeBaseFile.h"
#include "platform/shell/clips/KnowledgeBaseText.h"
#include "platform/shell/clips/LoadReport.h"
#include "platform/shell/clips/NestedLoads.h"
#include "platform/shell/messages/Messages.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

extern char** environ;

namespace {

// `text` as a CLIPS string literal.
std::string ClipsString(const std::string& text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// The CLIPS that prints `text`, line by line.
std::string Say(const std::string& text)
{
    std::string said;
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find('\n', at), text.size());
        said += "(printout t " + ClipsString(text.substr(at, end - at)) + " crlf)\n";
        at = end + 1;
    }
    return said;
}

// A descriptor, inherited by CLIPS, that reads `text`: memory, not a file.
int InMemory(const char* name, const std::string& text)
{
    const int fd = memfd_create(name, 0);
    if (fd < 0)
        return -1;
    for (size_t at = 0; at < text.size();) {
        const ssize_t n = write(fd, text.data() + at, text.size() - at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            close(fd);
            return -1;
        }
        at += size_t(n);
    }
    return fd;
}

std::string FdPath(int fd) { return "/dev/fd/" + std::to_string(fd); }

// Those of the files the knowledge base loads in turn that CLIPS would
// misread, said as a warning.
std::string NestedWarning(std::string_view text)
{
    const NestedLoads loads = NestedLoadsOf(text);
    std::vector<std::string> windows1251;
    for (const std::string& name : loads.files)
        if (EncodingOfFile(name) == KnowledgeBaseEncoding::Windows1251)
            windows1251.push_back(ShownName(name));
    return NestedLoadsLine(windows1251, loads.unnamed);
}

// The batch that loads `file` and tells how that went. CLIPS is given the
// file itself when it is plain UTF-8 and its text in UTF-8 otherwise, each
// on a descriptor, so that no name of it need be written out for CLIPS; it
// is read, bounded, and told of as the knowledge-base window does.
std::string LoadBatch(const char* file)
{
    std::string shown = file;
    shown = ShownName(FileNameIn(shown));
    int fd = -1;
    const KnowledgeBaseFile read = ReadKnowledgeBase(file, kLargestKnowledgeBase, &fd);
    if (read.outcome != KnowledgeBaseFile::Outcome::Read)
        return Say(NotReadLine(shown, read));
    const bool plain = read.text.encoding == KnowledgeBaseEncoding::Utf8 && !read.text.byteOrderMark;
    // A descriptor's name is short; it only shows in /proc.
    const int converted = plain ? -1 : InMemory(shown.substr(0, 200).c_str(), read.text.utf8);
    if (converted >= 0 && fd >= 0)
        close(fd);
    // The file's own descriptor is CLIPS's, across its exec.
    const bool own = converted < 0 && fd >= 0 && fcntl(fd, F_SETFD, 0) == 0;
    const std::string loaded = converted >= 0 ? FdPath(converted) : own ? FdPath(fd) : std::string(file);
    const std::string nested = Say(NestedWarning(read.text.utf8));
    return Say(LoadingLine(shown, read.text)) + "(if (load " + ClipsString(loaded) + ") then " +
           Say(AcceptedLine(shown)) + nested + Say(NextStepLine()) + " else " + Say(RefusedLine(shown)) + nested +
           ")\n";
}

}  // namespace

int RunClipsHere(const char* clips, const char* file)
{
    std::setlocale(LC_ALL, "");
    const std::string batch = file ? LoadBatch(file) : Say(InterpreterLine(Windows1251KnowledgeBasesIn(".")));
    const int fd = InMemory("clipsdocs-batch", batch);
    const std::string batchPath = FdPath(fd);
    char* argv[] = {const_cast<char*>(clips), const_cast<char*>("-f2"), const_cast<char*>(batchPath.c_str()), nullptr};
    if (fd < 0)
        argv[1] = nullptr;
    execve(clips, argv, environ);
    std::fprintf(stderr, "Не удаётся запустить «%s»: %s\n", clips, std::strerror(errno));
    return 127;
}
