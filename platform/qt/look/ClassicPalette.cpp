#include "platform/qt/look/ClassicPalette.h"

#include <QPainter>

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
    QPixmap out(icon.size());
    out.setDevicePixelRatio(icon.devicePixelRatio());
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.drawPixmap(0, 0, icon);
    // The icon's own pixels keep their coverage and take the colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(out.rect(), colour);
    return out;
}
