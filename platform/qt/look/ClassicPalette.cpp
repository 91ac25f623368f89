#include "platform/qt/look/ClassicPalette.h"

#include <QImage>

#include <algorithm>
#include <span>

QPalette ReadableClassicPalette(QPalette p)
{
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Highlight, QColor(kClassicSelection));
        p.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    const QColor disabled(kClassicDisabledText);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabled);
    p.setColor(QPalette::Disabled, QPalette::HighlightedText, p.color(QPalette::Disabled, QPalette::Base));
    p.setColor(QPalette::Disabled, QPalette::Highlight, disabled);
    return p;
}

QPixmap DisabledIcon(const QPixmap& icon, const QColor& colour)
{
    // Grey tones from a shade darker than `colour`, for the icon's darkest,
    // up to a light grey for its lightest: the icon keeps its shapes (an
    // arrow on a disc stays an arrow) and reads as muted, its smoothed edges
    // and shading at least the disabled text's contrast with the face.
    QImage image = icon.toImage().convertToFormat(QImage::Format_ARGB32);
    const int darkest = qGray(colour.rgb()) * 3 / 4, lightest = 0xc8;
    int low = 255, high = 0;  // the icon's own darkest and lightest, where it is drawn solid
    for (int y = 0; y < image.height(); ++y)
        for (const QRgb pixel : std::span(reinterpret_cast<const QRgb*>(image.constScanLine(y)), size_t(image.width())))
            if (qAlpha(pixel) >= 128) {
                low = std::min(low, qGray(pixel));
                high = std::max(high, qGray(pixel));
            }
    const int range = std::max(high - low, 1);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grey = darkest + std::clamp(qGray(line[x]) - low, 0, range) * (lightest - darkest) / range;
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]));
        }
    }
    QPixmap out = QPixmap::fromImage(image);
    out.setDevicePixelRatio(icon.devicePixelRatio());
    return out;
}
