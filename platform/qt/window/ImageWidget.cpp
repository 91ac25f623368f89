#include "platform/qt/window/ImageWidget.h"

#include <QPainter>

ImageWidget::ImageWidget(QWidget* parent, const QPixmap& pixmap, TPictureFit fit)
    : QWidget(parent), pixmap_(pixmap), fit_(fit)
{
}

void ImageWidget::paintEvent(QPaintEvent*)
{
    const TRect r = PictureRect({width(), height()}, {pixmap_.width(), pixmap_.height()}, fit_);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, fit_.Stretch);
    painter.drawPixmap(QRect(r.Left, r.Top, r.Width, r.Height), pixmap_);
}
