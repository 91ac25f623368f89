#include "platform/shell/clips/KnowledgeBaseText.h"

#include <algorithm>
#include <cstdint>
#include <glib.h>

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Windows-1251's upper half below the letters А to я (0xC0 to 0xFF, which
// are U+0410 to U+044F in order).
constexpr char16_t kUpperHalf[64] = {
    u'\u0402', u'\u0403', u'\u201A', u'\u0453', u'\u201E', u'\u2026', u'\u2020', u'\u2021',  // 0x80
    u'\u20AC', u'\u2030', u'\u0409', u'\u2039', u'\u040A', u'\u040C', u'\u040B', u'\u040F',  // 0x88
    u'\u0452', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',  // 0x90
    u'\uFFFD', u'\u2122', u'\u0459', u'\u203A', u'\u045A', u'\u045C', u'\u045B', u'\u045F',  // 0x98
    u'\u00A0', u'\u040E', u'\u045E', u'\u0408', u'\u00A4', u'\u0490', u'\u00A6', u'\u00A7',  // 0xA0
    u'\u0401', u'\u00A9', u'\u0404', u'\u00AB', u'\u00AC', u'\u00AD', u'\u00AE', u'\u0407',  // 0xA8
    u'\u00B0', u'\u00B1', u'\u0406', u'\u0456', u'\u0491', u'\u00B5', u'\u00B6', u'\u00B7',  // 0xB0
    u'\u0451', u'\u2116', u'\u0454', u'\u00BB', u'\u0458', u'\u0405', u'\u0455', u'\u0457',  // 0xB8
};

char16_t FromWindows1251(unsigned char byte)
{
    if (byte < 0x80)
        return byte;
    if (byte >= 0xC0)
        return char16_t(0x0410 + (byte - 0xC0));
    return kUpperHalf[byte - 0x80];
}

void AppendUtf8(std::string& out, char16_t c)
{
    char buffer[6];
    out.append(buffer, size_t(g_unichar_to_utf8(c, buffer)));
}

// Whether `bytes` are UTF-8, NULs and all (GLib's check stops at a NUL, as
// a sparse file's hole holds); else where the first fault is.
bool ValidUtf8(std::string_view bytes, const char** fault)
{
    for (size_t at = 0; at <= bytes.size();) {
        const size_t nul = std::min(bytes.find('\0', at), bytes.size());
        if (!g_utf8_validate_len(bytes.data() + at, nul - at, fault))
            return false;
        at = nul + 1;
    }
    return true;
}

}  // namespace

KnowledgeBaseEncoding EncodingOf(std::string_view bytes, bool cutShort)
{
    const char* end = nullptr;
    if (ValidUtf8(bytes, &end))
        return KnowledgeBaseEncoding::Utf8;
    const auto left = gssize(bytes.data() + bytes.size() - end);
    const bool cutCharacter = cutShort && left < 4 && g_utf8_get_char_validated(end, left) == gunichar(-2);
    return cutCharacter ? KnowledgeBaseEncoding::Utf8 : KnowledgeBaseEncoding::Windows1251;
}

KnowledgeBaseText KnowledgeBaseToUtf8(std::string_view bytes)
{
    KnowledgeBaseText text;
    text.encoding = EncodingOf(bytes);
    if (text.encoding == KnowledgeBaseEncoding::Utf8) {
        text.byteOrderMark = bytes.starts_with(kByteOrderMark);
        text.utf8 = bytes.substr(text.byteOrderMark ? kByteOrderMark.size() : 0);
        return text;
    }
    text.utf8.reserve(bytes.size() * 2);
    for (const char byte : bytes)
        AppendUtf8(text.utf8, FromWindows1251(static_cast<unsigned char>(byte)));
    return text;
}
