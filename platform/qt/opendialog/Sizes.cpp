/*
 * Words a byte count: exact below 1024 either way, with the plural chosen here, and in Qt's
 * 1024-based units beyond.
 */
#include "platform/qt/opendialog/Sizes.h"

#include <array>

int RussianPluralForm(qint64 n)
{
    n = n < 0 ? -n : n;
    const qint64 tens = n % 100, units = n % 10;
    if (units == 1 && tens != 11)
        return 0;
    // For 112 the last two digits are 12, so it falls to the many despite ending in 2.
    if (units >= 2 && units <= 4 && (tens < 12 || tens > 14))
        return 1;
    return 2;
}

QString SizeText(qint64 bytes, const QLocale& locale)
{
    if (bytes >= 1024 || bytes <= -1024)
        return locale.formattedDataSize(bytes, 2, QLocale::DataSizeTraditionalFormat);
    const QString count = locale.toString(bytes);
    if (locale.language() == QLocale::Russian) {
        static const std::array<const char16_t*, 3> kBytes{u"байт", u"байта", u"байт"};
        return count + u' ' + QString::fromUtf16(kBytes[size_t(RussianPluralForm(bytes))]);
    }
    return count + (bytes == 1 ? QLatin1String(" byte") : QLatin1String(" bytes"));
}
