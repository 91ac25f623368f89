// The picture control and the bitmap it holds.
#pragma once

#include "platform/classic/Controls.h"

#include <memory>
#include <string>

// A device-independent bitmap, loaded from the program's embedded resources.
class TBitmap {
public:
    TBitmap();
    ~TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    // Loads the bitmap resource `name`; an unknown name leaves it empty.
    void LoadFromResourceName(const std::string& name);
    TSize Size() const;

    struct Impl;
    Impl& impl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

// How a picture control fits its bitmap. With everything off the bitmap is
// drawn from the control's top-left corner at its natural size, and a bitmap
// larger than the control is cut off.
struct TPictureFit {
    bool Stretch = false;  // scale the bitmap to the control
    bool Center = false;  // centre it in the control
    bool Proportional = false;  // with Stretch: keep its aspect, and never enlarge it
    bool Transparent = false;  // bitmaps here carry no mask, so this draws the same
    bool AutoSize = false;  // size the control to the bitmap
};

// Where the bitmap lands inside a control of `control` size.
TRect PictureRect(TSize control, TSize bitmap, const TPictureFit& fit);

struct TImageSettings {
    TPoint Position;
    TSize Size;
    TPictureFit Fit;
    const char* Picture;  // bitmap resource name
};

class TImage : public TControl {
public:
    TImage(TComponent* owner, std::string name, TForm* parent, const TImageSettings& settings);
    ~TImage() override;

    TBitmap& Picture() { return picture_; }

    struct Impl;

protected:
    void BoundsChanged() override;

private:
    TBitmap picture_;
    std::unique_ptr<Impl> impl_;
};
