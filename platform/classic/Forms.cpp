#include "platform/classic/Forms.h"

#include "platform/classic/Application.h"

#include "platform/classic/Controls.h"
#include "platform/classic/FormFont.h"
#include "platform/classic/FormImpl.h"
#include "platform/classic/MainMenuBar.h"
#include "platform/classic/Scaling.h"
#include "platform/qt/menubar/ClassicMenuBar.h"

TForm::TForm(TComponent* owner, std::string name, const TFormSettings& settings)
    : TComponent(owner, std::move(name)), impl_(std::make_unique<Impl>(settings))
{
    FormWindow* w = impl_->window.get();
    w->setObjectName(QString::fromStdString(Name()));
    w->setWindowTitle(QString::fromUtf8(settings.Caption));
    w->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                      ((settings.BorderIcons & biSystemMenu) ? Qt::WindowSystemMenuHint : Qt::Widget) |
                      ((settings.BorderIcons & biMinimize) ? Qt::WindowMinimizeButtonHint : Qt::Widget) |
                      ((settings.BorderIcons & biMaximize) ? Qt::WindowMaximizeButtonHint : Qt::Widget));
    w->SetColor(settings.Color);
    w->SetAutoScroll(settings.AutoScroll);
    // The main form's window goes up as soon as it is made, and the window
    // manager maps it while the form makes its picture and menu. Nothing is
    // drawn before the event loop runs, and by then the form is complete.
    if (Application && !Application->MainForm())
        Show();
}

TForm::~TForm()
{
    if (Application)
        Application->FormDestroyed(this);
    // Controls live on the window: they go before it does.
    DestroyOwned();
}

void TForm::SetMenu(TMainMenu* menu)
{
    ClassicMenuBar* bar = impl_->window->MenuBar();
    BuildMenuBar(bar, *menu);
    UseClassicMenuFont(bar);
}

void TForm::Show() { impl_->window->ShowAtDesignedPlace(); }

void TForm::Close() { impl_->window->close(); }

HWND TForm::Handle() const { return reinterpret_cast<HWND>(impl_->window.get()); }

void TForm::InsertControl(TControl* control) { controls_.push_back(control); }

void TForm::RemoveControl(TControl* control) { std::erase(controls_, control); }

void TForm::Loaded()
{
    const TFormSettings& s = impl_->settings;
    const int measured = MeasureFormTextHeight(s.Font, ScreenPixelsPerInch(), s.PixelsPerInch, s.TextHeight);
    if (measured == s.TextHeight)
        return;
    for (TControl* control : controls_) {
        const TPoint p = control->Position();
        const TSize scaledPosition = ScaledControlSize({p.X, p.Y}, measured, s.TextHeight);
        control->SetBounds({scaledPosition.Width, scaledPosition.Height},
                           ScaledControlSize(control->Size(), measured, s.TextHeight));
    }
}
