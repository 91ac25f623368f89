/*
 * Asks the placement for the bitmap's rectangle at every paint, from the sizes of that moment, so
 * a resized widget needs no stored geometry brought up to date.
 */
#include "platform/qt/window/ImageWidget.h"

#include <QPainter>

ImageWidget::ImageWidget(QWidget* parent, const QPixmap& pixmap, Placement place, bool smooth)
    : QWidget(parent), pixmap_(pixmap), place_(std::move(place)), smooth_(smooth)
{
}

void ImageWidget::paintEvent(QPaintEvent*)
{
    const TRect r = place_({width(), height()}, {pixmap_.width(), pixmap_.height()});
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth_);
    painter.drawPixmap(QRect(r.Left, r.Top, r.Width, r.Height), pixmap_);
}
