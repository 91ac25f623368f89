#include "platform/qt/opendialog/FileNames.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <sys/stat.h>

namespace {

constexpr char16_t kEscape = 0xDC00;  // + byte, for bytes 0x80 to 0xFF

bool IsEscape(char16_t c) { return c >= kEscape + 0x80 && c <= kEscape + 0xFF; }

// The characters of an 8-bit locale's bytes (0 where a byte is none), or
// nothing for UTF-8 and ASCII locales, where names are taken as UTF-8.
struct ByteTable {
    bool eightBit = false;
    std::array<char32_t, 256> characters{};
};

ByteTable ReadLocaleTable()
{
    ByteTable table;
    const char* codeset = nl_langinfo(CODESET);
    if (!codeset || !std::strcmp(codeset, "UTF-8") || !std::strcmp(codeset, "ANSI_X3.4-1968"))
        return table;
    iconv_t convert = iconv_open("UTF-32LE", codeset);
    if (convert == iconv_t(-1))
        return table;
    table.eightBit = true;
    for (int b = 0; b < 256; ++b) {
        char in = char(b);
        unsigned char out[8] = {};
        char* inAt = &in;
        char* outAt = reinterpret_cast<char*>(out);
        size_t inLeft = 1, outLeft = sizeof out;
        iconv(convert, nullptr, nullptr, nullptr, nullptr);
        if (iconv(convert, &inAt, &inLeft, &outAt, &outLeft) != size_t(-1) && inLeft == 0 && outLeft == 4)
            table.characters[b] = char32_t(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
    }
    iconv_close(convert);
    return table;
}

// Read once: the locale is set at start-up and stays.
const ByteTable& LocaleTable()
{
    static const ByteTable table = ReadLocaleTable();
    return table;
}

// The length of the valid UTF-8 sequence at `at`, or 0.
int Utf8Length(const unsigned char* at, qsizetype left, char32_t& code)
{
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
    if (left < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((at[i] & 0xC0) != 0x80)
            return 0;
        code = code << 6 | (at[i] & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

void AppendUtf8(QByteArray& out, char32_t code) { out += QString::fromUcs4(&code, 1).toUtf8(); }

}  // namespace

QString NameFromBytes(const QByteArray& bytes)
{
    const ByteTable& table = LocaleTable();
    QString name;
    name.reserve(bytes.size());
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.constData());
    qsizetype left = bytes.size();
    while (left > 0) {
        char32_t code = 0;
        int length = 1;
        if (table.eightBit)
            code = *at < 0x80 ? *at : table.characters[*at];
        else
            length = Utf8Length(at, left, code);
        if (length == 0 || code == 0) {
            name += QChar(char16_t(kEscape + *at));
            length = 1;
        } else {
            name += QString::fromUcs4(&code, 1);
        }
        at += length;
        left -= length;
    }
    return name;
}

QByteArray BytesFromName(const QString& name)
{
    const ByteTable& table = LocaleTable();
    QByteArray bytes;
    bytes.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (IsEscape(c)) {
            bytes += char(c - kEscape);
            continue;
        }
        char32_t code = c;
        if (QChar::isHighSurrogate(c) && i + 1 < name.size() && name[i + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(c, name[++i].unicode());
        if (code < 0x80) {
            bytes += char(code);
            continue;
        }
        if (table.eightBit) {
            const auto found = std::find(table.characters.begin() + 0x80, table.characters.end(), code);
            if (found != table.characters.end()) {
                bytes += char(found - table.characters.begin());
                continue;
            }
        }
        AppendUtf8(bytes, code);
    }
    return bytes;
}

QString ShownName(const QString& name)
{
    QString shown;
    shown.reserve(name.size());
    for (const QChar c : name) {
        if (IsEscape(c.unicode()))
            shown += QStringLiteral("\\x%1")
                         .arg(int(c.unicode() - kEscape), 2, 16, QLatin1Char('0'))
                         .toUpper()
                         .replace(QLatin1String("\\X"), QLatin1String("\\x"));
        else
            shown += c;
    }
    return shown;
}

QString FolderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

QString NameIn(const QString& path) { return path.mid(path.lastIndexOf(u'/') + 1); }

bool Exists(const QString& path)
{
    struct stat st;
    return stat(BytesFromName(path).constData(), &st) == 0;
}

bool IsFolder(const QString& path)
{
    struct stat st;
    return stat(BytesFromName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}
