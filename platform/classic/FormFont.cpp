#include "platform/classic/FormFont.h"

#include "platform/classic/Scaling.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace {

// What the classic platform measures as the height of "0" is the height of
// the font's text cell, the same for every character: its line height.
int LineHeight(const TFont& face, int pixelHeight)
{
    QFont font(QString::fromUtf8(face.Name));
    font.setBold(face.Bold);
    font.setPixelSize(pixelHeight);
    return QFontMetrics(font).height();
}

}  // namespace

int MeasureFormTextHeight(const TFont& font, int screenPixelsPerInch, int designPixelsPerInch, int storedTextHeight)
{
    const int pixelHeight = ScaledFontHeight(font.Height, screenPixelsPerInch, designPixelsPerInch);
    // The same font at the same size measures what it measured at design
    // time; this also spares the start-up a font look-up.
    if (pixelHeight == font.Height)
        return storedTextHeight;
    return MulDiv(storedTextHeight, LineHeight(font, pixelHeight), LineHeight(font, font.Height));
}

int ScreenPixelsPerInch()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? static_cast<int>(std::lround(screen->logicalDotsPerInchY())) : 96;
}
