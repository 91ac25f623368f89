#include "platform/qt/FormFont.h"

#include "platform/Scaling.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace {

int ZeroHeight(const TFontSpec& face, int pixelHeight)
{
    QFont font(QString::fromUtf8(face.Name));
    font.setBold(face.Bold);
    font.setPixelSize(pixelHeight);
    return QFontMetrics(font).height();
}

}  // namespace

int MeasureFormTextHeight(const TFontSpec& font, int screenPixelsPerInch, int designPixelsPerInch, int storedTextHeight)
{
    const int pixelHeight = ScaledFontHeight(font.Height, screenPixelsPerInch, designPixelsPerInch);
    // The same font at the same size measures what it measured at design
    // time; this also spares the start-up a font look-up.
    if (pixelHeight == font.Height)
        return storedTextHeight;
    return MulDiv(storedTextHeight, ZeroHeight(font, pixelHeight), ZeroHeight(font, font.Height));
}

int ScreenPixelsPerInch()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? static_cast<int>(std::lround(screen->logicalDotsPerInchY())) : 96;
}
