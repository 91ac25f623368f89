// The widget that draws a picture control's bitmap, placed as TPictureFit
// says (platform/ExtCtrls.h).
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include "platform/classic/ExtCtrls.h"

#include <QPixmap>
#include <QWidget>

class ImageWidget : public QWidget {
public:
    // `pixmap` belongs to the control's TBitmap and outlives the widget.
    ImageWidget(QWidget* parent, const QPixmap& pixmap, TPictureFit fit);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    const QPixmap& pixmap_;
    TPictureFit fit_;
};
