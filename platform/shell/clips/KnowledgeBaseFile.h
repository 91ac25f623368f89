// Reading knowledge bases from disk, only ever a bounded head: a FIFO would
// wait for a writer, and a huge or endless file would take its whole size.
// No Qt: both roads to CLIPS share it.
#pragma once

#include "platform/shell/clips/KnowledgeBaseText.h"

#include <string>
#include <vector>

// How much of a knowledge base is read to tell its encoding: far more than
// any knowledge base holds, and a Windows-1251 one gives itself away in its
// first Russian word.
constexpr size_t kKnowledgeBaseHead = 1 << 20;

struct KnowledgeBaseBytes {
    std::string bytes;
    bool whole = false;  // `bytes` are the whole file, not a head cut short
};

// Up to `limit` bytes of the regular file open on `fd`, from its current
// offset; false when it is no regular file or cannot be read.
bool ReadKnowledgeBase(int fd, size_t limit, KnowledgeBaseBytes& read);

// The encoding of the file `path`, by its head; UTF-8 when it is no regular
// file or cannot be read (CLIPS will say so itself).
KnowledgeBaseEncoding EncodingOfFile(const std::string& path);

// The knowledge bases (*.clp, any case) in `folder` written in Windows-1251,
// by name, sorted; at most `most` of them.
std::vector<std::string> Windows1251KnowledgeBasesIn(const std::string& folder, size_t most = 10);
