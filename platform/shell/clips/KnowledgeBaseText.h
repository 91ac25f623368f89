// A CLIPS knowledge base's text as CLIPS reads it right. Debian's CLIPS
// takes its input as bytes: the bytes 0xF8 to 0xFF («ш» to «я» in
// Windows-1251) are "unprintable" to it and 0xFF ends its input, while every
// byte of UTF-8's Cyrillic is below 0xF8. So a knowledge base is handed to
// CLIPS in UTF-8, whatever the office wrote it in.
// No Qt: the terminal road and the knowledge-base window share it.
#pragma once

#include <string>
#include <string_view>

enum class KnowledgeBaseEncoding {
    Utf8,  // UTF-8, with or without a byte-order mark
    Windows1251,  // anything that is not UTF-8, as a knowledge base from Windows is
};

struct KnowledgeBaseText {
    KnowledgeBaseEncoding encoding = KnowledgeBaseEncoding::Utf8;
    bool byteOrderMark = false;  // the file began with UTF-8's byte-order mark
    std::string utf8;  // the text in UTF-8, without a byte-order mark; line ends as they were
};

// Which encoding `bytes` are in. `cutShort` says the bytes are only the
// file's head, so that a character cut off at its end is no fault.
KnowledgeBaseEncoding EncodingOf(std::string_view bytes, bool cutShort = false);

// `bytes` in UTF-8: as they are when they are UTF-8 already (less a
// byte-order mark), converted from Windows-1251 otherwise. Nothing is lost:
// the one byte Windows-1251 leaves undefined (0x98) becomes U+FFFD.
KnowledgeBaseText KnowledgeBaseToUtf8(std::string_view bytes);
