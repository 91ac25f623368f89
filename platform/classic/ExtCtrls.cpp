/*
 * Shows a bitmap resource on a form through a Qt widget. The picture is loaded first, since both
 * the widget and AutoSize depend on it; the bounds come last and reach the widget through
 * BoundsChanged.
 */
#include "platform/classic/ExtCtrls.h"

#include "platform/classic/FormImpl.h"
#include "platform/classic/Forms.h"
#include "platform/qt/look/Resources.h"
#include "platform/qt/window/ImageWidget.h"

struct TBitmap::Impl {
    QPixmap pixmap;
};

TBitmap::TBitmap() : impl_(std::make_unique<Impl>()) {}
TBitmap::~TBitmap() = default;

void TBitmap::LoadFromResourceName(const std::string& name) { impl_->pixmap = LoadBitmapResource(name); }

TSize TBitmap::Size() const { return {impl_->pixmap.width(), impl_->pixmap.height()}; }

struct TImage::Impl {
    ImageWidget* widget;
};

TImage::TImage(TComponent* owner, std::string name, TForm* parent, const TImageSettings& settings)
    : TControl(owner, std::move(name), parent)
{
    picture_.LoadFromResourceName(settings.Picture);
    FormWindow* window = parent->impl().window.get();
    const TPictureFit fit = settings.Fit;
    auto place = [fit](TSize widget, TSize bitmap) { return PictureRect(widget, bitmap, fit); };
    impl_ =
        std::make_unique<Impl>(Impl{new ImageWidget(window->ClientArea(), picture_.impl().pixmap, place, fit.Stretch)});
    impl_->widget->setObjectName(QString::fromStdString(Name()));
    parent->InsertControl(this);
    // Needs impl_ in place, because BoundsChanged moves the widget. With AutoSize a 120 by 80
    // bitmap gives a 120 by 80 control, whatever Size says.
    SetBounds(settings.Position, settings.Fit.AutoSize ? picture_.Size() : settings.Size);
    // The form's window may be up already, and a widget made after its
    // parent is shown stays hidden until told.
    impl_->widget->show();
}

TImage::~TImage() { delete impl_->widget; }

void TImage::BoundsChanged()
{
    const TPoint p = Position();
    const TSize s = Size();
    impl_->widget->setGeometry(p.X, p.Y, s.Width, s.Height);
    // Reports the control's far corner: at 10, 20 with size 100 by 50 that is 110, 70.
    Parent()->impl().window->ExtendClientArea({p.X + s.Width, p.Y + s.Height});
}
