// A knowledge base read for CLIPS: the file's bytes, at most a bound of
// them, in UTF-8 (platform/shell/clips/KnowledgeBaseText.h), or why not.
// Read on CLIPS's own thread, so that a file system that hangs holds up no
// window.
#pragma once

#include "platform/shell/clips/KnowledgeBaseText.h"

#include <cstdint>
#include <string>

struct KnowledgeBaseFile {
    enum class Outcome { Read, Unreadable, TooLarge };
    Outcome outcome = Outcome::Unreadable;
    KnowledgeBaseText text;  // when Read
    std::uint64_t size = 0;  // the file's size, when TooLarge
    std::string why;  // when Unreadable: the system's reason, in Russian
};

// A knowledge base of the office's is some kilobytes; one larger than this
// is no knowledge base, and reading it whole would only fill the memory.
constexpr std::uint64_t kLargestKnowledgeBase = 16 << 20;

KnowledgeBaseFile ReadKnowledgeBase(const std::string& path, std::uint64_t largest = kLargestKnowledgeBase);
