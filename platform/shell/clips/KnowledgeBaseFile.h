// Reading knowledge bases from disk, only ever a bounded part: a FIFO would
// wait for a writer, and a huge or endless file would take its whole size.
// No Qt: both roads to CLIPS share it.
#pragma once

#include "platform/shell/clips/KnowledgeBaseText.h"

#include <cstdint>
#include <string>
#include <vector>

// The one bound on a knowledge base read whole, on either road: the
// office's knowledge bases are some kilobytes, the largest a few hundred;
// a file larger than this is no knowledge base (a log, an image, a disk),
// CLIPS would take minutes over it, and reading it whole would only fill
// the memory.
constexpr std::uint64_t kLargestKnowledgeBase = 16 << 20;

// How much of a file is read only to tell its encoding (the files a
// knowledge base loads in turn, a folder's knowledge bases): a Windows-1251
// one gives itself away in its first Russian word.
constexpr size_t kKnowledgeBaseHead = 1 << 20;

struct KnowledgeBaseBytes {
    std::string bytes;
    bool whole = false;  // `bytes` are the whole file, not a head cut short
};

// Up to `limit` bytes of the regular file open on `fd`, from its current
// offset; false when it is no regular file (`error` 0, or EISDIR for a
// folder) or cannot be read (`error` the system's errno).
bool ReadKnowledgeBase(int fd, size_t limit, KnowledgeBaseBytes& read, int* error = nullptr);

// A knowledge base read whole for CLIPS, in UTF-8, or why not.
struct KnowledgeBaseFile {
    enum class Outcome { Read, Unreadable, TooLarge };
    Outcome outcome = Outcome::Unreadable;
    KnowledgeBaseText text;  // when Read
    std::uint64_t size = 0;  // the file's size, when TooLarge
    std::string why;  // when Unreadable: the system's reason, in the user's language
};

// The knowledge base `path`: read when it is a regular file of at most
// `largest` bytes (opened without blocking, so that a named pipe waits for
// no writer). With `kept`, a file read is left open there, at its start,
// for CLIPS to read itself.
KnowledgeBaseFile ReadKnowledgeBase(const std::string& path, std::uint64_t largest = kLargestKnowledgeBase,
                                    int* kept = nullptr);

// The encoding of the file `path`, by its head; UTF-8 when it is no regular
// file or cannot be read (CLIPS will say so itself).
KnowledgeBaseEncoding EncodingOfFile(const std::string& path);

// The knowledge bases (*.clp, any case) in `folder` written in Windows-1251,
// by name, sorted; at most `most` of them.
std::vector<std::string> Windows1251KnowledgeBasesIn(const std::string& folder, size_t most = 10);
