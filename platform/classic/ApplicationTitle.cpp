/*
 * Makes a title from an executable's path by dropping the folder, cutting at the first dot and
 * lower-casing all but the first character: /opt/ClipsDocs.bin gives Clipsdocs.
 */
#include "platform/classic/ApplicationTitle.h"

#include <QString>

std::string FormApplicationTitle(std::string_view executablePath)
{
    const auto slash = executablePath.rfind('/');
    std::string_view name = slash == std::string_view::npos ? executablePath : executablePath.substr(slash + 1);
    // Without a dot, find returns npos and the whole name stays.
    name = name.substr(0, name.find('.'));

    const QString text = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    if (text.isEmpty())
        return {};
    // The first character may be a surrogate pair; keep it whole.
    const qsizetype first = text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1;
    return (text.left(first) + text.mid(first).toLower()).toStdString();
}
