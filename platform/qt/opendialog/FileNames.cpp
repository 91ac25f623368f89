/*
 * Converts names between bytes, QStrings and the char32_t text that the NameText functions work
 * on, and splits and checks paths. FromText and ToText bridge the two string forms for every
 * conversion here. Exists and IsFolder go back to bytes before calling stat.
 */
#include "platform/qt/opendialog/FileNames.h"

#include "platform/names/NameText.h"

#include <sys/stat.h>

namespace {

// A name's characters and a QString's UTF-16, lone surrogates kept as they are.
QString FromText(std::u32string_view text)
{
    QString out;
    out.reserve(qsizetype(text.size()));
    for (const char32_t c : text) {
        if (QChar::requiresSurrogates(c)) {
            out += QChar(QChar::highSurrogate(c));
            out += QChar(QChar::lowSurrogate(c));
        } else {
            out += QChar(char16_t(c));
        }
    }
    return out;
}

std::u32string ToText(const QString& name)
{
    std::u32string text;
    text.reserve(std::size_t(name.size()));
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        // Only a full pair is joined, D83D DE00 giving 1F600, and ++i steps over its second half;
        // a lone surrogate passes through as its own value.
        if (QChar::isHighSurrogate(c) && i + 1 < name.size() && name[i + 1].isLowSurrogate())
            text += QChar::surrogateToUcs4(c, name[++i].unicode());
        else
            text += char32_t(c);
    }
    return text;
}

}  // namespace

QString NameFromBytes(const QByteArray& bytes)
{
    return FromText(DecodeName(std::string_view(bytes.constData(), std::size_t(bytes.size()))));
}

QByteArray BytesFromName(const QString& name) { return QByteArray::fromStdString(EncodeName(ToText(name))); }

QString ShownName(const QString& name, bool apart) { return FromText(ShownText(ToText(name), apart)); }

QString NameFromShown(const QString& shown) { return FromText(NameFromShownText(ToText(shown))); }

QString FolderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    // "/a/b" gives "/a"; "/a", with its slash at 0, and a path with no slash (-1) both give "/".
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

QString NameIn(const QString& path) { return path.mid(path.lastIndexOf(u'/') + 1); }

bool Exists(const QString& path)
{
    struct stat st;
    // A link whose target is missing fails here and so counts as not existing.
    return stat(BytesFromName(path).constData(), &st) == 0;
}

bool IsFolder(const QString& path)
{
    struct stat st;
    return stat(BytesFromName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}
