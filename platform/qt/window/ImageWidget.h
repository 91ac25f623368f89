// The widget that draws a picture control's bitmap where its control says:
// the widget knows nothing of how the classic control fits its picture.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include "platform/types/Types.h"

#include <QPixmap>
#include <QWidget>
#include <functional>

class ImageWidget : public QWidget {
public:
    // Where the bitmap lands in a widget of the given size.
    using Placement = std::function<TRect(TSize widget, TSize bitmap)>;

    // `pixmap` belongs to the control's TBitmap and outlives the widget;
    // `smooth` when the placement may scale it.
    ImageWidget(QWidget* parent, const QPixmap& pixmap, Placement place, bool smooth);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    const QPixmap& pixmap_;
    Placement place_;
    bool smooth_;
};
