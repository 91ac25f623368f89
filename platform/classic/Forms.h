// Forms: top-level windows with a menu bar and a scrolling client area on
// which controls sit. A form is the owner of everything placed on it.
#pragma once

#include "platform/classic/Classes.h"
#include "platform/types/Types.h"

#include <memory>
#include <vector>

class TControl;
class TMainMenu;

// The one border style the program's form has. Recorded, not acted on: a
// window here is sizeable, with its system menu, unless told otherwise.
enum class TBorderStyle { bsSizeable };

enum TBorderIcon : unsigned { biSystemMenu = 1u, biMinimize = 2u, biMaximize = 4u };

// The form's font. Height is in pixels at the form's design resolution.
struct TFont {
    const char* Name;
    int Height;
    bool Bold;
};

// Everything a form needs to know to be created. Values not named here are
// the library's defaults.
struct TFormSettings {
    TPoint Position;  // outer top-left on the screen
    TSize OuterSize;  // frame, caption bar and menu bar included
    const char* Caption;
    TColor Color;
    TBorderStyle BorderStyle;
    unsigned BorderIcons;
    bool AutoScroll;
    TFont Font;
    int PixelsPerInch;  // the resolution the form was laid out at
    int TextHeight;  // the text height its font had then
};

class TForm : public TComponent {
public:
    TForm(TComponent* owner, std::string name, const TFormSettings& settings);
    ~TForm() override;

    void SetMenu(TMainMenu* menu);
    void Show();
    // Closes the form the way its close box does.
    void Close();
    HWND Handle() const;

    // Called by a control when it is placed on this form, and when it goes.
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);

    struct Impl;
    Impl& impl() const { return *impl_; }

protected:
    // Adapts the controls to the screen once the layout is complete.
    void Loaded();

private:
    std::unique_ptr<Impl> impl_;
    std::vector<TControl*> controls_;
};
