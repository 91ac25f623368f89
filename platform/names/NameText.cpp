#include "platform/names/NameText.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/uscript.h>
#include <vector>

namespace {

// Byte 0xE9 becomes U+DCE9. Utf8Length refuses surrogates, so a decoded character can't be
// mistaken for an escaped byte.
constexpr char32_t kEscape = 0xDC00;  // + byte, for bytes 0x80 to 0xFF

bool IsEscape(char32_t c) { return c >= kEscape + 0x80 && c <= kEscape + 0xFF; }

// The characters of an 8-bit locale's bytes (0 where a byte is none of its
// own), or nothing for UTF-8 and ASCII locales, where names are UTF-8.
struct ByteTable {
    bool eightBit = false;
    std::array<char32_t, 256> characters{};
};

char32_t DecodeByte(iconv_t convert, unsigned char b)
{
    char in = char(b);
    unsigned char out[8] = {};
    char* inAt = &in;
    char* outAt = reinterpret_cast<char*>(out);
    size_t inLeft = 1, outLeft = sizeof out;
    // Returns the converter to its initial state, so that nothing from the previous byte affects
    // this one.
    iconv(convert, nullptr, nullptr, nullptr, nullptr);
    // Success means the byte was consumed and exactly one UTF-32 unit came out, leaving 4 of the 8
    // bytes of room. A byte that gives no character, or two, counts as having none.
    if (iconv(convert, &inAt, &inLeft, &outAt, &outLeft) == size_t(-1) || inLeft != 0 || outLeft != 4)
        return 0;
    return char32_t(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
}

ByteTable ReadLocaleTable()
{
    ByteTable table;
    const char* codeset = nl_langinfo(CODESET);
    // Returning with eightBit false selects the UTF-8 path in both directions; a codeset iconv
    // doesn't know ends the same way.
    if (!codeset || !std::strcmp(codeset, "UTF-8") || !std::strcmp(codeset, "ANSI_X3.4-1968"))
        return table;
    iconv_t convert = iconv_open("UTF-32LE", codeset);
    if (convert == iconv_t(-1))
        return table;
    table.eightBit = true;
    for (int b = 0; b < 0x80; ++b)
        table.characters[b] = char32_t(b);
    for (int b = 0x80; b < 256; ++b)
        table.characters[b] = DecodeByte(convert, (unsigned char)b);
    iconv_close(convert);
    // A byte whose character is ASCII's, or another byte's too (ARMSCII-8
    // has both), would not come back as itself: it stays a byte.
    std::array<char32_t, 256> unique = table.characters;
    // Counts in the original table while clearing in the copy. Clearing in place would make the
    // second of two equal bytes look unique, and it would be kept.
    for (int b = 0x80; b < 256; ++b) {
        const char32_t c = table.characters[b];
        if (c < 0x80 || std::count(table.characters.begin(), table.characters.end(), c) > 1)
            unique[b] = 0;
    }
    table.characters = unique;
    return table;
}

// Read once: the locale is set at start-up and stays.
const ByteTable& LocaleTable()
{
    static const ByteTable table = ReadLocaleTable();
    return table;
}

// The length of the valid UTF-8 sequence at `at`, or 0.
int Utf8Length(const unsigned char* at, std::size_t left, char32_t& code)
{
    // Needs at least one byte left. `code` may hold a partial value when the result is 0.
    const unsigned char lead = at[0];
    int length;
    char32_t min;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, min = 0x80, code = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, min = 0x800, code = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, min = 0x10000, code = lead & 0x07;
    else
        return 0;
    if (left < std::size_t(length))
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((at[i] & 0xC0) != 0x80)
            return 0;
        code = code << 6 | (at[i] & 0x3F);
    }
    // Refuses overlong forms, surrogates and values past Unicode's end: E0 80 AF would give 0x2F,
    // below the 0x800 that three bytes must reach, and ED A0 80 would give U+D800.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

// Surrogates are encoded like other three-byte values, without a check: U+DCE9 becomes ED B3 A9.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | c >> 6);
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | c >> 12);
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | c >> 18);
        out += char(0x80 | (c >> 12 & 0x3F));
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Characters that show as nothing, or change the direction of what follows.
bool Invisible(char32_t c)
{
    static const std::pair<char32_t, char32_t> ranges[] = {
        {0x00AD, 0x00AD}, {0x034F, 0x034F}, {0x061C, 0x061C}, {0x115F, 0x1160},   {0x17B4, 0x17B5},
        {0x180B, 0x180F}, {0x200B, 0x200F}, {0x2028, 0x202E}, {0x205F, 0x206F},   {0x3164, 0x3164},
        {0xFEFF, 0xFEFF}, {0xFFA0, 0xFFA0}, {0xFFF9, 0xFFFB}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
    };
    for (const auto& [first, last] : ranges)
        if (c >= first && c <= last)
            return true;
    return false;
}

// The width is fixed, with leading zeros, so that NameFromShownText knows where an escape ends
// even when more hex digits follow.
void AppendHex(std::u32string& out, const char* prefix, char32_t value, int digits)
{
    static const char hex[] = "0123456789ABCDEF";
    for (const char* p = prefix; *p; ++p)
        out += char32_t(*p);
    for (int i = digits - 1; i >= 0; --i)
        out += char32_t(hex[value >> (4 * i) & 0xF]);
}

// The named escapes, both ways.
constexpr std::pair<char32_t, char32_t> kNamed[] = {{U'\n', U'n'}, {U'\t', U't'}, {U'\r', U'r'}, {U'\\', U'\\'}};

int HexValue(char32_t c)
{
    if (c >= U'0' && c <= U'9')
        return int(c - U'0');
    if (c >= U'A' && c <= U'F')
        return int(c - U'A' + 10);
    if (c >= U'a' && c <= U'f')
        return int(c - U'a' + 10);
    return -1;
}

// The value of the `digits` hex digits at `at`, or -1.
long HexAt(std::u32string_view text, std::size_t at, int digits)
{
    // Too few characters left is no number at all, so "\x1" at the end of a text stays as typed.
    if (at + digits > text.size())
        return -1;
    long value = 0;
    for (int i = 0; i < digits; ++i) {
        const int d = HexValue(text[at + i]);
        if (d < 0)
            return -1;
        value = value << 4 | d;
    }
    return value;
}

// The script of a letter, or USCRIPT_COMMON for what belongs to none
// (digits, punctuation, marks that take their letter's).
UScriptCode ScriptOf(char32_t c)
{
    if (c > 0x10FFFF || !u_isalpha(UChar32(c)))
        return USCRIPT_COMMON;
    UErrorCode error = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(UChar32(c), &error);
    return U_FAILURE(error) || script == USCRIPT_INHERITED ? USCRIPT_COMMON : script;
}

// In the word (letters and marks) [from, to) of `name`: when its letters are
// of more than one script, those not of the script most of them are in (the
// first letter's, on a tie) are marked to be written out.
void MarkMixedScripts(std::u32string_view name, std::size_t from, std::size_t to, std::vector<bool>& out)
{
    std::vector<std::pair<UScriptCode, int>> counts;
    for (std::size_t i = from; i < to; ++i) {
        const UScriptCode script = ScriptOf(name[i]);
        if (script == USCRIPT_COMMON)
            continue;
        const auto found = std::find_if(counts.begin(), counts.end(), [&](auto p) { return p.first == script; });
        if (found == counts.end())
            counts.emplace_back(script, 1);
        else
            ++found->second;
    }
    if (counts.size() < 2)
        return;
    const auto most =
        std::max_element(counts.begin(), counts.end(), [](auto a, auto b) { return a.second < b.second; });
    for (std::size_t i = from; i < to; ++i) {
        const UScriptCode script = ScriptOf(name[i]);
        out[i] = out[i] || (script != USCRIPT_COMMON && script != most->first);
    }
}

// Which characters of `name` are written out lest it draw as another name
// would: a blank other than U+0020 (no-break, en, ideographic ...); a
// combining mark that composes with the character before it, so that a
// decomposed accent reads apart from the composed one; and, in a word of
// letters from more than one script, those of the fewer (a Cyrillic "а"
// among Latin letters). A word of one script throughout, in any script,
// shows as itself.
std::vector<bool> LookAlikes(std::u32string_view name)
{
    std::vector<bool> out(name.size(), false);
    UErrorCode error = U_ZERO_ERROR;
    const UNormalizer2* composer = unorm2_getNFCInstance(&error);
    std::size_t word = 0;
    for (std::size_t i = 0; i <= name.size(); ++i) {
        const char32_t c = i < name.size() ? name[i] : U' ';
        const bool valid = c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
        const bool mark = valid && (U_GET_GC_MASK(UChar32(c)) & U_GC_M_MASK);
        if (valid && i < name.size()) {
            if (u_charType(UChar32(c)) == U_SPACE_SEPARATOR && c != U' ')
                out[i] = true;
            if (mark && i > 0 && U_SUCCESS(error) && name[i - 1] <= 0x10FFFF &&
                unorm2_composePair(composer, UChar32(name[i - 1]), UChar32(c)) >= 0)
                out[i] = true;
        }
        if (i < name.size() && valid && (u_isalpha(UChar32(c)) || mark))
            continue;
        MarkMixedScripts(name, word, i, out);
        word = i + 1;
    }
    return out;
}

}  // namespace

std::u32string DecodeName(std::string_view bytes)
{
    const ByteTable& table = LocaleTable();
    std::u32string name;
    name.reserve(bytes.size());
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t left = bytes.size();
    while (left > 0) {
        char32_t code = 0;
        int length = 1;
        if (table.eightBit)
            code = table.characters[*at];
        else
            length = Utf8Length(at, left, code);
        // A table entry of 0 means no character, except for a real zero byte. Just one byte is
        // escaped, and decoding resumes at the next: in UTF-8, C3 41 becomes U+DCC3 and then "A".
        if (length == 0 || (code == 0 && *at != 0)) {
            code = kEscape + *at;
            length = 1;
        }
        name += code;
        at += length;
        left -= std::size_t(length);
    }
    return name;
}

std::string EncodeName(std::u32string_view name)
{
    const ByteTable& table = LocaleTable();
    std::string bytes;
    bytes.reserve(name.size());
    for (const char32_t c : name) {
        // Escapes go first, for they must become their single byte again and not three bytes of
        // UTF-8.
        if (IsEscape(c)) {
            bytes += char(c - kEscape);
            continue;
        }
        if (c < 0x80) {
            bytes += char(c);
            continue;
        }
        if (table.eightBit) {
            // The position in the table is the byte. Cleared entries can't match, since characters
            // below 0x80 were dealt with above.
            const auto found = std::find(table.characters.begin() + 0x80, table.characters.end(), c);
            if (found != table.characters.end()) {
                bytes += char(found - table.characters.begin());
                continue;
            }
        }
        AppendUtf8(bytes, c);
    }
    return bytes;
}

std::u32string ShownText(std::u32string_view name, bool apart)
{
    std::u32string shown;
    shown.reserve(name.size());
    const std::vector<bool> lookAlike = LookAlikes(name);
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char32_t c = name[i];
        const auto named = std::find_if(std::begin(kNamed), std::end(kNamed), [c](auto n) { return n.first == c; });
        if (named != std::end(kNamed))
            shown += {U'\\', named->second};
        else if (IsEscape(c))
            AppendHex(shown, "\\x", c - kEscape, 2);
        else if (c < 0x20 || c == 0x7F)
            AppendHex(shown, "\\x", c, 2);
        else if ((c >= 0x80 && c < 0xA0) || Invisible(c) || (c >= 0xD800 && c <= 0xDFFF) || lookAlike[i] ||
                 (apart && c >= 0x80))
            c > 0xFFFF ? AppendHex(shown, "\\U", c, 8) : AppendHex(shown, "\\u", c, 4);
        else
            shown += c;
    }
    return shown;
}

// ShownText has written out every surrogate in ASCII by the time Utf8 runs.
std::string ShownName(std::string_view bytes) { return Utf8(ShownText(DecodeName(bytes))); }

std::u32string NameFromShownText(std::u32string_view shown)
{
    std::u32string name;
    name.reserve(shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // A backslash at the very end has nothing to introduce and is kept.
        if (shown[i] != U'\\' || i + 1 == shown.size()) {
            name += shown[i];
            continue;
        }
        const char32_t kind = shown[i + 1];
        const auto named =
            std::find_if(std::begin(kNamed), std::end(kNamed), [kind](auto n) { return n.second == kind; });
        const int digits = kind == U'x' ? 2 : kind == U'u' ? 4 : kind == U'U' ? 8 : 0;
        // -1 stands both for a letter that takes no digits and for digits that are missing or
        // malformed.
        const long value = digits ? HexAt(shown, i + 2, digits) : -1;
        if (named != std::end(kNamed)) {
            name += named->first;
            i += 1;
        } else if (value >= 0 && value <= 0x10FFFF) {
            // \x80 and above is a byte of its own, not a character.
            name += kind == U'x' && value >= 0x80 ? kEscape + char32_t(value) : char32_t(value);
            // Skips the letter and its digits; the loop's own step passes the backslash. For
            // "\x1B" at 0, i becomes 3 and then 4.
            i += 1 + std::size_t(digits);
        } else {
            // Copies the backslash alone. What follows is read in the next rounds as ordinary
            // text, so "\q" comes out unchanged.
            name += shown[i];
        }
    }
    return name;
}

std::string Utf8(std::u32string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char32_t c : text)
        AppendUtf8(out, c);
    return out;
}
